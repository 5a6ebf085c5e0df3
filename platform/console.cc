/*
 * Keeps the console in one state object: the screen's cells, the type-ahead keys, the mouse, the
 * cursor and the hooks. Writing functions change cells in memory; UpdateConsole hands the real
 * screen to the backend, and the waiting functions call it before they wait. Input comes the other
 * way: Pump polls the backend for one event, TakeEvent files it as a key or as mouse state, and
 * ReadKeyWord takes keys from the front of the queue. Hooks are set after InitConsole, since it
 * resets the state. While the device is handed over, neither drawing nor polling reaches the
 * backend.
 */
#include "platform/console.h"
#include "platform/ended_input.h"
#include "platform/key_count.h"

#include <algorithm>
#include <deque>

#include "platform/console_glyphs.h"

namespace orb::platform {

void TScreenBuffer::Resize(int c, int r, TCell fill) {
  // A negative size counts as 0, so the product below cannot turn into a huge size_t. The old
  // cells are lost: assign refills the whole buffer.
  columns = std::max(c, 0);
  rows = std::max(r, 0);
  cells.assign(size_t(columns) * size_t(rows), fill);
}

namespace {

constexpr size_t kTypeAheadPlaces = 15;  // 16 places, one kept free

struct TConsoleState {
  TConsoleBackend* backend = nullptr;
  TScreenBuffer screen;
  TScreenBuffer* output = nullptr;  // nullptr: the real screen
  int curCol = 1, curRow = 1;
  TCursorShape shape = csNormal;
  std::deque<uint16_t> keys;
  uint32_t keysRead = 0;
  uint16_t lastKey = 0;
  bool flushTypeAhead = false;
  uint16_t kbFlags = 0x20;
  std::function<void()> idle;
  // Waits that gave the key word 0 of an ended input, and what runs once a
  // screen keeps asking after it.
  uint32_t endedReads = 0;
  std::function<void()> inputEnded;
  std::function<bool(int, int)> resize;
  bool resizePending = false;  // the device's new size not yet taken over
  bool mapColors = true;
  bool monochrome = false;
  uint8_t display = 3;
  uint8_t videoMode = 3;
  TGlyphSet glyphs = gsKamenicky;
  std::function<TGlyphSet()> glyphSource;
  uint8_t mouseButtons = 0;
  int mouseCol = 1, mouseRow = 1;
  TMouseEventHandler mouseHandler;
  uint64_t startMs = 0;
  uint16_t speakerHz = 0;
  // What was shown last, so that an unchanged screen is not sent again.
  TScreenBuffer shown;
  TCursorState shownCursor;
  // False makes the next UpdateConsole present the screen even when no cell has changed.
  bool shownValid = false;
  int handOvers = 0;  // depth of HandOverConsole calls
};

TConsoleState& S() {
  static TConsoleState s;
  return s;
}

// Hands the device's new size to the resize hook; one that cannot take it
// now gets it again at the next wait.
void OfferResize() {
  auto& s = S();
  // During a hand-over the request stays pending, and the first Pump after it offers the size.
  if (!s.resizePending || s.handOvers > 0) return;
  if (!s.resize || !s.backend) {
    s.resizePending = false;
    return;
  }
  int c = 0, r = 0;
  s.backend->DeviceSize(c, r);
  // A device without a size settles the request too; only a hook that returns false keeps it
  // pending.
  if (c <= 0 || r <= 0 || s.resize(c, r)) s.resizePending = false;
}

void TakeEvent(const TConsoleEvent& ev) {
  auto& s = S();
  switch (ev.kind) {
    case TConsoleEvent::kKey:
      // Replaces the four Shift, Ctrl and Alt bits and keeps the lock bits: flags 0x20 with
      // shiftFlags 0x02 give 0x22.
      if (ev.shiftFlags != 0xFFFF) s.kbFlags = uint16_t((s.kbFlags & ~0x0F) | (ev.shiftFlags & 0x0F));
      if (s.keys.size() < kTypeAheadPlaces) s.keys.push_back(ev.key);
      break;
    case TConsoleEvent::kMouse: {
      uint8_t old = s.mouseButtons;
      uint16_t mask = 0;
      // Press bits of the left, right and middle button; the release bit is the next one up.
      // Buttons going from 0 to 1 give mask 0x02, and back to 0 give 0x04.
      static const uint16_t down[3] = {0x02, 0x08, 0x20};
      for (int b = 0; b < 3; ++b) {
        bool was = old & (1 << b), is = ev.buttons & (1 << b);
        if (is && !was) mask |= down[b];
        if (!is && was) mask |= uint16_t(down[b] << 1);
      }
      if (ev.column != s.mouseCol || ev.row != s.mouseRow) mask |= 0x01;
      s.mouseButtons = ev.buttons;
      s.mouseCol = ev.column;
      s.mouseRow = ev.row;
      // Runs after the new state is stored, so a handler that asks for the buttons or the position
      // gets those of this report. A report that changes nothing is not passed on.
      if (mask && s.mouseHandler) s.mouseHandler(mask, s.mouseButtons, s.mouseCol, s.mouseRow);
      break;
    }
    case TConsoleEvent::kResize:
      // Every cell goes out again at the device's new size.
      s.shownValid = false;
      s.resizePending = true;
      OfferResize();
      break;
    default: break;
  }
}

// Takes in one event of the backend when the type-ahead buffer has room
// (one at a time, so that a mouse press and its release are seen apart).
// Returns false when the wait ended without an event.
bool Pump(int waitMs) {
  auto& s = S();
  if (!s.backend || s.handOvers > 0) return false;
  // Comes before the check for a full buffer, so that unread keys do not hold up a pending size.
  OfferResize();
  // With 15 keys waiting, further events stay with the backend, mouse reports and resizes
  // included, until a key is read or flushed.
  if (s.keys.size() >= kTypeAheadPlaces) return false;
  TConsoleEvent ev;
  if (waitMs > 0) BeforeBlocking();
  if (!s.backend->Poll(ev, waitMs)) return false;
  TakeEvent(ev);
  return true;
}

TCell Blank() { return TCell{' ', 0x07}; }

}  // namespace

void InitConsole(TConsoleBackend* backend, int columns, int rows) {
  ResetConsole();
  auto& s = S();
  s.backend = backend;
  // One missing dimension replaces both: 100 x 0 takes columns and rows from the device, not 100
  // columns.
  if ((columns <= 0 || rows <= 0) && backend) backend->DeviceSize(columns, rows);
  if (columns <= 0 || rows <= 0) {
    columns = 80;
    rows = 25;
  }
  s.screen.Resize(columns, rows, Blank());
  if (backend) s.startMs = backend->NowMs();
}

void ResetConsole() {
  auto& s = S();
  // Must come before the state is overwritten, which loses the pointer. The backend object itself
  // is not deleted.
  if (s.backend) s.backend->Shutdown();
  s = TConsoleState{};
  s.screen.Resize(80, 25, Blank());
}

TConsoleBackend* ConsoleBackend() { return S().backend; }

int ScreenColumns() { return S().screen.columns; }
int ScreenRows() { return S().screen.rows; }

void SetScreenSize(int columns, int rows) {
  auto& s = S();
  if (columns <= 0 || rows <= 0) return;
  // Copies into a new buffer because a cell's index depends on the column count; changing the size
  // in place would shift the rows against each other.
  TScreenBuffer n;
  n.Resize(columns, rows, Blank());
  for (int r = 1; r <= std::min(rows, s.screen.rows); ++r)
    for (int c = 1; c <= std::min(columns, s.screen.columns); ++c) n.At(c, r) = s.screen.At(c, r);
  s.screen = std::move(n);
  s.curCol = std::clamp(s.curCol, 1, columns);
  s.curRow = std::clamp(s.curRow, 1, rows);
}

TScreenBuffer& RealScreen() { return S().screen; }

// Keeps only the pointer: the buffer has to outlive its use as output, until ActivateRealScreen or
// another call here.
void ActivateVirtualScreen(TScreenBuffer* vs) { S().output = vs; }
void ActivateRealScreen() { S().output = nullptr; }
TScreenBuffer& OutputScreen() { return S().output ? *S().output : S().screen; }
bool VirtualScreenActive() { return S().output != nullptr; }

TCell GetCell(int col, int row) {
  auto& o = OutputScreen();
  return o.Inside(col, row) ? o.At(col, row) : Blank();
}

void PutCell(int col, int row, TCell cell) {
  auto& o = OutputScreen();
  if (o.Inside(col, row)) o.At(col, row) = cell;
}

void FastWrite(int col, int row, std::string_view text, uint8_t attr) {
  auto& o = OutputScreen();
  if (row < 1 || row > o.rows) return;
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + int(i);
    if (c > o.columns) break;
    // Text that starts left of the screen loses its first bytes: "ABCD" at column -1 shows C in
    // column 1 and D in column 2.
    if (c >= 1) o.At(c, row) = TCell{uint8_t(text[i]), attr};
  }
}

