// The balance-day exchange differences in December 2024 over saldokonto
// files written directly, a balance-day rate list and the posting hook
// recorded: the revaluation of a table of groups, the tolerance of the
// balance-day rate, a repeated posting after the period's R entries were
// removed, and the protocol of the foreign-currency check.
#include <algorithm>
#include <cstring>

#include "book_check_fixture.h"
#include "codelists/currencies.h"
#include "codelists/exchange_rates.h"
#include "receivables/saldo_exchange_differences.h"
#include "ui/common/periods.h"

namespace orb::receivables::test {
namespace {

using Lines = std::vector<std::string>;

// An entry of a foreign-currency saldokonto account (315) in December.
TSaldoRecord Foreign(std::string_view invoice, char type, double md, double dal, std::string_view currency,
                     double foreignMd, double foreignDal, double rate) {
  TSaldoRecord r = Entry("315", invoice, "1", type, md, dal);
  r.OBDOBI = "12-24";
  r.CM_KOD = currency;
  r.CM_MADATI = foreignMd;
  r.CM_DAL = foreignDal;
  r.CM_KURZ = rate;
  return r;
}

struct TPosted {
  TSaldoRecord entry;
  TExchangePostingParams params;
};

class SaldoExchangeDifferencesTest : public TBookCheckTest {
 protected:
  void SetUp() override {
    TBookCheckTest::SetUp();
    SetPeriod("12-24");
    shell::EnsurePeriodDataFolder();
    shell::InstallationRecord().ClosingAccount928 = "999902";
    shell::InstallationRecord().ClosingAccount935 = "663000";
    shell::InstallationRecord().ClosingAccount942 = "563000";
    shell::InstallationRecord().Setting957 = 1;
    shell::GlobalSettings().Values["Ucetnictvi/Saldo_ToleranceKurzMeny"] = "10.00";
    ResetExchangeDifferenceHooks();
    PostBalanceDayExchangeDifferences.Set(
        [this](const TSaldoRecord& e, const TExchangePostingParams& p) { posted.push_back({e, p}); });
    ResetInvoiceExchangeDifferenceHook.Set([this](const TSaldoRecord&) { ++invoicesReset; });
  }
  void TearDown() override {
    codelists::CloseAllRateLists();
    codelists::CloseCurrencies();
    ResetExchangeDifferenceHooks();
    TBookCheckTest::TearDown();
  }
  // The balance-day rates of 31.12.2024, made anew.
  static void WriteRates(std::vector<std::pair<std::string, double>> rates) {
    codelists::CloseAllRateLists();
    recfile::EraseRecordFileSet(codelists::RateListFileName(codelists::kBalanceDayRateList));
    codelists::OpenExchangeRateList(codelists::kBalanceDayRateList);
    for (const auto& [code, rate] : rates) {
      codelists::TExchangeRateRecord r{};
      r.Kod = code;
      r.Datum = BalanceDay();
      r.Kurz = rate;
      codelists::NormalizeExchangeRateRecord(r);
      ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::ExchangeRates().Files[codelists::kBalanceDayRateList],
                                             reinterpret_cast<uint8_t*>(&r)));
    }
    codelists::CloseExchangeRateList(codelists::kBalanceDayRateList);
  }
  static int32_t BalanceDay() { return ui::DMYToDate(31, 12, 2024); }
  static std::string Differences() { return shell::GetSaldoKName(); }
  static std::vector<TSaldoRecord> OfType(const std::vector<TSaldoRecord>& all, char type) {
    std::vector<TSaldoRecord> out;
    for (const TSaldoRecord& r : all)
      if (r.TYP == type) out.push_back(r);
    return out;
  }
  static std::string Images(const std::vector<TSaldoRecord>& records) {
    std::string out;
    for (const TSaldoRecord& r : records) out.append(reinterpret_cast<const char*>(&r), sizeof r);
    return out;
  }
  void Post() {
    BeginReport();
    PostExchangeDifferences();
    protocol = EndReport();
  }

  std::vector<TPosted> posted;
  int invoicesReset = 0;
  Lines protocol;
};

