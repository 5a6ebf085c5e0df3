// The computation of the bank-transaction import (the run that finds the
// file and shows the stack lists is bank_import_screen.h): on a new, empty statement the bank's file of
// the statement's account is found in the account's import folder (or
// copied from the transfer folder), converted by the import sections of the
// account's data-link form into the import stack, and the next free
// document of the account in the stack becomes the statement: its header
// checked against the account's last balance, one payment item per
// movement, each matched to a received or issued invoice, a payment order
// or a bank posting code. With ImportZaloha a load stays undoable until its
// statement is saved.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bank/core/bank_accounts.h"
#include "bank/core/bank_documents.h"
#include "bank/screens/bank_import_parameters.h"
#include "bank/screens/import_stack.h"
#include "bank/core/statement_entry.h"

namespace orb::bank {

// The checks before an import; false after the message.
bool CheckImportPreconditions(const TBankDocumentHeader& h, size_t lineCount);

// The stack the statement editor imports from (its end closes it).
TImportStackFile& EditorImportStack();

// The import folder of an account as a native, normalised path; the files
// of a folder that match a plain mask (links refused), sorted; whether a
// file lies directly in a folder (no other folder, no link out of it).
std::filesystem::path ImportFolderOf(const TBankAccountRecord& a);
std::vector<std::filesystem::path> FilesMatching(const std::filesystem::path& folder, std::string_view mask);
bool LiesDirectlyIn(const std::filesystem::path& file, const std::filesystem::path& folder);

// Rebuilds the stack and adds the records of the bank's file; the file
// name is cleared when every record named another account.
bool ConvertBankStatementFile(std::string& fileName, const TBankAccountRecord& account,
                              const TBankImportParameters& parameters, const TImportDefinitionTable& table);

// 0 found (first and last record of the next free document of the account),
// 1 none, 2 read error.
uint8_t FindNextStackDocument(TImportStackFile& stack, std::string_view bankCode, std::string_view account,
                              int32_t& first, int32_t& last);

// The statement header and items from the stack records first..last.
bool BuildImportedDocument(TImportStackFile& stack, int32_t first, int32_t last,
                           const TBankImportParameters& parameters);

// The undo of a load (only with ImportZaloha).
void BackupStackBeforeLoad(std::string_view bankFile, uint8_t afterLoadMode);
void RestoreStackBackup();
void DropStackBackup();

// The saved statement's stack records marked processed ("*").
void MarkImportStackUsed(const TBankDocumentHeader& h);

// The bank's file after a load in rename mode: its last character "Z".
std::string ProcessedFileName(std::string_view name);

// The item from a payment order of its symbol, date and amount; from a bank
// posting code of its text, symbol and amount.
bool FillItemFromPaymentOrder(TBankPaymentItem& item);
bool FillItemFromPostingCode(TBankPaymentItem& item);

}  // namespace orb::bank
