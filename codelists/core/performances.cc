/*
 * Supplies the code list of performances with its lookups, row and print formats, and DBF
 * exchange. SetupPerformanceFile hands these functions to the general code-list machinery, which
 * calls them back for keys, marks, printing and import or export. One static state holds the open
 * file, the mark count and a single record buffer. Name lookups and clearing overwrite that
 * buffer, so a caller that still needs its record must copy it first.
 */
#include "codelists/core/performances.h"

#include <cstdio>
#include <cstdlib>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/dimension_texts.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "common/amount_pictures.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"

namespace orb::codelists {
namespace {

// Views raw record bytes as the typed record without copying, so the reference lasts only as long
// as the buffer keeps that record.
const TPerformanceRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TPerformanceRecord*>(p); }

// Called once per change of a mark, so the count is kept by steps of one and relies on
// OnPerformanceSelectionReset when the whole selection is dropped.
void OnPerformanceMarked(bool marked) {
  TPerformanceListState& s = PerformanceList();
  s.MarkCount += marked ? 1 : -1;
  ShowMarkCount(s.File, s.MarkCount);
}
void OnPerformanceSelectionReset() { PerformanceList().MarkCount = 0; }

}  // namespace

// Created at the first call and kept for the whole run; every function here that needs the open
// file or the record buffer comes through it.
TPerformanceListState& PerformanceList() {
  static TPerformanceListState s;
  return s;
}

void SetupPerformanceFile(recfile::PRecordFile& file) {
  TCodeListSetup c;
  c.title = CapitalizeFirst(GetDimensionPlural(4));
  c.fileName = shell::GetFileName(kPerformanceFileCode);
  // The list starts in order 2, by name; order 1 is by number, as the row formats and the DBF
  // exchange use it.
  c.initialOrder = 2;
  c.keyCount = 2;
  c.recordLength = kPerformanceRecordLength;
  c.keyBuilder = BuildPerformanceKey;
  c.describeKeys = DescribePerformanceKeys;
  c.markCounter = OnPerformanceMarked;
  c.markCounterReset = OnPerformanceSelectionReset;
  c.printHeader = PrintPerformanceListHeader;
  c.printLine = PrintPerformanceListLine;
  c.convert = ConvertPerformanceRecord;
  c.dbfImport = ImportPerformanceDbf;
  c.dbfExport = ExportPerformanceDbf;
  c.accessCommand = kPerformanceAccessCommand;
  SetupCodeListFile(file, c);
}

void OpenPerformanceList() { OpenDimensionList(PerformanceList(), SetupPerformanceFile); }

void ClosePerformanceList() { CloseDimensionList(PerformanceList()); }

bool IsPerformanceListOpen() { return IsListFileOpen(PerformanceList().File); }

bool FindPerformanceName(std::string_view code, std::string& name) {
  TPerformanceListState& s = PerformanceList();
  // Filled with blanks before any test, so each failing path leaves a 20-character name that fits
  // printed columns.
  name.assign(20, ' ');
  if (!IsPerformanceListOpen()) return false;
  // The search key is built in the shared list buffer, in the same right-aligned four-character
  // form SetPerformanceLookupKey uses. The record last held there is lost, even when nothing is
  // found.
  s.Record = TPerformanceRecord{};
  s.Record.CisVykon = common::RightAlignNumberOrZero(Cut(code, 4), 4);
  if (!ReadListRecordByCode(s.File, s.RecordBytes())) return false;
  name = Pad(s.Record.NazVykon.view(), 20);
  return true;
}

std::string GetPerformanceName(std::string_view code) {
  std::string name;
  // The result can be ignored, since a failed search has already left blanks in the name.
  FindPerformanceName(code, name);
  return name;
}

