// The monthly run over period 03-24 on three accounting documents stored
// through the document files: the protocol's first line with the injected
// times, the ledger's level 1 balanced at the sum of the lines, level 2
// with result accounts only, no error mark, the same linking file and
// ledger records after a second run; the level order behind the switches;
// the failure paths (a source that fails, Escape in the document step or
// during a sort, a failed zeroing) that end the run as failed
// with the stop block and the error mark; a closed period refused.
#include "runs/monthly_processing.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <set>

#include "base/period_processing_hooks.h"
#include "runs/processing_periods.h"
#include "closing/core/monthly_processing.h"
#include "codelists/core/account_sets.h"
#include "codelists/core/currencies.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "print/core/viewer.h"
#include "closing/core/document_transfer.h"
#include "closing/core/processing_state.h"
#include "records/ledger/general_ledger.h"
#include "ledger/core/ledger_posting.h"
#include "records/shell/global_settings.h"
#include "records/shell/folders.h"
#include "codelists/core/currencies.h"
#include "run_fixture.h"
#include "transfer_fixture.h"
#include "common/report_hooks.h"
#include "base/progress.h"
#include "ui/entry/progress.h"

namespace orb::closing::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

TEST_F(MonthlyProcessingTest, RunPostsTheDocumentsAndRepeatsToTheSameBytes) {
  ASSERT_TRUE(MonthlyProcessing(true));
  const std::vector<std::string> p = RunProtocol();
  ASSERT_FALSE(p.empty());
  // The first line carries the run's duration over its start time (the
  // window's total-time line reads the clock once more after the run's end).
  const uint32_t total = clock_.next - 2 - 36000;
  EXPECT_EQ(p[0], "* Měsíční zpracování   │ 03-2024 │ " + FormatStepTime(total));
  EXPECT_THAT(p, Contains("Celková doba zpracování : " + FormatStepTime(total)));
  EXPECT_FALSE(ErrorMarkExists());
  platform::TDosError e{};
  EXPECT_TRUE(platform::FileExists(ProcessedStampName(), e));

  double md = 0, dal = 0;
  for (const ledger::TLedgerRecord& r : Ledger()) {
    if (r.TYPMATSOUB == 1) {
      md += r.MO_MADATI.ToDouble();
      dal += r.MO_DAL.ToDouble();
    } else if (r.TYPMATSOUB == 2) {
      const char first = r.PS_UCET.view()[0];
      EXPECT_TRUE(first == '5' || first == '6') << r.PS_UCET.str();
    }
  }
  EXPECT_DOUBLE_EQ(md, 1800);
  EXPECT_DOUBLE_EQ(dal, 1800);

  const std::string link = ReadFileBytes(shell::GetPeriodLinkFileDataName());
  const std::multiset<std::string> ledger = LedgerImages();
  ASSERT_TRUE(MonthlyProcessing(true));
  EXPECT_EQ(ReadFileBytes(shell::GetPeriodLinkFileDataName()), link);
  // The zeroing frees the records the posting writes again, so the same
  // records come back in other places of the file.
  EXPECT_EQ(LedgerImages(), ledger);
  // With exclusive access the run holds its write sections and gives the
  // same books.
  shell::GlobalSettings().Values["SitoveProstredi/Net_VyhradniPristupPriZpracovaniDat"] = "1";
  ASSERT_TRUE(MonthlyProcessing(true));
  shell::GlobalSettings().Values.erase("SitoveProstredi/Net_VyhradniPristupPriZpracovaniDat");
  EXPECT_EQ(ReadFileBytes(shell::GetPeriodLinkFileDataName()), link);
  EXPECT_EQ(LedgerImages(), ledger);
}

