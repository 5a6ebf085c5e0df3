/*
 * Keeps the chart of accounts in an indexed record file and lets the user browse, edit, look up,
 * print, import and export it. Nearly everything works on the one state returned by Chart(): the
 * file, the current record, its saved copy, the third form line, the kind filter and the mark
 * count. OpenChartOfAccounts has to run first; the browse, the filter and the SQL export do
 * nothing on a closed file. While the main chart is browsed with a document language from 1 to 3,
 * a second, foreign chart is open beside it, and an after-save hook copies each saved account
 * there under its foreign name. DBF and text exchange hand small record converters to shared
 * routines, while the SQL export walks the file itself.
 */
#include "codelists/screens/chart_of_accounts.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/account_kinds.h"
#include "codelists/core/chart_text_exchange.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/dimension_texts.h"
#include "codelists/core/normalisers.h"
#include "codelists/screens/synthetic_accounts.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "platform/file_stream.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/codepage.h"
#include "common/currency.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "common/shell_values.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "base/progress.h"
#include "ui/kit/colors.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

namespace {

constexpr int kOpenFailedHalt = 501;
constexpr uint8_t kFieldErrorOutsideKind = 10;

uint8_t* Bytes(TAccountRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
// Views the bytes in place without copying, so the reference is good only as long as the caller's
// buffer is.
const TAccountRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TAccountRecord*>(p); }
int Order(const recfile::TRecordFile* f) { return f != nullptr && f->CurrentKey == 2 ? 2 : 1; }
// A file can be allocated without being open; the magic value tells the two apart.
bool IsOpen(const recfile::TRecordFile* f) { return f != nullptr && f->Magic == recfile::RecordFileOpenMagic; }

// Counts up or down by one for each change of a mark, then shows the new total; OnSelectionReset
// starts the count again from 0.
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

// One state for the whole program, created at the first call.
TChartState& Chart() {
  static TChartState s;
  return s;
}

std::string MaxAccount() { return "999999"; }
std::string ChartTitle() { return std::string("Účtová osnova"_kam) + shell::GetLanguageSuffix(); }

// Title and file name are worked out at the moment of the call from the naming state. That is why
// OpenForeignChart can use the same function for the foreign file, and why it must call it inside
// WithLanguageNaming.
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
  // The text export has no place in the setup structure, so it is set on the file itself, after
  // SetupCodeListFile has prepared it.
  file->Procedure51 = ExportAccountsText;
  file->Caption51 = std::string("Export v textovém tvaru"_kam);
}

bool IsChartOpen() { return IsOpen(Chart().File); }

// An open chart is left alone together with its buffers. A file that is allocated but not open is
// disposed of and set up anew, and a failed open ends in Halt.
void OpenChartOfAccounts() {
  TChartState& s = Chart();
  if (IsChartOpen()) return;
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = TAccountRecord{};
  s.Saved = TAccountRecord{};
  s.ThirdLine.assign(120, ' ');
  SetupAccountFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
  // With yearly lists the import from the previous year needs the file already open; it gets the
  // setup function so that it can describe the other year's file in the same way.
  if (shell::UsesYearlyCodeLists()) ImportFromPreviousYear(s.File, SetupAccountFile);
  s.BrowseTitle = Cut(ChartTitle(), 50);
}

// The foreign chart goes first, because its after-save hook refers to the main file. The buffers
// are emptied and foreign naming is switched off even when no file was allocated.
void CloseChartOfAccounts() {
  TChartState& s = Chart();
  CloseForeignChart();
  if (s.File != nullptr) {
    if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
    recfile::DisposeRecordFile(s.File);
  }
  s.Record = TAccountRecord{};
  s.Saved = TAccountRecord{};
  s.ThirdLine.clear();
  shell::Naming().ForeignLanguageMode = false;
}