int FastWriteColors(int col, int row, std::string_view text, const uint8_t colors[4]) {
  auto& o = OutputScreen();
  std::vector<uint8_t> stack{0};
  int c = col;
  for (unsigned char b : text) {
    if (b >= 1 && b <= 3) {
      // Only the byte on top of the stack closes its colour. The bytes 1, 2, 2, 1 select colours
      // 1, 2, 1, 0, while 1, 2, 1 goes one level deeper and selects colour 1 again.
      if (stack.size() > 1 && stack.back() == b) stack.pop_back();
      else stack.push_back(b);
      continue;
    }
    if (row >= 1 && row <= o.rows && c >= 1 && c <= o.columns) o.At(c, row) = TCell{b, colors[stack.back()]};
    ++c;
  }
  // Clipped characters count as well, so this is the width of the text, not the number of cells
  // changed.
  return c - col;
}

void ChangeAttribute(int count, int col, int row, uint8_t attr) {
  auto& o = OutputScreen();
  if (row < 1 || row > o.rows) return;
  for (int i = 0; i < count; ++i) {
    int c = col + i;
    if (c > o.columns) break;
    if (c >= 1) o.At(c, row).attr = attr;
  }
}

void FillRect(int left, int top, int right, int bottom, uint8_t ch, uint8_t attr) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) PutCell(c, r, TCell{ch, attr});
}

