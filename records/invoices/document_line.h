// The line record of every trade document: issued invoices, received and
// issued orders, cash sales, offers, costing, penalty invoices and delivery
// notes keep their lines in files of this one 517-byte layout, each kind in
// its own file. The record, its three keys and the conversion of a line
// stored with another length.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::invoices {

#pragma pack(push, 1)
struct TDocumentLine {
  uint8_t Link[4];                 // 0: the engine's (zero in a live record)
  TStr<8> ShortLineKey;            // 4: last 6 digits of the document number + line number
  TStr<6> CISLOPOL;                // 13: item number ("0" when blank)
  TStr<12> JKPOV;                  // 20: product classification (10 digits)
  TStr<35> TEXRADKU;               // 33: line text
  TStr<76> DOPLUDAJ;               // 69: additional text
  TStr<4> JEDNOTKA;                // 146: unit ("x" when blank)
  int32_t PRACOVISTE;              // 151: workplace
  TReal48 JEDNCENA;                // 155: basic unit price, without VAT and surcharge
  TReal48 OPRIRAZKA;               // 161: line correction, percent
  TReal48 PROCDANE;                // 167: VAT rate, percent
  TStr<4> ZAKAZKA;                 // 173: order
  TStr<4> STROJ;                   // 178: machine
  TStr<4> VYKON;                   // 183: performance
  TStr<5> POZSTAJ;                 // 188: plot
  TStr<5> ZAVSTRED;                // 194: cost centre
  TStr<15> SKLPOLOZ;               // 200: stock item
  TStr<2> JAKOST;                  // 216: quality
  TStr<1> ODBCESTA;                // 219: sales channel
  TStr<6> SUAU;                    // 221: credit account of the line value
  TReal48 KUSY;                    // 228: pieces
  TReal48 FAKTMNOZ;                // 234: invoiced quantity
  TReal48 KCS;                     // 240: line base in the accounting currency
  TReal48 KCSDANE;                 // 246: VAT of the line
  TReal48 NAKUPCEN;                // 252: purchase price per unit
  uint8_t SOUCTOVASL;              // 258: sum-discount line
  TReal48 POZADMNO;                // 259: requested quantity
  TReal48 SPOTRDAN;                // 265: excise tax per unit
  uint8_t ZAKAZSLEVY;              // 271: discounts forbidden
  TReal48 KCPRIRAZKY;              // 272: correction amount per unit
  TReal48 UPRJCENA;                // 278: adjusted unit price without VAT
  TStr<5> SKLAD;                   // 284: stock code
  TStr<2> MATSKUP;                 // 290: material group
  TReal48 JEDCENADPH;              // 293: unit price with VAT
  TReal48 REZERVACE;               // 299: reserved quantity
  TStr<2> KOD_ZEMEP;               // 305: country of origin
  TReal48 MNOZSTVI;                // 308: quantity in stock units
  TStr<6> ShortPenaltyInvoice;     // 314: last 6 digits of PENALIFA
  uint8_t MATERIAL;                // 321: material line
  int32_t AKCE;                    // 322: action
  uint8_t PRIZNAK;                 // 326: zero-VAT type 0..13
  uint16_t FAZEVYROBY;             // 327: production phase
  TStr<6> ShortReferencedInvoice;  // 329: last 6 digits of RCISLOFA
  TStr<6> OJ2;                     // 336: second organisational unit
  int32_t SKUPINA;                 // 343: group
  TStr<10> RCISLOFA;               // 347: invoice the line refers to
  TStr<12> CISRADKU;               // 358: line key: document number (10) + line number (2)
  TStr<10> PENALIFA;               // 371: penalty invoice that charged the line
  TStr<13> EAN13;                  // 382: EAN code
  TReal48 HODN_S_DPH;              // 396: value with VAT
  TReal48 SPOTRDAN_R;              // 402: excise tax of the line
  TReal48 STORNO_MNO;              // 408: quantity reversed
  uint8_t NESOUCTMNO;              // 414: quantity not summed
  TStr<4> VMJTEXT;                 // 415: secondary unit
  TReal48 VMJMNOZS;                // 420: quantity in the secondary unit
  TReal48 VMJKOEF;                 // 426: coefficient of the secondary unit
  uint8_t VMJNASOHMJ;              // 432: secondary unit is a multiple
  TStr<8> ICO;                     // 433: partner's IČ
  TStr<6> CISPARTNER;              // 442: partner number
  TReal48 CMJEDNCENA;              // 449: the other-currency block ...
  TReal48 MARZE;                   // 455: margin (VAT base of a line taxed on its margin)
  TReal48 CMKCPRIRAZ;              // 461
  TReal48 CMUPRJEDNC;              // 467
  TReal48 CMTRZBY;                 // 473
  TReal48 CMNAKUPCEN;              // 479
  TReal48 CMDPHRADEK;              // 485
  TReal48 CMHODN_S_D;              // 491
  TReal48 CMCENA_S_D;              // 497
  TReal48 CMHODNSPDA;              // 503
  TReal48 CMSAZBSPDA;              // 509
  uint8_t NEZADOKOEF;              // 515: not counted into the VAT coefficient
  uint8_t TYPZAKLDPH;              // 516: VAT base type: 0 line base, > 0 margin
};
#pragma pack(pop)
static_assert(sizeof(TDocumentLine) == 517);
static_assert(offsetof(TDocumentLine, ShortLineKey) == 4);
static_assert(offsetof(TDocumentLine, CISLOPOL) == 13);
static_assert(offsetof(TDocumentLine, JKPOV) == 20);
static_assert(offsetof(TDocumentLine, TEXRADKU) == 33);
static_assert(offsetof(TDocumentLine, DOPLUDAJ) == 69);
static_assert(offsetof(TDocumentLine, JEDNOTKA) == 146);
static_assert(offsetof(TDocumentLine, PRACOVISTE) == 151);
static_assert(offsetof(TDocumentLine, JEDNCENA) == 155);
static_assert(offsetof(TDocumentLine, OPRIRAZKA) == 161);
static_assert(offsetof(TDocumentLine, PROCDANE) == 167);
static_assert(offsetof(TDocumentLine, ZAKAZKA) == 173);
static_assert(offsetof(TDocumentLine, STROJ) == 178);
static_assert(offsetof(TDocumentLine, VYKON) == 183);
static_assert(offsetof(TDocumentLine, POZSTAJ) == 188);
static_assert(offsetof(TDocumentLine, ZAVSTRED) == 194);
static_assert(offsetof(TDocumentLine, SKLPOLOZ) == 200);
static_assert(offsetof(TDocumentLine, JAKOST) == 216);
static_assert(offsetof(TDocumentLine, ODBCESTA) == 219);
static_assert(offsetof(TDocumentLine, SUAU) == 221);
static_assert(offsetof(TDocumentLine, KUSY) == 228);
static_assert(offsetof(TDocumentLine, FAKTMNOZ) == 234);
static_assert(offsetof(TDocumentLine, KCS) == 240);
static_assert(offsetof(TDocumentLine, KCSDANE) == 246);
static_assert(offsetof(TDocumentLine, NAKUPCEN) == 252);
static_assert(offsetof(TDocumentLine, SOUCTOVASL) == 258);
static_assert(offsetof(TDocumentLine, POZADMNO) == 259);
static_assert(offsetof(TDocumentLine, SPOTRDAN) == 265);
static_assert(offsetof(TDocumentLine, ZAKAZSLEVY) == 271);
static_assert(offsetof(TDocumentLine, KCPRIRAZKY) == 272);
static_assert(offsetof(TDocumentLine, UPRJCENA) == 278);
static_assert(offsetof(TDocumentLine, SKLAD) == 284);
static_assert(offsetof(TDocumentLine, MATSKUP) == 290);
static_assert(offsetof(TDocumentLine, JEDCENADPH) == 293);
static_assert(offsetof(TDocumentLine, REZERVACE) == 299);
static_assert(offsetof(TDocumentLine, KOD_ZEMEP) == 305);
static_assert(offsetof(TDocumentLine, MNOZSTVI) == 308);
static_assert(offsetof(TDocumentLine, ShortPenaltyInvoice) == 314);
static_assert(offsetof(TDocumentLine, MATERIAL) == 321);
static_assert(offsetof(TDocumentLine, AKCE) == 322);
static_assert(offsetof(TDocumentLine, PRIZNAK) == 326);
static_assert(offsetof(TDocumentLine, FAZEVYROBY) == 327);
static_assert(offsetof(TDocumentLine, ShortReferencedInvoice) == 329);
static_assert(offsetof(TDocumentLine, OJ2) == 336);
static_assert(offsetof(TDocumentLine, SKUPINA) == 343);
static_assert(offsetof(TDocumentLine, RCISLOFA) == 347);
static_assert(offsetof(TDocumentLine, CISRADKU) == 358);
static_assert(offsetof(TDocumentLine, PENALIFA) == 371);
static_assert(offsetof(TDocumentLine, EAN13) == 382);
static_assert(offsetof(TDocumentLine, HODN_S_DPH) == 396);
static_assert(offsetof(TDocumentLine, SPOTRDAN_R) == 402);
static_assert(offsetof(TDocumentLine, STORNO_MNO) == 408);
static_assert(offsetof(TDocumentLine, NESOUCTMNO) == 414);
static_assert(offsetof(TDocumentLine, VMJTEXT) == 415);
static_assert(offsetof(TDocumentLine, VMJMNOZS) == 420);
static_assert(offsetof(TDocumentLine, VMJKOEF) == 426);
static_assert(offsetof(TDocumentLine, VMJNASOHMJ) == 432);
static_assert(offsetof(TDocumentLine, ICO) == 433);
static_assert(offsetof(TDocumentLine, CISPARTNER) == 442);
static_assert(offsetof(TDocumentLine, CMJEDNCENA) == 449);
static_assert(offsetof(TDocumentLine, MARZE) == 455);
static_assert(offsetof(TDocumentLine, CMKCPRIRAZ) == 461);
static_assert(offsetof(TDocumentLine, CMUPRJEDNC) == 467);
static_assert(offsetof(TDocumentLine, CMTRZBY) == 473);
static_assert(offsetof(TDocumentLine, CMNAKUPCEN) == 479);
static_assert(offsetof(TDocumentLine, CMDPHRADEK) == 485);
static_assert(offsetof(TDocumentLine, CMHODN_S_D) == 491);
static_assert(offsetof(TDocumentLine, CMCENA_S_D) == 497);
static_assert(offsetof(TDocumentLine, CMHODNSPDA) == 503);
static_assert(offsetof(TDocumentLine, CMSAZBSPDA) == 509);
static_assert(offsetof(TDocumentLine, NEZADOKOEF) == 515);
static_assert(offsetof(TDocumentLine, TYPZAKLDPH) == 516);

