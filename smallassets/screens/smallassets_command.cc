/*
 * Serves the menu commands of the small assets by number. SmallAssetsCommand sorts out the numbers
 * it does not serve, stops at a period collision, loads the configuration and runs one handler.
 * Handlers that work on the cards open their files through holder objects on the stack, whose
 * destructors close them in the reverse order on every way out. The cards are the first holder,
 * because theirs is the one opening whose failure ends the command. SmallAssetsMenuState
 * separately decides which menu entries are shown.
 */
#include "smallassets/screens/smallassets_command.h"

#include "assets/core/asset_code_lists.h"
#include "assets/screens/asset_code_list_screens.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/link_export.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/synthetic_accounts.h"
#include "exchange/core/dbf_exchange.h"
#include "partners/screens/small_lists.h"
#include "recfile/open_close.h"
#include "recfile/header_check.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "smallassets/core/small_asset_card_exchange.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_movements.h"
#include "smallassets/core/small_asset_period.h"
#include "smallassets/core/small_asset_posting.h"
#include "smallassets/core/small_asset_posting_rules.h"
#include "smallassets/core/small_asset_tables.h"
#include "smallassets/screens/card_register_screens.h"
#include "smallassets/screens/location3_screens.h"
#include "smallassets/screens/movement_document_screens.h"
#include "smallassets/screens/movement_kind_screens.h"
#include "smallassets/screens/small_asset_card_view.h"
#include "smallassets/screens/small_asset_period_screens.h"
#include "smallassets/screens/small_asset_report_screens.h"
#include "smallassets/screens/small_asset_settings_dialog.h"
#include "ui/entry/small_dialogs.h"
#include "ui/tools/notes.h"

namespace orb::smallassets {

namespace {

// The report generator's catalogues over the small-asset state and
// movements belong to the report-generator field catalogues, not built yet.

void AssetListCommand(assets::TAssetListId id) {
  assets::OpenAssetList(id);
  assets::BrowseAssetList(id, false);
  assets::CloseAssetList(id);
}

// The code lists in their order (locations 1 to 3, workers, small-asset
// kinds, cost centres), closed in the reverse order.
struct TCodeLists {
  TCodeLists() {
    assets::OpenAssetList(assets::TAssetListId::Location1);
    assets::OpenAssetList(assets::TAssetListId::Location2);
    OpenLocation3();
    partners::OpenWorkerFile();
    assets::OpenAssetList(assets::TAssetListId::Kinds);
    codelists::OpenCostCentres();
  }
  // An opening added to the constructor needs its close here at the mirrored place, since nothing
  // else pairs the two.
  ~TCodeLists() {
    codelists::CloseCostCentres();
    assets::CloseAssetList(assets::TAssetListId::Kinds);
    partners::CloseWorkerFile();
    CloseLocation3();
    assets::CloseAssetList(assets::TAssetListId::Location2);
    assets::CloseAssetList(assets::TAssetListId::Location1);
  }
};

// The cards with their notes: the notes first; when the cards cannot be
// opened only the notes are freed again.
class TCards {
 public:
  // A failed opening shows only in IsOpen, so a handler has to ask it before touching the cards.
  // open_ then stays false and the destructor closes nothing.
  TCards(bool post, bool currentState, bool silent) {
    ui::OpenNotesFile(SmallAssetFileName(19));
    open_ = OpenSmallAssetCards(post, currentState, silent);
    if (!open_) ui::FreeNoteBuffers();
  }
  ~TCards() { Close(); }
  // Clearing open_ makes a second call do nothing, so an early Close and the destructor can both
  // run.
  void Close() {
    if (!open_) return;
    CloseSmallAssetCards();
    ui::FreeNoteBuffers();
    open_ = false;
  }
  bool IsOpen() const { return open_; }

