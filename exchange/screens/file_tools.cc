/*
 * Offers three separate tools: the choice of a transfer target, the clearing of read-only
 * attributes under the program folder, and the search for a program on the PATH. The target comes
 * either straight from the configured drive letter or from a device list that is shown again after
 * each reload or change of view. That list adds keys to the shared pick-list table and restores it
 * at the end. The tools report failure by an empty string or false, and they save and put back the
 * shared message settings they change.
 */
#include "exchange/screens/file_tools.h"

#include <algorithm>
#include <cstdlib>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/file_utils.h"
#include "exchange/core/transfer_devices.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/programs.h"

namespace orb::exchange {
namespace {

// The list loop tells its keys apart by these numbers alone, so they must differ from each other
// and from the pick list's own commands.
constexpr uint8_t kRebuildCommand = 42, kFormFileCommand = 43, kPathsCommand = 44;

std::string Pad(std::string s, size_t n) {
  if (s.size() < n) s.append(n - s.size(), ' ');
  return s;
}

// The path of a chosen entry as a Linux folder ("A:\..." under the drive's
// folder).
std::string EntryFolder(const std::string& path) { return TransferDriveOf(path) != 0 ? MediumPath(path) : path; }

}  // namespace

// The default answers false, so F4 in the device list changes nothing until a form picker is
// stored here.
THook<bool(std::string_view, std::string&)> TransferFormFilesHook([](std::string_view, std::string&) { return false; });

std::string TransferDevicePath(std::string_view title, int kind) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  if (!ins.InsExtDrive) {
    // Any stored letter other than B counts as A. Without a folder for the drive the user is told
    // and the empty string goes back to the caller.
    const char drive = ins.CopyDataDrive == 'B' ? 'B' : 'A';
    const std::string folder = TransferDriveFolder(drive);
    if (folder.empty()) ReportNoDisketteDrive(title, drive);
    return folder;
  }
  TTransferDeviceList list;
  if (!LoadTransferDevices(kind, false, list)) return {};
  const ui::TPickListComponent saved = ui::SavePickListComponent();
  ui::TKeyTable& keys = ui::PickListKeyTable();
  ui::BindCommandKey(keys, keys.bytes.size(), kRebuildCommand, 1, platform::KeyF(3), 0);
  ui::BindCommandKey(keys, keys.bytes.size(), kFormFileCommand, 1, platform::KeyF(4), 0);
  ui::BindCommandKey(keys, keys.bytes.size(), kPathsCommand, 1, platform::KeyF(10), 0);
  std::string result;
  for (;;) {
    if (list.entries.empty()) break;
    // Headings cannot normally be chosen. When there is nothing else, the first one is made
    // selectable so that the list has a row to stand on.
    const bool allHeadings =
        std::all_of(list.entries.begin(), list.entries.end(), [](const TTransferDevice& d) { return d.heading; });
    const bool paths = ins.InsExtDriveFMode != 0;
    const int cols = platform::ScreenColumns(), rows = platform::ScreenRows();
    // With captions up to 20 and paths up to 30 characters the width is 20 + 31 + 2 = 53; on 80
    // columns that gives left 13 and right 67. A long title widens the frame, since its limit is
    // applied last.
    int width = list.longestCaption + (paths ? list.longestPath + 1 : 0) + 2;
    width = std::max(std::min(width, cols - 4), int(title.size()) + 6);
    const int height = std::min(int(list.entries.size()), rows - 4);
    ui::TPickList p;
    p.left = std::max(1, (cols - width) / 2);
    p.right = p.left + width + 1;
    p.top = std::max(1, (rows - height) / 2);
    p.bottom = p.top + height + 1;
    p.title = " " + std::string(title) + " ";
    p.colors = ui::ColorSets().PickColors;
    p.items = int(list.entries.size());
    p.line = [&](int i) {
      const TTransferDevice& d = list.entries[size_t(i - 1)];
      ui::TPickItem item;
      item.text = Pad(d.caption, size_t(list.longestCaption + 1)) + (paths ? d.path : std::string());
      item.selectable = !d.heading || (allHeadings && i == 1);
      return item;
    };
    // The position is read on each pass and written after each, so the list comes back after F3,
    // F4 or F10 on the stored row. It is written before the quit test and thus kept on Esc as
    // well.
    p.choice = ReadTransferPosition(list);
    // The literals are split after the colour codes because a hex escape would take the F or E
    // that follows as another digit.
    ui::ShowKeyHints(
        "\x01"
        "F3\x02-Načti zařízení \x01"
        "F4\x02-Definiční soubor \x01"
        "F10\x02-Okno \x03"
        "Enter-Akce \x01"
        "ESC\x02-Únik"_kam);
    const bool shown = ui::RunPickList(p);
    ui::ShowKeyHints("");
    WriteTransferPosition(list, std::max(1, p.choice));
    if (!shown || p.command == ui::pkQuit) break;
    if (p.command == ui::pkSelect) {
      result = EntryFolder(common::TrimText(list.entries[size_t(p.choice - 1)].path));
      break;
    }
    if (p.command == kPathsCommand) {
      // Changes the installation record itself, so the choice to show paths outlasts this list.
      ins.InsExtDriveFMode = ins.InsExtDriveFMode != 0 ? 0 : 1;
    } else if (p.command == kRebuildCommand) {
      if (!LoadTransferDevices(kind, true, list)) break;
    } else if (p.command == kFormFileCommand) {
      std::string name;
      if (TransferFormFilesHook(shell::GetFormsFolder() + "\\DRIVE_EX.F??", name) && name.size() >= 2) {
        // The form number is the last two characters of the name: DRIVE_EX.F07 gives 7. Both 00
        // and text that is no number give 0, which becomes 1. The length test above keeps substr
        // within the name.
        int number = std::atoi(name.substr(name.size() - 2).c_str());
        if (number == 0) number = 1;
        SetTransferFormNumber(kind, number);
        if (!LoadTransferDevices(kind, false, list)) break;
      }
    }
  }
  // Reached by every way out of the loop; after Esc or a failed reload the result is still empty.
  ui::RestorePickListComponent(saved);
  return result;
}

