// The material groups and the units of measure: the stored records and
// their keys, the account and Intrastat code normalising, the name lookups
// on open and closed lists, the frame texts, and SK_MATSK.DBF and
// SK_MEJED.DBF read by python3-dbfread and imported back.
#include "codelists/core/material_groups.h"
#include "codelists/core/units.h"

#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "dimension_lists_fixture.h"
#include "common/count_text.h"

namespace orb::codelists::test {
namespace {

// Checks two small stock lists side by side, the material groups and the units, since they share
// their fixture and most of their behaviour. Group and Unit build normalised records, which are
// stored in the open lists and then read back through lookups, row texts, marking and a DBF round
// trip. The lists differ in what a lookup gives on a closed list and in the count text drawn when
// records are marked, and the tests pin down both.
TMaterialGroupRecord Group(std::string_view number, std::string_view name, std::string_view account) {
  TMaterialGroupRecord r{};
  r.CisMaSku = number;
  r.NazMaSku = name;
  r.SuAu = account;
  NormalizeMaterialGroupRecord(r);
  return r;
}

TUnitRecord Unit(std::string_view number, std::string_view name, std::string_view code) {
  TUnitRecord r{};
  r.CisMerJed = number;
  r.NazMerJed = name;
  r.ICisMerJed = code;
  NormalizeUnitRecord(r);
  return r;
}

class StockListsTest : public TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    OpenMaterialGroups();
    OpenUnitList();
  }
  // Some tests close a list themselves, so both close functions have to accept a list that is
  // already closed.
  void TearDown() override {
    CloseMaterialGroups();
    CloseUnitList();
    TCodeListTest::TearDown();
  }
};

TEST_F(StockListsTest, MaterialGroupsNormaliseTheirAccountAndListIt) {
  // Accounts are filled with zeros on the right up to six characters, "501" becoming "501000",
  // while the group number is aligned to the right.
  const TMaterialGroupRecord r = Group("5", "Material", "501");
  EXPECT_EQ(r.CisMaSku.str(), " 5");
  EXPECT_EQ(r.SuAu.str(), "501000");
  EXPECT_EQ(FormatMaterialGroupListLine(r, 1), "      5  " + Pad("Material", 30) + "  501000");
  EXPECT_EQ(FormatMaterialGroupListLine(r, 2), "  " + Pad("Material", 30) + "      5  501000");
  std::string key;
  BuildMaterialGroupKey(key, reinterpret_cast<const uint8_t*>(&r), 1);
  EXPECT_EQ(key, " 5");
  // The Czech noun changes with the count: one form for 1, another for 3 and a third for 7.
  EXPECT_EQ(MaterialGroupMarkFrameText(1), std::string(" Vybráno : 1    věta"_kam));
  EXPECT_EQ(MaterialGroupMarkFrameText(3), std::string(" Vybráno : 3    věty"_kam));
  EXPECT_EQ(MaterialGroupMarkFrameText(7), std::string(" Vybráno : 7    vět "_kam));
  AddTo(MaterialGroupList().File, r);
  EXPECT_EQ(GetMaterialGroupName("5"), Pad("Material", 30));
  EXPECT_EQ(GetMaterialGroupName("6"), std::string(30, ' '));
  CloseMaterialGroups();
  EXPECT_EQ(GetMaterialGroupName("5"), std::string(30, ' '));
}

TEST_F(StockListsTest, UnitsWithoutAnIntrastatCodeHoldZzz) {
  // Blanks and zeros of different lengths all count as no code; a real code such as "KGM" is kept.
  for (std::string_view code : {"", "   ", "000", "0"}) EXPECT_EQ(Unit("1", "kus", code).ICisMerJed.str(), "ZZZ");
  EXPECT_EQ(Unit("1", "kus", "KGM").ICisMerJed.str(), "KGM");
  const TUnitRecord r = Unit("3", "kg", "KGM");
  EXPECT_EQ(FormatUnitListLine(r, 1), "   3  kg        ");
  EXPECT_EQ(FormatUnitListLine(r, 2), "  kg           3");
  EXPECT_EQ(common::BracketedCountText(3), "[3]");
  AddTo(UnitList().File, r);
  EXPECT_EQ(GetUnitName("3"), Pad("kg", 10));
  EXPECT_EQ(GetUnitName("4"), std::string(10, ' '));
  CloseUnitList();
  // Ten question marks tell a closed unit list from a missing unit, which gives ten blanks. The
  // material groups give blanks in both cases.
  EXPECT_EQ(GetUnitName("3"), "??????????");
}

