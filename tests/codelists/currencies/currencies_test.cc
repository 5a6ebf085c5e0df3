// Currencies and exchange-rate lists: the stored records and their keys,
// the euro conversion decisions, the rate lookup around the year end, the
// conversion of amounts against Python's decimal module, the balance-day
// marker and lock dates, the rate-list DBF read by python3-dbfread, the
// copy offer of a new document-type list, and the rate list on the screen.
#include <cstring>
#include <sstream>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "codelists/core/currencies.h"
#include "codelists/core/exchange_rates.h"
#include "codelists/currencies/currencies_screen.h"
#include "codelists/currencies/exchange_rates_screen.h"
#include "platform/file.h"
#include "print/core/viewer.h"
#include "print/screens/record_form_print.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/paths.h"
#include <fstream>
#include "codelists/codelists_fixture.h"
#include "ui/kit/kit_inventory.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "shell/users/admin_password.h"
#include "shell/users/users.h"
#include "common/currency.h"
#include "common/periods.h"
#include "common/report_hooks.h"

namespace orb::codelists::test {
namespace {

common::TDayNumber D(int d, int m, int y) { return common::DMYToDate(int16_t(d), int16_t(m), int16_t(y)); }

class CurrenciesTest : public TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    common::InitCurrencyHelpers();
    common::PeriodSettings.ucetniObdobi = "03-05";
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    StoreExchangeRateHooks();  // the balance-day import asks the shell's password
  }
  void TearDown() override {
    BalanceDayImportPasswordHook.Reset();
    CloseAllRateLists();
    CloseCurrencies();
    ExchangeRates().ReadOnly = false;
    shell::InstallationRecord().InsSaldo = 0;
    shell::AdminPasswordDialogHook.Reset();
    WarningHook.Reset();
    common::PeriodSettings = common::TPeriodSettings{};
    TCodeListTest::TearDown();
  }
  void AddCurrency(std::string_view code, std::string_view target, common::TDayNumber validTo, double coefficient) {
    TCurrencyRecord r{};
    r.Kod = code;
    r.CiselnyKod = std::to_string(++numericCode);
    r.Nazev = "Marka";
    r.PrevestNa = target;
    r.PlatiDo = validTo;
    r.Koeficient = coefficient;
    NormalizeCurrencyRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(CurrencyList().File, reinterpret_cast<uint8_t*>(&r)));
  }
  void AddRate(TRateListKind kind, std::string_view code, common::TDayNumber date, double rate,
               common::TDayNumber stop = 0) {
    TExchangeRateRecord r{};
    r.Kod = code;
    r.Datum = date;
    r.Kurz = rate;
    r.Stop = stop;
    NormalizeExchangeRateRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(ExchangeRates().Files[kind], reinterpret_cast<uint8_t*>(&r)));
  }
  std::vector<TExchangeRateRecord> Records(TRateListKind kind) {
    std::vector<TExchangeRateRecord> out;
    recfile::TRecordFile* f = ExchangeRates().Files[kind];
    recfile::ClearKeyPosition(f, 2);
    TExchangeRateRecord r{};
    int32_t n = 0;
    std::string key;
    while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), 2, n, key)) out.push_back(r);
    recfile::ResetEngineStatus();
    return out;
  }
  std::vector<std::string> warnings;
  int numericCode = 100;
};

