/*
 * Edits a text held as a vector of lines, without their line ends, inside a screen area. Edit is
 * the loop: it clamps the cursor column, draws, reads one command through the key table and
 * changes the lines or the cursor, until a command ends it. The editing methods rely on two rules:
 * there is at least one line, and the cursor lies within the text. Room is counted as the joined
 * text would need it, two bytes for each line end. EditMemo wraps one editor around a fixed
 * buffer, loading it first and writing it back afterwards.
 */
#include "ui/kit/kit_editor.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "platform/keys.h"
#include "common/codepage.h"
#include "ui/kit/clipboard.h"
#include "ui/kit/keyboard.h"
#include "ui/kit/mouse.h"
#include "ui/kit/window_followers.h"

namespace orb::ui {
using namespace orb::common;

using namespace orb::platform;

namespace {

// Shared by the editors of the program: Ins pressed in one carries over to the next. The reader
// serves EditMemo only, since Edit is handed its own.
struct TEditorUnit {
  bool insert = true;
  std::function<uint16_t()> reader;
};

TEditorUnit& U() {
  static TEditorUnit u;
  return u;
}

constexpr char kEnd = 26;

// Single-line frame characters by the directions they join: 1 up, 2 down,
// 4 left, 8 right (the same cells in Kamenický as in the PC code page).
constexpr uint8_t kFrameChars[16] = {
    ' ', 0xB3, 0xB3, 0xB3, 0xC4, 0xD9, 0xBF, 0xB4, 0xC4, 0xC0, 0xDA, 0xC3, 0xC4, 0xC1, 0xC2, 0xC5,
};

// The directions a frame character joins (a straight line both ways).
int FrameJoins(char ch) {
  // The table holds 0xB3 at indexes 1 to 3 and 0xC4 at 4, 8 and 12, so a search would find only
  // half of a straight line. Both are answered here before the search.
  if (uint8_t(ch) == 0xB3) return 3;
  if (uint8_t(ch) == 0xC4) return 12;
  // The index found is the set of directions: 0xDA is at 10 = 2 + 8, a corner joining down and
  // right.
  for (int j = 5; j < 16; ++j)
    if (uint8_t(ch) == kFrameChars[j] && j != 8 && j != 12) return j;
  return 0;
}

bool WordChar(char c) {
  // Every byte from 128 up counts as part of a word, which takes in the accented letters but also
  // the frame characters.
  const uint8_t b = uint8_t(c);
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || b >= 128 ||
         std::strchr("@&%_$#", c) != nullptr;
}

}  // namespace

TKeyTable& MemoKeyTable() {
  // Built on the first call and returned by reference, so a binding a caller adds stays and
  // reaches each editor whose keys pointer is null.
  static TKeyTable t = [] {
    TKeyTable k(256);
    auto bind = [&](uint8_t cmd, uint16_t key) { BindCommandKey(k, k.bytes.size(), cmd, 1, key, 0); };
    bind(meLeft, kKeyLeft);
    bind(meRight, kKeyRight);
    bind(meUp, kKeyUp);
    bind(meDown, kKeyDown);
    bind(meHome, kKeyHome);
    bind(meEnd, kKeyEnd);
    bind(mePgUp, kKeyPgUp);
    bind(mePgDn, kKeyPgDn);
    bind(meTextStart, kKeyCtrlPgUp);
    bind(meTextEnd, kKeyCtrlPgDn);
    bind(meBackspace, kKeyBackspace);
    bind(meDelete, kKeyDel);
    bind(meEnter, kKeyEnter);
    bind(meInsert, kKeyIns);
    bind(meDeleteLine, CtrlKeyWordOf('Y'));
    bind(meTab, kKeyTab);
    bind(meControlPrefix, CtrlKeyWordOf('P'));
    bind(meBlockPrefix, CtrlKeyWordOf('K'));
    bind(meEscape, kKeyEsc);
    bind(meSave, KeyF(2));
    bind(meCopyClipboard, CtrlKeyWordOf('C'));
    bind(mePasteClipboard, CtrlKeyWordOf('V'));
    return k;
  }();
  return t;
}

void SetMemoKeyReader(std::function<uint16_t()> reader) { U().reader = std::move(reader); }

THelpKeyHook MemoHelpHook{[](uint16_t, uint16_t, uint16_t, uint16_t) {}};
bool InsertState() { return U().insert; }
void SetInsertState(bool on) { U().insert = on; }

TTextEditor::TTextEditor(size_t r) : room(r) {}

TEditorError TTextEditor::SetText(std::string_view text) {
  TEditorError error = eeNone;
  auto note = [&](TEditorError e) {
    // Only the first limit is kept, because loading goes on after a shortened line and may meet
    // another.
    if (error == eeNone) error = e;
  };
  // Without a byte 26, find gives npos and the minimum turns that into the full length.
  const size_t end = std::min(text.find(kEnd), text.size());
  lines_.assign(1, std::string());
  size_t used = 0;
  for (size_t i = 0; i < end; ++i) {
    // Only a CR directly followed by LF ends a line; either one alone is stored as an ordinary
    // character.
    if (text[i] == '\r' && i + 1 < end && text[i + 1] == '\n') {
      ++i;
      if (maxLines && lines_.size() >= maxLines) {
        note(eeLinesExceeded);
        break;
      }
      // With room 5, "ab", CR LF, "cd" loads as "ab" and "c": two characters, two for the line
      // end, one more, then the limit.
      if (used + 2 > room) {
        note(eeNoRoom);
        break;
      }
      used += 2;
      lines_.emplace_back();
      continue;
    }
    // The surplus of a long line is skipped without using up room, and the lines after it still
    // load.
    if (maxLineLength && lines_.back().size() >= maxLineLength) {
      note(eeLineShortened);
      continue;
    }
    if (used + 1 > room) {
      note(eeNoRoom);
      break;
    }
    ++used;
    lines_.back() += text[i];
  }
  // The marks are positions in the old text and mean nothing in the new one. The cursor is kept
  // and only clamped.
  haveBegin_ = haveEnd_ = false;
  modified = false;
  ClampPlace();
  return error;
}

std::string TTextEditor::Text() const {
  std::string t;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i) t += "\r\n";
    t += lines_[i];
  }
  return t;
}

