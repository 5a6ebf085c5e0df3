/*
 * Drives the memo editor with queued keys and checks the text, the screen and the reported errors.
 * The first fixture works through EditMemo on a fixed buffer whose text ends at byte 26; the
 * second works on the editor object, with its blocks, clipboard, control bytes, frames, wrapping
 * and limits. Keys are queued before the editor starts, since the call returns only when a key
 * ends it. Key readers and drawing callbacks look at the screen while the editor is still running.
 */
#include "ui/kit/kit_editor.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/kamenicky.h"
#include "ui/kit/clipboard.h"
#include "ui/kit/kit_snapshot.h"
#include "platform/keys.h"

namespace orb::ui {
namespace {

using namespace orb::ui::testing;
using namespace orb::platform;

class KitEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Byte 26 marks the end of the text, so a buffer full of it is an empty text. Put relies on
    // this fill, as it copies no end byte itself.
    std::memset(buf, 26, sizeof buf);
    SetInsertState(true);
  }
  std::string Text() const {
    // A buffer without an end byte counts as text to its last byte, so the search never leaves the
    // array.
    const char* e = static_cast<const char*>(std::memchr(buf, 26, sizeof buf));
    return std::string(buf, e ? size_t(e - buf) : sizeof buf);
  }
  void Put(std::string_view t) { std::memcpy(buf, t.data(), t.size()); }
  char buf[40];
  THeadlessScreen screen;
};

TEST_F(KitEditorTest, TypingLinesAndTheAreaSnapshot) {
  screen.console.Type("Dobr").Key(0x0082).Type("den").Key(kKeyEnter).Type("konec");  // 0x82 é
  std::vector<std::string> seen;
  // The reader runs before each key is taken and overwrites the snapshot, so the one left shows
  // the area just before the last key, F2.
  SetMemoKeyReader([&] {
    seen = SnapText(5, 3, 12, 4);
    return ReadKeyWord();
  });
  screen.console.Key(KeyF(2));
  EXPECT_EQ(EditMemo(buf, sizeof buf, 5, 3, 12, 4, 0x1F), meSave);
  // The reader refers to locals of this test, so it is taken out before they end.
  SetMemoKeyReader(nullptr);
  EXPECT_EQ(Text(),
            "Dobr\x82"
            "den\r\nkonec");
  EXPECT_EQ(seen, (std::vector<std::string>{"Dobréden", "konec   "}));
  EXPECT_EQ(GetCell(5, 3).attr, 0x1F);
  EXPECT_EQ(buf[sizeof buf - 1], 26);
}

// A key reader with nothing more to give (the key word 0 every time: no input
// device) leaves the editor as Esc.
TEST_F(KitEditorTest, TheKeyWordZeroLeavesTheEditor) {
  Put("ab");
  int reads = 0;
  SetMemoKeyReader([&]() -> uint16_t {
    // After 50 reads the test fails and Esc is sent, so an editor that ignores the 0 can't hang
    // the run.
    if (++reads <= 50) return 0;
    ADD_FAILURE() << "the editor goes on reading a dead input";
    return kKeyEsc;
  });
  EXPECT_EQ(EditMemo(buf, sizeof buf, 1, 1, 20, 5, 0x07), meEscape);
  SetMemoKeyReader(nullptr);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(Text(), "ab");
}

TEST_F(KitEditorTest, JoiningSplittingOverwriteAndDeleteLine) {
  Put("ab\r\ncd\r\nef");
  screen.console.Keys({kKeyDown, kKeyHome, kKeyBackspace});        // join: abcd / ef
  screen.console.Keys({kKeyEnd, kKeyDel});                         // join: abcdef
  screen.console.Keys({kKeyHome, kKeyRight, kKeyIns}).Type("XY");  // overwrite b and c
  // Ins switches back to inserting. End and Left put the cursor before f in aXYdef, and Enter
  // breaks the line there.
  screen.console.Keys({kKeyIns, kKeyEnd, kKeyLeft, kKeyEnter});    // split before f
  screen.console.Key(kKeyEsc);
  EXPECT_EQ(EditMemo(buf, sizeof buf, 1, 1, 20, 5, 0x07), meEscape);
  // Esc only changes the returned code; the edits are in the buffer all the same.
  EXPECT_EQ(Text(), "aXYde\r\nf");
  // The new run starts on the first line, so Ctrl+Y removes aXYde together with its line end.
  screen.console.Keys({CtrlKeyWordOf('Y'), kKeyEsc});
  EditMemo(buf, sizeof buf, 1, 1, 20, 5, 0x07);
  EXPECT_EQ(Text(), "f");
}

