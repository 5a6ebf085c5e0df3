// The transfer of accounting and cash documents into the month's linking
// file: four documents (two lines on a bank account, a cash document with
// the payment text, a foreign-currency document whose two lines carry their
// own foreign amounts, with its currency pair and a line's own invoice
// reference, a credit document with dimensions) give fourteen records
// compared byte for byte; the error lines of missing lines
// and of a header that does not match its lines; the exchange-rate
// difference pairs of the four payment cases; the sources of modules not
// built yet.
#include <cmath>
#include <random>

#include "codelists/core/currencies.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "records/codelists/account_kinds.h"
#include "ledger/core/document_currency.h"
#include "transfer_fixture.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "ui/entry/progress.h"

namespace orb::closing::test {
namespace {

using ::testing::ElementsAre;

const int32_t kDate = common::DMYToDate(15, 3, 2024);

// An expected record as the pair tables describe it.
struct TWant {
  std::string typ, r, s, doklad;
  double md = 0, dal = 0;
  std::string text, faktura = "";
  std::string cmKod = "", cmKurz = "";
  double cmMd = 0, cmDal = 0;
};

TLinkRecord Expected(const TWant& w, void (*more)(TLinkRecord&) = nullptr) {
  TLinkRecord r;
  ledger::ClearLinkRecord(r);
  r.OBDOBI = uint16_t(common::PeriodNumber("03-24"));
  SetField(r.TYP, w.typ);
  SetField(r.SUAU_R, w.r);
  SetField(r.SUAU_S, w.s);
  SetField(r.DOKLAD, w.doklad);
  SetField(r.FAKTURA, w.faktura);
  SetField(r.VARSYMBOL, "2024015");
  SetField(r.TEXT, Utf8ToKamenicky(w.text));
  r.DATUM = kDate;
  r.DATUM_VYST = kDate;
  r.DENSPLAT = common::DayNumberToShortDate(common::DMYToDate(29, 3, 2024));
  r.MD = w.md;
  r.DAL = w.dal;
  if (!w.cmKod.empty()) {
    r.CM_KOD = w.cmKod;
    r.CM_KURZ = std::stod(w.cmKurz);
    r.CM_MADATI = w.cmMd;
    r.CM_DAL = w.cmDal;
  }
  if (more) more(r);
  ledger::NormalizeLinkRecord(r);
  return r;
}

std::string Image(const TLinkRecord& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

class DocumentTransferTest : public TTransferTest {};

TEST_F(DocumentTransferTest, FourDocumentsGiveFourteenRecordsAsThePairTableSays) {
  // 1: two lines on a bank account, debit side.
  TAccountingDocumentHeader d1 = Doc(1, "101", "221000", 1000, 0);
  Store(d1, {DocLine(d1, 1, "518000", 600), DocLine(d1, 2, "518000", 400)});
  // 2: a cash document (account set 15) on the credit side, the line
  // without a text.
  TAccountingDocumentHeader d2 = Doc(2, "102", "211000", 0, 500);
  Store(d2, {DocLine(d2, 1, "501000", 500, "")});
  // 3: a foreign-currency document of two lines, each with its own
  // amount in the currency (60 and 40 of the header's 100 EUR); the first
  // line names its own invoice.
  TAccountingDocumentHeader d3 = Doc(3, "103", "221100", 2500, 0);
  d3.CIZIMENA = 1;
  d3.KODMENY = "EUR";
  d3.KURZMENY3 = 25.0;
  d3.MENAMD = 100.0;
  d3.CISUCETX1 = "261000";
  d3.CISUCETX2 = "221100";
  TAccountingDocumentLine l3 = DocLine(d3, 1, "311000", 1500, "Úhrada faktury");
  l3.RCISLOFA = "2024001";
  l3.HODNMENY = 60.0;
  TAccountingDocumentLine l3b = DocLine(d3, 2, "311000", 1000, "Úhrada faktury");
  l3b.HODNMENY = 40.0;
  Store(d3, {l3, l3b});
  // 4: credit side with the line's dimensions, item, quality and channel.
  TAccountingDocumentHeader d4 = Doc(4, "104", "395000", 0, 300);
  TAccountingDocumentLine l4 = DocLine(d4, 1, "604000", 300, "Tržba");
  l4.ZAVSTRED = "120";
  l4.VYKON = "5";
  l4.ZAKAZKA = "17";
  l4.STROJ = "3";
  l4.POZEMSTAJ = "9";
  l4.SKLPOLOZKA = "4711";
  l4.JAKOST = "2";
  l4.ODBYTCESTA = "1";
  l4.KUSY = 3.0;
  l4.MNOZSTVI = 1.5;
  Store(d4, {l4});

  EXPECT_TRUE(TransferAccountingDocuments());
  EXPECT_FALSE(ProcessingRun().ProcessingErrors);

  const std::string t1 = "Papír A4, Papírnictví U Lípy ";
  const std::string t2 = "Nákup kancelářských potřeb, Papírnictví U Lípy ";
  const std::string t3 = "Úhrada faktury, Papírnictví U Lípy ";
  const std::string t4 = "Tržba, Papírnictví U Lípy ";
  auto dims = [](TLinkRecord& r) {
    SetField(r.STREDISKO, "120");
    SetField(r.VYKON, "5");
    SetField(r.ZAKAZKA, "17");
    SetField(r.STROJ, "3");
    SetField(r.POZEMEK, "9");
    SetField(r.TECHNOL, "000000000004711");
    r.QualityClass = 2;
    r.SalesChannel = 1;
    r.KUSY = 3.0;
    r.MNOZSTVI = 1.5;
  };
  const std::vector<TLinkRecord> want = {
      Expected({"UA+", "221000", "518000", "101", 600, 0, t1}),
      Expected({"UA-", "518000", "221000", "101", 0, 600, t1}),
      Expected({"UA+", "221000", "518000", "101", 400, 0, t1}),
      Expected({"UA-", "518000", "221000", "101", 0, 400, t1}),
      Expected({"PA+", "211000", "501000", "102", 0, 500, t2}),
      Expected({"PA-", "501000", "211000", "102", 500, 0, t2}),
      Expected({"UA+", "221100", "311000", "103", 1500, 0, t3, "", "EUR", "25", 60, 0}),
      Expected({"UA-", "311000", "221100", "103", 0, 1500, t3, "2024001", "EUR", "25", 0, 60}),
      Expected({"UA+", "221100", "311000", "103", 1000, 0, t3, "", "EUR", "25", 40, 0}),
      Expected({"UA-", "311000", "221100", "103", 0, 1000, t3, "", "EUR", "25", 0, 40}),
      Expected({"UA+", "261000", "221100", "103", 100, 0, t3}),
      Expected({"UA-", "221100", "261000", "103", 0, 100, t3}),
      Expected({"UA+", "395000", "604000", "104", 0, 300, t4}, dims),
      Expected({"UA-", "604000", "395000", "104", 300, 0, t4}, dims),
  };
  const std::vector<TLinkRecord> got = LinkRecords();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i + 1) + " " + FieldText(got[i].TYP) + " " + FieldText(got[i].SUAU_R));
    EXPECT_EQ(FieldText(got[i].TEXT), FieldText(want[i].TEXT));
    EXPECT_EQ(Image(got[i]), Image(want[i]));
  }
  EXPECT_THAT(Protocol(), ElementsAre("", "^28[Účetní doklady]^29", " = celkem zpracováno : 4 záznamů ..."));
}

