// The asset card TAssetCard of the state table "Stav majetku" (MA_MAT<yy>):
// one 1028-byte record per fixed asset, layout version 10, with its 11 keys,
// the conversion of cards stored by older layouts, the defaults of an empty
// card, the stored form every writer gives it, the table's set-up, and the
// small helpers through which the other asset units read a card's periods
// and monthly sums.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::assets {

#pragma pack(push, 1)
struct TAssetCard {
  uint8_t Link[4];               // 0: record-file engine word (0 in a live record)
  uint8_t CardLayoutVersion;     // 4: layout version, 10
  uint8_t Reserved5[4];          // 5: carried unchanged by the conversion
  uint8_t MAZRUSEN;              // 9: retired ("Vyřazený majetek")
  TStr<8> MAINVCIS;              // 10: inventory number, right-aligned, key 1
  TStr<6> MASKP;                 // 19: product classification, six digits
  TStr<1> OldGroup;              // 26: tax group of layouts 0 to 6
  TStr<35> MANAZEV;              // 28: name
  TStr<6> MAUMISTENI;            // 64: location
  TStr<4> MAROKVYR;              // 71: year of manufacture
  TStr<14> MAVYRCISLO;           // 76: serial number
  TStr<6> MAODPMISTO;            // 91: responsible worker
  TStr<6> MAVYROBCE;             // 98: manufacturer or supplier
  TStr<8> Code105;               // 105: code of the general dBASE import
  int32_t MADNAKUPU;             // 114: acquisition date
  int32_t MADZARAZEN;            // 118: date put into use
  TReal48 MAUPORICEN;            // 122: accounting acquisition price
  TReal48 MADPORICEN;            // 128: tax acquisition price
  TStr<2> MANABYTI;              // 134: acquisition method
  TReal48 MAPROCVYU;             // 137: percentage of use
  int32_t MADZVYSENI;            // 143: last improvement date
  TReal48 MAKCZVYSEN;            // 147: recorded increases of the price
  TReal48 MACELKDCEN;            // 153: total tax price
  TReal48 MACELKUCEN;            // 159: total accounting price, key 9
  int32_t MADVYRAZEN;            // 165: disposal date
  TStr<2> MADUVODVYR;            // 169: disposal reason
  TReal48 MAVYSTCENA;            // 172: sale or residual price at disposal
  uint8_t MATYPUCTO;             // 178: accounting depreciation method
  uint8_t MAUCTOPRER;            // 179: accounting depreciation interrupted
  TStr<3> MAHARMON;              // 180: accounting depreciation plan
  uint8_t MAROKYUCTO;            // 184: years of accounting depreciation done
  TReal48 MAUOKPR;               // 185: accounting depreciation to the start of the year
  TReal48 MAPUODPIS;             // 191: planned monthly accounting depreciation
  uint8_t MATYPDANO;             // 197: tax depreciation method
  uint8_t MADANOPRER;            // 198: tax depreciation interrupted
  uint8_t MAROKYDANO;            // 199: years of tax depreciation done
  TReal48 MADOKPR;               // 200: tax depreciation to the start of the year
  TReal48 MAPDODPIS;             // 206: planned monthly tax depreciation
  TStr<5> MASTREDISK;            // 212: cost centre
  TStr<6> MAOJ2;                 // 218: dimension OJ2
  TStr<4> MAVYKON;               // 225: performance
  TStr<4> MASTROJ;               // 230: machine
  TStr<4> MAZAKAZ;               // 235: order
  TStr<5> MAPOZEM;               // 240: plot
  int32_t MADPORIZEN;            // 246: date of the last entry
  int32_t MADODPISU;             // 250: date of the last depreciation run
  int32_t MADUCTOVAN;            // 254: date of the last posting
  int16_t MAPOCETODP;            // 258: months in which the asset is written off
  int32_t MADPRVZVYS;            // 260: date of the first improvement
  TReal48 MANAVYSENO;            // 264: improvement recorded in the current year
  uint8_t MATYPMAJET;            // 270: asset kind
  int32_t DPOSZ;                 // 271: date of the last improvement
  uint8_t AZ;                    // 275: the improvements of the year passed the limit
  uint8_t MAUCTOZAST;            // 276: accounting depreciation stopped
  uint8_t MADANOZAST;            // 277: tax depreciation stopped
  TStr<6> MAUCETST;              // 278: asset account, key 10
  TStr<6> MAUCETOP;              // 285: accumulated-depreciation account
  TStr<6> MAUCETKST;             // 292: correction-of-state account
  TStr<6> MAUCETKOP;             // 299: correction-of-depreciation account
  TStr<6> MACZCC;                // 306: building classification CZ-CC
  TStr<2> MAOS;                  // 313: tax depreciation group
  TStr<2> MAREOD;                // 316: increase of the first-year depreciation
  uint8_t Reserved319[11];       // 319: end of the card data block
  TReal48 OldMonths[24];         // 330: accounting (330) and tax (402) months of layouts up to 8
  int32_t MAPOCETDOK;            // 474: movement documents applied
  uint8_t MASTANICE;             // 478: station of the last change
  uint8_t Reserved479[8];        // 479
  uint8_t R;                     // 487: card split mark
  TStr<2> PDP;                   // 488: movement kind of the last movement applied
  TStr<6> PDOKL;                 // 491: document number of the last movement applied
  TReal48 FirstAccountingPrice;  // 498: first accounting acquisition price
  TReal48 FirstTaxPrice;         // 504: first tax acquisition price
  TReal48 MAUOOPR[24];           // 510: accounting depreciation of months 1..12 (13..24 zero)
  TReal48 MADOOPR[24];           // 654: tax depreciation of months 1..12 (13..24 zero)
  int32_t MAOBDOBIOD;            // 798: first period of the card (yyyymm)
  int32_t MAOBDOBIDO;            // 802: last period of the card, 999912 without end
  uint8_t Reserved806[222];      // 806
};
#pragma pack(pop)
static_assert(sizeof(TAssetCard) == 1028);
static_assert(offsetof(TAssetCard, MAINVCIS) == 10 && offsetof(TAssetCard, MASKP) == 19);
static_assert(offsetof(TAssetCard, OldGroup) == 26 && offsetof(TAssetCard, MANAZEV) == 28);
static_assert(offsetof(TAssetCard, MAUMISTENI) == 64 && offsetof(TAssetCard, Code105) == 105);
static_assert(offsetof(TAssetCard, MADNAKUPU) == 114 && offsetof(TAssetCard, MANABYTI) == 134);
static_assert(offsetof(TAssetCard, MAPROCVYU) == 137 && offsetof(TAssetCard, MACELKUCEN) == 159);
static_assert(offsetof(TAssetCard, MADVYRAZEN) == 165 && offsetof(TAssetCard, MATYPUCTO) == 178);
static_assert(offsetof(TAssetCard, MAHARMON) == 180 && offsetof(TAssetCard, MAUOKPR) == 185);
static_assert(offsetof(TAssetCard, MATYPDANO) == 197 && offsetof(TAssetCard, MADOKPR) == 200);
static_assert(offsetof(TAssetCard, MASTREDISK) == 212 && offsetof(TAssetCard, MAPOZEM) == 240);
static_assert(offsetof(TAssetCard, MAPOCETODP) == 258 && offsetof(TAssetCard, MANAVYSENO) == 264);
static_assert(offsetof(TAssetCard, MATYPMAJET) == 270 && offsetof(TAssetCard, MADANOZAST) == 277);
static_assert(offsetof(TAssetCard, MAUCETST) == 278 && offsetof(TAssetCard, MAUCETKOP) == 299);
static_assert(offsetof(TAssetCard, MACZCC) == 306 && offsetof(TAssetCard, MAREOD) == 316);
static_assert(offsetof(TAssetCard, OldMonths) == 330 && offsetof(TAssetCard, MAPOCETDOK) == 474);
static_assert(offsetof(TAssetCard, R) == 487 && offsetof(TAssetCard, PDOKL) == 491);
static_assert(offsetof(TAssetCard, FirstAccountingPrice) == 498 && offsetof(TAssetCard, MAUOOPR) == 510);
static_assert(offsetof(TAssetCard, MADOOPR) == 654 && offsetof(TAssetCard, MAOBDOBIOD) == 798);
static_assert(offsetof(TAssetCard, MAOBDOBIDO) == 802);

