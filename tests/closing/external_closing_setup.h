// The set-up the tests of the external-accounting closing's sources share:
// text output "C:\VYSTUP\<name>" with drive C in the test folder, no
// ledger or saldokonto to carry, fixed user numbers, the viewer left with
// Esc, and everything put back afterwards.
#pragma once
#include <string>

#include "base/program_hooks.h"
#include "closing/data_merge.h"
#include "closing/daxo_import.h"
#include "closing/external_accounting.h"
#include "closing/link_export_paths.h"
#include "print/report_output.h"
#include "print/viewer.h"
#include "shell/install/install_record.h"
#include "ui/common/dates.h"

namespace orb::closing::test {

inline void SetUpExternalClosing(const std::string& folder, std::string_view textName, ui::TDayNumber workingDate,
                                 bool workplaceSwitch = false) {
  ResetExternalClosingSources();
  ResetExternalClosingHooks();
  ResetTransferDrives();
  TransferDrives().Roots['C'] = folder + "/disk_c";
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.VystupniSoubor = eoText;
  ins.TransferFolder = "C:\\VYSTUP";
  ins.FnDelimit = textName;
  ins.Uzaverka = 0;
  ins.InsHlavKniha = 0;
  ins.InsSaldo = 0;
  ui::SetWorkingDate(workingDate);
  ExternalClosingHooks.IdPodniku.Set([] { return int32_t(7); });
  ExternalClosingHooks.IdOkresu.Set([] { return int32_t(5); });
  ExternalClosingHooks.WorkplaceSwitch.Set([workplaceSwitch] { return workplaceSwitch; });
  print::ViewerHooks().ViewerKey.Set([] { return uint16_t(0x011B); });
  ReportHook.Set([](std::string_view) {});
}

inline void TearDownExternalClosing() {
  ResetDaxoImportHooks();
  BankMergeKindHook.Reset();
  ReceivedArchiveKindHook.Reset();
  ResetExternalClosingSources();
  ResetExternalClosingHooks();
  ResetTransferDrives();
  print::ViewerHooks().ViewerKey.Reset();
  print::ResetReportOutput();
}

}  // namespace orb::closing::test
