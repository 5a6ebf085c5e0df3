/*
 * Exercises the dBASE export and import end to end on small tables built in a temporary directory.
 * Fixed-width text records go out through the Define and Fill callbacks and come back through the
 * Read callbacks; the tables are then read in key order and compared with the originals or a
 * model. The fixture starts the record engine, replaces the dialog with a scripted answer and
 * collects warning and report texts. An exchange returns its outcome through DbfExchangeStatus(),
 * so that is checked right after the call. The document fixture adds a header table and a line
 * table joined by the document number.
 */
#include "exchange/core/dbf_exchange.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/import_marks.h"
#include "records/shell/global_settings.h"
#include "exchange/exchange_util.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/paths.h"
#include "common/ini_file.h"
#include "common/number_text.h"

namespace orb::exchange {
namespace {

using namespace orb::exchange::testing;
using recfile::PRecordFile;
using recfile::TRecordFile;
using Image = std::vector<uint8_t>;

// Copies the bytes out untrimmed, so padding stays part of the value and the result survives later
// changes to the record buffer.
std::string Field(const uint8_t* r, size_t at, size_t len) {
  return std::string(reinterpret_cast<const char*>(r + at), len);
}
// Blanks the field before copying, so a shorter value leaves nothing of the old one behind and a
// longer one is cut at len. Because the blanking comes first, v must not point into the field
// being written.
void Put(uint8_t* r, size_t at, size_t len, std::string_view v) {
  std::memset(r + at, ' ', len);
  std::memcpy(r + at, v.data(), std::min(len, v.size()));
}
// Right alignment makes text order agree with numeric order for non-negative numbers: "     3"
// sorts before "    12", while unpadded "12" would sort before "3". Keys, ranges and the expected
// results depend on this.
std::string Num(long n, int width) { return common::RightAlignNumber(std::to_string(n), width); }

// ---- A code list: number (key 1, 6), name (30), amount (10) --------------
constexpr uint16_t kCodeLength = 4 + 6 + 30 + 10;
// The key number is ignored because these tables have one index. Document headers use this builder
// too, since their number also occupies bytes 4 to 9.
void CodeKeys(std::string& key, const uint8_t* r, int) { key = Field(r, 4, 6); }
// The length must match what CodeKeys builds, which is 6 characters.
void CodeKeyDescriptors(recfile::TKeyDescriptors& d) { d[1].length = 6; }
void CodeKeyDescriptorsDuplicates(recfile::TKeyDescriptors& d) {
  d[1].length = 6;
  d[1].duplicates = 1;
}
Image CodeRecord(long number, std::string_view name, std::string_view amount) {
  // Bytes 0 to 3 stay zero and the fields start at offset 4: number 4 to 9, name 10 to 39, amount
  // 40 to 49. Whole images are compared later, so these leading bytes count in the comparison as
  // well.
  Image r(kCodeLength, 0);
  Put(r.data(), 4, 6, Num(number, 6));
  Put(r.data(), 10, 30, name);
  Put(r.data(), 40, 10, amount);
  return r;
}
// Widths and decimals mirror the record layout. The sample amounts are already written with two
// decimals in ten characters, such as "   1234.50", which is what lets a record come back byte for
// byte.
void DefineCodeFields(TDbfFile& d) {
  d.DbfAddField("CISLO", 'N', 6, 0);
  d.DbfAddField("NAZEV", 'C', 30, 0);
  d.DbfAddField("CASTKA", 'N', 10, 2);
}
void FillCode(TDbfFile& d, const uint8_t* r) {
  d.DbfSetFieldText("CISLO", Field(r, 4, 6));
  d.DbfSetFieldText("NAZEV", Field(r, 10, 30));
  d.DbfSetFieldText("CASTKA", Field(r, 40, 10));
}
// The inverse of FillCode. It writes from offset 4 on and leaves the first four bytes of the
// caller's buffer as they are.
void ReadCode(TDbfFile& d, uint8_t* r) {
  Put(r, 4, 6, d.DbfGetFieldText("CISLO"));
  Put(r, 10, 30, d.DbfGetFieldText("NAZEV"));
  Put(r, 40, 10, d.DbfGetFieldText("CASTKA"));
}
// Replaces the key field with the number the import has chosen and reports success through ok. It
// also serves document headers, whose number has the same place and width.
void RenumberCode(bool& ok, uint8_t* r, std::string_view number) {
  Put(r, 4, 6, number);
  ok = true;
}

// ---- Documents: header number (6), line count (2), partner (20); lines
// document (6), line number (3), text (20), key 1 = document + line ------
constexpr uint16_t kHeadLength = 4 + 6 + 2 + 20;
constexpr uint16_t kLineLength = 4 + 6 + 3 + 20;
void LineKeys(std::string& key, const uint8_t* r, int) { key = Field(r, 4, 9); }
void LineKeyDescriptors(recfile::TKeyDescriptors& d) { d[1].length = 9; }
Image HeadRecord(long number, int lines, std::string_view partner) {
  Image r(kHeadLength, 0);
  Put(r.data(), 4, 6, Num(number, 6));
  Put(r.data(), 10, 2, Num(lines, 2));
  Put(r.data(), 12, 20, partner);
  return r;
}
Image LineRecord(long document, int line, std::string_view text) {
  Image r(kLineLength, 0);
  Put(r.data(), 4, 6, Num(document, 6));
  Put(r.data(), 10, 3, Num(line, 3));
  Put(r.data(), 13, 20, text);
  return r;
}
// The count is two characters of text, so it ranges up to 99. atoi skips the leading blank, making
// " 3" into 3, and a blank field counts as 0.
int32_t HeadLineCount(const uint8_t* h) { return std::atoi(Field(h, 10, 2).c_str()); }
// Must produce the same nine characters as LineKeys, or the lines of a header would not be found.
// Line numbers are padded to 3 and the document number is taken from the header as it stands.
void HeadLineKey(std::string& key, const uint8_t* h, int32_t n) { key = Field(h, 4, 6) + Num(n, 3); }
// Compares the padded text and not the numeric value, so both sides have to be right-aligned to
// six characters.
void LineBelongsToHead(const uint8_t* h, const uint8_t* l, bool& ok) { ok = Field(h, 4, 6) == Field(l, 4, 6); }
// Carries a new document number over to a line when the import renumbers. The first six characters
// of the key are the document; the line number in the record is left alone.
void SetLineDocument(std::string_view key, uint8_t* l, bool& ok) {
  Put(l, 4, 6, key.substr(0, 6));
  ok = true;
}
void DefineHeadFields(TDbfFile& d) {
  d.DbfAddField("CISLO", 'N', 6, 0);
  d.DbfAddField("RADKU", 'N', 2, 0);
  d.DbfAddField("PARTNER", 'C', 20, 0);
}
void DefineLineFields(TDbfFile& d) {
  d.DbfAddField("DOKLAD", 'N', 6, 0);
  d.DbfAddField("RADEK", 'N', 3, 0);
  d.DbfAddField("TEXT", 'C', 20, 0);
}
void FillHead(TDbfFile& d, const uint8_t* r) {
  d.DbfSetFieldText("CISLO", Field(r, 4, 6));
  d.DbfSetFieldText("RADKU", Field(r, 10, 2));
  d.DbfSetFieldText("PARTNER", Field(r, 12, 20));
}
void FillLine(TDbfFile& d, const uint8_t* r) {
  d.DbfSetFieldText("DOKLAD", Field(r, 4, 6));
  d.DbfSetFieldText("RADEK", Field(r, 10, 3));
  d.DbfSetFieldText("TEXT", Field(r, 13, 20));
}
void ReadHead(TDbfFile& d, uint8_t* r) {
  Put(r, 4, 6, d.DbfGetFieldText("CISLO"));
  Put(r, 10, 2, d.DbfGetFieldText("RADKU"));
  Put(r, 12, 20, d.DbfGetFieldText("PARTNER"));
}
void ReadLine(TDbfFile& d, uint8_t* r) {
  Put(r, 4, 6, d.DbfGetFieldText("DOKLAD"));
  Put(r, 10, 3, d.DbfGetFieldText("RADEK"));
  Put(r, 13, 20, d.DbfGetFieldText("TEXT"));
}

// Gives each test a fresh engine, directory and set of hooks. Much of the state under test is
// global, so what SetUp installs is undone in TearDown; tests that open a selection file or change
// global settings clean those up themselves.
class DbfExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    // Turns a program halt into a ProgramHalt exception, which lets a test catch it and look at
    // its code.
    SetHaltThrows(true);
    ResetProgramHooks();
    recfile::ResetEngineState();
    recfile::ResetRecordLayer();
    ASSERT_GE(recfile::EngineInit(0, 16), 8);
    InitDbfExchange();
    ResetDbfSettings();
    ResetDbfCodePageState();
    // Exported files are written in the Windows code page; the outside reader in the first
    // round-trip test is told cp1250 to match.
    ExchangeCodePage() = common::cpWindows;
    // The lambda refers to the fixture through this, so TearDown has to reset the hook before the
    // fixture is destroyed.
    common::IniProgramDirectoryHook.Set([this] { return dir.path(); });
    shell::SetProgramDirectoryOverride(dir.path());
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    Accept();
  }
  void TearDown() override {
    // Open tables are closed first, then the table objects are disposed of, and the engine is
    // stopped last. The closed check covers a table that failed to open or was closed by the test.
    for (auto& t : tables)
      if (t && !recfile::IsRecordFileClosed(t)) recfile::CloseRecordFile(t);
    for (auto& t : tables) recfile::DisposeRecordFile(t);
    if (recfile::EngineStarted()) recfile::EngineDone();
    recfile::ResetEngineState();
    recfile::ResetRecordLayer();
    InitDbfExchange();
    ResetDbfSettings();
    ResetDbfCodePageState();
    common::IniProgramDirectoryHook.Reset();
    shell::SetProgramDirectoryOverride("");
    ResetProgramHooks();
    SetHaltThrows(false);
  }

