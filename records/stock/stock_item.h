// The stock card TStockItem (stock item file MAT, data file code 31): one
// 1024-byte record per item and warehouse, identified by SKLPOL + SKLAD, with
// its 30 keys, the stored form every writer gives it, the conversion of
// records of an older length, the file's set-up and its open and close.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::stock {

#pragma pack(push, 1)
struct TStockItem {
  uint8_t Link[4];          // 0: record-file engine word (0 in a live record)
  TStr<5> SKLAD;            // 4: warehouse, right-aligned
  TStr<2> MATSKUP;          // 10: material group, right-aligned
  TStr<15> SKLPOL;          // 13: item number in its stored form
  TStr<2> CISMERJED;        // 29: unit of measure, right-aligned
  TStr<35> NAZEVPOL;        // 32: name, padded
  TReal48 POCMNOZS;         // 68: opening quantity
  TReal48 POCCENA;          // 74: opening average price
  TReal48 POCHODNOTA;       // 80: opening value
  TReal48 AKTUMNOZS;        // 86: current quantity
  TReal48 AKTUCENA;         // 92: current average (purchase) price
  TReal48 AKTUHODNOT;       // 98: current value
  TReal48 JEDNCENA;         // 104: basic sale price
  TReal48 ODBYTOVAPR;       // 110: mark-up in percent
  TReal48 KCPRIRAZKY;       // 116: mark-up per unit
  TReal48 UPRJEDCENA;       // 122: sale price without VAT
  TStr<6> UCTSKUP;          // 128: sales posting group, right-aligned
  TReal48 SAZBADPH;         // 135: VAT rate 1
  uint8_t PRIZNAKPLN;       // 141: kind of supply at a zero rate
  TStr<12> CELNISAZEB;      // 142: customs tariff code, "0" or ten digits
  TStr<12> INVENTCISL;      // 155: inventory number, right-aligned
  TStr<8> UMISTENI;         // 168: storage location, right-aligned
  TReal48 OBJE_ODBER;       // 177: still to deliver on customer orders
  TReal48 SAZBASPD;         // 183: excise tax per unit
  TReal48 MINIMUM;          // 189: minimum stock
  TReal48 REZERVACE;        // 195: reserved for sale
  TReal48 KUSUNABALI;       // 201: main units in one package
  int32_t DATPOSLPOH;       // 207: date of the last movement
  TReal48 SAZBA2DPH;        // 211: VAT rate 2
  TReal48 OBJE_DODAV;       // 217: still to come on supplier orders
  uint8_t BLOKACEVN;        // 223: no side costs distributed onto the item
  uint8_t ZAKAZPREPC;       // 224: price levels not rescaled
  int32_t SKUPINA;          // 225: item group number
  TStr<10> INDEX;           // 229: the firm's own marking, padded
  int32_t ZIVOTNOST;        // 240: minimum shelf life in days
  TStr<35> POZNAMKA;        // 244: note, padded
  int32_t POCETDOKL;        // 280: movement lines applied (update counter)
  TReal48 CENA[10];         // 284: sale price levels CENA01 .. CENA10
  int32_t CISKALK;          // 344: costing number
  uint8_t ZAKAZSLEVY;       // 348: no discount
  uint8_t OldStation349;    // 349: station byte of an older layout
  TReal48 CENA_S_DPH;       // 350: sale price with VAT
  TStr<13> EAN13;           // 356: bar code, twelve digits and the check digit
  TReal48 MAXIMUM;          // 370: maximum stock
  TReal48 HMOTNOSTMJ;       // 376: weight of one main unit
  TReal48 OBJEMMJ;          // 382: volume of one main unit
  TReal48 PRUMCENA;         // 388: analysis: average price
  TReal48 PRUMMNOZS;        // 394: analysis: average quantity
  TReal48 SUMPRIJEM;        // 400: analysis: receipts
  TReal48 SUMVYDEJ;         // 406: analysis: issues
  int32_t DATUMOD;          // 412: analysis: first observed day
  int32_t CELKEMDNU;        // 416: analysis: days observed
  int32_t DOKPRIJEM;        // 420: analysis: receipt documents
  int32_t DOKVYDEJ;         // 424: analysis: issue documents
  char TRIDA;               // 428: class "A" .. "Z", a blank otherwise
  TStr<8> ICO;              // 429: supplier's IČ
  TStr<15> CISDRUHX;        // 438: kind of stock (tree code)
  uint8_t ABC_OK;           // 454: included in the ABC analysis
  uint8_t STOP;             // 455: dead item
  uint8_t PRIVAT;           // 456: private item
  int16_t DELKACYKLU;       // 457: order cycle in days
  int32_t DATUMOBJED;       // 459: order date
  TReal48 PODILPROD;        // 463: share in the total sales
  uint8_t CHYBAAKTU;        // 469: an update error was found
  uint8_t OldStation470;    // 470: station byte of an older layout
  TStr<2> CISMJBAL;         // 471: unit of the package, right-aligned
  TStr<2> CISVMJ;           // 474: secondary unit, right-aligned
  TReal48 VMJKOEF;          // 477: secondary unit coefficient
  TReal48 POCMNOZSP;        // 483: received at the start of the year
  TReal48 POCMNOZSV;        // 489: issued at the start of the year
  TReal48 AKTUMNOZSP;       // 495: received, running total
  TReal48 AKTUMNOZSV;       // 501: issued, running total
  TStr<80> POPISPOLOZ;      // 507: description, padded
  uint8_t VMJNASOHMJ;       // 588: the secondary unit is a multiple
  TReal48 POMOCMNOZS;       // 589: auxiliary quantity
  uint8_t NESOUCTMNO;       // 595: not added to a document's total quantity
  uint8_t NEPOCITPCN;       // 596: sale price not computed from the purchase price
  uint8_t A_STOP;           // 597: left out of the ABC analysis
  TReal48 A_PMNOZ;          // 598: ABC analysis, start: quantity
  TReal48 A_PCENA;          // 604
  TReal48 A_PHODN;          // 610
  TReal48 A_AMNOZ;          // 616: ABC analysis, end: quantity
  TReal48 A_ACENA;          // 622
  TReal48 A_AHODN;          // 628
  TStr<4> KOD_PLU;          // 634: cash-register code, right-aligned
  uint8_t CENSKUPZAS;       // 639: stock price group
  uint8_t Reserved640[3];   // 640
  TReal48 STORMNOZPO;       // 643: cancelled on customer orders: quantity
  TReal48 STORHODNPO;       // 649
  TReal48 STORMNOZVO;       // 655: cancelled on supplier orders: quantity
  TReal48 STORHODNVO;       // 661
  TStr<3> KOD_ZEME;         // 667: country of origin, numeric, zero-padded
  TStr<80> UPOZORNENI;      // 671: note shown at sale, padded
  TReal48 SUMPRODEH;        // 752: sales at sale prices
  TReal48 SUMNAKUPH;        // 758: sales at purchase prices
  TStr<2> KOD_ZEME_P;       // 764: country of origin, letters, "XX" when blank
  int32_t EXPIRACE;         // 767: expiry date
  TStr<20> SARZE;           // 771: production batch
  TStr<2> KRAJ;             // 792: region of origin, right-aligned
  uint8_t Reserved795[15];  // 795
  TStr<15> W_CISDRUHX;      // 810: web-shop category (tree code)
  uint8_t W_SHOPXPOL;       // 826: sent to the web shop
  TReal48 W_MNOZSPOL;       // 827
  TStr<12> W_MODELPOL;      // 833
  TStr<20> W_OBRAZPOL;      // 846
  TReal48 W_CENA_POL;       // 867
  int32_t W_DATNPPOL;       // 873
  int32_t W_CASNPPOL;       // 877
  int32_t W_DATOPPOL;       // 881
  int32_t W_CASOPPOL;       // 885
  int32_t W_DATDSPOL;       // 889
  int32_t W_CASDSPOL;       // 893
  TReal48 W_HMOTNPOL;       // 897
  uint8_t W_ZAKAZPOL;       // 903
  int32_t W_DPHSAPOL;       // 904
  int32_t W_VYROBCEI;       // 908
  TReal48 W_ObjedPol;       // 912
  int32_t W_IDENTPOL;       // 918: web-shop item number (key 14)
  int32_t W_IDENTKAT;       // 922
  TStr<30> W_POPISPO1;      // 926
  TStr<30> W_POPISPO2;      // 957
  TStr<30> W_POPISPO3;      // 988
  int32_t W_ZOBRAPOL;       // 1019
  uint8_t STANICE;          // 1023: owning station, 0 the central site
};
#pragma pack(pop)
static_assert(sizeof(TStockItem) == 1024);
static_assert(offsetof(TStockItem, SKLAD) == 4 && offsetof(TStockItem, SKLPOL) == 13);
static_assert(offsetof(TStockItem, NAZEVPOL) == 32 && offsetof(TStockItem, AKTUMNOZS) == 86);
static_assert(offsetof(TStockItem, AKTUCENA) == 92 && offsetof(TStockItem, UPRJEDCENA) == 122);
static_assert(offsetof(TStockItem, UCTSKUP) == 128 && offsetof(TStockItem, CELNISAZEB) == 142);
static_assert(offsetof(TStockItem, OBJE_ODBER) == 177 && offsetof(TStockItem, REZERVACE) == 195);
static_assert(offsetof(TStockItem, DATPOSLPOH) == 207 && offsetof(TStockItem, OBJE_DODAV) == 217);
static_assert(offsetof(TStockItem, SKUPINA) == 225 && offsetof(TStockItem, POZNAMKA) == 244);
static_assert(offsetof(TStockItem, POCETDOKL) == 280 && offsetof(TStockItem, CENA) == 284);
static_assert(offsetof(TStockItem, CISKALK) == 344 && offsetof(TStockItem, OldStation349) == 349);
static_assert(offsetof(TStockItem, CENA_S_DPH) == 350 && offsetof(TStockItem, EAN13) == 356);
static_assert(offsetof(TStockItem, PRUMCENA) == 388 && offsetof(TStockItem, DATUMOD) == 412);
static_assert(offsetof(TStockItem, TRIDA) == 428 && offsetof(TStockItem, ICO) == 429);
static_assert(offsetof(TStockItem, CISDRUHX) == 438 && offsetof(TStockItem, DELKACYKLU) == 457);
static_assert(offsetof(TStockItem, PODILPROD) == 463 && offsetof(TStockItem, OldStation470) == 470);
static_assert(offsetof(TStockItem, VMJKOEF) == 477 && offsetof(TStockItem, POPISPOLOZ) == 507);
static_assert(offsetof(TStockItem, A_STOP) == 597 && offsetof(TStockItem, A_PMNOZ) == 598);
static_assert(offsetof(TStockItem, KOD_PLU) == 634 && offsetof(TStockItem, STORMNOZPO) == 643);
static_assert(offsetof(TStockItem, KOD_ZEME) == 667 && offsetof(TStockItem, UPOZORNENI) == 671);
static_assert(offsetof(TStockItem, SUMPRODEH) == 752 && offsetof(TStockItem, KOD_ZEME_P) == 764);
static_assert(offsetof(TStockItem, SARZE) == 771 && offsetof(TStockItem, KRAJ) == 792);
static_assert(offsetof(TStockItem, W_CISDRUHX) == 810 && offsetof(TStockItem, W_SHOPXPOL) == 826);
static_assert(offsetof(TStockItem, W_IDENTPOL) == 918 && offsetof(TStockItem, W_POPISPO1) == 926);
static_assert(offsetof(TStockItem, W_ZOBRAPOL) == 1019 && offsetof(TStockItem, STANICE) == 1023);