// The pairs of a document as they were put together before the transfer
// built each record in its stored form: every field set from its text (the
// line's text a string of its own), then the record normalised whole at
// each append.
std::vector<TLinkRecord> FieldByFieldPairs(const TAccountingDocumentHeader& h,
                                           const std::vector<TAccountingDocumentLine>& lines) {
  auto put = [](auto& field, std::string_view text) { SetField(field, text); };
  auto trim = [](std::string_view t) { return common::TrimText(t); };
  auto number = [&](std::string_view t) {
    int v = 0;
    for (char c : trim(t)) {
      if (c < '0' || c > '9') return uint8_t(0);
      v = v * 10 + (c - '0');
    }
    return uint8_t(v);
  };
  auto lineText = [&](const TAccountingDocumentLine* l) {
    std::string first = l ? trim(l->TEXTRADKU.view()) : "";
    if (first.empty()) first = trim(h.TEXTPLATBY.view());
    return first + ", " + trim(h.JMENO.view()) + " " + trim(h.ADRESA.view());
  };
  std::vector<TLinkRecord> out;
  auto appendPair = [&](TLinkRecord r, std::string_view mirrorInvoice) {
    ledger::NormalizeLinkRecord(r);
    out.push_back(r);
    ledger::SwapLinkRecordSides(r);
    if (!mirrorInvoice.empty()) put(r.FAKTURA, mirrorInvoice);
    ledger::NormalizeLinkRecord(r);
    out.push_back(r);
  };
  TLinkRecord base;
  ledger::ClearLinkRecord(base);
  base.OBDOBI = uint16_t(common::PeriodNumber("03-24"));
  put(base.TYP, codelists::IsCashAccount(h.SUAUR.view()) ? "PA+" : "UA+");
  put(base.DOKLAD, h.DOKLAD.view());
  put(base.SUAU_R, h.SUAUR.view());
  put(base.FAKTURA, h.CISLOFA.view());
  put(base.VARSYMBOL, h.VARSYMBOL.view());
  base.DATUM = h.DATVYST;
  base.DATUM_VYST = h.DATVYST;
  base.DENSPLAT = common::DayNumberToShortDate(h.DATSPLAT);
  const double rate = h.KURZMENY3;
  const bool foreign = ledger::GetDocumentForeignAmount(h) != 0 && rate != 0 && rate != 1;
  for (const TAccountingDocumentLine& l : lines) {
    TLinkRecord r = base;
    put(r.SUAU_S, l.SUAUS.view());
    put(r.STREDISKO, l.ZAVSTRED.view());
    put(r.VYKON, l.VYKON.view());
    put(r.STROJ, l.STROJ.view());
    put(r.POZEMEK, l.POZEMSTAJ.view());
    put(r.ZAKAZKA, l.ZAKAZKA.view());
    put(r.OJ2, "     0");
    put(r.SKLAD, "    0");
    const std::string item = trim(l.SKLPOLOZKA.view());
    put(r.TECHNOL, item.size() >= 15 ? item.substr(item.size() - 15) : std::string(15 - item.size(), '0') + item);
    r.QualityClass = number(l.JAKOST.view());
    r.SalesChannel = number(l.ODBYTCESTA.view());
    put(r.TEXT, lineText(&l));
    r.KUSY = l.KUSY;
    r.MNOZSTVI = l.MNOZSTVI;
    r.MD = double(h.KC_MADATI) != 0 ? double(l.CASTKA) : 0.0;
    r.DAL = double(h.KC_DAL) != 0 ? double(l.CASTKA) : 0.0;
    if (foreign) {
      r.CM_KURZ = rate;
      r.CM_KOD = h.KODMENY.str();
      r.CM_MADATI = double(r.MD) != 0 ? double(l.HODNMENY) : 0.0;
      r.CM_DAL = double(r.DAL) != 0 ? double(l.HODNMENY) : 0.0;
    }
    appendPair(r, common::IsBlankOrZero(trim(l.RCISLOFA.view())) ? "" : l.RCISLOFA.view());
  }
  if (h.CIZIMENA && rate != 1) {
    TLinkRecord r = base;
    put(r.SUAU_R, h.CISUCETX1.view());
    put(r.SUAU_S, h.CISUCETX2.view());
    r.MD = h.MENAMD;
    r.DAL = h.MENADAL;
    put(r.TEXT, lineText(lines.empty() ? nullptr : &lines[0]));
    appendPair(r, "");
  }
  return out;
}

