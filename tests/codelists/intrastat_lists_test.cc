// The Intrastat units and regions: the stored records and their name
// lookups, the text imports of CIS_MERJ.TXT and CIS_NUTS.TXT (word
// splitting, range, known codes kept, a second run adding nothing), the
// unattended import from the work-file folder in the Windows code page, and
// the field check on a closed list.
#include "codelists/intrastat_lists.h"

#include <filesystem>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "dimension_lists_fixture.h"
#include "shell/startup/folders.h"
#include "shell/startup/paths.h"
#include "common/document_services.h"

namespace orb::codelists::test {
namespace {

class IntrastatListsTest : public TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    OpenIntrastatUnits();
    OpenRegionList();
  }
  // Some tests close a list themselves, so both closing calls must also accept a list that is
  // already closed. The flag and the log hook outlive a test body and are put back here, or they
  // would carry over into the next test.
  void TearDown() override {
    CloseIntrastatUnits();
    CloseRegionList();
    UnattendedCodeListImport = false;
    ProgramLogHook.Reset();
    TCodeListTest::TearDown();
  }
  // A text file of the folder (a program folder name such as "!_INTRAS\").
  void WriteText(const std::string& folder, const std::string& name, const std::string& bytes) {
    // The folder arrives in the program's own notation and has to be turned into a native path
    // before the standard library can create it. Binary mode keeps the \r\n line ends and the
    // Windows-1250 bytes exactly as given.
    const std::string native = shell::NativePath(folder);
    std::filesystem::create_directories(native);
    std::ofstream(native + "/" + name, std::ios::binary) << bytes;
  }
  // Index 1 is the order by code, so the tests can expect records at fixed positions whatever the
  // order of the lines in the imported text.
  std::vector<TIntrastatUnitRecord> Units() { return InKeyOrder<TIntrastatUnitRecord>(IntrastatUnitList().File, 1); }
  std::vector<TRegionRecord> Regions() { return InKeyOrder<TRegionRecord>(RegionList().File, 1); }
};

TEST_F(IntrastatListsTest, RecordsRowsAndTheNameLookups) {
  TIntrastatUnitRecord u{};
  u.Kod = "KG";
  u.Nazev = "kilogram";
  NormalizeIntrastatUnitRecord(u);
  EXPECT_EQ(u.Kod.str(), "KG ");
  EXPECT_EQ(u.Nazev.str(), Pad("kilogram", 50));
  EXPECT_EQ(FormatIntrastatUnitRow(u, 1), " KG   " + Pad("kilogram", 50));
  EXPECT_EQ(FormatIntrastatUnitRow(u, 2), " " + Pad("kilogram", 50) + "  KG ");
  EXPECT_EQ(IntrastatUnitHeading(1), std::string(" KÓD  "_kam) + Pad("POPIS", 50));
  EXPECT_EQ(IntrastatUnitHeading(2), Pad(" POPIS", 52) + std::string("KÓD "_kam));
  // "5" and "05" are one region code.
  for (std::string_view code : {"5", "05", " 5"}) {
    TRegionRecord r{};
    r.Kod = code;
    NormalizeRegionRecord(r);
    // The leading zero goes and the digit moves right, so all three spellings give the same key
    // and cannot become separate records.
    EXPECT_EQ(r.Kod.str(), " 5") << code;
  }
  AddTo(IntrastatUnitList().File, u);
  EXPECT_EQ(GetIntrastatUnitName("KG"), Pad("kilogram", 50));
  EXPECT_EQ(GetIntrastatUnitName("KGX"), "???" + std::string(47, ' '));
  CloseIntrastatUnits();
  // KG is still stored, but the lookup does not open a closed list and answers as for an unknown
  // code.
  EXPECT_EQ(GetIntrastatUnitName("KG"), "???" + std::string(47, ' '));
  EXPECT_EQ(GetRegionName("7"), "???" + std::string(37, ' '));
}

// A run of bars counts as one separator and bars at the start are skipped, so an empty column
// cannot be expressed: "|KGM|kilogram|x|" has KGM as word 1. A word beyond the last one is empty.
TEST_F(IntrastatListsTest, WordsSplitAtRunsOfBars) {
  struct {
    std::string_view line;
    std::string first, second;
  } cases[] = {
      {"KGM|kilogram|", "KGM", "kilogram"},
      {"KGM||kilogram|", "KGM", "kilogram"},
      {"|KGM|kilogram|x|", "KGM", "kilogram"},
      {"LTR|", "LTR", ""},
      {"|", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodeListWord(c.line, 1), c.first) << c.line;
    EXPECT_EQ(CodeListWord(c.line, 2), c.second) << c.line;
  }
}

