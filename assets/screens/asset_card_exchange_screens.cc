/*
 * Runs the dBASE import, export and check of the asset cards from the menu commands and from the
 * state browser. AssetCardExchangeCommand opens the state and the extra tables a command needs,
 * calls the exchange in the module's core and closes them again. An import from the browser works
 * on the table already open and leaves a flag in the state's work area, which
 * FinishStateBrowserImport picks up when the browser ends. CheckAssetCards writes its protocol to
 * a report file and shows it. StoreAssetCardExchangeHooks must have run before the core can call
 * up the export dialog.
 */
#include "assets/screens/asset_card_exchange_screens.h"

#include <string>

#include "assets/core/asset_card_check.h"
#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_state.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/codepage.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/record_access.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/progress.h"

namespace orb::assets {

namespace {

inline constexpr size_t kImportFlag = 368;  // the browser's work area: cards imported

// The code page field: forwards ASCII, Kamenický, Latin 2, ASCII; a
// Windows code page set by another exchange shows and steps from there.
void CodePageText(void* variable, int, int step, std::string& text) {
  auto* cp = static_cast<common::TCodePage*>(variable);
  if (step > 0) *cp = *cp >= common::cpLatin2 ? common::cpAscii : common::TCodePage(*cp + 1);
  else if (step < 0) *cp = *cp == common::cpAscii ? common::cpLatin2 : common::TCodePage(std::min<int>(*cp, 3) - 1);
  text = common::CodePageName(*cp);
}

void ExportTypeText(void* variable, int, int step, std::string& text) {
  auto* type = static_cast<uint8_t*>(variable);
  // A value outside the list is brought to its nearest end before stepping, so the step and the
  // name always start from a valid type.
  if (*type < etAllCards) *type = etAllCards;
  if (*type > etSuccessor) *type = etSuccessor;
  if (step > 0) *type = *type == etSuccessor ? uint8_t(etAllCards) : uint8_t(*type + 1);
  else if (step < 0) *type = *type == etAllCards ? uint8_t(etSuccessor) : uint8_t(*type - 1);
  text = AssetExportTypeName(*type);
  text.resize(31, ' ');
}

// The range ends right-aligned after their edit.
ui::TFieldValidateProc RightAligned(std::string& value) {
  // The lambda keeps a reference, so the string must outlive the dialog; the dialog's own locals
  // do, since RunDialog returns before they go.
  return [&value](ui::TEntryField&, uint8_t&, std::string&) {
    value = common::RightAlignNumber(value, 8);
    return true;
  };
}

// The message line of each field of the export dialog.
std::string_view AssetExportFieldHint(int field) {
  switch (field) {
    case 0: return "Hodnota OD";
    case 1: return "Hodnota DO";
    case 2: return "Jméno souboru"_kam;
    case 3: return "Adresář"_kam;
    case 4: return "Kódovací tabulka - změna mezerníkem"_kam;
    case 5: return "Změna mezerníkem"_kam;
    default: return {};
  }
}

}  // namespace

bool RunAssetExportDialog(TAssetExportConditions& c, bool rangeProtected) {
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  // Editing works on copies, and the conditions are written only after "Start". The code page is
  // the exception: its field changes the shared exchange setting directly.
  std::string from = c.from, to = c.to, file = c.fileName, folder = c.folder;
  uint8_t type = c.exportType;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, "Inventární číslo :            do            "_kam, 2, 3, "99999999", 2, 22, 8, 0,
                       RightAligned(from), from);
    if (rangeProtected) ui::SetFieldProtection(s, s.last->number, true);
    ui::AddStringField(s, "", 2, 3, "99999999", 2, 36, 8, 0, RightAligned(to), to);
    if (rangeProtected) ui::SetFieldProtection(s, s.last->number, true);
    ui::AddStringField(s, "Jméno souboru : "_kam, 4, 3, std::string(12, 'X'), 4, 22, 12, 0, nullptr, file);
    ui::AddStringField(s, "Adresář       : "_kam, 5, 3, std::string(32, '!'), 5, 22, 32, 0, nullptr, folder);
    ui::AddCustomField(s, "Výstupní kód  : "_kam, 7, 3, std::string(11, 'X'), 7, 22, 0, 1, CodePageText,
                       &exchange::ExchangeCodePage());
    ui::AddCustomField(s, "Typ exportu   : "_kam, 9, 3, std::string(31, 'X'), 9, 22, 0, 1, ExportTypeText, &type);
    s.preEdit = [](ui::TEntryScreen& sc) {
      const int n = sc.current != nullptr ? sc.current->number : -1;
      MessageLineHook(std::string(AssetExportFieldHint(n)));
    };
    column = 3;
    row = 10;
  };
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 60, 14, "Podmínky pro export stavu"_kam);
  MessageLineHook("");
  if (!accepted) return false;
  c.from = common::RightAlignNumber(from, 8);
  c.to = common::RightAlignNumber(to, 8);
  c.fileName = common::TrimText(file);
  c.folder = common::TrimText(folder);
  c.exportType = type;
  return true;
}

