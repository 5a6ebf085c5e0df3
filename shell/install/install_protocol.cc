/*
 * Turns the main menu into a printed list of settings. WalkSubMenu collects the rendered lines,
 * PrintInstallProtocol sends them through the report hooks to the protocol file, and
 * RegisterInstallProtocol puts that behind a settings command.
 */
#include "shell/install/install_protocol.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/file.h"
#include "records/shell/folders.h"
#include "shell/main/menu_tree.h"
#include "shell/settings/settings_commands.h"
#include "shell/settings/settings_render.h"
#include "ui/lists/browse_commands.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"

namespace orb::shell {

namespace {

constexpr size_t kItemWidth = 50;

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The item as the protocol renders it: cut to 50, trimmed, without a
// hot-key prefix, padded to 50 columns, with its setting's value.
std::string ProtocolItemText(const ui::TMenuItem& item) {
  // The cut comes before the trimming, so leading blanks count towards the 50 characters.
  std::string t = common::TrimText(std::string_view(item.text).substr(0, kItemWidth));
  // Only the two characters before the dot go, the dot stays: "12.Abc" becomes ".Abc".
  if (t.size() >= 3 && t[2] == '.') t.erase(0, 2);
  t.resize(kItemWidth, ' ');
  return SettingValueText(t, item.command);
}

void WalkSubMenu(const ui::TSubMenu& s, std::vector<std::string>& lines) {
  // The title waits for the first listed item, so a submenu without any leaves no heading.
  bool titled = false;
  for (const ui::TMenuItem& item : s.items) {
    std::string rendered = ProtocolItemText(item);
    if (rendered.find('[') != std::string::npos) {
      if (!titled) {
        std::string title = common::TrimText(s.title);
        if (!title.empty()) lines.push_back(title);
        titled = true;
      }
      lines.push_back(TrimRight("  " + rendered));
    }
    // Descends whether or not the item itself was listed. The nested lines follow their item
    // directly, and the outer title is not repeated after them; if the outer menu's first listed
    // item comes later, its title comes after the nested lines.
    if (item.sub) WalkSubMenu(*item.sub, lines);
  }
}

void ProtocolPageHeader() { common::PrintPageHeaderNarrow("Instalace programu Orbanex", "", ""); }

}  // namespace

std::vector<std::string> InstallProtocolLines(const ui::TMenu& menu) {
  std::vector<std::string> lines;
  WalkSubMenu(menu.root, lines);
  return lines;
}

void PrintInstallProtocol() {
  if (!MainMenuBuilt()) {
    BuildMainMenu();
    EnableMenuCommands();
  }
  // The whole name: a cut one would name another file, perhaps in another
  // folder.
  const std::string file = GetInstallProtocolName();
  // Nothing was opened when this fails, so there is no output to close and no file to delete.
  if (!ui::ListReportHooks.Open(file, ProtocolPageHeader)) {
    orb::WriteProgramLogLine(std::string("Instalační protokol - neprovedeno: výstup sestavy nelze otevřít"_kam));
    return;
  }
  for (const std::string& line : InstallProtocolLines(MainMenu())) common::WriteReportLine(line);
  // The outcome is taken while the output is still open; the file is deleted or viewed only after
  // Close.
  const bool failed = common::PrintFailed();
  ui::ListReportHooks.Close();
  if (failed) platform::DeleteFile(file);
  else ui::ListReportHooks.View(file);
}

void RegisterInstallProtocol() {
  auto previous = SettingsDialogHook.Get();
  // The earlier routine is kept by value in the new one, so every other command still reaches it;
  // 754 ends here and returns false.
  SettingsDialogHook.Set([previous](uint16_t command) {
    if (command != 754) return previous(command);
    PrintInstallProtocol();
    return false;
  });
}

}  // namespace orb::shell