  // The dialog confirms; an import takes `mode` (and remembers what the
  // dialog offered).
  void Accept(TImportMode mode = imUpdate, std::string from = "", std::string to = "") {
    // Captures mode, from and to by value because the hook runs long after Accept has returned.
    // Empty bounds leave the range the dialog was offered, which may be one remembered from an
    // earlier exchange. The offered choice set is noted before anything is changed, and returning
    // true stands for confirming.
    DbfExchangeDialogHook.Set([=, this](TDbfExchangeSettings& s) {
      offeredChoiceSet = s.importChoiceSet;
      if (!s.isExport) s.importMode = mode;
      if (!from.empty()) s.from = from;
      if (!to.empty()) s.to = to;
      return true;
    });
  }

  // Creates and opens a table with one index and leaves it in the tables list, which owns it;
  // callers use the returned pointer without disposing of it.
  TRecordFile* Table(const std::string& name, uint16_t length, recfile::TKeyBuilderProc keys,
                     recfile::TDescribeKeysProc describe) {
    PRecordFile t = nullptr;
    recfile::InitRecordFile(t);
    t->Name = dir.path() + "/" + name;
    t->Description = name;
    t->RecordLength = length;
    t->IndexCount = 1;
    t->KeyBuilder = keys;
    t->DescribeKeys = describe;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. A
    // table that fails to open is still registered, so TearDown disposes of it.
    EXPECT_TRUE(recfile::OpenRecordFile(t));
    tables.push_back(t);
    return t;
  }
  TRecordFile* CodeTable(const std::string& name, bool duplicates = false) {
    return Table(name, kCodeLength, CodeKeys, duplicates ? CodeKeyDescriptorsDuplicates : CodeKeyDescriptors);
  }
  // A failed ASSERT leaves this helper but not the calling test, which goes on with the record
  // absent.
  static void Add(TRecordFile* t, const Image& r) { ASSERT_TRUE(recfile::AddRecordWithKeys(t, r.data())); }
  // Every record in key order.
  static std::vector<Image> Records(TRecordFile* t) {
    std::vector<Image> out;
    // Puts the key position back to the start, so the result does not depend on earlier searches
    // or reads in the same table.
    recfile::ClearKeyPosition(t, 1);
    Image r(t->RecordLength);
    std::string key;
    int32_t n = 0;
    while (recfile::ReadNextByKey(t, r.data(), 1, n, key)) out.push_back(r);
    return out;
  }
  // Adds the numbers in the order 3, 1, 12, 2 on purpose: record order and key order (1, 2, 3, 12)
  // then differ, and a test can tell which one an export followed. The texts with accents and the
  // negative amount check code page and number conversion.
  TRecordFile* SampleCodes() {
    TRecordFile* src = CodeTable("ZDROJ");
    Add(src, CodeRecord(3, "Žluťoučký kůň"_kam, "   1234.50"));
    Add(src, CodeRecord(1, "Alfa"_kam, "      0.00"));
    Add(src, CodeRecord(12, "Čtvrtý záznam"_kam, "     -7.25"));
    Add(src, CodeRecord(2, "Beta"_kam, "     99.99"));
    return src;
  }

