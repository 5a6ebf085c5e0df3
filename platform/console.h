// The console: a screen of cells (character byte, PC text attribute) like PC
// video memory, the keyboard's type-ahead buffer of 16-bit key words, the
// mouse driver's state, the cursor and the clock the delay routine uses.
// A backend shows the cells and delivers input: the ncursesw terminal
// (platform/terminal.h) or the headless one that tests drive
// (platform/console_headless.h).
//
// Coordinates of this layer are 1-based screen cells: (column, row).
// Texts are written as they are given: the caller has already converted them
// to the screen code page. The terminal backend turns the cell bytes into
// glyphs by the glyph set (ConsoleGlyphSet).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace orb::platform {

struct TCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const TCell&) const = default;
};

// A rectangle of cells: the real screen, a virtual screen or a saved area.
struct TScreenBuffer {
  int columns = 0;
  int rows = 0;
  std::vector<TCell> cells;
  void Resize(int c, int r, TCell fill = {});
  bool Inside(int col, int row) const { return col >= 1 && row >= 1 && col <= columns && row <= rows; }
  TCell& At(int col, int row) { return cells[size_t((row - 1) * columns + (col - 1))]; }
  const TCell& At(int col, int row) const { return cells[size_t((row - 1) * columns + (col - 1))]; }
};

// Input events a backend delivers.
struct TConsoleEvent {
  enum Kind : uint8_t { kNone, kKey, kMouse, kResize };
  Kind kind = kNone;
  uint16_t key = 0;              // kKey: the PC key word (scan code high, character low)
  uint16_t shiftFlags = 0xFFFF;  // kKey: Shift/Ctrl/Alt flags (bits 0-3); FFFF unknown
  uint8_t buttons = 0;           // kMouse: bit 0 left, 1 right, 2 middle
  int column = 1;                // kMouse: 1-based screen cell
  int row = 1;
};

// Cursor shapes of the kit.
enum TCursorShape : uint8_t { csHidden = 0, csNormal = 1, csInsert = 2, csBlock = 3 };

// The glyph set that turns cell bytes into visible characters: the screen
// code page's characters (0 ASCII screens show the PC's own set 437,
// 1 Kamenický, 2 Latin 2, 3 Windows 1250).
enum TGlyphSet : uint8_t { gsPc437 = 0, gsKamenicky = 1, gsLatin2 = 2, gsWindows1250 = 3 };

class TConsoleBackend {
 public:
  virtual ~TConsoleBackend() = default;
  // Shows the screen; called before the program waits.
  virtual void Present(const TScreenBuffer& screen, int cursorCol, int cursorRow, TCursorShape shape) = 0;
  // Delivers one event when one is ready within waitMs milliseconds
  // (0: do not wait). False when none came.
  virtual bool Poll(TConsoleEvent& ev, int waitMs) = 0;
  // Milliseconds of a monotonic clock; the delay routine's time. The
  // program's clock (platform/clock.h) unless a backend has its own.
  virtual uint64_t NowMs() { return Clock().MonotonicMs(); }
  virtual void SleepMs(uint32_t ms) { Clock().SleepMs(ms); }
  // The size the output device has (a terminal's size); 0 when it has none.
  virtual void DeviceSize(int& columns, int& rows) {
    columns = 0;
    rows = 0;
  }
  virtual bool HasMouse() { return false; }
  // True when the device's own keyboard layout gives the characters (a
  // terminal), false when keys come as the BIOS gives them on a US layout.
  virtual bool DeliversLayoutCharacters() { return false; }
  virtual void Bell() {}
  // A colour register changed (index 0..15 of the PC colours, 0..63 each).
  virtual void ColorChanged(int /*color*/, uint8_t /*r*/, uint8_t /*g*/, uint8_t /*b*/) {}
  // The backend leaves the device as it found it (terminal restored).
  virtual void Shutdown() {}
  // An outside program is to use the device: the backend puts it back as
  // the program expects it (a terminal in its normal mode, mouse reports
  // off) until TakeBack, which takes it over again as Start did.
  virtual void HandOver() {}
  virtual void TakeBack() {}
  // Text copied in the program, for the device's own clipboard (UTF-8).
  virtual void PutClipboard(std::string_view /*utf8*/) {}
  // A line for the user while the device is handed over, written as the
  // device stands (UTF-8).
  virtual void WriteHandedOver(std::string_view /*utf8*/) {}
  // The input has ended (end of file on the terminal's input): no key will
  // ever come.
  virtual bool InputClosed() { return false; }
};