// Documents whose numbers come blank, left- or right-aligned or not numbers
// at all, with dimensions of every shape, items longer than their field,
// zero amounts and amounts to be rounded, texts longer than TEXT, lines
// naming invoices of their own and currencies of a short code: the records
// written are byte for byte those of the field-by-field way.
TEST_F(DocumentTransferTest, RecordsBuiltInTheirStoredFormAreThoseOfTheFieldByFieldWay) {
  struct TCase {
    TAccountingDocumentHeader h;
    std::vector<TAccountingDocumentLine> lines;
  };
  std::vector<TCase> cases;
  auto add = [&](TAccountingDocumentHeader h, std::vector<TAccountingDocumentLine> lines) {
    Store(h, lines);
    cases.push_back({h, lines});
  };
  {  // left-aligned and blank numbers, dimensions and the line's fields
    TAccountingDocumentHeader h = Doc(1, "401", "221000", 100, 0);
    h.DOKLAD = "12";
    h.CISLOFA = "2024001";
    h.VARSYMBOL = "";
    TAccountingDocumentLine a = DocLine(h, 1, "518000", 60.005);
    a.ZAVSTRED = "12";
    a.VYKON = "7";
    a.ZAKAZKA = " 3 ";
    a.STROJ = "x";
    a.POZEMSTAJ = "00009";
    a.SKLPOLOZKA = "  4711 ";
    a.JAKOST = " 3 ";
    a.ODBYTCESTA = "x1";
    a.KUSY = 2.0;
    a.MNOZSTVI = 0.333;
    TAccountingDocumentLine b = DocLine(h, 2, "518100", 39.995, "");
    b.SKLPOLOZKA = "12345678901234567890";
    b.RCISLOFA = "0";
    add(h, {a, b});
  }
  {  // right-aligned numbers, zero amounts, long texts
    TAccountingDocumentHeader h = Doc(2, "402", "211000", 0, 0);
    h.DOKLAD = "   105";
    h.CISLOFA = "    120034";
    h.VARSYMBOL = "  2024015";
    h.JMENO = Utf8ToKamenicky("Velkoobchod s papírem a.s.");
    h.ADRESA = Utf8ToKamenicky("Dlouhá 1234/56, 110 00 Praha 1 - Staré Město");
    TAccountingDocumentLine a = DocLine(h, 1, "501000", 0, "Nákup kancelářských potřeb za první čtvrtletí");
    a.ZAVSTRED = "  120";
    a.RCISLOFA = "  77";
    add(h, {a});
  }
  {  // a foreign-currency document: a short code, lines with own amounts
    TAccountingDocumentHeader h = Doc(3, "403", "221100", 2550.75, 0);
    h.CIZIMENA = 1;
    h.KODMENY = "US";
    h.KURZMENY3 = 25.5075;
    h.MENAMD = 100.0;
    h.CISUCETX1 = "261000";
    h.CISUCETX2 = "221100";
    h.CISLOFA = "";
    h.VARSYMBOL = "0000000000";
    TAccountingDocumentLine a = DocLine(h, 1, "311000", 1530.45, "Úhrada faktury");
    a.HODNMENY = 60.0;
    a.RCISLOFA = "2024-17";
    TAccountingDocumentLine b = DocLine(h, 2, "311000", 1020.30);
    b.HODNMENY = 40.0;
    add(h, {a, b});
  }
  {  // on the credit side, amounts of many digits
    TAccountingDocumentHeader h = Doc(4, "404", "395000", 0, 1234567.125);
    h.DOKLAD = "ABC";
    h.CISLOFA = "0000000000";
    TAccountingDocumentLine a = DocLine(h, 1, "604000", 1234567.125, "Tržba");
    a.ZAKAZKA = "-12";
    add(h, {a});
  }
  {  // lines of two-digit numbers
    TAccountingDocumentHeader h = Doc(5, "405", "221000", 12, 0);
    std::vector<TAccountingDocumentLine> lines;
    for (int n = 1; n <= 12; ++n) lines.push_back(DocLine(h, n, "518000", 1));
    add(h, lines);
  }
  {  // both sides, an internal number as typed, zeros of other bytes set,
     // bytes below a blank in texts, line invoices of blanks, zeros and tabs
    TAccountingDocumentHeader h = Doc(6, "406", "221000", 10.01, 10.01);
    h.CISLOVETY = "6";
    h.CISLOFA = "2024006";
    h.JMENO = std::string_view("Jan\0Novak", 9);
    TAccountingDocumentLine a = DocLine(h, 1, "518000", 10.005, std::string_view("Ab\0cd", 5));
    a.CASTKA.b = {0, 0x12, 0x34, 0x56, 0x78, 0x9A};
    a.KUSY.b = {0, 1, 2, 3, 4, 0x85};
    a.RCISLOFA = "\t0";
    a.JAKOST = "\t7";
    a.ZAVSTRED = "     ";
    a.VYKON = std::string_view("1\0", 2);
    TAccountingDocumentLine b = DocLine(h, 2, "518100", 0.015, " \t");
    b.RCISLOFA = "  00 ";
    b.POZEMSTAJ = "123456";
    TAccountingDocumentLine c = DocLine(h, 3, "518200", 2.5);
    c.RCISLOFA = "0\t0";
    add(h, {a, b, c});
  }
  {  // a foreign document on the credit side: lines of zero amounts, of one
     // that rounds to zero and of an odd rate, a code of blanks
    TAccountingDocumentHeader h = Doc(7, "407", "321000", 0, 100.0);
    h.CIZIMENA = 1;
    h.KODMENY = " E ";
    h.KURZMENY3 = 25.123456789;
    h.MENADAL = 4.0;
    h.CISUCETX1 = "261000";
    h.CISUCETX2 = "321000";
    TAccountingDocumentLine a = DocLine(h, 1, "131000", 0);
    a.HODNMENY = 1.0;
    TAccountingDocumentLine b = DocLine(h, 2, "131000", 0.004);
    b.CASTKA = 0.004;  // as stored, not rounded
    b.HODNMENY = 1.5;
    TAccountingDocumentLine c = DocLine(h, 3, "131000", 99.996);
    c.CASTKA = 99.996;
    c.HODNMENY = 1.5;
    add(h, {a, b, c});
  }

  // The records the transfer writes, each in stored form, are byte for
  // byte those of the field-by-field way, with the rounding on and off.
  size_t from = 0;
  for (const bool rounding : {true, false}) {
    SCOPED_TRACE(rounding ? "rounding" : "no rounding");
    common::AmountSettings.normalizaceDat = rounding;
    EXPECT_TRUE(TransferAccountingDocuments());
    std::vector<TLinkRecord> want;
    for (const TCase& c : cases) {
      const std::vector<TLinkRecord> pairs = FieldByFieldPairs(c.h, c.lines);
      want.insert(want.end(), pairs.begin(), pairs.end());
    }
    const std::vector<TLinkRecord> all = LinkRecords();
    ASSERT_EQ(all.size(), from + want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      const TLinkRecord& got = all[from + i];
      SCOPED_TRACE("record " + std::to_string(i + 1) + " " + FieldText(got.TYP) + " " + FieldText(got.SUAU_R));
      EXPECT_EQ(Image(got), Image(want[i]));
      TLinkRecord again = got;
      ledger::NormalizeLinkRecord(again);
      EXPECT_EQ(Image(again), Image(got));
    }
    from = all.size();
  }
  common::AmountSettings.normalizaceDat = true;
}