inline constexpr uint16_t kAssetCardLength = 1028;
inline constexpr uint16_t kAssetCardKeyCount = 11;
inline constexpr uint8_t kAssetCardLayoutVersion = 10;
inline constexpr int32_t kOpenEndPeriod = 999912;
// The card data block that movement documents carry as before and after images.
inline constexpr size_t kCardBlockOffset = 9;
inline constexpr size_t kCardBlockLength = 321;
// The state browser's menu command: the rights of the table.
inline constexpr uint16_t kAssetStateAccessCommand = 191;

inline TAssetCard& CardOf(uint8_t* record) { return *reinterpret_cast<TAssetCard*>(record); }
inline const TAssetCard& CardOf(const uint8_t* record) { return *reinterpret_cast<const TAssetCard*>(record); }

// ---- Keys --------------------------------------------------------------------------

// Key 1 .. 10 of a card; key 11 and any other number give an empty text.
void BuildAssetCardKey(std::string& result, const uint8_t* record, int keyNumber);
// Descriptors 1 .. 11 (length, duplicates, every record); the rest zero.
void DescribeAssetCardKeys(recfile::TKeyDescriptors& keys);
// The sort-order caption of key 1 .. 10; the cost-centre caption goes into
// keys 6 and 7.
std::string AssetCardKeyCaption(int keyNumber, std::string_view costCentreCaption);

