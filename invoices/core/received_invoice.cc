/*
 * Supplies the browse of received invoices with its text search, colours and delete procedure,
 * which are attached to the open record tables.
 */
#include "invoices/core/received_invoice.h"

#include "codelists/core/code_list.h"
#include "invoices/core/received_invoice_save.h"

namespace orb::invoices {

namespace {

const TReceivedInvoiceHeader& Header(const uint8_t* p) { return *reinterpret_cast<const TReceivedInvoiceHeader*>(p); }

}  // namespace

bool MatchReceivedInvoiceText(const uint8_t* record) {
  const TReceivedInvoiceHeader& h = Header(record);
  return codelists::TextsHaveBrowseText(
      {h.TEXTFAKT.view(), h.CISLOFA.view(), h.NAZEDODA.view(), h.NAZEDOD2.view(), h.ADRESA1.view(), h.ADRESA2.view(),
       h.PSC.view(), h.VARSYMB.view(), h.DOKLA141.view(), h.SPECSYMB.view(), h.NAZPRAC.view(), h.UCETVRUB.view(),
       h.KODVRUB.view(), h.KODBANKY.view(), h.UCTBANKY.view(), h.SUAUDODA.view(), h.ICO.view(), h.DIC_DODA.view()});
}

// The header's MarkTest doubles as the sign that the setup was done, so a repeated call returns
// before touching either table. Either pointer may be null; without a header there is no such
// sign, and the lines' colours are then set anew on each call.
void AddReceivedInvoiceBrowseProcedures(recfile::TRecordFile* header, recfile::TRecordFile* lines) {
  // Added once: the colours stay those of the moment the tables were set up.
  if (header != nullptr && header->MarkTest == MatchReceivedInvoiceText) return;
  if (header != nullptr) {
    header->Colours = codelists::CodeListBrowseColoursHook();
    header->MarkTest = MatchReceivedInvoiceText;
    header->DeleteMethod = DeleteReceivedInvoice;
  }
  if (lines != nullptr) lines->Colours = codelists::CodeListBrowseColoursHook();
}

}  // namespace orb::invoices