size_t TTextEditor::TextSize() const {
  size_t n = 0;
  for (const auto& l : lines_) n += l.size();
  // Equals the length of Text(). The subtraction needs at least one line, or the unsigned count
  // would wrap.
  return n + 2 * (lines_.size() - 1);
}

void TTextEditor::ClampPlace() {
  // The line comes first, since it decides which column limit applies; the view's corner then
  // follows the cursor.
  curLine = std::min(curLine, lines_.size() - 1);
  curCol = std::min(curCol, lines_[curLine].size());
  lineAtTop = std::min(lineAtTop, curLine);
  colDelta = std::min(colDelta, curCol);
}

void TTextEditor::Fail(TEditorError e) {
  if (onError) onError(e);
  else ConsoleBell();
}

bool TTextEditor::InBlock(size_t line, size_t col) const {
  if (!HasBlock()) return false;
  const TPos p{line, col};
  // The start is inside the block and the end is outside, so the end mark is the first character
  // not taken.
  return !(p < blockBegin_) && p < blockEnd_;
}

bool TTextEditor::TypeChar(char ch) {
  std::string& line = lines_[curLine];
  // Overwriting applies only within the line; at its end the character is appended. An overwrite
  // leaves the size unchanged, so it skips the room test.
  const bool over = !U().insert && curCol < line.size();
  if (!over && TextSize() >= room) {
    Fail(eeNoRoom);
    return false;
  }
  if (over) line[curCol] = ch;
  else line.insert(curCol, 1, ch);
  ++curCol;
  modified = true;
  // A blank does not trigger the wrap, so blanks may hang past the column until the next other
  // character.
  if (wrapColumn && line.size() > wrapColumn && ch != ' ') WrapLine();
  return true;
}

