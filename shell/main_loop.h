// The main loop: the menu bar with its pull-downs, the status line and the
// hot keys of the main screen; each chosen command goes to CommandDispatcher.
// RegisterMainLoop stores MainLoop in MainLoopHook at start-up.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::shell {

void MainLoop();
// Puts the main loop's routines into the shell's hooks (a module init).
void InstallMainLoop();
void RegisterMainLoop();

// Marks the menu for rebuilding and disposes of it; RefreshMainMenu rebuilds
// it (panels, menu, enabling, rights, position) when it is marked.
void RedrawMainMenu();
void RefreshMainMenu();

// The key reading of the main screen: the global hot keys (Alt+X, printers,
// batch files, the diacritics switch) and the desk hot keys; 0 when a hot key
// consumed the key.
uint16_t MainIdleLoop();
bool HandleGlobalHotKey(uint16_t key);
bool HandleDeskHotKey(uint16_t key);
// The command number whose access right a hot key needs (0: none).
uint16_t HotKeyCommand(uint16_t key);

// Logs the chosen menu command; true when it must not run.
bool LogMenuCommand(uint16_t command);
void ReportAccessDenied();
// Row 1: date, period and time.
void ShowStatusLine();

// Message boxes on the screen for the program-wide message hooks (warning,
// report, the two questions) until the message unit provides its own.
void InstallScreenMessageBoxes();

// The batch file a hot key would run ("ALT_F2.BAT"); runs nothing.
extern THook<void(const std::string& batchFile)> RunBatchFileHook;

void ResetMainLoop();

}  // namespace orb::shell
