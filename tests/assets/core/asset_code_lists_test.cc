// The asset code lists: the stored layouts and keys, the rates of the tax
// groups and accounting plans, the year copy of the group table, the codes
// and names of the lists of a code and a name, the classification's normal
// forms, keys, conversion and text import, and the land register.
#include "assets/core/asset_code_lists.h"

#include <cstring>

#include "assets/core/asset_files.h"
#include "assets_core_fixture.h"
#include "base/source_tree.h"
#include "base/tool_run.h"
#include "exchange/core/dbf_file.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/paths.h"
#include "recfile/engine_status.h"

namespace orb::assets::test {
namespace {

// The text may have at most 20 characters: the difference is unsigned and would wrap for a longer
// one, so the string could not be built.
std::string Pad20(std::string_view t) { return std::string(t) + std::string(20 - t.size(), ' '); }
std::string Pad30(std::string_view t) { return std::string(t) + std::string(30 - t.size(), ' '); }

class AssetCodeListsTest : public AssetTablesTest {
 protected:
  // Hands the raw bytes of the record to the engine, so R must be the stored layout of that list,
  // the list must be open and the record already normalized. A failed ASSERT_TRUE leaves this
  // helper, not the test that called it.
  template <class R>
  static void Add(TAssetListId id, const R& r) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(AssetList(id).File, reinterpret_cast<const uint8_t*>(&r)));
  }
  // Builds the record in a zeroed buffer from the list's own layout, so one helper serves lists
  // with different record lengths and code widths. Normalizing comes last because it works on the
  // code and the name already set; the keys are then built from the stored form.
  static void AddCode(TAssetListId id, std::string_view code, std::string_view name) {
    std::vector<uint8_t> r(SimpleListInfo(id).layout.recordLength, 0);
    SetCodeListCode(r.data(), SimpleListInfo(id).layout, code);
    SetCodeListName(r.data(), SimpleListInfo(id).layout, name);
    NormalizeCodeListRecord(r.data(), SimpleListInfo(id).layout);
    ASSERT_TRUE(recfile::AddRecordWithKeys(AssetList(id).File, r.data()));
  }
  // The six rates rise by one from r0, for example 20 gives 20 to 25, so reading a neighbouring
  // rate by mistake changes the result.
  static TTaxDepreciationGroup Group(std::string_view number, std::string_view name, double r0) {
    TTaxDepreciationGroup g{};
    g.Version = 1;
    g.Number = number;
    g.Name = name;
    for (int i = 0; i < 6; ++i) g.Rates[i] = r0 + i;
    NormalizeTaxDepreciationGroup(g);
    return g;
  }
};