// ---- Stored form, conversion, empty card ----------------------------------------

// The default account of an empty account field, by the posting rules: the
// card's classification and asset kind, the flag and the letter "P" or "O".
// Default: no posting rules in this build, an empty account.
extern THook<std::string(std::string_view skp, uint8_t assetKind, bool flag, char letter)> AssetDefaultAccountHook;

void NormalizeAssetCard(TAssetCard& card);
// The code fields of a card or a movement's block: locations, worker,
// manufacturer, methods, plan and dimensions right-aligned ("0" when
// empty), the SKP's digits right-aligned, the name padded to 35.
void NormalizeCardCodeFields(TAssetCard& card);
// The digits of the text right-aligned in width, leading zeros kept (the
// stored form of an SKP code).
std::string RightAlignDigits(std::string_view text, size_t width);

// The note that layouts 0 to 2 kept in the card (offset 411, up to 175
// characters), found non-empty by the conversion: the card's inventory
// number and the text. The module's screens store the move into the asset
// notes; default: the note is not kept.
extern THook<void(std::string_view inventoryNumber, std::string_view note)> OldCardNoteHook;

// What the conversion of one stored record did.
enum TCardConversion : uint8_t {
  ccDeletedSlot = 0,   // first 4 bytes set: not converted, dropped
  ccConverted = 1,     // brought to layout 10 and normalised
  ccUnknownLayout = 2  // a version above 10: kept as stored, not converted
};
// The conversion by the stored version byte (10: copied as far as it goes;
// 3..9: copied and upgraded step by step; 0..2: rebuilt field by field).
TCardConversion ConvertAssetCardRecord(const uint8_t* stored, uint8_t* target, uint16_t storedLength);
// The table's record-conversion procedure: false only for a deleted slot; a
// card of an unknown layout is kept as stored and counted.
bool ConvertAssetCard(const uint8_t* stored, uint8_t* target, uint16_t& length);
// Cards of an unknown layout the conversion kept as stored since the last reset.
uint32_t& UnconvertedAssetCards();

// The defaults of an empty card; accountingSeparate: accounting
// depreciation is computed apart from the tax one (MATYPUCTO 1, else 2).
void ClearAssetCard(TAssetCard& card, bool accountingSeparate);

// ---- Periods and sums --------------------------------------------------------------

// "MM-RR" -> year x 100 + month; the year is 2000 + RR when RR < 50 and the
// month is above 0, else 1900 + RR.
int32_t AssetPeriodNumber(std::string_view period);
// A date's year x 100 + month (0 for day 0).
int32_t DateToYearMonth(int32_t date);
// The inverse of AssetPeriodNumber for the last two digits of the year.
std::string YearMonthToPeriod(int32_t periodNumber);
// The month of the current period, 13 and 14 counted as 12, 0 or less as 1.
int CurrentPeriodMonth();
// MAOBDOBIOD <= P <= MAOBDOBIDO (P of the current period); the open variant
// ends before MAOBDOBIDO.
bool CardInCurrentPeriod(const TAssetCard& card);
bool CardOpenInCurrentPeriod(const TAssetCard& card);
// The sum of months 1 .. month (above 12 counts as 12; 0 gives 0) of the tax
// ("D", "d") or accounting ("U", "u") array; any other letter gives 0. With
// the successor flag the sum starts after the month of the successor
// transfer date when that date lies in the year of the current period and
// not after the period.
double AssetMonthlySum(const TAssetCard& card, int month, bool fromSuccessorDate, char letter,
                       int32_t successorTransferDate = 0);

// ---- Texts ----------------------------------------------------------------------------

// The amount with two decimals right-aligned in width, "," for ".", every
// leading blank followed by another blank replaced by fill.
std::string FormatAmountComma(double amount, int width, char fill);
// The last n characters of the amount entry picture (n bounded to 4..15),
// its first character "#".
std::string AmountPicture(int width);
// "!" for a retired card, else a blank.
char RetiredMark(bool retired);

// ---- The table ----------------------------------------------------------------------

// Fills a new control record for the state table under the name (cut to 79
// characters): "Stav majetku", 11 keys, 1028 bytes, key 1, its key builder,
// descriptors and conversion, rights of command 191, remembered position.
void SetUpAssetCardFile(recfile::PRecordFile& file, std::string_view name);

// What the set-up of one of the asset tables of the state and the movements
// writes into a fresh control record (key 1 current, remembered position).
struct TAssetTableSetup {
  std::string_view description;
  uint16_t keyCount;
  uint16_t recordLength;
  recfile::TKeyBuilderProc keyBuilder;
  recfile::TDescribeKeysProc describeKeys;
  recfile::TConvertRecordProc convert;
  uint16_t accessCommand;
};
void SetUpAssetTableFile(recfile::PRecordFile& file, const TAssetTableSetup& setup, std::string_view name);

}  // namespace orb::assets