TEST_F(MonthlyProcessingTest, TheCurrencyOfAPaidInvoiceIsConvertedWithTheCurrencyListOpen) {
  // A document in EUR paying received invoice 2024009, which is in EUR: the
  // run opens the currencies for the conversion, so no error is found.
  OpenPair();
  TAccountingDocumentHeader h = Doc(5, "105", "221100", 2500, 0);
  h.CIZIMENA = 1;
  h.KODMENY = "EUR";
  h.KURZMENY3 = 25.0;
  h.MENAMD = 100.0;
  h.CISLOFA = "2024009";
  h.DRUHFAKTURY = 1;
  TAccountingDocumentLine l = DocLine(h, 1, "321000", 2500);
  l.HODNMENY = 100.0;
  Store(h, {l});
  ledger::CloseAccountingDocumentFiles();
  int lookUps = 0;
  TransferHooks.FindInvoiceCurrency.Set([&](std::string_view, uint8_t, std::string& code, std::string& period) {
    ++lookUps;
    code = "EUR";
    period = "03-24";
    return true;
  });
  ASSERT_TRUE(MonthlyProcessing(true));
  EXPECT_EQ(lookUps, 1);
  EXPECT_FALSE(ErrorMarkExists());
  EXPECT_FALSE(codelists::IsCurrencyListOpen());
}

TEST_F(MonthlyProcessingTest, LevelsArePostedInTheirOrderEachBehindItsSwitch) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsVyslZavod = ins.InsVyslSkStred = ins.InsVyslStred = ins.InsVyslOJ2 = ins.InsVyslStrVyk = 1;
  ins.InsVyslPozem = ins.InsKomplKlic = 1;
  ASSERT_TRUE(MonthlyProcessing(true));
  std::vector<std::string> titles;
  for (const TMonthlyRunState::TStepRow& s : MonthlyRun().Steps)
    if (s.Title.rfind("Výsledovka"_kam, 0) == 0) titles.push_back(KamenickyToUtf8(s.Title));
  EXPECT_EQ(titles,
            (std::vector<std::string>{"Výsledovka - závody", "Výsledovka - skupina středisek", "Výsledovka - středisko",
                                      "Výsledovka - OJ2", "Výsledovka - středisko + výkon", "Výsledovka - za pozemky",
                                      "Výsledovka - úplný klíč"}));
  std::vector<int> types;
  for (const TStatementLevel& l : StatementLevels()) types.push_back(l.MonthType);
  EXPECT_EQ(types, (std::vector<int>{14, 16, 2, 15, 3, 4, 5, 6, 7, 10, 8, 12, 11, 9, 13, 17}));
}

TEST_F(MonthlyProcessingTest, WithoutTheFullKeyTheAutomaticPostingProtocolIsDeleted) {
  const std::string name = AutomaticPostingProtocolName();
  platform::TFileHandle h = -1;
  ASSERT_EQ(platform::CreateFile(name, h), 0);
  platform::CloseFile(h);
  ASSERT_TRUE(MonthlyProcessing(true));
  platform::TDosError e{};
  EXPECT_FALSE(platform::FileExists(name, e));
}

struct TFailure {
  const char* name;
  std::function<void()> arrange;
  const char* reason;
};

// Writes to the files whose name holds the text fail with EIO; while
// escapeInSort is on, a read of the linking file in the progress window
// while the ledger is open (the read that puts the records of the levels,
// the full key among them, in their groups or order) is the moment the
// user answers the interruption question with yes.
struct TFailingWrites : platform::TFileSystem {
  std::string failing;
  bool escapeInSort = false;
  // What happens while a file whose name holds the text is read in the
  // progress window.
  std::string reading;
  std::function<void()> whileReading;
  ssize_t PRead(int fd, void* buf, size_t n, off_t pos) override {
    if (escapeInSort && ledger::GeneralLedger().File != nullptr && ui::IsProgressWindowOnTop() && PathHas(fd, "SPOJ"))
      progress::Interrupted() = true;
    if (whileReading && ui::IsProgressWindowOnTop() && PathHas(fd, reading)) whileReading();
    return platform::TFileSystem::PRead(fd, buf, n, pos);
  }
  static bool PathHas(int fd, std::string_view text) {
    char link[64], path[4096] = {};
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t len = ::readlink(link, path, sizeof path - 1);
    return len > 0 && std::string_view(path, size_t(len)).find(text) != std::string_view::npos;
  }
  ssize_t PWrite(int fd, const void* buf, size_t n, off_t pos) override {
    if (!failing.empty()) {
      char link[64], path[4096] = {};
      std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
      const ssize_t len = ::readlink(link, path, sizeof path - 1);
      if (len > 0 && std::string_view(path, size_t(len)).find(failing) != std::string_view::npos) return -EIO;
    }
    return platform::TFileSystem::PWrite(fd, buf, n, pos);
  }
};

