// The balance-day exchange differences in December 2024 over saldokonto
// files written directly, a balance-day rate list and the period's linking
// file: the revaluation of a table of groups, the tolerance of the
// balance-day rate, a repeated posting after the period's R entries were
// removed, and the protocol of the foreign-currency check.
#include <algorithm>
#include <cstring>
#include <tuple>

#include "book_check_fixture.h"
#include "micro_saldo_fixture.h"
#include "closing/core/closing_marks.h"
#include "closing/core/period_closing.h"
#include "closing/core/saldo_link_postings.h"
#include "ledger/core/link_files.h"
#include "ledger/core/micro_saldo.h"
#include "receivables/core/invoice_books.h"
#include "receivables/core/micro_saldo_update.h"
#include "receivables/screens/receivables_init.h"
#include "runs/closing_marks.h"
#include "records/shell/global_settings.h"
#include "common/dates.h"
#include "codelists/core/currencies.h"
#include "codelists/core/exchange_rates.h"
#include "receivables/core/saldo_exchange_differences.h"
#include "common/periods.h"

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
    // The differences are posted into the period's linking file; the
    // invoice of each posted entry is kept in step by the invoice books.
    ledger::ResetLinkFiles();
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(ledger::LinkFiles().File, ledger::lfPeriod));
    closing::BalanceDayInvoiceHook.Set([this](const closing::TSaldoEntry& e, double) { posted.push_back(e); });
  }
  void TearDown() override {
    codelists::CloseAllRateLists();
    codelists::CloseCurrencies();
    closing::BalanceDayInvoiceHook.Reset();
    ledger::CloseLinkFile(ledger::LinkFiles().File);
    ledger::ResetLinkFiles();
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
  static int32_t BalanceDay() { return common::DMYToDate(31, 12, 2024); }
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

  // The linking records written since the last call, mirrors left out.
  std::vector<ledger::TLinkRecord> NewPostings() {
    recfile::TRecordFile* f = ledger::LinkFiles().File;
    std::vector<ledger::TLinkRecord> out;
    const int32_t last = recfile::FileSizeInRecords(f) - 1;
    for (int32_t n = seen + 1; n <= last; ++n) {
      ledger::TLinkRecord r;
      if (recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&r), n) && !recfile::IsPointerSet(r.Link) &&
          r.TYP[2] == '+')
        out.push_back(r);
    }
    recfile::ResetEngineStatus();
    seen = std::max(seen, last);
    return out;
  }

  std::vector<closing::TSaldoEntry> posted;
  int32_t seen = 0;
  // The exchange difference kept in the issued invoice of the number.
  static double IssuedInvoiceDifference(std::string_view number) {
    const trade::TIssuedInvoicePair pair;
    const auto h = trade::ReadIssuedInvoice(number);
    EXPECT_TRUE(h.has_value()) << number;
    return h ? double(h->SUMKROZDIL) : -1;
  }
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
      EXPECT_EQ(protocol[2],
                "= Podíl účetní a cizí měny =      30.000000 je mimo toleranci od [  22.50] do [  27.50].");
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
    // The entry's pairs: a gain against the gain account, a loss through
    // the loss account.
    const std::vector<ledger::TLinkRecord> pairs = NewPostings();
    ASSERT_FALSE(pairs.empty());
    const std::string account = c.md > 0 ? "663000" : "563000";
    EXPECT_TRUE(std::any_of(pairs.begin(), pairs.end(), [&](const ledger::TLinkRecord& l) {
      return std::string(l.SUAU_R, 6) == account || std::string(l.SUAU_S, 6) == account;
    }));
    for (const ledger::TLinkRecord& l : pairs) {
      EXPECT_EQ(std::string(l.DOKLAD, 6), "999902");
      EXPECT_EQ(std::string(l.STREDISKO, 5), "    0");  // its dimension switch is off
    }
  }
}

