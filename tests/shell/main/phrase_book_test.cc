#include "shell/main/phrase_book.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/console_headless.h"
#include "ui/entry/entry_screen.h"
#include "recfile/record_ops.h"
#include "shell/main/dispatcher.h"
#include "shell/users/station_fixture.h"
#include "ui/lists/browser_rows.h"
#include "common/codepage.h"
#include "common/report_hooks.h"

namespace orb::shell::test {
namespace {

// Every record of the open phrase file in the order of a key.
inline std::vector<TPhraseRecord> InKeyOrder(int key) {
  std::vector<TPhraseRecord> out;
  recfile::TRecordFile* f = PhraseBook().File;
  recfile::ClearKeyPosition(f, key);
  TPhraseRecord r{};
  int32_t n = 0;
  std::string k;
  while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), key, n, k)) out.push_back(r);
  return out;
}

class PhraseBookTest : public TUsersTest {
 protected:
  void TearDown() override {
    ResetPhraseBook();
    PhraseBrowseHook.Reset();
    PlayKeyStringHook.Reset();
    TUsersTest::TearDown();
  }
};

// A phrase typed into a field stops at the field's end: the keys beyond the
// room the field has left are never typed, so none reaches the next field.
TEST_F(PhraseBookTest, TypedPhraseStopsAtTheEndOfTheField) {
  platform::THeadlessConsole console{80, 25};
  platform::InitConsole(&console, 80, 25);
  struct {
    int room;
    const char* typed;
  } cases[] = {{3, "ABC"}, {-1, "ABCDEF"}, {10, "ABCDEF"}, {0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    ui::EntryState().typedTextRoom = c.room;
    PlayKeyStringHook("ABCDEF");
    std::string got;
    while (platform::KeyWaiting()) got += char(platform::ReadKeyWord());
    EXPECT_EQ(got, c.typed);
  }
  ui::EntryState().typedTextRoom = -1;
  platform::ResetConsole();
}

TEST_F(PhraseBookTest, RecordsAreKeptAcrossOpensWithTheirKeys) {
  ASSERT_TRUE(OpenPhraseBook());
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
  EXPECT_EQ(byCode[2].Text.size(), 80);
  std::vector<TPhraseRecord> byText = InKeyOrder(2);
  ASSERT_EQ(byText.size(), 3u);
  EXPECT_EQ(byText.back().Code.str(), "   100");  // "Zboží" after the two "Děkujeme"
}

TEST_F(PhraseBookTest, TypePhraseTypesTheTrimmedText) {
  ASSERT_TRUE(OpenPhraseBook());
  const std::string longText = "  Text delsi nez ctyricet dva znaku, ktery se napise cely.";
  ASSERT_TRUE(AddPhrase("5", longText));
  ClosePhraseBook();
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
  ASSERT_TRUE(OpenPhraseBook());
  ClosePhraseBook();
  recfile::PRecordFile other = nullptr;
  InitPhraseFile(other);
  other->Shared = 0;  // exclusive, as a station repairing the file
  ASSERT_TRUE(recfile::OpenRecordFile(other));
  ScriptAnswers({false, false, false});
  bool browsed = false;
  PhraseBrowseHook.Set([&](recfile::TRecordFile*, bool) { return browsed = true, -1; });
  EXPECT_EQ(EndCode([] { RunPhraseBookCommand(); }), -1);  // no halt
  EXPECT_FALSE(browsed);
  EXPECT_FALSE(warnings.empty());
  recfile::CloseRecordFile(other);
  recfile::DisposeRecordFile(other);
}

TEST_F(PhraseBookTest, ListLinesHeadersAndSelectionText) {
  TPhraseRecord r{};
  r.Code = "12";
  r.Text = std::string(50, 'a') + "b";
  NormalisePhrase(r);
  EXPECT_EQ(PhraseListLine(r, 1), "     12 " + std::string(42, 'a'));
  EXPECT_EQ(PhraseListLine(r, 2), " " + std::string(42, 'a') + "     12");
  EXPECT_EQ(PhraseColumnHeader(1).size(), 13u + 37u);
  struct {
    int32_t count;
    const char* text;
  } cases[] = {{0, ""},
               {-1, ""},
               {1, " Vybráno : 1    věta"},
               {3, " Vybráno : 3    věty"},
               {5, " Vybráno : 5    vět "},
               {12345, " Vybráno : 12345 vět "}};
  for (auto& c : cases) EXPECT_EQ(KamenickyToUtf8(PhraseSelectionText(c.count)), c.text) << c.count;
  std::string key;
  PhraseKeyBuilder(key, reinterpret_cast<const uint8_t*>(&r), 3);
  EXPECT_TRUE(key.empty());
  PhraseKeyBuilder(key, reinterpret_cast<const uint8_t*>(&r), 2);
  EXPECT_EQ(key, common::MakeSortKey(std::string(30, 'a')));
}

TEST_F(PhraseBookTest, PrintedListAndTextFilter) {
  ASSERT_TRUE(OpenPhraseBook());
  ASSERT_TRUE(AddPhrase("3", "Zboží převzal"_kam));
  recfile::TRecordFile* f = PhraseBook().File;
  std::vector<std::string> out;
  common::WriteReportLineHook.Set([&](std::string_view t) { out.push_back(KamenickyToUtf8(t)); });
  common::SetEmphasisHook.Set([&](bool on) { out.push_back(on ? "<b>" : "</b>"); });
  const TPhraseRecord r = InKeyOrder(1).at(0);
  for (int key : {1, 2}) {
    SCOPED_TRACE(key);
    out.clear();
    f->CurrentKey = uint16_t(key);
    f->ListPageHeader();
    ASSERT_TRUE(f->ListPrintRecord(f, reinterpret_cast<const uint8_t*>(&r)));
    ASSERT_GE(out.size(), 4u);
    // The column header of the key in emphasis, then the list line.
    EXPECT_EQ(out[out.size() - 4], "<b>");
    EXPECT_EQ(out[out.size() - 3], KamenickyToUtf8(PhraseColumnHeader(key)));
    EXPECT_EQ(out[out.size() - 2], "</b>");
    EXPECT_EQ(out.back(), KamenickyToUtf8(PhraseListLine(r, key)));
  }
  common::ResetReportHooks();
  // The text filter: anywhere in the record, letter case ignored.
  ui::BrowseRowsState().TextFilterSearch = "PŘEVZAL"_kam;
  EXPECT_TRUE(f->MarkTest(reinterpret_cast<const uint8_t*>(&r)));
  ui::BrowseRowsState().TextFilterSearch = "den";
  EXPECT_FALSE(f->MarkTest(reinterpret_cast<const uint8_t*>(&r)));
  ui::ResetBrowseRowsState();
}

TEST_F(PhraseBookTest, CommandAndHotKeyEntriesAreRegistered) {
  RegisterPhraseBook();
  EXPECT_TRUE(ModuleEntryRegistered("BrowsePhraseBook"));
  EXPECT_TRUE(ModuleEntryRegistered("TypePhrase"));
  ClearModuleEntries();
}

}  // namespace
}  // namespace orb::shell::test

