/*
 * Tests the phrase book, a record file of coded texts that can be listed by code or by text and
 * typed out as key presses. A test opens the book, adds phrases and closes it again, after which
 * the commands open it for themselves. Browsing and key playing go through hooks, which stand in
 * for the user and catch the typed text. The open file and the chosen record are shared through
 * PhraseBook(), so the fixture resets it after a test.
 */
#include "shell/phrase_book.h"

#include <gtest/gtest.h>

#include "recfile/record_ops.h"
#include "shell/dispatcher.h"
#include "station_fixture.h"
#include "ui/codepage.h"

namespace orb::shell::test {
namespace {

class PhraseBookTest : public TUsersTest {
 protected:
  // The hooks hold references to locals of the tests, so they are cleared here, and the book is
  // reset before the base class takes down its own part.
  void TearDown() override {
    ResetPhraseBook();
    PhraseBrowseHook.Reset();
    PlayKeyStringHook.Reset();
    TUsersTest::TearDown();
  }
  // Reads every record in the order of a key.
  std::vector<TPhraseRecord> InKeyOrder(int key) {
    std::vector<TPhraseRecord> out;
    recfile::TRecordFile* f = PhraseBook().File;
    // With the position cleared, the first read gives the first record of the key; the loop then
    // runs until a read returns false.
    recfile::ClearKeyPosition(f, key);
    TPhraseRecord r{};
    int32_t n = 0;
    std::string k;
    while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), key, n, k)) out.push_back(r);
    return out;
  }
};

TEST_F(PhraseBookTest, RecordsAreKeptAcrossOpensWithTheirKeys) {
  ASSERT_TRUE(OpenPhraseBook());
  // Codes are stored right-aligned in six places. As plain text "100" would sort before "12" and
  // "7"; with leading blanks the order is 7, 12, 100.
  EXPECT_TRUE(AddPhrase("100", "Zboží převzal"));
  EXPECT_TRUE(AddPhrase("12", "  Děkujeme za Vaši objednávku"));
  // Same first 30 characters of the text: both stay (key 2 allows duplicates).
  EXPECT_TRUE(AddPhrase("7", "Děkujeme za Vaši objednávku - druhá"));
  // The same code twice is refused by key 1.
  EXPECT_FALSE(AddPhrase("  12", "Jiná"));
  ClosePhraseBook();
  EXPECT_TRUE(Exists(dir / "CIS_FRAZ.DAT"));

  ASSERT_TRUE(OpenPhraseBook());
  std::vector<TPhraseRecord> byCode = InKeyOrder(1);
  ASSERT_EQ(byCode.size(), 3u);
  // "12" is stored as four blanks and 12, and lists before 100.
  EXPECT_EQ(byCode[0].Code.str(), "     7");
  EXPECT_EQ(byCode[1].Code.str(), "    12");
  EXPECT_EQ(byCode[2].Code.str(), "   100");
  // A short text comes back padded to its full 80 characters.
  EXPECT_EQ(byCode[2].Text.size(), 80);
  std::vector<TPhraseRecord> byText = InKeyOrder(2);
  ASSERT_EQ(byText.size(), 3u);
  EXPECT_EQ(byText.back().Code.str(), "   100");  // "Zboží" after the two "Děkujeme"
}

TEST_F(PhraseBookTest, TypePhraseTypesTheTrimmedText) {
  ASSERT_TRUE(OpenPhraseBook());
  // Has leading blanks, which must not be typed, and is longer than the 42 characters that a list
  // line shows.
  const std::string longText = "  Text delsi nez ctyricet dva znaku, ktery se napise cely.";
  ASSERT_TRUE(AddPhrase("5", longText));
  ClosePhraseBook();
  // Plays the user choosing the first record by code: the record is left in Edited and 0 is
  // returned, while a negative result means that nothing was chosen.
  PhraseBrowseHook.Set([](recfile::TRecordFile* f, bool select) {
    EXPECT_TRUE(select);
    recfile::ClearKeyPosition(f, 1);
    int32_t n = 0;
    std::string k;
    EXPECT_TRUE(recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&PhraseBook().Edited), 1, n, k));
    return 0;
  });
  std::vector<std::string> typed;
  PlayKeyStringHook.Set([&](std::string_view keys) { typed.emplace_back(keys); });
  TypePhrase();
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(typed[0], "Text delsi nez ctyricet dva znaku, ktery se napise cely.");
  EXPECT_EQ(PhraseBook().File, nullptr);  // closed in every case

  // Nothing chosen: nothing typed, the file closed all the same.
  PhraseBrowseHook.Set([](recfile::TRecordFile*, bool) { return -1; });
  TypePhrase();
  EXPECT_EQ(typed.size(), 1u);
  EXPECT_EQ(PhraseBook().File, nullptr);
}

