// The records of the accounting and cash documents of a file period: one
// header record and up to 99 line records per document, in the record files
// DOK<suffix>H and DOK<suffix>R (file codes 65 and 66 of the data-file-name
// table). Here are both record layouts, the key lengths, the line key, and
// the small routines that read and store the amounts of a header. The key
// builders, the set-up, opening and closing of the pair with its work area
// and the normalisation before every write are in ledger/core/accounting_documents.h.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::ledger {

inline constexpr uint16_t kDocumentHeaderLength = 510;
inline constexpr uint16_t kDocumentLineLength = 223;
inline constexpr int kMaxDocumentLines = 99;
inline constexpr uint8_t kDocumentHeaderFileCode = 65;
inline constexpr uint8_t kDocumentLineFileCode = 66;
inline constexpr int kDocumentHeaderKeys = 8;

#pragma pack(push, 1)
struct TAccountingDocumentHeader {
  uint8_t Link[4];      // 0: engine status word
  uint8_t TYPUNIVDOK;   // 4: VAT document type 0..8
  uint8_t POCETRADKU;   // 5: number of lines 0..99
  lei32 DATPORIZ;       // 6: date of entry
  lei32 DATUZA;         // 10: date of the accounting closing (locks)
  uint8_t CISUZA;       // 14: closing number, 255 shown as a tick
  lei32 DATUMEXPOR;     // 15: date of the last export
  TStr<6> CISLOVETY;    // 19: internal number, unique
  TStr<6> DOKLAD;       // 26: document number
  TStr<10> EVIDOKLAD;   // 33
  lei32 DATVYST;        // 44: date of the movement
  TStr<10> VARSYMBOL;   // 48
  TStr<6> CISLOFA6;     // 59: last six characters of CISLOFA
  lei32 DATSPLAT;       // 66
  TStr<30> TEXTPLATBY;  // 70
  TStr<6> SUAUR;        // 101: controlling account
  TStr<20> TEXTSUAUR;   // 108
  TReal48 KC_MADATI;    // 129: MD side, home currency
  TReal48 KC_DAL;       // 135: DAL side, home currency
  TStr<6> CISUCETX1;    // 141
  TStr<6> CISUCETX2;    // 148
  TReal48 MENAMD;       // 155: MD side, document currency
  TReal48 MENADAL;      // 161
  uint8_t HLASENIFU;    // 167
  TStr<10> ICO_RODNE;   // 168
  TStr<22> JMENO;       // 179
  TStr<40> ADRESA;      // 202
  TStr<20> FINURAD;     // 243
  TStr<8> ICO;          // 264
  uint8_t DRUHFAKTURY;  // 273: 0 none, 1 received, 2 issued invoice
  TReal48 ZAKL_DPH_0;   // 274
  TReal48 ZAKL_DPH_5;   // 280: group K, base reduced
  TReal48 ZAKL_DPH_2;   // 286: group K, base basic
  TReal48 DPH_5;        // 292: group K, tax reduced
  TReal48 DPH_23;       // 298: group K, tax basic
  uint8_t PRIZNAKPLN;   // 304
  TStr<6> SUBJEKT;      // 305
  TStr<5> UCETOBDOBI;   // 312
  uint8_t UZAVERKADP;   // 318: locked by the VAT closing
  lei32 DATUSKUTZP;     // 319: taxable supply; 0 not a VAT document
  TStr<16> DIC;         // 323
  uint8_t AUTGENER_U;   // 340
  uint8_t PUVOD;        // 341: station
  lei32 OPERATOR;       // 342
  TStr<5> STREDISKO;    // 346
  TStr<3> KODMENY;      // 352
  TReal48 KURZMENY3;    // 356: document rate
  TReal48 KURZMENY1;    // 362
  TReal48 HODNMENY1;    // 368
  TStr<6> KRSUAUZISK;   // 374
  TStr<6> KRSUAUZTRA;   // 381
  TStr<5> KRSTRED;      // 388
  TStr<4> KRVYKON;      // 394
  uint8_t CIZIMENA;     // 399: foreign-currency document
  uint8_t TRETIKURZ;    // 400
  TReal48 KURZMENY2;    // 401: payment rate
  TReal48 HODNMENY2;    // 407
  TStr<4> KRZAKAZKA;    // 413
  TStr<4> KRSTROJ;      // 418
  TStr<5> KRPOZEMSTA;   // 423
  TStr<6> KROJ2;        // 429
  uint8_t FAKTVRADKU;   // 436
  TStr<10> CISLOFA;     // 437
  uint8_t TYPVSTDPH;    // 448
  TReal48 ZDPH_SS_0;    // 449: group 0
  TReal48 ZDPH_ZS_0;    // 455
  TReal48 HDPH_SS_0;    // 461
  TReal48 HDPH_ZS_0;    // 467
  TReal48 ZDPH_SS_1;    // 473: group 1
  TReal48 ZDPH_ZS_1;    // 479
  TReal48 HDPH_SS_1;    // 485
  TReal48 HDPH_ZS_1;    // 491
  uint8_t TYPODPOCTU;   // 497: 0 group 1, 1 group 0, 2 group K
  TStr<10> CISLOFAZAL;  // 498
  uint8_t PRIZNATDPH;   // 509
};

