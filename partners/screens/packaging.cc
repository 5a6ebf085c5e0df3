/*
 * Keeps the packaging records with their single index and splits the quantity of a document line
 * into packages. A record belongs either to a price-list item or to a stock item of a store, and
 * its key ends with the quantity per package, so a walk over one item's entries meets the sizes in
 * ascending order. For a document line the order of calls matters: open the file, load the item's
 * rows into the shared state, split the quantity over them, then build the summary from the same
 * rows.
 */
#include "partners/screens/packaging.h"

#include <cmath>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "codelists/screens/stock_list_screens.h"
#include "partners/core/price_corrections.h"
#include "partners/core/price_list.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/colors.h"
#include "ui/lists/record_form.h"

namespace orb::partners {

namespace {

using codelists::Cut;
using codelists::Pad;

const TPackagingRecord& Rec(const uint8_t* p) { return RecordAt<TPackagingRecord>(p); }
uint8_t* Bytes(TPackagingRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

std::string Code(std::string_view text, int width) { return StoredCode(text, width); }
std::string KeyStockItem(const TPackagingRecord& r) { return StockItemKeyText(r.SklPol.view()); }

std::string Quantity(double x) { return common::FormatRealByPicture("##,###,###.##", "", x); }

}  // namespace

TPackagingState& Packaging() {
  static TPackagingState s;
  return s;
}

// Brings the text fields to their stored widths and alignment. Search probes pass through it as
// well as records, because keys are compared character by character.
void NormalizePackagingRecord(TPackagingRecord& r) {
  r.NazObalu = Pad(r.NazObalu.view(), 30);
  r.CisCenik = Code(r.CisCenik.view(), 6);
  r.Sklad = Code(r.Sklad.view(), 5);
  r.SklPol = StoredStockItem(r.SklPol.view());
}

void BuildPackagingKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TPackagingRecord& r = Rec(record);
  result.clear();
  if (keyNumber != 1) return;
  result = r.CisCenik.str() + Pad(Cut(r.Sklad.view(), 5), 5) + KeyStockItem(r) + recfile::RealKey(r.Mnozstvi);
}

// The 17 is made of 6 characters of item number, 5 of store and 6 bytes of encoded quantity; the
// stock item key adds its own length.
void DescribePackagingKeys(recfile::TKeyDescriptors& keys) { keys[1] = {uint8_t(StockItemKeyLength() + 17), 0, 1, 0}; }

bool ConvertPackagingRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, kPackagingRecordLength)) return false;
  // Converted records are normalised at once, so that keys built from them match those of newly
  // entered ones.
  NormalizePackagingRecord(*reinterpret_cast<TPackagingRecord*>(newImage));
  return true;
}

std::string PackagingListHeader() { return std::string("  ČÍSLO NÁZEV POLOŽKY CENÍKU      MNOŽSTVÍ NÁZEV OBALU "_kam); }

std::string PackagingListRow(const TPackagingRecord& r, std::string_view itemName) {
  return " " + r.CisCenik.str() + " " + Pad(Cut(itemName, 20), 20) + " " + Quantity(r.Mnozstvi) + " " +
         r.NazObalu.str();
}

// Besides finding the name, this changes the record: a price-list number resets store and stock
// item to zero. Pass a copy where the record must stay as it is.
std::string PackagingItemName(TPackagingRecord& r) {
  std::string name;
  if (common::IsBlankOrZero(r.CisCenik.view())) {
    TStockItemInfo info;
    if (ReadStockItem(r.Sklad.view(), r.SklPol.view(), info)) name = info.name;
  } else {
    r.SklPol = StoredStockItem("0");
    r.Sklad = "    0";
    if (IsPriceListFileOpen() && ReadPriceListItem(r.CisCenik.view())) name = PriceList().Record.NazCenik.str();
  }
  return Pad(Cut(name, 32), 32);
}

namespace {

void PrintHeader() {
  common::PrintPageHeaderNarrow("OBALY  A BALENÍ"_kam, "", "");
  common::WriteReportTitleLine(PackagingListHeader());
}

bool PrintLine(recfile::TRecordFile*, const uint8_t* record) {
  TPackagingRecord r = Rec(record);
  common::WriteReportLine(PackagingListRow(r, PackagingItemName(r)));
  return true;
}

}  // namespace

void SetupPackagingFile(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c = PriceFileSetup<Packaging, MarkedRecordsFrameText>(
      "Obaly", shell::GetWorkingFolderBackslash() + "CENIKOBA", 1, 1, kPackagingRecordLength, kPackagingAccessCommand);
  c.keyBuilder = BuildPackagingKey;
  c.describeKeys = DescribePackagingKeys;
  c.convert = ConvertPackagingRecord;
  c.printHeader = PrintHeader;
  c.printLine = PrintLine;
  codelists::SetupCodeListFile(file, c);
}

