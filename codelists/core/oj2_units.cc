/*
 * Defines the list of dimension level 8 on top of the helpers shared by the dimension lists.
 * Oj2List holds the file, the current record and the mark count, and the setup, the lookups and
 * the marking callbacks all work on that one state. SetupOj2File registers the callbacks for keys,
 * printing and DBF exchange; OpenOj2List passes it to the common opening routine. Lookups place
 * the number in the shared record and read over it, so they replace the current unit.
 */
#include "codelists/core/oj2_units.h"

#include "base/kamenicky.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/machines.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "common/number_text.h"
#include "common/report_hooks.h"

namespace orb::codelists {
namespace {

const TOj2Record& Rec(const uint8_t* p) { return *reinterpret_cast<const TOj2Record*>(p); }

// Adjusts the shared count by one for each report, so the reset callback must run whenever the
// whole selection is dropped.
void OnOj2Marked(bool marked) {
  TOj2ListState& s = Oj2List();
  s.MarkCount += marked ? 1 : -1;
  ShowSelectedRecords(s.File, s.MarkCount);
}
void OnOj2SelectionReset() { Oj2List().MarkCount = 0; }

}  // namespace

TOj2ListState& Oj2List() {
  static TOj2ListState s;
  return s;
}

// The title comes from the dimension texts, so it follows the wording set for level 8. The list
// starts in order 2, by name, although lookups go by number.
void SetupOj2File(recfile::PRecordFile& file) {
  TCodeListSetup c;
  c.title = CapitalizeFirst(GetDimensionPlural(8));
  c.fileName = shell::GetFileName(kOj2FileCode);
  c.initialOrder = 2;
  c.keyCount = 2;
  c.recordLength = kOj2RecordLength;
  c.keyBuilder = BuildOj2Key;
  c.describeKeys = DescribeOj2Keys;
  c.markCounter = OnOj2Marked;
  c.markCounterReset = OnOj2SelectionReset;
  c.printHeader = PrintOj2ListHeader;
  c.printLine = PrintOj2ListLine;
  c.convert = ConvertOj2Record;
  c.dbfImport = ImportOj2Dbf;
  c.dbfExport = ExportOj2Dbf;
  c.accessCommand = kOj2AccessCommand;
  SetupCodeListFile(file, c);
}

void OpenOj2List() { OpenDimensionList(Oj2List(), SetupOj2File); }

void CloseOj2List() { CloseDimensionList(Oj2List()); }

bool IsOj2ListOpen() { return IsListFileOpen(Oj2List().File); }

// A closed list returns before the shared record is touched. With an open list the record is
// cleared first, so a missing number does not leave the previous unit's name behind.
std::string GetOj2Name(std::string_view number) {
  TOj2ListState& s = Oj2List();
  if (!IsOj2ListOpen()) return std::string(30, ' ');
  s.Record = TOj2Record{};
  s.Record.CisOj2 = common::RightAlignNumberOrZero(Cut(number, 6), 6);
  if (!ReadListRecordByCode(s.File, s.RecordBytes())) return std::string(30, ' ');
  return Pad(s.Record.NazOj2.view(), 30);
}

// Also resets the file's update mode, if a descriptor exists; the record can be cleared before the
// list is set up.
void ClearOj2Record() {
  TOj2ListState& s = Oj2List();
  s.Record = TOj2Record{};
  s.Record.CisOj2 = "0";
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

// Clears the shared record even when the caller passes a buffer of its own, so the current unit is
// lost either way.
void SetOj2LookupKey(std::string_view value, uint8_t* record) {
  ClearOj2Record();
  auto& r = *reinterpret_cast<TOj2Record*>(record);
  // A separate buffer receives a copy of the cleared record; for the shared one the copy would be
  // onto itself. The key is set afterwards because the copy would overwrite it.
  if (record != Oj2List().RecordBytes()) r = Oj2List().Record;
  r.CisOj2 = common::RightAlignNumberOrZero(value, 6);
}

std::string FormatOj2Row(const TOj2Record& r, int order) {
  if (order == 1) return " " + r.CisOj2.str() + " " + Pad(r.NazOj2.view(), 30);
  return " " + Pad(r.NazOj2.view(), 30) + " " + r.CisOj2.str();
}

// With a six-character number, rows and headings are both 38 columns wide. In order 1 that is 1 +
// 6 + 1 + 30 for the row and 13 + 25 for the heading. Change FormatOj2Row and this together.
std::string Oj2Heading(int order) {
  if (order == 1) return std::string("  ČÍSLO NÁZEV"_kam) + std::string(25, ' ');
  return std::string(" NÁZEV"_kam) + std::string(27, ' ') + std::string("ČÍSLO"_kam);
}

// Key 1 becomes 2, and any other value becomes 1. The key text is rebuilt from the shared record
// in the new order, because text built for the old index would not fit the new one.
void ToggleOj2Order(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  file->CurrentKey = file->CurrentKey == 1 ? 2 : 1;
  BuildOj2Key(file->CurrentKeyText, Oj2List().RecordBytes(), file->CurrentKey);
}

void PrintOj2ListHeader() { PrintDimensionListHeader(GetDimensionPlural(8), 8); }

// Follows the order of the file being printed and appends the columns for the linked cost centre
// and performance, which the browse row does not show.
bool PrintOj2ListLine(recfile::TRecordFile* file, const uint8_t* record) {
  const TOj2Record& r = Rec(record);
  const std::string line = DimensionListOrder(file) == 1 ? r.CisOj2.str() + " " + Pad(r.NazOj2.view(), 30)
                                                         : Pad(r.NazOj2.view(), 30) + " " + r.CisOj2.str();
  common::WriteReportLine(line + LinkedNamesColumns(r.CisStred.str(), r.CisVykon.str()));
  return true;
}

void DefineOj2DbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISOJ2", 'N', 6, 0);
  dbf.DbfAddField("NAZOJ2", 'C', 30, 0);
  dbf.DbfAddField("CISSTRED", 'N', 5, 0);
  dbf.DbfAddField("CISVYKON", 'N', 4, 0);
}

// Texts are cut to the widths declared in DefineOj2DbfFields, and the record is normalised once
// all four fields are in.
void ReadOj2FromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TOj2Record*>(record);
  r.CisOj2 = Cut(dbf.DbfGetFieldText("CISOJ2"), 6);
  r.NazOj2 = Cut(dbf.DbfGetFieldText("NAZOJ2"), 30);
  r.CisStred = Cut(dbf.DbfGetFieldText("CISSTRED"), 5);
  r.CisVykon = Cut(dbf.DbfGetFieldText("CISVYKON"), 4);
  NormalizeOj2Record(r);
}

void WriteOj2ToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TOj2Record& r = Rec(record);
  dbf.DbfSetFieldText("CISOJ2", r.CisOj2.view());
  dbf.DbfSetFieldText("NAZOJ2", r.NazOj2.view());
  dbf.DbfSetFieldText("CISSTRED", r.CisStred.view());
  dbf.DbfSetFieldText("CISVYKON", r.CisVykon.view());
}

void ImportOj2Dbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, "OJ2.DBF", GetDimensionPlural(8), "999999", ReadOj2FromDbf, DefineOj2DbfFields);
}

void ExportOj2Dbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "OJ2.DBF", GetDimensionPlural(8), "999999", DefineOj2DbfFields, WriteOj2ToDbf);
}

}  // namespace orb::codelists
