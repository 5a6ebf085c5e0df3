// Services of the lower subsystems that the invoices call by names of their
// own. Most of what the invoice and receivables routines need of the record
// files, the user interface, the shell, the printing and the code lists is
// called directly where it lives; this header holds the few routines that
// live there under another name, and the small ones nobody below has.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/codelists/account_kinds.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "records/invoices/received_invoice_files.h"
#include "common/enum_names.h"
#include "common/periods.h"

namespace orb::invoices {

// The first entry of the index whose key is not below the given one; the
// key found comes back in key.
inline bool SearchKeyNotBelow(recfile::TRecordFile* table, std::string& key, int32_t& number, int index) {
  return recfile::SearchKeyAtLeast(table, key, number, index);
}
inline bool IsDoubleEntryAccounting() { return common::IsDoubleEntry(); }
// Account set 30, the allowances to receivables.
inline bool IsReceivableAllowanceAccount(std::string_view account) {
  return codelists::IsReceivableAdjustmentAccount(account);
}
// The period before, month 01 going to month 14 of the previous year.
inline std::string PreviousPeriodTo14(std::string_view period) { return common::PreviousPeriodToMonth14(period); }

// The order of two periods "MM-RR": negative, 0 or positive.
int ComparePeriods(std::string_view a, std::string_view b);
// "mm-rr" of a month and a year.
std::string FormatPeriodMMRR(int month, int year);
// An empty code becomes "CZK"; true for a code other than "CZK".
bool IsForeignCurrencyCode(std::string& code);

// "Faktura [number] už existuje, proto nebude převzata." and whether to go
// on; the answer.
bool InvoiceExistsQuestion(std::string_view number);

}  // namespace orb::invoices