struct TAccountingDocumentLine {
  uint8_t Link[4];       // 0: engine status word
  TStr<8> RADEKCISLO;    // 4: CISLOVETY in 6 + line number in 2
  TStr<4> ZAKAZKA;       // 13
  TStr<4> STROJ;         // 18
  TStr<4> VYKON;         // 23
  TStr<5> POZEMSTAJ;     // 28
  TStr<5> ZAVSTRED;      // 34
  TStr<15> SKLPOLOZKA;   // 40
  TStr<2> JAKOST;        // 56
  TStr<1> ODBYTCESTA;    // 59
  TStr<6> SUAUS;         // 61
  TReal48 KUSY;          // 68
  TReal48 MNOZSTVI;      // 74
  TReal48 CASTKA;        // 80: home currency
  lei32 PRACOVISTE;      // 86
  lei32 AKCE;            // 90
  TStr<6> OJ2;           // 94
  TStr<6> RCISLOFA6;     // 101
  TStr<35> TEXTRADKU;    // 108
  TReal48 HODNMENY;      // 144: document currency
  uint8_t RDRUHFAKTURY;  // 150
  TStr<10> RVARSYMBOL;   // 151
  TReal48 RKURZMENY1;    // 162
  TReal48 RHODNMENY1;    // 168
  TReal48 RKURZMENY2;    // 174
  TReal48 RHODNMENY2;    // 180
  uint8_t RTRETIKURZ;    // 186
  TStr<6> RKRSUAUZIS;    // 187
  TStr<6> RKRSUAUZTR;    // 194
  TStr<10> RCISLOFA;     // 201
  TStr<10> RCISLOFAZA;   // 212
};
#pragma pack(pop)
static_assert(sizeof(TAccountingDocumentHeader) == kDocumentHeaderLength);
static_assert(offsetof(TAccountingDocumentHeader, POCETRADKU) == 5);
static_assert(offsetof(TAccountingDocumentHeader, DATUMEXPOR) == 15);
static_assert(offsetof(TAccountingDocumentHeader, CISLOVETY) == 19);
static_assert(offsetof(TAccountingDocumentHeader, DOKLAD) == 26);
static_assert(offsetof(TAccountingDocumentHeader, DATVYST) == 44);
static_assert(offsetof(TAccountingDocumentHeader, TEXTPLATBY) == 70);
static_assert(offsetof(TAccountingDocumentHeader, SUAUR) == 101);
static_assert(offsetof(TAccountingDocumentHeader, KC_MADATI) == 129);
static_assert(offsetof(TAccountingDocumentHeader, MENAMD) == 155);
static_assert(offsetof(TAccountingDocumentHeader, JMENO) == 179);
static_assert(offsetof(TAccountingDocumentHeader, ICO) == 264);
static_assert(offsetof(TAccountingDocumentHeader, ZAKL_DPH_5) == 280);
static_assert(offsetof(TAccountingDocumentHeader, DATUSKUTZP) == 319);
static_assert(offsetof(TAccountingDocumentHeader, OPERATOR) == 342);
static_assert(offsetof(TAccountingDocumentHeader, KODMENY) == 352);
static_assert(offsetof(TAccountingDocumentHeader, KURZMENY3) == 356);
static_assert(offsetof(TAccountingDocumentHeader, CIZIMENA) == 399);
static_assert(offsetof(TAccountingDocumentHeader, KURZMENY2) == 401);
static_assert(offsetof(TAccountingDocumentHeader, KROJ2) == 429);
static_assert(offsetof(TAccountingDocumentHeader, CISLOFA) == 437);
static_assert(offsetof(TAccountingDocumentHeader, TYPVSTDPH) == 448);
static_assert(offsetof(TAccountingDocumentHeader, ZDPH_SS_1) == 473);
static_assert(offsetof(TAccountingDocumentHeader, TYPODPOCTU) == 497);
static_assert(offsetof(TAccountingDocumentHeader, CISLOFAZAL) == 498);
static_assert(offsetof(TAccountingDocumentHeader, PRIZNATDPH) == 509);
static_assert(sizeof(TAccountingDocumentLine) == kDocumentLineLength);
static_assert(offsetof(TAccountingDocumentLine, RADEKCISLO) == 4);
static_assert(offsetof(TAccountingDocumentLine, SKLPOLOZKA) == 40);
static_assert(offsetof(TAccountingDocumentLine, SUAUS) == 61);
static_assert(offsetof(TAccountingDocumentLine, CASTKA) == 80);
static_assert(offsetof(TAccountingDocumentLine, PRACOVISTE) == 86);
static_assert(offsetof(TAccountingDocumentLine, TEXTRADKU) == 108);
static_assert(offsetof(TAccountingDocumentLine, HODNMENY) == 144);
static_assert(offsetof(TAccountingDocumentLine, RVARSYMBOL) == 151);
static_assert(offsetof(TAccountingDocumentLine, RTRETIKURZ) == 186);
static_assert(offsetof(TAccountingDocumentLine, RCISLOFA) == 201);
static_assert(offsetof(TAccountingDocumentLine, RCISLOFAZA) == 212);

