/*
 * Lets the user browse, edit and look up accounts, with the state in Chart() shared by the browse,
 * the form and the field checks. The browse reads the current row into Chart().Record and derives
 * ThirdLine from it; LoadForm copies both into gForm, which the entry fields edit, and
 * CompleteField writes the normalised input back. While a foreign chart is open, the third line is
 * its account name, otherwise the text of the account's kind. A kind filter limits both the rows
 * shown and the accounts a field accepts.
 */
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/cost_centres_lists_screen.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/normalisers.h"
#include "codelists/core/synthetic_accounts.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/synthetic_accounts_screen.h"
#include "common/codepage.h"
#include "common/currency.h"
#include "common/number_text.h"
#include "common/shell_values.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

namespace {

constexpr uint8_t kFieldErrorOutsideKind = 10;

uint8_t* Bytes(TAccountRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TAccountRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TAccountRecord*>(p); }
// A missing file, or any current key other than 2, counts as order 1, the account order.
int Order(const recfile::TRecordFile* f) { return f != nullptr && f->CurrentKey == 2 ? 2 : 1; }
bool IsOpen(const recfile::TRecordFile* f) { return f != nullptr && f->Magic == recfile::RecordFileOpenMagic; }

}  // namespace

// ---- The kind filter ---------------------------------------------------------------

void SetAccountBrowseFilter(int kind, std::string_view title) {
  // There is one set of Saved fields, so a second call before ClearAccountBrowseFilter would save
  // the filter's own settings over the caller's. With the chart closed or kind 0 nothing is saved
  // or changed.
  TChartState& s = Chart();
  if (!IsChartOpen() || kind == 0) return;
  s.BrowseTitle = Cut(Cut(title, 80), 50);
  s.FilterKind = kind;
  s.SavedMarkTest = ui::BrowserState().BrowseMarkTest;
  s.SavedSelectionRows = ui::IsSelectionBrowse();
  s.SavedStartStandard = ui::BrowseLoopState.BrowseStartStandard;
  ui::UseSelectionBrowseFilter([](recfile::TFileBlock*, int index, int32_t number, const std::string& key) {
    // Index 1 holds the account itself; under index 2 the record is read.
    if (index == 1) return AccountInKindSet(key, Chart().FilterKind);
    TAccountRecord r{};
    // The filter runs while the browse is working, so the engine status is put back after this
    // extra read. A record that cannot be read is left out of the list.
    const recfile::TEngineStatus kept = recfile::EngineStatus();
    const bool read = recfile::ReadRecordAt(Chart().File, Bytes(r), number);
    recfile::EngineStatus() = kept;
    return read && AccountInKindSet(r.SuAu.view(), Chart().FilterKind);
  });
  ui::BrowseLoopState.BrowseStartStandard = false;
}

void ClearAccountBrowseFilter() {
  // FilterKind must go back to 0 here, or ValidateAccountCode would go on refusing accounts
  // outside the kind. The Saved fields return to their defaults, so a further call would install
  // the standard row filter.
  TChartState& s = Chart();
  s.BrowseTitle = Cut(ChartTitle(), 50);
  s.FilterKind = 0;
  if (s.SavedSelectionRows) ui::UseSelectionBrowseFilter(s.SavedMarkTest);
  else ui::UseStandardBrowseFilter();
  ui::BrowseLoopState.BrowseStartStandard = s.SavedStartStandard;
  s.SavedMarkTest = nullptr;
  s.SavedSelectionRows = false;
  s.SavedStartStandard = true;
}

// ---- Lines ---------------------------------------------------------------------------

std::string FormatAccountListLine(const TAccountRecord& r, int order) {
  // By account, the name starts in column 8, counted from 0 (1 + 6 + 1). By name, the name is cut
  // to 62 characters and the account starts in column 64 (1 + 62 + 1).
  if (order == 1) return " " + Pad(r.SuAu.view(), 6) + " " + Pad(r.Name.view(), 120);
  return " " + Pad(Cut(r.Name.view(), 62), 62) + " " + Pad(r.SuAu.view(), 6);
}

