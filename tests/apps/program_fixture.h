// The real program headless: a fresh demo unit (a network unit with record
// protection on, two station copies of its user record), the headless
// console, the plain start screen answered with Enter, and the program's
// start-up (RunProgram with the program's own module list) with a check
// that runs in place of the main loop.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "apps/program_modules.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/global_register.h"
#include "platform/console.h"
#include "platform/console_glyphs.h"
#include "platform/console_headless.h"
#include "platform/key_store.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "shell/main/main_loop.h"
#include "records/shell/command_line.h"
#include "shell/startup/demo_unit.h"
#include "records/shell/plain_console.h"
#include "records/shell/services.h"
#include "ui/lists/browse_loop.h"
#include "shell/startup/startup.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"

namespace orb::testing {

namespace fs = std::filesystem;

class TProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    unit = (fs::path(tmp && *tmp ? tmp : "/tmp") / ("orb_startup_" + std::to_string(getpid()))).string();
    fs::remove_all(unit);
    // The program keeps its console settings in the user's key store: each
    // test has a store of its own beside its unit, so that tests start alike
    // and never queue on, or write into, the store of the home folder.
    fs::remove_all(unit + ".keys");
    platform::SetKeyStoreFolder(unit + ".keys");
    std::string why;
    ASSERT_TRUE(shell::PrepareDemoUnit(unit, "Jednotka"_kam, &why)) << why;
    ASSERT_TRUE(codelists::PrepareInstalledRegister());  // as orb_demo does
    // Record protection is a register setting, off in a fresh installation.
    ASSERT_GE(recfile::EngineInit(0, 16), 8);
    recfile::PRecordFile reg = nullptr;
    codelists::SetupGlobalRegisterFile(reg, codelists::GetGlobalRegisterFileName());
    ASSERT_TRUE(recfile::OpenRecordFile(reg));
    codelists::WriteGlobalRegisterValue(reg, "SitoveProstredi", "Net_ZamykatZaznamy", "1");
    recfile::CloseRecordFile(reg);
    recfile::DisposeRecordFile(reg);
    recfile::EngineDone();
    for (const char* station : {"ORB.$01", "ORB.$02"})
      fs::copy_file(fs::path(unit) / "ORB.$NS", fs::path(unit) / station);
    platform::InitConsole(&con, 80, 25);
    ui::InitScreenKit();
    ui::InitColorSchemes();
    shell::PlainWriteHook.Set([](uint8_t, std::string_view) {});
    shell::PlainLineEndHook.Set([] {});
    shell::PlainReadKeyHook.Set([] { return uint16_t(0x1C0D); });
  }
  void TearDown() override {
    shell::ClearModuleInits();
    shell::ResetServices();
    shell::ResetPlainConsole();
    ResetProgramHooks();
    // A test's browse hook may hold its own locals: it goes with the test.
    ui::BrowseCommandHook.Reset();
    shell::ResetStartupState();
    shell::SetProcessParameters({});
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(unit);
    platform::SetKeyStoreFolder("");
    fs::remove_all(unit + ".keys");
    platform::ResetConsole();  // the backend goes with the fixture
  }
  // The program's start-up; check runs in place of the main loop.
  int Run(std::function<void()> check, int station = 1) {
    apps::RegisterProgramModules(true);
    shell::AddModuleInit(shell::isMainScreen, "check", [this, check] {
      if (beforeStartUp) beforeStartUp();
      shell::MainLoopHook.Set(check);
    });
    std::vector<std::string> args = {"orb_32", "/L" + std::to_string(station), "/B=" + unit};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return shell::RunProgram(int(argv.size()), argv.data());
  }
  // Keys pressed as the user presses them: each when the program waits for
  // its next key, so that a flush of the type-ahead (a form that opens)
  // does not take the ones after it.
  void Press(std::initializer_list<uint16_t> keys) {
    for (uint16_t k : keys) con.Call([] {}).Key(k);
  }
  void PressText(std::string_view text) {
    for (char ch : text) con.Call([] {}).Type(std::string_view(&ch, 1));
  }
  // The screen's text, rows ended with a line feed, in UTF-8.
  static std::string ScreenText() {
    std::string all;
    for (int row = 1; row <= platform::ScreenRows(); ++row)
      all += platform::CellBytesToUtf8(platform::gsKamenicky,
                                       platform::ReadScreenText(1, row, platform::ScreenColumns())) +
             "\n";
    return all;
  }
  platform::THeadlessConsole con;
  std::string unit;
  // More start switches, and what runs after the module initialisations,
  // before the start-up sequence.
  std::vector<std::string> extraArgs;
  std::function<void()> beforeStartUp;
};

}  // namespace orb::testing