// ---- The phrase list on the screen ----------------------------------------

#include "shell/users/list_screen_fixture.h"

namespace orb::shell::test {
namespace {

using platform::KeyF;

class PhraseListTest : public TListScreenTest {
 protected:
  void SetUp() override {
    TListScreenTest::SetUp();
    MessageLineHook.Set([this](std::string_view t) { messages.push_back(KamenickyToUtf8(t)); });
    ASSERT_TRUE(OpenPhraseBook());
    ASSERT_TRUE(AddPhrase("1", "Dobrý den"_kam));
    ASSERT_TRUE(AddPhrase("2", "  Na shledanou  "));
    ClosePhraseBook();
  }
  void TearDown() override {
    ResetPhraseBook();
    platform::SetFlushTypeAhead(false);
    TListScreenTest::TearDown();
  }
  void ListKey(uint16_t key) { L(key); }
  std::string Row(int row, int left = 1, int right = 80) {
    return platform::CellBytesToUtf8(platform::gsKamenicky, platform::ReadScreenText(left, row, right - left + 1));
  }
  std::vector<std::pair<std::string, std::string>> Stored() {
    std::vector<std::pair<std::string, std::string>> out;
    EXPECT_TRUE(OpenPhraseBook());
    for (const TPhraseRecord& r : InKeyOrder(1)) out.emplace_back(r.Code.str(), KamenickyToUtf8(r.Text.str()));
    ClosePhraseBook();
    return out;
  }
  // A Kamenický text padded to 80, as UTF-8.
  static std::string Padded(std::string_view kam) {
    std::string s(kam);
    s.resize(80, ' ');
    return KamenickyToUtf8(s);
  }
  platform::THeadlessConsole& console = screen.console;
  std::vector<std::string> messages;
};

TEST_F(PhraseListTest, ListAndFormShowTheRecordUnderTheCursor) {
  // The screen is looked at each time the list waits for its key.
  std::vector<std::vector<std::string>> shots;
  ui::BrowserState().BrowseReadKey = [&]() -> uint16_t {
    std::vector<std::string> rows;
    for (int r = 3; r <= 22; ++r) rows.push_back(Row(r, 14, 66));
    shots.push_back(rows);
    return platform::ReadKeyWord();
  };
  // Enter marks the first phrase and moves down.
  console.Key(platform::kKeyEnter);
  console.Key(platform::kKeyEsc);
  RunPhraseBookCommand();
  ASSERT_EQ(shots.size(), 2u);
  const std::vector<std::string>& first = shots[0];
  // The list window on rows 3..18 with its title, the column header of key 1
  // and one line per phrase; the form " Fráze " below it on rows 19..22.
  EXPECT_NE(first[0].find(" Fráze "), std::string::npos) << first[0];
  EXPECT_NE(first[1].find("    KÓD FRÁZE    "), std::string::npos) << first[1];
  EXPECT_NE(first[2].find("      1 Dobrý den   "), std::string::npos) << first[2];
  EXPECT_NE(first[3].find("      2   Na shledanou   "), std::string::npos) << first[3];
  EXPECT_EQ(first[15].rfind("╚═", 0), 0u) << first[15];
  EXPECT_NE(first[16].find(" Fráze "), std::string::npos) << first[16];
  EXPECT_NE(first[17].find(" Kód   :      1    "), std::string::npos) << first[17];
  EXPECT_NE(first[18].find(" Fráze : Dobrý den    "), std::string::npos) << first[18];
  EXPECT_EQ(first[15].find("Vybráno"), std::string::npos) << first[15];
  // After the mark: the marker on its row, the count on the frame, and the
  // form shows the second phrase under the cursor.
  EXPECT_NE(shots[1][2].find("\u25BA     1 Dobrý den"), std::string::npos) << shots[1][2];
  EXPECT_NE(shots[1][15].find(" Vybráno : 1    věta"), std::string::npos) << shots[1][15];
  EXPECT_NE(shots[1][17].find(" Kód   :      2    "), std::string::npos) << shots[1][17];
  EXPECT_NE(shots[1][18].find(" Fráze :   Na shledanou    "), std::string::npos) << shots[1][18];
  EXPECT_EQ(PhraseBook().File, nullptr);
}

TEST_F(PhraseListTest, NewEditAndDeleteKeepTheFile) {
  // F3: a new phrase numbered after the last one; its text is typed.
  ListKey(KeyF(3));
  console.Key(platform::kKeyEnter).Type("S pozdravem").Key(KeyF(2));
  // The list starts the next new phrase at once: left with Esc.
  console.Pause(1).Key(platform::kKeyEsc);
  // F4 on the first phrase: text typed after it, saved.
  ListKey(platform::kKeyHome);
  ListKey(KeyF(4));
  console.Key(platform::kKeyEnter).Key(platform::kKeyEnd).Type(", vitejte").Key(KeyF(2));
  // F8 on the second phrase, confirmed.
  ListKey(platform::kKeyDown);
  ListKey(KeyF(8));
  ListKey(platform::kKeyEsc);
  ScriptAnswers({true});
  RunPhraseBookCommand();
  EXPECT_EQ(console.Pending(), 0u);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0], std::make_pair(std::string("     1"), Padded("Dobrý den, vitejte"_kam)));
  EXPECT_EQ(stored[1], std::make_pair(std::string("     3"), Padded("S pozdravem")));
  // The message line named each field before it was edited.
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Číslo fráze"), messages.end());
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Název"), messages.end());
}

