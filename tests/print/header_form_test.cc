// The report form file SESTAVA.Fnn: its name from the forms folder, the
// header and foot counts of forms with and without marker lines, the limits
// of 45 lines and 254 characters, and a value that stays on its line.
#include "print/core/header_form.h"

#include <gtest/gtest.h>

#include <string>

#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "records/shell/folders.h"
#include "print_util.h"

namespace orb::print {
namespace {

class HeaderFormFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GeneratorAllocateWork();
    shell::Naming().Folders.InsPathFrm = dir.path();
  }
  void TearDown() override {
    GeneratorFreeWork();
    shell::Naming().Folders.InsPathFrm.clear();
  }
  std::string Write(const std::string& name, const std::string& text) {
    testing::WriteWholeFile(dir.path() + "/" + name, text);
    return dir.path() + "/" + name;
  }
  orb::testing::TTempDir dir;
};

TEST_F(HeaderFormFileTest, FormSevenIsReadFromTheFormsFolder) {
  Write("SESTAVA.F07", "title\r\nseven\r\n!\r\n!\r\n");
  Write("SESTAVA.F70", "title\r\nseventy\r\n!\r\n!\r\n");
  ASSERT_TRUE(ReadReportFormFile(7));
  EXPECT_EQ(FormLineText(1), "seven");
  EXPECT_EQ(ReportForm().FormHeaderLines, 1);
  EXPECT_FALSE(ReadReportFormFile(8));
}

TEST_F(HeaderFormFileTest, MarkerLinesDecideTheHeaderAndTheFoot) {
  struct Case {
    const char* what;
    std::string text;
    int headerLines, footLines;
  } cases[] = {
      {"header and foot", "t\r\nh1\r\nh2\r\nh3\r\n!\r\nf1\r\nf2\r\n!\r\nafter\r\n", 3, 2},
      // Read after the form above, a form without markers keeps nothing of
      // it: every line is the header, there is no foot.
      {"no marker lines", "t\r\nl1\r\nl2\r\n", 2, 0},
      {"one marker: the rest is the foot", "t\r\nh1\r\n!\r\nf1\r\n", 1, 1},
      {"an empty line is a form line", "t\r\n\r\nh2\r\n!\r\n!\r\n", 2, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ReadReportFormPath(Write("F", c.text))) << c.what;
    EXPECT_EQ(ReportForm().FormHeaderLines, c.headerLines) << c.what;
    EXPECT_EQ(ReportFormFooterLines(), c.footLines) << c.what;
  }
}

TEST_F(HeaderFormFileTest, AFormKeepsFortyFiveLinesOf254Characters) {
  std::string text = "title\r\n" + std::string(300, 'x') + "\r\n";
  for (int i = 2; i <= 50; ++i) text += "L" + std::to_string(i) + "\r\n";
  ASSERT_TRUE(ReadReportFormPath(Write("F", text)));
  EXPECT_EQ(ReportForm().FormHeaderLines, kFormLines);
  EXPECT_EQ(FormLineText(1), std::string(254, 'x'));
  EXPECT_EQ(FormLineText(45), "L45");
}

TEST_F(HeaderFormFileTest, AValueNeverRunsPastTheEndOfItsLine) {
  ASSERT_TRUE(ReadReportFormPath(Write("F", "t\r\n" + std::string(244, ' ') + "@NADPIS\r\nnext\r\n")));
  SetFormVariable("NADPIS", std::string(50, 'N'));
  EXPECT_EQ(FormLineText(1), std::string(244, ' ') + std::string(10, 'N'));
  EXPECT_EQ(FormLineText(2), "next");
}

TEST_F(HeaderFormFileTest, TheFormsTagsReachTheReportAndAValuesCaretIsData) {
  ASSERT_TRUE(ReadReportFormPath(Write("F", "t\r\n^28@NADPIS^29 ^18\r\nStrana @ST\r\n!\r\n!\r\n")));
  ReportHeaderVariables("A^B    ", "", "", "", "", "");
  ReportOutput().ReportFileName = dir.path() + "/R.LST";
  ASSERT_FALSE(OpenReportOutput(EmptyProcedure));
  WriteReportFormHeader();
  CloseReportOutput();
  EXPECT_EQ(testing::ReadWholeFile(dir.path() + "/R.LST"), "^28A^^B    ^29 ^18\r\nStrana   1\r\n");
  ResetReportOutput();
}

}  // namespace
}  // namespace orb::print