  TTempDir dir;
  // Owns the tables made by Table(); TearDown closes and disposes of them.
  std::vector<PRecordFile> tables;
  // Both lists grow through a test, so a test that counts messages from one exchange clears them
  // before it.
  std::vector<std::string> warnings, reports;
  uint8_t offeredChoiceSet = 0;
};

TEST_F(DbfExchangeTest, ExportThenImportIntoAnEmptyTableGivesTheSameRecordsInEveryMode) {
  TRecordFile* src = SampleCodes();
  ExportToDbf(src, 1, "KODY.DBF", "kódu"_kam, "999999", DefineCodeFields, FillCode);
  ASSERT_EQ(DbfExchangeStatus(), kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Celkem  : 4"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("KODY.DBF (4)"), std::string::npos) << reports[0];

  // The file itself, as python3-dbfread reads it: in key order.
  std::string out = RunOracle("dbfread_dump.py", {dir.path() + "/KODY.DBF", "cp1250"});
  // Record indexes of the outside reader start at 0, so R 2 is the third record in key order,
  // number 3.
  EXPECT_NE(out.find("R 0 CISLO 1\nR 0 NAZEV Alfa\nR 0 CASTKA 0.0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("R 2 CISLO 3\nR 2 NAZEV Žluťoučký kůň\nR 2 CASTKA 1234.5\n"), std::string::npos) << out;

  const std::vector<Image> expected = Records(src);
  ASSERT_EQ(expected.size(), 4u);
  for (TImportMode mode : {imUpdate, imAddNew, imRenumber, imAddAll}) {
    SCOPED_TRACE(int(mode));
    // A separate table per mode, so that no run finds records left by the previous one.
    TRecordFile* dst = CodeTable("CIL" + std::to_string(int(mode)));
    Accept(mode);
    reports.clear();
    if (mode == imRenumber) {
      std::string name = "KODY.DBF", lines;
      // Renumbering needs the RenumberCode callback, which the short ImportFromDbf call does not
      // take. With it supplied, the choice set offered to the dialog is 3; a table whose key
      // allows duplicates gets 1 in a later test.
      ImportRecordsFromDbf(dst, nullptr, 1, 0, name, lines, "kódu"_kam, "999999", nullptr, ReadCode, nullptr, nullptr,
                           nullptr, RenumberCode, nullptr, nullptr, nullptr);
      EXPECT_EQ(offeredChoiceSet, 3);
    } else {
      ImportFromDbf(dst, 1, "KODY.DBF", "kódu"_kam, "999999", ReadCode);
    }
    ASSERT_EQ(DbfExchangeStatus(), kExchangeDone) << (warnings.empty() ? "" : warnings.back());
    std::vector<Image> got = Records(dst);
    if (mode == imRenumber) {
      // Renumbered 1, 2, 3, 4 in the file's order: the keys 1, 2, 3 stay, 12 becomes 4.
      ASSERT_EQ(got.size(), 4u);
      for (size_t i = 0; i < 3; ++i) EXPECT_EQ(got[i], expected[i]);
      Image moved = expected[3];
      Put(moved.data(), 4, 6, Num(4, 6));
      EXPECT_EQ(got[3], moved);
    } else {
      EXPECT_EQ(got, expected);
    }
    // The first number is the count of records written and the second how many of those replaced
    // an existing one. The target was empty, so nothing counts as updated, and renumbering counts
    // as adding.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Záznamů : [4] (0)"), std::string::npos) << reports[0];
  }
}

TEST_F(DbfExchangeTest, SecondImportUpdatesSkipsOrDoublesByMode) {
  TRecordFile* src = SampleCodes();
  ExportToDbf(src, 1, "KODY.DBF", "kódu"_kam, "999999", DefineCodeFields, FillCode);
  ASSERT_EQ(DbfExchangeStatus(), kExchangeDone);

  // Into the table itself, updating: every record found, none changed.
  Accept(imUpdate);
  reports.clear();
  ImportFromDbf(src, 1, "KODY.DBF", "kódu"_kam, "999999", ReadCode);
  ASSERT_EQ(DbfExchangeStatus(), kExchangeDone);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Záznamů : [4] (4)"), std::string::npos) << reports[0];
  EXPECT_EQ(Records(src).size(), 4u);

  // Adding only new ones: the first duplicate asks once, then all are skipped.
  Accept(imAddNew);
  // One scripted answer is enough, as the question about an existing record is put once and the
  // yes holds for the remaining duplicates.
  ScriptAnswers({true});
  ImportFromDbf(src, 1, "KODY.DBF", "kódu"_kam, "999999", ReadCode);
  EXPECT_EQ(DbfExchangeStatus(), kExchangeDone);
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_NE(PlainMessageText(AskedQuestions()[0]).find("Záznam už souboru existuje a nebude importován."),
            std::string::npos);
  EXPECT_EQ(Records(src).size(), 4u);
  // Answered no: the import stops with status 2.
  ScriptAnswers({false});
  ImportFromDbf(src, 1, "KODY.DBF", "kódu"_kam, "999999", ReadCode);
  EXPECT_EQ(DbfExchangeStatus(), kExchangeFailed);
  EXPECT_NE(warnings.back().find("Import souboru přerušen"), std::string::npos);

  // A table whose key allows duplicates is offered "add all" only, and the
  // second import doubles its records.
  TRecordFile* dup = CodeTable("DUPL", true);
  for (int run = 0; run < 2; ++run) {
    Accept(imUpdate);  // whatever the dialog had, add all is forced
    ImportFromDbf(dup, 1, "KODY.DBF", "kódu"_kam, "999999", ReadCode);
    ASSERT_EQ(DbfExchangeStatus(), kExchangeDone);
    EXPECT_EQ(offeredChoiceSet, 1);
  }
  // Four records from each of the two runs, since add all does not look for an existing key.
  EXPECT_EQ(Records(dup).size(), 8u);
}

// Each record of the file is answered as the table holds its key at that
// moment: the records there before, and those the import took before it.
// The file comes mostly in key order (as an export writes it), with a key
// repeated right after itself, keys the table held before, a run back to
// smaller keys and keys beyond and between the table's; each mode, and a
// range that skips records on the way, against a model of the table.
TEST_F(DbfExchangeTest, ImportAnswersEveryKeyAsTheTableHoldsItThen) {
  // Builds 2635 keys: 1 to 2500 with ten of them doubled (2510), the run 120 to 140 (21), 2501 to
  // 2600 (100) and four loose ones. The final 2600 is a repeat, while 4000 and 4001 fall between
  // the table's 3000 and 5000.
  std::vector<long> keys;
  for (long n = 1; n <= 2500; ++n) {
    keys.push_back(n);
    if (n % 250 == 0) keys.push_back(n);
  }
  for (long n = 120; n <= 140; ++n) keys.push_back(n);
  for (long n = 2501; n <= 2600; ++n) keys.push_back(n);
  for (long n : {9000L, 4000L, 4001L, 2600L}) keys.push_back(n);
  {
    TDbfFile f(dir.path() + "/KODY.DBF");
    DefineCodeFields(f);
    f.DbfCreate();
    for (size_t i = 0; i < keys.size(); ++i) {
      f.DbfSetFieldText("CISLO", Num(keys[i], 6));
      // The name holds the position in the file, so the stored text shows exactly which of several
      // records with the same key was taken last.
      f.DbfSetFieldText("NAZEV", "z" + std::to_string(i));
      f.DbfSetFieldText("CASTKA", "1.00");
      f.DbfAppendRecord();
    }
    f.DbfDone();
    // The error is asked for after DbfDone, so a failure while finishing the file is noticed as
    // well.
    ASSERT_EQ(f.DbfTakeError(), 0);
  }
  // 5, 500 and 1500 also occur in the file and lead to updates, while 3000 and 5000 do not and
  // must come through untouched. The highest one, 5000, is where renumbering starts.
  const std::vector<long> before = {5, 500, 1500, 3000, 5000};
  auto name = [](const Image& r) {
    std::string n = Field(r.data(), 10, 30);
    // Removes the padding. For a blank name find_last_not_of gives npos, and npos + 1 wraps to 0,
    // so the whole string is erased.
    n.erase(n.find_last_not_of(' ') + 1);
    return n;
  };
  const struct {
    TImportMode mode;
    const char *from, *to;
  } runs[] = {{imUpdate, "", ""}, {imAddNew, "", ""}, {imRenumber, "", ""}, {imUpdate, "130", "2550"}};
  for (const auto& run : runs) {
    SCOPED_TRACE(std::to_string(int(run.mode)) + " " + run.from);
    // The lower bound is part of the name because imUpdate occurs twice in the runs and each run
    // needs its own table.
    TRecordFile* dst = CodeTable("CIL" + std::to_string(int(run.mode)) + run.from);
    // Keyed by the right-aligned number, so the map iterates in the same order as the table's
    // index and the two can be compared side by side.
    std::map<std::string, std::string> model;
    for (long n : before) {
      Add(dst, CodeRecord(n, "old", "      0.00"));
      model[Num(n, 6)] = "old";
    }
    // The model follows the file record by record. For the full update run it ends with 2635
    // written and 35 updated: 10 doubled keys, 21 from the run back, the second 2600, and the
    // table's own 5, 500 and 1500.
    long written = 0, updated = 0, last = before.back();
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::string key = Num(keys[i], 6), text = "z" + std::to_string(i);
      // The dialog gives the bounds of a numeric key right-aligned.
      if (*run.from && !common::TextBetween(Num(std::stol(run.from), 6), key, Num(std::stol(run.to), 6))) continue;
      if (run.mode == imRenumber) {
        // Numbers continue from the highest stored key whatever the file says: the first record
        // becomes 5001 and the last of 2635 becomes 7635.
        model[Num(++last, 6)] = text;
        ++written;
      } else if (!model.count(key)) {
        // A key already in the model falls through both branches in imAddNew mode: nothing is
        // stored or counted, so the first record with a key wins.
        model[key] = text;
        ++written;
      } else if (run.mode == imUpdate) {
        model[key] = text;
        ++written;
        ++updated;
      }
    }
    Accept(run.mode, run.from, run.to);
    // Answers the question that imAddNew puts at its first existing key.
    ScriptAnswers({true});
    reports.clear();
    std::string dbf = "KODY.DBF", lines;
    ImportRecordsFromDbf(dst, nullptr, 1, 0, dbf, lines, "kódu"_kam, "999999", nullptr, ReadCode, nullptr, nullptr,
                         nullptr, RenumberCode, nullptr, nullptr, nullptr);
    ASSERT_EQ(DbfExchangeStatus(), kExchangeDone) << (warnings.empty() ? "" : warnings.back());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Záznamů : [" + std::to_string(written) + "] (" + std::to_string(updated) + ")"),
              std::string::npos)
        << reports[0];
    const std::vector<Image> got = Records(dst);
    ASSERT_EQ(got.size(), model.size());
    size_t at = 0;
    for (const auto& [key, text] : model) {
      EXPECT_EQ(Field(got[at].data(), 4, 6), key);
      EXPECT_EQ(name(got[at]), text) << key;
      ++at;
    }
  }
}

TEST_F(DbfExchangeTest, RangeCancelAndFileErrors) {
  TRecordFile* src = SampleCodes();
  // A range of 2..3 exports two records.
  Accept(imUpdate, "2", "3");
  ExportToDbf(src, 1, "RANGE.DBF", "kódu"_kam, "999999", DefineCodeFields, FillCode);
  ASSERT_EQ(DbfExchangeStatus(), kExchangeDone);
  {
    TDbfFile f(dir.path() + "/RANGE.DBF");
    f.DbfOpen();
    EXPECT_EQ(f.DbfRecordCount(), 2u);
  }
  // In record-number order (index 0): every live record, in the order added,
  // the range not applied (the dialog proposes the remembered 2..3).
  Accept();
  DbfSettings().DbfExchangeUsesIniFileNames = false;
  ExportToDbf(src, 0, "VSE.DBF", "kódu"_kam, "999999", DefineCodeFields, FillCode);
  ASSERT_EQ(DbfExchangeStatus(), kExchangeDone);
  {
    TDbfFile f(dir.path() + "/VSE.DBF");
    f.DbfOpen();
    ASSERT_EQ(f.DbfRecordCount(), 4u);
    // Number 3 was the first record added; in key order number 1 would stand here.
    EXPECT_EQ(f.DbfGetFieldText("CISLO"), "     3");
  }
  DbfSettings().DbfExchangeUsesIniFileNames = true;

  // "Zpět": status 1, no file.
  DbfExchangeDialogHook.Set([](TDbfExchangeSettings&) { return false; });
  ExportToDbf(src, 1, "ZPET.DBF", "kódu"_kam, "999999", DefineCodeFields, FillCode);
  EXPECT_EQ(DbfExchangeStatus(), kExchangeCancelled);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/ZPET.DBF"));

  // A file that cannot be opened: the warning box, status 2, table unchanged.
  Accept();
  warnings.clear();
  ImportFromDbf(src, 1, "CHYBI.DBF", "kódu"_kam, "999999", ReadCode);
  EXPECT_EQ(DbfExchangeStatus(), kExchangeFailed);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Import souboru"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("Soubor  : [CHYBI.DBF]"), std::string::npos) << warnings[0];
  EXPECT_EQ(Records(src).size(), 4u);

  // Not a dBASE file: the same box with the dBASE text.
  WriteWholeFile(dir.path() + "/TEXT.DBF", "just text, no table\n");
  DbfSettings().DbfExchangeUsesIniFileNames = false;
  warnings.clear();
  ImportFromDbf(src, 1, "TEXT.DBF", "kódu"_kam, "999999", ReadCode);
  EXPECT_EQ(DbfExchangeStatus(), kExchangeFailed);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("601 : Soubor není typu DBASE III."), std::string::npos) << warnings[0];

  // A header that counts two of the file's four records: refused with the
  // reason, nothing imported.
  {
    std::fstream f(dir.path() + "/VSE.DBF", std::ios::in | std::ios::out | std::ios::binary);
    // In a dBASE header the record count is a 32-bit little-endian number at offset 4. Opening for
    // both reading and writing keeps the rest of the file, and the explicit length 4 is needed
    // because the value contains zero bytes.
    f.seekp(4);
    f.write("\x02\0\0\0", 4);
  }
  warnings.clear();
  ImportFromDbf(src, 1, "VSE.DBF", "kódu"_kam, "999999", ReadCode);
  EXPECT_EQ(DbfExchangeStatus(), kExchangeFailed);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("601 : Soubor není typu DBASE III. (soubor obsahuje více vět, než udává hlavička)"),
            std::string::npos)
      << warnings[0];
  EXPECT_EQ(Records(src).size(), 4u);
}

