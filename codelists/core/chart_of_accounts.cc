/*
 * Opens and closes the chart of accounts, looks up account names, and exchanges the chart as
 * dBASE, text and SQL. SetupAccountFile ties the print, conversion and exchange routines to the
 * record file as callbacks, and serves the main chart as well as the foreign-language one. Which
 * file is meant depends on the global naming state, which WithLanguageNaming switches for the
 * length of a call. Chart() holds the shared state, including the record buffer that name look-ups
 * overwrite.
 */
#include "codelists/core/chart_of_accounts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/chart_text_exchange.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "codelists/core/synthetic_accounts.h"
#include "common/codepage.h"
#include "common/currency.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "common/shell_values.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "platform/file_stream.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"

namespace orb::codelists {

namespace {

constexpr int kOpenFailedHalt = 501;

uint8_t* Bytes(TAccountRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TAccountRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TAccountRecord*>(p); }
// Any order but 2 counts as 1, and so does a missing file.
int Order(const recfile::TRecordFile* f) { return f != nullptr && f->CurrentKey == 2 ? 2 : 1; }
bool IsOpen(const recfile::TRecordFile* f) { return f != nullptr && f->Magic == recfile::RecordFileOpenMagic; }

// The counter moves by one per call, so it stays right only while marks and unmarks arrive in
// pairs; OnSelectionReset returns it to zero.
void OnMarked(bool marked) {
  TChartState& s = Chart();
  s.MarkCount += marked ? 1 : -1;
  ShowMarkCount(s.File, s.MarkCount);
}
void OnSelectionReset() { Chart().MarkCount = 0; }

void DescribeAccountKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {6, 0, 1, 0};
  keys[2] = {40, 1, 0, 0};
}

}  // namespace

TChartState& Chart() {
  static TChartState s;
  return s;
}

std::string MaxAccount() { return "999999"; }
std::string ChartTitle() { return std::string("Účtová osnova"_kam) + shell::GetLanguageSuffix(); }

// The title and file name are read from the naming state at the time of the call. To set up a
// companion chart, call this inside WithLanguageNaming.
void SetupAccountFile(recfile::PRecordFile& file) {
  TCodeListSetup c;
  c.title = ChartTitle();
  c.fileName = shell::GetChartOfAccountsName();
  c.initialOrder = 1;
  c.keyCount = 2;
  c.recordLength = kAccountRecordLength;
  c.keyBuilder = BuildAccountKey;
  c.describeKeys = DescribeAccountKeys;
  c.markCounter = OnMarked;
  c.markCounterReset = OnSelectionReset;
  c.printHeader = PrintAccountListHeader;
  c.printLine = PrintAccountListLine;
  c.convert = ConvertAccountRecord;
  c.dbfImport = ImportAccountsDbf;
  c.dbfExport = ExportAccountsDbf;
  c.f11 = ImportAccountsText;
  c.f11Caption = std::string("Import v textovém tvaru"_kam);
  c.accessCommand = kChartAccessCommand;
  SetupCodeListFile(file, c);
  file->Procedure51 = ExportAccountsText;
  file->Caption51 = std::string("Export v textovém tvaru"_kam);
}

bool IsChartOpen() { return IsOpen(Chart().File); }

void OpenChartOfAccounts() {
  TChartState& s = Chart();
  if (IsChartOpen()) return;
  // An object left over without an open file is disposed of before SetupAccountFile makes a new
  // one.
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = TAccountRecord{};
  s.Saved = TAccountRecord{};
  s.ThirdLine.assign(120, ' ');
  SetupAccountFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
  if (shell::UsesYearlyCodeLists()) ImportFromPreviousYear(s.File, SetupAccountFile);
  s.BrowseTitle = Cut(ChartTitle(), 50);
}

// The two members remember what was not open on entry. A scope inside another one therefore finds
// both lists open, records false twice and leaves the outer scope's files alone.
TChartOpenScope::TChartOpenScope() : chart_(!IsChartOpen()), synthetic_(!IsSyntheticListOpen()) {
  if (chart_) OpenChartOfAccounts();
  if (synthetic_) OpenSyntheticAccounts();
}

TChartOpenScope::~TChartOpenScope() {
  if (synthetic_) CloseSyntheticAccounts();
  if (chart_) CloseChartOfAccounts();
}