// The browse and the edit form use this to start a new record. The third line is kept outside the
// record and has to be blanked separately.
void ClearAccountRecord() {
  TChartState& s = Chart();
  s.ThirdLine.assign(120, ' ');
  s.Record = TAccountRecord{};
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

// Gives 120 blanks when the file is not allocated or the account is missing. The lookup runs in
// the shared record, so Chart().Record is overwritten even for a missing account; a caller that
// still needs the current record must keep a copy.
std::string GetAccountName(std::string_view account) {
  TChartState& s = Chart();
  std::string result(120, ' ');
  if (!recfile::IsRecordFileAllocated(s.File)) return result;
  s.Record = TAccountRecord{};
  s.Record.SuAu = Cut(account, 6);
  if (recfile::ReadRecordByMainKey(s.File, Bytes(s.Record))) result = Pad(s.Record.Name.view(), 120);
  else recfile::ResetEngineStatus();
  return result;
}

// Six digits ask the chart itself, fewer ask the synthetic list: "311100" with 3 digits is looked
// up there as "311". A digit count of 0 is taken as 1 and one above 6 as 6.
std::string GetAccountNameWidth(std::string_view account, uint8_t digits) {
  const size_t d = std::clamp<size_t>(digits, 1, 6);
  if (d == 6) return GetAccountName(account);
  return GetSyntheticAccountName(Cut(account, d));
}

// ---- The kind filter ---------------------------------------------------------------

void SetAccountBrowseFilter(int kind, std::string_view title) {
  TChartState& s = Chart();
  // Kind 0 stands for no filter, so neither the title nor the row test changes.
  if (!IsChartOpen() || kind == 0) return;
  s.BrowseTitle = Cut(Cut(title, 80), 50);
  s.FilterKind = kind;
  // The browse settings are saved one level deep. Each call has to be matched by
  // ClearAccountBrowseFilter before the next one, or the saved values would be those of the filter
  // itself.
  s.SavedMarkTest = ui::BrowserState().BrowseMarkTest;
  s.SavedSelectionRows = ui::IsSelectionBrowse();
  s.SavedStartStandard = ui::BrowseLoopState.BrowseStartStandard;
  ui::UseSelectionBrowseFilter([](recfile::TFileBlock*, int index, int32_t number, const std::string& key) {
    // Index 1 holds the account itself; under index 2 the record is read.
    if (index == 1) return AccountInKindSet(key, Chart().FilterKind);
    // The record goes into a local buffer and the engine status is put back, because the test runs
    // for rows other than the current one and must not disturb Chart().Record. A record that
    // cannot be read is left out of the list.
    TAccountRecord r{};
    const recfile::TEngineStatus kept = recfile::EngineStatus();
    const bool read = recfile::ReadRecordAt(Chart().File, Bytes(r), number);
    recfile::EngineStatus() = kept;
    return read && AccountInKindSet(r.SuAu.view(), Chart().FilterKind);
  });
  ui::BrowseLoopState.BrowseStartStandard = false;
}

void ClearAccountBrowseFilter() {
  TChartState& s = Chart();
  s.BrowseTitle = Cut(ChartTitle(), 50);
  s.FilterKind = 0;
  // The row test in force before SetAccountBrowseFilter comes back if it was a selection test;
  // otherwise the standard filter does.
  if (s.SavedSelectionRows) ui::UseSelectionBrowseFilter(s.SavedMarkTest);
  else ui::UseStandardBrowseFilter();
  ui::BrowseLoopState.BrowseStartStandard = s.SavedStartStandard;
  s.SavedMarkTest = nullptr;
  s.SavedSelectionRows = false;
  s.SavedStartStandard = true;
}

// ---- Lines and print ---------------------------------------------------------------

std::string FormatAccountListLine(const TAccountRecord& r, int order) {
  // The name starts after 1 + 6 + 1 = 8 characters, under TEXT of the heading.
  if (order == 1) return " " + Pad(r.SuAu.view(), 6) + " " + Pad(r.Name.view(), 120);
  return " " + Pad(Cut(r.Name.view(), 62), 62) + " " + Pad(r.SuAu.view(), 6);
}

std::string AccountListHeaderText(int order) {
  if (order == 1) return std::string(" ÚČET   TEXT"_kam) + std::string(120, ' ') + char(254);
  // 5 characters of " TEXT" and 59 blanks make 64, the same as 1 + 62 + 1 in the row, so ÚČET
  // stands over the account. A change of the name's width 62 has to be made in both places.
  return " TEXT" + std::string(59, ' ') + std::string("ÚČET"_kam);
}

void PrintAccountListHeader() { common::PrintPageHeaderWide("ÚČTOVÁ OSNOVA"_kam, "", ""); }

// The order is read from the file's current key, so the printed columns follow the order of the
// list.
bool PrintAccountListLine(recfile::TRecordFile* file, const uint8_t* record) {
  const TAccountRecord& r = Rec(record);
  if (Order(file) == 1) common::WriteReportLine(r.SuAu.str() + " " + r.Name.str());
  else common::WriteReportLine("   " + r.Name.str() + " " + r.SuAu.str());
  return true;
}

// ---- The foreign chart --------------------------------------------------------------

void MirrorToForeignChart(const TAccountRecord& saved, std::string_view foreignName) {
  TChartState& s = Chart();
  // Without an open foreign chart nothing is written, so callers need not test for it.
  if (!IsOpen(s.Foreign)) return;
  TAccountRecord r{};
  r.SuAu = saved.SuAu.view();
  r.Name = Pad(Cut(foreignName, 120), 120);
  NormalizeAccountRecord(r);
  // The foreign record has the same account number as its key, so a repeated save replaces the
  // name instead of adding a second record.
  StoreOrReplaceRecord(s.Foreign, Bytes(r));
}

namespace {

// Runs f with the file names of the language's companion files.
template <typename F>
void WithLanguageNaming(int language, F f) {
  // File names are formed while f runs, so f has to do the setup and opening itself. Mode and code
  // are put back afterwards, and later names are again those of the main files.
  shell::TNamingState& n = shell::Naming();
  const bool mode = n.ForeignLanguageMode;
  const uint8_t code = n.ForeignLanguageCode;
  n.ForeignLanguageMode = true;
  n.ForeignLanguageCode = uint8_t(language);
  f();
  n.ForeignLanguageMode = mode;
  n.ForeignLanguageCode = code;
}

// The name of a synthetic account in the language's synthetic list.
std::string ForeignSyntheticName(std::string_view code) {
  std::string name;
  const int language = common::DocumentLanguageHook();
  TSyntheticListState& list = SyntheticList();
  const TSyntheticListState kept = list;
  // With File emptied, OpenSyntheticAccounts sets up a second file instead of finding the one
  // already open. The kept state is put back only after that second file is closed, so a synthetic
  // list the program had open goes on unchanged.
  list.File = nullptr;
  WithLanguageNaming(language, [&] {
    OpenSyntheticAccounts();
    name = GetSyntheticAccountName(code);
    CloseSyntheticAccounts();
  });
  list = kept;
  return name;
}

}  // namespace

// Calling it again while the foreign chart is open changes nothing and, above all, does not chain
// a second after-save hook. A failed open ends in Halt, so a return means the chart is open.
bool OpenForeignChart(int language) {
  TChartState& s = Chart();
  if (IsOpen(s.Foreign)) return true;
  WithLanguageNaming(language, [&] {
    SetupAccountFile(s.Foreign);
    if (!recfile::OpenRecordFile(s.Foreign)) Halt(kOpenFailedHalt);
    if (shell::UsesYearlyCodeLists()) ImportFromPreviousYear(s.Foreign, SetupAccountFile);
  });
  const auto previous = ui::AfterSaveHook.Get();
  ui::AfterSaveHook.Set([previous](recfile::TRecordFile* table) {
    TChartState& c = Chart();
    // Only saves of the main chart are copied; saves in other lists pass through. ThirdLine then
    // holds the foreign name, because FillThirdLine reads it from the foreign chart while that is
    // open.
    if (table == c.File) MirrorToForeignChart(c.Record, c.ThirdLine);
    // An earlier hook still runs after the copy and its answer decides; without one the answer is
    // true.
    return previous ? previous(table) : true;
  });
  return true;
}

void CloseForeignChart() {
  TChartState& s = Chart();
  // Without a foreign file the hook is not touched either, so CloseChartOfAccounts can call this
  // whether or not a foreign chart was used.
  if (s.Foreign == nullptr) return;
  if (!recfile::IsRecordFileClosed(s.Foreign)) recfile::CloseRecordFile(s.Foreign);
  recfile::DisposeRecordFile(s.Foreign);
  s.Foreign = nullptr;
  ui::AfterSaveHook.Reset();
}

// ---- Browse and form ---------------------------------------------------------------

namespace {

// The form's fields by their numbers (the first is 0).
constexpr int kAccountField = 0, kNameField = 1, kThirdField = 2;

// Texts behind the entry fields. The search has its own set, so looking for an account leaves the
// texts of the form as they are.
struct TForm {
  std::string account, name, third;
};
TForm gForm, gSearch;

bool ForeignOpen() { return IsOpen(Chart().Foreign); }

// The third line has two meanings: with the foreign chart open it is the account's foreign name,
// blank when that chart lacks the account; otherwise it describes the account's kind.
void FillThirdLine() {
  TChartState& s = Chart();
  if (ForeignOpen()) {
    TAccountRecord f{};
    f.SuAu = s.Record.SuAu.view();
    s.ThirdLine = recfile::ReadRecordByMainKey(s.Foreign, Bytes(f)) ? Pad(f.Name.view(), 120) : std::string(120, ' ');
    recfile::ResetEngineStatus();
  } else {
    s.ThirdLine = Pad(AccountKindText(s.Record.SuAu.view()), 120);
  }
}

// The third text comes from Chart().ThirdLine and not from the record, so FillThirdLine or
// CompleteField must have set that line before.
void LoadForm(void*, uint8_t* record) {
  gForm.account = Rec(record).SuAu.str();
  gForm.name = Rec(record).Name.str();
  gForm.third = Chart().ThirdLine;
}

// The third field has no hint of its own; the message line keeps what it showed.
void ShowHint(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  if (s.current->number == kAccountField) MessageLineHook(" Syntetická + analytická část účtu "_kam);
  else if (s.current->number == kNameField) MessageLineHook(" Název "_kam);
}

void CompleteField(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  // Cancelling or leaving without storing must not carry the typed texts into the shared record.
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore || s.current == nullptr) return;
  TChartState& c = Chart();
  TAccountRecord& r = c.Record;
  if (s.current->number == kAccountField) {
    const std::string before = r.SuAu.str();
    r.SuAu = NormalizeAccount(gForm.account);
    // Compared after normalising, so passing through the field without a real change fills in
    // nothing.
    if (r.SuAu.str() != before) {
      // The synthetic account's name is only a proposal: it is offered when the name is still
      // blank and never replaces a typed one.
      if (common::TrimText(gForm.name).empty())
        gForm.name = common::TrimText(GetSyntheticAccountName(SyntheticCodeOfAccount(r.SuAu.view())));
      // A foreign name already present is kept, as it is the user's text. The kind text follows
      // from the account number, so it is replaced at each change of the account.
      if (ForeignOpen()) {
        if (common::TrimText(c.ThirdLine).empty())
          c.ThirdLine = Pad(ForeignSyntheticName(SyntheticCodeOfAccount(r.SuAu.view())), 120);
      } else {
        c.ThirdLine = Pad(AccountKindText(r.SuAu.view()), 120);
      }
    }
  } else if (s.current->number == kThirdField && ForeignOpen()) {
    c.ThirdLine = Pad(Cut(gForm.third, 120), 120);
  }
  // Done for whichever field was left, so a name proposed above reaches the record too. Reloading
  // the form then shows the texts as stored.
  r.Name = Pad(Cut(gForm.name, 120), 120);
  LoadForm(nullptr, Bytes(r));
  ui::DrawEntryScreen(s);
}

void BuildForm(recfile::TRecordFile* table, bool create) {
  if (create || table->Form != nullptr) return;
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, 4, 3, 76, 7, std::string(" Účet "_kam), ui::ColorSets().FormColors, 0);
  // In the tax records mode accounts need not belong to a synthetic account, so the account field
  // gets no check.
  const bool doubleEntry = !shell::Naming().TaxRecordsMode;
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "    Účet "_kam, 1, 1, "999999", 1, 10, 6, 0,
                     doubleEntry ? ui::TFieldValidateProc(ValidateSyntheticAccountCode) : ui::TFieldValidateProc(),
                     gForm.account);
  ui::AddStringField(*s, "    Text ", 2, 1, std::string(120, 'X'), 2, 10, 60, 0, nullptr, gForm.name);
  ui::SetDefaultRequired(false);
  if (ForeignOpen()) {
    std::string language = CapitalizeFirst(common::DocumentLanguageName(common::DocumentLanguageHook()));
    // Right-aligns the language name to 8 characters and adds a blank, 9 in all like "    Účet ",
    // so the labels line up. A name of 6 letters gets 2 blanks in front; one longer than 8 is not
    // cut.
    language = std::string(language.size() < 8 ? 8 - language.size() : 0, ' ') + language + " ";
    ui::AddStringField(*s, language, 3, 1, std::string(120, 'X'), 3, 10, 60, 0, nullptr, gForm.third);
  } else {
    ui::AddStringField(*s, "     Typ ", 3, 1, std::string(120, 'X'), 3, 10, 60, 0, nullptr, gForm.third);
    // The kind is derived from the account and cannot be typed over; s->last is the field just
    // added.
    ui::SetFieldProtection(*s, s->last->number, true);
  }
  s->preEdit = ShowHint;
  s->postEdit = CompleteField;
  table->Form = s;
  LoadForm(nullptr, Bytes(Chart().Record));
}

