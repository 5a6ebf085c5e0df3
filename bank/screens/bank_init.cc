#include "bank/screens/bank_init.h"

#include <string>
#include <utility>
#include <vector>

#include "bank/core/bank_accounts.h"
#include "bank/core/bank_closing_sources.h"
#include "bank/core/bank_documents.h"
#include "bank/core/bank_list_hooks.h"
#include "bank/screens/bank_import.h"
#include "bank/screens/bank_module.h"
#include "bank/core/bank_transfer.h"
#include "bank/screens/cash_book_screen.h"
#include "bank/screens/constant_symbols.h"
#include "bank/core/document_exchange_services.h"
#include "bank/core/exchange_differences.h"
#include "bank/screens/payment_order_list.h"
#include "bank/core/payment_orders.h"
#include "bank/core/posting_codes.h"
#include "bank/screens/posting_codes_screen.h"
#include "bank/screens/record_search.h"
#include "bank/screens/received_invoice_orders.h"
#include "bank/screens/saldo_bank_documents.h"
#include "bank/screens/statement_documents.h"
#include "bank/core/statement_save.h"
#include "base/halt.h"
#include "base/stand_ins.h"
#include "invoices/core/received_changes.h"
#include "invoices/screens/received_invoice_form.h"
#include "invoices/screens/received_module.h"
#include "invoices/screens/received_print.h"
#include "ledger/core/document_services.h"
#include "ledger/core/tax_records.h"
#include "receivables/screens/receivables_overview.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"
#include "ui/kit/colors.h"

