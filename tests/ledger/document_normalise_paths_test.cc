// The normalisation of a document line takes short cuts for the texts most
// lines hold: a blank or zero number, an empty account, blank invoice
// numbers. The plain forms, each field built anew by its rule, are kept here
// as the oracle: the normalised line must come out byte for byte the same
// from random texts of every length made of the characters where the rules
// turn (blanks, control bytes, zeros, digits, minus, letters).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "common/amounts.h"
#include "common/number_text.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/accounting_documents_services.h"
#include "records/codelists/code_list.h"
#include "records/codelists/normalisers.h"

namespace orb::ledger {
namespace {

template <size_t N>
void OldNumberOrZero(TStr<N>& s) {
  s = common::RightAlignNumberOrZero(common::IsBlankOrZero(s.view()) ? std::string_view("0") : s.view(), int(N));
}
void OldAccount(TStr<6>& s) { s = codelists::NormalizeAccount(s.view()); }
void OldCompleteInvoiceNumbers(TStr<10>& number, TStr<6>& shortNumber) {
  if (common::TrimText(number.view()).empty()) {
    shortNumber = common::RightAlignNumber(common::TrimText(shortNumber.view()), 6);
    number = common::RightAlignNumber(common::TrimText(shortNumber.view()), 10);
  } else {
    number = common::RightAlignNumber(common::TrimText(number.view()), 10);
    shortNumber = common::RightAlignNumber(common::TrimText(number.view().substr(4)), 6);
  }
}
template <size_t N>
void OldPadText(TStr<N>& s) {
  s = codelists::Pad(s.view(), N);
}

void OldNormalizeDocumentLine(TAccountingDocumentLine& l) {
  common::RoundToHundredthsIfOn(l.CASTKA);
  OldNumberOrZero(l.ZAKAZKA);
  OldNumberOrZero(l.STROJ);
  OldNumberOrZero(l.VYKON);
  OldNumberOrZero(l.POZEMSTAJ);
  OldNumberOrZero(l.ZAVSTRED);
  OldNumberOrZero(l.JAKOST);
  OldNumberOrZero(l.ODBYTCESTA);
  OldNumberOrZero(l.OJ2);
  OldNumberOrZero(l.RVARSYMBOL);
  OldNumberOrZero(l.RCISLOFAZA);
  l.SKLPOLOZKA = NormalizeStockItemNumber(l.SKLPOLOZKA.view());
  OldAccount(l.SUAUS);
  OldAccount(l.RKRSUAUZIS);
  OldAccount(l.RKRSUAUZTR);
  OldCompleteInvoiceNumbers(l.RCISLOFA, l.RCISLOFA6);
  OldPadText(l.TEXTRADKU);
}

// A random text for a field of N characters: empty, blank, a right-aligned
// number or any mix, of any length up to N.
template <size_t N>
void Fill(TStr<N>& s, std::mt19937& random) {
  static const std::string alphabet = std::string(
      "   \t\0"
      "000"
      "159-x",
      13);  // the zero byte too
  const size_t length = random() % 4 == 0 ? N : random() % (N + 1);
  std::string text(length, ' ');
  switch (random() % 4) {
    case 0: break;  // blank
    case 1:         // digits after blanks
      for (size_t i = random() % (length + 1); i < length; ++i) text[i] = char('0' + random() % 10);
      break;
    default:
      for (char& c : text) c = alphabet[random() % alphabet.size()];
  }
  s = text;
}

TEST(DocumentNormalisePaths, LinesComeOutAsThePlainRulesMakeThem) {
  std::mt19937 random(325);
  for (int i = 0; i < 100000; ++i) {
    TAccountingDocumentLine l;
    std::memset(Bytes(l), 0, sizeof l);
    Fill(l.ZAKAZKA, random), Fill(l.STROJ, random), Fill(l.VYKON, random), Fill(l.POZEMSTAJ, random);
    Fill(l.ZAVSTRED, random), Fill(l.JAKOST, random), Fill(l.ODBYTCESTA, random), Fill(l.OJ2, random);
    Fill(l.RVARSYMBOL, random), Fill(l.RCISLOFAZA, random), Fill(l.SKLPOLOZKA, random), Fill(l.SUAUS, random);
    Fill(l.RKRSUAUZIS, random), Fill(l.RKRSUAUZTR, random), Fill(l.RCISLOFA, random), Fill(l.RCISLOFA6, random);
    Fill(l.TEXTRADKU, random);
    l.CASTKA = double(int64_t(random() % 2000000) - 1000000) / 1000;
    TAccountingDocumentLine fast = l, old = l;
    NormalizeDocumentLine(fast);
    OldNormalizeDocumentLine(old);
    ASSERT_EQ(std::memcmp(&fast, &old, sizeof fast), 0) << "[" << l.RCISLOFA.view() << "] [" << l.RCISLOFA6.view()
                                                        << "] [" << l.SUAUS.view() << "] [" << l.OJ2.view() << "]";
  }
}

// A run of records, each field either as in the record before or new, the
// amount rounding turned now and then: the normalisation that remembers the
// record before gives what the plain one gives, byte for byte.
TEST(DocumentNormalisePaths, ARunNormalisedAgainstTheRecordBeforeComesOutAsEachByItself) {
  std::mt19937 random(172);
  const double amounts[] = {0, 0, 1.005, 12.345, -3.335, 100, 0.004};
  auto amount = [&] { return TReal48(amounts[random() % std::size(amounts)]); };
  const bool rounding = common::AmountSettings.normalizaceDat;
  TNormalizingMemory<TAccountingDocumentLine> lines;
  TNormalizingMemory<TAccountingDocumentHeader> headers;
  TAccountingDocumentLine l;
  TAccountingDocumentHeader h;
  std::memset(Bytes(l), 0, sizeof l);
  std::memset(Bytes(h), 0, sizeof h);
  for (int i = 0; i < 30000; ++i) {
    if (i % 1000 == 999) common::AmountSettings.normalizaceDat = !common::AmountSettings.normalizaceDat;
    auto change = [&] { return random() % 3 == 0; };
    if (change()) Fill(l.ZAKAZKA, random);
    if (change()) Fill(l.STROJ, random);
    if (change()) Fill(l.VYKON, random);
    if (change()) Fill(l.POZEMSTAJ, random);
    if (change()) Fill(l.ZAVSTRED, random);
    if (change()) Fill(l.JAKOST, random);
    if (change()) Fill(l.ODBYTCESTA, random);
    if (change()) Fill(l.OJ2, random);
    if (change()) Fill(l.RVARSYMBOL, random);
    if (change()) Fill(l.RCISLOFAZA, random);
    if (change()) Fill(l.SKLPOLOZKA, random);
    if (change()) Fill(l.SUAUS, random);
    if (change()) Fill(l.RKRSUAUZIS, random);
    if (change()) Fill(l.RKRSUAUZTR, random);
    if (change()) Fill(l.RCISLOFA, random);
    if (change()) Fill(l.RCISLOFA6, random);
    if (change()) Fill(l.TEXTRADKU, random);
    if (change()) Fill(l.RADEKCISLO, random);
    if (change()) l.CASTKA = amount();
    TAccountingDocumentLine byItself = l, again = l;
    NormalizeDocumentLine(byItself);
    NormalizeDocumentLine(again, lines);
    ASSERT_EQ(std::memcmp(&byItself, &again, sizeof l), 0) << "line " << i;

    for (TStr<6>* s : {&h.CISLOVETY, &h.DOKLAD, &h.SUBJEKT, &h.KROJ2, &h.CISLOFA6, &h.SUAUR, &h.CISUCETX1, &h.CISUCETX2,
                       &h.KRSUAUZISK, &h.KRSUAUZTRA})
      if (change()) Fill(*s, random);
    for (TStr<10>* s : {&h.EVIDOKLAD, &h.VARSYMBOL, &h.CISLOFAZAL, &h.CISLOFA, &h.ICO_RODNE})
      if (change()) Fill(*s, random);
    for (TStr<5>* s : {&h.STREDISKO, &h.KRSTRED, &h.KRPOZEMSTA, &h.UCETOBDOBI})
      if (change()) Fill(*s, random);
    for (TStr<4>* s : {&h.KRVYKON, &h.KRZAKAZKA, &h.KRSTROJ})
      if (change()) Fill(*s, random);
    if (change()) Fill(h.TEXTPLATBY, random);
    if (change()) Fill(h.TEXTSUAUR, random);
    if (change()) Fill(h.JMENO, random);
    if (change()) Fill(h.ADRESA, random);
    if (change()) Fill(h.FINURAD, random);
    if (change()) Fill(h.DIC, random);
    if (change()) Fill(h.ICO, random);
    if (change()) {
      const char* codes[] = {"", "CZK", "EUR", "usd", " EU", "1AB"};
      h.KODMENY = codes[random() % std::size(codes)];
    }
    if (change()) h.CIZIMENA = uint8_t(random() % 2);
    if (change()) h.TYPUNIVDOK = uint8_t(random() % 2 ? 7 : 1);
    if (change()) h.TYPVSTDPH = uint8_t(random() % 3);
    if (change()) h.DATUSKUTZP = random() % 2 ? 0 : 45000;
    if (change()) h.TYPODPOCTU = uint8_t(random() % 3);
    for (TReal48* x : {&h.KC_MADATI, &h.KC_DAL, &h.ZAKL_DPH_5, &h.ZDPH_SS_1, &h.ZDPH_SS_0, &h.ZAKL_DPH_2, &h.ZDPH_ZS_1,
                       &h.ZDPH_ZS_0, &h.DPH_5, &h.HDPH_SS_1, &h.HDPH_SS_0, &h.DPH_23, &h.HDPH_ZS_1, &h.HDPH_ZS_0})
      if (change()) *x = amount();
    TAccountingDocumentHeader headerByItself = h, headerAgain = h;
    NormalizeDocumentHeader(headerByItself);
    NormalizeDocumentHeader(headerAgain, headers);
    ASSERT_EQ(std::memcmp(&headerByItself, &headerAgain, sizeof h), 0) << "header " << i;
  }
  common::AmountSettings.normalizaceDat = rounding;
}

}  // namespace
}  // namespace orb::ledger