TEST_F(CurrenciesTest, StoredRecordsAreNormalisedAndKeyed) {
  TCurrencyRecord c{};
  c.Kod = "usd";
  c.CiselnyKod = "8";
  c.Nazev = "Dolar";
  NormalizeCurrencyRecord(c);
  EXPECT_EQ(c.Kod.str(), "usd");  // the form upper-cases; the key too
  EXPECT_EQ(c.CiselnyKod.str(), "008");
  EXPECT_EQ(c.Nazev.str().size(), 40u);
  EXPECT_EQ(double(c.Mnozstvi), 1.0);
  EXPECT_EQ(c.PrevestNa.str(), "   ");
  std::string key;
  BuildCurrencyKey(key, reinterpret_cast<uint8_t*>(&c), 1);
  EXPECT_EQ(key, "USD");
  c.Kod = "EUR";
  NormalizeCurrencyRecord(c);
  EXPECT_EQ(c.JeEuro, 1);
  EXPECT_EQ(NormalizeCurrencyCode(""), "0  ");
  EXPECT_EQ(NormalizeCurrencyCode("usdx"), "usd");

  // A quantity stored as 0 reads back as 1.
  OpenCurrencies();
  TCurrencyRecord z{};
  z.Kod = "GBP";
  ASSERT_TRUE(recfile::AddRecordWithKeys(CurrencyList().File, reinterpret_cast<uint8_t*>(&z)));
  double quantity = 0, coefficient = 0;
  EXPECT_TRUE(FindCurrency("GBP", quantity, coefficient));
  EXPECT_EQ(quantity, 1.0);
  EXPECT_FALSE(FindCurrency("GB", quantity, coefficient));  // used as given, not padded
  EXPECT_EQ(quantity, 0);

  // The rate record's keys; key 3 only for a marker.
  TExchangeRateRecord r{};
  r.Kod = "usd";
  r.Datum = D(1, 3, 2005);
  NormalizeExchangeRateRecord(r);
  EXPECT_EQ(r.Kod.str(), "USD");
  BuildExchangeRateKey(key, reinterpret_cast<uint8_t*>(&r), 1);
  EXPECT_EQ(key, recfile::LongKey(r.Datum) + "USD");
  BuildExchangeRateKey(key, reinterpret_cast<uint8_t*>(&r), 4);
  EXPECT_EQ(key, "USD" + recfile::LongKey(r.Datum + 1));
  BuildExchangeRateKey(key, reinterpret_cast<uint8_t*>(&r), 3);
  EXPECT_EQ(key, "");
  r.Kod = "---";
  r.Datum = D(31, 12, 2004);
  BuildExchangeRateKey(key, reinterpret_cast<uint8_t*>(&r), 3);
  EXPECT_EQ(key, "2004-12----");
  EXPECT_EQ(TrimRateDecimals("25.12000000"), "25.12      ");
  EXPECT_EQ(TrimRateDecimals("25.12345678"), "25.12345678");
}

TEST_F(CurrenciesTest, ConversionDecisionsRunInTheirOrder) {
  double k = 0;
  std::string target;
  EXPECT_EQ(ConvertCurrencyCode("DEM", k, target, "01-02"), crListClosed);
  OpenCurrencies();
  AddCurrency("DEM", "EUR", D(31, 12, 2001), 1.95583);
  AddCurrency("FRF", "", 0, 0);
  AddCurrency("ITL", "EUR", 0, 0);
  AddCurrency("ATS", "EUR", D(31, 12, 2001), 0);
  AddCurrency("EUR", "EUR", D(31, 12, 2001), 1);
  struct {
    const char* code;
    const char* period;
    TConversionResult result;
  } cases[] = {
      {"EUR", "01-02", crNotConverted},  {"USD", "01-02", crNotConverted},   {"NLG", "01-02", crMissingCurrency},
      {"FRF", "01-02", crMissingTarget}, {"ITL", "01-02", crMissingValidTo}, {"ATS", "01-02", crMissingCoefficient},
      {"DEM", "01-02", crConverted},     {"DEM", "12-01", crStillValid},     {"DEM", "13-02", crConverted},
      {"DEM", "14-01", crStillValid},    {"", "01-02", crNotConverted},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertCurrencyCode(c.code, k, target, c.period), c.result) << c.code << " " << c.period;
    if (c.result == crConverted) {
      EXPECT_EQ(target, "EUR");
      EXPECT_NEAR(k, 1.95583, 1e-9);
    } else {
      EXPECT_EQ(k, 0);
      EXPECT_EQ(target, "");
    }
  }
  EXPECT_TRUE(IsEuroLegacyCurrency("ESP"));
  EXPECT_TRUE(IsEuroLegacyCurrency("DE"));  // a shorter code lying inside one of the twelve
  EXPECT_TRUE(IsEuroLegacyCurrency("ESPX"));
  EXPECT_FALSE(IsEuroLegacyCurrency("DF"));
  EXPECT_FALSE(IsEuroLegacyCurrency(""));
  EXPECT_FALSE(IsEuroLegacyCurrency("M,N"));
  const char* texts[] = {"Měna převedena",
                         "Měna se nepřevádí",
                         "Měna ješte platí",
                         "Měna není v číselníku",
                         "V číselníku chybí měna převodu",
                         "V číselníku chybí datum platnosti měny",
                         "V číselníku chybí koeficient převodu měny",
                         "Čísleník měn není otevřen"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(KamenickyToUtf8(CurrencyConversionText(i)), texts[i]);
  EXPECT_EQ(CurrencyConversionText(8), "");
}