void ClearPerformanceRecord() {
  TPerformanceListState& s = PerformanceList();
  s.Record = TPerformanceRecord{};
  s.Record.CisVykon = "0";
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

// Prepares a search by number in the caller's buffer. The list's own buffer is cleared too, even
// when the caller passes another one.
void SetPerformanceLookupKey(std::string_view value, uint8_t* record) {
  ClearPerformanceRecord();
  auto& r = *reinterpret_cast<TPerformanceRecord*>(record);
  // A foreign buffer gets a copy of the cleared record, so no old field values stay beside the new
  // key; for the list's own buffer the copy would be pointless.
  if (record != PerformanceList().RecordBytes()) r = PerformanceList().Record;
  r.CisVykon = common::RightAlignNumberOrZero(value, 4);
}

std::string FormatPerformanceRow(const TPerformanceRecord& r, int order) {
  if (order == 1) return "  " + Pad(r.CisVykon.view(), 4) + "  " + Pad(r.NazVykon.view(), 20);
  return " " + Pad(r.NazVykon.view(), 20) + "    " + Pad(r.CisVykon.view(), 4);
}

// The spacing follows FormatPerformanceRow: in order 2 the number fills columns 26 to 29 and its
// heading 25 to 29, so both end at the same column. Change the two together.
std::string PerformanceHeading(int order) {
  if (order == 1) return std::string(" ČÍSLO  NÁZEV"_kam);
  return std::string(" NÁZEV"_kam) + std::string(18, ' ') + std::string("ČÍSLO"_kam);
}

void TogglePerformanceOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  file->CurrentKey = file->CurrentKey == 1 ? 2 : 1;
  // The key text belongs to one order only, so after the switch it is rebuilt from the list's
  // current record under the new key.
  BuildPerformanceKey(file->CurrentKeyText, PerformanceList().RecordBytes(), file->CurrentKey);
}

void PrintPerformanceListHeader() {
  const recfile::TRecordFile* file = PerformanceList().File;
  common::PrintPageHeaderNarrow(file != nullptr ? file->Description : std::string(), "", "");
}

bool PrintPerformanceListLine(recfile::TRecordFile* file, const uint8_t* record) {
  const TPerformanceRecord& r = Rec(record);
  if (DimensionListOrder(file) == 1)
    common::WriteReportLine(" " + Pad(r.CisVykon.view(), 4) + " " + Pad(r.NazVykon.view(), 20));
  else common::WriteReportLine("   " + Pad(r.NazVykon.view(), 20) + " " + Pad(r.CisVykon.view(), 4));
  return true;
}

std::string FormatCoefficient(double value) {
  char b[32];
  // Right-aligned with five decimals: 1.5 becomes "   1.50000". Ten is a minimum width, reached
  // exactly by 9999.99999; larger values give a longer text.
  std::snprintf(b, sizeof b, "%10.5f", value);
  return b;
}

// Import and export both pass this definition, and the names must match those used by
// ReadPerformanceFromDbf and WritePerformanceToDbf.
void DefinePerformanceDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISVYKON", 'N', 4, 0);
  dbf.DbfAddField("NAZVYKON", 'C', 20, 0);
  // The text carries the five decimals; the field's decimal count stays 0,
  // since readers take it as the high byte of a character field's length.
  dbf.DbfAddField("KOEF", 'C', 10, 0);
}

void ReadPerformanceFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TPerformanceRecord*>(record);
  r.CisVykon = Cut(dbf.DbfGetFieldText("CISVYKON"), 4);
  r.NazVykon = Cut(dbf.DbfGetFieldText("NAZVYKON"), 20);
  // The blanks FormatCoefficient puts in front are trimmed away; a text that does not start with a
  // number gives 0.
  r.Koef = std::strtod(common::TrimText(dbf.DbfGetFieldText("KOEF")).c_str(), nullptr);
  // Comes last because it works on the whole record, after the raw DBF texts have been cut to
  // their field widths.
  NormalizePerformanceRecord(r);
}

void WritePerformanceToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TPerformanceRecord& r = Rec(record);
  dbf.DbfSetFieldText("CISVYKON", r.CisVykon.view());
  dbf.DbfSetFieldText("NAZVYKON", r.NazVykon.view());
  dbf.DbfSetFieldText("KOEF", FormatCoefficient(r.Koef.ToDouble()));
}

void ImportPerformanceDbf(recfile::TRecordFile* file) {
  // The reader comes before the field definition here, while ExportToDbf takes the definition
  // first and the writer second.
  exchange::ImportFromDbf(file, 1, "VYKON.DBF", GetDimensionPlural(4), "9999", ReadPerformanceFromDbf,
                          DefinePerformanceDbfFields);
}

void ExportPerformanceDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "VYKON.DBF", GetDimensionPlural(4), "9999", DefinePerformanceDbfFields,
                        WritePerformanceToDbf);
}

}  // namespace orb::codelists
