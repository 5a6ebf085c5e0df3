// Shared set-up of the service tools' tests: the headless 80 x 25 screen
// with the pick lists' and menus' keys, a working folder of its own that is
// also the current folder, the period 03-24, halts that throw, and the
// message boxes collected as plain text.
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
#include "platform/file.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "ui/entry/entry_fixture.h"
#include "platform/keys.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_menu.h"

namespace orb::service::test {

namespace fs = std::filesystem;
using namespace orb::platform;

class ServiceTest : public ui::testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    SetHaltThrows(true);
    ui::InitColorSchemes();
    ui::ResetKeyTables();
    ui::BindPickListKeys();
    ui::BindMenuKeys();
    ui::BindEntryScreenKeys();
    shell::ResetStartOptions();
    shell::ResetNaming();
    shell::ResetInstallationState();
    char tmpl[] = "/tmp/orb_service_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    saved = fs::current_path();
    fs::current_path(dir);
    shell::SetProgramDirectoryOverride(dir.string());
    shell::FillInstallationDefaults(shell::InstallationRecord());
    shell::Naming().UcetniObdobi = "03-24";
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
  }
  void TearDown() override {
    fs::current_path(saved);
    shell::SetProgramDirectoryOverride("");
    shell::ResetInstallationState();
    shell::ResetStartOptions();
    shell::ResetNaming();
    ResetProgramHooks();
    ui::ResetKeyTables();
    std::error_code ec;
    fs::remove_all(dir, ec);
    EntryTest::TearDown();
  }
  // The bytes of a file named the program's way.
  static std::string Bytes(const std::string& dosName) {
    std::ifstream in(platform::NativeFileName(dosName), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  // A shell script that appends its arguments as one line to the file
  // "ran" of the working folder.
  fs::path Script(const std::string& name) const {
    const fs::path p = dir / name;
    Write(p, "#!/bin/sh\necho \"$*\" >> \"" + (dir / "ran").string() + "\"\n");
    fs::permissions(p, fs::perms::owner_all);
    return p;
  }
  std::string Ran() const {
    std::ifstream in(dir / "ran");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The screen text of a whole row.
  std::string ScreenRow(int row) { return Row(row, 1, 80); }
  bool ScreenHas(const std::string& utf8) {
    for (int r = 1; r <= 25; ++r)
      if (ScreenRow(r).find(utf8) != std::string::npos) return true;
    return false;
  }

  fs::path dir, saved;
  std::vector<std::string> warnings, reports;  // plain UTF-8 texts
};

}  // namespace orb::service::test
