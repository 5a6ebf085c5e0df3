// The annual depreciation archive: its record and keys (the ordinal year,
// not the calendar year), the conversion of stored records, the residual
// price, and ArchMaj.DBF as python3-dbfread reads it and as it reads back.
#include "assets/core/annual_depreciation.h"

#include <cstring>
#include <vector>

#include "assets/core/asset_files.h"
#include "assets_core_fixture.h"
#include "base/source_tree.h"
#include "base/tool_run.h"
#include "common/number_text.h"
#include "exchange/core/dbf_file.h"
#include "recfile/record_ops.h"
#include "records/shell/paths.h"

namespace orb::assets::test {
namespace {

// Builds archive records with fixed amounts and takes them through the keyed file, the conversion
// of stored records and a DBF file. Record makes a normalized record, Add stores it with its keys
// and InOrder walks one key to show the resulting order. Add and InOrder need the archive file to
// be open already, while the conversion and DBF tests work on records in memory.
class AnnualDepreciationTest : public AssetTablesTest {
 protected:
  // The amounts are the same in each record; only the number and the years vary. ROKYDO is one
  // above ROKYUO, so a mix-up of the two would show. Normalizing pads the number to its eight
  // places, "7" becoming seven blanks and a 7, which the later byte comparison relies on.
  static TAnnualDepreciation Record(std::string_view number, int16_t year, uint8_t ordinal) {
    TAnnualDepreciation r{};
    r.INVCIS = number;
    r.ROKODP = year;
    r.TYPUO = 1;
    r.TYPDO = 2;
    r.ROKYUO = ordinal;
    r.ROKYDO = uint8_t(ordinal + 1);
    r.CUCENA = 90000.0;
    r.CDCENA = 100000.0;
    r.UOKPR = 30000.0;
    r.DOKPR = 40000.0;
    r.UOOPR = 15000.5;
    r.DOOPR = 20000.0;
    NormalizeAnnualDepreciation(r);
    return r;
  }
  static void Add(const TAnnualDepreciation& r) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(AnnualDepreciationFile(), reinterpret_cast<const uint8_t*>(&r)));
  }
  // The inventory numbers and ordinal years in the order of the key.
  static std::vector<std::string> InOrder(int key) {
    // The key position is cleared first so that the walk starts at the lowest key, wherever an
    // earlier read stopped. It ends when ReadNextByKey finds no further record.
    std::vector<std::string> seen;
    TAnnualDepreciation r{};
    int32_t number = 0;
    std::string k;
    recfile::ClearKeyPosition(AnnualDepreciationFile(), key);
    while (recfile::ReadNextByKey(AnnualDepreciationFile(), reinterpret_cast<uint8_t*>(&r), key, number, k))
      seen.push_back(common::TrimText(r.INVCIS.view()) + "/" + std::to_string(r.ROKYUO));
    return seen;
  }
};

TEST_F(AnnualDepreciationTest, TheKeysCarryTheOrdinalYear) {
  OpenAnnualDepreciation();
  ASSERT_TRUE(AnnualDepreciationOpen());
  EXPECT_EQ(AnnualDepreciationFile()->Name, AssetFileName(26));
  EXPECT_EQ(AnnualDepreciationFile()->RecordLength, kAnnualDepreciationLength);
  // Calendar years against the ordinal ones: card 20 began in 2019, card 7 in 2023.
  Add(Record("20", 2020, 2));
  Add(Record("7", 2024, 2));
  Add(Record("20", 2019, 1));
  Add(Record("7", 2023, 1));
  Add(Record("20", 2021, 3));
  EXPECT_EQ(InOrder(1), (std::vector<std::string>{"7/1", "7/2", "20/1", "20/2", "20/3"}));
  // Key 2 puts the ordinal year before the number, so 7/1 and 20/1 come ahead of 7/2. By calendar
  // year 20/1 of 2019 would lead.
  EXPECT_EQ(InOrder(2), (std::vector<std::string>{"7/1", "20/1", "7/2", "20/2", "20/3"}));
  // The card view's read of the n-th record of a card: the number and LongKey(n).
  TAnnualDepreciation& buffer = AnnualDepreciationRecord();
  buffer = TAnnualDepreciation{};
  // The number is typed with its six leading blanks because this buffer is not normalized before
  // the read, and the key compares the padded form.
  buffer.INVCIS = "      20";
  buffer.ROKYUO = 2;
  ASSERT_TRUE(recfile::ReadRecordByKey(AnnualDepreciationFile(), reinterpret_cast<uint8_t*>(&buffer), 1));
  EXPECT_EQ(buffer.ROKODP, 2020);
  std::string key;
  BuildAnnualDepreciationKey(key, reinterpret_cast<const uint8_t*>(&buffer), 1);
  // The year 2 stands in the key as four bytes, highest first, with the top bit set. The length 4
  // is given because the bytes include zeros, at which a plain literal would end.
  EXPECT_EQ(key, std::string("      20") + std::string("\x80\x00\x00\x02", 4));
}