// The last word that crosses the wrap column goes to a new line after it.
void TTextEditor::WrapLine() {
  std::string& line = lines_[curLine];
  // With wrap column 10, "hello world" and the cursor at 11, the blank is found at 5: "world" goes
  // to the next line and the cursor to column 11 - 6 = 5.
  const size_t blank = line.rfind(' ', wrapColumn);
  // A line with no usable blank, or a text at its line limit, stays long and scrolls sideways
  // instead.
  if (blank == std::string::npos || blank == 0 || (maxLines && lines_.size() >= maxLines)) return;
  std::string tail = line.substr(blank + 1);
  // The line is cut before the insert below, which may move the vector's storage and leave this
  // reference invalid.
  line.resize(blank);
  lines_.insert(lines_.begin() + long(curLine) + 1, std::move(tail));
  if (curCol > blank) {
    ++curLine;
    curCol -= blank + 1;
  }
}

void TTextEditor::NewLine() {
  if (TextSize() + 2 > room) {
    Fail(eeNoRoom);
    return;
  }
  if (maxLines && lines_.size() >= maxLines) {
    Fail(eeLinesReached);
    return;
  }
  std::string& line = lines_[curLine];
  lines_.insert(lines_.begin() + long(curLine) + 1, line.substr(curCol));
  // Indexed again because the insert may have moved the lines, so the earlier reference can no
  // longer be used.
  lines_[curLine].resize(curCol);
  ++curLine;
  curCol = 0;
  modified = true;
}

void TTextEditor::InsertText(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      NewLine();
      ++i;
    } else if (!TypeChar(text[i])) {
      return;
    }
  }
}

std::string TTextEditor::WordAtCursor() const {
  const std::string& line = lines_[curLine];
  // Looks both ways from the cursor, so a cursor just behind a word still finds it. With no word
  // character on either side the result is empty.
  size_t a = std::min(curCol, line.size()), b = a;
  while (a > 0 && WordChar(line[a - 1])) --a;
  while (b < line.size() && WordChar(line[b])) ++b;
  return line.substr(a, b - a);
}

std::string TTextEditor::BlockText() const {
  if (!HasBlock()) return {};
  std::string t;
  for (size_t l = blockBegin_.line; l <= blockEnd_.line && l < lines_.size(); ++l) {
    const std::string& line = lines_[l];
    // Typing does not move the marks, so they may lie beyond the end of a line that has become
    // shorter; the columns are cut to the line here.
    const size_t a = l == blockBegin_.line ? std::min(blockBegin_.col, line.size()) : 0;
    const size_t b = l == blockEnd_.line ? std::min(blockEnd_.col, line.size()) : line.size();
    if (l > blockBegin_.line) t += "\r\n";
    if (b > a) t += line.substr(a, b - a);
  }
  return t;
}

void TTextEditor::EraseRange(TPos a, TPos b) {
  std::string& first = lines_[a.line];
  const std::string rest = lines_[b.line].substr(std::min(b.col, lines_[b.line].size()));
  first.resize(std::min(a.col, first.size()));
  first += rest;
  lines_.erase(lines_.begin() + long(a.line) + 1, lines_.begin() + long(b.line) + 1);
  modified = true;
}

void TTextEditor::BlockCommand(uint16_t key, uint8_t& result) {
  // Lets "b" and "B" both arrive as 2, so the cases below are control codes.
  const uint8_t letter = CtrlKeyOf(uint8_t(key & 0xFF));
  const TPos cursor{curLine, curCol};
  switch (letter) {
    case 2:  // B
      blockBegin_ = cursor;
      // Setting one mark also shows the block, but it counts only when both marks are set and the
      // begin lies before the end.
      haveBegin_ = blockShown_ = true;
      break;
    case 11:  // K
      blockEnd_ = cursor;
      haveEnd_ = blockShown_ = true;
      break;
    case 8:  // H
      blockShown_ = !blockShown_;
      break;
    case 3:     // C
    case 22: {  // V
      // A move to a place inside the block has no target once the block is gone and is ignored;
      // the block's very start is allowed and puts the text back where it was.
      if (!HasBlock() || (letter == 22 && InBlock(curLine, curCol) && !(cursor == blockBegin_))) break;
      const std::string text = BlockText();
      // Tested before anything is erased, so a refused move leaves the text whole.
      if (TextSize() + text.size() > room) {
        Fail(eeNoRoom);
        break;
      }
      const TPos begin = blockBegin_, end = blockEnd_;
      if (letter == 22) {
        EraseRange(begin, end);
        // The cursor moves with the text that followed the block.
        if (begin < cursor) {
          if (cursor.line == end.line) curCol = begin.col + (cursor.col - end.col), curLine = begin.line;
          else curLine -= end.line - begin.line;
        }
      }
      const TPos at{curLine, curCol};
      const bool insert = U().insert;
      // Insert state is forced on so that the copy does not overwrite the text at the cursor, then
      // set back to the user's choice.
      U().insert = true;
      InsertText(text);
      U().insert = insert;
      // The marks now enclose the inserted text and the cursor returns to its start.
      blockBegin_ = at;
      blockEnd_ = TPos{curLine, curCol};
      curLine = at.line;
      curCol = at.col;
      break;
    }
    case 25:  // Y
      if (!HasBlock()) break;
      EraseRange(blockBegin_, blockEnd_);
      curLine = blockBegin_.line;
      curCol = blockBegin_.col;
      haveBegin_ = haveEnd_ = false;
      break;
    // These two only set the result; Edit sees it is not 0, restores the cursor state and returns
    // it.
    case 24: result = meSaveAs; break;  // X
    case 17: result = meEscape; break;  // Q
    default: break;
  }
}