std::string AccountListHeaderText(int order) {
  // The headings must follow the columns of FormatAccountListLine. By name, " TEXT" and 59 spaces
  // make 64 characters, which puts the account heading over column 64.
  if (order == 1) return std::string(" ÚČET   TEXT"_kam) + std::string(120, ' ') + char(254);
  return " TEXT" + std::string(59, ' ') + std::string("ÚČET"_kam);
}

// ---- Browse and form ---------------------------------------------------------------

namespace {

// The form's fields by their numbers (the first is 0).
constexpr int kAccountField = 0, kNameField = 1, kThirdField = 2;

// The strings behind the entry fields: gForm for the record form, gSearch for the search window.
// They live outside the functions because the form stays in use after BuildForm has returned.
struct TForm {
  std::string account, name, third;
};
TForm gForm, gSearch;

// Decides what the third line means: an editable foreign name when true, a derived and protected
// kind text when false.
bool ForeignOpen() { return IsOpen(Chart().Foreign); }

// While the foreign chart is open for the browse, every record saved in the
// main chart is written into it too.
void MirrorSavedRecords() {
  // The hook that was set before is captured by value and still called after the mirroring, and
  // its answer is passed on. Without one the answer is true. Saves in tables other than the main
  // chart are not mirrored.
  const auto previous = ui::AfterSaveHook.Get();
  ui::AfterSaveHook.Set([previous](recfile::TRecordFile* table) {
    TChartState& c = Chart();
    if (table == c.File) MirrorToForeignChart(c.Record, c.ThirdLine);
    return previous ? previous(table) : true;
  });
}

void FillThirdLine() {
  // ThirdLine is filled to 120 characters in either case. An account missing from the foreign
  // chart gives spaces, and the engine status is reset so that this ordinary miss does not remain
  // as an error.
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

void LoadForm(void*, uint8_t* record) {
  // The third text comes from Chart().ThirdLine, not from the record passed in, so ThirdLine has
  // to be up to date before the call.
  gForm.account = Rec(record).SuAu.str();
  gForm.name = Rec(record).Name.str();
  gForm.third = Chart().ThirdLine;
}

void ShowHint(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  if (s.current->number == kAccountField) MessageLineHook(" Syntetická + analytická část účtu "_kam);
  else if (s.current->number == kNameField) MessageLineHook(" Název "_kam);
}

void CompleteField(ui::TEntryScreen& s) {
  // Runs after a field has been edited and moves gForm into the record. Cancelling or leaving
  // without storing returns before anything in the record is touched.
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore || s.current == nullptr) return;
  TChartState& c = Chart();
  TAccountRecord& r = c.Record;
  if (s.current->number == kAccountField) {
    const std::string before = r.SuAu.str();
    r.SuAu = NormalizeAccount(gForm.account);
    // Derived texts are renewed only when the normalised account really changed. A name already
    // typed is kept; a blank one takes the name of the synthetic account. The foreign name is
    // likewise filled only when blank, while the kind text is replaced each time because it
    // depends on the account alone.
    if (r.SuAu.str() != before) {
      if (common::TrimText(gForm.name).empty())
        gForm.name = common::TrimText(GetSyntheticAccountName(SyntheticCodeOfAccount(r.SuAu.view())));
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
  r.Name = Pad(Cut(gForm.name, 120), 120);
  // Copies the stored values back into gForm, so the redrawn fields show the normalised account
  // and the texts just derived.
  LoadForm(nullptr, Bytes(r));
  ui::DrawEntryScreen(s);
}

void BuildForm(recfile::TRecordFile* table, bool create) {
  // A table that already has a form keeps it. The foreign chart must therefore be opened before
  // the form is built, as the third field is chosen below.
  if (create || table->Form != nullptr) return;
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, 4, 3, 76, 7, std::string(" Účet "_kam), ui::ColorSets().FormColors, 0);
  // In tax records mode the account field gets no check of its synthetic part.
  const bool doubleEntry = !shell::Naming().TaxRecordsMode;
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "    Účet "_kam, 1, 1, "999999", 1, 10, 6, 0,
                     doubleEntry ? ui::TFieldValidateProc(ValidateSyntheticAccountCode) : ui::TFieldValidateProc(),
                     gForm.account);
  ui::AddStringField(*s, "    Text ", 2, 1, std::string(120, 'X'), 2, 10, 60, 0, nullptr, gForm.name);
  ui::SetDefaultRequired(false);
  if (ForeignOpen()) {
    std::string language = CapitalizeFirst(common::DocumentLanguageName(common::DocumentLanguageHook()));
    // Right-aligns the language name in 8 characters plus a space, matching the 9-character labels
    // above: a 6-letter name gets 2 leading spaces. The size test matters because the subtraction
    // is unsigned and would wrap for names longer than 8.
    language = std::string(language.size() < 8 ? 8 - language.size() : 0, ' ') + language + " ";
    ui::AddStringField(*s, language, 3, 1, std::string(120, 'X'), 3, 10, 60, 0, nullptr, gForm.third);
  } else {
    ui::AddStringField(*s, "     Typ ", 3, 1, std::string(120, 'X'), 3, 10, 60, 0, nullptr, gForm.third);
    // The kind follows from the account, so it is shown but cannot be typed over.
    ui::SetFieldProtection(*s, s->last->number, true);
  }
  s->preEdit = ShowHint;
  s->postEdit = CompleteField;
  table->Form = s;
  LoadForm(nullptr, Bytes(Chart().Record));
}

void ShowCurrent(int32_t number) {
  TChartState& s = Chart();
  if (number <= 0 || s.File == nullptr) return;
  // The position is recorded even if the read below fails. The engine status is restored last,
  // because FillThirdLine resets it when the foreign chart is open.
  s.File->CurrentRecord = number;
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  if (recfile::ReadRecordAt(s.File, Bytes(s.Record), number)) {
    if (ForeignOpen()) s.Saved = s.Record;
    FillThirdLine();
  }
  recfile::EngineStatus() = kept;
}

void SearchForm(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  // Clears what was typed in the last search, then offers the one field that fits the current
  // order.
  gSearch = TForm{};
  if (Order(table) == 1)
    ui::AddStringField(screen, "Účet : "_kam, 2, 3, "999999", 2, 10, 6, 0, nullptr, gSearch.account);
  else
    ui::AddStringField(screen, "Název účtu : "_kam, 2, 3, std::string(120, 'X'), 2, 16, 30, 0, nullptr, gSearch.name);
}

void SearchKey(std::string& key, int, recfile::TRecordFile* table) {
  // The search text must take the same form as the keys of the index: a normalised account in
  // order 1, a sort key of the trimmed name in order 2.
  if (Order(table) == 1) key = NormalizeAccount(gSearch.account);
  else key = common::MakeSortKey(common::TrimText(gSearch.name));
}

void ToggleOrder(recfile::TRecordFile* file) {
  file->CurrentKey = file->CurrentKey == 1 ? 2 : 1;
  // The key text is rebuilt from the current record in the new order; the old text would be an
  // account used as a name key, or the reverse.
  BuildAccountKey(file->CurrentKeyText, Bytes(Chart().Record), file->CurrentKey);
}

}  // namespace

