// Set-up of the code-list tests: the list screens' headless console, keys
// and browse loop (the shell's list fixture), a working folder that is the
// program folder, the installation record and the register settings at
// their start values, and every code list closed and its state forgotten.
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "codelists/screens/code_list_browse.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/global_register.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/core/machines.h"
#include "codelists/core/oj2_units.h"
#include "codelists/core/orders.h"
#include "codelists/core/performances.h"
#include "codelists/core/plots.h"
#include "codelists/core/text_lines.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/dbf_settings.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "shell/users/list_screen_fixture.h"
#include "common/ini_file.h"

namespace orb::codelists::test {

using ::testing::HasSubstr;
using ::testing::Not;

class TCodeListTest : public shell::test::TListScreenTest {
 protected:
  void SetUp() override {
    TListScreenTest::SetUp();
    shell::ResetInstallationState();
    shell::ResetGlobalSettings();
    ResetCodeLists();
    common::IniProgramDirectoryHook.Set([this] { return dir.path(); });
    exchange::InitDbfExchange();
    exchange::ResetDbfSettings();
    exchange::ResetDbfCodePageState();
    // The exchange dialog confirms its proposal.
    exchange::DbfExchangeDialogHook.Set([](exchange::TDbfExchangeSettings&) { return true; });
    QuestionHook.Set([this](std::string_view t) {
      questions.push_back(PlainMessageText(t));
      return answer;
    });
  }
  void TearDown() override {
    ResetCodeLists();
    exchange::InitDbfExchange();
    exchange::ResetDbfSettings();
    common::IniProgramDirectoryHook.Reset();
    shell::ResetInstallationState();
    shell::ResetGlobalSettings();
    TListScreenTest::TearDown();
  }
  static void ResetCodeLists() {
    CloseMachineList();
    CloseCostCentres();
    ClosePerformanceList();
    ClosePlotList();
    CloseOrderList();
    CloseOj2List();
    ClearCostCentreBrowseFilter();
    CloseGlobalRegister();
    FreeDimensionTexts();
    PromptWidth = 11;
  }
  // A file of the working folder with the given bytes.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  // The program folder's files, as names.
  bool Has(const std::string& name) const { return shell::test::Exists(dir / name); }

  bool answer = true;  // the answer of every yes/no question
  std::vector<std::string> questions;
};

}  // namespace orb::codelists::test
