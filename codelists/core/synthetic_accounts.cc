/*
 * Manages the list of account classes, groups and synthetic accounts: opening and closing, name
 * look-up, tree labels, printing and exchange as DBF or text. SetupSyntheticFile ties these
 * routines to the record file as callbacks, so most of them run from the browse, print and
 * exchange code. The open file, the current record and the mark count live in one object behind
 * SyntheticList, and look-ups overwrite its record. The list has to be opened before a name or a
 * sibling in the tree can be found.
 */
#include "codelists/core/synthetic_accounts.h"

#include <cctype>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/chart_text_exchange.h"
#include "codelists/core/code_list.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "exchange/core/dbf_exchange.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"

namespace orb::codelists {

namespace {

constexpr int kOpenFailedHalt = 501;

uint8_t* Bytes(TSyntheticAccountRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TSyntheticAccountRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TSyntheticAccountRecord*>(p); }
// Only key 2 counts as order 2; a null file or any other key falls back to order 1, the code
// order.
int Order(const recfile::TRecordFile* f) { return f != nullptr && f->CurrentKey == 2 ? 2 : 1; }

// Marking adds one and unmarking takes one away, so the count stays right only if the browse
// reports each change once and calls OnSelectionReset when it drops all marks.
void OnMarked(bool marked) {
  TSyntheticListState& s = SyntheticList();
  s.MarkCount += marked ? 1 : -1;
  ShowMarkCount(s.File, s.MarkCount);
}
void OnSelectionReset() { SyntheticList().MarkCount = 0; }

void DescribeSyntheticKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {6, 0, 1, 0};
  keys[2] = {40, 1, 0, 0};
}

std::string Title() { return std::string("Syntetické účty, třídy, skupiny"_kam) + shell::GetLanguageSuffix(); }

}  // namespace

// Created on first use and shared by all routines here; a caller that needs the current record
// after a look-up must copy it first.
TSyntheticListState& SyntheticList() {
  static TSyntheticListState s;
  return s;
}

// Works on the pointer it is given and not on SyntheticList().File, because OpenSyntheticAccounts
// also passes this function on to the previous year's import.
void SetupSyntheticFile(recfile::PRecordFile& file) {
  TCodeListSetup c;
  c.title = Title();
  c.fileName = shell::GetChartOfAccountsXName();
  c.initialOrder = 1;
  c.keyCount = 2;
  c.recordLength = kSyntheticRecordLength;
  c.keyBuilder = BuildSyntheticKey;
  c.describeKeys = DescribeSyntheticKeys;
  c.markCounter = OnMarked;
  c.markCounterReset = OnSelectionReset;
  c.printHeader = PrintSyntheticListHeader;
  c.printLine = PrintSyntheticListLine;
  c.dbfImport = ImportSyntheticAccountsDbf;
  c.dbfExport = ExportSyntheticAccountsDbf;
  c.f11 = ImportSyntheticAccountsText;
  c.f11Caption = std::string("Import v textovém tvaru"_kam);
  // The edit form only shows records; command 423 lends the chart's right.
  c.accessCommand = uint16_t(-3);
  SetupCodeListFile(file, c);
  // Assigned after SetupCodeListFile, because callers may pass a null pointer and the file object
  // can be relied on only from here.
  file->Procedure51 = ExportSyntheticAccountsText;
  file->Caption51 = std::string("Export v textovém tvaru"_kam);
}

