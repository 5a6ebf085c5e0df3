// setup: the installer of the accounting program (see setup/installer.h).
// On a terminal it runs full-screen; without one (a script, the list mode
// started by the program) its messages go to standard error as lines and a
// question ends it with exit code 1 (the headless message hooks).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "platform/terminal.h"
#include "setup/install_screen.h"
#include "setup/installer.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/message_boxes.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"

int main(int argc, char** argv) {
  using namespace orb;
  std::vector<std::string> params(argv + 1, argv + argc);
  std::error_code ec;
  std::string own = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
  if (ec) own = ".";

  // The list mode and the refused starts need no screen.
  setup::TInstallState probe;
  std::string offending;
  const bool listMode = setup::ParseSetupSwitches(params, probe, offending) == setup::srOk && probe.listMode;
  // /M: the monochrome colours.
  const uint8_t banner = probe.monochrome ? 0x07 : 0x1E, pane = probe.monochrome ? 0x07 : 0x1F;
  platform::TTerminalConsole term;
  std::string noScreen;  // why the entry screen cannot be shown
  const bool screen = !listMode && term.Start(&noScreen);
  if (screen) {
    platform::InitConsole(&term, 80, 25);
    ui::InitScreenKit();
    ui::InitColorSchemes();
    ui::InstallMessageHooks();
    ui::BindEntryScreenKeys();
    // Alt+X leaves the installer wherever it waits for a key.
    ui::SetEntryKeyReader([&term] {
      const uint16_t key = platform::ReadKeyWord();
      if (key == 0x2D00) {
        term.Shutdown();
        std::_Exit(0);
      }
      return key;
    });
    platform::FillRect(1, 1, 80, 25, ' ', banner);
    platform::FastWrite(24, 1, "┌──────────────────────────────┐"_kam, banner);
    platform::FastWrite(24, 2, "│  Instalace programu ORBANEX  │"_kam, banner);
    platform::FastWrite(24, 3, "└──────────────────────────────┘"_kam, banner);
  }

  setup::ResetInstallState();
  int code = setup::InstallMain(params, own, [&] {
    if (!screen) {
      // An interactive installation needs its entry screen.
      std::fprintf(stderr, "setup: %s\n", noScreen.c_str());
      throw setup::TInstallEnd{1};
    }
    if (!setup::EditInstallChoices(setup::InstallState())) return false;
    // The progress of the installation in its own window.
    ui::TWindow* w = ui::MakeWindow(5, 5, 75, platform::ScreenRows() - 3, true, true, true, pane, banner, banner,
                                    " Průběh instalace "_kam);
    if (w == nullptr || !ui::DisplayWindow(w)) throw setup::TInstallEnd{1};
    ui::WriteInWindow(1, 1, std::string("  Cílový adresář pro program : "_kam) + setup::InstallState().programFolder, pane);
    static std::vector<std::string> lines{""};
    setup::ConsoleOutput = [pane](std::string_view text) {
      for (char ch : text) {
        if (ch == '\n')
          lines.emplace_back();
        else
          lines.back() += ch;
      }
      const int rows = platform::ScreenRows() - 3 - 8;
      const int first = std::max(0, int(lines.size()) - rows);
      for (int r = 0; r < rows; ++r) {
        std::string l = size_t(first + r) < lines.size() ? lines[size_t(first + r)] : std::string();
        l.resize(69, ' ');
        platform::FastWrite(6, 8 + r, l.substr(0, 69), pane);
      }
    };
    return true;
  });
  setup::ConsoleOutput = nullptr;
  if (screen) term.Shutdown();
  std::fflush(nullptr);
  return code;
}