TEST_F(CurrenciesTest, RateLookupTakesTheLatestRateOnOrBeforeTheDay) {
  OpenExchangeRateList(kMainRateList);
  AddRate(kMainRateList, "USD", D(1, 3, 2005), 24.5);
  AddRate(kMainRateList, "USD", D(15, 3, 2005), 23.75);
  AddRate(kMainRateList, "GBP", D(1, 1, 2005), 40);
  OpenExchangeRateList(kBalanceDayRateList);
  AddRate(kBalanceDayRateList, "USD", D(31, 12, 2004), 22.365);
  CloseExchangeRateList(kBalanceDayRateList);
  const TRateListKind current = ExchangeRates().Current;
  struct {
    TRateListKind list;
    const char* code;
    common::TDayNumber date;
    double rate;
  } cases[] = {
      {0, "USD", D(14, 3, 2005), 24.5}, {0, "usd", D(15, 3, 2005), 23.75}, {0, "USD", D(28, 2, 2005), 0},
      {0, "USD", D(1, 3, 2005), 24.5},  {0, "USD", D(1, 1, 2006), 23.75},  {0, "CHF", D(1, 1, 2006), 0},
      {6, "USD", D(31, 12, 2004), 0},   {6, "USD", D(1, 1, 2005), 22.365}, {6, "USD", D(30, 6, 2005), 22.365},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(FindExchangeRate(c.list, c.code, c.date), c.rate, 1e-9) << int(c.list) << " " << c.code;
    EXPECT_FALSE(IsBalanceDayListOpen());  // opened and closed for the call
    EXPECT_EQ(ExchangeRates().Current, current);
  }
  EXPECT_NEAR(GetBalanceDayRate("USD", D(31, 12, 2004)), 22.365, 1e-9);
  EXPECT_EQ(GetBalanceDayRate("USD", D(1, 1, 2005)), 0);
}

// The expected amounts come from Python's decimal module: the foreign amount
// is home / rate / coefficient rounded half up to hundredths, the new rate
// home / foreign amount; the balance-day case home / balance rate.
std::map<std::string, std::pair<double, double>> DecimalOracle() {
  const std::string script = R"(
from decimal import Decimal as D, ROUND_HALF_UP, getcontext
getcontext().prec = 40
def euro(name, home, rate, k):
    f = (D(home) / D(rate) / D(k)).quantize(D("0.01"), rounding=ROUND_HALF_UP)
    print(name, f, D(home) / f)
def balance(name, home, rate):
    print(name, (D(home) / D(rate)).quantize(D("0.01"), rounding=ROUND_HALF_UP), D(rate))
euro("dem", "1350", "13.5", "1.95583")
euro("frf", "-2500.55", "4.05", "6.55957")
euro("itl", "777", "0.0137", "1936.27")
balance("usd", "1000", "22.365")
)";
  const orb::testing::TToolResult r = orb::testing::RunTool({"/usr/bin/python3", "-c", script}, "");
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.status, 0) << r.err;
  std::map<std::string, std::pair<double, double>> out;
  std::istringstream in(r.out);
  std::string name;
  double a = 0, b = 0;
  while (in >> name >> a >> b) out[name] = {a, b};
  return out;
}

TEST_F(CurrenciesTest, ConvertCurrencyAmountMatchesTheDecimalOracle) {
  auto oracle = DecimalOracle();
  ASSERT_EQ(oracle.size(), 4u);
  OpenCurrencies();
  AddCurrency("DEM", "EUR", D(31, 12, 2001), 1.95583);
  AddCurrency("FRF", "EUR", D(31, 12, 2001), 6.55957);
  AddCurrency("ITL", "EUR", D(31, 12, 2001), 1936.27);
  AddCurrency("ESP", "", D(31, 12, 2001), 166.386);
  CloseCurrencies();  // the conversion opens the list for the call
  struct {
    const char* name;
    const char* code;
    double home, rate;
  } cases[] = {{"dem", "DEM", 1350, 13.5}, {"frf", "FRF", -2500.55, 4.05}, {"itl", "ITL", 777, 0.0137}};
  for (const auto& c : cases) {
    std::string code = c.code;
    double rate = c.rate, foreign = 0, home = c.home;
    ConvertCurrencyAmount(code, rate, foreign, home, "03-02");
    EXPECT_EQ(code, "EUR") << c.name;
    EXPECT_NEAR(foreign, oracle[c.name].first, 1e-9) << c.name;
    EXPECT_NEAR(rate, oracle[c.name].second, 1e-9 * std::fabs(rate)) << c.name;
    EXPECT_EQ(home, c.home);
  }
  // Home currency, zero rate, a legacy currency still valid: nothing changes.
  for (auto [code0, rate0, period] : {std::tuple{"CZK", 13.5, "03-02"}, std::tuple{"   ", 13.5, "03-02"},
                                      std::tuple{"DEM", 0.0, "03-02"}, std::tuple{"DEM", 13.5, "11-01"}}) {
    std::string code = code0;
    double rate = rate0, foreign = 100, home = 1350;
    ConvertCurrencyAmount(code, rate, foreign, home, period);
    EXPECT_EQ(code, code0);
    EXPECT_EQ(rate, rate0);
    EXPECT_EQ(foreign, 100);
  }
  // A missing target: the warning, nothing changed.
  std::string code = "ESP";
  double rate = 0.08, foreign = 5, home = 400;
  ConvertCurrencyAmount(code, rate, foreign, home, "03-02");
  EXPECT_EQ(code, "ESP");
  EXPECT_EQ(foreign, 5);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Převod měny [ESP-->]"));
  EXPECT_THAT(warnings[0], HasSubstr("V číselníku chybí měna převodu"));

  // A document of 2004 processed in 03-05: carried at the 31.12.2004 rate.
  OpenExchangeRateList(kBalanceDayRateList);
  AddRate(kBalanceDayRateList, "USD", D(31, 12, 2004), 22.365);
  CloseExchangeRateList(kBalanceDayRateList);
  code = "USD";
  rate = 25.1, foreign = 39.84, home = 1000;
  ConvertCurrencyAmount(code, rate, foreign, home, "06-04");
  EXPECT_NEAR(foreign, oracle["usd"].first, 1e-9);
  EXPECT_NEAR(rate, 22.365, 1e-9);
  // Within one year both lookups agree: unchanged.
  rate = 25.1, foreign = 39.84;
  ConvertCurrencyAmount(code, rate, foreign, home, "02-05");
  EXPECT_EQ(rate, 25.1);
  EXPECT_EQ(foreign, 39.84);
}