// Loads the highlighted account into the shared record and refreshes the third line. FillThirdLine
// may read the foreign chart and reset the engine status, so the status is kept across both steps.
void ShowCurrent(int32_t number) {
  TChartState& s = Chart();
  if (number <= 0 || s.File == nullptr) return;
  s.File->CurrentRecord = number;
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  if (recfile::ReadRecordAt(s.File, Bytes(s.Record), number)) {
    if (ForeignOpen()) s.Saved = s.Record;
    FillThirdLine();
  }
  recfile::EngineStatus() = kept;
}

void SearchForm(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  gSearch = TForm{};
  if (Order(table) == 1)
    ui::AddStringField(screen, "Účet : "_kam, 2, 3, "999999", 2, 10, 6, 0, nullptr, gSearch.account);
  else
    ui::AddStringField(screen, "Název účtu : "_kam, 2, 3, std::string(120, 'X'), 2, 16, 30, 0, nullptr, gSearch.name);
}

// The key must have the form BuildAccountKey gives the stored ones, or the search lands in the
// wrong place: a normalised account for order 1, a sort key of the trimmed name for order 2.
void SearchKey(std::string& key, int, recfile::TRecordFile* table) {
  if (Order(table) == 1) key = NormalizeAccount(gSearch.account);
  else key = common::MakeSortKey(common::TrimText(gSearch.name));
}

