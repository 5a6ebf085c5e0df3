/*
 * Offsets another invoice of the same customer against the open document, and shows what the
 * customer still owes. Both screens take the customer's IČO from the open header, collect the
 * matching headers through InvoicesOfIco, turn each into a text row and show them with PickRow.
 * Rows and headers share their order, so the chosen index leads straight back to the invoice, from
 * which MakeInvoiceOffsetLine fills the document line.
 */
#include "trade/screens/invoice_offset.h"

#include <algorithm>
#include <cmath>

#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "trade/screens/document_files.h"
#include "trade/screens/record_helpers.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_pick.h"
#include "platform/console.h"

namespace orb::trade {

namespace {

using codelists::Cut;
using codelists::Pad;

// Both keys have to begin with the IČO, because InvoicesOfIco selects by that prefix.
constexpr int kIcoKey = 10, kUnpaidIcoKey = 13;

std::string Amount(double v) { return common::FormatNumberPicture("###.###.###,##", v); }

// A pick list of the rows under their heading (the heading cannot be
// chosen); the index of the chosen row, -1 when left with Esc.
int PickRow(const std::string& title, const std::string& heading, const std::vector<std::string>& rows,
            const std::string& hint) {
  // With nothing to list no window opens, and the caller gets the same -1 as after Esc.
  if (rows.empty()) return -1;
  ui::TPickList p;
  const int width = int(std::max(heading.size(), title.size())) + 2;
  p.left = std::max(1, (platform::ScreenColumns() - width) / 2);
  p.right = std::min(platform::ScreenColumns(), p.left + width + 1);
  p.top = 3;
  // Five rows with top 3 give bottom 10, leaving six lines between them for the heading and the
  // rows. The limit keeps the last screen line free for the hint.
  p.bottom = std::min(platform::ScreenRows() - 2, p.top + int(rows.size()) + 2);
  p.title = title;
  p.items = int(rows.size()) + 1;
  p.choice = 2;
  p.line = [&](int i) {
    ui::TPickItem item;
    item.text = i == 1 ? heading : rows[size_t(i - 2)];
    item.selectable = i != 1;
    return item;
  };
  if (!hint.empty()) platform::FastWrite(1, platform::ScreenRows(), hint, 0x70);
  if (!ui::RunPickList(p) || p.command != ui::pkSelect) return -1;
  // Item 1 is the heading, so item 2 is rows[0].
  return p.choice - 2;
}

}  // namespace

// Expresses the offset as minus one piece at the remaining amount: with 1500 left to pay, the
// price is 1500, the quantity -1 and the line total -1500, without tax. MATERIAL 0 keeps the line
// from counting as a stock movement. Fields not assigned here keep what the line held before.
void MakeInvoiceOffsetLine(invoices::TDocumentLine& l, const TTradeDocumentHeader& chosen) {
  const double remaining = InvoiceRemainingAmount(chosen);
  const std::string number = chosen.CISLOFA.str();
  l.TEXRADKU = Cut(std::string("Zápočet faktury : "_kam) + common::TrimText(number), 35);
  l.DOPLUDAJ = "";
  l.JEDNOTKA = "x";
  l.JEDNCENA = remaining;
  l.NAKUPCEN = remaining;
  l.OPRIRAZKA = 0.0;
  l.PROCDANE = 0.0;
  l.FAKTMNOZ = -1.0;
  l.KUSY = 0.0;
  l.KCS = -remaining;
  l.KCSDANE = 0.0;
  for (TStr<4>* f : {&l.ZAKAZKA, &l.STROJ, &l.VYKON}) *f = "0";
  for (TStr<5>* f : {&l.POZSTAJ, &l.ZAVSTRED, &l.SKLAD}) *f = "0";
  l.SKLPOLOZ = "0";
  l.JAKOST = "0";
  l.ODBCESTA = "0";
  l.MATSKUP = "0";
  l.SUAU = chosen.SUAUODBE.view();
  l.KOD_ZEMEP = "  ";
  l.SOUCTOVASL = 0;
  for (TReal48* f :
       {&l.POZADMNO, &l.SPOTRDAN, &l.STORNO_MNO, &l.KCPRIRAZKY, &l.UPRJCENA, &l.JEDCENADPH, &l.REZERVACE, &l.MNOZSTVI})
    *f = 0.0;
  l.MATERIAL = 0;
  l.AKCE = 0;
  l.PENALIFA = "0";
  l.OJ2 = "0";
  // Keeps the full invoice number, while the text above has it trimmed and may be cut.
  l.RCISLOFA = number;
}

std::vector<TTradeDocumentHeader> InvoicesOfIco(std::string_view ico, bool unpaidOnly) {
  std::vector<TTradeDocumentHeader> out;
  recfile::TRecordFile* file = CurrentTradeFiles().Header;
  if (file == nullptr) return out;
  const int key = unpaidOnly ? kUnpaidIcoKey : kIcoKey;
  std::string low;
  TTradeDocumentHeader probe{};
  // The IČO goes through the header normalisation so that it has the same form as in the key.
  probe.ICOODBER = ico;
  NormalizeTradeDocumentHeader(probe);
  const std::string ic = probe.ICOODBER.str();
  // The bounds enclose the keys that start with this IČO and go on for up to ten more characters;
  // std::string compares bytes as unsigned, so 0xFF sorts last.
  const std::string from = ic + std::string(10, '\0'), to = ic + std::string(10, '\xFF');
  recfile::ClearKeyPosition(file, key);
  TTradeDocumentHeader h{};
  std::string k;
  int32_t number = 0;
  // Walks the key from its beginning and skips what lies below the range. Stopping at the first
  // key above it relies on ascending order. Being unpaid is not tested here; it rests on the
  // chosen key alone.
  while (recfile::ReadNextByKey(file, HeaderBytes(h), key, number, k)) {
    if (k < from) continue;
    if (k > to) break;
    out.push_back(h);
  }
  // Reaching the end of the key must not be left behind as an error for the next file operation.
  recfile::ResetEngineStatus();
  return out;
}

std::string OffsetInvoiceRow(const TTradeDocumentHeader& h) {
  // Less than half a hundredth counts as settled, which absorbs rounding: 0.004 is settled, 0.01
  // is not. Either mark takes one character, so the columns stay aligned.
  const bool settled = std::fabs(InvoiceRemainingAmount(h)) < 0.005;
  return std::string(1, settled ? '\xFF' : ' ') + h.CISLOFA.str() + " " + Pad(h.CISOBJ.view(), 18) + " " +
         Pad(h.CISOBJEDNA.view(), 10) + " " + Amount(double(h.FAKTUKCS)) + " " +
         common::DifferenceTag(InvoicedAmount(h), InvoicePaidAmount(h));
}

std::string UnpaidInvoiceRow(const TTradeDocumentHeader& h) {
  return " " + h.CISLOFA.str() + " " + Pad(Cut(h.TEXTFAKT.view(), 20), 20) + " " + Pad(Cut(h.NAZODBE1.view(), 20), 20) +
         " " + Amount(InvoiceRemainingAmount(h)) + " " + common::DateToText("dd.mm.rrrr", h.DENSPLAT);
}

// The line number starts at 1 and must lie within doc.Lines. Settled invoices are offered too.
// After Esc the line and invoiceNumber are unchanged.
bool PickInvoiceForOffset(invoices::TOpenTradeDocument& doc, int line, std::string& invoiceNumber) {
  const invoices::TTradeDocumentHeaderImage saved = doc.Header;
  const TTradeDocumentHeader& h = HeaderOf(doc.Header);
  const std::vector<TTradeDocumentHeader> invoices = InvoicesOfIco(h.ICOODBER.view(), false);
  std::vector<std::string> rows;
  for (const TTradeDocumentHeader& i : invoices) rows.push_back(OffsetInvoiceRow(i));
  const int chosen = PickRow(std::string(" IČ : "_kam) + h.ICOODBER.str() + " " + common::TrimText(h.NAZODBE1.view()),
                             std::string("    FAKTURA POPIS FAKTURY   OBJEDNÁVKA SMLOUVA                HODNOTA "_kam),
                             rows, std::string("Enter-Převezmi fakturu ESC-Únik "_kam));
  // Put back before the result is tested, so the open header is the same after a choice and after
  // Esc.
  doc.Header = saved;
  if (chosen < 0) return false;
  MakeInvoiceOffsetLine(doc.Lines[size_t(line - 1)], invoices[size_t(chosen)]);
  invoiceNumber = invoices[size_t(chosen)].CISLOFA.str();
  return true;
}

void ShowUnpaidInvoicesByIco(const invoices::TOpenTradeDocument& doc, int rows) {
  (void)rows;
  // HeaderOf is given a non-const image, hence the cast; the header is only read.
  const TTradeDocumentHeader& h = HeaderOf(const_cast<invoices::TOpenTradeDocument&>(doc).Header);
  std::vector<std::string> lines;
  for (const TTradeDocumentHeader& i : InvoicesOfIco(h.ICOODBER.view(), true)) lines.push_back(UnpaidInvoiceRow(i));
  // The list is for viewing, so the chosen row is ignored.
  PickRow(std::string(" Neuhrazené faktury za IČ : "_kam) + h.ICOODBER.str() + " ",
          std::string("    Faktura Popis faktury        Odběratel             Zbývá uhradit Splatnost  "_kam), lines,
          "");
}

}  // namespace orb::trade
