// A fresh working folder for the small-asset module's files: the program
// folder and the current directory point at it, the current period is
// 03-24, halts throw, and warnings and reports are collected as plain text.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/dates.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_tables.h"

namespace orb::smallassets::test {

namespace fs = std::filesystem;

class SmallAssetsCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetProgramHooks();
    shell::ResetStartOptions();
    shell::ResetNaming();
    shell::ResetInstallationState();
    char tmpl[] = "/tmp/orb_dkp_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    saved = fs::current_path();
    fs::current_path(dir);
    shell::SetProgramDirectoryOverride(dir);
    shell::Naming().UcetniObdobi = "03-24";
    savedDate = common::WorkingDate();
    common::SetWorkingDate(common::DMYToDate(20, 3, 2024));
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
    ResetSmallAssetConfig();
  }
  void TearDown() override {
    ResetSmallAssetConfig();
    common::SetWorkingDate(savedDate);
    fs::current_path(saved);
    shell::SetProgramDirectoryOverride("");
    shell::ResetInstallationState();
    shell::ResetStartOptions();
    shell::ResetNaming();
    ResetProgramHooks();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

 public:
  static std::string Bytes(const std::string& dosName) {
    std::ifstream in(platform::NativeFileName(dosName), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void Write(const std::string& dosName, const std::string& bytes) {
    fs::create_directories(fs::path(platform::NativeFileName(dosName)).parent_path());
    std::ofstream out(platform::NativeFileName(dosName), std::ios::binary);
    out << bytes;
  }

 protected:
  std::string dir;
  fs::path saved;
  common::TDayNumber savedDate = 0;
  std::vector<std::string> warnings, reports;
};

// The record engine started afresh; the small-asset tables closed at the end.
class SmallAssetTablesTest : public SmallAssetsCoreTest {
 protected:
  void SetUp() override {
    SmallAssetsCoreTest::SetUp();
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(0, 64), 8);
    recfile::ResetRecordLayer();
    recfile::ResetOpenCloseHooks();
  }
  void TearDown() override {
    CloseSmallAssetCards();
    CloseSmallAssetMovementKinds();
    CloseLocation3();
    recfile::EngineDone();
    SmallAssetsCoreTest::TearDown();
  }
};

}  // namespace orb::smallassets::test