TEST_F(DbfExchangeTest, MissingRequiredProcedureStopsTheProgramWith502) {
  PRecordFile t = nullptr;
  // The table is initialised but not opened, so the halt has to come from the check of the
  // procedures and not from work on records. It is not in the fixture's list and is therefore
  // disposed of at the end of this test.
  recfile::InitRecordFile(t);
  int code = 0;
  try {
    ExportToDbf(t, 1, "X.DBF", "", "", DefineCodeFields, nullptr);
  } catch (const ProgramHalt& h) {
    code = h.code;
  }
  EXPECT_EQ(code, kMissingProcedureHalt);
  // Cleared so that the second call cannot pass on the code caught from the first. That call names
  // a line table but gives no procedure for reading its lines.
  code = 0;
  try {
    std::string h = "H.DBF", r = "R.DBF";
    ImportRecordsFromDbf(t, t, 1, 1, h, r, "", "", nullptr, ReadCode, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr);
  } catch (const ProgramHalt& h) {
    code = h.code;
  }
  EXPECT_EQ(code, kMissingProcedureHalt);
  recfile::DisposeRecordFile(t);
}

TEST_F(DbfExchangeTest, MarkedRecordsAreExportedInMarkingOrderWhateverTheRange) {
  TRecordFile* src = SampleCodes();
  recfile::SelectionFileHook.Set([this] { return dir.path() + "/SELECT00"; });
  recfile::OpenSelectionFile();
  ASSERT_NE(recfile::SelectionState.Selection, nullptr);
  // Marks are kept by record number, so the key is looked up first. 12 is marked before 1, against
  // key order, and both lie outside the range 2..3 set below.
  for (long key : {12, 1}) {
    int32_t n = 0;
    ASSERT_TRUE(recfile::FindKeyExact(src, Num(key, 6), n, 1));
    recfile::ToggleRecordMark(src, n, recfile::SelectionState.Selection);
  }
  Accept(imUpdate, "2", "3");
  ExportToDbf(src, 1, "OZNAC.DBF", "kódu"_kam, "999999", DefineCodeFields, FillCode);
  // The selection is closed and reset before the next ASSERT, which could otherwise leave the test
  // with this global state still in place.
  recfile::CloseSelectionFile();
  recfile::ResetSelectionState();
  recfile::ResetSelectionHooks();
  ASSERT_EQ(DbfExchangeStatus(), kExchangeDone);
  TDbfFile f(dir.path() + "/OZNAC.DBF");
  f.DbfOpen();
  ASSERT_EQ(f.DbfRecordCount(), 2u);
  f.DbfReadNext();
  EXPECT_EQ(f.DbfGetFieldText("CISLO"), "    12");
  f.DbfReadNext();
  EXPECT_EQ(f.DbfGetFieldText("CISLO"), "     1");
}