// What the transfer keeps from one document to the next (the line texts'
// shared part, the last line's TEXT, the cash answer of each account, the
// stored forms of the lines' dimensions, the document's fields) gives the
// bytes of the field-by-field way: documents of the same name, address and
// payment text one after another, then of another address, another payment
// text, blank ones and the first again; lines whose own text is the last
// line's of the document before; accounts cash and not, each again;
// dimensions of more values than are kept, stored and not, the second half
// of the documents with those of the first; document numbers, invoice
// numbers, variable symbols and due dates the same as the document before's
// and not, stored and as typed.
TEST_F(DocumentTransferTest, WhatDocumentsShareIsKeptWithoutChangingTheirRecords) {
  const char* const names[][3] = {{"Firma A", "Ulice 1", "Platba"},
                                  {"Firma A", "Ulice 1", "Platba"},
                                  {"Firma A", "Ulice 1", "Platba"},
                                  {"Firma A", "Ulice 2", "Platba"},
                                  {"Firma A", "Ulice 2", "Jiná platba"},
                                  {"", "", ""},
                                  {"", "", "Platba"},
                                  {"Firma A", "Ulice 1", "Platba"}};
  const char* const accounts[] = {"211000", "221000", "211000", "211100", "221000", "221000", "211100", "395000"};
  const char* const texts[] = {"Řádek", "", "Řádek", "Jiný řádek", "", ""};
  const char* const dimensions[] = {"7",  "  12", "",   "0",   "x",    "00009", "-3", "   0", "1",  "2",
                                    "3",  "4",    "5",  "6",   "8",    "9",     "10", "11",   " 7", "120",
                                    "07", "1 2",  "x1", "\t7", "0000", "99",    "13", "14",   "15", "16"};
  const char* const invoices[] = {"", "", "2024001", "2024001", "  77", "0", "2024-17", "2024-17", "1234567890"};
  const char* const symbols[] = {"2024015", "2024015", "", " 12 ", "99"};
  const int32_t dues[] = {common::DMYToDate(29, 3, 2024), common::DMYToDate(29, 3, 2024), 0,
                          common::DMYToDate(1, 4, 2024)};
  std::vector<std::pair<TAccountingDocumentHeader, std::vector<TAccountingDocumentLine>>> documents;
  size_t k = 0, t = 0;
  for (int d = 0; d < 24; ++d) {
    const auto& n = names[d % 8];
    const int count = 1 + d % 3;
    TAccountingDocumentHeader h = Doc(d + 1, std::to_string(500 + d / 2), accounts[d % 8], count * 10.0, 0);
    h.JMENO = Utf8ToKamenicky(n[0]);
    h.ADRESA = Utf8ToKamenicky(n[1]);
    h.TEXTPLATBY = Utf8ToKamenicky(n[2]);
    h.CISLOFA = invoices[d % 9];
    h.VARSYMBOL = symbols[d % 5];
    h.DATSPLAT = dues[d % 4];
    if (d % 5 != 4) ledger::NormalizeDocumentHeader(h);  // stored, or as typed
    std::vector<TAccountingDocumentLine> lines;
    // The second half's lines (and line counts) are the first half's again.
    if (d == 12) k = 0;
    for (int i = 1; i <= count; ++i) {
      TAccountingDocumentLine l = DocLine(h, i, "518000", 10.0, texts[t++ % 6]);
      l.ZAVSTRED = dimensions[k++ % 30];
      l.VYKON = dimensions[(k * 7) % 30];
      l.STROJ = dimensions[(k * 11) % 30];
      l.POZEMSTAJ = dimensions[(k * 13) % 30];
      l.ZAKAZKA = dimensions[(k * 17) % 30];
      if (d % 4 != 0) ledger::NormalizeDocumentLine(l);  // stored, or as typed
      lines.push_back(l);
    }
    Store(h, lines);
    documents.emplace_back(h, lines);
  }
  EXPECT_TRUE(TransferAccountingDocuments());
  std::vector<TLinkRecord> want;
  for (const auto& [h, lines] : documents) {
    const std::vector<TLinkRecord> pairs = FieldByFieldPairs(h, lines);
    want.insert(want.end(), pairs.begin(), pairs.end());
  }
  const std::vector<TLinkRecord> all = LinkRecords();
  ASSERT_EQ(all.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i + 1));
    EXPECT_EQ(Image(all[i]), Image(want[i]));
  }
}

