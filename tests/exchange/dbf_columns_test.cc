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

TEST(DbfColumnsTest, FirstChangedBytesAreTheBytesThatDiffer) {
  // Runs of every length up to a few of the wide steps, searched from every
  // byte, with no change, one change (at the ends and at each step's
  // edges), and changes that cluster; the byte-by-byte search tells.
  std::mt19937 random(16);
  for (size_t n = 0; n <= 100; ++n) {
    std::vector<uint8_t> a(n);
    for (uint8_t& b : a) b = uint8_t(random());
    std::vector<std::vector<size_t>> changes = {{}};
    for (size_t at = 0; at < n; ++at) changes.push_back({at});
    for (int k = 0; k < 20 && n > 0; ++k) changes.push_back({random() % n, random() % n, random() % n});
    for (const std::vector<size_t>& change : changes) {
      std::vector<uint8_t> b = a;
      // One bit, or the top bit alone (a byte of 128 or above either side).
      for (const size_t at : change) b[at] ^= uint8_t(random() % 2 ? 0x80 : 1u << (random() % 8));
      for (size_t from = 0; from <= n; ++from) {
        size_t expected = from;
        while (expected < n && a[expected] == b[expected]) ++expected;
        ASSERT_EQ(FirstChangedByte(a.data(), b.data(), from, n), expected) << n << " from " << from;
        ASSERT_EQ(FirstChangedBytePlain(a.data(), b.data(), from, n), expected) << n << " from " << from;
      }
    }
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

// The same columns, each over a field of its own with a value of its own in
// the record: read by the bytes that change from one record to the next.
const TRecordColumn kOwnFieldColumns[] = {
    {"TEXT", 'C', 12, 0, 0, Text}, {"TRIM", 'C', 8, 0, 13, TrimmedText}, {"BYTE", 'N', 3, 0, 22, Byte},
    {"WORD", 'N', 5, 0, 23, Word}, {"LONG", 'N', 9, 0, 25, Long},        {"AMOUNT", 'N', 14, 2, 29, Real},
    {"DATE", 'D', 8, 0, 35, Date}, {"FLAG", 'L', 1, 0, 39, Bool},        {"MISSING", 'N', 4, 0, 46, Long},
    {"OWN", 'N', 2, 0, 50, Own},
};
const auto kOwnFieldNames = RecordColumnNames(kOwnFieldColumns);

class DbfColumnsFileTest : public testing::TDbfFolderTest {};

// Reads every record of the file through the column table and one column
// by one, and compares the records and the readings.
void ExpectTableReadingAsOneByOne(TDbfFile& f, std::span<const TRecordColumn> columns,
                                  std::span<const std::string_view> names, size_t records, const std::string& what) {
  std::vector<uint8_t> byTable(kMixedLength), oneByOne(kMixedLength);
  std::vector<TColumnReading> tableReadings(columns.size()), ownReadings(columns.size());
  f.DbfSeek(0);
  for (size_t r = 0; r < records; ++r) {
    f.DbfReadNext();
    ASSERT_EQ(f.DbfTakeError(), 0);
    std::fill(byTable.begin(), byTable.end(), uint8_t(0xA5));
    std::fill(oneByOne.begin(), oneByOne.end(), uint8_t(0xA5));
    ReadRecordColumns(f, columns, byTable.data(), "RRRRmmdd", names, tableReadings.data());
    ReadRecordColumns(f, columns, oneByOne.data(), "RRRRmmdd", {}, ownReadings.data());
    ASSERT_EQ(byTable, oneByOne) << what << ", record " << r;
    for (size_t i = 0; i < columns.size(); ++i) {
      EXPECT_EQ(tableReadings[i].wellFormed, ownReadings[i].wellFormed) << what << " " << r << " " << columns[i].name;
      EXPECT_EQ(tableReadings[i].whole, ownReadings[i].whole) << what << " " << r << " " << columns[i].name;
      EXPECT_EQ(tableReadings[i].digits, ownReadings[i].digits) << what << " " << r << " " << columns[i].name;
      EXPECT_EQ(std::memcmp(&tableReadings[i].real, &ownReadings[i].real, sizeof(double)), 0)
          << what << " " << r << " " << columns[i].name;
    }
  }
}

TEST_F(DbfColumnsFileTest, ColumnsReadByTheirChangedBytesGiveWhatTheyGiveReadOneByOne) {
  // The mixed rows, then random ones drawn from their values column by
  // column, so that any set of columns changes from a record to the next.
  std::vector<TMixedRow> rows = MixedRows();
  const size_t given = rows.size();
  std::mt19937 random(172);
  for (int n = 0; n < 400; ++n) {
    TMixedRow row;
    for (size_t i = 0; i < kMixedFields; ++i) row[i] = rows[random() % given][i];
    // A run of the same record now and then.
    rows.push_back(row);
    if (random() % 4 == 0) rows.push_back(row);
  }
  // Files whose fields have the table's widths, other widths (wider,
  // narrower, a field out of place) and a record longer than its fields.
  struct TLayout {
    const char* name;
    std::vector<TDbfColumnSpec> fields;
  };
  const std::vector<TLayout> layouts = {
      {"TABLE.DBF",
       {{"TEXT", 'C', 12, 0},
        {"TRIM", 'C', 8, 0},
        {"BYTE", 'N', 3, 0},
        {"WORD", 'N', 5, 0},
        {"LONG", 'N', 9, 0},
        {"AMOUNT", 'N', 14, 2},
        {"DATE", 'D', 8, 0},
        {"FLAG", 'L', 1, 0}}},
      {"OTHER.DBF",
       {{"FLAG", 'L', 1, 0},
        {"AMOUNT", 'N', 20, 2},
        {"EXTRA", 'C', 13, 0},
        {"TEXT", 'C', 30, 0},
        {"TRIM", 'C', 3, 0},
        {"BYTE", 'N', 2, 0},
        {"DATE", 'D', 8, 0},
        {"WORD", 'N', 7, 0},
        {"LONG", 'N', 4, 0}}},
  };
  for (const TLayout& layout : layouts) {
    const std::string path = Path(layout.name);
    {
      TDbfFile f(path);
      DefineDbfColumns(f, layout.fields);
      f.DbfCreate();
      ASSERT_EQ(f.DbfTakeError(), 0);
      for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t i = 0; i < kMixedFields; ++i) f.DbfSetFieldText(kMixedColumns[i].name, rows[r][i]);
        f.DbfSetFieldText("EXTRA", std::to_string(r));
        f.DbfAppendRecord();
      }
      f.DbfDone();
      ASSERT_EQ(f.DbfTakeError(), 0);
    }
    // Deleted records: the mark is no column's byte.
    {
      std::FILE* file = std::fopen(path.c_str(), "r+b");
      ASSERT_NE(file, nullptr);
      TDbfFile probe(path);
      probe.DbfOpen();
      const long first = probe.HeaderLength(), length = probe.RecordLength();
      probe.DbfDone();
      for (long r = 3; r < long(rows.size()); r += 7) {
        std::fseek(file, first + r * length, SEEK_SET);
        std::fputc('*', file);
      }
      std::fclose(file);
    }
    TDbfFile f(path);
    f.DbfOpen();
    ASSERT_EQ(f.DbfTakeError(), 0);
    for (common::TCodePage page : {common::cpLatin2, common::cpWindows}) {
      ExchangeCodePage() = page;
      ExpectTableReadingAsOneByOne(f, kOwnFieldColumns, kOwnFieldNames, rows.size(), layout.name);
      // Columns over a shared field are read column by column, with their
      // memory of the last bytes.
      ExpectTableReadingAsOneByOne(f, kMixedColumns, kMixedNames, rows.size(), std::string(layout.name) + " mixed");
    }
    // A partial date is read anew each time, also where its bytes repeat:
    // it takes the working year.
    const common::TDayNumber working = common::WorkingDate();
    for (int16_t year : {2023, 2021, 2023}) {
      common::SetWorkingDate(common::DMYToDate(1, 1, year));
      f.DbfSeek(6);
      f.DbfReadNext();
      std::array<uint8_t, kMixedLength> byTable{}, oneByOne{};
      ReadRecordColumns(f, kOwnFieldColumns, byTable.data(), "RRRRmmdd", kOwnFieldNames);
      ReadRecordColumns(f, kOwnFieldColumns, oneByOne.data(), "RRRRmmdd", {});
      EXPECT_EQ(byTable, oneByOne) << layout.name << " " << year;
    }
    common::SetWorkingDate(working);
  }
}

