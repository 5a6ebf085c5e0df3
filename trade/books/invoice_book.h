// The book of issued invoices ("Kniha faktur"): a 132-column report, one
// or two lines an invoice in the order of the invoice number or of the
// variable symbol (VypisPodleFaktury), then the number and amount of the
// invoices by payment form and the total, written to the list file
// KNIHA_OF of the period and shown in the viewer.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "recfile/record_file.h"
#include "trade/core/document_header.h"

namespace orb::trade {

inline constexpr uint8_t kInvoiceBookFileCode = 9;  // KNIHA_OF

// The bounds of the dialog run. Numbers are the 10-character right-aligned
// key texts; date to 0 lets every issue date pass.
struct TInvoiceBookBounds {
  int32_t DateFrom = 0, DateTo = 0;
  std::string NumberFrom = "         1", NumberTo = "9999999999";
  std::string PeriodFrom, PeriodTo;
};

// The summary groups by payment form, in the order of the summary: transfer
// (form 0), cash (4), postal (1, 5), collection (2), credit note (3, and
// every negative invoice), payroll (6); ibNone for a form outside 0 ... 6.
enum TInvoiceBookGroup : uint8_t { ibTransfer, ibCash, ibPostal, ibCollection, ibCreditNote, ibPayroll, ibNone };
inline constexpr int kInvoiceBookGroups = 6;
TInvoiceBookGroup InvoiceBookGroupOfForm(uint8_t form);

struct TInvoiceBookTotals {
  std::array<double, kInvoiceBookGroups> Amount{};
  std::array<int32_t, kInvoiceBookGroups> Count{};
  double Paid = 0;
  bool Printed = false;
};

// Whether the invoice under the key text passes the bounds of the dialog.
bool InvoiceBookPasses(const TTradeDocumentHeader& h, std::string_view keyText, const TInvoiceBookBounds& b);
// The line (two with twoLines) of one invoice, its amounts added to the
// totals. Emphasis is marked by the bytes of invoices::kEmphasisOn/Off.
std::vector<std::string> InvoiceBookLines(const TTradeDocumentHeader& h, bool byNumber, bool twoLines,
                                          TInvoiceBookTotals& t);
// The rule lines, the column totals and the summary by payment form.
std::vector<std::string> InvoiceBookSummary(const TInvoiceBookTotals& t);
// The emphasised column line under the page header.
std::string InvoiceBookColumnLine(bool byNumber);

// The run over the open issued-invoice file: the marked invoices (or the
// current one when none is marked) in marking order, or the file walked by
// key 1 (by number) or key 2 (by variable symbol) within the bounds. The
// report is shown when an invoice was printed; otherwise the user is told
// that none passed. True when an invoice was printed.
bool WriteIssuedInvoiceBook(recfile::TRecordFile* file, bool markedOnly, const TInvoiceBookBounds& b, bool byNumber,
                            bool twoLines);

}  // namespace orb::trade
