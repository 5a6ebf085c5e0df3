// The bank-payment catalogue of the report generator: one report record per
// payment (a line of the period's bank statements) seen with its statement,
// report code 6, titled " Úhrady banky ", 17 columns in slots 1..17 (a
// column's field number is its slot), with seven sums in its group records.
// Command 89 and the report-generator forms of the bank-document print run
// it over the bank files their caller opened.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "recfile/record_file.h"
#include "records/bank/bank_documents.h"

namespace orb::catalogues {

inline constexpr uint8_t kBankPaymentReportCode = 6;
inline constexpr uint16_t kBankPaymentCommand = 89;
inline constexpr int kBankPaymentSums = 7;

// The launcher over the open bank-document files of the bank context, which
// it leaves open; without them the program ends with run-time error 502.
// The bank documents marked in their list, in marking order.
std::vector<int32_t> MarkedBankDocuments();
// The launcher; marks gives the bank documents marked in their list (the
// report then runs over those only), none when empty.
void RunBankPaymentReport(std::function<std::vector<int32_t>()> marks = {});

// ---- The launcher's steps, for the tests and the definition exchange ----
void BeginBankPaymentCatalogue();
void EndBankPaymentCatalogue();
bank::TBankDocumentHeader& BankCatalogueHeader();
bank::TBankDocumentLine& BankCatalogueLine();
void RegisterBankPaymentColumns();
void FillBankPaymentJob(recfile::TRecordFile* headerFile, recfile::TRecordFile* lineFile);
void ResetBankPaymentConditions();
void NormaliseBankPaymentConditions();
void AccumulateBankPaymentGroup(uint8_t slot, std::string_view key);

// ---- Computed values of the current payment ----
// Receipts (direction 0) and expenses (direction 1, shown positive) in CZK
// and in the foreign currency; the movement is the amount as stored.
double PaymentReceipt();
double PaymentExpense();
double PaymentMovement();
double PaymentReceiptForeign();
double PaymentExpenseForeign();
double PaymentMovementForeign();
// The payment date as "RRMM": the two-digit year and the month, both with
// their leading zeros.
std::string PaymentPeriodKey();

}  // namespace orb::catalogues