// An import run from a browse list with a selection makes the records it
// adds or updates the new selection, while the register's switch is on.
TEST_F(DbfExchangeTest, ImportFromABrowseListWithASelectionMarksWhatItStores) {
  TRecordFile* src = SampleCodes();
  ExportToDbf(src, 1, "KODY.DBF", "kódu"_kam, "999999", DefineCodeFields, FillCode);
  ASSERT_EQ(DbfExchangeStatus(), kExchangeDone);
  TRecordFile* dst = CodeTable("CIL");
  Add(dst, CodeRecord(1, "Alfa"_kam, "      0.00"));
  Add(dst, CodeRecord(7, "Sedm"_kam, "      7.00"));
  recfile::SelectionFileHook.Set([this] { return dir.path() + "/SELECT00"; });
  recfile::OpenSelectionFile();
  // A reference to the global pointer, so the lambdas below see the selection as it currently is.
  recfile::PRecordFile& selection = recfile::SelectionState.Selection;
  ASSERT_NE(selection, nullptr);
  auto numberOf = [&](long code) {
    int32_t n = 0;
    EXPECT_TRUE(recfile::FindKeyExact(dst, Num(code, 6), n, 1));
    return n;
  };
  auto marked = [&] {
    std::vector<long> codes;
    // Expects 1, 2, 3, 7 and 12 to be in the table already, because numberOf reports a failure for
    // an absent key. It can be called once the first case has imported 2, 3 and 12.
    for (long code : {1, 2, 3, 7, 12})
      if (recfile::IsRecordMarked(selection, numberOf(code))) codes.push_back(code);
    return codes;
  };
  struct TCase {
    bool fromBrowse;
    const char* switchValue;
    std::vector<long> marked;
  };
  const TCase cases[] = {
      {true, "1", {1, 2, 3, 12}},  // the old mark of 7 goes, every stored record is marked
      {false, "1", {7}},           // not from a browse list: the selection stays
      {true, "0", {7}},            // the switch off: the selection stays
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromBrowse) + c.switchValue);
    // Each case starts with just record 7 marked. The file does not contain 7, so a mark that is
    // still there afterwards shows that the selection was left alone.
    recfile::ResetSelection(selection, dst);
    recfile::ToggleRecordMark(dst, numberOf(7), selection);
    shell::GlobalSettings().Values["FGlobal/Oznacit_Importovane_Zaznamy"] = c.switchValue;
    // Holds a reference to the loop's case, so it is valid for this pass; the hook is set anew in
    // the next pass and again after the loop.
    ImportFromBrowseListHook.Set([&](TRecordFile* t) { return c.fromBrowse && t == dst; });
    Accept(imUpdate);
    ImportFromDbf(dst, 1, "KODY.DBF", "kódu"_kam, "999999", ReadCode);
    ASSERT_EQ(DbfExchangeStatus(), kExchangeDone);
    EXPECT_EQ(marked(), c.marked);
  }
  // Without a selection nothing is marked.
  recfile::ResetSelection(selection, dst);
  ImportFromBrowseListHook.Set([](TRecordFile*) { return true; });
  // The last case left the switch at "0". Turning it on again makes the empty selection the one
  // reason why nothing gets marked.
  shell::GlobalSettings().Values["FGlobal/Oznacit_Importovane_Zaznamy"] = "1";
  ImportFromDbf(dst, 1, "KODY.DBF", "kódu"_kam, "999999", ReadCode);
  EXPECT_TRUE(marked().empty());
  ImportFromBrowseListHook.Reset();
  // The settings are global, so the value is removed here to keep it from reaching other tests.
  shell::GlobalSettings().Values.erase("FGlobal/Oznacit_Importovane_Zaznamy");
  recfile::CloseSelectionFile();
  recfile::ResetSelectionState();
  recfile::ResetSelectionHooks();
}