void AssetCardExchangeCommand(uint16_t command) {
  switch (command) {
    case 222:
    case 223: {
      bool ran = false;
      if (OpenAssetState(command == 222 ? 0 : 1, true, 0)) {
        // The tax groups and plans stay open over both the import and the check that follows it,
        // and are closed in reverse order.
        if (command == 222) {
          OpenAssetList(TAssetListId::TaxGroups);
          OpenAssetList(TAssetListId::Plans);
          ImportAssetCardsGeneralDbf();
          CheckAssetCards(true);
          CloseAssetList(TAssetListId::Plans);
          CloseAssetList(TAssetListId::TaxGroups);
        } else {
          OpenAssetMovements();
          ImportAssetCardsOwnDbf();
          CloseAssetMovements();
        }
        ran = true;
      }
      CloseAssetState();
      // The finishing step comes after the state is closed, and only when the state could be
      // opened and the import was run.
      if (ran) FinishAssetCardImport();
      break;
    }
    case 225:
    case 226:
      if (OpenAssetState(1, true, 0)) {
        if (command == 225) ExportAssetCardsGeneralDbf();
        else ExportAssetCardsOwnDbf();
      }
      CloseAssetState();
      break;
    case 240:
      if (OpenAssetState(0, false, 0)) CheckAssetCards(true);
      CloseAssetState();
      break;
    default: break;
  }
}

void ImportCardsFromStateBrowser() {
  recfile::TRecordFile* file = AssetState().File;
  if (file == nullptr) return;
  if (!common::MayAddRecords(file)) {
    common::ReportActionNotAllowed(file, "Import dat");
    return;
  }
  ImportAssetCardsOwnDbf();
  AssetState().WorkArea[kImportFlag] = 1;
}

void FinishStateBrowserImport(bool pickMode) {
  if (AssetState().WorkArea[kImportFlag] == 0) return;
  // Cleared before the work, so a second call does nothing. In pick mode the state is not
  // reopened, because the caller is still using it, but the update flag is written in both modes.
  AssetState().WorkArea[kImportFlag] = 0;
  if (!pickMode) {
    CloseAssetState();
    OpenAssetState(1, true, 0);
  }
  WriteAssetUpdateFlag();
}

void CheckAssetCards(bool openLists) {
  const uint32_t started = uint32_t(common::CurrentTime());
  progress::OpenRangeWindow();
  print::ResetReportOutput();
  print::ReportOutput().ReportFileName = AssetFileName(28);
  print::OpenReportOutput(CheckProtocolPageHeader);
  WriteAssetCardChecks(openLists);
  progress::ShowTotalTime("", started, true);
  // The window of the sections' times stays until a key is pressed.
  ui::WaitForAnyKey();
  // The name is taken while the report is still open, and the viewer starts only after the report
  // has been closed.
  const std::string name = print::ReportOutput().ReportFileName;
  print::CloseReportOutput();
  print::ViewReport(name);
}

void StoreAssetCardExchangeHooks() { AssetExportDialogHook.Set(RunAssetExportDialog); }

}  // namespace orb::assets
