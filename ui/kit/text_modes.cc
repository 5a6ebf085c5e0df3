/*
 * Keeps the text mode, the requested screen size and the colour registers in one static record and
 * passes changes on to the console. A size change first stores the requested columns and rows and
 * then calls ScreenReinitHook, whose default reads them from there. Colours take two steps, from
 * palette entry to colour register. The wipe routines belong together in the order save, wipe,
 * restore.
 */
#include "ui/kit/text_modes.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "ui/kit/kit_window.h"

namespace orb::ui {

using namespace orb::platform;

namespace {

struct TMode {
  const char* name;
  int rows, columns;
};
// The mode number is the position plus 1, so the order must stay; the range 1..12 is written out
// where the table is read, and 13 means the inherited size.
constexpr TMode kModes[] = {
    {"25x80", 25, 80}, {"30x80", 30, 80}, {"34x80", 34, 80}, {"25x94", 25, 94}, {"30x94", 30, 94}, {"34x94", 34, 94},
    {"43x80", 43, 80}, {"50x80", 50, 80}, {"60x80", 60, 80}, {"43x94", 43, 94}, {"50x94", 50, 94}, {"60x94", 60, 94},
};

// The standard VGA registers: the palette registers select colour registers
// 00..07, 14h for brown, 38h..3Fh for the bright colours.
constexpr TPaletteRegisters kStandardPalette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38,
                                                0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x00};

struct TTextModeState {
  uint8_t mode = 1;
  bool followsDevice = false;  // the inherited mode, or the start on a terminal
  int reqColumns = 80, reqRows = 25;
  TPaletteRegisters palette = kStandardPalette;
  // Registers from 64 up start black, as the constructor fills the first 64.
  std::array<TRgb, 256> dac{};
  uint8_t saverColor = 8;
  bool wipeSaved = false;
  TScreenBuffer wipe;
  TWindowArea wipeArea;
  TCursorState wipeCursor;
  TTextModeState() {
    // The EGA-compatible 64 colours of the first 64 registers.
    for (int i = 0; i < 64; ++i) {
      // Each component takes 42 from its high bit and 21 from its low one. Register 14h has bits 4
      // and 2 set, which gives red 42, green 21, blue 0, the brown; 3Fh gives 63 for all three.
      auto c = [&](int hi, int lo) { return uint8_t(((i >> hi) & 1) * 42 + ((i >> lo) & 1) * 21); };
      dac[size_t(i)] = TRgb{c(2, 5), c(1, 4), c(0, 3)};
    }
  }
};

TTextModeState& S() {
  static TTextModeState s;
  return s;
}

void DefaultReinit() { ReinitConsole(S().reqColumns, S().reqRows); }

}  // namespace

THook<void()> ScreenReinitHook{DefaultReinit};

uint8_t CurrentTextMode() { return S().mode; }

// Mode 13 asks the device and falls back to the present size when there is no backend or no usable
// answer. Other unknown modes count as 80x25.
void TextModeSize(uint8_t mode, int& columns, int& rows) {
  if (mode >= 1 && mode <= 12) {
    columns = kModes[mode - 1].columns;
    rows = kModes[mode - 1].rows;
    return;
  }
  if (mode == 13) {
    columns = rows = 0;
    if (ConsoleBackend()) ConsoleBackend()->DeviceSize(columns, rows);
    if (columns <= 0 || rows <= 0) {
      columns = ScreenColumns();
      rows = ScreenRows();
    }
    return;
  }
  columns = 80;
  rows = 25;
}

void SetTextMode(uint8_t mode) {
  auto& s = S();
  s.mode = mode;
  s.followsDevice = mode == 13;
  if (mode == 13) {
    // The screen keeps its size.
    s.reqColumns = ScreenColumns();
    s.reqRows = ScreenRows();
  } else {
    TextModeSize(mode, s.reqColumns, s.reqRows);
  }
  // Called after the size is stored, since the default routine asks the console for exactly that
  // size.
  ScreenReinitHook();
}

std::string TextModeName(uint8_t mode) {
  if (mode >= 1 && mode <= 12) return kModes[mode - 1].name;
  if (mode == 13) return std::string("Zdědit rozměry okna"_kam);
  return "?????";
}

// Limits both values in place, so callers compare and store the size that can really be set.
void SupportedScreenSize(int& columns, int& rows) {
  columns = std::clamp(columns, kMinScreenColumns, kMaxScreenColumns);
  rows = std::clamp(rows, kMinScreenRows, kMaxScreenRows);
}

// Turns following on without touching the mode number, and reinitialises just when the size
// differs.
void InheritDeviceSize() {
  auto& s = S();
  s.followsDevice = true;
  int columns = 0, rows = 0;
  if (ConsoleBackend()) ConsoleBackend()->DeviceSize(columns, rows);
  if (columns <= 0 || rows <= 0) {
    columns = ScreenColumns();
    rows = ScreenRows();
  }
  SupportedScreenSize(columns, rows);
  s.reqColumns = columns;
  s.reqRows = rows;
  if (columns != ScreenColumns() || rows != ScreenRows()) ScreenReinitHook();
}

