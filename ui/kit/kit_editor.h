// The screen kit's text editor and its multi-line (memo) form.
//
// TTextEditor edits a text of lines in a screen area and keeps its cursor
// place, insert state, change mark and block between calls. The text holds
// at most `room` characters (lines end with CR LF, counted as two); lines
// longer than the area scroll sideways unless a wrap column is set, where
// typing past it moves the last word to a new line.
//
// Keys come through a key table (MemoKeyTable by default): cursor keys,
// Home, End, PgUp, PgDn, Ctrl+PgUp/PgDn (start and end of the text),
// Backspace, Del, Enter, Ins (insert state), Ctrl+Y (delete the line), Tab
// (blanks to the next multiple of 8), Ctrl+P and a letter (the letter's
// control byte, e.g. Ctrl+P B gives byte 2), Ctrl+K and a letter (blocks: B
// begin, K end, C copy, V move, Y delete, H hide or show; X ends with
// meSaveAs, Q with meEscape). With frame drawing on, Shift and an arrow
// draws a single line and joins it to the lines it meets. Esc (command 20)
// and F2 (command 21) end the edit, and so does any command from 20 up that
// a caller binds in its own table.
//
// EditMemo is the plain form over a fixed buffer: the text runs up to the
// first byte 26 (Ctrl+Z) and the rest of the buffer is filled with 26, so it
// holds at most size - 1 characters.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/kit/key_tables.h"

namespace orb::ui {

enum : uint8_t {
  meLeft = 2,
  meRight,
  meUp,
  meDown,
  meHome,
  meEnd,
  mePgUp,
  mePgDn,
  meBackspace,
  meDelete,
  meEnter,
  meInsert,
  meTextStart,
  meTextEnd,
  meDeleteLine,
  meTab,
  meControlPrefix,
  meBlockPrefix,
  meEscape = 20,
  meSave = 21,
  meSaveAs = 22,
  meCopyClipboard = 28,
  mePasteClipboard = 29,  // Ctrl+C, Ctrl+V: the whole text out, the clipboard typed in
};

// The limits an editor reports when they are met: 1 the text does not fit
// its room, 2 a loaded line longer than the line limit was shortened, 3 the
// line limit was reached while editing, 4 a loaded text had more lines
// than the limit (the rest was left out).
enum TEditorError : uint8_t {
  eeNone = 0,
  eeNoRoom = 1,
  eeLineShortened = 2,
  eeLinesReached = 3,
  eeLinesExceeded = 4,
};

TKeyTable& MemoKeyTable();
void SetMemoKeyReader(std::function<uint16_t()> reader);
// F1 while the memo editor runs; the text is drawn again when it returns.
extern THelpKeyHook MemoHelpHook;
// The insert state the text editors share with the kit's cursor shape.
bool InsertState();
void SetInsertState(bool on);

class TTextEditor {
 public:
  explicit TTextEditor(size_t room);

  // Limits (0: none) and options.
  size_t room;
  size_t maxLines = 0;
  size_t maxLineLength = 0;
  size_t wrapColumn = 0;
  bool frameDrawing = false;
  // The key table (MemoKeyTable when null).
  const TKeyTable* keys = nullptr;
  // A limit met while editing (default: the bell).
  std::function<void(TEditorError)> onError;
  // Called after the area is drawn, before each key (a status line).
  std::function<void(const TTextEditor&)> afterDraw;

  // The cursor place: line and column in the text, the first line and
  // column shown (all 0-based).
  size_t curLine = 0, curCol = 0, lineAtTop = 0, colDelta = 0;
  bool modified = false;

  // Replaces the text (lines end with CR LF, the text with the first byte
  // 26); answers the first limit it met, the text kept within the limits.
  TEditorError SetText(std::string_view text);
  std::string Text() const;
  const std::vector<std::string>& Lines() const { return lines_; }
  size_t TextSize() const;
  // Puts the cursor place back within the text.
  void ClampPlace();
  // Inserts the text at the cursor as if typed (CR LF starts a new line).
  void InsertText(std::string_view text);
  // The run of letters, digits and "@&%_$#" under the cursor.
  std::string WordAtCursor() const;
  // The marked block (empty when none is shown).
  std::string BlockText() const;

  // Edits until a command from 20 up, which it answers.
  uint8_t Edit(int left, int top, int right, int bottom, uint8_t attr, const TKeyReader& reader);

 private:
  struct TPos {
    size_t line = 0, col = 0;
    bool operator<(const TPos& o) const { return line < o.line || (line == o.line && col < o.col); }
    bool operator==(const TPos& o) const = default;
  };
  bool HasBlock() const { return blockShown_ && haveBegin_ && haveEnd_ && blockBegin_ < blockEnd_; }
  bool InBlock(size_t line, size_t col) const;
  void Fail(TEditorError e);
  bool TypeChar(char ch);
  void NewLine();
  void WrapLine();
  void BlockCommand(uint16_t key, uint8_t& result);
  void EraseRange(TPos a, TPos b);
  void DrawFrame(uint8_t cmd);
  void Draw(int left, int top, int width, int height, uint8_t attr);

  std::vector<std::string> lines_{1};
  TPos blockBegin_, blockEnd_;
  bool haveBegin_ = false, haveEnd_ = false, blockShown_ = true;
};

// Edits the text of buffer[0..size) in the area (1-based screen cells,
// corners inclusive) in colour attr; typed characters are taken as the
// screen code page gives them and stored as Kamenický. Returns the command
// that ended the edit. The buffer holds the edited text afterwards.
uint8_t EditMemo(char* buffer, size_t size, int left, int top, int right, int bottom, uint8_t attr);

}  // namespace orb::ui