TEST_F(MonthlyProcessingTest, AFailedStepEndsTheRunWithTheStopBlockAndTheErrorMark) {
  TFailingWrites ledgerWrites;
  platform::TFileSystemScope disk(ledgerWrites);
  const size_t limit = ledger::PostingGroupLimit();
  const TFailure cases[] = {
      {"Escape in the progress window of the document step",
       [&] {
         // The user answers the interruption question while the accounting
         // documents are read; the source stops.
         ledgerWrites.reading = "DOK0324H";
         ledgerWrites.whileReading = [] { progress::Interrupted() = true; };
       },
       "chyba při vytváření spojovacího souboru ... "},
      {"Escape while the linking file is read for the levels, the full key among them",
       [&] {
         shell::InstallationRecord().InsKomplKlic = 1;
         shell::InstallationRecord().InsTriditKarty = 1;  // every level is sorted
         // The levels' groups do not all fit: the file is read for them
         // (the groups of the appends alone need no read).
         ledger::PostingGroupLimit() = 1;
         ledgerWrites.escapeInSort = true;
       },
       "přerušeno třídění spojovacího souboru ... "},
      {"the zeroing of the ledger fails",
       [&] {
         shell::InstallationRecord().InsKomplKlic = 0;
         shell::InstallationRecord().InsTriditKarty = 0;
         ASSERT_TRUE(MonthlyProcessing(true));
         // The disk refuses the ledger's writes from now on.
         ledgerWrites.failing = "KNIH";
       },
       "chyba při nulování hlavní knihy ... "},
  };
  for (const TFailure& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    EXPECT_FALSE(MonthlyProcessing(true));
    progress::Interrupted() = false;
    const std::vector<std::string> p = RunProtocol();
    EXPECT_THAT(p, Contains("[!] Zpracování zastaveno [!]"));
    EXPECT_THAT(p, Contains("=== důvod : " + std::string(c.reason)));
    EXPECT_TRUE(ErrorMarkExists());
    platform::TDosError e{};
    EXPECT_FALSE(platform::FileExists(ProcessedStampName(), e));
    ledgerWrites.failing.clear();
    ledgerWrites.escapeInSort = false;
    ledgerWrites.whileReading = nullptr;
    ledger::PostingGroupLimit() = limit;
  }
}

// An account set without a definition met during the run is an error, not
// a stop: the block in the protocol, the error mark, and the protocol shown.
TEST_F(MonthlyProcessingTest, AMissingAccountSetIsReportedAsAnErrorOfTheRun) {
  // The matcher meets the set while the accounting documents are transferred.
  TFailingWrites disk;
  platform::TFileSystemScope scope(disk);
  disk.reading = "DOK0324H";
  disk.whileReading = [] { codelists::AccountSets().AccountSetDefinitionMissing = true; };
  std::string shown;
  THookScope<void(std::string_view)> viewer(print::ViewerScreen().Show,
                                            [&](std::string_view name) { shown = std::string(name); });
  EXPECT_TRUE(MonthlyProcessing(true));
  EXPECT_THAT(RunProtocol(), Contains("[!] Chybí definice některých množin účtů, opravte číselník ... "));
  EXPECT_TRUE(ProcessingRun().ProcessingErrors);
  EXPECT_TRUE(ErrorMarkExists());
  EXPECT_EQ(shown, ProcessingProtocolName());
  // The next run without the finding clears the mark.
  disk.whileReading = nullptr;
  EXPECT_TRUE(MonthlyProcessing(true));
  EXPECT_FALSE(ErrorMarkExists());
}

