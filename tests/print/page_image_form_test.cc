// The page-image form loader: parts into areas A and C, the ten texts, the
// bounds of the buffers and the marker search.
#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "print/core/page_image_form.h"
#include "print_util.h"
#include "records/shell/folders.h"

namespace orb::print {
namespace {

using testing::WriteWholeFile;

// The loader and the marker search both work on the shared FormBuffers, so each test starts with
// newly filled blocks and writes its form into the temporary forms folder.
class PageImageFormTest : public testing::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    shell::Naming().Folders.InsPathFrm = dir.path();
    // Freeing before allocating drops anything an earlier test left. The field counter is set to 0
    // separately, since the marker test checks its exact value.
    FreeFormBuffers();
    AllocFormBuffers();
    FormBuffers().fieldCounter = 0;
  }
  void TearDown() override {
    FreeFormBuffers();
    shell::Naming().Folders.InsPathFrm.clear();
    PrintFixture::TearDown();
  }
  // Title, the six parts (lines per part), the skipped line and the texts.
  static std::string Form(const std::vector<int>& partLines, const std::vector<std::string>& texts) {
    // Each part ends with a "!" line, so a part of 0 lines is a lone "!". The line to be skipped
    // follows only when all six parts are given, which lets a test end the file early.
    std::string s = "; comment\r\nTITLE\r\n";
    for (size_t p = 0; p < partLines.size(); ++p) {
      for (int i = 0; i < partLines[p]; ++i) s += "P" + std::to_string(p + 1) + "L" + std::to_string(i + 1) + "\r\n";
      s += "!\r\n";
    }
    if (partLines.size() == 6) s += "skipped\r\n";
    for (const std::string& t : texts) s += t + "\r\n";
    return s;
  }
  // Nine quoted texts with something behind the closing quote, which the loader must ignore; the
  // tenth is left to the caller to try the limits.
  static std::vector<std::string> Texts(const std::string& last = "'J'") {
    std::vector<std::string> t;
    for (int i = 0; i < 9; ++i) t.push_back("'T" + std::to_string(i) + "' rest");
    t.push_back(last);
    return t;
  }
  static std::string Slot(const std::vector<uint8_t>& area, int line) {
    return std::string(area.begin() + line * kPageImageLineWidth, area.begin() + (line + 1) * kPageImageLineWidth);
  }
  // The text must not be longer than a line: the unsigned subtraction would wrap round to a huge
  // count.
  static std::string Padded(const std::string& s) { return s + std::string(kPageImageLineWidth - s.size(), ' '); }
};

TEST_F(PageImageFormTest, AllocatesTheSixBlocksWithTheirFill) {
  const TFormBuffers& b = FormBuffers();
  EXPECT_EQ(b.areaA, std::vector<uint8_t>(11900, ' '));
  EXPECT_EQ(b.areaB, std::vector<uint8_t>(11900, ' '));
  EXPECT_EQ(b.areaC, std::vector<uint8_t>(11900, ' '));
  EXPECT_EQ(b.table1, std::vector<uint8_t>(51183, 0));
  EXPECT_EQ(b.table2, std::vector<uint8_t>(4158, 0));
  EXPECT_EQ(b.texts, std::vector<uint8_t>(231, 0));
  FreeFormBuffers();
  EXPECT_TRUE(FormBuffers().areaA.empty());
}

TEST_F(PageImageFormTest, LoadsPartsIntoAreasAAndCAndTheTexts) {
  WriteWholeFile(Path("PRN_FAKT.F01"), Form({2, 1, 3, 1, 0, 2}, Texts()));
  ASSERT_TRUE(LoadFormDefinitionChecked("PRN_FAKT.F01"));
  const TFormBuffers& b = FormBuffers();
  // The ends are running line counts within an area: 2, 2+1=3 and 3+3=6 in area A, then from the
  // start again in area C with 1, 1+0=1 and 1+2=3.
  EXPECT_EQ(b.partEnds, (std::array<uint8_t, 6>{2, 3, 6, 1, 1, 3}));
  EXPECT_EQ(Slot(b.areaA, 0), Padded("P1L1"));
  EXPECT_EQ(Slot(b.areaA, 2), Padded("P2L1"));
  EXPECT_EQ(Slot(b.areaA, 5), Padded("P3L3"));
  EXPECT_EQ(Slot(b.areaA, 6), Padded(""));
  EXPECT_EQ(Slot(b.areaC, 0), Padded("P4L1"));
  // The empty fifth part takes no slot, so the second line of part six stands at 1+0+1=2.
  EXPECT_EQ(Slot(b.areaC, 2), Padded("P6L2"));
  EXPECT_EQ(PageImageText(0), "T0");
  EXPECT_EQ(PageImageText(9), "J");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PageImageFormTest, ThreePartsAndNothingElseLeaveZeroEndsAndFailOnTheTexts) {
  WriteWholeFile(Path("A.F01"), Form({1, 1, 1}, {}));
  EXPECT_FALSE(LoadFormDefinitionChecked("A.F01"));
  // A failed load does not undo its work: the three parts read stay in area A, and the ends never
  // reached stay 0.
  EXPECT_EQ(FormBuffers().partEnds, (std::array<uint8_t, 6>{1, 2, 3, 0, 0, 0}));
  EXPECT_EQ(Slot(FormBuffers().areaA, 2), Padded("P3L1"));
}

