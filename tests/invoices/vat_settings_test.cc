// The VAT settings DPH_NAST: the 82-byte record and its key, the default
// records of an empty file (and none for a file with a record), the
// selection of the setting valid at a date with the installation accounts
// it sets, the rate texts and labels, and the list on the screen.
#include <fstream>

#include "codelists/core/chart_of_accounts.h"
#include "invoices/screens/vat_settings_list.h"
#include "invoices/screens/rounding_dialog.h"
#include "invoices_fixture.h"
#include "recfile/key_encoders.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/enum_names.h"
#include "ui/entry/small_helpers.h"

namespace orb::invoices::test {
namespace {

using ::testing::HasSubstr;

class VatSettingsTest : public TInvoicesTest {};

TEST_F(VatSettingsTest, RecordKeyAndConversion) {
  TVatSettingsRecord r = Setting("CZ", D(1, 5, 2004), 5, 19);
  std::string key;
  BuildVatSettingsKey(key, reinterpret_cast<const uint8_t*>(&r), 1);
  EXPECT_EQ(key, "CZ" + recfile::LongKey(D(1, 5, 2004)));
  // Earlier dates sort first within one country.
  std::string earlier;
  r.ValidFrom = D(31, 12, 1995);
  BuildVatSettingsKey(earlier, reinterpret_cast<const uint8_t*>(&r), 1);
  EXPECT_LT(earlier, key);
  // A shorter stored record is copied over zeros; a longer one is cut.
  uint8_t old[90];
  std::memset(old, 0xAA, sizeof old);
  uint8_t image[82];
  uint16_t length = 40;
  ASSERT_TRUE(ConvertVatSettingsRecord(old, image, length));
  EXPECT_EQ(length, 82);
  EXPECT_EQ(image[39], 0xAA);
  EXPECT_EQ(image[40], 0);
  length = 90;
  ASSERT_TRUE(ConvertVatSettingsRecord(old, image, length));
  EXPECT_EQ(image[81], 0xAA);
}

TEST_F(VatSettingsTest, AnEmptyFileGetsTheFiveDefaultRecords) {
  const std::vector<TVatSettingsRecord> rs = Records();
  EXPECT_EQ(recfile::StoredRecordLength(VatSettings().File), 82);
  struct TRow {
    common::TDayNumber from;
    double reduced, basic;
    uint8_t unit, direction;
    const char *in5, *in23, *imp5, *imp23, *buy5, *buy23, *out5, *out23;
  };
  const TRow expected[] = {
      {D(1, 1, 1993), 5, 23, 0, 1, "343005", "343023", "343105", "343123", "000000", "000000", "343005", "343023"},
      {D(1, 8, 1993), 5, 23, 1, 0, "343005", "343023", "343105", "343123", "000000", "000000", "343005", "343023"},
      {D(1, 1, 1995), 5, 22, 1, 0, "343005", "343022", "343105", "343122", "000000", "000000", "343005", "343022"},
      {D(1, 5, 2004), 5, 19, 1, 0, "343005", "343019", "343105", "343119", "343405", "343419", "343005", "343019"},
      {D(1, 1, 2005), 5, 19, 0, 1, "343005", "343019", "343105", "343119", "343405", "343419", "343005", "343019"},
  };
  ASSERT_EQ(rs.size(), std::size(expected));
  for (size_t i = 0; i < rs.size(); ++i) {
    SCOPED_TRACE(i);
    const TVatSettingsRecord& r = rs[i];
    const TRow& e = expected[i];
    EXPECT_EQ(r.Country.str(), "CZ");
    EXPECT_EQ(int32_t(r.ValidFrom), e.from);
    EXPECT_EQ(double(r.ReducedRate), e.reduced);
    EXPECT_EQ(double(r.BasicRate), e.basic);
    EXPECT_EQ(r.RoundingOn, 1);
    EXPECT_EQ(r.RoundingUnit, e.unit);
    EXPECT_EQ(r.RoundingDirection, e.direction);
    EXPECT_EQ(r.InputReduced.str(), e.in5);
    EXPECT_EQ(r.InputBasic.str(), e.in23);
    EXPECT_EQ(r.ImportReduced.str(), e.imp5);
    EXPECT_EQ(r.ImportBasic.str(), e.imp23);
    EXPECT_EQ(r.BuyerReduced.str(), e.buy5);
    EXPECT_EQ(r.BuyerBasic.str(), e.buy23);
    EXPECT_EQ(r.OutputReduced.str(), e.out5);
    EXPECT_EQ(r.OutputBasic.str(), e.out23);
  }
  // The file stands in the program folder, and the log says so.
  EXPECT_TRUE(Has("DPH_NAST.DAT"));
  EXPECT_TRUE(LogHas("DPH_NAST v adresáři programu"));
  // Opened again (another station, a later run): still five.
  CloseVatSettingsFile();
  EXPECT_EQ(Records().size(), 5u);
}

TEST_F(VatSettingsTest, DefaultsOfAnotherHomeCountryHaveNo2005Record) {
  shell::GlobalSettings().KodZemePuvodu_2 = "SK";
  const std::vector<TVatSettingsRecord> rs = Records();
  ASSERT_EQ(rs.size(), 4u);
  for (const TVatSettingsRecord& r : rs) EXPECT_EQ(r.Country.str(), "SK");
}

TEST_F(VatSettingsTest, AFileWithAnyRecordGetsNoDefaults) {
  Prepare({Setting("DE", D(1, 1, 2020), 7, 16)});
  const std::vector<TVatSettingsRecord> rs = Records();
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].Country.str(), "DE");
}