TEST_F(SaldoExchangeDifferencesTest, GroupsAreRevaluedAtTheBalanceDayRate) {
  struct TCase {
    const char* name;
    TSaldoRecord entry;
    double rate;
    bool toleranceSwitch;
    double md, dal;  // of the R entry
    bool entryMade;
  } cases[] = {
      {"USD up", Foreign("1", 'U', 25000, 0, "USD", 1000, 0, 25), 26, true, 1000, 0, true},
      {"USD down", Foreign("1", 'U', 25000, 0, "USD", 1000, 0, 25), 24.5, true, -500, 0, true},
      {"EUR payable", Foreign("2", 'U', 0, 5400, "EUR", 0, 200, 27), 27.5, true, 0, 100, true},
      {"outside 10 %", Foreign("3", 'U', 30000, 0, "USD", 1000, 0, 30), 25, true, 0, 0, false},
      {"switch off", Foreign("3", 'U', 30000, 0, "USD", 1000, 0, 30), 25, false, -5000, 0, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    posted.clear();
    shell::InstallationRecord().Setting957 = c.toleranceSwitch;
    WriteSaldoFile(PeriodSaldo(), {c.entry});
    WriteSaldoFile(Differences(), {});
    WriteRates({{std::string(c.entry.CM_KOD.view()), c.rate}});
    Post();
    const auto made = ReadSaldoFile(Differences());
    const auto inPeriod = OfType(ReadSaldoFile(PeriodSaldo()), 'R');
    ASSERT_EQ(made.size(), c.entryMade ? 1u : 0u);
    ASSERT_EQ(posted.size(), made.size());
    EXPECT_EQ(Images(inPeriod), Images(made));
    if (!c.entryMade) {
      ASSERT_GE(protocol.size(), 4u);
      EXPECT_EQ(protocol[0], "^28Saldokonto ──> faktura : {         3},  SuAu : {315000} [!]^29");
      EXPECT_EQ(protocol[1], "= Měna {USD} - rozvahový kurz {25.00000000}");
      EXPECT_EQ(protocol[2], "= Podíl účetní a cizí měny =      30.000000 je mimo toleranci od [  22.50] do [  27.50].");
      EXPECT_TRUE(SaldoChecks().ErrorFlag);
      continue;
    }
    const TSaldoRecord& r = made[0];
    EXPECT_DOUBLE_EQ(Md(r), c.md);
    EXPECT_DOUBLE_EQ(Dal(r), c.dal);
    EXPECT_EQ(r.TYP, 'R');
    EXPECT_EQ(r.OBDOBI.view(), "12-24");
    EXPECT_EQ(r.DOKLAD.view(), "999902");
    EXPECT_EQ(int32_t(r.DATUM), BalanceDay());
    EXPECT_EQ(double(r.CM_KURZ), c.rate);
    EXPECT_EQ(double(r.CM_MADATI) + double(r.CM_DAL), 0);
    EXPECT_EQ(KamenickyToUtf8(Text(r)), "Kurzové rozdíly k rozvahovému dni 31.12.2024");
    EXPECT_EQ(posted[0].params.GainAccount.view(), "663000");
    EXPECT_EQ(posted[0].params.CostCentre.view(), "    0");  // its dimension switch is off
  }
}

TEST_F(SaldoExchangeDifferencesTest, PostingAgainAfterTheRemovalGivesTheSameEntries) {
  const std::vector<TSaldoRecord> saldo = {Foreign("1", 'U', 25000, 0, "USD", 1000, 0, 25),
                                           Foreign("2", 'O', 0, 5400, "EUR", 0, 200, 27),
                                           Foreign("4", 'D', 100, 0, "USD", 4, 0, 25)};
  // A difference of the year before stays where it is.
  TSaldoRecord older = Foreign("9", 'R', 10, 0, "USD", 0, 0, 20);
  older.OBDOBI = "12-23";
  WriteSaldoFile(PeriodSaldo(), saldo);
  WriteSaldoFile(Differences(), {older});
  WriteRates({{"USD", 26}, {"EUR", 27.5}});
  Post();
  const auto firstDifferences = ReadSaldoFile(Differences()), firstSaldo = ReadSaldoFile(PeriodSaldo());
  ASSERT_EQ(firstDifferences.size(), 4u);  // 12-23 and three of 12-24
  ASSERT_EQ(posted.size(), 3u);

  recfile::PRecordFile k = nullptr;
  ASSERT_TRUE(OpenSaldoFileIn(k, Differences(), false));
  ZeroSaldoExchangeDifferences(k, "12-24", true);  // the processing was stopped
  EXPECT_EQ(recfile::UsedRecordCount(k), 4);
  ZeroSaldoExchangeDifferences(k, "12-24", false);
  EXPECT_EQ(recfile::UsedRecordCount(k), 1);
  CloseSaldoFileIn(k, false);
  EXPECT_EQ(invoicesReset, 3);
  // The monthly processing restores the period's saldokonto before it posts again.
  WriteSaldoFile(PeriodSaldo(), saldo);
  Post();
  EXPECT_EQ(Images(ReadSaldoFile(Differences())), Images(firstDifferences));
  EXPECT_EQ(Images(ReadSaldoFile(PeriodSaldo())), Images(firstSaldo));
}

TEST_F(SaldoExchangeDifferencesTest, TheForeignCurrencyCheckReportsEachFinding) {
  InvoiceForeignDataHook.Set([](uint8_t kind, const TSaldoRecord&, TInvoiceForeignData&) {
    return uint8_t(kind == 2 ? ilMissingReceived : ilMissingIssued);
  });
  WriteSaldoFile(PeriodSaldo(), {Foreign("7", 'U', 2501, 0, "USD", 100, 0, 25),      // off by 1.00
                                 Foreign("8", 'U', 2500.99, 0, "USD", 100, 0, 25),   // off by 0.99
                                 Foreign("9", 'D', 100, 0, "USD", 4, 0, 25),         // no such invoice
                                 Foreign("10", 'U', 0, 0, "USD", 5, 0, 0),           // no home balance
                                 Foreign("11", 'U', 75, 0, "USD", 0, 0, 0)});        // no foreign balance
  BeginReport();
  CheckSaldoForeignCurrency();
  EXPECT_EQ(EndReport(),
            (Lines{"=== Kontrola // saldokonta : cizí měna //",
                   "^28Saldokonto ──> faktura : {         7},  SuAu : {315000} [!]^29",
                   "= cizí měna * kurz <> účetní měna, rozdíl           1.00",
                   "  --- hodnota účetní měny by měla být násobkem cizí měny a kurzu ...", "",
                   "^28Saldokonto ──> faktura : {         9},  SuAu : {315000} [!]^29",
                   "= faktura nebyla nalezena v knize faktur.", "  --- není možno zkontrolovat údaje cizí měny ... ", "",
                   "^28Saldokonto ──> faktura : {        10},  SuAu : {315000} [!]^29",
                   "= zůstatek v účetní měně :          0.00 CZK", "= zůstatek v cizí měně   :          5.00 USD",
                   "  --- pravděpodobně chybí účtování kurzových rozdílů nebo haléře ...", "",
                   "^28Saldokonto ──> faktura : {        11},  SuAu : {315000} [!]^29",
                   "= zůstatek v účetní měně :         75.00 CZK", "= zůstatek v cizí měně   :          0.00 USD",
                   "  --- pravděpodobně chybí účtování kurzových rozdílů nebo haléře ...", "", ""}));
  EXPECT_TRUE(SaldoChecks().ErrorFlag);
  EXPECT_FALSE(IsSaldoOpen());
}

TEST_F(SaldoExchangeDifferencesTest, TheCurrenciesOfAFoundInvoiceAreChecked) {
  // Every invoice is a received one at 25; invoice 22 is kept in EUR.
  InvoiceForeignDataHook.Set([](uint8_t kind, const TSaldoRecord& e, TInvoiceForeignData& data) {
    data.Rate = 25;
    data.Currency = ui::TrimText(e.FAKT.view()) == "22" ? "EUR" : "USD";
    return uint8_t(kind == 2 ? ilFoundReceived : ilMissingIssued);
  });
  TSaldoRecord homePayment = Entry("315", "21", "2", 'B', 0, 1000);
  WriteSaldoFile(PeriodSaldo(), {Foreign("20", 'D', 2500, 0, "USD", 100, 0, 25),
                                 Foreign("20", 'D', 0, 270, "EUR", 0, 10, 27),
                                 Foreign("21", 'D', 2500, 0, "USD", 100, 0, 25), homePayment,
                                 Foreign("22", 'D', 2500, 0, "USD", 100, 0, 25)});
  BeginReport();
  CheckSaldoForeignCurrency();
  const Lines lines = EndReport();
  const Lines expected[] = {
      {"^28Saldokonto ──> faktura : {        20},  SuAu : {315000} [!]^29", "= nalezeny různé měny: 1x.",
       "  --- rozdílný kód měny: pro <SuAu+Faktura> nelze účtovat ve více měnách ... "},
      {"^28Saldokonto ──> faktura : {        21},  SuAu : {315000} [!]^29",
       "= u záznamů banky nebo poklady chybí cizí měna: 1x.",
       "  --- u tohoto případu je úhrady nutno účtovat v cizí měně ... "},
      {"^28Saldokonto ──> faktura : {        22},  SuAu : {315000} [!]^29", "= měna v saldokontu   [USD]",
       "- měna v knize faktur [EUR]", "  --- rozdílný kód měny: pro <SuAu+Faktura> nelze účtovat ve více měnách ... "},
  };
  for (const Lines& item : expected) {
    auto at = std::search(lines.begin(), lines.end(), item.begin(), item.end());
    EXPECT_NE(at, lines.end()) << item[0] << item[1];
  }
  EXPECT_EQ(SaldoChecks().StatusFlags, 0);  // the check only reports

  // Posting: no entry for any of them, and the currency code sets status 2.
  WriteSaldoFile(Differences(), {});
  WriteRates({{"USD", 26}, {"EUR", 27.5}});
  Post();
  EXPECT_TRUE(ReadSaldoFile(Differences()).empty());
  EXPECT_EQ(SaldoChecks().StatusFlags & 2, 2);
}

TEST_F(SaldoExchangeDifferencesTest, ThePostingSkipsAGroupWithoutAHomeBalance) {
  WriteSaldoFile(PeriodSaldo(), {Foreign("10", 'U', 0, 0, "USD", 5, 0, 0), Foreign("11", 'U', 75, 0, "USD", 0, 0, 0)});
  WriteSaldoFile(Differences(), {});
  WriteRates({{"USD", 26}});
  Post();
  EXPECT_TRUE(ReadSaldoFile(Differences()).empty());
  // Only the group with a home balance is reported.
  ASSERT_GE(protocol.size(), 2u);
  EXPECT_EQ(protocol[0], "^28Saldokonto ──> faktura : {        11},  SuAu : {315000} [!]^29");
  EXPECT_EQ(std::count(protocol.begin(), protocol.end(), "^28Saldokonto ──> faktura : {        10},  SuAu : {315000} [!]^29"), 0);
}

TEST_F(SaldoExchangeDifferencesTest, ARateToleranceOutsideItsRangeIsReplacedAndLogged) {
  std::vector<std::string> log;
  ProgramLogHook.Set([&log](std::string_view t) { log.emplace_back(t); });
  struct TCase {
    const char* value;
    double tolerance;
    bool logged;
  } cases[] = {{"10.5", 10.5, false}, {"0", 0, false}, {"", 50, false}, {"120", 50, true}, {"-1", 50, true}};
  for (const TCase& c : cases) {
    log.clear();
    shell::GlobalSettings().Values["Ucetnictvi/Saldo_ToleranceKurzMeny"] = c.value;
    EXPECT_DOUBLE_EQ(SaldoRateTolerance(), c.tolerance) << c.value;
    EXPECT_EQ(log.size(), c.logged ? 1u : 0u) << c.value;
  }
}

}  // namespace
}  // namespace orb::receivables::test
