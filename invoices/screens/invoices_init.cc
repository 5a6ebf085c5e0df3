#include "invoices/screens/invoices_init.h"
#include "common/dates.h"

#include "base/stand_ins.h"
#include "invoices/core/document_reversal.h"
#include "invoices/core/document_vat_services.h"
#include "invoices/screens/received_supplies_dialog.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/received_dbf.h"
#include "closing/core/daxo_import.h"
#include "invoices/core/received_closing_source.h"
#include "invoices/core/received_invoice.h"
#include "invoices/core/received_invoice_payment.h"
#include "invoices/core/received_invoice_kind.h"
#include "invoices/screens/received_invoice_kind_list.h"
#include "invoices/screens/received_module.h"
#include "invoices/screens/received_exchange.h"
#include "invoices/core/received_transfer.h"
#include "invoices/core/received_supplies.h"
#include "invoices/core/vat_settings.h"
#include "invoices/core/zero_vat.h"
#include "ledger/core/accounting_documents_services.h"
#include "ledger/core/tax_records.h"
#include "partners/core/customers.h"
#include "partners/core/suppliers.h"
#include "records/shell/file_names.h"
#include "partners/core/price_list.h"
#include "partners/screens/supplier_register.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/main/main_loop.h"
#include "shell/startup/startup.h"
#include "ui/entry/message_boxes.h"
#include "ui/entry/small_helpers.h"
#include "ui/tools/calculators.h"
#include "invoices/screens/zero_vat_screen.h"
#include "invoices/core/customer_correction.h"

namespace orb::invoices {

namespace {

// The partners for the tax records and the account-number repair of the
// ledger.
void InstallTaxRecordInvoiceSources() {
  ledger::SetTaxRecordSource(ledger::tsSuppliers, {[](ledger::TTaxSourceFiles& f) {
                                                     partners::OpenSupplierFile();
                                                     f.header = partners::SupplierFile().File;
                                                     return f.header != nullptr;
                                                   },
                                                   partners::CloseSupplierFile});
  ledger::SetTaxRecordSource(ledger::tsCustomers, {[](ledger::TTaxSourceFiles& f) {
                                                     partners::OpenCustomerFile();
                                                     f.header = partners::CustomerFile().File;
                                                     return f.header != nullptr;
                                                   },
                                                   partners::CloseCustomerFile});
}

}  // namespace

void InitInvoicesModule() {
  InstallTaxRecordInvoiceSources();
  InstallReceivedClosingSource();
  InstallReceivedTransfer();
  InitReceivedSuppliesUnit();
  // The accounting and cash documents' F11.
  InstallDocumentSuppliesDialog();
  // The document header's zero-VAT type field and its description window.
  ledger::InvoiceServices.ZeroVatTypeText.Set([](uint8_t& type, int step, int width) {
    std::string text;
    ZeroVatTypeLabel(type, step, text, width);
    return text;
  });
  ledger::InvoiceServices.PickZeroVatType.Set([](uint8_t type) { invoices::PickZeroVatType(type); });
  ledger::InvoiceServices.ReleaseZeroVatType.Set(ReleaseZeroVatTypeTexts);
  // After every command: the VAT setting of the period and the settings of
  // the trade-document arithmetic, which the command may have changed.
  shell::AfterMenuCommandHook.Set([] {
    SelectVatRatesForCurrentPeriod();
    LoadInvoiceArithmeticSettings();
    LoadRoundingLineSettings();
  });
  ui::CalculatorVatRateHook.Set([](int kind) { return kind == 0 ? GetReducedVatRate() : GetBasicVatRate(); });
  ui::CalculatorVatRateTextHook.Set([](int kind) { return kind == 0 ? FormatReducedVatRate() : FormatBasicVatRate(); });
  ui::TAltHelpSources& alt = ui::AltHelpSources();
  // The shell closes the file before it shows the overlay.
  alt.selectVatRatesForDate.Set([](int32_t date) {
    SelectVatRatesForDate(date);
    CloseVatSettingsFile();
  });
  alt.reducedVatRate.Set(FormatReducedVatRate);
  alt.basicVatRate.Set(FormatBasicVatRate);
  // The price list checks its items' rates and shows their zero-VAT types by
  // the VAT settings of the current period.
  partners::CheckVatRateAllowed.Set([](double rate, std::string& message) {
    if (NormalizeLineVatRate(rate)) return true;
    message = VatRateNotAllowedText();
    return false;
  });
  partners::CheckWorkingDateVatRate.Set([](double rate, std::string& message) {
    const int32_t date = common::WorkingDate() > 0 ? common::WorkingDate() : common::TodayDate();
    return WithVatRatesOfDate(date, [&] { return partners::CheckVatRateAllowed(rate, message); });
  });
  partners::ZeroVatTypeText.Set([](uint8_t& code, int step, int width) {
    std::string text;
    ZeroVatTypeLabel(code, step, text, width);
    return text;
  });
  // The price list's zero-VAT type field: the description window while it
  // is current.
  partners::PickZeroVatType.Set(PickPriceListZeroVatType);
  partners::ReleaseZeroVatType.Set(ReleaseZeroVatTypeTexts);
  // The kinds of received invoices (file set RK); a file that cannot be
  // opened ends the program itself.
  shell::RegisterFileSet(
      "RK",
      [](const shell::TFileSetRef&) {
        OpenReceivedInvoiceKindFile();
        return true;
      },
      [](const shell::TFileSetRef&) { CloseReceivedInvoiceKindFile(); });
  shell::RegisterFileSetTable("RK", [] { return ReceivedInvoiceKindFile().File; });
  // The received invoices (file set RI) and the commands of their module.
  RegisterReceivedInvoicesModule();
  RegisterReceivedInvoiceExchange();
  // Commands 21 and 22: DOFAKTUH.DBF and DOFAKTUR.DBF over the open tables.
  shell::RegisterModuleEntry("ExportReceivedInvoicesDbf",
                             [](const shell::TCommandCall&) { ExportReceivedInvoicesDbf(); });
  shell::RegisterModuleEntry("ImportReceivedInvoicesDbf",
                             [](const shell::TCommandCall&) { ImportReceivedInvoicesDbf(); });
  shell::RegisterModuleEntry("BrowseReceivedInvoiceKinds",
                             [](const shell::TCommandCall&) { RunReceivedInvoiceKindsCommand(); });
}

void RegisterInvoicesModule() {
  DeclareBuiltModule("invoices");
  shell::AddModuleInit(shell::isModules, "invoices", InitInvoicesModule);
}

}  // namespace orb::invoices
