/*
 * Lets the user pick another accounting unit from a list file and moves the running program into
 * that unit's folder. AccountingUnitCommand starts SelectAccountingUnit, which loops between
 * ReadUnitList (load the file, or search folders and write it) and the dialog behind
 * UnitListDialogHook until a switch succeeds or the user leaves. One TUnitList passes through both
 * and carries the rows, the cursor and the scroll position. SwitchAccountingUnit checks the target
 * first, then closes the old unit, gives up its run marker and takes the new one through the
 * working-folder guard. If that is refused, the same opening steps run again for the old unit.
 */
#include "shell/startup/unit_selection.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file.h"
#include "base/kamenicky.h"
#include "base/progress.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "records/shell/command_line.h"
#include "shell/main/dispatcher.h"
#include "records/shell/file_names.h"
#include "records/shell/install_record.h"
#include "shell/main/main_loop.h"
#include "records/shell/paths.h"
#include "records/shell/services.h"
#include "records/shell/user_record.h"
#include "shell/startup/workdir_guard.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_editor.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"
#include "common/number_text.h"
#include "ui/kit/programs.h"
#include "platform/file.h"
#include "recfile/error_texts.h"

namespace orb::shell {
namespace {

namespace fs = std::filesystem;

// Makes an owning string, so that literals can be joined with + to names and numbers.
std::string K(std::string_view s) { return std::string(s); }
const std::string& Title() {
  static const std::string t = K("Změna účetní jednotky"_kam);
  return t;
}

std::string Trim(std::string_view s) { return common::TrimText(s); }

void FileError(const std::string& name, int err) {
  WarningHook(BoxedLineHook(Title()) + name + "~" + std::strerror(err));
}

// The same for a DOS error of the file layer.
void FileDosError(const std::string& name, platform::TDosError err) {
  WarningHook(BoxedLineHook(Title()) + name + "~[" + std::to_string(err) + "] " + recfile::DosErrorText(err));
}

std::string Upper(std::string_view s) { return UpperAscii(s); }

// Compares upper-cased names, so upperName must already be in capitals; "orb.sng" on disk then
// matches "ORB.SNG". The first match in directory order wins, and an unreadable folder counts as
// having no such file. found may be null when only the presence matters.
bool HasFileNamed(const fs::path& folder, std::string_view upperName, fs::path* found) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (Upper(it->path().filename().string()) == upperName) {
      if (found) *found = it->path();
      return true;
    }
  }
  return false;
}

// Adds the folder itself before its subfolders. out is shared by the whole recursion, so its size
// serves as the limit for the complete walk, not for one branch.
void SearchFolder(const fs::path& folder, std::vector<TUnitRow>& out) {
  if (out.size() >= size_t(kMaxUnitRows)) return;
  fs::path userRecord;
  if (HasFileNamed(folder, "ORB.$NS", &userRecord) && HasFileNamed(folder, "ORB.SNG", nullptr)) {
    std::ifstream in(userRecord, std::ios::binary);
    char buf[512] = {};
    in.read(buf, sizeof buf);
    // The name is a length byte at offset 30 followed by up to 30 characters at offsets 31 to 60,
    // so 61 bytes are the least that hold it whole. A shorter file is reported and gives no row,
    // but the subfolders are still walked.
    if (in.gcount() < 61) {
      FileError(userRecord.string(), EIO);
    } else {
      // The length byte comes from a file and may hold any value: 200 is cut to 30, which keeps
      // the copy inside the bytes just checked. The unsigned cast keeps values above 127 from
      // turning negative.
      const uint8_t n = std::min<uint8_t>(uint8_t(buf[30]), 30);
      std::string name(buf + 31, n);
      name.resize(35, ' ');
      out.push_back(TUnitRow{name, folder.string()});
      // A key pressed meanwhile asks whether to stop: yes leaves this folder
      // and its subfolders, the walk goes on with the rest.
      if (progress::AskInterruptOnKey()) return;
    }
  }
  WaitBoxHook(K(" Prohlídka disků "_kam) + "~" + folder.string().substr(0, 65));
  CloseWindowHook();
  std::error_code ec;
  // Subfolders are gathered first and entered after the iterator is gone, so a deep tree doesn't
  // keep one open directory handle per level.
  std::vector<fs::path> subs;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Symbolic links are not followed: the walk stays inside the roots.
    if (it->is_symlink(ec) || !it->is_directory(ec)) continue;
    const std::string leaf = it->path().filename().string();
    // Folders whose name begins with a dot are left out together with everything below them.
    if (leaf.empty() || leaf[0] == '.') continue;
    subs.push_back(it->path());
  }
  for (const fs::path& p : subs) {
    // Tested before each subfolder too, so a full list ends the walk at every level on the way
    // back up.
    if (out.size() >= size_t(kMaxUnitRows)) return;
    SearchFolder(p, out);
  }
}

