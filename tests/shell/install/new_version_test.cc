/*
 * Runs commands 485 and 486 through the dispatcher and expects one reserved-action notice from
 * each. Hooks and module registrations are shared state, so they are cleared around the run. Texts
 * arrive in Kamenicky encoding and are converted before the comparison.
 */
#include "shell/install/new_version.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "shell/main/dispatcher.h"

namespace orb::shell {
namespace {

TEST(NewVersionTest, BothCommandsGiveTheReservedActionNoticeAndDoNothingElse) {
  ResetProgramHooks();
  ResetDispatcher();
  ClearModuleEntries();
  RegisterNewVersion();
  std::vector<std::string> reports;
  ReportHook.Set([&](std::string_view t) { reports.push_back(KamenickyToUtf8(t)); });
  for (uint16_t command : {485, 486}) CommandDispatcher(command);
  ASSERT_EQ(reports.size(), 2u);
  for (const std::string& r : reports)
    EXPECT_NE(r.find("Tato akce je vyhrazena pro využití v dalších verzích programu."), std::string::npos);
  ClearModuleEntries();
  ResetProgramHooks();
}

}  // namespace
}  // namespace orb::shell
