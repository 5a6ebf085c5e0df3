#include "shell/settings/settings_screens.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "common/document_services.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "recfile/marks.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/text_modes.h"
#include "ui/tools/help_viewer.h"

namespace orb::shell {
namespace {

// A button of a screen: its text, command, column and row.
struct TScreenButton {
  std::string_view text;
  uint8_t command;
  int column, row;
};

// The buttons of the desktop dialog's screen in their field order; a row's
// buttons that follow one another stand where AddDialogButton puts them.
const TScreenButton kDesktopButtons[] = {
    {"Použít"_kam, dbApply, 3, 6},
    {" Okna ", dbFrames, 0, 6},
    {"  Dialogy  ", dbDialogs, 38, 6},
    {"Housenka ", dbSlider, 0, 6},
    {"Lístek"_kam, dbNote, 3, 8},
    {"Rámek "_kam, dbNoteBorder, 0, 8},
    {"Barva ", dbColour, 3, 10},
    {" Znak ", dbFill, 0, 10},
    {"  Seznamy  ", dbLists, 38, 10},
    {"Formuláře"_kam, dbForms, 0, 10},
    {"Menu", dbMenu, 3, 15},
    {"Memo", dbMemo, 0, 15},
    {"Sestavy", dbReports, 0, 15},
    {"  Seznamy  ", dbDocLists, 38, 15},
    {"Formuláře"_kam, dbDocForms, 0, 15},
};
// The button bar: "OK ", "Motiv", "Výchozí", "Načti", "Ulož", "Win", "Zpět".
const std::pair<std::string_view, uint8_t> kDesktopBar[] = {
    {"OK ", dbOk},        {"Motiv", dbTheme}, {"Výchozí"_kam, dbDefaults}, {"Načti"_kam, dbLoad},
    {"Ulož"_kam, dbSave}, {"Win", dbWindows}, {"Zpět"_kam, dbBack},
};
// The theme name and the four switches come before the buttons.
constexpr int kDesktopFirstButtonField = 5;
constexpr int kDesktopScreenButtons = int(std::size(kDesktopButtons));

// A frame of the desktop dialog, in columns and rows of the dialog's area.
struct TGroupFrame {
  int left, top, right, bottom;
  std::string_view title;
};
const TGroupFrame kDesktopFrames[] = {
    {1, 1, 35, 12, "Plocha"},
    {36, 8, 70, 12, "Číselníky - paleta"_kam},
    {1, 13, 35, 17, "Palety"},
    {36, 13, 70, 17, "Doklady - paleta"_kam},
};

void DrawDesktopFrames(const ui::TEntryScreen& s) {
  const ui::TDialogColors& c = ui::ColorSets().DialogColors;
  for (const TGroupFrame& f : kDesktopFrames)
    ui::DrawFrame(s.windowLeft + f.left, s.windowTop + f.top, s.windowLeft + f.right, s.windowTop + f.bottom,
                  ui::kSingleFrame, c[0], c[0], " " + std::string(f.title) + " ");
}

bool Flag(uint8_t b) { return b != 0; }

// Runs a dialog whose buttons other than "OK" (1) and "Zpět" (3) end it:
// the command of the button pressed, 0 for none.
struct TPressedButton {
  uint8_t command = 0;
  ui::TDialogButtonProc Proc() {
    return [this](ui::TEntryScreen&, uint8_t c, int&) {
      command = c;
      ui::LastEntryCommand() = 63;
    };
  }
};

// The start field of a dialog for one run, put back afterwards.
class TStartField {
 public:
  TStartField() : saved_(ui::DialogState().DialogStartField) {}
  ~TStartField() { ui::DialogState().DialogStartField = saved_; }
  TStartField(const TStartField&) = delete;
  TStartField& operator=(const TStartField&) = delete;

