// A unit for the postings and the period processing of the fixed assets:
// the period 01-25 with the asset data in it, the machines' tax group "001 "
// (straight line 20 / 40 / 33.3), the receipt kind "10" and the kinds the
// postings generate ("91", "92", "65"), a machine card of 100000 put into
// use on 2 January 2025, the posting rules of the receipt (type 8) and of
// the depreciation (kind "90", type 5), and the readers of cards,
// documents and linking files.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "asset_movement_helpers.h"
#include "asset_posting_records.h"
#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_state.h"
#include "assets_core_fixture.h"
#include "base/program_hooks.h"
#include "closing/core/period_closing.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "ledger/core/link_files.h"
#include "platform/file.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"

namespace orb::assets::test {

// Puts the asset module into a known unit for each test and gives it short steps to fill and read
// that unit. Cards, receipts and rules go in through the same record files the program uses, the
// code under test then runs on them, and the results are read back from the stored files. The open
// files and settings live in shared module state, so each helper opens what it needs and closes it
// before returning. Cards must be stored before a run, and a period must be set before its files
// are touched.
class AssetPostingFixture : public AssetsCoreTest {
 protected:
  void SetUp() override {
    AssetsCoreTest::SetUp();
    StartRecordEngine();
    // State left by an earlier test in the same process must go before the files of this unit are
    // opened.
    ResetAssetState();
    ledger::ResetLinkFiles();
    // Every question is answered with yes, so a run can't stop to wait for a user.
    QuestionHook.Set([](std::string_view) { return true; });
    common::SetWorkingDate(common::DMYToDate(31, 1, 2025));
    SetPeriod("01-25");
    AddTaxGroup();
    OpenAssetMovementKinds();
    AddMovementKind("10", mtReceipt);
    AddMovementKind("91", mtImprovementActivation);
    AddMovementKind("92", mtImprovementCancel);
    AddMovementKind("65", mtDisposal);
    CloseAssetMovementKinds();
  }
  void TearDown() override {
    CloseAssetMovements();
    // The files are closed while the engine still runs; EngineDone comes after them.
    CloseAssetState();
    ResetAssetState();
    // A test may hang a lambda here that refers to its own local variables, so the hook must not
    // outlive the test.
    recfile::ViewReportHook.Reset();
    recfile::EngineDone();
    AssetsCoreTest::TearDown();
  }

