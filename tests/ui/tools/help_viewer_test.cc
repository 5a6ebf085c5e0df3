/*
 * Builds a small help file for each test and checks opening, decompression, paging, references,
 * history and mouse clicks of the viewer. A topic is loaded, then divided into pages, and only
 * then are its references and page starts known; ShowHelpTopic does this for itself. The viewer
 * tests replace the key reader with a lambda that first records the screen and then returns the
 * next key, so the n-th picture shows the state after n keys. The topic list takes its keys from
 * the headless console instead.
 */
#include "ui/tools/help_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "base/kamenicky.h"
#include "base/le.h"
#include "platform/keys.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/tools/help_file_writer.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/mouse.h"

namespace orb::ui {
namespace {

using platform::KeyAltF;
using platform::KeyF;
using platform::kKeyDown;
using platform::kKeyEnter;
using platform::kKeyEsc;
using platform::kKeyPgDn;
using platform::kKeyPgUp;
using platform::kKeyRight;

using testing::kTable;
using testing::Link;
using testing::WriteHelpFile;

const THelpColors kColors{0x1F, 0x17, 0x1E, 0x70, 0x1B, 0x1A, 0x1C, 0x1D, 0x30, 0x31, 0x32};

// Topics are numbered from 1 in the order written here: Úvod, Doklady, Sklad, Chybi, Odkaz. Chybi
// has a name but no text, and Odkaz refers to it, which gives the tests a broken reference.
class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The help state and the windows are shared by the whole process, so they are cleared before
    // and after each test.
    ResetHelpState();
    ResetWindows();
    dir_ = std::filesystem::temp_directory_path() / ("help_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "POMOC.HLP").string();
    std::string lines;
    // 25 numbered lines, enough for three pages in the usual window, with numbers that tell which
    // page is shown.
    for (int i = 1; i <= 25; ++i) lines += "radek " + std::to_string(i) + "\r";
    WriteHelpFile(path_,
                  {
                      {std::string("Úvod"_kam), std::string("Vitejte v napovede.\rViz ") + Link(2, "Doklady") + " a " +
                                                    Link(3, "Sklad") + ".\r" + Link(0, "Seznam")},
                      {"Doklady", "Doklady se porizuji.\r" + Link(1, "Zpet na uvod")},
                      {"Sklad",
                       "\x0c"
                       "Sklad ma " +
                           lines},
                      {"Chybi", "", true},
                      {"Odkaz", "Spatny " + Link(4, "odkaz")},
                  },
                  {3, 1, 2});
  }
  void TearDown() override {
    ResetWindows();
    ResetHelpState();
    std::filesystem::remove_all(dir_);
  }
  // Opens the test file at column 5. The caller owns the handle and ends with CloseHelpFile.
  THelpFile* Open(int top = 3, int bottom = 14, int listColumns = 1) {
    THelpFile* h = nullptr;
    EXPECT_EQ(OpenHelpFile(path_, 5, top, bottom, listColumns, kColors, h), 0);
    return h;
  }
  // Columns 5 to 44 are exactly the window, which is 40 columns wide.
  std::string Row(int row) { return testing::SnapText(5, row, 44, row)[0]; }
  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(HelpViewerTest, OpeningErrors) {
  // Starts from a value that is not null, to show that a failed opening sets the pointer itself.
  // It is never followed.
  THelpFile* h = reinterpret_cast<THelpFile*>(1);
  EXPECT_EQ(OpenHelpFile((dir_ / "NENI.HLP").string(), 1, 1, 20, 1, kColors, h), heHelpNotFound);
  EXPECT_EQ(h, nullptr);
  // The length is given because the text holds a zero byte, where a plain C string would end. The
  // signature is right, so only the missing rest of the header can be refused.
  std::ofstream(dir_ / "SHORT.HLP", std::ios::binary) << std::string("TPH2\x01\x00", 6);
  EXPECT_EQ(OpenHelpFile((dir_ / "SHORT.HLP").string(), 1, 1, 20, 1, kColors, h), heHelpShortHeader);
  EXPECT_EQ(h, nullptr);
  // Long enough for a header, so here it is the signature that fails.
  std::ofstream(dir_ / "OTHER.HLP", std::ios::binary) << "TPH1" + std::string(40, '\0');
  EXPECT_EQ(OpenHelpFile((dir_ / "OTHER.HLP").string(), 1, 1, 20, 1, kColors, h), heHelpWrongFormat);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(KamenickyToUtf8(HelpOpenErrorText(106)), "Soubor nemá očekávaný formát");
  // A code with no text of its own gets the general message.
  EXPECT_EQ(KamenickyToUtf8(HelpOpenErrorText(5)), "Chyba při inicializaci nápovědy.");
  CloseHelpFile(h);  // nothing to close
}

TEST_F(HelpViewerTest, OpensWithItsTopicsAndReferences) {
  THelpFile* h = Open();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(HelpTopicCount(*h), 5);
  EXPECT_EQ(TopicName(h, 1), std::string(" Úvod "_kam));
  EXPECT_EQ(TopicName(h, 3), " Sklad ");
  // Numbers outside 1 to 5 give an empty name, without the blanks that surround a real one.
  EXPECT_EQ(TopicName(h, 0), "");
  EXPECT_EQ(TopicName(h, 6), "");
  EXPECT_EQ(h->listColumns, 1);  // (40 - 4) div 19 = 1 fits, 1 allowed

  ASSERT_TRUE(LoadHelpTopic(*h, 1));
  PaginateHelpTopic(*h);
  EXPECT_EQ(h->pageCount, 1);
  ASSERT_EQ(h->links.size(), 3u);
  EXPECT_EQ(h->links[0].target, 2);
  EXPECT_EQ(h->links[0].line, 2);
  EXPECT_EQ(h->links[0].column, 2 + 4);  // after "Viz "
  // "Doklady" has 7 characters and the length counts one more.
  EXPECT_EQ(h->links[0].textLength, 1 + 7);
  EXPECT_EQ(h->links[1].target, 3);
  // The text column 2, "Viz " with 4, "Doklady" with 7 and " a " with 3 make 16. The control bytes
  // around a reference take no column.
  EXPECT_EQ(h->links[1].column, 2 + 4 + 7 + 3);
  EXPECT_EQ(h->links[2].target, 0);
  EXPECT_EQ(h->links[2].line, 3);

  EXPECT_FALSE(LoadHelpTopic(*h, 4));  // no text in the index
  CloseHelpFile(h);
  EXPECT_EQ(h, nullptr);
}

TEST_F(HelpViewerTest, DecompressesTableCodesAndLiterals) {
  // "ea" from the table, then the literal 'X' (58h): codes 1 2 15 8 5.
  const uint8_t packed[] = {0x21, 0x8F, 0x05};
  // Each byte holds two codes, the low half first: 21h gives 1 and 2, "e" and "a". Code 15
  // announces a literal made of the next two codes, again low half first, so 8 and 5 are 58h. The
  // last half byte is 0, a blank in the table, hence the blank at the end.
  std::vector<uint8_t> out = DecompressHelpText(kTable, packed, sizeof packed);
  EXPECT_EQ(std::string(out.begin(), out.end()), std::string("eaX ", 4));
}

TEST_F(HelpViewerTest, PagesFollowTheWindowHeightAndALeadingBreakIsIgnored) {
  THelpFile* h = Open(3, 14);  // 12 rows: 10 text lines a page
  ASSERT_TRUE(LoadHelpTopic(*h, 3));
  PaginateHelpTopic(*h);
  EXPECT_EQ(h->pages[0].position, 1);  // the break at the start is skipped
  EXPECT_EQ(h->pageCount, 3);          // 25 lines
  CloseHelpFile(h);
}

TEST_F(HelpViewerTest, ZeroOrTooHighTopicReturnsAtOnce) {
  testing::THeadlessScreen screen;
  THelpFile* h = Open();
  EXPECT_FALSE(ShowHelpTopic(h, 0));
  EXPECT_FALSE(ShowHelpTopic(h, 6));
  EXPECT_FALSE(ShowHelpTopic(h, 4));  // no text
  // The refusal comes before a window is opened, or at least leaves none behind.
  EXPECT_EQ(WindowCount(), 0);
  EXPECT_FALSE(ShowHelpTopic(nullptr, 1));
  CloseHelpFile(h);
}

TEST_F(HelpViewerTest, FollowsAReferenceAndGoesBack) {
  testing::THeadlessScreen screen;
  THelpFile* h = Open();
  // Alt+F1 with an empty history does nothing; Right selects "Sklad", Enter
  // follows it, Alt+F1 comes back, Esc leaves.
  std::vector<std::string> seen;
  int step = 0;
  const uint16_t keys[] = {KeyAltF(1), kKeyRight, kKeyEnter, KeyAltF(1), kKeyEsc};
  HelpState().keyReader = [&]() -> uint16_t {
    // Row 3 is the frame with the topic name, and row 5 the second text line, where the references
    // to Doklady and Sklad stand.
    seen.push_back(Row(3) + "|" + Row(5));
    return keys[step++];
  };
  EXPECT_TRUE(ShowHelpTopic(h, 1));
  ASSERT_EQ(step, 5);
  EXPECT_NE(seen[0].find("═ Úvod ═"), std::string::npos) << seen[0];
  // The first reference is selected on opening. The arrows take the place of its first and last
  // letters, so the line keeps its length.
  EXPECT_NE(seen[0].find("Viz ►oklad◄ a Sklad."), std::string::npos) << seen[0];
  EXPECT_EQ(seen[1], seen[0]);  // the back key changed nothing
  EXPECT_NE(seen[2].find("Viz Doklady a ►kla◄."), std::string::npos) << seen[2];
  EXPECT_NE(seen[3].find(" Sklad "), std::string::npos) << seen[3];
  EXPECT_NE(seen[3].find("radek 2 "), std::string::npos) << seen[3];
  EXPECT_NE(seen[4].find("Viz Doklady a ►kla◄."), std::string::npos) << seen[4];  // page and reference kept
  EXPECT_EQ(WindowCount(), 0);
  CloseHelpFile(h);
}

// A key reader with nothing more to give (the key word 0 every time: no input
// device) leaves the viewer as Esc.
TEST_F(HelpViewerTest, TheKeyWordZeroLeavesTheViewer) {
  testing::THeadlessScreen screen;
  THelpFile* h = Open();
  // Without the limit of 50 reads a viewer that ignored the word 0 would loop for ever and the
  // test would hang instead of failing.
  int reads = 0;
  HelpState().keyReader = [&]() -> uint16_t {
    if (++reads <= 50) return 0;
    ADD_FAILURE() << "the viewer goes on reading a dead input";
    return kKeyEsc;
  };
  EXPECT_TRUE(ShowHelpTopic(h, 1));
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(WindowCount(), 0);
  CloseHelpFile(h);
}

TEST_F(HelpViewerTest, PageIndicatorAndPaging) {
  testing::THeadlessScreen screen;
  THelpFile* h = Open(3, 14);
  std::vector<std::string> bottoms;
  int step = 0;
  // Three PgDn on three pages: the third finds no next page, and PgUp then goes back to the
  // second.
  const uint16_t keys[] = {kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyPgUp, kKeyEsc};
  HelpState().keyReader = [&]() -> uint16_t {
    // Row 14 is the bottom frame with the page keys, row 4 the first text line.
    bottoms.push_back(Row(14) + "|" + Row(4));
    return keys[step++];
  };
  EXPECT_TRUE(ShowHelpTopic(h, 3));
  ASSERT_EQ(bottoms.size(), 5u);
  EXPECT_NE(bottoms[0].find("══════PgDn ═"), std::string::npos) << bottoms[0];
  EXPECT_NE(bottoms[0].find("Sklad ma radek 1"), std::string::npos);
  EXPECT_NE(bottoms[1].find(" PgUp/PgDn "), std::string::npos) << bottoms[1];
  EXPECT_NE(bottoms[1].find("radek 11"), std::string::npos);
  EXPECT_NE(bottoms[2].find(" PgUp══════"), std::string::npos) << bottoms[2];
  EXPECT_EQ(bottoms[3], bottoms[2]);  // no page after the last
  EXPECT_NE(bottoms[4].find("radek 11"), std::string::npos);
  CloseHelpFile(h);
}

TEST_F(HelpViewerTest, TopicListChoosesATopic) {
  testing::THeadlessScreen screen;
  THelpFile* h = Open();
  // F1 opens the list (Sklad, Úvod, Doklady); Down and Enter choose Úvod.
  screen.console.Keys({kKeyDown, kKeyEnter});
  std::vector<std::string> seen;
  int step = 0;
  HelpState().keyReader = [&]() -> uint16_t {
    seen.push_back(Row(3));
    // F1 opens the list at the first read; any later read leaves the viewer.
    return step++ == 0 ? KeyF(1) : kKeyEsc;
  };
  EXPECT_TRUE(ShowHelpTopic(h, 2));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].find(" Doklady "), std::string::npos);
  EXPECT_NE(seen[1].find(" Úvod "), std::string::npos) << seen[1];
  // This is the place in the list, not the topic number: Úvod is second in the order 3, 1, 2 but
  // is topic 1.
  EXPECT_EQ(HelpState().listChoice, 2);
  // The history holds Doklady, then Úvod (stored by Esc).
  EXPECT_EQ(PopHelpHistory(*h).topic, 1);
  EXPECT_EQ(PopHelpHistory(*h).topic, 2);
  CloseHelpFile(h);
}