std::string Lines(std::initializer_list<std::string> lines) {
  std::string r;
  for (const std::string& l : lines) r += l + "\r\n";
  return r;
}

std::string Repeat(std::string_view ch, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += ch;
  return r;
}

// A new file that takes the old one's place (never written through a link).
bool WriteTextFile(const std::string& name, const std::string& text) {
  return platform::ReplaceFileContents(NativePath(name), text) == platform::deNone;
}

// Resolves links and ".." so that the question names the real folder; parts that don't exist are
// tolerated. When resolving fails, the name is shown in the file layer's own form.
std::string ShownFolder(const std::string& folder) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::path(NativePath(folder)), ec);
  return ec ? platform::ShownPath(folder) : p.string();
}

// The largest list file the built-in editor takes (its buffer keeps one
// byte for the end mark).
constexpr size_t kListEditorBuffer = 65000;
constexpr char kTextEnd = 26;

// The outside editor of the settings with the list file as its one
// argument; a failed start or an end code other than 0 is reported.
void RunOutsideEditor(const std::string& editor, const std::string& file) {
  // The two failures are separate: a nonzero result means that the editor didn't start, while the
  // editor's own end code is read from ProgramsState afterwards.
  const uint16_t started = ui::RunProgram({editor, file});
  if (started != 0) {
    WarningHook(BoxedLineHook(Title()) + K("Externí editor nelze spustit:~"_kam) + editor + " (" +
                std::to_string(started) + ")");
    return;
  }
  const int code = ui::ProgramsState.LastExitCode;
  if (code != 0) ReportHook("Program ukoncen chybou [\x10" + std::to_string(code) + "\x11], stiskni cokoliv ...");
}

