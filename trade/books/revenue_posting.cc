/*
 * Saves the posting of an issued invoice by handing its header and lines to the trade-document
 * store through shared buffers, under the revenue posting module code, which is put back
 * afterwards.
 */
#include "trade/books/revenue_posting.h"

#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/install_record.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "trade/books/revenue_posting_checks.h"
#include "common/dates.h"
#include "common/number_text.h"

namespace orb::trade {

using invoices::kMaxDocumentLines;

void ReloadDocumentLines(invoices::TOpenTradeDocument& doc, recfile::TRecordFile* lineFile) {
  ReadTradeDocumentLines(lineFile, HeaderOf(doc.Header), doc.Lines.data());
}

bool SaveIssuedInvoicePosting(invoices::TOpenTradeDocument& doc, bool existing, const TTradeDocumentHeader& old) {
  WaitBoxHook(std::string("Ukládám doklad na disk "_kam));
  TTradeDocumentHeader& h = HeaderOf(doc.Header);
  // Only the amount of the first line decides the mark.
  h.LIKVI143 = PostingAmountCarried(double(doc.Lines[0].KCS)) ? 1 : 0;
  // The store stamps the header (dates, posting mark, document number).
  const bool allocated = !TradeDocumentLineBuffer().Allocated;
  // Only a buffer allocated here is freed at the end; one the caller already had stays allocated,
  // but its lines are overwritten.
  if (allocated) AllocateTradeDocumentLines();
  for (int i = 0; i < kMaxDocumentLines; ++i) TradeDocumentLineBuffer().Lines[size_t(i)] = doc.Lines[size_t(i)];
  const uint8_t keptModule = CurrentTradeModuleCode();
  CurrentTradeModuleCode() = kModuleRevenuePosting;
  TradeStoreImages().Current = h;
  // A new invoice has no earlier version, so both images are the same and show no change.
  TradeStoreImages().Old = existing ? old : h;
  const bool stored = SaveTradeDocument(existing ? 2 : 1, false);
  CurrentTradeModuleCode() = keptModule;
  // The store warns itself when a paid invoice changed its customer account.
  if (stored) h = TradeStoreImages().Current;
  if (allocated) FreeTradeDocumentLines();
  CloseWindowHook();
  return stored;
}

}  // namespace orb::trade
