// Set-up of the linking-file tests: a working folder of its own with the
// record engine started, the period 03-24, account sets of a small chart
// (revenues 6, costs 5, natural 799999, saldokonto 311 and 321, sales
// analysis 60, overheads and work in progress 50), the month type 1 and the
// warnings collected; everything back to load time afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "recfile/marks.h"
#include "ui/entry/progress.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "ledger/core/link_sort_key.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "records/shell/program_log.h"
#include "records/shell/shell_util.h"
#include "common/amounts.h"
#include "common/periods.h"
#include "common/group_totals.h"

namespace orb::ledger::test {

// The bytes of a file named as the program names it (back slashes taken as
// the folder separator).
inline std::string FileBytesAt(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void Set(char* field, size_t width, std::string_view text) {
  std::memset(field, ' ', width);
  std::memcpy(field, text.data(), std::min(width, text.size()));
}
template <size_t N>
inline void Set(char (&field)[N], std::string_view text) {
  Set(field, N, text);
}
template <size_t N>
inline std::string Get(const char (&field)[N]) {
  return std::string(field, N);
}
// A cleared record with an account pair and a debit amount.
inline TLinkRecord Posting(std::string_view account, std::string_view counter, double md) {
  TLinkRecord r;
  ClearLinkRecord(r);
  Set(r.SUAU_R, account);
  Set(r.SUAU_S, counter);
  Set(r.TYP, "NM+");
  r.MD = md;
  r.DATUM = 45000;
  r.OBDOBI = uint16_t(common::PeriodNumber("03-24"));
  return r;
}

class TLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetProgramHooks();
    // The runs' progress in its window, as the screen's start-up stores it
    // (Esc there stops a run).
    ui::InstallProgressHooks();
    shell::ResetNaming();
    shell::ResetInstallationState();
    shell::ResetGlobalSettings();
    common::ResetAmountSettings();
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(0, 64), 8);
    recfile::ResetRecordLayer();
    recfile::ResetOpenCloseHooks();
    shell::SetProgramDirectoryOverride(dir.path());
    shell::ProgramLogNameHook.Set([this] { return dir / "PROGRAM.LOG"; });  // not in the current folder
    SetPeriod("03-24");
    ResetLinkFiles();
    common::ResetStringCache();
    const char* sets[][2] = {{"5", "799999"},         {"9", "6?????"},  {"11", "5?????"},
                             {"13", "311???,321???"}, {"18", "60????"}, {"22", "50????"}};
    common::StringCacheState.loading = true;
    for (auto& s : sets) common::StoreCachedString(std::stoi(s[0]), s[1]);
    common::StringCacheState.loading = false;
    common::StringCacheState.loaded = true;
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
  }
  void TearDown() override {
    CloseLinkFile(file);
    ResetLinkFiles();
    common::ResetStringCache();
    if (recfile::EngineStarted()) recfile::EngineDone();
    recfile::ResetEngineState();
    recfile::ResetRecordLayer();
    shell::SetProgramDirectoryOverride("");
    shell::ProgramLogNameHook.Reset();
    shell::ResetNaming();
    shell::ResetInstallationState();
    shell::ResetGlobalSettings();
    common::PeriodSettings.ucetniObdobi = "00-00";
    ResetProgramHooks();
    recfile::ResetSelectionState();  // and the station's work folder, when empty
  }
  static void SetPeriod(const std::string& p) {
    common::PeriodSettings.ucetniObdobi = p;
    shell::Naming().UcetniObdobi = p;
  }
  // The keys of index 1 in index order, with their record numbers.
  std::vector<std::pair<std::string, int32_t>> IndexEntries() {
    std::vector<std::pair<std::string, int32_t>> out;
    std::string key;
    int32_t n = 0;
    if (!recfile::ClearKeyPosition(file, 1)) {
      recfile::ResetEngineStatus();
      return out;
    }
    while (recfile::NextKeyEntry(file, key, n, 1)) out.emplace_back(key, n);
    recfile::ResetEngineStatus();
    return out;
  }

  shell::test::TTempFolder dir;
  recfile::PRecordFile file = nullptr;
  std::vector<std::string> warnings;
};

}  // namespace orb::ledger::test
