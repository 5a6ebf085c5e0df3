// The users editor of command 758: the users file in the shared browse loop
// (list window, the record form " Přístup " below it, search, filter, marks,
// sort by code or name, print), with the rights tree behind the form's
// action field. Codes are shown masked everywhere, the form included.
#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "shell/main/menu_tree.h"
#include "shell/users/users.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/kit/colors.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/kit_window.h"
#include "common/count_text.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "ui/lists/record_form.h"
#include "common/report_hooks.h"
#include "ui/kit/status_line.h"
#include "common/table_passes.h"

namespace orb::shell {

THook<std::vector<TMenuTreeItem>()> RightsMenuHook{MainMenuItems};
// The check behind the form's Sklady field. The default ignores the integer and rewrites the text
// only when CheckWarehouseSetText accepts it; on refusal the typed text stays as it was, with code
// 9 and the message set for the caller.
THook<bool(std::string&, int, uint8_t&, std::string&)> CheckSetTextHook{
    [](std::string& text, int, uint8_t& code, std::string& message) {
      std::string t;
      if (!CheckWarehouseSetText(text, t)) {
        code = 9;
        message = std::string("Množina povolených skladů (1..9999)"_kam);
        return false;
      }
      text = t;
      return true;
    }};

namespace {

std::string K(std::string_view kam) { return std::string(kam); }
uint8_t* Bytes(TAccessUser& u) { return reinterpret_cast<uint8_t*>(&u); }

// The list's state while it runs.
struct TUsersListState {
  int32_t marked = 0;
  // The texts of the record form: LoadForm fills them from a record and StoreForm takes them back
  // into Current. LoadForm empties the code, so this holds only what was typed since.
  struct {
    std::string code, name, warehouses, action;
  } form;
  struct {
    std::string code, name;
  } search;
};
TUsersListState gList;

// Must keep in step with the order of the field calls in BuildUsersForm, as postEdit compares the
// field's number with it.
constexpr int kActionField = 3;  // the " Přístup : " field (fields count from 0)

// Key 1 gives 1, the order by code; another key or a missing table gives 2, by name. Headings,
// rows and search keys take their order from here, so they agree.
int Order(const recfile::TRecordFile* t) { return t != nullptr && t->CurrentKey == 1 ? 1 : 2; }

std::string MarkedText() { return common::BracketedCountText(gList.marked); }

void DrawMarked(recfile::TRecordFile* t) {
  if (t != nullptr && t->BrowseWindow != nullptr) ui::DrawBrowseFrameInfo(t, MarkedText(), gList.marked > 0);
}

void UsersAfterMark(bool marked) {
  // One up or one down per mark. The floor of 0 keeps an unmark that follows a Refresh, which
  // zeroes the count, from making it negative.
  gList.marked = std::max<int32_t>(0, gList.marked + (marked ? 1 : -1));
  DrawMarked(AccessFileState().AccessFile);
}

bool UsersMarkTest(const uint8_t* record) {
  TAccessUser u;
  std::memcpy(&u, record, sizeof u);
  return UsersListRowsFilter(u, ui::BrowseRowsState().TextFilterSearch, true);
}

void UsersPageHeader() {
  common::PrintPageHeader(K("PŘÍSTUPOVÁ PRÁVA"_kam), "", "", 70);
  common::SetEmphasis(true);
  common::WriteReportLine(AccessUserListHeader(Order(AccessFileState().AccessFile)));
  common::SetEmphasis(false);
}

bool UsersPrintRecord(recfile::TRecordFile* t, const uint8_t* record) {
  TAccessUser u;
  std::memcpy(&u, record, sizeof u);
  common::WriteReportLine(AccessUserRowText(u, Order(t)));
  return true;
}

// True when the user has a code already: the file keeps only its hash, so
// the form's code field starts empty and, left empty, keeps the code.
bool HasStoredCode(const TAccessUser& u) { return !common::TrimText(u.CodeHash.view()).empty(); }

void LoadForm(void*, uint8_t* record) {
  TAccessUser u;
  std::memcpy(&u, record, sizeof u);
  gList.form.code.clear();
  // The code must be typed only for a user who has none yet.
  if (ui::TEntryScreen* s = ui::RecordFormScreen(AccessFileState().AccessFile); s != nullptr && s->first != nullptr) {
    // Only the option bit of the first field, the code, changes here. It is cleared as well as set
    // because one form screen serves the records in turn.
    if (HasStoredCode(u)) s->first->options = uint16_t(s->first->options & ~ui::efoRequired);
    else s->first->options = uint16_t(s->first->options | ui::efoRequired);
  }
  gList.form.name = u.Name.str();
  gList.form.warehouses = u.Warehouses.str();
  gList.form.action = "#";
}

// The cuts to 6, 25 and 50 characters match the pictures of the form's fields. Normalising comes
// last so that it sees the three new values.
void StoreForm() {
  TAccessUser& u = AccessFileState().Current;
  u.Code = gList.form.code.substr(0, 6);
  u.Name = gList.form.name.substr(0, 25);
  u.Warehouses = gList.form.warehouses.substr(0, 50);
  NormaliseAccessUser(u);
}

// Draws in the form's own window and then puts back the window that was current, so the list goes
// on drawing where it did before.
void RedrawForm(recfile::TRecordFile* t) {
  ui::TEntryScreen* s = ui::RecordFormScreen(t);
  if (s == nullptr) return;
  const ui::TWindowArea keep = ui::CurrentWindow();
  if (t->FormWindow != nullptr) ui::SetCurrentWindow(static_cast<ui::TWindow*>(t->FormWindow)->Inner());
  ui::DrawEntryScreen(*s);
  ui::SetCurrentWindow(keep);
}

// The rights tree of the record in the form.
void EditRightsOfCurrent(recfile::TRecordFile* t) {
  TAccessUser& u = AccessFileState().Current;
  uint16_t position = 1;
  // Only in UpdateMode 1 does the record's number go into the print file name; a new user, for
  // whom NewUser sets mode 0, gets 0.
  const int32_t number = t->UpdateMode == 1 ? t->CurrentRecord : 0;
  EditAccessRights(RightsMenuHook(), u.Rights, AccessRightsTitle(u), 0, position, RightsPrintFileName(number));
}

bool CheckCodeField(ui::TEntryField& f, uint8_t& code, std::string& message) {
  const std::string t = common::TrimText(f.text);
  // An empty field passes only when a hash is stored, and the old code then stays. Without one the
  // next test refuses it, along with zeros such as "000000" and anything that is not all digits.
  if (t.empty() && HasStoredCode(AccessFileState().Current)) return true;
  if (t.empty() || common::IsBlankOrZero(t) || t.find_first_not_of("0123456789") != std::string::npos) {
    code = 9;
    message = K("Číselný kód 1..999999"_kam);
    return false;
  }
  // No key keeps two users from one code (each hash has its own salt).
  const uint32_t holder = AccessUserNumberOfCode(t);
  // The user's own number is excepted, so typing again the code he already has does not count as a
  // clash.
  if (holder != 0 && holder != AccessFileState().Current.UserNumber) {
    code = 9;
    message = K("Tento kód už má jiný uživatel."_kam);
    return false;
  }
  code = 10;  // CheckAccessUserCode shows its own warning
  return CheckAccessUserCode(t);
}

bool CheckWarehouseField(ui::TEntryField& f, uint8_t& code, std::string& message) {
  return CheckSetTextHook(f.text, 5, code, message);
}

// Indexed by field number in preEdit, so the texts must follow the order of the form's fields; a
// further field needs a text here and a wider range test there.
constexpr std::string_view kFieldMessages[] = {"Číselný kód 1..999999"_kam, "Jméno uživatele"_kam,
                                               "Množina povolených skladů (1..9999)"_kam,
                                               "<ENTER> - seznam přístupových práv uživatele"_kam};

// The record form " Přístup " below the list, built once at the list's start.
void BuildUsersForm(recfile::TRecordFile* table, bool create) {
  if (!create || table->Form != nullptr) return;
  const ui::TDialogColors& colours = ui::ColorSets().FormColors;
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 20, 17, 60, 22, K(" Přístup "_kam), colours, 1);
  // These defaults act on the fields added after them, so their place among the Add calls matters:
  // masking is on for the code alone, and required goes off before the action field. They are
  // switched off again so that later screens do not inherit them.
  ui::SetDefaultHighlighted(true);
  ui::SetDefaultRequired(true);
  ui::SetDefaultMasked(true);
  ui::AddStringField(*s, "   Heslo : ", 1, 1, "999999", 1, 13, 6, 0, CheckCodeField, gList.form.code);
  ui::SetDefaultMasked(false);
  ui::AddStringField(*s, K("   Jméno : "_kam), 2, 1, std::string(25, 'X'), 2, 13, 25, 0, nullptr, gList.form.name);
  ui::AddStringField(*s, "  Sklady :", 3, 1, std::string(50, 'X'), 3, 13, 20, 0, CheckWarehouseField,
                     gList.form.warehouses);
  ui::SetDefaultRequired(false);
  ui::AddActionField(*s, K(" Přístup : "_kam), 4, 1, "#", 4, 13, 1, 0);
  ui::SetDefaultHighlighted(false);
  s->preEdit = [](ui::TEntryScreen& sc) {
    const int n = sc.current != nullptr ? sc.current->number : 0;
    MessageLineHook(n >= 0 && n <= 3 ? std::string(kFieldMessages[n]) : std::string());
  };
  // Commands 64 and 66 leave before StoreForm, so what was typed does not reach Current. Otherwise
  // the order is store, rights tree, reload: the tree's title is made from the name just typed,
  // and the form then shows the values as NormaliseAccessUser left them.
  s->postEdit = [table](ui::TEntryScreen& sc) {
    const uint8_t cmd = ui::LastEntryCommand();
    if (cmd == 64 || cmd == 66) return;
    StoreForm();
    if (cmd == 35 && sc.current != nullptr && sc.current->number == kActionField) {
      EditRightsOfCurrent(table);
      ui::SetCurrentWindow(static_cast<ui::TWindow*>(table->FormWindow)->Inner());
    }
    LoadForm(nullptr, Bytes(AccessFileState().Current));
    if (cmd != 23 && cmd != 24) ui::DrawEntryScreen(sc);
  };
  table->Form = s;
  LoadForm(nullptr, Bytes(AccessFileState().Current));
}

void NewUser(recfile::TRecordFile* t) {
  TAccessUser& u = AccessFileState().Current;
  // Starting from a blank record keeps the rights and the code hash of the user shown before from
  // passing to the new one.
  u = TAccessUser{};
  // The code starts empty: a code filled in here could never be read off
  // the masked field, so the administrator types the one he hands over.
  u.Version = kAccessUserVersion;
  u.UserNumber = NextAccessUserNumber();
  NormaliseAccessUser(u);
  u.Code = TStr<6>{};
  if (t != nullptr) t->UpdateMode = 0;
  LoadForm(nullptr, Bytes(u));
}

void UsersSort(recfile::TRecordFile* t) {
  // Key 1 goes to 2 and any other to 1. The key text is rebuilt from Current at once, because a
  // text made for the old order does not fit the new key.
  t->CurrentKey = t->CurrentKey == 1 ? 2 : 1;
  recfile::BuildKeyString(t->CurrentKeyText, t->KeyBuilder, Bytes(AccessFileState().Current), t->CurrentKey);
}

}  // namespace

