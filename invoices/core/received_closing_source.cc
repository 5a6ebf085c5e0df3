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

std::string ReceivedInvoiceText(std::string_view account, std::string_view invoice) {
  const bool opened = !AreReceivedInvoiceFilesOpen();
  if (opened)
    OpenReceivedInvoiceFiles(shell::GetFileName(kReceivedInvoiceHeaderFileCode),
                             shell::GetFileName(kReceivedInvoiceLineFileCode));
  TReceivedInvoiceHeader h{};
  h.CISLOFA = common::RightAlignNumber(invoice, 10);
  std::string text;
  if (recfile::ReadRecordByMainKey(ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h)) &&
      common::TrimText(h.SUAUDODA.view()) == common::TrimText(account)) {
    const std::string a = common::TrimText(h.TEXTFAKT.view()), b = common::TrimText(h.NAZEDODA.view());
    text = (a.empty() || b.empty() ? a + b : a + ", " + b).substr(0, 50);
  }
  recfile::ResetEngineStatus();
  if (opened) CloseReceivedInvoiceFiles();
  return text;
}

// The closing marks: every header whose period lies in the range gets the
// closing date and flag (both 0 when a closing is cancelled). A unit that
// keeps no received invoices has nothing to mark.
void MarkReceivedInvoices(closing::TClosingMarksWork& w) {
  if (!closing::DocumentFileExists(kReceivedInvoiceHeaderFileCode)) return;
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
    return AreReceivedInvoiceFilesOpen();
  };
  s.Close = [] { CloseReceivedInvoiceFiles(); };
  // The layout the archive merge of the period processing needs.
  closing::ReceivedArchiveKindHook.Set([](closing::TMergeKind& k) {
    k.HeaderCode = 53;
    k.LineCode = 54;
    k.SetupHeader = InitReceivedInvoiceHeaderFile;
    k.SetupLine = InitReceivedInvoiceLineFile;
    k.Number = [](const uint8_t* h) { return reinterpret_cast<const TReceivedInvoiceHeader*>(h)->CISLOFA.str(); };
    k.LineCount = [](const uint8_t* h) { return int(reinterpret_cast<const TReceivedInvoiceHeader*>(h)->VETYB141); };
    k.SetLineKey = [](uint8_t* l, std::string_view invoice, int j) {
      reinterpret_cast<TReceivedInvoiceLine*>(l)->CISRADKU = common::MakeCodeWithSuffix(invoice, j);
    };
    return true;
  });
  s.LiveCount = [] { return recfile::UsedRecordCount(ReceivedInvoiceFiles().Header); };
  s.Walk = [](const closing::TClosingVisit& visit) {
    closing::TClosingSourceLayout layout;
    layout.Read = [](const uint8_t* image) {
      const TReceivedInvoiceHeader& h = *reinterpret_cast<const TReceivedInvoiceHeader*>(image);
      return closing::InvoiceClosingDocument(h, h.VETYB141, h.CISUZ141, h.DATUZ141);
    };
    layout.Items = [](const uint8_t* image) {
      const TReceivedInvoiceHeader& h = *reinterpret_cast<const TReceivedInvoiceHeader*>(image);
      return closing::ReadClosingItems<TReceivedInvoiceLine>(
          ReceivedInvoiceFiles().Lines, int(h.VETYB141),
          [&](TReceivedInvoiceLine& l, int j) { l.CISRADKU = common::MakeCodeWithSuffix(h.CISLOFA.view(), j); },
          [&](const TReceivedInvoiceLine& l) {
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
    layout.Write = closing::InvoiceMarkWriter<H, &H::CISUZ141, &H::DATUZ141>();
    closing::WalkClosingSource(ReceivedInvoiceFiles().Header, visit, layout);
  };
}

}  // namespace orb::invoices