TEST_F(IntrastatListsTest, TheUnitsImportAddsNewCodesReplacesNamesAndKeepsTheRest) {
  TIntrastatUnitRecord known{};
  // The text file has no column for this field; the 7 shows later that replacing a record changes
  // its name and leaves the other fields alone.
  known.Reserved = 7;
  known.Kod = "LTR";
  known.Nazev = "stary nazev";
  NormalizeIntrastatUnitRecord(known);
  AddTo(IntrastatUnitList().File, known);
  WriteText(shell::GetIntrastatFolder(), "CIS_MERJ.TXT",
            "KOD|POPIS\r\n"
            "KGM|kilogram\r\n"
            "|NAR||kus|navic\r\n"
            "LTR\r\n"
            "abc|male pismo\r\n"
            "\r\n"
            "1AB|cislice\r\n");
  ImportIntrastatUnitsTxt(IntrastatUnitList().File);
  std::vector<TIntrastatUnitRecord> got = Units();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].Kod.str(), "KGM");
  EXPECT_EQ(got[0].Nazev.str(), Pad("kilogram", 50));
  EXPECT_EQ(got[1].Kod.str(), "KOD");  // a header line is a line like any other
  EXPECT_EQ(got[2].Kod.str(), "LTR");
  // The line "LTR" has no second word, so the old name is replaced by blanks, not kept.
  EXPECT_EQ(got[2].Nazev.str(), std::string(50, ' '));
  EXPECT_EQ(got[2].Reserved, 7);
  EXPECT_EQ(got[3].Kod.str(), "NAR");
  EXPECT_EQ(got[3].Nazev.str(), Pad("kus", 50));
  // Of the seven lines KOD, KGM and NAR are new, LTR is known, and "abc", the empty line and "1AB"
  // are left out: 3 + 1 + 3.
  EXPECT_EQ(LastCodeListImportCounts().added, 3);
  EXPECT_EQ(LastCodeListImportCounts().replaced, 1);
  // Lower case lies above "ZZZ", a digit below "AAA", the empty line too.
  EXPECT_EQ(LastCodeListImportCounts().skipped, 3);
  ImportIntrastatUnitsTxt(IntrastatUnitList().File);
  EXPECT_EQ(Units().size(), 4u);
  EXPECT_EQ(LastCodeListImportCounts().added, 0);
  // A known code counts as replaced even when its name is the same, so the second run reports all
  // four.
  EXPECT_EQ(LastCodeListImportCounts().replaced, 4);
}

TEST_F(IntrastatListsTest, RegionsAreStoredRightAlignedSoAShortCodeImportsOnce) {
  WriteText(shell::GetIntrastatFolder(), "CIS_NUTS.TXT", "05|Kraj pet\r\n19|Kraj devatenact\r\nAB|pismena\r\n");
  ImportRegionsTxt(RegionList().File);
  // The second run has to turn "05" into " 5" before looking for it; a search for the code as
  // written would miss the stored record and add another.
  ImportRegionsTxt(RegionList().File);
  std::vector<TRegionRecord> got = Regions();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].Kod.str(), " 5");
  EXPECT_EQ(got[0].Nazev.str(), Pad("Kraj pet", 40));
  EXPECT_EQ(got[1].Kod.str(), "19");
  EXPECT_EQ(GetRegionName("05"), Pad("Kraj pet", 40));
  EXPECT_EQ(GetRegionName("5"), Pad("Kraj pet", 40));
  // The row shows 30 characters of the name, although the record holds 40.
  EXPECT_EQ(FormatRegionRow(got[1], 1), " 19  " + Pad("Kraj devatenact", 30));
}

TEST_F(IntrastatListsTest, AMissingTextFileIsReportedAndTheListStaysAsItWas) {
  std::vector<std::string> reported;
  // The hook stands in for the error dialog and collects what would be shown. The title comes in
  // the Kamenický code page and is converted so that it can be compared with the UTF-8 literals
  // below.
  common::SmallDialogSources().reportFileError.Set([&](std::string_view title, std::string_view path, int) {
    reported.push_back(KamenickyToUtf8(title) + " " + std::string(path));
    return true;
  });
  ImportRegionsTxt(RegionList().File);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_THAT(reported[0], HasSubstr("Výstup sestav"));
  EXPECT_THAT(reported[0], HasSubstr("CIS_NUTS.TXT"));
  EXPECT_TRUE(Regions().empty());
  common::SmallDialogSources().reportFileError.Reset();
}