void SaveRect(int left, int top, int right, int bottom, TScreenBuffer& buf) {
  // A rectangle with its edges reversed gives an empty buffer. Cells outside the screen are saved
  // as blanks, and RestoreRect drops them again through PutCell's clipping.
  buf.Resize(std::max(0, right - left + 1), std::max(0, bottom - top + 1), Blank());
  for (int r = 0; r < buf.rows; ++r)
    for (int c = 0; c < buf.columns; ++c) buf.At(c + 1, r + 1) = GetCell(left + c, top + r);
}

void RestoreRect(int left, int top, const TScreenBuffer& buf) {
  for (int r = 0; r < buf.rows; ++r)
    for (int c = 0; c < buf.columns; ++c) PutCell(left + c, top + r, buf.At(c + 1, r + 1));
}

void RestoreBottomRows(const TScreenBuffer& buf) {
  // The loop below reads the last cell of each saved row, which needs at least one column.
  if (buf.columns <= 0) return;
  const TScreenBuffer& o = OutputScreen();
  // Two saved rows on a 25-row screen start at row 24. If more rows were saved than the screen
  // has, top falls below 1 and PutCell drops the upper ones.
  const int top = o.rows - buf.rows + 1;
  for (int r = 1; r <= buf.rows; ++r)
    for (int c = 1; c <= o.columns; ++c)
      PutCell(c, top + r - 1, c <= buf.columns ? buf.At(c, r) : TCell{' ', buf.At(buf.columns, r).attr});
}

std::string ReadScreenText(int col, int row, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += char(GetCell(col + i, row).ch);
  return out;
}

void SetMapColors(bool on) { S().mapColors = on; }
bool MapColorsOn() { return S().mapColors; }
void SetMonochrome(bool mono) { S().monochrome = mono; }
bool Monochrome() { return S().monochrome; }

uint8_t MapColor(uint8_t attr) {
  auto& s = S();
  if (!s.monochrome || !s.mapColors) return attr;
  // A monochrome screen knows normal, bright, reverse and underline: a dark
  // background shows white (or bright) on black, a light one black on white.
  uint8_t blink = attr & 0x80;
  // Three bits only, as bit 7 is the blink bit, which is carried over unchanged.
  uint8_t bg = (attr >> 4) & 7;
  uint8_t fg = attr & 0x0F;
  // On black, 0x0E becomes 0x0F and 0x06 becomes 0x07, while black on black stays invisible. Any
  // other background ends as reverse: 0x1F becomes 0x70.
  if (bg == 0) return uint8_t(blink | (fg == 0 ? 0x00 : (fg & 0x08 ? 0x0F : 0x07)));
  return uint8_t(blink | 0x70);
}

