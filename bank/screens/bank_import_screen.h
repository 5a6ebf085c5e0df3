// The bank-transaction import as the statement editor runs it: the bank's
// file of the statement's account is looked for (the stack's next free
// document first, a file of the account's import folder, one the user picks
// of more, or one copied from the transfer folder), converted into the
// import stack, shown in the stack's preview and summary lists, and the next
// free document of the account becomes the statement (bank_import.h).
#pragma once
#include <string>

#include "bank/screens/import_stack.h"

namespace orb::bank {

// F6 of the statement editor: the checks and the import into the statement
// of the context's header; true when it was built. The editor's end closes
// the stack and undoes a load whose statement was not saved.
bool ImportStatement();
void EndStatementImport();

// The whole import into the statement of the context's header (its bank
// code and account; an account chosen in the stack list becomes the
// header's). True when the statement was built.
bool PrepareBankImport(TImportStackFile& stack);

struct TStatementFileSearch {
  std::string FileName;  // the bank's file, or the stack's name with UseStack
  bool UseStack = false, NewFile = false, StopQuietly = false;
};
TStatementFileSearch FindBankStatementFile(std::string& bankCode, std::string& account);

}  // namespace orb::bank
