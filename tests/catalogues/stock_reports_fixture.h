// Set-up of the stock catalogue tests: the report run of the catalogue
// tests with the stock items, the movement files, the suppliers and the
// code lists the columns name (warehouses, material groups, units, the
// chart of accounts) open in the test folder; item numbers of 15 digits, two
// quantity decimals, the margin on the cost.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/kamenicky.h"
#include "catalogues/catalogues_fixture.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/units.h"
#include "codelists/core/warehouses.h"
#include "common/amounts.h"
#include "partners/core/suppliers.h"
#include "print/core/report_gen.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"

namespace orb::catalogues::testing {

class TStockReportsTest : public TReportRunTest {
 protected:
  void SetUp() override {
    TReportRunTest::SetUp();
    shell::ResetNaming();
    shell::Naming().UcetniObdobi = "03-24";
    // The page frame SESTAVA.F01 lies in the test's folder.
    shell::Naming().Folders.InsPathFrm = dir.path();
    shell::TInstallationRecord& r = shell::InstallationRecord();
    r.MaskaSklPol = std::string(15, '9');
    r.DoplnitZPrava = 1;
    r.StockItemFillChar = ' ';
    r.PocetMistMnozstvi = 2;
    stock::ApplyStockItemNumberMask(r);
    common::AmountSettings.insTypMarze = 1;
    stock::ResetStockItemFile();
    stock::ResetMovementFiles();
    stock::OpenStockItemFile();
    stock::OpenMovementHeaders();
    stock::OpenMovementLines();
    codelists::OpenWarehouses();
    codelists::OpenMaterialGroups();
    codelists::OpenUnitList();
    codelists::OpenChartOfAccounts();
    ASSERT_TRUE(partners::OpenSupplierFile());
  }
  void TearDown() override {
    partners::CloseSupplierFile();
    codelists::CloseChartOfAccounts();
    codelists::CloseUnitList();
    codelists::CloseMaterialGroups();
    codelists::CloseWarehouses();
    stock::CloseMovementLines();
    stock::CloseMovementHeaders();
    stock::CloseStockItemFile();
    common::ResetAmountSettings();
    shell::ResetInstallationState();
    shell::ResetNaming();
    TReportRunTest::TearDown();
  }

  template <class R>
  static void Add(recfile::TRecordFile* file, const R& record) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(file, reinterpret_cast<const uint8_t*>(&record)));
    recfile::ResetEngineStatus();
  }
  static void AddWarehouse(std::string_view number, std::string_view name, std::string_view centre) {
    codelists::TWarehouseRecord w{};
    w.CisSklad = number;
    w.NazSklad = name;
    w.CisStred = centre;
    codelists::NormalizeWarehouseRecord(w);
    Add(codelists::WarehouseList().File, w);
  }
  static void AddMaterialGroup(std::string_view number, std::string_view name, std::string_view account) {
    codelists::TMaterialGroupRecord g{};
    g.CisMaSku = number;
    g.NazMaSku = name;
    g.SuAu = account;
    codelists::NormalizeMaterialGroupRecord(g);
    Add(codelists::MaterialGroupList().File, g);
  }
  // The report's body in the list file `stem` of the list folder after the
  // stock list's launch, whose definition list runs the definition once and
  // is then left.
  std::vector<std::string> LaunchedBody(std::string_view stem, const print::TReportDefinition& d,
                                        const std::function<void()>& launch) {
    std::filesystem::create_directories(dir.path() + "/LST");
    int shown = 0;
    print::ReportGenHooks().DefinitionList.Set([&](std::string_view) {
      print::ReportGen().CurrentDefinition = d;
      return shown++ == 0;
    });
    launch();
    EXPECT_EQ(shown, 2);
    const std::string text =
        orb::testing::ReadWholeFile(dir.path() + "/LST/" + std::string(stem) + shell::GetPeriodListExt());
    std::vector<std::string> lines;
    size_t from = text.find("\r\n", text.find("\r\n") + 2) + 2;
    for (size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
      if (text.compare(from, end - from, "PATA") == 0) break;
      lines.push_back(text.substr(from, end - from));
    }
    return lines;
  }
  static void AddItem(stock::TStockItem item) {
    stock::NormalizeStockItemRecord(item);
    Add(stock::StockItems().File, item);
  }
};

}  // namespace orb::catalogues::testing
