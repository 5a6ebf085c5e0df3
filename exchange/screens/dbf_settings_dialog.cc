/*
 * Lets the user edit one exchange proposal on an entry screen and hands the result back through
 * the settings object. RunDbfExchangeDialog edits local copies of the texts; its setup lambda
 * builds the fields and installs handlers that keep the hint line, the defaults and the import
 * description in step with the field being edited. The custom fields work through callbacks: step
 * zero asks for the text, another step changes the value first. Code page and import mode change
 * directly in their owners, while folder and export type are passed on after confirmation.
 */
#include "exchange/screens/dbf_settings_dialog.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "exchange/core/dbf_file.h"
#include "exchange/screens/file_picker.h"
#include "records/shell/paths.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/dialogs.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "platform/console.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"

namespace orb::exchange {
namespace {

// The stepping order of the code page field. CodePageText searches and wraps over exactly four
// entries, so its loop bound and modulus must change together with this array.
constexpr common::TCodePage kCodePageOrder[4] = {common::cpAscii, common::cpKamenicky, common::cpLatin2,
                                                 common::cpWindows};

// The code page field: the space bar steps through the four code pages.
void CodePageText(void* variable, int, int step, std::string& text) {
  auto* cp = static_cast<common::TCodePage*>(variable);
  // A code page missing from the order counts as the first entry, so stepping still works from it.
  int at = 0;
  for (int i = 0; i < 4; ++i)
    if (kCodePageOrder[i] == *cp) at = i;
  // Stepping back adds 3 instead of subtracting 1, which keeps the remainder from going negative:
  // from index 0 a step back gives 3, cpWindows, and a step forward from 3 gives 0.
  if (step != 0) *cp = kCodePageOrder[(at + (step > 0 ? 1 : 3)) % 4];
  text = common::CodePageName(*cp);
}

// The window " Popis importu " beside the import mode field: what the mode
// does with the records whose key is already in the table.
class TImportDescription {
 public:
  explicit TImportDescription(std::string caption) : caption_(std::move(caption)) {}
  ~TImportDescription() { Close(); }
  TImportDescription(const TImportDescription&) = delete;
  TImportDescription& operator=(const TImportDescription&) = delete;

  void Show(TImportMode mode) {
    const int columns = platform::ScreenColumns(), rows = platform::ScreenRows();
    // The window hangs on the lower screen edge. With 80 columns and 25 rows it spans columns 5 to
    // 76 and rows 18 to 23, and the text width below is 76 - 5 - 3 = 68.
    const int left = 5, right = columns - 4, bottom = rows - 2, top = bottom - 5;
    if (window_ == nullptr) {
      window_ = ui::MakeWindow(left, top, right, bottom, true, true, true, kText, kText, kText, " Popis importu "_kam);
      // The description is an optional aid: when its window cannot be made or displayed, the
      // dialog goes on without it.
      if (window_ == nullptr || !ui::DisplayWindow(window_)) {
        ui::DisposeWindow(window_);
        return;
      }
    }
    const int width = right - left - 3;
    const uint8_t colours[4] = {kText, kCaption, kWarning, kText};
    std::vector<std::string> lines = Wrap(Text(mode), width);
    if (mode == imAddAll)
      lines.push_back("\x02" + std::string("Při opakovaném importu, budou záznamy duplicitní."_kam));
    const ui::TWindowArea in = window_->Inner();
    // Runs over every inner row and not just the wrapped lines, because the window stays open
    // between modes and a shorter text must blank out the rows of a longer one.
    for (int r = 0; r <= in.bottom - in.top; ++r) {
      std::string line = r < int(lines.size()) ? lines[size_t(r)] : std::string();
      // Padding is counted in visible characters. A plain size comparison would count the colour
      // bytes too and leave remnants of the former text at the right edge.
      line.resize(line.size() + size_t(std::max(0, width + 1 - VisibleLength(line))), ' ');
      platform::FastWriteColors(in.left + 1, in.top + r, common::ScreenCodePage(line), colours);
    }
  }
  void Close() {
    if (window_ == nullptr) return;
    ui::DisposeWindow(window_);
  }