// The built-in text editor over the whole screen. F2 writes the text back
// (into a new file first, which then takes the list's place, so a failed
// write leaves the old list whole); Esc leaves the file as it was.
void EditListInBuiltInEditor(const std::string& name) {
  const std::string path = NativePath(name);
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    // A list that doesn't exist passes this test and the editor opens with an empty text; saving
    // then creates the file.
    if (!in && fs::exists(path, ec)) {
      // A list that cannot be read is never replaced by an empty text.
      FileError(name, errno ? errno : EACCES);
      return;
    }
    if (in) {
      std::stringstream ss;
      ss << in.rdbuf();
      if (in.bad()) {
        FileError(name, EIO);
        return;
      }
      text = ss.str();
    }
  }
  while (!text.empty() && text.back() == kTextEnd) text.pop_back();  // a DOS end mark
  // The text must leave room for at least one end mark: 64999 bytes fit, 65000 are refused.
  // Trailing end marks are already gone here, so one that is still found lies inside the text.
  if (text.size() >= kListEditorBuffer || text.find(kTextEnd) != std::string::npos) {
    // The editor ends its text at the first end mark: it could not give the
    // whole file back.
    WarningHook(BoxedLineHook(Title()) + name + K("~Soubor nelze upravit vestavěným editorem."_kam));
    return;
  }
  // The whole buffer is filled with end marks before the text is laid over its start, so the byte
  // after the text is an end mark whatever its length.
  std::string buffer(kListEditorBuffer, kTextEnd);
  buffer.replace(0, text.size(), text);

  const int cols = platform::ScreenColumns(), rows = platform::ScreenRows();
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  std::string title = " " + path + " ";
  // Keeps the end of a long path, where the file name is. With 80 columns a title over 76
  // characters becomes \" ...\" and its last 72 characters, 76 in all.
  if (int(title.size()) > cols - 4) title = " ..." + title.substr(title.size() - size_t(cols - 8));
  // Below the status line; the hint row and the message row stay free.
  ui::TWindow* w = ui::MakeWindow(1, 2, cols, rows - 2, true, true, true, colours[0], colours[1], colours[2], title);
  if (w == nullptr || !ui::DisplayWindow(w)) {
    ui::DisposeWindow(w);
    return;
  }
  ui::ShowKeyHints(
      "\x01"
      "F2\x02-" +
      K("Uložit"_kam) +
      " \x01"
      "ESC\x02-" +
      K("Únik"_kam));
  const uint8_t end = ui::EditMemo(buffer.data(), buffer.size(), 2, 3, cols - 1, rows - 3, colours[0]);
  ui::ShowKeyHints("");
  // Erases only when this window is still on top, as the call acts on the top window, whichever
  // that is.
  if (ui::TopWindow() == w) ui::EraseTopWindow();
  ui::DisposeWindow(w);
  if (end == ui::meEscape) return;
  // The text reaches to the first end mark, or fills the buffer when none is left.
  const size_t n = buffer.find(kTextEnd);
  const std::string edited = buffer.substr(0, n == std::string::npos ? buffer.size() : n);
  // Compared with the text without its trailing end marks: a file "abc" plus end mark that is not
  // edited stays untouched on disk, while an edited one is written back without the mark.
  if (edited == text) return;
  const platform::TDosError err = platform::ReplaceFileContents(path, edited);
  if (err != platform::deNone) FileDosError(name, err);
}

// Runs the pick list until a key needs the caller. Marking, a declined search and a refused choice
// are handled here and show the list again; the other answers return, because the caller must
// reread the file, call again or switch.
TUnitDialogAnswer DefaultUnitDialog(TUnitList& list, int& chosen) {
  TInstallationRecord& r = InstallationRecord();
  for (;;) {
    // The column choice is kept in the installation record, not in the list, so it outlasts
    // rereading the file.
    const bool folderColumn = r.ImportFileMode != 0;
    size_t width = list.longestName + (folderColumn ? list.longestFolder + 1 : 0);
    // At least 20 columns, at most the screen less 4. On 80 columns a name width of 35 and a
    // folder width of 35 give 71, so left is 4 and right is 76, with 71 columns between the
    // borders.
    width = std::min<size_t>(std::max<size_t>(width, 20), size_t(platform::ScreenColumns() - 4));
    // Leaves 8 screen rows free: on 25 rows a list of 50 shows 17 at a time, from top 4 to bottom
    // 22.
    const int height = std::min<int>(int(list.rows.size()), platform::ScreenRows() - 8);
    ui::TPickList p;
    p.left = (platform::ScreenColumns() - int(width)) / 2;
    p.right = p.left + int(width) + 1;
    p.top = (platform::ScreenRows() - height) / 2;
    p.bottom = p.top + height + 1;
    p.items = int(list.rows.size());
    p.choice = list.cursor;
    p.firstRow = list.firstVisible;
    // The pick list counts items from 1 and the vector from 0. The lambda refers to locals of this
    // pass, so p must not outlive it.
    p.line = [&](int i) {
      const TUnitRow& row = list.rows[size_t(i - 1)];
      ui::TPickItem item;
      item.text = UnitRowText(row, list.longestName, folderColumn);
      item.selectable = !row.heading;
      return item;
    };
    ui::ShowKeyHints(
        K("\x01"
          "F4\x02-Oprava \x01"
          "F7\x02-Hledej \x01"
          "F10\x02-Okno \x01"
          "ESC\x02-Únik \x01"
          "Enter\x02-Změna pracovního adresáře"_kam));
    if (!ui::RunPickList(p)) return udEscape;
    // Stored back in the list so that the next pass, or the next call after F10, opens at the same
    // place.
    list.cursor = p.choice;
    list.firstVisible = p.firstRow;
    // Null when the choice is outside the rows, as with an empty list; the commands below that use
    // the row test for it.
    TUnitRow* row = p.choice >= 1 && p.choice <= int(list.rows.size()) ? &list.rows[size_t(p.choice - 1)] : nullptr;
    switch (p.command) {
      case ui::pkSelect:
        if (!row || row->heading) break;
        if (row->current) {
          WarningHook(BoxedLineHook(Title()) + K("Vybraná účetní jednotka je už nastavena jako aktuální."_kam));
          break;
        }
        // The cursor counts from 1, but chosen is a 0-based index into rows.
        chosen = p.choice - 1;
        return udChosen;
      case ui::pkQuit: return udEscape;
      case 21:  // F10
        r.ImportFileMode = r.ImportFileMode ? 0 : 1;
        return udColumn;
      case 24:  // F4
        // The file is edited before the return; udEdited then makes SelectAccountingUnit read it
        // again, which also drops the marks.
        EditUnitListFile();
        return udEdited;
      case 27:  // F7
        if (QuestionHook(BoxedLineHook(K("Vytvoření seznamu účetních jednotek"_kam)) +
                         K("\x01Pokračovat v prohlídce disků ?\x01"_kam)))
          return udSearch;
        break;
      case 30:
        for (TUnitRow& u : list.rows) u.marked = !u.heading;
        break;
      case 31:
        for (TUnitRow& u : list.rows) u.marked = false;
        break;
      case 32:
      case 33:
        // A heading is never marked, but the cursor still moves on. From the last row it wraps to
        // row 1.
        if (row && !row->heading) row->marked = !row->marked;
        list.cursor = list.cursor >= int(list.rows.size()) ? 1 : list.cursor + 1;
        break;
      default: break;
    }
  }
}

}  // namespace

