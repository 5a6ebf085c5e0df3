#include "exchange/core/dbf_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "base/kamenicky.h"
#include "base/le.h"
#include "exchange/exchange_util.h"

namespace orb::exchange {
namespace {

using namespace orb::exchange::testing;

std::string Padded(std::string_view text, size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

class DbfFileTest : public TDbfFolderTest {};

// The sample the writing tests use: C, N, D and L fields, two records, the
// second with a name longer than its field.
const std::string_view kName1 = "Žluťoučký kůň"_kam;
const std::string_view kName2 = "Příliš dlouhý název, který se nevejde"_kam;

void WriteSample(const std::string& path) {
  TDbfFile f(path);
  f.DbfAddField("NAZEV", 'C', 20, 0);
  f.DbfAddField("CASTKA", 'N', 10, 2);
  f.DbfAddField("DATUM", 'D', 8, 0);
  f.DbfAddField("PLATNY", 'L', 1, 0);
  f.DbfCreate();
  ASSERT_EQ(f.DbfTakeError(), 0);
  f.DbfSetFieldText("NAZEV", kName1);
  f.DbfSetFieldText("CASTKA", "   1234.50");
  f.DbfSetFieldText("DATUM", "20050307");
  f.DbfSetFieldText("PLATNY", "T");
  f.DbfAppendRecord();
  f.DbfSetFieldText("nazev", kName2);
  f.DbfSetFieldText("castka", "     -0.25");
  f.DbfSetFieldText("datum", "19991231");
  f.DbfSetFieldText("platny", "F");
  f.DbfAppendRecord();
  ASSERT_EQ(f.DbfTakeError(), 0);
  f.DbfDone();
  ASSERT_EQ(f.DbfTakeError(), 0);
}

TEST_F(DbfFileTest, EmptyFileHasTheExactHeaderTerminatorAndEndMarker) {
  TFixedClock clock(2005, 3, 7);
  std::string path = Path("PRAZDNY.DBF");
  {
    TDbfFile f(path);
    f.DbfAddField("CISLO", 'N', 6, 0);
    f.DbfAddField("NAZEV_FIRMY_DLOUHE", 'C', 30, 0);
    f.DbfCreate();
    ASSERT_EQ(f.DbfTakeError(), 0);
    f.DbfDone();
    ASSERT_EQ(f.DbfTakeError(), 0);
  }
  std::string b = ReadWholeFile(path);
  const int headerLength = 32 + 32 * 2 + 1;
  ASSERT_EQ(b.size(), size_t(headerLength + 1));
  std::string expected(32, '\0');
  expected[0] = 3;
  expected[1] = 5;
  expected[2] = 3;
  expected[3] = 7;
  PutLE16(&expected[8], headerLength);
  PutLE16(&expected[10], 1 + 6 + 30);
  std::string d1(32, '\0'), d2(32, '\0');
  std::memcpy(&d1[0], "CISLO", 5);
  d1[11] = 'N';
  d1[12] = 1;
  d1[16] = 6;
  std::memcpy(&d2[0], "NAZEV_FIRM", 10);  // names keep 10 characters
  d2[11] = 'C';
  d2[12] = 7;
  d2[16] = 30;
  expected += d1 + d2 + "\x0D\x1A";
  EXPECT_EQ(Hex(b), Hex(expected));

  TDbfFile r(path);
  r.DbfOpen();
  ASSERT_EQ(r.DbfTakeError(), 0);
  EXPECT_EQ(r.DbfRecordCount(), 0u);
  EXPECT_TRUE(r.DbfAtEnd());
  EXPECT_EQ(r.Fields().size(), 2u);
  EXPECT_EQ(r.Fields()[1].Name(), "NAZEV_FIRM");
  EXPECT_EQ(r.DbfGetFieldText("nazev_firm"), std::string(30, ' '));
}

TEST_F(DbfFileTest, YearByteCountsFrom1900Before2000AndFrom2000After) {
  struct Case {
    int year;
    uint8_t stored;
  };
  for (Case c : {Case{2005, 5}, Case{1999, 99}, Case{2000, 0}, Case{1980, 80}, Case{2026, 26}}) {
    TFixedClock clock(c.year, 12, 31);
    std::string path = Path("ROK.DBF");
    {
      TDbfFile f(path);
      f.DbfAddField("A", 'C', 1, 0);
      f.DbfCreate();
      f.DbfDone();
    }
    std::string b = ReadWholeFile(path);
    ASSERT_GE(b.size(), 4u);
    EXPECT_EQ(uint8_t(b[1]), c.stored) << c.year;
    EXPECT_EQ(uint8_t(b[2]), 12);
    EXPECT_EQ(uint8_t(b[3]), 31);
  }
}

// What python3-dbfread must report for the sample in each code page.
TEST_F(DbfFileTest, FilesWrittenAreReadByDbfreadInEveryExchangeCodePage) {
  TFixedClock clock(2005, 3, 7);
  const std::string fieldLines = "F NAZEV C 20 0\nF CASTKA N 10 2\nF DATUM D 8 0\nF PLATNY L 1 0\nV 3 5 3 7\n";
  struct Case {
    common::TCodePage codePage;
    const char* codec;
    std::string name1, name2;  // as dbfread decodes them (UTF-8)
  };
  const Case cases[] = {
      {common::cpWindows, "cp1250", "Žluťoučký kůň", "Příliš dlouhý název,"},
      {common::cpLatin2, "cp852", "Žluťoučký kůň", "Příliš dlouhý název,"},
      {common::cpAscii, "ascii", "Zlutoucky kun", "Prilis dlouhy nazev,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codec);
    ExchangeCodePage() = c.codePage;
    std::string path = Path("VZOREK.DBF");
    WriteSample(path);
    std::string out = RunOracle("dbfread_dump.py", {path, c.codec});
    EXPECT_EQ(out, fieldLines + "R 0 NAZEV " + c.name1 + "\nR 0 CASTKA 1234.5\nR 0 DATUM 2005-03-07\nR 0 PLATNY T\n" +
                       "R 1 NAZEV " + c.name2 + "\nR 1 CASTKA -0.25\nR 1 DATUM 1999-12-31\nR 1 PLATNY F\n");

    // Read back through the object: the Czech text comes back as it went
    // in, except that ASCII has lost its diacritics for good.
    TDbfFile r(path);
    r.DbfOpen();
    ASSERT_EQ(r.DbfTakeError(), 0);
    ASSERT_EQ(r.DbfRecordCount(), 2u);
    r.DbfReadNext();
    std::string expected1 = c.codePage == common::cpAscii ? "Zlutoucky kun" : std::string(kName1);
    EXPECT_EQ(r.DbfGetFieldText("Nazev"), Padded(expected1, 20));
    EXPECT_EQ(r.DbfGetFieldText("CASTKA"), "   1234.50");
    r.DbfReadNext();
    std::string expected2 = c.codePage == common::cpAscii ? "Prilis dlouhy nazev," : std::string(kName2.substr(0, 20));
    EXPECT_EQ(r.DbfGetFieldText("NAZEV"), expected2);
    EXPECT_EQ(r.DbfGetFieldText("DATUM"), "19991231");
    EXPECT_TRUE(r.DbfAtEnd());
  }

  // Kamenický: no converter exists outside the program, so the bytes as
  // dbfread returns them raw are compared with the program's own text.
  ExchangeCodePage() = common::cpKamenicky;
  std::string path = Path("VZOREK.DBF");
  WriteSample(path);
  std::string out = RunOracle("dbfread_dump.py", {path, "raw"});
  EXPECT_EQ(out, fieldLines + "R 0 NAZEV " + Hex(Padded(kName1, 20)) + "\nR 0 CASTKA " + Hex("   1234.50") +
                     "\nR 0 DATUM " + Hex("20050307") + "\nR 0 PLATNY " + Hex("T") + "\nR 1 NAZEV " +
                     Hex(std::string(kName2.substr(0, 20))) + "\nR 1 CASTKA " + Hex("     -0.25") + "\nR 1 DATUM " +
                     Hex("19991231") + "\nR 1 PLATNY " + Hex("F") + "\n");
}

TEST_F(DbfFileTest, FilesWrittenByPythonDbfAreReadWithTheirValues) {
  struct Case {
    const char* codec;
    common::TCodePage codePage;
    bool memo;  // a memo field makes python3-dbf write version 0x83
  };
  for (Case c : {Case{"cp852", common::cpLatin2, false}, Case{"cp1250", common::cpWindows, true}}) {
    SCOPED_TRACE(c.codec);
    std::string path = Path(c.memo ? "CIZIM.DBF" : "CIZI.DBF");
    std::vector<std::string> args{path, c.codec};
    if (c.memo) args.push_back("memo");
    RunOracle("dbf_write.py", args);
    std::string before = ReadWholeFile(path);
    ASSERT_GT(before.size(), 32u);
    EXPECT_EQ(uint8_t(before[0]), c.memo ? 0x83 : 0x03);

    ExchangeCodePage() = c.codePage;
    TDbfFile r(path);
    r.DbfOpen();
    ASSERT_EQ(r.DbfTakeError(), 0) << r.ErrorDetail();
    ASSERT_EQ(r.DbfRecordCount(), 3u);
    ASSERT_EQ(r.Fields().size(), c.memo ? 6u : 5u);
    EXPECT_EQ(r.Fields()[1].Type(), 'N');
    EXPECT_EQ(r.Fields()[1].Length(), 10);
    EXPECT_EQ(r.Fields()[1].Decimals(), 2);
    struct Row {
      std::string nazev, castka, pocet, datum, platny;
      char deletion;
    };
    const Row rows[] = {
        {Padded("Žluťoučký kůň"_kam, 20), "   1234.50", "   17", "20050307", "T", ' '},
        {Padded("Smazaný záznam"_kam, 20), "     -0.25", "    0", "19991231", "F", '*'},
        {Padded("Třetí"_kam, 20), "      0.00", "  -42", "        ", "F", ' '},
    };
    for (const Row& row : rows) {
      ASSERT_FALSE(r.DbfAtEnd());
      r.DbfReadNext();
      ASSERT_EQ(r.DbfTakeError(), 0);
      EXPECT_EQ(r.RecordBuffer()[0], uint8_t(row.deletion));
      EXPECT_EQ(r.DbfGetFieldText("NAZEV"), row.nazev);
      EXPECT_EQ(r.DbfGetFieldText("castka"), row.castka);
      EXPECT_EQ(r.DbfGetFieldText("Pocet"), row.pocet);
      EXPECT_EQ(r.DbfGetFieldText("DATUM"), row.datum);
      EXPECT_EQ(r.DbfGetFieldText("PLATNY"), row.platny);
    }
    EXPECT_TRUE(r.DbfAtEnd());
    r.DbfDone();
    EXPECT_EQ(ReadWholeFile(path), before) << "a file only read is left as it was";
  }
}

TEST_F(DbfFileTest, Version83IsAcceptedAndWrittenBackAs3AfterAWrite) {
  std::string path = Path("V83.DBF");
  {
    TDbfFile f(path);
    f.DbfAddField("KOD", 'C', 4, 0);
    f.DbfCreate();
    f.DbfSetFieldText("KOD", "AB");
    f.DbfAppendRecord();
    f.DbfDone();
  }
  std::string b = ReadWholeFile(path);
  b[0] = char(0x83);
  b[20] = 0x11;  // a reserved byte, kept as read
  WriteWholeFile(path, b);

  {  // only read: untouched
    TDbfFile r(path);
    r.DbfOpen();
    ASSERT_EQ(r.DbfTakeError(), 0);
    EXPECT_EQ(r.DbfGetFieldText("KOD"), "AB  ") << "the first record is in the buffer after opening";
    r.DbfDone();
    EXPECT_EQ(ReadWholeFile(path), b);
  }
  {  // a record appended: header rewritten with version 3 and the new count
    TDbfFile r(path);
    r.DbfOpen();
    ASSERT_EQ(r.DbfTakeError(), 0);
    r.DbfSeek(int32_t(r.DbfRecordCount()));
    r.DbfSetFieldText("KOD", "CDEFG");
    r.DbfAppendRecord();
    EXPECT_EQ(r.DbfRecordCount(), 2u);
    r.DbfDone();
    EXPECT_EQ(r.DbfTakeError(), 0);
  }
  std::string after = ReadWholeFile(path);
  ASSERT_EQ(after.size(), size_t(65 + 2 * 5 + 1));
  EXPECT_EQ(uint8_t(after[0]), 3);
  EXPECT_EQ(GetLE32(&after[4]), 2u);
  EXPECT_EQ(uint8_t(after[20]), 0x11);
  EXPECT_EQ(after.substr(65), " AB   CDEF\x1A");
}

TEST_F(DbfFileTest, FieldTextsByNameInAnyCaseCutAndPadded) {
  ExchangeCodePage() = common::cpWindows;
  TDbfFile f(Path("POLE.DBF"));
  f.DbfAddField("nazev", 'C', 5, 0);  // stored as given, found in any case
  f.DbfAddField("Cislo", 'N', 4, 0);
  f.DbfCreate();
  ASSERT_EQ(f.DbfTakeError(), 0);
  struct Case {
    const char* name;
    std::string value, read;
  };
  const Case cases[] = {
      {"NAZEV", "abc", "abc  "},
      {"Nazev", "abcdefgh", "abcde"},
      {"nAzEv", std::string("Šťáva a"_kam), std::string("Šťáva"_kam)},
      {"CISLO", "12345", "1234"},  // numbers are cut too, unconverted
      {"cislo", "7", "7   "},
  };
  for (const Case& c : cases) {
    f.DbfSetFieldText(c.name, c.value);
    EXPECT_EQ(f.DbfGetFieldText(c.name), c.read) << c.name;
  }
  // Windows bytes in the buffer, Kamenický out.
  f.DbfSetFieldText("nazev", "Š"_kam);
  EXPECT_EQ(uint8_t(f.RecordBuffer()[1]), 0x8A);
  // Unknown names: nothing written, empty text read.
  std::vector<uint8_t> before = f.RecordBuffer();
  f.DbfSetFieldText("NEZNAME", "x");
  EXPECT_EQ(f.RecordBuffer(), before);
  EXPECT_EQ(f.DbfGetFieldText("NEZNAME"), "");
  // No fields are added to a created file.
  f.DbfAddField("DALSI", 'C', 3, 0);
  EXPECT_EQ(f.Fields().size(), 2u);
  EXPECT_EQ(f.RecordLength(), 10);
  EXPECT_EQ(f.HeaderLength(), 97);
  f.DbfAppendRecord();
  EXPECT_EQ(f.RecordBuffer(), std::vector<uint8_t>(10, ' ')) << "the buffer is blanked after appending";
}

TEST_F(DbfFileTest, StructureListing) {
  TDbfFile f(Path("CENIK.DBF"));
  f.DbfAddField("KOD", 'C', 12, 0);
  f.DbfAddField("CENA", 'N', 12, 2);
  f.DbfWriteStructure(Path("CENIK.TXT"));
  EXPECT_EQ(f.DbfTakeError(), 0);
  EXPECT_EQ(ReadWholeFile(Path("CENIK.TXT")),
            "Soubor: CENIK\r\n=================\r\nPole       T, L,D \r\n=================\r\n"
            "KOD        C,12,0\r\nCENA       N,12,2\r\n=================\r\n");
}

// A valid two-field file with three records, as the malformed cases start.
std::string SampleBytes() {
  std::string b(32, '\0');
  b[0] = 3;
  PutLE32(&b[4], 3);
  PutLE16(&b[8], 32 + 64 + 1);
  PutLE16(&b[10], 1 + 4 + 3);
  std::string d1(32, '\0'), d2(32, '\0');
  std::memcpy(&d1[0], "KOD\0GARBAGE", 10);  // garbage after the zero ending the name
  d1[11] = 'C';
  d1[16] = 4;
  std::memcpy(&d2[0], "POCET", 5);
  d2[11] = 'N';
  d2[16] = 3;
  b += d1 + d2 + "\x0D";
  b += " AAAA  1*BBBB  2 CCCC  3\x1A";
  return b;
}

TEST_F(DbfFileTest, MalformedFilesAreRefusedAndLeftUntouched) {
  {  // the sample itself opens; the name stops at its zero byte
    std::string path = Path("DOBRY.DBF");
    WriteWholeFile(path, SampleBytes());
    TDbfFile r(path);
    r.DbfOpen();
    ASSERT_EQ(r.DbfTakeError(), 0);
    EXPECT_EQ(r.DbfGetFieldText("KOD"), "AAAA");
    EXPECT_EQ(r.DbfGetFieldText("POCET"), "  1");
  }
  struct Case {
    const char* what;
    void (*mutate)(std::string&);
  };
  const Case cases[] = {
      {"version byte 4", [](std::string& b) { b[0] = 4; }},
      {"not a dBASE file at all", [](std::string& b) { b = "hello\n"; }},
      {"header length beyond the file", [](std::string& b) { PutLE16(&b[8], 4000); }},
      {"header length a multiple of 32, no room for 0x0D", [](std::string& b) { PutLE16(&b[8], 96); }},
      {"header length below one header and terminator", [](std::string& b) { PutLE16(&b[8], 20); }},
      {"more descriptors than the header can hold", [](std::string& b) { PutLE16(&b[8], 32 + 64 + 1 + 32 * 3); }},
      {"field lengths overrun the record", [](std::string& b) { b[32 + 16] = 40; }},
      {"record length zero", [](std::string& b) { PutLE16(&b[10], 0); }},
      {"record count beyond the file", [](std::string& b) { PutLE32(&b[4], 1000000); }},
      {"record count near 2^32", [](std::string& b) { PutLE32(&b[4], 0xFFFFFFF0u); }},
      {"fewer records counted than the file holds", [](std::string& b) { PutLE32(&b[4], 2); }},
      {"no record counted of three", [](std::string& b) { PutLE32(&b[4], 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = SampleBytes();
    c.mutate(bytes);
    std::string path = Path("ZLY.DBF");
    WriteWholeFile(path, bytes);
    TDbfFile r(path);
    r.DbfOpen();
    EXPECT_EQ(r.DbfTakeError(), kDbfNotDbaseError);
    EXPECT_FALSE(r.ErrorDetail().empty());
    EXPECT_TRUE(r.Fields().empty());
    EXPECT_EQ(r.DbfGetFieldText("KOD"), "");
    r.DbfDone();
    EXPECT_EQ(ReadWholeFile(path), bytes);
  }
  EXPECT_EQ(DbfErrorText(601), "Soubor není typu DBASE III."_kam);
}

// Random mutations of valid files (ours and python3-dbf's): every one either
// opens and reads to its end, or is refused; nothing is read past a buffer
// (the sanitizers watch) and no read-only pass changes the file.
TEST_F(DbfFileTest, RecordsReadInAnyOrderAreTheFileBytesAtTheirPositions) {
  // More records than one read-ahead block holds, of a length that does not
  // divide it: read on, sought back as the document check does, sought
  // anywhere, read past the end, and written between reads.
  const std::string path = Path("DLOUHY.DBF");
  const int kRecords = 1500;
  {
    TDbfFile f(path);
    f.DbfAddField("CISLO", 'N', 7, 0);
    f.DbfAddField("TEXT", 'C', 63, 0);
    f.DbfCreate();
    ASSERT_EQ(f.DbfTakeError(), 0);
    for (int i = 0; i < kRecords; ++i) {
      f.DbfSetFieldText("CISLO", std::to_string(i));
      f.DbfSetFieldText("TEXT", "radek " + std::to_string(i * 7919 % 1000));
      f.DbfAppendRecord();
    }
    f.DbfDone();
    ASSERT_EQ(f.DbfTakeError(), 0);
  }
  const std::string bytes = ReadWholeFile(path);
  TDbfFile r(path);
  r.DbfOpen();
  ASSERT_EQ(r.DbfTakeError(), 0);
  const size_t length = r.RecordLength(), first = r.HeaderLength();
  ASSERT_EQ(length, 71u);
  // The bytes of a record read before, where they stand in the read-ahead:
  // they stay the record's for as long as the file says it holds them.
  struct THeld {
    const uint8_t* at = nullptr;
    uint64_t block = 0;
    int n = 0;
  } held;
  auto expectRecord = [&](int n, std::string_view what) {
    ASSERT_FALSE(r.DbfAtEnd()) << what << " " << n;
    ASSERT_EQ(r.CurrentRecord(), n) << what;
    r.DbfReadNext();
    ASSERT_EQ(r.DbfTakeError(), 0) << what << " " << n;
    const std::string expected = bytes.substr(first + n * length, length);
    if (r.ReadAheadHolds(held.block)) {
      ASSERT_EQ(std::string(reinterpret_cast<const char*>(held.at), length),
                bytes.substr(first + held.n * length, length))
          << what << " " << n << ", held " << held.n;
    }
    // Read in place before the buffer is asked for, and the same after.
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(r.RecordBytes()), length), expected) << what << " " << n;
    ASSERT_EQ(r.DbfGetFieldText("CISLO"), expected.substr(1, 7)) << what << " " << n;
    held = {r.RecordBytes(), r.RecordBytesBlock(), n};
    if (n % 3 == 0) {
      ASSERT_EQ(std::string(r.RecordBuffer().begin(), r.RecordBuffer().end()), expected) << what << " " << n;
    }
    ASSERT_EQ(r.CurrentRecord(), n + 1) << what;
    ASSERT_EQ(r.file.position, first + (n + 1) * length) << what;
  };
  int n = 0;
  while (n < 1000) {
    // A document's lines read twice from their first one.
    const int lines = 1 + n % 4;
    for (int pass = 0; pass < 2; ++pass) {
      r.DbfSeek(n);
      for (int k = 0; k < lines; ++k) expectRecord(n + k, pass ? "again" : "first");
    }
    n += lines;
  }
  std::mt19937 rng(5);
  for (int i = 0; i < 300; ++i) {
    const int at = int(rng() % kRecords);
    r.DbfSeek(at);
    expectRecord(at, "sought");
  }
  r.DbfSeek(kRecords - 2);
  expectRecord(kRecords - 2, "last but one");
  expectRecord(kRecords - 1, "last");
  EXPECT_TRUE(r.DbfAtEnd());
  // Past the end the end marker is all there is: the read fails, the
  // position stays.
  r.DbfReadNext();
  EXPECT_EQ(r.DbfTakeError(), 10070);
  EXPECT_EQ(r.CurrentRecord(), kRecords);
  EXPECT_EQ(r.file.position, first + kRecords * length);
  // A field set in a record read in place changes the buffer, which takes
  // the record first, and nothing of the block or the file.
  r.DbfSeek(1201);
  expectRecord(1201, "before a field is set");  // the buffer not asked for
  r.DbfSetFieldText("TEXT", "zmena");
  std::string set = bytes.substr(first + 1201 * length, length);
  set.replace(8, 63, "zmena" + std::string(58, ' '));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.RecordBytes()), length), set);
  EXPECT_EQ(std::string(r.RecordBuffer().begin(), r.RecordBuffer().end()), set);
  expectRecord(1202, "after a field was set");
  r.DbfSeek(1201);
  expectRecord(1201, "set in the buffer only");
  // A record written between reads is read back as written.
  r.DbfSeek(10);
  expectRecord(10, "before the write");
  std::vector<uint8_t> changed(length, 'x');
  changed[0] = ' ';
  r.DbfSeek(11);
  r.DbfWriteRecord(changed.data());
  ASSERT_EQ(r.DbfTakeError(), 0);
  r.DbfSeek(11);
  r.DbfReadNext();
  ASSERT_EQ(r.DbfTakeError(), 0);
  EXPECT_EQ(r.RecordBuffer(), changed);
  r.DbfDone();
}

TEST_F(DbfFileTest, FieldViewsAreTheFieldTextsInEveryExchangeCodePage) {
  // Every byte value in a text field, among plain letters, read as a view
  // and as a text.
  std::string all;
  for (int c = 1; c < 256; ++c) all += char(c);
  // One byte from 128 on in the last part of the field, past its whole words.
  const std::string texts[] = {
      "", "plain text 123", all.substr(0, 127), all.substr(100, 60), all.substr(190), std::string(67, 'a') + "\x9a"};
  for (common::TCodePage cp : {common::cpKamenicky, common::cpLatin2, common::cpWindows, common::cpAscii}) {
    ExchangeCodePage() = cp;
    TDbfFile f(Path("POHLED.DBF"));
    f.DbfAddField("TEXT", 'C', 70, 0);
    f.DbfAddField("CISLO", 'N', 10, 2);
    f.DbfCreate();
    ASSERT_EQ(f.DbfTakeError(), 0);
    for (const std::string& t : texts) {
      // The bytes as a file holds them: written as they are, read back.
      std::vector<uint8_t> raw(f.RecordLength(), ' ');
      std::copy(t.begin(), t.begin() + std::min<size_t>(t.size(), 70), raw.begin() + 1);
      std::memcpy(raw.data() + 71, "    -12.50", 10);
      f.DbfSeek(0);
      f.DbfWriteRecord(raw.data());
      f.DbfSeek(0);
      f.DbfReadNext();
      ASSERT_EQ(f.DbfTakeError(), 0);
      ASSERT_EQ(f.RecordBuffer(), raw);
      for (const char* name : {"TEXT", "CISLO", "NEZNAME"}) {
        std::string scratch;
        EXPECT_EQ(f.DbfFieldView(f.FindField(name), scratch), f.DbfGetFieldText(name)) << name << " " << int(cp);
      }
    }
    f.DbfDone();
  }
}

TEST_F(DbfFileTest, MutatedFilesNeverReadPastTheirBuffers) {
  std::vector<std::string> seeds{SampleBytes()};
  std::string ours = Path("NAS.DBF");
  WriteSample(ours);
  seeds.push_back(ReadWholeFile(ours));
  std::string theirs = Path("JEJICH.DBF");
  RunOracle("dbf_write.py", {theirs, "cp852"});
  seeds.push_back(ReadWholeFile(theirs));
  // an empty seed would end the run mid-way, leaving its folder behind
  for (const std::string& seed : seeds) ASSERT_FALSE(seed.empty());

  std::mt19937 rng(20051);
  std::string path = Path("MUTACE.DBF");
  int opened = 0, refused = 0;
  for (int i = 0; i < 4000; ++i) {
    std::string b = seeds[i % seeds.size()];
    int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      switch (rng() % 5) {
        case 0:  // a byte of the header or the descriptors
          b[rng() % std::min<size_t>(b.size(), 128)] = char(rng());
          break;
        case 1:  // any byte
          b[rng() % b.size()] = char(rng());
          break;
        case 2:  // cut the file short
          b.resize(rng() % (b.size() + 1));
          break;
        case 3:  // a header field set to an extreme
          if (b.size() >= 12) PutLE16(&b[8 + 2 * (rng() % 2)], uint16_t(rng() % 3 == 0 ? 0xFFFF : rng() % 300));
          break;
        default:  // a descriptor length
          if (b.size() > 48) b[32 + 32 * (rng() % 3) + 16] = char(rng());
          break;
      }
      if (b.empty()) b = "x";
    }
    WriteWholeFile(path, b);
    TDbfFile r(path);
    r.DbfOpen();
    int32_t e = r.DbfTakeError();
    if (e == 0) {
      ++opened;
      uint32_t guard = r.DbfRecordCount() + 2;
      while (!r.DbfAtEnd() && guard-- > 0) {
        r.DbfReadNext();
        if (r.DbfTakeError() != 0) break;
        for (const TDbfField& f : r.Fields()) r.DbfGetFieldText(f.Name());
      }
      ASSERT_GT(guard + 1, 0u) << "reading did not reach the end";
    } else {
      ++refused;
      EXPECT_TRUE(r.Fields().empty() || e != kDbfNotDbaseError);
    }
    r.DbfDone();
    ASSERT_EQ(ReadWholeFile(path), b) << "mutation " << i;
  }
  EXPECT_GT(opened, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace orb::exchange
