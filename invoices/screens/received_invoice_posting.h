// The cost posting of a received invoice ("Zaúčtování nákladů faktury"):
// the lines as the debit side against the supplier's SuAu, their checks,
// the document number of a new posting and the posting screen.
#pragma once
#include <string>
#include <string_view>

#include "invoices/core/received_invoice.h"
#include "invoices/core/received_invoice_kind.h"
#include "invoices/core/received_invoice_lines.h"

namespace orb::invoices {

// The eight VAT accounts of the installation (input, import, output and the
// two of the VAT the recipient declares).
bool IsVatAccount(std::string_view account);

// Line columns of the posting screen.
enum : int {
  pcPlot = 0,
  pcOrder = 1,
  pcMachine = 2,
  pcCentre = 3,
  pcPerformance = 4,
  pcAccount = 5,
  pcInvoice = 6,
  pcAmount = 7
};
struct TCostLinesCheck {
  bool ok = true;
  int line = 0;     // 1..99, 0 for the header part
  int column = -1;  // pc...
  std::string message;
};
// Over the lines with an amount in order; the first failure wins.
TCostLinesCheck CheckInvoiceCostLinesOf(const TReceivedInvoiceLines& a, const TReceivedInvoiceHeader& h);
// The check with its message shown.
bool CheckInvoiceCostLines(const TReceivedInvoiceLines& a, const TReceivedInvoiceHeader& h, TCostLinesCheck& failure);

// After a plot, order or machine code of a line (its column): the code
// looked up in its register while its level is in use and the dimensions
// are kept; the code's cost centre goes into the line while that level is
// in use, its performance while that level is in use and the line has none.
void ApplyCostLineDimensionDefaults(TReceivedInvoiceLine& l, int column);

// A new posting (no lines yet): DOKLA141 from the number series (its last
// number plus one, or the invoice number with CisFaDoLikvidace), DATLIKVI
// today when empty.
void StartNewCostPosting(TReceivedInvoiceHeader& h);

// The posting screen over the line array. From the form it only edits (F2
// checks the lines and closes); standalone it also saves the invoice with
// the before image, and Esc asks before it drops what the user changed
// since the screen opened. False when left with Esc.
bool PostInvoiceCosts(TReceivedInvoiceLines& a, TReceivedInvoiceHeader& h, const TReceivedInvoiceKind& kind,
                      bool fromForm, const TReceivedInvoiceHeader* before);
// The module's per-record step: the header into the shared buffer and the
// before image, the lines loaded, the posting run standalone with the
// invoice's own kind.
bool PostMarkedInvoiceCosts(const TReceivedInvoiceHeader& h);

// ---- The number series of received invoices ----
inline constexpr int32_t kReceivedInvoiceSeriesIndex = 3;
struct TReceivedInvoiceSeries {
  std::string LastInvoice, LastPosting, Kind;
  uint8_t ClaimKind = 0;
};
TReceivedInvoiceSeries ReadReceivedInvoiceSeries();
// Writes the given parts (an empty text keeps the stored one).
void WriteReceivedInvoiceSeries(const TReceivedInvoiceSeries& s);
// The number after the series' last one (its digits), and the last six
// characters of a number right-aligned in 6 (the document number's form).
std::string NextSeriesNumber(std::string_view last);
std::string LastSixOfNumber(std::string_view number);

}  // namespace orb::invoices