TEST_F(KitEditorTest, TheBufferKeepsRoomForTheEndByte) {
  screen.console.Type(std::string(45, 'x')).Key(kKeyEsc);
  EditMemo(buf, sizeof buf, 1, 1, 20, 5, 0x07);
  EXPECT_EQ(Text(), std::string(39, 'x'));
  // 39 of the 45 characters fit beside the end byte, and each of the other 6 rings the bell.
  EXPECT_EQ(screen.console.bells(), 6u);
  EXPECT_EQ(buf[39], 26);
  // A long line scrolls sideways: the cursor's end stays in the area.
  std::string shown;
  SetMemoKeyReader([&] {
    shown = ReadScreenText(1, 1, 20);
    return ReadKeyWord();
  });
  screen.console.Keys({kKeyEnd, kKeyEsc});
  EditMemo(buf, sizeof buf, 1, 1, 20, 5, 0x07);
  SetMemoKeyReader(nullptr);
  // The cursor stands after the last x and needs a cell of its own, so 19 of the 20 columns show
  // text.
  EXPECT_EQ(shown, std::string(19, 'x') + " ");
}

// The text editor's own state: blocks, control bytes, frames, word wrap.
class KitTextEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { SetInsertState(true); }
  uint8_t Run(TTextEditor& e) {
    return e.Edit(1, 1, 40, 5, 0x07, [] { return ReadKeyWord(); });
  }
  // The letter goes in as a bare character without a scan code; the cast through uint8_t keeps a
  // negative char from filling the high byte.
  void CtrlK(char letter) { screen.console.Keys({CtrlKeyWordOf('K'), uint16_t(uint8_t(letter))}); }
  THeadlessScreen screen;
};

