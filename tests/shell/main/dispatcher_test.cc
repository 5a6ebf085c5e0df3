/*
 * Sends command numbers to the dispatcher and checks what comes of them: a module entry, a chain
 * of steps, a changed setting or a notice. Modules and file sets are replaced by fakes registered
 * under their names, while hooks collect messages, menu refreshes and questions. For commands with
 * files the fakes write opens, entries and closes into one trace, and comparing it whole checks
 * the order as well as the calls. Registrations, hooks and the installation record are shared by
 * the process, so the fixtures reset them around a test and set their own hooks after the reset.
 */
#include "shell/main/dispatcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/keys.h"
#include "recfile/engine_status.h"
#include "shell/main/command_files.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/program_log.h"
#include "shell/settings/settings_commands.h"
#include "records/shell/shell_util.h"
#include "common/codepage.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_menu.h"
#include "ui/tools/number_series.h"
#include "common/periods.h"
#include "ui/kit/kit_snapshot.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "shell/main/phrase_book.h"
#include "records/shell/services.h"
#include <deque>
#include <fstream>
#include <sstream>

namespace orb::shell {
namespace {

class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The resets come before the hooks are set, since they would otherwise clear the report hook
    // installed below.
    ResetDispatcher();
    ResetProgramHooks();
    ResetInstallationState();
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    // The process number in the name keeps test processes running side by side from writing to one
    // log.
    logFile = (std::filesystem::temp_directory_path() / ("orb_dispatch_" + std::to_string(getpid()) + ".log")).string();
    std::filesystem::remove(logFile);
    ProgramLogNameHook.Set([this] { return logFile; });
    RefreshMainMenuHook.Set([this] { ++refreshes; });
  }
  void TearDown() override {
    std::filesystem::remove(logFile);
    // The hooks capture this fixture, so they are released before it goes away.
    ProgramLogNameHook.Reset();
    ResetDispatcher();
    ResetProgramHooks();
    ResetInstallationState();
  }
  // The log's lines after its heading, as UTF-8 without the date and time.
  std::vector<std::string> LogLines() {
    // Binary mode leaves the carriage return in the line, where it is cut off by hand. A log that
    // does not exist yields an empty list, the same as one with just its heading.
    std::ifstream in(logFile, std::ios::binary);
    std::vector<std::string> out;
    std::string line;
    bool heading = true;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (heading) {
        heading = false;
        continue;
      }
      // The first 20 characters are the date and time; a line of 20 or fewer is kept whole rather
      // than cut to nothing.
      out.push_back(PlainMessageText(line.size() > 20 ? line.substr(20) : line));
    }
    return out;
  }
  std::string logFile;
  std::vector<std::string> reports;
  int refreshes = 0;
};

TEST_F(DispatcherTest, RegisteredEntryGetsItsVariantAndFileSets) {
  // The set must be registered although it does nothing here: a command whose file set is unknown
  // stops with a notice before its entry runs.
  RegisterFileSet(
      "RI", [](const TFileSetRef&) { return true; }, [](const TFileSetRef&) {});
  std::vector<TCommandCall> calls;
  std::vector<std::string> args;
  RegisterModuleEntry("ReceivedInvoicesModule", [&](const TCommandCall& c) {
    calls.push_back(c);
    args.emplace_back(c.args);
  });
  // The same files, different variants.
  for (uint16_t n : {3, 7, 12, 13, 15, 18, 16}) EXPECT_FALSE(CommandDispatcher(n));
  ASSERT_EQ(calls.size(), 7u);
  // The variant does not follow the command number: 12 passes "3" and 13 passes "2". Command 16
  // comes last and passes "6" with the file pair 53/54, where command 3 uses 85/86.
  EXPECT_EQ(args, (std::vector<std::string>{"0", "1", "3", "2", "4", "5", "6"}));
  EXPECT_EQ(calls[0].files, "RI 85/86");
  EXPECT_EQ(calls[6].files, "RI 53/54");
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(refreshes, 7);
}

TEST_F(DispatcherTest, CommandOfAModuleNotBuiltGivesItsNoticeAndALogLine) {
  namespace fs = std::filesystem;
  const fs::path before = fs::current_path();
  // Counts the folder's entries beforehand, so a file created by any of the commands below shows
  // as a difference.
  const size_t filesBefore = std::distance(fs::directory_iterator(before), fs::directory_iterator{});
  struct {
    uint16_t command;
    const char* module;
  } const cases[] = {
      {3, "Přijaté faktury"},
      {88, "Banka a pokladna"},
      {125, "Zásoby"},
      {411, "Obchodní partneři a ceníky"},
      {96, "Účetní doklady a hlavní kniha"},
      {195, "Majetek"},
      {260, "Drobný majetek"},
      {810, "Servisní nástroje"},
      {613, "DPH a hlášení EU"},
      {837, "Internetové služby"},
  };
  for (const auto& c : cases) {
    reports.clear();
    // A new log for each case makes the expected size exact: the heading, which LogLines skips,
    // and one line.
    std::filesystem::remove(logFile);
    EXPECT_FALSE(CommandDispatcher(c.command)) << c.command;
    const std::vector<std::string> log = LogLines();
    const std::string text = std::string("Modul ") + c.module + " není v této verzi programu k dispozici.";
    ASSERT_EQ(reports.size(), 1u) << c.command;
    EXPECT_NE(reports[0].find(text), std::string::npos) << reports[0];
    ASSERT_EQ(log.size(), 1u);
    // The log line is the shown notice with the command number behind it, such as "(411)", which
    // the message itself is not expected to carry.
    EXPECT_EQ(log[0], text + " (" + std::to_string(c.command) + ")");
  }
  // Nothing was opened or created in the folder.
  EXPECT_EQ(size_t(std::distance(fs::directory_iterator(before), fs::directory_iterator{})), filesBefore);
}

TEST_F(DispatcherTest, ReservedNumbersKeepTheirOwnText) {
  // Numbers such as 1 and 836 have no row in the route table, so no module can be named and the
  // general text is given.
  for (uint16_t n : {1, 4, 124, 288, 836, 900}) {
    reports.clear();
    EXPECT_FALSE(CommandDispatcher(n));
    ASSERT_EQ(reports.size(), 1u) << n;
    EXPECT_NE(reports[0].find("Tato akce je vyhrazena pro využití v dalších verzích programu."), std::string::npos)
        << n;
  }
}