TEST_F(IntrastatListsTest, TheUnattendedImportReadsTheWorkFolderInWindows1250AndChecksTheShape) {
  // Any attempt to ask for exchange settings fails the test, since nobody would be there to
  // answer.
  exchange::DbfExchangeDialogHook.Set([](exchange::TDbfExchangeSettings&) {
    ADD_FAILURE() << "no dialog in the unattended mode";
    return false;
  });
  std::vector<std::string> logged;
  ProgramLogHook.Set([&](std::string_view t) { logged.push_back(KamenickyToUtf8(t)); });
  // "čtvereční metr" in Windows-1250.
  WriteText(shell::GetTempFolder(), "CIS_MERJ.TXT",
            "MTK|\xE8tvere\xE8n\xED metr\r\nKG|kratky kod\r\nABC|" + std::string(51, 'x') + "\r\n");
  WriteText(shell::GetTempFolder(), "CIS_NUTS.TXT", "19|Zl\xEDnsk\xFD\r\nX1|spatny\r\n");
  // The import is started with both lists closed and has to open and close them itself; they are
  // opened again below only to read the result.
  CloseIntrastatUnits();
  CloseRegionList();
  ImportIntrastatCodeListsUnattended();
  EXPECT_FALSE(UnattendedCodeListImport);
  EXPECT_FALSE(IsIntrastatUnitListOpen());
  OpenIntrastatUnits();
  OpenRegionList();
  std::vector<TIntrastatUnitRecord> units = Units();
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0].Kod.str(), "MTK");
  // The stored name equals the _kam literal, so the Windows-1250 bytes of the file were converted
  // on the way in.
  EXPECT_EQ(units[0].Nazev.str(), Pad("čtvereční metr"_kam, 50));
  std::vector<TRegionRecord> regions = Regions();
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_EQ(regions[0].Nazev.str(), Pad("Zlínský"_kam, 40));
  ASSERT_EQ(logged.size(), 2u);
  // MTK is added; KG is left out because its code has two characters instead of three, and ABC
  // because its name of 51 characters exceeds the field of 50. Among the regions X1 is left out as
  // it is not a number.
  EXPECT_EQ(logged[0], "CIS_MERJ.TXT: přidáno 1, přepsáno 0, vynecháno 2");
  EXPECT_EQ(logged[1], "CIS_NUTS.TXT: přidáno 1, přepsáno 0, vynecháno 1");
}

TEST_F(IntrastatListsTest, TheFieldCheckOfAClosedListOpensItAndClosesItAgain) {
  TIntrastatUnitRecord u{};
  u.Kod = "KGM";
  u.Nazev = "kilogram";
  NormalizeIntrastatUnitRecord(u);
  AddTo(IntrastatUnitList().File, u);
  CloseIntrastatUnits();
  ui::TEntryField field = Typed("KGM");
  uint8_t code = 0;
  std::string message;
  EXPECT_TRUE(ValidateIntrastatUnitCode(field, code, message)) << message;
  EXPECT_FALSE(IsIntrastatUnitListOpen());
  // The list's own state and the record file are checked separately: the file must be released
  // too, not merely marked as closed.
  EXPECT_TRUE(!recfile::IsRecordFileAllocated(IntrastatUnitList().File));
}

TEST_F(IntrastatListsTest, TheRegionsCommandBrowsesByNameAndTheOrderMenuSwitchesToCodes) {
  using namespace platform;
  // The codes are added as 19 and then 5, so Jihocesky on the first screen does not depend on the
  // order of adding.
  for (auto [code, name] : {std::pair{"19", "Zlinsky"}, std::pair{"5", "Jihocesky"}}) {
    TRegionRecord r{};
    r.Kod = code;
    r.Nazev = name;
    NormalizeRegionRecord(r);
    AddTo(RegionList().File, r);
  }
  CloseRegionList();
  std::vector<std::string> screens;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  // The keys are prepared before the command starts, because it returns only when the browse ends:
  // F7 opens the order menu, Up and Enter pick the order by code, and Esc leaves the list.
  L(KeyF(7));
  Keys().Key(kKeyUp).Key(kKeyEnter);  // "1. Kód kraje"
  L(kKeyEsc);
  RunRegionListCommand();
  EXPECT_FALSE(IsRegionListOpen());
  ASSERT_GE(screens.size(), 2u);
  EXPECT_THAT(screens[0], HasSubstr(" Kraje "));
  EXPECT_THAT(screens[0], HasSubstr(" POPIS                          KÓD"));
  EXPECT_THAT(screens[0], HasSubstr(" Jihocesky                        5"));
  EXPECT_THAT(screens[0], HasSubstr("Kód   :"));  // the form below the list
  // After the switch the columns change places as well, with the code now in front of the name.
  EXPECT_THAT(screens[1], HasSubstr(" KÓD POPIS"));
  EXPECT_THAT(screens[1], HasSubstr(" 19  Zlinsky"));
}

}  // namespace
}  // namespace orb::codelists::test
