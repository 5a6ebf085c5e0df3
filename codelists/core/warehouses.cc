/*
 * Keeps the warehouse list on one shared state: the record file, the current and saved records and
 * the number of marked rows. SetupWarehouseFile hands the key, print, filter and DBF functions to
 * the general code-list setup, which reaches them as callbacks. The lookups test whether the list
 * is open and answer blank or false when it is not, so OpenWarehouses has to come first for a real
 * answer. Key 4 is a working index that is filled and emptied here by its own calls, apart from
 * the saving of records.
 */
#include "codelists/core/warehouses.h"

#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/code_list.h"
#include "common/report_hooks.h"
#include "common/table_passes.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/login_values.h"
#include "common/codepage.h"
#include "common/number_text.h"

namespace orb::codelists {

namespace {

constexpr int kOpenFailedHalt = 501;
// Stands right behind the store number when ImportSkl is 1; otherwise a blank takes the place, so
// the columns do not shift.
constexpr char kImportMark = char(251);
constexpr char kCentralMark = char(254);

uint8_t* Bytes(TWarehouseRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TWarehouseRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TWarehouseRecord*>(p); }

// Cuts to five characters before aligning to five, the form ClearWarehouseRecord also gives a new
// number. Lookups by number and entries added to key 4 must share it, or equal stores would not
// match.
std::string StoreNumber(std::string_view number) { return common::RightAlignNumber(Cut(number, 5), 5); }

// Receives the new state of one row, so the count moves by one per call. The frame is redrawn at
// once; its last argument turns false when the count is back at zero.
void OnWarehouseMarked(bool marked) {
  TWarehouseListState& s = WarehouseList();
  s.MarkCount += marked ? 1 : -1;
  ShowBrowseFrameInfo(s.File, WarehouseMarkFrameText(s.MarkCount), s.MarkCount > 0);
}
void OnWarehouseSelectionReset() { WarehouseList().MarkCount = 0; }

// Tells whether an index has an entry by going to its start and trying a single read. The read
// fills a local record, so the shared Record keeps what the caller had in it.
bool AnyKeyIn(int index) {
  TWarehouseListState& s = WarehouseList();
  if (!IsWarehouseListOpen()) return false;
  recfile::ClearKeyPosition(s.File, index);
  TWarehouseRecord r{};
  int32_t n = 0;
  std::string key;
  const bool any = recfile::ReadNextByKey(s.File, Bytes(r), index, n, key);
  // An empty index makes the read fail; the status is reset so that a later file operation does
  // not meet it.
  recfile::ResetEngineStatus();
  return any;
}

}  // namespace

TWarehouseListState& WarehouseList() {
  static TWarehouseListState s;
  return s;
}

// The ending takes one character in each case, so the frame text keeps its length up to four
// digits: 1 gets a blank, 3 gets "y", and 0, 5 or 22 get the third form.
std::string WarehouseMarkFrameText(int32_t count) {
  const std::string ending = count == 1 ? " " : count >= 2 && count <= 4 ? "y" : std::string("ů"_kam);
  return std::string(" Vybráno : "_kam) + Pad(std::to_string(count), 4) + std::string(" vět"_kam) + ending;
}

void SetupWarehouseFile(recfile::PRecordFile& file) {
  TCodeListSetup c;
  c.title = "Sklady";
  c.fileName = shell::GetFileName(kWarehouseFileCode);
  // Order 2 is the one whose lines and heading begin with the name.
  c.initialOrder = 2;
  // Keys 3 and 4 are counted here too; IsImportWarehouse searches key 3 and AddImportedWarehouse
  // fills key 4.
  c.keyCount = 4;
  c.recordLength = kWarehouseRecordLength;
  c.keyBuilder = BuildWarehouseKey;
  c.describeKeys = DescribeWarehouseKeys;
  c.markCounter = OnWarehouseMarked;
  c.markCounterReset = OnWarehouseSelectionReset;
  c.printHeader = PrintWarehouseListHeader;
  c.printLine = PrintWarehouseListLine;
  c.rowFilter = WarehouseMatchesFilter;
  c.convert = ConvertWarehouseRecord;
  c.dbfImport = ImportWarehouseDbf;
  c.dbfExport = ExportWarehouseDbf;
  c.accessCommand = kWarehouseAccessCommand;
  SetupCodeListFile(file, c);
}

bool IsWarehouseListOpen() {
  const TWarehouseListState& s = WarehouseList();
  // The pointer alone is not enough: the file object exists from set-up on, and Magic tells
  // whether it has been opened.
  return s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

void OpenWarehouses() {
  TWarehouseListState& s = WarehouseList();
  if (IsWarehouseListOpen()) return;
  // A file object that exists without being open is disposed of before set-up makes a new one.
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = TWarehouseRecord{};
  s.Saved = TWarehouseRecord{};
  SetupWarehouseFile(s.File);
  // A failed open goes to Halt; the caller gets no result to test.
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
}

void CloseWarehouses() {
  TWarehouseListState& s = WarehouseList();
  if (s.File == nullptr) return;
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
  s.Record = TWarehouseRecord{};
  s.Saved = TWarehouseRecord{};
}

std::string GetWarehouseName(std::string_view number) {
  TWarehouseListState& s = WarehouseList();
  const std::string blank(25, ' ');
  if (!IsWarehouseListOpen()) return blank;
  // The shared Record serves as the search buffer, so a caller must not count on its earlier
  // contents after asking for a name.
  s.Record = TWarehouseRecord{};
  s.Record.CisSklad = StoreNumber(number);
  if (recfile::ReadRecordByMainKey(s.File, Bytes(s.Record))) return Pad(s.Record.NazSklad.view(), 25);
  recfile::ResetEngineStatus();
  return blank;
}

// The permitted stores are a set expression from the login values, tested by the routine for
// account sets. The message is written only on refusal, so its old text remains when the store is
// accepted.
bool CheckPermittedWarehouse(std::string_view number, std::string& message) {
  const std::string trimmed = common::TrimText(number);
  if (common::IsBlankOrZero(trimmed)) return true;
  const std::string& permitted = shell::LoginValues().AllowedWarehouses;
  if (AccountInSetExpression(trimmed, permitted)) return true;
  message = BoxedLineHook(std::string("Přístup ke skladu ["_kam) + trimmed + std::string("] je zakázán."_kam)) +
            std::string("Přístup povolen pro sklady : ["_kam) + "\x01" + common::TrimText(permitted) + "]" + "\x02" +
            std::string("Použijte, prosím, jiné číslo skladu."_kam);
  return false;
}

bool IsImportWarehouse(std::string_view number, int32_t& recordNumber) {
  if (!IsWarehouseListOpen()) return false;
  const bool found = recfile::FindKeyExact(WarehouseList().File, StoreNumber(number), recordNumber, 3);
  if (!found) recfile::ResetEngineStatus();
  return found;
}

bool AnyImportWarehouse() { return AnyKeyIn(3); }

void AddImportedWarehouse(std::string_view number, int32_t recordNumber) {
  if (!IsWarehouseListOpen()) return;
  const std::string key = StoreNumber(number);
  int32_t n = 0;
  // A store already in key 4 keeps the record number it was first added with; no second entry is
  // made.
  if (recfile::FindKeyExact(WarehouseList().File, key, n, 4)) return;
  recfile::ResetEngineStatus();
  recfile::AddKeyEntry(WarehouseList().File, key, recordNumber, 4);
}

bool AnyImportedWarehouse() { return AnyKeyIn(4); }

void ClearImportedWarehouses() {
  if (IsWarehouseListOpen()) recfile::ClearIndex(WarehouseList().File, 4);
}

// Both orders have the same width. The name is cut to 24 and the storekeeper to 20 characters,
// although the record's texts can hold 25, to stay under the heading's columns.
std::string FormatWarehouseListLine(const TWarehouseRecord& r, int order) {
  const std::string mark(1, r.ImportSkl == 1 ? kImportMark : ' ');
  std::string line = order == 1 ? " " + r.CisSklad.str() + mark + Pad(Cut(r.NazSklad.view(), 24), 24) + " " +
                                      Pad(Cut(r.Skladnik.view(), 20), 20) + " " + r.CisStred.str()
                                : " " + Pad(Cut(r.NazSklad.view(), 24), 24) + " " + r.CisSklad.str() + mark +
                                      Pad(Cut(r.Skladnik.view(), 20), 20) + " " + r.CisStred.str();
  // Position 0 is a blank in both orders, so the mark overwrites no data.
  if (r.CentraSkl == 1) line[0] = kCentralMark;
  return line;
}

std::string WarehouseListHeaderText(int order) {
  if (order == 1) return std::string(" SKLAD NÁZEV                    SKLADNÍK             STŘED"_kam);
  return std::string(" NÁZEV                    SKLAD SKLADNÍK             STŘED"_kam);
}

void DefineWarehouseDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISSKLAD", 'N', 5, 0);
  dbf.DbfAddField("NAZSKLAD", 'C', 25, 0);
  dbf.DbfAddField("CISSTRED", 'N', 5, 0);
  dbf.DbfAddField("SKLADNIK", 'C', 25, 0);
  dbf.DbfAddField("IMPORT_SKL", 'L', 1, 0);
  dbf.DbfAddField("CENTRA_SKL", 'L', 1, 0);
}

void ReadWarehouseFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TWarehouseRecord*>(record);
  r.CisSklad = Cut(dbf.DbfGetFieldText("CISSKLAD"), 5);
  r.NazSklad = Cut(dbf.DbfGetFieldText("NAZSKLAD"), 25);
  r.CisStred = Cut(dbf.DbfGetFieldText("CISSTRED"), 5);
  r.Skladnik = Cut(dbf.DbfGetFieldText("SKLADNIK"), 25);
  // Only the exact text "T" switches this on; an empty field or other text gives 0.
  r.ImportSkl = dbf.DbfGetFieldText("IMPORT_SKL") == "T" ? 1 : 0;
  r.CentraSkl = dbf.DbfGetFieldText("CENTRA_SKL") == "T" ? 1 : 0;
  // Comes last, when all the fields have their imported values.
  NormalizeWarehouseRecord(r);
}

void WriteWarehouseToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TWarehouseRecord& r = Rec(record);
  dbf.DbfSetFieldText("CISSKLAD", r.CisSklad.view());
  dbf.DbfSetFieldText("NAZSKLAD", r.NazSklad.view());
  dbf.DbfSetFieldText("CISSTRED", r.CisStred.view());
  dbf.DbfSetFieldText("SKLADNIK", r.Skladnik.view());
  dbf.DbfSetFieldText("IMPORT_SKL", r.ImportSkl == 1 ? "T" : "F");
  dbf.DbfSetFieldText("CENTRA_SKL", r.CentraSkl == 1 ? "T" : "F");
}

void ImportWarehouseDbf(recfile::TRecordFile* file) {
  // The reader comes before the field definition here, while the export takes the definition first
  // and then the writer.
  exchange::ImportFromDbf(file, 1, "SK_SKLAD.DBF", "skladu", "99999", ReadWarehouseFromDbf, DefineWarehouseDbfFields);
}

void ExportWarehouseDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "SK_SKLAD.DBF", "skladu", "99999", DefineWarehouseDbfFields, WriteWarehouseToDbf);
}

void ClearWarehouseRecord() {
  TWarehouseListState& s = WarehouseList();
  s.Record = TWarehouseRecord{};
  // Remains "1" when the list is closed, since a free number can be sought only in an open file.
  std::string next = "1";
  if (IsWarehouseListOpen()) common::NextFreeNumberText(next, s.File);
  s.Record.CisSklad = common::RightAlignNumber(Cut(next, 5), 5);
  s.Record.CisStred = "    0";
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

void PrintWarehouseListHeader() {
  // Heading and lines both follow the file's current order, so the columns agree.
  PrintListHeader("SKLADY", 70, WarehouseListHeaderText(ListOrder(WarehouseList().File)));
}

bool PrintWarehouseListLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(FormatWarehouseListLine(Rec(record), ListOrder(file)));
  return true;
}

bool WarehouseMatchesFilter(const uint8_t* record) {
  const TWarehouseRecord& r = Rec(record);
  return TextsHaveBrowseText({r.CisSklad.view(), r.NazSklad.view(), r.CisStred.view(), r.Skladnik.view()});
}

}  // namespace orb::codelists
