/*
 * Checks how a note's text is cut into stored lines of 80 bytes and put together again, how lines
 * of different owners stay apart, and how the editor and the notes list use them. SetNoteText
 * fills a shared buffer, SaveRecordNote writes it under an owner and LoadRecordNote replaces it
 * with what the file holds. Tests that prove a save therefore clear or reload the buffer before
 * they compare. The list tests run over the browse loop with scripted keys.
 */
#include "ui/tools/notes.h"

#include "ui/lists/browse_module_fixture.h"
#include "recfile/marks.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "common/number_text.h"
#include "base/program_hooks.h"
#include "platform/file_system.h"
#include "platform/keys.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/kit_window.h"

namespace orb::ui {
using namespace orb::common;
namespace {

// The longest case: 1999 characters and the end byte are 2000 bytes, exactly 25 full lines, and an
// empty line follows them.
std::vector<size_t> Full25ThenEmpty() {
  std::vector<size_t> v(25, 80);
  v.push_back(0);
  return v;
}

class NotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orb_notes_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(recfile::nkNone, 32), 8);
    ResetProgramHooks();
    // A halt in the program becomes an exception, so it fails one test instead of ending the whole
    // run.
    SetHaltThrows(true);
    recfile::ResetRecordLayer();
    recfile::ResetOpenCloseHooks();
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
    OpenNotesFile(dir_ + "/POZNAMKY");
  }
  void TearDown() override {
    // The notes' buffers go while the engine still runs, before EngineDone and the resets.
    FreeNoteBuffers();
    if (recfile::EngineStarted()) recfile::EngineDone();
    recfile::ResetEngineState();
    recfile::ResetRecordLayer();
    ResetProgramHooks();
    ResetWindows();
    std::filesystem::remove_all(dir_);
  }
  // The stored lines of an owner: line number and text.
  std::vector<std::pair<int, std::string>> Lines(std::string_view owner) {
    std::vector<std::pair<int, std::string>> out;
    recfile::TRecordFile* t = NotesState().file;
    std::string key(owner);
    key.resize(8, ' ');
    // Four zero bytes after the padded owner sort before any stored line number, so the search
    // stops at the owner's first line.
    std::string k = key + std::string(4, '\0');
    int32_t n = 0;
    bool found = recfile::SearchKeyAtLeast(t, k, n, 1);
    // The walk ends at the end of the index or at the first key whose 8 owner bytes differ.
    while (found && k.compare(0, 8, key) == 0) {
      std::string rec(kNoteRecordLength, '\0');
      recfile::ReadRecordAt(t, reinterpret_cast<uint8_t*>(rec.data()), n);
      const TNoteLine* l = reinterpret_cast<const TNoteLine*>(rec.data());
      out.emplace_back(l->lineNumber, std::string(l->text, l->textLength));
      found = recfile::NextKeyEntry(t, k, n, 1);
    }
    // Running past the last key is expected here and must not be taken for an error by the next
    // call.
    recfile::ResetEngineStatus();
    return out;
  }
  std::string dir_;
  std::vector<std::string> warnings;
};

TEST_F(NotesTest, LinesOfEightyBytesEndWithTheEndByte) {
  // A text of n characters is stored with its end byte as n + 1 bytes, in (n + 1) / 80 + 1 lines,
  // rounded down. For 79 that is 80 / 80 + 1 = 2 lines, a full one and an empty one; for 80 it is
  // 81 / 80 + 1 = 2, with the end byte alone on the second.
  struct {
    size_t length;
    std::vector<size_t> lineLengths;
  } cases[] = {
      {0, {1}}, {5, {6}}, {79, {80, 0}}, {80, {80, 1}}, {159, {80, 80, 0}}, {1999, Full25ThenEmpty()},
  };
  for (const auto& c : cases) {
    std::string text(c.length, 'x');
    // The letters repeat every 26, which does not divide 80, so neighbouring lines begin with
    // different letters and swapped lines would show.
    for (size_t i = 0; i < text.size(); ++i) text[i] = char('a' + i % 26);
    SetNoteText(text);
    ASSERT_TRUE(SaveRecordNote(NotesState().file, "KARTA01"));
    auto lines = Lines("KARTA01");
    ASSERT_EQ(lines.size(), c.lineLengths.size()) << c.length;
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].first, int(i + 1));
      EXPECT_EQ(lines[i].second.size(), c.lineLengths[i]) << c.length << " line " << i;
      joined += lines[i].second;
    }
    EXPECT_EQ(joined.substr(0, text.size()), text);
    // The first end byte has to stand directly after the text.
    EXPECT_EQ(joined.find('\x1A'), text.size()) << c.length;
    LoadRecordNote(NotesState().file, "KARTA01");
    EXPECT_EQ(NoteText(), text) << c.length;
  }
}