// Accepts a list such as "1, 5..9" and refuses "9..5", "5.." and "1,,2". The result is written
// only on success, trimmed at the ends with inner blanks kept; a blank text becomes "0..99999".
bool CheckWarehouseSetText(std::string_view text, std::string& normalised) {
  const std::string t = common::TrimText(text);
  if (t.empty()) {
    normalised = "0..99999";
    return true;
  }
  // Items separated by commas: a number or a range "from..to".
  size_t at = 0;
  // The "<=" gives a comma at the end one more, empty item, which is refused: for "1," the first
  // pass leaves at = 2, equal to the size, and the loop runs again.
  while (at <= t.size()) {
    size_t end = t.find(',', at);
    if (end == std::string::npos) end = t.size();
    const std::string item = common::TrimText(std::string_view(t).substr(at, end - at));
    const size_t dots = item.find("..");
    auto number = [](const std::string& s, long& v) {
      // Nine digits at most fit even a 32-bit long, so std::stol cannot throw.
      if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
      v = std::stol(s);
      return true;
    };
    long from = 0, to = 0;
    if (dots == std::string::npos) {
      if (!number(item, from)) return false;
    } else {
      // The split is at the first "..", so "1..2..3" leaves "2..3" as the upper bound, which fails
      // the digit test.
      if (!number(common::TrimText(item.substr(0, dots)), from) ||
          !number(common::TrimText(item.substr(dots + 2)), to) || from > to)
        return false;
    }
    at = end + 1;
  }
  normalised = t;
  return true;
}

