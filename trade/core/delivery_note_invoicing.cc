/*
 * Turns the lines of delivery notes into invoices by sorting and then adding up neighbours.
 * SortInvoicingRecords brings lines of one customer, item and price together, and
 * TDeliveryNoteSummer then takes them one at a time through Add, comparing each group text with
 * the previous one. Because it looks back one group only, the records must arrive sorted. Finish
 * has to follow the last Add, or the last invoice is not handed to Write.
 */
#include "trade/core/delivery_note_invoicing.h"

#include <algorithm>
#include <cmath>

#include "base/kamenicky.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "recfile/key_encoders.h"

namespace orb::trade {

namespace {

constexpr int kLines = invoices::kMaxDocumentLines;
constexpr size_t kSupplementaryWidth = 76;

// Cutting or padding to a fixed width keeps each part of a joined key in its own columns, so a
// short value cannot shift the parts after it.
std::string Fit(std::string_view text, size_t width) {
  std::string t(text.substr(0, std::min(text.size(), width)));
  t.resize(width, ' ');
  return t;
}

std::string PriceListItem6(const TDocumentLine& l) {
  return common::RightAlignNumberOrZero(common::TrimText(l.CISLOPOL.view()), 6);
}

}  // namespace

std::string InvoicingCustomerId(const TTradeDocumentHeader& h, bool byIco) {
  if (byIco && !common::IsBlankOrZero(h.ICOODBER.view())) return Fit(h.ICOODBER.view(), 8);
  return "  " + common::RightAlignNumberOrZero(common::TrimText(h.CISLODBE.view()), 6);
}

std::string InvoicingLinePrice(const TDocumentLine& l, const TTradeDocumentHeader& h) {
  const double price =
      double(l.JEDNCENA) * (1.0 + (double(l.OPRIRAZKA) + double(h.PRIRAZKA)) / 100.0) + double(l.KCPRIRAZKY);
  // Rounds the magnitude, then restores the sign, so halves go away from zero. 1.005 times 100 is
  // stored just below 100.5; the tiny addend lifts it and the result is 1.01.
  const double rounded = std::floor(std::fabs(price) * 100.0 + 0.5 + 1e-9) / 100.0 * (price < 0 ? -1.0 : 1.0);
  return common::FormatNumberPicture("#########.##", rounded);
}

std::string InvoicingSortKey(const TInvoicingSortRecord& r, bool byIco) {
  return InvoicingCustomerId(r.Header, byIco) + PriceListItem6(r.Line) + Fit(r.Line.SKLPOLOZ.view(), 15) +
         Fit(InvoicingLinePrice(r.Line, r.Header), 12);
}

// The VAT rate is part of the group though not of the sort key, so lines alike in all else but
// their rate are not added together.
std::string InvoicingGroupText(const TInvoicingSortRecord& r, bool byIco) {
  return InvoicingCustomerId(r.Header, byIco) + PriceListItem6(r.Line) + Fit(r.Line.SKLPOLOZ.view(), 15) +
         recfile::RealKey(r.Line.PROCDANE) + Fit(InvoicingLinePrice(r.Line, r.Header), 12);
}

void SortInvoicingRecords(std::vector<TInvoicingSortRecord>& records, bool byIco) {
  std::vector<std::pair<std::string, size_t>> keys;
  keys.reserve(records.size());
  // Sorting pairs of key and index avoids moving whole records about; each is copied once the
  // order is settled.
  for (size_t i = 0; i < records.size(); ++i) keys.emplace_back(InvoicingSortKey(records[i], byIco), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TInvoicingSortRecord> sorted;
  sorted.reserve(records.size());
  for (const auto& [key, i] : keys) sorted.push_back(records[i]);
  records.swap(sorted);
}

TDeliveryNoteSummer::TDeliveryNoteSummer(bool byIco, TWrite write)
    : ByIco(byIco), Write(std::move(write)), Lines(kLines) {}

void TDeliveryNoteSummer::WriteCurrent() {
  if (Count > 0) Write(Header, Lines, Count, Notes);
  Lines.assign(kLines, TDocumentLine{});
  Count = 0;
  Summed = 0;
  Notes.clear();
}

void TDeliveryNoteSummer::Add(const TInvoicingSortRecord& r) {
  const std::string group = InvoicingGroupText(r, ByIco);
  std::string supplementary;
  if (!Started || group != Group) {
    // Until a new group begins, the line holds just its first record's quantity; the sum is put in
    // here, while Count still points at it.
    if (Count > 0) Lines[size_t(Count - 1)].FAKTMNOZ = Summed;
    const std::string customer = InvoicingCustomerId(r.Header, ByIco);
    // A 99-line invoice that is full is closed as well, and the same customer goes on in a new
    // one.
    if (!Started || customer != Customer || Count >= kLines) {
      WriteCurrent();
      Customer = customer;
      Header = r.Header;
    }
    // The position of a group whose quantities summed to zero is reused.
    if (std::fabs(Summed) >= 0.00001 || Count == 0) ++Count;
    Started = true;
    Group = group;
    Summed = double(r.Line.FAKTMNOZ);
    Lines[size_t(Count - 1)] = r.Line;
    supplementary = std::string("Dodací list:"_kam);
  } else {
    Summed += double(r.Line.FAKTMNOZ);
    supplementary = std::string(Lines[size_t(Count - 1)].DOPLUDAJ.view()) + ",";
  }
  supplementary += common::TrimText(r.Header.CISLOFA.view());
  // Delivery-note numbers beyond 76 characters drop out of the line's text, but Notes still holds
  // them.
  if (supplementary.size() > kSupplementaryWidth) supplementary.resize(kSupplementaryWidth);
  Lines[size_t(Count - 1)].DOPLUDAJ = supplementary;
  const std::string number(r.Header.CISLOFA.view());
  // A delivery note is listed once per invoice, however many of its lines went in.
  if (std::none_of(Notes.begin(), Notes.end(), [&](const TInvoicedNote& n) { return n.Number == number; }))
    Notes.push_back({number, r.HeaderRecord});
}

void TDeliveryNoteSummer::Finish() {
  if (Count > 0) Lines[size_t(Count - 1)].FAKTMNOZ = Summed;
  WriteCurrent();
  Started = false;
  Group.clear();
  Customer.clear();
}

}  // namespace orb::trade