TEST_F(PhraseListTest, EmptyTextOrTakenCodeIsNotStored) {
  // A new phrase saved without a text: the required-value error keeps the
  // form; Esc leaves it (nothing was stored, so nothing is asked).
  ListKey(KeyF(3));
  console.Key(KeyF(2)).Key(platform::kKeyEnter).Key(KeyF(2)).Key(platform::kKeyEsc);
  // A new phrase given the code of phrase 1: the record layer refuses it;
  // Esc then asks whether to drop the edit (yes).
  ListKey(KeyF(3));
  console.Key(25).Type("1").Key(platform::kKeyEnter).Type("Jina").Key(KeyF(2));
  console.Key(platform::kKeyEsc);
  ListKey(platform::kKeyEsc);
  ScriptAnswers({true});
  RunPhraseBookCommand();
  EXPECT_EQ(console.Pending(), 0u);
  EXPECT_EQ(PendingAnswers(), 0u);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].second, Padded("Dobrý den"_kam));
  // F2 in the code field and in the text field, then the taken code.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("Vyplnění tohoto údaje je povinné."), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("Vyplnění tohoto údaje je povinné."), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[2].find("Záznam s tímto číslem už existuje"), std::string::npos) << warnings[2];
}

TEST_F(PhraseListTest, ChosenPhraseIsTypedTrimmedIntoTheNextField) {
  ListKey(platform::kKeyDown);
  ListKey(platform::kKeyEnter);
  TypePhrase();
  EXPECT_EQ(PhraseBook().File, nullptr);
  // The field that reads keys next receives the phrase without its blanks.
  console.Key(platform::kKeyEnter);
  bool cancelled = false;
  std::string text;
  ui::EditSingleField("", 2, 2, 30, std::string(30, 'X'), 0, cancelled, text);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(common::TrimText(text), "Na shledanou");

  // Esc in the list: nothing typed.
  ListKey(platform::kKeyEsc);
  TypePhrase();
  console.Key(platform::kKeyEnter);
  text.clear();
  ui::EditSingleField("", 2, 2, 30, std::string(30, 'X'), 0, cancelled, text);
  EXPECT_EQ(common::TrimText(text), "");
}