TEST_F(VatSettingsTest, TheDefaultsNameTheirAccountsInTheChart) {
  codelists::OpenChartOfAccounts();
  ASSERT_TRUE(common::IsDoubleEntry());
  Records();
  EXPECT_EQ(common::TrimText(codelists::GetAccountName("343419")),
            std::string("Dan z přidané hodnoty - 19 % - přiznaná na vstupu - běžný měsíc"_kam));
  EXPECT_EQ(common::TrimText(codelists::GetAccountName("343119")),
            std::string("Dan z přidané hodnoty - 19 % - z dovozu - běžný měsíc"_kam));
  codelists::CloseChartOfAccounts();
}

TEST_F(VatSettingsTest, SelectionByDate) {
  // The home country between records of two others: "AT" sorts before
  // and "SK" after "CZ".
  Prepare({Setting("AT", D(1, 1, 1990), 10, 20), Setting("CZ", D(1, 1, 1993), 5, 23),
           Setting("CZ", D(1, 5, 2004), 5, 19), Setting("CZ", D(1, 1, 2013), 15, 21),
           Setting("SK", D(1, 1, 2015), 10, 20)});
  struct TCase {
    common::TDayNumber date;
    bool found;
    double reduced, basic;  // in force afterwards
    common::TDayNumber validFrom;
    bool afterEu;
  };
  const TCase cases[] = {
      {D(1, 5, 2004), true, 5, 19, D(1, 5, 2004), true},    // a valid-from date: its record
      {D(30, 4, 2004), true, 5, 23, D(1, 1, 1993), false},  // one day earlier: the previous one
      {D(15, 6, 2010), true, 5, 19, D(1, 5, 2004), true},
      {D(1, 1, 2013), true, 15, 21, D(1, 1, 2013), true},
      {D(1, 1, 2030), true, 15, 21, D(1, 1, 2013), true},      // later than SK's record: still CZ's last
      {D(31, 12, 1992), false, 15, 21, D(1, 1, 2013), false},  // before the first: rates kept, flag by date
      {0, false, 15, 21, D(1, 1, 2013), false},                // date 0: nothing changes
      {D(2, 5, 2004), true, 5, 19, D(1, 5, 2004), true},
      {0, false, 5, 19, D(1, 5, 2004), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(common::DateToText("dd.mm.rrrr", c.date));
    const int32_t n = SelectVatRatesForDate(c.date);
    EXPECT_EQ(n != 0, c.found);
    if (n != 0) {
      TVatSettingsRecord r{};
      ASSERT_TRUE(recfile::ReadRecordAt(VatSettings().File, reinterpret_cast<uint8_t*>(&r), n));
      EXPECT_EQ(int32_t(r.ValidFrom), c.validFrom);
    }
    EXPECT_EQ(GetReducedVatRate(), c.reduced);
    EXPECT_EQ(GetBasicVatRate(), c.basic);
    EXPECT_EQ(CurrentVatSetting().ValidFrom, c.validFrom);
    EXPECT_EQ(AfterEuAccession(), c.afterEu);
  }
}

TEST_F(VatSettingsTest, TheSelectedRecordSetsTheInstallationAccounts) {
  TVatSettingsRecord a = Setting("CZ", D(1, 1, 2020), 10, 21);
  a.RoundingUnit = 15;
  a.RoundingDirection = 1;
  Prepare({a, Setting("SK", D(1, 1, 2000), 10, 20)});
  ASSERT_NE(SelectVatRatesForDate(D(1, 3, 2021)), 0);
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  EXPECT_EQ(ins.UcDPH_Tuz5in.str(), "343110");
  EXPECT_EQ(ins.SuAuDphTuz23in.str(), "111111");
  EXPECT_EQ(ins.SuAuDphZah5in.str(), "222222");
  EXPECT_EQ(ins.SuAuDphZah23in.str(), "333333");
  EXPECT_EQ(ins.SuAuDphTuz5out.str(), "666666");
  EXPECT_EQ(ins.SuAuDphTuz23out.str(), "777777");
  const TCurrentVatSetting& c = CurrentVatSetting();
  EXPECT_EQ(c.BuyerReduced, "444444");
  EXPECT_EQ(c.BuyerBasic, "555555");
  EXPECT_TRUE(c.RoundingOn);
  EXPECT_EQ(c.RoundingUnit, 15);
  EXPECT_EQ(c.RoundingDirection, 1);
}

TEST_F(VatSettingsTest, TheCurrentPeriodAndADocumentSelectTheirSettings) {
  Prepare({Setting("CZ", D(1, 1, 2013), 15, 21), Setting("CZ", D(1, 1, 2015), 10, 21)});
  common::PeriodSettings.ucetniObdobi = "13-14";  // a closing period: December
  SelectVatRatesForCurrentPeriod();
  EXPECT_EQ(GetReducedVatRate(), 15);
  EXPECT_NE(VatSettings().SettingInUse, 0);
  EXPECT_FALSE(IsVatSettingsFileOpen());
  // A document: the taxable-supply date, the issue date when there is none.
  EXPECT_NE(SelectVatRatesForDocument(0, D(2, 1, 2015)), 0);
  EXPECT_EQ(GetReducedVatRate(), 10);
  SelectVatRatesForDocument(D(31, 12, 2014), D(2, 1, 2015));
  EXPECT_EQ(GetReducedVatRate(), 15);
}

TEST_F(VatSettingsTest, RateTextsAndLabels) {
  Prepare({Setting("CZ", D(1, 1, 2013), 5, 19)});
  SelectVatRatesForDate(D(1, 1, 2013));
  EXPECT_EQ(FormatReducedVatRate(), "05%");
  EXPECT_EQ(FormatBasicVatRate(), "19%");
  EXPECT_EQ(FormatReducedBaseLabel(), std::string("  Základ daně 05% : "_kam));
  EXPECT_EQ(FormatBasicVatLabel(), "          Dph 19% : ");
  EXPECT_EQ(FormatReducedVatLabel().size(), 20u);
  // The calculators and the Alt help of the desk read the same texts.
  ui::TAltHelpSources& alt = ui::AltHelpSources();
  alt.reducedVatRate.Set(FormatReducedVatRate);
  EXPECT_EQ(alt.reducedVatRate(), "05%");
  alt.reducedVatRate.Reset();
}

TEST_F(VatSettingsTest, TheListShowsTheSettingsAndTheFormAddsOne) {
  using namespace platform;
  std::vector<std::string> screens;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  L(KeyF(3));
  // The country is checked against the country list, which a new unit
  // fills with the countries of the European Union when first opened.
  ScriptAnswers({true});
  Keys().Type("SK").Type("01012024");
  Keys().Type("10").Type("20");
  // Through the eight accounts (none given) to the rounding field, whose
  // dialog rounds to halves.
  for (int i = 0; i < 8; ++i) Keys().Key(kKeyEnter);
  ui::DialogState().DialogStartField = 4;
  Keys().Key(kKeySpace).Key(kKeySpace).Key(KeyF(2));
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);
  L(kKeyEsc);
  RunVatSettingsCommand();
  ui::BrowseCommandHook.Reset();
  ASSERT_GE(screens.size(), 1u);
  EXPECT_THAT(screens[0], HasSubstr(" Nastavení DPH "));
  EXPECT_THAT(screens[0], HasSubstr(" ZE   DATUM OD SS% ZS% ZAOKROUHLENÍ VÝPOČTU DANĚ"));
  EXPECT_THAT(screens[0], HasSubstr(" CZ 01.01.1993  5% 23% Na haléře, matematicky."));
  const std::vector<TVatSettingsRecord> rs = Records();
  ASSERT_EQ(rs.size(), 6u) << Screen();
  EXPECT_EQ(rs[5].Country.str(), "SK");
  EXPECT_EQ(int32_t(rs[5].ValidFrom), D(1, 1, 2024));
  EXPECT_EQ(double(rs[5].ReducedRate), 10);
  EXPECT_EQ(double(rs[5].BasicRate), 20);
  EXPECT_EQ(rs[5].RoundingUnit, 15);
  EXPECT_EQ(rs[5].RoundingDirection, 1);
}