// A file object can exist without being open, so the pointer and the open mark are both tested.
bool IsSyntheticListOpen() {
  const TSyntheticListState& s = SyntheticList();
  return s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

void OpenSyntheticAccounts() {
  TSyntheticListState& s = SyntheticList();
  if (IsSyntheticListOpen()) return;
  // An object left over from an earlier state that is not open is released before a new one is set
  // up in its place.
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = TSyntheticAccountRecord{};
  s.Saved = TSyntheticAccountRecord{};
  SetupSyntheticFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
  // Runs only after a successful opening, as it needs the current year's file to import into.
  if (shell::UsesYearlyCodeLists()) ImportFromPreviousYear(s.File, SetupSyntheticFile);
}

// May be called at any time: without a file object it does nothing, and a file that is already
// closed is only disposed of. The records are blanked so that no data of the closed list stays
// behind.
void CloseSyntheticAccounts() {
  TSyntheticListState& s = SyntheticList();
  if (s.File == nullptr) return;
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
  s.Record = TSyntheticAccountRecord{};
  s.Saved = TSyntheticAccountRecord{};
}

// Searches by the code padded to six characters, for example "50" as "50" and four blanks, and
// uses the shared Record as its buffer, so the previous current record is lost.
std::string GetSyntheticAccountName(std::string_view code) {
  TSyntheticListState& s = SyntheticList();
  std::string result(60, ' ');
  if (!recfile::IsRecordFileAllocated(s.File)) return result;
  s.Record = TSyntheticAccountRecord{};
  s.Record.Code = Pad(Cut(code, 6), 6);
  if (recfile::ReadRecordByMainKey(s.File, Bytes(s.Record))) result = Pad(s.Record.Name.view(), 60);
  else recfile::ResetEngineStatus();
  // A missing code has had its engine status reset by now, so the failed read does not show up as
  // an error in a later operation.
  return result;
}

// Account "501100" gives "501" followed by three blanks, the form in which the codes are searched.
std::string SyntheticCodeOfAccount(std::string_view account) { return Pad(Cut(account, 3), 6); }

void ClearSyntheticRecord() {
  TSyntheticListState& s = SyntheticList();
  s.Record = TSyntheticAccountRecord{};
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

// ---- The tree ---------------------------------------------------------------------

namespace {
// Single-byte box-drawing characters of the DOS code page, written as escapes so that the encoding
// of the source does not matter.
const std::string kTee = "\xC3\xC4";     // ├─
const std::string kCorner = "\xC0\xC4";  // └─
const std::string kBar = "\xB3";         // │

}  // namespace

// The trimmed length decides the depth: "5" gives " (5)-", "50" is indented by two blanks and a
// branch, and "501" also gets the vertical bar of the level above. A six-character code makes a
// label of 16 characters, so the cut to 20 does not shorten it.
std::string SyntheticTreeLabel(std::string_view code, bool siblingFollows) {
  const std::string c = common::TrimText(code);
  const std::string& branch = siblingFollows ? kTee : kCorner;
  std::string label;
  if (c.size() <= 1) label = " (" + c + ")-";
  else if (c.size() == 2) label = "  " + branch + "(" + c + ")-";
  else label = "  " + kBar + "  " + branch + "(" + c + ")-";
  return Cut(label, 20);
}

std::string SyntheticTreeLabelInList(std::string_view code) {
  const std::string c = common::TrimText(code);
  TSyntheticListState& s = SyntheticList();
  // The branch ends where the entry after this one in index 1 leaves its
  // level: a group before a class (blank second character), a longer code
  // before a group or a class (blank third character), or the last entry.
  bool sibling = false;
  if (c.size() >= 2 && IsSyntheticListOpen()) {
    // The search moves a local key and number, leaving the shared Record untouched while a list
    // line is being built.
    std::string key = Pad(c, 6);
    int32_t number = 0;
    if (recfile::FindKeyExact(s.File, key, number, 1) && recfile::NextKeyEntry(s.File, key, number, 1)) {
      // Zero-based position of the character that the next code must still have. After "501", the
      // entry "502" has '2' at position 2 and gives a tee, while "51" has a blank there and gives
      // a corner.
      const size_t level = c.size() == 2 ? 1 : 2;
      sibling = key.size() > level && key[level] != ' ';
    }
    // Reset on success as well as failure, since running past the last entry is a normal outcome
    // here.
    recfile::ResetEngineStatus();
  }
  return SyntheticTreeLabel(c, sibling);
}

void PrintSyntheticListHeader() { common::PrintPageHeaderWide(Title(), "", ""); }

// The tree makes sense only when codes follow one another, so order 1 prints labels and the other
// order puts the name first.
bool PrintSyntheticListLine(recfile::TRecordFile* file, const uint8_t* record) {
  const TSyntheticAccountRecord& r = Rec(record);
  if (Order(file) == 1) common::WriteReportLine(SyntheticTreeLabelInList(r.Code.view()) + " " + r.Name.str());
  else common::WriteReportLine("   " + r.Name.str() + " " + r.Code.str());
  return true;
}

// ---- Exchange -----------------------------------------------------------------------

namespace {
// The field names and widths must agree with WriteToDbf and ReadFromDbf, which address the fields
// by name.
void DefineDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISUCET", 'C', 6, 0);
  dbf.DbfAddField("NAZUCET", 'C', 60, 0);
}
void WriteToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  dbf.DbfSetFieldText("CISUCET", Rec(record).Code.view());
  dbf.DbfSetFieldText("NAZUCET", Rec(record).Name.view());
}
void ReadFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TSyntheticAccountRecord*>(record);
  // Trimmed before the cut, so leading blanks in the DBF do not use up the six characters of the
  // code.
  r.Code = Cut(common::TrimText(dbf.DbfGetFieldText("CISUCET")), 6);
  r.Name = Cut(dbf.DbfGetFieldText("NAZUCET"), 60);
  NormalizeSyntheticRecord(r);
}
std::string DbfName(const recfile::TRecordFile* file) { return shell::FileNamePart(file->Name) + ".DBF"; }
}  // namespace

void ImportSyntheticAccountsDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, DbfName(file), "účtu"_kam, "9!!!!!", ReadFromDbf, DefineDbfFields);
}

void ExportSyntheticAccountsDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, DbfName(file), "účtu"_kam, "9!!!!!", DefineDbfFields, WriteToDbf);
}

void ExportSyntheticAccountsForReports(recfile::TRecordFile* file) {
  ExportListForReports(file, DbfName(file), DefineDbfFields, WriteToDbf);
}

// Reads "  501 Materiál" as code "501", padded to six, and name "Materiál", padded to sixty. At
// most six digits go into the code; what follows them, after any blanks, becomes the name. An
// empty line gives a blank code and name.
void ParseSyntheticTextLine(std::string_view line, TSyntheticAccountRecord& r) {
  size_t i = 0;
  // Blanks and then digits are taken while more than one character remains.
  while (line.size() - i > 1 && line[i] == ' ') ++i;
  const size_t start = i;
  while (line.size() - i > 1 && i - start < 6 && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
  r.Code = Pad(line.substr(start, i - start), 6);
  while (line.size() - i > 1 && line[i] == ' ') ++i;
  r.Name = Pad(Cut(line.substr(i), 60), 60);
}

// The code and name are also handed back through key and name, as ReadListFromText sees the record
// only as bytes.
void ImportSyntheticAccountsText(recfile::TRecordFile* file) {
  TTextExchangeRun run;
  if (!AskTextExchange(file, "účtu"_kam, "9!!!!!", false, run)) return;
  ReadListFromText(file, run, [](std::string_view line, uint8_t* record, std::string& key, std::string& name) {
    auto& r = *reinterpret_cast<TSyntheticAccountRecord*>(record);
    ParseSyntheticTextLine(line, r);
    key = r.Code.str();
    name = r.Name.str();
  });
}

void ExportSyntheticAccountsText(recfile::TRecordFile* file) {
  TTextExchangeRun run;
  if (!AskTextExchange(file, "účtu"_kam, "9!!!!!", true, run)) return;
  WriteListAsText(file, run, [](const uint8_t* record, std::string& key) {
    key = Rec(record).Code.str();
    // Fixed columns of 6, 1 and 60 characters; ParseSyntheticTextLine skips the padding, so a code
    // made of digits can be read back.
    return Pad(Rec(record).Code.view(), 6) + " " + Pad(Rec(record).Name.view(), 60);
  });
}

}  // namespace orb::codelists