void OpenPackagingFiles() {
  TPackagingState& s = Packaging();
  // An open file keeps its loaded rows and totals; they are cleared only on a real opening.
  if (IsListFileOpen<TPackagingRecord>(s)) return;
  s.ItemName.clear();
  s.RowCount = 0;
  s.Requested = s.Total = 0;
  for (TPackagingRow& row : s.Rows) row = TPackagingRow{};
  OpenListFile<TPackagingRecord>(s, SetupPackagingFile);
}

void ClosePackagingFiles() { CloseListFile<TPackagingRecord>(Packaging()); }
bool IsPackagingFileOpen() { return IsListFileOpen<TPackagingRecord>(Packaging()); }

void NewPackagingRecord() {
  TPackagingState& s = Packaging();
  s.Record = TPackagingRecord{};
  NormalizePackagingRecord(s.Record);
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

// ---- Document lines -----------------------------------------------------------

int LoadItemPackaging(std::string_view item, std::string_view store, std::string_view stockItem) {
  TPackagingState& s = Packaging();
  s.RowCount = 0;
  s.Requested = 0;
  // The table is emptied before the file is tested, so a closed file yields no rows instead of
  // those of the previous item.
  for (TPackagingRow& row : s.Rows) row = TPackagingRow{};
  if (!IsPackagingFileOpen()) return 0;
  TPackagingRecord probe{};
  probe.CisCenik = Cut(item, 6);
  probe.Sklad = Cut(store, 5);
  probe.SklPol = Cut(stockItem, 15);
  NormalizePackagingRecord(probe);
  std::string key;
  BuildPackagingKey(key, Bytes(probe), 1);
  // The last 6 bytes are the probe's quantity; without them the prefix fits every package size of
  // the item.
  const std::string prefix = key.substr(0, key.size() - 6);
  int32_t number = 0;
  bool found = recfile::SearchKeyAtLeast(s.File, key, number, 1);
  while (found && key.size() >= prefix.size() + 6 && key.compare(0, prefix.size(), prefix) == 0) {
    // Sizes come in ascending order, so it is the largest ones that find no place in a full table.
    if (s.RowCount >= kMaxPackagingRows) {
      WarningHook(std::string(" Překročení max. množství balidel "_kam) + std::to_string(kMaxPackagingRows));
    } else {
      TPackagingRow& row = s.Rows[s.RowCount++];
      row.Slot = number;
      // The quantity is decoded from the key itself, so loading reads no records; Slot serves to
      // read the name later.
      row.PerPackage = recfile::RealFromKey(std::string_view(key).substr(prefix.size()));
      row.Packages = 0;
    }
    found = recfile::NextKeyEntry(s.File, key, number, 1);
  }
  recfile::ResetEngineStatus();
  return s.RowCount;
}

// Goes from the largest size down, taking whole packages. With sizes 5 and 20 and 47 requested, it
// takes 2 x 20 (rest 7) and 1 x 5 (rest 2); the rest adds one more 5, for a total of 50.
double SetPackagingQuantities(double requested) {
  TPackagingState& s = Packaging();
  s.Requested = requested;
  double rest = requested;
  int smallest = -1;
  for (int i = s.RowCount - 1; i >= 0; --i) {
    TPackagingRow& row = s.Rows[i];
    row.Packages = 0;
    // A package that holds nothing (or less) takes no part in the split.
    if (row.PerPackage <= 0) continue;
    smallest = i;
    row.Packages = std::trunc(rest / row.PerPackage);
    rest -= row.Packages * row.PerPackage;
  }
  // An exact split returns the requested quantity itself, and no usable row gives 0.
  if (smallest < 0 || common::IsZeroAmount(rest)) {
    s.Total = smallest < 0 ? 0 : requested;
    return s.Total;
  }
  s.Rows[smallest].Packages += 1;
  double total = 0;
  for (int i = 0; i < s.RowCount; ++i) total += s.Rows[i].Packages * s.Rows[i].PerPackage;
  s.Total = total;
  return total;
}

namespace {

// The package name of a row's record; empty when it cannot be read.
std::string RowName(const TPackagingRow& row) {
  TPackagingRecord r{};
  if (!recfile::ReadRecordAt(Packaging().File, Bytes(r), row.Slot)) {
    recfile::ResetEngineStatus();
    return std::string();
  }
  return r.NazObalu.str();
}

}  // namespace

std::string FormatPackagingSummary() {
  TPackagingState& s = Packaging();
  std::string text;
  // The rows ascend by size, so walking them backwards names the largest package first.
  for (int i = s.RowCount - 1; i >= 0; --i) {
    const TPackagingRow& row = s.Rows[i];
    if (row.Packages == 0) continue;
    if (!text.empty()) text += ", ";
    text += common::TrimText(common::FormatRealByPicture("########", "", row.Packages)) + " x " +
            common::TrimText(Cut(RowName(row), 20));
  }
  return Cut(text, 76);
}

}  // namespace orb::partners