// Shift and an arrow: the cell left joins the way the cursor goes, the cell
// reached joins back; each keeps only the joins its neighbours answer.
void TTextEditor::DrawFrame(uint8_t cmd) {
  int dl = 0, dc = 0, out = 0, in = 0;
  if (cmd == meLeft) dc = -1, out = 4, in = 8;
  else if (cmd == meRight) dc = 1, out = 8, in = 4;
  else if (cmd == meUp) dl = -1, out = 1, in = 2;
  else dl = 1, out = 2, in = 1;
  // The left and top edges stop the drawing, while to the right and below the text grows to take
  // the new cell.
  if ((dc < 0 && curCol == 0) || (dl < 0 && curLine == 0)) return;
  const size_t nl = size_t(int(curLine) + dl), nc = size_t(int(curCol) + dc);
  const size_t grow = (nl >= lines_.size() ? 2 : 0) + std::max<size_t>(curCol + 1, nc + 1);
  if (TextSize() + grow > room) {
    Fail(eeNoRoom);
    return;
  }
  auto at = [&](size_t l, size_t c) -> char { return l < lines_.size() && c < lines_[l].size() ? lines_[l][c] : ' '; };
  auto join = [&](size_t l, size_t c, int add) {
    while (lines_.size() <= l) lines_.emplace_back();
    if (lines_[l].size() <= c) lines_[l].resize(c + 1, ' ');
    // Drawing right from column 0 to 1 and then down: the cell at column 1 is 0xC4, joining 4 and
    // 8. Its left neighbour answers, the blank on its right does not, so 4 is kept, 2 is added,
    // and index 6 gives the corner 0xBF.
    const int had = FrameJoins(lines_[l][c]);
    int keep = 0;
    if ((had & 1) && l > 0 && (FrameJoins(at(l - 1, c)) & 2)) keep |= 1;
    if ((had & 2) && (FrameJoins(at(l + 1, c)) & 1)) keep |= 2;
    if ((had & 4) && c > 0 && (FrameJoins(at(l, c - 1)) & 8)) keep |= 4;
    if ((had & 8) && (FrameJoins(at(l, c + 1)) & 4)) keep |= 8;
    lines_[l][c] = char(kFrameChars[keep | add]);
  };
  join(curLine, curCol, out);
  join(nl, nc, in);
  curLine = nl;
  curCol = nc;
  modified = true;
}