TEST_F(KitTextEditorTest, BlocksAreCopiedMovedAndDeleted) {
  struct Case {
    const char* name;
    char command;
    std::vector<uint16_t> to;  // the cursor's way to the target after marking
    const char* result;
  } cases[] = {
      {"copy", 'C', {kKeyDown, kKeyEnd}, "abcdef\r\nghbcd"},
      {"move", 'V', {kKeyDown, kKeyEnd}, "aef\r\nghbcd"},
      {"move back", 'V', {kKeyHome}, "bcdaef\r\ngh"},
      {"delete", 'Y', {}, "aef\r\ngh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTextEditor e(100);
    e.SetText("abcdef\r\ngh");
    // One step right and then three more mark the block bcd. The copy goes behind gh, while a move
    // also takes bcd out of the first line and leaves aef.
    screen.console.Key(kKeyRight);
    CtrlK('B');
    screen.console.Keys({kKeyRight, kKeyRight, kKeyRight});
    CtrlK('K');
    for (uint16_t k : c.to) screen.console.Key(k);
    CtrlK(c.command);
    screen.console.Key(kKeyEsc);
    EXPECT_EQ(Run(e), meEscape);
    EXPECT_EQ(e.Text(), c.result);
    EXPECT_TRUE(e.modified);
  }
  // Ctrl+K X asks for a save under a new name, Ctrl+K Q ends.
  TTextEditor e(100);
  CtrlK('X');
  EXPECT_EQ(Run(e), meSaveAs);
  // The letter after Ctrl+K is accepted in lower case too, and neither way of leaving marks the
  // text as modified.
  CtrlK('q');
  EXPECT_EQ(Run(e), meEscape);
  EXPECT_FALSE(e.modified);
}

// Ctrl+C puts the whole text on the clipboard; Ctrl+V types the clipboard's
// text at the cursor, a line feed starting a new line.
TEST_F(KitTextEditorTest, TheClipboardTakesAndTypesTheText) {
  TTextEditor e(100);
  e.SetText("ab\r\ncd");
  screen.console.Keys({CtrlKeyWordOf('C'), kKeyEsc});
  EXPECT_EQ(Run(e), meEscape);
  EXPECT_EQ(ClipboardText(), "ab\r\ncd");
  PutClipboardText("x\r\ny\nz");
  // Typing starts between a and b, so b ends up behind the pasted z. Both CR LF and a lone LF make
  // one line break.
  screen.console.Keys({kKeyRight, CtrlKeyWordOf('V'), kKeyEsc});
  EXPECT_EQ(Run(e), meEscape);
  EXPECT_EQ(e.Text(), "ax\r\ny\r\nzb\r\ncd");
  // The clipboard is shared, so its text must not stay behind for other tests.
  ClearClipboard();
}

TEST_F(KitTextEditorTest, CtrlPTypesTheLettersControlByteAndTheBlockIsDrawnInverse) {
  TTextEditor e(100);
  // After Ctrl+P a letter and its Ctrl form give the same byte, 0x02 for B; the bracket gives
  // 0x1D.
  screen.console.Keys({CtrlKeyWordOf('P'), 'B'}).Type("tucne").Keys({CtrlKeyWordOf('P'), CtrlKeyWordOf('B')});
  screen.console.Keys({CtrlKeyWordOf('P'), ']'});
  screen.console.Keys({kKeyHome, kKeyRight});
  CtrlK('B');
  screen.console.Keys({kKeyRight, kKeyRight});
  CtrlK('K');
  std::vector<uint8_t> attrs;
  // The control byte takes cell 1, so the block of two characters covers cells 2 and 3. Cells 1
  // and 4 on either side keep 07, and the block turns it into 70.
  e.afterDraw = [&](const TTextEditor&) { attrs = {GetCell(1, 1).attr, GetCell(2, 1).attr, GetCell(4, 1).attr}; };
  screen.console.Key(kKeyEsc);
  Run(e);
  EXPECT_EQ(e.Text(), "\x02tucne\x02\x1d");
  EXPECT_EQ(attrs, (std::vector<uint8_t>{0x07, 0x70, 0x07}));
}

TEST_F(KitTextEditorTest, ShiftArrowsDrawJoinedFrameLines) {
  TTextEditor e(200);
  e.frameDrawing = true;
  // Two steps right, down, left and up come back to the start, which gives a box of 3 by 3 cells
  // with a blank in the middle.
  screen.console.Key(kKeyRight, kFlagShift).Key(kKeyRight, kFlagShift).Key(kKeyDown, kFlagShift);
  screen.console.Key(kKeyDown, kFlagShift).Key(kKeyLeft, kFlagShift).Key(kKeyLeft, kFlagShift);
  screen.console.Key(kKeyUp, kFlagShift).Key(kKeyUp, kFlagShift).Key(kKeyEsc);
  Run(e);
  // A closed box: every corner joined.
  EXPECT_EQ(e.Text(), "\xDA\xC4\xBF\r\n\xB3 \xB3\r\n\xC0\xC4\xD9");
  // Without frame drawing Shift and an arrow only moves.
  TTextEditor plain(200);
  plain.SetText("ab");
  screen.console.Key(kKeyRight, kFlagShift).Key(kKeyEsc);
  Run(plain);
  EXPECT_EQ(plain.Text(), "ab");
  EXPECT_EQ(plain.curCol, 1u);
}

TEST_F(KitTextEditorTest, WordWrapAndTheLimitsReportTheirErrors) {
  TTextEditor e(100);
  e.wrapColumn = 10;
  screen.console.Type("jedna dva tri").Key(kKeyEsc);
  Run(e);
  // With its blank, "jedna dva " fills the 10 columns, so the next word moves down and the line
  // break takes the place of that blank.
  EXPECT_EQ(e.Text(), "jedna dva\r\ntri");
  EXPECT_EQ(e.curLine, 1u);
  EXPECT_EQ(e.curCol, 3u);

  std::vector<TEditorError> errors;
  TTextEditor l(8);
  l.maxLines = 2;
  l.maxLineLength = 4;
  // SetText reports through its return value and not through this callback, so the list holds only
  // the errors met while typing.
  l.onError = [&](TEditorError x) { errors.push_back(x); };
  // This text breaks both limits; the shortened line is what gets reported, though the third line
  // is dropped as well.
  EXPECT_EQ(l.SetText("abcdef\r\nx\r\ny"), eeLineShortened);
  EXPECT_EQ(l.Text(), "abcd\r\nx");
  EXPECT_EQ(l.SetText("a\r\nb\r\nc"), eeLinesExceeded);
  screen.console.Keys({kKeyEnter}).Type("123456").Key(kKeyEsc);
  Run(l);
  // Enter met the line limit; four characters filled the room.
  EXPECT_EQ(l.Text(), "1234a\r\nb");
  // The text "a", CR LF, "b" takes 4 of the 8 bytes, so the digits 1 to 4 fit and 5 and 6 each
  // report no room.
  EXPECT_EQ(errors, (std::vector<TEditorError>{eeLinesReached, eeNoRoom, eeNoRoom}));
  EXPECT_EQ(TTextEditor(3).SetText("abcd"), eeNoRoom);
}

}  // namespace
}  // namespace orb::ui
