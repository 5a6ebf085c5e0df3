/*
 * Keeps the cost-centre list and answers which performances a centre allows. One shared state
 * holds the file, the record buffer and the mark count; the set-up gives the file its procedures
 * for keys, marks, printing and DBF exchange. A lookup loads the centre into the shared buffer,
 * and the performance tests read the slots from there. A centre must therefore be loaded first,
 * and the next lookup replaces it. Codes are brought to a right-aligned form before they are
 * searched or compared.
 */
#include "codelists/core/cost_centres.h"

#include <cstdio>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/performances.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"

namespace orb::codelists {
namespace {

// A view of the caller's bytes, not a copy: the pointer must lead to a whole record and outlive
// the reference.
const TCostCentreRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TCostCentreRecord*>(p); }

// Called for one record at a time, so the count moves by one. It is right only if the reset below
// runs whenever the marks are dropped.
void OnCostCentreMarked(bool marked) {
  TCostCentreListState& s = CostCentreList();
  s.MarkCount += marked ? 1 : -1;
  ShowMarkCount(s.File, s.MarkCount);
}
void OnCostCentreSelectionReset() { CostCentreList().MarkCount = 0; }

// A free slot holds a zero right-aligned in 4 characters, which IsBlankOrZero recognises when a
// place for a new performance is sought.
void FreeAllSlots(TCostCentreRecord& r) {
  for (auto& slot : r.Vykon) slot = "   0";
}

}  // namespace

TCostCentreListState& CostCentreList() {
  static TCostCentreListState s;
  return s;
}

TCostCentreLimit& CostCentreLimit() {
  static TCostCentreLimit s;
  return s;
}

// The list starts in order 2, where the row shows the name before the number. No row filter is
// given, so the file's mark test is set to null.
void SetupCostCentreFile(recfile::PRecordFile& file) {
  TCodeListSetup c;
  c.title = CapitalizeFirst(GetDimensionPlural(3));
  c.fileName = shell::GetFileName(kCostCentreFileCode);
  c.initialOrder = 2;
  c.keyCount = 2;
  c.recordLength = kCostCentreRecordLength;
  c.keyBuilder = BuildCostCentreKey;
  c.describeKeys = DescribeCostCentreKeys;
  c.markCounter = OnCostCentreMarked;
  c.markCounterReset = OnCostCentreSelectionReset;
  c.printHeader = PrintCostCentreListHeader;
  c.printLine = PrintCostCentreListLine;
  c.convert = ConvertCostCentreRecord;
  c.dbfImport = ImportCostCentreDbf;
  c.dbfExport = ExportCostCentreDbf;
  c.accessCommand = kCostCentreAccessCommand;
  SetupCodeListFile(file, c);
}

void OpenCostCentres() { OpenDimensionList(CostCentreList(), SetupCostCentreFile); }

void CloseCostCentres() { CloseDimensionList(CostCentreList()); }

bool IsCostCentreListOpen() { return IsListFileOpen(CostCentreList().File); }

bool FindCostCentreName(std::string_view code, std::string& name) {
  TCostCentreListState& s = CostCentreList();
  // Filled before the first test, so the caller gets 35 blanks on every failing path.
  name.assign(35, ' ');
  if (!IsCostCentreListOpen()) return false;
  // From here on the shared buffer no longer holds the centre loaded before, even if the search
  // fails. With the list closed it is left untouched.
  s.Record = TCostCentreRecord{};
  FreeAllSlots(s.Record);
  // The key has to have the stored form: "12" becomes "   12".
  s.Record.CisStred = common::RightAlignNumberOrZero(Cut(code, 5), 5);
  if (!ReadListRecordByCode(s.File, s.RecordBytes())) return false;
  name = Pad(s.Record.NazStred.view(), 35);
  return true;
}

std::string GetCostCentreName(std::string_view code) {
  std::string name;
  // The result can be ignored, because the name is filled in both cases.
  FindCostCentreName(code, name);
  return name;
}

