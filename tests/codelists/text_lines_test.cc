// Attached text lines: the 181-byte record and its two indexes, the lines of
// an invoice moved to the work file and back, the history line, the kept
// lines when the work file is missing, the history switches and the DBF
// fields.
#include <cstring>
#include <fstream>

#include "codelists_fixture.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/date_text.h"
#include "common/dates.h"

namespace orb::codelists::test {
namespace {

// The tests play the part of an editor: they write a work file, have LoadTextLines store it under
// an owner's number and look at the records and both indexes. The work file's name depends on the
// text type alone, so there is one at a time for each type, whichever document it belongs to.
class TextLinesTest : public TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    SetTextLineKind(1);
    OpenTextLineFile(dir / "FAKTURYT", file, true);
  }
  void TearDown() override {
    CloseTextLineFile(file);
    TCodeListTest::TearDown();
  }
  std::string WorkFile(uint8_t type) { return shell::NativePath(shell::GetTextsWorkFileName(type)); }
  // The temporary folder may not exist yet. Binary mode keeps each line end exactly as the test
  // wrote it.
  void WriteWork(uint8_t type, const std::string& text) {
    shell::CreateDirectoryPath(shell::GetTempFolder());
    std::ofstream(WorkFile(type), std::ios::binary) << text;
  }
  std::string ReadWork(uint8_t type) { return shell::test::ReadFile(WorkFile(type)); }
  // Returns the number of lines stored; the error code is handed out only to a caller that asks
  // for it.
  uint16_t Load(uint8_t type, std::string_view key, int32_t* error = nullptr) {
    uint16_t count = 0;
    const int32_t e = LoadTextLines(file, type, key, count);
    if (error) *error = e;
    return count;
  }
  int32_t KeyCountOf(int index) { return recfile::KeyCount(file, index); }
  recfile::PRecordFile file = nullptr;
};

TEST_F(TextLinesTest, AnInvoicesLinesAreKeptUnderItsRightAlignedNumberAndComeBackInOrder) {
  // Three lines: two with text and an empty one, which counts because it has its own line end.
  WriteWork(2, std::string("první řádek\r\ndruhý\r\n\r\n"_kam));
  int32_t error = -1;
  EXPECT_EQ(Load(2, "123", &error), 3);
  EXPECT_EQ(error, 0);
  EXPECT_FALSE(shell::test::Exists(WorkFile(2)));  // taken and deleted
  WriteWork(1, std::string("jiný typ\r\n"_kam));
  EXPECT_EQ(Load(1, "123"), 1);

  // Index 1 holds the lines of type 2 of "       123" one after another.
  std::vector<std::string> keys;
  std::string key;
  int32_t n = 0;
  // The walk has to begin from a cleared position to meet the first entry. Its end leaves a status
  // in the engine, which is reset below so that later calls are not taken for failed ones.
  recfile::ClearKeyPosition(file, 1);
  while (recfile::NextKeyEntry(file, key, n, 1)) keys.push_back(key);
  recfile::ResetEngineStatus();
  ASSERT_EQ(keys.size(), 4u);
  const std::string owner = "       123";
  // The type stands before the line number in the key, so type 1 comes first though it was stored
  // last, and the lines of one type stay together in their order.
  EXPECT_EQ(keys[0], owner + std::string(1, '\0') + "\x01" + recfile::WordKey(1));
  EXPECT_EQ(keys[1], owner + std::string(1, '\0') + "\x02" + recfile::WordKey(1));
  EXPECT_EQ(keys[2], owner + std::string(1, '\0') + "\x02" + recfile::WordKey(2));
  EXPECT_EQ(keys[3], owner + std::string(1, '\0') + "\x02" + recfile::WordKey(3));
  EXPECT_EQ(GetTextLine(file, 2, "123", 1), "první řádek"_kam);
  EXPECT_EQ(GetTextLine(file, 2, "123", 4), "");

  TTextLineRecord r{};
  ASSERT_TRUE(recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&r), n));
  EXPECT_EQ(r.Klic.str(), owner);
  EXPECT_EQ(r.TxtKlic, 0);
  // The bytes behind the text must be zero, so that nothing left in memory gets into the file.
  for (size_t i = r.Text.size(); i < sizeof r.Text.s; ++i) ASSERT_EQ(r.Text.s[i], 0) << i;

  // Out again: the lines, and an empty one for a missing line; count 0
  // deletes the work file.
  ExportTextLinesToWorkFile(file, 2, "123", 4);
  EXPECT_EQ(ReadWork(2), "první řádek\r\ndruhý\r\n\r\n\r\n"_kam);
  ExportTextLinesToWorkFile(file, 2, "123", 0);
  EXPECT_FALSE(shell::test::Exists(WorkFile(2)));

  // A new, shorter text replaces all the lines of its type only.
  WriteWork(2, std::string(300, 'x') + "\r\n");
  EXPECT_EQ(Load(2, "123"), 1);
  EXPECT_EQ(GetTextLine(file, 2, "123", 1), std::string(150, 'x'));
  EXPECT_EQ(GetTextLine(file, 2, "123", 2), "");
  EXPECT_EQ(GetTextLine(file, 1, "123", 1), "jiný typ"_kam);
}

