/*
 * Shows the user menu as a list with an entry form, and starts the command chosen from it. The
 * form edits gForm: LoadForm fills it from a record, and the form's postEdit step writes it back
 * into UserMenu().Record. BrowseUserMenu sets up the callbacks that tie list, form and file
 * together. QuickStartFromUserMenu opens the file if needed, positions it, runs the list in select
 * mode and passes the chosen command through the rights check to the dispatcher.
 */
#include "service/screens/user_menu_screen.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/count_text.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "shell/main/dispatcher.h"
#include "shell/main/main_loop.h"
#include "shell/main/menu_tree.h"
#include "shell/users/access_rights.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_menu.h"
#include "ui/lists/record_form.h"

namespace orb::service {

namespace {

using codelists::Cut;
using codelists::Pad;

// The file engine and the list work on plain bytes. Raw and Of switch between the two views
// without copying, so a pointer given to Of must lead to a whole record.
uint8_t* Raw(TUserMenuRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TUserMenuRecord& Of(const uint8_t* p) { return *reinterpret_cast<const TUserMenuRecord*>(p); }

// A missing file or a key out of range counts as key 2, so callers get a usable key number in
// every case.
int Key(const recfile::TRecordFile* f) {
  return f != nullptr && f->CurrentKey >= 1 && f->CurrentKey <= kUserMenuKeyCount ? f->CurrentKey : 2;
}

struct TUserMenuForm {
  uint16_t command = 0;
  std::string description;
  int32_t date = 0, time = 0, count = 0;
};
// The fields of the form are bound to these variables, so they have to outlive the screen made in
// OpenForm.
TUserMenuForm gForm;

void LoadForm(const TUserMenuRecord& r) {
  gForm.command = r.Akce;
  gForm.description = r.Popis.str();
  gForm.date = r.Datum;
  gForm.time = r.Cas;
  gForm.count = r.Pocet;
}

// A command of a menu item that starts a command (not a submenu, not
// disabled).
const ui::TMenuItem* CommandItem(uint16_t command) {
  if (command == 0) return nullptr;
  const ui::TMenuItem* it = ui::FindMenuItem(shell::MainMenu(), command);
  if (it == nullptr || it->sub != nullptr || !it->enabled) return nullptr;
  return it;
}

}  // namespace

// The field's text is checked (the form's variable takes it only after the
// check). The tree's chosen row gives the command number plus 1.
bool ValidateUserMenuCommand(ui::TEntryField& field, uint8_t& code, std::string& message) {
  const std::string typed = common::TrimText(field.text);
  // Text without a leading number gives 0, which like a number above 600 leads to the menu tree.
  const long number = typed.empty() ? 0 : std::strtol(typed.c_str(), nullptr, 10);
  if (number > 0 && number <= 600 && CommandItem(uint16_t(number)) != nullptr) return true;
  // The tree is the editor of access rights, borrowed for choosing. It needs an array of rights,
  // but this one is dropped afterwards; the answer comes back in position.
  std::vector<uint8_t> rights(shell::kUserRightsBytes, 0);
  // The tree's rows are one ahead of the commands: 42 typed opens it on row 43, and row 43 chosen
  // gives 42 back. Without a usable number it opens on row 1, which stands for command 0 and is
  // refused below.
  uint16_t position = number > 0 && number <= 600 ? uint16_t(number + 1) : 1;
  shell::EditAccessRights(shell::MainMenuItems(), rights.data(), " MENU ", 1, position);
  const int chosen = int(position) - 1;
  if (chosen >= 1 && chosen <= 600 && CommandItem(uint16_t(chosen)) != nullptr) {
    // The number is formatted with the field's own picture, because the check replaces the text
    // and not the variable.
    field.text = ui::FormatNumberByPicture(field.picture, std::to_string(chosen), field.options);
    return true;
  }
  code = 1;
  message = std::string("Číslo položky nabídky"_kam);
  return false;
}

namespace {

// Edited as a dialog over the list: the list shows no form below it.
void OpenForm(recfile::TRecordFile* table, bool belowList) {
  // The form is made once for a table; a later call finds table->Form set and leaves it.
  if (belowList || table->Form != nullptr) return;
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 15, 8, 65, 15, " Akce ", ui::ColorSets().DialogColors, 1);
  // The default holds for fields added after it, so it is switched back at once and only the
  // command is required.
  ui::SetDefaultRequired(true);
  ui::AddWordField(*s, "  Akce : ", 1, 1, "###", 1, 10, 0, 1, 600, gForm.command);
  ui::SetDefaultRequired(false);
  ui::FieldByNumber(*s, 0)->validate = ValidateUserMenuCommand;
  ui::AddStringField(*s, " Popis : ", 2, 1, std::string(50, 'X'), 2, 10, 35, 0, nullptr, gForm.description);
  ui::AddDateField(*s, " Datum : ", 3, 1, common::LongDatePicture(), 3, 10, 0, 0, common::DateUpperLimit(), gForm.date);
  ui::AddTimeField(*s, "   Čas : "_kam, 4, 1, "hh:mm:ss", 4, 10, 0, 0, 0, gForm.time);
  ui::AddLongIntField(*s, " Počet : "_kam, 5, 1, "######", 5, 10, 0, 0, 999999, gForm.count);
  s->preEdit = [](ui::TEntryScreen& sc) {
    static constexpr std::string_view hints[] = {"Číslo položky nabídky"_kam, "Popis nabídky"_kam, "Datum použití"_kam,
                                                 "Čas"_kam, "Počet spuštění této nabídky"_kam};
    // Fields are numbered from 0 in the order they were added, so the hints must stay in that
    // order.
    if (sc.current != nullptr && sc.current->number < 5) codelists::ShowListFieldHint(sc, hints[sc.current->number]);
  };
  s->postEdit = [](ui::TEntryScreen& sc) {
    // Taken before CompleteListField runs and captured by value, so the step below knows which
    // field was left even if the current one changes.
    const int changed = sc.current != nullptr ? sc.current->number : -1;
    codelists::CompleteListField(sc, [changed] {
      TUserMenuRecord& r = UserMenu().Record;
      // r.Akce still holds the old command here; the comparison has to come before it is
      // overwritten. A new command brings the menu item's text as description, and a later edit of
      // the description alone is kept.
      if (changed == 0 && gForm.command != r.Akce)
        if (const ui::TMenuItem* it = CommandItem(gForm.command)) gForm.description = common::TrimText(it->text);
      r.Akce = gForm.command;
      // The record's text is filled to exactly 50 characters: a longer one is cut, a shorter one
      // padded with spaces.
      r.Popis = Pad(Cut(gForm.description, 50), 50);
      r.Datum = gForm.date;
      r.Cas = gForm.time;
      r.Pocet = gForm.count;
      // Reads the record back, so the form shows what was really stored.
      LoadForm(r);
    });
  };
  table->Form = s;
  // gForm must hold the record before the screen is drawn from it.
  LoadForm(UserMenu().Record);
  ui::DrawEntryScreen(*s);
}

}  // namespace

// The columns fit UserMenuHeader: after two spaces and 50 characters of description the date
// starts at offset 53, the time at 62, the code at 71 and the count at 75. A change of one width
// has to be made in both.
std::string UserMenuRow(const TUserMenuRecord& r) {
  char tail[48];
  std::snprintf(tail, sizeof tail, " %3u %6d", unsigned(r.Akce), int(r.Pocet));
  return "  " + Pad(r.Popis.view(), 50) + " " + common::DateToText("dd.mm.rr", r.Datum) + " " +
         common::TimeToText("hh:mm:ss", r.Cas) + tail;
}

std::string UserMenuHeader(int key) {
  static constexpr std::string_view orders[] = {"čísla akce"_kam, "času použití"_kam, "četnosti použití"_kam,
                                                "názvu akce"_kam};
  // Key 2 gives orders[1], the time of use; the mask keeps the index within the four texts for
  // other values too.
  const std::string head = std::string("  AKCE - tříděno podle <"_kam) + std::string(orders[(key - 1) & 3]) + ">";
  return Pad(head, 52) + std::string(" Datum    Čas      Kód Pořadí"_kam);
}

bool BrowseUserMenu(recfile::TRecordFile* file, bool selectMode) {
  TUserMenuState& s = UserMenu();
  // A file that is not open answers true, which QuickStartFromUserMenu takes as nothing chosen.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  // The old value is put back at the end, not false, so a caller that had already suppressed the
  // check keeps it so.
  const bool kept = shell::DiaryCheckSuppressed();
  shell::DiaryCheckSuppressed() = true;
  file->PrepareForm = [](void*, uint8_t* record) { LoadForm(Of(record)); };
  file->ListPageHeader = [] { common::PrintPageHeader("Akce programu", "", "", 96); };
  file->ListPrintRecord = [](recfile::TRecordFile*, const uint8_t* record) {
    common::WriteReportLine(UserMenuRow(Of(record)));
    return true;
  };
  s.MarkCount = 0;
  codelists::TListBrowse b;
  b.form = OpenForm;
  b.left = 15, b.top = 2, b.right = 79, b.bottom = 19;
  b.rowText = [](const uint8_t* r, int) { return UserMenuRow(Of(r)); };
  b.heading = [](int order) { return UserMenuHeader(order); };
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(UserMenu().File, Raw(UserMenu().Record), number,
                                     [](ui::TEntryScreen&) { LoadForm(UserMenu().Record); });
  };
  b.newRecord = NewUserMenuRecord;
  b.sort = [](recfile::TRecordFile* table) {
    // Steps to the next order and from the last back to 1. The key text is then rebuilt from the
    // current record under the new key, so CurrentKey has to change first.
    table->CurrentKey = uint16_t(Key(table) % kUserMenuKeyCount + 1);
    BuildUserMenuKey(table->CurrentKeyText, Raw(UserMenu().Record), table->CurrentKey);
  };
  b.markCount = &s.MarkCount;
  b.frameText = common::BracketedCountText;
  const bool result = codelists::BrowseCodeList(file, selectMode, b, Raw(s.Saved), Raw(s.Record));
  shell::DiaryCheckSuppressed() = kept;
  return result;
}

