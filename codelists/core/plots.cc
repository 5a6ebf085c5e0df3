/*
 * Supplies the code list of plots: lookups, row and print formats, and DBF exchange, registered as
 * callbacks by SetupPlotFile. A plot record refers to a cost centre and to performances by number,
 * so printing a plot looks up their names in those other lists. One static state holds the file,
 * the mark count, the record buffer and the performance names. Lookups, clearing, opening and
 * closing change that state, so anything kept across such a call needs its own copy.
 */
#include "codelists/core/plots.h"

#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/performances.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "common/count_text.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"

namespace orb::codelists {
namespace {

// A typed view of the bytes, not a copy; PrintPlotListLine copies the result for itself.
const TPlotRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TPlotRecord*>(p); }

void OnPlotMarked(bool marked) {
  TPlotListState& s = PlotList();
  // Counted even when no browse window is open; only the display in the window frame depends on
  // one.
  s.MarkCount += marked ? 1 : -1;
  if (s.File != nullptr && s.File->BrowseWindow != nullptr)
    ShowBrowseFrameInfo(s.File, common::BracketedCountText(s.MarkCount), s.MarkCount > 0);
}
void OnPlotSelectionReset() { PlotList().MarkCount = 0; }

}  // namespace

TPlotListState& PlotList() {
  static TPlotListState s;
  return s;
}

void SetupPlotFile(recfile::PRecordFile& file) {
  TCodeListSetup c;
  c.title = CapitalizeFirst(GetDimensionPlural(7));
  c.fileName = shell::GetFileName(kPlotFileCode);
  c.initialOrder = 2;
  c.keyCount = 2;
  c.recordLength = kPlotRecordLength;
  c.keyBuilder = BuildPlotKey;
  c.describeKeys = DescribePlotKeys;
  c.markCounter = OnPlotMarked;
  c.markCounterReset = OnPlotSelectionReset;
  c.printHeader = PrintPlotListHeader;
  c.printLine = PrintPlotListLine;
  c.convert = ConvertPlotRecord;
  c.dbfImport = ImportPlotDbf;
  c.dbfExport = ExportPlotDbf;
  c.accessCommand = kPlotAccessCommand;
  SetupCodeListFile(file, c);
}

void OpenPlotList() {
  // The names belong to the plot last held in the buffer, so they are emptied before opening and
  // again after closing, and none can show beside another plot.
  PlotList().Names = {};
  OpenDimensionList(PlotList(), SetupPlotFile);
}

void ClosePlotList() {
  CloseDimensionList(PlotList());
  PlotList().Names = {};
}

bool IsPlotListOpen() { return IsListFileOpen(PlotList().File); }

std::string GetPlotName(std::string_view code) {
  TPlotListState& s = PlotList();
  // All failing paths return 20 blanks, so callers can put the result into a column without
  // testing it.
  if (!IsPlotListOpen()) return std::string(20, ' ');
  // The shared buffer serves as the search key, so a lookup replaces the plot held there. Names is
  // left alone and may then belong to a different plot.
  s.Record = TPlotRecord{};
  s.Record.CisPozem = common::RightAlignNumberOrZero(Cut(code, 5), 5);
  if (!ReadListRecordByCode(s.File, s.RecordBytes())) return std::string(20, ' ');
  return Pad(s.Record.NazPozem.view(), 20);
}

void ClearPlotRecord() {
  TPlotListState& s = PlotList();
  s.Record = TPlotRecord{};
  s.Names = {};
  s.Record.CisPozem = "0";
  s.Record.CisStred = "0";
  // "0" marks a free slot, and PrintPlotListLine stops at the first slot that is blank or zero.
  for (auto& slot : s.Record.Vykon) slot = "0";
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

// Clears the list's own record and the performance names in every case, even when the key is
// wanted in another buffer.
void SetPlotLookupKey(std::string_view value, uint8_t* record) {
  ClearPlotRecord();
  auto& r = *reinterpret_cast<TPlotRecord*>(record);
  // Copies the cleared record, with its "0" numbers, into a foreign buffer, so only the plot
  // number set next differs from an empty plot.
  if (record != PlotList().RecordBytes()) r = PlotList().Record;
  r.CisPozem = common::RightAlignNumberOrZero(value, 5);
}

// Returns a reference, so callers read and set the same flag through this one function; it starts
// out false and lasts for the whole run.
bool& PlotPerformanceLimit() {
  static bool limited = false;
  return limited;
}

std::string FormatPlotRow(const TPlotRecord& r, int order) {
  if (order == 1) return " " + r.CisPozem.str() + "  " + Pad(r.NazPozem.view(), 20);
  return " " + Pad(r.NazPozem.view(), 20) + "  " + r.CisPozem.str();
}

// Both headings are 29 characters long, so switching the order overwrites the former heading
// completely. In order 2 the number heading starts at column 24, where FormatPlotRow puts the
// number.
std::string PlotHeading(int order) {
  if (order == 1) return std::string(" ČÍSLO  NÁZEV"_kam) + std::string(16, ' ');
  return std::string(" NÁZEV"_kam) + std::string(17, ' ') + std::string("ČÍSLO "_kam);
}

void TogglePlotOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  file->CurrentKey = file->CurrentKey == 1 ? 2 : 1;
  // Without this the key text would still be in the form of the former order while CurrentKey
  // names the new one.
  BuildPlotKey(file->CurrentKeyText, PlotList().RecordBytes(), file->CurrentKey);
}

