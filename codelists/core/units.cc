/*
 * Manages the list of units of measure: opening and closing, name look-up, proposing a number for
 * a new unit, printing and DBF exchange. SetupUnitFile hands these routines to the record file as
 * callbacks, so the browse, print and exchange code calls them. File, current record and mark
 * count are shared through UnitList, and both GetUnitName and ClearUnitRecord overwrite the
 * current record.
 */
#include "codelists/core/units.h"

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "common/count_text.h"
#include "common/report_hooks.h"
#include "common/table_passes.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "common/codepage.h"
#include "common/number_text.h"

namespace orb::codelists {

namespace {

constexpr int kOpenFailedHalt = 501;

uint8_t* Bytes(TUnitRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TUnitRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TUnitRecord*>(p); }

// Keeps the running count of marked rows and shows it in the browse frame; the last argument is
// true only while something is marked.
void OnUnitMarked(bool marked) {
  TUnitListState& s = UnitList();
  s.MarkCount += marked ? 1 : -1;
  ShowBrowseFrameInfo(s.File, common::BracketedCountText(s.MarkCount), s.MarkCount > 0);
}
void OnUnitSelectionReset() { UnitList().MarkCount = 0; }

}  // namespace

TUnitListState& UnitList() {
  static TUnitListState s;
  return s;
}

void SetupUnitFile(recfile::PRecordFile& file) {
  TCodeListSetup c;
  c.title = std::string("Měrné jednotky"_kam);
  c.fileName = shell::GetFileName(kUnitFileCode);
  // Order 2 lists by name and order 1 by number, as the columns in FormatUnitListLine show.
  c.initialOrder = 2;
  c.keyCount = 2;
  c.recordLength = kUnitRecordLength;
  c.keyBuilder = BuildUnitKey;
  c.describeKeys = DescribeUnitKeys;
  c.markCounter = OnUnitMarked;
  c.markCounterReset = OnUnitSelectionReset;
  c.printHeader = PrintUnitListHeader;
  c.printLine = PrintUnitListLine;
  c.rowFilter = UnitMatchesFilter;
  c.convert = ConvertUnitRecord;
  c.dbfImport = ImportUnitDbf;
  c.dbfExport = ExportUnitDbf;
  c.accessCommand = kUnitAccessCommand;
  SetupCodeListFile(file, c);
}

// Both tests are needed, since a file object may be allocated but not open.
bool IsUnitListOpen() {
  const TUnitListState& s = UnitList();
  return s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

// Calling it again while the list is open changes nothing; a leftover object that is not open is
// replaced and the records are blanked.
void OpenUnitList() {
  TUnitListState& s = UnitList();
  if (IsUnitListOpen()) return;
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = TUnitRecord{};
  s.Saved = TUnitRecord{};
  SetupUnitFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
}

void CloseUnitList() {
  TUnitListState& s = UnitList();
  if (s.File == nullptr) return;
  // Closing comes before disposal and only for a file still open, so a list whose opening failed
  // can be cleaned up too.
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
  s.Record = TUnitRecord{};
  s.Saved = TUnitRecord{};
}

// Ten question marks mean that the list is closed, whereas an unknown number in an open list ends
// in a status reset and the name left in the record. The number is right-aligned to two
// characters, so "5" is searched as " 5".
std::string GetUnitName(std::string_view number) {
  TUnitListState& s = UnitList();
  if (!IsUnitListOpen()) return std::string(10, '?');
  s.Record = TUnitRecord{};
  s.Record.CisMerJed = common::RightAlignNumber(Cut(number, 2), 2);
  s.Record.NazMerJed = std::string(10, ' ');
  if (!recfile::ReadRecordByMainKey(s.File, Bytes(s.Record))) recfile::ResetEngineStatus();
  return Pad(s.Record.NazMerJed.view(), 10);
}

// The column of the active order comes first. The offsets must match UnitListHeaderText: in order
// 1 the name starts after six characters, in order 2 the number after fourteen.
std::string FormatUnitListLine(const TUnitRecord& r, int order) {
  if (order == 1) return "  " + r.CisMerJed.str() + "  " + Pad(r.NazMerJed.view(), 10);
  return "  " + Pad(r.NazMerJed.view(), 10) + "  " + r.CisMerJed.str();
}

std::string UnitListHeaderText(int order) {
  return std::string(order == 1 ? "  MJ  NÁZEV"_kam : "  NÁZEV       MJ"_kam);
}

std::string UnitDbfFieldName(int n) {
  static constexpr std::string_view kNames[3] = {"CISMERJED", "NAZMERJED", "ICISMERJED"};
  // An index outside 0 to 2 gives an empty name instead of reading past the table.
  return n >= 0 && n < 3 ? std::string(kNames[n]) : std::string();
}

// These names are repeated in ReadUnitFromDbf, WriteUnitToDbf and UnitDbfFieldName, so a renamed
// column has to be changed in all of them.
void DefineUnitDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISMERJED", 'N', 2, 0);
  dbf.DbfAddField("NAZMERJED", 'C', 10, 0);
  dbf.DbfAddField("ICISMERJED", 'C', 3, 0);
}

void ReadUnitFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TUnitRecord*>(record);
  r.CisMerJed = Cut(dbf.DbfGetFieldText("CISMERJED"), 2);
  r.NazMerJed = Cut(dbf.DbfGetFieldText("NAZMERJED"), 10);
  r.ICisMerJed = Cut(dbf.DbfGetFieldText("ICISMERJED"), 3);
  // The fields arrive as plain DBF text; normalising after all three are set brings the record
  // into its stored form.
  NormalizeUnitRecord(r);
}

void WriteUnitToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TUnitRecord& r = Rec(record);
  dbf.DbfSetFieldText("CISMERJED", r.CisMerJed.view());
  dbf.DbfSetFieldText("NAZMERJED", r.NazMerJed.view());
  dbf.DbfSetFieldText("ICISMERJED", r.ICisMerJed.view());
}

void ImportUnitDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, "SK_MEJED.DBF", "MJ", "99", ReadUnitFromDbf, DefineUnitDbfFields);
}

void ExportUnitDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "SK_MEJED.DBF", "MJ", "99", DefineUnitDbfFields, WriteUnitToDbf);
}

void ClearUnitRecord() {
  TUnitListState& s = UnitList();
  s.Record = TUnitRecord{};
  std::string next = "1";
  // Without an open list there is nothing to search, and the proposal stays at "1", stored
  // right-aligned as " 1".
  if (IsUnitListOpen()) common::NextFreeNumberText(next, s.File);
  s.Record.CisMerJed = common::RightAlignNumber(Cut(next, 2), 2);
  s.Record.ICisMerJed = "ZZZ";
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

void PrintUnitListHeader() {
  // The header takes its order from the shared list, while PrintUnitListLine uses the file passed
  // in; the columns agree when both are the same file.
  PrintListHeader("MĚRNÉ JEDNOTKY"_kam, 70, UnitListHeaderText(ListOrder(UnitList().File)));
}

bool PrintUnitListLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(FormatUnitListLine(Rec(record), ListOrder(file)));
  return true;
}

// The whole record image is handed over, so the filter is not tied to a single column.
bool UnitMatchesFilter(const uint8_t* record) { return RecordImageHasBrowseText(record, kUnitRecordLength); }

}  // namespace orb::codelists