void TTextEditor::Draw(int left, int top, int width, int height, uint8_t attr) {
  if (curLine < lineAtTop) lineAtTop = curLine;
  if (curLine >= lineAtTop + size_t(height)) lineAtTop = curLine - size_t(height) + 1;
  if (curCol < colDelta) colDelta = curCol;
  if (curCol >= colDelta + size_t(width)) colDelta = curCol - size_t(width) + 1;
  // Swaps text and background colour and clears the top bit: 0x1E becomes 0x61.
  const uint8_t blockAttr = uint8_t(((attr << 4) | (attr >> 4)) & 0x7F);
  HideMouse();
  for (int r = 0; r < height; ++r) {
    const size_t li = lineAtTop + size_t(r);
    std::string t = li < lines_.size() && colDelta < lines_[li].size() ? lines_[li].substr(colDelta) : "";
    // Padding to the full width wipes what an earlier, longer line left on the screen.
    t.resize(size_t(width), ' ');
    // Runs of one colour: the marked block stands out.
    int c = 0;
    while (c < width) {
      const bool marked = li < lines_.size() && InBlock(li, colDelta + size_t(c));
      int e = c + 1;
      while (e < width && (li < lines_.size() && InBlock(li, colDelta + size_t(e))) == marked) ++e;
      FastWrite(left + c, top + r, ScreenCodePage(t.substr(size_t(c), size_t(e - c))), marked ? blockAttr : attr);
      c = e;
    }
  }
  ShowMouse();
  // Runs before the cursor is placed, so a status line written here does not leave the cursor in
  // the wrong spot.
  if (afterDraw) afterDraw(*this);
  GotoXYAbs(left + int(curCol - colDelta), top + int(curLine - lineAtTop));
  SetCursorShape(U().insert ? csNormal : csBlock);
}