namespace orb::bank {

namespace {

// The bank accounts for the account-number repair of the ledger.
void InstallTaxRecordBankSources() {
  ledger::SetTaxRecordSource(ledger::tsBankAccounts, {[](ledger::TTaxSourceFiles& f) {
                                                        OpenBankAccountFile();
                                                        f.header = BankAccounts().File;
                                                        return f.header != nullptr;
                                                      },
                                                      CloseBankAccountFile});
}

}  // namespace

void InitBankModule() {
  // The statement list is a document list: its header rows take the document lists' colours.
  BankDocumentListColoursHook.Set([] { return ui::ColorSets().DocListColors; });
  BankListHooks().ContainsSearchText.Set(RecordContainsSearchText);
  BankListHooks().ShowFrameInfo.Set(ui::DrawBrowseFrameInfo);
  InitPaymentOrderUnit();
  InstallBankClosingSources();
  shell::RegisterFileSet(
      "BD", [](const shell::TFileSetRef&) { return OpenBankDocumentList(); },
      [](const shell::TFileSetRef&) { CloseBankDocumentFiles(); });
  shell::RegisterFileSetTable(
      "BD", []() -> recfile::TRecordFile* { return BankDocumentFilesOpen() ? GetBankContext().HeaderFile : nullptr; });
  shell::RegisterPlainFileSet("BA", OpenBankAccountFile, CloseBankAccountFile, [] { return BankAccounts().File; });
  shell::RegisterPlainFileSet("BP", OpenBankPostingCodeFile, CloseBankPostingCodeFile,
                              [] { return PostingCodes().File; });
  shell::RegisterPlainFileSet("KS", OpenConstantSymbolFile, CloseConstantSymbolFile,
                              [] { return ConstantSymbols().File; });
  shell::RegisterPlainFileSet("PO", OpenPaymentOrderFiles, ClosePaymentOrderFiles, []() -> recfile::TRecordFile* {
    return PaymentOrdersOpen() ? PaymentOrderContext().File : nullptr;
  });
  shell::RegisterModuleEntry("BrowseConstantSymbols", [](const shell::TCommandCall&) { RunConstantSymbolsCommand(); });
  shell::RegisterModuleEntry("BrowseBankPostingCodes",
                             [](const shell::TCommandCall&) { RunBankPostingCodesCommand(); });
  shell::RegisterModuleEntry("RunPaymentOrderList", [](const shell::TCommandCall&) { RunPaymentOrderList(); });
  shell::RegisterModuleEntry("BrowseBankAccounts", [](const shell::TCommandCall&) { RunBankAccountsCommand(); });
  RegisterBankModuleEntries();
  InstallTaxRecordBankSources();
  // The exchange differences of the accounting and cash documents.
  InstallDocumentExchangeServices();
  // F9 and F6 of the received invoices' payment-order mode.
  invoices::ReceivedModuleHooks().MakePaymentOrders.Set(
      [](recfile::TRecordFile* header, bool forExport) { MakeReceivedInvoicePaymentOrders(header, forExport); });
  // The saldokonto's bank documents: the penny rounding's generated
  // documents and their numbering, the exchange difference of a bank line's
  // mikrosaldo entry.
  receivables::StorePennyBankDocumentHook.Set(StorePennyBankDocument);
  receivables::PennyDocumentNumberCheckHook.Set(PennyDocumentNumberMessage);
  receivables::BankLineExchangeDifferenceHook.Set(MicroSaldoBankLineDifference);
  // The statement save marks the import stack's lines it took; the exchange
  // differences are asked in their dialog (the computation cannot name a
  // screen).
  MarkImportStackUsedHook.Set(MarkImportStackUsed);
  ComputeExchangeRateDifferences.Set(RunExchangeDifferenceDialog);
  // A line whose account has no invoice gets its accounting document.
  NewAccountingDocumentForLineHook.Set(EnterAccountingDocumentForLine);
  // The conditions of the cash book are asked in its dialog.
  CashBookConditionsHook.Set(EditCashBookConditions);
  // The own bank accounts of the received invoices: the pick of the
  // payment-order mode and the account's name for the invoice print.
  invoices::PickPayingBankAccountHook.Set([](std::string& bankCode, std::string& account) {
    const bool opened = !IsBankAccountFileOpen();
    if (opened) OpenBankAccountFile();
    TBankAccountFileState& a = BankAccounts();
    // The list answers false when a record was chosen.
    const bool chosen = a.File != nullptr && !BrowseBankAccounts(a.File, true);
    if (chosen) {
      bankCode = a.Record.KodBanky.str();
      account = a.Record.CisloUctu.str();
    }
    if (opened) CloseBankAccountFile();
    return chosen;
  });
  // The constant symbols of the received-invoice form: the check of field 4
  // and the name beside it, the table opened for them when it is closed.
  invoices::ReceivedFormBankHooks().ValidateConstantSymbol.Set(
      [](ui::TEntryField& field, uint8_t& code, std::string& message) {
        const bool opened = !IsConstantSymbolFileOpen();
        if (opened) OpenConstantSymbolFile();
        const bool ok = ValidateConstantSymbol(field, code, message);
        if (opened) CloseConstantSymbolFile();
        return ok;
      });
  invoices::ReceivedFormBankHooks().ConstantSymbolName.Set([](std::string_view symbol) {
    const bool opened = !IsConstantSymbolFileOpen();
    if (opened) OpenConstantSymbolFile();
    std::string name = GetConstantSymbolName(symbol);
    if (opened) CloseConstantSymbolFile();
    return name;
  });
  invoices::FindOwnBankAccountNameHook.Set([](std::string_view bankCode, std::string_view account, std::string& name) {
    const bool opened = !IsBankAccountFileOpen();
    if (opened) OpenBankAccountFile();
    TBankAccountRecord r{};
    const bool found = FindBankAccount(bankCode, account, r);
    if (found) name = r.NazevUctu.str();
    if (opened) CloseBankAccountFile();
    return found;
  });
  // The bank accounts of the receivables and payables overview.
  receivables::OverviewSources().bankAccounts.Set([] {
    std::vector<std::pair<std::string, double>> accounts;
    const bool opened = !IsBankAccountFileOpen();
    if (opened) OpenBankAccountFile();
    recfile::TRecordFile* file = BankAccounts().File;
    TBankAccountRecord r{};
    std::string key;
    int32_t number = 0;
    if (file != nullptr && recfile::ClearKeyPosition(file, 1))
      while (recfile::ReadNextByKey(file, reinterpret_cast<uint8_t*>(&r), 1, number, key))
        accounts.emplace_back(r.NazevUctu.str(), r.Zustatek.ToDouble());
    recfile::ResetEngineStatus();
    if (opened) CloseBankAccountFile();
    return accounts;
  });
}

void RegisterBankModule() {
  DeclareBuiltModule("bank");
  shell::AddModuleInit(shell::isModules, "bank", InitBankModule);
}

}  // namespace orb::bank