TUnitSelectionSettings& UnitSelectionSettings() {
  static TUnitSelectionSettings s;
  return s;
}

// Clearing the settings also forgets the search roots found earlier, so the next search works them
// out again.
void ResetUnitSelection() {
  UnitSelectionSettings() = TUnitSelectionSettings{};
  UnitListDialogHook.Reset();
  MainMenuPositionHook.Reset();
}

THook<TUnitDialogAnswer(TUnitList&, int&)> UnitListDialogHook(DefaultUnitDialog);

// Without a configured folder the program file's own folder is found through /proc, or the current
// folder is used if that link can't be read. The result has a DOS separator before the file name,
// so callers pass it through NativePath before opening it.
std::string UnitListFileName() {
  std::string folder = UnitSelectionSettings().ProgramFileFolder;
  if (folder.empty()) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    folder = ec ? CurrentFolderText() : exe.parent_path().string();
  }
  return folder + "\\UZIVATEL.ORB";
}

// Writes the form that ParseUnitList reads: lines before [Zacatek] are only for the human reader,
// lines with @NADPIS become headings, and [Konec] ends the list.
std::string UnitListText(const std::vector<TUnitRow>& units) {
  const std::string dbl = Repeat("\xcd", 78), line = Repeat("\xc4", 35);
  std::string text =
      Lines({dbl, K(" Soubor předpisu pro výběr účetní jednotky - seznam adresářů uživatelů ORBANEX "_kam),
             std::string(78, ' '), dbl, "[Zacatek]",
             K("         Účetní jednotka           ;         Pracovní adresář          ; @NADPIS"_kam),
             line + ";" + line + "; @NADPIS"});
  for (const TUnitRow& u : units) {
    // The semicolon follows the name directly and the padding comes after it: "ALFA" gives "ALFA;"
    // filled to 36 characters, then the folder. The parser trims that padding from the folder, so
    // the name comes back without trailing spaces.
    std::string l = Trim(u.name) + ";";
    if (l.size() < 36) l.resize(36, ' ');
    text += l + u.folder + ";\r\n";
  }
  text += Lines({line + ";" + line + "; @NADPIS",
                 K(" <√> Aktuální pracovní adresář     ;  ENTER-změna pracovního adresáře  ; @NADPIS"_kam), "[Konec]"});
  return text;
}