void CloseChartOfAccounts() {
  TChartState& s = Chart();
  // The foreign chart goes first, as it is meant to be open only beside the main one.
  CloseForeignChart();
  if (s.File != nullptr) {
    if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
    recfile::DisposeRecordFile(s.File);
  }
  s.Record = TAccountRecord{};
  s.Saved = TAccountRecord{};
  s.ThirdLine.clear();
  // Later file set-ups must use the ordinary names again, not those of a companion language.
  shell::Naming().ForeignLanguageMode = false;
}

void ClearAccountRecord() {
  TChartState& s = Chart();
  s.ThirdLine.assign(120, ' ');
  s.Record = TAccountRecord{};
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

// The look-up reads into Chart().Record, so a caller that still needs the record there must copy
// it first. The result is 120 characters wide whether or not the account is found.
std::string GetAccountName(std::string_view account) {
  TChartState& s = Chart();
  std::string result(120, ' ');
  if (!recfile::IsRecordFileAllocated(s.File)) return result;
  s.Record = TAccountRecord{};
  s.Record.SuAu = Cut(account, 6);
  if (recfile::ReadRecordByMainKey(s.File, Bytes(s.Record))) result = Pad(s.Record.Name.view(), 120);
  else recfile::ResetEngineStatus();
  // A missing account is a normal outcome here; the status was reset above so that it does not
  // pass for an error later.
  return result;
}

// With "311100", 6 digits look up that account in the chart, while 3 digits look up "311" in the
// synthetic list. A value of 9 is clamped to 6.
std::string GetAccountNameWidth(std::string_view account, uint8_t digits) {
  const size_t d = std::clamp<size_t>(digits, 1, 6);
  if (d == 6) return GetAccountName(account);
  return GetSyntheticAccountName(Cut(account, d));
}

// ---- Lines and print ---------------------------------------------------------------

void PrintAccountListHeader() { common::PrintPageHeaderWide("ÚČTOVÁ OSNOVA"_kam, "", ""); }

bool PrintAccountListLine(recfile::TRecordFile* file, const uint8_t* record) {
  const TAccountRecord& r = Rec(record);
  if (Order(file) == 1) common::WriteReportLine(r.SuAu.str() + " " + r.Name.str());
  else common::WriteReportLine("   " + r.Name.str() + " " + r.SuAu.str());
  return true;
}

// ---- The foreign chart --------------------------------------------------------------

void MirrorToForeignChart(const TAccountRecord& saved, std::string_view foreignName) {
  TChartState& s = Chart();
  // Without an open foreign chart there is nothing to mirror, and the call does nothing.
  if (!IsOpen(s.Foreign)) return;
  TAccountRecord r{};
  r.SuAu = saved.SuAu.view();
  r.Name = Pad(Cut(foreignName, 120), 120);
  // Normalised like an imported record before it is stored.
  NormalizeAccountRecord(r);
  StoreOrReplaceRecord(s.Foreign, Bytes(r));
}

namespace {

// Runs f with the file names of the language's companion files.
template <typename F>
void WithLanguageNaming(int language, F f) {
  // The naming state is global, so both values are kept and put back; otherwise files set up after
  // f would get the companion names.
  shell::TNamingState& n = shell::Naming();
  const bool mode = n.ForeignLanguageMode;
  const uint8_t code = n.ForeignLanguageCode;
  n.ForeignLanguageMode = true;
  n.ForeignLanguageCode = uint8_t(language);
  f();
  n.ForeignLanguageMode = mode;
  n.ForeignLanguageCode = code;
}

}  // namespace

std::string ForeignSyntheticName(std::string_view code) {
  std::string name;
  const int language = common::DocumentLanguageHook();
  TSyntheticListState& list = SyntheticList();
  // The whole list state is copied, since the look-up reuses it. Setting File to null makes the
  // open below start a second file instead of finding the main list open, and the copy later
  // brings back the main list's file and record.
  const TSyntheticListState kept = list;
  list.File = nullptr;
  WithLanguageNaming(language, [&] {
    OpenSyntheticAccounts();
    name = GetSyntheticAccountName(code);
    CloseSyntheticAccounts();
  });
  list = kept;
  return name;
}

bool OpenForeignChart(int language) {
  TChartState& s = Chart();
  // A foreign chart already open is kept whatever language is passed; call CloseForeignChart
  // before changing the language.
  if (IsOpen(s.Foreign)) return true;
  WithLanguageNaming(language, [&] {
    SetupAccountFile(s.Foreign);
    if (!recfile::OpenRecordFile(s.Foreign)) Halt(kOpenFailedHalt);
    if (shell::UsesYearlyCodeLists()) ImportFromPreviousYear(s.Foreign, SetupAccountFile);
  });
  return true;
}

void CloseForeignChart() {
  TChartState& s = Chart();
  if (s.Foreign == nullptr) return;
  if (!recfile::IsRecordFileClosed(s.Foreign)) recfile::CloseRecordFile(s.Foreign);
  recfile::DisposeRecordFile(s.Foreign);
  s.Foreign = nullptr;
}

// ---- Exchange -----------------------------------------------------------------------

namespace {
// The widths 6 and 120 match the cuts in ReadFromDbf.
void DefineDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISUCET", 'C', 6, 0);
  dbf.DbfAddField("NAZUCET", 'C', 120, 0);
}
void WriteToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  dbf.DbfSetFieldText("CISUCET", Rec(record).SuAu.view());
  dbf.DbfSetFieldText("NAZUCET", Rec(record).Name.view());
}
void ReadFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TAccountRecord*>(record);
  r.SuAu = Cut(dbf.DbfGetFieldText("CISUCET"), 6);
  r.Name = Cut(dbf.DbfGetFieldText("NAZUCET"), 120);
  NormalizeAccountRecord(r);
}
std::string DbfName(const recfile::TRecordFile* file) { return shell::FileNamePart(file->Name) + ".DBF"; }
}  // namespace

void ImportAccountsDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, DbfName(file), "účtu"_kam, "000000", ReadFromDbf, DefineDbfFields);
}

void ExportAccountsDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, DbfName(file), "účtu"_kam, "000000", DefineDbfFields, WriteToDbf);
}

void ExportAccountsForReports(recfile::TRecordFile* file) {
  ExportListForReports(file, DbfName(file), DefineDbfFields, WriteToDbf);
}

bool AppendAccountsForReports(recfile::TRecordFile* file, const std::vector<TAccountRecord>& records) {
  // With nothing to append, no file is opened or created.
  if (records.empty()) return true;
  const std::string folder = shell::GetStatementDataFolder();
  const std::string name = DbfName(file);
  platform::TDosError err{};
  const bool exported = platform::FileExists(folder + name, err);
  common::TCodePage codePage = shell::GlobalSettings().KodRB_Data;
  // The reference set next points to a local variable, so the saved one must be back in place
  // before this function returns.
  common::TCodePage* saved = exchange::DbfCodePageState().reference;
  exchange::SetDbfCodePageReference(&codePage);
  exchange::TDbfFile dbf(folder + name);
  if (exported) {
    dbf.DbfOpen();
  } else {
    DefineDbfFields(dbf);
    dbf.DbfCreate();
  }
  int32_t error = dbf.DbfTakeError();
  // The records go after those the export wrote.
  if (error == 0 && exported) dbf.DbfSeek(int32_t(dbf.DbfRecordCount()));
  // Stops at the first error; DbfDone and the code page reset below still run.
  for (size_t i = 0; error == 0 && i < records.size(); ++i) {
    WriteToDbf(dbf, reinterpret_cast<const uint8_t*>(&records[i]));
    dbf.DbfAppendRecord();
    error = dbf.DbfTakeError();
  }
  dbf.DbfDone();
  exchange::SetDbfCodePageReference(saved);
  if (error != 0) exchange::ReportExchangeError("Export souboru"_kam, name, folder, error);
  return error == 0;
}

// "311" in the first six columns becomes "000311". The seventh column is skipped as a separator,
// and the name starts at the eighth. The length test keeps substr within the line; a line of seven
// characters or fewer gets a name of 120 blanks.
void ParseAccountTextLine(std::string_view line, TAccountRecord& r) {
  std::string account = common::TrimText(line.substr(0, std::min<size_t>(6, line.size())));
  if (account.size() < 6) account = std::string(6 - account.size(), '0') + account;
  r.SuAu = account;
  const std::string name = line.size() > 7 ? common::TrimText(line.substr(7, 120)) : std::string();
  r.Name = Pad(name, 120);
}

