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

#include "recfile/marks.h"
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
#include <cstring>

#include "closing/core/document_transfer.h"
#include "closing/core/period_closing.h"
#include "common/number_text.h"
#include "ledger/core/link_files.h"
#include "print/core/report_output.h"
#include "recfile/rebuild.h"
#include "common/periods.h"
#include "recfile/record_ops.h"
#include "records/smallassets/small_asset_movements.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_movements.h"
#include "smallassets/core/small_asset_period.h"
#include "smallassets/core/small_asset_posting_rules.h"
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
    recfile::ResetSelectionState();  // and the station's work folder, when empty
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

// The tables of the movement documents open in the period 03-24, and the
// records a test stores through them.
class SmallAssetDocumentsTest : public SmallAssetTablesTest {
 protected:
  void SetUp() override {
    SmallAssetTablesTest::SetUp();
    SmallAssetsConfigCheck();
    SmallAssetConfig().Period = common::PeriodNumber("03-24");
    ASSERT_TRUE(OpenSmallAssetCards(true, false, false));
    OpenSmallAssetMovementKinds();
    OpenSmallAssetMovements();
    OpenSmallAssetPostingRules();
  }
  void TearDown() override {
    CloseDocumentTables();
    SmallAssetTablesTest::TearDown();
  }
  static void CloseDocumentTables() {
    CloseSmallAssetPostingRules();
    CloseSmallAssetMovements();
    CloseSmallAssetMovementKinds();
    CloseSmallAssetCards();
  }

  // A movement kind; every field open to the document unless `access` says.
  static void AddKind(std::string_view code, uint8_t type, uint8_t access = faFull) {
    TSmallAssetMovementKind k{};
    k.Code = code;
    k.Name = "Druh " + std::string(code);
    k.Type = type;
    std::memset(k.Access, access, sizeof k.Access);
    NormaliseSmallAssetMovementKind(k);
    ASSERT_TRUE(recfile::AddRecordWithKeys(SmallAssetMovementKinds().File, reinterpret_cast<uint8_t*>(&k)));
  }
  static void AddRule(std::string_view dp, std::string_view from, std::string_view to, uint8_t order,
                      std::string_view md = "501000", uint8_t amount = paNone, std::string_view dal = "028000") {
    TSmallAssetPostingRule r{};
    NewSmallAssetPostingRuleDefaults(r);
    r.DP = dp;
    r.KindFrom = from;
    r.KindTo = to;
    r.Order = order;
    r.AccountMD = md;
    r.AccountDAL = dal;
    r.Amount = amount;
    NormaliseSmallAssetPostingRule(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(SmallAssetPostingRules().File, reinterpret_cast<uint8_t*>(&r)));
  }
  // A new document of the kind in the buffer.
  static TSmallAssetMovement& NewDocument(std::string_view dp, std::string_view inv, double quantity, double unit) {
    TSmallAssetMovement& m = SmallAssetMovements().Record;
    NewSmallAssetMovementDefaults(m);
    m.PODDRPO = dp;
    m.POTYPPOHYB = LoadSmallAssetMovementKind(dp);
    m.DMINVCIS = inv;
    m.DMNAZEV = "Židle"_kam;
    m.DMMNOZSTVI = quantity;
    m.DMJEDNCENA = unit;
    m.DMCELKCENA = quantity * unit;
    NormaliseSmallAssetMovement(m);
    return m;
  }
  // The document from the card of the inventory number (as the entry fills it).
  static TSmallAssetMovement& DocumentFromCard(std::string_view dp, std::string_view inv) {
    TSmallAssetMovement& m = NewDocument(dp, inv, 0, 0);
    TSmallAssetCard c = CardOf(inv);
    FillMovementFromCard(c, m);
    return m;
  }
  // Saves the buffer as new and stores it.
  static int32_t Store(TSmallAssetMovement& m) {
    EXPECT_TRUE(ApplyNewMovement(m));
    EXPECT_TRUE(recfile::AddRecordWithKeys(SmallAssetMovements().File, reinterpret_cast<uint8_t*>(&m)));
    int32_t number = 0;
    EXPECT_TRUE(recfile::FindKeyExact(SmallAssetMovements().File, m.PODOKLAD.str(), number, 1));
    return number;
  }
  static TSmallAssetCard CardOf(std::string_view inv) {
    TSmallAssetCard c{};
    c.DMINVCIS = common::RightAlignNumberOrZero(inv, 8);
    recfile::ResetEngineStatus();
    EXPECT_TRUE(recfile::ReadRecordByMainKey(SmallAssetCards().File, reinterpret_cast<uint8_t*>(&c))) << inv;
    recfile::ResetEngineStatus();
    return c;
  }
};

// The documents' tables with the period's linking-file folder, a fresh
// processing-error switch and the protocols the viewer would show kept.
class SmallAssetProcessingTest : public SmallAssetDocumentsTest {
 protected:
  void SetUp() override {
    SmallAssetDocumentsTest::SetUp();
    recfile::ViewReportHook.Set([this](std::string_view name) { shown.push_back(Bytes(std::string(name))); });
    closing::ResetProcessingRun();
  }
  void TearDown() override {
    ledger::CloseLinkFile(ledger::LinkFiles().File);
    ledger::ResetLinkFiles();
    recfile::ResetRebuildHooks();
    print::ResetReportOutput();
    SmallAssetDocumentsTest::TearDown();
  }
  // The tables closed, the period made current for the program and the
  // register, and its initial state saved from the (empty) card file.
  static void SaveInitialStateIn(std::string_view period) {
    CloseDocumentTables();
    closing::SetCurrentPeriod(period);
    SmallAssetConfig().Period = common::PeriodNumber(period);
    SmallAssetStateTable() = TSmallAssetStateTable::Live;
    ASSERT_TRUE(OpenSmallAssetCards(true, false, false));
    CloseSmallAssetCards();
    ASSERT_TRUE(EnsureSmallAssetInitialState());
  }
  std::vector<std::string> shown;  // the protocols' bytes
};

}  // namespace orb::smallassets::test
