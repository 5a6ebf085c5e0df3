// The summing of delivery-note lines into invoices: which lines add up,
// where an invoice ends (customer, 99 lines) and what the invoice lines say
// about the delivery notes they came from.
#include "trade/core/delivery_note_invoicing.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"

namespace orb::trade {
namespace {

TTradeDocumentHeader Note(const char* number, const char* customer, const char* ico = "") {
  TTradeDocumentHeader h{};
  h.CISLOFA = number;
  h.CISLODBE = customer;
  h.ICOODBER = ico;
  return h;
}

TInvoicingSortRecord Record(const TTradeDocumentHeader& h, const char* item, double quantity, double price,
                            double vat = 19.0) {
  TInvoicingSortRecord r;
  r.Header = h;
  r.Line.SKLPOLOZ = item;
  r.Line.CISLOPOL = "     0";
  r.Line.FAKTMNOZ = quantity;
  r.Line.JEDNCENA = price;
  r.Line.PROCDANE = vat;
  return r;
}

struct TWritten {
  TTradeDocumentHeader Header;
  std::vector<TDocumentLine> Lines;
  std::vector<std::string> Notes;
};

std::vector<TWritten> Sum(std::vector<TInvoicingSortRecord> records, bool byIco = false) {
  std::vector<TWritten> out;
  SortInvoicingRecords(records, byIco);
  TDeliveryNoteSummer summer(byIco, [&](const TTradeDocumentHeader& h, std::vector<TDocumentLine>& lines, int count,
                                        const std::vector<TInvoicedNote>& notes) {
    TWritten w;
    w.Header = h;
    w.Lines.assign(lines.begin(), lines.begin() + count);
    for (const TInvoicedNote& n : notes) w.Notes.push_back(n.Number);
    out.push_back(w);
  });
  for (const TInvoicingSortRecord& r : records) summer.Add(r);
  summer.Finish();
  return out;
}

std::string Text(const TDocumentLine& l) { return KamenickyToUtf8(l.DOPLUDAJ.view()); }

TEST(DeliveryNoteInvoicing, CustomerIdAndLinePrice) {
  EXPECT_EQ(InvoicingCustomerId(Note("1", "1", "12345678"), true), "12345678");
  EXPECT_EQ(InvoicingCustomerId(Note("1", "1", "12345678"), false), "       1");
  // An empty or zero IČ falls back to the partner number.
  EXPECT_EQ(InvoicingCustomerId(Note("1", "17", ""), true), "      17");
  EXPECT_EQ(InvoicingCustomerId(Note("1", "17", "00000000"), true), "      17");
  TTradeDocumentHeader h = Note("1", "1");
  h.PRIRAZKA = -5.0;
  TDocumentLine l{};
  l.JEDNCENA = 12.50;
  l.OPRIRAZKA = 10.0;
  l.KCPRIRAZKY = 0.30;
  // 12.50 × 1.05 + 0.30 = 13.425, half up.
  EXPECT_EQ(InvoicingLinePrice(l, h), "       13.43");
}

TEST(DeliveryNoteInvoicing, TwoNotesOfOneCustomerMakeOneInvoice) {
  // Note 1: A1 × 10 and A2 × 2; note 2: A1 × 3.
  const TTradeDocumentHeader n1 = Note("         1", "1"), n2 = Note("         2", "1");
  const std::vector<TWritten> w =
      Sum({Record(n1, "1", 10, 12.50), Record(n1, "2", 2, 3.35), Record(n2, "1", 3, 12.50)});
  ASSERT_EQ(w.size(), 1u);
  ASSERT_EQ(w[0].Lines.size(), 2u);
  EXPECT_EQ(std::string(w[0].Lines[0].SKLPOLOZ.view()), "1");
  EXPECT_DOUBLE_EQ(double(w[0].Lines[0].FAKTMNOZ), 13);
  EXPECT_EQ(Text(w[0].Lines[0]), "Dodací list:1,2");
  EXPECT_DOUBLE_EQ(double(w[0].Lines[1].FAKTMNOZ), 2);
  EXPECT_EQ(Text(w[0].Lines[1]), "Dodací list:1");
  EXPECT_EQ(w[0].Notes, (std::vector<std::string>{"         1", "         2"}));
}

TEST(DeliveryNoteInvoicing, WhereLinesAndInvoicesPart) {
  const TTradeDocumentHeader a1 = Note("         1", "1", ""), a2 = Note("         2", "1", "");
  const TTradeDocumentHeader b = Note("         3", "2", "");
  struct TCase {
    const char* name;
    std::vector<TInvoicingSortRecord> records;
    bool byIco;
    std::vector<size_t> linesPerInvoice;
  };
  const TCase cases[] = {
      // Same item and price at 5 % and 19 %: two lines, though they sort together.
      {"vat rate", {Record(a1, "1", 1, 10.0, 19.0), Record(a2, "1", 2, 10.0, 5.0)}, false, {2}},
      // Another price: another line.
      {"price", {Record(a1, "1", 1, 10.0), Record(a2, "1", 2, 11.0)}, false, {2}},
      // Two customers: two invoices.
      {"customer", {Record(a1, "1", 1, 10.0), Record(b, "1", 2, 10.0)}, false, {1, 1}},
      // By IČ with the IČ empty: the partner number keeps them apart.
      {"empty ico", {Record(a1, "1", 1, 10.0), Record(b, "1", 2, 10.0)}, true, {1, 1}},
  };
  for (const TCase& c : cases) {
    const std::vector<TWritten> w = Sum(c.records, c.byIco);
    std::vector<size_t> sizes;
    for (const TWritten& i : w) sizes.push_back(i.Lines.size());
    EXPECT_EQ(sizes, c.linesPerInvoice) << c.name;
  }
  // By IČ, two partner numbers of one IČ share an invoice.
  const std::vector<TWritten> w = Sum({Record(Note("         1", "1", "12345678"), "1", 1, 10.0),
                                       Record(Note("         2", "2", "12345678"), "1", 2, 10.0)},
                                      true);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_DOUBLE_EQ(double(w[0].Lines[0].FAKTMNOZ), 3);
}

TEST(DeliveryNoteInvoicing, AHundredGroupsOfOneCustomerMakeTwoInvoices) {
  const TTradeDocumentHeader n1 = Note("         1", "1"), n2 = Note("         2", "1");
  std::vector<TInvoicingSortRecord> records;
  std::vector<std::string> items;
  for (int i = 1; i <= 100; ++i) {
    char item[8];
    std::snprintf(item, sizeof item, "%03d", i);
    items.push_back(item);
  }
  // Note 2 adds its lines first; the sort puts items 061 .. 100 after note 1's.
  for (int i = 61; i <= 100; ++i) records.push_back(Record(n2, items[size_t(i - 1)].c_str(), 1, 10.0));
  for (int i = 1; i <= 60; ++i) records.push_back(Record(n1, items[size_t(i - 1)].c_str(), 1, 10.0));
  const std::vector<TWritten> w = Sum(records);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].Lines.size(), 99u);
  EXPECT_EQ(w[0].Header.CISLOFA.str(), "         1");
  EXPECT_EQ(w[0].Notes, (std::vector<std::string>{"         1", "         2"}));
  // The invoice goes on from the note whose line did not fit.
  ASSERT_EQ(w[1].Lines.size(), 1u);
  EXPECT_EQ(std::string(w[1].Lines[0].SKLPOLOZ.view()), "100");
  EXPECT_EQ(w[1].Header.CISLOFA.str(), "         2");
  EXPECT_EQ(w[1].Notes, (std::vector<std::string>{"         2"}));
}

TEST(DeliveryNoteInvoicing, AGroupThatSumsToZeroGivesItsPlaceToTheNext) {
  const TTradeDocumentHeader n1 = Note("         1", "1"), n2 = Note("         2", "1");
  const std::vector<TWritten> w = Sum({Record(n1, "1", 2, 10.0), Record(n2, "1", -2, 10.0), Record(n1, "2", 5, 3.0)});
  ASSERT_EQ(w.size(), 1u);
  ASSERT_EQ(w[0].Lines.size(), 1u);
  EXPECT_EQ(std::string(w[0].Lines[0].SKLPOLOZ.view()), "2");
  EXPECT_DOUBLE_EQ(double(w[0].Lines[0].FAKTMNOZ), 5);
}

}  // namespace
}  // namespace orb::trade