void ImportAccountsText(recfile::TRecordFile* file) {
  TTextExchangeRun run;
  if (!AskTextExchange(file, "účtu"_kam, "999999", false, run)) return;
  // The callback fills the record and hands its account and name back to the reader as key and
  // name.
  ReadListFromText(file, run, [](std::string_view line, uint8_t* record, std::string& key, std::string& name) {
    auto& r = *reinterpret_cast<TAccountRecord*>(record);
    ParseAccountTextLine(line, r);
    key = r.SuAu.str();
    name = r.Name.str();
  });
}

void ExportAccountsText(recfile::TRecordFile* file) {
  TTextExchangeRun run;
  if (!AskTextExchange(file, "účtu"_kam, "999999", true, run)) return;
  WriteListAsText(file, run, [](const uint8_t* record, std::string& key) {
    key = Rec(record).SuAu.str();
    return Pad(Rec(record).SuAu.view(), 6) + " " + Pad(Rec(record).Name.view(), 120);
  });
}

// ---- SQL ------------------------------------------------------------------------------

std::string SqlExportFolderSetting;

std::string SqlExportFolder() {
  std::string base = shell::ExpandPath("\\!_SQL");
  if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
  // A batch action's folder names a folder inside the SQL folder: its parts
  // are kept while none of them leaves it.
  std::string sub;
  std::string part;
  bool usable = true;
  // The loop runs one step past the end and supplies a backslash there, so the last part is
  // handled like the others. "A\.\B" gives "A\B\", while "A\..\B" or "C:\A" clears usable and
  // leaves the base folder alone. An empty setting adds nothing.
  for (size_t i = 0; i <= SqlExportFolderSetting.size(); ++i) {
    const char c = i < SqlExportFolderSetting.size() ? SqlExportFolderSetting[i] : '\\';
    if (c == '\\' || c == '/') {
      if (part == "..") usable = false;
      else if (!part.empty() && part != ".") sub += part + "\\";
      part.clear();
    } else if (c == ':') {
      usable = false;
    } else {
      part += c;
    }
  }
  if (usable) base += sub;
  shell::CreateDirectoryPath(base);
  return base;
}

std::string SqlQuoted(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // The cast matters where char is signed: accented letters above 0x7F would be negative there,
    // fall below 0x20 and be dropped.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

// count is added to, not reset, so the caller sets its starting value. A chart that is not open
// also returns true.
bool ExportAccountsSql(int32_t& count) {
  TChartState& s = Chart();
  if (!IsChartOpen()) return true;
  const std::string path = SqlExportFolder() + shell::FileNamePart(s.File->Name) + ".SQL";
  platform::TFileOutStream out(path);
  if (!out) {
    ReportTextExchangeError(path, out.Error());
    return true;
  }
  progress::Open("Export do SQL souboru"_kam);
  progress::SetLine2(path);
  const uint32_t total = uint32_t(recfile::UsedRecordCount(s.File));
  TAccountRecord r{};
  int32_t number = 0;
  uint32_t done = 0;
  std::string key;
  // Starts the reading at the first account in key order, whatever position the file had before.
  recfile::ClearKeyPosition(s.File, 1);
  while (recfile::ReadNextByKey(s.File, Bytes(r), 1, number, key)) {
    ++count;
    progress::Show(++done, total);
    // Conversion comes before SqlQuoted, so the apostrophes doubled are those of the text actually
    // written.
    const std::string name = common::TrimText(common::ConvertForFileOutput(r.Name.view(), common::cpWindows, true));
    out << "INSERT INTO\r\n"
        << "  UCTOVA_OSNOVA (CISLO_SUAU, TEXT_SUAU)\r\n"
        << "  VALUES ('" << SqlQuoted(Pad(r.SuAu.view(), 6)) << "','" << SqlQuoted(name) << "');\r\n"
        << "\r\n";
  }
  // The loop ends when a read finds no further record; that status must not remain for the next
  // file operation.
  recfile::ResetEngineStatus();
  out << "COMMIT WORK;\r\n";
  out.close();
  progress::Close();
  // The loop does not test the stream, so a failed write shows up here, once the file and the
  // progress window are closed.
  if (!out) {
    ReportTextExchangeError(path, 5);
    return true;
  }
  return false;
}

}  // namespace orb::codelists