 private:
  static constexpr uint8_t kText = 0x70, kCaption = 0x71, kWarning = 0x74;

  std::string Text(TImportMode mode) const {
    const std::string c = "\x01" + caption_ + "\x01";
    switch (mode) {
      case imAddNew:
        return std::string("Záznam bude importován pouze v případě, kdy číslo "_kam) + c +
               std::string(" nebude v cílovém souboru existovat."_kam);
      case imUpdate:
        return std::string("Záznam bude importován bez ohledu na to, zda číslo "_kam) + c +
               std::string(" v cílovém souboru už existuje. Nový záznam bude přidán, starý aktualizován."_kam);
      case imRenumber:
        return std::string("Záznam bude vždy přidán do souboru s tím, že číslo "_kam) + c +
               std::string(" bude přečíslováno na hodnotu o jedničku vyšší, než je poslední v číselné řadě."_kam);
      case imAddAll:
        return std::string(
            "Všechny importované záznamy budou do souboru přidány, bez ohledu na hodnoty klíčů "
            "třídění. "_kam);
    }
    // Reached for a mode value outside the four cases; the window then shows blank rows.
    return {};
  }
  static int VisibleLength(std::string_view t) {
    int n = 0;
    // Bytes 0 to 3 select one of the four colours passed to FastWriteColors. The cast matters:
    // accented letters lie above 127 and would compare as negative where char is signed.
    for (char ch : t) n += uint8_t(ch) > 3 ? 1 : 0;
    return n;
  }
  // Words to lines of at most width visible characters (the colour bytes
  // take no room).
  static std::vector<std::string> Wrap(const std::string& text, int width) {
    std::vector<std::string> lines(1);
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find(' ', at);
      if (end == std::string::npos) end = text.size();
      const std::string word = text.substr(at, end - at);
      std::string& line = lines.back();
      // Room counts the joining blank. At width 10 a line of 4 characters and a word of 6 need 4 +
      // 1 + 6 = 11, so the word starts a new line. A word wider than the line is not broken; it
      // stands alone on its own.
      const int room = VisibleLength(line) + (line.empty() ? 0 : 1) + VisibleLength(word);
      if (!line.empty() && room > width) lines.push_back(word);
      else line += (line.empty() ? "" : " ") + word;
      at = end + 1;
    }
    return lines;
  }

