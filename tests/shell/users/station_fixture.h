// Shared set-up of the users and station tests: a working folder of its
// own, the record engine started, a manual clock, the message boxes and log
// lines collected (UTF-8), and every state of the units back to load time.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/clock.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "recfile/record_file.h"
#include "shell/users/access_rights.h"
#include "shell/users/admin_password.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "records/shell/program_log.h"
#include "shell/users/records_in_use.h"
#include "shell/users/station_file.h"
#include "shell/users/users.h"
#include "records/shell/shell_util.h"
#include "common/number_text.h"

namespace orb::shell::test {

class TUsersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetProgramHooks();
    ResetStartOptions();
    ResetNaming();
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(0, 64), 8);
    recfile::ResetRecordLayer();
    recfile::ResetOpenCloseHooks();
    ResetUsers();
    ResetRightsTable();
    ResetAdminPasswordSettings();
    AdminPasswordSettings().HashCost = 1;  // quick hashes in tests
    ResetStationFile();
    SetProgramDirectoryOverride(dir.path());
    platform::SetClock(&clock);
    ProgramLogHook.Set([this](std::string_view t) { log.push_back(KamenickyToUtf8(t)); });
    ProgramLogNameHook.Set([this] { return dir.path() + "/PROGRAM.LOG"; });  // not in the current folder
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
  }
  void TearDown() override {
    if (HasFailure()) {
      for (const auto& l : log) std::fprintf(stderr, "log: %s\n", l.c_str());
      for (const auto& w : warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
    }
    CloseAccessFile();
    CloseStationFile();
    ResetStationFile();
    ResetUsers();
    if (recfile::EngineStarted()) recfile::EngineDone();
    recfile::ResetEngineState();
    recfile::ResetRecordLayer();
    platform::SetClock(nullptr);
    SetProgramDirectoryOverride("");
    ProgramLogNameHook.Reset();
    ResetProgramHooks();
  }
  template <typename F>
  int EndCode(F f) {
    try {
      f();
    } catch (const ProgramHalt& h) {
      return h.code;
    }
    return -1;
  }
  // A user record as the editor stores it, and users added to the file.
  static TAccessUser User(std::string_view code, std::string_view name) {
    TAccessUser u{};
    u.Code = code;
    u.Name = name;
    u.Version = kAccessUserVersion;
    NormaliseAccessUser(u);
    return u;
  }
  void AddUsers(std::initializer_list<TAccessUser> users) {
    OpenAccessFile();
    for (const TAccessUser& u : users)
      ASSERT_TRUE(recfile::AddRecordWithKeys(AccessFileState().AccessFile, reinterpret_cast<const uint8_t*>(&u)));
    CloseAccessFile();
  }
  bool LogHas(const std::string& utf8) const {
    for (const auto& l : log)
      if (l.find(utf8) != std::string::npos) return true;
    return false;
  }
  TTempFolder dir;
  platform::TManualClock clock;
  std::vector<std::string> log, warnings, reports;  // UTF-8
};

}  // namespace orb::shell::test