// What remains of a document in its currency: the home amount over the
// document's rate, or, with the balance-day differences on, over the rate of
// the currency that replaced it (the DEM case: the oracle's euro amount).
TEST_F(CurrenciesTest, RemainingInDocumentCurrencyFollowsTheReplacingCurrency) {
  auto oracle = DecimalOracle();
  ASSERT_EQ(oracle.count("dem"), 1u);
  OpenCurrencies();
  AddCurrency("DEM", "EUR", D(31, 12, 2001), 1.95583);
  CloseCurrencies();
  auto& values = shell::GlobalSettings().Values;
  const struct {
    const char* differences;
    double remaining, rate;
    const char* code;
    const char* period;
    double expected;
  } cases[] = {
      {"1", 1350, 13.5, "DEM", "03-02", oracle["dem"].first},  // converted to EUR
      {"0", 1350, 13.5, "DEM", "03-02", 100.0},                // switch off: the document's rate
      {"1", 1350, 13.5, "DEM", "11-01", 100.0},                // still valid then
      {"1", 1210, 24.2, "USD", "02-05", 50.0},                 // no replacement
      {"1", 1350, 0.0, "DEM", "03-02", 0.0},                   // home currency document
      {"1", 0.004, 13.5, "DEM", "03-02", 0.0},                 // nothing left
  };
  for (const auto& c : cases) {
    values["Ucetnictvi/Saldo_KurzoveRozdily"] = c.differences;
    EXPECT_NEAR(RemainingInDocumentCurrency(c.remaining, c.rate, c.code, c.period), c.expected, 1e-9)
        << c.code << " " << c.period << " " << c.differences;
  }
  values.erase("Ucetnictvi/Saldo_KurzoveRozdily");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(CurrenciesTest, BalanceDayMarkerAndClosingLockDates) {
  common::TDayNumber marker = 1;
  EXPECT_FALSE(ReadRateListMarkRecord(marker));  // 03-05 is no balance-day period
  EXPECT_EQ(marker, 0);
  common::PeriodSettings.ucetniObdobi = "12-04";
  EXPECT_TRUE(IsBalanceDayPeriod("12-04"));
  EXPECT_FALSE(IsBalanceDayPeriod("12-01"));  // before Saldo_KurzoveRozdily_DatumOd
  EXPECT_FALSE(IsBalanceDayProcessing());     // the processing's saldokonto switch is off
  shell::InstallationRecord().InsSaldo = 1;
  EXPECT_TRUE(IsBalanceDayProcessing());
  EXPECT_TRUE(ReadRateListMarkRecord(marker));
  EXPECT_EQ(marker, D(31, 12, 2004));
  EXPECT_TRUE(ReadRateListMarkRecord(marker));  // found, not a second one
  OpenExchangeRateList(kBalanceDayRateList);
  AddRate(kBalanceDayRateList, "USD", D(31, 12, 2004), 22.365);
  AddRate(kBalanceDayRateList, "EUR", D(31, 12, 2004), 30.464);
  AddRate(kBalanceDayRateList, "USD", D(31, 12, 2003), 25.654);
  // A second marker in the month cannot be stored (key 3).
  TExchangeRateRecord second{};
  second.Kod = "---";
  second.Datum = D(30, 12, 2004);
  EXPECT_FALSE(recfile::AddRecordWithKeys(ExchangeRates().Files[6], reinterpret_cast<uint8_t*>(&second)));
  recfile::ResetEngineStatus();
  CloseExchangeRateList(kBalanceDayRateList);

  WriteClosingToRateLists(D(31, 12, 2004), D(15, 1, 2005));
  OpenExchangeRateList(kBalanceDayRateList);
  const auto records = Records(kBalanceDayRateList);
  ASSERT_EQ(records.size(), 4u);
  for (const auto& r : records) {
    const int32_t stop = r.Stop, date = r.Datum;
    EXPECT_EQ(stop, date == D(31, 12, 2004) ? D(15, 1, 2005) : 0) << r.Kod.str();
  }
  CloseExchangeRateList(kBalanceDayRateList);
  WriteClosingToRateLists(D(31, 12, 2004), 0);  // the closing cancelled
  OpenExchangeRateList(kBalanceDayRateList);
  for (const auto& r : Records(kBalanceDayRateList)) {
    const int32_t stop = r.Stop;
    EXPECT_EQ(stop, 0);
  }
}

TEST_F(CurrenciesTest, RateDbfRoundTripsAndLockedRecordsStay) {
  OpenExchangeRateList(kMainRateList);
  AddRate(kMainRateList, "USD", D(1, 3, 2005), 24.5);
  AddRate(kMainRateList, "JPY", D(2, 3, 2005), 0.21345678, D(9, 3, 2005));
  ExportExchangeRateDbf(ExchangeRates().Files[0]);
  ASSERT_TRUE(Has("KURZLIST.DBF"));
  const orb::testing::TToolResult r = orb::testing::RunTool(
      {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbfread_dump.py",
       dir / "KURZLIST.DBF", "cp1250"},
      "");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("F KOD_MENY C 3 0\nF DATUM_MENY D 8 0\nF KURZ_MENY N 11 8\nF DATUM_UZAV D 8 0\n"));
  EXPECT_THAT(r.out, HasSubstr("R 0 KOD_MENY JPY\nR 0 DATUM_MENY 2005-03-02\nR 0 KURZ_MENY 0.21345678\n"
                               "R 0 DATUM_UZAV 2005-03-09\n"));
  EXPECT_THAT(r.out,
              HasSubstr("R 1 KOD_MENY USD\nR 1 DATUM_MENY 2005-03-01\nR 1 KURZ_MENY 24.5\nR 1 DATUM_UZAV None\n"));

  // Change the stored rates; the import brings the open one back and leaves
  // the locked one as it is.
  const auto before = Records(kMainRateList);
  CloseExchangeRateList(kMainRateList);
  ASSERT_TRUE(recfile::EraseRecordFileSet(dir / "KURZLIST"));
  OpenExchangeRateList(kMainRateList);
  AddRate(kMainRateList, "USD", D(1, 3, 2005), 99);
  AddRate(kMainRateList, "JPY", D(2, 3, 2005), 0.5, D(9, 3, 2005));
  ImportExchangeRateDbf(ExchangeRates().Files[0]);
  const auto after = Records(kMainRateList);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_NEAR(double(after[0].Kurz), 0.5, 1e-9);   // JPY locked
  EXPECT_NEAR(double(after[1].Kurz), 24.5, 1e-9);  // USD replaced
  CloseExchangeRateList(kMainRateList);

  // Into list 6 only with the administrator password.
  common::PeriodSettings.ucetniObdobi = "12-04";
  ASSERT_TRUE(std::rename((dir / "KURZLIST.DBF").c_str(), (dir / "KURZLI_X.DBF").c_str()) == 0);
  OpenExchangeRateList(kBalanceDayRateList);
  shell::AdminPasswordDialogHook.Set([](std::string& typed) {
    typed = "123";
    return true;
  });
  questions.clear();
  ImportExchangeRateDbf(ExchangeRates().Files[6]);
  EXPECT_TRUE(questions.empty());
  for (const auto& x : Records(kBalanceDayRateList)) EXPECT_EQ(x.Kod.str(), "---");
  shell::AdminPasswordDialogHook.Set([](std::string& typed) {
    typed = shell::AdminPasswordSettings().DefaultAdminPassword;
    return true;
  });
  ImportExchangeRateDbf(ExchangeRates().Files[6]);
  ASSERT_FALSE(questions.empty());
  EXPECT_THAT(questions[0], HasSubstr("pouze změny pro rozvahový den [31.12.2004]"));
}