TEST_F(NotesTest, OwnersAreKeptApart) {
  SetNoteText("pro prvni");
  SaveRecordNote(NotesState().file, "A1");
  SetNoteText(std::string(200, 'b'));
  // "A1" is the beginning of "A10". Only the padding to 8 characters keeps the two keys from
  // matching.
  SaveRecordNote(NotesState().file, "A10");
  LoadRecordNote(NotesState().file, "A1");
  EXPECT_EQ(NoteText(), "pro prvni");
  LoadRecordNote(NotesState().file, "A10");
  EXPECT_EQ(NoteText(), std::string(200, 'b'));
  LoadRecordNote(NotesState().file, "B7");  // no lines
  EXPECT_EQ(NoteText(), "");
  // With no lines stored the whole buffer is filled with end bytes, so nothing of the note loaded
  // before remains.
  EXPECT_EQ(NotesState().text, std::string(kNoteTextSize, '\x1A'));
}

TEST_F(NotesTest, ShorterNoteDropsTheLinesLeftOver) {
  SetNoteText(std::string(500, 'q'));
  SaveRecordNote(NotesState().file, "M");
  // 501 bytes with the end byte: six full lines of 80 and one of 21.
  ASSERT_EQ(Lines("M").size(), 7u);
  ClearNoteText();
  SaveRecordNote(NotesState().file, "M");
  // An empty note still keeps one line, which holds only the end byte.
  EXPECT_EQ(Lines("M"), (std::vector<std::pair<int, std::string>>{{1, "\x1A"}}));
}

TEST_F(NotesTest, AFailedSaveKeepsTheStoredNote) {
  SetNoteText(std::string(200, 's'));
  ASSERT_TRUE(SaveRecordNote(NotesState().file, "M"));
  // The fault is set up after the first save, so the write that fails belongs to the second.
  platform::TFaultFileSystem fs;
  platform::TFileSystemScope scope(fs);
  fs.FailWrite(1, ENOSPC);
  SetNoteText("novy");
  SaveRecordNote(NotesState().file, "M");
  // The failed write leaves its status behind; it is cleared so that the following load can read
  // the old lines.
  recfile::ResetEngineStatus();
  LoadRecordNote(NotesState().file, "M");
  EXPECT_EQ(NoteText(), std::string(200, 's'));
}

TEST_F(NotesTest, TheEditIsSavedWhetherF2OrEscLeavesIt) {
  testing::THeadlessScreen screen;
  SetNoteText("puvodni");
  SaveRecordNote(NotesState().file, "K");
  // The cursor starts at the beginning of the text, so typed letters come before "puvodni".
  screen.console.Type("XY").Key(platform::kKeyEsc);
  EXPECT_TRUE(EditRecordNote(NotesState().file, "K"));
  // Emptied so that the text compared below can only come from the file, not from what the editor
  // left in the buffer.
  ClearNoteText();
  LoadRecordNote(NotesState().file, "K");
  EXPECT_EQ(NoteText(), "XYpuvodni");
  screen.console.Type("Z").Key(platform::KeyF(2));
  EXPECT_TRUE(EditRecordNote(NotesState().file, "K"));
  ClearNoteText();
  LoadRecordNote(NotesState().file, "K");
  EXPECT_EQ(NoteText(), "ZXYpuvodni");
  EXPECT_EQ(WindowCount(), 0);
}

TEST_F(NotesTest, RowTextSearchAndSelection) {
  std::string rec(kNoteRecordLength, '\0');
  TNoteLine* l = reinterpret_cast<TNoteLine*>(rec.data());
  l->ownerLength = 4;
  std::memcpy(l->owner, "KA01    ", 8);
  l->lineNumber = 3;
  l->textLength = 5;
  // Only five of the six letters are copied, as many as textLength says, so the row shows "Oprav"
  // and a search for "opravy" finds nothing.
  std::memcpy(l->text, "Opravy", 5);
  const uint8_t* r = reinterpret_cast<const uint8_t*>(rec.data());
  EXPECT_EQ(NoteRowText(r), " KA01         3  Oprav");
  EXPECT_TRUE(NoteRowMatches(r, "oPRa"));
  EXPECT_TRUE(NoteRowMatches(r, "ka0"));
  EXPECT_FALSE(NoteRowMatches(r, "opravy"));
  // Czech letters fold by the Czech rules on both sides, as the filter
  // dialog folds the search text.
  const std::string_view czech = "Žlutý kůň"_kam;
  // Kamenický takes one byte for each letter, so the size is also the number of characters.
  l->textLength = uint8_t(czech.size());
  std::memcpy(l->text, czech.data(), czech.size());
  EXPECT_TRUE(NoteRowMatches(r, "žlutý"_kam));
  EXPECT_TRUE(NoteRowMatches(r, "ŽLUTÝ KŮŇ"_kam));
  EXPECT_TRUE(NoteRowMatches(r, KamUpCaseText("kůň"_kam)));
  // Case is folded but accents are not: "zluty" is a different word.
  EXPECT_FALSE(NoteRowMatches(r, "zluty"));
  std::string key;
  NoteKeyBuilder(key, r, 1);
  // The line number is stored with its highest byte first and its sign bit turned over, so
  // comparing bytes gives the order of the numbers: 3 becomes 80 00 00 03.
  EXPECT_EQ(key, std::string("KA01    \x80\0\0\x03", 12));
  EXPECT_EQ(KamenickyToUtf8(NoteSelectionText(1)), " Vybráno :    1 věta");
  EXPECT_EQ(KamenickyToUtf8(NoteSelectionText(12)), " Vybráno :   12 věty");
  NoteAfterMark(true);
  NoteAfterMark(true);
  NoteAfterMark(false);
  // Two marks and one unmark: 1 + 1 - 1 = 1.
  EXPECT_EQ(NotesState().markedCount, 1);
}