// The rounding of a line's amount gives the bytes of the rounding to
// hundredths, with the switch on and off: whole hundredths, halves of the
// last place and their neighbours, negatives, amounts below 0.5 and beyond
// 2^32, the edges of every binade (the lowest mantissa and the ones around
// it), and amounts of any mantissa and exponent.
TEST_F(DocumentTransferTest, LineAmountsRoundAsTheRoundingToHundredthsDoes) {
  std::vector<TReal48> amounts;
  auto add = [&](double x) {
    for (const double v : {x, -x}) amounts.push_back(TReal48(v));
  };
  for (int64_t k = 0; k <= 3000; ++k) add(double(k) / 100);
  for (int64_t k = 1; k <= 999999999999LL; k = k * 7 + 3) {
    add(double(k) / 100);
    add(double(k) / 1000 + 0.0005);  // a half of the last place, as typed
    add(double(k * 10 + 5) / 1000);
    add(double(k) / 10000);
  }
  for (const double x : {0.004,        0.005,         0.0049999,    0.49,          0.495,          0.4999999,
                         0.5,          0.505,         1.005,        2.675,         1234567.125,    42949672.95,
                         42949672.955, 4294967295.99, 4294967296.0, 4294967296.01, 34359738367.99, 99999999999.995,
                         1e15,         1e-9})
    add(x);
  std::vector<TReal48> edges;
  for (int e = 100; e <= 200; ++e)
    for (const uint64_t m : {uint64_t(0), uint64_t(1), uint64_t(2), (uint64_t(1) << 39) - 1, (uint64_t(1) << 39) - 2}) {
      TReal48 x;
      x.b[0] = uint8_t(e);
      for (int i = 0; i < 5; ++i) x.b[size_t(1 + i)] = uint8_t(m >> (8 * i));
      edges.push_back(x);
      x.b[5] |= 0x80;
      edges.push_back(x);
    }
  amounts.insert(amounts.end(), edges.begin(), edges.end());
  std::mt19937_64 rng(48);
  for (int k = 0; k < 200000; ++k) {
    const uint64_t bits = rng();
    TReal48 x;
    x.b[0] = uint8_t(110 + bits % 60);
    for (int i = 1; i < 6; ++i) x.b[size_t(i)] = uint8_t(bits >> (8 * i));
    amounts.push_back(x);
  }
  for (const bool rounding : {true, false}) {
    common::AmountSettings.normalizaceDat = rounding;
    for (const TReal48& x : amounts) {
      TReal48 quick = x, whole = x;
      RoundLineAmount(quick);
      common::RoundToHundredthsIfOn(whole);
      ASSERT_EQ(quick.b, whole.b) << x.ToDouble() << (rounding ? " rounded" : " not rounded");
    }
  }
  common::AmountSettings.normalizaceDat = true;
}

