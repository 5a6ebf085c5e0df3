/*
 * Edits the operating settings of the small-asset module in a dialog with two switches and the
 * current period. The values are copied from the shared configuration into a local buffer, edited
 * there, and copied back and saved only after the dialog is accepted. Before each field is edited,
 * the screen callback redraws the frames, shows the hint and decides from the user level whether
 * the field is read-only.
 */
#include "smallassets/screens/small_asset_settings_dialog.h"

#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "records/shell/install_record.h"
#include "smallassets/core/small_asset_config.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/period_checks.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"

namespace orb::smallassets {

namespace {

// Compared with the entry screen's field numbers, so the order here must follow the order in which
// setup adds the fields.
enum : int { fEdit = 0, fClosing, fPeriod, fFieldCount };

struct TDialogBuffer {
  uint8_t edit = 0, closing = 0;
  std::string period;
};

// A step in either direction flips the switch, while step 0 just fetches the text. A value that is
// neither yes nor no shows as blank.
void YesNoText(void* variable, int, int step, std::string& text) {
  uint8_t& v = *static_cast<uint8_t*>(variable);
  if (step != 0) v = v == 0 ? 1 : 0;
  text = v == syYes ? "Ano" : v == syNo ? "Ne" : "";
}

void DrawFrames(const ui::TEntryScreen& s) {
  const ui::TDialogColors& c = ui::ColorSets().DialogColors;
  ui::DrawFrame(s.windowLeft + 2, s.windowTop + 1, s.windowLeft + 37, s.windowTop + 5, ui::kSingleFrame, c[0], c[0],
                " Přepínače "_kam);
  ui::DrawFrame(s.windowLeft + 39, s.windowTop + 1, s.windowLeft + 74, s.windowTop + 5, ui::kSingleFrame, c[0], c[0],
                " Hodnoty ");
  ui::WriteInWindow(53, 7, "Drobný majetek"_kam, c[0]);
  // Shown less 1000, so a stored 1205 appears as 205.
  ui::WriteInWindow(68, 7, std::to_string(int(SmallAssetConfig().Version) - 1000), c[0]);
}

std::string_view Hint(int field) {
  switch (field) {
    case fEdit: return "Pořízení změn přes stav drobného majetku"_kam;
    case fClosing: return "Povolení přístupu k uzávěrce v drobném majetku"_kam;
    case fPeriod: return "Aktuální období"_kam;
    default: return {};
  }
}

}  // namespace

// Below level 2 the closing switch and the period are locked; the switch for edits through the
// state stays open to everyone.
bool SmallAssetSettingsFieldLocked(int field, int userLevel) {
  return userLevel < 2 && (field == fClosing || field == fPeriod);
}

bool SmallAssetSettingsDialog() {
  TSmallAssetConfig& config = SmallAssetConfig();
  TDialogBuffer b;
  b.edit = config.EditThroughState;
  b.closing = config.ClosingAccess;
  b.period = common::PeriodNumberToText(config.Period);
  const int level = shell::InstallationRecord().UserLevel;

  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  auto setup = [&b, level](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddCustomField(s, " Pořizovat změny přes stav···[   ]"_kam, 2, 3, "XXX", 2, 33, 0, 1, YesNoText, &b.edit);
    ui::AddCustomField(s, " Povolit přístup k uzávěrce  [   ]"_kam, 3, 3, "XXX", 3, 33, 0, 1, YesNoText, &b.closing);
    ui::AddStringField(s, " Aktuální období···········[     ]"_kam, 2, 40, "99-99", 2, 68, 5, 0,
                       ui::ValidatePeriodField, b.period);
    s.preEdit = [level](ui::TEntryScreen& sc) {
      const int n = sc.current != nullptr ? sc.current->number : -1;
      DrawFrames(sc);
      // Set anew for each field and cleared in postEdit, so the lock on one field does not carry
      // over to the next.
      sc.readOnly = SmallAssetSettingsFieldLocked(n, level) ? 1 : 0;
      StatusLineHook(
          "\x01"
          "F2\x02-Ulož \x01"
          "ESC\x02-Únik"_kam);
      MessageLineHook(std::string(Hint(n)));
    };
    s.postEdit = [](ui::TEntryScreen& sc) { sc.readOnly = 0; };
    column = 25;
    row = 9;
  };
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 77, 12, "Drobný majetek - nastavení provozu"_kam);
  MessageLineHook("");
  if (!accepted) return false;
  // Nothing above this point changes the configuration, so leaving the dialog discards the edits.
  // The period returns from its text form to a number here.
  config.EditThroughState = b.edit;
  config.Period = common::PeriodNumber(b.period);
  config.ClosingAccess = b.closing;
  SaveSmallAssetConfig();
  shell::SaveInstallationFiles();
  return true;
}

}  // namespace orb::smallassets
