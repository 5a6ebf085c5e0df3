// The screen kit's windows: framed windows with titles, shadows and the
// current frame characters, kept on a window stack; each saves what it covers
// and puts it back when it is erased. Also the current window (the area that
// window-relative writes and the cursor use), the text colour and virtual
// screens.
//
// Coordinates are 1-based screen cells (column, row). A window's corners are
// its outer corners (the frame when it has one); its inner area lies one cell
// inside a frame. Titles are drawn through ScreenCodePage; texts written with
// the window writes are written as given (callers convert).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "platform/console.h"

namespace orb::ui {

using platform::TScreenBuffer;

// Frame characters in this order: top left, bottom left, top right, bottom
// right, horizontal, vertical (Kamenický box bytes).
struct TFrameChars {
  uint8_t c[6];
  bool operator==(const TFrameChars&) const = default;
};
inline constexpr TFrameChars kDoubleFrame{{0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xBA}};  // ╔ ╚ ╗ ╝ ═ ║
inline constexpr TFrameChars kSingleFrame{{0xDA, 0xC0, 0xBF, 0xD9, 0xC4, 0xB3}};  // ┌ └ ┐ ┘ ─ │

// The kit's current frame characters (the double-line set at start).
TFrameChars& FrameChars();
void SetFrameChars(const TFrameChars& f);

struct TWindowArea {
  int left = 1, top = 1, right = 80, bottom = 25;
};

struct TWindow {
  int left = 0, top = 0, right = 0, bottom = 0;  // outer corners
  bool framed = false;
  bool clear = true;
  bool save = true;
  bool shadow = false;
  uint8_t windowAttr = 0x07, frameAttr = 0x07, headerAttr = 0x07, shadowAttr = 0x08;
  std::string header;  // Kamenický; converted when drawn
  TFrameChars frame{};
  // State while shown.
  bool shown = false;
  TScreenBuffer covered;  // what the window and its shadow cover
  int coveredLeft = 0, coveredTop = 0;
  // The bar row the window reaches (0: none) and what that row held.
  int barRow = 0;
  TScreenBuffer barCovered;
  TWindowArea previousArea;
  uint8_t previousAttr = 0x07;
  platform::TCursorState previousCursor;
  platform::TCursorState cursor;  // the window's own cursor while it is not on top

  TWindowArea Inner() const;
};

// Makes a window (not yet shown) with the current frame characters and the
// kit's shadow switch. nullptr when the corners do not lie on the screen or
// are crossed.
TWindow* MakeWindow(int left, int top, int right, int bottom, bool frame, bool clear, bool save, uint8_t windowAttr,
                    uint8_t frameAttr, uint8_t headerAttr, std::string_view header);
// Shows a window on top of the stack: saves what it covers (with the shadow),
// draws the frame, the title and the shadow, clears the inner area when asked,
// and makes its inner area the current window. False when it is shown already.
bool DisplayWindow(TWindow* w);
// Takes the top window off the screen, putting back what it covered and the
// window and cursor that were current before it; returns it (nullptr: none).
TWindow* EraseTopWindow();
// Frees a window (erasing it first when it is on top); sets w to nullptr.
void DisposeWindow(TWindow*& w);
TWindow* TopWindow();
int WindowCount();  // windows on the stack
// Moves the top window by (dx, dy) cells; false when it would leave the screen.
bool MoveWindow(int dx, int dy);
// The screen takes a new size (takeNewSize sets it) and is drawn anew at
// once: what lies under every window is drawn by DesktopRedrawHook at the new
// size, the two bottom rows (key hints, status or message line) move to the
// new bottom rows, and each window on the stack comes back as it was shown,
// moved or cut to fit the new screen (ui/kit/window_followers.h), having
// saved what it covers now, so that erasing it shows the new screen.
void RedrawScreenAtNewSize(const std::function<void()>& takeNewSize);
// Draws what lies under the windows (the program's main screen) at the
// screen's size; by default what was there stays, cut or with blanks.
extern THook<void()> DesktopRedrawHook;
// Draws a frame with a title centred in its top row (title converted).
void DrawFrame(int left, int top, int right, int bottom, const TFrameChars& f, uint8_t frameAttr, uint8_t headerAttr,
               std::string_view title);
// Colours the shadow of a box: the row below it from left + 2 to right + 2 and
// two columns right of it from top + 1 to bottom; characters stay.
void DrawShadow(int left, int top, int right, int bottom, uint8_t shadowAttr);

// The screen row of a bar (the main menu's) and its colour; 0 for none. A
// window shown over part of that row blanks the rest of it in the bar's
// colour while it stands, so that no pieces of the bar's titles show beside
// it; erasing the window brings the row back.
void SetScreenBarRow(int row, uint8_t attr);

// Shadow switch and colour used by MakeWindow.
void SetWindowShadow(bool on, uint8_t attr = 0x08);
bool WindowShadowOn();

// The current window and text colour -------------------------------------------
TWindowArea CurrentWindow();
void SetCurrentWindow(const TWindowArea& a);
void FullScreenWindow();
uint8_t TextAttr();
void SetTextAttr(uint8_t a);
// Window-relative writes (clipped at the window's right edge).
void WriteInWindow(int col, int row, std::string_view text, uint8_t attr);
void WriteColorsInWindow(int col, int row, std::string_view text, const uint8_t colors[4]);
void ClearWindowArea();         // blanks in the text colour
void GotoXY(int col, int row);  // window-relative cursor
int WhereX();
int WhereY();

// Virtual screens: a buffer the output can be sent to, and copying a part of
// it onto the real screen.
void CopyVirtualToScreen(const TScreenBuffer& vs, int srcCol, int srcRow, int dstCol, int dstRow, int width,
                         int height);

// The kit's start on a console: the terminal's glyphs follow the screen code
// page from now on.
void InitScreenKit();

// Frees every window and puts the kit's window state back to load time.
void ResetWindows();

}  // namespace orb::ui