inline constexpr uint16_t kStockItemLength = 1024;
inline constexpr uint16_t kStockItemKeyCount = 30;
inline constexpr uint8_t kStockItemFileCode = 31;
// The stock item list's menu command: the action under which the user's
// rights for new, changed and deleted items are looked up.
inline constexpr uint16_t kStockItemAccessCommand = 125;

inline TStockItem& ItemOf(uint8_t* record) { return *reinterpret_cast<TStockItem*>(record); }
inline const TStockItem& ItemOf(const uint8_t* record) { return *reinterpret_cast<const TStockItem*>(record); }

// ---- Stored form, keys, conversion ---------------------------------------------

// Brings every code and text field to its stored form (right-aligned codes
// with "0" for a blank one, padded texts, the item number by the mask
// settings, the EAN-13 with its check digit, the class a capital or blank).
void NormalizeStockItemRecord(TStockItem& item);
// The key text of key 1 .. 30 (empty: the record has no entry in that index).
void BuildStockItemKey(std::string& result, const uint8_t* record, int keyNumber);
// Descriptors 1 .. 30; 31 .. 40 stay zero.
void StockItemKeyDescriptors(recfile::TKeyDescriptors& keys);
// The names of keys 1 .. 13 (Kamenický); empty for the others.
std::string StockItemKeyName(int keyNumber);
// Rebuild from records of another length: a deleted slot is refused; the
// station of an older layout (byte 349, else 470) moves into STANICE when
// that is 0; then the stored form and the price with VAT.
bool ConvertStockItemRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
// CENA_S_DPH := UPRJEDCENA x (1 + SAZBADPH / 100) rounded to tenths, only
// when the stored value differs from it by more than 0.1.
void FixStockItemGrossPrice(TStockItem& item);
// Reads (write false) or writes (write true) CISDRUHX, 15 characters: the
// access the kind tree uses on the items of a kind.
void StockItemKindCode(bool write, uint8_t* record, std::string& text);

