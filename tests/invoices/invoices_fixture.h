// Set-up of the invoices tests: the code-list fixture (headless screen,
// keys, browse loop, a working folder that is the program folder), the VAT
// settings and the zero-VAT state forgotten, the EU accession on 1 May 2004
// and the firm's country "CZ".
#pragma once
#include <gtest/gtest.h>

#include "codelists/codelists_fixture.h"
#include "invoices/core/vat_settings.h"
#include "invoices/core/zero_vat.h"
#include "invoices/screens/zero_vat_screen.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "common/dates.h"
#include "common/periods.h"

namespace orb::invoices::test {

inline common::TDayNumber D(int d, int m, int y) { return common::DMYToDate(int16_t(d), int16_t(m), int16_t(y)); }

class TInvoicesTest : public codelists::test::TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    ResetVatSettings();
    ReleaseZeroVatTypeTexts();
    ResetZeroVatState();
    common::PeriodSettings = common::TPeriodSettings{};
    common::PeriodSettings.euEntryDate = D(1, 5, 2004);
  }
  void TearDown() override {
    ReleaseZeroVatTypeTexts();
    ResetZeroVatState();
    ResetVatSettings();
    common::PeriodSettings = common::TPeriodSettings{};
    TCodeListTest::TearDown();
  }
  // The records of DPH_NAST in key order (the file opened for it).
  std::vector<TVatSettingsRecord> Records() {
    OpenVatSettingsFile();
    std::vector<TVatSettingsRecord> out;
    recfile::TRecordFile* f = VatSettings().File;
    recfile::ClearKeyPosition(f, 1);
    TVatSettingsRecord r{};
    int32_t n = 0;
    std::string key;
    while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), 1, n, key)) out.push_back(r);
    recfile::ResetEngineStatus();
    return out;
  }
  static TVatSettingsRecord Setting(std::string_view country, common::TDayNumber from, double reduced, double basic) {
    TVatSettingsRecord r{};
    r.Country = country;
    r.ValidFrom = from;
    r.ReducedRate = reduced;
    r.BasicRate = basic;
    r.RoundingOn = 1;
    r.InputReduced = "343" + std::to_string(int(reduced) + 100).substr(0, 3);
    r.InputBasic = "111111";
    r.ImportReduced = "222222";
    r.ImportBasic = "333333";
    r.BuyerReduced = "444444";
    r.BuyerBasic = "555555";
    r.OutputReduced = "666666";
    r.OutputBasic = "777777";
    return r;
  }
  // The current VAT setting without the file: the two rates and the
  // rounding of a computed VAT amount.
  static void UseRates(double reduced, double basic, uint8_t direction = 1, uint8_t unit = 0) {
    TCurrentVatSetting& s = CurrentVatSetting();
    s.ReducedRate = reduced;
    s.BasicRate = basic;
    s.RoundingOn = true;
    s.RoundingUnit = unit;
    s.RoundingDirection = direction;
  }
  // DPH_NAST made with these records only (the file is closed again).
  void Prepare(std::initializer_list<TVatSettingsRecord> records) {
    recfile::PRecordFile f = nullptr;
    InitVatSettingsFile(f);
    ASSERT_TRUE(recfile::OpenRecordFile(f));
    for (TVatSettingsRecord r : records)
      ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<const uint8_t*>(&r)));
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
  }
};

}  // namespace orb::invoices::test
