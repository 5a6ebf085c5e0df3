/*
 * Runs a report in two passes. SortReportData reads the source records, tests the conditions and
 * fills a temporary sort file; PrintReportData walks that file in key order, reads the source
 * records again and writes the lines. Columns are procedures reached by slot number through
 * CallColumn, and the request tells them whether to give text, a sort key or a test answer, or to
 * add up. Definition, job, columns and accumulators are shared through one state object, so one
 * report runs at a time. RunReportGenerator repeats the choice of definition and both passes until
 * the definition list is left.
 */
#include "print/core/report_gen.h"

#include <algorithm>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/le.h"
#include "base/program_hooks.h"
#include "print/core/header_form.h"
#include "print/core/report_cond.h"
#include "print/core/report_files.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "base/progress.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "common/dates.h"

namespace orb::print {

TReportGenState& ReportGen() {
  static TReportGenState s;
  return s;
}

// Makes the job on first use. ResetReportGenerator replaces it and FreeReportGenerator destroys
// it, so a reference taken earlier is dead after either call.
TReportJob& ReportJob() {
  TReportGenState& s = ReportGen();
  if (!s.Job) s.Job = std::make_unique<TReportJob>();
  return *s.Job;
}

TReportGenHooks& ReportGenHooks() {
  static TReportGenHooks h;
  return h;
}

void ResetReportGenHooks() { ReportGenHooks() = TReportGenHooks(); }

void OpenReportProgress(std::string_view title, std::string_view line2, std::string_view line3) {
  progress::Open(title);
  progress::SetLine2(line2);
  progress::SetLine3(line3);
}

void ShowReportProgress(int32_t done, int32_t total) { progress::Show(uint32_t(done), uint32_t(total)); }

namespace {

const TReportDefinition& Def() { return ReportGen().CurrentDefinition; }

std::string Cut(std::string_view s, size_t n) { return std::string(s.substr(0, n)); }

// The job's procedure, or the default.
void CallOr(const TJobProc& proc, void (*fallback)()) {
  if (proc) proc();
  else fallback();
}

// The heading procedure as the report output calls it.
void HeadingTrampoline() { CallOr(ReportJob().HeadingProc, DefaultPageHeading); }

void DescribeSortKeys(recfile::TKeyDescriptors& keys) { keys[1] = {kSortKeyLength, 1, 1, 0}; }
// Ignores the record image it is given and asks the sort columns instead, so a sort record has to
// be added while its source record is the current one.
void SortKeyBuilder(std::string& result, const uint8_t*, int keyNumber) {
  result = keyNumber == 1 ? BuildSortKey() : std::string();
}

std::string FileDescription(const recfile::TRecordFile* f) { return f ? f->Description : std::string(); }

}  // namespace

void ResetReportGenerator() {
  TReportGenState& s = ReportGen();
  // Accumulators and sort file belong to the previous report and go first; the new job at the end
  // also drops its procedures and file pointers.
  FreeAccumulators();
  if (s.SortFile != nullptr) EraseSortFile();
  s.ReportSourceCode = 0;
  for (auto& c : s.Columns) c = nullptr;
  s.CurrentSumLevel = 0;
  s.CurrentDefinition = TReportDefinition{};
  s.SavedDefinition = TReportDefinition{};
  s.ConditionsRow = 0;
  s.lastRecord = false;
  s.Job = std::make_unique<TReportJob>();
}

void FreeReportGenerator() {
  FreeAccumulators();
  ReportGen().Job.reset();
}

// Slot 0 ends the lists and an unset slot has no procedure. Both give an empty text, so a listed
// column without a procedure adds nothing to a line or key.
std::string CallColumn(uint8_t slot, uint8_t request) {
  const TReportColumnProc& p = ReportGen().Columns[slot];
  if (slot == 0 || !p) return {};
  return p(request);
}

// Stops once 255 characters are reached, so later columns are not called at all: widths 100, 100,
// 80 and 10 give 255 characters from the first three. A 0 within count is skipped here, while the
// overload without count ends at the first 0.
std::string BuildColumnLine(TReportList list, uint8_t request, int count) {
  std::string line;
  for (int i = 0; i < count && i < kReportListSize; ++i) {
    const uint8_t slot = Def().Lists[list][i];
    if (slot == 0) continue;
    line += CallColumn(slot, request);
    if (line.size() >= 255) break;
  }
  return Cut(line, 255);
}

std::string BuildColumnLine(TReportList list, uint8_t request) {
  return BuildColumnLine(list, request, ReportListCount(Def(), list));
}

// Sort columns are joined in list order until kSortKeyLength is filled; columns after that point
// have no influence on the order.
std::string BuildSortKey() {
  std::string key;
  const int n = ReportListCount(Def(), rlSortKey);
  for (int i = 0; i < n && key.size() < kSortKeyLength; ++i) key += CallColumn(Def().Lists[rlSortKey][i], crSortKey);
  return Cut(key, kSortKeyLength);
}

bool AcceptGroupKey(std::string_view) { return true; }

// Level 0 stands for the grand total, so with the defaults of a new definition subtotals are
// filled with '-' and the total with '='.
char GetColumnFillChar() {
  return char(ReportGen().CurrentSumLevel != 0 ? Def().Options.SubtotalFill : Def().Options.TotalFill);
}

char GetColumnMarkChar() { return char(Def().Options.MarkChar); }

namespace {

// The casts to uint8_t keep letters above 127, which are negative as signed char, from being taken
// for blanks.
std::string TrimmedValue(std::string_view text) {
  size_t a = 0, b = text.size();
  while (a < b && uint8_t(text[a]) <= ' ') ++a;
  while (b > a && uint8_t(text[b - 1]) <= ' ') --b;
  return std::string(text.substr(a, b - a));
}

std::string LeftFilled(std::string body, size_t length) {
  if (body.size() < length) body.insert(0, length - body.size(), GetColumnFillChar());
  return body;
}

}  // namespace

// Needs two leading blanks to have room for the fill; other texts pass through, cut to 80. With
// fill '-', "   12.50" is trimmed, gets one blank in front and is filled back to its 8 characters:
// "-- 12.50".
std::string FormatColumnSum(std::string_view text) {
  std::string t = Cut(text, 80);
  if (t.size() >= 2 && t[0] == ' ' && t[1] == ' ') t = LeftFilled(" " + TrimmedValue(t), t.size());
  return t;
}

// The " p" in front of the value takes the room of the two leading blanks: with fill '-', "
// 12.50" becomes "- p12.50". The closing blank then makes it one character longer.
std::string FormatColumnValueP(std::string_view text) {
  std::string t = Cut(text, 80);
  if (t.size() >= 2 && t[0] == ' ' && t[1] == ' ') t = LeftFilled(" p" + TrimmedValue(t), t.size());
  return t + " ";
}

std::string FormatColumnValueP2(std::string_view text) { return FormatColumnValueP(text); }

// ---- Accumulators --------------------------------------------------------

void AllocateAccumulators() {
  TReportGenState& s = ReportGen();
  // A job that asks for no accumulators still gets one byte per level, so the pointers are not
  // null during printing.
  const size_t size = std::max<size_t>(1, ReportJob().AccumulatorSize);
  for (auto& a : s.LevelAccumulators) {
    // With nothrow a failed allocation answers null, so the program ends through Halt(8) and not
    // by an exception.
    a.reset(new (std::nothrow) uint8_t[size]);
    if (!a) Halt(8);
    std::memset(a.get(), 0, size);
  }
}

// May be called repeatedly, as the end of printing and a later reset do; resetting an empty
// pointer does nothing.
void FreeAccumulators() {
  for (auto& a : ReportGen().LevelAccumulators) a.reset();
}

// ---- Sort file -----------------------------------------------------------

std::string SortFileName() { return "G_SORT" + shell::StationSuffix(); }

// Erases the files on disk even when no control record is held, so leftovers under this station's
// name go too. The status is reset last, so that nothing the erase left in it is taken for an
// error of the next step.
void EraseSortFile() {
  TReportGenState& s = ReportGen();
  if (s.SortFile != nullptr) {
    if (s.SortFile->Magic == recfile::RecordFileOpenMagic) recfile::CloseRecordFile(s.SortFile);
    recfile::DisposeRecordFile(s.SortFile);
  }
  recfile::EraseRecordFileSet(FolderWithSeparator(shell::GetTempFolder()) + SortFileName());
  recfile::ResetEngineStatus();
}

namespace {

bool CreateSortFile() {
  TReportGenState& s = ReportGen();
  // The file name depends on the station alone, so the set of the previous report has to go first.
  EraseSortFile();
  recfile::InitRecordFile(s.SortFile);
  s.SortFile->Name = FolderWithSeparator(shell::GetTempFolder()) + SortFileName();
  s.SortFile->Description = std::string("Třídění záznamů"_kam);
  s.SortFile->RecordLength = kSortRecordLength;
  s.SortFile->IndexCount = 1;
  s.SortFile->Temporary = 1;
  s.SortFile->Shared = 0;
  s.SortFile->KeyBuilder = SortKeyBuilder;
  s.SortFile->KeysFollowSetting = true;  // the key is built from the report's columns, not the record
  s.SortFile->DescribeKeys = DescribeSortKeys;
  if (recfile::CreateAndOpenRecordFile(s.SortFile)) return true;
  recfile::DisposeRecordFile(s.SortFile);
  recfile::ResetEngineStatus();
  return false;
}

// Shared by the two procedures below: ProcessSourceRecord fills in the record numbers and
// AddSortRecord writes it. For a document with lines the main number stays while the line number
// changes.
TSortRecord gSortRecord{};

// The conditions are joined by "and": the first column that answers "N" drops the record. Marked
// records are taken without this test.
void AddSortRecord() {
  TReportJob& job = ReportJob();
  recfile::ResetEngineStatus();
  if (!job.SelectedOnly) {
    if (job.PrepareRecordProc) job.PrepareRecordProc();
    const int n = ReportListCount(Def(), rlConditions);
    for (int i = 0; i < n; ++i)
      if (CallColumn(Def().Lists[rlConditions][i], crTestCondition) == "N") return;
  }
  std::memset(gSortRecord.Link, 0, 4);
  if (recfile::AddRecordWithKeys(ReportGen().SortFile, reinterpret_cast<const uint8_t*>(&gSortRecord)))
    job.AnySorted = true;
}

// Pads but does not cut: 7 in 2 gives " 7", while 100 in 2 stays "100".
std::string RightAligned(int value, size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

}  // namespace

// False means a failed read and ends the sort pass; a deleted record answers true and is passed
// over. Without a line file a source record adds at most one sort record, with one it adds at most
// one per line.
bool ProcessSourceRecord(int32_t number) {
  TReportJob& job = ReportJob();
  if (!recfile::ReadRecordAt(job.MainFile, job.MainRecord, number)) return false;
  if (GetLE32(job.MainRecord) != 0) return true;  // a deleted record
  std::memset(&gSortRecord, 0, sizeof gSortRecord);
  PutLE32(gSortRecord.MainNumber, uint32_t(number));
  if (job.LineFile == nullptr) {
    AddSortRecord();
    return true;
  }
  // Width 0 means that the count is a single byte, any other width a 16-bit little-endian value.
  const int count = job.LineCount == nullptr  ? 0
                    : job.LineCountWidth == 0 ? *static_cast<const uint8_t*>(job.LineCount)
                                              : int(GetLE16(job.LineCount));
  // The procedure goes before the text pointer; with neither, the default key below is the line
  // number alone.
  const std::string document = job.DocumentKeyProc   ? job.DocumentKeyProc()
                               : job.DocumentKeyText ? *job.DocumentKeyText
                                                     : std::string();
  for (int j = 1; j <= count; ++j) {
    const std::string key =
        job.LineKeyProc ? job.LineKeyProc(j) : document + RightAligned(j, job.LineCountWidth == 0 ? 2 : 3);
    if (job.LineKeyField != nullptr) {
      // The key is stored behind a length byte, so the field needs LineKeyCapacity + 1 bytes; a
      // longer key is cut.
      const size_t n = std::min<size_t>(key.size(), job.LineKeyCapacity);
      job.LineKeyField[0] = uint8_t(n);
      std::memcpy(job.LineKeyField + 1, key.data(), n);
    }
    int32_t line = 0;
    // The lookup is handed the record buffer and not the key text, so the key must be in its field
    // before this call.
    if (!recfile::ReadRecordByMainKeyRef(job.LineFile, job.LineRecord, line)) {
      WarningHook(std::string("Nenašel jsem řádek ["_kam) + std::to_string(j) + std::string("], dokladu : ["_kam) +
                  document + "] ");
      return false;
    }
    PutLE32(gSortRecord.LineNumber, uint32_t(line));
    AddSortRecord();
  }
  return true;
}

bool SortReportData() {
  TReportJob& job = ReportJob();
  TReportGenHooks& h = ReportGenHooks();
  const std::string description = FileDescription(job.MainFile);
  job.RecordsTotal = job.MainFile ? recfile::UsedRecordCount(job.MainFile) : 0;
  if (job.RecordsTotal <= 0) {
    WarningHook(BoxedLineHook(description) + std::string("Datový soubor je prázdný."_kam));
    return false;
  }
  if (!CreateSortFile()) {
    WarningHook(std::string("Nelze otevřít soubory pro třídění dat."_kam));
    return false;
  }
  job.AnySorted = false;
  job.SelectedOnly = false;
  OpenReportProgress(std::string("Třídění záznamů"_kam), std::string("První průchod"_kam), description);
  bool ok = true;
  const std::vector<int32_t> marked = h.MarkedRecords();
  // Answers false for a failed read and for an interruption, which both end the pass; the
  // interruption brings no warning.
  auto handle = [&](int32_t number) {
    if (!ProcessSourceRecord(number)) {
      WarningHook(std::string("Chyba pri čtení souboru:"_kam) + description);
      return false;
    }
    return !progress::Interrupted();
  };
  // Marked records replace the walk over the file, and RecordsTotal then counts just them.
  if (!marked.empty()) {
    job.SelectedOnly = true;
    job.RecordsTotal = int32_t(marked.size());
    for (size_t i = 0; i < marked.size() && ok; ++i) {
      progress::SetLine3(std::to_string(i + 1) + " : " + std::to_string(marked.size()));
      ok = handle(marked[i]);
    }
  } else {
    // Walks the slots and not the used count, because deleted records take up numbers too.
    const int32_t slots = recfile::FileSizeInRecords(job.MainFile);
    for (int32_t n = 1; n < slots && ok; ++n) {
      ShowReportProgress(n, slots - 1);
      ok = handle(n);
    }
  }
  // Closed before the result is looked at, so the progress display also ends on failure.
  progress::Close();
  if (!ok) return false;
  // A complete pass can still end with an empty sort file, when the conditions refuse what was
  // read; printing is then not started.
  if (!job.AnySorted) {
    ReportHook(BoxedLineHook(std::string("Třídění záznamů sestavy"_kam)) +
               std::string("Nenašel jsem ani jeden záznam vyhovující podmínkám výpisu."_kam));
    return false;
  }
  return true;
}

// ---- Second pass ---------------------------------------------------------

void StepRunningSums() {
  const int n = ReportListCount(Def(), rlRunningSums);
  // Runs backwards, so the group listed last closes first: with slots 3 and 7 in the list, 7 steps
  // before 3.
  for (int i = n - 1; i >= 0; --i) CallColumn(Def().Lists[rlRunningSums][i], crGroupStep);
}

void CloseAllGroups() {
  TReportGenState& s = ReportGen();
  // Set before the steps, because EndOfData and DefaultSumLine read it while they run.
  s.lastRecord = true;
  StepRunningSums();
}

// The order matters: the columns add the record, then the groups step, then the detail line is
// written. A subtotal written by a step therefore stands above the detail line of the record that
// caused it. A record that cannot be read is left out, and the status is cleared so that the pass
// goes on.
void ProcessSortedRecord(const TSortRecord& sorted) {
  TReportJob& job = ReportJob();
  if (!recfile::ReadRecordAt(job.MainFile, job.MainRecord, int32_t(GetLE32(sorted.MainNumber)))) {
    recfile::ResetEngineStatus();
    return;
  }
  if (job.LineFile != nullptr &&
      !recfile::ReadRecordAt(job.LineFile, job.LineRecord, int32_t(GetLE32(sorted.LineNumber)))) {
    recfile::ResetEngineStatus();
    return;
  }
  if (job.PrepareRecordProc) job.PrepareRecordProc();
  ReportGen().CurrentSumLevel = 0;
  const int n = ReportListCount(Def(), rlContents);
  for (int i = 0; i < n; ++i) CallColumn(Def().Lists[rlContents][i], crAccumulate);
  StepRunningSums();
  CallOr(job.DetailProc, DefaultDetailLine);
}

void PrintReportData() {
  TReportGenState& s = ReportGen();
  TReportJob& job = ReportJob();
  TReportOutputState& out = ReportOutput();
  // Kept because the definition may override the page length below.
  s.keptPageLength = out.PageLength;
  s.lastRecord = false;
  AllocateAccumulators();
  job.RecordsDone = 0;
  job.RecordsTotal = s.SortFile ? recfile::UsedRecordCount(s.SortFile) : 0;
  job.Aborted = false;
  // 0 leaves the page length as it was.
  if (Def().Options.MaxPageLines != 0) out.PageLength = Def().Options.MaxPageLines;
  out.ReportFileName = job.OutputFileName;
  out.PageEndProc = WriteReportFormFooter;
  out.FooterLines = ReportFormFooterLines();
  // Puts the shared output state back and frees the accumulators; both ways out of this method
  // have to call it.
  auto restore = [&] {
    out.PageEndProc = EmptyProcedure;
    out.FooterLines = 0;
    out.PageLength = s.keptPageLength;
    FreeAccumulators();
  };
  // A true answer means that the output could not be opened, so nothing is printed.
  if (OpenReportOutput(HeadingTrampoline)) {
    restore();
    return;
  }
  OpenReportProgress(std::string("Tisk sestavy"_kam), std::string("Druhý průchod"_kam), FileDescription(job.MainFile));
  std::string key;
  int32_t number = 0;
  if (s.SortFile != nullptr && recfile::ClearKeyPosition(s.SortFile, 1)) {
    // Both stop flags are tested before the next key is fetched; an interruption takes effect
    // after the current record is finished.
    while (!job.Aborted && !out.OutputFailed && recfile::NextKeyEntry(s.SortFile, key, number, 1)) {
      TSortRecord sorted{};
      ++job.RecordsDone;
      ShowReportProgress(job.RecordsDone, job.RecordsTotal);
      job.SortRecordNo = number;
      job.SortKey = key;
      if (recfile::ReadRecordAt(s.SortFile, reinterpret_cast<uint8_t*>(&sorted), number)) ProcessSortedRecord(sorted);
      else recfile::ResetEngineStatus();
      job.Aborted = progress::Interrupted();
    }
  }
  recfile::ResetEngineStatus();
  // End of data: every open group is closed by its own step, whatever the
  // last record's key, even when the last record could not be read.
  if (!job.Aborted && job.RecordsDone > 0) CloseAllGroups();
  // Back to level 0, so that the line that follows is the grand total, with the total fill
  // character and no page break.
  s.CurrentSumLevel = 0;
  if (!job.Aborted) CallOr(job.SumLineProc, DefaultSumLine);
  // Called directly for the page still in work, also after an interruption.
  WriteReportFormFooter();
  // Ends the condensed print that DefaultPageHeading switches on.
  if (Def().Options.Condensed) SetCondenseCode(false);
  if (Def().Options.ConditionsList) CopyConditionsListIntoReport();
  CloseReportOutput();
  progress::Close();
  restore();
  // An interrupted report is not shown; what was written stays in the file.
  if (!job.Aborted) ViewReport(out.ReportFileName);
}

bool EndOfData() { return ReportGen().lastRecord; }

void WriteSumLine() { CallOr(ReportJob().SumLineProc, DefaultSumLine); }

// A group of one record has a subtotal equal to its detail line, so it is left out unless
// SingleSubtotal asks for it. With TotalsOnly the default detail text is not printed, so the
// subtotal is wanted even for one record.
bool GroupSubtotalWanted(int32_t recordsInGroup) {
  return recordsInGroup > 1 || Def().Options.SingleSubtotal != 0 || Def().TotalsOnly != 0;
}

// ---- Default procedures --------------------------------------------------

void DefaultPageHeading() {
  // Switched on first, so that it is in force for the form header as well as the column headings.
  if (Def().Options.Condensed) SetCondenseCode(true);
  WriteReportFormHeader();
  if (Def().Options.NoHeadings) return;
  const std::string line = Cut(BuildColumnLine(rlContents, crHeading), Def().Options.MaxLineChars);
  if (Def().Options.EmphasizedSubtotal) WriteReportTitleLine(line);
  else WriteReportLineRaw(line);
}

void DefaultDetailLine() {
  // TotalsOnly drops the text but not the inserted blank lines below, which are limited to 4
  // whatever the stored byte says.
  if (!Def().TotalsOnly) WriteReportLine(Cut(BuildColumnLine(rlContents, crText), Def().Options.MaxLineChars));
  for (int i = 0; i < std::min<int>(Def().Options.InsertedLines, 4); ++i) WriteReportLine("");
}

void DefaultSumLine() {
  const TReportOptions& o = Def().Options;
  const std::string line = Cut(BuildColumnLine(rlContents, crSumText), o.MaxLineChars);
  if (o.EmphasizedSubtotal && o.UnderlineSubtotal) WriteReportLineEmphasizedUnderlined(line);
  else if (o.EmphasizedSubtotal) WriteReportLineEmphasized(line);
  else if (o.UnderlineSubtotal) WriteReportLineUnderlined(line);
  else WriteReportLine(line);
  // No page break after the subtotals that the end of data closes: nothing
  // follows them but the total.
  const bool last = ReportGen().lastRecord;
  const uint8_t level = ReportGen().CurrentSumLevel;
  // The level is looked up among the column slots of the paging list, so it must be the slot of
  // the group being closed. A page break takes the place of the blank line.
  if (level != 0 && ListHasSlot(Def(), rlPaging, level) && !last) NewPage();
  else if (o.EmptyAfterSubtotal) WriteReportLine("");
}

// ---- The cycle -----------------------------------------------------------

void RunReportGenerator(uint8_t reportCode, std::string_view title) {
  TReportGenState& s = ReportGen();
  TReportJob& job = ReportJob();
  TReportGenHooks& h = ReportGenHooks();
  s.ReportSourceCode = reportCode;
  for (bool last = false; !last;) {
    GeneratorAllocateWork();
    s.Columns[0] = [](uint8_t) { return std::string(); };
    if (job.SetExtremeLimitsProc) job.SetExtremeLimitsProc();
    if (!h.DefinitionList(title)) {
      last = true;
    } else if (ConditionsScreenHooks().Prepare()) {
      job.StartTime = uint32_t(common::CurrentTime());
      // Printing depends on the sort file, so it starts after sorting has answered true.
      if (SortReportData()) PrintReportData();
    }
    // The cleanup runs in each round, also in the last one, where nothing was sorted.
    EraseSortFile();
    DisposeConditionsScreen();
    GeneratorFreeWork();
  }
}

}  // namespace orb::print