void ToggleOrder(recfile::TRecordFile* file) {
  file->CurrentKey = file->CurrentKey == 1 ? 2 : 1;
  // The key text is rebuilt from the current record, so the list can stay on the same account
  // after the order changes.
  BuildAccountKey(file->CurrentKeyText, Bytes(Chart().Record), file->CurrentKey);
}

}  // namespace

bool BrowseChartOfAccounts(recfile::TRecordFile* file, bool selectMode) {
  TChartState& s = Chart();
  if (!IsOpen(file)) return true;
  const int language = common::DocumentLanguageHook();
  // The foreign chart is added only for the main chart under its normal naming. A browse of
  // another file, or one already running in foreign naming, does not open a further one.
  const bool foreign = language >= 1 && language <= 3 && !shell::Naming().ForeignLanguageMode && file == s.File;
  // Has to come before the browse builds its form, because BuildForm chooses between the foreign
  // name and the kind by whether this chart is open.
  if (foreign) OpenForeignChart(language);
  file->PrepareForm = LoadForm;
  s.MarkCount = 0;
  const std::string description = file->Description;
  // Lends the file the title set by SetAccountBrowseFilter; the real description returns after the
  // browse if the file is still open.
  if (!s.BrowseTitle.empty()) file->Description = s.BrowseTitle;
  TListBrowse b;
  b.form = BuildForm;
  b.left = 4, b.top = 3, b.right = 79, b.bottom = 19;
  b.rowText = [](const uint8_t* r, int order) { return FormatAccountListLine(Rec(r), order == 1 ? 1 : 2); };
  b.heading = [](int order) { return AccountListHeaderText(order == 1 ? 1 : 2); };
  b.currentRecord = ShowCurrent;
  b.searchForm = SearchForm;
  b.searchKey = SearchKey;
  b.newRecord = ClearAccountRecord;
  b.sort = ToggleOrder;
  b.markCount = &s.MarkCount;
  const bool result = BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
  if (IsOpen(file)) file->Description = description;
  if (foreign) CloseForeignChart();
  return result;
}