// The notes list over the browse loop, on the headless console.
class NotesBrowseTest : public testing::BrowseModuleTest {
 protected:
  void SetUp() override {
    BrowseModuleTest::SetUp();
    ResetBrowseLoop();
    ResetBrowseCommands();
    ASSERT_TRUE(SetBrowseKeyCommands());
    recfile::OpenSelectionFile();
    OpenNotesFile(Path("POZNAMKY"));
    SetNoteText("prvni karta");
    ASSERT_TRUE(SaveRecordNote(NotesState().file, "KARTA01"));
    SetNoteText("druha");
    ASSERT_TRUE(SaveRecordNote(NotesState().file, "KARTA02"));
    // Saving moved the table's position; the list has to open on its first line, KARTA01.
    NotesState().file->CurrentRecord = 0;
    NotesState().file->CurrentKeyText.clear();
    NotesState().file->WindowRow = 1;
  }
  void TearDown() override {
    FreeNoteBuffers();
    ResetBrowseLoop();
    ResetBrowseCommands();
    BrowseModuleTest::TearDown();
  }
  std::string Screen() {
    std::string all;
    for (int r = 1; r <= platform::ScreenRows(); ++r) all += ScreenRow(r) + "\n";
    return all;
  }
};

TEST_F(NotesBrowseTest, ListShowsTheLinesAndTheMarkedCountOnItsFrame) {
  std::string atEnd;
  Keys().Key(platform::kKeyEnter).Key(platform::kKeyEnter).Key(platform::kKeyEsc);
  BrowseCommandHook.Set([&](recfile::TRecordFile* table) {
    // The picture is taken inside the hook, while the list still stands on the screen; after
    // BrowseNotes returns it would be too late.
    if (table->BrowseCommand == 4) atEnd = Screen();
    return true;
  });
  EXPECT_TRUE(BrowseNotes(false));
  EXPECT_NE(atEnd.find(" Poznámky "), std::string::npos) << atEnd;
  EXPECT_NE(atEnd.find(" KARTA01      1  prvni karta"), std::string::npos) << atEnd;
  EXPECT_NE(atEnd.find(" KARTA02      1  druha"), std::string::npos) << atEnd;
  EXPECT_NE(atEnd.find(" Vybráno :    2 věty"), std::string::npos) << atEnd;
  EXPECT_EQ(NotesState().markedCount, 2);
}

TEST_F(NotesBrowseTest, SelectModeChoosesALineAndTheTextFilterMatchesOwnerOrText) {
  // Down goes from KARTA01 to KARTA02, and Enter chooses it. False from BrowseNotes means that a
  // line was chosen, and its record is in the work buffer.
  Keys().Key(platform::kKeyDown).Key(platform::kKeyEnter);
  EXPECT_FALSE(BrowseNotes(true));
  const auto* line = reinterpret_cast<const TNoteLine*>(NotesState().work.data());
  EXPECT_EQ(std::string(line->owner, 7), "KARTA02");

  // "KARTA01" can match only by owner and "PRVNI" only by text, in spite of the case. "KARTA" is
  // in both owners, "TRETI" in neither line.
  struct {
    const char* search;
    bool first, second;
  } cases[] = {{"KARTA01", true, false}, {"PRVNI", true, false}, {"KARTA", true, true}, {"TRETI", false, false}};
  TNoteLine a{}, b{};
  a.ownerLength = b.ownerLength = 8;
  std::memcpy(a.owner, "KARTA01 ", 8);
  std::memcpy(b.owner, "KARTA02 ", 8);
  a.textLength = 11;
  std::memcpy(a.text, "prvni karta", 11);
  b.textLength = 5;
  std::memcpy(b.text, "druha", 5);
  for (const auto& c : cases) {
    BrowseRowsState().TextFilterSearch = c.search;
    EXPECT_EQ(NotesState().file->MarkTest(reinterpret_cast<const uint8_t*>(&a)), c.first) << c.search;
    EXPECT_EQ(NotesState().file->MarkTest(reinterpret_cast<const uint8_t*>(&b)), c.second) << c.search;
  }
}

}  // namespace
}  // namespace orb::ui