// A cash-account set whose matching warns (a range too long for one) is
// asked for each document, as the warning is shown each time.
TEST_F(DocumentTransferTest, ACashSetThatWarnsIsAskedForEachDocument) {
  common::StringCacheState.loading = true;
  common::StoreCachedString(15, "211..1234567890123");
  common::StringCacheState.loading = false;
  int warnings = 0;
  WarningHook.Set([&](std::string_view) { ++warnings; });
  for (int d = 1; d <= 3; ++d) {
    const TAccountingDocumentHeader h = Doc(d, std::to_string(600 + d), "211000", 5, 0);
    Store(h, {DocLine(h, 1, "518000", 5)});
  }
  EXPECT_TRUE(TransferAccountingDocuments());
  WarningHook.Reset();
  EXPECT_EQ(warnings, 3);
  EXPECT_EQ(LinkRecords().size(), 6u);
}

TEST_F(DocumentTransferTest, MissingLinesAndUnbalancedDocumentsAreProtocolLinesAndTheTransferGoesOn) {
  TAccountingDocumentHeader none = Doc(1, "201", "221000", 100, 0);
  Store(none, 0, {});
  TAccountingDocumentHeader gap = Doc(2, "202", "221000", 100, 0);
  Store(gap, 2, {DocLine(gap, 1, "518000", 100)});
  TAccountingDocumentHeader off = Doc(3, "203", "221000", 100, 0);
  Store(off, {DocLine(off, 1, "518000", 60), DocLine(off, 2, "518000", 39.98)});
  // Within half a hundredth of its total: no error.
  TAccountingDocumentHeader near = Doc(4, "204", "221000", 100, 0);
  TAccountingDocumentLine n2 = DocLine(near, 2, "518000", 0);
  n2.CASTKA = 39.996;
  Store(near, {DocLine(near, 1, "518000", 60), n2});
  TAccountingDocumentHeader good = Doc(5, "205", "221000", 50, 0);
  Store(good, {DocLine(good, 1, "518000", 50)});

  EXPECT_TRUE(TransferAccountingDocuments());
  EXPECT_TRUE(ProcessingRun().ProcessingErrors);
  EXPECT_THAT(Protocol(), ElementsAre("", "^28[Účetní doklady]^29",
                                      "[Účetní doklady] doklad :    201, chybí řádky zúčtování dokladu",
                                      "[Účetní doklady] doklad :    202, chybí řádek : 2",
                                      "[Účetní doklady] doklad :    203, chyba zaúčtování :        0.020",
                                      " = celkem zpracováno : 5 záznamů ..."));
  // The found line of 202, both of 203 and 204 and the one of 205.
  EXPECT_EQ(LinkRecords().size(), 12u);
}

// Lines stored in another order than the headers and their numbers (a
// document's lines backwards, a document's lines before those of the one
// before it, a deleted line between them, a line of another document where
// the next one would be) and a deleted header among the headers: each line
// found is the one of its key, in the order of its numbers, and the deleted
// document has none.
TEST_F(DocumentTransferTest, LinesStoredInAnyOrderAreFoundByTheirKeys) {
  ledger::TDocumentWorkArea& w = ledger::DocumentWorkArea();
  TAccountingDocumentHeader d1 = Doc(1, "301", "221000", 60, 0);
  TAccountingDocumentHeader d2 = Doc(2, "302", "221000", 7, 0);
  TAccountingDocumentHeader d3 = Doc(3, "303", "221000", 5, 0);
  Store(d3, 1, {DocLine(d2, 2, "518200", 4), DocLine(d2, 1, "518100", 3)});
  TAccountingDocumentLine gone = DocLine(d1, 3, "518900", 99);
  Store(d2, 2, {gone, DocLine(d1, 1, "518010", 10), DocLine(d3, 1, "518300", 5)});
  TAccountingDocumentHeader deleted = Doc(4, "304", "221000", 1, 0);
  Store(deleted, {DocLine(deleted, 1, "518400", 1)});
  Store(d1, 3, {DocLine(d1, 2, "518020", 20)});
  deleted.POCETRADKU = 1;  // the image as stored
  ASSERT_TRUE(recfile::DeleteRecordWithKeys(w.HeaderFile, ledger::Bytes(deleted), 3));
  // The first line 3 of document 1 is deleted, another takes its key.
  int32_t number = 0;
  ASSERT_TRUE(recfile::FindKeyExact(w.LineFile, std::string(gone.RADEKCISLO.view()), number, 1));
  ASSERT_EQ(number, 3);
  ASSERT_TRUE(recfile::DeleteRecordWithKeys(w.LineFile, ledger::Bytes(gone), number));
  TAccountingDocumentLine again = DocLine(d1, 3, "518030", 30);
  ASSERT_TRUE(recfile::AddRecordWithKeys(w.LineFile, ledger::Bytes(again)));

  EXPECT_TRUE(TransferAccountingDocuments());
  EXPECT_FALSE(ProcessingRun().ProcessingErrors);
  std::vector<std::string> got;
  for (const TLinkRecord& r : LinkRecords())
    if (!r.MD.IsZero()) got.push_back(FieldText(r.SUAU_S) + " " + std::to_string(r.MD.ToDouble()));
  EXPECT_THAT(got, ElementsAre("518300 5.000000", "518100 3.000000", "518200 4.000000", "518010 10.000000",
                               "518020 20.000000", "518030 30.000000"));
}

