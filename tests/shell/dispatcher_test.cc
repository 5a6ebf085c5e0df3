/*
 * Feeds command numbers to CommandDispatcher and checks what they cause: module entries run,
 * messages reported, lines written to the program log and refreshes of the main menu. The hooks
 * set by the fixture turn these effects into plain members that a test can compare. A false result
 * keeps the menu loop going and true ends it. FindCommandRoute is also queried directly, without
 * running anything.
 */
#include "shell/dispatcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "shell/install_record.h"
#include "shell/program_log.h"
#include "ui/codepage.h"
#include <fstream>
#include <sstream>

namespace orb::shell {
namespace {

// Registrations, hooks and the installation record outlive a test object, so they are reset both
// before and after each test. The hooks set here capture this and must not be called once the
// fixture is gone.
class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDispatcher();
    ResetProgramHooks();
    ResetInstallationState();
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    // The process id in the name keeps test processes running side by side from writing to one
    // log.
    logFile = (std::filesystem::temp_directory_path() / ("orb_dispatch_" + std::to_string(getpid()) + ".log")).string();
    std::filesystem::remove(logFile);
    ProgramLogNameHook.Set([this] { return logFile; });
    RefreshMainMenuHook.Set([this] { ++refreshes; });
  }
  void TearDown() override {
    std::filesystem::remove(logFile);
    ProgramLogNameHook.Reset();
    ResetDispatcher();
    ResetProgramHooks();
    ResetInstallationState();
  }
  // The log's lines after its heading, as UTF-8 without the date and time.
  std::vector<std::string> LogLines() {
    // A log that was never written fails to open, and the result is then an empty list.
    std::ifstream in(logFile, std::ios::binary);
    std::vector<std::string> out;
    std::string line;
    bool heading = true;
    while (std::getline(in, line)) {
      // Binary mode leaves the carriage return of a CR LF line end in place, so it is cut here.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (heading) { heading = false; continue; }
      // The first 20 bytes are dropped before the text is converted, so the cut counts raw bytes:
      // a 25-byte line keeps its last 5. A line of 20 bytes or fewer is kept whole.
      out.push_back(PlainMessageText(line.size() > 20 ? line.substr(20) : line));
    }
    return out;
  }
  std::string logFile;
  std::vector<std::string> reports;
  int refreshes = 0;
};

TEST_F(DispatcherTest, RegisteredEntryGetsItsVariantAndFileSets) {
  std::vector<TCommandCall> calls;
  std::vector<std::string> args;
  RegisterModuleEntry("ReceivedInvoicesModule", [&](const TCommandCall& c) {
    calls.push_back(c);
    args.emplace_back(c.args);
  });
  // The same files, different variants.
  for (uint16_t n : {3, 7, 12, 13, 15, 18, 16}) EXPECT_FALSE(CommandDispatcher(n));
  ASSERT_EQ(calls.size(), 7u);
  // The variants follow the order of the calls, not of the numbers: command 12 passes "3" and
  // command 13 passes "2".
  EXPECT_EQ(args, (std::vector<std::string>{"0", "1", "3", "2", "4", "5", "6"}));
  EXPECT_EQ(calls[0].files, "RI 85/86");
  EXPECT_EQ(calls[6].files, "RI 53/54");
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(refreshes, 7);
}

TEST_F(DispatcherTest, CommandOfAModuleNotBuiltGivesItsNoticeAndALogLine) {
  namespace fs = std::filesystem;
  const fs::path before = fs::current_path();
  // The working folder must not be the temporary folder, because the last case's log still exists
  // when the entries are counted again.
  const size_t filesBefore = std::distance(fs::directory_iterator(before), fs::directory_iterator{});
  struct {
    uint16_t command;
    const char* module;
  } const cases[] = {
      {3, "Přijaté faktury"},    {88, "Banka a pokladna"},  {125, "Zásoby"},
      {411, "Obchodní partneři a ceníky"}, {96, "Účetní doklady a hlavní kniha"},
      {195, "Majetek"},          {260, "Drobný majetek"},   {810, "Servisní nástroje"},
      {613, "DPH a hlášení EU"},
  };
  for (const auto& c : cases) {
    reports.clear();
    // With the old log gone, the next write starts a new file with its own heading, which LogLines
    // skips, so each case sees just its own line.
    std::filesystem::remove(logFile);
    EXPECT_FALSE(CommandDispatcher(c.command)) << c.command;
    const std::vector<std::string> log = LogLines();
    const std::string text = std::string("Modul ") + c.module + " není v této verzi programu k dispozici.";
    ASSERT_EQ(reports.size(), 1u) << c.command;
    EXPECT_NE(reports[0].find(text), std::string::npos) << reports[0];
    ASSERT_EQ(log.size(), 1u);
    // The log line is the notice plus the command number, for example ending in " (88)" for
    // command 88.
    EXPECT_EQ(log[0], text + " (" + std::to_string(c.command) + ")");
  }
  // Nothing was opened or created in the folder.
  EXPECT_EQ(size_t(std::distance(fs::directory_iterator(before), fs::directory_iterator{})), filesBefore);
}

