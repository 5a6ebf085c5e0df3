/*
 * Offers a customer's invoices in a pick list and can turn the chosen one into a line of the open
 * document. Both entry points take the IČ from the document's header, fetch the matching headers
 * with InvoicesOfIco, format one text row for each and hand the rows to PickRow. The order of the
 * rows is the order of the fetched headers, so the index PickRow returns points straight back to
 * the invoice.
 */
#include "trade/screens/invoice_offset_screen.h"

#include <algorithm>
#include <vector>

#include "base/kamenicky.h"
#include "common/number_text.h"
#include "platform/console.h"
#include "trade/core/record_helpers.h"
#include "ui/kit/kit_pick.h"

namespace orb::trade {

namespace {

// A pick list of the rows under their heading (the heading cannot be
// chosen); the index of the chosen row, -1 when left with Esc.
int PickRow(const std::string& title, const std::string& heading, const std::vector<std::string>& rows,
            const std::string& hint) {
  // A customer without invoices gets no window; the caller sees the same -1 as after Esc.
  if (rows.empty()) return -1;
  ui::TPickList p;
  const int width = int(std::max(heading.size(), title.size())) + 2;
  p.left = std::max(1, (platform::ScreenColumns() - width) / 2);
  p.right = std::min(platform::ScreenColumns(), p.left + width + 1);
  p.top = 3;
  p.bottom = std::min(platform::ScreenRows() - 2, p.top + int(rows.size()) + 2);
  p.title = title;
  p.items = int(rows.size()) + 1;
  // Item 1 is the heading, so the first invoice is item 2. Choice 2 therefore returns index 0, and
  // choice 5 returns index 3.
  p.choice = 2;
  p.line = [&](int i) {
    ui::TPickItem item;
    item.text = i == 1 ? heading : rows[size_t(i - 2)];
    item.selectable = i != 1;
    return item;
  };
  if (!hint.empty()) platform::FastWrite(1, platform::ScreenRows(), hint, 0x70);
  if (!ui::RunPickList(p) || p.command != ui::pkSelect) return -1;
  return p.choice - 2;
}

}  // namespace

bool PickInvoiceForOffset(invoices::TOpenTradeDocument& doc, int line, std::string& invoiceNumber) {
  // h refers into doc.Header itself, so the header is copied before the offer and put back
  // afterwards, whether or not an invoice was chosen.
  const invoices::TTradeDocumentHeaderImage saved = doc.Header;
  const TTradeDocumentHeader& h = HeaderOf(doc.Header);
  const std::vector<TTradeDocumentHeader> invoices = InvoicesOfIco(h.ICOODBER.view(), false);
  std::vector<std::string> rows;
  for (const TTradeDocumentHeader& i : invoices) rows.push_back(OffsetInvoiceRow(i));
  const int chosen = PickRow(std::string(" IČ : "_kam) + h.ICOODBER.str() + " " + common::TrimText(h.NAZODBE1.view()),
                             std::string("    FAKTURA POPIS FAKTURY   OBJEDNÁVKA SMLOUVA                HODNOTA "_kam),
                             rows, std::string("Enter-Převezmi fakturu ESC-Únik "_kam));
  doc.Header = saved;
  if (chosen < 0) return false;
  MakeInvoiceOffsetLine(doc.Lines[size_t(line - 1)], invoices[size_t(chosen)]);
  invoiceNumber = invoices[size_t(chosen)].CISLOFA.str();
  return true;
}

void ShowUnpaidInvoicesByIco(const invoices::TOpenTradeDocument& doc, int rows) {
  (void)rows;
  const TTradeDocumentHeader& h = HeaderOf(const_cast<invoices::TOpenTradeDocument&>(doc).Header);
  std::vector<std::string> lines;
  for (const TTradeDocumentHeader& i : InvoicesOfIco(h.ICOODBER.view(), true)) lines.push_back(UnpaidInvoiceRow(i));
  PickRow(std::string(" Neuhrazené faktury za IČ : "_kam) + h.ICOODBER.str() + " ",
          std::string("    Faktura Popis faktury        Odběratel             Zbývá uhradit Splatnost  "_kam), lines,
          "");
}

}  // namespace orb::trade
