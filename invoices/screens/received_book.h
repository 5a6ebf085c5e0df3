// The book of received invoices ("Kniha přijatých faktur"): a 132-column
// report, one or two lines an invoice, the column totals of the amounts
// prescribed and paid and the summary by payment form, written to the list
// file KNIHA_DF of the period.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "invoices/screens/received_invoice.h"

namespace orb::invoices {

// The emphasis switches inside the lines of a report text; the writer below
// turns them into the report output's codes.
inline constexpr char kEmphasisOn = '\x01', kEmphasisOff = '\x02';
void WriteEmphasisMarkedLine(std::string_view line);

struct TBookConditions {
  int32_t DateFrom = 0, DateTo = 0;
  std::string NumberFrom = "         1", NumberTo = "9999999999";
  std::string PeriodFrom, PeriodTo;
};

struct TBookTotals {
  double GroupSum[4] = {};  // P, H, I, D
  int32_t GroupCount[4] = {};
  double Prescribed = 0, Paid = 0;
  int32_t Printed = 0;
};

// Whether an invoice of the menu walk passes the conditions.
bool BookInvoicePasses(const TReceivedInvoiceHeader& h, const TBookConditions& c);
// The lines of one invoice (emphasis codes as the report output writes
// them) and its amounts added to the totals.
std::vector<std::string> BookInvoiceLines(const TReceivedInvoiceHeader& h, bool twoLines, TBookTotals& t);
// The totals and the summary by payment form.
std::vector<std::string> BookTotalLines(const TBookTotals& t);
// The subtitle of the page header by the two entry dates.
std::string BookSubtitle(int32_t dateFrom, int32_t dateTo);

// The book over the whole file by the conditions (selected false) or over
// the marked invoices of the module's list, shown when an invoice was
// written; the dialog and the command: received_book_screen.h.
void WriteReceivedInvoiceBook(bool selected, const TBookConditions& c, bool twoLines);

}  // namespace orb::invoices
