// Set-up of the VAT tests: the invoices' fixture (headless screen, keys, a
// working folder that is the program folder, the VAT settings list), the
// VAT module's hooks stored, both return files closed and the VAT settings
// of a command forgotten at the end.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/period_checks.h"
#include "platform/file.h"
#include "invoices/invoices_fixture.h"
#include "records/shell/file_names.h"
#include "records/shell/install_record.h"
#include "records/vat/vat_return.h"
#include "shell/main/dispatcher.h"
#include "vat/core/vat_return_settings.h"
#include "vat/screens/vat_init.h"

namespace orb::vat::test {

using invoices::test::D;

class TVatTest : public invoices::test::TInvoicesTest {
 protected:
  void SetUp() override {
    TInvoicesTest::SetUp();
    common::ResetPeriodCheckHooks();
    shell::ClearModuleEntries();
    InitVatModule();
    SetPeriod("03-05");
  }
  void TearDown() override {
    CloseVatReturnFilePdph();
    CloseVatReturnFileDph2();
    common::ResetPeriodCheckHooks();
    shell::ClearModuleEntries();
    TInvoicesTest::TearDown();
  }
  static void SetPeriod(std::string_view period) {
    shell::InstallationRecord().UcetniObdobi = period;
    shell::PublishInstallationSettings();
  }
  static void SetQuarterly(bool on) {
    shell::InstallationRecord().CtvrtletniZO = on ? 1 : 0;
    shell::PublishInstallationSettings();
  }
  // A regular return of the period stored in the open file of its generation.
  template <typename R>
  static R Return(int year, uint8_t period, uint8_t type = 0, uint8_t order = 1) {
    R r{};
    r.ROK = uint16_t(year);
    r.MESIC = period;
    r.TYP = type;
    r.PORADI = order;
    return r;
  }
  // A name of the program as the file system has it.
  static std::string Native(const std::string& dosName) { return platform::NativeFileName(dosName); }
  static bool Store(recfile::TRecordFile* file, const void* record) {
    return recfile::AddRecordWithKeys(file, static_cast<const uint8_t*>(record));
  }
  std::string SettingsFileText() const {
    std::ifstream in(platform::NativeFileName(VatReturnSettingsFileName()), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

}  // namespace orb::vat::test
