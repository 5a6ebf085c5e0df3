/*
 * Shows the register's records in a browse with an edit form, and fills the shell's hooks with
 * functions that open, close and write the register. The code works on the one shared state from
 * GlobalRegister(): browse, form and search all use its Record. Data goes from the record through
 * LoadForm into gForm, which the form fields edit, and PostEdit carries the value back. The browse
 * needs a file that is already open. The browser command and the two write hooks therefore note
 * whether it was open, and close it only if it was not.
 */
#include "codelists/screens/global_register_screen.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/code_list_browse.h"
#include "common/number_text.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::codelists {

namespace {

uint8_t* Bytes(TGlobalRegisterRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TGlobalRegisterRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TGlobalRegisterRecord*>(p); }

int CurrentIndex(const recfile::TRecordFile* file) {
  // Null is tested before CurrentKey is read. A key number outside 1 to 3, such as 0 or 4, counts
  // as order 1, so the callers can use the result as a key number without a check of their own.
  return file != nullptr && file->CurrentKey >= 1 && file->CurrentKey <= 3 ? file->CurrentKey : 1;
}

bool IsOpen(const recfile::TRecordFile* file) { return file != nullptr && file->Magic == recfile::RecordFileOpenMagic; }

}  // namespace

// ---- The browse ----------------------------------------------------------------

namespace {

struct TRegisterForm {
  std::string section, key, value, description;
};
TRegisterForm gForm, gSearch;

void LoadForm(void*, uint8_t* record) {
  const TGlobalRegisterRecord& r = Rec(record);
  gForm.section = r.Sekce.str();
  gForm.key = r.Klic.str();
  // Padded to 100 characters, the full length of the value's entry field.
  gForm.value = Pad(r.Hodnota.view(), 100);
  gForm.description = r.Popis.str();
}

// After a cancel or a leave without storing, the record stays as it was and the form is just
// redrawn. Otherwise the value goes into the record, which is normalized and loaded back, so the
// form shows the text as it will be kept. The other three fields are protected, so nothing else
// has to be copied.
void PostEdit(ui::TEntryScreen& s) {
  TGlobalRegisterRecord& r = GlobalRegister().Record;
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore) {
    PutGlobalRegisterValue(r.Hodnota, gForm.value);
    NormalizeGlobalRegisterRecord(r);
    LoadForm(nullptr, Bytes(r));
  }
  ui::DrawEntryScreen(s);
}

// The edit form: section and key shown only, the value the one field to
// edit, the description shown only.
void BuildForm(recfile::TRecordFile* table, bool create) {
  // An existing form is kept, because the fields are tied to gForm and new contents need only
  // LoadForm.
  if (create || table->Form != nullptr) return;
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, 2, 9, 78, 15, " " + table->Description + " ", ui::ColorSets().DialogColors, 0);
  ui::AddStringField(*s, " Sekce   : ", 1, 1, std::string(30, 'X'), 1, 12, 30, 0, nullptr, gForm.section);
  // Protection goes to s->last, the field just added, so this call must stay directly behind its
  // AddStringField.
  ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddStringField(*s, " Klíč    : "_kam, 2, 1, std::string(35, 'X'), 2, 12, 35, 0, nullptr, gForm.key);
  ui::SetFieldProtection(*s, s->last->number, true);
  ui::AddStringField(*s, " Hodnota : ", 3, 1, std::string(100, 'X'), 3, 12, 60, 0, nullptr, gForm.value);
  ui::AddStringField(*s, "", 4, 1, std::string(100, 'X'), 4, 2, 73, 0, nullptr, gForm.description);
  ui::SetFieldProtection(*s, s->last->number, true);
  s->postEdit = PostEdit;
  table->Form = s;
  LoadForm(nullptr, Bytes(GlobalRegister().Record));
}

void GoToRecord(int32_t number) {
  TGlobalRegisterState& g = GlobalRegister();
  if (number <= 0 || g.File == nullptr) return;
  g.File->CurrentRecord = number;
  // The engine status is put back after the read, so moving through the rows does not change the
  // status that the calling code still has to look at.
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  recfile::ReadRecordAt(g.File, Bytes(g.Record), number);
  recfile::EngineStatus() = kept;
}

void SortMenu(recfile::TRecordFile* table) {
  const int chosen = ChooseFromMenu(22, 8, " Třídění "_kam, {"1. Sekce  ", std::string("2. Klíč   "_kam), "3. Hodnota"},
                                    CurrentIndex(table));
  if (chosen == 0) return;
  table->CurrentKey = uint16_t(chosen);
  // The key text must belong to the order just chosen, so it is built again from the record in
  // work; with 0 from the menu both stay unchanged.
  BuildGlobalRegisterKey(table->CurrentKeyText, Bytes(GlobalRegister().Record), chosen);
}

