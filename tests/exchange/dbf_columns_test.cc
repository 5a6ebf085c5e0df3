#include "exchange/core/dbf_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "common/dates.h"
#include "exchange/exchange_util.h"

namespace orb::exchange {
namespace {

// What a whole-number field reads as: trimmed of blanks and control bytes,
// then whatever strtol takes in base 10, valid only when it takes all.
bool StrtolReading(std::string_view text, long& value) {
  size_t a = 0, b = text.size();
  while (a < b && static_cast<unsigned char>(text[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(text[b - 1]) <= 32) --b;
  const std::string t(text.substr(a, b - a));
  value = 0;
  if (t.empty()) return true;
  char* end = nullptr;
  value = std::strtol(t.c_str(), &end, 10);
  return *end == 0;
}

TEST(DbfColumnsTest, WholeNumbersReadAsStrtolReadsThem) {
  const std::string_view cases[] = {
      "",
      "   ",
      "0",
      "  42",
      "000123",
      "123  ",
      "-7",
      "+7",
      " - 7",
      "12a",
      "1 2",
      "+",
      "-",
      "0x1F",
      "\t9",
      "999999999999999999",
      "9999999999999999999",
      "18446744073709551616",
      "-9223372036854775809",
      "00000000000000000000000001",
      std::string_view("\0"
                       "5",
                       2),
  };
  for (std::string_view text : cases) {
    long expected = -1, got = -1;
    const bool expectedOk = StrtolReading(text, expected);
    EXPECT_EQ(ParseWholeText(text, got), expectedOk) << "[" << text << "]";
    EXPECT_EQ(got, expected) << "[" << text << "]";
  }
  // Random texts of blanks, control bytes, digits, signs and letters, and
  // digits of every count between blanks, as number fields hold them.
  const std::string alphabet(
      "   \t\0"
      "0123456789"
      "0123456789"
      "+-x",
      28);
  std::mt19937 random(77);
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    if (i & 1) {
      text.assign(random() % 5, ' ');
      for (size_t n = random() % 22; n > 0; --n) text += char('0' + random() % 10);
      text.append(random() % 3, ' ');
    } else {
      for (size_t n = random() % 24; n > 0; --n) text += alphabet[random() % alphabet.size()];
    }
    long expected = -1, got = -1;
    const bool expectedOk = StrtolReading(text, expected);
    ASSERT_EQ(ParseWholeText(text, got), expectedOk) << "[" << text << "]";
    ASSERT_EQ(got, expected) << "[" << text << "]";
  }
}

// A packed record of every kind, two columns over one field (the second
// narrower) and one over a field the file lacks.
using enum TRecordColumnKind;
const TRecordColumn kMixedColumns[] = {
    {"TEXT", 'C', 12, 0, 0, Text},    {"TRIM", 'C', 8, 0, 13, TrimmedText}, {"BYTE", 'N', 3, 0, 22, Byte},
    {"WORD", 'N', 5, 0, 23, Word},    {"LONG", 'N', 9, 0, 25, Long},        {"AMOUNT", 'N', 14, 2, 29, Real},
    {"DATE", 'D', 8, 0, 35, Date},    {"FLAG", 'L', 1, 0, 39, Bool},        {"TEXT", 'C', 5, 0, 40, Text},
    {"MISSING", 'N', 4, 0, 46, Long}, {"OWN", 'N', 2, 0, 50, Own},
};
const auto kMixedNames = RecordColumnNames(kMixedColumns);
constexpr size_t kMixedLength = 52;
constexpr size_t kMixedFields = 8;  // the file's fields: the columns up to FLAG

// The records: values that repeat from one record to the next, come back
// after another, and change in one byte; bad numbers, blanks, widths,
// Kamenický texts, partial and invalid dates.
using TMixedRow = std::array<std::string, kMixedFields>;
std::vector<TMixedRow> MixedRows() {
  const std::string kun(std::string("Kůň"_kam)), zlutoucky(std::string("Žluťoučký"_kam));
  return {
      {kun, " a ", "  0", "    0", "        0", "          0.00", "        ", "F"},
      {kun, " a ", "  0", "    0", "        0", "          0.00", "        ", "F"},
      {kun, " b ", "  1", "65535", "       -1", "          0.01", "20240302", "T"},
      {zlutoucky, " b ", "255", "65536", "123456789", "    1210279.13", "20240302", "T"},
      {kun, "", "256", "  -1 ", "12a", "  12a", "20240230", "t"},
      {kun, "", "256", "  -1 ", "12a", "  12a", "20240230", "t"},
      {"", "        ", "   ", "     ", "         ", "              ", "    0315", " "},
      {"", "        ", " -3", "  1 2", "+7", "-0.00", "20240230", "?"},
      {std::string("ŘÁDEK"_kam) + " 1", zlutoucky, "999", "99999", "999999999", "99999999999.99", "19991231", "F"},
      {std::string("ŘÁDEK"_kam) + " 2", zlutoucky, "999", "99999", "999999999", "99999999999.98", "19991231", "F"},
      {kun, " a ", "  0", "    0", "        0", "          0.00", "        ", "F"},
      {kun, " a ", "  0", "    0", "        0", "1e3", "2024030", "F"},
      {kun, " a ", "  0", "    0", "        0", "          0.00", "        ", "F"},
      // Texts of digits between blanks, repeated, and texts that are not.
      {"  211000", " 518 ", "  0", "    0", "        0", "          0.00", "        ", "F"},
      {"  211000", " 518 ", "  0", "    0", "        0", "          0.00", "        ", "F"},
      {"  21 000", "5X8", "  0", "    0", "        0", "          0.00", "        ", "F"},
      {"  21 000", "5X8", "  0", "    0", "        0", "          0.00", "        ", "F"},
      {"123456789012", "00000000", "  0", "    0", "        0", "          0.00", "        ", "F"},
      {"12345abc", "-1", "  0", "    0", "        0", "          0.00", "        ", "F"},
      {"12345abc", "-1", "  0", "    0", "        0", "          0.00", "        ", "F"},
  };
}

class DbfColumnsFileTest : public testing::TDbfFolderTest {};

TEST_F(DbfColumnsFileTest, ColumnsReadByTheirTableGiveWhatTheyGiveReadOneByOne) {
  const std::string path = Path("MIXED.DBF");
  const std::vector<TMixedRow> rows = MixedRows();
  {
    TDbfFile f(path);
    DefineRecordColumns(f, std::span(kMixedColumns, kMixedFields));
    f.DbfCreate();
    ASSERT_EQ(f.DbfTakeError(), 0);
    for (const TMixedRow& row : rows) {
      for (size_t i = 0; i < kMixedFields; ++i) f.DbfSetFieldText(kMixedColumns[i].name, row[i]);
      f.DbfAppendRecord();
    }
    f.DbfDone();
    ASSERT_EQ(f.DbfTakeError(), 0);
  }
  TDbfFile f(path);
  f.DbfOpen();
  ASSERT_EQ(f.DbfTakeError(), 0);
  // Twice through the file, the second time in another code page from its
  // middle on, which reads the Kamenický texts otherwise.
  for (int pass = 0; pass < 2; ++pass) {
    f.DbfSeek(0);
    for (size_t r = 0; r < rows.size(); ++r) {
      if (pass == 1 && r == rows.size() / 2) ExchangeCodePage() = common::cpWindows;
      f.DbfReadNext();
      ASSERT_EQ(f.DbfTakeError(), 0);
      // The table's reading into a record that held something else, the
      // one-by-one reading into one that held the same.
      std::array<uint8_t, kMixedLength> byTable, oneByOne;
      byTable.fill(0xA5);
      oneByOne.fill(0xA5);
      std::array<TColumnReading, std::size(kMixedColumns)> tableReadings, ownReadings;
      ReadRecordColumns(f, kMixedColumns, byTable.data(), "RRRRmmdd", kMixedNames, tableReadings.data());
      ReadRecordColumns(f, kMixedColumns, oneByOne.data(), "RRRRmmdd", {}, ownReadings.data());
      EXPECT_EQ(byTable, oneByOne) << "pass " << pass << ", record " << r;
      for (size_t i = 0; i < std::size(kMixedColumns); ++i) {
        EXPECT_EQ(tableReadings[i].wellFormed, ownReadings[i].wellFormed) << r << " " << kMixedColumns[i].name;
        EXPECT_EQ(tableReadings[i].whole, ownReadings[i].whole) << r << " " << kMixedColumns[i].name;
        EXPECT_EQ(tableReadings[i].digits, ownReadings[i].digits) << r << " " << kMixedColumns[i].name;
        if (i < kMixedFields && (kMixedColumns[i].kind == Text || kMixedColumns[i].kind == TrimmedText)) {
          // Digits between blanks of the field's whole text, whatever the
          // column keeps of it.
          const std::string text = f.DbfGetFieldText(kMixedColumns[i].name);
          size_t a = 0, b = text.size();
          while (a < b && uint8_t(text[a]) <= 32) ++a;
          while (b > a && uint8_t(text[b - 1]) <= 32) --b;
          const bool digits = std::all_of(text.begin() + long(a), text.begin() + long(b),
                                          [](char ch) { return ch >= '0' && ch <= '9'; });
          EXPECT_EQ(tableReadings[i].digits, digits) << r << " " << kMixedColumns[i].name << " [" << text << "]";
        }
        EXPECT_EQ(std::memcmp(&tableReadings[i].real, &ownReadings[i].real, sizeof(double)), 0)
            << r << " " << kMixedColumns[i].name;
      }
      // Without readings the record is the same.
      byTable.fill(0x5A);
      ReadRecordColumns(f, kMixedColumns, byTable.data(), "RRRRmmdd", kMixedNames);
      for (size_t b = 0; b < 50; ++b) EXPECT_EQ(byTable[b], oneByOne[b]) << r << " byte " << b;
    }
  }
  // A partial date takes the working year, which the table's reading of
  // the same bytes follows.
  const common::TDayNumber working = common::WorkingDate();
  for (int16_t year : {2023, 2021}) {
    common::SetWorkingDate(common::DMYToDate(1, 1, year));
    f.DbfSeek(6);
    f.DbfReadNext();
    std::array<uint8_t, kMixedLength> byTable{}, oneByOne{};
    ReadRecordColumns(f, kMixedColumns, byTable.data(), "RRRRmmdd", kMixedNames);
    ReadRecordColumns(f, kMixedColumns, oneByOne.data(), "RRRRmmdd", {});
    EXPECT_EQ(byTable, oneByOne) << year;
    EXPECT_EQ(std::memcmp(byTable.data() + 35, oneByOne.data() + 35, 4), 0);
  }
  common::SetWorkingDate(working);
}

}  // namespace
}  // namespace orb::exchange
