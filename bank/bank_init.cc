#include "bank/bank_init.h"

#include "bank/bank_accounts.h"
#include "bank/bank_documents.h"
#include "bank/constant_symbols.h"
#include "bank/payment_order_list.h"
#include "bank/payment_orders.h"
#include "bank/posting_codes.h"
#include "base/halt.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"

namespace orb::bank {

namespace {

// A set whose open ends the program itself when it fails.
void RegisterSet(const char* tag, void (*open)(), void (*close)(), recfile::TRecordFile* (*table)()) {
  shell::RegisterFileSet(
      tag, [open](const shell::TFileSetRef&) { open(); return true; },
      [close](const shell::TFileSetRef&) { close(); });
  shell::RegisterFileSetTable(tag, table);
}

}  // namespace

void InitBankModule() {
  InitPaymentOrderUnit();
  shell::RegisterFileSet(
      "BD", [](const shell::TFileSetRef&) { return OpenBankDocumentFiles(); },
      [](const shell::TFileSetRef&) { CloseBankDocumentFiles(); });
  shell::RegisterFileSetTable("BD", []() -> recfile::TRecordFile* {
    return BankDocumentFilesOpen() ? GetBankContext().HeaderFile : nullptr;
  });
  RegisterSet("BA", OpenBankAccountFile, CloseBankAccountFile, [] { return BankAccounts().File; });
  RegisterSet("BP", OpenBankPostingCodeFile, CloseBankPostingCodeFile, [] { return PostingCodes().File; });
  RegisterSet("KS", OpenConstantSymbolFile, CloseConstantSymbolFile, [] { return ConstantSymbols().File; });
  RegisterSet("PO", OpenPaymentOrderFiles, ClosePaymentOrderFiles, []() -> recfile::TRecordFile* {
    return PaymentOrdersOpen() ? PaymentOrderContext().File : nullptr;
  });
  shell::RegisterModuleEntry("BrowseConstantSymbols", [](const shell::TCommandCall&) { RunConstantSymbolsCommand(); });
  shell::RegisterModuleEntry("BrowseBankPostingCodes",
                             [](const shell::TCommandCall&) { RunBankPostingCodesCommand(); });
  shell::RegisterModuleEntry("RunPaymentOrderList", [](const shell::TCommandCall&) { RunPaymentOrderList(); });
  shell::RegisterModuleEntry("BrowseBankAccounts", [](const shell::TCommandCall&) { RunBankAccountsCommand(); });
}

void RegisterBankModule() { shell::AddModuleInit(shell::isModules, "bank", InitBankModule); }

}  // namespace orb::bank