TEST_F(AssetCodeListsTest, RecordLengthsAndKeys) {
  TTaxDepreciationGroup g = Group("101", "Stroje", 20);
  std::string key;
  // Key 1 is the group number filled with blanks on the right to four characters, so "101" becomes
  // "101 ".
  BuildTaxGroupKey(key, reinterpret_cast<const uint8_t*>(&g), 1);
  EXPECT_EQ(key, "101 ");
  const auto* b = reinterpret_cast<const uint8_t*>(&g);
  // The number is a length byte at 5 followed by its text from 6. The length is 4 although three
  // characters were assigned, because normalizing stored the blank as part of the text.
  EXPECT_EQ(b[5], 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 6), 4), "101 ");
  // The rates start at 31 and take six bytes each, so the last one, index 5 with 25, lies at 31 +
  // 5 * 6 = 61.
  EXPECT_EQ(TReal48(20.0), *reinterpret_cast<const TReal48*>(b + 31));
  EXPECT_EQ(TReal48(25.0), *reinterpret_cast<const TReal48*>(b + 61));

  TAccountingDepreciationPlan p{};
  p.Number = "7";
  p.Name = "Auta";
  p.Years[2] = 15.0;
  NormalizeAccountingPlan(p);
  // A plan number is aligned to the right in three places, unlike a group number, which is filled
  // on the right.
  EXPECT_EQ(p.Number.str(), "  7");
  EXPECT_EQ(TReal48(15.0), *reinterpret_cast<const TReal48*>(reinterpret_cast<const uint8_t*>(&p) + 46 + 6 * 2));

  // Expected figures for each layout of a code and a name: key 1 is the code and refuses
  // duplicates, key 2 is the name and allows them.
  struct {
    TCodeListLayout layout;
    uint16_t length;
    size_t nameOffset;
    uint8_t nameKeyLength;
    uint8_t complete;
  } const lists[] = {{kLocationLayout, 128, 12, 30, 1}, {kAcquisitionLayout, 128, 8, 30, 1},
                     {kDisposalLayout, 128, 8, 30, 1},  {kLocation1Layout, 64, 8, 30, 0},
                     {kLocation2Layout, 64, 9, 30, 0},  {kSmallAssetKindLayout, 64, 8, 20, 0}};
  for (const auto& c : lists) {
    EXPECT_EQ(c.layout.recordLength, c.length);
    EXPECT_EQ(CodeListNameOffset(c.layout), c.nameOffset);
    recfile::TKeyDescriptors keys{};
    DescribeCodeListKeys(c.layout, keys);
    EXPECT_EQ(keys[1].length, c.layout.codeWidth);
    EXPECT_EQ(keys[1].duplicates, 0);
    EXPECT_EQ(keys[2].length, c.nameKeyLength);
    EXPECT_EQ(keys[2].duplicates, 1);
    EXPECT_EQ(keys[2].complete, c.complete);
  }
  recfile::TKeyDescriptors keys{};
  DescribeClassificationKeys(keys);
  // The engine's keys count from 1, so element 0 of both arrays is a filler. Keys 1 and 4 are the
  // two that refuse duplicates.
  const uint8_t lengths[] = {0, 14, 30, 6, 14, 12, 8};
  const uint8_t dups[] = {0, 0, 1, 1, 0, 1, 1};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(keys[k].length, lengths[k]) << k;
    EXPECT_EQ(keys[k].duplicates, dups[k]) << k;
  }
}

