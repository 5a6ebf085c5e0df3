/*
 * Blanks the screen after a set time without activity and restores it on a key, a change of mouse
 * buttons or the end of input. ScreenSaverActivity restarts the clock that ScreenSaverIdleStep
 * tests.
 */
#include "shell/main/screen_saver.h"

#include "platform/console.h"
#include "records/shell/install_record.h"
#include "ui/kit/programs.h"
#include "ui/kit/text_modes.h"

namespace orb::shell {

namespace {
uint64_t g_lastActivity = 0;
bool g_started = false;
}  // namespace

void ScreenSaverActivity() {
  g_lastActivity = platform::ConsoleMillis();
  g_started = true;
}

bool ScreenSaverDue() {
  const TInstallationRecord& r = InstallationRecord();
  if (!r.ZhasinatMonitor) return false;
  // The first test starts the clock, so the saver cannot fall due before one full wait.
  if (!g_started) ScreenSaverActivity();
  uint16_t seconds = r.DobaCekaniMonitor;
  // A wait of 0 counts as one second.
  if (seconds < 1) seconds = 1;
  return platform::ConsoleMillis() - g_lastActivity >= uint64_t(seconds) * 1000;
}

void RunScreenSaverNow() {
  const TInstallationRecord& r = InstallationRecord();
  // The built-in wipe runs when the external saver is disabled or reports failure.
  if (!(r.InsExterniStmivacOK && ui::RunScreenSaver())) {
    ui::SaveScreenForWipe();
    ui::WipeScreen();
    const uint8_t buttons = platform::MouseDriverButtons();
    for (;;) {
      if (platform::KeyPressed()) {
        platform::ReadKeyWord();  // the waking key is taken
        break;
      }
      if (platform::MouseDriverButtons() != buttons || platform::KeyInputEnded()) break;
      platform::WaitForInput(200);
    }
    ui::RestoreWipedScreen();
  }
  ScreenSaverActivity();
}

void ScreenSaverIdleStep() {
  if (ScreenSaverDue()) RunScreenSaverNow();
}

void ResetScreenSaver() {
  g_lastActivity = 0;
  g_started = false;
}

}  // namespace orb::shell
