/*
 * Gives the stock card its stored form, derives the text of its index keys, converts records of
 * another length and manages the one shared stock item file. InitStockItemFile hands the key
 * builder, the key descriptors and the converter to the control record, through which the record
 * engine reaches them. Normalising has to come before key building, because the keys join fields
 * without separators and rely on their fixed widths. Opening uses StockItemOpenContext once and
 * then clears it; the price and free quantity helpers at the end work on a card alone.
 */
#include "records/stock/stock_item.h"

#include <cmath>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "records/codelists/code_list.h"
#include "records/codelists/kind_tree.h"
#include "records/codelists/normalisers.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/stock/item_numbers.h"
#include "records/stock/stock_measures.h"

namespace orb::stock {

namespace {

template <size_t N>
void PadField(TStr<N>& field) {
  field = codelists::Pad(field.view(), N);
}
// Right-aligned in the width, "0" put into a blank field first.
template <size_t N>
void RightAlignField(TStr<N>& field, int width = int(N)) {
  // The substituted zero makes a blank code and an entered "0" the same stored text, so they
  // cannot form two different keys.
  field =
      common::RightAlignNumber(common::TrimText(field.view()).empty() ? std::string_view("0") : field.view(), width);
}

// Cutting to 25 characters fits the length of keys 3, 6 and 8; names that differ only after that
// share a key, which those indexes allow.
std::string SortName(std::string_view text) {
  return common::MakeSortKey(text.substr(0, std::min<size_t>(text.size(), 25)));
}
// Inverts the six-byte number key so that an ascending walk through the index meets the largest
// value first.
std::string Descending(double x) { return recfile::DescendingKey(recfile::RealKey(x), 6); }
bool Analysed(const TStockItem& r) { return r.ABC_OK != 0 && r.A_STOP == 0; }

}  // namespace

uint8_t StockItemOpenContext = 0;

void NormalizeStockItemRecord(TStockItem& r) {
  PadField(r.W_MODELPOL);
  PadField(r.W_OBRAZPOL);
  PadField(r.W_POPISPO1);
  PadField(r.W_POPISPO2);
  PadField(r.W_POPISPO3);
  r.W_CISDRUHX = codelists::NormalizeTreeCode(r.W_CISDRUHX.view());
  RightAlignField(r.KRAJ);
  PadField(r.UPOZORNENI);
  r.KOD_ZEME = common::ZeroPadNumber(r.KOD_ZEME.view(), 3);
  // The blank test must precede the padding.
  if (common::TrimText(r.KOD_ZEME_P.view()).empty()) r.KOD_ZEME_P = "XX";
  PadField(r.KOD_ZEME_P);
  RightAlignField(r.CISMJBAL);
  RightAlignField(r.CISVMJ);
  PadField(r.POPISPOLOZ);
  // A lower-case letter is not raised to a capital: "b" becomes a blank, just as a digit does.
  if (r.TRIDA < 'A' || r.TRIDA > 'Z') r.TRIDA = ' ';
  r.ICO = codelists::NormalizeCompanyId(r.ICO.view());
  r.CISDRUHX = codelists::NormalizeTreeCode(r.CISDRUHX.view());
  r.EAN13 = NormalizeEan13(r.EAN13.view());
  r.SKLPOL = NormalizeStockItemNumber(r.SKLPOL.view());
  RightAlignField(r.SKLAD);
  RightAlignField(r.MATSKUP);
  RightAlignField(r.CISMERJED);
  PadField(r.NAZEVPOL);
  RightAlignField(r.UCTSKUP);
  {
    std::string code = r.CELNISAZEB.str();
    r.CELNISAZEB = codelists::NormalizeTenDigitNumber(code);
  }
  RightAlignField(r.INVENTCISL);
  RightAlignField(r.UMISTENI);
  PadField(r.INDEX);
  PadField(r.POZNAMKA);
  RightAlignField(r.KOD_PLU);
}

void BuildStockItemKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TStockItem& r = ItemOf(record);
  result.clear();
  // Keys 4, 5 and 6 have the same texts as 1, 2 and 3 but leave out cards with a zero quantity;
  // the cases below fall through to share the code. The quantity thus decides whether a card has
  // these entries at all.
  const bool zeroQuantity = common::IsZeroReal(r.AKTUMNOZS);
  switch (keyNumber) {
    case 4:
      if (zeroQuantity) return;
      [[fallthrough]];
    case 1: result = r.SKLPOL.str() + r.SKLAD.str(); return;
    case 5:
      if (zeroQuantity) return;
      [[fallthrough]];
    case 2: result = r.SKLAD.str() + r.SKLPOL.str(); return;
    case 6:
      if (zeroQuantity) return;
      [[fallthrough]];
    case 3: result = SortName(r.NAZEVPOL.view()); return;
    case 7:
      if (!common::IsBlankOrZero(r.EAN13.view())) result = r.EAN13.str() + r.SKLAD.str();
      return;
    case 8:
      if (!common::IsBlankOrZero(r.POZNAMKA.view())) result = SortName(r.POZNAMKA.view());
      return;
    case 9: result = r.ICO.str() + r.SKLPOL.str() + r.SKLAD.str(); return;
    case 10: {
      // Within one supplier the largest quantity to order comes first. The parts are 8 + 6 + 15 +
      // 5 characters, the 34 given in the descriptor.
      const double toOrder = StockQuantityToOrder(r);
      if (!common::IsZeroAmount(toOrder)) result = r.ICO.str() + Descending(toOrder) + r.SKLPOL.str() + r.SKLAD.str();
      return;
    }
    case 11: result = r.CISDRUHX.str() + r.SKLPOL.str() + r.SKLAD.str(); return;
    case 12:
      if (!common::IsBlankOrZero(r.KOD_PLU.view())) result = r.KOD_PLU.str() + r.SKLAD.str();
      return;
    case 13:
      if (!common::IsBlankOrZero(r.CELNISAZEB.view())) result = r.CELNISAZEB.str() + r.SKLPOL.str() + r.SKLAD.str();
      return;
    case 14:
      if (r.W_SHOPXPOL != 0) result = recfile::LongKey(r.W_IDENTPOL);
      return;
    case 29:
      // The leading digit sorts goods that are in stock but were never issued behind the rest:
      // issues 0 with quantity 5 gives "1", issues 3 or an empty stock gives "0". Inside each
      // group the larger share of sales comes first, then the name decides.
      if (Analysed(r))
        result = std::string(double(r.SUMVYDEJ) <= 0 && double(r.AKTUMNOZS) > 0 ? "1" : "0") + Descending(r.PODILPROD) +
                 SortName(r.NAZEVPOL.view());
      return;
    default:
      // The key number itself selects the measure, so these fourteen indexes differ only in the
      // value they sort by, largest first.
      if (keyNumber >= 15 && keyNumber <= 28 && Analysed(r))
        result = Descending(StockAnalysisMeasure(keyNumber, r)) + SortName(r.NAZEVPOL.view());
      return;  // key 30 is filled by the turnover list alone
  }
}

