// The helpers beside the linking-record fields: the first letter of a type
// in upper case, the period label of the journal and the account cards, the
// processing protocol's stop box and page header, and the fourteen periods
// of a fiscal year.
#include "ledger/core/link_fields.h"

#include "link_fixture.h"
#include "common/report_hooks.h"

namespace orb::ledger::test {
namespace {

// Collects what the protocol helpers print by pointing both report hooks, plain lines and title
// lines, at one vector, which therefore keeps them in the order written. The other tests call
// functions that return or fill a value and do not look at the vector.
class LinkFieldsTest : public TLinkTest {
 protected:
  void SetUp() override {
    TLinkTest::SetUp();
    common::ResetReportHooks();
    common::WriteReportLineHook.Set([this](std::string_view t) { lines.emplace_back(t); });
    common::WriteReportTitleLineHook.Set([this](std::string_view t) { lines.emplace_back(t); });
  }
  void TearDown() override {
    // The hooks hold a pointer to this test object, so they have to be cleared before it is
    // destroyed.
    common::ResetReportHooks();
    TLinkTest::TearDown();
  }
  std::vector<std::string> lines;
};

TEST_F(LinkFieldsTest, TheFirstLetterOfATypeInUpperCase) {
  // A Kamenický letter is a single byte, so [0] takes the whole of Č or Ř; in UTF-8 it would be
  // half a letter. A sign such as + comes back unchanged.
  const std::pair<std::string, char> cases[] = {
      {"nm+", 'N'}, {"Bx", 'B'}, {"+a", '+'}, {std::string("čas"_kam), "Č"_kam[0]}, {std::string("ř"_kam), "Ř"_kam[0]}};
  for (auto& [text, letter] : cases) EXPECT_EQ(UpcaseFirstLetter(text), letter) << text;
}

TEST_F(LinkFieldsTest, ThePeriodLabelNamesTheYearOrTheYearsOfTheFile) {
  SetPeriod("05-24");
  EXPECT_EQ(FormatPeriodLabel(lfYear), "roku 24");
  EXPECT_EQ(FormatPeriodLabel(lfAllYears), "víceleté"_kam);
  EXPECT_EQ(FormatPeriodLabel(lfPeriod), "05-24");
  EXPECT_EQ(FormatPeriodLabel(lfSaldoCorrections), "05-24");
}

TEST_F(LinkFieldsTest, TheProtocolTellsWhyTheProcessingStopped) {
  WriteProcessingStopped(std::string("Nelze setřídit spojovací soubor !"_kam));
  EXPECT_EQ(lines,
            (std::vector<std::string>{"", "[!]                      [!]",
                                      std::string("[!] Zpracování zastaveno [!]"_kam), "[!]                      [!]",
                                      std::string("=== důvod : Nelze setřídit spojovací soubor !"_kam)}));
  // Drops the stop box, so that the searches below see only the page header.
  lines.clear();
  SetPeriod("05-24");
  PrintProcessingProtocolHeader();
  std::string all;
  for (auto& l : lines) all += l + "\n";
  EXPECT_NE(all.find("Období [05-24]"_kam), std::string::npos) << all;
  EXPECT_NE(all.find("Protokol o průběhu zpracování"_kam), std::string::npos) << all;
}

TEST_F(LinkFieldsTest, AFiscalYearHasTwelveMonthsAndTwoClosingPeriods) {
  SetPeriod("05-24");
  TPeriodTable table;
  // Filled with 0xFF first, so that the zero flags checked below must have been written by
  // ListPeriodsForMerge and are not left over from a cleared table.
  std::memset(static_cast<void*>(table.data()), 0xFF, sizeof table);
  ListPeriodsForMerge(table);
  const char* expected[] = {"01-24", "02-24", "03-24", "04-24", "05-24", "06-24", "07-24",
                            "08-24", "09-24", "10-24", "11-24", "12-24", "13-24", "14-24"};
  for (int i = 0; i < kFiscalYearPeriods; ++i) {
    EXPECT_EQ(table[size_t(i)].Period.str(), expected[i]) << i;
    EXPECT_EQ(table[size_t(i)].Selected, 0);
    EXPECT_EQ(table[size_t(i)].KeptOutOfSelectAll, 0);
  }
  // Positions count from 1, while the table is indexed from 0: "01-24" is table[0] and is found at
  // 1.
  EXPECT_EQ(FindPeriodInList(table, "01-24"), 1);
  EXPECT_EQ(FindPeriodInList(table, "13-24"), 13);
  EXPECT_EQ(FindPeriodInList(table, "14-24"), 14);
}

}  // namespace
}  // namespace orb::ledger::test