TEST_F(HelpViewerTest, AReferenceThatCannotBeLoadedEndsTheViewer) {
  testing::THeadlessScreen screen;
  THelpFile* h = Open();
  // Topic 5 has one reference, selected from the start, so the first Enter follows it to topic 4,
  // which has no text.
  HelpState().keyReader = [] { return kKeyEnter; };
  EXPECT_FALSE(ShowHelpTopic(h, 5));
  EXPECT_EQ(WindowCount(), 0);
  CloseHelpFile(h);
}

TEST_F(HelpViewerTest, ClicksSelectAndFollowReferences) {
  testing::THeadlessScreen screen;
  THelpFile* h = Open();
  // Without a mouse window the click cells are screen cells. "Sklad" starts
  // on line 2 of the text, column 16 of the window: screen cell (21, 5).
  std::vector<std::string> seen;
  struct TStep {
    uint16_t key;
    int column, row;
  };
  // "Sklad" covers columns 21 to 25, so the first two clicks hit the same reference at different
  // letters. The third hits no reference, and the fourth is the right button, whose position does
  // not matter.
  const TStep steps[] = {
      {MouseKeyCode(1), 23, 5}, {MouseKeyCode(1), 21, 5}, {MouseKeyCode(1), 40, 9}, {MouseKeyCode(2), 0, 0}};
  int step = 0;
  HelpState().keyReader = [&]() -> uint16_t {
    seen.push_back(Row(3) + "|" + Row(5));
    // The viewer reads the click position from the mouse state after it gets the key, so it has to
    // be set before the key is returned.
    MouseState().clickColumn = steps[step].column;
    MouseState().clickRow = steps[step].row;
    return steps[step++].key;
  };
  EXPECT_TRUE(ShowHelpTopic(h, 1));  // the right button leaves
  ASSERT_EQ(step, 4);
  EXPECT_NE(seen[1].find("Viz Doklady a ►kla◄."), std::string::npos) << seen[1];  // the first click selects
  EXPECT_NE(seen[2].find(" Sklad "), std::string::npos) << seen[2];               // the second follows
  EXPECT_NE(seen[3].find(" Sklad "), std::string::npos) << seen[3];               // a click on no reference
  CloseHelpFile(h);
}

TEST_F(HelpViewerTest, HistoryRingKeepsNineteenSteps) {
  THelpFile* h = Open();
  // Topic numbers beyond the file's five do no harm here, as the history stores them without
  // loading anything.
  for (uint16_t i = 1; i <= 21; ++i) PushHelpHistory(*h, {i, 1, 0});
  std::vector<uint16_t> back;
  // Topic 0 marks an empty history and ends the loop.
  for (THelpHistoryEntry e = PopHelpHistory(*h); e.topic != 0; e = PopHelpHistory(*h)) back.push_back(e.topic);
  ASSERT_EQ(back.size(), 19u);
  EXPECT_EQ(back.front(), 21);
  // Of 21 steps the oldest two are overwritten, so 3 is the last one that comes back.
  EXPECT_EQ(back.back(), 3);
  EXPECT_EQ(PopHelpHistory(*h).topic, 0);
  CloseHelpFile(h);
}

}  // namespace
}  // namespace orb::ui