uint8_t CurrentDisplay() { return S().display; }
void SetCurrentDisplay(uint8_t adapter) { S().display = adapter; }
uint8_t CurrentVideoMode() { return S().monochrome ? 7 : S().videoMode; }

void ReinitConsole(int columns, int rows) { SetScreenSize(columns, rows); }

void SetConsoleGlyphSet(TGlyphSet g) { S().glyphs = g; }
void SetConsoleGlyphSource(std::function<TGlyphSet()> source) { S().glyphSource = std::move(source); }
TGlyphSet ConsoleGlyphSet() { return S().glyphSource ? S().glyphSource() : S().glyphs; }

void GotoXYAbs(int col, int row) {
  auto& s = S();
  // The inner max keeps the upper bound at 1 or more, as std::clamp is undefined when it lies
  // below the lower one. The limits are those of the real screen, even while a virtual one is
  // active.
  s.curCol = std::clamp(col, 1, std::max(1, s.screen.columns));
  s.curRow = std::clamp(row, 1, std::max(1, s.screen.rows));
}
int WhereXAbs() { return S().curCol; }
int WhereYAbs() { return S().curRow; }
void SetCursorShape(TCursorShape shape) { S().shape = shape; }
TCursorShape CursorShape() { return S().shape; }
TCursorState GetCursorState() { return TCursorState{S().curCol, S().curRow, S().shape}; }
void RestoreCursorState(const TCursorState& st) {
  GotoXYAbs(st.col, st.row);
  S().shape = st.shape;
}

void UpdateConsole() {
  auto& s = S();
  if (!s.backend || s.handOvers > 0) return;  // the device is an outside program's
  TCursorState cur{s.curCol, s.curRow, s.shape};
  // Compares the cells themselves, so changes made directly through RealScreen are noticed too.
  if (s.shownValid && s.shownCursor.col == cur.col && s.shownCursor.row == cur.row &&
      s.shownCursor.shape == cur.shape && s.shown.columns == s.screen.columns && s.shown.rows == s.screen.rows &&
      s.shown.cells == s.screen.cells)
    return;
  s.backend->Present(s.screen, s.curCol, s.curRow, s.shape);
  s.shown = s.screen;
  s.shownCursor = cur;
  s.shownValid = true;
}

void HandOverConsole() {
  auto& s = S();
  if (s.handOvers++ > 0) return;
  if (s.backend) s.backend->HandOver();
}

void TakeBackConsole() {
  auto& s = S();
  // A call without a matching HandOverConsole does nothing. The depth has to be 0 before
  // UpdateConsole below, which otherwise returns at once.
  if (s.handOvers == 0 || --s.handOvers > 0) return;
  if (s.backend) s.backend->TakeBack();
  s.shownValid = false;
  UpdateConsole();
}

bool ConsoleHandedOver() { return S().handOvers > 0; }

void WriteHandedOverLine(std::string_view text) {
  auto& s = S();
  if (s.handOvers == 0 || !s.backend) return;
  // The text is decoded as Kamenický whatever glyph set the screen uses at the moment.
  s.backend->WriteHandedOver(CellBytesToUtf8(gsKamenicky, text) + "\n");
}

bool WaitForInput(int ms) {
  UpdateConsole();
  if (Pump(ms)) return true;
  if (KeyInputEnded()) EndedInputKey();  // a wait that can never end
  return false;
}

bool KeyPressed() {
  auto& s = S();
  if (!s.keys.empty()) return true;
  UpdateConsole();
  // Takes in at most one event; if that is a mouse report or a resize, the answer is still false.
  Pump(0);
  return !s.keys.empty();
}

bool KeyWaiting() { return !S().keys.empty(); }

