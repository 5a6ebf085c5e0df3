// Values the program shell keeps in its installation record, its identity
// settings and its log-in state, read by the common utilities. The shell is
// above this layer, so it stores its routines into these hooks at start-up;
// until it does, each default gives the value of a fresh station that has no
// installation record and nobody logged in (documented beside each hook).
#pragma once
#include <cstdint>
#include <string>

#include "base/hooks.h"

namespace orb::common {

// The logged-in user (LoggedInUser of the shell).
struct TLoggedInUserView {
  bool loggedIn = false;
  std::string name;  // at most 25 characters
  int8_t level = 0;  // 0 to 3
};

// The firm's name in two lines of the identity settings (FirmNameLines).
struct TFirmNameLines {
  std::string line1;
  std::string line2;
};

// Default: double-entry accounting (false: the tax-records mode is off).
extern THook<bool()> AccountingModeFlagHook;
// The installation setting InsMSaldo. Default: off.
extern THook<bool()> InsMSaldoHook;
// Printer 1 to 3 is marked as a Windows printer. Default: no.
extern THook<bool(int printer)> WindowsPrinterHook;
// Analytic-dimension switch 0 to 5 of the settings. Default: off.
extern THook<bool(int dimension)> DimensionSwitchHook;
// Default: nobody logged in.
extern THook<TLoggedInUserView()> LoggedInUserHook;
// FirmIdentificationNumber, 8 characters. Default: 8 blanks (not filled).
extern THook<std::string()> FirmIdentificationNumberHook;
// Chart-of-accounts and document languages, 0 Czech, 1 German, 2 English,
// 3 Italian. Default: Czech.
extern THook<uint8_t()> ChartLanguageHook;
extern THook<uint8_t()> DocumentLanguageHook;
// Default: two empty lines.
extern THook<TFirmNameLines()> FirmNameLinesHook;
// ProgramTitleText: product name and version. Default: the program's name
// and its version text.
extern THook<std::string()> ProgramTitleTextHook;
// SeparatorTypeSetting of the print settings, 1 to 6. Default: 2 ("-").
extern THook<uint8_t()> SeparatorTypeSettingHook;

// The screen's size in cells, from the screen layer. Default: 80 x 25.
struct TScreenSize {
  int columns = 80;
  int rows = 25;
};
extern THook<TScreenSize()> ScreenSizeHook;

// Puts every hook above back to its default.
void ResetShellValueHooks();

}  // namespace orb::common