// Start and reset ------------------------------------------------------------

// Starts the console on a backend (not owned) with a screen of columns x rows
// (0: the device's size, else 80 x 25). Clears the screen to blanks in 07.
void InitConsole(TConsoleBackend* backend, int columns = 0, int rows = 0);
// Drops the backend (Shutdown is called) and resets every state to load time.
void ResetConsole();
TConsoleBackend* ConsoleBackend();

// Screen ---------------------------------------------------------------------

int ScreenColumns();
int ScreenRows();
// Takes over a new size (a text-mode change); keeps what fits.
void SetScreenSize(int columns, int rows);
TScreenBuffer& RealScreen();

// Output goes to the real screen or to a virtual screen while one is active.
void ActivateVirtualScreen(TScreenBuffer* vs);
void ActivateRealScreen();
TScreenBuffer& OutputScreen();
bool VirtualScreenActive();

TCell GetCell(int col, int row);             // of the output screen; blank 07 outside
void PutCell(int col, int row, TCell cell);  // clipped

// Fast write of a text in one colour from (col, row); clipped at the screen's
// right edge (nothing wraps).
void FastWrite(int col, int row, std::string_view text, uint8_t attr);
// Four-colour write: bytes 1 to 3 switch to colour 1 to 3, the same byte
// again returns to the colour before it (a stack; colour 0 at its bottom).
// The switch bytes take no column. Returns the columns written.
int FastWriteColors(int col, int row, std::string_view text, const uint8_t colors[4]);
// Changes the attribute of count cells from (col, row) along the row.
void ChangeAttribute(int count, int col, int row, uint8_t attr);
// Fills a rectangle.
void FillRect(int left, int top, int right, int bottom, uint8_t ch, uint8_t attr);
// Saves a rectangle of the output screen into buf and puts one back.
void SaveRect(int left, int top, int right, int bottom, TScreenBuffer& buf);
void RestoreRect(int left, int top, const TScreenBuffer& buf);
// Puts rows saved from the bottom of a screen (hint and message rows) back on
// the bottom rows of the output screen, whatever its size now: each row cut
// at the right edge or carried on with blanks in the colour of its last cell.
void RestoreBottomRows(const TScreenBuffer& buf);
// Characters of a row from col, count cells (for tests and screen dumps).
std::string ReadScreenText(int col, int row, int count);

// Monochrome colour mapping: when the screen is monochrome and mapping is on,
// attributes written by the kit pass MapColor.
void SetMapColors(bool on);
bool MapColorsOn();
void SetMonochrome(bool mono);
bool Monochrome();
uint8_t MapColor(uint8_t attr);

// Adapter type and video mode as the kit detects them (3 VGA: the adapters
// with palette and colour registers are 3, 4 and 5; mode 3 colour text).
uint8_t CurrentDisplay();
void SetCurrentDisplay(uint8_t adapter);
uint8_t CurrentVideoMode();

// The kit's re-initialisation after a mode change: takes over the size.
void ReinitConsole(int columns, int rows);

// Glyph set of the terminal output. A source, when set, gives it (the screen
// kit sets one that follows the screen code page); otherwise the set last set.
void SetConsoleGlyphSet(TGlyphSet g);
void SetConsoleGlyphSource(std::function<TGlyphSet()> source);
TGlyphSet ConsoleGlyphSet();

// Cursor -----------------------------------------------------------------------

void GotoXYAbs(int col, int row);
int WhereXAbs();
int WhereYAbs();
void SetCursorShape(TCursorShape shape);
TCursorShape CursorShape();
struct TCursorState {
  int col = 1, row = 1;
  TCursorShape shape = csNormal;
};
TCursorState GetCursorState();
void RestoreCursorState(const TCursorState& s);

// Keys -------------------------------------------------------------------------

