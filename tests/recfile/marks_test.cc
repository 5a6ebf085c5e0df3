/*
 * Checks how records are marked, walked and deleted through the selection file, and how key ranges
 * and prefixes pick entries of an index. The fixture fills a partners table with ten records and
 * opens the selection file, so a test can mark by record number at once. Free functions serve as
 * callbacks and append what they see to file-wide vectors, which the tests then compare with the
 * expected order. The last two tests close the selection file and open it again under a name from
 * a hook, to see where its files end up.
 */
#include "recfile/marks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "recfile/key_encoders.h"
#include "record_layer_fixture.h"

namespace orb::recfile::testing {
namespace {

// Shared by the callbacks below and by all tests, so SetUp must empty them or one test would see
// the calls of another.
std::vector<std::string> gVisited;
std::vector<bool> gAfterMark;
std::vector<uint16_t> gNotified;

// The code is the 8 bytes that start at offset 4 of the record image.
bool Visit(TRecordFile*, uint8_t* record) {
  gVisited.push_back(TrimRight(std::string(reinterpret_cast<char*>(record) + 4, 8)));
  return true;
}
void NoteMark(bool marked) { gAfterMark.push_back(marked); }
void NoteChange(const uint8_t*, uint8_t, uint16_t action) { gNotified.push_back(action); }
bool NotCode5(const uint8_t* record) { return std::string(reinterpret_cast<const char*>(record) + 4, 8) != "00000005"; }

class Marks : public RecordLayerTest {
 protected:
  // The base SetUp comes first, since it prepares what the table needs. Codes are added in rising
  // order to an empty table, so record n holds code n: marking 7 must visit "00000007". The tests
  // rely on this match.
  void SetUp() override {
    RecordLayerTest::SetUp();
    gVisited.clear();
    gAfterMark.clear();
    gNotified.clear();
    OpenPartners(t);
    for (int i = 1; i <= 10; ++i) {
      // Eight digits and the closing zero.
      char code[9];
      snprintf(code, sizeof code, "%08d", i);
      Add(t, Partner(code, "Name" + std::to_string(i)));
    }
    OpenSelectionFile();
  }
  // Read anew at each call, because closing and reopening the selection file may change the
  // pointer.
  TRecordFile* Sel() { return SelectionState.Selection; }
  void Mark(int32_t n) { ToggleRecordMark(t, n, SelectionState.Selection); }
  // Walks and deletions read records into it, so it has the full record length.
  std::string buffer = std::string(kPartnerLength, '\0');
  PRecordFile t = nullptr;
};

TEST_F(Marks, WalksFollowTheMarkingOrderAndDeletionTheRecordOrder) {
  t->AfterMark = NoteMark;
  t->ChangeNotify = NoteChange;
  std::vector<std::string> lines;
  ProgressHooks.SetLine.Set([&](int line, std::string_view text) {
    if (line == 3) lines.emplace_back(text);
  });
  for (int32_t n : {7, 3, 9}) Mark(n);
  EXPECT_EQ(SelectedRecordCount(Sel()), 3);
  EXPECT_TRUE(IsRecordMarked(Sel(), 3));
  EXPECT_FALSE(IsRecordMarked(Sel(), 4));
  EXPECT_EQ(gAfterMark, (std::vector<bool>{true, true, true}));
  ASSERT_TRUE(ForEachSelectedRecord(Sel(), "Tisk", t, Img(buffer), Visit))
      << EngineStatus().error << " " << warnings.size() << " " << gVisited.size();
  EXPECT_EQ(gVisited, (std::vector<std::string>{"00000007", "00000003", "00000009"}));
  EXPECT_EQ(lines, (std::vector<std::string>{"1 : 3", "2 : 3", "3 : 3"}));
  EXPECT_EQ(t->CurrentRecord, 9);

  // The same marks 7, 3, 9 are now deleted, and the log must show 3, 7, 9.
  ScriptAnswers({true});
  DeleteSelectedRecords(t, Img(buffer));
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_TRUE(Contains(AskedQuestions()[0], Kam("Zrušit vybrané záznamy ?")));
  const std::string prefix = std::string("Odběratelé"_kam) + " [" + t->Name + "] - " + Kam("zrušení věty ");
  EXPECT_EQ(logLines, (std::vector<std::string>{prefix + "00000003", prefix + "00000007", prefix + "00000009"}));
  EXPECT_EQ(gNotified, (std::vector<uint16_t>{1002, 1002, 1002}));
  EXPECT_EQ(UsedRecordCount(t), 7);
  EXPECT_EQ(SelectedRecordCount(Sel()), 0) << "the selection is emptied";
  EXPECT_EQ(t->WriteNesting, 0);
}

TEST_F(Marks, ToggleTwiceUnmarks) {
  t->AfterMark = NoteMark;
  Mark(4);
  Mark(4);
  EXPECT_FALSE(IsRecordMarked(Sel(), 4));
  EXPECT_EQ(SelectedRecordCount(Sel()), 0);
  EXPECT_EQ(gAfterMark, (std::vector<bool>{true, false}));
  // No mark is left, yet the sequence stands at 1: it is not the number of current marks.
  EXPECT_EQ(Sel()->MarkSequence, 1);
}

TEST_F(Marks, WithoutMarksTheWalkTakesTheCurrentRecord) {
  t->CurrentRecord = 6;
  ASSERT_TRUE(ForEachSelectedRecord(Sel(), "", t, Img(buffer), Visit));
  EXPECT_EQ(gVisited, std::vector<std::string>{"00000006"});
}

// A mark whose record was deleted, or whose slot another record took since,
// is skipped: nobody marked that record.
TEST_F(Marks, AMarkOfAFreedOrReusedSlotReachesNothing) {
  Mark(3);
  Mark(5);
  std::string r3 = Partner("00000003", "Name3"), r5 = Partner("00000005", "Name5");
  ASSERT_TRUE(DeleteRecordWithKeys(t, Img(r3), 3));
  ASSERT_TRUE(DeleteRecordWithKeys(t, Img(r5), 5));
  // Slot 3 stays free and slot 5 is taken again, which gives one case of each kind. The count at
  // the end is 10 - 2 + 1 = 9.
  const int32_t reused = Add(t, Partner("00000099", "Newcomer"));
  ASSERT_EQ(reused, 5) << "the new record takes the freed slot";
  ASSERT_TRUE(ForEachSelectedRecord(Sel(), "", t, Img(buffer), Visit));
  EXPECT_TRUE(gVisited.empty());
  ScriptAnswers({true});
  DeleteSelectedRecords(t, Img(buffer));
  EXPECT_TRUE(logLines.empty());
  std::string probe = Partner("00000099", "");
  EXPECT_TRUE(ReadRecordByMainKey(t, Img(probe))) << "the unmarked newcomer survives";
  EXPECT_EQ(UsedRecordCount(t), 9);
}

TEST_F(Marks, DeleteOfTheCurrentRecordAsksWithTheTableName) {
  t->CurrentRecord = 2;
  // The first call gets a No and the second a Yes, hence two questions but a single log line.
  ScriptAnswers({false, true});
  DeleteSelectedRecords(t, Img(buffer));
  EXPECT_EQ(UsedRecordCount(t), 10) << "No keeps the record";
  EXPECT_EQ(t->BrowseCommand, 0);
  DeleteSelectedRecords(t, Img(buffer));
  ASSERT_EQ(AskedQuestions().size(), 2u);
  EXPECT_TRUE(Contains(AskedQuestions()[1], "Odběratelé"_kam));
  EXPECT_TRUE(Contains(AskedQuestions()[1], Kam("Zrušit vybraný záznam ?")));
  EXPECT_EQ(UsedRecordCount(t), 9);
  EXPECT_EQ(t->BrowseCommand, kBrowseCommandRecordGone);
  EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(Marks, ARefusedRecordIsSkippedAndTheWalkGoesOn) {
  // Refuses code 00000005 alone, so of the two marked records 6 goes and 10 - 1 = 9 remain.
  t->CanDelete = NotCode5;
  Mark(5);
  Mark(6);
  ScriptAnswers({true});
  DeleteSelectedRecords(t, Img(buffer));
  EXPECT_EQ(UsedRecordCount(t), 9);
  std::string probe = Partner("00000005", "");
  EXPECT_TRUE(ReadRecordByMainKey(t, Img(probe)));
  EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(Marks, KeyInRangeComparesThePrefixesOfTheLimits) {
  struct TCase {
    const char* key;
    const char* low;
    const char* high;
    bool in;
  };
  // The key is cut to the length of each limit before comparing: "ABC" becomes "AB" and lies in
  // AB..AB, while "AC" is above it. An empty high limit matches the start of any key, so "B"
  // passes with no upper bound.
  const TCase cases[] = {
      {"ABC", "AB", "AB", true}, {"AC", "AB", "AB", false}, {"AA", "AB", "AZ", false},
      {"", "", "\xFF", true},    {"Z", "", "\xFF", true},   {"B", "A", "", true},
  };
  for (const TCase& c : cases) EXPECT_EQ(KeyInRange(c.key, c.low, c.high), c.in) << c.key << " " << c.low;
}

TEST_F(Marks, FindKeyRangeGivesTheFirstAndLastEntriesOfTheRange) {
  std::string low = "00000003", high = "00000006";
  int32_t ln = 0, hn = 0;
  ASSERT_TRUE(FindKeyRange(t, low, ln, high, hn, 1));
  EXPECT_EQ(low, "00000003");
  EXPECT_EQ(ln, 3);
  EXPECT_EQ(high, "00000006");
  EXPECT_EQ(hn, 6);
  low = "00000002";
  high = "0000000";  // a prefix: every key that begins with it
  ASSERT_TRUE(FindKeyRange(t, low, ln, high, hn, 1));
  // 00000010 is left out, as its first seven characters are "0000001".
  EXPECT_EQ(hn, 9);
  // The highest stored code is 00000010, so this range is empty.
  low = "00000011";
  high = "00000020";
  EXPECT_FALSE(FindKeyRange(t, low, ln, high, hn, 1));
  // The positions start at -1 to show that the call sets them; the full key range spans 0 to the
  // scale, here 100.
  int32_t lp = -1, hp = -1, scale = 100;
  ASSERT_TRUE(KeyRangePositions(t, lp, hp, scale, "", "\xFF", 1));
  EXPECT_EQ(lp, 0);
  EXPECT_EQ(hp, 100);
}

void CountRecord(uint8_t*, int32_t) { gVisited.push_back("x"); }

TEST_F(Marks, PrefixWalks) {
  // 00000001 does not match: its first seven characters are all zeros.
  EXPECT_TRUE(ForEachRecordWithKeyPrefix(t, Img(buffer), 0, "0000001", 1, CountRecord));
  EXPECT_EQ(gVisited.size(), 1u) << "only 00000010";
  gVisited.clear();
  EXPECT_FALSE(ForEachRecordWithKeyPrefix(t, Img(buffer), 0, "9", 1, CountRecord));
  EXPECT_TRUE(gVisited.empty());
}

TEST_F(Marks, TheBrowseStepTellsAMarkAndMovesOn) {
  Mark(4);
  // (key, record) is not an entry: the key steps to the next greater one.
  std::string key = "0000000";
  // The result and the key are independent: the answer is true for marked record 4, while the key
  // moves to the entry of record 1.
  EXPECT_TRUE(SelectionBrowseStep(t->Block, 1, 4, key, 0));
  EXPECT_EQ(key, "00000001");
  key = "00000005";
  EXPECT_FALSE(SelectionBrowseStep(t->Block, 1, 5, key, 0));
  EXPECT_EQ(key, "00000005") << "an exact entry stays";
}

TEST_F(Marks, TheHintTextKeepsItsMarkUp) {
  std::string text;
  NoRecordSelectedText(text);
  EXPECT_TRUE(Contains(text, Kam("Nebyl vybrán žádný záznam")));
  // The literal is split because E is a hex digit: written in one piece, "\x02E" would be read as
  // a single escape.
  EXPECT_TRUE(Contains(text,
                       "<\x02"
                       "Enter\x02>"));
  EXPECT_TRUE(Contains(text, "\xFEna\xFE"));
}

TEST_F(Marks, TheSelectionFileLivesInAPrivateWorkFolder) {
  const std::string folder = SelectionState.WorkFolder;
  ASSERT_FALSE(folder.empty());
  struct stat st;
  // lstat looks at the entry itself, so a link to a private folder would not pass for one.
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(Contains(Sel()->Name, folder));
  EXPECT_TRUE(Contains(Sel()->Name, "SELECT00"));
  CloseSelectionFile();
  EXPECT_FALSE(std::filesystem::exists(folder + "/SELECT00.DAT")) << "deleted at close";
  // A name in a folder others may write is moved into the private folder.
  std::filesystem::create_directories(Path("public"));
  // The umask may cut the mode of a new folder, so the open mode is set explicitly.
  chmod(Path("public").c_str(), 0777);
  SelectionFileHook.Set([&] { return Path("public") + "/SELECT07"; });
  OpenSelectionFile();
  EXPECT_EQ(Sel()->Name, SelectionState.WorkFolder + "/SELECT07");
  EXPECT_FALSE(Exists("public/SELECT07.DAT"));
  ASSERT_EQ(logLines.size(), 1u);
  CloseSelectionFile();
}

TEST_F(Marks, AWorkFileIsNeverReachedThroughASymbolicLink) {
  // SetUp left the selection file open; it must be closed before the hook's name can be tried.
  CloseSelectionFile();
  std::filesystem::create_directories(Path("private"));
  // With a private folder the name is not moved elsewhere, so the open meets the link itself.
  chmod(Path("private").c_str(), 0700);
  std::ofstream(Path("victim")) << "keep";
  ASSERT_EQ(symlink(Path("victim").c_str(), Path("private/SELECT01.DAT").c_str()), 0);
  SelectionFileHook.Set([&] { return Path("private") + "/SELECT01"; });
  EXPECT_THROW(OpenSelectionFile(), ProgramHalt);
  EXPECT_EQ(FileBytes("victim"), "keep");
  // The halt broke off the open, so the flag is cleared by hand and nothing later takes the
  // selection file for open.
  SelectionState.SelectionOpen = false;
}

}  // namespace
}  // namespace orb::recfile::testing
