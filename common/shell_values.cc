/*
 * Defines the hooks through which the common utilities ask for values the shell above them owns,
 * so this layer needs no call into the shell. Each hook starts with a small default routine that
 * answers until the shell stores its own, and one reset routine restores the defaults.
 */
#include "common/shell_values.h"

#include "common/shared_texts.h"

namespace orb::common {

THook<bool()> AccountingModeFlagHook{[] { return false; }};
THook<bool()> InsMSaldoHook{[] { return false; }};
THook<bool(int)> WindowsPrinterHook{[](int) { return false; }};
THook<bool(int)> DimensionSwitchHook{[](int) { return false; }};
THook<TLoggedInUserView()> LoggedInUserHook{[] { return TLoggedInUserView{}; }, TStandIn{"LoggedInUserHook", "shell"}};
THook<std::string()> FirmIdentificationNumberHook{[] { return std::string(8, ' '); }};
THook<uint8_t()> ChartLanguageHook{[] { return uint8_t(0); }};
THook<uint8_t()> DocumentLanguageHook{[] { return uint8_t(0); }};
THook<TFirmNameLines()> FirmNameLinesHook{[] { return TFirmNameLines{}; }};
// The version text is fetched when the hook is called, not while this global is constructed.
THook<std::string()> ProgramTitleTextHook{[] { return "Orbanex " + std::string(ProgramVersionText()); }};
THook<uint8_t()> SeparatorTypeSettingHook{[] { return uint8_t(2); }};
THook<TScreenSize()> ScreenSizeHook{[] { return TScreenSize{}; }};

// The list is kept by hand: a hook added above needs its own line here.
void ResetShellValueHooks() {
  AccountingModeFlagHook.Reset();
  InsMSaldoHook.Reset();
  WindowsPrinterHook.Reset();
  DimensionSwitchHook.Reset();
  LoggedInUserHook.Reset();
  FirmIdentificationNumberHook.Reset();
  ChartLanguageHook.Reset();
  DocumentLanguageHook.Reset();
  FirmNameLinesHook.Reset();
  ProgramTitleTextHook.Reset();
  SeparatorTypeSettingHook.Reset();
  ScreenSizeHook.Reset();
}

}  // namespace orb::common
