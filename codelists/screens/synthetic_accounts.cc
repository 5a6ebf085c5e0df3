/*
 * Keeps the list of account classes, groups and synthetic accounts: its file set-up, opening, name
 * lookup, tree-shaped rows, browse, entry form, field check and exchange with DBF and text files.
 * One static state holds the file, the working record, a saved copy and the mark count. The
 * lookup, the browse, the form and the field check share it, so a name lookup overwrites the
 * record that a browse has read. OpenSyntheticAccounts has to run before the browse can show
 * anything. The form edits the texts in gForm, which LoadForm fills from the record and
 * CompleteField stores back.
 */
#include "codelists/screens/synthetic_accounts.h"

#include <cctype>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_text_exchange.h"
#include "codelists/screens/code_list_browse.h"
#include "exchange/core/dbf_exchange.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

namespace {

constexpr int kOpenFailedHalt = 501;
constexpr uint16_t kChartAccessCommand = 425;

uint8_t* Bytes(TSyntheticAccountRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
// The engine passes records as raw bytes, so p must point at a whole TSyntheticAccountRecord.
const TSyntheticAccountRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TSyntheticAccountRecord*>(p); }
// A missing file and any key number other than 2 count as order 1, the order by code.
int Order(const recfile::TRecordFile* f) { return f != nullptr && f->CurrentKey == 2 ? 2 : 1; }

// Called once for each mark set or removed; the count stays right only if OnSelectionReset runs
// when the marks are dropped together.
void OnMarked(bool marked) {
  TSyntheticListState& s = SyntheticList();
  s.MarkCount += marked ? 1 : -1;
  ShowMarkCount(s.File, s.MarkCount);
}
void OnSelectionReset() { SyntheticList().MarkCount = 0; }

// The entries are numbered from 1, in step with keyCount in SetupSyntheticFile and with the values
// 1 and 2 of CurrentKey.
void DescribeSyntheticKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {6, 0, 1, 0};
  keys[2] = {40, 1, 0, 0};
}

std::string Title() { return std::string("Syntetické účty, třídy, skupiny"_kam) + shell::GetLanguageSuffix(); }

}  // namespace

TSyntheticListState& SyntheticList() {
  static TSyntheticListState s;
  return s;
}

// Works on the file it is given and not on SyntheticList().File, because ImportFromPreviousYear
// receives this function too and sets up a file with it.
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
  // These two go straight into the file structure, so they must follow SetupCodeListFile, which
  // provides it; on a first open the pointer is still null before that call.
  file->Procedure51 = ExportSyntheticAccountsText;
  file->Caption51 = std::string("Export v textovém tvaru"_kam);
}