uint16_t ReadKeyWord() {
  auto& s = S();
  while (s.keys.empty()) {
    UpdateConsole();
    if (!s.backend) return EndedInputKey();  // no input device: nothing will ever come
    // Waits in slices of 100 ms so that the idle hook runs regularly. A mouse report or resize
    // also ends a slice without a key.
    if (!Pump(100) || s.keys.empty()) {
      if (s.backend->InputClosed()) return EndedInputKey();  // the input ended: nothing more will come
      RunConsoleIdle();
    }
  }
  uint16_t k = s.keys.front();
  s.keys.pop_front();
  ++s.keysRead;
  s.lastKey = k;
  return k;
}

bool KeyInputEnded() {
  auto& s = S();
  return s.keys.empty() && (!s.backend || s.backend->InputClosed());
}

uint16_t EndedInputKey() {
  auto& s = S();
  // The hook runs on the first read beyond kEndedInputReads. The count is cleared before the call,
  // so that reads made inside the hook start from 0.
  if (++s.endedReads > kEndedInputReads && s.inputEnded) {
    s.endedReads = 0;
    s.inputEnded();
  }
  return 0;
}
void SetInputEndedHook(std::function<void()> hook) { S().inputEnded = std::move(hook); }

uint32_t KeysReadCount() { return S().keysRead; }
uint16_t LastKeyRead() { return S().lastKey; }

bool StuffKey(uint16_t key) {
  auto& s = S();
  if (s.keys.size() >= kTypeAheadPlaces) return false;
  s.keys.push_back(key);
  return true;
}

void PushBackKey(uint16_t key) {
  auto& s = S();
  // Takes back the count of the earlier read, so a key pushed back and read again counts once.
  if (s.keysRead > 0) --s.keysRead;
  s.keys.push_front(key);
  // When the buffer overflows, the newest key is lost, not the one pushed back.
  if (s.keys.size() > kTypeAheadPlaces) s.keys.pop_back();
}

void FlushKeyboard() {
  auto& s = S();
  // Makes room first, as Pump does not poll while the buffer is full. The loop then drains the
  // backend, and mouse reports met on the way still reach the handler.
  s.keys.clear();
  while (Pump(0)) s.keys.clear();
}
void SetFlushTypeAhead(bool on) { S().flushTypeAhead = on; }
bool FlushTypeAheadOn() { return S().flushTypeAhead; }
void FlushKeysIfOn() {
  if (S().flushTypeAhead) FlushKeyboard();
}

uint16_t KeyboardFlags() { return S().kbFlags; }
void SetKeyboardFlagsWord(uint16_t flags) { S().kbFlags = flags; }
void SetConsoleIdleHook(std::function<void()> idle) { S().idle = std::move(idle); }
void SetConsoleResizeHook(std::function<bool(int, int)> hook) { S().resize = std::move(hook); }
void RunConsoleIdle() {
  if (S().idle) S().idle();
}

bool MouseDriverPresent() { return S().backend && S().backend->HasMouse(); }
uint8_t MouseDriverButtons() {
  // Takes in one event, so a loop that asks only for the buttons still sees a release. The column
  // and row functions do not poll.
  Pump(0);
  return S().mouseButtons;
}
int MouseDriverColumn() { return S().mouseCol; }
int MouseDriverRow() { return S().mouseRow; }
void MouseDriverMove(int col, int row) {
  S().mouseCol = col;
  S().mouseRow = row;
}
void SetMouseDriverHandler(TMouseEventHandler h) { S().mouseHandler = std::move(h); }

uint64_t ConsoleMillis() {
  auto& s = S();
  return s.backend ? s.backend->NowMs() - s.startMs : 0;
}

void Delay(uint32_t ms) {
  auto& s = S();
  UpdateConsole();
  // Without a backend no time passes and the call returns at once.
  if (s.backend) s.backend->SleepMs(ms);
}

void ConsoleBell() {
  if (S().backend) S().backend->Bell();
}

void Sound(uint16_t hz) { S().speakerHz = hz; }
void NoSound() { S().speakerHz = 0; }
uint16_t SpeakerFrequency() { return S().speakerHz; }

void SoundFor(uint16_t hz, uint32_t ms) {
  Sound(hz);
  Delay(ms);
  NoSound();
}

void ConsoleColorChanged(int color, uint8_t r, uint8_t g, uint8_t b) {
  if (S().backend) S().backend->ColorChanged(color, r, g, b);
}

}  // namespace orb::platform