TEST_F(DispatcherTest, ANumberNoHandlerTakesGetsTheNoticeOfItsRangeOrTheReservedText) {
  std::vector<uint16_t> printer;
  SettingsCommandHook.Set([](uint16_t) { return false; });
  // Records what it is offered and takes 502 alone, so the list shows which numbers came past the
  // settings handler.
  PrinterSettingsCommandHook.Set([&](uint16_t c) {
    printer.push_back(c);
    return c == 502;
  });
  struct {
    uint16_t command;
    const char* text;  // nullptr: taken
  } const cases[] = {
      {502, nullptr},  // the print output, after the settings declined it
      // The settings and the print settings are built: what they leave is
      // reserved for later versions.
      {501, "Tato akce je vyhrazena pro využití v dalších verzích programu."},
      {600, "Tato akce je vyhrazena pro využití v dalších verzích programu."},
      {220, "Modul Majetek není"},
      {270, "Modul Drobný majetek není"},
      {836, "Tato akce je vyhrazena pro využití v dalších verzích programu."},
  };
  for (const auto& c : cases) {
    reports.clear();
    CommandDispatcher(c.command);
    ASSERT_EQ(reports.size(), c.text ? 1u : 0u) << c.command;
    if (c.text) {
      EXPECT_NE(reports[0].find(c.text), std::string::npos) << reports[0];
    }
  }
  // The notice is the last resort: even 220 and 270, which end in a notice naming their module,
  // were offered to the print settings first.
  EXPECT_EQ(printer, (std::vector<uint16_t>{502, 501, 600, 220, 270, 836}));
}

TEST_F(DispatcherTest, FallThroughOrderStopsAtTheFirstTaker) {
  std::vector<std::string> order;
  SettingsCommandHook.Set([&](uint16_t) {
    order.push_back("settings");
    return false;
  });
  PrinterSettingsCommandHook.Set([&](uint16_t) {
    order.push_back("printer");
    return false;
  });
  FixedAssetsCommandHook.Set([&](uint16_t) {
    order.push_back("fixed");
    return true;
  });
  // Would also take the command, but must not be asked, because the fixed assets handler before it
  // has already done so.
  SmallAssetsCommandHook.Set([&](uint16_t) {
    order.push_back("small");
    return true;
  });
  EXPECT_FALSE(CommandDispatcher(200));
  EXPECT_EQ(order, (std::vector<std::string>{"settings", "printer", "fixed"}));
  EXPECT_TRUE(reports.empty());
}

TEST_F(DispatcherTest, OnlyEndOfWorkEndsTheLoopAndARefusalRunsNothing) {
  // True tells the calling loop to end; the other commands return false, whether they ran, were
  // refused or had no module.
  EXPECT_TRUE(CommandDispatcher(830));
  EXPECT_EQ(refreshes, 1);
  int runs = 0;
  RegisterModuleEntry("BrowseSuppliers", [&](const TCommandCall&) { ++runs; });
  // Here true means refused. The check stands in front of everything else, so neither the entry
  // nor the menu refresh follows, and the count stays at the 1 left by command 830.
  LogMenuCommandHook.Set([](uint16_t) { return true; });  // the station services refuse
  EXPECT_FALSE(CommandDispatcher(411));
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(refreshes, 1);  // no refresh either
}

TEST_F(DispatcherTest, OwnCommandsAndTheTable) {
  // The command inverts the stored value, so two calls lead from 0 to 1 and back to 0. Neither
  // call reports anything, which leaves the version text as the single message below.
  InstallationRecord().UctovatSklady = 0;
  CommandDispatcher(656);
  EXPECT_EQ(InstallationRecord().UctovatSklady, 1);
  CommandDispatcher(656);
  EXPECT_EQ(InstallationRecord().UctovatSklady, 0);
  CommandDispatcher(838);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Verze [17.00.P08]  05.04.2007"), std::string::npos) << reports[0];

  const TCommandRoute* r = FindCommandRoute(429);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->entry, "GetAccountLinks");
  EXPECT_EQ(r->files, "TX,CA,SA,AL,CUR");
  ASSERT_NE(FindCommandRoute(25), nullptr);
  EXPECT_EQ(FindCommandRoute(25)->entry, "IssuedInvoicesCommand");
  // The argument is not the command's own number: command 25 hands 29 to its entry.
  EXPECT_EQ(FindCommandRoute(25)->args, "29");
  EXPECT_EQ(FindCommandRoute(836), nullptr);
  EXPECT_EQ(FindCommandRoute(1), nullptr);
}

// ---- file sets, steps and the shop menu ----------------------------------

class CommandFilesTest : public DispatcherTest {
 protected:
  void SetUp() override {
    // The base set-up resets the hooks, so it has to run before the three hooks below are added.
    DispatcherTest::SetUp();
    WaitBoxHook.Set([this](std::string_view t) { trace.push_back("wait " + PlainMessageText(t)); });
    CloseWindowHook.Set([this] { trace.push_back("close window"); });
    RedrawMainMenuHook.Set([this] { trace.push_back("redraw"); });
  }
  // Every tag of the list opens and closes into the trace; failing: the tag
  // whose open fails.
  void FakeSets(std::initializer_list<std::string_view> tags, std::string_view failing = {}) {
    for (std::string_view tag : tags) {
      // The lambdas outlive this call, so they keep their own strings instead of views of the
      // caller's text.
      const std::string t(tag), fail(failing);
      RegisterFileSet(
          t,
          [this, t, fail](const TFileSetRef& r) {
            // The open is noted before its result is returned, so a failing set leaves "open PC"
            // in the trace. File names appear just for sets that carry a pair of them.
            trace.push_back("open " + t + (r.nameA.empty() ? "" : " " + r.nameA + "|" + r.nameB));
            return t != fail;
          },
          [this, t](const TFileSetRef&) { trace.push_back("close " + t); });
    }
  }
  void Entry(std::string_view name, bool ok = true, uint32_t outcome = 0) {
    // A step, unlike a plain entry, answers: false stops the steps after it. The outcome goes back
    // to the dispatcher through the call object, and some commands choose their next step by it.
    RegisterModuleStep(name, [this, n = std::string(name), ok, outcome](const TCommandCall& c) {
      trace.push_back(n + (c.args.empty() ? "" : " " + std::string(c.args)));
      c.outcome = outcome;
      return ok;
    });
  }
  std::vector<std::string> trace;
};