void StockItemKeyDescriptors(recfile::TKeyDescriptors& keys) {
  keys = {};
  keys[1] = {20, 0, 1, 0};
  keys[2] = {20, 0, 1, 0};
  keys[3] = {25, 1, 1, 0};
  keys[4] = {20, 0, 0, 0};
  keys[5] = {20, 0, 0, 0};
  keys[6] = {25, 1, 0, 0};
  keys[7] = {18, 0, 0, 0};
  keys[8] = {25, 1, 0, 0};
  keys[9] = {28, 1, 0, 0};
  keys[10] = {34, 1, 0, 0};
  keys[11] = {35, 1, 0, 0};
  keys[12] = {9, 0, 0, 0};
  // The tariff code counts as 10 characters although its field holds 12: normalising leaves ten
  // digits or "0", and a "0" builds no key. With item number and warehouse that makes 10 + 15 + 5.
  keys[13] = {30, 0, 0, 0};
  keys[14] = {4, 0, 0, 0};
  for (int k = 15; k <= 29; ++k) keys[k] = {33, 1, 0, 0};
  keys[30] = {30, 1, 0, 0};
}

std::string StockItemKeyName(int keyNumber) {
  switch (keyNumber) {
    case 1:
    case 4: return std::string("Položka + sklad"_kam);
    case 2:
    case 5: return std::string("Sklad + položka"_kam);
    case 3:
    case 6: return std::string("Název položky"_kam);
    case 7: return "EAN13";
    case 8: return std::string("Poznámka"_kam);
    case 9: return std::string("IČ"_kam);
    case 10: return std::string("IČ+objednat"_kam);
    case 11: return "Kategorie";
    case 12: return std::string("PLU kód"_kam);
    case 13: return std::string("Celní sazebník"_kam);
    default: return {};
  }
}

// For a price of 12.34 and a rate of 21 the product 14.9314 is rounded to 14.9. A stored 14.95 is
// then kept, while 15.2 is replaced by 14.9.
void FixStockItemGrossPrice(TStockItem& r) {
  double gross = double(r.UPRJEDCENA) * (1 + double(r.SAZBADPH) / 100);
  common::RoundToTenths(gross);
  if (std::fabs(gross - double(r.CENA_S_DPH)) > 0.1) r.CENA_S_DPH = gross;
}

