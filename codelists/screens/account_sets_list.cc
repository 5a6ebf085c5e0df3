// The list of the account sets (command 424) in the shared browse loop:
// rows by number or by name, the form " Množina účtů " over the list as a
// dialog (the name shown only, the four definition parts checked as account
// sets), search, text filter, marks, sort menu and print. The 32 sets are
// identified by their numbers: the list adds no set and copies none; a set
// deleted here comes back with its default definition at the next load.
#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/account_sets.h"
#include "codelists/core/account_sets_dbf.h"
#include "codelists/core/code_list.h"
#include "codelists/screens/code_list_browse.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_menu.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

namespace {

constexpr int kFieldWidth = 50;

// Working texts behind the entry fields: LoadForm fills form from a record image and StoreForm
// takes it back, while SearchKey reads search. BrowseAccountSets empties both at its start, so
// nothing typed in an earlier browse shows up again.
struct TListState {
  struct {
    std::string name;
    std::string parts[4];
  } form;
  struct {
    std::string number, name;
  } search;
};
TListState gList;

uint8_t* Bytes(TAccountSetRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

// Copies the bytes into a record of its own, so the result stays valid when the browse reuses its
// buffer for the next row.
TAccountSetRecord RecordOf(const uint8_t* image) {
  TAccountSetRecord r;
  std::memcpy(&r, image, sizeof r);
  return r;
}

// A missing table or a key other than 2 counts as order 1, so the callers have just two cases to
// handle.
int Order(const recfile::TRecordFile* t) { return t != nullptr && t->CurrentKey == 2 ? 2 : 1; }

// Cuts before it pads, so n - t.size() cannot go below zero: "abc" with n = 5 gets two blanks,
// with n = 2 it becomes "ab".
std::string Padded(std::string_view s, size_t n) {
  std::string t(s.substr(0, std::min(n, s.size())));
  t.append(n - t.size(), ' ');
  return t;
}

// In number order the name starts after 1 + 3 + 1 = 5 characters, the column where ColumnHeader
// puts POPIS.
std::string RowText(const TAccountSetRecord& r, int order) {
  if (order == 2) return " " + r.Name.str();
  return " " + common::RightAlignNumber(std::to_string(r.Number.Get()), 3) + " " + r.Name.str();
}

std::string ColumnHeader(int order) {
  if (order == 2) return Padded(" POPIS MNOŽINY"_kam, 61) + std::string("KÓD"_kam);
  return Padded(" KÓD POPIS MNOŽINY"_kam, 64);
}

// The count is drawn into the frame of the browse window, so without a window there is nothing to
// draw on.
void DrawMarked(recfile::TRecordFile* t) {
  const int32_t marked = AccountSets().Marked;
  if (t != nullptr && t->BrowseWindow != nullptr) ui::DrawBrowseFrameInfo(t, MarkCountText(marked), marked > 0);
}

// The count never falls below zero, even when a mark is taken off after Refresh has set it back to
// 0.
void AfterMark(bool marked) {
  AccountSets().Marked = std::max<int32_t>(0, AccountSets().Marked + (marked ? 1 : -1));
  DrawMarked(AccountSets().File);
}

// The browse's text filter: anywhere in the record's bytes, in any case
// (the filter dialog keeps its text in upper case).
bool RowPasses(const uint8_t* record) { return RecordImageHasBrowseText(record, sizeof(TAccountSetRecord)); }

void PageHeader() { common::PrintPageHeaderWide("Množiny účtů"_kam, "", ""); }

// Emphasis covers the heading line only and has to be off again before the joined definition is
// written.
bool PrintRecord(recfile::TRecordFile*, const uint8_t* image) {
  const TAccountSetRecord r = RecordOf(image);
  common::SetEmphasis(true);
  common::WriteReportLine("[" + std::to_string(r.Number.Get()) + "] " + r.Name.str());
  common::SetEmphasis(false);
  common::WriteReportLine(JoinAccountSetDefinition(r));
  common::WriteReportLine("");
  return true;
}

// The counterpart of StoreForm. The browse calls it through PrepareForm; BuildForm, the form's
// postEdit and ShowCurrent call it directly whenever the record buffer has changed.
void LoadForm(void*, uint8_t* image) {
  const TAccountSetRecord r = RecordOf(image);
  gList.form.name = r.Name.str();
  for (int i = 0; i < 4; ++i) gList.form.parts[i] = r.Definition[i].str();
}

// The name and the four parts go back right-padded with blanks to 50.
void StoreForm() {
  // Writes straight into the shared record buffer, the one BrowseAccountSets hands to
  // BrowseCodeList as the current record.
  TAccountSetRecord& r = AccountSets().Record;
  r.Name = Padded(gList.form.name, kFieldWidth);
  for (int i = 0; i < 4; ++i) r.Definition[i] = Padded(gList.form.parts[i], kFieldWidth);
}

// The message comes from CheckAccountSetText; the error code is set only for a refused text, so a
// good one leaves code as it was.
bool CheckPart(ui::TEntryField& f, uint8_t& code, std::string& message) {
  if (CheckAccountSetText(f.text, message)) return true;
  code = 4;
  return false;
}

// The form is built once per table: a later call finds table->Form set and leaves it alone.
void BuildForm(recfile::TRecordFile* table, bool create) {
  if (create || table->Form != nullptr) return;
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, 11, 8, 68, 15, " Množina účtů "_kam, ui::ColorSets().FormColors, 0);
  const std::string rule(21, char(0xC4));  // ─
  // The default applies to the fields added after it, so it is on for the name alone and must be
  // off again before the four parts are added.
  ui::SetDefaultProtected(true);
  ui::AddStringField(*s, rule + std::string(" Výběr účtů "_kam) + rule, 2, 1, std::string(kFieldWidth, 'X'), 1, 3,
                     kFieldWidth, 0, nullptr, gList.form.name);
  ui::SetDefaultProtected(false);
  for (int i = 0; i < 4; ++i)
    ui::AddStringField(*s, "", 3 + i, 3, std::string(kFieldWidth, 'X'), 3 + i, 3, kFieldWidth, 0, CheckPart,
                       gList.form.parts[i]);
  s->preEdit = [](ui::TEntryScreen&) { MessageLineHook(""); };
  // After cancel or leaving without storing, the record keeps its old texts. Otherwise the record
  // is loaded back into the form after storing, so the user sees the texts as they were cut and
  // padded.
  s->postEdit = [](ui::TEntryScreen& sc) {
    const uint8_t cmd = ui::LastEntryCommand();
    if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) return;
    StoreForm();
    LoadForm(nullptr, Bytes(AccountSets().Record));
    ui::DrawEntryScreen(sc);
  };
  table->Form = s;
  LoadForm(nullptr, Bytes(AccountSets().Record));
}

