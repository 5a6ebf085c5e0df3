// Shared set-up of the tests of the stored settings: a working folder of its
// own, a fixed working date (15 March 2026), the log lines and message boxes
// collected, and the records and the start options back to program load.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/dates.h"
#include "platform/key_store.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/shell/plain_console.h"
#include "records/shell/program_log.h"
#include "records/shell/shell_util.h"
#include "records/shell/user_record.h"

namespace orb::shell::test {

class TInstallFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetProgramHooks();
    ResetStartState();
    ResetPlainConsole();
    SetProgramDirectoryOverride(dir.path());
    // The console settings of a program the test starts go to a key store
    // of the test's own, never to the home folder's.
    platform::SetKeyStoreFolder(keys.path());
    ProgramLogNameHook.Set([this] { return dir / "PROGRAM.LOG"; });  // not in the current folder
    ResetInstallationState();
    ResetUserRecord();
    ResetAppliedState();
    ResetGlobalSettings();
    SettingsFileOpenHook.Reset();
    EditFileAttributesHook.Reset();
    HelpChoiceHook.Reset();
    UserRecordSavedHook.Reset();
    common::SetWorkingDate(common::DMYToDate(15, 3, 2026));
    ProgramLogHook.Set([this](std::string_view t) { log.push_back(KamenickyToUtf8(t)); });
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    PlainWriteHook.Set([this](uint8_t, std::string_view t) { screen += KamenickyToUtf8(t); });
    PlainLineEndHook.Set([this] { screen += "\n"; });
    PlainReadKeyHook.Set([] { return uint16_t(0x0D); });
  }
  void TearDown() override {
    SetProgramDirectoryOverride("");
    platform::SetKeyStoreFolder("");
    ProgramLogNameHook.Reset();
    ResetProgramHooks();
    ResetPlainConsole();
    SettingsFileOpenHook.Reset();
    EditFileAttributesHook.Reset();
  }
  // The start options and the naming state of the file names; a fixture of
  // the shell resets its whole start-up state here.
  virtual void ResetStartState() {
    ResetStartOptions();
    ResetNaming();
  }
  // The settings applied to the screen and the engine, which belong to the
  // shell above: nothing here.
  virtual void ResetAppliedState() {}

  std::string InstallFile() const { return dir / "ORB.&NS"; }
  std::string UserFile() const { return dir / "ORB.$NS"; }

  // A user record with a correct byte sum in the working folder.
  void WriteUserFile(const TUserRecord& r = TUserRecord{}) {
    TUserRecord u = r;
    u.ByteSum = RecordByteSum(&u, kUserDataSize);
    WriteFile(UserFile(), std::string(reinterpret_cast<const char*>(&u), sizeof u));
  }
  // An installation record with a correct byte sum in the working folder.
  void WriteInstallFile(const TInstallationRecord& r) {
    TInstallationRecord i = r;
    i.ByteSum = RecordByteSum(&i, kInstallationDataSize);
    WriteFile(InstallFile(), std::string(reinterpret_cast<const char*>(&i), sizeof i));
  }
  // Runs f and answers the end code it halted with, -1 when it returned.
  template <typename F>
  int EndCode(F f) {
    try {
      f();
    } catch (const ProgramHalt& h) {
      return h.code;
    }
    return -1;
  }

  TTempFolder dir;
  TTempFolder keys;                   // the key store
  std::vector<std::string> log;       // UTF-8
  std::vector<std::string> warnings;  // UTF-8, mark-up removed
  std::string screen;                 // the plain start screen
};

}  // namespace orb::shell::test
