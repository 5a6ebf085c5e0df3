/*
 * Shows the system report, runs the entries of the optional menu and lists files to view or run. A
 * menu entry is first written to a batch file, then read back, split into words and run command by
 * command, with a few interpreter commands handled here. The file list keeps its rows and marks in
 * ShowFileList and sends a chosen row to the viewer or, for a batch file, to the shell. Outside
 * programs are started through exchange::RunCommandLine in both cases.
 */
#include "service/screens/service_tools.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"
#include "exchange/core/file_utils.h"
#include "exchange/screens/outside_programs.h"
#include "platform/console.h"
#include "print/core/viewer.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "platform/file.h"
#include "service/core/data_backup.h"
#include "service/core/optional_menu.h"
#include "service/core/system_report.h"
#include "ui/entry/message_boxes.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"

namespace orb::service {

// ShowFileList tests it for being set and calls it, but does not clear it; a caller that sets it
// also resets it.
std::function<bool(const TFileListRow& row)> FileListRowTest;

namespace {

// The pick-list commands of ShowFileList (ui/kit/key_tables.cc binds them).
enum : uint8_t { kCmdF9 = 29, kCmdMarkAll = 30, kCmdUnmarkAll = 31, kCmdIns = 32, kCmdSpace = 33 };

// A marked row 7 becomes the mark, " 7", ". " and the description. That is five characters before
// the description up to row 99, which the width in ShowFileList counts on.
std::string RowText(const TFileListRow& row, int number, bool marked) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%2d", number);
  return std::string(1, marked ? '\x10' : ' ') + digits + ". " + row.description;
}

void OpenFileListRow(const TFileListRow& row) {
  if (!row.batch) {
    print::ViewReport(row.fileName);
    return;
  }
  // A batch file of the list begins with its REM line, so it has no line
  // that names its interpreter: the system's shell reads the file (never a
  // command line made of data).
  const bool legislation = !common::TrimText(shell::InstallationRecord().InsPathLeg.str()).empty();
  // The space before LEGISLATIVA keeps it a word of its own, so the batch file receives it as its
  // first argument. It is added when InsPathLeg is not blank.
  exchange::RunCommandLine("/bin/sh " + exchange::ProgramPathWord(row.fileName) + (legislation ? " LEGISLATIVA" : ""));
}

}  // namespace

void ShowSystemInfo() {
  if (WriteSystemInfoReport()) print::ViewReport(SystemInfoReportName());
}

namespace {

std::string UpperWord(std::string w) {
  // The cast is needed because std::toupper is undefined for a negative char, as accented letters
  // can be.
  for (char& c : w) c = char(std::toupper(static_cast<unsigned char>(c)));
  return w;
}

// The commands of a batch file, each through the outside-programs door as
// its words (never a command interpreter): the interpreter's own lines are
// done here — ECHO and REM lines are passed over, CLS and PAUSE too (the
// door clears the screen and gives it back), a drive alone changes nothing,
// CD changes the folder the next commands run in; a redirection and what
// follows it are left out. The first command that cannot be started ends the
// batch; the current folder is the one before the batch afterwards.
void RunBatchCommands(const std::vector<std::vector<std::string>>& commands) {
  std::error_code ec;
  const std::filesystem::path before = std::filesystem::current_path(ec);
  // Each command is copied because the redirection is cut from it below. It must hold at least one
  // word, as words[0] is read at once.
  for (std::vector<std::string> words : commands) {
    const std::string first = UpperWord(words[0]);
    // A drive alone is two characters with a colon second, such as "C:".
    if (first == "CLS" || first == "PAUSE" || (first.size() == 2 && first[1] == ':')) continue;
    if (first == "CD" || first == "CHDIR") {
      std::string native;
      // A name that cannot be resolved leaves the folder as it is, and the batch goes on.
      if (words.size() > 1 && platform::ResolveDosName(words[1], native) == platform::deNone)
        (void)::chdir(native.c_str());
      continue;
    }
    // The sign must begin a word: "PROG A.DBF > NUL" is cut to "PROG A.DBF", while "A>B" stays
    // whole.
    const auto redirect = std::find_if(words.begin(), words.end(), [](const std::string& w) {
      return !w.empty() && (w[0] == '>' || w[0] == '<' || w[0] == '|');
    });
    words.erase(redirect, words.end());
    // A line that began with a redirection has nothing left to run.
    if (words.empty()) continue;
    std::string line;
    for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
    exchange::RunCommandLine(line);
    if (exchange::LastCommandResult() != 0) break;
  }
  // Reached after a break as well. If the folder could not be read at the start, there is none to
  // return to.
  if (!before.empty()) std::filesystem::current_path(before, ec);
}

}  // namespace

int16_t RunOptionalMenuEntry(int n) {
  std::vector<std::string> commands;
  if (const int err = WriteOptionalMenuBatch(n, commands); err != 0) return int16_t(err);
  // An entry without commands leaves the screen untouched and counts as success.
  if (commands.empty()) return 0;
  platform::FillRect(1, 1, platform::ScreenColumns(), 1, ' ', 0x07);
  shell::SaveInstallationFiles();
  // What runs is read back from the batch file just written; the commands vector only tells
  // whether there is anything to run.
  RunBatchCommands(BatchCommands(ReadBatchLines(OptionalMenuBatchName())));
  return 0;
}