void SortMenu(recfile::TRecordFile* table) {
  ui::TMenu m;
  ui::InitMenu(m, 24, 8, false, true);
  m.root.title = std::string(" Třídění "_kam);
  m.colors = ui::ColorSets().MenuColors;
  ui::AddMenuItem(m, "1. Kód množiny účtů"_kam, 1, 1, 1);
  ui::AddMenuItem(m, "2. Název množiny účtů"_kam, 2, 1, 2);
  ui::SetMenuPosition(m, uint32_t(Order(table)));
  uint8_t exitCommand = 0;
  const uint32_t chosen = ui::RunMenu(m, exitCommand);
  // A result other than the two items leaves the order and the key text as they were.
  if (chosen != 1 && chosen != 2) return;
  table->CurrentKey = uint16_t(chosen);
  // The key text belongs to the old order, so it is rebuilt from the current record; the list can
  // then go on from the same set in the new order.
  AccountSetKeyBuilder(table->CurrentKeyText, Bytes(AccountSets().Record), int(chosen));
}

// Only the field of the current order is offered; the other search text stays empty because both
// are cleared first.
void SearchForm(ui::TEntryScreen& s, recfile::TRecordFile* table, bool) {
  gList.search = {};
  if (Order(table) == 1) ui::AddStringField(s, "Číslo : "_kam, 2, 4, "999", 2, 12, 3, 0, nullptr, gList.search.number);
  else
    ui::AddStringField(s, "Název : "_kam, 2, 4, std::string(kFieldWidth, 'X'), 2, 12, 40, 0, nullptr,
                       gList.search.name);
}