// Both records are emptied because SearchKey builds keys from either of them. Just the field of
// the current order is offered, and the other texts in gSearch stay empty.
void SearchForm(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
  GlobalRegister().Record = TGlobalRegisterRecord{};
  GlobalRegister().Saved = TGlobalRegisterRecord{};
  gSearch = TRegisterForm{};
  const int index = CurrentIndex(table);
  if (index == 2)
    ui::AddStringField(screen, "Klíč : "_kam, 2, 3, std::string(35, 'X'), 2, 10, 40, 0, nullptr, gSearch.key);
  else if (index == 3)
    ui::AddStringField(screen, "Hodnota : ", 2, 3, std::string(100, 'X'), 2, 13, 60, 0, nullptr, gSearch.value);
  else ui::AddStringField(screen, "Sekce : ", 2, 3, std::string(30, 'X'), 2, 11, 30, 0, nullptr, gSearch.section);
}

void SearchKey(std::string& key, int which, recfile::TRecordFile* table) {
  TGlobalRegisterState& g = GlobalRegister();
  g.Record.Sekce = Cut(gSearch.section, 30);
  g.Record.Klic = Cut(gSearch.key, 35);
  g.Record.Hodnota = Cut(gSearch.value, 100);
  NormalizeGlobalRegisterRecord(g.Record);
  NormalizeGlobalRegisterRecord(g.Saved);
  key.clear();
  // The argument which picks the source: 0 takes the record with the typed texts, another value
  // the Saved record that SearchForm emptied.
  BuildGlobalRegisterKey(key, Bytes(which == 0 ? g.Record : g.Saved), CurrentIndex(table));
  // A search by the beginning of a text: the blanks the key pads with do
  // not belong to what was typed.
  while (!key.empty() && key.back() == ' ') key.pop_back();
}

}  // namespace

bool BrowseGlobalRegister(recfile::TRecordFile* file, bool selectMode) {
  TGlobalRegisterState& g = GlobalRegister();
  // A null or closed file gives true, the same answer as a browse left without a choice.
  if (!IsOpen(file)) return true;
  file->PrepareForm = LoadForm;
  gForm = TRegisterForm{};
  g.MarkCount = 0;
  TListBrowse b;
  b.form = BuildForm;
  b.left = 2, b.top = 3, b.right = 78, b.bottom = 19;
  b.rowText = [](const uint8_t* r, int order) { return GlobalRegisterListLine(Rec(r), order); };
  b.heading = GlobalRegisterColumnHeader;
  b.currentRecord = GoToRecord;
  b.searchForm = SearchForm;
  b.searchKey = SearchKey;
  b.newRecord = [] { GlobalRegister().Record = TGlobalRegisterRecord{}; };
  b.sort = SortMenu;
  // The browse gets the address of the counter in the shared state, so both see one number.
  b.markCount = &g.MarkCount;
  return BrowseCodeList(file, selectMode, b, Bytes(g.Saved), Bytes(g.Record));
}

void RunGlobalRegisterBrowser() {
  // Asked before the opening, since afterwards it could no longer be told who opened the register.
  const bool wasOpen = IsOpen(GlobalRegister().File);
  OpenGlobalRegister();
  BrowseGlobalRegister(GlobalRegister().File, false);
  if (!wasOpen) CloseGlobalRegister();
  FreeDimensionTexts();  // the captions may have been edited
}

void InstallGlobalRegister() {
  // The row filters of the lists set up in the core room (the register's,
  // the stock lists') search the text filter's text.
  BrowseSearchTextHook.Set([] { return ui::BrowseRowsState().TextFilterSearch; });
  shell::GlobalRegisterFileNameHook.Set(GetGlobalRegisterFileName);
  shell::GlobalRegisterPresentHook.Set([] { return true; });
  shell::OpenGlobalRegisterHook.Set([] { OpenGlobalRegister(); });
  shell::CloseGlobalRegisterHook.Set([] { CloseGlobalRegister(); });
  // A caller that did not open the register gets it opened for the one
  // entry.
  shell::WriteGlobalRegisterEntryHook.Set([](uint8_t type, std::string_view section, std::string_view key,
                                             std::string_view def, std::string_view description) {
    const bool wasOpen = IsOpen(GlobalRegister().File);
    if (!wasOpen) OpenGlobalRegister();
    // The result is a string of its own, so it outlives the closing of the file on the next line.
    std::string v = WriteGlobalRegisterEntry(GlobalRegister().File, type, section, key, def, description);
    if (!wasOpen) CloseGlobalRegister();
    return v;
  });
  shell::WriteGlobalRegisterValueHook.Set([](std::string_view section, std::string_view key, std::string_view value) {
    const bool wasOpen = IsOpen(GlobalRegister().File);
    if (!wasOpen) OpenGlobalRegister();
    WriteGlobalRegisterValue(GlobalRegister().File, section, key, value);
    if (!wasOpen) CloseGlobalRegister();
  });
}

}  // namespace orb::codelists