void ShowOptionalMenu() {
  std::vector<std::string> lines;
  LoadOptionalMenuLines(lines);
  const std::vector<std::string> captions = OptionalMenuCaptions(lines);
  if (captions.empty()) return;
  // The menu is built anew in each round, so the last choice is kept outside the loop to put the
  // bar back on it.
  uint32_t last = 0;
  for (;;) {
    ui::TMenu m;
    ui::InitMenu(m, 20, 10, false, true);
    m.root.title = std::string("Volitelná"_kam);
    ui::TMenuColors c = ui::ColorSets().MenuColors;
    // Attributes that are all zero would draw black on black, so such a set is replaced by a
    // filled one.
    if (std::all_of(c.begin(), c.end(), [](uint8_t b) { return b == 0; })) ui::FillMenuColors(2, c);
    m.colors = c;
    // Commands count from 1 because 0 means no choice: captions[0] gets 1, the n that
    // RunOptionalMenuEntry expects.
    for (size_t i = 0; i < captions.size(); ++i) ui::AddMenuItem(m, captions[i], int(i) + 1, 0, uint32_t(i) + 1);
    if (last != 0) ui::SetMenuPosition(m, last);
    uint8_t exitCommand = 0;
    const uint32_t chosen = ui::RunMenu(m, exitCommand);
    if (exitCommand != ui::mkSelect || chosen == 0) return;
    last = chosen;
    RunOptionalMenuEntry(int(chosen));
  }
}

void ShowFileList(std::string_view mask, std::string_view title, int extraWidth) {
  const std::string caption(title.substr(0, 30));
  std::vector<TFileListRow> rows;
  std::string failed;
  if (const int err = ReadFileListRows(mask, rows, failed); err != 0) {
    exchange::ReportFileError(caption, failed, err);
    return;
  }
  if (rows.empty()) {
    MessageGlobals.MessageBoxHeightStep = 1;
    ReportHook(ui::FormatBoxedLine(caption) + "\x01" + common::TrimText(mask) + "\x01~~" +
               std::string("Nebyl nalezen ani jeden soubor,~který by vyhovoval podmínkám výběru."_kam));
    return;
  }
  // Must run before the rows are measured, since a decorator may lengthen a description.
  if (shell::FileListRowDecorator)
    for (TFileListRow& row : rows) shell::FileListRowDecorator(row.description);
  std::vector<bool> marks(rows.size());
  size_t longest = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    // A row already marked is not passed to FileListRowTest.
    marks[i] = rows[i].marked || (FileListRowTest && FileListRowTest(rows[i]));
    longest = std::max(longest, rows[i].description.size());
  }
  const int columns = platform::ScreenColumns(), screenRows = platform::ScreenRows();
  // The 7 is five characters of mark and number plus two for the frame. With a longest description
  // of 30, no extra width and 80 columns the window is 37 wide, from column 22 to 58.
  const int width = std::min(int(longest) + extraWidth + 7, columns - 4);
  const int height = std::min(int(rows.size()), screenRows - 8) + 2;
  ui::TPickList p;
  p.left = (columns - width) / 2 + 1;
  p.right = p.left + width - 1;
  p.top = (screenRows - height) / 2 + 1;
  p.bottom = p.top + height - 1;
  p.title = " " + caption + " ";
  p.colors = ui::ColorSets().PickColors;
  p.items = int(rows.size());
  // Captures by reference, so a mark changed in the loop below shows when the row is next drawn.
  p.line = [&](int index) {
    ui::TPickItem item;
    item.text = RowText(rows[size_t(index - 1)], index, marks[size_t(index - 1)]);
    return item;
  };
  ui::ShowKeyHints(
      "\x01"
      "Enter\x02-Prohlížení souboru \x01"
      "ESC\x02-Únik"_kam);
  for (;;) {
    // Leaving the list comes back as pkQuit; a false answer means the list could not run and ends
    // the program.
    if (!ui::RunPickList(p)) Halt(8);
    const size_t at = size_t(p.choice - 1);
    switch (p.command) {
      case ui::pkQuit: return;
      case ui::pkSelect:
      case kCmdF9: OpenFileListRow(rows[at]); break;
      case kCmdIns:
      case kCmdSpace:
        // Toggles the mark and moves the bar down, from the last row back to the first.
        marks[at] = !marks[at];
        p.choice = p.choice == p.items ? 1 : p.choice + 1;
        break;
      case kCmdMarkAll: std::fill(marks.begin(), marks.end(), true); break;
      case kCmdUnmarkAll: std::fill(marks.begin(), marks.end(), false); break;
      default: break;
    }
  }
}

// The mask is appended directly, so the folder has to end with its separator.
void ShowLegislation() { ShowFileList(shell::GetLegislationFolder() + "*.*", "Legislativa", 0); }
void ShowDocumentation() { ShowFileList(shell::GetDocFolder() + "*.*", "Dokumentace", 0); }

}  // namespace orb::service