TEST_F(CurrenciesTest, AFirstDocumentListOffersTheMainListsRates) {
  OpenExchangeRateList(kMainRateList);
  AddRate(kMainRateList, "USD", D(1, 3, 2005), 24.5);
  CloseExchangeRateList(kMainRateList);
  answer = false;
  OpenExchangeRateList(3);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("Chcete použít data z kurzového lístku pro ostatní typy dokladů?"));
  EXPECT_TRUE(Records(3).empty());
  CloseExchangeRateList(3);
  ASSERT_TRUE(recfile::EraseRecordFileSet(dir / "KURZLI_3"));
  answer = true;
  OpenExchangeRateList(3);
  ASSERT_EQ(Records(3).size(), 1u);
  EXPECT_NEAR(FindExchangeRate(3, "USD", D(2, 3, 2005)), 24.5, 1e-9);
  CloseExchangeRateList(3);
  questions.clear();
  OpenExchangeRateList(3);  // exists now: no question
  EXPECT_TRUE(questions.empty());
}

TEST_F(CurrenciesTest, RateMenuListsTheUsedListsAndTheTwoSpecialOnes) {
  shell::GlobalSettings().TypKurzu[2] = 3;
  shell::GlobalSettings().TypKurzu[4] = 9;  // out of range: the main list
  EXPECT_EQ(RateListOfDocumentType(rdAccountingDocuments), kMainRateList);
  const auto items = ExchangeRateMenuItems();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(KamenickyToUtf8(items[0].first), "1. Kurzový lístek pro ostatní doklady");
  EXPECT_EQ(KamenickyToUtf8(items[1].first), "2. Kurzový lístek pro banku");
  EXPECT_EQ(items[2].second, -1);
  EXPECT_EQ(KamenickyToUtf8(items[3].first), "3. Kurzový lístek pro rozvahové dny");
  EXPECT_EQ(KamenickyToUtf8(items[4].first), "4. Kurzový lístek pro Intrastat");
  EXPECT_EQ(RateListFileStem(6), "KURZLI_X");
  EXPECT_EQ(ExchangeRateDbfName(7), "KURZLI_I.DBF");
}

