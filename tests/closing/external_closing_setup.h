// The set-up the tests of the external-accounting closing's sources share:
// text output "C:\VYSTUP\<name>" with drive C in the test folder, no
// ledger or saldokonto to carry, fixed user numbers, the viewer left with
// Esc, and everything put back afterwards.
#pragma once
#include <string>
#include <vector>

#include "base/program_hooks.h"
#include "closing/core/closing_marks.h"
#include "closing/core/data_merge.h"
#include "closing/core/daxo_import.h"
#include "runs/external_closing.h"
#include "closing/core/link_export_paths.h"
#include "print/core/report_output.h"
#include "closing/core/period_closing.h"
#include "runs/closing_marks.h"
#include "print/core/viewer.h"
#include "records/shell/command_line.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "common/dates.h"

namespace orb::closing::test {

inline void SetUpExternalClosing(const std::string& folder, std::string_view textName, common::TDayNumber workingDate,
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
  common::SetWorkingDate(workingDate);
  shell::UserRecord().IdPodniku = 7;
  shell::UserRecord().IdOkresu = 5;
  shell::StartOptions().InternalInvoices = workplaceSwitch;
  print::ViewerHooks().ViewerKey.Set([] { return uint16_t(0x011B); });
  ReportHook.Set([](std::string_view) {});
}

// The period closing of one period with its marks switched on for one kind
// of documents (the installation's switch set by the caller): the
// cancelling's range is that period and it deletes no later months; the
// warnings shown are collected.
inline void SetUpClosingMarks(std::string_view period, std::vector<std::string>& warnings) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.UctovatDofa = ins.UctovatOdFa = ins.UctovatUcetDokl = ins.UctovatBanka = ins.UctovatSklady = 0;
  ins.InsOznacVetyUcetUza = 1;
  shell::GlobalSettings().Values["Ucetnictvi/NulovatPotomky"] = "0";
  ClosingMarkHooks.AskRange.Set([p = std::string(period)](std::string_view, common::TPeriodRange& r) {
    r.first = r.last = p;
    return true;
  });
  WarningHook.Set([&warnings](std::string_view t) { warnings.emplace_back(t); });
  SetCurrentPeriod(period);
}

inline void TearDownExternalClosing() {
  ResetClosingMarkHooks();
  ResetDaxoImportHooks();
  ResetExternalClosingSources();
  ResetExternalClosingHooks();
  shell::UserRecord().IdPodniku = 0;
  shell::UserRecord().IdOkresu = 0;
  shell::StartOptions().InternalInvoices = false;
  ResetTransferDrives();
  print::ViewerHooks().ViewerKey.Reset();
  print::ResetReportOutput();
}

}  // namespace orb::closing::test