inline constexpr uint16_t kDocumentLineLength = 517;
// A document holds lines 1 to 99.
inline constexpr int kMaxDocumentLines = 99;
// Stored lines shorter than this lack the other-currency block.
inline constexpr uint16_t kLineLengthWithCurrencyBlock = 515;
inline constexpr int kDocumentLineKeyCount = 3;

// The ten pairs of a line's amounts and their other-currency parallels.
using TLineAmountMember = TReal48 TDocumentLine::*;
struct TLineCurrencyPair {
  TLineAmountMember amount, parallel;
};
inline constexpr TLineCurrencyPair kLineCurrencyPairs[10] = {
    {&TDocumentLine::JEDNCENA, &TDocumentLine::CMJEDNCENA},   {&TDocumentLine::KCPRIRAZKY, &TDocumentLine::CMKCPRIRAZ},
    {&TDocumentLine::UPRJCENA, &TDocumentLine::CMUPRJEDNC},   {&TDocumentLine::KCS, &TDocumentLine::CMTRZBY},
    {&TDocumentLine::NAKUPCEN, &TDocumentLine::CMNAKUPCEN},   {&TDocumentLine::KCSDANE, &TDocumentLine::CMDPHRADEK},
    {&TDocumentLine::HODN_S_DPH, &TDocumentLine::CMHODN_S_D}, {&TDocumentLine::JEDCENADPH, &TDocumentLine::CMCENA_S_D},
    {&TDocumentLine::SPOTRDAN_R, &TDocumentLine::CMHODNSPDA}, {&TDocumentLine::SPOTRDAN, &TDocumentLine::CMSAZBSPDA},
};