// A closed period (its linking file and its closing protocol there) is
// refused before anything is written, with the period in colour 2 and the
// advice in colour 1; with NulovatPotomky off it is processed.
TEST_F(MonthlyProcessingTest, AClosedPeriodIsRefusedBeforeAnythingIsWritten) {
  shell::GlobalSettings().Values["Ucetnictvi/NulovatPotomky"] = "1";
  ASSERT_TRUE(MonthlyProcessing(true));
  ASSERT_EQ(platform::ReplaceFileContents(shell::GetPeriodClosingProtocolName(), "uzavřeno\r\n"), 0);
  platform::DeleteFile(ProcessingProtocolName());
  std::vector<std::string> raw;
  WarningHook.Set([&](std::string_view t) { raw.push_back(KamenickyToUtf8(t)); });
  EXPECT_FALSE(MonthlyProcessing(true));
  EXPECT_TRUE(ledger::ProcessingStopped());
  ASSERT_EQ(raw.size(), 1u);
  EXPECT_THAT(raw[0], HasSubstr("Zpracovat data období"));
  EXPECT_THAT(raw[0], HasSubstr("Období [\x02"
                                "03-2024\x02] je uzavřeno.~~\x01Musíte nejdříve provést zrušení "
                                "uzávěrky.\x01"));
  platform::TDosError e{};
  EXPECT_FALSE(platform::FileExists(ProcessingProtocolName(), e));
  shell::GlobalSettings().Values["Ucetnictvi/NulovatPotomky"] = "0";
  EXPECT_TRUE(MonthlyProcessing(true));
  shell::GlobalSettings().Values.erase("Ucetnictvi/NulovatPotomky");
}

// Where the saldokonto step runs: inside the document step of a December
// on or after the balance-day date (with the differences), after the
// ledger in the other ordinary months, not at all in 13 and 14, which take
// no sources either.
TEST_F(MonthlyProcessingTest, TheSaldokontoStepRunsOnceAtItsPlaceAndClosingPeriodsTakeNoSources) {
  shell::InstallationRecord().InsSaldo = 1;
  shell::InstallationRecord().UctovatDofa = 1;
  shell::GlobalSettings().Values["Ucetnictvi/Saldo_KurzoveRozdily"] = "1";
  shell::GlobalSettings().Saldo_KurzoveRozdily_DatumOd = common::DMYToDate(1, 1, 2002);
  struct TCase {
    const char* period;
    int saldo, balanceDay, sources;
    bool ledgerPostedBeforeSaldo;
  } cases[] = {
      {"12-24", 1, 1, 1, false},
      {"11-24", 1, 0, 1, true},
      {"13-24", 0, 0, 0, false},
      {"14-24", 0, 0, 0, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.period);
    common::PeriodSettings.ucetniObdobi = c.period;
    shell::Naming().UcetniObdobi = c.period;
    WriteEmptySaldoInitialState(c.period);
    int saldo = 0;
    bool ledgerBefore = false;
    // The saldokonto step shows its time in the run's window when it is done.
    progress::Hooks().TotalTime.Set([&](std::string_view title, uint32_t, bool) {
      if (title != "Saldokonto - zpracování"_kam) return;
      ++saldo;
      for (const TMonthlyRunState::TStepRow& r : MonthlyRun().Steps)
        if (r.Title == "Vytvoření hlavní knihy"_kam) ledgerBefore = true;
    });
    EXPECT_TRUE(MonthlyProcessing(false));
    EXPECT_EQ(saldo, c.saldo);
    // The balance-day differences are posted under their heading.
    const std::vector<std::string> p = RunProtocol();
    const auto balanceDay = std::count_if(p.begin(), p.end(), [](const std::string& l) {
      return l.find("[Saldokonto] - zaúčtování kurzových rozdílů k rozvahovému dni ...") != std::string::npos;
    });
    EXPECT_EQ(balanceDay, c.balanceDay);
    // The received invoices' section of the document step.
    EXPECT_EQ(std::count(p.begin(), p.end(), "^28[Přijaté faktury]^29"), c.sources);
    EXPECT_EQ(ledgerBefore, c.ledgerPostedBeforeSaldo);
  }
  shell::GlobalSettings().Values.erase("Ucetnictvi/Saldo_KurzoveRozdily");
  common::PeriodSettings.ucetniObdobi = "03-24";
  shell::Naming().UcetniObdobi = "03-24";
}