// On entry length is that of the old record, on success it becomes the new one; a refused slot
// leaves it unchanged.
bool ConvertStockItemRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (recfile::IsPointerSet(oldImage)) return false;  // a deleted slot
  // Zeroing first gives the fields beyond a shorter old record a defined value. From a 700-byte
  // record STANICE at 1023 reads 0, which is what lets the older station bytes be considered
  // below. A longer record is cut at 1024 bytes.
  std::memset(newImage, 0, kStockItemLength);
  std::memcpy(newImage, oldImage, std::min<size_t>(length, kStockItemLength));
  TStockItem& r = ItemOf(newImage);
  if (r.STANICE == 0) {
    if (r.OldStation349 != 0) {
      r.STANICE = r.OldStation349;
      r.OldStation349 = 0;
    } else if (r.OldStation470 != 0) {
      r.STANICE = r.OldStation470;
      r.OldStation470 = 0;
    }
  }
  NormalizeStockItemRecord(r);
  FixStockItemGrossPrice(r);
  length = kStockItemLength;
  return true;
}

// Writing changes the record buffer only; saving it, and with it the key 11 entry that starts with
// this code, is left to the caller.
void StockItemKindCode(bool write, uint8_t* record, std::string& text) {
  TStockItem& r = ItemOf(record);
  if (write) r.CISDRUHX = codelists::Pad(text, 15);
  else text = r.CISDRUHX.str();
}

// ---- The file ---------------------------------------------------------------------

TStockItemFileState& StockItems() {
  static TStockItemFileState s;
  return s;
}

void InitStockItemFile(recfile::PRecordFile& file, std::string_view name) {
  recfile::InitRecordFile(file);
  // The context is read here, so the opener must set it before this call, and OpenStockItemFile
  // may clear it only afterwards.
  file->PlaceVariant = StockItemOpenContext;
  file->Description = std::string("Skladové položky"_kam);
  file->Name = std::string(name);
  file->CurrentKey = 1;
  file->IndexCount = kStockItemKeyCount;
  file->RecordLength = kStockItemLength;
  file->KeyBuilder = BuildStockItemKey;
  file->DescribeKeys = StockItemKeyDescriptors;
  file->ConvertRecord = ConvertStockItemRecord;
  file->AccessArea = kStockItemAccessCommand;
  file->KeepPlace = 1;
}

void OpenStockItemFile() {
  TStockItemFileState& s = StockItems();
  s.Current = TStockItem{};
  s.Second = TStockItem{};
  InitStockItemFile(s.File, shell::GetFileName(kStockItemFileCode));
  s.File->DirectoryList = shell::GetArchiveFolder();
  if (!recfile::OpenRecordFile(s.File)) Halt(501);
  CheckStockItemNumberLength(s.File);
  StockItemOpenContext = 0;
}

// May be called with no file at all or with one already closed: the control record is disposed of
// whenever it exists, and the buffers are cleared in every case.
void CloseStockItemFile() {
  TStockItemFileState& s = StockItems();
  if (s.File != nullptr) {
    if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
    recfile::DisposeRecordFile(s.File);
  }
  s.Current = TStockItem{};
  s.Second = TStockItem{};
}

bool StockItemFileIsOpen() {
  const TStockItemFileState& s = StockItems();
  return s.File != nullptr && !recfile::IsRecordFileClosed(s.File);
}

// Forgets the control record without closing or disposing of it, unlike CloseStockItemFile.
void ResetStockItemFile() {
  TStockItemFileState& s = StockItems();
  s.File = nullptr;
  s.Current = TStockItem{};
  s.Second = TStockItem{};
  StockItemOpenContext = 0;
}

// Levels count from 1 and the array from 0, so level 3 reads CENA[2]. If that is 0 and UPRJEDCENA
// is 50, the answer is 50; a zero level therefore means "not set", never "free of charge".
double StockItemSalePrice(const TStockItem& item, int level) {
  double price = 0;
  if (level == 0) price = item.UPRJEDCENA;
  else if (level >= 1 && level <= 10) price = item.CENA[level - 1];
  if (price == 0) price = item.UPRJEDCENA;
  return price;
}

// With 10 in stock, 4 reserved leaves 6 free, while 12 reserved gives 0 rather than -2, so
// over-reservation does not show in the result.
double StockItemFreeQuantity(const TStockItem& item) {
  const double q = double(item.AKTUMNOZS) - double(item.REZERVACE);
  return q < 0 ? 0 : q;
}

}  // namespace orb::stock