TEST_F(AnnualDepreciationTest, ResidualAndTheConversionOfStoredRecords) {
  TAnnualDepreciation r = Record("1", 2025, 1);
  EXPECT_DOUBLE_EQ(AnnualTaxResidual(r), 40000);
  // A shorter stored record: copied over zeros, the number right-aligned.
  TAnnualDepreciation stored{};
  stored.INVCIS = "12";
  stored.ROKODP = 2024;
  // The target is filled with 0xEE so that a zero found in it later must have been written by the
  // conversion. The length goes in as the stored 40 bytes and comes back as the full record
  // length.
  std::vector<uint8_t> target(kAnnualDepreciationLength, 0xEE);
  uint16_t length = 40;
  ASSERT_TRUE(ConvertAnnualDepreciation(reinterpret_cast<const uint8_t*>(&stored), target.data(), length));
  EXPECT_EQ(length, kAnnualDepreciationLength);
  const auto& back = *reinterpret_cast<const TAnnualDepreciation*>(target.data());
  EXPECT_EQ(back.INVCIS.str(), "      12");
  EXPECT_EQ(back.ROKODP, 2024);
  EXPECT_TRUE(back.DOOPR.IsZero());
  // A deleted slot is dropped.
  stored.Link[0] = 1;
  length = kAnnualDepreciationLength;
  EXPECT_FALSE(ConvertAnnualDepreciation(reinterpret_cast<const uint8_t*>(&stored), target.data(), length));
}

TEST_F(AnnualDepreciationTest, ArchMajDbfAsDbfreadReadsItAndBack) {
  // The second record fills its columns: an eight-digit number and the two-digit years 11 and 12.
  // The first one shows the padding.
  const std::vector<TAnnualDepreciation> records = {Record("7", 2024, 2), Record("12345678", 2025, 11)};
  const std::string dbfName = shell::GetWorkingFolder() + "ArchMaj.DBF";
  {
    // The writer lives in a block of its own, so it is finished and gone before the script and the
    // second TDbfFile open the same file.
    exchange::TDbfFile dbf(dbfName);
    DefineAnnualDepreciationDbfFields(dbf);
    dbf.DbfCreate();
    ASSERT_EQ(dbf.DbfTakeError(), 0);
    for (const auto& r : records) {
      WriteAnnualDepreciationToDbf(dbf, reinterpret_cast<const uint8_t*>(&r));
      dbf.DbfAppendRecord();
    }
    dbf.DbfDone();
  }
  const orb::testing::TToolResult t = orb::testing::RunTool(
      {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbf_layout.py",
       platform::NativeFileName(dbfName),
       "INVCIS,ROKODP,TYPUO,TYPDO,ROKYUO,ROKYDO,CUCENA,CDCENA,UOKPR,DOKPR,UOOPR,DOOPR"},
      "");
  ASSERT_EQ(t.status, 0) << t.err;
  // The script's first output line is the field layout, cut off here at the newline; the records
  // follow with their values parted by bars.
  EXPECT_EQ(t.out.substr(0, t.out.find('\n')),
            "INVCIS C 8 0,ROKODP C 4 0,TYPUO C 1 0,TYPDO C 1 0,ROKYUO C 2 0,ROKYDO C 2 0,CUCENA N 13 2,"
            "CDCENA N 13 2,UOKPR N 13 2,DOKPR N 13 2,UOOPR N 13 2,DOOPR N 13 2");
  EXPECT_NE(t.out.find("       7|2024|1|2| 2| 3|     90000.00|    100000.00|     30000.00|     40000.00|"
                       "     15000.50|     20000.00"),
            std::string::npos)
      << t.out;
  EXPECT_NE(t.out.find("12345678|2025|1|2|11|12|"), std::string::npos) << t.out;

  exchange::TDbfFile in(dbfName);
  in.DbfOpen();
  ASSERT_EQ(in.DbfTakeError(), 0);
  for (const auto& r : records) {
    // Opening does not yet give a record, so each one, the first included, is fetched before its
    // fields are read.
    in.DbfReadNext();
    TAnnualDepreciation back{};
    ReadAnnualDepreciationFromDbf(in, reinterpret_cast<uint8_t*>(&back));
    // The whole record is compared byte by byte, including what the DBF does not carry. That works
    // because both sides start from zeros and the written one was normalized.
    EXPECT_EQ(std::memcmp(&back, &r, sizeof back), 0) << r.INVCIS.str();
  }
}

}  // namespace
}  // namespace orb::assets::test
