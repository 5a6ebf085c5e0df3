/*
 * Lets the user pick a file by mask from a list with a live preview, and edit, copy or delete
 * files on the way. One modal loop redraws both windows, reads a key and acts on it; after an
 * edit, a successful copy or a confirmed deletion the folder is listed again and the cursor placed
 * anew. The rights checks read the command number in the shared form file state, so a caller that
 * needs other rights sets it before the loop starts and puts it back afterwards. The window layout
 * lives in the installation record and is shared by all pickers. The install function must run
 * before the dispatcher commands and the form chooser hook can reach this code.
 */
#include "print/screens/form_files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "print/screens/form_chooser.h"
#include "print/screens/form_editor.h"
#include "print/screens/print_choice_screen.h"
#include "print/screens/viewer_screen.h"
#include "print/core/report_output.h"
#include "print/core/variables_text_io.h"
#include "print/core/variables_definition.h"
#include "records/shell/install_record.h"
#include "records/shell/program_log.h"
#include "shell/main/dispatcher.h"
#include "shell/settings/settings_commands.h"
#include "records/shell/folders.h"
#include "shell/users/access_rights.h"
#include "common/document_services.h"
#include "common/typed_file_names.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/programs.h"

namespace orb::print {
namespace {

// The first extension letters that ListFormFiles gathers into one list. Their order here is the
// order of the groups, after the group the mask itself names.
constexpr std::string_view kVariantLetters = "FUSHDEIWXYZ";

void SplitFolder(std::string_view mask, std::string& folder, std::string& pattern) {
  SplitFormMask(mask, folder, pattern);
}

std::string Join(const std::string& folder, std::string_view name) { return JoinFormPath(folder, name); }

// Changes plain a to z only; bytes of accented letters pass through as they are.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

std::vector<std::string> MatchingNames(const std::string& folder, const std::string& pattern) {
  return MatchingFormFileNames(folder, pattern);
}

// Strips spaces only, not tabs; a text of nothing but spaces gives an empty string.
std::string TrimText(std::string_view s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

// The office file kinds by extension; empty for a text file.
std::string OfficeKind(std::string_view name) {
  const size_t dot = name.rfind('.');
  const std::string ext = dot == std::string_view::npos ? std::string() : Upper(std::string(name.substr(dot + 1)));
  if (ext == "XLS") return std::string("Tabulka Excelu ..."_kam);
  if (ext == "XLT") return std::string("Šablona Excelu ..."_kam);
  if (ext == "DOC") return std::string("Tabulka WORDU ..."_kam);
  if (ext == "DOT") return std::string("Šablona WORDU ..."_kam);
  return {};
}

// An office file opens in the desktop's application for it; without a
// desktop nothing happens. The path is one argument, no shell.
void OpenOfficeFile(const std::string& fullName, const std::string& kind) {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  // One non-empty variable of the two is enough. The test stands before the wait box, so the early
  // return leaves no box open.
  if ((!x || !*x) && (!wl || !*wl)) return;
  WaitBoxHook(std::string("Startuji externí aplikaci: "_kam) + kind);
  ui::RunProgram({"xdg-open", platform::NativeFileName(fullName)});
  CloseWindowHook();
}

bool DefaultCopyName(std::string_view original, std::string& newName) {
  return AskFileCopyName(original, newName, "    Originál : "_kam, "       Kopie : "_kam);
}

// One run of the picker. Drawing and the key actions index files_ with current_ unchecked, so the
// list must not be empty when they run; Run therefore leaves as soon as an edit or a deletion
// empties it.
class TManager {
 public:
  TManager(std::string_view mask, std::string_view title, bool editable)
      : mask_(mask), title_(title), editable_(editable) {
    SplitFolder(mask, folder_, pattern_);
  }
  // Run has several exits and none of them closes the windows; this does it when ManageFormFiles
  // returns.
  ~TManager() { CloseWindows(); }
  bool Run(std::string& name);

 private:
  // The comparison is exact, including case. A name not in the list puts the cursor on the first
  // entry.
  void Select(std::string_view name) {
    const auto it = std::find(files_.begin(), files_.end(), name);
    current_ = it == files_.end() ? 0 : size_t(it - files_.begin());
  }
  void Copy();
  bool Delete();
  void CloseWindows() {
    if (preview_) ui::DisposeWindow(preview_);
    if (list_) ui::DisposeWindow(list_);
    preview_ = list_ = nullptr;
  }
  void Draw();

  std::string mask_, title_, folder_, pattern_;
  ui::TWindow* list_ = nullptr;
  ui::TWindow* preview_ = nullptr;
  // The name the caller came with, marked in the list. Moving the cursor does not change it; the
  // cursor is current_.
  std::string currentName_;
  bool editable_;
  std::vector<std::string> files_;
  size_t current_ = 0;
};

}  // namespace

// Gives an index into the dialog colours, 0 for an ordinary line. Later tests override earlier
// ones, so their order is the priority: a line with both "--- " and "[!]" gets 9 first and ends as
// 12. A line with "^28" and "*** " skips 8 and gets 11.
int PreviewLineColour(std::string_view line) {
  int colour = 0;
  if (line.find("^28") != std::string_view::npos && line.find("***") == std::string_view::npos) colour = 8;
  if (line.find("--- ") != std::string_view::npos) colour = 9;
  if (line.find("=== ") != std::string_view::npos) colour = 10;
  if (line.find("*** ") != std::string_view::npos) colour = 11;
  if (line.find("[!]") != std::string_view::npos) colour = 12;
  return colour;
}

namespace {

// The list and the preview of the current file, side by side or one above
// the other as InsLeveOknoDir says.
void TManager::Draw() {
  if (!platform::ConsoleBackend()) return;
  // Both windows are built again for every key, which is how a changed layout, cursor or file list
  // gets onto the screen.
  CloseWindows();
  const int cols = platform::ScreenColumns(), rows = platform::ScreenRows();
  const bool left = shell::InstallationRecord().InsLeveOknoDir != 0;
  if (left) {
    list_ = ui::MakeWindow(1, 2, 20, rows - 2, true, true, true, 0x70, 0x70, 0x70, std::string(title_));
    preview_ = ui::MakeWindow(21, 2, cols, rows - 2, true, true, true, 0x1F, 0x1F, 0x1F, "");
  } else {
    list_ = ui::MakeWindow(1, 2, cols, rows / 5, true, true, true, 0x70, 0x70, 0x70, std::string(title_));
    preview_ = ui::MakeWindow(1, rows / 5 + 1, cols, rows - 2, true, true, true, 0x1F, 0x1F, 0x1F, "");
  }
  if (!list_ || !preview_) return;
  ui::DisplayWindow(list_);
  // The inner height of the list window. With 25 rows the side layout spans rows 2 to 23, 22 rows
  // less 2 for the frame, and 25 - 4 - 1 gives 20; the stacked layout spans rows 2 to 5 and 5 - 2
  // - 1 gives 2. The window coordinates above and these formulas must change together.
  const int listRows = (left ? rows - 4 : rows / 5 - 2) - 1;
  const int listWidth = (left ? 20 : cols) - 2;
  // The list scrolls only once the cursor would pass the last row: with 20 rows and current_ 25 it
  // starts at entry 6, and the cursor sits on the bottom row.
  const int first = std::max(0, int(current_) - listRows + 1);
  for (int r = 0; r < listRows && first + r < int(files_.size()); ++r) {
    const std::string& n = files_[size_t(first + r)];
    const bool mark = n == currentName_;
    const std::string kind = OfficeKind(n);
    std::string line = left ? std::string(1, mark ? char(16) : ' ') + n
                            : " " + std::string(1, mark ? char(16) : ' ') + std::to_string(first + r + 1) + "." + n +
                                  (mark ? char(17) : ' ') + kind + " ";
    // Cuts a long line and pads a short one, so the colour fills the whole row. The lower limit of
    // 1 keeps a negative width from turning into a huge size.
    line.resize(size_t(std::max(1, listWidth)), ' ');
    ui::WriteInWindow(1, r + 1, line, size_t(first + r) == current_ ? 0x1F : mark ? 0x7E : !kind.empty() ? 0x7F : 0x70);
  }
  ui::DisplayWindow(preview_);
  std::vector<std::string> lines;
  const std::string kind = OfficeKind(files_[current_]);
  // An office file is not text, so its kind and a hint stand in for its contents.
  if (kind.empty()) ReadTextFileLines(Join(folder_, files_[current_]), lines);
  else lines = {kind, std::string("Editace souboru - stiskem [F4] ..."_kam)};
  const int previewRows = (left ? rows - 4 : rows - 2 - rows / 5 - 1) - 1;
  const int previewWidth = (left ? cols - 20 : cols) - 2;
  // Runs to the window's height, not the file's length; rows past the end of the text are written
  // blank.
  for (int r = 0; r < previewRows; ++r) {
    std::string line = size_t(r) < lines.size() ? lines[size_t(r)] : std::string();
    // The colour comes from the line as the file holds it: the "^28" that
    // marks a condensed line is a print code, which the preview removes.
    const int colour = PreviewLineColour(line);
    StripPrintCodes(line);
    line.resize(size_t(std::max(1, previewWidth)), ' ');
    // An ordinary line, and a colour whose entry in the set is 0, both fall back to the window's
    // own 0x1F.
    const uint8_t set = colour == 0 ? 0 : ui::ColorSets().DialogColors[size_t(colour)];
    ui::WriteInWindow(1, r + 1, line, set != 0 ? set : 0x1F);
  }
  // The literals are split after \x01 on purpose: F and E are hexadecimal digits, so "\x01F4" in
  // one piece would be read as a single longer escape. F8 is offered even when the list is not
  // editable, matching the key loop.
  ui::ShowKeyHintsAlt(std::string(editable_ ? "\x01"
                                              "F4\x02-Úprava \x01"
                                              "F5\x02-Kopie "_kam
                                            : ""_kam) +
                      std::string("\x01"
                                  "F8\x02-Zrušení \x01"
                                  "F10\x02-Okno \x01"
                                  "Enter\x02-Potvrzení \x01"
                                  "ESC\x02-Únik "_kam));
}

void TManager::Copy() {
  if (!FormFileRightAllowed(FormFileState().rightsCommand, 2)) return;
  const std::string original = files_[current_];
  std::string newName = original;
  // A refused name asks again, with newName still holding what was typed; cancelling the dialog
  // ends the loop without a copy.
  while (DefaultCopyName(original, newName)) {
    const std::string target = Upper(TrimText(newName));
    if (!common::IsPlainFileName(target)) {
      WarningHook(std::string("Jméno souboru~"_kam) + target);
      continue;
    }
    platform::TDosError e = platform::deNone;
    // An existing file is refused rather than overwritten.
    if (platform::FileExists(Join(folder_, target), e)) {
      WarningHook(Join(folder_, target) + std::string("~Soubor stejného jména už na disku existuje !"_kam));
      continue;
    }
    e = platform::CopyFile(Join(folder_, original), Join(folder_, target), true);
    if (e != platform::deNone) {
      common::SmallDialogSources().reportFileError("Kopie"_kam, target, int(e));
      return;
    }
    // The copy may land anywhere in the new list, so the cursor is found by name, not by index.
    files_ = ListFormFiles(mask_);
    Select(target);
    return;
  }
}

// False when the list became empty.
bool TManager::Delete() {
  // A missing right or a "no" to the question also returns true: the list still has entries and
  // the picker goes on.
  if (!FormFileRightAllowed(FormFileState().rightsCommand, 0)) return true;
  const std::string full = Join(folder_, files_[current_]);
  if (!WarningQuestionHook(full + std::string("~Zrušit vybraný soubor ?"_kam))) return true;
  // The exact file: "*" and "?" are ordinary characters of a name here.
  const platform::TDosError e = platform::DeleteFile(full);
  if (e != platform::deNone) common::SmallDialogSources().reportFileError("Zrušení"_kam, full, int(e));
  const size_t at = current_;
  files_ = ListFormFiles(mask_);
  if (files_.empty()) return false;
  // Keeping the index moves the cursor to the file after the deleted one. Deleting the last of
  // five leaves four, and min(4, 3) puts it on the new last. The empty test above must come first,
  // or size() - 1 would wrap around.
  current_ = std::min(at, files_.size() - 1);
  return true;
}

// On entry name is the file to start on; true means Enter was pressed. If nothing matches the
// mask, name stays as it was, while a list emptied during the run clears it.
bool TManager::Run(std::string& name) {
  files_ = ListFormFiles(mask_);
  if (files_.empty()) {
    WarningHook(std::string("Soubor nenalezen~Maska : "_kam) + mask_);
    return false;
  }
  currentName_ = Upper(TrimText(name));
  Select(currentName_);
  for (;;) {
    Draw();
    const uint16_t key = platform::ReadKeyWord();
    if (key == platform::kKeyEnter) {
      name = files_[current_];
      return true;
    }
    if (key == platform::kKeyEsc) {
      // The name keeps the entry that was current, so a remembered name
      // survives leaving without a choice.
      name = files_[current_];
      return false;
    }
    if (key == platform::kKeyDown && current_ + 1 < files_.size()) ++current_;
    else if (key == platform::kKeyUp && current_ > 0) --current_;
    else if (key == platform::kKeyHome) current_ = 0;
    else if (key == platform::kKeyEnd) current_ = files_.size() - 1;
    else if (key == platform::KeyF(1)) ui::PickHelpHook(0, 0, 0, 0);  // the help its hint line names
    else if (key == platform::KeyF(10)) {
      // A reference into the installation record, so the switch also holds for pickers opened
      // later; the next Draw reads it.
      uint8_t& layout = shell::InstallationRecord().InsLeveOknoDir;
      layout = layout ? 0 : 1;
    } else if (key == platform::KeyF(4) && editable_) {
      const std::string kind = OfficeKind(files_[current_]);
      if (!FormFileRightAllowed(FormFileState().rightsCommand, 1)) continue;
      // A copy, not a reference: files_ is replaced before the name is looked up again.
      const std::string edited = files_[current_];
      if (kind.empty()) EditFormFile(Join(folder_, edited));
      else OpenOfficeFile(Join(folder_, edited), kind);
      // The editor may have saved a copy (a protected form) or erased the file.
      files_ = ListFormFiles(mask_);
      if (files_.empty()) {
        name.clear();
        return false;
      }
      Select(edited);
    } else if (key == platform::KeyF(5) && editable_) {
      Copy();
    } else if (key == platform::KeyF(8)) {
      if (!Delete()) {
        name.clear();
        return false;
      }
    }
  }
}

}  // namespace

TFormFileState& FormFileState() {
  static TFormFileState state;
  return state;
}

void ResetFormFileState() { FormFileState() = TFormFileState(); }

// An empty setting means the built-in editor, opened from row 2 to the bottom of the screen;
// otherwise the external program runs between the two calls that frame outside programs.
void EditFormFile(const std::string& fullName) {
  const std::string editor = TrimText(shell::InstallationRecord().PathExterniEditor.view());
  if (editor.empty()) {
    EditTextFile(fullName, 1, 2, platform::ScreenColumns(), platform::ScreenRows(), "", false);
    return;
  }
  // The setting is split once into the program and its arguments; the file
  // is one more argument. Nothing goes through a shell.
  std::vector<std::string> argv = ui::SplitCommandWords(editor);
  argv.push_back(platform::NativeFileName(fullName));
  ui::BeforeOutsideProgram();
  ui::RunProgram(argv);
  ui::AfterOutsideProgram();
}

std::vector<std::string> ListFormFiles(std::string_view mask) {
  std::string folder, pattern;
  SplitFolder(mask, folder, pattern);
  const size_t dot = pattern.rfind('.');
  const std::string ext = dot == std::string::npos ? std::string() : Upper(pattern.substr(dot + 1));
  if (ext.size() != 3 || ext[1] != '?' || ext[2] != '?' || kVariantLetters.find(ext[0]) == std::string_view::npos)
    return MatchingNames(folder, pattern);
  std::string order(1, ext[0]);
  for (char c : kVariantLetters)
    if (c != ext[0]) order += c;
  std::vector<std::string> files;
  for (char c : order) {
    const std::vector<std::string> part = MatchingNames(folder, pattern.substr(0, dot + 1) + c + "??");
    files.insert(files.end(), part.begin(), part.end());
  }
  return files;
}

bool ManageFormFiles(std::string_view mask, std::string_view title, std::string& name, bool editable) {
  TManager m(mask, title, editable);
  return m.Run(name);
}

// Gives the two-digit number that ends the extension: "LIST.F07" gives 7. Leaving without a choice
// gives 0, and so does an extension that is too short or has no digits there, such as "LIST.FRM".
int PickForm(std::string_view mask, std::string_view title) {
  std::string name;
  if (!ManageFormFiles(mask, title, name, true)) return 0;
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.size() < dot + 4) return 0;
  const char a = name[dot + 2], b = name[dot + 3];
  if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
  return (a - '0') * 10 + (b - '0');
}

void ManageFormsFolder() {
  shell::TInstallationRecord& r = shell::InstallationRecord();
  std::string name = TrimText(r.SelFileFrm.view());
  // The rights command is swapped just for this call, so the checks inside the picker use this
  // command's rights and the previous caller's number is back afterwards.
  const int32_t rights = FormFileState().rightsCommand;
  FormFileState().rightsCommand = kManageFormsCommand;
  ManageFormFiles(shell::GetFormsFolder() + "*.*", " Formuláře "_kam, name, true);
  FormFileState().rightsCommand = rights;
  // Stored after Esc too, since Run then returns the entry under the cursor. Twelve characters
  // hold a full 8.3 name.
  r.SelFileFrm = name.substr(0, 12);
}

void InstallFormFiles() {
  InstallFormEditor();
  shell::RegisterModuleEntry("ManageFormsFolder", [](const shell::TCommandCall&) { ManageFormsFolder(); });
  // The desk's viewers: the list files of the period (Alt+S) picked in the
  // manager, the program log (Alt+G), and the list folder's files (471,
  // whose mask the dispatcher gives), each shown in the text viewer.
  shell::RegisterModuleEntry("ShowListFiles", [](const shell::TCommandCall&) {
    const std::string folder = shell::GetListFolder();
    std::string name;
    // Not editable: F4 and F5 do nothing here, but F8 can still delete a list file.
    if (!ManageFormFiles(folder + "*" + shell::GetPeriodListExt(), " Sestavy "_kam, name, false)) return;
    ShowViewer(name.find_first_of("/\\") == std::string::npos ? folder + name : name);
  });
  shell::RegisterModuleEntry("ShowProgramLog",
                             [](const shell::TCommandCall&) { ShowViewer(shell::GetProgramLogName()); });
  shell::RegisterModuleEntry("ShowTextViewer", [](const shell::TCommandCall& call) { ShowViewer(call.args); });
  // A bare mask of the settings names forms of the forms folder.
  shell::ChooseFormFileHook.Set([](std::string_view mask, std::string& name) {
    std::string folder, pattern;
    SplitFolder(mask, folder, pattern);
    const std::string full = folder.empty() ? shell::GetFormsFolder() + std::string(mask) : std::string(mask);
    return ManageFormFiles(full, " Formuláře "_kam, name, true);
  });
}

}  // namespace orb::print