TEST_F(DocumentTransferTest, ProcessedMarkOnlyWhileTheRunHasNoErrors) {
  shell::InstallationRecord().InsUlozPriznakZprac = 1;
  common::SetWorkingDate(common::DMYToDate(2, 4, 2024));
  TAccountingDocumentHeader a = Doc(1, "301", "221000", 100, 0);
  Store(a, {DocLine(a, 1, "518000", 100)});
  TAccountingDocumentHeader b = Doc(2, "302", "221000", 100, 0);
  Store(b, 0, {});
  TAccountingDocumentHeader c = Doc(3, "303", "221000", 100, 0);
  Store(c, {DocLine(c, 1, "518000", 100)});
  EXPECT_TRUE(TransferAccountingDocuments());
  const std::vector<TAccountingDocumentHeader> h = Headers();
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[0].CISUZA, 255);
  EXPECT_EQ(int32_t(h[0].DATUZA), common::DMYToDate(2, 4, 2024));
  EXPECT_EQ(h[1].CISUZA, 0);
  EXPECT_EQ(h[2].CISUZA, 0);  // after the first error no mark
}

// The exchange-rate difference of a document's payment: its pairs after
// the first line's pair, with A the line's account, the document's gain
// and loss accounts and the transfer account 395100.
struct TDifferenceCase {
  TPaymentSide side;
  TDifferenceKind kind;
  std::vector<TWant> pairs;  // the records before mirroring
};

TEST_F(DocumentTransferTest, ExchangeDifferencePairsOfTheFourPaymentCases) {
  const std::string gain = "Kurzový zisk - zaúčtováno programem.";
  const std::string loss = "Kurzová ztráta - zaúčtováno programem.";
  // Cut to the 50 characters of TEXT.
  const std::string move = "Přeúčtování kurzových rozdílů - zaúčtováno program";
  const std::vector<TDifferenceCase> cases = {
      {psDebit, dkGain, {{"KA+", "311000", "663000", "", 10, 0, gain}}},
      {psDebit, dkLoss, {{"KA+", "311000", "395100", "", -10, 0, loss}, {"KA+", "563000", "395100", "", 10, 0, move}}},
      {psCredit, dkGain, {{"KA+", "311000", "395100", "", 0, -10, gain}, {"KA+", "395100", "663000", "", 10, 0, move}}},
      {psCredit, dkLoss, {{"KA+", "311000", "563000", "", 0, 10, loss}}},
  };
  // Each document pays EUR 10.00 on its case's side at the invoice's rate
  // 25 (250.00) and the payment's 26, valued at the document's rate: 26
  // (260.00) or 24 (240.00) gives the case's kind of 10 (a payment received
  // above the invoice's value gains, one paid out loses).
  for (size_t i = 0; i < cases.size(); ++i) {
    const bool credit = cases[i].side == psCredit;
    const bool above = (cases[i].kind == dkGain) != credit;
    TAccountingDocumentHeader h =
        Doc(int(i + 1), std::to_string(401 + i), "221000", credit ? 0 : 100, credit ? 100 : 0);
    h.KRSUAUZISK = "663000";
    h.KRSUAUZTRA = "563000";
    h.KURZMENY1 = 25.0;
    h.KURZMENY2 = 26.0;
    h.HODNMENY2 = 10.0;
    h.KURZMENY3 = above ? 26.0 : 24.0;
    (credit ? h.MENADAL : h.MENAMD) = 10.0;
    Store(h, {DocLine(h, 1, "311000", 100)});
  }
  EXPECT_TRUE(TransferAccountingDocuments());
  const std::vector<TLinkRecord> got = LinkRecords();
  size_t at = 0;
  for (size_t k = 0; k < cases.size(); ++k) {
    const TDifferenceCase& c = cases[k];
    SCOPED_TRACE(k);
    at += 2;  // the line's pair
    for (const TWant& w : c.pairs) {
      ASSERT_LT(at + 1, got.size());
      const TLinkRecord& r = got[at++];
      const TLinkRecord& m = got[at++];
      EXPECT_EQ(FieldText(r.TYP), "KA+");
      EXPECT_EQ(FieldText(m.TYP), "KA-");
      EXPECT_EQ(FieldText(r.SUAU_R) + "/" + FieldText(r.SUAU_S), w.r + "/" + w.s);
      EXPECT_EQ(FieldText(m.SUAU_R) + "/" + FieldText(m.SUAU_S), w.s + "/" + w.r);
      EXPECT_DOUBLE_EQ(double(r.MD), w.md);
      EXPECT_DOUBLE_EQ(double(r.DAL), w.dal);
      EXPECT_DOUBLE_EQ(double(m.MD), w.dal);
      EXPECT_DOUBLE_EQ(double(m.DAL), w.md);
      EXPECT_EQ(common::TrimText(FieldText(r.TEXT)), w.text);
      EXPECT_EQ(common::TrimText(FieldText(r.DOKLAD)), std::to_string(401 + k));
    }
  }
  EXPECT_EQ(at, got.size());
  // The listing: one heading for the source, then a line per pair.
  const std::vector<std::string> p = Protocol();
  EXPECT_EQ(std::count(p.begin(), p.end(), "=== Kurzové rozdíly, cizí měna ..."), 1);
  EXPECT_EQ(std::count(p.begin(), p.end(), "^28DOKLAD    FAKTURA         HODNOTA     MD    DAL^29"), 1);
  EXPECT_EQ(std::count_if(p.begin(), p.end(), [](const std::string& l) { return l.rfind("   40", 0) == 0; }), 6);
}
// The difference of a saved document from its exchange record: the kind
// and amount the computation gives, the side of the document under
// transfer (not of whatever the shared work area held before).
TEST_F(DocumentTransferTest, TheDocumentsDifferenceComesFromItsExchangeRecord) {
  ledger::DocumentWorkArea().Header = Doc(9, "900", "221000", 100, 0);  // a debit document
  // EUR 100.00 of an invoice at 25 (2500.00) paid out at the payment's
  // rate 26, valued at the document's 25.125 (2512.50): a loss of 12.50.
  TAccountingDocumentHeader h = Doc(1, "701", "221000", 0, 2600);
  h.DRUHFAKTURY = 1;
  h.KURZMENY1 = 25.0;
  h.HODNMENY1 = 100.0;
  h.KURZMENY2 = 26.0;
  h.HODNMENY2 = 100.0;
  h.KURZMENY3 = 25.125;
  h.MENADAL = 100.0;
  const TExchangeDifference d = DocumentPaymentDifference(h, DocLine(h, 1, "321000", 2600));
  EXPECT_EQ(d.Kind, dkLoss);
  EXPECT_EQ(d.Side, psCredit);
  EXPECT_DOUBLE_EQ(d.Amount, 12.5);
  // The invoice's rate of the record: at 25.25 (2525.00) the same payment
  // gains 12.50.
  h.KURZMENY1 = 25.25;
  const TExchangeDifference other = DocumentPaymentDifference(h, DocLine(h, 1, "321000", 2600));
  EXPECT_EQ(other.Kind, dkGain);
  EXPECT_DOUBLE_EQ(other.Amount, 12.5);
  // No rates: no difference.
  EXPECT_EQ(DocumentPaymentDifference(Doc(2, "702", "221000", 0, 100), DocLine(h, 1, "321000", 100)).Kind, dkNone);
}