TEST_F(DbfExchangeTest, BatchParametersAndReportGeneratorModeAskNothing) {
  TRecordFile* src = SampleCodes();
  DbfExchangeDialogHook.Set([](TDbfExchangeSettings&) -> bool {
    ADD_FAILURE() << "no dialog in these runs";
    return false;
  });
  std::string other = dir.path() + "/jinam";
  std::filesystem::create_directory(other);

  // A batch run: its folder, file name, range and import mode; no summary.
  TBatchDbfParams batch;
  batch.Folder = other;
  batch.FileName = "DAVKA.DBF";
  // There is no dialog here to align the bounds, so they are given at the full key width. The
  // range covers 2, 3 and 12, hence the three records below.
  batch.From = "     2";
  batch.To = "    12";
  batch.ShowSummary = false;
  // Points to a local variable, so it has to be cleared before the test ends. While it is set, the
  // batch folder and file name take the place of the KODY.DBF passed in the calls.
  DbfExchange().BatchDbfParams = &batch;
  ExportToDbf(src, 1, "KODY.DBF", "kódu"_kam, "999999", DefineCodeFields, FillCode);
  EXPECT_EQ(DbfExchangeStatus(), kExchangeDone);
  EXPECT_TRUE(reports.empty());
  {
    TDbfFile f(other + "/DAVKA.DBF");
    f.DbfOpen();
    ASSERT_EQ(f.DbfTakeError(), 0);
    EXPECT_EQ(f.DbfRecordCount(), 3u);
  }
  TRecordFile* dst = CodeTable("DAVKACIL");
  batch.ImportMode = imAddAll;
  batch.From = batch.To = "";
  ImportFromDbf(dst, 1, "KODY.DBF", "kódu"_kam, "999999", ReadCode);
  EXPECT_EQ(DbfExchangeStatus(), kExchangeDone);
  // Three and not four records show that the import read the batch file, which the range had
  // narrowed.
  EXPECT_EQ(Records(dst).size(), 3u);
  EXPECT_TRUE(reports.empty());
  DbfExchange().BatchDbfParams = nullptr;

  // The report generator's files: the caption is the folder, every record.
  DbfExchange().DbfReportGeneratorMode = true;
  ExportToDbf(src, 1, "RG.DBF", other, "", DefineCodeFields, FillCode);
  // Switched off straight after the call because the flag is global and would change how later
  // exports read their caption.
  DbfExchange().DbfReportGeneratorMode = false;
  EXPECT_EQ(DbfExchangeStatus(), kExchangeDone);
  TDbfFile f(other + "/RG.DBF");
  f.DbfOpen();
  ASSERT_EQ(f.DbfTakeError(), 0);
  EXPECT_EQ(f.DbfRecordCount(), 4u);
}

