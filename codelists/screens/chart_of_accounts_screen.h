// The browse, the form and the field check of the chart of accounts
// (codelists/core/chart_of_accounts.h): the kind filter of the browse, its
// list lines and headings, and menu command 425.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "codelists/core/chart_of_accounts.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::codelists {

// Limits the browse and the account fields to the accounts of one kind
// (1..32) under the title given, and puts back what was before.
void SetAccountBrowseFilter(int kind, std::string_view title);
void ClearAccountBrowseFilter();

std::string FormatAccountListLine(const TAccountRecord& r, int order);
std::string AccountListHeaderText(int order);
bool BrowseChartOfAccounts(recfile::TRecordFile* file, bool selectMode);
uint8_t EditAccountRecord(recfile::TRecordFile* file, bool dialog, bool existing);
// The check of an account field; a kind filter refuses other accounts with
// error code 10.
bool ValidateAccountCode(ui::TEntryField& field, uint8_t& code, std::string& message);
// The same check for a field that may stay empty: an empty or zero account
// passes, and so does any account while the chart is not open.
bool ValidateAccountCodeIfGiven(ui::TEntryField& field, uint8_t& code, std::string& message);

// The check of a partner's account within its account kind (23 the
// customers', 24 the suppliers', 0 any account): the chart opened for the check when no
// command has it open, the kind's limit set for it when the field's
// preparation could not set it (the chart was closed then).
bool ValidateAccountCodeOfKind(ui::TEntryField& field, uint8_t& code, std::string& message, int kind,
                               std::string_view title);

// Menu command 425 (chart, synthetic list and texts opened around it).
void RunChartOfAccountsCommand();

}  // namespace orb::codelists

namespace orb::codelists {
// The module's start-up: the dispatcher's entries of commands 423 and 425,
// the chart's and the synthetic list's table sets (CA, SA), and the
// account side the expressions ask for.
void RegisterChartOfAccountsModule();
}  // namespace orb::codelists
