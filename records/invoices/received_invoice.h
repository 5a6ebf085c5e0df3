// The received-invoice records: the 647-byte header "Dodavatelské faktury"
// and its up to 99 lines of 136 bytes "Přijatá faktura - řádky", their keys
// and the amounts derived from a header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::invoices {

#pragma pack(push, 1)
// This is the image on disk, so no field may move or change size. Packing removes gaps, and a text
// takes a length byte plus its width: DRUHFAKT at 4 takes 1 + 3 bytes, so the next field starts at
// 8.
struct TReceivedInvoiceHeader {
  uint8_t Link[4];         // 0: record-file engine
  TStr<3> DRUHFAKT;        // 4: kind of received invoice, "000" none
  // A byte can hold up to 255, so read the count through ReceivedInvoiceLineCount.
  uint8_t VETYB141;        // 8: number of lines 0..99
  // Filled from DATPORIZ when blank, e.g. 15 March 2024 gives "03-24".
  TStr<5> OBDOBI;          // 9: "MM-RR"
  // Last 6 characters of CISLOFA. Normalising rewrites it from the long form and uses it as the
  // source only when CISLOFA is blank.
  TStr<6> CISLOFA6;        // 15
  TStr<6> DOKLA141;        // 22
  TStr<10> VARSYMB;        // 29
  TStr<4> KONSTSYM;        // 40
  TStr<16> SPECSYMB;       // 45
  // Conversion copies it to CISLOBJE when that field is blank.
  TStr<8> CISLOBJE8;       // 62: order number of the earlier layout
  TStr<1> FORMAUHR;        // 71
  TStr<20> TEXTFAKT;       // 73
  // Key 7 sorts by this amount. With KURZROZD added it is the prescribed amount while the
  // mikrosaldo hook is off.
  TReal48 FAKTKCS;         // 94
  TReal48 UHRADKCS;        // 100
  TStr<6> CISPRAC;         // 106
  TStr<20> NAZPRAC;        // 113
  int32_t DATPREVZ;        // 134
  int32_t DATVRACE;        // 138
  TStr<16> UCETVRUB;       // 142
  TStr<4> KODVRUB;         // 159
  TStr<4> KODBANKY;        // 164
  // Together with KODBANKY and SPECSYMB it picks the invoices that SetReceivedInvoicesCompanyId
  // changes.
  TStr<16> UCTBANKY;       // 169
  TStr<6> SUAUDODA;        // 186
  TStr<8> ICO;             // 193
  TStr<16> DIC_DODA;       // 202
  TStr<25> NAZEDODA;       // 219
  uint8_t FYZOSOBA;        // 245
  uint8_t TYPFAKT;         // 246
  // Any value but 0 adds the VAT closing flag to the lock check before a delete.
  uint8_t UZAV_DPH;        // 247
  TReal48 ZAKL0DPH;        // 248
  TReal48 ZAKL1DPH;        // 254
  TReal48 ZAKL2DPH;        // 260
  TReal48 CAST1DPH;        // 266
  TReal48 CAST2DPH;        // 272
  int32_t DATUSKUT;        // 278
  int32_t DENVYSTA;        // 282
  // Leads keys 5 and 6, which list all invoices and the unpaid ones by this date.
  int32_t DENSPLAT;        // 286
  int32_t DATEXPRT;        // 290
  int32_t DATPORIZ;        // 294
  int32_t DATLIKVI;        // 298
  int32_t DATPRIKA;        // 302
  int32_t DATVYRAZ;        // 306
  int32_t DATUHRAD;        // 310
  int32_t DATLI147;        // 314
  uint8_t CISUZ147;        // 318
  // A value above 0 adds the accounting closing flag to the lock check before a delete.
  int32_t DATUZ141;        // 319
  int32_t DATUZ147;        // 323
  uint8_t CISUZ141;        // 327
  uint16_t Reserved328;    // 328
  TStr<3> KODMENY;         // 330
  // With 0 here normalising sets UHRMENY to 0 instead of dividing by it.
  TReal48 KURZ;            // 334
  TReal48 HODMENY;         // 340
  // Recomputed from the paid amount and KURZ at every normalisation, so a value set by hand does
  // not last.
  TReal48 UHRMENY;         // 346
  TStr<6> ODKAZFA6;        // 352
  TStr<6> STORNOFA6;       // 359
  TStr<3> ZEME;            // 366
  uint8_t ZAPOCET_OK;      // 370
  TStr<5> HSTRED;          // 371
  int32_t DATMENY;         // 377
  TStr<25> NAZEDOD2;       // 381
  TStr<25> ADRESA1;        // 407
  TStr<25> ADRESA2;        // 433
  TStr<5> PSC;             // 459
  // Overwritten with FAKTKCS + KURZROZD while the mikrosaldo hook is off; with the hook on it is
  // itself the prescribed amount.
  TReal48 SUMPREDPIS;      // 465
  uint8_t PUVOD;           // 471
  int32_t OPERATOR;        // 472
  uint8_t TYPDOKLDPH;      // 476
  uint8_t Reserved477;     // 477
  uint8_t Reserved478[2];  // 478: always written as 0
  // Conversion reads the byte at 480 of a stored image to choose the layout, so this field must
  // stay there. A 0, or an image too short to reach it, means the earlier layout.
  uint8_t VERZE;           // 480
  uint8_t ZAKDPH;          // 481
  uint8_t ODPOCET;         // 482
  // A copy of UHRADKCS while the mikrosaldo hook is off, the paid amount itself while it is on.
  TReal48 SUM_UHRADA;      // 483
  TStr<6> CISUCETY1;       // 489
  TStr<6> CISUCETY2;       // 496
  TReal48 KOEFEURO;        // 503
  // Derived as HODMENY / KOEFEURO, or 0 when the coefficient is practically zero.
  TReal48 HODNEURO;        // 509
  uint8_t Reserved515;     // 515
  // Stored right-aligned in 10 characters. A search needs the same form, because the key builder
  // fills blanks on the right: "123" would give a different key from "       123".
  TStr<10> CISLOFA;        // 516: main key
  TStr<10> ODKAZFA;        // 527
  TStr<10> STORNOFA;       // 538
  // Becomes "00-00" unless it reads as two digits, a dash and two digits with a month of 1 to 14.
  TStr<5> OBDOBI_DPH;      // 549
  TReal48 ZDPH_SS_0;       // 555: claim kind 1
  TReal48 ZDPH_ZS_0;       // 561
  TReal48 HDPH_SS_0;       // 567
  TReal48 HDPH_ZS_0;       // 573
  TReal48 ZDPH_SS_1;       // 579: claim kind 0
  TReal48 ZDPH_ZS_1;       // 585
  TReal48 HDPH_SS_1;       // 591
  TReal48 HDPH_ZS_1;       // 597
  TStr<10> CISLOBJE;       // 603
  // For a header stored without this byte, conversion derives it from the eight amounts at 555 to
  // 602: 0 or 1 by the group that is filled, 2 when both are zero.
  uint8_t NAROKDPH;        // 614
  TReal48 KURZROZD;        // 615
  TStr<2> H_KOD_ZEME;      // 621
  uint8_t TYPSUBJDPH;      // 624
  uint8_t PRIZNATDPH;      // 625
  TStr<2> STAT_ODESL;      // 626
  TStr<2> STAT_PUVOD;      // 629
  TStr<2> TRANSAKCE;       // 632
  TStr<3> DODACIPODM;      // 635
  TStr<1> DRUHDOPRAV;      // 639
  TStr<2> ZVLAPOHYB;       // 641
  TStr<2> KRAJ_URCEN;      // 644
};

