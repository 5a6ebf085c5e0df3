// Text modes (screen sizes), the video adapter's palette and colour
// registers, and the three steps of the screen wipe of the screen saver.
//
// There is no video adapter on Linux: the registers are kept here with the
// standard VGA values, and a colour register change is passed to the console
// so that a terminal that can redefine its colours shows it. A mode change
// sets the size of the console's screen through ScreenReinitHook.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "base/hooks.h"

namespace orb::ui {

// Program-wide, 1..13; 1 at start.
uint8_t CurrentTextMode();
// Columns and rows of a mode (mode 13: the device's size, or the screen's).
void TextModeSize(uint8_t mode, int& columns, int& rows);
void SetTextMode(uint8_t mode);
std::string TextModeName(uint8_t mode);
// Called after every mode change; its default takes over the size of the
// last mode set (the kit's re-initialisation).
extern THook<void()> ScreenReinitHook;
// The size the last SetTextMode asked for.
void RequestedScreenSize(int& columns, int& rows);
// The screen sizes the program is laid out for: 80 to 94 columns, 25 to 60
// rows; a size outside is brought to the nearest one.
inline constexpr int kMinScreenColumns = 80, kMaxScreenColumns = 94;
inline constexpr int kMinScreenRows = 25, kMaxScreenRows = 60;
void SupportedScreenSize(int& columns, int& rows);
// The program's start on a terminal: the screen takes the device's size
// (brought into the supported sizes) and follows it until a fixed mode is
// set, as in the inherited mode (13).
void InheritDeviceSize();
bool ScreenFollowsDevice();
// The device took a new size: a screen that follows the device takes it,
// brought into the supported sizes (true when its size changed): the screen
// is drawn anew at once, the windows on the stack in their places
// (RedrawScreenAtNewSize). A fixed mode keeps its size; the device shows it
// in its top left corner, what fits.
bool FollowDeviceSize(int columns, int rows);
// The console's resize hook (platform::SetConsoleResizeHook): follows the
// device's size; false while a virtual screen is being drawn, so that the
// size is taken at the next wait.
bool TakeDeviceResize(int columns, int rows);

using TPaletteRegisters = std::array<uint8_t, 17>;  // 16 palette registers and the border
struct TRgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const TRgb&) const = default;
};
using TColorTable = std::array<TRgb, 17>;

void GetPaletteRegisters(TPaletteRegisters& table);
void SetPaletteRegisters(const TPaletteRegisters& table);
void GetColorRegister(int index, uint8_t& red, uint8_t& green, uint8_t& blue);
void SetColorRegister(int index, uint8_t red, uint8_t green, uint8_t blue);
void SaveColorTable(TColorTable& table);
void LoadColorTable(const TColorTable& table);

// The screen saver's colour, 8 at load.
uint8_t& ScreenSaverColor();
void SaveScreenForWipe();
void WipeScreen();
void RestoreWipedScreen();

// Back to load time (registers standard, mode 1, hook default).
void ResetTextModes();

}  // namespace orb::ui
