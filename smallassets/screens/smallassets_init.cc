#include "smallassets/screens/smallassets_init.h"

#include "base/stand_ins.h"
#include "closing/core/closing_marks.h"
#include "closing/core/period_closing.h"
#include "ledger/core/link_files.h"
#include "partners/screens/small_lists.h"
#include "recfile/open_close.h"
#include "records/smallassets/small_asset_records.h"
#include "records/shell/services.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "shell/settings/settings_render.h"
#include "shell/startup/startup.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_movements.h"
#include "smallassets/core/small_asset_period.h"
#include "smallassets/core/small_asset_posting.h"
#include "smallassets/core/small_asset_report_pattern.h"
#include "smallassets/core/small_asset_tables.h"
#include "smallassets/screens/movement_document_screens.h"
#include "smallassets/screens/small_asset_period_screens.h"
#include "smallassets/screens/smallassets_command.h"
#include "ui/entry/small_helpers.h"
#include "ui/tools/notes.h"

namespace orb::smallassets {

void InitSmallAssets() {
  ResetSmallAssetConfig();
  shell::SmallAssetsConfigCheckHook.Set(SmallAssetsConfigCheck);
  shell::SmallAssetsMenuStateHook.Set(SmallAssetsMenuState);
  shell::SmallAssetsCommandHook.Set(SmallAssetsCommand);
  shell::SmallAssetsPeriodNumberHook.Set(SmallAssetsPeriodNumber);
  // The movement buffer of the document under entry, and the question of a
  // document without a posting rule.
  ui::SmallAssetMovementRecordHook.Set([] { return SmallAssetMovements().Bytes(); });
  MissingSmallAssetRuleHook.Set(AskForMissingSmallAssetRule);
  // The reports name the responsible persons from the workers' list.
  SmallAssetWorkerNameHook.Set([](std::string_view number) { return partners::GetWorkerName(number); });
  // The period processing: the rebuild of a closed period's state, and the
  // steps the monthly processing, the period closing and its cancelling run.
  InstallSmallAssetPeriodScreens();
  InstallSmallAssetMovementConversion();
  // The note of a card of the oldest layout goes into the notes when the
  // cards are converted in the small-asset period, with the notes open.
  SmallAssetConversionContext().keepNote = [](std::string_view inventoryNumber, std::string_view note) {
    ui::TNotesState& notes = ui::NotesState();
    if (notes.file == nullptr || recfile::IsRecordFileClosed(notes.file)) return;
    ui::SetNoteText(note);
    ui::SaveRecordNote(notes.file, inventoryNumber);
  };
}

void RegisterSmallAssetsModule() {
  DeclareBuiltModule("smallassets");
  shell::AddModuleInit(shell::isModules, "small assets", InitSmallAssets);
}

}  // namespace orb::smallassets