// Replaces the rows but leaves cursor and firstVisible alone, so the dialog reopens at the old
// position after a reread. Both CR LF and bare LF line ends are accepted.
void ParseUnitList(std::string_view text, std::string_view currentFolder, TUnitList& list) {
  list.rows.clear();
  list.currentFolder = std::string(currentFolder);
  bool started = false;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const bool last = end >= text.size();
    pos = end + 1;
    // Tested before the start mark, so an end mark ends the reading even when no [Zacatek] came
    // first.
    if (line.find("[Konec]") != std::string_view::npos) break;
    if (!started) {
      if (line.find("[Zacatek]") != std::string_view::npos) started = true;
      if (last) break;
      continue;
    }
    // A text ending in a line break leaves an empty piece after it, which is not a row.
    if (last && line.empty()) break;
    if (list.rows.size() >= size_t(kMaxUnitRows)) break;
    std::vector<std::string> fields;
    size_t f = 0;
    while (f < line.size()) {
      size_t semi = line.find(';', f);
      if (semi == std::string_view::npos) semi = line.size();
      // Empty fields are skipped rather than kept: "A;;B;" gives "A" and "B", so B becomes the
      // folder.
      if (semi > f) fields.emplace_back(line.substr(f, semi - f));
      f = semi + 1;
    }
    TUnitRow row;
    row.heading = line.find("@NADPIS") != std::string_view::npos;
    if (!fields.empty()) row.name = fields[0].substr(0, 35);
    if (fields.size() > 1) row.folder = fields[1];
    // Headings keep their spaces because these form the layout; a unit's folder must be bare, as
    // it is compared and opened by name.
    if (!row.heading) row.folder = Trim(row.folder);
    list.rows.push_back(row);
    if (last) break;
  }
  list.longestName = list.longestFolder = 0;
  list.firstUnit = -1;
  list.lastUnit = -1;
  for (size_t i = 0; i < list.rows.size(); ++i) {
    TUnitRow& r = list.rows[i];
    // An exact comparison, case included: the same folder written differently isn't marked as
    // current.
    r.current = !r.heading && r.folder == currentFolder;
    list.longestName = std::max(list.longestName, r.name.size());
    list.longestFolder = std::max(list.longestFolder, r.folder.size());
    if (!r.heading) {
      if (list.firstUnit < 0) list.firstUnit = int(i);
      list.lastUnit = int(i);
    }
  }
  // The range runs from the first to the last unit inclusive, which keeps the headings above and
  // below in place. The sort is stable, so units with equal names stay in file order.
  if (list.firstUnit >= 0)
    std::stable_sort(list.rows.begin() + list.firstUnit, list.rows.begin() + list.lastUnit + 1,
                     [](const TUnitRow& a, const TUnitRow& b) {
                       // Compared as unsigned bytes, so accented letters, which lie above 127,
                       // come after the ASCII ones instead of before them.
                       return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                                           [](char x, char y) { return uint8_t(x) < uint8_t(y); });
                     });
  else list.firstUnit = 0;
}

// A unit row holds a mark byte, the name, a space, the current sign and a closing mark byte. With
// longestName 35, "ALFA" takes 7 characters, is filled to 34 and gets the closing byte as the
// 35th. Longer rows are not cut, and headings return just their name.
std::string UnitRowText(const TUnitRow& row, size_t longestName, bool folderColumn) {
  if (row.heading) return row.name;
  std::string t = std::string(1, row.marked ? '\x10' : ' ') + row.name + " " + (row.current ? "\xfb" : " ");
  if (longestName > 1 && t.size() < longestName - 1) t.resize(longestName - 1, ' ');
  t += row.marked ? '\x11' : ' ';
  if (folderColumn) return "\x01" + t + "\x02 \x01" + row.folder.substr(0, 60);
  return t + " ";
}

// Roots that aren't folders are passed over silently. The row limit covers all roots together, and
// a folder reachable from two roots is listed twice.
std::vector<TUnitRow> SearchUnitFolders(const std::vector<std::string>& roots) {
  std::vector<TUnitRow> out;
  for (const std::string& root : roots) {
    std::error_code ec;
    fs::path p(NativePath(root));
    if (!fs::is_directory(p, ec)) continue;
    SearchFolder(p, out);
  }
  return out;
}