TEST_F(SaldoExchangeDifferencesTest, PostingAgainAfterTheRemovalGivesTheSameEntries) {
  const std::vector<TSaldoRecord> saldo = {Foreign("1", 'U', 25000, 0, "USD", 1000, 0, 25),
                                           Foreign("2", 'O', 0, 5400, "EUR", 0, 200, 27),
                                           Foreign("4", 'D', 100, 0, "USD", 4, 0, 25)};
  // A difference of the year before stays where it is.
  TSaldoRecord older = Foreign("9", 'R', 10, 0, "USD", 0, 0, 20);
  older.OBDOBI = "12-23";
  // The invoices of the three groups, in the groups' currencies, keep a
  // difference of their own: 1 and 2 issued ones, 4 a received one.
  std::vector<trade::TTradeDocumentHeader> issued;
  for (const auto& [number, currency, rate] : {std::tuple{"1", "USD", 25.0}, std::tuple{"2", "EUR", 27.0}}) {
    trade::TTradeDocumentHeader h = IssuedInvoice(number, "315000", 2500.0);
    h.OBDOBI.Assign("12-24");
    h.KODMENY.Assign(currency);
    h.KURZ = rate;
    h.SUMKROZDIL = 7.5;
    issued.push_back(h);
  }
  WriteIssuedInvoices(issued);
  invoices::TReceivedInvoiceHeader received = ReceivedInvoice("4", "315000", 100.0);
  received.OBDOBI.Assign("12-24");
  received.KODMENY.Assign("USD");
  received.KURZ = 25.0;
  received.KURZROZD = 7.5;
  WriteReceivedInvoices({received}, {});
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
  // Each removed entry's invoice is back at 0.
  for (std::string_view number : {"1", "2"}) EXPECT_EQ(IssuedInvoiceDifference(number), 0.0) << number;
  {
    const TReceivedInvoiceBooks books;
    ASSERT_TRUE(ReadReceivedInvoice("4", received));
    EXPECT_EQ(double(received.KURZROZD), 0.0);
  }
  // The monthly processing restores the period's saldokonto before it posts again.
  WriteSaldoFile(PeriodSaldo(), saldo);
  Post();
  EXPECT_EQ(Images(ReadSaldoFile(Differences())), Images(firstDifferences));
  EXPECT_EQ(Images(ReadSaldoFile(PeriodSaldo())), Images(firstSaldo));
}

TEST_F(SaldoExchangeDifferencesTest, TheForeignCurrencyCheckReportsEachFinding) {
  // Both books there, neither holding an invoice of the entries.
  WriteIssuedInvoices({});
  WriteReceivedInvoices({}, {});
  WriteSaldoFile(PeriodSaldo(), {Foreign("7", 'U', 2501, 0, "USD", 100, 0, 25),     // off by 1.00
                                 Foreign("8", 'U', 2500.99, 0, "USD", 100, 0, 25),  // off by 0.99
                                 Foreign("9", 'D', 100, 0, "USD", 4, 0, 25),        // no such invoice
                                 Foreign("10", 'U', 0, 0, "USD", 5, 0, 0),          // no home balance
                                 Foreign("11", 'U', 75, 0, "USD", 0, 0, 0)});       // no foreign balance
  BeginReport();
  CheckSaldoForeignCurrency();
  EXPECT_EQ(EndReport(), (Lines{"=== Kontrola // saldokonta : cizí měna //",
                                "^28Saldokonto ──> faktura : {         7},  SuAu : {315000} [!]^29",
                                "= cizí měna * kurz <> účetní měna, rozdíl           1.00",
                                "  --- hodnota účetní měny by měla být násobkem cizí měny a kurzu ...",
                                "",
                                "^28Saldokonto ──> faktura : {         9},  SuAu : {315000} [!]^29",
                                "= faktura nebyla nalezena v knize faktur.",
                                "  --- není možno zkontrolovat údaje cizí měny ... ",
                                "",
                                "^28Saldokonto ──> faktura : {        10},  SuAu : {315000} [!]^29",
                                "= zůstatek v účetní měně :          0.00 CZK",
                                "= zůstatek v cizí měně   :          5.00 USD",
                                "  --- pravděpodobně chybí účtování kurzových rozdílů nebo haléře ...",
                                "",
                                "^28Saldokonto ──> faktura : {        11},  SuAu : {315000} [!]^29",
                                "= zůstatek v účetní měně :         75.00 CZK",
                                "= zůstatek v cizí měně   :          0.00 USD",
                                "  --- pravděpodobně chybí účtování kurzových rozdílů nebo haléře ...",
                                "",
                                ""}));
  EXPECT_TRUE(SaldoChecks().ErrorFlag);
  EXPECT_FALSE(IsSaldoOpen());
}