TEST_F(PhraseBookTest, AFileHeldByAnotherStationIsReportedAndTheProgramGoesOn) {
  // Opened and closed once so that the file exists before the second handle opens it.
  ASSERT_TRUE(OpenPhraseBook());
  ClosePhraseBook();
  recfile::PRecordFile other = nullptr;
  InitPhraseFile(other);
  other->Shared = 0;  // exclusive, as a station repairing the file
  ASSERT_TRUE(recfile::OpenRecordFile(other));
  ScriptAnswers({false, false, false});
  bool browsed = false;
  // The comma expression notes the call and still returns -1, so a browse would show up without
  // choosing anything.
  PhraseBrowseHook.Set([&](recfile::TRecordFile*, bool) { return browsed = true, -1; });
  EXPECT_EQ(EndCode([] { RunPhraseBookCommand(); }), -1);  // no halt
  EXPECT_FALSE(browsed);
  EXPECT_FALSE(warnings.empty());
  // This handle belongs to the test, which closes it before disposing of it.
  recfile::CloseRecordFile(other);
  recfile::DisposeRecordFile(other);
}

TEST_F(PhraseBookTest, ListLinesHeadersAndSelectionText) {
  TPhraseRecord r{};
  r.Code = "12";
  // 51 characters with a different last one, so a cut at 42 for the list or at 30 for the key
  // leaves out the b.
  r.Text = std::string(50, 'a') + "b";
  NormalisePhrase(r);
  // A blank, the code in six places, a blank and 42 characters of text: 1 + 6 + 1 + 42 = 50.
  EXPECT_EQ(PhraseListLine(r, 1), "     12 " + std::string(42, 'a'));
  EXPECT_EQ(PhraseListLine(r, 2), " " + std::string(42, 'a') + "     12");
  // The header is 50 characters wide, the same as a list line.
  EXPECT_EQ(PhraseColumnHeader(1).size(), 13u + 37u);
  // The word changes its form with the count, and zero or less gives no text. The number is padded
  // to four places before a blank; 12345 is longer and is written whole.
  struct {
    int32_t count;
    const char* text;
  } cases[] = {{0, ""}, {-1, ""}, {1, " Vybráno : 1    věta"}, {3, " Vybráno : 3    věty"},
               {5, " Vybráno : 5    vět "}, {12345, " Vybráno : 12345 vět "}};
  for (auto& c : cases) EXPECT_EQ(KamenickyToUtf8(PhraseSelectionText(c.count)), c.text) << c.count;
  std::string key;
  // Key 3 does not exist for this file, and the builder must leave the key empty for it.
  PhraseKeyBuilder(key, reinterpret_cast<const uint8_t*>(&r), 3);
  EXPECT_TRUE(key.empty());
  PhraseKeyBuilder(key, reinterpret_cast<const uint8_t*>(&r), 2);
  EXPECT_EQ(key, ui::MakeSortKey(std::string(30, 'a')));
}

TEST_F(PhraseBookTest, CommandAndHotKeyEntriesAreRegistered) {
  RegisterPhraseBook();
  EXPECT_TRUE(ModuleEntryRegistered("BrowsePhraseBook"));
  EXPECT_TRUE(ModuleEntryRegistered("TypePhrase"));
  // Module entries are global, so they are removed to keep later tests from finding them.
  ClearModuleEntries();
}

}  // namespace
}  // namespace orb::shell::test