void ClearCostCentreRecord() {
  TCostCentreListState& s = CostCentreList();
  s.Record = TCostCentreRecord{};
  s.Record.CisStred = "0";
  // The slots are set explicitly, so that an empty record looks like a centre with no performances
  // allowed.
  FreeAllSlots(s.Record);
  FreeAllSlots(s.Saved);
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

void SetCostCentreLookupKey(std::string_view value, uint8_t* record) {
  ClearCostCentreRecord();
  auto& r = *reinterpret_cast<TCostCentreRecord*>(record);
  // The shared buffer is cleared in any case. A caller with a buffer of its own gets a copy of the
  // cleared record; for the shared one the copy would be onto itself.
  if (record != CostCentreList().RecordBytes()) r = CostCentreList().Record;
  r.CisStred = common::RightAlignNumberOrZero(value, 5);
}

// Answers for the centre now in the shared buffer. The code is aligned to 4 characters first,
// since the slots are compared as text: "12" is sought as "  12".
bool CostCentreAllowsPerformance(std::string_view performance) {
  const std::string code = common::RightAlignNumberOrZero(Cut(performance, 4), 4);
  for (const auto& slot : CostCentreList().Record.Vykon)
    if (slot.view() == code) return true;
  return false;
}

// It does not look whether the performance is already there, so the caller should ask
// CostCentreAllowsPerformance first; otherwise a second slot is used up.
bool AddAllowedPerformance(std::string_view performance) {
  TCostCentreListState& s = CostCentreList();
  if (!IsCostCentreListOpen() || common::IsBlankOrZero(s.Record.CisStred.view())) return false;
  // The centre as it is stored now: another station may have changed it
  // since this buffer was read.
  TCostCentreRecord stored{};
  // Only the code is needed, as the read by main key fills in the rest and gives the record
  // number.
  stored.CisStred = s.Record.CisStred;
  int32_t number = 0;
  if (!recfile::ReadRecordByMainKeyRef(s.File, reinterpret_cast<uint8_t*>(&stored), number)) {
    recfile::ResetEngineStatus();
    return false;
  }
  // The change goes into a copy, because the update below needs the image as it was read next to
  // the new one.
  TCostCentreRecord updated = stored;
  TStr<4>* free = nullptr;
  // The first free slot wins: with the slots 12, 0, 30 the new code goes into the second.
  for (auto& slot : updated.Vykon)
    if (common::IsBlankOrZero(slot.view())) {
      free = &slot;
      break;
    }
  // All slots are taken, and nothing has been written yet.
  if (free == nullptr) return false;
  *free = common::RightAlignNumberOrZero(Cut(performance, 4), 4);
  if (!recfile::UpdateRecord(s.File, reinterpret_cast<const uint8_t*>(&stored),
                             reinterpret_cast<const uint8_t*>(&updated), number))
    return false;
  recfile::FlushRecordFile(s.File);
  // The list's position and the shared buffer change only after a successful write; after a
  // failure the buffer still shows the centre as before.
  s.File->CurrentRecord = number;
  s.Record = updated;
  return true;
}

bool FilterAllowedPerformances(int32_t number) {
  TPerformanceListState& p = PerformanceList();
  if (!IsPerformanceListOpen()) return false;
  // The filter runs in the middle of a browse, so the engine status is kept and put back: a failed
  // read here must not look like a failure of the browse itself.
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  const bool read = recfile::ReadRecordAt(p.File, p.RecordBytes(), number);
  recfile::EngineStatus() = kept;
  // A record that cannot be read is hidden. The slots come from the centre in the shared buffer,
  // so that centre must stay loaded while the browse is open.
  return read && CostCentreAllowsPerformance(p.Record.CisVykon.view());
}

// With a five-character code both orders take 1 + 5 + 2 + 20 = 28 columns before the " -", so the
// slots start at the same column in either one.
std::string FormatCostCentreRow(const TCostCentreRecord& r, int order) {
  std::string row = order == 1 ? " " + r.CisStred.str() + "  " + Pad(Cut(r.NazStred.view(), 20), 20)
                               : " " + Pad(Cut(r.NazStred.view(), 20), 20) + "  " + r.CisStred.str();
  row += " -";
  // Only the first 30 slots go into the row, 4 characters each, which makes 120 columns.
  for (int i = 0; i < 30; ++i) row += Pad(r.Vykon[i].view(), 4);
  return row;
}

// The widths must follow FormatCostCentreRow. In order 1 the text takes 13 columns and the blanks
// 16, so the separator stands in column 30, right above the dash of the row; order 2 reaches the
// same column with 6 + 17 + 6.
std::string CostCentreHeading(int order) {
  const std::string plural = GetDimensionPlural(4);
  if (order == 1)
    return std::string(" ČÍSLO  NÁZEV"_kam) + std::string(16, ' ') + "\xB0 " + plural + std::string(60, ' ');
  return std::string(" NÁZEV"_kam) + std::string(17, ' ') + std::string("ČÍSLO "_kam) + "\xB0 " + plural +
         std::string(60, ' ');
}

void ToggleCostCentreOrder(recfile::TRecordFile* file) {
  if (file == nullptr) return;
  file->CurrentKey = file->CurrentKey == 1 ? 2 : 1;
  // The key comes from the shared buffer, so the current row must be loaded there before the
  // switch.
  BuildCostCentreKey(file->CurrentKeyText, CostCentreList().RecordBytes(), file->CurrentKey);
}

void PrintCostCentreListHeader() {
  const recfile::TRecordFile* file = CostCentreList().File;
  common::PrintPageHeaderNarrow(file != nullptr ? file->Description : std::string(), "", "");
}

bool PrintCostCentreListLine(recfile::TRecordFile* file, const uint8_t* record) {
  const TCostCentreRecord& r = Rec(record);
  common::WriteReportLine(std::string(80, ' '));
  // Code, name and the two blanks take 42 columns in either order, so the text that follows keeps
  // its place.
  std::string line = DimensionListOrder(file) == 1 ? r.CisStred.str() + " " + Pad(r.NazStred.view(), 35) + " "
                                                   : Pad(r.NazStred.view(), 35) + " " + r.CisStred.str() + " ";
  common::WriteReportLine(line + std::string("Povolené "_kam) + GetDimensionPlural(4));
  common::WriteReportLine(std::string(61, '='));
  std::string name;
  // Free slots, and codes for which no performance is found, print no line.
  for (const auto& slot : r.Vykon)
    if (!common::IsBlankOrZero(slot.view()) && FindPerformanceName(slot.view(), name))
      common::WriteReportLine(std::string(37, ' ') + slot.str() + " " + Pad(name, 20));
  return true;
}

// A dimension that is switched off is not looked up, so its name comes out blank. With cost
// centres on, the centre stays in the shared buffer afterwards, and CostCentreAllowsPerformance
// then answers for it.
void LookUpLinkedNames(std::string_view centre, std::string_view performance, std::string& centreName,
                       std::string& performanceName, size_t centreWidth) {
  centreName.clear();
  performanceName.clear();
  if (CostCentresOn() && !FindCostCentreName(centre, centreName)) centreName.clear();
  if (PerformancesOn() && !FindPerformanceName(performance, performanceName)) performanceName.clear();
  centreName = Pad(centreName, centreWidth);
  performanceName = Pad(performanceName, 20);
}

void DefineCostCentreDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISSTRED", 'N', 5, 0);
  dbf.DbfAddField("NAZSTRED", 'C', 35, 0);
  // Field names count from 1 and the array from 0, so VYKON001 belongs to Vykon[0]. Reading and
  // writing below use the same shift.
  for (int i = 1; i <= kAllowedPerformanceSlots; ++i) dbf.DbfAddField(PerformanceSlotFieldName(i), 'N', 4, 0);
}

void ReadCostCentreFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TCostCentreRecord*>(record);
  r.CisStred = Cut(dbf.DbfGetFieldText("CISSTRED"), 5);
  r.NazStred = Cut(dbf.DbfGetFieldText("NAZSTRED"), 35);
  for (int i = 1; i <= kAllowedPerformanceSlots; ++i)
    r.Vykon[i - 1] = Cut(dbf.DbfGetFieldText(PerformanceSlotFieldName(i)), 4);
  // Runs last, over the complete record, because the field texts above are only cut to length and
  // not brought to the stored form.
  NormalizeCostCentreRecord(r);
}

void WriteCostCentreToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TCostCentreRecord& r = Rec(record);
  dbf.DbfSetFieldText("CISSTRED", r.CisStred.view());
  dbf.DbfSetFieldText("NAZSTRED", r.NazStred.view());
  for (int i = 1; i <= kAllowedPerformanceSlots; ++i)
    dbf.DbfSetFieldText(PerformanceSlotFieldName(i), r.Vykon[i - 1].view());
}

// Uses the same file name, index, key picture and field definition as the export below; change
// them together, so that an exported file can be read back.
void ImportCostCentreDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, "STREDISK.DBF", GetDimensionPlural(3), "99999", ReadCostCentreFromDbf,
                          DefineCostCentreDbfFields);
}

void ExportCostCentreDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "STREDISK.DBF", GetDimensionPlural(3), "99999", DefineCostCentreDbfFields,
                        WriteCostCentreToDbf);
}

}  // namespace orb::codelists
