/*
 * Carries out the asset menu's commands and sets which of its items are shown. FixedAssetsCommand
 * first drops numbers without an action, then lets the period check refuse the commands that work
 * on period data, reads the settings and only then branches to the screen or rebuild of the
 * command. The two rebuilds live here: they open the tables, have them rebuilt and log how many
 * records of an unknown version were left alone. FixedAssetsMenuState derives the menu items from
 * the closing access and the state of the asset period.
 */
#include "assets/screens/assets_command.h"

#include <string>

#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_state.h"
#include "assets/screens/asset_card_exchange_screens.h"
#include "assets/screens/asset_card_screens.h"
#include "assets/screens/asset_code_list_screens.h"
#include "assets/screens/asset_movement_screens.h"
#include "assets/screens/asset_movement_kind_screens.h"
#include "assets/screens/asset_processing_screens.h"
#include "assets/screens/asset_report_screens.h"
#include "assets/screens/annual_depreciation_screens.h"
#include "assets/screens/asset_settings_dialog.h"
#include "assets/screens/depreciation_screens.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/periods.h"
#include "recfile/header_check.h"
#include "records/assets/asset_card.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "ui/entry/small_dialogs.h"

namespace orb::assets {

namespace {

constexpr uint8_t kAssetsSubsystem = 15;

// The commands of the table that carry an action; submenu headers and 212
// carry none.
bool HasAction(uint16_t c) {
  // Numbers outside the range are refused before the list is looked at, so 190, the item
  // FixedAssetsMenuState switches on, has no action here. A number inside the range counts as an
  // action unless it is listed, even when FixedAssetsCommand has no case of its own for it.
  if (c < 191 || c > 246) return false;
  switch (c) {
    case 194:
    case 196:
    case 201:
    case 206:
    case 209:
    case 212:
    case 215:
    case 220:
    case 221:
    case 224:
    case 227:
    case 231:
    case 241: return false;
    default: return true;
  }
}

// The commands that work on the data of a period: refused beyond the asset period.
bool NeedsPeriodCheck(uint16_t c) { return (c >= 191 && c <= 217) || c == 219 || c == 242 || c == 243; }

// Command 242: the state table rebuilt (older cards converted on the way).
void RebuildAssetState() {
  if (!ui::AskCheckDataFiles()) return;
  if (OpenAssetState(1, true, 0)) {
    // The counter is shared and not local to this run, so it is set to 0 before the rebuild;
    // otherwise cards counted earlier would appear in the log line.
    UnconvertedAssetCards() = 0;
    recfile::RebuildOpenTable(AssetState().File);
    if (UnconvertedAssetCards() != 0)
      WriteProgramLogLine(std::string("Stav majetku - karet neznámé verze ponecháno beze změny: "_kam) +
                          std::to_string(UnconvertedAssetCards()));
  }
  // Reached also when OpenAssetState answered false and nothing was rebuilt.
  CloseAssetState();
}

// Command 243: the movement table rebuilt (older documents converted); the
// posting rules are open, so that the conversion fills the empty accounts of
// a document from them.
void RebuildAssetMovements() {
  if (!ui::AskCheckDataFiles()) return;
  OpenAssetPostingRules();
  OpenAssetMovements();
  UnconvertedAssetMovements() = 0;
  recfile::RebuildOpenTable(AssetMovements().File);
  if (UnconvertedAssetMovements() != 0)
    WriteProgramLogLine(std::string("Doklady pohybu majetku - dokladů neznámé verze ponecháno beze změny: "_kam) +
                        std::to_string(UnconvertedAssetMovements()));
  // Closed in the reverse order of opening: the posting rules stay open until the movement table
  // is done.
  CloseAssetMovements();
  CloseAssetPostingRules();
}

}  // namespace

bool FixedAssetsCommand(uint16_t command) {
  if (!HasAction(command)) return false;
  // A refused command still returns true, because it has been answered. Command 246 is not among
  // the checked ones, so the settings dialog, where the asset period is set, stays within reach
  // during a collision.
  if (NeedsPeriodCheck(command) && ReportAssetPeriodCollision()) return true;
  ReadAssetPeriodSettings();
  // Read again for every command that gets this far, so changes made only in memory do not last
  // from one command to the next.
  ReadAssetConfiguration();
  shell::EnableMenuCommands();
  switch (command) {
    case 232:
    case 235:
    case 236:
    case 237:
    case 238:
    case 239: RunAssetCodeListCommand(command); break;
    case 191: AssetStateCommand(); break;
    case 192: AssetMovementsCommand(); break;
    case 193: AssetCardViewCommand(); break;
    case 195: AssetDataProcessingCommand(); break;
    case 216:
    case 217:
    case 218:
    case 219:
    case 228:
    case 229:
    case 230:
    case 244: AssetProcessingCommand(command); break;
    case 222:
    case 223:
    case 225:
    case 226:
    case 240: AssetCardExchangeCommand(command); break;
    case 233: AssetMovementKindsCommand(); break;
    case 234: AssetPostingRulesCommand(); break;
    case 242: RebuildAssetState(); break;
    case 243: RebuildAssetMovements(); break;
    case 245: AnnualDepreciationCommand(); break;
    case 246:
      AssetSettingsDialog();
      // The dialog may have changed ClosingAccessAllowed or the asset period, on which items such
      // as 216 and 217 depend, so the menu is brought up to date again.
      shell::EnableMenuCommands();
      break;
    default:
      // Asked last, so a number with a case above never reaches the reports.
      if (IsAssetReportCommand(command)) {
        AssetReportCommand(command);
        break;
      }
      // An action of a later part of the module.
      shell::ReportModuleNotAvailable(shell::ModuleNameOf(kAssetsSubsystem), command);
      break;
  }
  return true;
}

// With the access granted and the period closed, 217 is shown while 216 and 195 are hidden. Item
// 219 stays hidden in every state, though FixedAssetsCommand still answers its number.
void FixedAssetsMenuState() {
  const bool access = AssetUnitSettings().ClosingAccessAllowed == ynYes;
  const bool closed = AssetPeriodClosed();
  shell::ShowOrHideMenuCommand(190, true);
  shell::ShowOrHideMenuCommand(216, access && !closed);
  shell::ShowOrHideMenuCommand(217, access);
  shell::ShowOrHideMenuCommand(219, false);
  shell::ShowOrHideMenuCommand(195, !closed);
}

int FixedAssetsPeriodNumber() { return PeekAssetPeriodNumber(); }

bool FixedAssetYearFolderExists() { return AssetLinkFolderExists(); }

}  // namespace orb::assets
