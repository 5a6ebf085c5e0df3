// Set-up of the account-set tests: a working folder of its own with the
// record engine started, the current period, the message boxes and
// questions collected, and the account-set services stored as the program's
// start-up stores them; everything back to load time afterwards.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/account_services.h"
#include "codelists/core/account_sets.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "shell/main/dispatcher.h"
#include "shell/settings/settings_commands.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "records/shell/shell_util.h"
#include "shell/users/users.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/group_totals.h"

namespace orb::codelists::test {

class TAccountSetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetProgramHooks();
    shell::ResetNaming();
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(0, 64), 8);
    recfile::ResetRecordLayer();
    recfile::ResetOpenCloseHooks();
    shell::SetProgramDirectoryOverride(dir.path());
    SetPeriod("01-02");
    ResetAccountSets();
    common::ResetStringCache();
    InitAccountSetServices();
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
  }
  void TearDown() override {
    CloseAccountSets();
    ResetAccountSets();
    common::ResetStringCache();
    common::ResetAccountSetHooks();
    shell::CheckSetTextHook.Reset();
    shell::SettingsDialogHook.Reset();
    shell::ClearModuleEntries();
    exchange::InitDbfExchange();
    exchange::ResetDbfCodePageState();
    if (recfile::EngineStarted()) recfile::EngineDone();
    recfile::ResetEngineState();
    recfile::ResetRecordLayer();
    shell::SetProgramDirectoryOverride("");
    common::PeriodSettings.ucetniObdobi = "00-00";
    ResetProgramHooks();
  }
  static void SetPeriod(const std::string& p) {
    common::PeriodSettings.ucetniObdobi = p;
    shell::Naming().UcetniObdobi = p;
  }
  // The stored record of set n, read by its number.
  TAccountSetRecord Stored(int n) {
    TAccountSetRecord r{};
    r.Number = int16_t(n);
    EXPECT_TRUE(recfile::ReadRecordByKey(AccountSets().File, reinterpret_cast<uint8_t*>(&r), 1)) << n;
    return r;
  }
  shell::test::TTempFolder dir;
  std::vector<std::string> warnings;
};

}  // namespace orb::codelists::test
