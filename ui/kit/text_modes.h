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
// The device took a new size: in the inherited mode (13) the screen takes it
// (true when its size changed); a fixed mode keeps its size and is shown
// clipped or with a margin.
bool FollowDeviceSize(int columns, int rows);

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