// Opens no foreign chart itself, so the third line is a foreign name only when a surrounding
// browse has that chart open.
uint8_t EditAccountRecord(recfile::TRecordFile* file, bool dialog, bool existing) {
  TChartState& s = Chart();
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, dialog, existing, ClearAccountRecord, BuildForm, Bytes(s.Saved), Bytes(s.Record));
}

bool ValidateAccountCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  TChartState& s = Chart();
  const std::string account = NormalizeAccount(field.text);
  // A blank or zero account is not tested against the kind and goes on to the lookup. For an
  // account outside the kind only the code is set; the message stays as it was.
  if (s.FilterKind != 0 && !common::IsBlankOrZero(account) && !CheckAccountInKindSet(account, s.FilterKind)) {
    code = kFieldErrorOutsideKind;
    return false;
  }
  ui::CodeLookup.LookupKeyNumber = 1;
  // The lookup works on Chart().Record. The first function turns the typed text into a record
  // holding just the normalised account, the second turns a found record back into the field's
  // text, and the last two open the list and the form.
  return ui::LookupCodeValue(
      s.File, Bytes(s.Record),
      [](std::string_view text, uint8_t* record) {
        auto& r = *reinterpret_cast<TAccountRecord*>(record);
        r = TAccountRecord{};
        r.SuAu = NormalizeAccount(text);
      },
      [](std::string& text, const uint8_t* record) { text = Rec(record).SuAu.str(); },
      [](recfile::TRecordFile* list, bool select) { return BrowseChartOfAccounts(list, select); },
      [](recfile::TRecordFile* list, bool dialog, bool existing) { return EditAccountRecord(list, dialog, existing); },
      field, code, message);
}