bool BrowseChartOfAccounts(recfile::TRecordFile* file, bool selectMode) {
  TChartState& s = Chart();
  // A file that is not open is answered with true and no browse is shown.
  if (!IsOpen(file)) return true;
  // Its F3 and F4 open the chart's form, which checks the synthetic part.
  const TSyntheticListScope synthetic;
  const int language = common::DocumentLanguageHook();
  // The foreign chart accompanies only the main chart, for document languages 1 to 3, and not when
  // the program already runs in foreign language mode.
  const bool foreign = language >= 1 && language <= 3 && !shell::Naming().ForeignLanguageMode && file == s.File;
  if (foreign) {
    OpenForeignChart(language);
    MirrorSavedRecords();
  }
  file->PrepareForm = LoadForm;
  s.MarkCount = 0;
  const std::string description = file->Description;
  // BrowseCodeList takes the window title from Description, so the filter's title stands in for it
  // during the browse. The original is put back afterwards only if the file is still open.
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
  if (foreign) {
    CloseForeignChart();
    ui::AfterSaveHook.Reset();
  }
  return result;
}

uint8_t EditAccountRecord(recfile::TRecordFile* file, bool dialog, bool existing) {
  TChartState& s = Chart();
  const TSyntheticListScope synthetic;
  // Opens no foreign chart itself, so the third line is the kind text unless a surrounding browse
  // has one open.
  file->PrepareForm = LoadForm;
  return ui::EditRecordForm(file, dialog, existing, ClearAccountRecord, BuildForm, Bytes(s.Saved), Bytes(s.Record));
}