TEST_F(DbfExchangeTest, SummaryOfSeveralExports) {
  TRecordFile* src = SampleCodes();
  DbfSettings().DbfExchangeUsesIniFileNames = false;  // the module names its files
  BeginExportSummary();
  ExportToDbf(src, 1, "A.DBF", "", "", DefineCodeFields, FillCode);
  ExportToDbf(src, 1, "B.DBF", "", "", DefineCodeFields, FillCode);
  // Called before the last export of the group. The three exports together give one report at the
  // end, with the total 3 x 4 = 12.
  MarkExportSummaryDue();
  ExportToDbf(src, 1, "C.DBF", "", "", DefineCodeFields, FillCode);
  EndExportSummary();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("A.DBF (4)\nB.DBF (4)\nC.DBF (4)\nCelkem  : 12"), std::string::npos) << reports[0];
}

// Adds header and line tables holding documents 1, 2 and 5 with two, one and three lines. The gap
// in the numbers makes renumbering and ranges visible.
class DbfDocumentExchangeTest : public DbfExchangeTest {
 protected:
  void SetUp() override {
    // The base part comes first because the tables need the running engine and the temporary
    // directory.
    DbfExchangeTest::SetUp();
    heads = Table("DOKH", kHeadLength, CodeKeys, CodeKeyDescriptors);
    lines = Table("DOKR", kLineLength, LineKeys, LineKeyDescriptors);
    AddDocument(heads, lines, 1, "Odběratel jedna"_kam, {"první"_kam, "druhý"_kam});
    AddDocument(heads, lines, 2, "Dodavatel"_kam, {"jen jeden"_kam});
    AddDocument(heads, lines, 5, "Pátý"_kam, {"a", "b", "c"});
  }
  // Writes the number of texts into the header and numbers the lines from 1. The exchange finds
  // lines through that count and HeadLineKey, so header and stored lines have to agree.
  static void AddDocument(TRecordFile* h, TRecordFile* l, long number, std::string_view partner,
                          std::vector<std::string_view> texts) {
    Add(h, HeadRecord(number, int(texts.size()), partner));
    for (size_t i = 0; i < texts.size(); ++i) Add(l, LineRecord(number, int(i + 1), texts[i]));
  }
  void Export() {
    std::string h = "DOKH.DBF", r = "DOKR.DBF";
    ExportRecordsToDbf(heads, lines, 1, 1, 1, h, r, "dokladu"_kam, "999999", nullptr, DefineHeadFields,
                       DefineLineFields, FillHead, FillLine, HeadLineCount, HeadLineKey);
  }
  // Reads the pair of files that Export() wrote, so Export() has to run first. It passes the
  // complete set of callbacks and can therefore serve any of the modes.
  void Import(TRecordFile* h, TRecordFile* l) {
    std::string hn = "DOKH.DBF", rn = "DOKR.DBF";
    ImportRecordsFromDbf(h, l, 1, 1, hn, rn, "dokladu"_kam, "999999", nullptr, ReadHead, ReadLine, HeadLineCount,
                         HeadLineKey, RenumberCode, SetLineDocument, LineBelongsToHead, nullptr);
  }

  // Both tables belong to the base fixture's list, so this class needs no TearDown of its own.
  TRecordFile* heads = nullptr;
  TRecordFile* lines = nullptr;
};

