/*
 * Keeps the mouse state in one shared unit and turns driver reports into clicks that can be read
 * like keys. A report comes in screen cells, passes the event mask, reaches the handler in pixels
 * and is stored as a column and row relative to the mouse window. The readers then poll that
 * stored event while they wait for input. The mouse must be initialized before events are enabled,
 * since enabling does nothing while no mouse is present.
 */
#include "ui/kit/mouse.h"

#include "base/halt.h"
#include "platform/console.h"
#include "platform/ended_input.h"

namespace orb::ui {

using namespace orb::platform;

namespace {

struct TMouseUnit {
  TMouseState state;
  TMouseHandler handler;
  uint16_t handlerMask = 0;
  bool exitChained = false;
};

TMouseUnit& U() {
  static TMouseUnit u;
  return u;
}

// Counts the pressed buttons among the low three bits: 5 gives 2.
int Priority(uint8_t b) { return (b & 1) + ((b >> 1) & 1) + ((b >> 2) & 1); }

// The default event routine: keeps the last event.
void StoreEvent(uint16_t mask, uint8_t buttons, int x, int y) {
  auto& s = U().state;
  // Bit 0 is kept only when it stands alone: 0x03 is stored as 0x02, 0x01 stays.
  s.lastMask = mask == 0x01 ? mask : uint16_t(mask & ~0x01);
  s.lastButtons = buttons;
  s.lastColumn = PixelToColumn(x, ScreenColumns(), s.winLeft);
  s.lastRow = PixelToRow(y, s.winTop);
}

void InstallDriverHandler() {
  // Handler and mask are looked up at each report, so changing them in the unit takes effect
  // without registering again.
  SetMouseDriverHandler([](uint16_t mask, uint8_t buttons, int col, int row) {
    auto& u = U();
    if (!u.handler || !(mask & u.handlerMask)) return;
    u.handler(mask, buttons, ColumnToPixel(col, ScreenColumns()), RowToPixel(row));
  });
}

}  // namespace

TMouseState& MouseState() { return U().state; }

// winLeft is the number of columns left of the window. With winLeft 10 on 80 columns, x = 80 gives
// column 1; x = 40 would give -4 and is raised to 1. Nothing limits the right side.
int PixelToColumn(int x, int screenColumns, int winLeft) {
  int c = x / (screenColumns >= 80 ? 8 : 16) - winLeft + 1;
  return c <= 0 ? 1 : c;
}
int PixelToRow(int y, int winTop) {
  int r = y / 8 - winTop + 1;
  return r <= 0 ? 1 : r;
}
int ColumnToPixel(int column, int screenColumns) { return (column - 1) * (screenColumns >= 80 ? 8 : 16); }
int RowToPixel(int row) { return (row - 1) * 8; }

// The button bits count down from 0xF0 in the high byte: 1 gives 0xEF00, 3 gives 0xED00. No button
// gives 0.
uint16_t MouseKeyCode(uint8_t b) {
  b &= 7;
  return b == 0 ? 0 : uint16_t((0xF0 - b) << 8);
}

void InitializeMouse() {
  U().state = TMouseState{};
  if (MouseDriverPresent()) {
    U().state.present = true;
    U().state.buttons = 3;
  }
}

void InitMouseScreen() {
  InitializeMouse();
  if (!U().state.present) return;
  SetMouseWindowFullScreen();
  // Registered once only, however often the screen is initialized.
  if (!U().exitChained) {
    U().exitChained = true;
    AddExitProc([] { InitializeMouse(); });
  }
}

// Only the flag changes, and calls do not nest: one show undoes several hides.
void ShowMouse() {
  if (U().state.present && !U().state.visible) U().state.visible = true;
}
void HideMouse() {
  if (U().state.present && U().state.visible) U().state.visible = false;
}

bool SetMouseWindow(int left, int top, int right, int bottom) {
  auto& s = U().state;
  if (!s.present || left > right || right > ScreenColumns() || top > bottom || bottom > ScreenRows()) return false;
  if (left < 1 || top < 1) return false;
  // Left and top are kept as offsets, right and bottom as the last cells: columns 11 to 40 are
  // stored as 10 and 40.
  s.winLeft = left - 1;
  s.winTop = top - 1;
  s.winRight = right;
  s.winBottom = bottom;
  return true;
}

void SetMouseWindowFullScreen() { SetMouseWindow(1, 1, ScreenColumns(), ScreenRows()); }

void MouseGotoXY(int column, int row) {
  auto& s = U().state;
  if (!s.present) return;
  int c = s.winLeft + column, r = s.winTop + row;
  // A target outside the mouse window is ignored, not moved to its edge.
  if (c < s.winLeft + 1 || c > s.winRight || r < s.winTop + 1 || r > s.winBottom) return;
  MouseDriverMove(c, r);
  s.lastColumn = column;
  s.lastRow = row;
}

int MouseColumn() {
  auto& s = U().state;
  // 0 can only mean no mouse, as real columns start at 1.
  if (!s.present) return 0;
  s.lastColumn = PixelToColumn(ColumnToPixel(MouseDriverColumn(), ScreenColumns()), ScreenColumns(), s.winLeft);
  return s.lastColumn;
}

int MouseRow() {
  auto& s = U().state;
  if (!s.present) return 0;
  s.lastRow = PixelToRow(RowToPixel(MouseDriverRow()), s.winTop);
  return s.lastRow;
}

void SetMouseTextCursor(uint16_t screenMask, uint16_t cursorMask) {
  U().state.screenMask = screenMask;
  U().state.cursorMask = cursorMask;
}

// Replaces the handler in use. With another routine than StoreEvent, reports no longer fill the
// stored event by themselves.
void SetMouseEventHandler(uint16_t mask, TMouseHandler routine) {
  U().handlerMask = mask;
  U().handler = std::move(routine);
  InstallDriverHandler();
}

void EnableMouseEvents() {
  auto& s = U().state;
  if (!s.present || s.eventsInstalled) return;
  SetMouseEventHandler(127, StoreEvent);
  s.eventsInstalled = true;
}

void DisableMouseEvents() {
  auto& s = U().state;
  if (!s.eventsInstalled) return;
  // The driver callback stays registered; the zero mask and empty handler make it drop reports.
  U().handlerMask = 0;
  U().handler = nullptr;
  s.eventsInstalled = false;
  s.lastMask = 0;
  s.lastButtons = 0;
}

bool MouseEventPending() {
  const auto& s = U().state;
  return s.present && s.eventsInstalled && s.lastButtons != 0;
}

int ReadMouseEvent() {
  auto& s = U().state;
  if (!s.present || !s.eventsInstalled) return -1;
  while (s.lastButtons == 0) {
    RunConsoleIdle();
    WaitForInput(50);  // takes in the next report
  }
  uint8_t chord = s.lastButtons;
  // Gathers a chord until none of its buttons is down, keeping the largest set seen: left, then
  // left and right, gives 3. The position is copied afterwards, so it is the latest one stored.
  if (s.chordSwitch) {
    for (;;) {
      uint8_t now = MouseDriverButtons();
      if ((now & chord) == 0) break;
      if (Priority(now) > Priority(chord)) chord = now;
      RunConsoleIdle();
      WaitForInput(20);
    }
  }
  s.clickColumn = s.lastColumn;
  s.clickRow = s.lastRow;
  return MouseKeyCode(chord);
}

uint16_t ReadKeyOrMouse() {
  // Look at what was taken in before taking in more, so that a release
  // right behind its press does not hide the click.
  for (;;) {
    if (KeyWaiting()) return ReadKeyWord();
    // The pending check has just ruled out the -1 result, which would turn into 0xFFFF here.
    if (MouseEventPending()) return uint16_t(ReadMouseEvent());
    if (platform::KeyInputEnded()) return platform::EndedInputKey();  // the input ended: no key will come
    RunConsoleIdle();
    WaitForInput(50);
  }
}

void SetButtonChord(bool on) { U().state.chordSwitch = on; }

void ResetMouse() {
  // The exit procedure outlives the reset; forgetting it would make the next InitMouseScreen add a
  // second one.
  bool chained = U().exitChained;
  U() = TMouseUnit{};
  U().exitChained = chained;
  SetMouseDriverHandler(nullptr);
}

}  // namespace orb::ui