TEST_F(CommandFilesTest, SetsOpenInOrderAroundTheEntryAndCloseInReverse) {
  struct {
    uint16_t command;
    const char* entry;
    std::vector<std::string> tags;
    bool wait;
  } const cases[] = {
      {125, "StockItemsBrowser", {"CL", "WH", "ST", "MG", "UL", "SG", "CA", "SA"}, true},
      {68, "IssuedInvoiceColumnsLines", {"WK", "ST", "TD"}, false},
      {412, "BrowseCustomers", {"CA", "SA", "PC", "CU", "CUR", "CO"}, false},
      {810, "BrowseDiary", {"WK", "AK", "DI"}, false},
      {400, "BrowseMicroSaldo", {"MS", "CA"}, false},
      {403, "BrowseMicroSaldo", {"MSO", "CA"}, false},
      {162, "StockPostingRulePicker", {"MG", "MK", "SR", "CA", "SA", "TX"}, true},
  };
  for (const auto& c : cases) {
    // Registrations of the former case are dropped, so a command can find no sets but those its
    // own row lists.
    ResetFileSets();
    trace.clear();
    for (const std::string& t : c.tags) FakeSets({t});
    Entry(c.entry);
    EXPECT_FALSE(CommandDispatcher(c.command));
    std::vector<std::string> want;
    if (c.wait) want.push_back("wait Otevírám číselníky");
    // The expected trace is built from the row: command 400 gives open MS, open CA,
    // BrowseMicroSaldo, close CA, close MS. TD is the one set in these rows with a pair of file
    // codes, so its open shows two names.
    for (const std::string& t : c.tags)
      want.push_back("open " + t + (t == "TD" ? " " + GetFileName(69) + "|" + GetFileName(70) : ""));
    // The wait box closes before the entry runs, so it cannot cover the entry's own screen; a
    // second box surrounds the closes.
    if (c.wait) want.push_back("close window");
    want.push_back(c.entry);
    if (c.wait) want.push_back("wait Uzavírám číselníky");
    for (auto t = c.tags.rbegin(); t != c.tags.rend(); ++t) want.push_back("close " + *t);
    if (c.wait) want.push_back("close window");
    EXPECT_EQ(trace, want) << c.command;
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(CommandFilesTest, HeaderAndLineSetsGetTheirFileNames) {
  FakeSets({"RI"});
  Entry("ReceivedInvoicesModule");
  // The archive comes first, so the following command shows that the pair 53/54 does not stick to
  // the set: the names are worked out anew for each open.
  CommandDispatcher(16);  // the yearly archive
  CommandDispatcher(3);
  EXPECT_EQ(trace, (std::vector<std::string>{
                       "open RI " + GetFileName(53) + "|" + GetFileName(54), "ReceivedInvoicesModule 6", "close RI",
                       "open RI " + GetFileName(85) + "|" + GetFileName(86), "ReceivedInvoicesModule 0", "close RI"}));
  // If both codes named the same file, the comparison above could not tell the archive from the
  // current year.
  EXPECT_NE(GetFileName(85), GetFileName(53));
}

TEST_F(CommandFilesTest, ASetOfAModuleNotBuiltStopsTheCommandBeforeAnythingOpens) {
  FakeSets({"CA", "PC", "CU"});  // SA belongs to the code lists, not built
  Entry("BrowseCustomers");
  CommandDispatcher(412);
  // The set list is checked as a whole beforehand: CA is registered and stands in front of SA, yet
  // it is not opened. The message reads trace[0] just when the expectation fails, and then the
  // trace has an element.
  EXPECT_TRUE(trace.empty()) << trace[0];
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Modul Číselníky a registry není v této verzi programu k dispozici."), std::string::npos);
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"Modul Číselníky a registry není v této verzi programu k dispozici. (412)"}));
}

TEST_F(CommandFilesTest, AFailedOpenClosesWhatWasOpenedAndSkipsTheEntry) {
  // PC is the third set and fails. It appears as opened but not as closed, the two sets before it
  // are closed in reverse, and CU, CUR and CO are not tried.
  FakeSets({"CA", "SA", "PC", "CU", "CUR", "CO"}, "PC");
  Entry("BrowseCustomers");
  EXPECT_FALSE(CommandDispatcher(412));
  EXPECT_EQ(trace, (std::vector<std::string>{"open CA", "open SA", "open PC", "close SA", "close CA"}));
  EXPECT_TRUE(reports.empty());  // the open reported its own error
  // A failed open is no refusal: the command still ends in the ordinary way, with a refresh of the
  // menu.
  EXPECT_EQ(refreshes, 1);
}

TEST_F(CommandFilesTest, ModulesNotBuiltLeaveTheUnitFolderEmpty) {
  test::TTempFolder unit;
  const std::filesystem::path before = std::filesystem::current_path();
  // File names without a folder resolve against the working folder, so moving into an empty one
  // makes a stray file visible.
  std::filesystem::current_path(unit.path());
  int notices = 0;
  for (uint16_t n = 1; n <= 838; ++n) {
    // The shop menu asks for keys; the common utilities are built.
    const TCommandRoute* r = FindCommandRoute(n);
    // Numbers without a route are left out because they give the reserved text; counting them
    // would blur the number of module notices.
    if (n == 189 || !r || ModuleEntryRegistered(r->entry)) continue;
    reports.clear();
    CommandDispatcher(n);
    // Exactly one, also for commands with several sets or steps: the first missing part ends the
    // command.
    EXPECT_EQ(reports.size(), 1u) << n;
    notices += int(reports.size());
  }
  // The working folder is put back before the checks and before the temporary folder is removed.
  std::filesystem::current_path(before);
  EXPECT_GT(notices, 300);
  EXPECT_TRUE(std::filesystem::is_empty(unit.path()));
}

TEST_F(CommandFilesTest, TheNumberSeriesOpenAroundTheirListAndCloseAfter) {
  test::TTempFolder unit;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(unit.path());
  recfile::ResetEngineState();
  ASSERT_GE(recfile::EngineInit(recfile::nkNone, 32), 8);
  bool openInside = false;
  // The entry runs in the middle of the command, so it can see whether the series are open at that
  // moment; the same question is put again after the command.
  RegisterModuleEntry("ChooseNumberSeries", [&](const TCommandCall&) { openInside = ui::IsNumberSeriesOpen(); });
  CommandDispatcher(421);
  const bool openAfter = ui::IsNumberSeriesOpen();
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(unit.path())) files.push_back(e.path().filename().string());
  std::filesystem::current_path(before);
  // The engine's state is shared by the process, so it is reset after the test as well as before.
  recfile::ResetEngineState();
  EXPECT_TRUE(openInside);
  EXPECT_FALSE(openAfter);
  // Without a file the loop below would pass without checking anything.
  ASSERT_FALSE(files.empty());
  // Searching backwards from position 0 can match at the start alone, so this tests the beginning
  // of the name.
  for (const std::string& f : files) EXPECT_EQ(f.rfind("CIS_RADY", 0), 0u) << f;
  EXPECT_TRUE(reports.empty());
}