// ---- Exchange -----------------------------------------------------------------------

namespace {
void DefineDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISUCET", 'C', 6, 0);
  dbf.DbfAddField("NAZUCET", 'C', 120, 0);
}
void WriteToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  dbf.DbfSetFieldText("CISUCET", Rec(record).SuAu.view());
  dbf.DbfSetFieldText("NAZUCET", Rec(record).Name.view());
}
// Texts are cut to the widths declared in DefineDbfFields and then normalised, as a DBF file may
// hold accounts not written in this program's form.
void ReadFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TAccountRecord*>(record);
  r.SuAu = Cut(dbf.DbfGetFieldText("CISUCET"), 6);
  r.Name = Cut(dbf.DbfGetFieldText("NAZUCET"), 120);
  NormalizeAccountRecord(r);
}
std::string DbfName(const recfile::TRecordFile* file) { return shell::FileNamePart(file->Name) + ".DBF"; }
}  // namespace

void ImportAccountsDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, DbfName(file), "účtu"_kam, "000000", ReadFromDbf);
}

void ExportAccountsDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, DbfName(file), "účtu"_kam, "000000", DefineDbfFields, WriteToDbf);
}

// Runs the ordinary DBF export with the report mode and code page switched for its duration; the
// former mode is put back at the end.
void ExportAccountsForReports(recfile::TRecordFile* file) {
  exchange::TDbfExchangeState& x = exchange::DbfExchange();
  const bool mode = x.DbfReportGeneratorMode;
  common::TCodePage codePage = shell::GlobalSettings().KodRB_Data;
  x.DbfReportGeneratorMode = true;
  exchange::SetDbfCodePageReference(&codePage);
  // In the report-data mode the key caption names the target folder.
  exchange::ExportToDbf(file, 1, DbfName(file), shell::GetStatementDataFolder(), "", DefineDbfFields, WriteToDbf);
  // The reference points to the local codePage, so it must be withdrawn before this function
  // returns.
  exchange::SetDbfCodePageReference(nullptr);
  x.DbfReportGeneratorMode = mode;
}

