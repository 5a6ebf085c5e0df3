// Statement methods, their files and the ledger levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "print/core/statement_errors.h"
#include "print/core/statement_methods.h"
#include "records/shell/folders.h"

namespace orb::print {
namespace {

// Gives each test an empty forms folder of its own and points the global folder settings at it, so
// files written by one test cannot reach another.
class StatementMethodsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes running side by side apart;
    // anything left under the same name is removed first.
    dir_ = std::filesystem::temp_directory_path() / ("orb_methods_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // This copy ends in a slash so a file name can be appended directly; the global setting gets
    // the path without it.
    folder_ = dir_.string() + "/";
    shell::Naming().Folders.InsPathFrm = dir_.string();
  }
  void TearDown() override {
    shell::Naming().Folders = {};
    std::filesystem::remove_all(dir_);
  }
  std::vector<std::string> Lines(const std::string& file) {
    // Binary mode keeps the CR of each CRLF, and the loop then strips one CR per line, so the
    // comparisons see bare text.
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  std::filesystem::path dir_;
  std::string folder_;
};

TEST_F(StatementMethodsTest, BuiltInMethodsByKind) {
  TMethodTable m;
  MethodsForStatement(skKalkulace, "", m);
  EXPECT_EQ(m[0], "ZuMdDal");
  EXPECT_EQ(m[4], "");
  MethodsForStatement(skRozbory, "", m);
  EXPECT_EQ(m[12], "(Zust-RZust)/1000");
  EXPECT_EQ(m[15], "(PsrMD-PsrDal)/1000+(PsMD-PsDal)/1000");
  EXPECT_EQ(m[18], "");
  MethodsForStatement(skSetup, "", m);
  // The table still held the skRozbory methods before this call, so the loop also proves that old
  // entries are cleared.
  for (const std::string& t : m) EXPECT_EQ(t, "");
}

TEST_F(StatementMethodsTest, MissingFileIsCreatedAndReadBackTheSame) {
  TMethodTable m;
  MethodsForStatement(skVykazy, "metody.met", m);
  // The name was passed in lower case, but the file is looked for in upper case.
  std::vector<std::string> lines = Lines(folder_ + "METODY.MET");
  // Two header lines plus two for each of 20 methods make 42. Method n stands at index 2n and its
  // remark at 2n+1, so method 20 is at 40 and 41.
  ASSERT_EQ(lines.size(), 42u);
  EXPECT_EQ(lines[0], "[Metody]");
  EXPECT_EQ(KamenickyToUtf8(lines[1]), ";     D=Definice rozšířených metod pro VYKAZY+ROZBORY v tisících ...");
  EXPECT_EQ(lines[2], "1=PsrMD/1000");
  EXPECT_EQ(KamenickyToUtf8(lines[3]), ";     Metoda1=> roční počáteční stav MD");
  EXPECT_EQ(lines[40], "20=");
  EXPECT_EQ(lines[41], ";     Metoda20=>");
  EXPECT_EQ(m[8], "ZuMD/1000");

  // Edited, read again: the file's methods and unchanged content.
  std::vector<std::string> edited = lines;
  edited[2] = "1=MoMD";
  {
    // The inner block closes the stream, so the edited text is on disk before it is read again.
    std::ofstream out(folder_ + "METODY.MET", std::ios::binary);
    for (const std::string& l : edited) out << l << "\r\n";
  }
  TMethodTable again;
  MethodsForStatement(skVykazy, "METODY.MET", again);
  EXPECT_EQ(again[0], "MoMD");
  EXPECT_EQ(again[1], "PsrDal/1000");
  // An existing file is read but not rewritten, even though method 1 now differs from the built-in
  // one.
  EXPECT_EQ(Lines(folder_ + "METODY.MET"), edited);
}

TEST_F(StatementMethodsTest, CalculationFileHeader) {
  TMethodTable m;
  MethodsForStatement(skKalkulace, "KALK.MET", m);
  std::vector<std::string> lines = Lines(folder_ + "KALK.MET");
  ASSERT_EQ(lines.size(), 42u);
  EXPECT_EQ(KamenickyToUtf8(lines[1]), ";     D=Definice rozšířených metod pro KALKULACE v jednotkách ...");
  // Index 9 is 2*4+1, the remark of method 4.
  EXPECT_EQ(KamenickyToUtf8(lines[9]), ";     Metoda4=> zůstatek DAL");
}

TEST_F(StatementMethodsTest, MethodsFileStaysInTheFormsFolder) {
  TMethodTable m;
  MethodsForStatement(skVykazy, "../OUT.MET", m);
  // The directory part of the name is dropped: the file must appear inside the forms folder and
  // not one level up.
  EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "OUT.MET"));
  EXPECT_TRUE(std::filesystem::exists(folder_ + "OUT.MET"));
}