// Asks nothing about single files: it walks the program folder's tree and clears the read-only
// attribute of the files met there. The result is false when the walk was stopped, for which a key
// press is polled.
bool EditFileAttributes() {
  const int cols = platform::ScreenColumns();
  const ui::TDialogColors& c = ui::ColorSets().DialogColors;
  // Without a screen for the window (a run without one) the walk goes on
  // unseen rather than ending the program.
  ui::TWindow* w = ui::MakeWindow(5, 7, cols - 5, 11, true, true, true, c[0], c[1], c[1], " Změna atributů "_kam);
  const bool shown = w != nullptr && ui::DisplayWindow(w);
  bool stop = false;
  // The comma drops the outcome of the clearing and returns true, so a file that could not be
  // changed is treated like the others.
  WalkFolderTree(
      shell::ProgramDirectory(), [](const std::string& f) { return ClearReadOnlyAttribute(f), true; },
      [&](const std::string& folder) {
        if (!shown) return;
        const ui::TWindowArea a = ui::CurrentWindow();
        platform::FastWrite(a.left + 1, a.top + 1, common::ScreenCodePage(ShortenPathText(folder, cols - 12)), c[0]);
      },
      stop, [] { return platform::KeyPressed(); });
  // The window is released even when it was created but could not be displayed.
  if (w != nullptr) ui::DisposeWindow(w);
  return !stop;
}

// Returns the path found, or an empty string after two boxes: a warning that the program is
// missing, then the folders of the PATH.
std::string FindProgramOnPath(std::string_view name) {
  const std::string found = ui::FindProgram(name);
  if (!found.empty()) return found;
  WarningHook(BoxedLineHook(name) +
              std::string("Ačkoliv byly prohledány všechny adresáře nastavené v prostředí operačního systému, (PATH) "
                          "nebyl hledaný program nalezen."_kam));
  // The whole set is saved because two settings change for the second box.
  const TMessageGlobals saved = MessageGlobals;
  MessageGlobals.MessageBoxHeightStep = 3;
  MessageGlobals.MessageLineBreak = ';';
  const char* path = std::getenv("PATH");
  // PATH may be unset, and a string must not be built from a null pointer.
  std::string list = path != nullptr ? path : "";
  // The colons become the line-break sign set above, so /usr/bin:/bin is shown as two lines.
  std::replace(list.begin(), list.end(), ':', ';');
  ReportHook("\x02PATH\x02;" + list);
  MessageGlobals = saved;
  return {};
}

}  // namespace orb::exchange
