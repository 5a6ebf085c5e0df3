/*
 * Connects the stock sales posting groups to the general code-list machinery: the set-up hands
 * over callbacks for keys, marks, filter, printing and DBF exchange, and several of them receive a
 * record as raw bytes. The callbacks, the open and close and the name lookup share one state
 * object from StockSalesGroups(), which holds the file, a search record and the count of marked
 * rows. The file has to be open before names or free numbers can be looked up; otherwise the
 * answers are blanks and the number 1. DBF exchange moves a record field by field as text and
 * normalizes it on the way in.
 */
#include "stock/core/sales_posting_groups.h"

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "common/number_text.h"
#include "common/table_passes.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "records/shell/file_names.h"

namespace orb::stock {

namespace {

constexpr int kOpenFailedHalt = 501;
constexpr std::string_view kDbfName = "SK_UCTOP.DBF";

std::string S(std::string_view kam) { return std::string(kam); }
// The bytes must be one whole record of the group file, because nothing here checks their length.
const TStockSalesPostingGroup& Rec(const uint8_t* p) { return *reinterpret_cast<const TStockSalesPostingGroup*>(p); }
uint8_t* Bytes(TStockSalesPostingGroup& g) { return reinterpret_cast<uint8_t*>(&g); }

// The count stops at 0, so an unmark at 0 gives 0 and not -1. The frame text is shown only while
// at least one row is marked.
void OnGroupMarked(bool marked) {
  TStockSalesGroupState& s = StockSalesGroups();
  s.MarkCount += marked ? 1 : -1;
  if (s.MarkCount < 0) s.MarkCount = 0;
  codelists::ShowBrowseFrameInfo(s.File, StockSalesGroupMarkFrameText(s.MarkCount), s.MarkCount > 0);
}
void OnGroupMarksCleared() { StockSalesGroups().MarkCount = 0; }

// The order is asked for at print time, as in PrintGroupListLine, so headings and columns follow
// the same order.
void PrintGroupListHeader() {
  codelists::PrintListHeader("ÚČTOVÉ SKUPINY"_kam, 92,
                             StockSalesGroupListHeader(codelists::ListOrder(StockSalesGroups().File)));
}
bool PrintGroupListLine(recfile::TRecordFile* file, const uint8_t* record) {
  print::WriteReportLine(StockSalesGroupListLine(Rec(record), codelists::ListOrder(file)));
  return true;
}

template <size_t N>
void SetText(exchange::TDbfFile& dbf, const char* name, const TStr<N>& field) {
  dbf.DbfSetFieldText(name, field.view());
}
// Text from the DBF that is longer than the field is cut to its N characters.
template <size_t N>
void GetText(exchange::TDbfFile& dbf, const char* name, TStr<N>& field) {
  field = codelists::Cut(dbf.DbfGetFieldText(name), N);
}

}  // namespace

void SetupStockSalesPostingFile(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c;
  c.title = S("Účtování prodeje zásob"_kam);
  c.fileName = shell::GetFileName(kStockSalesGroupFileCode);
  c.initialOrder = 1;
  // The two keys go with the two list orders of the line and header texts: order 2 puts the name
  // first, order 1 the number.
  c.keyCount = 2;
  c.recordLength = kStockSalesGroupLength;
  c.keyBuilder = BuildStockSalesGroupKey;
  c.describeKeys = DescribeStockSalesGroupKeys;
  c.markCounter = OnGroupMarked;
  c.markCounterReset = OnGroupMarksCleared;
  c.printHeader = PrintGroupListHeader;
  c.printLine = PrintGroupListLine;
  c.rowFilter = StockSalesGroupMatchesFilter;
  c.convert = ConvertStockSalesPostingGroup;
  c.dbfImport = ImportStockSalesPostingDbf;
  c.dbfExport = ExportStockSalesPostingDbf;
  c.accessCommand = kStockSalesGroupCommand;
  codelists::SetupCodeListFile(file, c);
}

void OpenStockSalesPostingGroups() {
  TStockSalesGroupState& s = StockSalesGroups();
  // A file already open keeps its marks and records; they are cleared only when the open really
  // takes place.
  if (StockSalesPostingGroupsOpen()) return;
  // A file object that exists but is not open is disposed first, so the set-up starts anew.
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = TStockSalesPostingGroup{};
  s.Search = TStockSalesPostingGroup{};
  s.MarkCount = 0;
  SetupStockSalesPostingFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
}

void CloseStockSalesPostingGroups() {
  TStockSalesGroupState& s = StockSalesGroups();
  if (s.File == nullptr) return;
  // The close must come before the dispose, which gives up the object the close works on.
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
  s.Record = TStockSalesPostingGroup{};
  s.Search = TStockSalesPostingGroup{};
}

std::string GetStockSalesPostingGroupName(std::string_view number) {
  const std::string blank(30, ' ');
  if (!StockSalesPostingGroupsOpen()) return blank;
  TStockSalesGroupState& s = StockSalesGroups();
  // The lookup has its own search record, so the state's Record stays as it was. A hit fills the
  // search record with the group found.
  s.Search = TStockSalesPostingGroup{};
  // The number is brought to the six-place form of the key: "12" is sought with its digits at the
  // right end.
  s.Search.CISUCTSKUP = common::RightAlignNumber(codelists::Cut(number, 6), 6);
  if (recfile::ReadRecordByMainKey(s.File, Bytes(s.Search))) return codelists::Pad(s.Search.NAZUCTSKUP.view(), 30);
  // A missing number is a normal answer here, so the status left by the read is cleared before
  // later file calls.
  recfile::ResetEngineStatus();
  return blank;
}

void NewStockSalesPostingGroup(TStockSalesPostingGroup& g) {
  g = TStockSalesPostingGroup{};
  std::string next = "1";
  // With the file closed the number stays "1".
  if (StockSalesPostingGroupsOpen()) common::NextFreeNumberText(next, StockSalesGroups().File);
  g.CISUCTSKUP = codelists::Cut(next, 6);
  g.CISSTRED = "0", g.CISVYKON = "0", g.CISZAKAZ = "0", g.CISSTROJ = "0";
  g.CISPOZEM = "0", g.OJ2 = "0", g.JAKOST = "0", g.ODBYTCESTA = "0";
  // Normalizing comes last so that it covers the number and the zeros just set.
  NormalizeStockSalesPostingGroup(g);
}

std::string StockSalesGroupMarkFrameText(int32_t count) {
  // Czech plural: 1 gives "věta", 2 to 4 give "věty", and other counts, 0 and 21 among them, give
  // "vět" with a blank that keeps the text equally long.
  const char* ending = count == 1 ? "a" : count >= 2 && count <= 4 ? "y" : " ";
  return S(" Vybráno : "_kam) + codelists::Pad(std::to_string(count), 4) + S(" vět"_kam) + ending;
}

std::string StockSalesGroupListLine(const TStockSalesPostingGroup& g, int order) {
  const std::string name = codelists::Pad(g.NAZUCTSKUP.view(), 30);
  // With a six-character number the account starts at offset 42 in both orders: 2 + 6 + 2 + 30 + 2
  // or 2 + 30 + 2 + 6 + 2. A change of width here needs the same change in
  // StockSalesGroupListHeader.
  std::string line = order == 2 ? "  " + name + "  " + g.CISUCTSKUP.str() + "  " + g.SUAU.str()
                                : "  " + g.CISUCTSKUP.str() + "  " + name + "  " + g.SUAU.str();
  return line + "       " + g.CISSTRED.str() + "  " + g.CISVYKON.str() + "    " + g.CISZAKAZ.str() + "   " +
         g.CISSTROJ.str() + "  " + g.CISPOZEM.str();
}

std::string StockSalesGroupListHeader(int order) {
  const std::string tail = S("  ÚČET     STŘEDISKO  VÝKON  ZAKÁZKA  STROJ  POZEMEK"_kam);
  if (order == 2) return S("  NÁZEV ÚČTOVÉ SKUPINY            ČÍSLO "_kam) + tail;
  return S("   ČÍSLO  NÁZEV ÚČTOVÉ SKUPINY          "_kam) + tail;
}

// Covers OJ2, JAKOST and ODBYTCESTA too, which the list line does not show, so a row can match on
// text that is not visible in it.
bool StockSalesGroupMatchesFilter(const uint8_t* record) {
  const TStockSalesPostingGroup& g = Rec(record);
  return codelists::TextsHaveBrowseText({g.CISUCTSKUP.view(), g.NAZUCTSKUP.view(), g.SUAU.view(), g.CISSTRED.view(),
                                         g.CISVYKON.view(), g.CISZAKAZ.view(), g.CISSTROJ.view(), g.CISPOZEM.view(),
                                         g.OJ2.view(), g.JAKOST.view(), g.ODBYTCESTA.view()});
}

// The names must agree with those in the write and read functions below, which find the fields by
// name. DBF limits a field name to 10 characters, and CISUCTSKUP and ODBYTCESTA use them all.
void DefineStockSalesGroupDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISUCTSKUP", 'N', 6, 0);
  dbf.DbfAddField("NAZUCTSKUP", 'C', 30, 0);
  dbf.DbfAddField("SUAU", 'C', 6, 0);
  dbf.DbfAddField("CISSTRED", 'N', 5, 0);
  dbf.DbfAddField("CISVYKON", 'N', 4, 0);
  dbf.DbfAddField("CISZAKAZ", 'N', 4, 0);
  dbf.DbfAddField("CISSTROJ", 'N', 4, 0);
  dbf.DbfAddField("CISPOZEM", 'N', 5, 0);
  dbf.DbfAddField("OJ2", 'N', 6, 0);
  dbf.DbfAddField("JAKOST", 'N', 2, 0);
  dbf.DbfAddField("ODBYTCESTA", 'N', 1, 0);
}

void WriteStockSalesGroupToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TStockSalesPostingGroup& g = Rec(record);
  SetText(dbf, "CISUCTSKUP", g.CISUCTSKUP);
  SetText(dbf, "NAZUCTSKUP", g.NAZUCTSKUP);
  SetText(dbf, "SUAU", g.SUAU);
  SetText(dbf, "CISSTRED", g.CISSTRED);
  SetText(dbf, "CISVYKON", g.CISVYKON);
  SetText(dbf, "CISZAKAZ", g.CISZAKAZ);
  SetText(dbf, "CISSTROJ", g.CISSTROJ);
  SetText(dbf, "CISPOZEM", g.CISPOZEM);
  SetText(dbf, "OJ2", g.OJ2);
  SetText(dbf, "JAKOST", g.JAKOST);
  SetText(dbf, "ODBYTCESTA", g.ODBYTCESTA);
}

void ReadStockSalesGroupFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& g = *reinterpret_cast<TStockSalesPostingGroup*>(record);
  GetText(dbf, "CISUCTSKUP", g.CISUCTSKUP);
  GetText(dbf, "NAZUCTSKUP", g.NAZUCTSKUP);
  GetText(dbf, "SUAU", g.SUAU);
  GetText(dbf, "CISSTRED", g.CISSTRED);
  GetText(dbf, "CISVYKON", g.CISVYKON);
  GetText(dbf, "CISZAKAZ", g.CISZAKAZ);
  GetText(dbf, "CISSTROJ", g.CISSTROJ);
  GetText(dbf, "CISPOZEM", g.CISPOZEM);
  GetText(dbf, "OJ2", g.OJ2);
  GetText(dbf, "JAKOST", g.JAKOST);
  GetText(dbf, "ODBYTCESTA", g.ODBYTCESTA);
  // Brings the texts taken from the DBF to the same form as those of a new group.
  NormalizeStockSalesPostingGroup(g);
}

void ExportStockSalesPostingDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, kDbfName, "US", "999999", DefineStockSalesGroupDbfFields, WriteStockSalesGroupToDbf);
}

void ImportStockSalesPostingDbf(recfile::TRecordFile* file) {
  // The import takes its callbacks in the opposite order to the export: the reader first, then the
  // field definition.
  exchange::ImportFromDbf(file, 1, kDbfName, "US", "999999", ReadStockSalesGroupFromDbf,
                          DefineStockSalesGroupDbfFields);
}

}  // namespace orb::stock
