// A fresh working folder for the asset module's files: the program folder
// and the current directory point at it, the current period is 03-24, halts
// throw, and warnings and reports are collected as plain text.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_config.h"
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

namespace orb::assets::test {

namespace fs = std::filesystem;

class AssetsCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetProgramHooks();
    shell::ResetStartOptions();
    shell::ResetNaming();
    shell::ResetInstallationState();
    char tmpl[] = "/tmp/orb_assets_XXXXXX";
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
    ResetAssetConfiguration();
  }
  void TearDown() override {
    ResetAssetConfiguration();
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
  // The bytes of a file named the program's way.
  static std::string Bytes(const std::string& dosName) {
    std::ifstream in(platform::NativeFileName(dosName), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void Write(const std::string& nativePath, const std::string& bytes) {
    std::ofstream out(nativePath, std::ios::binary);
    out << bytes;
  }
  std::string dir;
  fs::path saved;
  common::TDayNumber savedDate = 0;
  std::vector<std::string> warnings, reports;
};

// The record engine started afresh for a test that opens tables.
inline void StartRecordEngine() {
  recfile::ResetEngineState();
  ASSERT_GE(recfile::EngineInit(0, 64), 8);
  recfile::ResetRecordLayer();
  recfile::ResetOpenCloseHooks();
}

// The fixture of the tests over the asset lists: the engine started, the
// period settings read; every list closed at the end.
class AssetTablesTest : public AssetsCoreTest {
 protected:
  void SetUp() override {
    AssetsCoreTest::SetUp();
    StartRecordEngine();
    ReadAssetPeriodSettings();
  }
  void TearDown() override {
    for (int i = 0; i < int(TAssetListId::Count); ++i) CloseAssetList(TAssetListId(i));
    recfile::EngineDone();
    AssetsCoreTest::TearDown();
  }
};

}  // namespace orb::assets::test
