/*
 * Shows a folder's entries, the drives and mounted media and some command rows in a list, and
 * hands back one file or folder path. PickFile calls PickFileDialog, which loops: it splits the
 * current mask into folder and name part, lets BuildPickerRows read the rows, shows them through
 * PickerRowText and acts on the row or key taken. Moving about only changes the mask string,
 * because the next pass rebuilds the list from it. The folder-only mode is one static flag that
 * outlives the call. The pick list's key table is shared, so it is saved before the picker's keys
 * are bound and restored after the loop.
 */
#include "exchange/screens/file_picker.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/file_utils.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "records/shell/paths.h"
#include "recfile/error_texts.h"
#include "ui/entry/dialogs.h"
#include "ui/kit/colors.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_pick.h"

namespace orb::exchange {
namespace {

namespace fs = std::filesystem;

constexpr char kBar = '\xB3';  // "│"
constexpr uint8_t kMaskCommand = 40, kFolderCommand = 41;

// Changes A to Z only. Bytes of accented letters stay as they are, so two names that differ in the
// case of such a letter do not compare equal.
std::string Lower(std::string s) {
  for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

// Fills with blanks but never cuts: a name longer than n pushes the columns after it to the right.
std::string Pad(std::string s, size_t n) {
  if (s.size() < n) s.append(n - s.size(), ' ');
  return s;
}

// A folder that already ends in a slash is kept, so the root stays / and does not become //. An
// empty folder also gives /.
std::string WithSlash(const std::string& folder) {
  return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

// The device rows: the transfer drives and the mounted media.
void AddDeviceRows(std::vector<TPickerRow>& rows) {
  for (char letter : {'A', 'B'}) {
    const std::string folder = TransferDriveFolder(letter);
    if (folder.empty()) continue;
    TPickerRow r;
    r.kind = prDevice;
    r.name = std::string(1, letter) + ":";
    r.path = folder;
    r.deviceClass = 3;
    rows.push_back(r);
  }
  for (const TMountedMedium& m : ListMountedMedia()) {
    // A prefix test, so /boot/efi is left out together with /boot.
    if (m.mountPoint.rfind("/boot", 0) == 0) continue;
    TPickerRow r;
    r.kind = prDevice;
    r.name = m.mountPoint;
    r.path = m.mountPoint;
    // The first true flag decides: a medium that is both optical and removable gets 12 and shows
    // as CD ROM, not as a removable disk.
    r.deviceClass = m.network ? 13 : m.optical ? 12 : m.removable ? 4 : 6;
    rows.push_back(r);
  }
}

std::string DeviceClassText(const TPickerRow& r) {
  switch (r.deviceClass) {
    case 3: return "FLOPPY";
    case 4: return std::string("VÝMĚNNÝ DISK"_kam);
    case 6: return std::string("PEVNÝ DISK"_kam);
    case 12: return "CD ROM";
    case 13: return std::string("SÍŤOVÝ DISK"_kam);
    default: return {};
  }
}

// A one-line dialog (the filter, the mask, the folder); false on Esc.
bool AskLine(std::string_view title, std::string_view prompt, int width, int keep, std::string& value) {
  ui::TButtonBar bar;
  int buttons = 0;
  ui::ClearButtonBar(bar, buttons);
  ui::AddButton(bar, buttons, "OK", 1);
  ui::AddButton(bar, buttons, "Zpět"_kam, 3);
  // The field edits a copy, so value keeps its old text when the dialog is left with Esc.
  std::string text = value;
  const std::string picture(size_t(keep), 'X');
  auto setup = [&](ui::TEntryScreen& sc, void*, int& column, int& row) {
    ui::AddStringField(sc, prompt, row, column, picture, row, column + int(prompt.size()), width, 0, nullptr, text);
    ++row;
  };
  // Prompt, field and 8 spare columns, but at least 40: the mask question takes 9 + 30 + 8 = 47,
  // while the filter question's 9 + 13 + 8 = 30 is raised to 40.
  if (!ui::RunDialog(nullptr, setup, bar, std::max(40, width + int(prompt.size()) + 8), 5, title)) return false;
  value = common::TrimText(text);
  return true;
}

void SplitMask(const std::string& mask, std::string& folder, std::string& name) {
  const size_t at = mask.find_last_of('/');
  folder = at == std::string::npos ? std::string(".") : mask.substr(0, at == 0 ? 1 : at);
  name = at == std::string::npos ? mask : mask.substr(at + 1);
  if (name.empty()) name = "*.*";
}

void ReportPickerDeviceError(const std::string& device, int code) {
  // The step is global state, so it is changed for this one box and put back afterwards.
  const int16_t saved = MessageGlobals.MessageBoxHeightStep;
  MessageGlobals.MessageBoxHeightStep = 1;
  WarningHook(BoxedLineHook("Chyba na zařízení"_kam) + "Mechanika [\x01" + device + "\x01].~~" +
              std::string("Číslo chyby [\x02"_kam) + std::to_string(code) + "\x02].~~" + "\x01" +
              recfile::DosErrorText(code) + "\x01");
  MessageGlobals.MessageBoxHeightStep = saved;
}

TPickerRow Row(uint8_t kind, std::string name = {}) {
  TPickerRow r;
  r.kind = kind;
  r.name = std::move(name);
  return r;
}

}  // namespace

// Hands out a reference to the one flag, so callers switch the mode by assigning to it.
// PickFileDialog reads it once at its start; a later change counts from the next call.
bool& PickerFolderMode() {
  static bool mode = false;
  return mode;
}

std::vector<TPickerRow> BuildPickerRows(const std::string& folder, const std::string& namePart, bool folderMode,
                                        bool withFolders, std::string_view initialName) {
  std::vector<TPickerRow> rows;
  std::error_code ec;
  // A folder that cannot be opened sets ec and yields no entries; the list then holds just the
  // picker's own rows, from which the user can still move elsewhere.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const bool isFolder = it->is_directory(ec);
    // Folder mode drops files; otherwise files must match the name part and folders need
    // withFolders. Folders are never tested against the mask, so with *.DBF the sub-folders can
    // still be entered.
    if (isFolder ? !(folderMode || withFolders) : (folderMode || !shell::MaskMatches(namePart, name))) continue;
    TPickerRow r;
    r.kind = isFolder ? prFolder : prFile;
    r.name = name;
    if (!isFolder) r.size = int64_t(it->file_size(ec));
    struct stat st {};
    // When stat fails the time stays 0 and the row shows the epoch's date.
    if (::stat(it->path().c_str(), &st) == 0) r.mtime = st.st_mtime;
    rows.push_back(r);
  }
  // The root has no parent row. The path is normalised first, so that a spelling such as /data/..
  // is recognised as the root too.
  if (fs::path(folder).lexically_normal() != fs::path("/")) rows.push_back(Row(prParent, ".."));
  AddDeviceRows(rows);
  rows.push_back(Row(prRefreshDevices, std::string("Aktualizace seznamu zařízení ..."_kam)));
  rows.push_back(Row(prSeparator6));
  rows.push_back(Row(prSeparator8));
  if (folderMode) {
    const bool entries = std::any_of(rows.begin(), rows.end(), [](const TPickerRow& r) { return r.kind == prFolder; });
    rows.push_back(Row(prCurrentFolder, "."));
    rows.push_back(Row(prSeparator0));
    if (entries) rows.push_back(Row(prSeparator2));
  } else {
    rows.push_back(Row(prChangeFilter, std::string("Změna filtru ..."_kam)));
  }
  // The kind numbers fix the layout, so the order of the push_back calls above does not matter.
  // Folder mode gives line, ".", line, sub-folders, "..", line, devices, line, refresh; the other
  // mode gives folders, "..", files, line, devices, line, refresh, filter. Renumbering a kind
  // moves its rows.
  std::stable_sort(rows.begin(), rows.end(), [](const TPickerRow& a, const TPickerRow& b) {
    return a.kind != b.kind ? a.kind < b.kind : Lower(a.name) < Lower(b.name);
  });
  if (!initialName.empty())
    for (TPickerRow& r : rows)
      if ((r.kind == prFile || r.kind == prFolder) && Lower(r.name) == Lower(std::string(initialName))) r.mark = true;
  return rows;
}

// Builds display text only; the case changes made here never reach a path, since the dialog uses
// the row's own name. The columns are 13 for the name, 9 for the size, then date and time, parted
// by bars.
std::string PickerRowText(const TPickerRow& r) {
  switch (r.kind) {
    case prSeparator0:
    case prSeparator2:
    case prSeparator6:
    case prSeparator8: return std::string(60, '\xC4');
    case prCurrentFolder: return Pad(".", 13) + kBar + std::string(9, ' ') + kBar;
    case prParent:
      // The two arrow characters and the seven letters fill the nine cells of the size column,
      // which keeps the bars aligned. The literal is split because a hex escape would otherwise
      // swallow the following A and d as digits.
      return Pad("..", 13) + kBar +
             std::string(
                 "\x10"
                 "Adresář"_kam) +
             "\x11" + kBar;
    case prFolder: return Pad(common::KamUpCaseText(r.name), 13) + kBar + std::string(9, ' ') + kBar;
    case prDevice: return "[" + r.name + "] " + DeviceClassText(r);
    case prRefreshDevices:
    case prChangeFilter: return r.name;
    default: break;
  }
  char size[32], when[80];
  std::snprintf(size, sizeof size, "%9lld", static_cast<long long>(r.size));
  const std::time_t t = std::time_t(r.mtime);
  std::tm tm{};
  // The time is shown in the local zone. tm counts months from 0 and years from 1900, hence the +
  // 1 and + 1900 below.
  localtime_r(&t, &tm);
  std::snprintf(when, sizeof when, "%02d-%02d-%04d%c %2d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, kBar,
                tm.tm_hour, tm.tm_min);
  return Pad(Lower(r.name), 13) + size + kBar + when;
}

int PickFileDialog(std::string_view maskText, uint8_t attributes, std::string& chosenName,
                   std::string_view initialName) {
  chosenName.clear();
  const bool folderMode = PickerFolderMode();
  std::error_code ec;
  std::string mask = platform::NativeFileName(maskText.empty() ? std::string_view("*.*") : maskText);
  // A relative mask is tied to the current folder. An empty one stays *.* and gets its folder from
  // SplitMask as ".".
  if (!maskText.empty() && !fs::path(mask).is_absolute()) mask = (fs::current_path(ec) / mask).string();
  // A name without wildcards: a folder to open, or a file settled at once.
  if (!folderMode && !HasWildcards(fs::path(mask).filename().string())) {
    if (fs::is_directory(mask, ec)) {
      // Only a folder typed with a closing colon or slash counts as bare here; an empty folder
      // typed without one is opened in the list.
      if (fs::is_empty(mask, ec) && (maskText.back() == ':' || maskText.back() == '\\' || maskText.back() == '/'))
        return 2;
      mask = WithSlash(mask) + "*.*";
    } else {
      if (!fs::is_directory(fs::path(mask).parent_path(), ec)) return 1;
      chosenName = fs::path(mask).lexically_normal().string();
      // chosenName is set in both cases, so a caller can accept a file that is yet to be created.
      return fs::is_regular_file(mask, ec) ? 0 : 3;
    }
  }
  const std::string remembered = fs::current_path(ec).string();
  std::string previous;  // the row to start on after a change of folder
  // The returns above come before this save. From here on the loop must be left with break, or the
  // two extra keys would stay bound in other pick lists.
  const ui::TPickListComponent saved = ui::SavePickListComponent();
  ui::BindCommandKey(ui::PickListKeyTable(), ui::PickListKeyTable().bytes.size(), kMaskCommand, 1, platform::KeyF(4),
                     0);
  ui::BindCommandKey(ui::PickListKeyTable(), ui::PickListKeyTable().bytes.size(), kFolderCommand, 1, platform::KeyF(5),
                     0);
  int result = 0;
  for (;;) {
    std::string folder, name;
    SplitMask(mask, folder, name);
    // A folder that has vanished or cannot be reached is replaced by the current folder at the
    // start of the call; the name part is kept.
    if (!fs::is_directory(folder, ec)) {
      folder = remembered;
      mask = WithSlash(folder) + name;
    }
    // Resolves links and dots, so that the title, the ".." step and the returned path work on the
    // real folder.
    folder = fs::weakly_canonical(folder, ec).string();
    TWaitBox searching("Hledám soubory"_kam);
    const std::vector<TPickerRow> rows =
        BuildPickerRows(folder, name, folderMode, folderMode || (attributes & 0x10) != 0, initialName);
    searching.Close();
    ui::TPickList p;
    const int columns = platform::ScreenColumns(), screenRows = platform::ScreenRows();
    // A frame 64 columns wide around the middle: on 80 columns left is 8 and right is 71. Below,
    // ten rows give bottom 3 + 10 + 1 = 14, and longer lists stop two lines above the screen's
    // end.
    p.left = std::max(1, columns / 2 - 32);
    p.right = std::min(columns, p.left + 63);
    p.top = 3;
    p.bottom = std::min(screenRows - 2, p.top + int(rows.size()) + 1);
    p.title = " " + WithSlash(folder) + name + " ";
    p.colors = ui::ColorSets().FilePickColors;
    p.items = int(rows.size());
    // The pick list counts items from 1, the vector from 0. The lambda refers to this pass's rows,
    // which outlive p.
    p.line = [&rows](int i) {
      const TPickerRow& r = rows[size_t(i - 1)];
      ui::TPickItem item;
      item.text = PickerRowText(r);
      item.current = r.mark;
      item.selectable =
          r.kind != prSeparator0 && r.kind != prSeparator2 && r.kind != prSeparator6 && r.kind != prSeparator8;
      return item;
    };
    p.choice = 0;
    // After a step up, previous alone decides and the marked row is ignored. Without it the first
    // marked row is taken.
    for (size_t i = 0; i < rows.size() && p.choice == 0; ++i)
      if (!previous.empty() ? rows[i].name == previous : rows[i].mark) p.choice = int(i + 1);
    // Else the first sub-folder in folder mode (the current folder when there
    // is none), the first row otherwise.
    for (size_t i = 0; folderMode && i < rows.size() && p.choice == 0; ++i)
      if (rows[i].kind == prFolder) p.choice = int(i + 1);
    for (size_t i = 0; folderMode && i < rows.size() && p.choice == 0; ++i)
      if (rows[i].kind == prCurrentFolder) p.choice = int(i + 1);
    if (p.choice == 0) p.choice = 1;
    previous.clear();
    if (!ui::RunPickList(p)) {
      result = 4;
      break;
    }
    // Esc leaves result 0 and chosenName empty; the caller has to test the name, not just the
    // code.
    if (p.command == ui::pkQuit) break;
    const TPickerRow& row = rows[size_t(std::clamp(p.choice, 1, int(rows.size())) - 1)];
    if (p.command == kMaskCommand) {
      std::string m = name;
      // An empty answer keeps the old mask, whereas an empty filter further down means *.*.
      if (AskLine("", " Maska : ", 30, 79, m) && !m.empty()) mask = WithSlash(folder) + m;
      continue;
    }
    if (p.command == kFolderCommand) {
      std::string f = folder;
      if (AskLine("", std::string("Adresář : "_kam), 40, 79, f)) {
        // The folder is checked before it goes into the mask, so a mistyped one brings a warning
        // and the same list again. The name part carries over to the new folder.
        const std::string native = platform::NativeFileName(f);
        if (fs::is_directory(native, ec)) mask = WithSlash(native) + name;
        else WarningHook(std::string("Neplatný adresář"_kam) + "~" + f);
      }
      continue;
    }
    if (p.command != ui::pkSelect) {
      // Any other bound command takes the highlighted row's name.
      chosenName = WithSlash(folder) + row.name;
      if (row.name.find('.') == std::string::npos) chosenName += '.';
      break;
    }
    if (row.kind == prChangeFilter) {
      std::string f = name;
      if (AskLine("", " Filtr : ", 13, 13, f)) mask = WithSlash(folder) + (f.empty() ? std::string("*.*") : f);
      continue;
    }
    if (row.kind == prRefreshDevices) continue;  // the device rows are read anew each time
    if (row.kind == prDevice) {
      TWaitBox testing(std::string("Test zařízení ["_kam) + row.name + "] ");
      // A medium can vanish while its row is on screen, so its folder is tested before the mask
      // moves there. The reported code is the fixed 21, not the value in ec.
      const bool ready = fs::is_directory(row.path, ec);
      testing.Close();
      if (!ready) ReportPickerDeviceError(row.name, 21);
      else mask = WithSlash(row.path) + name;
      continue;
    }
    if (row.kind == prFolder || row.kind == prParent) {
      // Remembers the folder being left, so that the parent's list opens on it: going up from
      // /data/exp starts on exp. The normalised /data/exp/.. is /data/ and WithSlash adds nothing
      // to it.
      if (row.kind == prParent) previous = fs::path(folder).filename().string();
      mask = WithSlash((fs::path(folder) / row.name).lexically_normal().string()) + name;
      continue;
    }
    // In folder mode Enter on a sub-folder opens it above; only the "." row gets here and chooses
    // the folder being shown.
    if (row.kind == prCurrentFolder || folderMode) {
      chosenName = folder;
      break;
    }
    chosenName = WithSlash(folder) + row.name;
    // A name without a dot gets one at the end: README is returned as README. with the dot.
    if (row.name.find('.') == std::string::npos) chosenName += '.';
    break;
  }
  ui::RestorePickListComponent(saved);
  return result;
}

bool PickFile(std::string_view mask, std::string& name, std::string_view initialName) {
  std::string chosen;
  // Both values contain the 0x10 bit that makes the dialog list folders. Code 3 is accepted, so a
  // name that does not exist yet can be chosen; in the false cases name is left untouched.
  const int code = PickFileDialog(mask, PickerFolderMode() ? 0x10 : 63, chosen, initialName);
  if ((code != 0 && code != 3) || chosen.empty()) return false;
  name = chosen;
  return true;
}

}  // namespace orb::exchange