bool IsSyntheticListOpen() {
  const TSyntheticListState& s = SyntheticList();
  return s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

// Calling it again while the list is open changes nothing. A file that is allocated but not open
// is disposed of first, so the set-up starts afresh, and both record buffers are blanked.
void OpenSyntheticAccounts() {
  TSyntheticListState& s = SyntheticList();
  if (IsSyntheticListOpen()) return;
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = TSyntheticAccountRecord{};
  s.Saved = TSyntheticAccountRecord{};
  SetupSyntheticFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
  // Runs after the open because it fills the opened file; the set-up function goes along so that
  // the earlier year's file gets the same layout and keys.
  if (shell::UsesYearlyCodeLists()) ImportFromPreviousYear(s.File, SetupSyntheticFile);
}

// Does nothing without a file. The close is skipped for a file that is already closed, but the
// structure is disposed of either way, and the buffers are blanked so no old entry outlives the
// list.
void CloseSyntheticAccounts() {
  TSyntheticListState& s = SyntheticList();
  if (s.File == nullptr) return;
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
  s.Record = TSyntheticAccountRecord{};
  s.Saved = TSyntheticAccountRecord{};
}

// Returns exactly 60 characters, all blank when the file is not allocated or the code is not
// found. The search goes through the shared record, so a caller that still needs its contents must
// keep a copy.
std::string GetSyntheticAccountName(std::string_view code) {
  TSyntheticListState& s = SyntheticList();
  std::string result(60, ' ');
  if (!recfile::IsRecordFileAllocated(s.File)) return result;
  s.Record = TSyntheticAccountRecord{};
  // The main key is compared at its full width, so 39 is looked up as 39 and four blanks.
  s.Record.Code = Pad(Cut(code, 6), 6);
  if (recfile::ReadRecordByMainKey(s.File, Bytes(s.Record))) result = Pad(s.Record.Name.view(), 60);
  else recfile::ResetEngineStatus();
  // A code that is not found is an ordinary answer here, which is why the engine status was reset
  // before returning.
  return result;
}

// The first three characters name the synthetic account: 399100 gives 399 padded with blanks to
// six characters.
std::string SyntheticCodeOfAccount(std::string_view account) { return Pad(Cut(account, 3), 6); }

// ---- The tree ---------------------------------------------------------------------

namespace {
// Every byte here is one column on the screen, so the string lengths below count columns.
const std::string kTee = "\xC3\xC4";     // ├─
const std::string kCorner = "\xC0\xC4";  // └─
const std::string kBar = "\xB3";         // │

}  // namespace

// The trimmed length of the code decides the level: 3 is a class and gives " (3)-", 39 is a group
// behind one branch, and 395 stands one level deeper behind the bar. siblingFollows has no effect
// on a class. A six-character code makes a label of 16 columns, so the cut to 20 leaves it whole.
std::string SyntheticTreeLabel(std::string_view code, bool siblingFollows) {
  const std::string c = common::TrimText(code);
  const std::string& branch = siblingFollows ? kTee : kCorner;
  std::string label;
  if (c.size() <= 1) label = " (" + c + ")-";
  else if (c.size() == 2) label = "  " + branch + "(" + c + ")-";
  else label = "  " + kBar + "  " + branch + "(" + c + ")-";
  return Cut(label, 20);
}

// Finds out whether a sibling follows by stepping through the index, then leaves the drawing to
// SyntheticTreeLabel. With the list closed, or for a class, no step is made and sibling stays
// false.
std::string SyntheticTreeLabelInList(std::string_view code) {
  const std::string c = common::TrimText(code);
  TSyntheticListState& s = SyntheticList();
  // The branch ends where the entry after this one in index 1 leaves its
  // level: a group before a class (blank second character), a longer code
  // before a group or a class (blank third character), or the last entry.
  bool sibling = false;
  if (c.size() >= 2 && IsSyntheticListOpen()) {
    std::string key = Pad(c, 6);
    int32_t number = 0;
    // NextKeyEntry replaces key with the following entry. For 395 followed by 399 the third
    // character is 9, so the branch goes on; for 399 followed by class 4 it is blank, so the
    // corner is drawn.
    if (recfile::FindKeyExact(s.File, key, number, 1) && recfile::NextKeyEntry(s.File, key, number, 1)) {
      const size_t level = c.size() == 2 ? 1 : 2;
      sibling = key.size() > level && key[level] != ' ';
    }
    // Clears whatever the two index steps left in the status, such as the end of the index after
    // the last entry, so the caller does not take it for its own error.
    recfile::ResetEngineStatus();
  }
  return SyntheticTreeLabel(c, sibling);
}

// Order 1 gives 20 columns of tree and 60 of name; the other order puts the code behind the name,
// starting after 62 columns.
std::string FormatSyntheticListLine(const TSyntheticAccountRecord& r, int order) {
  if (order == 1) return Pad(SyntheticTreeLabelInList(r.Code.view()), 20) + Pad(r.Name.view(), 60);
  return " " + Pad(r.Name.view(), 60) + " " + Pad(r.Code.view(), 6);
}

std::string SyntheticListHeaderText(int order) {
  if (order == 1) return std::string(" ÚČET   TEXT"_kam);
  // Five characters and 57 blanks make 62, which puts this heading right above the code column of
  // FormatSyntheticListLine.
  return " TEXT" + std::string(57, ' ') + std::string("ÚČET"_kam);
}

void PrintSyntheticListHeader() { common::PrintPageHeaderWide(Title(), "", ""); }

bool PrintSyntheticListLine(recfile::TRecordFile* file, const uint8_t* record) {
  const TSyntheticAccountRecord& r = Rec(record);
  if (Order(file) == 1) common::WriteReportLine(SyntheticTreeLabelInList(r.Code.view()) + " " + r.Name.str());
  else common::WriteReportLine("   " + r.Name.str() + " " + r.Code.str());
  return true;
}

// ---- Browse and form ----------------------------------------------------------------

namespace {

struct TForm {
  std::string code, name;
};
// The entry fields work on these strings, so they have to outlive the screens. The search has its
// own set and leaves the text of the form alone.
TForm gForm, gSearch;

void LoadForm(void*, uint8_t* record) {
  gForm.code = Rec(record).Code.str();
  gForm.name = Rec(record).Name.str();
}

void ShowHint(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  MessageLineHook(s.current->number == 0 ? std::string("Třída, skupina nabo syntetická část účtu "_kam)
                                         : std::string("Název"_kam));
}

// Runs after a field is left. A cancel or a leave without storing keeps the record as it was;
// otherwise the texts are cut to the field widths, normalized, and loaded back so the screen shows
// what the record really holds.
void CompleteField(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) return;
  TSyntheticAccountRecord& r = SyntheticList().Record;
  r.Code = Cut(gForm.code, 6);
  r.Name = Cut(gForm.name, 60);
  NormalizeSyntheticRecord(r);
  LoadForm(nullptr, Bytes(r));
  ui::DrawEntryScreen(s);
}

// The form is built once per file: an existing Form is kept, and a call with create set builds
// nothing.
void BuildForm(recfile::TRecordFile* table, bool create) {
  if (create || table->Form != nullptr) return;
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, 5, 5, 76, 8, std::string(" Třída - skupina "_kam), ui::ColorSets().FormColors, 0);
  // This default applies to the fields added after it, so it is switched off again below to keep
  // it from reaching other forms.
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "   TSU ", 1, 1, "999999", 1, 9, 6, 0, nullptr, gForm.code);
  ui::AddStringField(*s, "  Text ", 2, 1, std::string(60, 'X'), 2, 9, 60, 0, nullptr, gForm.name);
  ui::SetDefaultRequired(false);
  s->preEdit = ShowHint;
  s->postEdit = CompleteField;
  table->Form = s;
  LoadForm(nullptr, Bytes(SyntheticList().Record));
}

