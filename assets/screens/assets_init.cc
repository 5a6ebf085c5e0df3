#include "assets/screens/assets_init.h"

#include "assets/core/asset_card_print.h"
#include "base/stand_ins.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_state.h"
#include "assets/screens/annual_depreciation_screens.h"
#include "assets/screens/asset_card_exchange_screens.h"
#include "assets/screens/asset_card_screens.h"
#include "assets/screens/asset_code_list_screens.h"
#include "assets/screens/asset_movement_kind_screens.h"
#include "assets/screens/asset_processing_screens.h"
#include "assets/screens/assets_command.h"
#include "common/periods.h"
#include "ledger/core/link_files.h"
#include "recfile/open_close.h"
#include "records/assets/asset_card.h"
#include "records/shell/folders.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "shell/settings/settings_render.h"
#include "shell/startup/startup.h"
#include "partners/screens/small_lists.h"
#include "ui/tools/notes.h"

namespace orb::assets {

namespace {
// The note of an inventory number written into the asset notes, when they
// are open, in place of its earlier lines.
void WriteAssetNote(std::string_view inventoryNumber, std::string_view note) {
  ui::TNotesState& notes = ui::NotesState();
  if (notes.file == nullptr || recfile::IsRecordFileClosed(notes.file)) return;
  ui::SetNoteText(note);
  ui::SaveRecordNote(notes.file, inventoryNumber);
}
}  // namespace

void InitFixedAssets() {
  ResetAssetConfiguration();
  ResetAssetState();
  StoreAssetListProcs();
  StoreAnnualDepreciationProcs();
  StoreAssetMovementKindProcs();
  StoreAssetProcessingHooks();
  StoreAssetCardExchangeHooks();
  ResetAssetCardView();
  AssetDefaultAccountHook.Set(FindPostingRuleAccount);
  shell::FixedAssetsCommandHook.Set(FixedAssetsCommand);
  shell::FixedAssetsMenuStateHook.Set(FixedAssetsMenuState);
  shell::FixedAssetsPeriodNumberHook.Set(FixedAssetsPeriodNumber);
  AssetNotesHook.Set([](bool open) {
    if (open) ui::OpenNotesFile(AssetFileName(25));
    else ui::FreeNoteBuffers();
  });
  // A note of an old card goes into the asset notes when the cards are
  // converted in the period the asset data stand in, with the notes open.
  // The notes an application of a movement writes for a card.
  AssetCardNoteHook.Set(WriteAssetNote);
  // The card print's note and worker name: the notes open with the state,
  // the workers' list of the partners.
  AssetCardNoteTextHook.Set([](std::string_view inventoryNumber) {
    ui::TNotesState& notes = ui::NotesState();
    if (notes.file == nullptr || recfile::IsRecordFileClosed(notes.file)) return std::string();
    ui::LoadRecordNote(notes.file, inventoryNumber);
    return ui::NoteText();
  });
  AssetWorkerNameHook.Set([](std::string_view number) { return partners::GetWorkerName(number); });
  OldCardNoteHook.Set([](std::string_view inventoryNumber, std::string_view note) {
    if (AssetPeriodNumberSetting() != common::PeriodNumber(shell::Naming().UcetniObdobi)) return;
    WriteAssetNote(inventoryNumber, note);
  });
}

// The module is not declared built: its cards, files, settings, code lists,
// depreciation, annual archive and the command handler are, the browsers,
// movements, postings, period processing, reports and exchanges of its menu
// are not, and their stand-ins stay listed as waiting for the module.
void RegisterFixedAssetsModule() {
  DeclareBuiltModule("assets");
  shell::AddModuleInit(shell::isModules, "fixed assets", InitFixedAssets);
}

}  // namespace orb::assets
