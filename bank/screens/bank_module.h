// The list of the period's bank statements ("Doklady - úhrady banky",
// commands 88 and 91): one row a statement, the lines of the statement under
// the cursor in a panel below, the commands of the list (new statement,
// edit, delete, print, continuity repair, marks) and, in the second mode,
// the choice of the statements sent to another station.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/core/bank_documents.h"
#include "base/hooks.h"

namespace orb::bank {

// 1 work with the statements, 2 choose statements for the export to
// another station.
uint8_t& BankModuleMode();

std::string FormatBankDocumentRow(const TBankDocumentHeader& h);
std::string BankDocumentHeading();

// The panel of the statement's lines: frame top with " Řádky dokladu ", the
// column heading, a row a line ("?" for a line that is missing, blank after
// the last), the frame bottom; `rows` rows in all, `width` columns.
std::vector<std::string> BankLinesPanel(const TBankDocumentHeader& h, int rows, int width);

// Mode 2 offers only the statements never exported.
bool BankDocumentExportFilter(const TBankDocumentHeader& h);

// The balances of the header at `record` computed anew from the bank
// account's balance and the statement's lines; the account takes the new
// closing balance (a missing account is added with SuAu 221000).
void RecomputeBankDocumentBalances(int32_t record);
// Every statement by key 2 (account, date, number), after the question.
void RepairBankBalanceContinuity();

// The module itself; the bank-document tables are open.
void BankDocumentsModule();

// The entries of commands 88, 91 to 94, 469 with the dispatcher.
void RegisterBankModuleEntries();

}  // namespace orb::bank