// The menu of the rate lists leaves an empty row before the balance-day
// list: a row of its own, not an item the cursor stops on and Enter chooses
// to no effect.
TEST_F(CurrenciesTest, TheRateMenuLeavesAnEmptyRowThatIsNoItem) {
  using namespace platform;
  std::vector<std::pair<std::string, int>> shown;
  ui::KitInventory.menu = [&](ui::TMenu& m, bool opened) {
    if (opened)
      for (const ui::TMenuItem& item : m.root.items) shown.emplace_back(KamenickyToUtf8(item.text), item.row);
  };
  Keys().Key(kKeyEsc);
  ExchangeRateListMenu();
  ui::KitInventory = {};
  const std::vector<std::pair<std::string, int>> expected = {{"1. Kurzový lístek pro ostatní doklady", 1},
                                                             {"2. Kurzový lístek pro rozvahové dny", 3},
                                                             {"3. Kurzový lístek pro Intrastat", 4}};
  EXPECT_EQ(shown, expected);
}

// A new currency typed in its form: the note field opens the note editor
// over the record's 512 bytes, F9 prints the form as the screen shows it
// into the list file CIS_MENY.LST and the viewer, F2 stores the record with
// its note.
TEST_F(CurrenciesTest, TheRateFormHintsAndProtectsItsFieldsAndSavesAHomeCodeAsAMarker) {
  using namespace platform;
  OpenCurrencies();
  AddCurrency("CZK", "", 0, 0);
  std::vector<std::string> hints;
  MessageLineHook.Set([&](std::string_view t) { hints.push_back(KamenickyToUtf8(t)); });
  // The main list: the date first; the home currency saved with F2 becomes the marker.
  OpenExchangeRateList(kMainRateList);
  Keys().Pause(1).Pause(1).Type("01032005").Key(kKeyEnter).Type("CZK").Key(KeyF(2));
  EXPECT_EQ(EditExchangeRateRecord(ExchangeRates().Files[kMainRateList], true, false), 0);
  ASSERT_FALSE(hints.empty());
  EXPECT_EQ(hints.front(), "Datum platnosti kurzu (od:)");
  EXPECT_THAT(hints, ::testing::Contains("Kód měny"));
  EXPECT_THAT(hints, ::testing::Not(::testing::Contains("Hodnota kurzu")));  // protected for the home currency
  const std::vector<TExchangeRateRecord> main = Records(kMainRateList);
  ASSERT_EQ(main.size(), 1u);
  EXPECT_EQ(main[0].Kod.str(), "---");
  EXPECT_EQ(double(main[0].Kurz), 0.0);
  CloseExchangeRateList(kMainRateList);
  // The balance-day list: the date is fixed, the code is the first field edited.
  hints.clear();
  OpenExchangeRateList(kBalanceDayRateList);
  L(kKeyEsc);
  EditExchangeRateRecord(ExchangeRates().Files[kBalanceDayRateList], true, false);
  MessageLineHook.Reset();
  ASSERT_FALSE(hints.empty());
  EXPECT_EQ(hints.front(), "Kód měny");
}

