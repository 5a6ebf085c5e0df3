/*
 * Records what the page header code writes through its report hooks and compares lines, control
 * codes and their order. Firm, program, page number, file name and clock also come from hooks with
 * fixed answers, so the header text is known to the character. Some tests print a header and look
 * at out_, others call BuildPageHeader and check the five lines directly. The code under test
 * remembers the width and parts of the last header, so the order of calls matters, and the fixture
 * resets that memory for each test.
 */
#include "common/page_header.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/report_hooks.h"
#include "common/shell_values.h"

namespace orb::common {
namespace {

// The report output as a list of what was written, in order.
class PageHeader : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPageHeaderState();
    ResetReportHooks();
    ResetShellValueHooks();
    ResetDateTextSettings();
    // The prefix tells which hook a text came through: T: for title lines, L: for ordinary ones, a
    // caret and number for control codes.
    WriteReportTitleLineHook.Set([this](std::string_view t) { out_.push_back("T:" + std::string(t)); });
    WriteReportLineHook.Set([this](std::string_view t) { out_.push_back("L:" + std::string(t)); });
    SetCondenseCodeHook.Set([this](bool on) { out_.push_back(on ? "^18" : "^19"); });
    WriteReportCode16Hook.Set([this] { out_.push_back("^16"); });
    WriteReportCode17Hook.Set([this] { out_.push_back("^17"); });
    ReportPageNumberHook.Set([] { return uint16_t(7); });
    // Only the file name without its folders appears in the header.
    CurrentReportNameHook.Set([] { return std::string("C:\\ORB\\LST\\SESTAVA.TXT"); });
    // Stray blanks at both ends: the header trims the two parts and joins them with one blank,
    // which gives name_.
    FirmNameLinesHook.Set([] {
      return TFirmNameLines{std::string("  Zemědělské družstvo   "_kam), std::string("Horní Dolní "_kam)};
    });
    ProgramTitleTextHook.Set([] { return std::string("Orbanex 17.00"); });
    SystemClockHook.Set([] { return TClockReading{2024, 3, 15, 9, 5, 30}; });
    SetWorkingDate(DMYToDate(15, 3, 2024));
  }
  void TearDown() override {
    // The hooks hold a pointer to this fixture, so they have to go before it does.
    ResetReportHooks();
    ResetShellValueHooks();
    SystemClockHook.Reset();
    InitDates();
    ResetPageHeaderState();
  }
  void UseSeparator(uint8_t type) {
    SeparatorTypeSettingHook.Set([type] { return type; });
  }
  std::vector<std::string> out_;
  const std::string name_ = std::string("Zemědělské družstvo Horní Dolní"_kam);  // 31 characters
};

std::string B(size_t n) { return std::string(n, ' '); }

TEST_F(PageHeader, BorderedHeaderAtWidth80) {
  UseSeparator(2);
  PrintPageHeaderNarrow("SEZNAM FAKTUR", "", "k 31.03.2024");
  const std::string dashes(80, '-');
  // Each line adds up to 80: the first is 2 + 31 + 13 + 19 + 15. The title starts after 33
  // characters, which is (79 - 13) / 2, and here that is right behind the firm name.
  const std::vector<std::string> want = {
      "^19",
      "^17",
      "T:" + dashes,
      "T:- " + name_ + "SEZNAM FAKTUR" + B(19) + "Strana :    7 -",
      "T:- 15.03.2024" + B(52) + "Orbanex 17.00  -",
      "T:- 09:05 hod" + B(22) + "k 31.03.2024" + B(20) + "SESTAVA.TXT" + B(3) + "-",
      "T:" + dashes,
  };
  // Stops the test on a wrong count, since the loop indexes out_ by the size of want.
  ASSERT_EQ(out_.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(out_[i], want[i]) << i;
    // True for texts that begin with T:, so the control codes are left out; 82 is the prefix and
    // 80 columns.
    if (out_[i].rfind("T:", 0) == 0) {
      EXPECT_EQ(out_[i].size(), 82u) << i;
    }
  }
}

TEST_F(PageHeader, LineDrawingSeparatorHasNoSideBorders) {
  UseSeparator(5);
  std::string lines[5];
  BuildPageHeader("SEZNAM FAKTUR", "", "", 80, lines);
  const std::string rule(80, char(196));
  EXPECT_EQ(lines[0], rule);
  EXPECT_EQ(lines[4], rule);
  // Without borders the name starts two columns earlier, but the title keeps its column, hence the
  // two blanks between them.
  EXPECT_EQ(lines[1], name_ + B(2) + "SEZNAM FAKTUR" + B(21) + "Strana :    7");
  EXPECT_EQ(lines[2], "15.03.2024" + B(56) + "Orbanex 17.00" + B(1));
  EXPECT_EQ(lines[3], "09:05 hod" + B(58) + "SESTAVA.TXT" + B(2));
}

TEST_F(PageHeader, CentredTitleOverwritesThePageNumber) {
  UseSeparator(2);
  std::string lines[5];
  BuildPageHeader(std::string(60, 'X'), "", "", 80, lines);
  // The 60 characters start after 9 and leave 11, so they cover the end of the firm name and the
  // first four letters of the page label.
  EXPECT_EQ(lines[1], "- " + name_.substr(0, 7) + std::string(60, 'X') + "na :    7 -");
  // A title wider than the line is cut at both ends.
  BuildPageHeader(std::string(100, 'Y'), "", "", 80, lines);
  EXPECT_EQ(lines[1], std::string(80, 'Y'));
}