// F2 asks for a text and filters the list with a test that lets every
// setting through; F2 again shows the plain list. A typed character opens
// the search by country, whose one field is "Kód země : ".
TEST_F(VatSettingsTest, TheFilterKeepsEverySettingAndTheSearchAsksForTheCountry) {
  using namespace platform;
  Prepare(
      {Setting("CZ", D(1, 5, 2004), 5, 19), Setting("DE", D(1, 1, 2020), 7, 19), Setting("SK", D(1, 1, 2024), 10, 20)});
  OpenVatSettingsFile();
  std::vector<std::string> screens;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  std::string filterDialog, searchDialog;
  L(KeyF(2));
  Keys().Type("SK").Call([&] { filterDialog = Screen(); }).Key(kKeyEnter);
  L(KeyF(2));
  L('D');
  Keys().Type("E").Call([&] { searchDialog = Screen(); }).Key(kKeyEnter);
  L(kKeyEsc);
  BrowseVatSettings(VatSettings().File, false);
  ui::BrowseCommandHook.Reset();
  EXPECT_THAT(filterDialog, HasSubstr(" Vyhledej věty obsahující text : "));
  ASSERT_GE(screens.size(), 3u);
  // screens[1]: the filtered list, before the second F2.
  EXPECT_THAT(screens[1], HasSubstr("F(SK)"));
  for (const char* row : {" CZ 01.05.2004", " DE 01.01.2020", " SK 01.01.2024"})
    EXPECT_THAT(screens[1], HasSubstr(row)) << screens[1];
  EXPECT_THAT(screens[2], ::testing::Not(HasSubstr("F(SK)")));
  EXPECT_THAT(searchDialog, HasSubstr("Kód země : DE"));
  // The search puts the cursor on the country's first setting.
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_THAT(screens[3], HasSubstr("Země :DE"));
  // The form's rates carry their per cent sign.
  EXPECT_THAT(screens[3], HasSubstr(" Snížená:  7%   Základní: 19%")) << screens[3];
}

TEST_F(VatSettingsTest, TheHintLineNamesTheAccountUnderTheCursor) {
  using namespace platform;
  codelists::OpenChartOfAccounts();
  OpenVatSettingsFile();  // the defaults name their accounts in the chart
  std::vector<std::string> hints;
  MessageLineHook.Set([&](std::string_view t) { hints.push_back(common::TrimText(KamenickyToUtf8(t))); });
  // The setting of 01.05.2004 (the fourth row), edited: through the key,
  // the rates and the first account to the second one (343019).
  L(kKeyDown).L(kKeyDown).L(kKeyDown);
  L(KeyF(4));
  ScriptAnswers({true});  // the country list filled when first opened
  for (int i = 0; i < 5; ++i) Keys().Key(kKeyEnter);
  Keys().Key(kKeyEsc);
  L(kKeyEsc);
  L(kKeyEsc);
  BrowseVatSettings(VatSettings().File, false);
  MessageLineHook.Reset();
  EXPECT_THAT(hints, ::testing::Contains("Dan z přidané hodnoty - 19 % - běžný měsíc"));
  codelists::CloseChartOfAccounts();
}

}  // namespace
}  // namespace orb::invoices::test