bool ValidateAccountCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  TChartState& s = Chart();
  const std::string account = NormalizeAccount(field.text);
  // The kind is tested before the lookup, so an account outside it is refused even if it exists in
  // the chart. A blank or zero account skips this test and is left to the lookup.
  if (s.FilterKind != 0 && !common::IsBlankOrZero(account) && !CheckAccountInKindSet(account, s.FilterKind)) {
    code = kFieldErrorOutsideKind;
    return false;
  }
  ui::CodeLookup.LookupKeyNumber = 1;
  return ui::LookupCodeValue(
      s.File, Bytes(s.Record),
      [](std::string_view text, uint8_t* record) {
        auto& r = *reinterpret_cast<TAccountRecord*>(record);
        // Clears the whole record first, so that nothing of the account read before remains beside
        // the new key.
        r = TAccountRecord{};
        r.SuAu = NormalizeAccount(text);
      },
      [](std::string& text, const uint8_t* record) { text = Rec(record).SuAu.str(); },
      [](recfile::TRecordFile* list, bool select) { return BrowseChartOfAccounts(list, select); },
      [](recfile::TRecordFile* list, bool dialog, bool existing) { return EditAccountRecord(list, dialog, existing); },
      field, code, message);
}

bool ValidateAccountCodeIfGiven(ui::TEntryField& field, uint8_t& code, std::string& message) {
  // Tested before the chart is opened for the check, so an empty field costs no file access.
  if (common::IsBlankOrZero(common::TrimText(field.text))) return true;
  const TListOpenForCheck open(IsChartOpen, OpenChartOfAccounts, CloseChartOfAccounts);
  return ValidateAccountCode(field, code, message);
}

bool ValidateAccountCodeOfKind(ui::TEntryField& field, uint8_t& code, std::string& message, int kind,
                               std::string_view title) {
  const TListOpenForCheck open(IsChartOpen, OpenChartOfAccounts, CloseChartOfAccounts);
  // A filter already in force is left alone, because the Saved fields hold only one level. With
  // kind 23 and no filter, 23 is set for this check and cleared after it; with 24 already set, the
  // check runs under 24. The chart must be open by now, since SetAccountBrowseFilter does nothing
  // on a closed one.
  const bool limit = kind != 0 && Chart().FilterKind == 0;
  if (limit) SetAccountBrowseFilter(kind, title);
  const bool accepted = ValidateAccountCode(field, code, message);
  if (limit) ClearAccountBrowseFilter();
  return accepted;
}

void RunChartOfAccountsCommand() {
  if (!IsChartOpen()) return;
  BrowseChartOfAccounts(Chart().File, false);
}

}  // namespace orb::codelists