TEST_F(SaldoExchangeDifferencesTest, TheCurrenciesOfAFoundInvoiceAreChecked) {
  // Every invoice is a received one at 25; invoice 22 is kept in EUR. The
  // issued invoices hold none of them.
  std::vector<invoices::TReceivedInvoiceHeader> received;
  for (std::string_view number : {"20", "21", "22"}) {
    invoices::TReceivedInvoiceHeader h = ReceivedInvoice(number, "315000", 2500.0);
    h.OBDOBI.Assign("12-24");
    h.KURZ = 25;
    h.KODMENY.Assign(number == "22" ? "EUR" : "USD");
    received.push_back(h);
  }
  WriteReceivedInvoices(received, {});
  WriteIssuedInvoices({});
  TSaldoRecord homePayment = Entry("315", "21", "2", 'B', 0, 1000);
  WriteSaldoFile(
      PeriodSaldo(),
      {Foreign("20", 'D', 2500, 0, "USD", 100, 0, 25), Foreign("20", 'D', 0, 270, "EUR", 0, 10, 27),
       Foreign("21", 'D', 2500, 0, "USD", 100, 0, 25), homePayment, Foreign("22", 'D', 2500, 0, "USD", 100, 0, 25)});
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
  EXPECT_EQ(
      std::count(protocol.begin(), protocol.end(), "^28Saldokonto ──> faktura : {        10},  SuAu : {315000} [!]^29"),
      0);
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

namespace orb::receivables::test {
namespace {

// The live mikrosaldo records, their images sorted (a record deleted and
// added again may take another slot).
std::vector<std::string> MicroSaldoImages() {
  std::vector<std::string> out;
  recfile::TRecordFile* f = ledger::MicroSaldo().File;
  const int32_t n = recfile::FileSizeInRecords(f);
  for (int32_t i = 1; i < n; ++i) {
    TMicroSaldoRecord r;
    if (!recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&r), i) || recfile::IsPointerSet(&r)) continue;
    out.emplace_back(reinterpret_cast<const char*>(&r), sizeof r);
  }
  recfile::ResetEngineStatus();
  std::sort(out.begin(), out.end());
  return out;
}

// December is closed, the closing cancelled and December processed and
// closed again: its balance-day difference is in !SALDO_K and in the
// mikrosaldo once, byte for byte as after the first processing, because
// the cancelling took it out of both (a difference of another period stays).
TEST_F(SaldoExchangeDifferencesTest, CancellingTheClosingTakesTheDifferencesOutSoTheyAreHeldOnce) {
  // The mikrosaldo entries carry the time they are made: the clock stands
  // still, so the two processings make the same bytes.
  const common::TClockReading now = common::SystemClockHook();
  THookScope<common::TClockReading()> clock(common::SystemClockHook, [now] { return now; });
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsSaldo = 1;
  ins.InsMSaldo = 1;
  shell::GlobalSettings().Values["Ucetnictvi/Saldo_KurzoveRozdily"] = "1";
  shell::GlobalSettings().Values["Ucetnictvi/NulovatPotomky"] = "0";
  shell::GlobalSettings().Saldo_KurzoveRozdily_DatumOd = common::DMYToDate(1, 12, 2024);
  closing::SetCurrentPeriod("12-24");
  closing::ClosingMarkHooks.AskRange.Set([](std::string_view, common::TPeriodRange& r) {
    r.first = r.last = "12-24";
    return true;
  });
  const std::vector<TSaldoRecord> saldo = {Foreign("1", 'U', 25000, 0, "USD", 1000, 0, 25)};
  TSaldoRecord older = Foreign("9", 'R', 10, 0, "USD", 0, 0, 20);
  older.OBDOBI = "12-23";
  WriteSaldoFile(Differences(), {older});
  WriteRates({{"USD", 26}});
  // The mikrosaldo keeps the difference of the year before; each posted
  // difference goes into it as its entry (as the invoice's balance-day
  // update writes it).
  auto addToMicroSaldo = [](const TSaldoRecord& e) {
    TMicroSaldoRecord m;
    MakeMicroSaldoFromSaldo(e, m);
    ledger::NormalizeMicroSaldoRecord(m);
    EXPECT_TRUE(recfile::AddRecordWithKeys(ledger::MicroSaldo().File, reinterpret_cast<uint8_t*>(&m)));
  };
  ledger::OpenMicroSaldoFile();
  addToMicroSaldo(older);
  ledger::CloseMicroSaldoFile();
  // The processing of December: the difference into !SALDO_K and the
  // mikrosaldo.
  auto process = [&] {
    WriteSaldoFile(PeriodSaldo(), saldo);
    posted.clear();
    Post();
    EXPECT_EQ(posted.size(), 1u);
    ledger::OpenMicroSaldoFile();
    for (const TSaldoRecord& r : OfType(ReadSaldoFile(PeriodSaldo()), 'R'))
      if (r.OBDOBI.view() == "12-24") addToMicroSaldo(r);
    auto images = MicroSaldoImages();
    ledger::CloseMicroSaldoFile();
    return images;
  };
  const auto firstMicroSaldo = process();
  const auto firstDifferences = ReadSaldoFile(Differences());
  ASSERT_EQ(firstDifferences.size(), 2u);  // 12-23 and the one of 12-24
  ASSERT_EQ(firstMicroSaldo.size(), 2u);

  ASSERT_TRUE(closing::UpdateClosingMarks(false, true));
  ASSERT_TRUE(closing::UpdateClosingMarks(true, true));
  const auto left = ReadSaldoFile(Differences());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].OBDOBI.view(), "12-23");
  ledger::OpenMicroSaldoFile();
  EXPECT_EQ(MicroSaldoImages().size(), 1u);
  ledger::CloseMicroSaldoFile();

  const auto again = process();
  ASSERT_TRUE(closing::UpdateClosingMarks(false, true));
  EXPECT_EQ(Images(ReadSaldoFile(Differences())), Images(firstDifferences));
  EXPECT_EQ(again, firstMicroSaldo);
  closing::ResetClosingMarkHooks();
}

}  // namespace
}  // namespace orb::receivables::test