bool ScreenFollowsDevice() { return S().followsDevice; }

bool FollowDeviceSize(int columns, int rows) {
  auto& s = S();
  if (!s.followsDevice || columns <= 0 || rows <= 0) return false;
  // Limited before the comparison: a terminal smaller than the minimum then matches the screen
  // already at the minimum and causes no redraw at each report.
  SupportedScreenSize(columns, rows);
  if (columns == ScreenColumns() && rows == ScreenRows()) return false;
  // The size changes inside the callback, so RedrawScreenAtNewSize decides when it happens.
  RedrawScreenAtNewSize([&] {
    s.reqColumns = columns;
    s.reqRows = rows;
    ScreenReinitHook();
  });
  // The hook can be replaced, so success is judged by the size the screen really has.
  return ScreenColumns() == columns && ScreenRows() == rows;
}

// False means the report was not taken, because a virtual screen is active; true is given even
// when the size stays the same.
bool TakeDeviceResize(int columns, int rows) {
  if (VirtualScreenActive()) return false;
  FollowDeviceSize(columns, rows);
  return true;
}

void RequestedScreenSize(int& columns, int& rows) {
  columns = S().reqColumns;
  rows = S().reqRows;
}

void GetPaletteRegisters(TPaletteRegisters& table) { table = S().palette; }

void SetPaletteRegisters(const TPaletteRegisters& table) {
  S().palette = table;
  // Sixteen entries are colours the console shows; the seventeenth is just stored.
  for (int c = 0; c < 16; ++c) {
    const TRgb& v = S().dac[table[size_t(c)] & 0x3F];
    ConsoleColorChanged(c, v.r, v.g, v.b);
  }
}

void GetColorRegister(int index, uint8_t& red, uint8_t& green, uint8_t& blue) {
  const TRgb& v = S().dac[size_t(index & 0xFF)];
  red = v.r;
  green = v.g;
  blue = v.b;
}

void SetColorRegister(int index, uint8_t red, uint8_t green, uint8_t blue) {
  index &= 0xFF;
  // Components are six bits wide, so 63 is the brightest and 64 would wrap to 0.
  S().dac[size_t(index)] = TRgb{uint8_t(red & 63), uint8_t(green & 63), uint8_t(blue & 63)};
  // Several palette entries may select the same register, so the loop reports each one that does.
  for (int c = 0; c < 16; ++c)
    if (S().palette[size_t(c)] == index) ConsoleColorChanged(c, red & 63, green & 63, blue & 63);
}

void SaveColorTable(TColorTable& table) {
  TPaletteRegisters p;
  GetPaletteRegisters(p);
  for (size_t i = 0; i < 17; ++i) GetColorRegister(p[i], table[i].r, table[i].g, table[i].b);
}

// The table is ordered by palette entry, not by register number, so it returns the saved colours
// to their registers when the palette is the same as at SaveColorTable.
void LoadColorTable(const TColorTable& table) {
  TPaletteRegisters p;
  GetPaletteRegisters(p);
  for (size_t i = 0; i < 17; ++i) SetColorRegister(p[i], table[i].r, table[i].g, table[i].b);
}

uint8_t& ScreenSaverColor() { return S().saverColor; }

void SaveScreenForWipe() {
  auto& s = S();
  // Area and cursor are noted before FullScreenWindow and the hidden cursor replace them.
  s.wipeArea = CurrentWindow();
  s.wipeCursor = GetCursorState();
  FullScreenWindow();
  SaveRect(1, 1, ScreenColumns(), ScreenRows(), s.wipe);
  s.wipeSaved = true;
  SetCursorShape(csHidden);
}

// Recolours row by row from the top and keeps the characters, with a pause after each row.
void WipeScreen() {
  for (int r = 1; r <= ScreenRows(); ++r) {
    ChangeAttribute(ScreenColumns(), 1, r, S().saverColor);
    Delay(30);
  }
}

void RestoreWipedScreen() {
  auto& s = S();
  // Without a saved screen there is nothing to put back, so a second call is harmless to the
  // display.
  if (!s.wipeSaved) return;
  for (int r = 1; r <= s.wipe.rows; ++r) {
    for (int c = 1; c <= s.wipe.columns; ++c) PutCell(c, r, s.wipe.At(c, r));
    Delay(30);
  }
  s.wipe = TScreenBuffer{};
  s.wipeSaved = false;
  // The window and the cursor return last, after the cells are drawn.
  SetCurrentWindow(s.wipeArea);
  RestoreCursorState(s.wipeCursor);
}

// Sets the stored state back to its defaults without calling the hook, so the console is not
// reinitialised here.
void ResetTextModes() {
  S() = TTextModeState{};
  ScreenReinitHook.Reset();
}

}  // namespace orb::ui
