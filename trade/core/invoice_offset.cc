/*
 * Builds a line that deducts another invoice's remaining amount from the open document, and
 * supplies the invoices to choose from. InvoicesOfIco scans the current header file by an index
 * and returns copies of the headers; the two row functions format one such header each. The header
 * picked then goes to MakeInvoiceOffsetLine, which overwrites the line's amounts, account and
 * references.
 */
#include "trade/core/invoice_offset.h"

#include <cmath>

#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "trade/core/document_files.h"
#include "trade/core/record_helpers.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"

namespace orb::trade {

namespace {

using codelists::Cut;
using codelists::Pad;

constexpr int kIcoKey = 10, kUnpaidIcoKey = 13;

std::string Amount(double v) { return common::FormatNumberPicture("###.###.###,##", v); }

}  // namespace

void MakeInvoiceOffsetLine(invoices::TDocumentLine& l, const TTradeDocumentHeader& chosen) {
  const double remaining = InvoiceRemainingAmount(chosen);
  const std::string number = chosen.CISLOFA.str();
  l.TEXRADKU = Cut(std::string("Zápočet faktury : "_kam) + common::TrimText(number), 35);
  l.DOPLUDAJ = "";
  l.JEDNOTKA = "x";
  // The sign sits in the quantity and the total, not in the price: with 1250.50 remaining,
  // JEDNCENA is 1250.50, FAKTMNOZ -1 and KCS -1250.50.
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
  // The offset settles the invoice's remaining amount to the cent: the
  // document's correction and its sum discounts must not reach it.
  l.ZAKAZSLEVY = 1;
  for (TReal48* f :
       {&l.POZADMNO, &l.SPOTRDAN, &l.STORNO_MNO, &l.KCPRIRAZKY, &l.UPRJCENA, &l.JEDCENADPH, &l.REZERVACE, &l.MNOZSTVI})
    *f = 0.0;
  l.MATERIAL = 0;
  l.AKCE = 0;
  l.PENALIFA = "0";
  l.OJ2 = "0";
  // The number is kept here as the header stores it; only the text in TEXRADKU has it trimmed.
  l.RCISLOFA = number;
}

std::vector<TTradeDocumentHeader> InvoicesOfIco(std::string_view ico, bool unpaidOnly) {
  std::vector<TTradeDocumentHeader> out;
  recfile::TRecordFile* file = CurrentTradeFiles().Header;
  if (file == nullptr) return out;
  const int key = unpaidOnly ? kUnpaidIcoKey : kIcoKey;
  std::string low;
  TTradeDocumentHeader probe{};
  probe.ICOODBER = ico;
  // Brings the IČ to its normalized form, since it is compared bytewise with the stored keys
  // below.
  NormalizeTradeDocumentHeader(probe);
  const std::string ic = probe.ICOODBER.str();
  // The bounds append ten lowest and ten highest bytes to the IČ, so keys that continue with
  // further parts after it still fall inside the range.
  const std::string from = ic + std::string(10, '\0'), to = ic + std::string(10, '\xFF');
  recfile::ClearKeyPosition(file, key);
  TTradeDocumentHeader h{};
  std::string k;
  int32_t number = 0;
  while (recfile::ReadNextByKey(file, HeaderBytes(h), key, number, k)) {
    if (k < from) continue;
    // Keys come in ascending order, so the first one above the range ends the scan.
    if (k > to) break;
    out.push_back(h);
  }
  recfile::ResetEngineStatus();
  return out;
}

std::string OffsetInvoiceRow(const TTradeDocumentHeader& h) {
  // Less than half a hundredth counts as nothing left: 0.004 is settled, 0.01 is not.
  const bool settled = std::fabs(InvoiceRemainingAmount(h)) < 0.005;
  return std::string(1, settled ? '\xFF' : ' ') + h.CISLOFA.str() + " " + Pad(h.CISOBJ.view(), 18) + " " +
         Pad(h.CISOBJEDNA.view(), 10) + " " + Amount(double(h.FAKTUKCS)) + " " +
         common::DifferenceTag(InvoicedAmount(h), InvoicePaidAmount(h));
}

std::string UnpaidInvoiceRow(const TTradeDocumentHeader& h) {
  // Cut limits a long text and Pad fills a short one, so both columns stay 20 wide.
  return " " + h.CISLOFA.str() + " " + Pad(Cut(h.TEXTFAKT.view(), 20), 20) + " " + Pad(Cut(h.NAZODBE1.view(), 20), 20) +
         " " + Amount(InvoiceRemainingAmount(h)) + " " + common::DateToText("dd.mm.rrrr", h.DENSPLAT);
}

}  // namespace orb::trade