 private:
  int16_t saved_;
};

constexpr std::string_view kSaveNamePrefix = "F_D";

// A bar of the confirming button (1) and "Zpět" (3).
ui::TButtonBar ConfirmBackBar(std::string_view confirm) {
  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  ui::AddButton(bar, count, confirm, 1);
  ui::AddButton(bar, count, "Zpět"_kam, 3);
  return bar;
}

}  // namespace

int DesktopFieldOfButton(int button) {
  for (int i = 0; i < kDesktopScreenButtons; ++i)
    if (kDesktopButtons[i].command == button) return kDesktopFirstButtonField + i;
  for (int i = 0; i < int(std::size(kDesktopBar)); ++i)
    if (kDesktopBar[i].second == button) return kDesktopFirstButtonField + kDesktopScreenButtons + i;
  return -1;
}

int DesktopScreen(int startField, bool press) {
  TColourTheme& t = EditedTheme();
  std::string name = t.NazevMotivu.str();
  bool yearShown = Flag(t.Plocha_RokVer), sharedPalette = Flag(t.Banka_StBarvy), marked = Flag(t.Okno_Odliseni),
       userName = Flag(t.Okno_JmenoUziv);
  TPressedButton pressed;
  TStartField keep;
  const int startNumber = startField > 0 ? DesktopFieldOfButton(startField) : -1;
  ui::DialogState().DialogStartField = int16_t(startNumber);
  if (press && startNumber >= 0) platform::StuffKey(platform::kKeyEnter);

  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  for (const auto& [text, command] : kDesktopBar) ui::AddButton(bar, count, text, command);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::DialogState().DialogButtonHook = pressed.Proc();
    ui::AddStringField(s, "", 0, 0, std::string(20, 'X'), 1, 38, 20, 0, nullptr, name);
    int c = 3, r = 2;
    ui::AddCheckBoxField(s, "Rok vydání verze"_kam, c, r, yearShown);
    ui::AddCheckBoxField(s, "Doklady - společná paleta"_kam, c, r, sharedPalette);
    ui::AddCheckBoxField(s, "Barevné odlišení vstupů"_kam, c, r, marked);
    c = 38, r = 4;
    ui::AddCheckBoxField(s, "Jméno uživatele (dialogy)"_kam, c, r, userName);
    int at = 3, on = 0;
    for (const TScreenButton& b : kDesktopButtons) {
      if (b.column != 0) at = b.column;
      on = b.row;
      ui::AddDialogButton(s, b.text, b.command, at, on);
    }
    s.preEdit = [](ui::TEntryScreen& sc) { DrawDesktopFrames(sc); };
    column = 3;
    row = 17;
  };
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 76, 20,
                                      "Motiv (" + std::to_string(InstallationRecord().ColourThemeNumber) + ")");
  // The fields edit the theme in place, whichever way the screen ended.
  t.NazevMotivu = name.substr(0, std::min<size_t>(name.size(), 20));
  t.Plocha_RokVer = yearShown;
  t.Banka_StBarvy = sharedPalette;
  t.Okno_Odliseni = marked;
  t.Okno_JmenoUziv = userName;
  if (pressed.command != 0) return pressed.command;
  return accepted ? int(dbOk) : int(dbBack);
}

bool DesktopSaveDialog(std::string& name) {
  std::string stem = name.substr(0, std::min(name.find('.'), name.size()));
  if (stem.compare(0, kSaveNamePrefix.size(), kSaveNamePrefix) == 0) stem.erase(0, kSaveNamePrefix.size());
  std::string typed = stem.substr(0, std::min<size_t>(stem.size(), 5));
  TPressedButton pressed;
  TStartField keep;
  ui::DialogState().DialogStartField = 0;
  ui::TButtonBar none;
  auto setup = [&](ui::TEntryScreen& s, void*, int&, int& row) {
    ui::DialogState().DialogButtonHook = pressed.Proc();
    ui::AddStringField(s, "Jméno souboru"_kam, 2, 2, "!!!!!", 2, 20, 5, 0, nullptr, typed);
    int column = 17, r = 5;
    // Any command but "OK" and "Zpět": the button ends the dialog through
    // the button procedure, which tells it from the save key.
    ui::AddDialogButton(s, "   OK   ", 4, column, r);
    s.preEdit = [](ui::TEntryScreen& sc) {
      platform::FastWrite(sc.windowLeft + 17, sc.windowTop + 2, kSaveNamePrefix, sc.promptColor);
      platform::FastWrite(sc.windowLeft + 25, sc.windowTop + 2, ".INI", sc.promptColor);
    };
    row = 5;
  };
  ui::RunDialog(nullptr, setup, none, 40, 7, "Nastavení plochy"_kam);
  if (pressed.command != 4) return false;
  name = std::string(kSaveNamePrefix) + typed;
  return true;
}

