// The country list: the stored image, its keys and lookups, the EU fill
// through menu command 417 on the headless screen ("Ne" preselected, number
// A or B by the working date, a second fill that stays at 25 rows) and the
// import of CIS_ZEME.TXT.
#include <fstream>

#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/core/currencies.h"
#include "codelists/currencies/currencies_init.h"
#include "partners/screens/countries_list.h"
#include "partners/screens/partners_init.h"
#include "partners_fixture.h"
#include "platform/console.h"
#include "ui/kit/kit_menu.h"
#include "platform/keys.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "ui/entry/message_boxes.h"

namespace orb::partners::test {
namespace {

// The module entries, the file sets and the working date outlive a single test, so they are set up
// afresh before each test and put back after it. The questions asked through OpenAnswering collect
// in warningQuestions, which starts empty because every test gets its own fixture object.
class CountriesTest : public TPartnersTest {
 protected:
  void SetUp() override {
    TPartnersTest::SetUp();
    shell::ClearModuleEntries();
    shell::ResetFileSets();
    codelists::InitCurrencyModule();
    InitPartners();
  }
  void TearDown() override {
    shell::ClearModuleEntries();
    shell::ResetFileSets();
    codelists::CloseCurrencies();
    // The EU fill chooses its country numbers by the working date, so a date left set here would
    // change what a later test reads.
    common::SetWorkingDate(0);
    TPartnersTest::TearDown();
  }
  // The list opened with every question answered.
  void OpenAnswering(bool yes) {
    // The hook stays in place after the opening, so a later FillEuCountries in the same test is
    // also answered and counted.
    WarningQuestionHook.Set([this, yes](std::string_view t) {
      warningQuestions.push_back(PlainMessageText(t));
      return yes;
    });
    OpenCountryFile();
  }
  std::vector<TCountryRecord> ByCode() { return InKeyOrder<TCountryRecord>(CountryFile().File, 1); }
  // The result points into rows and is valid only while that vector lives unchanged. The
  // comparison is exact, so the code must be given in upper case as it is stored; an absent code
  // gives nullptr.
  const TCountryRecord* Find(const std::vector<TCountryRecord>& rows, std::string_view code) {
    for (const auto& r : rows)
      if (r.Kod.view() == code) return &r;
    return nullptr;
  }
  std::vector<std::string> warningQuestions;
};

TEST_F(CountriesTest, ANormalisedRecordIsStoredAsTheLayoutSays) {
  TCountryRecord r{};
  r.Cislo = "4";
  r.Nazev1 = "Německo"_kam;
  r.Mena = "eur";
  r.Kod = "de";
  r.Eu = 1;
  r.Limit = 100000.0;
  r.Nazev2 = "GERMANY";
  NormalizeCountryRecord(r);
  // Each text field takes its capacity plus one byte: the number at 5 with 3 characters ends where
  // the name begins at 9, and the name's 30 characters lead on to 40. In the 6-byte real the
  // exponent byte 0x91 less 129 is 16, and the mantissa bytes 0x43 0x50 stand for 1.52587890625;
  // times 65536 that is 100000.
  const std::string expected =
      Image(kCountryRecordLength, {
                                      {5, Text("004", 3)},
                                      {9, Text(Pad("Německo"_kam, 30), 30)},
                                      {40, Text("EUR", 3)},
                                      {44, Text("DE", 2)},
                                      {47, std::string(1, '\x01')},
                                      {48, std::string("\x91\x00\x00\x00\x50\x43", 6)},  // 100000 as a 6-byte real
                                      {54, Text(Pad("GERMANY", 30), 30)},
                                  });
  EXPECT_EQ(Differences(Bytes(r), expected), std::vector<size_t>{});
  // An empty record gets the code "0 " when normalised, yet its key in order 1 is still empty.
  TCountryRecord none{};
  NormalizeCountryRecord(none);
  EXPECT_EQ(none.Kod.str(), "0 ");
  std::string key;
  BuildCountryKey(key, reinterpret_cast<const uint8_t*>(&none), 1);
  EXPECT_TRUE(key.empty());
}

TEST_F(CountriesTest, Command417AsksWithNoPreselectedAndFillsTheMemberStates) {
  common::SetWorkingDate(common::DMYToDate(30, 6, 2005));
  ui::InstallMessageHooks();
  std::vector<std::string> asked;
  // The hook records the text and then shows the real dialog, so the queued keys decide the answer
  // and the preselected button is truly tested.
  WarningQuestionHook.Set([&asked](std::string_view t) {
    asked.push_back(PlainMessageText(t));
    return ui::AskYesNoWarning(t);
  });
  // Enter takes the preselected answer: "Ne", and the list stays empty.
  L(platform::kKeyEnter);
  L(platform::kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(417));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_THAT(asked[0], HasSubstr("Program provede automatické doplnění nebo opravu záznamů zemí Evropské unie."));
  EXPECT_THAT(asked[0], HasSubstr("Pokračovat v akci?"));
  // The command must leave neither the country file nor the currency list open behind it.
  EXPECT_FALSE(IsCountryFileOpen());
  EXPECT_FALSE(codelists::IsCurrencyListOpen());
  // The next opening asks again; "Ano" is one step to the left.
  L(platform::kKeyLeft);
  L(platform::kKeyEnter);
  L(platform::kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(417));
  EXPECT_EQ(asked.size(), 2u);
  // No more keys are queued for a dialog, so from here the hook answers by itself.
  WarningQuestionHook.Set([](std::string_view) { return true; });
  OpenCountryFile();
  const std::vector<TCountryRecord> rows = ByCode();
  ASSERT_EQ(rows.size(), size_t(kEuCountryRows));
  const TCountryRecord* de = Find(rows, "DE");
  ASSERT_NE(de, nullptr);
  EXPECT_EQ(de->Cislo.str(), "276");
  EXPECT_EQ(de->Eu, 1);
  EXPECT_EQ(Find(rows, "SK")->Nazev1.str(), Pad("Slovenská republika"_kam, 30));
  EXPECT_EQ(Find(rows, "PL")->Mena.str(), "PLN");
  // The lookup takes the code in lower case and returns 25 characters, although the stored name
  // has 30. An unknown code or number gives blanks of the full width, not an empty string.
  EXPECT_EQ(GetCountryName("cz"), Pad("Česká republika"_kam, 25));
  EXPECT_EQ(GetCountryCodeByNumber("616"), "PL");
  EXPECT_EQ(GetCountryName("US"), std::string(25, ' '));
  EXPECT_EQ(GetCountryCodeByNumber("840"), "  ");
}

TEST_F(CountriesTest, ASecondFillRewritesTheRowsWithTheNumbersOfItsDate) {
  common::SetWorkingDate(common::DMYToDate(30, 6, 2005));
  OpenAnswering(true);
  // Eu stays 0 here, so this row must survive the second fill unchanged and stay out of order 2.
  TCountryRecord other{};
  other.Kod = "US";
  other.Cislo = "840";
  other.Nazev1 = "USA";
  NormalizeCountryRecord(other);
  AddTo(CountryFile().File, other);
  // One day later the other set of numbers applies: Germany had 276 on 30 June 2005 and gets 004
  // from 1 July.
  common::SetWorkingDate(common::DMYToDate(1, 7, 2005));
  FillEuCountries(CountryFile().File);
  const std::vector<TCountryRecord> rows = ByCode();
  EXPECT_EQ(rows.size(), size_t(kEuCountryRows) + 1);
  EXPECT_EQ(Find(rows, "DE")->Cislo.str(), "004");
  EXPECT_EQ(Find(rows, "US")->Cislo.str(), "840");
  // The EU order lists only members.
  EXPECT_EQ(InKeyOrder<TCountryRecord>(CountryFile().File, 2).size(), size_t(kEuCountryRows));
  // One question came from the opening, the other from the direct fill.
  EXPECT_EQ(warningQuestions.size(), 2u);
}

TEST_F(CountriesTest, TheTextImportChangesOnlyNameAndNumberOfAKnownCode) {
  common::SetWorkingDate(common::DMYToDate(1, 7, 2005));
  OpenAnswering(true);
  const std::string path = shell::NativePath(shell::GetIntrastatFolder() + "CIS_ZEME.TXT");
  {
    // The inner block closes the stream, so the text is on disk before the import reads it.
    std::ofstream out(path, std::ios::binary);
    // The three lines are a known code, an unknown code in lower case with a name over 30
    // characters, and a blank line that must add no row.
    out << "203|CZ|Cesko\r\n"
        << "999|xx|Zeme s velmi dlouhym nazvem, ktery se nevejde\r\n"
        << "\r\n";
  }
  ImportCountriesTxt(CountryFile().File);
  const std::vector<TCountryRecord> rows = ByCode();
  ASSERT_EQ(rows.size(), size_t(kEuCountryRows) + 1);
  const TCountryRecord* cz = Find(rows, "CZ");
  EXPECT_EQ(cz->Nazev1.str(), Pad("Cesko", 30));
  EXPECT_EQ(cz->Cislo.str(), "203");
  // The file has no column for these fields, so they must still hold what the fill stored.
  EXPECT_EQ(cz->Nazev2.str(), Pad("CZECH REPUBLIC", 30));
  EXPECT_EQ(cz->Mena.str(), "CZK");
  EXPECT_EQ(cz->Eu, 1);
  EXPECT_EQ(cz->Limit.ToDouble(), 35000);
  const TCountryRecord* xx = Find(rows, "XX");
  ASSERT_NE(xx, nullptr);
  EXPECT_EQ(xx->Nazev1.str(), "Zeme s velmi dlouhym nazvem, k");
  EXPECT_EQ(xx->Eu, 0);
  // A code outside the range is skipped.
  EXPECT_FALSE(ImportCountryLine("111|YY|Y", "A", "X"));
  EXPECT_TRUE(ImportCountryLine("112|AB|Ab", "A", "X"));
  // The 25 members, XX and AB make 27; the refused YY added nothing.
  EXPECT_EQ(ByCode().size(), size_t(kEuCountryRows) + 2);
}

TEST_F(CountriesTest, MarkingCountsOnTheFrameAsTheSuppliersDo) {
  OpenAnswering(true);
  recfile::TRecordFile* f = CountryFile().File;
  std::vector<std::pair<std::string, bool>> shown;
  THookScope<void(recfile::TRecordFile*, const std::string&, bool)> frame(
      codelists::BrowseFrameInfoHook,
      [&shown](recfile::TRecordFile*, const std::string& t, bool on) { shown.emplace_back(KamenickyToUtf8(t), on); });
  int window = 0;
  // The address of a local makes BrowseWindow non-null without opening a browse. It is cleared
  // again below, before the local goes out of scope.
  f->BrowseWindow = &window;
  f->AfterMark(true);
  f->AfterMark(true);
  f->AfterMark(false);
  f->AfterMark(false);
  f->BrowseWindow = nullptr;
  // The count carries over from call to call: 1, 2, 1, 0. The noun changes its ending with the
  // number, and the flag turns false only when nothing is left marked.
  const std::vector<std::pair<std::string, bool>> expected = {{" Vybráno : 1    věta", true},
                                                              {" Vybráno : 2    věty", true},
                                                              {" Vybráno : 1    věta", true},
                                                              {" Vybráno : 0    vět ", false}};
  EXPECT_EQ(shown, expected);
}

TEST_F(CountriesTest, TheSortMenuKeepsABlankRowBetweenTheCodeAndTheOtherOrders) {
  OpenAnswering(true);
  std::vector<std::string> menus;
  // The screen is captured before each menu key is read, so the last entry shows the menu as it
  // stood when its final key was taken.
  ui::SetMenuKeyReader([this, &menus] {
    menus.push_back(Screen());
    return platform::ReadKeyWord();
  });
  L(platform::KeyF(7));
  L(platform::kKeyDown);  // from the preselected EU order to the number
  L(platform::kKeyEnter);
  L(platform::kKeyEsc);
  BrowseCountries(CountryFile().File, false);
  // The reader refers to the local menus, so it must be removed before the test ends.
  ui::SetMenuKeyReader({});
  ASSERT_FALSE(menus.empty());
  std::vector<std::string> rows;
  std::string row;
  for (char c : menus.back()) {
    if (c == '\n') {
      rows.push_back(row);
      row.clear();
    } else {
      row += c;
    }
  }
  auto rowOf = [&rows](std::string_view text) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].find(text) != std::string::npos) return int(i);
    return -1;
  };
  const int eu = rowOf("2. Kód - pouze země EU");
  ASSERT_GE(eu, 0);
  // Order 1 stands directly above order 2, while order 3 is two rows below it, which leaves
  // exactly one row between them.
  EXPECT_EQ(rowOf("1. Kód - všechny země"), eu - 1);
  EXPECT_EQ(rowOf("3. Číslo země"), eu + 2);
  EXPECT_EQ(rowOf("4. Název země"), eu + 3);
  // A single Down from order 2 reached order 3, so the cursor steps over the blank row.
  EXPECT_EQ(CountryFile().File->CurrentKey, 3);
}

}  // namespace
}  // namespace orb::partners::test
