/*
 * Connects the bank code to the rest of the program at start-up. RegisterBankModule only queues
 * InitBankModule, which then registers the bank's file sets with their open and close routines,
 * its menu entries, the sources for the tax records and the account list for the receivables
 * overview. The other modules thus reach bank files through registered functions. Functions that
 * hand out a table either give the open file or null.
 */
#include "bank/bank_init.h"

#include <string>
#include <utility>
#include <vector>

#include "bank/bank_accounts.h"
#include "bank/bank_documents.h"
#include "bank/bank_module.h"
#include "bank/constant_symbols.h"
#include "bank/payment_order_list.h"
#include "bank/payment_orders.h"
#include "bank/posting_codes.h"
#include "bank/statement_save.h"
#include "base/halt.h"
#include "ledger/tax_records.h"
#include "receivables/receivables_overview.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"

namespace orb::bank {

namespace {

// The statements and the bank accounts for the tax records and the
// account-number repair of the ledger.
void InstallTaxRecordBankSources() {
  // The file pointers are filled only after the open has succeeded, as the context is not looked
  // at before that. A false answer leaves f untouched.
  ledger::SetTaxRecordSource(ledger::tsBankDocuments, {[](ledger::TTaxSourceFiles& f) {
                                                         if (!OpenBankDocumentFiles()) return false;
                                                         f.header = GetBankContext().HeaderFile;
                                                         f.lines = GetBankContext().LineFile;
                                                         return true;
                                                       },
                                                       CloseBankDocumentFiles});
  // The result of the open is judged by the file pointer, null meaning failure. Accounts have no
  // line table, so only the header is set.
  ledger::SetTaxRecordSource(ledger::tsBankAccounts, {[](ledger::TTaxSourceFiles& f) {
                                                        OpenBankAccountFile();
                                                        f.header = BankAccounts().File;
                                                        return f.header != nullptr;
                                                      },
                                                      CloseBankAccountFile});
}

}  // namespace

void InitBankModule() {
  InitPaymentOrderUnit();
  InitStatementSave();
  shell::RegisterFileSet(
      "BD", [](const shell::TFileSetRef&) { return OpenBankDocumentFiles(); },
      [](const shell::TFileSetRef&) { CloseBankDocumentFiles(); });
  // The open state is asked first, so the header pointer is not given out while the document files
  // are closed; the caller gets null instead. "PO" below does the same.
  shell::RegisterFileSetTable("BD", []() -> recfile::TRecordFile* {
    return BankDocumentFilesOpen() ? GetBankContext().HeaderFile : nullptr;
  });
  shell::RegisterPlainFileSet("BA", OpenBankAccountFile, CloseBankAccountFile, [] { return BankAccounts().File; });
  shell::RegisterPlainFileSet("BP", OpenBankPostingCodeFile, CloseBankPostingCodeFile, [] { return PostingCodes().File; });
  shell::RegisterPlainFileSet("KS", OpenConstantSymbolFile, CloseConstantSymbolFile, [] { return ConstantSymbols().File; });
  shell::RegisterPlainFileSet("PO", OpenPaymentOrderFiles, ClosePaymentOrderFiles, []() -> recfile::TRecordFile* {
    return PaymentOrdersOpen() ? PaymentOrderContext().File : nullptr;
  });
  // The strings are the names under which the entries are registered, so a rename here has to be
  // matched wherever an entry is called by name.
  shell::RegisterModuleEntry("BrowseConstantSymbols", [](const shell::TCommandCall&) { RunConstantSymbolsCommand(); });
  shell::RegisterModuleEntry("BrowseBankPostingCodes",
                             [](const shell::TCommandCall&) { RunBankPostingCodesCommand(); });
  shell::RegisterModuleEntry("RunPaymentOrderList", [](const shell::TCommandCall&) { RunPaymentOrderList(); });
  shell::RegisterModuleEntry("BrowseBankAccounts", [](const shell::TCommandCall&) { RunBankAccountsCommand(); });
  RegisterBankModuleEntries();
  InstallTaxRecordBankSources();
  // The bank accounts of the receivables and payables overview.
  receivables::OverviewSources().bankAccounts.Set([] {
    std::vector<std::pair<std::string, double>> accounts;
    // True when the file was closed before, that is, when this call has to open it and close it
    // again. A file somebody else has open is used as it is and left open.
    const bool opened = !IsBankAccountFileOpen();
    if (opened) OpenBankAccountFile();
    recfile::TRecordFile* file = BankAccounts().File;
    // Each read puts the raw record bytes straight over r, so TBankAccountRecord must match the
    // stored record byte for byte.
    TBankAccountRecord r{};
    std::string key;
    int32_t number = 0;
    // The walk starts before the first entry of key 1 and collects name and balance in that key's
    // order. A missing file or a failed ClearKeyPosition gives an empty list.
    if (file != nullptr && recfile::ClearKeyPosition(file, 1))
      while (recfile::ReadNextByKey(file, reinterpret_cast<uint8_t*>(&r), 1, number, key))
        accounts.emplace_back(r.NazevUctu.str(), r.Zustatek.ToDouble());
    // The loop ends through a read that finds no further record; the status that read leaves
    // behind is reset so that later file work does not take it for its own error.
    recfile::ResetEngineStatus();
    if (opened) CloseBankAccountFile();
    return accounts;
  });
}

// Nothing is registered at this point; InitBankModule runs when the start-up reaches the isModules
// stage.
void RegisterBankModule() { shell::AddModuleInit(shell::isModules, "bank", InitBankModule); }

}  // namespace orb::bank
