#include "codelists/core/material_groups.h"

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "common/report_hooks.h"
#include "common/table_passes.h"
#include "codelists/core/normalisers.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/codepage.h"
#include "common/number_text.h"

namespace orb::codelists {

namespace {

constexpr int kOpenFailedHalt = 501;

uint8_t* Bytes(TMaterialGroupRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TMaterialGroupRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TMaterialGroupRecord*>(p); }

void OnMaterialGroupMarked(bool marked) {
  TMaterialGroupListState& s = MaterialGroupList();
  s.MarkCount += marked ? 1 : -1;
  ShowBrowseFrameInfo(s.File, MaterialGroupMarkFrameText(s.MarkCount), s.MarkCount > 0);
}
void OnMaterialGroupSelectionReset() { MaterialGroupList().MarkCount = 0; }

}  // namespace

TMaterialGroupListState& MaterialGroupList() {
  static TMaterialGroupListState s;
  return s;
}

std::string MaterialGroupMarkFrameText(int32_t count) {
  const char* ending = count == 1 ? "a" : count >= 2 && count <= 4 ? "y" : " ";
  return std::string(" Vybráno : "_kam) + Pad(std::to_string(count), 4) + std::string(" vět"_kam) + ending;
}

void SetupMaterialGroupFile(recfile::PRecordFile& file) {
  TCodeListSetup c;
  c.title = std::string("Materiálové skupiny"_kam);
  c.fileName = shell::GetMaterialGroupsName();
  c.initialOrder = 1;
  c.keyCount = 2;
  c.recordLength = kMaterialGroupRecordLength;
  c.keyBuilder = BuildMaterialGroupKey;
  c.describeKeys = DescribeMaterialGroupKeys;
  c.markCounter = OnMaterialGroupMarked;
  c.markCounterReset = OnMaterialGroupSelectionReset;
  c.printHeader = PrintMaterialGroupListHeader;
  c.printLine = PrintMaterialGroupListLine;
  c.rowFilter = MaterialGroupMatchesFilter;
  c.convert = ConvertMaterialGroupRecord;
  c.dbfImport = ImportMaterialGroupDbf;
  c.dbfExport = ExportMaterialGroupDbf;
  c.accessCommand = kMaterialGroupAccessCommand;
  SetupCodeListFile(file, c);
}

bool IsMaterialGroupListOpen() {
  const TMaterialGroupListState& s = MaterialGroupList();
  return s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

void OpenMaterialGroups() {
  TMaterialGroupListState& s = MaterialGroupList();
  if (IsMaterialGroupListOpen()) return;
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = TMaterialGroupRecord{};
  s.Saved = TMaterialGroupRecord{};
  SetupMaterialGroupFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
  if (shell::UsesYearlyCodeLists()) ImportFromPreviousYear(s.File, SetupMaterialGroupFile);
}

void CloseMaterialGroups() {
  TMaterialGroupListState& s = MaterialGroupList();
  if (s.File == nullptr) return;
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
  s.Record = TMaterialGroupRecord{};
  s.Saved = TMaterialGroupRecord{};
}

std::string GetMaterialGroupName(std::string_view number) {
  TMaterialGroupListState& s = MaterialGroupList();
  const std::string blank(30, ' ');
  // A closed list answers like a missing group.
  if (!IsMaterialGroupListOpen()) return blank;
  s.Record = TMaterialGroupRecord{};
  s.Record.CisMaSku = common::RightAlignNumber(Cut(number, 2), 2);
  if (recfile::ReadRecordByMainKey(s.File, Bytes(s.Record))) return Pad(s.Record.NazMaSku.view(), 30);
  recfile::ResetEngineStatus();
  return blank;
}

std::string FormatMaterialGroupListLine(const TMaterialGroupRecord& r, int order) {
  if (order == 1)
    return std::string(5, ' ') + r.CisMaSku.str() + "  " + Pad(r.NazMaSku.view(), 30) + "  " + r.SuAu.str();
  return "  " + Pad(r.NazMaSku.view(), 30) + std::string(5, ' ') + r.CisMaSku.str() + "  " + r.SuAu.str();
}

std::string MaterialGroupListHeaderText(int order) {
  if (order == 1) return std::string("  ČÍSLO  NÁZEV MATERIÁLOVÉ SKUPINY         ÚČET"_kam);
  return std::string("  NÁZEV MATERIÁLOVÉ SKUPINY       ČÍSLO    ÚČET"_kam);
}

std::string MaterialGroupDbfFieldName(int n) {
  static constexpr std::string_view kNames[3] = {"CISMASKU", "NAZMASKU", "SUAU"};
  return n >= 0 && n < 3 ? std::string(kNames[n]) : std::string();
}

void DefineMaterialGroupDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISMASKU", 'N', 2, 0);
  dbf.DbfAddField("NAZMASKU", 'C', 30, 0);
  dbf.DbfAddField("SUAU", 'C', 6, 0);
}

void ReadMaterialGroupFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TMaterialGroupRecord*>(record);
  r.CisMaSku = Cut(dbf.DbfGetFieldText("CISMASKU"), 2);
  r.NazMaSku = Cut(dbf.DbfGetFieldText("NAZMASKU"), 30);
  r.SuAu = Cut(common::TrimText(dbf.DbfGetFieldText("SUAU")), 6);
  NormalizeMaterialGroupRecord(r);
}

void WriteMaterialGroupToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TMaterialGroupRecord& r = Rec(record);
  dbf.DbfSetFieldText("CISMASKU", r.CisMaSku.view());
  dbf.DbfSetFieldText("NAZMASKU", r.NazMaSku.view());
  dbf.DbfSetFieldText("SUAU", r.SuAu.view());
}

void ImportMaterialGroupDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, "SK_MATSK.DBF", "MS", "99", ReadMaterialGroupFromDbf, DefineMaterialGroupDbfFields);
}

void ExportMaterialGroupDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "SK_MATSK.DBF", "MS", "99", DefineMaterialGroupDbfFields, WriteMaterialGroupToDbf);
}

void PrintMaterialGroupListHeader() {
  PrintListHeader("MATERIÁLOVÉ SKUPINY"_kam, 70, MaterialGroupListHeaderText(ListOrder(MaterialGroupList().File)));
}

bool PrintMaterialGroupListLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(FormatMaterialGroupListLine(Rec(record), ListOrder(file)));
  return true;
}

bool MaterialGroupMatchesFilter(const uint8_t* record) {
  return RecordImageHasBrowseText(record, kMaterialGroupRecordLength);
}

}  // namespace orb::codelists
