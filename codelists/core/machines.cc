#include "codelists/core/machines.h"

#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/performances.h"
#include "codelists/core/dimension_texts.h"
#include "exchange/core/dbf_exchange.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/services.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"

namespace orb::codelists {
namespace {

constexpr int kOpenFailedHalt = 501;

uint8_t* Bytes(TMachineRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TMachineRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TMachineRecord*>(p); }

void OnMachineMarked(bool marked) {
  TMachineListState& s = MachineList();
  s.MarkCount += marked ? 1 : -1;
  ShowMarkCount(s.File, s.MarkCount);
}

void OnMachineSelectionReset() { MachineList().MarkCount = 0; }

}  // namespace

std::string StarCaption(int level, size_t width) {
  std::string c = " " + common::TrimText(CapitalizeFirst(GetDimensionCaption(level))) + " ";
  if (c.size() >= width) return c.substr(0, width);
  const size_t left = (width - c.size()) / 2;
  return std::string(left, '*') + c + std::string(width - c.size() - left, '*');
}

TMachineListState& MachineList() {
  static TMachineListState s;
  return s;
}

void SetupMachineFile(recfile::PRecordFile& file) {
  TCodeListSetup c;
  c.title = CapitalizeFirst(GetDimensionPlural(6));
  c.fileName = shell::GetFileName(kMachineFileCode);
  c.initialOrder = 2;
  c.keyCount = 2;
  c.recordLength = kMachineRecordLength;
  c.keyBuilder = BuildMachineKey;
  c.describeKeys = DescribeMachineKeys;
  c.markCounter = OnMachineMarked;
  c.markCounterReset = OnMachineSelectionReset;
  c.printHeader = PrintMachineListHeader;
  c.printLine = PrintMachineListLine;
  c.convert = ConvertMachineRecord;
  c.dbfImport = ImportMachineDbf;
  c.dbfExport = ExportMachineDbf;
  c.accessCommand = kMachineAccessCommand;
  SetupCodeListFile(file, c);
}

bool IsMachineListOpen() {
  const TMachineListState& s = MachineList();
  return s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

void OpenMachineList() {
  TMachineListState& s = MachineList();
  if (IsMachineListOpen()) return;
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = TMachineRecord{};
  s.Saved = TMachineRecord{};
  SetupMachineFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
  if (shell::UsesYearlyCompanyCodeLists()) ImportFromPreviousYear(s.File, SetupMachineFile);
}

void CloseMachineList() {
  TMachineListState& s = MachineList();
  if (s.File == nullptr) return;
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
  s.Record = TMachineRecord{};
  s.Saved = TMachineRecord{};
}

std::string GetMachineName(std::string_view number) {
  TMachineListState& s = MachineList();
  std::string result(20, ' ');
  if (!recfile::IsRecordFileAllocated(s.File)) return result;
  s.Record = TMachineRecord{};
  s.Record.CisStroj = common::RightAlignNumberOrZero(Cut(number, 4), 4);
  if (recfile::ReadRecordByMainKey(s.File, Bytes(s.Record))) result = Pad(s.Record.NazStroj.view(), 20);
  else recfile::ResetEngineStatus();
  return result;
}

void ClearMachineRecord() {
  TMachineListState& s = MachineList();
  s.Record = TMachineRecord{};
  s.Record.CisStroj = "0";
  s.Record.CisStred = "0";
  s.Record.CisVykon = "0";
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

void SetMachineLookupKey(std::string_view value, uint8_t* record) {
  ClearMachineRecord();
  auto& r = *reinterpret_cast<TMachineRecord*>(record);
  if (record != Bytes(MachineList().Record)) r = MachineList().Record;
  r.CisStroj = common::RightAlignNumberOrZero(value, 4);
}

std::string MachineLookupKeyText(const uint8_t* record) { return Rec(record).CisStroj.str(); }

std::string FormatMachineListLine(const TMachineRecord& r, int order) {
  if (order == 1) return "  " + r.CisStroj.str() + "   " + Pad(r.NazStroj.view(), 20);
  return " " + Pad(r.NazStroj.view(), 20) + "   " + r.CisStroj.str();
}

std::string MachineListHeaderText(int order) {
  if (order == 1) return std::string(" ČÍSLO   NÁZEV"_kam);
  return std::string(" NÁZEV                 ČÍSLO"_kam);
}

void ToggleMachineOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  file->CurrentKey = file->CurrentKey == 1 ? 2 : 1;
  BuildMachineKey(file->CurrentKeyText, Bytes(MachineList().Record), file->CurrentKey);
}

void PrintDimensionListHeader(std::string_view title, int level) {
  common::PrintPageHeaderWide(title, "", "");
  common::WriteReportLine(StarCaption(level, 25) + std::string(7, ' ') + StarCaption(3, 27) + std::string(19, ' ') +
                          StarCaption(4, 25));
}

std::string LinkedNamesColumns(std::string_view centre, std::string_view performance) {
  std::string columns, name;
  if (CostCentresOn() && FindCostCentreName(centre, name))
    columns += std::string(5, ' ') + std::string(centre) + " - " + Pad(name, 35);
  if (PerformancesOn() && FindPerformanceName(performance, name))
    columns += std::string(5, ' ') + std::string(performance) + " - " + Pad(name, 20);
  return columns;
}

void PrintMachineListHeader() {
  const recfile::TRecordFile* file = MachineList().File;
  PrintDimensionListHeader(file != nullptr ? file->Description : std::string(), 6);
}

bool PrintMachineListLine(recfile::TRecordFile* file, const uint8_t* record) {
  const TMachineRecord& r = Rec(record);
  std::string line = DimensionListOrder(file) == 1 ? r.CisStroj.str() + " " + Pad(r.NazStroj.view(), 20)
                                                   : Pad(r.NazStroj.view(), 20) + " " + r.CisStroj.str();
  common::WriteReportLine(line + LinkedNamesColumns(r.CisStred.str(), r.CisVykon.str()));
  return true;
}

std::string MachineDbfFieldName(int n) {
  static constexpr std::string_view kNames[4] = {"CISSTROJ", "NAZSTROJ", "CISSTRED", "CISVYKON"};
  return n >= 0 && n < 4 ? std::string(kNames[n]) : std::string();
}

void DefineMachineDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISSTROJ", 'N', 4, 0);
  dbf.DbfAddField("NAZSTROJ", 'C', 20, 0);
  dbf.DbfAddField("CISSTRED", 'N', 5, 0);
  dbf.DbfAddField("CISVYKON", 'N', 4, 0);
}

void ReadMachineFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TMachineRecord*>(record);
  r.CisStroj = Cut(dbf.DbfGetFieldText("CISSTROJ"), 4);
  r.NazStroj = Cut(dbf.DbfGetFieldText("NAZSTROJ"), 20);
  r.CisStred = Cut(dbf.DbfGetFieldText("CISSTRED"), 5);
  r.CisVykon = Cut(dbf.DbfGetFieldText("CISVYKON"), 4);
  NormalizeMachineRecord(r);
}

void WriteMachineToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TMachineRecord& r = Rec(record);
  dbf.DbfSetFieldText("CISSTROJ", r.CisStroj.view());
  dbf.DbfSetFieldText("NAZSTROJ", r.NazStroj.view());
  dbf.DbfSetFieldText("CISSTRED", r.CisStred.view());
  dbf.DbfSetFieldText("CISVYKON", r.CisVykon.view());
}

void ImportMachineDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, "STROJ.DBF", GetDimensionPlural(6), "9999", ReadMachineFromDbf,
                          DefineMachineDbfFields);
}

void ExportMachineDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "STROJ.DBF", GetDimensionPlural(6), "9999", DefineMachineDbfFields, WriteMachineToDbf);
}

}  // namespace orb::codelists
