// The saldokonto statement: the golden text of a small period, the choice of
// groups by their balance, the report index after a run, the currency
// analysis and the keys and texts it builds.
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>

#include <gmock/gmock.h>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/currencies.h"
#include "receivables/core/saldo_fill.h"
#include "receivables/core/saldo_statement.h"
#include "receivables/screens/saldo_statement_conditions.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "micro_saldo_fixture.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "print/core/report_output.h"
#include "print/screens/viewer_screen.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "platform/file.h"
#include "platform/keys.h"

namespace orb::receivables::test {
namespace {

class SaldoStatementTest : public TSaldoTest {
 protected:
  void SetUp() override {
    TSaldoTest::SetUp();
    shell::TInstallationRecord& r = shell::InstallationRecord();
    r.UctySaldo = "311,315,321";
    r.VyberFakt_Od10 = "";
    r.VyberFakt_Do10 = "9999999999";
    r.InsSA_IcoOd = "";
    r.InsSA_IcoDo = "99999999";
    r.SaldoDruh_Vy = 0;
    r.InsSumSA_SuAuFa = 1;
    r.InsSumSA_SuAu = 1;
    r.InsSumSA_XXX = 1;
    r.InsSumSA_XX = 0;
    r.InsSumSA_X = 0;
    r.InsSumSA_Total = 1;
    r.InsSumSA_Line = 1;
    r.InsSaCM = 0;
    r.InsVypisCZK = 0;
    r.SuNovaStranka = 0;
    r.ReportSwitches1535[0] = 0;  // no total for a group of one item
    r.ReportSwitches1535[1] = 1;  // a blank line after a total
    static constexpr char kChars[7] = {'[', ']', '-', '-', '=', '*', '#'};
    std::memcpy(r.ReportChars, kChars, 7);
    r.Setting1772 = '.';
    // The page headers go out through the report output, as in the program.
    print::InitReportOutput();
    viewed.clear();
    recfile::ViewReportHook.Set([this](std::string_view name) { viewed.emplace_back(name); });
    // The received invoice 21 in EUR at 25.50.
    invoices::TReceivedInvoiceHeader h = ReceivedInvoice("21", "315000", 2550.0);
    h.KODMENY.Assign("EUR");
    h.KURZ = 25.5;
    WriteReceivedInvoices({h}, {});
  }
  void TearDown() override {
    common::ResetReportHooks();
    recfile::ViewReportHook.Reset();
    TSaldoTest::TearDown();
  }
  // The statement's lines below the page header and the column heading.
  std::vector<std::string> Body() {
    std::vector<std::string> lines = ReportFileLines(shell::GetFileName(48));
    const auto heading = std::find_if(
        lines.begin(), lines.end(), [](const std::string& l) { return l.find("FAKTURA DOKLAD") != std::string::npos; });
    if (heading == lines.end()) return lines;
    return std::vector<std::string>(heading + 1, lines.end());
  }
  static TSaldoRecord E(std::string_view account, std::string_view invoice, std::string_view document, char type,
                        double md, double dal, std::string_view text) {
    TSaldoRecord r = Entry(account, invoice, document, type, md, dal);
    r.TEXT.Assign(text);
    return r;
  }
  std::vector<std::string> viewed;
};

// The statement's lines without their trailing blanks, and without the
// empty lines at its end.
std::vector<std::string> Trimmed(std::vector<std::string> lines) {
  for (std::string& l : lines)
    while (!l.empty() && l.back() == ' ') l.pop_back();
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The invoice numbers of the item lines, in order.
std::vector<std::string> ItemInvoices(const std::vector<std::string>& body) {
  std::vector<std::string> out;
  for (const std::string& l : body)
    if (l.size() > 20 && l[1] == ' ' && l.substr(2, 6).find_first_not_of("0123456789") == std::string::npos)
      out.push_back(common::TrimText(l.substr(10, 10)));
  return out;
}

TSaldoRecord Foreign(TSaldoRecord r, std::string_view currency, double rate, double foreignMd, double foreignDal) {
  r.CM_KOD.Assign(currency);
  r.CM_KURZ = rate;
  r.CM_MADATI = foreignMd;
  r.CM_DAL = foreignDal;
  return r;
}

// EUR in the currency list, not replaced by another currency.
void WriteCurrencyList() {
  codelists::OpenCurrencies();
  codelists::TCurrencyRecord eur{};
  eur.Kod = "EUR";
  eur.CiselnyKod = "978";
  eur.Nazev = "Euro";
  codelists::NormalizeCurrencyRecord(eur);
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::CurrencyList().File, reinterpret_cast<const uint8_t*>(&eur)));
  codelists::CloseCurrencies();
}

// Two accounts, three invoices, one of them in EUR on the foreign-currency
// account 315: item lines, the pairing totals (printed for every pairing
// while the currency analysis is on), the account and synthetic totals of
// 311, the foreign line and the pairing's currency total, and the grand
// total with its currency line.
TEST_F(SaldoStatementTest, TheStatementOfTwoAccountsAndThreeInvoices) {
  WriteCurrencyList();
  // The issued invoice 21 in EUR at 25.50.
  trade::TTradeDocumentHeader h = IssuedInvoice("21", "315000", 2550.0);
  h.KODMENY.Assign("EUR");
  h.KURZ = 25.5;
  WriteIssuedInvoices({h});
  WriteSaldoFile(PeriodSaldo(), {E("311000", "11", "11", 'O', 1000, 0, "Faktura 11"),
                                 E("311000", "11", "501", 'B', 0, 400, "Uhrada 11"),
                                 E("311000", "12", "12", 'O', 250, 0, "Faktura 12"),
                                 Foreign(E("315000", "21", "21", 'O', 2550, 0, "Faktura EUR"), "EUR", 25.5, 100, 0)});
  shell::InstallationRecord().UctySaldo = "311,315";
  shell::InstallationRecord().InsSaCM = 1;
  CreateSaldoReport(0);
  ASSERT_EQ(viewed.size(), 1u);
  const std::vector<std::string> all = ReportFileLines(shell::GetFileName(48));
  const std::string text = JoinedLines(all);
  EXPECT_THAT(text, ::testing::HasSubstr("*** SALDOKONTO - období [03-24] ***"));
  EXPECT_THAT(text, ::testing::HasSubstr("Všechny položky"));
  EXPECT_THAT(text, ::testing::HasSubstr("Za účty [311,315], faktury od [] do [9999999999]"));
  EXPECT_THAT(text, ::testing::HasSubstr("    SUAU     FAKTURA DOKLAD   DATUM   OBDOBÍ  DNY              MD            "
                                         "DAL         ROZDÍL Text - poznámka"));
  const std::vector<std::string> expected = {
      "O 311000          11     11  08.09.10  03-24    0         1000.00           0.00 Faktura 11",
      "B 311000          11    501  08.09.10  03-24    0            0.00         400.00 Uhrada 11",
      "-[311000][        11]-------------------------------------1000.00---------400.00---------600.00",
      "",
      "O 311000          12     12  08.09.10  03-24    0          250.00           0.00 Faktura 12",
      "-[311000][        12]--------------------------------------250.00-----------0.00---------250.00",
      "-[311000]-------------------------------------------------1250.00---------400.00---------850.00",
      "=[311]====================================================1250.00=========400.00=========850.00",
      "",
      "O 315000          21     21  08.09.10  03-24    0         2550.00           0.00 Faktura EUR",
      " *** EUR [        21     21] 25.5 .........................100.00...........0.00 EUR",
      "-[315000][        21]-------------------------------------2550.00-----------0.00--------2550.00",
      "-[315000][        21-EUR]..................................100.00...........0.00.........100.00 EUR",
      std::string(132, '*'),
      " Za výpis celkem :                                        3800.00         400.00        3400.00",
      "                                                           100.00           0.00         100.00 EUR",
  };
  EXPECT_EQ(Trimmed(Body()), expected) << text;
  // The totals are emphasized in the file: ^28 before, ^29 after.
  const std::string raw = FileBytes(shell::GetFileName(48));
  EXPECT_THAT(raw, ::testing::HasSubstr("^28 Za v"));
  EXPECT_EQ(raw.find("^18"), raw.find("^18"));
  EXPECT_NE(raw.find("^18"), std::string::npos);  // condensed pitch on
  EXPECT_NE(raw.find("^19"), std::string::npos);  // and off at the end
  EXPECT_FALSE(LastSaldoStatementResult().invalidForeign);
}

// Totals beyond what a stored 6-byte amount holds to the cent (some 2.75e10
// here, where the stored amounts step by 1/32) are still exact: forty items
// of some 10^9 each on one invoice, the totals from Python's decimal.
TEST_F(SaldoStatementTest, LevelTotalsStayExactToTheCentBeyondTheStoredAmountsPrecision) {
  std::vector<TSaldoRecord> entries;
  for (int i = 0; i < 30; ++i)
    entries.push_back(E("311000", "11", "11", 'O', double(90000000037 + int64_t(i) * 123456789) / 100, 0, "F"));
  for (int i = 0; i < 10; ++i)
    entries.push_back(E("311000", "11", "501", 'B', 0, double(45000000011 + int64_t(i) * 98765431) / 100, "U"));
  WriteSaldoFile(PeriodSaldo(), entries);
  shell::InstallationRecord().UctySaldo = "311";
  CreateSaldoReport(0);
  const std::vector<std::string> body = Trimmed(Body());
  // MD 27537037043.25, DAL 4544444445.05, MD minus DAL 22992592598.20 at
  // every level.
  const auto amounts = [](char fill) {
    return std::string(1, fill) + "27537037043.25" + std::string(2, fill) + "4544444445.05" + std::string(1, fill) +
           "22992592598.20";
  };
  const std::string expected[] = {
      "-[311000][        11]" + std::string(29, '-') + amounts('-'),
      "-[311000]" + std::string(41, '-') + amounts('-'),
      "=[311]" + std::string(44, '=') + amounts('='),
      " Za výpis celkem : " + std::string(31, ' ') + amounts(' '),
  };
  for (const std::string& line : expected)
    EXPECT_TRUE(std::any_of(body.begin(), body.end(),
                            [&](const std::string& l) { return l.compare(0, line.size(), line) == 0; }))
        << line << "\n"
        << JoinedLines(body);
}

// "Vypsat" chooses groups by their balance; the invoice bounds take equal
// numbers in; by IČ a group is IČ + account + invoice.
TEST_F(SaldoStatementTest, TheGroupsListedFollowTheBalanceAndTheBounds) {
  shell::TInstallationRecord& s = shell::InstallationRecord();
  // Group 11 differs by 0.009 (entries written as they stand), group 12 by
  // 50, group 13 is settled exactly.
  TSaldoRecord nearly = E("311000", "11", "501", 'B', 0, 0, "Uhrada");
  WriteSaldoFile(PeriodSaldo(),
                 {E("311000", "11", "11", 'O', 100, 0, "F11"), nearly, E("311000", "12", "12", 'O', 100, 0, "F12"),
                  E("311000", "12", "502", 'B', 0, 50, "U12"), E("311000", "13", "13", 'O', 70, 0, "F13"),
                  E("311000", "13", "503", 'B', 0, 70, "U13")});
  {
    OpenSaldo();
    recfile::TRecordFile* f = SaldoFiles().File;
    TSaldoRecord r{};
    int32_t n = 0;
    std::string key;
    recfile::ClearKeyPosition(f, 1);
    while (recfile::ReadNextByKey(f, SaldoBytes(r), 1, n, key))
      if (r.DOKLAD.str() == "   501") {
        r.DAL = 99.991;
        ASSERT_TRUE(recfile::WriteRecordAt(f, SaldoBytes(r), n));
      }
    recfile::ResetEngineStatus();
    CloseSaldo();
  }
  struct TCase {
    uint8_t kind;
    double maxDifference;
    const char *from, *to;
    std::vector<std::string> invoices;
  } cases[] = {
      {0, 0, "", "9999999999", {"11", "11", "12", "12", "13", "13"}},
      {1, 0, "", "9999999999", {"11", "11", "13", "13"}},
      {2, 100, "", "9999999999", {"12", "12"}},
      {2, 0, "", "9999999999", {}},
      {0, 0, "        12", "        12", {"12", "12"}},
      {0, 0, "", "", {}},
  };
  for (const TCase& c : cases) {
    s.SaldoDruh_Vy = c.kind;
    const TReal48 limit(c.maxDifference);
    shell::SetSaldoDifferenceLimitReal(s, limit);
    s.VyberFakt_Od10 = c.from;
    s.VyberFakt_Do10 = c.to;
    CreateSaldoReport(0);
    EXPECT_EQ(ItemInvoices(Body()), c.invoices) << int(c.kind) << " " << c.maxDifference << " [" << c.from << "]";
    EXPECT_EQ(LastSaldoStatementResult().printed, int32_t(c.invoices.size())) << int(c.kind);
  }
}

// The second pass finds the listed groups in index 8 also where the group
// keys do not come in their order: an invoice stored shorter than its field
// gives a key below the one before it in the walk.
TEST_F(SaldoStatementTest, GroupsWhoseKeysComeOutOfOrderAreStillListed) {
  std::vector<TSaldoRecord> entries = {E("311000", "5", "5", 'O', 100, 0, "P5"),
                                       E("311000", "12", "12", 'O', 100, 0, "Q12"),
                                       E("311000", "13", "13", 'O', 100, 0, "R13")};
  for (TSaldoRecord& e : entries) NormalizeSaldoRecord(e);
  entries[1].FAKT.len = 6;  // its group key "311000" + six blanks, its walk key as before
  {
    recfile::PRecordFile f = nullptr;
    SetupSaldoFile(f, PeriodSaldo());
    ASSERT_TRUE(recfile::CreateAndOpenRecordFile(f));
    for (const TSaldoRecord& e : entries) ASSERT_TRUE(recfile::AddRecordWithKeys(f, SaldoBytes(e)));
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
  }
  CreateSaldoReport(0);
  EXPECT_EQ(LastSaldoStatementResult().printed, 3);
  const std::string body = JoinedLines(Body());
  for (const char* text : {"P5", "Q12", "R13"}) EXPECT_THAT(body, ::testing::HasSubstr(text)) << body;
}

TEST_F(SaldoStatementTest, ByPartnerTheSameInvoiceAndAccountFallApartByIco) {
  shell::TInstallationRecord& s = shell::InstallationRecord();
  s.ReportSwitches1535[0] = 1;  // totals also for one item
  TSaldoRecord a = E("311000", "11", "11", 'O', 100, 0, "A"), b = E("311000", "11", "12", 'O', 200, 0, "B");
  a.ICO.Assign("11111111");
  b.ICO.Assign("22222222");
  WriteSaldoFile(PeriodSaldo(), {a, b});
  CreateSaldoReport(1);
  const std::vector<std::string> body = Trimmed(Body());
  const auto count = [&body](std::string_view prefix) {
    return std::count_if(body.begin(), body.end(), [prefix](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  // The pairing is account + invoice at every mode; the account total also
  // follows the partner.
  EXPECT_EQ(count("-[311000][        11]"), 1) << JoinedLines(body);
  EXPECT_EQ(count("-[311000]---"), 2) << JoinedLines(body);
  EXPECT_EQ(count("****  IČ : [11111111]"), 1) << JoinedLines(body);
  EXPECT_EQ(count("****  IČ : [22222222]"), 1) << JoinedLines(body);
  EXPECT_EQ(count("11111111 *"), 1);
  // Index 8 kept one key per group: IČ + account + invoice.
  OpenSaldo();
  int32_t n = 0;
  EXPECT_TRUE(recfile::FindKeyExact(SaldoFiles().File, "11111111311000        11", n, 8));
  EXPECT_TRUE(recfile::FindKeyExact(SaldoFiles().File, "22222222311000        11", n, 8));
  recfile::ResetEngineStatus();
  CloseSaldo();
}

TEST_F(SaldoStatementTest, TheReportIndexHoldsTheLastRunsGroupsAndAnInterruptedRunShowsNothing) {
  WriteSaldoFile(PeriodSaldo(),
                 {E("311000", "11", "11", 'O', 100, 0, "F11"), E("311000", "12", "12", 'O', 100, 0, "F12"),
                  E("311000", "12", "13", 'O', 5, 0, "F12b")});
  const auto keys = [] {
    OpenSaldo();
    std::vector<std::string> out;
    std::string key;
    int32_t n = 0;
    recfile::ClearKeyPosition(SaldoFiles().File, 8);
    while (recfile::NextKeyEntry(SaldoFiles().File, key, n, 8)) out.push_back(key);
    recfile::ResetEngineStatus();
    CloseSaldo();
    return out;
  };
  CreateSaldoReport(0);
  EXPECT_EQ(keys(), (std::vector<std::string>{"311000        11", "311000        12"}));
  shell::InstallationRecord().SaldoDruh_Vy = 1;  // settled: none of them
  CreateSaldoReport(0);
  EXPECT_TRUE(keys().empty());
  EXPECT_EQ(LastSaldoStatementResult().printed, 0);
  EXPECT_THAT(JoinedLines(ReportFileLines(shell::GetFileName(48))), ::testing::HasSubstr("Prázdný výpis"));
  viewed.clear();
  // The user breaks the run off in the progress window.
  shell::InstallationRecord().SaldoDruh_Vy = 0;
  {
    THookScope<bool()> interrupted(progress::Hooks().AskInterruptOnKey, [] { return true; });
    CreateSaldoReport(0);
  }
  EXPECT_TRUE(LastSaldoStatementResult().cancelled);
  EXPECT_FALSE(LastSaldoStatementResult().completed);
  EXPECT_TRUE(viewed.empty());
  EXPECT_TRUE(FileBytes(shell::GetFileName(48)).empty());
}

TEST_F(SaldoStatementTest, TheCurrencyAnalysisListsForeignSumsOnlyOnceAForeignItemCame) {
  WriteCurrencyList();
  shell::TInstallationRecord& s = shell::InstallationRecord();
  s.InsSaCM = 1;
  s.InsVypisCZK = 1;
  s.ReportSwitches1535[0] = 1;
  // Home-currency items only: collected, but no currency line.
  WriteSaldoFile(PeriodSaldo(),
                 {E("315000", "21", "21", 'O', 100, 0, "F21"), E("315000", "22", "22", 'O', 50, 0, "F22")});
  CreateSaldoReport(0);
  std::string text = JoinedLines(Body());
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("-CZK]"))) << text;
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr(" CZK\n"))) << text;
  // A pairing in two currencies lists its first currency only; the account
  // lists both. A received invoice that is missing is named, and the grand
  // total warns.
  recfile::EraseRecordFileSet(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode));
  WriteSaldoFile(PeriodSaldo(), {Foreign(E("315000", "21", "21", 'D', 0, 255, "F21"), "EUR", 25.5, 0, 10),
                                 Foreign(E("315000", "21", "22", 'D', 0, 220, "F21b"), "USD", 22, 0, 10)});
  CreateSaldoReport(0);
  const std::vector<std::string> body = Trimmed(Body());
  text = JoinedLines(body);
  const auto has = [&body](std::string_view prefix) {
    return std::count_if(body.begin(), body.end(), [prefix](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(has("-[315000][        21-EUR]"), 1) << text;
  EXPECT_EQ(has("-[315000][        21-USD]"), 0) << text;
  EXPECT_EQ(has("-[315000-EUR]"), 1) << text;
  EXPECT_EQ(has("-[315000-USD]"), 1) << text;
  EXPECT_EQ(has(" Faktura [        21] nenalezena - dodavatelé [!]"), 2) << text;
  EXPECT_EQ(body.back(), "[!] Výpisy v cizích měnách nejsou platné - chybí některé faktury [!]");
  EXPECT_TRUE(LastSaldoStatementResult().invalidForeign);
}

TEST_F(SaldoStatementTest, CurrencyTotalKeysOfTheLevelsNeverCollideAndRatesDropTheirZeros) {
  const std::string expected[] = {"",
                                  "311000        11EUR",
                                  "311000          EUR",
                                  "311             EUR",
                                  "31              EUR",
                                  "3               EUR",
                                  "                EUR",
                                  ""};
  for (int level = 0; level <= 7; ++level)
    EXPECT_EQ(SaldoCurrencyTotalKey(level, "311000", "        11", "EUR"), expected[level]) << level;
  const struct {
    double rate;
    const char* text;
  } rates[] = {{25.5, "25.5"}, {0.12345678, "0.12345678"}, {25, "25.0"}, {1.25, "1.25"}};
  for (const auto& r : rates) EXPECT_EQ(SaldoRateText(r.rate), r.text) << r.rate;
  EXPECT_EQ(FormatSaldoTotalAmounts(1000, 400, '-'), "--------1000.00---------400.00---------600.00");
  EXPECT_EQ(FormatSaldoTotalAmounts(0, 5, ' '), "           0.00           5.00          -5.00");
}

// The amounts and days of the lines are written digit by digit where the
// value allows it: the same text as the general number texts give, for
// whole and half cents, negative zero, values beyond 2^63 cents, amounts
// wider than their column, not-a-number and random amounts (fixed seed).
TEST_F(SaldoStatementTest, LineAmountsAndDaysReadAsTheGeneralNumberTexts) {
  const auto general = [](double md, double dal, char fill) {
    std::string out;
    for (double x : {md, dal, md - dal}) {
      std::string t = common::RealToDecimalText(x, 15, 2);
      for (char& c : t) {
        if (c != ' ') break;
        c = fill;
      }
      out += t;
    }
    return out;
  };
  std::vector<double> values = {0,
                                -0.0,
                                0.005,
                                -0.005,
                                0.004999,
                                1e-30,
                                -1e-30,
                                2.675,
                                1.005,
                                -1.005,
                                99.991,
                                0.1 + 0.2,
                                1e12,
                                -1e12,
                                123456789012.34,
                                1e13,
                                -9.99e12,
                                1e17,
                                1e19,
                                -1e19,
                                1e300,
                                std::nan(""),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  std::mt19937_64 random(198);
  std::uniform_int_distribution<int64_t> cents(-100000000000, 100000000000);
  std::uniform_real_distribution<double> any(-1e9, 1e9);
  for (int i = 0; i < 2000; ++i) {
    values.push_back(double(cents(random)) / 100);
    values.push_back(any(random));
  }
  for (size_t i = 0; i + 1 < values.size(); ++i)
    for (char fill : {' ', '-'})
      EXPECT_EQ(FormatSaldoTotalAmounts(values[i], values[i + 1], fill), general(values[i], values[i + 1], fill))
          << values[i] << " " << values[i + 1];
  for (int64_t days : {0, 1, -1, 9, -9, 31, -31, 999, -999, 1000, -1000, 9999, 10000, -12345, 123456, 2147483647})
    EXPECT_EQ(SaldoItemDaysText(days), common::RightAlignNumber(std::to_string(days), 4)) << days;
}

// The conditions dialog the start-up stores: the ledger's "Saldokonto"
// dialog for the mode, which the mode's switch follows.
TEST_F(SaldoStatementTest, TheConditionsDialogTakesTheModeAndCanBeLeft) {
  ResetEntryScreens();
  shell::InstallationRecord().InsSaldoPodleICO = 1;
  screen.console.Key(platform::KeyF(2));
  EXPECT_TRUE(AskSaldoStatementConditions(0));
  EXPECT_EQ(shell::InstallationRecord().InsSaldoPodleICO, 0);
  screen.console.Key(platform::KeyF(2));
  EXPECT_TRUE(AskSaldoStatementConditions(1));
  EXPECT_EQ(shell::InstallationRecord().InsSaldoPodleICO, 1);
  screen.console.Key(platform::kKeyEsc);
  EXPECT_FALSE(AskSaldoStatementConditions(0));
  EXPECT_EQ(screen.console.Pending(), 0u);
}

}  // namespace
}  // namespace orb::receivables::test