// A line has no other tie to its header than the invoice number in the first 10 characters of
// CISRADKU.
struct TReceivedInvoiceLine {
  uint8_t Link[4];     // 0: record-file engine
  // Exactly 1 marks this layout; conversion reads any other value as the earlier one.
  uint8_t VERZE;       // 4
  // Number (6) + line order (2). Rebuilt from CISRADKU when that is filled, otherwise the source
  // CISRADKU is made from.
  TStr<8> CISRADKU8;   // 5
  TStr<5> ZAVSTRED;    // 14
  TStr<4> ZAKAZKA;     // 20
  TStr<4> STROJ;       // 25
  TStr<4> VYKON;       // 30
  TStr<5> POZSTAJ;     // 35
  TStr<6> OJ2;         // 41
  TStr<6> SUAUB;       // 48
  TReal48 KCS;         // 55
  int32_t PRACOVISTE;  // 61
  int32_t AKCE;        // 65
  // Short form of RCISLOFA, kept in step with it as CISLOFA6 is with CISLOFA.
  TStr<6> RCISLOFA6;   // 69
  TStr<35> TEXTRADKU;  // 76
  TStr<12> CISRADKU;   // 112: invoice number (10) + line order (2)
  TStr<10> RCISLOFA;   // 125
};
#pragma pack(pop)

