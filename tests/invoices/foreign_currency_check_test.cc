// The service report over random foreign-currency invoices: a small seeded
// run, its recapitulation and a stop by Esc.
#include "invoices/core/foreign_currency_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/program_hooks.h"
#include "base/kamenicky.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices_fixture.h"
#include "recfile/record_file.h"

namespace orb::invoices::test {
namespace {

// Runs the random-invoice report with a fixed seed and collects its lines in memory, so that
// headings, order and totals can be compared exactly. Warnings raised on the way are swallowed.
// The tests cover the random generator's ranges, a complete short run and a run broken off through
// the progress hooks.
class TForeignCurrencyCheckTest : public TInvoicesTest {
 protected:
  void SetUp() override {
    TInvoicesTest::SetUp();
    ResetInvoiceArithmeticSettings();
    UseRates(5, 22);
    WarningHook.Set([](std::string_view) {});
    run.Write = [this](std::string_view l) { lines.emplace_back(l); };
    run.Seed = 20260101;
    run.Count = 40;
  }
  void TearDown() override {
    // The Esc test installs hooks that refer to its local variables; left in place, they would be
    // called after those are gone.
    recfile::ProgressHooks = recfile::TProgressHooks{};
    WarningHook.Reset();
    ResetInvoiceArithmeticSettings();
    TInvoicesTest::TearDown();
  }
  int Find(std::string_view text) const {
    // rfind from position 0 can match only at the start of a line, so this finds the first line
    // beginning with the text; -1 means there is none.
    auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(text, 0) == 0; });
    return it == lines.end() ? -1 : int(it - lines.begin());
  }
  static std::string K(std::string_view s) { return std::string(s); }
  TForeignCurrencyCheckRun run;
  std::vector<std::string> lines;
};

TEST_F(TForeignCurrencyCheckTest, RandomNumbersStayInTheirRanges) {
  TCheckRandom r(7);
  for (int i = 0; i < 500; ++i) {
    int32_t n = r.RandomInRange(1, 50);
    EXPECT_TRUE(n >= 1 && n <= 50) << n;
    // A reversed range returns its first bound.
    EXPECT_EQ(r.RandomInRange(9, 3), 9);
    // The whole part comes from 10 to 50 and the thousandths from 1 to 999, hence 10.001 to
    // 50.999. With both fraction bounds at 0 the amount is a whole number.
    double a = r.RandomAmount(10, 50, 1, 999);
    EXPECT_TRUE(a >= 10.001 && a <= 50.999) << a;
    double q = r.RandomAmount(0, 99, 0, 0);
    EXPECT_EQ(q, std::floor(q));
  }
  // The total comes first: 10 of 40 is 25 %. A zero part prints "~" in place of a number. Both
  // texts are ten characters wide, which keeps the report's columns aligned.
  EXPECT_EQ(PercentText(40, 0), std::string(8, ' ') + "~ ");
  EXPECT_EQ(PercentText(40, 10), " 25.00%   ");
}

TEST_F(TForeignCurrencyCheckTest, SeededRunWritesItsRecapitulation) {
  // Given a known value before the run, so that the check after it can tell whether the run handed
  // it back.
  InvoiceArithmeticSettings().InsNovyVypocetCiziMeny = true;
  EXPECT_EQ(CheckForeignCurrencyInvoices(run), 40);
  // The setting is restored.
  EXPECT_TRUE(InvoiceArithmeticSettings().InsNovyVypocetCiziMeny);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], K("*** [Kontrola výpočtu faktur v cizí měně] ***"_kam));
  EXPECT_EQ(lines[1], std::string(80, '\xC4'));
  ASSERT_GE(Find("=== Rekapitulace === "), 0);
  EXPECT_EQ(lines[size_t(Find(K("Počet faktur celkem: "_kam)))], K("Počet faktur celkem: 40"_kam));
  // Three blocks: without VAT, export, with VAT; never VAT with export.
  int blocks = int(std::count_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind("---            DPH : ", 0) == 0; }));
  EXPECT_EQ(blocks, 3);
  // The lines after the heading are addressed by their distance from it, so the order inside a
  // block is part of what is checked.
  int vatBlock = Find("---            DPH : 1");
  ASSERT_GE(vatBlock, 0);
  EXPECT_EQ(lines[size_t(vatBlock + 1)], K("---          Vývoz : 0"_kam));
  EXPECT_EQ(lines[size_t(vatBlock + 2)], K("  1.METODA  POČET     2.METODA  POČET     3.METODA  POČET   "_kam));
  EXPECT_EQ(lines[size_t(vatBlock + 3)].rfind(K("Haléřové vyrovnání :  "_kam), 0), 0u);
  EXPECT_EQ(lines[size_t(vatBlock + 4)].rfind(K("Rozdíl: UM-CM*Kurz :  "_kam), 0), 0u);
  EXPECT_GE(Find(K("= Nejnižší dosažené hodnoty === "_kam)), 0);
  EXPECT_EQ(lines.back(), std::string(80, '\xC4'));
  // The same seed gives the same report.
  std::vector<std::string> first = lines;
  // Write appends, so the lines are emptied first; the second run has to start again from the same
  // seed.
  lines.clear();
  CheckForeignCurrencyInvoices(run);
  EXPECT_EQ(lines, first);
}

TEST_F(TForeignCurrencyCheckTest, EscStopsTheRunAndTheRecapitulationFollows) {
  int asked = 0;
  // The first three polls return false and the fourth true, so three invoices are finished before
  // the stop.
  recfile::ProgressHooks.Interrupted.Set([&] { return ++asked > 3; });
  std::vector<std::string> progress;
  recfile::ProgressHooks.SetLine.Set([&](int, std::string_view t) { progress.emplace_back(t); });
  run.Count = kForeignCurrencyCheckCount;
  EXPECT_EQ(CheckForeignCurrencyInvoices(run), 3);
  EXPECT_EQ(progress[0], K("Probíhá 1. výpočet z 1000000."_kam));
  // The total reports the invoices really computed, not the million planned.
  EXPECT_EQ(lines[size_t(Find(K("Počet faktur celkem: "_kam)))], K("Počet faktur celkem: 3"_kam));
}

}  // namespace
}  // namespace orb::invoices::test