TEST_F(PhraseListTest, SortMenuAndSearchFollowTheKey) {
  // F7: the sort menu on the text order; the list then lists by text and
  // the column header ends in the code.
  std::vector<std::string> headers;
  ui::BrowserState().BrowseReadKey = [&]() -> uint16_t {
    headers.push_back(Row(4, 15, 65));
    return platform::ReadKeyWord();
  };
  ListKey(KeyF(7));
  console.Key(platform::kKeyDown).Key(platform::kKeyEnter);
  // The phrase with leading blanks lists first. A typed letter opens the
  // search form of the key: "Do" finds the phrase whose sort key begins so;
  // Enter takes it in select mode.
  console.Pause(1).Type("D").Pause(1).Type("o").Key(platform::kKeyEnter).Key(platform::kKeyEnter);
  ListKey(platform::kKeyEnter);
  ASSERT_TRUE(OpenPhraseBook());
  EXPECT_EQ(BrowsePhraseBook(true), 0);
  ClosePhraseBook();
  EXPECT_EQ(PhraseBook().Edited.Code.str(), "     1");
  ASSERT_GE(headers.size(), 2u);
  EXPECT_EQ(headers.back().rfind(" FRÁZE", 0), 0u) << headers.back();
  EXPECT_NE(headers.back().find("   KÓD "), std::string::npos);
}

}  // namespace
}  // namespace orb::shell::test