TEST_F(TextLinesTest, AMissingWorkFileKeepsTheStoredLinesAndIsReported) {
  WriteWork(2, "a\r\nb\r\n");
  EXPECT_EQ(Load(2, "55"), 2);
  int32_t error = 0;
  // The first load has deleted the work file, so this one finds none. It must not take that for an
  // empty text and remove the stored lines.
  EXPECT_EQ(Load(2, "55", &error), 0);
  EXPECT_EQ(error, 2);  // file not found
  EXPECT_EQ(GetTextLine(file, 2, "55", 2), "b");
}

TEST_F(TextLinesTest, HistoryLinesHaveTheirOwnIndexAndOutliveTheTextLines) {
  WriteWork(1, "text\r\n");
  EXPECT_EQ(Load(1, "123"), 1);
  THistoryEntry e;
  e.Number = 4711;
  e.Small1 = 3;
  e.Small2 = 12;
  e.Small3 = 7;
  e.Text = "Vytištěno"_kam;
  WriteHistoryEntry(file, e, "       123");
  const std::string line = FormatHistoryEntry(e);
  ASSERT_EQ(line.size(), 150u);
  EXPECT_EQ(line.substr(0, 8), common::DateToText("rrrrmmdd", e.Date));
  // 4711 in six places, 3 in one, 12 in three and 7 in two give "  4711", "3", " 12" and " 7",
  // twelve characters run together without separators.
  EXPECT_EQ(line.substr(14, 12), "  47113 12 7");  // "######", "#", "###", "##"
  EXPECT_EQ(line.substr(26, 11), "Vytištěno  "_kam);
  // Two records are stored, yet each index counts one: a line is entered either among the texts or
  // among the history.
  EXPECT_EQ(KeyCountOf(2), 1);
  EXPECT_EQ(KeyCountOf(1), 1);

  EXPECT_TRUE(DeleteTextLines(file, "123"));
  EXPECT_EQ(KeyCountOf(1), 0);
  EXPECT_EQ(KeyCountOf(2), 1);                 // the history stays
  EXPECT_FALSE(DeleteTextLines(file, "123"));  // nothing more to delete
}

TEST(TextLineSwitches, HistoryFlagsAndDbfFieldsFollowTheKindAndTheRegister) {
  THistoryFlags f{};
  // The string is longer than the 14 flags looked at; only its first and third characters are
  // ones.
  ParseHistoryFlags("101" + std::string(20, '0'), f);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(f[size_t(i)], i == 0 || i == 2) << i;
  shell::ResetGlobalSettings();
  // The register and the caller number the document kinds differently: slot 3 here is what number
  // 1 selects below.
  shell::GlobalSettings().Historie[3] = "1100";  // ObjednPrijate in the register's order
  SelectHistoryFlags(1);                         // received orders
  EXPECT_TRUE(HistoryFlag(0));
  EXPECT_TRUE(HistoryFlag(1));
  EXPECT_FALSE(HistoryFlag(2));
  // A number without a setting switches all off. Flag 0 was on just before, so this also shows
  // that nothing remains of the previous selection.
  SelectHistoryFlags(9);
  EXPECT_FALSE(HistoryFlag(0));
  shell::ResetGlobalSettings();

  const std::pair<uint8_t, std::string> kinds[] = {{1, "CISLOFA"}, {2, "SKLDSKLPOL"}, {3, "CISODBER"}, {0, "KLIC"}};
  for (const auto& [kind, name] : kinds) {
    SetTextLineKind(kind);
    EXPECT_EQ(TextLineDbfFieldName(3), name);
  }
  EXPECT_EQ(TextLineDbfFieldName(0), "TXTKLIC");
  // A position without a field gives an empty name and no error.
  EXPECT_EQ(TextLineDbfFieldName(6), "");
  SetTextLineKind(2);
  TTextLineRecord r;
  ClearTextLineRecord(r);
  EXPECT_EQ(r.TxtKlic, 1);
  r.Klic = "ABC";
  NormalizeTextLineKey(r);
  // For this kind the key is text: left-aligned and filled to 20 characters, unlike the
  // right-aligned document numbers of kind 1.
  EXPECT_EQ(r.Klic.str(), "ABC" + std::string(17, ' '));
  // The kind is shared by the whole program, and this test has no fixture to put it back.
  SetTextLineKind(0);
}

}  // namespace
}  // namespace orb::codelists::test
