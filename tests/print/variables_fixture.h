// The fixture of the variables tests: a private working folder with the
// record engine started, both variables files open, the message hooks
// recording, and the dBASE exchange dialog answered by the test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/tool_run.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/dbf_settings.h"
#include "print/core/variables_file.h"
#include "recfile/engine_status.h"
#include "recfile/record_file.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/document_services.h"

namespace orb::print::testing {

inline std::string Kam(std::string_view utf8) { return Utf8ToKamenicky(utf8); }

// A normalised record.
inline TVariableRecord Var(std::string_view key, uint8_t type, std::string_view popis, std::string_view hodnota,
                           int32_t width = 0) {
  // The strings are stored as given, so Czech letters must already be in Kamenicky, through Kam or
  // a _kam literal.
  TVariableRecord r = MakeVariableRecord(key);
  r.TYP = type;
  r.POPIS = popis;
  r.HODNOTA = hodnota;
  SetVariableWidth(r, width);
  // Runs last, so that it works on the type, texts and width set above.
  NormaliseVariableRecord(r);
  return r;
}

// SetUp resets the shared global state, installs the hooks and only then opens the variables
// files; TearDown closes the files before it stops the engine and clears the rest. The hooks that
// record write into this object, so they must not outlive it.
class VariablesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT leaves SetUp at once and the test body is skipped, but TearDown still runs
    // and must cope with a half-made setup.
    ASSERT_TRUE(dir.ok());
    SetHaltThrows(true);
    ResetProgramHooks();
    recfile::ResetEngineState();
    recfile::ResetRecordLayer();
    ASSERT_GE(recfile::EngineInit(0, 16), 8);
    shell::ResetNaming();
    exchange::InitDbfExchange();
    exchange::ResetDbfSettings();
    exchange::ResetDbfCodePageState();
    // Follows the code page reset, so the reset cannot replace this choice.
    exchange::ExchangeCodePage() = common::cpKamenicky;
    common::IniProgramDirectoryHook.Set([this] { return dir.path(); });
    shell::SetProgramDirectoryOverride(dir.path());
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
    ReportHook.Set([](std::string_view) {});
    common::SmallDialogSources().reportFileError.Set([this](std::string_view d, std::string_view p, int e) {
      // The path and the error code share the second string: path "A.DBF" with error 2 is kept as
      // "A.DBF 2".
      fileErrors.emplace_back(std::string(d), std::string(p) + " " + std::to_string(e));
      return true;
    });
    exchange::DbfExchangeDialogHook.Set([](exchange::TDbfExchangeSettings& s) {
      // Only an import gets its mode set; an export keeps the settings it came with.
      if (!s.isExport) s.importMode = exchange::imUpdate;
      return true;
    });
    ResetVariablesFiles();
    ASSERT_TRUE(OpenVariablesFiles());
  }
  void TearDown() override {
    ResetVariablesFiles();
    // The engine may not be running here, for example when SetUp stopped early.
    if (recfile::EngineStarted()) recfile::EngineDone();
    recfile::ResetEngineState();
    recfile::ResetRecordLayer();
    exchange::InitDbfExchange();
    exchange::ResetDbfSettings();
    exchange::ResetDbfCodePageState();
    common::IniProgramDirectoryHook.Reset();
    common::SmallDialogSources().reportFileError.Reset();
    shell::SetProgramDirectoryOverride("");
    shell::ResetNaming();
    ResetProgramHooks();
    SetHaltThrows(false);
  }

  recfile::TRecordFile* User() { return VariablesFiles().UserVariablesFile; }
  recfile::TRecordFile* Distribution() { return VariablesFiles().DistributionVariablesFile; }
  // The recorded warnings stay in Kamenicky and are converted here; with none recorded the result
  // is empty.
  std::string LastWarning() const { return warnings.empty() ? std::string() : KamenickyToUtf8(warnings.back()); }
  // The exchange window answers with this folder and file.
  void DbfDialogAnswers(const std::string& folder, const std::string& file) {
    // Replaces the answer set in SetUp, so importMode is then left as the caller had it. Both
    // strings are captured by copy because the dialog runs after this call returns.
    exchange::DbfExchangeDialogHook.Set([folder, file](exchange::TDbfExchangeSettings& s) {
      s.folder = folder;
      s.fileName = file;
      return true;
    });
  }

  orb::testing::TTempDir dir;
  std::vector<std::string> warnings;
  std::vector<std::pair<std::string, std::string>> fileErrors;
};

}  // namespace orb::print::testing