bool QuickWindowsDialog(std::array<bool, kQuickWindowsChoices>& choices) {
  static const std::string_view kTexts[kQuickWindowsChoices] = {
      "Windows okno (konzola) - maximální velikost"_kam,
      "Windows okno (konzola) - upravit paletu barev"_kam,
      "Obrazovka - standardní paleta barev"_kam,
      "Obrazovka - dědí okno systému"_kam,
      "Obrazovka - znaková sada Latin2 "_kam,
      "Maximální rychlost klávesnice"_kam,
      "Vypnout zvukové efekty"_kam,
  };
  std::array<bool, kQuickWindowsChoices> ticked = choices;
  const ui::TButtonBar bar = ConfirmBackBar("Provést nastavení"_kam);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    int c = 3, r = 2;
    for (int i = 0; i < kQuickWindowsChoices; ++i) ui::AddCheckBoxField(s, kTexts[i], c, r, ticked[size_t(i)]);
    column = 3;
    row = r;
  };
  if (!ui::RunDialog(nullptr, setup, bar, 55, 14, "Rychlé nastavení pro Windows"_kam)) return false;
  choices = ticked;
  return true;
}

bool WindowFramesDialog(TColourTheme& theme) {
  bool single = Flag(theme.Okno_Special), inner = Flag(theme.Okno_Vnitrni);
  const ui::TButtonBar bar = ConfirmBackBar("Použít"_kam);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    int c = 3, r = 2;
    ui::AddRadioFalse(s, "Dvojité rámečky"_kam, c, r, single);
    ui::AddRadioTrue(s, "Jednoduché rámečky"_kam, c, r, single);
    c += 4;
    ++r;
    ui::AddRadioTrue(s, "Iluze vnitřní hrany"_kam, c, r, inner);
    ui::AddRadioFalse(s, "Iluze vnější hrany"_kam, c, r, inner);
    // The edge illusion is a matter of single frames only.
    for (int n = 2; n <= 3; ++n) ui::SetFieldProtection(s, n, !single);
    ui::ComputeNavigation(s);
    s.postEdit = [&single](ui::TEntryScreen& sc) {
      ui::ProtectFieldRange(sc, 2, 3, !single);
      ui::DrawEntryScreen(sc);
    };
    column = 3;
    row = r;
  };
  if (!ui::RunDialog(nullptr, setup, bar, 37, 11, "Rámečky okna"_kam)) return false;
  theme.Okno_Special = single;
  theme.Okno_Vnitrni = inner;
  return true;
}

bool EditProgramNameDialog(std::string& text, std::string_view title, std::string_view picture) {
  std::string value = text;
  TStartField keep;
  ui::DialogState().DialogStartField = 0;
  const int room = std::max(10, platform::ScreenColumns() - 8);
  const int width = std::min(int(picture.size()), room - 6);
  const int dialogWidth = std::clamp(std::max(width + 6, int(title.size()) + 6), 40, room);
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, "", 0, 0, picture, 2, 3, width, 0, nullptr, value);
    column = 3;
    row = 3;
  };
  if (!ui::RunDialog(nullptr, setup, bar, dialogWidth, 7, title.substr(0, std::min<size_t>(title.size(), 30))))
    return false;
  text = value;
  return true;
}

bool ScreenSaverColourDialog() {
  TInstallationRecord& r = InstallationRecord();
  uint8_t attribute = r.AttrProZhasnuti;
  if (!ui::ChooseColor(8, 3, attribute)) return false;
  r.AttrProZhasnuti = attribute;
  ui::ScreenSaverColor() = attribute;
  AppliedSettings().blankScreenAttr = attribute;
  return true;
}

void InstallSettingsSources() {
  // The help viewer's last choice in its topic list is saved with the
  // installation record (and given back to it when the record is applied).
  HelpChoiceHook.Set([] { return uint16_t(std::clamp(ui::HelpState().listChoice, 0, 2000)); });
  // The selection file is a list of the program's own: the standard list
  // colours.
  recfile::SelectionColoursHook.Set([] { return ui::ColorSets().BrowseColors; });
  common::TSmallDialogSources& d = common::SmallDialogSources();
  // "Ochrana dat exportem" (byte 1008) marks imported and exported documents.
  d.markImportExport.Set([] { return InstallationRecord().ProtectDataByExport != 0; });
  d.formsFolder.Set(GetFormsFolder);
  d.defaultPenaltyRate.Set([] { return InstallationRecord().PenaltyRatePerDay.ToDouble(); });
}

}  // namespace orb::shell