using TDocumentLines = std::array<TAccountingDocumentLine, kMaxDocumentLines>;

inline uint8_t* Bytes(TAccountingDocumentHeader& h) { return reinterpret_cast<uint8_t*>(&h); }
inline uint8_t* Bytes(TAccountingDocumentLine& l) { return reinterpret_cast<uint8_t*>(&l); }
inline const TAccountingDocumentHeader& AsDocumentHeader(const uint8_t* p) {
  return *reinterpret_cast<const TAccountingDocumentHeader*>(p);
}
inline const TAccountingDocumentLine& AsDocumentLine(const uint8_t* p) {
  return *reinterpret_cast<const TAccountingDocumentLine*>(p);
}

void DescribeDocumentHeaderKeys(recfile::TKeyDescriptors& keys);
void DescribeDocumentLineKeys(recfile::TKeyDescriptors& keys);

// The line key: the internal number right-aligned in 6 and the line number
// in two columns (" 1" .. "99").
std::string DocumentLineKey(std::string_view internalNumber, int line);

// Texts completed from each other: the long number right-aligned in 10 and
// the short one its last six characters right-aligned (or the long one
// made from the short one when it is empty).
void CompleteInvoiceNumbers(TStr<10>& number, TStr<6>& shortNumber);

// 0 MD set, 1 only DAL set, 2 neither (within 0.0095).
uint8_t DocumentSide(const TAccountingDocumentHeader& h);
bool HasDocumentCurrency(const TAccountingDocumentHeader& h);
bool IsForeignCurrencyDocument(const TAccountingDocumentHeader& h);
double GetDocumentForeignAmountMd(const TAccountingDocumentHeader& h);
double GetDocumentForeignAmountDal(const TAccountingDocumentHeader& h);
double GetDocumentAmount(const TAccountingDocumentHeader& h);
void StoreDocumentAmount(double amount, TAccountingDocumentHeader& h);
double GetDocumentForeignAmount(const TAccountingDocumentHeader& h);
void StoreDocumentForeignAmount(double amount, TAccountingDocumentHeader& h);
void SwapDocumentCurrencyAmounts(TAccountingDocumentHeader& h, TDocumentLines& lines);

// For a currency document whose amounts still hold the entered currency
// values: the home amounts into the currency fields (rounded half up to
// hundredths), the lines' rounding remainder on the last line with an
// amount, so that the home lines sum to the home amount of the header.
void ComputeDocumentHomeAmounts(TAccountingDocumentHeader& h, TDocumentLines& lines);

// The name of a file code of the data-file-name table (the documents' 65,
// 66, the bank statements' 63, 64) without its folder and without an
// extension.
std::string DocumentFileBareName(uint8_t code);
// The data file of a document file code (for the current period where its
// name has one) is there, in the working folder or the archive: a pass that
// opens a missing one would leave an empty file of the other module.
bool DocumentFileExists(uint8_t code);

}  // namespace orb::ledger
