// The program's own start-up run headless in an accounting unit (a single
// station) for the fixtures of the end-to-end tests: work runs in place of
// the main loop, so the records it writes go into the files the program
// names for the unit. The program's end code. More start switches (a
// station's /L<n>) follow the unit.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "apps/program_modules.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "records/shell/plain_console.h"
#include "records/shell/services.h"
#include "shell/startup/startup.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"

namespace orb::testing {

inline int RunProgramHeadlessInUnit(const char* unit, std::function<void()> work,
                                    const std::vector<std::string>& switches = {}) {
  platform::THeadlessConsole console;
  platform::InitConsole(&console, 80, 25);
  ui::InitScreenKit();
  ui::InitColorSchemes();
  shell::PlainWriteHook.Set([](uint8_t, std::string_view) {});
  shell::PlainLineEndHook.Set([] {});
  shell::PlainReadKeyHook.Set([] { return uint16_t(0x1C0D); });
  apps::RegisterProgramModules(true);
  shell::AddModuleInit(shell::isMainScreen, "fixture", [work] { shell::MainLoopHook.Set(work); });
  std::vector<std::string> args = {"orb_32", std::string("/B=") + unit};
  args.insert(args.end(), switches.begin(), switches.end());
  std::vector<char*> av;
  for (auto& a : args) av.push_back(a.data());
  const int code = shell::RunProgram(int(av.size()), av.data());
  platform::ResetConsole();
  return code;
}

}  // namespace orb::testing
