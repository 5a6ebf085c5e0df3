// The posting documents of received invoices ("Tisk dokladů"): the cost
// posting prescription of each invoice as one summary list or as separate
// one-page documents, written to the list file NAKLADY_; and the conditions
// dialog "Doklady" that the revenue documents of issued invoices share.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "invoices/core/received_invoice.h"
#include "recfile/record_file.h"

namespace orb::invoices {

// The conditions of one kind of posting document; the posting-date range
// is shared by both kinds.
struct TPostingDocumentConditions {
  std::string NumberFrom = "     0", NumberTo = "999999";
  uint8_t Type = 0;  // 0 summary, 1 separate documents
};
struct TPostingDateRange {
  int32_t From = 0, To = 0;
};
TPostingDateRange& PostingDocumentDates();
TPostingDocumentConditions& CostDocumentConditions();
TPostingDocumentConditions& RevenueDocumentConditions();
void ResetPostingDocumentConditions();

// The normalisations after the dialog: the "to" date takes "from" when it
// is earlier or "from" is empty; empty numbers become 0 and 999999, and "to"
// takes "from" when "from" is greater; both right-aligned in 6.
void NormalizePostingDocumentConditions(TPostingDateRange& d, TPostingDocumentConditions& c);
std::string PostingDocumentTypeText(uint8_t type);

// The captions of the dialog's three groups (0 the posting dates, 1 the
// document numbers, 2 the type) and the hint of each field (empty for
// none).
std::string_view PostingDocumentGroupCaption(int group);
std::string_view PostingDocumentFieldHint(int field);

// The dialog "Doklady" on the given conditions; the ranges are hidden while
// invoices are marked. True when the user chose to print.
bool BuildPostingDocumentsDialog(TPostingDocumentConditions& c, bool marked);
bool AskCostDocumentConditions();

// The summary lines of one invoice (none without lines), its line records
// given in order; and the separate document's lines before its footer.
std::vector<std::string> CostSummaryLines(const TReceivedInvoiceHeader& h,
                                          const std::vector<TReceivedInvoiceLine>& lines);
std::vector<std::string> CostPostingDocumentLines(const TReceivedInvoiceHeader& h,
                                                  const std::vector<TReceivedInvoiceLine>& lines);

void PrintReceivedInvoicePostingDocuments(recfile::TRecordFile* header);

}  // namespace orb::invoices
