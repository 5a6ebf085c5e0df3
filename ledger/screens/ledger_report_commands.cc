/*
 * Runs the ledger reports from the conditions dialog to the finished output. The journal and the
 * cards open a linking file, prepare a key-ordered walk over it and pass both to the printing
 * body; the general ledger does so only when itemised. The steps share global state: the link
 * record, the stop flag and the current month type must be set before the body runs.
 * FinishLedgerReport comes after the body, because the stop flag then decides what happens to the
 * output.
 */
#include "ledger/screens/ledger_report_commands.h"

#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "ledger/reports/account_cards.h"
#include "ledger/reports/journal.h"
#include "ledger/core/ledger_balances.h"
#include "ledger/reports/ledger_dbf_exchange.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/reports/ledger_report.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/core/link_fields.h"
#include "ledger/core/link_files.h"
#include "ledger/screens/ledger_report_finish.h"
#include "ledger/reports/report_conditions.h"
#include "ledger/screens/report_conditions_dialog.h"
#include "ledger/screens/report_conditions_dialogs.h"
#include "print/core/report_output.h"
#include "recfile/open_close.h"
#include "records/shell/install_record.h"
#include "common/group_totals.h"
#include "ui/entry/progress.h"

namespace orb::ledger {

namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

}  // namespace

void PrintAccountingJournal(uint8_t kind) {
  if (!EditJournalReportConditions()) return;
  ClearLinkRecord(LinkFiles().Record);
  // A flag left from an earlier stopped run would make FinishLedgerReport delete this report.
  ProcessingStopped() = false;
  ReportLinkFileKind() = kind;
  if (!OpenLedgerReport(47, JournalPageHeader)) return;
  ui::OpenRangeProgressWindow();
  const uint32_t start = ReportClockSeconds();
  recfile::PRecordFile link = nullptr;
  int32_t count = 0;
  SetCurrentMonthType(21);
  common::OpenStringCache();
  if (OpenLinkFile(link, kind)) {
    // A negative count is raised to 0. The figure covers the whole linking file, not the lines
    // printed, and stays 0 when the file does not open.
    count = std::max(recfile::UsedRecordCount(link), 0);
    TLinkKeyWalk walk(link, AccountingJournalReads());
    if (walk.Prepare()) {
      // Taken after Prepare, so the time shown for building the report leaves out the preparation,
      // which start includes.
      const uint32_t sorted = ReportClockSeconds();
      PrintAccountingJournalBody(link, &walk);
      progress::ShowTotalTime("Vytvoření sestavy"_kam, sorted, false);
    }
    CloseLinkFile(link);
  }
  print::WriteReportLine(std::string(" Celkem záznamů v souboru : "_kam) + std::to_string(count));
  FinishLedgerReport(start);
  common::CloseStringCache();
}

void PrintAccountCards(uint8_t kind) {
  ReportLinkFileKind() = kind;
  SetCurrentMonthType(kind == lfAllYears ? 24 : 22);
  if (!EditAccountCardConditions()) return;
  // Without the extra key dialog these limits stay at the full range and the condition sets stay
  // empty.
  TKeyRange from = LowestKeyRange(), to = HighestKeyRange();
  TKeyConditionSets sets;
  TKeyFlags flags{};
  LoadReportKeyFlags(flags);
  if (Ins().InsPodminkyKarty && !EditReportKeyConditions("KartyUctu" + std::to_string(int(kind)), from, to, 0, sets))
    return;
  ClearLinkRecord(LinkFiles().Record);
  ProcessingStopped() = false;
  if (!OpenLedgerReport(44, CardsPageHeader)) return;
  ui::OpenRangeProgressWindow();
  const uint32_t start = ReportClockSeconds();
  recfile::PRecordFile link = nullptr;
  if (OpenLinkFile(link, kind)) {
    common::OpenStringCache();
    TLinkKeyWalk walk(link, AccountCardReads(true));
    if (walk.Prepare()) {
      const uint32_t sorted = ReportClockSeconds();
      TChartScope chart(false);
      PrintAccountCardsBody(link, from, to, flags, sets, &walk);
      progress::ShowTotalTime("Vytvoření sestavy"_kam, sorted, false);
    } else {
      // A failed preparation counts as a stop, so FinishLedgerReport deletes the output instead of
      // showing a report without cards.
      ProcessingStopped() = true;
    }
    CloseLinkFile(link);
    common::CloseStringCache();
  }
  FinishLedgerReport(start);
}

void CreateGeneralLedgerReport() {
  const TReportDialogResult choice = EditLedgerReportConditions();
  if (choice == rdCancelled) return;
  if (choice == rdExport) {
    ExportLedgerForReports();
    return;
  }
  const uint32_t start = ReportClockSeconds();
  ui::OpenRangeProgressWindow();
  ClearLinkRecord(LinkFiles().Record);
  ProcessingStopped() = false;
  const bool itemised = Ins().InsTextHK != 0;
  if (!OpenLedgerReport(Ins().InsHK_Texty ? 45 : 46, itemised ? PrintLedgerReportHeader : PrintLedgerSummaryHeader)) {
    // The window was opened before the output here, so it has to be closed on this early way out.
    CloseWindowHook();
    return;
  }
  common::OpenStringCache();
  {
    TChartScope chart(true);
    if (OpenGeneralLedger()) {
      if (itemised) {
        // The itemised listing works under month type 22; the former type is put back whether or
        // not the linking file opens.
        const uint8_t savedType = CurrentMonthType();
        SetCurrentMonthType(22);
        recfile::PRecordFile link = nullptr;
        if (OpenLinkFile(link, lfPeriod)) {
          TLinkKeyWalk walk(link, AccountCardReads(false));
          if (walk.Prepare()) PrintLedgerItemised(link, &walk);
          CloseLinkFile(link);
        }
        SetCurrentMonthType(savedType);
      } else {
        PrintLedgerSummary();
      }
      CloseGeneralLedger();
    }
  }
  common::CloseStringCache();
  progress::ShowTotalTime("Vytvoření hlavní knihy "_kam, start, false);
  FinishLedgerReport(start);
}

}  // namespace orb::ledger