// Reads the highlighted entry into the shared record for the form. The engine status is put back
// afterwards, so this extra read stays unseen by the list that called it.
void ShowCurrent(int32_t number) {
  TSyntheticListState& s = SyntheticList();
  if (number <= 0 || s.File == nullptr) return;
  s.File->CurrentRecord = number;
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  recfile::ReadRecordAt(s.File, Bytes(s.Record), number);
  recfile::EngineStatus() = kept;
}

void SearchForm(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  gSearch = TForm{};
  if (Order(table) == 1)
    ui::AddStringField(screen, "Syntetický účet : "_kam, 2, 3, "999999", 2, 21, 6, 0, nullptr, gSearch.code);
  else ui::AddStringField(screen, "Název účtu : "_kam, 2, 3, std::string(60, 'X'), 2, 16, 25, 0, nullptr, gSearch.name);
}

// The key must have the shape of the active index: a code is padded to six characters, a name goes
// through MakeSortKey.
void SearchKey(std::string& key, int, recfile::TRecordFile* table) {
  if (Order(table) == 1) key = Pad(common::TrimText(gSearch.code), 6);
  else key = common::MakeSortKey(common::TrimText(gSearch.name));
}

void ToggleOrder(recfile::TRecordFile* file) {
  file->CurrentKey = file->CurrentKey == 1 ? 2 : 1;
  // The key text is rebuilt from the current record, so the list can stay on the same entry after
  // the order changes.
  BuildSyntheticKey(file->CurrentKeyText, Bytes(SyntheticList().Record), file->CurrentKey);
}

}  // namespace

void ClearSyntheticRecord() {
  TSyntheticListState& s = SyntheticList();
  s.Record = TSyntheticAccountRecord{};
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

// A missing or closed file returns true at once, with nothing shown. Otherwise the marks start
// from zero and the shared buffers serve as the working and saved record.
bool BrowseSyntheticAccounts(recfile::TRecordFile* file, bool selectMode) {
  TSyntheticListState& s = SyntheticList();
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  file->PrepareForm = LoadForm;
  s.MarkCount = 0;
  TListBrowse b;
  b.form = BuildForm;
  b.left = 5, b.top = 3, b.right = 80, b.bottom = 19;
  b.rowText = [](const uint8_t* r, int order) { return FormatSyntheticListLine(Rec(r), order == 1 ? 1 : 2); };
  b.heading = [](int order) { return SyntheticListHeaderText(order == 1 ? 1 : 2); };
  b.currentRecord = ShowCurrent;
  b.searchForm = SearchForm;
  b.searchKey = SearchKey;
  b.newRecord = ClearSyntheticRecord;
  b.sort = ToggleOrder;
  b.markCount = &s.MarkCount;
  return BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
}

uint8_t EditSyntheticAccountRecord(recfile::TRecordFile* file, bool dialog, bool existing) {
  TSyntheticListState& s = SyntheticList();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, dialog, existing, ClearSyntheticRecord, BuildForm, Bytes(s.Saved), Bytes(s.Record));
}

bool ValidateSyntheticAccountCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  // With this installation switch set, any text is accepted and the field stays untouched.
  if (shell::InstallationRecord().ZakazKontrolyUctovani != 0) return true;
  // Taken before the lookup, because the lookup writes the picked synthetic code into field.text
  // and the rest of the account number would be lost.
  const std::string kept = Cut(field.text, 6);
  TSyntheticListState& s = SyntheticList();
  const bool ok = ui::LookupCodeValue(
      s.File, Bytes(s.Record),
      [](std::string_view text, uint8_t* record) {
        auto& r = *reinterpret_cast<TSyntheticAccountRecord*>(record);
        r = TSyntheticAccountRecord{};
        r.Code = SyntheticCodeOfAccount(text);
      },
      [](std::string& text, const uint8_t* record) { text = common::TrimText(Rec(record).Code.view()); },
      [](recfile::TRecordFile* list, bool select) { return BrowseSyntheticAccounts(list, select); },
      [](recfile::TRecordFile* list, bool dialog, bool existing) {
        return EditSyntheticAccountRecord(list, dialog, existing);
      },
      field, code, message);
  if (!ok) return false;
  // The kept text comes back with its leading part taken from the picked
  // code: 399100 with 395 picked becomes 395100.
  const std::string picked = field.text;
  const size_t blank = picked.find(' ');
  // n is the picked code up to its first blank, but no longer than the kept text, so the
  // replacement never changes the length of the account number.
  const size_t n = std::min({blank == std::string::npos ? picked.size() : blank, kept.size()});
  std::string result = kept;
  result.replace(0, n, picked.substr(0, n));
  field.text = result;
  return true;
}

// ---- Exchange -----------------------------------------------------------------------

namespace {
// The field names must agree in these three functions, and the widths 6 and 60 are the limits the
// import cuts to.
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
  r.Code = Cut(common::TrimText(dbf.DbfGetFieldText("CISUCET")), 6);
  r.Name = Cut(dbf.DbfGetFieldText("NAZUCET"), 60);
  // Imported text is brought to the same normal form as text typed into the entry form, so both
  // give the same keys.
  NormalizeSyntheticRecord(r);
}
std::string DbfName(const recfile::TRecordFile* file) { return shell::FileNamePart(file->Name) + ".DBF"; }
}  // namespace

void ImportSyntheticAccountsDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, DbfName(file), "účtu"_kam, "9!!!!!", ReadFromDbf);
}

void ExportSyntheticAccountsDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, DbfName(file), "účtu"_kam, "9!!!!!", DefineDbfFields, WriteToDbf);
}

// Splits a line into code and name: "311 Customers" gives code 311, padded to six, and name
// Customers, padded to 60. The index stops at the last character at the latest, so the unsigned
// difference cannot wrap, and an empty line gives a blank code and name.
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

void ImportSyntheticAccountsText(recfile::TRecordFile* file) {
  TTextExchangeRun run;
  if (!AskTextExchange(file, "účtu"_kam, "9!!!!!", false, run)) return;
  // The callback fills the record and also hands back its key and name as separate texts for the
  // exchange run.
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
    // The blank between the columns ends the digits when ParseSyntheticTextLine reads the line
    // back, even after a six-digit code.
    return Pad(Rec(record).Code.view(), 6) + " " + Pad(Rec(record).Name.view(), 60);
  });
}

// The edit right in the file is replaced only while the browse runs. The file is checked again
// before the old value goes back, since the pointer is read afresh from the shared state.
void RunSyntheticAccountsCommand() {
  TSyntheticListState& s = SyntheticList();
  if (s.File == nullptr) return;
  const uint16_t kept = s.File->AccessArea;
  s.File->AccessArea = kChartAccessCommand;
  BrowseSyntheticAccounts(s.File, false);
  if (s.File != nullptr) s.File->AccessArea = kept;
}

}  // namespace orb::codelists