TEST_F(DispatcherTest, ReservedNumbersKeepTheirOwnText) {
  for (uint16_t n : {1, 4, 124, 288, 836, 900}) {
    reports.clear();
    EXPECT_FALSE(CommandDispatcher(n));
    ASSERT_EQ(reports.size(), 1u) << n;
    EXPECT_NE(reports[0].find("Tato akce je vyhrazena pro využití v dalších verzích programu."), std::string::npos)
        << n;
  }
}

TEST_F(DispatcherTest, FallThroughOrderStopsAtTheFirstTaker) {
  std::vector<std::string> order;
  SettingsCommandHook.Set([&](uint16_t) { order.push_back("settings"); return false; });
  PrinterSettingsCommandHook.Set([&](uint16_t) { order.push_back("printer"); return false; });
  FixedAssetsCommandHook.Set([&](uint16_t) { order.push_back("fixed"); return true; });
  // This hook would also take the command, so its absence from the order shows that the search
  // ended at the hook before it.
  SmallAssetsCommandHook.Set([&](uint16_t) { order.push_back("small"); return true; });
  EXPECT_FALSE(CommandDispatcher(200));
  EXPECT_EQ(order, (std::vector<std::string>{"settings", "printer", "fixed"}));
  EXPECT_TRUE(reports.empty());
}

TEST_F(DispatcherTest, OnlyEndOfWorkEndsTheLoopAndARefusalRunsNothing) {
  // Even the command that ends the loop refreshes the menu once, which is the 1 still expected
  // after the refused command below.
  EXPECT_TRUE(CommandDispatcher(830));
  EXPECT_EQ(refreshes, 1);
  int runs = 0;
  RegisterModuleEntry("BrowseSuppliers", [&](const TCommandCall&) { ++runs; });
  LogMenuCommandHook.Set([](uint16_t) { return true; });  // the station services refuse
  EXPECT_FALSE(CommandDispatcher(411));
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(refreshes, 1);  // no refresh either
}

TEST_F(DispatcherTest, OwnCommandsAndTheTable) {
  // Command 656 flips the switch, so a known start is needed: 0 becomes 1, then 0 again.
  InstallationRecord().UctovatSklady = 0;
  CommandDispatcher(656);
  EXPECT_EQ(InstallationRecord().UctovatSklady, 1);
  CommandDispatcher(656);
  EXPECT_EQ(InstallationRecord().UctovatSklady, 0);
  CommandDispatcher(837);
  // The two calls of 656 reported nothing, so this message is the first and that of 838 lands at
  // index 1.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Internetové služby jsou dostupné pouze v 32bitové verzi programu"), std::string::npos);
  CommandDispatcher(838);
  EXPECT_NE(reports[1].find("Verze [17.00.P08]  05.04.2007"), std::string::npos) << reports[1];

  const TCommandRoute* r = FindCommandRoute(429);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->entry, "GetAccountLinks");
  EXPECT_EQ(r->files, "TX,CA,SA,AL,CUR");
  ASSERT_NE(FindCommandRoute(25), nullptr);
  EXPECT_EQ(FindCommandRoute(25)->entry, "IssuedInvoicesCommand");
  // The argument is a value of the route and need not equal the command number: 25 passes "29".
  EXPECT_EQ(FindCommandRoute(25)->args, "29");
  // Numbers without a route give a null pointer; 836 and 1 are among those answered with the
  // reserved text above.
  EXPECT_EQ(FindCommandRoute(836), nullptr);
  EXPECT_EQ(FindCommandRoute(1), nullptr);
}

}  // namespace
}  // namespace orb::shell