// Reads the layout written by ExportAccountsText: the account in the first 6 characters, one
// separator that is skipped, then up to 120 characters of name. A short account is filled with
// zeros on the left, so "  3111" becomes "003111". A line of 7 characters or fewer gives a blank
// name.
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
  // Each line is 6 + 1 + 120 = 127 characters, the positions ParseAccountTextLine expects.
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
  // Runs one step past the end with a made-up backslash, so the last part is closed like the
  // others.
  for (size_t i = 0; i <= SqlExportFolderSetting.size(); ++i) {
    const char c = i < SqlExportFolderSetting.size() ? SqlExportFolderSetting[i] : '\\';
    if (c == '\\' || c == '/') {
      // Empty parts and "." are skipped, so "a\\.\\b" adds "a\\b\\". A single ".." or a colon
      // anywhere drops the whole setting, not just that part, and the export goes to the SQL
      // folder itself.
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

// Returns the inside of an SQL string; the caller writes the enclosing apostrophes. Apostrophes
// are doubled, O'K becoming O''K, and control characters are dropped.
std::string SqlQuoted(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Without the cast, accented letters above 0x7F would be negative where char is signed and
    // would be dropped as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

// The result is true when nothing usable was written, be it a closed chart or a file error, and
// false after success. The count is added to and not cleared, so a caller can sum several exports
// and has to set the start value.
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
  // Puts the walk before the first account; without it, reading would go on from wherever index 1
  // was last used.
  recfile::ClearKeyPosition(s.File, 1);
  while (recfile::ReadNextByKey(s.File, Bytes(r), 1, number, key)) {
    ++count;
    progress::Show(++done, total);
    // Converted and trimmed first, quoted last, so the apostrophes are doubled in the text as it
    // is finally written.
    const std::string name = common::TrimText(common::ConvertForFileOutput(r.Name.view(), common::cpWindows, true));
    out << "INSERT INTO\r\n"
        << "  UCTOVA_OSNOVA (CISLO_SUAU, TEXT_SUAU)\r\n"
        << "  VALUES ('" << SqlQuoted(Pad(r.SuAu.view(), 6)) << "','" << SqlQuoted(name) << "');\r\n"
        << "\r\n";
  }
  recfile::ResetEngineStatus();
  out << "COMMIT WORK;\r\n";
  out.close();
  progress::Close();
  // Tested after the close, because buffered data may reach the disk only then and a full disk
  // would otherwise go unnoticed.
  if (!out) {
    ReportTextExchangeError(path, 5);
    return true;
  }
  return false;
}

// 1 is an account that is only an asset, 2 one that is only a liability. An account in both groups
// or in neither gives 0.
uint8_t AccountSide(std::string_view account) {
  const bool asset = IsAssetAccount(account), liability = IsLiabilityAccount(account);
  if (asset && !liability) return 1;
  if (liability && !asset) return 2;
  return 0;
}

// Does not open the chart itself, unlike the command of the account sets; OpenChartOfAccounts must
// have run before.
void RunChartOfAccountsCommand() {
  if (!IsChartOpen()) return;
  BrowseChartOfAccounts(Chart().File, false);
}

}  // namespace orb::codelists