  std::string caption_;
  ui::TWindow* window_ = nullptr;
};

// The import mode field, within the run's choice set; its description
// follows each change.
struct TModeField {
  // Points into the settings being edited, so stepping the field changes the proposal itself.
  TImportMode* mode;
  uint8_t choiceSet;
  TImportDescription* description;
  bool shown = false;
};
void ImportModeFieldText(void* variable, int, int step, std::string& text) {
  auto* f = static_cast<TModeField*>(variable);
  // Choice set 1 has a single mode, which is forced on each call, even when the text is merely
  // being drawn.
  if (f->choiceSet == 1) {
    *f->mode = imAddAll;
  } else if (step != 0) {
    // Set 3 cycles through the first three values of TImportMode, other sets through the first
    // two. With three modes a step back from 0 gives (0 + 2) % 3 = 2.
    int count = f->choiceSet == 3 ? 3 : 2;
    *f->mode = TImportMode((int(*f->mode) + (step > 0 ? 1 : count - 1)) % count);
  }
  text = ImportModeText(*f->mode);
  // The screen asks for this text also while another field is being edited; the flag, set by the
  // dialog's preEdit, keeps the window closed then.
  if (f->shown) f->description->Show(*f->mode);
}

void ExportTypeText(void* variable, int, int step, std::string& text) {
  auto* extended = static_cast<bool*>(variable);
  // With two values, a step in either direction is the same toggle.
  if (step != 0) *extended = !*extended;
  text = *extended ? std::string("pro generátor sestav"_kam) : std::string("standard");
}

// Command number of the search button. The dialog's button hook acts on this one alone, so it must
// differ from the numbers 1 to 3 of the other buttons.
constexpr uint8_t kSearchButton = 4;

// "Hledat adresář" (export: the folder) or "Hledat soubor" (import: the
// file's folder and, for one file, its name) through the picker.
void SearchWithPicker(const TDbfExchangeSettings& s, std::string& folder, std::string& file) {
  std::string start = common::TrimText(folder);
  if (start.empty()) start = shell::ProgramDirectory();
  // The file mask is appended directly to the start folder, which therefore has to end in a
  // separator.
  if (!start.empty() && start.back() != '\\' && start.back() != '/') start += '\\';
  std::string chosen;
  // Folder mode is a setting shared by all users of the picker, so the former value is put back as
  // soon as the picker returns, whether or not something was picked.
  const bool saved = PickerFolderMode();
  PickerFolderMode() = s.isExport;
  const bool picked = PickFile(start + (s.isExport ? "*.*" : "*.DBF"), chosen, s.isExport ? "" : file);
  PickerFolderMode() = saved;
  if (!picked) return;
  if (s.isExport) {
    folder = chosen;
    return;
  }
  // Import splits the picked path at its last separator: "C:\DATA\X.DBF" gives the folder
  // "C:\DATA" and the file "X.DBF". A name without a separator gives an empty folder.
  const size_t at = chosen.find_last_of("\\/");
  folder = at == std::string::npos ? std::string() : chosen.substr(0, at);
  // An exchange with a lines file works with a pair of names, and one picked file cannot stand for
  // both; just the folder is taken over.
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
  // The type is toggled in a copy, so leaving the dialog without confirming keeps the stored
  // setting.
  bool extended = DbfSettings().DbfExtendedStructure;
  TImportDescription description(s.keyCaption);
  TModeField mode{&s.importMode, s.importChoiceSet, &description};
  // The fields by their numbers, for the hint line (-1: not in this dialog).
  enum { fFrom, fTo, fFile, fLines, fFolder, fCode, fMode, fCount };
  std::array<int, fCount> numbers;
  // Fields get their numbers from the entry screen as they are added, and some are left out. An
  // entry that stays at -1 can never match the current field in preEdit.
  numbers.fill(-1);
  const std::array<std::string, fCount> hints = {
      std::string("Hodnota OD"),          std::string("Hodnota DO"),
      std::string("Jméno souboru"_kam),   std::string("Jméno souboru řádků"_kam),
      std::string("Adresář"_kam),         std::string("Kódovací tabulka - změna mezerníkem"_kam),
      std::string("Změna mezerníkem"_kam)};
  // The string fields are bound to these copies. They and the other variables used by the handlers
  // belong to this function, because the handlers run until RunDialog returns.
  std::string file = s.fileName, lines = s.linesFileName, folder = s.folder, from = s.from, to = s.to;
  const std::string filePicture(12, 'X'), folderPicture(255, 'X');
  int rows = 3;
  auto setup = [&](ui::TEntryScreen& sc, void*, int& column, int& row) {
    ui::DialogState().DialogButtonHook = [&](ui::TEntryScreen& screen, uint8_t command, int&) {
      if (command != kSearchButton) return;
      SearchWithPicker(s, folder, file);
      // The picker changes the strings behind the fields, so the screen has to be drawn again to
      // show them.
      ui::DrawEntryScreen(screen);
    };
    if (withKey) {
      std::string prompt = std::string("Od čísla "_kam) + s.keyCaption + " :";
      int at = column + int(prompt.size()) + 1;
      ui::AddStringField(sc, prompt, row, column, s.keyPicture, row, at, int(s.keyPicture.size()), 0, nullptr, from);
      // The number must be read before the next field is added, since sc.last moves on with each
      // one.
      numbers[fFrom] = sc.last->number;
      int second = at + int(s.keyPicture.size()) + 2;
      ui::AddStringField(sc, "do :", row, second, s.keyPicture, row, second + 5, int(s.keyPicture.size()), 0, nullptr,
                         to);
      numbers[fTo] = sc.last->number;
      ++row;
    }
    std::string prompt = std::string("Jméno souboru : "_kam);
    // This column also serves the folder, code page and type rows below, which lines their inputs
    // up under the file name.
    int at = column + int(prompt.size());
    ui::AddStringField(sc, prompt, row, column, filePicture, row, at, 12, 0, nullptr, file);
    numbers[fFile] = sc.last->number;
    // In working mode 0 the names of a file pair are fixed; the user can still change the folder.
    if (beginner && s.HasLinesFile()) ui::SetFieldProtection(sc, sc.last->number, true);
    if (s.HasLinesFile()) {
      ui::AddStringField(sc, ",", row, at + 12, filePicture, row, at + 14, 12, 0, nullptr, lines);
      numbers[fLines] = sc.last->number;
      if (beginner) ui::SetFieldProtection(sc, sc.last->number, true);
    }
    ++row;
    ui::AddStringField(sc, "Adresář       : "_kam, row, column, folderPicture, row, at, 42, 0, nullptr, folder);
    numbers[fFolder] = sc.last->number;
    ++row;
    ui::AddCustomField(sc, s.codeLabel + "  : ", row, column, std::string(9, 'X'), row, at, 0, 1, CodePageText,
                       &ExchangeCodePage());
    numbers[fCode] = sc.last->number;
    ++row;
    if (withKey && s.isExport && DbfSettings().DbfOfferExportType) {
      ui::AddCustomField(sc, "Typ exportu   :", row, column, std::string(20, 'X'), row, at, 0, 1, ExportTypeText,
                         &extended);
      ++row;
    } else if (withKey && !s.isExport) {
      ui::AddCustomField(sc, "Typ importu   :", row, column, std::string(29, 'X'), row, at, 0, 1, ImportModeFieldText,
                         &mode);
      numbers[fMode] = sc.last->number;
      if (s.importChoiceSet == 1) ui::SetFieldProtection(sc, sc.last->number, true);
      ++row;
    }
    // The hint line names the field about to be edited; on the import
    // mode the description shows beside it.
    sc.preEdit = [&](ui::TEntryScreen& screen) {
      // The export type field has no entry in numbers, so it ends with which at -1 and an empty
      // hint line.
      const int current = screen.current ? screen.current->number : -1;
      int which = -1;
      for (int i = 0; i < fCount; ++i)
        if (numbers[size_t(i)] >= 0 && numbers[size_t(i)] == current) which = i;
      ui::ShowKeyHints(which >= 0 ? hints[size_t(which)] : std::string());
      mode.shown = which == fMode;
      if (mode.shown) description.Show(s.importMode);
      else description.Close();
    };
    // Leaving a field fills the empty names and range ends with their
    // defaults and brings the ends to the key's form.
    sc.postEdit = [&](ui::TEntryScreen& screen) {
      // ApplyRangeDefaults works on the settings, so the edited copies go in first and the
      // completed values come back out. Without the copy back, the screen would keep showing the
      // unfilled texts.
      s.from = from;
      s.to = to;
      s.fileName = common::TrimText(file);
      s.linesFileName = common::TrimText(lines);
      ApplyRangeDefaults(s);
      from = s.from;
      to = s.to;
      file = s.fileName;
      lines = s.linesFileName;
      ui::DrawEntryScreen(screen);
    };
  };
  // These two conditions must agree with the rows the setup lambda adds. An import with a key has
  // 3 + 1 + 1 = 5 rows and asks RunDialog for 9; one without a key has 3 and asks for 7.
  if (withKey) ++rows;
  if (withKey && (!s.isExport || DbfSettings().DbfOfferExportType)) ++rows;
  const bool confirmed = ui::RunDialog(nullptr, setup, bar, 72, rows + 4, s.title);
  // Cleared before closing, so that a later call for the mode text cannot open the description
  // again.
  mode.shown = false;
  description.Close();
  ui::ShowKeyHints("");
  if (!confirmed) return false;
  s.fileName = common::TrimText(file);
  s.linesFileName = common::TrimText(lines);
  s.folder = common::TrimText(folder);
  s.from = from;
  s.to = to;
  if (s.isExport && DbfSettings().DbfOfferExportType) DbfSettings().DbfExtendedStructure = extended;
  return true;
}

}  // namespace orb::exchange
