/*
 * Connects the period processing to the rest of the program. RegisterClosingModule only queues
 * InitClosingModule for the start-up's modules stage; when that runs, it fills the hooks and
 * registers the commands under the names by which the dispatcher finds them. The registered
 * lambdas unpack the command's arguments and pass results back, while the work itself is done in
 * the functions they call.
 */
#include "closing/screens/closing_module.h"

#include "closing/screens/calculation_forms.h"
#include "base/period_processing_hooks.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "closing/core/automatic_posting.h"
#include "closing/screens/closing_settings.h"
#include "closing/screens/context_help.h"
#include "closing/core/period_closing.h"
#include "closing/core/daxo_import.h"
#include "closing/core/document_transfer.h"
#include "closing/screens/external_accounting_dialogs.h"
#include "closing/core/external_link_files.h"
#include "closing/core/link_export.h"
#include "closing/screens/link_import_screen.h"
#include "closing/core/monthly_processing.h"
#include "closing/screens/processing_overview.h"
#include "closing/screens/processing_state_screen.h"
#include "closing/screens/report_link_files_screen.h"
#include "closing/core/report_link_files.h"
#include "runs/link_file_reports.h"
#include "closing/core/link_record_checks.h"
#include "ledger/core/link_files.h"
#include "platform/console.h"
#include "print/core/report_output.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"
#include "common/periods.h"
#include "ui/kit/tunes.h"

namespace orb::closing {

void WriteProcessingProtocolLine(std::string_view line) {
  if (print::ReportOutput().file >= 0) print::WriteReportLine(line);
  else WriteProgramLogLine(line);
}

void InitClosingModule() {
  ProcessingProtocolLineHook.Set(WriteProcessingProtocolLine);
  shell::RegisterModuleEntry("ShowProcessingState", [](const shell::TCommandCall&) { ShowProcessingState(); });
  InitClosingUnit();
  InstallContextHelp();
  // This wraps the settings handler in place at this moment, so a handler set later must pass
  // command 667 on or the form chooser is no longer reached.
  InstallCalculationFormsCommand();
  InstallExternalClosingDialogs();
  shell::RegisterModuleEntry("ShowProcessingOverview",
                             [](const shell::TCommandCall& c) { c.outcome = ShowProcessingOverview(); });
  // 312: the linking file of the documents; the account cards follow.
  shell::RegisterModuleStep("PrintLinkAccountCards",
                            [](const shell::TCommandCall&) { return PrintLinkAccountCards(); });
  // 135: the sales analysis's linking file; the stock module's report over
  // it follows as the command's next step.
  shell::RegisterModuleStep("AnalyseSales", [](const shell::TCommandCall& c) {
    // Only the first character of the arguments counts: "3" gives 3, and empty arguments select
    // lfStockExchange.
    return AnalyseSales(c.args.empty() ? uint8_t(ledger::lfStockExchange) : uint8_t(c.args[0] - '0'));
  });
  // 475-477 and the stock exports 147-149: the variant in the arguments.
  shell::RegisterModuleEntry(
      "ExportLinkFiles", [](const shell::TCommandCall& c) { ExportLinkFiles(std::atoi(std::string(c.args).c_str())); });
  // The current period is read when the command runs, not at registration, so a change of period
  // in between is respected.
  shell::RegisterModuleEntry("ImportLinkFiles",
                             [](const shell::TCommandCall&) { ImportLinkFiles(common::PeriodSettings.ucetniObdobi); });
  shell::RegisterModuleEntry("RunExternalClosing", [](const shell::TCommandCall&) { RunExternalClosing(); });
  shell::RegisterModuleEntry("CloseExternalPeriod", [](const shell::TCommandCall&) {
    // The linking file is rebuilt only after the period has really been closed.
    if (CloseExternalPeriod()) RebuildLinkFileWithProgress();
  });
  shell::RegisterModuleEntry("CancelExternalClosing", [](const shell::TCommandCall& c) {
    // Exactly "2" cancels the extraordinary closing; any other argument, an empty one included,
    // cancels the monthly one.
    CancelExternalClosing(c.args == "2" ? ecmCancelExtraordinary : ecmCancelMonthly);
  });
  shell::RegisterModuleEntry("ImportDaxoLedgerFiles", [](const shell::TCommandCall&) { ImportDaxoLedgerFiles(); });
  // ProcessPeriods calls this signal between two periods unless the installation record's
  // ZakazSignalizace is set.
  MonthlyProcessingHooks.Signal.Set([] { ui::PlayEndTune(); });
}

void RegisterClosingModule() {
  DeclareBuiltModule("closing");
  shell::AddModuleInit(shell::isModules, "period processing", InitClosingModule);
}

}  // namespace orb::closing