// A step that fails and a step that is missing both end the chain, but differently. For 148 a
// failing ProcessStockLinkFile stops it silently, since the step ran. If that step succeeds and
// ExportLinkFiles is not registered, the notice names the module of the second step.
TEST_F(CommandFilesTest, FollowingStepsRunInOrderAndStopAtTheFirstThatCannot) {
  struct {
    uint16_t command;
    std::vector<std::string> registered;  // "!" in front: the step fails
    std::vector<std::string> want;
    const char* notice;
  } const cases[] = {
      {147, {"ProcessStockLinkFile", "ExportLinkFiles"}, {"ProcessStockLinkFile 1", "ExportLinkFiles 3"}, nullptr},
      {149, {"ProcessStockLinkFile", "ExportLinkFiles"}, {"ProcessStockLinkFile 1", "ExportLinkFiles 5"}, nullptr},
      {148, {"!ProcessStockLinkFile", "ExportLinkFiles"}, {"ProcessStockLinkFile 1"}, nullptr},
      {148, {"ProcessStockLinkFile"}, {"ProcessStockLinkFile 1"}, "Zpracování období"},
      {312, {"PrintLinkAccountCards"}, {"PrintLinkAccountCards"}, "Účetní doklady a hlavní kniha"},
      {312, {"PrintLinkAccountCards", "PrintAccountCards"}, {"PrintLinkAccountCards", "PrintAccountCards 0"}, nullptr},
      {135, {"AnalyseSales", "StockSalesAnalysis"}, {"AnalyseSales 2", "StockSalesAnalysis 2"}, nullptr},
  };
  for (const auto& c : cases) {
    // Steps of the former case would otherwise still be found: the fourth row needs
    // ExportLinkFiles to be missing, and the third has just registered it.
    ClearModuleEntries();
    trace.clear();
    reports.clear();
    // The mark is cut from the name, so "!ProcessStockLinkFile" registers ProcessStockLinkFile
    // with the answer false.
    for (const std::string& e : c.registered) Entry(e[0] == '!' ? e.substr(1) : e, e[0] != '!');
    CommandDispatcher(c.command);
    EXPECT_EQ(trace, c.want) << c.command;
    ASSERT_EQ(reports.size(), c.notice ? 1u : 0u) << c.command;
    if (c.notice) {
      EXPECT_NE(reports[0].find(std::string("Modul ") + c.notice), std::string::npos) << reports[0];
    }
  }
}

TEST_F(CommandFilesTest, AccountLinksKeepTheirSetsOpenAcrossBothSteps) {
  FakeSets({"TX", "CA", "SA", "AL", "CUR"});
  Entry("GetAccountLinks");
  Entry("BrowseAccountLinks");
  CommandDispatcher(429);
  // The five sets are opened once for the whole command. Closing them after GetAccountLinks and
  // opening them again would show as ten further lines between the two steps.
  EXPECT_EQ(trace, (std::vector<std::string>{"open TX", "open CA", "open SA", "open AL", "open CUR", "GetAccountLinks",
                                             "BrowseAccountLinks", "close CUR", "close AL", "close SA", "close CA",
                                             "close TX"}));
}

TEST_F(CommandFilesTest, VatReturnCommandsFollowTheFormTheVatModuleChooses) {
  struct {
    uint16_t command;
    // The outcome that VatReturnForm hands back. Forms 1 and 2 are passed on to load, process and
    // save; 0 selects a single step that depends on the command. The second argument of
    // ProcessVatReturn is 0 for command 290 and 1 for 297.
    uint32_t form;
    const char* failing;
    std::vector<std::string> want;
  } const cases[] = {
      {290,
       2,
       "",
       {"VatReturnForm", "LoadVatReturnSettings 2", "ProcessVatReturn 2,0", "SaveVatReturnSettings 2", "redraw"}},
      {290,
       1,
       "",
       {"VatReturnForm", "LoadVatReturnSettings 1", "ProcessVatReturn 1,0", "SaveVatReturnSettings 1", "redraw"}},
      {297,
       1,
       "",
       {"VatReturnForm", "LoadVatReturnSettings 1", "ProcessVatReturn 1,1", "SaveVatReturnSettings 1", "redraw"}},
      {290, 0, "", {"VatReturnForm", "PrintVatProcessingProtocol"}},
      {297, 0, "", {"VatReturnForm", "CancelVatClosing"}},
      {291, 2, "", {"VatReturnForm", "BrowseVatReturnsDph2"}},
      {291, 1, "", {"VatReturnForm", "BrowseVatReturnsPdph"}},
      {291, 0, "", {"VatReturnForm", "PrintVatReturnOnForm"}},
      // A processing that fails is not saved, and the menu stays.
      {290, 2, "ProcessVatReturn", {"VatReturnForm", "LoadVatReturnSettings 2", "ProcessVatReturn 2,0"}},
  };
  for (const auto& c : cases) {
    ClearModuleEntries();
    trace.clear();
    Entry("VatReturnForm", true, c.form);
    // The possible steps are registered for every row, so a wrong choice appears in the trace
    // instead of ending in a notice. An empty failing name matches none of them.
    for (const char* e :
         {"LoadVatReturnSettings", "ProcessVatReturn", "SaveVatReturnSettings", "PrintVatProcessingProtocol",
          "CancelVatClosing", "BrowseVatReturnsDph2", "BrowseVatReturnsPdph", "PrintVatReturnOnForm"})
      Entry(e, std::string(e) != c.failing);
    CommandDispatcher(c.command);
    EXPECT_EQ(trace, c.want) << c.command << " form " << c.form;
  }
  EXPECT_TRUE(reports.empty());
  // Without the VAT module: its notice, once.
  ClearModuleEntries();
  CommandDispatcher(290);
  // The chain ends at its missing first step, so the steps that would follow add no notices of
  // their own.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Modul DPH a hlášení EU není"), std::string::npos);
}

