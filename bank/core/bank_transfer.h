// What the monthly processing takes of the bank statements: the transfer of
// the period's statements into the month's linking file (a pair per line,
// the exchange-rate difference of a line that pays a foreign-currency
// invoice, the currency pair of a foreign-currency statement, the processed
// mark); the count of statements for the run's progress is
// BankDocumentHeaderCount (records/bank/bank_document_files.h). The run
// (runs/monthly_processing.cc) calls both.
#pragma once
#include <cstdint>

namespace orb::bank {

// Every live statement of the period's files; false only when Escape
// stopped the source or a processed mark could not be written.
bool TransferBankDocuments();

}  // namespace orb::bank