TEST_F(StatementMethodsTest, LevelKeyLengthsAndParts) {
  // The index is the level, so the 19 entries cover levels 0 to 18.
  const int expected[] = {0, 0, 5, 9, 4, 4, 4, 5, 9, 13, 9, 13, 10, 14, 2, 6, 1, 28, 0};
  for (int level = 0; level <= 18; ++level) EXPECT_EQ(LevelKeyLength(level), expected[level]) << level;
  // Level 3 takes 9 characters, "12 4 6 89", and turns the blanks into zeros. Level 13 does the
  // same without padding a short text to its 14 characters, while level 2 leaves the blanks alone.
  EXPECT_EQ(LevelKeyPart(3, "12 4 6 89XYZ"), "120406089");
  EXPECT_EQ(LevelKeyPart(13, "1 3"), "103");
  EXPECT_EQ(LevelKeyPart(2, "1 3 5 7"), "1 3 5");
  EXPECT_EQ(LevelKeyPart(14, "AB CD"), "AB");
}

TEST_F(StatementMethodsTest, AccountTextSplitting) {
  // Items are trimmed and the empty one between two commas disappears. "$14" stays with its
  // account, but a "$" without a number is cut off.
  EXPECT_EQ(SplitAccountText(" 311..315 , -391,,601$14 ,343$"),
            (std::vector<std::string>{"311..315", "-391", "601$14", "343"}));
  std::string rest;
  // The result tells three cases apart: the number after "$", 0 for a "$" without a number, and -1
  // when there is no "$" at all.
  EXPECT_EQ(LeadingMethod("$5 311,312", &rest), 5);
  EXPECT_EQ(rest, "311,312");
  EXPECT_EQ(LeadingMethod("$ 311", &rest), 0);
  EXPECT_EQ(LeadingMethod("311", &rest), -1);
  // An empty method gets no line but keeps its number, so "B" is listed as 3.
  std::vector<std::string> protocol = MethodsProtocolLines({"A", "", "B"});
  EXPECT_EQ(protocol, (std::vector<std::string>{"METODY", " 1 = A", " 3 = B", ""}));
}

TEST(StatementErrorsTest, ColumnParts) {
  std::string row = "#A 343, 311..315 #B -391 #C =A+B";
  EXPECT_EQ(ColumnPart(row, 1), "343, 311..315");
  EXPECT_EQ(ColumnPart(row, 4), "");
  // Column C is the sum =A+B, so its account text is the texts of A and B joined, with a comma at
  // both ends.
  EXPECT_EQ(ColumnAccountText(row, 3), ",343, 311..315,-391,");
  std::string name, value;
  SplitDirective("  @popis = 3 ; comment", name, value);
  EXPECT_EQ(name, "@POPIS");
  EXPECT_EQ(value, "3");
  EXPECT_EQ(StatementKindTitle(skKalkulace), " Kalkulace ");
  EXPECT_EQ(StatementKindTitle(9), "???");
}

}  // namespace
}  // namespace orb::print