void PositionUserMenu() {
  TUserMenuState& s = UserMenu();
  if (!IsUserMenuFileOpen()) return;
  recfile::TRecordFile* f = s.File;
  const int index = Key(f);
  std::string key;
  int32_t number = 0;
  // After the position is cleared, NextKeyEntry gives the first entry of the order.
  recfile::ClearKeyPosition(f, index);
  bool found = recfile::NextKeyEntry(f, key, number, index);
  if (found && index == 2) {
    std::string second = key;
    int32_t secondNumber = 0;
    // With a single entry in the file the first one stays.
    if (recfile::NextKeyEntry(f, second, secondNumber, index)) key = second, number = secondNumber;
  }
  // Running past the last entry sets the engine's status, which must not be left for the next file
  // operation.
  recfile::ResetEngineStatus();
  // An empty index leaves the file's position as it was.
  if (found) {
    f->CurrentKeyText = key;
    f->CurrentRecord = number;
  }
}

bool QuickStartFromUserMenu() {
  if (!IsUserMenuFileOpen()) OpenUserMenuFile();
  PositionUserMenu();
  // The key is put in before the list opens, so the list finds it waiting.
  if (platform::KeyboardFlags() & 0x07) platform::StuffKey(0x1C0D);
  recfile::TRecordFile* f = UserMenu().File;
  if (BrowseUserMenu(f, true)) return false;
  const uint16_t command = UserMenu().Record.Akce;
  if (command == 0) return false;
  // The user's rights hold here as in the menu the command comes from.
  if (shell::RefuseMenuCommand(command)) return false;
  // The dispatcher counts the start as it counts every menu command.
  shell::RedrawMainMenu();
  shell::CommandDispatcher(command);
  return true;
}

}  // namespace orb::service