 private:
  bool open_ = false;
};

struct TMovementKinds {
  TMovementKinds() { OpenSmallAssetMovementKinds(); }
  ~TMovementKinds() { CloseSmallAssetMovementKinds(); }
};
struct TMovements {
  TMovements() { OpenSmallAssetMovements(); }
  ~TMovements() { CloseSmallAssetMovements(); }
};
struct TRules {
  TRules() { OpenSmallAssetPostingRules(); }
  ~TRules() { CloseSmallAssetPostingRules(); }
};
// The flag is kept because the destructor may close the synthetic accounts only when they were
// opened. PostingReportCommand passes false, LedgerCommand and command 276 pass true.
struct TAccounts {
  explicit TAccounts(bool synthetic) : synthetic_(synthetic) {
    codelists::OpenChartOfAccounts();
    if (synthetic_) codelists::OpenSyntheticAccounts();
  }
  ~TAccounts() {
    if (synthetic_) codelists::CloseSyntheticAccounts();
    codelists::CloseChartOfAccounts();
  }
  bool synthetic_;
};
struct TKinds {
  TKinds() { assets::OpenAssetList(assets::TAssetListId::Kinds); }
  ~TKinds() { assets::CloseAssetList(assets::TAssetListId::Kinds); }
};

// The destructors close the code lists first, then the movements, the movement kinds and last the
// cards. With no used card record the user gets a message pointing to the movement action instead
// of an empty view.
void CardViewCommand() {
  TCards cards(true, false, false);
  if (!cards.IsOpen()) return;
  TMovementKinds kinds;
  TMovements movements;
  TCodeLists lists;
  if (recfile::UsedRecordCount(SmallAssetCards().File) == 0)
    ReportHook(BoxedLineHook(" Karta drobného majetku "_kam) +
               std::string("Zařazení nové karty drobného majetku se provádí v akci \"Pohyb drobného majetku\"."_kam));
  else SmallAssetCardView(false, 12);
}

void StateReportCommand() {
  TCards cards(true, false, false);
  if (!cards.IsOpen()) return;
  TCodeLists lists;
  PrintSmallAssetStateReport();
}

void MovementReportCommand() {
  TCards cards(true, false, false);
  if (!cards.IsOpen()) return;
  TCodeLists lists;
  TMovementKinds kinds;
  TMovements movements;
  PrintSmallAssetMovementReport();
}

void PostingReportCommand() {
  // Posting runs before this command opens the cards for itself. The report follows whatever the
  // posting returned, unlike the export of commands 272 to 274.
  PostSmallAssetsWithProtocol(true);
  TCards cards(true, false, false);
  if (!cards.IsOpen()) return;
  TAccounts accounts(false);
  TMovementKinds kinds;
  PrintSmallAssetPostingReport();
}

void LedgerCommand() {
  TCards cards(true, false, false);
  if (!cards.IsOpen()) return;
  TAccounts accounts(true);
  TRules rules;
  TKinds kinds;
  PrintSmallAssetLedger();
}

// The catalogues are not built: their notice comes before any file is
// opened, so that no file of theirs is made in the unit.
// An import into the cards; after one that went through, the period's
// initial state is made when it is missing (with the cards closed).
void ImportCommand(uint16_t command) {
  bool done = false;
  {
    TCards cards(false, true, false);
    if (!cards.IsOpen()) return;
    if (command == 267) partners::OpenWorkerFile();
    // Commands 265, 266 and 267 become the import numbers 1, 2 and 3. The worker file is held open
    // just for the last one.
    done = RunSmallAssetCardImport(command - 264);
    if (command == 267) partners::CloseWorkerFile();
  }
  if (done) EnsureSmallAssetInitialState();
}

void ExportCommand(uint16_t command) {
  TCards cards(false, true, false);
  if (!cards.IsOpen()) return;
  if (command == 269) ExportSmallAssetCardsGeneral();
  else ExportSmallAssetCardsDbf();
}

void MovementRebuildCommand() {
  if (!ui::AskCheckDataFiles()) return;
  TCards cards(false, true, false);
  if (!cards.IsOpen()) return;
  TMovements movements;
  recfile::RebuildOpenTable(SmallAssetMovements().File);
}

}  // namespace

bool SmallAssetsCommand(uint16_t command) {
  if (command < 248 || command > 287) return false;
  // A reported collision counts as served: the caller gets true and no handler runs. This holds
  // for 248 to 261 only; 262 and above, among them the settings 287, go on regardless.
  if (command <= 261 && ReportSmallAssetPeriodCollision()) return true;
  // A number refused here returns before the configuration is loaded or the menu refreshed.
  // Numbers up to 261 reach this point only without a collision.
  switch (command) {
    case 256:
    case 282:
    case 283: return false;  // the dispatcher's: reserved, and the workers' list
    case 247:
    case 251:
    case 259:
    case 263:
    case 264:
    case 268:
    case 271:
    case 275:
    case 284: return false;
    default: break;
  }
  LoadSmallAssetConfig();
  shell::EnableMenuCommands();
  switch (command) {
    case 248: SmallAssetStateCommand(); break;
    case 249: SmallAssetMovementsCommand(); break;
    case 250: CardViewCommand(); break;
    case 252: StateReportCommand(); break;
    case 253: MovementReportCommand(); break;
    case 254: PostingReportCommand(); break;
    case 255: LedgerCommand(); break;
    case 260: CloseSmallAssetPeriodCommand(); break;
    case 261: CancelSmallAssetClosingCommand(); break;
    case 262: SmallAssetProcessingState(); break;
    case 265:
    case 266:
    case 267: ImportCommand(command); break;
    case 269:
    case 270: ExportCommand(command); break;
    case 272:
    case 273:
    case 274:
      // 272, 273 and 274 pass on the numbers 9, 10 and 11, and nothing is exported unless the
      // posting returned true.
      if (PostSmallAssetsWithProtocol(true)) closing::ExportLinkFiles(command - 272 + 9);
      break;
    // The braces give the accounts a scope of their own: they stay open around the browsing and
    // close as the break leaves the case, and the later case labels do not jump over their
    // initialisation.
    case 276: {
      TAccounts accounts(true);
      AssetListCommand(assets::TAssetListId::Kinds);
      break;
    }
    case 277: MovementKindsCommand(); break;
    case 278: SmallAssetPostingRulesCommand(); break;
    case 279: AssetListCommand(assets::TAssetListId::Location1); break;
    case 280: AssetListCommand(assets::TAssetListId::Location2); break;
    case 281: Location3Command(); break;
    case 285: RecalculateFromPeriodCommand(); break;
    case 286: MovementRebuildCommand(); break;
    case 287:
      SmallAssetSettingsDialog();
      // The refresh before the dialog still went by the old settings, so it is done again. The
      // result of the dialog is not asked, so this happens after a cancel too.
      shell::EnableMenuCommands();
      break;
    default: break;
  }
  return true;
}

void SmallAssetsMenuState() {
  // The state is computed once, so 260 and 261 are set from the same picture. 247 is shown
  // whatever it says.
  const TSmallAssetMenuState s = ComputeSmallAssetMenuState();
  shell::ShowOrHideMenuCommand(247, true);
  shell::ShowOrHideMenuCommand(260, s.closePeriod);
  shell::ShowOrHideMenuCommand(261, s.cancelClosing);
}

}  // namespace orb::smallassets