TEST_F(CurrenciesTest, AMissingRateIsOfferedWithItsValuesAndSaved) {
  using namespace platform;
  OpenCurrencies();
  AddCurrency("USD", "", 0, 0);
  OpenExchangeRateList(kMainRateList);
  answer = true;
  Keys().Pause(1).Pause(1).Key(KeyF(2));
  EXPECT_TRUE(AskAddExchangeRate("usd", D(14, 3, 2005), 25.5));
  ASSERT_FALSE(questions.empty());
  EXPECT_THAT(questions.back(), HasSubstr("Chcete zapsat novou hodnotu do kurzového lístku ?"));
  const std::vector<TExchangeRateRecord> rates = Records(kMainRateList);
  ASSERT_EQ(rates.size(), 1u);
  EXPECT_EQ(rates[0].Kod.str(), "USD");
  EXPECT_EQ(int32_t(rates[0].Datum), D(14, 3, 2005));
  EXPECT_DOUBLE_EQ(double(rates[0].Kurz), 25.5);
  EXPECT_DOUBLE_EQ(FindExchangeRate(kMainRateList, "USD", D(15, 3, 2005)), 25.5);
}

TEST_F(CurrenciesTest, ARateListCountsItsMarksInBrackets) {
  OpenExchangeRateList(kMainRateList);
  recfile::TRecordFile* f = ExchangeRates().Files[kMainRateList];
  std::vector<std::string> texts;
  BrowseFrameInfoHook.Set([&](recfile::TRecordFile*, const std::string& t, bool) { texts.push_back(t); });
  int window = 0;
  f->BrowseWindow = &window;  // a browse is shown; the hook draws nothing
  f->AfterMark(true);
  f->AfterMark(true);
  f->AfterMark(false);
  f->BrowseWindow = nullptr;
  BrowseFrameInfoHook.Reset();
  EXPECT_EQ(texts, (std::vector<std::string>{"[1]", "[2]", "[1]"}));
}

TEST_F(CurrenciesTest, TheListPrintsHeadTheirColumnsWithAnEmphasisedTitleLine) {
  OpenCurrencies();
  std::vector<std::string> plain, titles;
  common::WriteReportLineHook.Set([&](std::string_view t) { plain.emplace_back(t); });
  common::WriteReportTitleLineHook.Set([&](std::string_view t) { titles.emplace_back(t); });
  CurrencyList().File->CurrentKey = 1;
  PrintCurrencyListHeader();
  OpenExchangeRateList(kMainRateList);
  PrintExchangeRateListHeader();
  common::WriteReportLineHook.Reset();
  common::WriteReportTitleLineHook.Reset();
  for (const std::string& heading : {std::string(" MĚNA KÓD NÁZEV MĚNY                     "_kam),
                                     std::string("      DATUM  KÓD  KURZ MĚNY       "_kam)}) {
    EXPECT_THAT(titles, ::testing::Contains(heading));
    EXPECT_THAT(plain, ::testing::Not(::testing::Contains(heading)));
  }
}

