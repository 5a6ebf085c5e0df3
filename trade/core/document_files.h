// The trade documents' file pairs as the trade documents open them: the
// plain set-up of records/trade/document_files.h with the procedures a
// browse and a whole-document delete need (the list colours, the totals of
// the marked documents, the delete of a document with its lines, stock
// movements, mikrosaldo entries, penalty links and text lines).
#pragma once

#include <array>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "records/trade/document_files.h"

namespace orb::trade {

// After a document of the header file was marked or unmarked and the
// selection totals follow it: the list redraws its frame (stored by the
// list screen; nothing without a list).
extern THook<void(recfile::TRecordFile* header)> TradeDocumentFrameHook;

// The browse colours of the document lists, which a header file takes when
// it is set up (stored by the list screens from the colour settings).
extern THook<std::array<uint8_t, 17>()> TradeDocumentListColoursHook;

// The procedures above the records floor added to a header file set up by
// SetUpTradeDocumentHeaderFile.
void AddTradeDocumentProcedures(recfile::TRecordFile* header);

void InitTradeDocumentHeaderFile(recfile::PRecordFile& file, std::string_view name);
// OpenTradeDocumentRecordFiles with the procedures added to the header file.
void OpenTradeDocumentFiles(recfile::PRecordFile& header, recfile::PRecordFile& lines, std::string_view headerName,
                            std::string_view lineName);

// The current and the second pair opened as above.
void OpenIssuedInvoiceFiles(std::string_view headerName, std::string_view lineName);
void OpenSecondIssuedInvoiceFiles(std::string_view headerName, std::string_view lineName);

// Makes the issued invoices the current pair for one action: a current pair
// of another kind is put aside and the issued invoices opened in its place
// (with the procedures); at the end they are closed and the pair put aside
// comes back.
class TIssuedInvoiceFilesScope {
 public:
  TIssuedInvoiceFilesScope();
  ~TIssuedInvoiceFilesScope();
  TIssuedInvoiceFilesScope(const TIssuedInvoiceFilesScope&) = delete;
  TIssuedInvoiceFilesScope& operator=(const TIssuedInvoiceFilesScope&) = delete;

 private:
  TIssuedInvoiceRecordsScope records_;
};

}  // namespace orb::trade