// These checks stop the build when an edit moves a field, which would make stored records read
// wrongly.
static_assert(sizeof(TReceivedInvoiceHeader) == 647);
static_assert(offsetof(TReceivedInvoiceHeader, DRUHFAKT) == 4);
static_assert(offsetof(TReceivedInvoiceHeader, VETYB141) == 8);
static_assert(offsetof(TReceivedInvoiceHeader, OBDOBI) == 9);
static_assert(offsetof(TReceivedInvoiceHeader, SPECSYMB) == 45);
static_assert(offsetof(TReceivedInvoiceHeader, FAKTKCS) == 94);
static_assert(offsetof(TReceivedInvoiceHeader, SUAUDODA) == 186);
static_assert(offsetof(TReceivedInvoiceHeader, ICO) == 193);
static_assert(offsetof(TReceivedInvoiceHeader, NAZEDODA) == 219);
static_assert(offsetof(TReceivedInvoiceHeader, TYPFAKT) == 246);
static_assert(offsetof(TReceivedInvoiceHeader, ZAKL0DPH) == 248);
static_assert(offsetof(TReceivedInvoiceHeader, DATUSKUT) == 278);
static_assert(offsetof(TReceivedInvoiceHeader, DENSPLAT) == 286);
static_assert(offsetof(TReceivedInvoiceHeader, DATUHRAD) == 310);
static_assert(offsetof(TReceivedInvoiceHeader, CISUZ147) == 318);
static_assert(offsetof(TReceivedInvoiceHeader, DATUZ141) == 319);
static_assert(offsetof(TReceivedInvoiceHeader, CISUZ141) == 327);
static_assert(offsetof(TReceivedInvoiceHeader, KODMENY) == 330);
static_assert(offsetof(TReceivedInvoiceHeader, UHRMENY) == 346);
static_assert(offsetof(TReceivedInvoiceHeader, ZEME) == 366);
static_assert(offsetof(TReceivedInvoiceHeader, HSTRED) == 371);
static_assert(offsetof(TReceivedInvoiceHeader, NAZEDOD2) == 381);
static_assert(offsetof(TReceivedInvoiceHeader, PSC) == 459);
static_assert(offsetof(TReceivedInvoiceHeader, SUMPREDPIS) == 465);
static_assert(offsetof(TReceivedInvoiceHeader, OPERATOR) == 472);
static_assert(offsetof(TReceivedInvoiceHeader, TYPDOKLDPH) == 476);
static_assert(offsetof(TReceivedInvoiceHeader, VERZE) == 480);
static_assert(offsetof(TReceivedInvoiceHeader, SUM_UHRADA) == 483);
static_assert(offsetof(TReceivedInvoiceHeader, KOEFEURO) == 503);
static_assert(offsetof(TReceivedInvoiceHeader, HODNEURO) == 509);
static_assert(offsetof(TReceivedInvoiceHeader, CISLOFA) == 516);
static_assert(offsetof(TReceivedInvoiceHeader, OBDOBI_DPH) == 549);
static_assert(offsetof(TReceivedInvoiceHeader, ZDPH_SS_0) == 555);
static_assert(offsetof(TReceivedInvoiceHeader, ZDPH_SS_1) == 579);
static_assert(offsetof(TReceivedInvoiceHeader, CISLOBJE) == 603);
static_assert(offsetof(TReceivedInvoiceHeader, NAROKDPH) == 614);
static_assert(offsetof(TReceivedInvoiceHeader, KURZROZD) == 615);
static_assert(offsetof(TReceivedInvoiceHeader, H_KOD_ZEME) == 621);
static_assert(offsetof(TReceivedInvoiceHeader, TYPSUBJDPH) == 624);
static_assert(offsetof(TReceivedInvoiceHeader, STAT_ODESL) == 626);
static_assert(offsetof(TReceivedInvoiceHeader, DODACIPODM) == 635);
static_assert(offsetof(TReceivedInvoiceHeader, DRUHDOPRAV) == 639);
static_assert(offsetof(TReceivedInvoiceHeader, KRAJ_URCEN) == 644);