// The currency form's fields in their order, each with the picture its
// value is typed through: the numeric code takes digits, blanks, signs and
// points ("###"), not digits alone.
TEST_F(CurrenciesTest, TheFormsFieldsTakeTheirPictures) {
  using namespace platform;
  OpenCurrencies();
  // The form's fields as they stand while the form is edited (the hint of
  // the target currency's field).
  std::vector<std::pair<std::string, std::string>> shown;
  MessageLineHook.Set([&](std::string_view) {
    const ui::TEntryScreen* form = ui::RecordFormScreen(CurrencyList().File);
    if (form == nullptr || !shown.empty()) return;
    for (const ui::TEntryField* f = form->first; f != nullptr; f = f->next)
      shown.emplace_back(KamenickyToUtf8(f->prompt), f->picture);
  });
  Keys().Pause(1).Pause(1).Type("USD").Key(kKeyEnd);
  for (int i = 0; i < 3; ++i) Keys().Key(kKeyBackspace);
  Keys().Type("840").Type("Dolar").Key(kKeyEnter).Key(kKeyEnter).Key(kKeyEnter).Key(kKeyEsc).Key(kKeyEsc);
  EditCurrencyRecord(CurrencyList().File, true, false);
  MessageLineHook.Reset();
  // The date field's picture is the long date picture, held in the date
  // editor's own form.
  const struct {
    const char* prompt;
    std::string picture;
  } fields[] = {{"       Měna : ", "!AA"},         {"Číselný kód : ", "###"}, {" Název měny : ", std::string(40, 'X')},
                {"   Množství : ", "####"},        {"   Platí do : ", ""},    {" Převést na : ", "!AA"},
                {" Koeficient : ", "9999.999999"}, {"   Poznámka : ", "#"}};
  ASSERT_EQ(shown.size(), std::size(fields));
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].first, fields[i].prompt) << i;
    if (!fields[i].picture.empty()) {
      EXPECT_EQ(shown[i].second, fields[i].picture) << fields[i].prompt;
    }
  }
}

TEST_F(CurrenciesTest, TheFormEditsTheNoteAndPrintsItself) {
  using namespace platform;
  ui::PrintRecordFormHook.Set(print::PrintRecordForm);
  std::vector<std::string> viewed;
  print::ViewerScreen().Show.Set([&](std::string_view name) { viewed.emplace_back(name); });
  Keys().Pause(1).Pause(1).Type("USD").Key(kKeyEnd);
  for (int i = 0; i < 3; ++i) Keys().Key(kKeyBackspace);
  Keys().Type("840").Type("Dolar").Key(kKeyEnter);      // on to the quantity
  Keys().Key(kKeyEnter).Key(kKeyEnter).Key(kKeyEnter);  // date, target, note (the coefficient is protected)
  std::vector<std::string> hints;
  MessageLineHook.Set([&](std::string_view t) { hints.push_back(KamenickyToUtf8(t)); });
  Keys().Key(kKeyEnter);  // the action field: the note editor
  Keys().Type("Plati v USA").Key(kKeyEnter).Type("a jinde");
  Keys().Key(KeyF(2));
  Keys().Key(KeyF(9));
  Keys().Key(KeyF(2)).Pause(1).Pause(1).Key(kKeyEsc);  // stored; the next new record left unchanged
  L(kKeyEsc);
  RunCurrencyListCommand();
  MessageLineHook.Reset();
  // The target currency's field shows its hint (the protected coefficient is never entered).
  EXPECT_THAT(hints, ::testing::Contains("Měna státu, patřícího k Evropské unii * EU"));
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_EQ(viewed[0], shell::GetListFolder() + "CIS_MENY.LST");
  std::ifstream in(shell::NativePath(viewed[0]), std::ios::binary);
  const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The form window (columns 14 to 66) row by row, its frame in plain
  // characters, the fields between their delimiters; two empty lines end it.
  auto row = [](std::string_view prompt, std::string_view field) {
    std::string r = "|" + std::string(prompt) + "[" + std::string(field) + "]";
    r.resize(52, ' ');
    return r + "|\r\n";
  };
  const std::string expected = "+" + std::string(20, '-') + std::string(" Typ měny "_kam) + std::string(21, '-') +
                               "+\r\n" + row("       Měna :"_kam, "USD") + row("Číselný kód :"_kam, "840") +
                               row(" Název měny :"_kam, "Dolar                         ") +
                               row("   Množství :"_kam, "   1") + row("   Platí do :"_kam, "0 .  .    ") +
                               row(" Převést na :"_kam, "   ") + row(" Koeficient :", "   0.000000") +
                               row("   Poznámka :"_kam, " ") + "+" + std::string(51, '-') + "+\r\n" + "\r\n\r\n";
  EXPECT_EQ(printed, expected);

  OpenCurrencies();
  recfile::TRecordFile* f = CurrencyList().File;
  recfile::ClearKeyPosition(f, 1);
  TCurrencyRecord r{};
  int32_t n = 0;
  std::string key;
  ASSERT_TRUE(recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), 1, n, key));
  EXPECT_EQ(r.Kod.str(), "USD");
  const std::string note = "Plati v USA\r\na jinde";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.Poznamka), note.size()), note);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.Poznamka) + note.size(), sizeof r.Poznamka - note.size()),
            std::string(sizeof r.Poznamka - note.size(), '\x1A'));
  recfile::ResetEngineStatus();
}

}  // namespace
}  // namespace orb::codelists::test
