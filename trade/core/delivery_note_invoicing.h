// Invoicing of delivery notes, the part that computes: the customer id and
// line price of the sort, the group text that decides which delivery-note
// lines add up into one invoice line, and the summing of the sorted lines
// of the marked delivery notes into invoices of at most 99 lines, one
// customer each, whose lines name the delivery notes they came from.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "records/invoices/document_line.h"
#include "trade/core/document_header.h"

namespace orb::trade {

using invoices::TDocumentLine;

// One line of a marked delivery note with its header (the sort record).
struct TInvoicingSortRecord {
  TDocumentLine Line{};
  TTradeDocumentHeader Header{};
  int32_t HeaderRecord = 0;
};

// The IČ when summing by IČ and the header's IČ is not blank or zero, else
// two blanks and the partner number; 8 characters in both cases.
std::string InvoicingCustomerId(const TTradeDocumentHeader& h, bool byIco);
// JEDNCENA × (1 + (OPRIRAZKA + the header's PRIRAZKA) / 100) + KCPRIRAZKY,
// rounded to hundredths, in the picture "#########.##".
std::string InvoicingLinePrice(const TDocumentLine& l, const TTradeDocumentHeader& h);
// Key 1 of the sort: customer id (8), price-list item number right-aligned
// to 6, item number (15) and line price (12).
std::string InvoicingSortKey(const TInvoicingSortRecord& r, bool byIco);
// Customer id, price-list item, item number, the VAT rate as a sortable
// key and the line price.
std::string InvoicingGroupText(const TInvoicingSortRecord& r, bool byIco);
// The records in key-1 order; records of equal keys keep the order in
// which they were added.
void SortInvoicingRecords(std::vector<TInvoicingSortRecord>& records, bool byIco);

// A delivery note that went into the invoice being built.
struct TInvoicedNote {
  std::string Number;  // the delivery note's CISLOFA
  int32_t HeaderRecord = 0;
};

// Sums the sorted records into invoices. Write receives the header the
// invoice starts from (the delivery note of its first record), its lines
// (99 slots, count of them used) and the delivery notes that went into it.
class TDeliveryNoteSummer {
 public:
  using TWrite = std::function<void(const TTradeDocumentHeader& header, std::vector<TDocumentLine>& lines, int count,
                                    const std::vector<TInvoicedNote>& notes)>;
  TDeliveryNoteSummer(bool byIco, TWrite write);
  void Add(const TInvoicingSortRecord& r);
  // Closes the last invoice.
  void Finish();

 private:
  void WriteCurrent();
  bool ByIco;
  TWrite Write;
  std::vector<TDocumentLine> Lines;
  int Count = 0;
  double Summed = 0;
  std::string Customer, Group;
  bool Started = false;
  TTradeDocumentHeader Header{};
  std::vector<TInvoicedNote> Notes;
};

}  // namespace orb::trade
