#include "vat/screens/vat_init.h"

#include "base/stand_ins.h"
#include "common/period_checks.h"
#include "invoices/core/received_supplies.h"
#include "records/shell/install_record.h"
#include "records/vat/vat_return.h"
#include "print/core/report_gen.h"
#include "print/screens/report_def_list.h"
#include "records/shell/folders.h"
#include "records/vat/vat_report.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "shell/startup/startup.h"
#include "vat/core/vat_report_catalogue.h"
#include "vat/core/vat_form_closing.h"
#include "vat/core/vat_return_check.h"
#include "vat/core/vat_return_settings.h"
#include "vat/screens/eu_goods_screen.h"
#include "vat/screens/intrastat_menu.h"
#include "vat/screens/vat_analysis_screen.h"
#include "vat/screens/vat_form_editor.h"
#include "vat/screens/vat_processing_screen.h"
#include "vat/screens/vat_return_screens.h"
#include "vat/screens/vat_settings_dialog.h"

namespace orb::vat {

namespace {

// The generation a dispatcher step names: "1" the first, "2" the second.
bool SettingsStep(const shell::TCommandCall& call, void (*first)(), void (*second)()) {
  if (call.args == "1") first();
  else if (call.args == "2") second();
  else return false;
  return true;
}

}  // namespace

void InitVatModule() {
  // The VAT closing of a period: the second generation is asked first.
  common::TPeriodCheckHooks& h = common::PeriodCheckHooks();
  h.VatClosingTestA.Set(IsVatReturnClosedDph2);
  h.VatClosingTestB.Set(IsVatReturnClosedPdph);
  h.VatClosingOpenA.Set(OpenVatReturnFileDph2);
  h.VatClosingCloseA.Set(CloseVatReturnFileDph2);
  h.VatClosingOpenB.Set(OpenVatReturnFilePdph);
  h.VatClosingCloseB.Set(CloseVatReturnFilePdph);
  h.InsOznacVetyDphUza.Set([] { return shell::InstallationRecord().InsOznacVetyDphUza != 0; });
  shell::RegisterModuleStep("LoadVatReturnSettings", [](const shell::TCommandCall& call) {
    return SettingsStep(call, LoadVatReturnPdphSettings, LoadVatReturnDph2Settings);
  });
  shell::RegisterModuleStep("SaveVatReturnSettings", [](const shell::TCommandCall& call) {
    return SettingsStep(call, SaveVatReturnPdphSettings, SaveVatReturnDph2Settings);
  });
  // Command 291: the generation of the current period, then its list
  // between the load and the save of its settings.
  shell::RegisterModuleStep("VatReturnForm", [](const shell::TCommandCall& call) {
    call.outcome = VatReturnFormForCurrentPeriod();
    return true;
  });
  shell::RegisterModuleStep("BrowseVatReturnsDph2", [](const shell::TCommandCall&) {
    LoadVatReturnDph2Settings();
    BrowseVatReturnsDph2();
    SaveVatReturnDph2Settings();
    return true;
  });
  shell::RegisterModuleStep("BrowseVatReturnsPdph", [](const shell::TCommandCall&) {
    LoadVatReturnPdphSettings();
    BrowseVatReturnsPdph();
    SaveVatReturnPdphSettings();
    return true;
  });
  // The return on form files, where neither generation of the records is
  // in force (VatReturnForm answers 0): 291 its editor, 290 the closing run
  // with its protocol, 297 the cancelling.
  shell::RegisterModuleStep("PrintVatReturnOnForm", [](const shell::TCommandCall&) {
    PrintVatReturnOnForm();
    return true;
  });
  shell::RegisterModuleStep("PrintVatProcessingProtocol", [](const shell::TCommandCall&) {
    PrintVatProcessingProtocol();
    return true;
  });
  shell::RegisterModuleStep("CancelVatClosing", [](const shell::TCommandCall&) {
    CancelVatClosing();
    return true;
  });
  // "Příkazy k úhradě" of the list, with the bank's files open.
  shell::RegisterModuleStep("VatPaymentOrders", [](const shell::TCommandCall& call) {
    RunVatPaymentOrdersWork(call.args == "1" ? TVatGeneration::Pdph : TVatGeneration::Dph2);
    return true;
  });
  // Commands 290 and 297: the processing of the generation ("2,0") or the
  // cancelling of its marks ("2,1"), between the load and the save of its
  // settings.
  shell::RegisterModuleStep("ProcessVatReturn", [](const shell::TCommandCall& call) {
    if (call.args.size() != 3 || call.args[1] != ',' || (call.args[0] != '1' && call.args[0] != '2')) return false;
    ProcessVatReturn(call.args[0] == '1' ? TVatGeneration::Pdph : TVatGeneration::Dph2, call.args[2] == '0' ? 0 : 1);
    return true;
  });
  // Command 295 and the state of its menu item: the VAT report file of the
  // current period.
  shell::RegisterModuleEntry("PrintVatGeneratedReports",
                             [](const shell::TCommandCall&) { PrintVatGeneratedReports(); });
  shell::VatReportCountHook.Set([] { return int(GetVatReportCount()); });
  print::RegisterReportCatalogue({kVatReportSourceCode, "Sestavy DPH", [] {
                                    print::ResetReportGenerator();
                                    RegisterVatReportColumns();
                                  }});
  // F10 on a cell of the return screen, in the return's period.
  PrintVatCellItemsHook.Set([](int cell, std::string_view period) {
    shell::TPeriodScope scope(period);
    PrintVatCellItems(cell);
  });
  // Commands 293 and 294: the input-tax and output-tax lists.
  shell::RegisterModuleEntry("ReportReceivedInvoiceVat",
                             [](const shell::TCommandCall&) { ReportReceivedInvoiceVat(); });
  shell::RegisterModuleEntry("ReportIssuedInvoiceVat", [](const shell::TCommandCall&) { ReportIssuedInvoiceVat(); });
  // Command 296: the EU goods movement lists and the EC sales list.
  shell::RegisterModuleEntry("EuGoodsMovementMenu", [](const shell::TCommandCall&) { EuGoodsMovementMenu(); });
  // Command 613 and the button "Nastavení DPH" of the received supplies.
  shell::RegisterModuleEntry("EditVatSettings", [](const shell::TCommandCall&) { EditVatSettingsDialog(); });
  invoices::VatSettingsDialogHook.Set([] { EditVatSettingsDialog(); });
  // Command 408 and the Intrastat dialogs of the invoice editors.
  InitIntrastatUnit();
}

void RegisterVatModule() {
  // Every return generation, the processing, the analyses, the EU lists and
  // Intrastat are in place: no seam of the module waits for a later part.
  DeclareBuiltModule("vat");
  shell::AddModuleInit(shell::isModules, "VAT reporting", InitVatModule);
}

}  // namespace orb::vat