bool ReadUnitList(bool newSearch, TUnitList& list) {
  list.rows.clear();
  const std::string current = ProgramDirectory();
  const std::string name = UnitListFileName();
  const std::string path = NativePath(name);
  // Removing the old file makes the open below fail, which leads into the search branch. A file
  // that was already missing is no error here.
  if (newSearch) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
      FileError(name, ec.value());
      return false;
    }
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno != ENOENT && fs::exists(path)) {
      FileError(name, errno ? errno : EACCES);
      return false;
    }
    // Asked only when the list is simply missing; a search ordered with F7 has been confirmed in
    // the dialog.
    if (!newSearch &&
        !QuestionHook(BoxedLineHook(K("Seznam účetních jednotek nebyl nalezen."_kam)) +
                      K("Pokud by byla provedena prohlídka dostupných disků, mohl by být seznam vytvořen. ~"
                        "\x01Provést prohlídku disků ?\x01"_kam)))
      return false;
    TUnitSelectionSettings& s = UnitSelectionSettings();
    // Worked out once and then kept in the settings, so later searches in this run use the same
    // roots even after a switch to another unit.
    if (s.SearchRoots.empty()) {
      if (const char* env = std::getenv("ORBANEX_UNIT_ROOTS")) {
        std::string_view v(env);
        // Empty parts are dropped: "/a::/b" gives "/a" and "/b".
        while (!v.empty()) {
          size_t c = v.find(':');
          std::string_view part = v.substr(0, c);
          if (!part.empty()) s.SearchRoots.emplace_back(part);
          if (c == std::string_view::npos) break;
          v.remove_prefix(c + 1);
        }
      }
      if (s.SearchRoots.empty()) s.SearchRoots.push_back(fs::path(NativePath(current)).parent_path().string());
    }
    const std::vector<TUnitRow> found = SearchUnitFolders(s.SearchRoots);
    if (found.empty()) return false;
    if (!WriteTextFile(name, UnitListText(found))) {
      FileError(name, errno ? errno : EIO);
      return false;
    }
    in.clear();
    // The new list is read back from disk, so that found and stored lists go through the same
    // parser, which sorts the rows and marks the current unit.
    in.open(path, std::ios::binary);
    if (!in) {
      FileError(name, errno ? errno : EIO);
      return false;
    }
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    FileError(name, EIO);
    return false;
  }
  ParseUnitList(ss.str(), current, list);
  return true;
}