TEST_F(PageImageFormTest, RejectsWhatDoesNotFitWithTheLineNumber) {
  // Title 1, 6 lines and 6 "!" in the image, the skipped line 14, texts from 15.
  const std::string tail(" Použijte raději formulář z distribuční diskety"_kam);
  struct Case {
    std::vector<int> parts;
    std::string lastText;
    bool loads;
    std::string line;
  } cases[] = {
      {{1, 1, 1, 1, 1, 1}, "'" + std::string(20, 'x') + "'", true, ""},
      {{1, 1, 1, 1, 1, 1}, "'" + std::string(21, 'x') + "'", false, "[24]"},
      {{1, 1, 1, 1, 1, 1}, "no quote", false, "[24]"},
      {{1, 1, 1, 1, 1, 1}, "'open", false, "[24]"},
      {{85, 0, 0, 0, 0, 85}, "'J'", true, ""},
      {{40, 40, 6, 0, 0, 0}, "'J'", false, "[89]"},
      {{0, 0, 0, 0, 0, 86}, "'J'", false, "[92]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastText + " " + std::to_string(c.parts[0]));
    // The warnings of the previous case must go, as each case checks their exact number.
    warnings.clear();
    WriteWholeFile(Path("B.F01"), Form(c.parts, Texts(c.lastText)));
    EXPECT_EQ(LoadFormDefinitionChecked("B.F01"), c.loads);
    if (c.loads) {
      EXPECT_TRUE(warnings.empty());
    } else {
      ASSERT_EQ(warnings.size(), 2u);
      EXPECT_EQ(warnings[0],
                std::string(" Chyba formuláře "_kam) + "B.F01" + std::string(" řádek : "_kam) + c.line + " ");
      EXPECT_EQ(warnings[1], tail);
    }
  }
}

TEST_F(PageImageFormTest, MissingFileIsReported) {
  EXPECT_FALSE(LoadFormDefinitionChecked("NONE.F01"));
  EXPECT_EQ(fileErrors.size(), 1u);
}

TEST_F(PageImageFormTest, MarkersAreFoundBlankedAndCountedInAreaAOnly) {
  std::vector<uint8_t>& a = FormBuffers().areaA;
  const std::string m = "@CISLO_DOKL";
  std::copy(m.begin(), m.end(), a.begin() + 281);
  FormBuffers().areaC[9] = '@';
  FormBuffers().areaC[10] = 'X';
  // The result counts from 1, so offset 281 gives 282. Only "@CISLO" is blanked and "_DOKL" stays,
  // so a marker is found even when more text follows it directly.
  EXPECT_EQ(LoadFormBuffers("CISLO"), 282);
  EXPECT_EQ(std::string(a.begin() + 281, a.begin() + 292), "      _DOKL");
  // The blanked marker can't be found twice, and a failed search leaves the counter at 1.
  EXPECT_EQ(LoadFormBuffers("CISLO"), -1);
  EXPECT_EQ(FormBuffers().fieldCounter, 1);
  // This search runs over area C, also answers from 1, and leaves the field counter alone.
  EXPECT_EQ(LoadFormDefinition("X"), 10);
  EXPECT_EQ(FormBuffers().areaC[9], ' ');
  EXPECT_EQ(LoadFormDefinition("X"), -1);
  EXPECT_EQ(FormBuffers().fieldCounter, 1);
}

}  // namespace
}  // namespace orb::print