void PrintPlotListHeader() {
  const recfile::TRecordFile* file = PlotList().File;
  common::PrintPageHeaderWide(file != nullptr ? file->Description : std::string(), "", "");
  // The first caption is centred over 26 characters, the width of a five-character number, a blank
  // and the 20-character name. The widths have to follow the columns of PrintPlotListLine.
  common::WriteReportLine(Centre(GetDimensionCaption(7), 26) + std::string(6, ' ') +
                          Centre(GetDimensionCaption(3), 27) + std::string(19, ' ') +
                          Centre(GetDimensionCaption(4), 25));
}

bool PrintPlotListLine(recfile::TRecordFile* file, const uint8_t* record) {
  const TPlotRecord r = Rec(record);  // the lookups below reuse the list buffers
  std::string line = DimensionListOrder(file) == 1 ? r.CisPozem.str() + " " + Pad(r.NazPozem.view(), 20)
                                                   : Pad(r.NazPozem.view(), 20) + " " + r.CisPozem.str();
  std::string name;
  // When cost centres are off or the number is not found, the whole cost-centre part is left out.
  if (CostCentresOn() && FindCostCentreName(r.CisStred.view(), name))
    line += std::string(5, ' ') + r.CisStred.str() + " - " + Pad(name, 35);
  if (PerformancesOn()) {
    // The slots up to the first free one.
    for (int i = 0; i < kPlotPerformanceSlots && !common::IsBlankOrZero(r.Vykon[i].view()); ++i) {
      // The first performance shares the plot's line, and each later one first writes out the line
      // before it. Three performances thus take three lines.
      if (i > 0) {
        common::WriteReportLine(line);
        // 74 is the width of the plot part, 26, plus the cost-centre part of 5 + 5 + 3 + 35, so
        // continued performances stand below the first.
        line = std::string(74, ' ');
      }
      line += std::string(5, ' ') + r.Vykon[i].str() + " - " + GetPerformanceName(r.Vykon[i].view());
    }
  }
  // Writes the line still pending: the last performance, or the plot alone when it has none.
  common::WriteReportLine(line);
  return true;
}

void DefinePlotDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISPOZEM", 'N', 5, 0);
  dbf.DbfAddField("NAZPOZEM", 'C', 20, 0);
  dbf.DbfAddField("CISSTRED", 'N', 5, 0);
  // The slot names come from PerformanceSlotFieldName here and in the reader and writer, so the
  // three agree on them. Fields count from 1, the record's array from 0.
  for (int i = 1; i <= kPlotPerformanceSlots; ++i) dbf.DbfAddField(PerformanceSlotFieldName(i), 'N', 4, 0);
}

void ReadPlotFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TPlotRecord*>(record);
  r.CisPozem = Cut(dbf.DbfGetFieldText("CISPOZEM"), 5);
  r.NazPozem = Cut(dbf.DbfGetFieldText("NAZPOZEM"), 20);
  r.CisStred = Cut(dbf.DbfGetFieldText("CISSTRED"), 5);
  for (int i = 1; i <= kPlotPerformanceSlots; ++i)
    r.Vykon[i - 1] = Cut(dbf.DbfGetFieldText(PerformanceSlotFieldName(i)), 4);
  // Needs all numbers in place, the 20 slots included, so it follows the loop.
  NormalizePlotRecord(r);
}

void WritePlotToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TPlotRecord& r = Rec(record);
  dbf.DbfSetFieldText("CISPOZEM", r.CisPozem.view());
  dbf.DbfSetFieldText("NAZPOZEM", r.NazPozem.view());
  dbf.DbfSetFieldText("CISSTRED", r.CisStred.view());
  for (int i = 1; i <= kPlotPerformanceSlots; ++i)
    dbf.DbfSetFieldText(PerformanceSlotFieldName(i), r.Vykon[i - 1].view());
}

void ImportPlotDbf(recfile::TRecordFile* file) {
  // Import and export name the same DBF file and the same field definition, so an exported file
  // has the layout the import reads.
  exchange::ImportFromDbf(file, 1, "POZEMEK.DBF", GetDimensionPlural(7), "99999", ReadPlotFromDbf, DefinePlotDbfFields);
}

void ExportPlotDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "POZEMEK.DBF", GetDimensionPlural(7), "99999", DefinePlotDbfFields, WritePlotToDbf);
}

}  // namespace orb::codelists