// The checks of the name, folder and installation file come before anything is closed, so a
// refusal there leaves the old unit running untouched.
bool SwitchAccountingUnit(const std::string& folder) {
  // The list may name folders DOS-style: "\\" separates their levels.
  if (const std::string problem = WorkingFolderNameProblem(folder, false); !problem.empty()) {
    WarningHook(BoxedLineHook(Title()) + K("Adresář "_kam) + folder + "~" + K("nelze použít jako pracovní: "_kam) +
                problem);
    return false;
  }
  const std::string installName = folder + "\\" + FileNamePart(GetFileName(6));
  if (!FolderExists(folder) || !FileExists(installName)) {
    WarningHook(BoxedLineHook(Title()) + installName + K("~Instalační soubor nebyl nalezen."_kam));
    return false;
  }
  const std::string oldFolder = ProgramDirectory();
  // Decided once, before the move. A program whose unit folder was given by option, or differs
  // from the process's current folder, is moved through the override; otherwise the process
  // changes its folder.
  const bool overridden = !StartOptions().WorkingFolder.empty() || oldFolder != CurrentFolderText();
  const bool network = StartOptions().NetworkKind != nkNone;
  auto enter = [&](const std::string& f) {
    if (overridden) {
      SetProgramDirectoryOverride(f);
      // Kept in step with the override, so that the next switch takes this way again.
      StartOptions().WorkingFolder = f;
      return true;
    }
    return chdir(NativePath(f).c_str()) == 0;
  };
  // Used for the new unit and for the return to the old one. A failed station login only warns;
  // the menu and selection files are opened all the same.
  auto openUnit = [&] {
    LoadInstallationFilesHook();
    LoadGlobalRegisterSettingsHook();
    if (network) {
      InitStationFileHook();
      if (!LoginStationHook()) WarningHook(BoxedLineHook(Title()) + K("Přihlášení stanice se nezdařilo."_kam));
    }
    OpenUserMenuFileHook();
    OpenSelectionFileHook();
  };

  // The closing steps run while the old folder is still in force: records are saved first, and the
  // station logs out before its file is closed.
  CloseSessionFilesHook();
  SaveInstallationFilesHook();
  if (StationFileOpenHook()) {
    LogoutStationHook();
    CloseStationFileHook();
  }
  // What is released here is the old unit's run marker, which the guard takes anew for whichever
  // unit is opened next.
  ClearBackupMarker();
  if (enter(folder) && OpenProgramSession()) {
    openUnit();
    return true;
  }
  // Refused by the guard (or the folder cannot be entered): back to the old
  // unit, whose session is taken again.
  enter(oldFolder);
  // If the old session can't be taken again, the user is warned and the old unit's files are
  // opened regardless.
  if (!OpenProgramSession())
    WarningHook(BoxedLineHook(Title()) + K("Nelze obnovit relaci původní účetní jednotky."_kam));
  openUnit();
  return false;
}

// The outer loop rereads the file, the inner one shows the dialog again on the same rows. Search
// and edit leave the inner loop; F10, a declined question and a refused switch stay in it.
bool SelectAccountingUnit() {
  TUnitList list;
  bool search = false;
  for (;;) {
    if (!ReadUnitList(search, list)) return false;
    search = false;
    for (;;) {
      int chosen = -1;
      const TUnitDialogAnswer a = UnitListDialogHook(list, chosen);
      if (a == udEscape) return false;
      if (a == udSearch) {
        search = true;
        break;
      }
      if (a == udEdited) break;
      if (a == udColumn) continue;
      if (chosen < 0 || chosen >= int(list.rows.size())) continue;
      const TUnitRow& row = list.rows[size_t(chosen)];
      const std::string folder = Trim(row.folder);
      if (!QuestionHook(BoxedLineHook(Title()) + K("Firma   : "_kam) + "\x03" + Trim(row.name) + "\x03" +
                        K("~Adresář : "_kam) + "\x02" + ShownFolder(folder) + "\x02" + "~" +
                        K("\x01Provést změnu pracovního adresáře ?\x01"_kam)))
        continue;
      if (SwitchAccountingUnit(folder)) return true;
    }
  }
}

// The outside editor gets the native path, while the built-in one gets the DOS-style name and
// converts it itself.
void EditUnitListFile() {
  const std::string editor = Trim(InstallationRecord().PathExterniEditor.view());
  if (!editor.empty()) RunOutsideEditor(editor, NativePath(UnitListFileName()));
  else BuiltInTextEditorHook(UnitListFileName());
}

THook<void(const std::string&)> BuiltInTextEditorHook(EditListInBuiltInEditor);

THook<void(uint16_t)> MainMenuPositionHook([](uint16_t) {});

void AccountingUnitCommand() {
  RedrawMainMenuHook();
  if (!SelectAccountingUnit()) return;
  // The main screen in the new unit's text mode and colours before the
  // report is shown over it.
  ApplyConfiguredTextMode();
  RefreshMainMenuHook();
  ReportHook(BoxedLineHook(Title()) + K("Aktuální účetní jednotka : ~\x01"_kam) + Trim(UserRecord().Nazev1.view()));
  // Zero means that the unit has no remembered command, and the menu position is left as it is.
  if (const uint16_t remembered = InstallationRecord().InsAktualniPoziceMenu) MainMenuPositionHook(remembered);
}

void RegisterUnitSelection() {
  RegisterModuleEntry("SelectAccountingUnit", [](const TCommandCall&) { AccountingUnitCommand(); });
}

}  // namespace orb::shell