TEST_F(CommandFilesTest, ProcessingOverviewOffersTheSaldoFillAndReportsAMissingCurrency) {
  std::vector<std::string> questions;
  bool answer = true;
  QuestionHook.Set([&](std::string_view t) {
    questions.push_back(PlainMessageText(t));
    return answer;
  });
  FakeSets({"SD"});
  for (const char* e : {"OpenReportOutput", "FillSaldoFromInvoices", "CloseReportOutput", "ViewReportOutput"}) Entry(e);
  // Two flags share one outcome and are handled separately: the missing saldo data leads to a
  // question and the fill, the missing currency to a report alone.
  Entry("ShowProcessingOverview", true, kOverviewSaldoDataMissing | kOverviewForeignCurrencyMissing);
  CommandDispatcher(314);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"ShowProcessingOverview", "OpenReportOutput 48", "open SD",
                                      "FillSaldoFromInvoices", "close SD", "CloseReportOutput", "ViewReportOutput"}));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("Při zpracování byly nalezeny záznamy saldokonta s chybějícími údaji."),
            std::string::npos);
  EXPECT_NE(questions[0].find("Chcete provést doplnění ?"), std::string::npos);
  // The order matters: first the reminder to process the data again, which belongs to the fill
  // just made, then the missing currency.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("Po doplnění údajů je nutno znovu provést zpracování dat."), std::string::npos);
  EXPECT_NE(reports[1].find("V některých záznamech saldokonta z banky nebo pokladny chybí cizí měna."),
            std::string::npos);
  EXPECT_NE(reports[1].find("Účetnictví-Saldokonto-Opravy"), std::string::npos);

  // No: nothing is filled. Without the saldokonto module: its notice, and
  // the report output opened for it is closed again.
  for (bool no : {true, false}) {
    trace.clear();
    reports.clear();
    // The run answered no comes first, since it still uses the entries and both flags registered
    // above. The other run replaces them.
    answer = !no;
    if (!no) {
      // FillSaldoFromInvoices is left out of the new registrations and the currency flag is not
      // set, so the one report of this run must be the missing module's notice.
      ClearModuleEntries();
      for (const char* e : {"OpenReportOutput", "CloseReportOutput", "ViewReportOutput"}) Entry(e);
      Entry("ShowProcessingOverview", true, kOverviewSaldoDataMissing);
    }
    CommandDispatcher(314);
    if (no) {
      EXPECT_EQ(trace, (std::vector<std::string>{"ShowProcessingOverview"}));
      EXPECT_EQ(reports.size(), 1u);  // the missing currency
    } else {
      // The report output was already open when the fill proved missing, so it is closed again. SD
      // is not opened, and the unfinished output is not shown.
      EXPECT_EQ(trace,
                (std::vector<std::string>{"ShowProcessingOverview", "OpenReportOutput 48", "CloseReportOutput"}));
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_NE(reports[0].find("Modul Pohledávky a závazky není"), std::string::npos);
    }
  }
}

TEST_F(CommandFilesTest, TradeDocumentsChooseTheirPrintFormBeforeOrAfterTheFiles) {
  FakeSets({"TD"});
  Entry("IssuedInvoicesCommand");
  const std::string td29 = "open TD " + GetFileName(79) + "|" + GetFileName(80);
  const std::string td16 = "open TD " + GetFileName(71) + "|" + GetFileName(72);
  struct {
    uint16_t command;
    // Whether a print form was chosen. Command 25 asks before its files, so a refusal leaves
    // nothing to close; command 31 asks with TD already open, so a refusal must still close it.
    bool formTaken;
    std::vector<std::string> want;
  } const cases[] = {
      {25, true, {"PrintFormSelect 29,0", td29, "IssuedInvoicesCommand 29", "close TD"}},
      {31, true, {td16, "PrintFormSelect 16,0", "IssuedInvoicesCommand 16", "close TD"}},
      {25, false, {"PrintFormSelect 29,0"}},
      {31, false, {td16, "PrintFormSelect 16,0", "close TD"}},
  };
  for (const auto& c : cases) {
    trace.clear();
    // Registering the name again replaces the earlier step, which gives each row its own answer.
    Entry("PrintFormSelect", c.formTaken);
    CommandDispatcher(c.command);
    EXPECT_EQ(trace, c.want) << c.command << " " << c.formTaken;
  }
  // Without the print forms: their notice, nothing opened.
  ClearModuleEntries();
  Entry("IssuedInvoicesCommand");
  trace.clear();
  CommandDispatcher(29);
  EXPECT_TRUE(trace.empty());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Modul Tisk, formuláře a výkazy není"), std::string::npos) << reports[0];
}