TEST_F(PageHeader, SeparatorCharacters) {
  const struct {
    int type;
    char ch;
    bool lineDrawing;
  } cases[] = {{1, '*', false},      {2, '-', false},      {3, '=', false},       {4, '#', false},
               {5, char(196), true}, {6, char(205), true}, {0, char(240), false}, {7, char(240), false}};
  // Types 0 and 7 lie outside 1 to 6 and get the fallback character, which does not count as line
  // drawing.
  for (const auto& c : cases) {
    EXPECT_EQ(SeparatorCharOfType(uint8_t(c.type)), c.ch) << c.type;
    UseSeparator(uint8_t(c.type));
    EXPECT_EQ(SeparatorChar(), c.ch);
    EXPECT_EQ(IsLineDrawingSeparator(), c.lineDrawing) << c.type;
  }
}

// Widths on both sides of each step: up to 80, up to 96, up to 132 and beyond. Width 0 writes no
// code at all.
TEST_F(PageHeader, PitchByWidth) {
  const struct {
    int width;
    std::vector<std::string> codes;
  } cases[] = {
      {0, {}},
      {1, {"^19", "^17"}},
      {80, {"^19", "^17"}},
      {81, {"^19", "^16"}},
      {96, {"^19", "^16"}},
      {97, {"^17", "^18"}},
      {132, {"^17", "^18"}},
      {133, {"^16", "^18"}},
  };
  for (const auto& c : cases) {
    out_.clear();
    SetPrintPitch(c.width);
    EXPECT_EQ(out_, c.codes) << c.width;
  }
}

TEST_F(PageHeader, SeparatorLineIsAsWideAsTheLastHeader) {
  PrintSeparatorLine('=');
  EXPECT_EQ(out_.back(), "L:");  // no header printed yet
  // Emptied so that the indexes below count from the first code of the wide header.
  out_.clear();
  PrintPageHeaderWide("", "", "");
  EXPECT_EQ(out_[0], "^17");
  EXPECT_EQ(out_[1], "^18");
  EXPECT_EQ(out_[2].size(), 2u + 132);
  PrintSeparatorLine('=');
  EXPECT_EQ(out_.back(), "L:" + std::string(132, '='));
  PrintPageHeaderMedium("", "", "");
  PrintSeparatorLine(char(196));
  EXPECT_EQ(out_.back(), "L:" + std::string(96, char(196)));
  PrintPageHeader("", "", "", 200);  // at most 160
  PrintSeparatorLine('-');
  EXPECT_EQ(out_.back(), "L:" + std::string(160, '-'));
}

// A header built right after another of the same parts takes the lines
// remembered of that one: each step of a list's pages must give the lines
// a header of its parts gives when built after a different one (the
// page number, a first title over it, the minute, a second that does not
// show, the firm, the separator, the width).
TEST_F(PageHeader, AHeaderOfTheLastOnesPartsGivesTheLinesOfAFreshOne) {
  uint16_t page = 7;
  std::string title1 = "DENIK";
  int width = 80;
  int minute = 5, second = 30;
  std::string firm = "Druzstvo";
  // These hooks read the local variables by reference, so a step changes the next header just by
  // assigning to them.
  ReportPageNumberHook.Set([&] { return page; });
  SystemClockHook.Set([&] { return TClockReading{2024, 3, 15, 9, minute, second}; });
  FirmNameLinesHook.Set([&] { return TFirmNameLines{firm, ""}; });
  UseSeparator(2);
  struct TStep {
    const char* what;
    std::function<void()> change;
  };
  // The changes add up: a step keeps what the earlier ones set, so the last header has the long
  // title, the new firm and width 132 together.
  const std::vector<TStep> steps = {
      {"the first page", [] {}},
      {"the next page", [&] { page = 8; }},
      {"a page number of four places", [&] { page = 1234; }},
      {"a first title over the page number", [&] { title1 = std::string(74, 'T'); }},
      {"the next page under that title", [&] { page = 1235; }},
      {"the next minute", [&] { minute = 6; }},
      {"a second that does not show", [&] { second = 59; }},
      {"another firm", [&] { firm = "Obchod"; }},
      {"the line-drawing separator", [&] { UseSeparator(5); }},
      {"a wide header", [&] { width = 132; }},
      {"the next page of it", [&] { page = 1236; }},
  };
  for (const TStep& step : steps) {
    step.change();
    std::string remembered[5], fresh[5], other[5];
    BuildPageHeader(title1, "MESIC", "", width, remembered);
    // The second of two equal calls is the one that can use the remembered lines; its result
    // replaces that of the first.
    BuildPageHeader(title1, "MESIC", "", width, remembered);
    // Pushes the remembered header out. Without this call the next one could also take remembered
    // lines, and the comparison would prove nothing.
    BuildPageHeader("JINA SESTAVA", "", "", 40, other);
    BuildPageHeader(title1, "MESIC", "", width, fresh);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(remembered[i], fresh[i]) << step.what << ", line " << i;
  }
  std::string lines[5];
  BuildPageHeader(title1, "MESIC", "", width, lines);
  // Equal lines would also result if the changes never reached the header, so the new minute and
  // the new firm are looked for by name.
  EXPECT_NE(lines[3].find("09:06 hod"), std::string::npos) << lines[3];
  EXPECT_NE(lines[1].find("Obchod"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace orb::common
