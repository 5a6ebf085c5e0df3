// The installer (see setup/install_run.h). Started with /EXT= it unpacks the
// archives that the source's SETUP.INF lists, its lines and messages on
// standard output. Without /EXT= it shows its entry screen on the terminal
// and the progress of the installation in a window; without a terminal it
// says why and ends with 1.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "platform/terminal.h"
#include "setup/install_run.h"
#include "setup/install_screen.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/message_boxes.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"

namespace {

using namespace orb;

// The progress window's console: the lines scroll in its lower part.
class TProgressPane {
 public:
  explicit TProgressPane(uint8_t attr) : attr_(attr) {}
  void Line(std::string_view text) {
    lines_.emplace_back(text);
    const int rows = platform::ScreenRows() - 3 - 8;
    const int first = std::max(0, int(lines_.size()) - rows);
    for (int r = 0; r < rows; ++r) {
      std::string l = size_t(first + r) < lines_.size() ? lines_[size_t(first + r)] : std::string();
      l.resize(69, ' ');
      platform::FastWrite(6, 8 + r, l, attr_);
    }
  }

 private:
  uint8_t attr_;
  std::vector<std::string> lines_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> params(argv + 1, argv + argc);
  setup::TInstallState probe;
  std::string offending;
  const bool interactive = setup::ParseSetupSwitches(params, probe, offending) == setup::soGo && !probe.listMode;
  if (!interactive) return setup::RunSetup(params, setup::ProcessSetupConsole());

  // The archives of an interactive installation stand beside the installer.
  std::error_code ec;
  std::string own = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
  if (ec) own = ".";
  platform::TTerminalConsole term;
  std::string noScreen;
  if (!term.Start(&noScreen)) {
    std::fprintf(stderr, "setup: %s\n", noScreen.c_str());
    return 1;
  }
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
  // /M: the monochrome colours.
  const uint8_t banner = probe.monochrome ? 0x07 : 0x1E, pane = probe.monochrome ? 0x07 : 0x1F;
  platform::FillRect(1, 1, 80, 25, ' ', banner);
  platform::FastWrite(24, 1, "┌──────────────────────────────┐"_kam, banner);
  platform::FastWrite(24, 2, "│  Instalace programu ORBANEX  │"_kam, banner);
  platform::FastWrite(24, 3, "└──────────────────────────────┘"_kam, banner);

  TProgressPane progress(pane);
  setup::TSetupConsole console;
  console.writeLine = [&progress](std::string_view line) { progress.Line(line); };
  console.warning = [](std::string_view text) { ui::ShowWarning(text); };
  console.ask = [](std::string_view text) { return ui::AskYesNo(text); };
  ui::TWindow* window = nullptr;
  const int code = setup::RunSetup(
      params, console,
      [&](const setup::TInstallState& state, setup::TInstallChoices& c) {
        if (!setup::EditInstallChoices(state, c)) return false;
        window = ui::MakeWindow(5, 5, 75, platform::ScreenRows() - 3, true, true, true, pane, banner, banner,
                                " Průběh instalace "_kam);
        if (window == nullptr || !ui::DisplayWindow(window)) return false;
        ui::WriteInWindow(1, 1, std::string("  Cílový adresář pro program : "_kam) + c.folders.program, pane);
        return true;
      },
      own);
  if (window != nullptr) ui::DisposeWindow(window);
  term.Shutdown();
  std::fflush(nullptr);
  return code;
}