TEST_F(AssetCodeListsTest, GroupRatesAndPlanRates) {
  OpenAssetList(TAssetListId::TaxGroups);
  Add(TAssetListId::TaxGroups, Group("001a", "Budovy", 3));
  // The rate index counts from 0: the group starts at 3, so index 5 gives 3 + 5 = 8.
  EXPECT_DOUBLE_EQ(TaxGroupRate("001a", 0), 3);
  EXPECT_DOUBLE_EQ(TaxGroupRate("001a", 5), 8);
  // Text after the four characters of the number does not disturb the lookup; index 2 gives 3 + 2
  // = 5.
  EXPECT_DOUBLE_EQ(TaxGroupRate("001a  and more", 2), 5);
  EXPECT_EQ(TaxDepreciationGroupName("001a"), Pad20("Budovy"));
  // A number without a record gives the rate 0 and a fixed name for assets that are not
  // depreciated. That name is no proof of a record, which is why the existence test still answers
  // false.
  EXPECT_DOUBLE_EQ(TaxGroupRate("0099", 1), 0);
  EXPECT_EQ(TaxDepreciationGroupName("0099"), Pad20("Neodpisuje se"));
  EXPECT_FALSE(TaxDepreciationGroupExists("0099"));
  // The two parts are joined and filled with blanks to four characters: "10" and "2" give "102 ".
  EXPECT_EQ(TaxGroupNumberOf("00", "1a"), "001a");
  EXPECT_EQ(TaxGroupNumberOf("10", "2"), "102 ");

  OpenAssetList(TAssetListId::Plans);
  TAccountingDepreciationPlan p{};
  p.Number = "1";
  p.Name = "Plan";
  p.Years[0] = 10.0;
  p.Years[1] = 20.0;
  p.Further = 30.0;
  NormalizeAccountingPlan(p);
  Add(TAssetListId::Plans, p);
  // Years 0 and 1 have rates of their own. Year 2 was left at zero and so takes the further rate
  // 30, as do the later indexes up to 200 tried here; index 255 gives 0 instead.
  struct {
    int index;
    double rate;
  } const cases[] = {{0, 10}, {1, 20}, {2, 30}, {49, 30}, {50, 30}, {200, 30}, {255, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(AccountingPlanRate("1", uint8_t(c.index)), c.rate) << c.index;
  EXPECT_DOUBLE_EQ(AccountingPlanRate("2", 0), 0);
}

TEST_F(AssetCodeListsTest, TheFirstUseInANewYearCopiesLastYearsGroupsElseTheYearlessOnes) {
  // Last year's table (03-23) and the year-less one exist; the copy takes last year's.
  shell::Naming().UcetniObdobi = "03-23";
  OpenAssetList(TAssetListId::TaxGroups);
  Add(TAssetListId::TaxGroups, Group("002 ", "Loni", 11));
  // The list is closed before the period changes, so that the next opening looks for the table of
  // the new year.
  CloseAssetList(TAssetListId::TaxGroups);
  shell::Naming().UcetniObdobi = "03-24";
  OpenAssetList(TAssetListId::TaxGroups);
  // No group was added under 03-24, so the rate 11 can only have come with the copied table.
  EXPECT_DOUBLE_EQ(TaxGroupRate("002 ", 0), 11);
  CloseAssetList(TAssetListId::TaxGroups);

  // Without last year's table the year-less MA_ODSK pair is copied.
  ASSERT_TRUE(CopyAssetTablePair(AssetFileName(22), AssetFileName(21)));
  // The year 24 table exists by now and would serve as last year's for 03-25. Skipping to 03-26
  // leaves the year before without a table, which forces the fallback.
  shell::Naming().UcetniObdobi = "03-26";
  OpenAssetList(TAssetListId::TaxGroups);
  EXPECT_DOUBLE_EQ(TaxGroupRate("002 ", 0), 11);
}

TEST_F(AssetCodeListsTest, OldLayoutGroupsConvert) {
  // The old layout holds the group as one character: '8' stands for group "001a", while '2' gets
  // two leading zeros and a blank, "002 ".
  struct {
    char old;
    std::string number;
  } const cases[] = {{'8', "001a"}, {'2', "002 "}};
  for (const auto& c : cases) {
    // The old record has the number's length at 5 and its character at 6, the name's length at 7
    // and its text from 8, and six-byte rates from 28. Rate 3 therefore lies at 28 + 18 = 46.
    uint8_t old[100] = {};
    old[5] = 1;
    old[6] = uint8_t(c.old);
    old[7] = 5;
    std::memcpy(old + 8, "Stroj", 5);
    const TReal48 rate(14.5);
    std::memcpy(old + 28 + 6 * 3, &rate, 6);
    uint8_t out[131];
    // The length goes in as that of the old record and comes back as that of the new one, 131.
    uint16_t length = 100;
    ASSERT_TRUE(ConvertTaxDepreciationGroup(old, out, length));
    const auto& g = *reinterpret_cast<const TTaxDepreciationGroup*>(out);
    EXPECT_EQ(length, 131);
    EXPECT_EQ(g.Version, 1);
    EXPECT_EQ(g.Number.str(), c.number);
    EXPECT_EQ(g.Name.str(), Pad20("Stroj"));
    EXPECT_EQ(g.Rates[3], rate);
    old[0] = 1;  // a deleted slot is dropped
    EXPECT_FALSE(ConvertTaxDepreciationGroup(old, out, length));
  }
}

TEST_F(AssetCodeListsTest, CodesNamesAndFilters) {
  OpenAssetList(TAssetListId::Locations);
  EXPECT_EQ(NextFreeAssetListCode(TAssetListId::Locations), "     1");
  for (const char* c : {"1", "2", "7"}) AddCode(TAssetListId::Locations, c, std::string("Sklad ") + c);
  // The next code follows the highest one and does not fill gaps: with 1, 2 and 7 stored it is 8,
  // although 3 is free.
  EXPECT_EQ(NextFreeAssetListCode(TAssetListId::Locations), "     8");
  AddCode(TAssetListId::Locations, "005", "Sklad 3");
  auto& s = AssetList(TAssetListId::Locations);
  // Code 5 is stored as five blanks and the digit.
  EXPECT_EQ(AssetLocationName("5"), Pad30("Sklad 3"));
  EXPECT_EQ(CodeListCode(s.Current(), kLocationLayout), "     5");
  // Typed codes are brought to the stored form before the search. "0000057" is cut to the six
  // places of the code, "000005", and then loses its zeros, so it finds code 5 as well.
  for (const char* typed : {"005", "5", " 5", "0000057"})
    EXPECT_EQ(AssetLocationName(typed), Pad30("Sklad 3")) << typed;
  EXPECT_EQ(AssetLocationName("9"), "Neumístěno"_kam);
  // Repeated for its effect on the list: the lookup of "9" found nothing, and the text tests below
  // need code 5 as the current record.
  AssetLocationName("5");
  EXPECT_TRUE(CodeListRecordHasText(s.Current(), kLocationLayout, "SKLAD"));
  EXPECT_FALSE(CodeListRecordHasText(s.Current(), kLocationLayout, "DVUR"));

  OpenAssetList(TAssetListId::Acquisition);
  EXPECT_EQ(AcquisitionMethodName("1"), "Neurčeno"_kam);
  OpenAssetList(TAssetListId::Kinds);
  TSmallAssetKind k{};
  k.Code = "3";
  k.Name = "Nabytek";
  k.StateAccount = "28";
  k.DepreciationAccount = "082100";
  NormalizeSmallAssetKind(k);
  Add(TAssetListId::Kinds, k);
  // 'S' selects the state account and 'O' the depreciation account, both aligned to the right in
  // six places. An unknown kind gives six zeros for either.
  EXPECT_EQ(SmallAssetKindAccount("3", 'S'), "    28");
  EXPECT_EQ(SmallAssetKindAccount("3", 'O'), "082100");
  EXPECT_EQ(SmallAssetKindAccount("4", 'S'), "000000");
  EXPECT_EQ(SmallAssetKindAccount("4", 'O'), "000000");
  EXPECT_EQ(SmallAssetKindName("4"), "Bez druhu");
  EXPECT_EQ(SmallAssetFileName(16), shell::GetSmallAssetExchangeFolder() + "DM_TYP");
}

TEST_F(AssetCodeListsTest, ClassificationNormalFormsKeysAndConversion) {
  TProductClassification c{};
  c.Skp = "01";
  c.CzCc = "12";
  c.Os = "1";
  NormalizeClassification(c);
  // A short SKP is filled with zeros on the right, while the CZ-CC and the OS are filled with
  // blanks.
  EXPECT_EQ(c.Skp.str(), "010000");
  EXPECT_EQ(FormatSkpCode(c.Skp.view()), "01-00-00");
  EXPECT_EQ(FormatSkpCode("010203"), "01-02-03");
  std::string key;
  BuildClassificationKey(key, reinterpret_cast<const uint8_t*>(&c), 1);
  // Key 1 joins SKP, CZ-CC and OS, 6 + 6 + 2 = 14 characters; key 6 below joins OS and CZ-CC, 2 +
  // 6 = 8.
  EXPECT_EQ(key, "01000012    1 ");
  BuildClassificationKey(key, reinterpret_cast<const uint8_t*>(&c), 6);
  EXPECT_EQ(key, "1 12    ");

  // Layout 0: OS from the byte at 63 when it is a digit value, type from 64.
  uint8_t old[300] = {};
  old[5] = 6;
  std::memcpy(old + 6, "452100", 6);
  old[12] = 4;
  std::memcpy(old + 13, "Dumy", 4);
  // The old OS is the number 3, not the character '3'; the conversion turns it into the text "3 ".
  old[63] = 3;
  old[64] = 1;
  uint8_t out[274];
  uint16_t length = 300;
  ASSERT_TRUE(ConvertClassification(old, out, length));
  const auto& n = *reinterpret_cast<const TProductClassification*>(out);
  EXPECT_EQ(n.Version, 2);
  EXPECT_EQ(n.Os.str(), "3 ");
  EXPECT_EQ(n.Type, 1);
  EXPECT_EQ(n.CzCc.str(), "      ");
  EXPECT_EQ(n.Skp.str(), "452100");
  EXPECT_EQ(n.Name.str(), "Dumy");
}

TEST_F(AssetCodeListsTest, ClassificationKeyOneRefusesTheSameCombinationAndTheTextImportSkipsIt) {
  OpenAssetList(TAssetListId::Classification);
  TProductClassification c{};
  c.Version = 2;
  c.Skp = "293";
  c.CzCc = "";
  c.Os = "2 ";
  c.Name = "Stroje";
  NormalizeClassification(c);
  Add(TAssetListId::Classification, c);
  // The copy is taken after normalizing, so the new OS has to be given in its full two characters.
  TProductClassification other = c;
  other.Os = "3 ";
  Add(TAssetListId::Classification, other);  // another OS: key 1 differs
  EXPECT_FALSE(
      recfile::AddRecordWithKeys(AssetList(TAssetListId::Classification).File, reinterpret_cast<const uint8_t*>(&c)));
  // The refusal above was expected, so the engine's status is reset before the lookups that
  // follow.
  recfile::ResetEngineStatus();
  EXPECT_EQ(ClassificationName("293", "", "2 ", 1).substr(0, 6), "Stroje");
  EXPECT_EQ(ClassificationName("294", "", "2 ", 1), "Nezařazeno"_kam);

  // Layout 1: "29.20.00" style SKP at 1, CZ-CC at 13, name at 22, OS at 84.
  std::string line1(90, ' ');
  // Columns count from 1, string indexes from 0, so the name at 22 is index 21. The separators are
  // dropped, however many stand together, and both "29,,20.00" and "29..20.00" give 292000. Nine
  // characters replace eight here, but the later fields are set by index afterwards and still
  // stand in their columns.
  line1.replace(0, 8, "29,,20.00");
  line1.replace(21, 6, "Pumpy ");
  line1[83] = '2';
  std::string dup(90, ' ');
  dup.replace(0, 8, "29..20.00");
  dup.replace(21, 6, "Znovu ");
  dup[83] = '2';
  // Layout 2: OS at 2, SKP at 8, CZ-CC at 17, name from 24; a line longer
  // than 255 characters is cut.
  std::string line2 = " 4     01-02-03 123456 Haly" + std::string(400, 'x');
  Write(platform::NativeFileName("SKP.TXT"), line1 + "\r\n" + dup + "\r\n");
  // Two lines are read and one is counted: the second has the same SKP, CZ-CC and OS, and key 1
  // refuses it.
  EXPECT_EQ(ImportSkpText("SKP.TXT", 1), 1);
  EXPECT_EQ(ClassificationName("292000", "", "2 ", 1).substr(0, 5), "Pumpy");
  Write(platform::NativeFileName("SKP.TXT"), line2 + "\n");
  EXPECT_EQ(ImportSkpText("SKP.TXT", 2), 1);
  const TProductClassification parsed = ParseSkpTextLine(line2, 2);
  EXPECT_EQ(parsed.Skp.str(), "010203");
  EXPECT_EQ(parsed.CzCc.str(), "123456");
  EXPECT_EQ(parsed.Os.str(), "4 ");
  EXPECT_EQ(parsed.Name.str().substr(0, 4), "Haly");
  // The cut line has 255 characters and the name starts after the first 23, which leaves 232.
  EXPECT_EQ(parsed.Name.str().find_last_not_of(' ') + 1, size_t(255 - 23));
  EXPECT_EQ(ImportSkpText("MISSING.TXT", 1), 0);
}

TEST_F(AssetCodeListsTest, LandRegisterLookupsAndTheDbfRoundTrip) {
  OpenAssetList(TAssetListId::LandRegister);
  EXPECT_EQ(LandParcelOwnerSheet("12"), "     0");
  EXPECT_EQ(LandParcelNumber("12"), "     0/ 0/ 0");
  EXPECT_DOUBLE_EQ(LandParcelArea("12"), 0);
  // A parcel that is not found gives the default texts and no engine error.
  EXPECT_TRUE(recfile::EngineStatus().ok);

  // An asset without a parcel: stored with its number and empty fields.
  int32_t ref = 0;
  EXPECT_FALSE(ReadLandParcel("12", &ref));
  ClearLandParcel();
  // A reference into the list's own record buffer: StoreLandParcel receives no record and takes
  // what was filled in here, so the buffer is cleared first.
  TLandParcel& p = AssetList(TAssetListId::LandRegister).As<TLandParcel>();
  p.INVCISEP = "12";
  p.TYPEP = 2;
  p.CISEP = "0815";
  p.CISEPD1 = "3";
  p.CISEPD2 = "12";
  p.LV = "77";
  p.VYMERA = 12345.0;
  ASSERT_TRUE(StoreLandParcel(false, 0));
  // Each part is aligned to the right in its own width, 6, 2 and 2, and the leading zero of "0815"
  // is dropped.
  EXPECT_EQ(LandParcelNumber("12"), "   815/ 3/12");
  EXPECT_EQ(LandParcelOwnerSheet("0012"), "    77");
  EXPECT_DOUBLE_EQ(LandParcelArea("12"), 12345);
  const TLandParcel stored = p;

  const std::string dbfName = shell::GetWorkingFolder() + "EVPOZ.DBF";
  {
    exchange::TDbfFile dbf(dbfName);
    DefineLandParcelDbfFields(dbf);
    dbf.DbfCreate();
    ASSERT_EQ(dbf.DbfTakeError(), 0);
    WriteLandParcelToDbf(dbf, reinterpret_cast<const uint8_t*>(&stored));
    dbf.DbfAppendRecord();
    dbf.DbfDone();
  }
  // A separate reader checks the bytes of the file. The round trip below could not notice a
  // mistake that the writing and the reading share.
  const orb::testing::TToolResult r = orb::testing::RunTool(
      {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbf_layout.py",
       platform::NativeFileName(dbfName), "INVCISEP,TYPEP,CISEP,CISEPD1,CISEPD2,LV,VYMERA"},
      "");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            "INVCISEP C 8 0,TYPEP N 1 0,CISEP C 6 0,CISEPD1 C 2 0,CISEPD2 C 2 0,LV C 6 0,VYMERA N 13 0");
  EXPECT_NE(r.out.find("      12|2|   815| 3|12|    77|        12345"), std::string::npos) << r.out;

  exchange::TDbfFile in(dbfName);
  in.DbfOpen();
  ASSERT_EQ(in.DbfTakeError(), 0);
  in.DbfReadNext();
  TLandParcel back{};
  ReadLandParcelFromDbf(in, reinterpret_cast<uint8_t*>(&back));
  // Compares the whole records, so bytes outside the visible text of a field have to match too;
  // that is why the target starts zeroed.
  EXPECT_EQ(std::memcmp(&back, &stored, sizeof back), 0);
}

// The register's browse frame counts the marked parcels right-aligned, the
// word ending in "y" for two to four and in a blank otherwise (one included).
TEST_F(AssetCodeListsTest, TheMarkedParcelsFrameText) {
  // The count is aligned in four places after the colon and a blank. 12345 needs five and pushes
  // the word on without being cut.
  const struct {
    int32_t count;
    const char* text;
  } cases[] = {{1, " Vybráno :    1 vět "}, {2, " Vybráno :    2 věty"}, {3, " Vybráno :    3 věty"},
               {4, " Vybráno :    4 věty"}, {5, " Vybráno :    5 vět "}, {12345, " Vybráno : 12345 vět "}};
  for (const auto& c : cases) EXPECT_EQ(LandParcelMarkText(c.count), Utf8ToKamenicky(c.text)) << c.count;
}

}  // namespace
}  // namespace orb::assets::test
