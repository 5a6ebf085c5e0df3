#include "exchange/screens/dbf_settings_dialog.h"

#include "base/kamenicky.h"
#include "exchange/core/dbf_file.h"
#include "exchange/screens/file_picker.h"
#include "records/shell/paths.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/dialogs.h"
#include "common/number_text.h"

namespace orb::exchange {
namespace {

constexpr common::TCodePage kCodePageOrder[4] = {common::cpAscii, common::cpKamenicky, common::cpLatin2,
                                                 common::cpWindows};

// The code page field: the space bar steps through the four code pages.
void CodePageText(void* variable, int, int step, std::string& text) {
  auto* cp = static_cast<common::TCodePage*>(variable);
  int at = 0;
  for (int i = 0; i < 4; ++i)
    if (kCodePageOrder[i] == *cp) at = i;
  if (step != 0) *cp = kCodePageOrder[(at + (step > 0 ? 1 : 3)) % 4];
  text = common::CodePageName(*cp);
}

// The import mode field, within the run's choice set.
struct TModeField {
  TImportMode* mode;
  uint8_t choiceSet;
};
void ImportModeFieldText(void* variable, int, int step, std::string& text) {
  auto* f = static_cast<TModeField*>(variable);
  if (f->choiceSet == 1) {
    *f->mode = imAddAll;
  } else if (step != 0) {
    int count = f->choiceSet == 3 ? 3 : 2;
    *f->mode = TImportMode((int(*f->mode) + (step > 0 ? 1 : count - 1)) % count);
  }
  text = ImportModeText(*f->mode);
}

void ExportTypeText(void* variable, int, int step, std::string& text) {
  auto* extended = static_cast<bool*>(variable);
  if (step != 0) *extended = !*extended;
  text = *extended ? std::string("pro generátor sestav"_kam) : std::string("standard");
}

constexpr uint8_t kSearchButton = 4;

// "Hledat adresář" (export: the folder) or "Hledat soubor" (import: the
// file's folder and, for one file, its name) through the picker.
void SearchWithPicker(const TDbfExchangeSettings& s, std::string& folder, std::string& file) {
  std::string start = common::TrimText(folder);
  if (start.empty()) start = shell::ProgramDirectory();
  if (!start.empty() && start.back() != '\\' && start.back() != '/') start += '\\';
  std::string chosen;
  const bool saved = PickerFolderMode();
  PickerFolderMode() = s.isExport;
  const bool picked = PickFile(start + (s.isExport ? "*.*" : "*.DBF"), chosen, s.isExport ? "" : file);
  PickerFolderMode() = saved;
  if (!picked) return;
  if (s.isExport) {
    folder = chosen;
    return;
  }
  const size_t at = chosen.find_last_of("\\/");
  folder = at == std::string::npos ? std::string() : chosen.substr(0, at);
  if (!s.HasLinesFile()) file = chosen.substr(at == std::string::npos ? 0 : at + 1);
}

}  // namespace

bool RunDbfExchangeDialog(TDbfExchangeSettings& s) {
  ui::TButtonBar bar;
  int buttons = 0;
  ui::ClearButtonBar(bar, buttons);
  ui::AddButton(bar, buttons, s.isExport ? "Export" : "Import", 1);
  ui::AddButton(bar, buttons, "Nastavení"_kam, 2);
  ui::AddButton(bar, buttons, s.isExport ? "Hledat adresář"_kam : "Hledat soubor", kSearchButton);
  ui::AddButton(bar, buttons, "Zpět"_kam, 3);
  const bool withKey = !s.keyPicture.empty();
  const bool beginner = DbfSettings().WorkingMode == 0;
  bool extended = DbfSettings().DbfExtendedStructure;
  TModeField mode{&s.importMode, s.importChoiceSet};
  std::string file = s.fileName, lines = s.linesFileName, folder = s.folder, from = s.from, to = s.to;
  const std::string filePicture(12, 'X'), folderPicture(255, 'X');
  int rows = 3;
  auto setup = [&](ui::TEntryScreen& sc, void*, int& column, int& row) {
    ui::DialogState().DialogButtonHook = [&](ui::TEntryScreen& screen, uint8_t command, int&) {
      if (command != kSearchButton) return;
      SearchWithPicker(s, folder, file);
      ui::DrawEntryScreen(screen);
    };
    if (withKey) {
      std::string prompt = std::string("Od čísla "_kam) + s.keyCaption + " :";
      int at = column + int(prompt.size()) + 1;
      ui::AddStringField(sc, prompt, row, column, s.keyPicture, row, at, int(s.keyPicture.size()), 0, nullptr, from);
      int second = at + int(s.keyPicture.size()) + 2;
      ui::AddStringField(sc, "do :", row, second, s.keyPicture, row, second + 5, int(s.keyPicture.size()), 0, nullptr,
                         to);
      ++row;
    }
    std::string prompt = std::string("Jméno souboru : "_kam);
    int at = column + int(prompt.size());
    ui::AddStringField(sc, prompt, row, column, filePicture, row, at, 12, 0, nullptr, file);
    if (beginner && s.HasLinesFile()) ui::SetFieldProtection(sc, sc.last->number, true);
    if (s.HasLinesFile()) {
      ui::AddStringField(sc, ",", row, at + 12, filePicture, row, at + 14, 12, 0, nullptr, lines);
      if (beginner) ui::SetFieldProtection(sc, sc.last->number, true);
    }
    ++row;
    ui::AddStringField(sc, "Adresář       : "_kam, row, column, folderPicture, row, at, 42, 0, nullptr, folder);
    ++row;
    ui::AddCustomField(sc, s.codeLabel + "  : ", row, column, std::string(9, 'X'), row, at, 0, 1, CodePageText,
                       &ExchangeCodePage());
    ++row;
    if (withKey && s.isExport && DbfSettings().DbfOfferExportType) {
      ui::AddCustomField(sc, "Typ exportu   :", row, column, std::string(20, 'X'), row, at, 0, 1, ExportTypeText,
                         &extended);
      ++row;
    } else if (withKey && !s.isExport) {
      ui::AddCustomField(sc, "Typ importu   :", row, column, std::string(29, 'X'), row, at, 0, 1, ImportModeFieldText,
                         &mode);
      if (s.importChoiceSet == 1) ui::SetFieldProtection(sc, sc.last->number, true);
      ++row;
    }
  };
  if (withKey) ++rows;
  if (withKey && (!s.isExport || DbfSettings().DbfOfferExportType)) ++rows;
  if (!ui::RunDialog(nullptr, setup, bar, 72, rows + 4, s.title)) return false;
  s.fileName = common::TrimText(file);
  s.linesFileName = common::TrimText(lines);
  s.folder = common::TrimText(folder);
  s.from = from;
  s.to = to;
  if (s.isExport && DbfSettings().DbfOfferExportType) DbfSettings().DbfExtendedStructure = extended;
  return true;
}

}  // namespace orb::exchange
