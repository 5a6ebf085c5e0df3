// The start-up of the report output and the viewer: the lower units' report
// hooks point here, and the viewer's hooks at the shell's folders and
// settings.
#include "base/kamenicky.h"
#include "print/core/report_output.h"
#include "print/screens/record_form_print.h"
#include "print/screens/viewer_screen.h"
#include "recfile/rebuild.h"
#include "shell/settings/apply_settings.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "shell/settings/print_helper.h"
#include "shell/settings/print_output_settings.h"
#include "shell/startup/startup.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/record_form.h"
#include "common/codepage.h"
#include "common/report_hooks.h"

namespace orb::print {

namespace {

// Reads three ports from the section "Tisk" of the global settings. For i = 0 the keys are
// LPT1_Fronta and LPT1_Zarizeni, so array index 0 stands for LPT1 and index 2 for LPT3.
void LoadPrintPorts() {
  TPrintPorts& ports = PrintPorts();
  for (int i = 0; i < 3; ++i) {
    const std::string n = "LPT" + std::to_string(i + 1);
    ports.queue[size_t(i)] = shell::GlobalText("Tisk", n + "_Fronta");
    ports.device[size_t(i)] = shell::GlobalText("Tisk", n + "_Zarizeni");
  }
}

// The settings of a printer slot, as the shell hands them over.
void TakePrinterSettings(const shell::TPrinterSettings& p) {
  TReportOutputState& o = ReportOutput();
  // A page length of zero or less leaves the length already in the output state.
  if (p.pageLength > 0) o.PageLength = p.pageLength;
  // Slots outside 1 to 4 fall back to 1: slot 4 stays 4, slot 0 or 7 becomes 1.
  o.PrinterNumber = (p.slot >= 1 && p.slot <= 4) ? p.slot : 1;
  o.PrinterDefFileName = p.definitionFile;
  common::CodePageSettings().printer = p.outputKind;
  TViewerSettings& v = ViewerSettings();
  // Uses the corrected number from above, so it has to follow that assignment. Slot 4 gives false
  // whatever its option says.
  v.WindowsPrinterOutput = o.PrinterNumber <= 3 && p.slotOption != 0;
  v.RunOutputProgram = p.externalOutput;
  v.OutputProgramName = shell::GlobalSettings().ExtPrgSestav;
  LoadPrintPorts();
}

// PrinterChangedHook: the settings of PrinterNumber (a ^9n switch, or the
// printer put back after a print).
void ApplyPrinterNumber() {
  // ApplyPrinterSettings takes no printer number, so the record has to hold the new one before the
  // call.
  shell::InstallationRecord().VystupSestavy = ReportOutput().PrinterNumber;
  shell::ApplyPrinterSettings();
}

void InstallReportHooks() {
  common::WriteReportLineHook.Set([](std::string_view t) { WriteReportLine(t); });
  common::WriteReportTitleLineHook.Set([](std::string_view t) { WriteReportTitleLine(t); });
  common::SetCondenseCodeHook.Set(SetCondenseCode);
  common::SetEmphasisHook.Set(SetEmphasis);
  common::WriteReportCode16Hook.Set(WriteReportCode16);
  common::WriteReportCode17Hook.Set(WriteReportCode17);
  // The counter is narrowed to 16 bits, so page 65536 would come out as 0.
  common::ReportPageNumberHook.Set([] { return uint16_t(ReportOutput().PageCounter); });
  common::CurrentReportNameHook.Set([] { return ReportOutput().ReportFileName; });
  common::PrintFailedHook.Set([] {
    // Flushed first, so that a failure in writing the buffered lines is already in OutputFailed
    // when it is read. An output without an open file counts as failed too.
    FlushReportOutput();
    return ReportOutput().OutputFailed || ReportOutput().file < 0;
  });

  ui::ListReportHooks.Open.Set([](std::string_view name, recfile::TPlainProc header) {
    // The hook's result is the reverse of OpenReportOutputFile's. A null header is replaced by
    // EmptyProcedure.
    return !OpenReportOutputFile(name, header ? header : EmptyProcedure);
  });
  ui::ListReportHooks.Close.Set([] { CloseReportOutput(); });
  ui::ListReportHooks.View.Set([](std::string_view name) { ViewReport(name); });
  ui::ListReportHooks.ListFolder.Set(shell::GetListFolder);
  ui::ListReportHooks.PeriodListExt.Set(shell::GetPeriodListExt);
  recfile::ViewReportHook.Set([](std::string_view name) { ViewReport(name); });
  ui::PrintRecordFormHook.Set(PrintRecordForm);
}

}  // namespace

// PrinterChangedHook is a field of the report output state, so it is set after ResetReportOutput.
void InitReportOutput() {
  ResetReportOutput();
  StoreViewerScreen();
  ResetViewer();
  ReportOutput().PrinterChangedHook = ApplyPrinterNumber;
  shell::PrinterSettingsHook.Set(TakePrinterSettings);
  InstallReportHooks();
}

}  // namespace orb::print