TEST_F(DbfDocumentExchangeTest, DocumentsWithLinesGoBothWays) {
  Export();
  ASSERT_EQ(DbfExchangeStatus(), kExchangeDone);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("DOKH.DBF (3)\nDOKR.DBF (6)\nCelkem  : 9"), std::string::npos) << reports[0];

  for (TImportMode mode : {imUpdate, imAddNew, imAddAll}) {
    SCOPED_TRACE(int(mode));
    std::string m = std::to_string(int(mode));
    TRecordFile* h = Table("H" + m, kHeadLength, CodeKeys, CodeKeyDescriptors);
    TRecordFile* l = Table("R" + m, kLineLength, LineKeys, LineKeyDescriptors);
    Accept(mode);
    reports.clear();
    Import(h, l);
    ASSERT_EQ(DbfExchangeStatus(), kExchangeDone) << (warnings.empty() ? "" : warnings.back());
    EXPECT_EQ(Records(h), Records(heads));
    EXPECT_EQ(Records(l), Records(lines));
    ASSERT_EQ(reports.size(), 1u);
    // Headers and lines are counted together: 3 + 6 = 9.
    EXPECT_NE(reports[0].find("Záznamů : [9] (0)"), std::string::npos) << reports[0];
  }

  // Renumbering into a table that holds documents 1 and 2 already: the
  // imported ones become 3, 4 and 5 and their lines follow them.
  TRecordFile* h = Table("HREN", kHeadLength, CodeKeys, CodeKeyDescriptors);
  TRecordFile* l = Table("RREN", kLineLength, LineKeys, LineKeyDescriptors);
  AddDocument(h, l, 1, "stary", {"x"});
  AddDocument(h, l, 2, "stary", {"y"});
  Accept(imRenumber);
  Import(h, l);
  ASSERT_EQ(DbfExchangeStatus(), kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  std::vector<Image> hs = Records(h), ls = Records(l);
  ASSERT_EQ(hs.size(), 5u);
  // Compares 28 bytes from offset 4, that is number, line count and partner (6 + 2 + 20). Document
  // 1 of the file is now 3, and its line count is unchanged.
  EXPECT_EQ(Field(hs[2].data(), 4, 28), Field(HeadRecord(3, 2, "Odběratel jedna"_kam).data(), 4, 28));
  EXPECT_EQ(Field(hs[4].data(), 4, 28), Field(HeadRecord(5, 3, "Pátý"_kam).data(), 4, 28));
  ASSERT_EQ(ls.size(), 8u);
  // The two older documents have one line each, so index 2 is the first imported line. Document 2
  // of the file became 4, and its single line follows the two lines of document 3 at index 4.
  EXPECT_EQ(ls[2], LineRecord(3, 1, "první"_kam));
  EXPECT_EQ(ls[4], LineRecord(4, 1, "jen jeden"_kam));
  EXPECT_EQ(ls[7], LineRecord(5, 3, "c"));
}

TEST_F(DbfDocumentExchangeTest, RangeSkipsKeepLinePositionsAndForeignLinesAreRefused) {
  Export();
  ASSERT_EQ(DbfExchangeStatus(), kExchangeDone);

  // Only document 5: the lines of 1 and 2 are passed over by position.
  {
    TRecordFile* h = Table("HR", kHeadLength, CodeKeys, CodeKeyDescriptors);
    TRecordFile* l = Table("RR", kLineLength, LineKeys, LineKeyDescriptors);
    Accept(imUpdate, "5", "5");
    Import(h, l);
    ASSERT_EQ(DbfExchangeStatus(), kExchangeDone) << (warnings.empty() ? "" : warnings.back());
    ASSERT_EQ(Records(h).size(), 1u);
    std::vector<Image> ls = Records(l);
    ASSERT_EQ(ls.size(), 3u);
    // The skipped documents have three lines between them. Starting at "a" shows that those were
    // stepped over in the line file by the counts in the skipped headers.
    EXPECT_EQ(ls[0], LineRecord(5, 1, "a"));
  }

  // A line of the file moved to another document: the import stops there.
  {
    TDbfFile f(dir.path() + "/DOKR.DBF");
    f.DbfOpen();
    ASSERT_EQ(f.DbfTakeError(), 0);
    // Positions start at 0: the lines of document 1 are at 0 and 1, and the one of document 2 is
    // at 2.
    f.DbfSeek(2);  // the line of document 2
    f.DbfReadNext();
    f.DbfSetFieldText("DOKLAD", "     9");
    // Reading moved the position on, so it is set back before writing and the changed record
    // replaces the one just read. The read was needed to keep the line number and text as they
    // were.
    f.DbfSeek(2);
    f.DbfAppendRecord();
    f.DbfDone();
    ASSERT_EQ(f.DbfTakeError(), 0);
  }
  TRecordFile* h = Table("HX", kHeadLength, CodeKeys, CodeKeyDescriptors);
  TRecordFile* l = Table("RX", kLineLength, LineKeys, LineKeyDescriptors);
  Accept(imUpdate);
  warnings.clear();
  Import(h, l);
  EXPECT_EQ(DbfExchangeStatus(), kExchangeFailed);
  ASSERT_GE(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Doklad [     2].\nŘádek nepatří k hlavičce dokladu.");
  // What came before stays imported.
  EXPECT_EQ(Records(l).size(), 2u);
}

TEST_F(DbfDocumentExchangeTest, UpdateWithFewerLinesThanStoredStops) {
  Export();
  ASSERT_EQ(DbfExchangeStatus(), kExchangeDone);
  // The stored document 1 gets a third line; the file still has two.
  recfile::TRecordFile* h = heads;
  Image stored = HeadRecord(1, 3, "Odběratel jedna"_kam);
  int32_t n = 0;
  ASSERT_TRUE(recfile::FindKeyExact(h, Num(1, 6), n, 1));
  // UpdateRecord takes the previous image as well as the new one, so the stored record is read
  // first.
  Image old(kHeadLength);
  ASSERT_TRUE(recfile::ReadRecordAt(h, old.data(), n));
  ASSERT_TRUE(recfile::UpdateRecord(h, old.data(), stored.data(), n));
  // The header now says three lines, and this adds the third so that the stored document is
  // consistent. The import then brings two lines for a document that has three and stops instead
  // of leaving a surplus line behind.
  Add(lines, LineRecord(1, 3, "třetí"_kam));
  Accept(imUpdate);
  warnings.clear();
  Import(heads, lines);
  EXPECT_EQ(DbfExchangeStatus(), kExchangeFailed);
  ASSERT_GE(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Importovaný doklad [     1] má menší počet řádků než originál.");
}

}  // namespace
}  // namespace orb::exchange