TEST_F(CommandFilesTest, QuestionsBeforeTheFilesAndWhatFollowsACommand) {
  std::vector<std::string> questions;
  bool answer = false;
  // Both hooks get a copy of this lambda, but the copies refer to the same list and answer, so
  // questions of either kind are counted together.
  auto ask = [&](std::string_view t) {
    questions.push_back(PlainMessageText(t));
    return answer;
  };
  QuestionHook.Set(ask);
  WarningQuestionHook.Set(ask);
  FakeSets({"CL", "AL", "CA", "SA", "AP", "TX"});
  Entry("EditAnnualPlan");
  Entry("ImportAnnualPlan");
  Entry("CheckAccountingDocumentFiles");
  Entry("AskTimeData");
  Entry("ClosePeriod");
  // The annual plan asks while the complete-key processing is off; yes
  // switches it on, and then nothing is asked.
  InstallationRecord().InsKomplKlic = 0;
  // The answer is no, so nothing opens and the setting stays 0; that is why the next command asks
  // again.
  CommandDispatcher(379);
  EXPECT_TRUE(trace.empty());
  answer = true;
  CommandDispatcher(381);
  EXPECT_EQ(InstallationRecord().InsKomplKlic, 1);
  answer = false;
  // The answer is no again, but the setting is now 1, so the question is skipped and the command
  // runs.
  CommandDispatcher(379);
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_NE(questions[0].find("musíte mít povoleno zpracování dat komplexního klíče."), std::string::npos);
  EXPECT_NE(questions[0].find("Chcete toto zpracování povolit?"), std::string::npos);
  ASSERT_EQ(trace.size(), 2u * 17);  // two runs: the wait boxes, six opens, the entry, six closes
  // In a run of 17 lines the wait box is 0, the opens are 1 to 6, the closing of the box is 7 and
  // the entry is 8; the second run starts at 17.
  EXPECT_EQ(trace[8], "ImportAnnualPlan 381");
  EXPECT_EQ(trace[17 + 8], "EditAnnualPlan 379");
  // The data check asks first; no runs nothing.
  trace.clear();
  CommandDispatcher(470);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(questions.size(), 3u);
  answer = true;
  CommandDispatcher(470);
  EXPECT_EQ(trace, (std::vector<std::string>{"CheckAccountingDocumentFiles"}));
  // The time data and the period closing are followed by the redraw and the
  // menu's enabling.
  trace.clear();
  CommandDispatcher(796);
  CommandDispatcher(390);
  EXPECT_EQ(trace, (std::vector<std::string>{"AskTimeData 1,1,1,1", "redraw", "ClosePeriod"}));
  // A module not built asks nothing.
  ClearModuleEntries();
  questions.clear();
  // The module is looked up before the question is put, so the user does not confirm something
  // that cannot run.
  CommandDispatcher(470);
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(CommandFilesTest, DocumentModulesOpenTheirOwnFilesFirstAndTheOptionalSetsByTheSettings) {
  FakeSets({"BD", "AD", "TD", "RI", "CA", "AL", "SA", "PO", "MS", "BP", "BA", "CU", "CUR", "CL", "SU", "PC", "TX"});
  Entry("BankDocumentsModule");
  Entry("AccountingDocumentsModule");
  auto opened = [this] {
    std::vector<std::string> out;
    // Keeps the tags of opened sets, the wait texts and the entries, and drops the closes. For
    // "open TD a|b" the tag runs from position 5 to the next blank; without a blank the length is
    // huge and substr stops at the end of the string.
    for (const std::string& t : trace)
      if (t.rfind("open ", 0) == 0) out.push_back(t.substr(5, t.find(' ', 5) - 5));
      else if (t.rfind("wait", 0) == 0 || t.rfind("Bank", 0) == 0 || t.rfind("Accounting", 0) == 0) out.push_back(t);
    return out;
  };
  TInstallationRecord& r = InstallationRecord();
  r.InsEditacePrikazu = 0, r.InsMSaldo = 0, r.PovinyPSC = 0;
  // BD and AD open before the wait box appears; the code lists follow under it. With the three
  // switches at 0 the list has neither PO nor MS.
  CommandDispatcher(88);
  EXPECT_EQ(opened(),
            (std::vector<std::string>{"BD", "AD", "wait Otevírám číselníky", "TD", "RI", "CA", "AL", "SA", "BP", "BA",
                                      "CU", "CUR", "CL", "BankDocumentsModule", "wait Uzavírám číselníky"}));
  // The closes mirror the opens: the code lists under the wait box, then the
  // two document files without it.
  EXPECT_EQ(std::vector<std::string>(trace.end() - 3, trace.end()),
            (std::vector<std::string>{"close window", "close AD", "close BD"}));
  trace.clear();
  // With both switches on, PO and MS join the list between SA and BP. The place matters as well as
  // the presence, since the whole order is compared.
  r.InsEditacePrikazu = 1, r.InsMSaldo = 1;
  CommandDispatcher(88);
  EXPECT_EQ(opened(), (std::vector<std::string>{"BD", "AD", "wait Otevírám číselníky", "TD", "RI", "CA", "AL", "SA",
                                                "PO", "MS", "BP", "BA", "CU", "CUR", "CL", "BankDocumentsModule",
                                                "wait Uzavírám číselníky"}));
  for (uint8_t psc : {0, 1}) {
    trace.clear();
    // The other two switches stay at 1 from the run before, so PC after CU is the one difference
    // between the two passes.
    r.PovinyPSC = psc;
    CommandDispatcher(96);
    std::vector<std::string> want = {"AD", "wait Otevírám číselníky", "CL", "TD", "RI", "CA", "AL", "SA", "SU", "CU"};
    if (psc) want.push_back("PC");
    for (const char* t : {"MS", "TX", "AccountingDocumentsModule 1", "wait Uzavírám číselníky"}) want.push_back(t);
    EXPECT_EQ(opened(), want) << int(psc);
  }
}

// 91, 111 and 119 need records in their document file; 91 puts the bank
// module back into its mode 1.
TEST_F(CommandFilesTest, EmptyDocumentFilesAreReportedAndTheBankModeGoesBackAfter91) {
  test::TTempFolder dir;
  recfile::ResetEngineState();
  ASSERT_GE(recfile::EngineInit(0, 64), 8);
  recfile::PRecordFile table = nullptr;
  InitPhraseFile(table);  // any table of the record layer
  // The borrowed layout gets its own name and description; the description is what the message
  // about the empty file shows.
  table->Name = dir.path() + "/BANKA";
  table->Description = "Bankovní doklady"_kam;
  ASSERT_TRUE(recfile::CreateAndOpenRecordFile(table));
  FakeSets({"BD", "AD"});
  // Links a tag with a real table, so the dispatcher can look for records in it. Both tags lead to
  // the same table here, so one added record later serves both.
  RegisterFileSetTable("BD", [&] { return table; });
  RegisterFileSetTable("AD", [&] { return table; });
  Entry("BankDocumentsModule");
  Entry("AccountingDocumentsModule");
  std::vector<int> modes;
  BankDocumentModeHook.Set([&](uint8_t m) { modes.push_back(m); });
  for (uint16_t command : {91, 111, 119}) {
    SCOPED_TRACE(command);
    trace.clear();
    reports.clear();
    CommandDispatcher(command);
    const std::string tag = command == 91 ? "BD" : "AD";
    // The set has to be open before its records can be looked for, so an empty file costs an open
    // and a close, and the entry is skipped.
    EXPECT_EQ(trace, (std::vector<std::string>{"open " + tag, "close " + tag}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Bankovní doklady"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("V souboru nejsou žádné záznamy"), std::string::npos) << reports[0];
  }
  EXPECT_TRUE(modes.empty());  // the module did not run
  uint8_t record[kPhraseRecordLength] = {};
  int32_t number = 0;
  ASSERT_TRUE(recfile::AddRecordOnly(table, record, number));
  trace.clear();
  reports.clear();
  CommandDispatcher(91);
  CommandDispatcher(111);
  EXPECT_EQ(trace, (std::vector<std::string>{"open BD", "BankDocumentsModule 2", "close BD", "open AD",
                                             "AccountingDocumentsModule 4", "close AD"}));
  // Command 91 ran the bank module with 2 and then set mode 1 again. Command 111 ran the
  // accounting module and added no mode change, hence a single value.
  EXPECT_EQ(modes, (std::vector<int>{1}));
  EXPECT_TRUE(reports.empty());
  // The faked closes write to the trace and do not touch the table, so the test closes and
  // disposes of it itself, before the engine is shut down.
  recfile::CloseRecordFile(table);
  recfile::DisposeRecordFile(table);
  recfile::EngineDone();
  recfile::ResetEngineState();
}

// 494: the open-files test runs between the close and the reopening of the
// user-environment and the selection files; 568 saves the installation
// files after the discount table; 838 stands lower than the boxes of the
// menu.
TEST_F(CommandFilesTest, OpenFilesTestDiscountTableAndAboutBox) {
  std::vector<std::string> questions;
  QuestionHook.Set([&](std::string_view t) {
    questions.push_back(PlainMessageText(t));
    // The no ends the test after its first question, so one question is expected.
    return false;  // "Pokračovat v testu ?" answered no
  });
  int envOpens = 0;
  // Counts the reopening of the user environment: stopping the test early must still bring the
  // file back, and just once.
  OpenStationDiskFileHook.Set([&] { ++envOpens; });
  CommandDispatcher(494);
  EXPECT_TRUE(reports.empty()) << reports[0];
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("Kontrola počtu otevřených souborů"), std::string::npos);
  EXPECT_EQ(envOpens, 1);

  int saves = 0;
  SaveInstallationFilesHook.Set([&] { ++saves; });
  Entry("DiscountByAmountTable");
  CommandDispatcher(568);
  EXPECT_EQ(trace, (std::vector<std::string>{"DiscountByAmountTable"}));
  EXPECT_EQ(saves, 1);

  int16_t step = -1;
  // Replaces the fixture's hook, because the step has to be read while the message is being shown.
  // The start value -1 would remain if no message came.
  ReportHook.Set([&](std::string_view) { step = MessageGlobals.MessageBoxHeightStep; });
  CommandDispatcher(838);
  EXPECT_EQ(step, 3);
  ResetServices();
}

TEST_F(CommandFilesTest, SettingsTheDispatcherSwitchesAndEditsItself) {
  TInstallationRecord& r = InstallationRecord();
  // The pointers lead into the live installation record, so the checks see what the dispatcher
  // changed. The flag is set to 0 first, which makes two calls give 1 and then 0.
  struct {
    uint16_t command;
    uint8_t* flag;
  } const switches[] = {
      {565, &r.DatSplPodleHotov},     {567, &r.InsSlevaPC_OK},     {569, &r.SummaryDiscountByBases},
      {570, &r.PriceCorrectionBasis}, {571, &r.SlevaCilovyDoklad}, {572, &r.BlokovaniPristupu},
      {573, &r.KontrolaObdobiFA},     {575, &r.InsHlidatNeuhrFA},  {677, &r.InsSpecKontrOn},
      {814, &r.AutOznamAkce},
  };
  for (const auto& sw : switches) {
    *sw.flag = 0;
    CommandDispatcher(sw.command);
    EXPECT_EQ(*sw.flag, 1) << sw.command;
    CommandDispatcher(sw.command);
    EXPECT_EQ(*sw.flag, 0) << sw.command;
  }
  std::vector<TSettingEdit> edits;
  // Receives the description of the edit in place of a dialog: the field as an offset into the
  // record, its picture and its limits.
  EditSettingHook.Set([&](const TSettingEdit& e) {
    edits.push_back(e);
    return true;
  });
  CommandDispatcher(576);
  CommandDispatcher(780);
  EditSettingHook.Reset();
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[0].offset, offsetof(TInstallationRecord, OverdueTotal));
  EXPECT_EQ(edits[0].picture, "###########.##");
  EXPECT_EQ(edits[0].min, 1);
  EXPECT_EQ(edits[0].max, 99999999);
  EXPECT_EQ(edits[1].offset, offsetof(TInstallationRecord, NetCheckInterval));
  EXPECT_EQ(edits[1].picture, "##.#");
  // 0.1 has no exact binary form, so the limits are compared with the tolerance for doubles.
  EXPECT_DOUBLE_EQ(edits[1].min, 0.1);
  EXPECT_DOUBLE_EQ(edits[1].max, 99.0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(CommandFilesTest, DiaryCheckAndActionFileGoThroughTheirModule) {
  TInstallationRecord& r = InstallationRecord();
  r.AutOznamAkceMenu = 0;
  CommandDispatcher(815);  // without the diary: its notice, the switch stays
  EXPECT_EQ(r.AutOznamAkceMenu, 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Modul Servisní nástroje není"), std::string::npos);
  Entry("OpenDiaryFile");
  Entry("CloseDiaryFile");
  CommandDispatcher(815);
  CommandDispatcher(815);
  EXPECT_EQ(r.AutOznamAkceMenu, 0);
  // Two commands, but one open and close of the diary: switching the setting on tries the file
  // first, switching it off does not need it. That is also why the setting stayed 0 while the
  // module was missing.
  EXPECT_EQ(trace, (std::vector<std::string>{"OpenDiaryFile", "CloseDiaryFile"}));
  // The action file runs again while it asks for it.
  trace.clear();
  int runs = 0;
  RegisterModuleStep("RunActionFile", [&](const TCommandCall& c) {
    trace.emplace_back(c.args);
    // True asks for another run. The counter gives true at 1 and 2 and false at 3, so the file
    // runs three times.
    return ++runs < 3;
  });
  CommandDispatcher(832);
  EXPECT_EQ(trace, (std::vector<std::string>{"AKCE_ORB", "AKCE_ORB", "AKCE_ORB"}));
  // An entry without an answer cannot end the command: it runs once and the
  // command is left, the menu comes back.
  trace.clear();
  RegisterModuleEntry("RunActionFile", [&](const TCommandCall& c) { trace.emplace_back(c.args); });
  EXPECT_FALSE(CommandDispatcher(832));
  EXPECT_EQ(trace, (std::vector<std::string>{"AKCE_ORB"}));
}

TEST_F(CommandFilesTest, ProtocolListsNameTheirMasksInTheListFolder) {
  test::TTempFolder unit;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(unit.path());
  // The masks depend on the accounting period: its year supplies the letter in the file extension.
  common::PeriodSettings.ucetniObdobi = "03-07";
  Entry("ShowFileList");
  Entry("ShowTextViewer");
  for (uint16_t n : {377, 386, 833, 471}) CommandDispatcher(n);
  // Read while the temporary folder is still the working folder, under the same conditions as the
  // commands before it.
  const std::string folder = GetListFolder();
  std::filesystem::current_path(before);
  ASSERT_EQ(trace.size(), 4u);
  const char year = common::PeriodYearLetter("03-07");
  // The argument holds the mask, the title and a number, separated by bars. Arguments reach the
  // trace unconverted, so the expected titles have to be in Kamenicky encoding too.
  EXPECT_EQ(trace[0],
            "ShowFileList " + folder + "_P000???.L" + year + std::string("?|Roční protokoly zpracování|8"_kam));
  EXPECT_EQ(trace[1],
            "ShowFileList " + folder + "_P??????" + GetPeriodListExt() + std::string("|Protokoly zpracování|8"_kam));
  EXPECT_EQ(trace[2], "ShowFileList " + folder + std::string("AKCE*.*|Protokoly zpracování|8"_kam));
  EXPECT_EQ(trace[3], "ShowTextViewer " + folder + "*.L??");
}

TEST_F(CommandFilesTest, AFailedRecordLengthExtensionEndsTheProgramWith501) {
  // Turns the end of the program into an exception the test can catch; otherwise the halt would
  // end the test process.
  SetHaltThrows(true);
  FakeSets({"ST", "ML", "MH", "TR"});
  Entry("ExtendStockRecordLength", true);
  EXPECT_FALSE(CommandDispatcher(177));
  // The entry receives the list of the tables to extend, and the same three are open around it. ST
  // is registered too, but 177 does not open it.
  EXPECT_EQ(trace, (std::vector<std::string>{"open ML", "open MH", "open TR", "ExtendStockRecordLength ML,MH,TR",
                                             "close TR", "close MH", "close ML"}));
  Entry("ExtendStockRecordLength", false);
  try {
    CommandDispatcher(176);
    FAIL() << "no halt";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 501);
  }
}

TEST_F(CommandFilesTest, ShopMenuReachesTheNoticesOfItsModules) {
  ui::testing::THeadlessScreen screen;
  ui::ResetKeyTables();
  ui::BindMenuKeys();
  std::deque<uint16_t> keys;
  std::vector<std::string> seen;
  // Stands in for the keyboard. The first call comes when the menu is already drawn, so the
  // picture is taken there. Once the queue is empty it keeps returning Esc, which closes whatever
  // is open and lets the command end.
  ui::SetMenuKeyReader([&] {
    if (seen.empty()) seen = ui::testing::SnapText(20, 6, 60, 12);
    if (keys.empty()) return platform::kKeyEsc;  // then out, whatever is open
    uint16_t k = keys.front();
    keys.pop_front();
    return k;
  });
  // "1" is the disabled update: nothing. "2" opens the code lists, "1" there
  // is the goods list (stock); then out, Tab (a key of the main menu: stays
  // here) and "3", the export (internet).
  keys = {uint16_t('1'), uint16_t('2'), uint16_t('1'), platform::kKeyEsc, platform::kKeyTab, uint16_t('3')};
  // The sets are available, so the empty trace below shows that the missing stock entry alone
  // stops the command, before any open.
  FakeSets({"CL", "WH", "ST", "MG", "UL", "SG", "CA", "SA"});
  EXPECT_FALSE(CommandDispatcher(189));
  // The reader refers to local variables, so it is removed before they go out of scope.
  ui::SetMenuKeyReader(nullptr);
  ASSERT_FALSE(seen.empty());
  EXPECT_NE(seen[0].find("Internetový obchod /Beta\\"), std::string::npos) << seen[0];
  EXPECT_NE(seen[1].find("1. Aktualizace EShopu"), std::string::npos) << seen[1];
  EXPECT_TRUE(trace.empty());  // the stock module is not built: nothing opened
  // Two of the three choices reach a module: the goods list and the export. The disabled update
  // adds no message.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("Modul Zásoby není"), std::string::npos) << reports[0];
  EXPECT_NE(reports[1].find("Modul Internetové služby není"), std::string::npos) << reports[1];
  // The commands chosen inside the menu cause no refresh of their own; one follows when command
  // 189 ends.
  EXPECT_EQ(refreshes, 1);
}

TEST_F(CommandFilesTest, ABlankSeparatedListReadsAsTheCommaSeparatedOne) {
  // Writes a parsed list as text: tag, both codes and finally W or a dash for the wait box. A set
  // without codes reads -1/-1.
  const auto Parsed = [](std::string_view files) {
    std::vector<std::string> out;
    const TFileSetList list = ParseFileSets(files);
    for (const TFileSetRef& s : list.sets)
      out.push_back(s.tag + ":" + std::to_string(s.codeA) + "/" + std::to_string(s.codeB));
    out.push_back(list.wait ? "W" : "-");
    return out;
  };
  const std::vector<std::string> expected{"AD:-1/-1", "TD:69/70", "RI:85/86", "CL:-1/-1", "W"};
  EXPECT_EQ(Parsed("AD,TD 69/70,RI 85/86,CL W"), expected);
  EXPECT_EQ(Parsed("AD TD 69/70 RI 85/86 CL W"), expected);
  // Blanks around commas and doubled blanks add no empty sets, and "TD  69/70" keeps its codes.
  EXPECT_EQ(Parsed("  AD ,TD  69/70, RI 85/86 ,CL  W "), expected);
  // Codes that are not numbers leave the set without codes instead of failing.
  EXPECT_EQ(Parsed("TD 6x/70 RI 85/"), (std::vector<std::string>{"TD:-1/70", "RI:85/-1", "-"}));
  // W is the wait mark and not a tag, so standing alone it gives an empty list with the box
  // switched on.
  EXPECT_EQ(Parsed("W"), (std::vector<std::string>{"W"}));
}

TEST_F(CommandFilesTest, SetsOfModulesNotBuiltAreDroppedWhereACommandRunsWithoutThem) {
  FakeSets({"AD", "SU"});
  TFileSetList list = ParseFileSets("AD,TD 69/70,RI 85/86,SU,CU,TX W");
  // The second argument names the sets the command can do without. TD, RI and CU are on it and
  // unregistered, so they go; SU is on it but registered and stays. TX is unregistered but not on
  // it, so it stays too and is left to the ordinary check.
  DropUnregisteredFileSets(list, {"TD", "RI", "SU", "CU"});
  std::vector<std::string> tags;
  for (const TFileSetRef& s : list.sets) tags.push_back(s.tag);
  EXPECT_EQ(tags, (std::vector<std::string>{"AD", "SU", "TX"}));
  EXPECT_TRUE(list.wait);
  // The list remembers what was dropped from it, so the log gets one line for each of TD, RI and
  // CU, in the order of the list.
  LogDroppedFileSets(list);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Tabulky TD nejsou k dispozici - modul není součástí programu",
                                                  "Tabulky RI nejsou k dispozici - modul není součástí programu",
                                                  "Tabulky CU nejsou k dispozici - modul není součástí programu"}));
}

}  // namespace
}  // namespace orb::shell
