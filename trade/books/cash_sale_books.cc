/*
 * Connects the cash flow's CashSaleBooks hooks to one static pair of header and line files, which
 * the open hook fills, the two table hooks hand out and the close hook empties again.
 */
#include "trade/books/cash_sale_books.h"

#include "receivables/core/cash_flow.h"
#include "records/shell/file_names.h"
#include "trade/core/document_files.h"

namespace orb::trade {

namespace {
TTradeDocumentFilePair& CashSaleFiles() {
  static TTradeDocumentFilePair files;
  return files;
}
}  // namespace

void InstallCashSaleBooks() {
  receivables::TIssuedInvoiceBooks& books = receivables::CashSaleBooks();
  books.Open.Set([] {
    TTradeDocumentFilePair& f = CashSaleFiles();
    // An open pair is left alone and answered with false, so true goes only to the call that
    // opened it.
    if (f.Header != nullptr) return false;
    OpenTradeDocumentFiles(f.Header, f.Lines, shell::GetFileName(kFileProdejH), shell::GetFileName(kFileProdejR));
    return f.Header != nullptr;
  });
  books.Close.Set([] {
    TTradeDocumentFilePair& f = CashSaleFiles();
    CloseTradeDocumentFiles(f.Header, f.Lines);
    f = TTradeDocumentFilePair{};
  });
  books.Header.Set([] { return static_cast<recfile::TRecordFile*>(CashSaleFiles().Header); });
  books.Lines.Set([] { return static_cast<recfile::TRecordFile*>(CashSaleFiles().Lines); });
}

}  // namespace orb::trade
