/*
 * Runs the result-statement check over the periods the user picks and shows the resulting
 * protocol. Control goes from the period table to one report output, then for each chosen period
 * through setting the period, opening its ledger, testing the enabled levels and closing the
 * ledger. The current period is global state that the ledger file name depends on, so it is saved
 * before the loop and put back after it.
 */
#include "ledger/screens/result_check_command.h"

#include <string>

#include "base/kamenicky.h"
#include "ledger/core/ledger_balances.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/screens/period_table_choice.h"
#include "ledger/reports/result_check.h"
#include "ledger/reports/result_statement_levels.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/program_log.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "common/group_totals.h"

namespace orb::ledger {

namespace {

void PrintCheckHeader() { common::PrintPageHeaderNarrow("Test výsledovek"_kam, "", ""); }

// Looks for the file of the current period, so SetCurrentPeriodMonth has to come first.
bool LedgerFileExists() {
  platform::TDosError error = 0;
  return platform::FileExists(shell::GetPeriodLedgerName() + ".DAT", error);
}

}  // namespace

void ListCheckPeriods(TPeriodTable& table) {
  ListPeriodsForMerge(table);
  for (TPeriodTableEntry& e : table) e.Selected = 0;
  table[12].KeptOutOfSelectAll = 1;
  table[13].KeptOutOfSelectAll = 1;
}

bool ChooseCheckPeriods(TPeriodTable& table) { return ChooseTablePeriods(table); }

void CheckResultStatementFiles() {
  ResetResultCheck();
  TPeriodTable table{};
  ListCheckPeriods(table);
  if (!ChooseCheckPeriods(table)) return;
  bool any = false;
  for (const TPeriodTableEntry& e : table) any = any || e.Selected != 0;
  if (!any) return;
  print::ReportOutput().ReportFileName = shell::GetErrorProtocolName();
  if (print::OpenReportOutput(PrintCheckHeader)) return;
  const std::string name = print::ReportOutput().ReportFileName;
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  // Index 0 to 3 stands for level 1 to 4; the loop below reads switches[level - 1].
  const uint8_t switches[4] = {ins.InsHlavKniha, ins.InsVyslStred, ins.InsVyslStrVyk, ins.InsVyslVykon};
  common::OpenStringCache();
  const std::string saved = common::PeriodSettings.ucetniObdobi;
  for (int entry = 1; entry <= kFiscalYearPeriods; ++entry) {
    if (!table[size_t(entry - 1)].Selected) continue;
    SetCurrentPeriodMonth(entry);
    // A period without a ledger file is skipped, while a ledger that fails to open ends the loop;
    // period, cache and output are restored and closed below either way.
    if (!LedgerFileExists()) continue;
    if (!OpenGeneralLedger()) break;
    print::WriteReportLine("=================");
    print::WriteReportLine(std::string("  Období ["_kam) + common::PeriodSettings.ucetniObdobi + "]");
    print::WriteReportLine("=================");
    for (int level = 1; level <= 4; ++level)
      if (switches[level - 1]) TestResultStatementLevel(level);
    CloseGeneralLedger();
  }
  SetStationPeriod(saved);
  common::CloseStringCache();
  print::CloseReportOutput();
  print::ViewReport(name);
}

}  // namespace orb::ledger
