/*
 * Connects the received invoices to the closing: it marks headers in a period range and supplies
 * the functions by which the closing opens, counts, walks and closes these files. During a walk a
 * header becomes a closing document, its lines become closing items, and the marks are written
 * back to the header. The functions share the open files of ReceivedInvoiceFiles, so opening must
 * come before counting or walking.
 */
#include "invoices/core/received_closing_source.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/closing_marks.h"
#include "closing/core/data_merge.h"
#include "closing/core/daxo_import.h"
#include "closing/core/external_accounting.h"
#include "invoices/core/received_invoice.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "common/number_text.h"
#include "common/table_passes.h"

namespace orb::invoices {

// The closing marks: every header whose period lies in the range gets the
// closing date and flag (both 0 when a closing is cancelled). A unit that
// keeps no received invoices has nothing to mark.
void MarkReceivedInvoices(closing::TClosingMarksWork& w) {
  if (!closing::DocumentFileExists(kReceivedInvoiceHeaderFileCode)) return;
  // Files that were already open are used as they are and left open; only those opened here are
  // closed at the end.
  const bool opened = !AreReceivedInvoiceFilesOpen();
  if (opened)
    OpenReceivedInvoiceFiles(shell::GetFileName(kReceivedInvoiceHeaderFileCode),
                             shell::GetFileName(kReceivedInvoiceLineFileCode));
  using H = TReceivedInvoiceHeader;
  closing::MarkInvoiceHeaders<H, &H::OBDOBI, &H::CISUZ141, &H::DATUZ141, &H::CISLOFA>(ReceivedInvoiceFiles().Header, w);
  if (opened) CloseReceivedInvoiceFiles();
}

void InstallReceivedClosingSource() {
  closing::TClosingSource& s = closing::ExternalClosingSources.Received;
  s.ClearedDate = -1;
  s.Open = [] {
    OpenReceivedInvoiceFiles(shell::GetFileName(kReceivedInvoiceHeaderFileCode),
                             shell::GetFileName(kReceivedInvoiceLineFileCode));
    // Success is judged by whether the files are open afterwards.
    return AreReceivedInvoiceFilesOpen();
  };
  s.Close = [] { CloseReceivedInvoiceFiles(); };
  s.LiveCount = [] { return recfile::UsedRecordCount(ReceivedInvoiceFiles().Header); };
  s.Walk = [](const closing::TClosingVisit& visit) {
    closing::TClosingSourceLayout layout;
    // The walk hands over raw record images, which are read here as received invoice headers.
    layout.Read = [](const uint8_t* image) {
      const TReceivedInvoiceHeader& h = *reinterpret_cast<const TReceivedInvoiceHeader*>(image);
      return closing::InvoiceClosingDocument(h, h.VETYB141, h.CISUZ141, h.DATUZ141);
    };
    layout.Items = [](const uint8_t* image) {
      const TReceivedInvoiceHeader& h = *reinterpret_cast<const TReceivedInvoiceHeader*>(image);
      // VETYB141 limits how many lines are read; each is looked up by the invoice number with its
      // order as suffix.
      return closing::ReadClosingItems<TReceivedInvoiceLine>(
          ReceivedInvoiceFiles().Lines, int(h.VETYB141),
          [&](TReceivedInvoiceLine& l, int j) { l.CISRADKU = common::MakeCodeWithSuffix(h.CISLOFA.view(), j); },
          [&](const TReceivedInvoiceLine& l) {
            // The document, dates, partner and invoice number come from the header, the account,
            // amount and text from the line, so an item can be used without its header.
            closing::TClosingItem i;
            i.Type = closing::kReceivedItem;
            i.Document = h.DOKLA141.str();
            i.IssueDate = h.DENVYSTA;
            i.DueDate = h.DENSPLAT;
            i.PartnerAccount = h.SUAUDODA.str();
            i.Invoice = h.CISLOFA.str();
            i.Account = l.SUAUB.str();
            i.Amount = l.KCS.ToDouble();
            closing::PutClosingItemDimensions(i, l);
            i.Text = l.TEXTRADKU.str();
            return i;
          });
    };
    using H = TReceivedInvoiceHeader;
    // Bound to the same two fields that MarkReceivedInvoices marks; IsReceivedInvoiceLocked tests
    // the first of them.
    layout.Write = closing::InvoiceMarkWriter<H, &H::CISUZ141, &H::DATUZ141>();
    closing::WalkClosingSource(ReceivedInvoiceFiles().Header, visit, layout);
  };
}

}  // namespace orb::invoices
