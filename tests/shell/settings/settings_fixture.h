// Shared set-up of the settings tests: the stored settings' fixture
// (records/shell/install_fixture.h) with the shell's whole start-up state and
// the applied settings back to program load.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "records/shell/install_fixture.h"
#include "shell/settings/apply_settings.h"
#include "shell/settings/settings_commands.h"
#include "shell/startup/startup.h"

namespace orb::shell::test {

class TSettingsTest : public TInstallFilesTest {
 protected:
  void ResetStartState() override { ResetStartupState(); }
  void ResetAppliedState() override { ResetAppliedSettings(); }
};

// The entry of the monitor's waiting time (a word 1..9999) under a command.
inline TSettingEdit MonitorWaitEdit(uint16_t command) {
  TSettingEdit word;
  word.command = command;
  word.kind = sekWord;
  word.offset = offsetof(TInstallationRecord, DobaCekaniMonitor);
  word.picture = "9999";
  word.min = 1;
  word.max = 9999;
  return word;
}

}  // namespace orb::shell::test