uint8_t TTextEditor::Edit(int left, int top, int right, int bottom, uint8_t attr, const TKeyReader& reader) {
  if (right < left || bottom < top) return meEscape;
  int width = right - left + 1, height = bottom - top + 1;
  // The text area follows its window when a new screen size moves or cuts it.
  struct TFollow {
    const void* owner;
    ~TFollow() { StopFollowingWindows(owner); }
  } follow{this};
  // The callback holds references to this call's variables, so the next Draw uses the new area.
  // The guard above removes it on every way out; left registered, it would refer to variables that
  // are gone.
  FollowWindows(this, [&](const TWindowMoves& moves) {
    TWindowArea a{left, top, right, bottom};
    if (!FollowWindowMoves(moves, a)) return;
    left = a.left, top = a.top, right = a.right, bottom = a.bottom;
    width = right - left + 1, height = bottom - top + 1;
  });
  ClampPlace();
  const TCursorState savedCursor = GetCursorState();
  SetButtonChord(true);
  const TKeyTable& table = keys ? *keys : MemoKeyTable();
  for (;;) {
    // Up, Down and the page keys change only the line, so the column is fitted here. The old
    // column is not remembered after passing a short line.
    curCol = std::min(curCol, lines_[curLine].size());
    Draw(left, top, width, height, attr);
    uint16_t last = 0;
    uint8_t cmd = ReadCommand(table, reader, last);
    // The key word 0: the key reader has nothing more to give (no input
    // device); the editor is left as with Esc.
    if (cmd == 0 && last == 0) cmd = meEscape;
    const bool shift = frameDrawing && ShiftPressed();
    // Points into the vector, so a case that inserts or erases lines must be done with it by then.
    std::string& line = lines_[curLine];
    // Relies on the four arrow commands being numbered 2 to 5 without a gap.
    if (shift && cmd >= meLeft && cmd <= meDown) {
      DrawFrame(cmd);
      continue;
    }
    switch (cmd) {
      // The key arrives in the screen's code page, while the text is kept in Kamenický.
      case 1: TypeChar(ScreenTextToKamenicky(std::string(1, char(last & 0xFF)))[0]); break;
      case meControlPrefix: {
        const uint16_t next = reader();
        const uint8_t low = uint8_t(next & 0xFF);
        const uint8_t code = low < 32 ? low : CtrlKeyOf(low);
        // CR and LF could form a line end and 26 would cut the text off the next time it is
        // loaded, so these cannot be typed.
        if (code > 0 && code < 32 && code != 13 && code != 10 && code != uint8_t(kEnd)) TypeChar(char(code));
        break;
      }
      case meBlockPrefix: {
        uint8_t result = 0;
        BlockCommand(reader(), result);
        if (result) {
          RestoreCursorState(savedCursor);
          return result;
        }
        break;
      }
      case meTab: {
        // From column 5 three blanks lead to 8; from column 8 eight lead to 16. The next line cuts
        // the number to the free room without letting the unsigned difference wrap.
        size_t n = 8 - curCol % 8;
        n = std::min(n, room > TextSize() ? room - TextSize() : 0);
        if (n == 0) break;
        line.insert(curCol, n, ' ');
        curCol += n;
        modified = true;
        break;
      }
      case meLeft:
        if (curCol > 0) --curCol;
        else if (curLine > 0) curCol = lines_[--curLine].size();
        break;
      case meRight:
        if (curCol < line.size()) ++curCol;
        else if (curLine + 1 < lines_.size()) ++curLine, curCol = 0;
        break;
      case meUp:
        if (curLine > 0) --curLine;
        break;
      case meDown:
        if (curLine + 1 < lines_.size()) ++curLine;
        break;
      case meHome: curCol = 0; break;
      case meEnd: curCol = line.size(); break;
      // Compared before subtracting, since the line number is unsigned and would wrap at the top.
      case mePgUp: curLine = curLine > size_t(height) ? curLine - size_t(height) : 0; break;
      case mePgDn: curLine = std::min(lines_.size() - 1, curLine + size_t(height)); break;
      case meTextStart: curLine = curCol = 0; break;
      case meTextEnd:
        curLine = lines_.size() - 1;
        curCol = lines_[curLine].size();
        break;
      case meBackspace:
        if (curCol > 0) {
          line.erase(--curCol, 1);
          modified = true;
        } else if (curLine > 0) {
          // The column of the seam is taken before the lines are joined, while the previous line
          // still has its old length.
          curCol = lines_[curLine - 1].size();
          lines_[curLine - 1] += line;
          lines_.erase(lines_.begin() + long(curLine));
          --curLine;
          modified = true;
        }
        break;
      case meDelete:
        if (curCol < line.size()) {
          line.erase(curCol, 1);
          modified = true;
        } else if (curLine + 1 < lines_.size()) {
          line += lines_[curLine + 1];
          lines_.erase(lines_.begin() + long(curLine) + 1);
          modified = true;
        }
        break;
      case meEnter: NewLine(); break;
      case meCopyClipboard: PutClipboardText(Text()); break;
      case mePasteClipboard:
        // Typed as the keys would be: a line feed starts a new line.
        for (char c : ClipboardText()) {
          if (c == '\n') NewLine();
          else if (c != '\r') TypeChar(c);
        }
        break;
      case meInsert: U().insert = !U().insert; break;
      case meDeleteLine:
        if (lines_.size() > 1) {
          lines_.erase(lines_.begin() + long(curLine));
          curLine = std::min(curLine, lines_.size() - 1);
        } else {
          // The last remaining line is emptied and not removed, which keeps the rule of at least
          // one line.
          lines_[0].clear();
        }
        curCol = 0;
        modified = true;
        break;
      default:
        // F1 reaches this point as command 0 when the table does not bind it. The loop then draws
        // the text again.
        if (cmd == 0 && last == KeyF(1)) MemoHelpHook(0, 0, 0, 0);
        // Commands 28 and 29 have their own cases above and do not end the edit; unknown ones
        // below 20 are ignored.
        if (cmd >= meEscape) {
          RestoreCursorState(savedCursor);
          return cmd;
        }
        break;
    }
  }
}

uint8_t EditMemo(char* buffer, size_t size, int left, int top, int right, int bottom, uint8_t attr) {
  if (size == 0 || right < left || bottom < top) return meEscape;
  // One byte less than the buffer, so that a closing 26 still fits.
  TTextEditor editor(size - 1);
  editor.SetText(std::string_view(buffer, size));
  const TKeyReader reader = U().reader ? U().reader : TKeyReader(ReadKeyWord);
  uint8_t cmd;
  // The memo has no second name to save under.
  while ((cmd = editor.Edit(left, top, right, bottom, attr, reader)) == meSaveAs) {}
  const std::string text = editor.Text();
  // Filled first and then overwritten from the front: "ab" in 8 bytes leaves six bytes of 26. This
  // happens whichever command ended the edit, Esc included, so the caller must keep its own copy
  // to undo changes.
  std::memset(buffer, kEnd, size);
  std::memcpy(buffer, text.data(), std::min(text.size(), size - 1));
  return cmd;
}

}  // namespace orb::ui