TEST_F(DbfColumnsFileTest, ColumnsReadByTheirChangedBytesAcrossReadAheadBlocks) {
  // More records than three read-ahead blocks hold, read on, sought back as
  // the document check does and sought anywhere, some records passed over,
  // a field set in the buffer before the columns are read, and a record
  // written in between: each time the columns by their changed bytes as
  // read one by one.
  const std::vector<TMixedRow> given = MixedRows();
  const std::string path = Path("BLOKY.DBF");
  const size_t kRecords = 4000;
  {
    TDbfFile f(path);
    DefineRecordColumns(f, std::span(kOwnFieldColumns, kMixedFields));
    f.DbfCreate();
    ASSERT_EQ(f.DbfTakeError(), 0);
    std::mt19937 random(65536);
    for (size_t r = 0; r < kRecords; ++r) {
      for (size_t i = 0; i < kMixedFields; ++i)
        f.DbfSetFieldText(kMixedColumns[i].name, given[random() % given.size()][i]);
      f.DbfAppendRecord();
    }
    f.DbfDone();
    ASSERT_EQ(f.DbfTakeError(), 0);
  }
  TDbfFile f(path);
  f.DbfOpen();
  ASSERT_EQ(f.DbfTakeError(), 0);
  ASSERT_GT(size_t(f.RecordLength()) * kRecords, 3u * 65536);
  auto expectColumns = [&](const std::string& what) {
    std::array<uint8_t, kMixedLength> byTable, oneByOne;
    byTable.fill(0xA5);
    oneByOne.fill(0xA5);
    std::array<TColumnReading, std::size(kOwnFieldColumns)> tableReadings, ownReadings;
    ReadRecordColumns(f, kOwnFieldColumns, byTable.data(), "RRRRmmdd", kOwnFieldNames, tableReadings.data());
    ReadRecordColumns(f, kOwnFieldColumns, oneByOne.data(), "RRRRmmdd", {}, ownReadings.data());
    ASSERT_EQ(byTable, oneByOne) << what;
    for (size_t i = 0; i < std::size(kOwnFieldColumns); ++i) {
      ASSERT_EQ(tableReadings[i].wellFormed, ownReadings[i].wellFormed) << what << " " << kOwnFieldColumns[i].name;
      ASSERT_EQ(tableReadings[i].whole, ownReadings[i].whole) << what << " " << kOwnFieldColumns[i].name;
      ASSERT_EQ(tableReadings[i].digits, ownReadings[i].digits) << what << " " << kOwnFieldColumns[i].name;
      ASSERT_EQ(std::memcmp(&tableReadings[i].real, &ownReadings[i].real, sizeof(double)), 0)
          << what << " " << kOwnFieldColumns[i].name;
    }
  };
  auto readAt = [&](size_t n, const std::string& what) {
    f.DbfSeek(int32_t(n));
    f.DbfReadNext();
    ASSERT_EQ(f.DbfTakeError(), 0) << what << " " << n;
    expectColumns(what + " " + std::to_string(n));
  };
  std::mt19937 random(3);
  size_t n = 0;
  while (n + 4 < kRecords) {
    // A document's lines twice from the first, now and then one passed over.
    const size_t lines = 1 + random() % 4;
    for (int pass = 0; pass < 2; ++pass) {
      f.DbfSeek(int32_t(n));
      for (size_t k = 0; k < lines; ++k) {
        f.DbfReadNext();
        ASSERT_EQ(f.DbfTakeError(), 0);
        if (random() % 8 != 0) expectColumns("document " + std::to_string(n + k));
      }
    }
    n += lines;
  }
  for (int i = 0; i < 300; ++i) readAt(random() % kRecords, "sought");
  // Two blocks read between two readings of the columns: the bytes read
  // before are no longer in either.
  for (int i = 0; i < 200; ++i) {
    const size_t at = random() % kRecords;
    readAt(at, "before two blocks");
    for (size_t far : {(at + 1500) % kRecords, (at + 3000) % kRecords}) {
      f.DbfSeek(int32_t(far));
      f.DbfReadNext();
      ASSERT_EQ(f.DbfTakeError(), 0);
    }
    readAt(random() % kRecords, "after two blocks");
  }
  for (int i = 0; i < 50; ++i) {
    const size_t at = random() % kRecords;
    f.DbfSeek(int32_t(at));
    f.DbfReadNext();
    ASSERT_EQ(f.DbfTakeError(), 0);
    f.DbfSetFieldText(kMixedColumns[random() % kMixedFields].name, given[random() % given.size()][random() % 8]);
    expectColumns("set " + std::to_string(at));
    readAt(at + 1 < kRecords ? at + 1 : 0, "after a set");
  }
  readAt(2000, "before a write");
  std::vector<uint8_t> written(f.RecordLength(), ' ');
  f.DbfSeek(2001);
  f.DbfWriteRecord(written.data());
  ASSERT_EQ(f.DbfTakeError(), 0);
  for (size_t at = 1999; at < 2010; ++at) readAt(at, "after a write");
}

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