// The ledger checks at the end of a run go by the two comparisons of the
// saldokonto with the ledger: either one brings the side balance along with
// it when that is on; the side balance alone starts nothing.
TEST_F(MonthlyProcessingTest, TheLedgerChecksRunOnlyWhenASaldokontoComparisonIsOn) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsSaldo = 1;
  struct TCase {
    uint8_t saldoToLedger, ledgerToSaldo, sides;
    const char* expected;  // the switches the checks got, "" when none ran
  } cases[] = {
      {0, 0, 0, ""}, {0, 0, 1, ""}, {1, 0, 0, "100"}, {0, 1, 1, "011"}, {1, 1, 1, "111"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.saldoToLedger) + std::to_string(c.ledgerToSaldo) + std::to_string(c.sides));
    ins.Setting363 = c.saldoToLedger;
    ins.Setting364 = c.ledgerToSaldo;
    shell::SidesCheckSwitch(ins) = c.sides;
    EXPECT_TRUE(MonthlyProcessing(true));
    // Each check writes its heading into the run's protocol.
    const std::vector<std::string> p = RunProtocol();
    auto ran = [&p](std::string_view heading) {
      return std::any_of(p.begin(), p.end(), [&](const std::string& l) { return l.rfind(heading, 0) == 0; });
    };
    const bool a = ran("=== Porovnání zůstatků na účtech // Saldo -> Hlavní kniha //"),
               b = ran("=== Porovnání zůstatků na účtech // Hlavní kniha -> Saldo //"),
               sides = ran("=== Kontrola vyrovnání stran na účtech // ");
    const std::string got =
        a || b || sides ? std::string(1, a ? '1' : '0') + (b ? '1' : '0') + (sides ? '1' : '0') : "";
    EXPECT_EQ(got, c.expected);
  }
}

// The period closing itself moves the current period on between the runs;
// a closing fails when the next period's folder cannot be made (its name
// taken by a file). The closings are counted as the moves of the period
// the runs see.
TEST_F(MonthlyProcessingTest, ProcessPeriodsRunsExactlyTheChosenPeriodsAndStopsAtAFailedClosing) {
  ledger::TPeriodTable table;
  ledger::ListPeriodsForMerge(table);
  struct TCase {
    const char* start;
    int count;
    const char* blocked;  // the period whose folder is a file, or nullptr
    int wantDone, wantClosings;
    const char* endPeriod;
    int wantSignals;  // one for each period done and closed, the last one only done
  } cases[] = {
      {"03-24", 3, "05-24", 2, 1, "04-24", 1},  // the second closing fails: two runs
      {"03-24", 3, nullptr, 3, 2, "05-24", 3},  // three periods, two closings between them
      {"13-24", 5, nullptr, 2, 1, "14-24", 2},  // the table ends with period 14
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.start + std::string(" x") + std::to_string(c.count));
    WriteEmptySaldoInitialState(c.start);
    common::PeriodSettings.ucetniObdobi = c.start;
    shell::Naming().UcetniObdobi = c.start;
    std::string blockedFolder;
    if (c.blocked != nullptr) {
      shell::TPeriodScope scope(c.blocked);
      blockedFolder = shell::GetPeriodDataFolder();
      ASSERT_EQ(platform::ReplaceFileContents(blockedFolder, "x"), 0);
    }
    std::vector<std::string> seen;
    clock_.onReading = [&] {
      if (seen.empty() || seen.back() != common::PeriodSettings.ucetniObdobi)
        seen.push_back(common::PeriodSettings.ucetniObdobi);
    };
    int signals = 0;
    MonthlyProcessingHooks.Signal.Set([&] { ++signals; });
    TPeriodErrors errors;
    EXPECT_EQ(ProcessPeriods(table, c.count, errors), c.wantDone);
    if (!blockedFolder.empty()) {
      EXPECT_EQ(platform::DeleteFile(blockedFolder), 0);
    }
    const int closings = int(seen.size()) - 1;
    EXPECT_EQ(closings, c.wantClosings);
    EXPECT_EQ(signals, c.wantSignals);
    EXPECT_EQ(common::PeriodSettings.ucetniObdobi, c.endPeriod);
    EXPECT_FALSE(MonthlyRun().MultiPeriod);
    clock_.onReading = nullptr;
  }
  common::PeriodSettings.ucetniObdobi = "03-24";
  shell::Naming().UcetniObdobi = "03-24";
}

}  // namespace
}  // namespace orb::closing::test
