// Print conditions: the screen layout of the adders, the number picture,
// TextInRange with the Czech sort key, the remembered values and the
// printed list of conditions.
#include "print/screens/report_cond_screen.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "print/core/report_gen.h"
#include "print_util.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"

#include <filesystem>
#include "platform/file.h"
#include "print/report_folders.h"

namespace orb::print {
namespace {

using testing::PrintFixture;
using testing::ReadWholeFile;
using testing::WriteWholeFile;

// Checks the print conditions by calling the adders, which put prompts and fields on the
// conditions screen and tie them to the caller's variables. The fixture stores an empty screen and
// makes a definition for source 5, number 1. Tests then read the screen's field list, save and
// reload the variables through the values file, or write the conditions as a list and copy it into
// a report. Number pictures and text ranges are tested without the fixture.
class ConditionsTest : public PrintFixture {
 protected:
  // The base class has already set the report folders without a suffix, so the later call with
  // "07" must follow it; file names such as GS_07.TMP depend on that.
  void SetUp() override {
    PrintFixture::SetUp();
    StoreConditionsScreen();
    ResetReportGenerator();
    ::orb::print::testing::UseReportFolders(dir.path(), "07");
    ReportGen().CurrentDefinition = NewReportDefinition(5, 1);
  }
  void TearDown() override {
    DisposeConditionsScreen();
    FreeReportGenerator();
    ResetReportGenHooks();
    ::orb::print::testing::ResetReportFolders();
    PrintFixture::TearDown();
  }
  struct TPlace {
    std::string prompt;
    int promptRow, promptColumn, fieldColumn;
  };
  // The walk ends at the null link or after the screen's last field, whichever comes first, so a
  // list closed into a ring would not loop forever.
  std::vector<TPlace> Places() {
    std::vector<TPlace> out;
    ui::TEntryScreen& s = ConditionsScreen();
    for (ui::TEntryField* f = s.first; f; f = f->next) {
      out.push_back({f->prompt, f->promptRow, f->promptColumn, f->fieldColumn});
      if (f == s.last) break;
    }
    return out;
  }
};

// Columns follow from widths: the first prompt has 15 + 20 + 6 = 41 characters from column 1, a
// blank follows, and the field starts at 43. Its 10 characters and a blank put " do : " at 54, and
// that field at 54 + 6 + 1 = 61.
TEST_F(ConditionsTest, EachAdderPlacesItsPromptsAndFields) {
  std::string t1, t2, p1, p2;
  char c1 = 'A', c2 = 'Z';
  int32_t d1 = 0, d2 = 0;
  bool flag = false;
  const std::string label20(std::string_view("Dvacet znaků popisku"_kam));
  ASSERT_EQ(label20.size(), 20u);
  AddTextRangeCondition(label20, t1, t2, 10);
  AddCharRangeCondition("Znak", c1, c2);
  AddPeriodRangeCondition(p1, p2);
  AddDateRangeCondition("Datum", d1, d2);
  AddChoiceCondition("Jen otevřené"_kam, flag);
  const std::vector<TPlace> p = Places();
  ASSERT_EQ(p.size(), 9u);
  EXPECT_EQ(p[0].prompt, std::string(15, ' ') + label20 + " od : ");
  struct Want {
    int row, promptColumn, fieldColumn;
  } want[] = {{2, 1, 43},  {2, 54, 61}, {4, 1, 43},  {4, 45, 52}, {6, 1, 43},
              {6, 49, 56}, {8, 1, 43},  {8, 54, 61}, {10, 1, 38}};
  for (size_t i = 0; i < p.size(); ++i) {
    EXPECT_EQ(p[i].promptRow, want[i].row) << i;
    EXPECT_EQ(p[i].promptColumn, want[i].promptColumn) << i;
    EXPECT_EQ(p[i].fieldColumn, want[i].fieldColumn) << i;
  }
  EXPECT_EQ(p[1].prompt, " do : ");
  EXPECT_EQ(p[4].prompt, std::string(28, ' ') + std::string("Období "_kam) + " od : ");
  EXPECT_EQ(p[8].prompt, std::string(23, ' ') + std::string("Jen otevřené"_kam) + ":");
  // Short labels are padded on the left to 35 characters, but a longer one may use up to 40 before
  // it is cut.
  EXPECT_EQ(ConditionPrompt(std::string(45, 'x')), std::string(40, 'x') + " od : ");
}

TEST(NumberPicture, TheDecimalPointIsAlwaysAPoint) {
  EXPECT_EQ(NormaliseNumberPicture("999.999,99"), "999,999.99");
  EXPECT_EQ(NormaliseNumberPicture("999,999.99"), "999,999.99");
  EXPECT_EQ(NormaliseNumberPicture("9.999.999,99"), "9,999,999.99");
  EXPECT_EQ(NormaliseNumberPicture("999999"), "999999");
}

// CH counts as one letter, so CHATA lies outside C to D, where a plain byte comparison would put
// it inside. The answers are the letters A and N, not a bool.
TEST(TextInRangeTest, InclusiveWithTheCzechSortKey) {
  struct Case {
    std::string from, value, to, answer;
  } cases[] = {
      {"H", "CHATA", "I", "A"},  // CH is the letter after H
      {"C", "CHATA", "D", "N"},
      {"HZ", "CH", "I", "A"},
      {"ABC", "ABC", "ABC", "A"},  // both bounds inside
      {"ABC", "ABD", "ABC", "N"},
      {"C", std::string("Čaj"_kam), "D", "A"},
      {std::string("Č"_kam), "Cukr", "D", "N"},
      {"a", "B", "c", "A"},  // letter case does not count
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextInRange(c.from, c.value, c.to), c.answer) << c.from << " " << c.value << " " << c.to;
}

TEST_F(ConditionsTest, ValuesRoundTripThroughTheDefinitionsFile) {
  // The blanks of the key become zeros in the file name: " 5" gives 05 and "  1" gives 001.
  ReportGen().CurrentDefinition.Key = " 5  1";
  EXPECT_EQ(platform::NativeFileName(ConditionValuesFileName()), dir.path() + "/GS/GS_05001.T07");
  std::string from = "Hora", to = "Chata";
  uint8_t b1 = 3, b2 = 250;
  AddTextRangeCondition("Název"_kam, from, to, 10);
  AddByteRangeCondition("Počet"_kam, b1, b2, "999");
  SaveConditionValues();
  // Values are padded to their field width, here 10 for the texts and 3 for the picture "999".
  EXPECT_EQ(ReadWholeFile(platform::NativeFileName(ConditionValuesFileName())),
            "Hora      \r\nChata     \r\n3  \r\n250\r\n");
  from = to = "";
  b1 = b2 = 0;
  LoadConditionValues();
  EXPECT_EQ(from.substr(0, 4), "Hora");
  EXPECT_EQ(to.substr(0, 5), "Chata");
  EXPECT_EQ(b1, 3);
  EXPECT_EQ(b2, 250);
  // A line whose length no longer matches its field is ignored.
  WriteWholeFile(platform::NativeFileName(ConditionValuesFileName()), "Les\r\nMost      \r\n9\r\n");
  // "Les" has 3 characters against 10 and "9" has 1 against 3, so both variables keep these
  // values. The skipped line still uses up its place: "Most" goes to the second field.
  from = "widest";
  b1 = 0;
  LoadConditionValues();
  EXPECT_EQ(from, "widest");
  EXPECT_EQ(to.substr(0, 4), "Most");
  EXPECT_EQ(b1, 0);
}

TEST_F(ConditionsTest, ThePrintedListStartsWithItsHeadingAndGivesALinePerCondition) {
  EXPECT_EQ(platform::NativeFileName(ConditionsListFileName()), dir.path() + "/GS_07.TMP");
  std::string from = "A^B", to = "Z";
  bool flag = true;
  // A caret in the data is doubled, as a single one starts a tag such as ^28.
  AddTextRangeCondition("Název"_kam, from, to, 5);
  AddChoiceCondition("Jen otevřené"_kam, flag);
  WriteConditionsList();
  const std::string text = ReadWholeFile(platform::NativeFileName(ConditionsListFileName()));
  const std::string expected = std::string("^28*** Podmínky výpisu:^29\r\n"_kam) +
                               std::string("Název od : [^28A^^B^29] do : [^28Z^29] \r\n"_kam) +
                               std::string("Jen otevřené: [^28"_kam) + ui::CheckBoxText(true) + "^29] \r\n";
  EXPECT_EQ(text, expected);
  // Copied into a report, the tags stay tags and the data caret stays one.
  ReportOutput().ReportFileName = Path("R.TXT");
  ASSERT_FALSE(OpenReportOutput(EmptyProcedure));
  CopyConditionsListIntoReport();
  CloseReportOutput();
  EXPECT_EQ(ReadWholeFile(Path("R.TXT")), expected);
  EXPECT_FALSE(std::filesystem::exists(ConditionsListFileName()));
}

}  // namespace
}  // namespace orb::print
