// What the small actions of the trade-document lists compute and write:
// the rewrite of a changed header over its old image, the change of period
// of issued invoices with their mikrosaldo entries, the production quantity
// of costings, the check made before an invoice is marked for a reminder,
// the questions before an invoice is chosen for a payment, the additional
// data saved, the write-off selection's filter and the documents waiting
// for the automatic export. The dialogs are trade/screens/document_lists.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "trade/core/document_header.h"

namespace orb::trade {

// Normalises the edited header and rewrites it over the old image of
// record `number`; false when the rewrite is refused (changed elsewhere).
bool RewriteTradeDocumentHeader(recfile::TRecordFile* header, const TTradeDocumentHeader& old,
                                TTradeDocumentHeader& edited, int32_t number);

// The change of period of one invoice (record `number` of the header file)
// to `period`: an invoice taken by a closing, by the VAT closing or a stock
// invoice is refused with the warning "Zákaz změny období" (false); else the
// header is rewritten and, only when that succeeded and the mikrosaldo is
// open, the entries of the header and of each of its lines that can be read
// follow the change.
bool ChangeDocumentPeriod(recfile::TRecordFile* header, recfile::TRecordFile* lines, int32_t number,
                          std::string_view period);

// The production quantity as stored: thousandths, truncated.
int32_t ProductionQuantityThousandths(double quantity);
bool StoreProductionQuantity(recfile::TRecordFile* header, int32_t number, double quantity);

// The reason an invoice may not simply be marked for a reminder: 0 none,
// 1 not printed, 2 not overdue, 3 paid (the last that holds wins); with its
// text.
struct TReminderRefusal {
  int Reason = 0;
  std::string Text;
};
TReminderRefusal ReminderRefusal(const TTradeDocumentHeader& h, int32_t today);

// The question asked before an invoice is taken for a payment in the pick
// mode (empty title: none) and the reminder note reported after it.
struct TPaymentPickQuestion {
  std::string Title, Text;
  std::string NoteReport;  // the unsettled reminder note, empty without one
};
TPaymentPickQuestion AdvanceInvoicePaymentQuestion(const TTradeDocumentHeader& h);

// The additional data of an invoice saved: a document that is not a stock
// invoice loses its stock document number; then it is rewritten.
bool SaveAdditionalData(recfile::TRecordFile* header, const TTradeDocumentHeader& old, TTradeDocumentHeader& edited,
                        int32_t number);

// The write-off selection: a document that is not yet a stock invoice, of
// the date of supply, with its movement kind in the expression and at least
// one line whose stock item exists (when the stock is linked).
bool WriteOffSelectionFilter(const TTradeDocumentHeader& h, recfile::TRecordFile* lines, int32_t supplyDate,
                             std::string_view movementKinds, bool stockLinked);

// The conditions of gray + in the issued-invoice list ("Podmínky výběru
// faktur"), kept for the run of the program: the IČ range (8 digits each)
// and the ranges of the issue and the print date.
struct TInvoiceSelectionConditions {
  std::string IcoFrom = "00000000", IcoTo = "99999999";
  int32_t IssuedFrom = 0, IssuedTo = 876581;
  int32_t PrintedFrom = 0, PrintedTo = 876581;
};
TInvoiceSelectionConditions& InvoiceSelectionConditions();
// The dialog's rule after its field `field` was changed (0 and 1 the IČ
// bounds, 2 and 3 the issue-date bounds; -1 none): both IČ zero-padded to
// 8; an empty lower IČ opens the whole range and a lower IČ above the upper
// one carries the upper with it; a lower IČ of nines becomes zeros and an
// upper IČ below the lower one carries the lower with it; an upper issue
// date before the lower becomes the lower, an empty lower issue date opens
// the dates up to 31.12.3999; a lower issue date after the upper becomes
// the upper.
void NormalizeInvoiceSelectionConditions(TInvoiceSelectionConditions& c, int field);
bool InvoiceSelectionPasses(const TTradeDocumentHeader& h, const TInvoiceSelectionConditions& c);

// The write-off selection's date of taxable supply, kept for the run of the
// program (the working date until one is entered); its movement kinds are
// the station's setting InsPohyb.
int32_t& WriteOffSelectionDate();

// The documents waiting for the automatic export (key 18) and their marking
// in the header file's selection, in key order; the count marked.
int32_t PendingExportCount(recfile::TRecordFile* header);
int32_t MarkPendingExport(recfile::TRecordFile* header);
// The program's pick of an issued advance invoice (the header file, select
// mode): the entry screen tests that it is set when the field of tag 32 is
// left. Stored at start by the lists (trade/screens/document_lists.h); by
// default nothing is chosen.
extern THook<bool(recfile::TRecordFile* header, bool selectMode)> PickIssuedAdvanceInvoiceHook;

// The question of the automatic export, for a count of documents.
std::string PendingExportQuestion(int32_t count);

}  // namespace orb::trade
