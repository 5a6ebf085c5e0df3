/*
 * Supplies the issued invoices to the external-accounting closing through a set of callbacks. Open
 * must succeed before LiveCount or Walk is used, because these read the current pair of files
 * instead of taking one as an argument. For each document Walk offers the closing three functions:
 * one reads the header's closing data, one builds the items, and one writes the closing mark.
 */
#include "trade/books/issued_closing_source.h"

#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/external_accounting.h"
#include "records/invoices/document_line.h"
#include "invoices/core/document_reversal.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "trade/core/document_files.h"
#include "trade/core/document_header.h"
#include "common/amounts.h"
#include "common/number_text.h"

namespace orb::trade {

namespace {

constexpr uint8_t kHeaderCode = 69, kLineCode = 70;

// The header gives the document, dates and partner account; the line gives the account, amount and
// quantities. Lines built for VAT and rounding pass through here as well, so they become items of
// the same shape.
closing::TClosingItem ItemOf(const TTradeDocumentHeader& h, const invoices::TDocumentLine& l) {
  closing::TClosingItem i;
  i.Type = closing::kIssuedItem;
  i.Document = h.DOKLA143.str();
  i.IssueDate = h.DENODESL;
  i.DueDate = h.DENSPLAT;
  i.PartnerAccount = h.SUAUODBE.str();
  i.Invoice = h.CISLOFA.str();
  i.Account = l.SUAU.str();
  i.Amount = l.KCS.ToDouble();
  i.Pieces = l.KUSY.ToDouble();
  i.Quantity = l.FAKTMNOZ.ToDouble();
  i.StockItem = l.SKLPOLOZ.str();
  i.Quality = l.JAKOST.str();
  i.SalesChannel = l.ODBCESTA.str();
  closing::PutClosingItemDimensions(i, l);
  return i;
}

}  // namespace

void InstallIssuedClosingSource() {
  closing::TClosingSource& s = closing::ExternalClosingSources.Issued;
  s.ClearedDate = -1;
  s.Open = [] {
    OpenIssuedInvoiceFiles(shell::GetFileName(kHeaderCode), shell::GetFileName(kLineCode));
    // Loaded with the files, ahead of the rounding lines that Walk builds.
    invoices::LoadRoundingLineSettings();
    return CurrentTradeFiles().Header != nullptr;
  };
  s.Close = [] { CloseIssuedInvoiceFiles(); };
  s.LiveCount = [] { return recfile::UsedRecordCount(CurrentTradeFiles().Header); };
  s.Walk = [](const closing::TClosingVisit& visit) {
    closing::TClosingSourceLayout layout;
    layout.Read = [](const uint8_t* image) {
      const TTradeDocumentHeader& h = *reinterpret_cast<const TTradeDocumentHeader*>(image);
      return closing::InvoiceClosingDocument(h, h.POCRADK, h.CISUZ143, h.DATUZ143);
    };
    // The items come in a fixed order: stored lines, VAT of kind 0, VAT of kind 1, rounding. Three
    // stored lines with both VAT amounts and no rounding give five items.
    layout.Items = [](const uint8_t* image) {
      const TTradeDocumentHeader& h = *reinterpret_cast<const TTradeDocumentHeader*>(image);
      std::vector<closing::TClosingItem> out = closing::ReadClosingItems<invoices::TDocumentLine>(
          CurrentTradeFiles().Lines, int(h.POCRADK),
          [&](invoices::TDocumentLine& l, int j) { l.CISRADKU = common::MakeCodeWithSuffix(h.CISLOFA.view(), j); },
          [&](const invoices::TDocumentLine& l) { return ItemOf(h, l); });
      // The VAT at the two rates and the rounding, each as the line the
      // posting builds for it, when its amount is not zero.
      invoices::TOpenTradeDocument open;
      // The posting functions take an open document, so the header image is copied into one; the
      // image itself is const and stays as it is.
      std::memcpy(open.Header.data(), image, open.Header.size());
      invoices::TDocumentLine work{};
      for (int kind = 0; kind < 2; ++kind) {
        if (common::IsZeroAmount((kind == 0 ? h.DPH_05PR : h.DPH_23PR).ToDouble())) continue;
        invoices::AddVatLine(open, kind, work);
        out.push_back(ItemOf(h, work));
      }
      if (!common::IsZeroAmount(open.H().ROZDILFAKT.ToDouble())) {
        invoices::AddRoundingLine(open, work);
        out.push_back(ItemOf(h, work));
      }
      return out;
    };
    using H = TTradeDocumentHeader;
    // The mark goes to CISUZ143 and DATUZ143, the same two fields that Read passes on, so a
    // written mark is seen at the next reading.
    layout.Write = closing::InvoiceMarkWriter<H, &H::CISUZ143, &H::DATUZ143>();
    closing::WalkClosingSource(CurrentTradeFiles().Header, visit, layout);
  };
}

}  // namespace orb::trade