static_assert(sizeof(TReceivedInvoiceLine) == 136);
static_assert(offsetof(TReceivedInvoiceLine, CISRADKU8) == 5);
static_assert(offsetof(TReceivedInvoiceLine, OJ2) == 41);
static_assert(offsetof(TReceivedInvoiceLine, SUAUB) == 48);
static_assert(offsetof(TReceivedInvoiceLine, KCS) == 55);
static_assert(offsetof(TReceivedInvoiceLine, AKCE) == 65);
static_assert(offsetof(TReceivedInvoiceLine, TEXTRADKU) == 76);
static_assert(offsetof(TReceivedInvoiceLine, CISRADKU) == 112);
static_assert(offsetof(TReceivedInvoiceLine, RCISLOFA) == 125);

inline constexpr uint16_t kReceivedInvoiceHeaderLength = 647;
inline constexpr uint16_t kReceivedInvoiceLineLength = 136;
// Keys count from 1 to this number; a new key also needs a case in the builder and a descriptor of
// the same length.
inline constexpr uint16_t kReceivedInvoiceKeyCount = 13;
// The line key has two characters for the line order, so 99 is the highest number that fits.
inline constexpr int kMaxReceivedInvoiceLines = 99;
// Version-1 headers stored with fewer bytes predate NAROKDPH.
inline constexpr uint16_t kHeaderLengthBeforeClaimKind = 615;
// File-name codes of the current and the year tables.
inline constexpr uint8_t kReceivedInvoiceHeaderFileCode = 85;
inline constexpr uint8_t kReceivedInvoiceLineFileCode = 86;
inline constexpr uint8_t kReceivedInvoiceYearHeaderFileCode = 53;
inline constexpr uint8_t kReceivedInvoiceYearLineFileCode = 54;

// ---- Amounts derived from a header (by the mikrosaldo setting) ----
double ReceivedInvoicePrescribedAmount(const TReceivedInvoiceHeader& h);
double ReceivedInvoicePaidAmount(const TReceivedInvoiceHeader& h);
// Prescribed minus paid, so it is negative for an overpaid invoice.
double ReceivedInvoiceBalance(const TReceivedInvoiceHeader& h);
bool IsReceivedInvoiceUnpaid(const TReceivedInvoiceHeader& h);
// The line count of a header, never trusted beyond 99.
int ReceivedInvoiceLineCount(const TReceivedInvoiceHeader& h);

// ---- Keys ----
void BuildReceivedInvoiceKey(std::string& result, const uint8_t* record, int keyNumber);
void ReceivedInvoiceKeyDescriptors(recfile::TKeyDescriptors& keys);
// Key 1 is the one key of a line; any other number gives an empty result.
void BuildReceivedInvoiceLineKey(std::string& result, const uint8_t* record, int keyNumber);
void ReceivedInvoiceLineKeyDescriptors(recfile::TKeyDescriptors& keys);
// The line key: number right-aligned in 10, the line order in 2.
std::string ReceivedInvoiceLineKey(std::string_view invoiceNumber, int line);

}  // namespace orb::invoices
