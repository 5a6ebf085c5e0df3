// Payment orders on the bank's paper forms: the single form (one payment)
// and the collective form (a header, one line a payment, a footer), their
// variables, and the print of the rows of a work file, group by group.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "bank/core/bank_accounts.h"
#include "bank/core/bank_export.h"
#include "bank/core/payment_orders.h"

namespace orb::bank {

struct TPaymentOrderForm {
  std::vector<std::string> Header;  // the single form's text, or the collective header
  std::string LineTemplate;         // collective only
  std::vector<std::string> Footer;  // collective only
  std::string Pictures[4];          // amount, constant-symbol padding, due date, issue date
};

// Reads a form of the forms folder (Kamenický lines); false after the
// file-error box under "Příkaz k úhradě".
bool LoadPaymentOrderForm(std::string_view fileName, bool collective, TPaymentOrderForm& form);

// Puts the value over the first "@" + name of the lines, from the "@" on,
// for the length of the value; false when the name does not occur.
bool FillFormVariable(std::vector<std::string>& lines, std::string_view name, std::string_view value);

// A text of 16 digits as six digits, "-" and ten; any other text as it is.
std::string FormatAccountWithPrefixDash(std::string_view account);

// What the print needs besides the rows.
struct TPaymentOrderPrintRun {
  int32_t IssueDate = 0;
  bool WithExport = false;  // the print accompanies an export
  std::string ExportFileName;
  int GroupRows = 1;  // PocetRadkuDokladuUhrady
  int Sheets = 0;
};

// Stamps the working date as the payment-order date of the row's source
// invoice: a received invoice (SOUBOR 1, the current tables, opened for it
// while they are closed and exist) or an issued trade document (SOUBOR 2,
// through the trade documents' services); other rows are left alone.
void MarkInvoicePaymentOrderPrinted(const TPaymentOrderRecord& row);

// The lines of the single order of a row (empty when the payer's bank
// account or the form is missing); the source invoice of each order that
// gets its lines is stamped.
std::vector<std::string> SinglePaymentOrderLines(const TPaymentOrderRecord& row, TPaymentOrderPrintRun& run);
// The lines of the collective order of a group.
std::vector<std::string> CollectivePaymentOrderLines(const std::vector<TExportRow>& rows, size_t from, int count,
                                                     double sum, TPaymentOrderPrintRun& run);
// Every order of the rows (in their key order), group by group; the lines
// and the page ends between the orders ("\f" lines).
std::vector<std::string> PaymentOrderPrintLines(const std::vector<TExportRow>& rows, TPaymentOrderPrintRun& run);
// The same written to the report output, each order on its own page.
void CreatePaymentOrderPrint(const std::vector<TExportRow>& rows, TPaymentOrderPrintRun& run);

}  // namespace orb::bank
