// A unit of one period with the three stock files open (stock items,
// movement headers and lines) and a card added to them.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "recfile/marks.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/number_text.h"
#include "records/shell/command_line.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/shell/program_log.h"
#include "records/stock/item_numbers.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "stock/core/movement_documents.h"
#include "stock/core/movement_engine.h"
#include "stock/core/movement_services.h"
#include "stock/core/posting_rules.h"

namespace orb::stock::test {

// The stock settings of a unit with item numbers of up to `digits` digits
// (completed on the right with "0", quantities with three places), and the
// stock files' variables cleared.
inline void SetUpStockUnitSettings(size_t digits) {
  shell::TInstallationRecord& r = shell::InstallationRecord();
  r.MaskaSklPol = std::string(digits, '9');
  r.DoplnitZPrava = 1;
  r.StockItemFillChar = '0';
  r.PocetMistMnozstvi = 3;
  ApplyStockItemNumberMask(r);
  ResetStockItemFile();
  ResetMovementFiles();
}

// The register's stock series as the screens keep it, for a scope: the
// last stock document and evidence numbers, read and written back through
// StockSeriesAccess().
struct TStockSeriesScope {
  std::string first, second;
  explicit TStockSeriesScope(std::string last = "0") : first(std::move(last)), second("0") {
    StockSeriesAccess().Read.Set([this](std::string& a, std::string& b) {
      a = first;
      b = second;
      return true;
    });
    StockSeriesAccess().Write.Set([this](std::string_view a, std::string_view b, const TStockDocumentWork*) {
      first = common::TrimText(a);
      second = common::TrimText(b);
      return true;
    });
  }
  ~TStockSeriesScope() {
    StockSeriesAccess().Read.Reset();
    StockSeriesAccess().Write.Reset();
  }
  TStockSeriesScope(const TStockSeriesScope&) = delete;
  TStockSeriesScope& operator=(const TStockSeriesScope&) = delete;
};

// The unit's stock posting rules opened with, for each kind given, a rule
// that posts the value of every material group and performance onto
// 504000 / 132000; and the rules emptied again.
inline void AddPostingRules(std::initializer_list<std::string_view> kinds) {
  OpenStockPostingRules();
  for (std::string_view kind : kinds) {
    TStockPostingRule r{};
    r.CISDRPOH = kind;
    r.CISMASKUOD = "0";
    r.CISMASKUDO = "99";
    r.CISVYKONOD = "0";
    r.CISVYKONDO = "9999";
    r.SUAUMD = "504000";
    r.SUAUDAL = "132000";
    r.TYP = 1;
    r.PORADI = 1;
    NormalizeStockPostingRule(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(StockPostingRules().File, reinterpret_cast<uint8_t*>(&r)));
  }
}
inline void ClearPostingRules() {
  recfile::TRecordFile* f = StockPostingRules().File;
  TStockPostingRule r{};
  int32_t n = 0;
  std::string key;
  recfile::ClearKeyPosition(f, 1);
  while (recfile::NextKeyEntry(f, key, n, 1) && recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&r), n)) {
    ASSERT_TRUE(recfile::DeleteRecordWithKeys(f, reinterpret_cast<uint8_t*>(&r), n));
    recfile::ClearKeyPosition(f, 1);
  }
  recfile::ResetEngineStatus();
}

class TStockFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetProgramHooks();
    shell::ResetStartOptions();
    shell::ResetNaming();
    shell::ResetInstallationState();
    shell::ResetGlobalSettings();
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(NetworkKind(), 64), 8);
    recfile::ResetRecordLayer();
    recfile::RecordLayer.NetworkKind = NetworkKind();
    recfile::ResetOpenCloseHooks();
    char tmpl[] = "/tmp/orb_stock_moves_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    shell::SetProgramDirectoryOverride(dir);
    shell::ProgramLogNameHook.Set([this] { return dir + "/PROGRAM.LOG"; });  // not in the current folder
    shell::Naming().UcetniObdobi = "03-24";
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    ReportHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    ProgramLogHook.Set([this](std::string_view t) { log.push_back(KamenickyToUtf8(t)); });
    SetUpStockUnitSettings(15);
    OpenFiles();
  }
  void TearDown() override {
    CloseStockPostingRules();
    CloseFiles();
    shell::SetProgramDirectoryOverride("");
    shell::ProgramLogNameHook.Reset();
    shell::ResetInstallationState();
    shell::ResetStartOptions();
    ResetProgramHooks();
    if (recfile::EngineStarted()) recfile::EngineDone();
    recfile::ResetEngineState();
    recfile::ResetSelectionState();  // and the station's work folder, when empty
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  virtual uint8_t NetworkKind() const { return 0; }

  static void OpenFiles() {
    OpenStockItemFile();
    OpenMovementHeaders();
    OpenMovementLines();
  }
  static void CloseFiles() {
    CloseMovementLines();
    CloseMovementHeaders();
    CloseStockItemFile();
  }
  static recfile::TRecordFile* Items() { return StockItems().File; }
  static recfile::TRecordFile* Lines() { return MovementLines().File; }

  // A card of store 1, item A1.
  void AddCard(double quantity = 0, double value = 0) {
    TStockItem r{};
    r.SKLAD = "1";
    r.SKLPOL = "A1";
    r.NAZEVPOL = "Hrebiky";
    r.AKTUMNOZS = quantity;
    r.AKTUHODNOT = value;
    if (quantity != 0) r.AKTUCENA = value / quantity;
    NormalizeStockItemRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&r)));
  }
  static TStockItem Card(std::string_view item = "A1") {
    TStockItem r{};
    r.SKLAD = "1";
    r.SKLPOL = item;
    NormalizeStockItemRecord(r);
    int32_t n = 0;
    EXPECT_TRUE(recfile::ReadRecordByMainKeyRef(Items(), reinterpret_cast<uint8_t*>(&r), n));
    return r;
  }
  // The stored card of store 1 and the item rewritten as `change` leaves it.
  template <typename F>
  static void ChangeCard(std::string_view item, F change) {
    TStockItem card = Card(item);
    TStockItem changed = card;
    change(changed);
    int32_t n = 0;
    ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(Items(), reinterpret_cast<uint8_t*>(&card), n));
    ASSERT_TRUE(
        recfile::UpdateRecord(Items(), reinterpret_cast<uint8_t*>(&card), reinterpret_cast<uint8_t*>(&changed), n));
  }
  // A line of document `document`, line 1, of the card.
  static TStockMovementLine Line(int document, uint8_t type, double quantity, double value) {
    TStockMovementLine l{};
    l.CISVETY = AppendTwoDigitNumber(common::RightAlignNumber(std::to_string(document), 6), 1);
    l.DOKLAD = std::to_string(document);
    l.TYPPOHYBU = type;
    l.CISDRPOH = type == 1 ? "10" : "50";
    l.SKLAD = "1";
    l.SKLPOL = "A1";
    l.MNOZS = quantity;
    l.HODNOTA = value;
    l.DATPOHYB = 157000 + document;
    NormalizeMovementLine(l);
    return l;
  }
  // A document of one line of the card A1 in the kind, its header added
  // and its line stored through the engine.
  static void StoreOneLineDocument(int number, std::string_view kind, uint8_t type, double quantity, double value,
                                   double side = 0, double sale = 0, std::string_view ico = {}) {
    TStockMovementHeader h{};
    h.DOKLAD = std::to_string(number);
    h.OBDOBI = "03-24";
    h.CISDRPOH = kind;
    h.TYPPOHYBU = type;
    h.POCETPOLOZ = 1;
    NormalizeMovementHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h)));
    TStockMovementLine l = Line(number, type, quantity, value);
    l.CISDRPOH = kind;
    l.VEDLNAKL = side;
    l.REALIZCENA = sale;
    if (!ico.empty()) l.ICO = ico;
    NormalizeMovementLine(l);
    double q = 0;
    ASSERT_TRUE(StoreMovementLine(l, false, q)) << number;
  }
  // The stored lines of the card in update order (key 2), with their record
  // numbers.
  static std::vector<std::pair<int32_t, TStockMovementLine>> History() {
    std::vector<std::pair<int32_t, TStockMovementLine>> lines;
    std::string key;
    int32_t n = 0;
    recfile::ClearKeyPosition(Lines(), 2);
    while (recfile::NextKeyEntry(Lines(), key, n, 2)) {
      TStockMovementLine l{};
      EXPECT_TRUE(recfile::ReadRecordAt(Lines(), reinterpret_cast<uint8_t*>(&l), n));
      lines.emplace_back(n, l);
    }
    recfile::ResetEngineStatus();
    return lines;
  }

  std::string dir;
  std::vector<std::string> warnings, log;
};

}  // namespace orb::stock::test
