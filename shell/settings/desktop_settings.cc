/*
 * Runs the desktop dialog as two nested loops over one shared state record. The inner loop, in
 * DesktopDialog, shows the screen through a hook and passes the pressed button to DesktopButton,
 * whose handlers write straight into the installation record or the selected theme. A handler that
 * answers true ends that loop; RunDesktopSettings then applies confirmed quick choices, redraws
 * the main menu and starts the dialog again while reopenSwitch is set. The button to come back to,
 * and whether to press it, travels between the runs in reopen.
 */
#include "shell/settings/desktop_settings.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "shell/main/dispatcher.h"
#include "shell/main/main_loop.h"
#include "shell/settings/settings_screens.h"
#include "records/shell/services.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "ui/kit/keyboard.h"
#include "ui/kit/programs.h"

namespace orb::shell {
namespace {

std::string K(std::string_view s) { return std::string(s); }
TInstallationRecord& R() { return InstallationRecord(); }

TChoiceItem Item(std::string text, int value, bool gap = false) {
  TChoiceItem i;
  i.text = std::move(text);
  i.value = value;
  i.gapAfter = gap;
  return i;
}

// The menu works on an int copy, so leaving it without a choice keeps the field as it was; a
// confirmed value is cut to one byte.
bool Choose(TChoiceMenu menu, uint8_t& field) {
  int v = field;
  if (!RunChoiceMenu(std::move(menu), v)) return false;
  field = uint8_t(v);
  return true;
}

// Ends the dialog to reopen it (on the button, pressing it when asked).
bool Reopen(int button, bool press) {
  TDesktopDialogState& s = DesktopDialogState();
  // The sign carries the press: for dbFill (204) a pressed reopen stores 204, a plain one -204,
  // and DesktopDialog takes it apart again.
  s.reopen = press ? button : -button;
  s.reopenSwitch = true;
  ApplyColourTheme();
  return true;
}

bool Scheme(int button, std::string_view title, uint8_t& field) {
  if (!ColourSchemeChoice(field, title)) return false;
  return Reopen(button, true);
}

}  // namespace

TDesktopDialogState& DesktopDialogState() {
  static TDesktopDialogState s;
  return s;
}

void ResetDesktopDialog() {
  DesktopDialogState() = TDesktopDialogState{};
  DesktopScreenHook.Reset();
  DesktopSaveDialogHook.Reset();
  QuickWindowsDialogHook.Reset();
  WindowFramesDialogHook.Reset();
  ColourEditorHook.Reset();
}

THook<int(int, bool)> DesktopScreenHook(DesktopScreen);
THook<bool(std::string&)> DesktopSaveDialogHook(DesktopSaveDialog);
THook<bool(std::array<bool, kQuickWindowsChoices>&)> QuickWindowsDialogHook(QuickWindowsDialog);
THook<bool(TColourTheme&)> WindowFramesDialogHook(WindowFramesDialog);
THook<bool(uint8_t&)> ColourEditorHook([](uint8_t& attribute) { return ui::ChooseColor(5, 5, attribute); });

TColourTheme& EditedTheme() {
  int n = R().ColourThemeNumber;
  // The record counts themes from 1 and the array from 0: number 3 gives themes[2]. A number out
  // of range edits theme 1, while the record itself stays as it is.
  if (n < 1 || n > kThemeCount) n = 1;
  return DesktopThemes().themes[n - 1];
}

TChoiceMenu DesktopFillMenu() {
  TChoiceMenu m;
  m.title = "Znak";
  m.column = 10;
  m.row = 10;
  m.items.push_back(Item("1. [" + std::string(10, ' ') + "] ", 0));
  // The label shows value + 1, and the sample is built from the character codes 176 to 178; the
  // stored value 0 stands for blanks.
  for (int i = 1; i <= 3; ++i)
    m.items.push_back(Item(std::to_string(i + 1) + ". [" + std::string(10, char(175 + i)) + "] ", i));
  return m;
}

TChoiceMenu NoteBorderMenu() {
  TChoiceMenu m;
  m.title = K("Rámeček pro lístek"_kam);
  m.column = 10;
  m.row = 10;
  const std::string line = "\xc4\xc4";
  const std::string texts[] = {K("1.       Žádný ... "_kam),
                               K("2.       Široký - dvě barvy "_kam),
                               K("3.       Široký - barva 1"_kam),
                               K("4.       Široký - barva 2"_kam),
                               "5.  " + line + K("   Úzký   - dvě barvy "_kam),
                               "6.  " + line + K("   Úzký   - barva 1"_kam),
                               "7.  " + line + K("   Úzký   - barva 2"_kam)};
  for (int i = 0; i < 7; ++i) m.items.push_back(Item(texts[i], i + 1, true));
  return m;
}

TChoiceMenu ThemeMenu() {
  TChoiceMenu m;
  m.title = "Motiv";
  m.column = 27;
  m.row = 8;
  for (int t = 1; t <= kThemeCount; ++t)
    m.items.push_back(
        Item(std::to_string(t) + ". " + DesktopThemes().themes[t - 1].NazevMotivu.str(), t, t == 1 || t == 8));
  return m;
}

// Cuts to eight characters first, then at the first dot, so "MY THEME.INI" keeps "MY THEME" and
// becomes "MY_THEME.INI". Trailing blanks go before the replacement, otherwise they would turn
// into underscores: "A B .X" gives "A_B.INI".
std::string DesktopSaveName(std::string_view typed) {
  std::string stem(typed.substr(0, std::min<size_t>(typed.size(), 8)));
  const size_t dot = stem.find('.');
  if (dot != std::string::npos) stem.resize(dot);
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  std::replace(stem.begin(), stem.end(), ' ', '_');
  return stem + ".INI";
}

// The handlers chain with &&: Reopen runs only after a confirmed choice, and a cancelled one
// answers false, which leaves the dialog open on the same button.
bool DesktopButton(int button) {
  TColourTheme& t = EditedTheme();
  TDesktopDialogState& s = DesktopDialogState();
  switch (button) {
    case dbTheme: return Choose(ThemeMenu(), R().ColourThemeNumber) && Reopen(button, true);
    case dbDefaults:
      ui::RestoreStandardPalette();
      R().ColourThemeNumber = 1;
      ResetDesktopThemes();
      return Reopen(button, false);
    case dbApply: return Reopen(button, false);
    case dbLoad: {
      // The theme files of the working folder, where "Ulož" writes them; the
      // picker gives the chosen file with its folder, the record keeps its
      // name (12 characters).
      std::string name = R().DesktopFileName.str();
      if (!ui::PickFileHook(GetWorkingFolder() + "F_D*.INI", name)) return false;
      R().DesktopFileName = FileNamePart(name).substr(0, 12);
      LoadDesktopThemes(name);
      return Reopen(button, false);
    }
    case dbSave: {
      std::string name = R().DesktopFileName.str();
      if (DesktopSaveDialogHook(name)) {
        // The theme files belong to the working folder, as the desktop file
        // does, whatever the current folder of the process.
        R().DesktopFileName = DesktopSaveName(name);
        SaveDesktopThemes(GetWorkingFolder() + R().DesktopFileName.str());
      }
      // Saving changes nothing on the screen, so the dialog goes on without being reopened,
      // whether or not a name was confirmed.
      return false;
    }
    case dbWindows: {
      s.quick.fill(true);  // all ticked each time the dialog opens
      if (!QuickWindowsDialogHook(s.quick)) return false;
      // The choices are not applied here: RunDesktopSettings does it once the dialog has closed,
      // and the flag tells it that they were confirmed.
      s.quickConfirmed = true;
      return Reopen(button, false);
    }
    case dbNote: return Scheme(button, K("Lístek"_kam), t.Paleta_Listek);
    case dbNoteBorder: return Choose(NoteBorderMenu(), t.Okraje_Listek) && Reopen(button, true);
    case dbFrames: return WindowFramesDialogHook(t) && Reopen(button, false);
    case dbMenu: return Scheme(button, "Menu", t.Paleta_HlMenu);
    case dbMemo: return Scheme(button, "Editor", t.Paleta_MemoEd);
    case dbReports: return Scheme(button, "Sestavy", t.Paleta_Sestav);
    case dbColour: return ColourEditorHook(t.PlochaBarva) && Reopen(button, true);
    case dbFill: return Choose(DesktopFillMenu(), t.Plocha_Znaky) && Reopen(button, true);
    case dbDialogs: return Scheme(button, "Dialogy", t.Paleta_DialEd);
    case dbSlider: return Scheme(button, "Housenka", t.Paleta_SlidEd);
    case dbDocLists: return Scheme(button, "Seznamy", t.Paleta_SezDok);
    case dbDocForms: return Scheme(button, K("Formuláře"_kam), t.Paleta_FrmDok);
    case dbLists: return Scheme(button, "Seznamy", t.Paleta_Seznam);
    case dbForms: return Scheme(button, K("Formuláře"_kam), t.Paleta_Formul);
    default: return false;
  }
}

bool DesktopDialog() {
  TDesktopDialogState& s = DesktopDialogState();
  int start = s.reopen < 0 ? -s.reopen : s.reopen;
  bool press = s.reopen > 0;
  s.reopenSwitch = false;
  for (;;) {
    const int button = DesktopScreenHook(start, press);
    // The press holds for the first showing alone; if it stayed on, leaving the choice with Esc
    // would open it again at once and the user could not get out.
    press = false;
    if (button == dbOk) return true;
    if (button == dbBack || button <= 0) return false;
    if (DesktopButton(button)) return true;
    start = button;  // the choice was left with Esc: the dialog stays open
  }
}

void ApplyQuickWindowsSettings() {
  const auto& q = DesktopDialogState().quick;
  TInstallationRecord& r = R();
  // 0, 1: the console window's size and palette belong to the Windows console.
  if (q[2]) ui::RestoreStandardPalette();
  if (q[3]) {
    // The screen takes the console window's size at once.
    r.InsVideoMode = 13;
    ApplyConfiguredTextMode();
  }
  if (q[4]) {
    r.CrtVystKod = 2;
    r.InsUseSpecChar = 0;
    common::CodePageSettings().screen = common::cpLatin2;
  }
  if (q[5]) {
    r.KeyRepeatRate = 5;
    // -1 becomes 255 in the byte, while the call below gets it as a plain -1.
    r.KeyRepeatDelay = uint8_t(-1);
    ui::SetTypematicRate(5, -1);
  }
  if (q[6]) r.ZakazSignalizace = 1;
}

void RunDesktopSettings() {
  TDesktopDialogState& s = DesktopDialogState();
  for (;;) {
    // Reset on every round, as the dialog may come back several times and an earlier confirmation
    // must not apply the choices again.
    s.quickConfirmed = false;
    if (!DesktopDialog()) break;
    if (s.quickConfirmed) ApplyQuickWindowsSettings();
    RedrawMainMenu();
    RefreshMainMenuHook();
    if (!s.reopenSwitch) break;
  }
  // Kept through the loop to lead the next run to its button, and cleared here so that the next
  // F10 starts without one.
  s.reopen = 0;
}

}  // namespace orb::shell