// True when a key is waiting (events of the backend are taken in).
bool KeyPressed();
// True when a key is in the type-ahead buffer (nothing is taken in).
bool KeyWaiting();
// Waits for a key and gives its key word. The idle hook runs while waiting.
// The key word 0 when there is no input device or its input has ended.
uint16_t ReadKeyWord();
// True when no key is waiting and none will come (no input device, or its
// input has ended).
bool KeyInputEnded();
// Shows the screen and waits up to ms milliseconds for one input event (a
// key, a mouse report, a resize), which is taken in; false when none came.
// Loops that wait for a key or a click call it instead of spinning.
bool WaitForInput(int ms);
// Puts a key into the type-ahead buffer (16 places, one kept free as in the
// BIOS buffer); false when it is full and the key was dropped.
bool StuffKey(uint16_t key);
// Pushes a key back so that it is read next.
void PushBackKey(uint16_t key);
// Discards waiting keys (type-ahead flushing); FlushKeysIfOn only when the
// kit's switch for it is on.
void FlushKeyboard();
void SetFlushTypeAhead(bool on);
bool FlushTypeAheadOn();
void FlushKeysIfOn();
// The BIOS keyboard flag word (0040h:0017h): 01 right Shift, 02 left Shift,
// 04 Ctrl, 08 Alt, 10 Scroll Lock, 20 Num Lock, 40 Caps Lock, 80 insert.
uint16_t KeyboardFlags();
void SetKeyboardFlagsWord(uint16_t flags);
// Called while ReadKeyWord waits (the kit's idle routine); none by default.
void SetConsoleIdleHook(std::function<void()> idle);
void RunConsoleIdle();
// Called in the wait that takes in a change of the device's size (a terminal
// window resized), with the new size; false when it cannot take the size
// over now (a virtual screen is being drawn): it is called again at the next
// wait. None by default: the screen keeps its size and the device shows it
// anew, what fits.
void SetConsoleResizeHook(std::function<bool(int columns, int rows)> hook);

// Mouse driver -----------------------------------------------------------------

// The driver's state, as reported by the backend's mouse reports.
bool MouseDriverPresent();
uint8_t MouseDriverButtons();  // current button state
int MouseDriverColumn();       // 1-based screen cell of the pointer
int MouseDriverRow();
void MouseDriverMove(int col, int row);  // moves the pointer (kept only)
// Event handler: called for each report with the driver's event mask
// (01 move, 02/04 left down/up, 08/10 right down/up, 20/40 middle down/up).
using TMouseEventHandler = std::function<void(uint16_t mask, uint8_t buttons, int col, int row)>;
void SetMouseDriverHandler(TMouseEventHandler h);

// Time -------------------------------------------------------------------------

// Milliseconds since the console started (the backend's clock).
uint64_t ConsoleMillis();
// The kit's delay routine: the screen is shown, then ms milliseconds pass.
void Delay(uint32_t ms);
// Sounds the bell.
void ConsoleBell();
// The speaker: switched on with a frequency (the timer's channel 2) and off.
// No sound device is used: the state is kept, the time a tone takes passes.
void Sound(uint16_t hz);
void NoSound();
uint16_t SpeakerFrequency();  // 0 while off
// The speaker at hz for ms milliseconds, then silent again.
void SoundFor(uint16_t hz, uint32_t ms);

// Colour registers: the backend is told of a change it may show.
void ConsoleColorChanged(int color, uint8_t r, uint8_t g, uint8_t b);

// Shows the screen (the backend's Present) when it changed since it was last
// shown, or after the device changed its size.
void UpdateConsole();

// Around an outside program that uses the device: HandOverConsole gives the
// device to it (the backend's HandOver); TakeBackConsole takes it back and
// shows the whole screen anew, since the program left the device's cells
// in any state. Nested calls count: only the outermost pair acts.
void HandOverConsole();
void TakeBackConsole();
bool ConsoleHandedOver();
// A line (Kamenický) for the user while the device is handed over, before
// the outside program starts (how to come back from a command shell);
// nothing when the device is not handed over.
void WriteHandedOverLine(std::string_view text);

}  // namespace orb::platform
