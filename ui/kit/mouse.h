// The optional mouse of the text screen: presence, pointer shown or hidden,
// a window that confines it (text cells), its position, and button clicks
// turned into key codes (left EF00h ... all three E900h) so that lists, menus
// and entry screens waiting for a key can be driven by the mouse.
//
// The console's mouse driver state (platform/console.h) stands for the mouse
// driver: on a terminal it follows the terminal's mouse reports. Positions
// pass through the driver's virtual 8-pixel cell grid as on the PC.
#pragma once
#include <cstdint>
#include <functional>

namespace orb::ui {

struct TMouseState {
  bool present = false;
  uint8_t buttons = 0;  // number of buttons
  bool visible = false;
  bool eventsInstalled = false;
  int winLeft = 0, winTop = 0, winRight = 80, winBottom = 25;  // left/top 0-based, right/bottom 1-based
  uint16_t lastMask = 0;
  uint8_t lastButtons = 0;
  int lastColumn = 1, lastRow = 1;  // window-relative, 1-based
  bool chordSwitch = true;
  int clickColumn = 1, clickRow = 1;  // last click position (program-wide)
  uint16_t screenMask = 0, cursorMask = 0;
};
TMouseState& MouseState();

void InitializeMouse();
void InitMouseScreen();
void ShowMouse();
void HideMouse();
bool SetMouseWindow(int left, int top, int right, int bottom);
void SetMouseWindowFullScreen();
void MouseGotoXY(int column, int row);
int MouseColumn();
int MouseRow();
void SetMouseTextCursor(uint16_t screenMask, uint16_t cursorMask);
using TMouseHandler = std::function<void(uint16_t mask, uint8_t buttons, int pixelX, int pixelY)>;
void SetMouseEventHandler(uint16_t mask, TMouseHandler routine);
void EnableMouseEvents();
void DisableMouseEvents();
bool MouseEventPending();
// Key code of the next click (-1 without a mouse or events).
int ReadMouseEvent();
// Waits for a key or a mouse event and gives its key code.
uint16_t ReadKeyOrMouse();
// The button-chord switch; the lists, menus and editors switch it on while
// they run.
void SetButtonChord(bool on);

// Pixel and cell conversion of the driver's grid (window-relative cells).
int PixelToColumn(int x, int screenColumns, int winLeft);
int PixelToRow(int y, int winTop);
int ColumnToPixel(int column, int screenColumns);
int RowToPixel(int row);
uint16_t MouseKeyCode(uint8_t buttonState);

void ResetMouse();

}  // namespace orb::ui