void RunUsersList() {
  TAccessFileState& fs = AccessFileState();
  recfile::TRecordFile* t = fs.AccessFile;
  if (t == nullptr) return;
  gList = TUsersListState{};
  t->AfterMark = UsersAfterMark;
  t->MarkTest = UsersMarkTest;
  t->ListPageHeader = UsersPageHeader;
  t->ListPrintRecord = UsersPrintRecord;
  t->PrepareForm = LoadForm;
  t->Refresh = [] { gList.marked = 0; };
  t->WindowHeight = 0;
  t->Colours = ui::ColorSets().BrowseColors;
  const ui::TNewRecordProc newRecord = [t] { NewUser(t); };
  // The scope object lives until this function returns, so AccessUserSaved runs for Current after
  // saves made anywhere in the loop.
  THookScope<bool(recfile::TRecordFile*)> saved(ui::AfterSaveHook, [](recfile::TRecordFile*) {
    AccessUserSaved(AccessFileState().Current);
    return true;
  });
  ui::BrowseLoop(
      t, false, BuildUsersForm, 20, 6, 60, 16, K(" Přístupová práva "_kam),
      [t](ui::TBrowseRow& row, int, uint8_t* buffer, uint16_t) {
        if (row.record == -1) {  // held by another station: its image was not read
          ui::FormatBrowseRowText(row, "", nullptr);
          return;
        }
        TAccessUser u;
        std::memcpy(&u, buffer, sizeof u);
        row.text = AccessUserRowText(u, Order(t));
      },
      [t](ui::TBrowseRow& row, int index, int rowNumber, int firstRow, bool isCurrent, int16_t& offset) {
        ui::DrawBrowseRow(t, AccessUserListHeader(Order(t)), row, index, rowNumber, firstRow, isCurrent, offset);
      },
      [t](int32_t record) {
        // The record under the cursor goes into the current buffer and the form.
        if (record <= 0) return;
        TAccessUser u{};
        // The record is read into a local copy, so a failed read leaves Current and the form on
        // the user shown before; the engine's status is reset and the list goes on.
        if (!recfile::ReadRecordAt(t, Bytes(u), record)) {
          recfile::ResetEngineStatus();
          return;
        }
        AccessFileState().Current = u;
        LoadForm(nullptr, Bytes(u));
        RedrawForm(t);
      },
      [](recfile::TRecordFile* table) { DrawMarked(table); },
      [](ui::TEntryScreen& s, recfile::TRecordFile* table, bool) {
        gList.search = {};
        if (Order(table) == 1) {
          ui::SetDefaultMasked(true);
          ui::AddStringField(s, " Heslo : ", 2, 4, "999999", 2, 15, 6, 0, nullptr, gList.search.code);
          ui::SetDefaultMasked(false);
        } else {
          ui::AddStringField(s, K(" Jméno : "_kam), 2, 4, std::string(25, 'X'), 2, 15, 25, 0, nullptr,
                             gList.search.name);
        }
      },
      [](std::string& key, int, recfile::TRecordFile* table) {
        TAccessUser probe{};
        if (Order(table) == 1) {
          // No key finds a code: the user who has it is looked up, and the
          // search goes to his key.
          const TAccessUser keep = AccessFileState().Current;
          // FindAccessUser leaves the user it finds in Current, which still belongs to the list,
          // hence the copy before and the restoring after. When nobody has the code, the key is
          // built from a blank record.
          if (FindAccessUser(gList.search.code)) probe = AccessFileState().Current;
          AccessFileState().Current = keep;
        } else {
          probe.Name = gList.search.name.substr(0, 25);
          NormaliseAccessUser(probe);
        }
        AccessKeyBuilder(key, reinterpret_cast<const uint8_t*>(&probe), Order(table));
      },
      nullptr, newRecord, UsersSort, Bytes(fs.Browse), Bytes(fs.Current));
  MessageLineHook("");
  gList.marked = 0;
  // The hooks are cleared only while Magic still marks the file as open when the loop has ended.
  if (t->Magic == recfile::RecordFileOpenMagic) {
    t->AfterMark = nullptr;
    t->MarkTest = nullptr;
    t->PrepareForm = nullptr;
    t->Refresh = nullptr;
  }
}

}  // namespace orb::shell