// Marking in a shown list draws the list's own count text on its frame.
TEST_F(StockListsTest, MarkingDrawsEachListsOwnCountText) {
  std::vector<std::string> texts;
  BrowseFrameInfoHook.Set([&](recfile::TRecordFile*, const std::string& t, bool) { texts.push_back(t); });
  int window = 0;
  for (recfile::TRecordFile* f : {MaterialGroupList().File, UnitList().File}) {
    // Any non-null pointer serves as the shown browse here. It points to a local, so it is set
    // back to null before the test ends.
    f->BrowseWindow = &window;  // a browse is shown; the hook draws nothing
    f->AfterMark(true);
    f->AfterMark(true);
    f->AfterMark(false);
    f->BrowseWindow = nullptr;
  }
  // The hook holds a reference to the local texts and must not outlive it.
  BrowseFrameInfoHook.Reset();
  const std::string one(" Vybráno : 1    věta"_kam), two(" Vybráno : 2    věty"_kam);
  // Two marks and one unmark give the counts 1, 2, 1 for each list: a worded text for groups and a
  // bracketed number for units.
  EXPECT_EQ(texts, (std::vector<std::string>{one, two, one, "[1]", "[2]", "[1]"}));
}

TEST_F(StockListsTest, SkMatskAndSkMejedComeBack) {
  AddTo(MaterialGroupList().File, Group("5", "Material", "501"));
  AddTo(MaterialGroupList().File, Group("12", "Zboží"_kam, "504100"));
  ExportMaterialGroupDbf(MaterialGroupList().File);
  const std::string groups = DbfDump(dir / "SK_MATSK.DBF");
  EXPECT_THAT(groups, HasSubstr("F CISMASKU N 2 0\nF NAZMASKU C 30 0\nF SUAU C 6 0\n"));
  // The file holds the normalised account, 501000, not the 501 that was given.
  EXPECT_THAT(groups, HasSubstr("R 0 CISMASKU 5\nR 0 NAZMASKU Material\nR 0 SUAU 501000\n"));
  // The last argument is the stem of the list's own record files, SK_MASKU, which is not the name
  // of the DBF.
  ExpectRoundTrip<TMaterialGroupRecord>(MaterialGroupList().File, ExportMaterialGroupDbf, ImportMaterialGroupDbf,
                                        OpenMaterialGroups, CloseMaterialGroups, dir / "SK_MASKU");

  AddTo(UnitList().File, Unit("1", "ks", ""));
  AddTo(UnitList().File, Unit("2", "kg", "KGM"));
  ExportUnitDbf(UnitList().File);
  const std::string units = DbfDump(dir / "SK_MEJED.DBF");
  EXPECT_THAT(units, HasSubstr("F CISMERJED N 2 0\nF NAZMERJED C 10 0\nF ICISMERJED C 3 0\n"));
  // A unit entered without a code is exported with ZZZ, so the import gets the same value back.
  EXPECT_THAT(units, HasSubstr("R 0 CISMERJED 1\nR 0 NAZMERJED ks\nR 0 ICISMERJED ZZZ\n"));
  ExpectRoundTrip<TUnitRecord>(UnitList().File, ExportUnitDbf, ImportUnitDbf, OpenUnitList, CloseUnitList,
                               dir / "SK_MJEDN");
  EXPECT_EQ(MaterialGroupDbfFieldName(2), "SUAU");
  EXPECT_EQ(UnitDbfFieldName(2), "ICISMERJED");
}

}  // namespace
}  // namespace orb::codelists::test