TEST_F(DocumentTransferTest, ReverseChargeMemoPairAndACurrencyThatCannotBeConverted) {
  TransferHooks.ReverseChargeVatAccounts.Set([](std::string& reduced, std::string& basic) {
    reduced = "343100";
    basic = "343200";
    return true;
  });
  // The invoice of the document is in a withdrawn currency; the currency
  // list is not open.
  TransferHooks.FindInvoiceCurrency.Set(
      [](std::string_view number, uint8_t kind, std::string& code, std::string& period) {
        EXPECT_EQ(common::TrimText(number), "2024009");
        EXPECT_EQ(kind, 1);
        code = "DEM";
        period = "03-24";
        return true;
      });
  TAccountingDocumentHeader h = Doc(1, "501", "321000", 0, 1000);
  h.PRIZNATDPH = 1;
  h.DPH_5 = 0.0;
  h.DPH_23 = 210.0;
  h.CISLOFA = "2024009";
  h.DRUHFAKTURY = 1;
  h.KODMENY = "DEM";
  h.KURZMENY3 = 12.5;
  h.MENADAL = 80.0;
  TAccountingDocumentLine l = DocLine(h, 1, "518000", 1000);
  l.HODNMENY = 80.0;
  l.RCISLOFA = "         0";  // no invoice of its own, as a stored line has it
  Store(h, {l});
  EXPECT_TRUE(TransferAccountingDocuments());
  EXPECT_TRUE(ProcessingRun().ProcessingErrors);
  const std::vector<TLinkRecord> got = LinkRecords();
  ASSERT_EQ(got.size(), 4u);  // the line's pair, the basic-rate memo pair
  // A line that refers to no invoice leaves its mirror the document's
  // invoice, all seven digits of it.
  for (int i : {0, 1}) EXPECT_EQ(common::TrimText(FieldText(got[size_t(i)].FAKTURA)), "2024009") << i;
  EXPECT_EQ(got[0].CM_KOD.str(), "DEM");
  EXPECT_DOUBLE_EQ(double(got[0].CM_DAL), 80.0);
  EXPECT_DOUBLE_EQ(double(got[0].CM_MADATI), 0.0);
  for (int i : {2, 3}) {
    EXPECT_EQ(FieldText(got[i].SUAU_R) + "/" + FieldText(got[i].SUAU_S), "343200/343200");
    EXPECT_EQ(FieldText(got[i].TEXT), "DPH-povinnost přiznat daň na vstupu - zaúčtováno p");
  }
  EXPECT_EQ(FieldText(got[2].TYP), "DA+");
  EXPECT_EQ(FieldText(got[3].TYP), "DA-");
  EXPECT_DOUBLE_EQ(double(got[2].MD), 210.0);
  EXPECT_DOUBLE_EQ(double(got[3].DAL), 210.0);
  const std::vector<std::string> p = Protocol();
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[2], "[!] - převod měny [DEM-->] : " + KamenickyToUtf8(codelists::CurrencyConversionText(7)));
}

TEST_F(DocumentTransferTest, EscapeStopsTheSourceWithFalse) {
  TAccountingDocumentHeader h = Doc(1, "601", "221000", 100, 0);
  Store(h, {DocLine(h, 1, "518000", 100)});
  progress::Interrupted() = true;
  EXPECT_FALSE(TransferAccountingDocuments());
  ui::ResetProgressState();
  EXPECT_TRUE(LinkRecords().empty());
  EXPECT_EQ(Protocol().back(), " = celkem zpracováno : 0 záznamů ...");
}

}  // namespace
}  // namespace orb::closing::test