// ---- The file ---------------------------------------------------------------------

// Who opens the file next: 0 the stock module, 2 the shop menu, 10 + the
// document kind for trade documents. A one-shot parameter: the opener sets
// it, OpenStockItemFile puts it back to 0.
extern uint8_t StockItemOpenContext;

struct TStockItemFileState {
  recfile::PRecordFile File = nullptr;
  TStockItem Current{};  // the current record
  TStockItem Second{};   // a second buffer (the old image while editing)
};
TStockItemFileState& StockItems();

// Fills a new control record for the stock item file under the name (cut to
// 79 characters); the screens add their list procedures afterwards.
void InitStockItemFile(recfile::PRecordFile& file, std::string_view name);
// Builds the name of code 31, sets up and opens the file (folder list: the
// archive folder); a failed open ends the program with 501. Then runs the
// item-length check and resets StockItemOpenContext.
void OpenStockItemFile();
void CloseStockItemFile();
bool StockItemFileIsOpen();
// Clears the file variable and the buffers (tests, start of the program).
void ResetStockItemFile();

// Level 0 the sale price, 1 .. 10 that level's price, any other 0; a zero
// result becomes the sale price.
double StockItemSalePrice(const TStockItem& item, int level);
// AKTUMNOZS - REZERVACE, 0 when negative.
double StockItemFreeQuantity(const TStockItem& item);

}  // namespace orb::stock
