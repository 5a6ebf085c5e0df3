// The stock reports' test unit: the stock files of the period 02-25 with a
// five-digit item mask, a warehouse, two material groups and a unit, the
// report output with its page-header texts fixed, the viewer collecting the
// names it is given; cards and one-line documents added through the
// movement engine, and the lines of a finished report.
#pragma once
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/progress.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/units.h"
#include "codelists/core/warehouses.h"
#include "common/dates.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "common/shell_values.h"
#include "ui/entry/field_pictures.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "print/screens/viewer_screen.h"
#include "records/codelists/material_groups.h"
#include "records/codelists/units.h"
#include "records/codelists/warehouses.h"
#include "stock/core/stock_files_fixture.h"

namespace orb::stock::test {

class TStockReportTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    CloseFiles();
    shell::TInstallationRecord& r = shell::InstallationRecord();
    r.MaskaSklPol = "99999";
    r.DoplnitZPrava = 1;
    r.StockItemFillChar = ' ';
    ApplyStockItemNumberMask(r);
    shell::Naming().UcetniObdobi = "02-25";
    common::PeriodSettings.ucetniObdobi = "02-25";
    OpenFiles();
    print::InitReportOutput();
    // No screen: the progress draws nothing.
    progress::Hooks() = progress::THooks{};
    print::ViewerScreen().Show.Set([this](std::string_view name) { viewed.emplace_back(name); });
    common::FirmNameLinesHook.Set([] { return common::TFirmNameLines{"Firma s.r.o.", ""}; });
    common::ProgramTitleTextHook.Set([] { return std::string("ORBANEX"); });
    common::SeparatorTypeSettingHook.Set([] { return uint8_t(3); });
    common::CurrentReportNameHook.Set([] {
      const std::string& n = print::ReportOutput().ReportFileName;
      return n.substr(n.find_last_of("/\\") + 1);
    });
    common::SetWorkingDate(common::DMYToDate(28, 2, 2025));
    common::SystemClockHook.Set([] { return common::TClockReading{2025, 2, 28, 10, 30, 0}; });
    ui::InitPictureCharSets();
    codelists::OpenWarehouses();
    codelists::OpenMaterialGroups();
    codelists::OpenUnitList();
    codelists::TWarehouseRecord w{};
    w.CisSklad = "    1";
    w.NazSklad = "Hlavní sklad"_kam;
    w.CisStred = "0";
    codelists::NormalizeWarehouseRecord(w);
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::WarehouseList().File, reinterpret_cast<uint8_t*>(&w)));
    for (auto [number, name, account] : {std::tuple{"1", "Spojovací materiál", "112000"}, {"2", "Zboží", "132000"}}) {
      codelists::TMaterialGroupRecord g{};
      g.CisMaSku = common::RightAlignNumber(number, 2);
      g.NazMaSku = Utf8ToKamenicky(name);
      g.SuAu = account;
      codelists::NormalizeMaterialGroupRecord(g);
      ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::MaterialGroupList().File, reinterpret_cast<uint8_t*>(&g)));
    }
    codelists::TUnitRecord u{};
    u.CisMerJed = " 1";
    u.NazMerJed = "ks";
    codelists::NormalizeUnitRecord(u);
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::UnitList().File, reinterpret_cast<uint8_t*>(&u)));
  }
  void TearDown() override {
    codelists::CloseUnitList();
    codelists::CloseMaterialGroups();
    codelists::CloseWarehouses();
    common::SystemClockHook.Reset();
    print::ResetReportOutput();
    common::ResetReportHooks();
    progress::Hooks() = progress::THooks{};
    progress::Interrupted() = false;
    TStockFilesTest::TearDown();
  }

  // A card with its opening state.
  void AddItem(std::string_view number, std::string_view group, std::string_view name, double quantity = 0,
               double value = 0, std::string_view store = "1") {
    TStockItem r{};
    r.SKLAD = store;
    r.SKLPOL = number;
    r.MATSKUP = group;
    r.CISMERJED = "1";
    r.NAZEVPOL = Utf8ToKamenicky(name);
    r.POCMNOZS = r.AKTUMNOZS = quantity;
    r.POCHODNOTA = r.AKTUHODNOT = value;
    if (quantity != 0) r.POCCENA = r.AKTUCENA = value / quantity;
    NormalizeStockItemRecord(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&r)));
  }
  // A one-line document of the period applied to the item through the
  // movement engine.
  void Move(int document, std::string_view period, uint8_t type, double quantity, double value, double side = 0,
            std::string_view item = "1") {
    TStockMovementLine l = Line(document, type, quantity, value);
    l.SKLPOL = NormalizeStockItemNumber(item);
    l.VEDLNAKL = side;
    MoveLine(document, period, l);
  }
  // A one-line document of the period with the line as given (its kind,
  // store and dimensions), applied through the movement engine.
  void MoveLine(int document, std::string_view period, TStockMovementLine l) {
    TStockMovementHeader h{};
    h.DOKLAD = std::to_string(document);
    h.OBDOBI = period;
    h.TYPPOHYBU = l.TYPPOHYBU;
    h.CISDRPOH = l.TYPPOHYBU == 2 ? "50" : "10";
    if (common::TrimText(l.CISDRPOH.view()) != "10" && common::TrimText(l.CISDRPOH.view()) != "50")
      h.CISDRPOH = l.CISDRPOH;
    h.POCETPOLOZ = 1;
    NormalizeMovementHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h)));
    l.CISDRPOH = h.CISDRPOH;
    NormalizeMovementLine(l);
    double q = 0;
    ASSERT_TRUE(StoreMovementLine(l, false, q)) << document;
  }
  // A report file's lines, print codes stripped, in UTF-8.
  static std::vector<std::string> ReportLines(const std::string& name) {
    std::vector<std::string> lines;
    std::ifstream in(platform::NativeFileName(name), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      print::StripPrintCodes(line);
      lines.push_back(KamenickyToUtf8(line));
    }
    return lines;
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }

  std::vector<std::string> viewed;
};

}  // namespace orb::stock::test