// Services of the trade documents that the line file calls.
struct TDocumentLineHooks {
  // The quantity still to deliver on an order line. Until the trade
  // documents keep it the answer is 0, so no line has a key-3 entry (a
  // rebuild of the files adds them later).
  THook<double(const TDocumentLine&)> RemainingQuantity{[](const TDocumentLine&) { return 0.0; }};
  // The line normaliser of the trade documents (numeric codes right-aligned,
  // "x" for a blank unit, the short forms of the numbers ...). Until it
  // exists the line stays as it is.
  THook<void(TDocumentLine&)> Normalize{[](TDocumentLine&) {}};
  // The exchange rate (KURZ) of the document of a converted line, read from
  // the header file of the same kind when it is open and linked to the line
  // file; 0 when there is none. Until the trade documents link their files
  // no header is found.
  THook<double(std::string_view documentNumber10)> HeaderRate{[](std::string_view) { return 0.0; }};
};
TDocumentLineHooks& DocumentLineHooks();

// True when the line slot holds no line (all bytes zero).
bool IsEmptyLineSlot(const TDocumentLine& line);

// Key 1: CISRADKU (12); key 2: SKLAD + SKLPOLOZ (21); key 3: ICO + SKLPOLOZ
// + SKLAD (28), empty unless the remaining quantity is above zero and the
// IČ is not blank.
void BuildDocumentLineKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeDocumentLineKeys(recfile::TKeyDescriptors& keys);
// A line stored with another length: copied (at most 517 bytes) and
// normalised; refused when its CISRADKU is not 12 characters long. A line
// shorter than 515 bytes without its other-currency block gains it from the
// rate of its document's header.
bool ConvertDocumentLineRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
// The other-currency block of a line from its accounting amounts at the
// rate (each amount divided by it); nothing for a rate of 0.
void DeriveLineCurrencyBlock(TDocumentLine& line, double rate);

// The file-control record of one line file (name up to 79 characters).
void InitIssuedInvoiceLineFile(recfile::PRecordFile& file, std::string_view fileName);

}  // namespace orb::invoices