// The key is made from a probe record by the file's own key builder, so a searched text gets the
// same form as the stored keys.
void SearchKey(std::string& key, int, recfile::TRecordFile* table) {
  TAccountSetRecord probe{};
  probe.Number = int16_t(common::TextToLongInt(gList.search.number));
  probe.Name = gList.search.name;
  AccountSetKeyBuilder(key, Bytes(probe), Order(table));
}

// Reads the highlighted set into the shared record and the form. The engine status is put back
// afterwards, so a failed read here does not look like an error of the browse's own work.
void ShowCurrent(int32_t number) {
  TAccountSetsState& s = AccountSets();
  if (number <= 0 || s.File == nullptr) return;
  s.File->CurrentRecord = number;
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  if (recfile::ReadRecordAt(s.File, Bytes(s.Record), number)) LoadForm(nullptr, Bytes(s.Record));
  recfile::EngineStatus() = kept;
}

}  // namespace

// Returns true without showing anything when the table is missing or not open. The callbacks set
// here work on AccountSets(), not on t alone, so t should be the file of that state.
bool BrowseAccountSets(recfile::TRecordFile* t, bool selectMode) {
  if (t == nullptr || t->Magic != recfile::RecordFileOpenMagic) return true;
  TAccountSetsState& s = AccountSets();
  gList = TListState{};
  s.Marked = 0;
  t->AfterMark = AfterMark;
  t->MarkTest = RowPasses;
  t->ListPageHeader = PageHeader;
  t->ListPrintRecord = PrintRecord;
  t->PrepareForm = LoadForm;
  t->Refresh = [] { AccountSets().Marked = 0; };
  t->Colours = ui::ColorSets().BrowseColors;
  t->Procedure48 = ImportAccountSetDbf;
  t->Procedure49 = ExportAccountSetDbf;
  // The list starts at its first set unless it remembers a place.
  t->CurrentKeyText.clear();
  t->CurrentRecord = 0;
  // The sets are fixed by their numbers: no new set and no copy, neither by
  // their keys nor from the menu.
  const ui::TBrowseMenuLeftOut menu(t, {35, 37});
  ui::BrowseCommandHook.Set(
      [](recfile::TRecordFile* table) { return table->BrowseCommand != 35 && table->BrowseCommand != 37; });
  // The key hints leave out F3 and F5 so that the bottom line agrees with the commands refused
  // above.
  ui::BrowseHintHook.Set([](recfile::TRecordFile*, bool select) {
    ui::ShowKeyHints(ui::BrowseHintsWithout(select, {"F3", "F5"}));
  });
  TListBrowse b;
  b.form = BuildForm;
  b.left = 12, b.top = 3, b.right = 78, b.bottom = 16;
  b.rowText = [](const uint8_t* r, int order) { return RowText(RecordOf(r), order == 2 ? 2 : 1); };
  b.heading = [](int order) { return ColumnHeader(order == 2 ? 2 : 1); };
  b.currentRecord = ShowCurrent;
  b.searchForm = SearchForm;
  b.searchKey = SearchKey;
  b.sort = SortMenu;
  b.markCount = &s.Marked;
  const bool result = BrowseCodeList(t, selectMode, b, Bytes(s.Old), Bytes(s.Record));
  s.Marked = 0;
  // The file may no longer be open after the browse; the callbacks are then left alone.
  // RunAccountSetsCommand makes the same test and opens the file again.
  if (t->Magic == recfile::RecordFileOpenMagic) {
    t->AfterMark = nullptr;
    t->MarkTest = nullptr;
    t->PrepareForm = nullptr;
    t->Refresh = nullptr;
    t->Procedure48 = nullptr;
    t->Procedure49 = nullptr;
  }
  return result;
}

// Loads the sets before and after the list, both times as a check. The second load brings back
// sets deleted in the list, so it needs an open file and must come before the close. The
// missing-definition flag is cleared before each load, so it speaks for that load only.
void RunAccountSetsCommand() {
  TAccountSetsState& s = AccountSets();
  OpenAccountSets();
  s.CheckAccountSetDefinitions = true;
  s.AccountSetDefinitionMissing = false;
  LoadAccountSets(true);
  BrowseAccountSets(s.File, false);
  s.AccountSetDefinitionMissing = false;
  if (s.File == nullptr || s.File->Magic != recfile::RecordFileOpenMagic) OpenAccountSets();
  LoadAccountSets(true);
  CloseAccountSets();
}

}  // namespace orb::codelists
