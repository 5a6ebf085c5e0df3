/*
 * Shows and changes where printed reports go: three printer outputs and one file output, each with
 * a block of eleven menu commands between 843 and 886. OutputSettingsDialog builds the menu, runs
 * it, hands the chosen number to OutputSettingsCommand and builds the menu again, so names, values
 * and enabled items follow the last change. SlotOf splits a number into slot and offset, and the
 * change lands in the shared installation record, in the printer names of PrintHelper or in the
 * global register. Slots count from 1, the arrays behind them from 0.
 */
#include "shell/settings/print_output_settings.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/install_vars.h"
#include "records/shell/paths.h"
#include "shell/main/main_loop.h"
#include "shell/main/menu_tree.h"
#include "shell/settings/print_helper.h"
#include "records/shell/services.h"
#include "shell/settings/settings_commands.h"
#include "shell/settings/settings_dialogs.h"
#include "shell/settings/settings_render.h"
#include "shell/settings/settings_screens.h"
#include "ui/kit/colors.h"
#include "common/enum_names.h"
#include "common/number_text.h"
#include "common/shell_values.h"

namespace orb::shell {
namespace {

std::string K(std::string_view s) { return std::string(s); }
TInstallationRecord& R() { return InstallationRecord(); }

// The setting editors take a field's byte position in the installation record instead of a
// pointer. Sixteen bits hold it only while the field starts below 65536.
#define OFS(field) uint16_t(offsetof(TInstallationRecord, field))

// The commands of one printer slot (0-based i): base 843 + 11 i.
struct TSlotItem {
  int slot;    // 1..4
  int offset;  // command - slot base
};
// Example: 860 is 17 past 843, so 17 / 11 + 1 gives slot 2 and 17 % 11 gives offset 6. Outside 843
// to 886 the answer is false and s stays unset, so callers test the answer before they read s.
bool SlotOf(uint16_t command, TSlotItem& s) {
  if (command >= 843 && command <= 875) {
    s.slot = (command - 843) / 11 + 1;
    s.offset = (command - 843) % 11;
    return true;
  }
  if (command >= 876 && command <= 886) {
    s.slot = 4;
    s.offset = command - 876;
    return true;
  }
  return false;
}

void ApplyAndSave() {
  ApplyInstallationRecordHook();
  SaveInstallationFilesHook();
}

// The picture repeats one character over the whole length: 24 and 'X' make a picture of 24 X. The
// editor's answer is not passed on, so a caller cannot tell a cancelled edit from a confirmed one.
void EditText(uint16_t command, uint16_t offset, uint8_t length, char pictureChar) {
  TSettingEdit e;
  e.command = command;
  e.kind = sekText;
  e.offset = offset;
  e.length = length;
  e.picture = std::string(length, pictureChar);
  EditSettingHook(e);
}

void ChooseDefinitionFile(int slot) {
  std::string name = R().PrinterSlots[slot - 1].LptDefSoubor.str();
  if (!ChooseFormFileHook(GetPrinterDefFolder() + "*.DFP", name)) return;
  // Only the bare name is kept: LASER.DFP is stored as LASER. Without a dot, find gives npos and
  // substr takes the whole name; the last cut keeps at most 8 characters.
  const std::string leaf = FileNamePart(name);
  const size_t dot = leaf.find('.');
  R().PrinterSlots[slot - 1].LptDefSoubor = leaf.substr(0, dot).substr(0, 8);
}

void EditReportProgram() {
  if (!MayChangeOutsideProgramSetting()) return;
  std::string name = GlobalSettings().ExtPrgSestav;
  if (EditProgramNameDialogHook(name, K("Jméno externího programu"_kam), std::string(45, '!'))) {
    name = common::TrimText(name);
    OpenGlobalRegisterHook();
    WriteGlobalRegisterValueHook("Tisk", "ExtPrgSestav", name);
    CloseGlobalRegisterHook();
    GlobalSettings().ExtPrgSestav = name;
  }
  // This runs after a cancelled dialog too. With no program name the switch falls back to 0, and
  // that disables the name item (885) until item 886 turns the switch on again.
  R().OutPrgOn = common::TrimText(GlobalSettings().ExtPrgSestav).empty() ? 0 : 1;
}

}  // namespace

// Works in two passes, because the texts must be measured before they are padded; blanks added
// earlier would count as text. An item of 20 characters with a value of 8 and a submenu needs 20 +
// 2 + 8 + 1 = 31 columns. FitPullDown turns the measures into left and width.
void FitSettingsMenuItems(ui::TSubMenu& s) {
  int longest = 1, need = 0;
  for (const ui::TMenuItem& it : s.items) {
    longest = std::max(longest, int(it.text.size()));
    const int value = int(SettingValueSuffix(it.command, it.text).size());
    if (value > 0) need = std::max(need, int(it.text.size()) + 2 + value + (it.sub ? 1 : 0));
  }
  FitPullDown(longest, kSettingsValueRoom, need, s.left, s.width);
  for (ui::TMenuItem& it : s.items) {
    PadPullDownItem(it.text, it.sub ? s.width - 1 : s.width);
    if (it.sub) FitSettingsMenuItems(*it.sub);
  }
}

THook<bool(std::string&, std::string_view, std::string_view)> EditProgramNameDialogHook(EditProgramNameDialog);

// The range is tested before the array is read, so slot 4 or 0 answers false instead of indexing
// past the three entries.
bool SlotUsesPrintProgram(int slot) { return slot >= 1 && slot <= 3 && R().PrintOutput1390[slot - 1] != 0; }

std::string PrintOutputName(int slot) {
  if (slot >= 1 && slot <= 3) return SlotUsesPrintProgram(slot) ? std::string("WIN") : "LPT" + std::to_string(slot);
  if (slot == 4) return "SOUBOR";
  return {};
}

std::string PrintOutputDestination(int slot) {
  if (slot == 4) return common::TrimText(R().InsOutFName.str());
  if (slot < 1 || slot > 3) return {};
  if (SlotUsesPrintProgram(slot)) {
    const std::string name = common::TrimText(PrintHelper().WindowsPrinterNames[size_t(slot - 1)]);
    return name.empty() ? std::string("výchozí tiskárna"_kam) : name;
  }
  const std::string port = "LPT" + std::to_string(slot);
  // A queue name wins; the device path is looked up only when the queue is blank.
  const std::string queue = common::TrimText(GlobalText("Tisk", port + "_Fronta"));
  return queue.empty() ? common::TrimText(GlobalText("Tisk", port + "_Zarizeni")) : queue;
}

// The slot is written only after a choice, so callers can pass the record's own field and keep its
// value on a cancel.
bool OutputDeviceDialog(int column, int row, int hintRow, uint8_t& slot) {
  TChoiceMenu m;
  m.title = K("Výstup tisku"_kam);
  m.column = column;
  m.row = row;
  m.hintRow = hintRow;
  for (int s = 1; s <= 3; ++s) {
    TChoiceItem it;
    it.text = std::to_string(s) + ". " + PrintOutputName(s);
    it.value = s;
    it.gapAfter = s == 3;
    m.items.push_back(it);
  }
  TChoiceItem file;
  file.text = "4. SOUBOR";
  file.value = 4;
  m.items.push_back(file);
  int v = slot;
  if (!RunChoiceMenu(m, v)) return false;
  slot = uint8_t(v);
  return true;
}

bool ChoosePrintOutput() {
  if (!OutputDeviceDialog(18, 8, 24, R().VystupSestavy)) return false;
  ApplyAndSave();
  return true;
}

// For a printer slot the switch at offset 9 decides: with the print program on, the code and error
// items (offsets 2 to 7) are off and the printer name (offset 10) is on, otherwise the reverse.
// Numbers outside the slots count as enabled.
bool OutputSettingsItemEnabled(uint16_t command) {
  TSlotItem s;
  if (!SlotOf(command, s)) return true;
  if (s.slot == 4) return s.offset != 9 || R().OutPrgOn != 0;  // 885 "Jméno programu "
  const bool win = SlotUsesPrintProgram(s.slot);
  // "Výstupní kód" with its "Kód" items, and "Reakce na chybu [s]".
  if (s.offset >= 2 && s.offset <= 7) return !win;
  if (s.offset == 10) return win;  // "Jméno"
  return true;
}

// True means the number belongs to this menu, even when the item was refused or its dialog
// cancelled. Offsets 0 and 2 are submenu headings without an action: they are answered with true,
// but nothing is applied or saved.
bool OutputSettingsCommand(uint16_t command) {
  TSlotItem s;
  if (!SlotOf(command, s)) return false;
  if (!OutputSettingsItemEnabled(command)) {
    ReportAccessDenied();
    return true;
  }
  const int i = s.slot - 1;
  TPrinterSlot& slot = R().PrinterSlots[i];
  bool handled = true;
  if (s.slot <= 3) {
    switch (s.offset) {
      case 1: ChooseDefinitionFile(s.slot); break;
      case 3:
      case 4:
      case 5:
      // The four code items store 0 to 3. Example: 859 is slot 2, offset 5, so it stores 2, the
      // item "3. Latin 2".
      case 6: slot.LptVystKod = uint8_t(s.offset - 3); break;
      case 7: {
        TSettingEdit e;
        e.command = command;
        e.kind = sekByte;
        // The position is built from the array's start, whole slots before this one, and the
        // field's place inside a slot.
        e.offset = uint16_t(OFS(PrinterSlots) + i * sizeof(TPrinterSlot) + offsetof(TPrinterSlot, LptReakce));
        e.picture = "99";
        e.min = 1;
        e.max = 99;
        double lo = 0, hi = 0;
        // Bounds known to the record's validation replace 1 to 99; without them that range stands.
        if (InstallVariableBounds(e.offset, lo, hi)) e.min = lo, e.max = hi;
        EditSettingHook(e);
        break;
      }
      // The descriptions lie 25 bytes apart, one length byte and 24 characters, so slot 2 starts
      // 25 bytes after slot 1.
      case 8: EditText(command, uint16_t(OFS(SetupPrnName) + i * 25), 24, 'X'); break;
      case 9: R().PrintOutput1390[i] = R().PrintOutput1390[i] ? 0 : 1; break;
      case 10:
        ChooseWindowsPrinter(PrintHelper().WindowsPrinterNames[size_t(i)]);
        SaveWindowsPrinterNames();
        break;
      default: handled = false; break;
    }
  } else {
    switch (s.offset) {
      case 1: ChooseDefinitionFile(4); break;
      case 3:
      case 4:
      case 5:
      case 6: slot.LptVystKod = uint8_t(s.offset - 3); break;
      case 7: EditText(command, uint16_t(OFS(SetupPrnName) + 3 * 25), 24, 'X'); break;
      case 8: EditText(command, OFS(InsOutFName), 12, '!'); break;
      case 9: EditReportProgram(); break;
      case 10: R().OutPrgOn = R().OutPrgOn ? 0 : 1; break;
      default: handled = false; break;
    }
  }
  if (handled) ApplyAndSave();
  return true;
}

void BuildOutputSettingsMenu(ui::TMenu& m) {
  ui::InitMenu(m, 20, 5, false, true);
  m.root.title = K("Nastavení výstupů tisku"_kam);
  ui::TMenuColors c = ui::ColorSets().MenuColors;
  // A colour set that is still all zeros would leave the menu without usable colours, so it is
  // filled here first.
  bool zero = true;
  for (uint8_t b : c) zero = zero && b == 0;
  if (zero) ui::FillMenuColors(2, c);
  m.colors = c;
  m.itemValue = [](uint32_t command, std::string_view text) { return SettingValueText(text, command); };
  // The same four-item submenu hangs under every slot's output code, so only its first command
  // number differs.
  auto codes = [&](uint16_t first) {
    ui::OpenSubMenu(m, 40, 9, 0, K("Kód"_kam));
    ui::AddMenuItem(m, "1. ASCII", 1, 1, first);
    ui::AddMenuItem(m, K("2. Kamenický"_kam), 2, 1, first + 1);
    ui::AddMenuItem(m, "3. Latin 2", 3, 1, first + 2);
    ui::AddMenuItem(m, "4. Windows", 4, 1, first + 3);
    ui::CloseSubMenu(m);
  };
  for (int s = 1; s <= 3; ++s) {
    const uint16_t b = uint16_t(843 + 11 * (s - 1));
    ui::AddMenuItem(m, std::to_string(s) + ". " + PrintOutputName(s), s, 1, b);
    ui::OpenSubMenu(m, 30, 6 + s, 0, PrintOutputName(s));
    ui::AddMenuItem(m, K("1. Definiční soubor"_kam), 1, 1, b + 1);
    ui::AddMenuItem(m, K("2. Výstupní kód"_kam), 2, 1, b + 2);
    codes(uint16_t(b + 3));
    ui::AddMenuItem(m, K("3. Reakce na chybu [s]"_kam), 3, 1, b + 7);
    ui::AddMenuItem(m, "4. Popis", 4, 1, b + 8, K("Popis zařízení"_kam));
    ui::AddMenuItem(m, K("5. Výstup na WINDOWS tiskárnu"_kam), 5, 1, b + 9,
                    s == 3 ? K("Výstup do souboru, tisk externím programem přes WINDOWS"_kam)
                           : K("Výstup do souboru, tisk externím programem WINDOWS"_kam));
    ui::AddMenuItem(m, K("6. Jméno"_kam), 6, 1, b + 10, K("Jméno tiskárny"_kam));
    ui::CloseSubMenu(m);
  }
  ui::AddMenuItem(m, "4. Soubor", 5, 1, 876);
  ui::OpenSubMenu(m, 30, 10, 0, "SOUBOR");
  ui::AddMenuItem(m, K("1. Definiční soubor"_kam), 1, 1, 877);
  ui::AddMenuItem(m, K("2. Výstupní kód"_kam), 2, 1, 878);
  codes(879);
  ui::AddMenuItem(m, "3. Popis", 3, 1, 883);
  ui::AddMenuItem(m, K("4. Jméno souboru"_kam), 4, 1, 884);
  // The numbers run against the order on the screen here: item 5 carries 886 and item 6 carries
  // 885. OutputSettingsCommand goes by the number, not by the position.
  ui::AddMenuItem(m, K("5. Používat externí program "_kam), 5, 1, 886,
                  K("Volat po uložení sestavy do souboru externí program?"_kam));
  ui::AddMenuItem(m, K("6. Jméno programu "_kam), 6, 1, 885, K("Jméno externího programu"_kam));
  ui::CloseSubMenu(m);
  // Fitting waits until all items are in, since the widest one sets the width of its box.
  FitSettingsMenuItems(m.root);
  for (uint16_t command = 843; command <= 886; ++command)
    ui::SetMenuItemEnabled(m, command, OutputSettingsItemEnabled(command));
}

namespace {
// The item the menu comes back at: the chosen one, but a code closes its
// "Kód" submenu and the menu stands on "2. Výstupní kód" of its slot.
uint32_t ReturnPosition(uint32_t command) {
  // Example for a printer: 859 has offset 5, so the menu returns to 859 - 5 + 2 = 856, the output
  // code of slot 2.
  if (command >= 879 && command <= 882) return 878;
  if (command >= 843 && command <= 875) {
    const uint32_t offset = (command - 843) % 11;
    if (offset >= 3 && offset <= 6) return command - offset + 2;
  }
  return command;
}
}  // namespace

void OutputSettingsDialog() {
  ui::TMenu m;
  uint32_t position = 0;
  for (;;) {
    // Built anew each round, because a switch to the print program changes the slot's name from
    // LPT to WIN and enables other items.
    BuildOutputSettingsMenu(m);
    if (position) ui::SetMenuPosition(m, position);
    uint8_t exit = 0;
    const uint32_t command = ui::RunMenu(m, exit);
    if (command == 0) return;
    position = ReturnPosition(command);
    OutputSettingsCommand(uint16_t(command));
  }
}

void RegisterPrintOutputSettings() {
  common::WindowsPrinterHook.Set([](int printer) { return SlotUsesPrintProgram(printer); });
}

}  // namespace orb::shell