  // The period made current with the asset data standing in it.
  static void SetPeriod(std::string_view period) {
    // The period is switched first, so that the settings and configuration are then read for it.
    // Tests set their own thresholds and transfer date after this call.
    closing::SetCurrentPeriod(period);
    ReadAssetPeriodSettings();
    ReadAssetConfiguration();
    AssetUnitSettings().AssetPeriod = uint16_t(common::PeriodNumber(period));
    WriteAssetConfiguration();
  }
  static void AddTaxGroup() { EXPECT_TRUE(AddMachineTaxGroup()); }
  static TAssetCard MachineCard() {
    TAssetCard c{};
    // Clearing comes before the fields are filled and NormalizeAssetCard after, so the card has
    // the stored form of its texts.
    ClearAssetCard(c, false);
    // Eight characters wide, the same form StoredCard builds from "1" with RightAlignNumber;
    // otherwise the key wouldn't match.
    c.MAINVCIS = "       1";
    c.MANAZEV = "Soustruh";
    c.MASKP = "310000";
    c.MAOS = "1 ";
    c.MATYPDANO = 1;
    c.MACELKDCEN = 100000.0;
    c.MACELKUCEN = 100000.0;
    c.MADPORICEN = 100000.0;
    c.MAUPORICEN = 100000.0;
    c.MADZARAZEN = c.MADNAKUPU = common::DMYToDate(2, 1, 2025);
    c.MAOBDOBIOD = 202501;
    c.MAOBDOBIDO = kOpenEndPeriod;
    NormalizeAssetCard(c);
    return c;
  }
  static TAssetPostingRule Rule(std::string_view kind, std::string_view debit, std::string_view credit, uint8_t type) {
    return PostingRule(kind, debit, credit, type);
  }
  // Call it once per test: a second call adds the same kinds, ranges and order, which the file's
  // key refuses.
  static void AddRules() {
    OpenAssetPostingRules();
    // Type 8 posts the total accounting price, 100000 for MachineCard, and type 5 the month's tax
    // depreciation.
    for (const TAssetPostingRule& r : {Rule("10", "022000", "042000", 8), Rule("90", "551000", "082000", 5)})
      EXPECT_TRUE(recfile::AddRecordWithKeys(AssetPostingRuleFile(), reinterpret_cast<const uint8_t*>(&r)));
    CloseAssetPostingRules();
  }
  static void PutCard(const TAssetCard& card) {
    // ASSERT_TRUE needs a void function, and a failure leaves only this helper while the calling
    // test goes on.
    ASSERT_TRUE(OpenAssetState(0, true, 0));
    EXPECT_TRUE(recfile::AddRecordWithKeys(AssetState().File, reinterpret_cast<const uint8_t*>(&card)));
    CloseAssetState();
  }
  // The card of the inventory number in the named state table.
  static TAssetCard StoredCard(std::string_view inventory, const std::string& table = "") {
    // A file variable of its own leaves AssetState alone, so the table of another period can be
    // read too; without a name it is the current one.
    recfile::PRecordFile f = nullptr;
    SetUpAssetCardFile(f, table.empty() ? AssetStateFileName() : table);
    TAssetCard c{};
    // The buffer carries the key into the search and receives the whole card from it.
    c.MAINVCIS = common::RightAlignNumber(inventory, 8);
    EXPECT_TRUE(recfile::OpenRecordFile(f)) << table;
    EXPECT_TRUE(recfile::ReadRecordByMainKey(f, reinterpret_cast<uint8_t*>(&c))) << inventory;
    recfile::ResetEngineStatus();
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
    return c;
  }
  // A receipt of the card saved as the entry saves it.
  static void SaveReceipt(const TAssetCard& card, std::string_view number) {
    ASSERT_TRUE(OpenAssetState(0, true, 0));
    OpenAssetMovements();
    OpenAssetMovementKinds();
    AssetMovements().Quiet = true;
    // The document is added to the file only after SaveMovementDocument, so the stored bytes are
    // those it leaves in Current.
    AssetMovements().Current = MovementDocument("10", number, card);
    EXPECT_TRUE(SaveMovementDocument(false));
    EXPECT_TRUE(
        recfile::AddRecordWithKeys(AssetMovements().File, reinterpret_cast<const uint8_t*>(&AssetMovements().Current)));
    CloseAssetMovementKinds();
    CloseAssetMovements();
    CloseAssetState();
  }
  // The improvements and the successor disposals of the current period.
  static void RunSettle() {
    ASSERT_TRUE(OpenAssetState(0, false, 0));
    OpenAssetMovements();
    OpenAssetMovementKinds();
    // Improvements are settled first, so the disposals start from cards whose prices already
    // include an activated improvement.
    SettleTechnicalImprovements();
    GenerateSuccessorDisposals();
    CloseAssetMovementKinds();
    CloseAssetMovements();
    CloseAssetState();
  }
  static std::vector<TAssetMovement> Documents() {
    OpenAssetMovements();
    std::vector<TAssetMovement> all;
    recfile::TRecordFile* f = AssetMovements().File;
    // Records are read by number, not by key, so the documents come in file order. Numbering
    // starts at 1: a file size of 3 gives at most two documents.
    for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
      TAssetMovement m{};
      // The pointer test looks at the bytes just read, so it must follow a successful read.
      if (recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&m), n) && !recfile::IsPointerSet(&m)) all.push_back(m);
    }
    recfile::ResetEngineStatus();
    CloseAssetMovements();
    return all;
  }
  static std::vector<TAssetMovement> DocumentsOfKind(std::string_view kind) {
    std::vector<TAssetMovement> found;
    // The kind is compared two characters wide, and the period isn't looked at, so documents of
    // earlier runs count too.
    for (const TAssetMovement& m : Documents())
      if (m.Kind.view() == common::RightAlignNumber(kind, 2)) found.push_back(m);
    return found;
  }
  // The file must be open already, and it stays open; closing it is up to the caller.
  static std::vector<ledger::TLinkRecord> LinkRecords(recfile::TRecordFile* f) {
    std::vector<ledger::TLinkRecord> all;
    for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
      ledger::TLinkRecord r{};
      if (recfile::ReadRecordAt(f, ledger::LinkBytes(r), n) && !recfile::IsPointerSet(&r)) all.push_back(r);
    }
    recfile::ResetEngineStatus();
    return all;
  }
  // The records of the current period's asset linking file.
  static std::vector<ledger::TLinkRecord> AssetLinkRecords() {
    recfile::PRecordFile f = nullptr;
    // A linking file that can't be opened gives an empty list, and the engine status is cleared
    // for the calls that follow.
    if (!ledger::OpenLinkFile(f, ledger::lfFixedAssets)) {
      recfile::ResetEngineStatus();
      return {};
    }
    std::vector<ledger::TLinkRecord> all = LinkRecords(f);
    ledger::CloseLinkFile(f);
    return all;
  }
  static std::string ReadFile(std::string_view dosName) {
    // Binary mode keeps line ends and national characters as they were written. A file that can't
    // be opened reads as an empty string.
    std::ifstream in(platform::NativeFileName(dosName), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static bool Exists(const std::string& dosName) { return shell::FileExists(dosName); }
};

}  // namespace orb::assets::test
