/*
 * Keeps the header records of trade documents: it brings them to a normal form, builds their index
 * keys, converts shorter older records, and opens and closes the header, line and text files that
 * belong together. Two file pairs are held for the whole program, and the functions that find or
 * change an issued invoice work on the first, the current one. A change normally goes through the
 * same steps: read the record, keep the old image, alter a copy, normalise it and hand both images
 * to the record engine. Normalising comes before writing or key building, because keys are made
 * from fixed-width fields. The engine status is reset after lookups, so an ordinary miss isn't
 * left behind for the next operation.
 */
#include "records/trade/document_files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/codelists/normalisers.h"
#include "records/codelists/text_lines.h"
#include "records/invoices/document_line.h"
#include "records/invoices/received_invoice_files.h"
#include "records/ledger/accounting_documents.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/shell/user_record.h"
#include "records/stock/item_numbers.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/document_services.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::trade {

using namespace fieldform;

// ---- Kinds ----------------------------------------------------------------------

TTradeDocumentKind DocumentKindOfModule(uint8_t m) {
  // Codes outside the listed ranges, among them 27 and the initial 0, count as invoices.
  if (m >= 11 && m <= 14) return dkDodaciList;
  if (m >= 15 && m <= 18) return dkPrijataObjednavka;
  if (m >= 19 && m <= 22) return dkVystavenaObjednavka;
  if (m >= 23 && m <= 26) return dkProdejka;
  if (m == 28) return dkNabidka;
  if (m == 29) return dkKalkulace;
  return dkFaktura;
}

// Returns a reference, so callers set the current module by assignment. The document kind follows
// from it, and with it the names of the old text files during their conversion.
uint8_t& CurrentTradeModuleCode() {
  static uint8_t code = 0;
  return code;
}
TTradeDocumentKind CurrentDocumentKind() { return DocumentKindOfModule(CurrentTradeModuleCode()); }

// ---- Field forms ----------------------------------------------------------------

namespace fieldform {

// The rounding routine changes its argument in place; this form lets it be used inside an
// expression.
double Round2(double x) {
  common::RoundToHundredths(x);
  return x;
}
// Chooses which pair of fields carries the amounts: SUMPREDPIS and SUM_UHRADA when on, FAKTUKCS
// with SUMKROZDIL and UHRADKCS when off.
bool Mikrosaldo() { return shell::InstallationRecord().InsMSaldo != 0; }
// Cuts as well as fills: "abcdef" to width 4 gives "abcd", "abc" to width 5 gives "abc" and two
// blanks.
std::string Padded(std::string_view text, size_t width) {
  std::string t(text.substr(0, std::min(text.size(), width)));
  t.resize(width, ' ');
  return t;
}
std::string RightAligned(std::string_view text, int width) { return common::RightAlignNumber(text, width); }
bool BlankOrZero(std::string_view text) { return common::IsBlankOrZero(text); }
std::string Trimmed(std::string_view text) { return common::TrimText(text); }
void CompleteNumberPair(std::string& longForm, std::string& shortForm) {
  invoices::CompleteAccountCode(longForm, shortForm);
}

}  // namespace fieldform

// ---- Stock-item numbers and the normal form ---------------------------------------

namespace {
// Seven kinds share five slots: kind 0 uses slot 0, kinds 1 to 3 share slot 1, and kinds 4, 5 and
// 6 use slots 2, 3 and 4. Setting the form for kind 2 therefore changes it for 1 and 3 too.
uint8_t gPaymentForms[5] = {};
int PaymentSlot(uint8_t kind) { return kind == 0 ? 0 : kind <= 3 ? 1 : kind - 2; }
}  // namespace

// Kinds above 6 have no slot: reading gives 0 and setting does nothing. The check must precede
// PaymentSlot, whose result would run past the array.
uint8_t GetDefaultPaymentForm(uint8_t kind) { return kind > 6 ? 0 : gPaymentForms[PaymentSlot(kind)]; }
void SetDefaultPaymentForm(uint8_t kind, uint8_t value) {
  if (kind <= 6) gPaymentForms[PaymentSlot(kind)] = value;
}

TStockItemNumberSettings& StockItemNumberSettings() {
  static TStockItemNumberSettings settings;
  return settings;
}

// With stock kept, the number follows the stock's own mask, so that it matches the stored item;
// otherwise it's just filled with zeros.
std::string NormalizeStockItemNumber(std::string_view text) {
  return StockItemNumberSettings().StockKept ? FormatStockItemNumberByMask(text) : ZeroFillStockItemNumber(text);
}

std::string ZeroFillStockItemNumber(std::string_view text) {
  std::string t(text.substr(0, std::min<size_t>(text.size(), 15)));
  // Tested before the blanks are replaced, since a blank number has a form of its own: "0" and 14
  // blanks. Any other number gets zeros in its gaps and at its end, so "12 4" becomes
  // "120400000000000".
  if (common::IsBlankOrZero(t)) return Padded("0", 15);
  for (char& c : t)
    if (c == ' ') c = '0';
  t.resize(15, '0');
  return t;
}

// The stock's stored form under the installation's stock settings.
std::string FormatStockItemNumberByMask(std::string_view text) { return stock::NormalizeStockItemNumber(text); }

namespace {

// A bank account under the installation's dash rule (InsUpravitUcetBa).
std::string BankAccount(std::string_view account) {
  return codelists::FormatBankAccountNumber(account, shell::InstallationRecord().InsUpravitUcetBa != 0);
}

}  // namespace

// ---- Amounts and the normal form ------------------------------------------------

double InvoicedAmount(const TTradeDocumentHeader& h) {
  return Round2(Mikrosaldo() ? double(h.SUMPREDPIS) : double(h.FAKTUKCS) + double(h.SUMKROZDIL));
}
double InvoicePaidAmount(const TTradeDocumentHeader& h) {
  return Round2(Mikrosaldo() ? double(h.SUM_UHRADA) : double(h.UHRADKCS));
}
// Uses the same fields whether or not Mikrosaldo is on. With it off, the normal form has already
// copied the plain amounts into SUMPREDPIS and SUM_UHRADA. FAKTUKCS 1000, SUMPREDPIS 1000 and
// SUM_UHRADA 400 give 400.
double InvoiceBalanceAfterPayments(const TTradeDocumentHeader& h) {
  return Round2(double(h.FAKTUKCS) - double(h.SUMPREDPIS) + double(h.SUM_UHRADA));
}
// An invoice with something left to pay is measured up to today, a settled or overpaid one up to
// DATUHRAD. Due on day 100 and still open on day 110 it's 10 days late; settled on day 95 it gives
// -5.
int32_t InvoiceOverdueDays(const TTradeDocumentHeader& h, int32_t today) {
  return InvoiceRemainingAmount(h) > 0 ? today - h.DENSPLAT : h.DATUHRAD - h.DENSPLAT;
}
int32_t InvoiceOverdueDays(const TTradeDocumentHeader& h) { return InvoiceOverdueDays(h, common::WorkingDate()); }
// What was invoiced less what was paid, in the fields Mikrosaldo selects. Overpayment gives a
// negative amount.
double InvoiceRemainingAmount(const TTradeDocumentHeader& h) {
  return Round2(Mikrosaldo() ? double(h.SUMPREDPIS) - double(h.SUM_UHRADA)
                             : double(h.FAKTUKCS) + double(h.SUMKROZDIL) - double(h.UHRADKCS));
}
std::string FormatPeriodMMRR(int32_t date) {
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(date, d, m, y);
  char b[8];
  // The remainders keep both parts to two digits, and adding 100 keeps the year from coming out
  // negative. March 2004 gives "03-04".
  std::snprintf(b, sizeof b, "%02d-%02d", m % 100, ((y % 100) + 100) % 100);
  return b;
}

// ---- Normal forms -------------------------------------------------------------

void NormalizeTradeDocumentHeader(TTradeDocumentHeader& h) {
  common::TwoLetterCodeOrZero(h.STAT_URCEN);
  for (TStr<2>* f : {&h.KRAJ_PUVOD, &h.TRANSAKCE}) {
    if (common::TrimText(f->view()).empty()) *f = " 0";
    else RightAlign(*f, 2);
  }
  if (common::TrimText(h.DODACIPODM.view()).empty()) h.DODACIPODM = "000";
  else Pad(h.DODACIPODM);
  if (common::TrimText(h.DRUHDOPRAV.view()).empty()) h.DRUHDOPRAV = "0";
  else Pad(h.DRUHDOPRAV);
  if (common::TrimText(h.ZVLAPOHYB.view()).empty()) h.ZVLAPOHYB = "00";
  else Pad(h.ZVLAPOHYB);
  for (TReal48* a : {&h.ZAKL00PR, &h.ZAKL05PR, &h.ZAKL23PR, &h.DPH_05PR, &h.DPH_23PR, &h.SUMATRZEB})
    common::RoundToHundredthsIfOn(*a);
  Pad(h.PRIPOMINKA);
  // Derived from VYVOZ on each pass, so a value set directly in PLATPODM doesn't last.
  h.PLATPODM = h.VYVOZ == 0 ? 1 : 0;
  common::CountryCodeOrDefault(h.ZEME_KOD);
  // A period with month zero carries no usable year, so ROK comes from DENODESL. ODKAZFA is reset
  // as well, and this has to happen before its short form is completed further down.
  if (common::IsPeriodMonthZero(h.OBDOBI.view())) {
    int16_t d = 0, m = 0, y = 0;
    common::DateToDMY(h.DENODESL, d, m, y);
    h.ROK = uint16_t(y);
    h.ODKAZFA = "0";
  } else {
    h.ROK = uint16_t(common::YearOfPeriod(h.OBDOBI.view()));
  }
  // With Mikrosaldo off the two sums mirror the plain fields, so code reading either set gets the
  // same amounts. FAKTUKCS 1000 and SUMKROZDIL 0.40 give SUMPREDPIS 1000.40.
  if (!Mikrosaldo()) {
    h.SUMPREDPIS = double(h.FAKTUKCS) + double(h.SUMKROZDIL);
    h.SUM_UHRADA = h.UHRADKCS;
  }
  h.SKLPOLKALK = NormalizeStockItemNumber(h.SKLPOLKALK.view());
  // Filled just when it's zero: DENODESL 100 and DENSPLAT 114 give 14 days. Once set, it doesn't
  // follow later changes of the two dates.
  if (h.SMLUVSPLAT == 0) h.SMLUVSPLAT = h.DENSPLAT - h.DENODESL;
  if (h.DATVZNIKU == 0) h.DATVZNIKU = h.DENODESL;
  for (TStr<10>* f : {&h.CISNABIDKY, &h.CISOBJEDNA, &h.CISDODLIST, &h.CISPOTOMKA}) ZeroIfBlankRightAlign(*f);
  Pad(h.KONTAKT);
  // Only a blank period is filled in; "00-00" isn't blank and stays as it is.
  if (common::TrimText(h.OBDOBI.view()).empty()) h.OBDOBI = FormatPeriodMMRR(h.DENODESL);
  // Each number is held in a long and a short form, and both are completed together so that they
  // don't drift apart.
  CompletePair(h.CISLOFA, h.CISLOFA6);
  CompletePair(h.VARSYMB, h.VARSYMB6);
  CompletePair(h.PENFACIS, h.PENFACIS6);
  CompletePair(h.CISPENFA, h.CISPENFA6);
  CompletePair(h.ODKAZFA, h.ODKAZFA6);
  CompletePair(h.STORNOFA, h.STORNOFA6);
  Pad(h.DRUHDODA);
  ZeroIfBlankRightAlign(h.KONSTSYM);
  TrimPad(h.CISOBJ);
  Pad(h.TEXTFAKT);
  Pad(h.VYSTAVIL);
  h.ICOODBER = codelists::NormalizeCompanyId(h.ICOODBER.view());
  Pad(h.DICODBER);
  h.SUAUODBE = codelists::NormalizeAccount(h.SUAUODBE.view());
  RightAlign(h.CISLODBE);
  for (TStr<25>* f : {&h.NAZODBE1, &h.NAZODBE2, &h.ADRESA1, &h.ADRESA2}) Pad(*f);
  for (TStr<20>* f : {&h.KONPRIJ1, &h.KONPRIJ2, &h.PRIJEMC1, &h.PRIJEMC2}) Pad(*f);
  h.PSCPRIJ = codelists::NormalizePostalCode(h.PSCPRIJ.view());
  Pad(h.OBECKPRIJ);
  h.PSCK = codelists::NormalizePostalCode(h.PSCK.view());
  Pad(h.ZPUSDOPR);
  Pad(h.DUVODZKR);
  Pad(h.JEDVYSKL);
  TrimPad(h.OBLAST);
  if (common::TrimText(h.KODMENY.view()).empty()) h.KODMENY = "0  ";
  h.KODBANKY = codelists::NormalizeBankCode(h.KODBANKY.view());
  h.UCTBANKY = BankAccount(h.UCTBANKY.view());
  ZeroIfBlankRightAlign(h.DOKLA143);
  ZeroIfBlankRightAlign(h.DOKLAD_ZAS);
  Pad(h.OBDOBI);
  ZeroIfBlankRightAlign(h.STRED);
  h.UCTB_ODB = BankAccount(h.UCTB_ODB.view());
  h.KODB_ODB = codelists::NormalizeBankCode(h.KODB_ODB.view());
  ZeroIfBlankRightAlign(h.CISDEALER);
  for (TStr<25>* f : {&h.NAZODBE3, &h.POLE1, &h.POLE2, &h.POLE3, &h.POLE4, &h.POLE5, &h.POLE6}) Pad(*f);
  RightAlign(h.DRUHPOHYBU);
  h.CISUCETY1 = codelists::NormalizeAccount(h.CISUCETY1.view());
  h.CISUCETY2 = codelists::NormalizeAccount(h.CISUCETY2.view());
  // Work fields: zeroed so that leftovers from processing don't reach the stored record.
  h.Work563 = 0;
  h.Work564 = 0;
  ZeroIfBlankRightAlign(h.SKLADPREVO);
  // With VYPOCET_CM set, the foreign-currency amounts are kept as they stand and nothing below may
  // recalculate them.
  if (h.VYPOCET_CM) return;
  // No exchange rate means no foreign-currency value. Returning here also keeps the division below
  // from meeting a zero rate.
  if (RateZero(h.KURZ)) {
    h.HODMENY = 0.0;
    h.HODNEURO = 0.0;
    h.KOEFEURO = 0.0;
    return;
  }
  // A value already present is kept and merely rounded. A missing one is derived: FAKTUKCS 3000 at
  // KURZ 30 gives 100.
  if (MoneyZero(h.HODMENY)) h.HODMENY = double(h.FAKTUKCS) / double(h.KURZ);
  h.HODMENY = Round2(h.HODMENY);
  // A zero KOEFEURO can't divide, so HODNEURO then keeps its earlier value.
  if (!MoneyZero(h.KOEFEURO)) h.HODNEURO = Round2(double(h.HODMENY) / double(h.KOEFEURO));
}

// ---- Keys -----------------------------------------------------------------------

namespace {

// A stored text at its full width (a shorter stored text is filled with
// blanks, as the normal form keeps it).
template <size_t N>
std::string Field(const TStr<N>& f) {
  // The parts of a combined key must begin at fixed positions; a shorter text left unfilled would
  // shift whatever is appended after it.
  std::string t = f.str();
  t.resize(N, ' ');
  return t;
}
template <size_t N>
bool Blank(const TStr<N>& f) {
  return common::IsBlankOrZero(f.view());
}
template <size_t N>
std::string SortKey20(const TStr<N>& f) {
  return common::MakeSortKey(Field(f).substr(0, 20));
}
// Amounts are rounded to hundredths, so one hundredth counts and a floating-point remainder
// doesn't. The absolute value makes an overpaid invoice count as unpaid too, which keeps it in
// keys 11 and 13.
bool Unpaid(const TTradeDocumentHeader& h) { return std::fabs(InvoiceRemainingAmount(h)) > 0.0095; }

struct TKeyShape {
  uint8_t length;
  bool duplicates, complete;
};
// Indexed by key number, with entry 0 as a filler. Key 1, the document number, is the one that is
// both complete and free of duplicates.
constexpr TKeyShape kKeys[kTradeDocumentKeyCount + 1] = {
    {0, false, false},  {10, false, true},  {10, true, true},   {20, true, true},   {16, true, true},
    {31, true, true},   {4, true, true},    {6, true, true},    {12, true, true},   {6, true, true},
    {18, true, true},   {10, true, false},  {16, true, true},   {18, true, false},  {18, true, false},
    {10, true, false},  {12, true, false},  {20, false, false}, {10, false, false}, {41, false, false},
    {14, false, false}, {10, false, false}, {20, false, false},
};

}  // namespace

// The key is cleared first and stays empty when a document doesn't meet the condition of a
// selective key. Many keys end with the document number, which orders documents sharing the same
// leading value. The record is read as a full header, so the caller must supply one of that
// length.
void TradeDocumentHeaderKey(std::string& r, const uint8_t* record, int n) {
  const auto& h = *reinterpret_cast<const TTradeDocumentHeader*>(record);
  const std::string number = Field(h.CISLOFA);
  r.clear();
  switch (n) {
    case 1: r = number; break;
    case 2: r = Field(h.VARSYMB); break;
    case 3: r = SortKey20(h.TEXTFAKT); break;
    case 4: r = Field(h.CISLODBE) + number; break;
    case 5: r = SortKey20(h.NAZODBE1) + Field(h.VARSYMB); break;
    case 6: r = recfile::LongKey(h.DENSPLAT); break;
    case 7: r = recfile::RealKey(h.FAKTUKCS); break;
    case 8: r = common::PeriodCodeText(h.OBDOBI.view()) + number; break;
    case 9: r = Field(h.DOKLA143); break;
    case 10: r = Field(h.ICOODBER) + number; break;
    case 11:
      // With 1000 invoiced and 1000 paid the key stays empty; with 999.99 paid, the remaining 0.01
      // exceeds the limit and the number is used.
      if (Unpaid(h)) r = number;
      break;
    case 12: r = Field(h.SUAUODBE) + number; break;
    case 13:
      if (Unpaid(h)) r = Field(h.ICOODBER) + number;
      break;
    case 14:
      if (!Blank(h.CISOBJ)) r = common::MakeSortKey(Field(h.CISOBJ));
      break;
    case 15:
      if (!Blank(h.CISOBJEDNA)) r = Field(h.CISOBJEDNA);
      break;
    case 16: r = Field(h.DRUHPOHYBU) + number; break;
    case 17:
      if (!Blank(h.SKLPOLKALK)) r = Field(h.SKLPOLKALK) + Field(h.SKLADPREVO);
      break;
    case 18:
      // Keys 18 and 19 hold documents whose DENXPORT is still 0, so setting that date empties
      // both.
      if (h.DENXPORT == 0) r = number;
      break;
    case 19:
      if (h.DENXPORT == 0) r = SortKey20(h.NAZODBE1) + number;
      break;
    case 20: r = recfile::LongKey(h.DENODESL) + number; break;
    case 21:
      // Three conditions at once: SPLNENO is zero, PRIPOMINKA has a text and the invoice is
      // settled to the hundredth.
      if (h.SPLNENO == 0 && !Blank(h.PRIPOMINKA) && !Unpaid(h)) r = number;
      break;
    case 22:
      if (!Blank(h.CISPOTOMKA)) r = Field(h.CISPOTOMKA) + number;
      break;
    default: break;
  }
}

// Fills slots 1 to kTradeDocumentKeyCount and leaves slot 0 alone. The table and the switch in the
// key builder have to be changed together when a key is added.
void TradeDocumentHeaderKeyDescriptors(recfile::TKeyDescriptors& keys) {
  for (int n = 1; n <= kTradeDocumentKeyCount; ++n) {
    keys[size_t(n)].length = kKeys[n].length;
    keys[size_t(n)].duplicates = kKeys[n].duplicates ? 1 : 0;
    keys[size_t(n)].complete = kKeys[n].complete ? 1 : 0;
  }
}

// ---- Conversion of older headers ----------------------------------------------

bool& TextFilesToConvert() {
  // Links two steps that don't call each other: converting an old header raises the flag, and the
  // function that opens the files reads it, converts the texts and lowers it.
  static bool flag = false;
  return flag;
}

void FillCurrencyAmountsFromHome(TTradeDocumentHeader& h) {
  if (h.VYPOCET_CM) return;
  // A nearly zero rate counts as 1, so home amounts are taken over unchanged instead of being
  // divided by zero. At a rate of 30 an amount of 3000 becomes 100.
  const double rate = std::fabs(double(h.KURZ)) < 0.00001 ? 1.0 : double(h.KURZ);
  h.HODMENY = double(h.SUMATRZEB) / rate;
  h.CM_ZADPH_N = double(h.ZAKL00PR) / rate;
  h.CM_ZADPH_S = double(h.ZAKL05PR) / rate;
  h.CM_ZADPH_Z = double(h.ZAKL23PR) / rate;
  h.CM_DPH_SS = double(h.DPH_05PR) / rate;
  h.CM_DPH_ZS = double(h.DPH_23PR) / rate;
  h.CMCELKCAST = double(h.FAKTUKCS) / rate;
  h.CMSUMASPDA = double(h.SPOTRDAN_H) / rate;
}

bool ConvertTradeDocumentHeader(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  // An image whose first four bytes aren't all zero is refused, with the new image and the length
  // untouched.
  if (oldImage[0] || oldImage[1] || oldImage[2] || oldImage[3]) return false;
  const uint16_t old = length;
  // Copies no more than the shorter of the two lengths; the bytes after it keep what the caller
  // put in the new image. The field tests below go by the old length to tell which fields that
  // record really had.
  std::memcpy(newImage, oldImage, std::min<size_t>(old, kTradeDocumentHeaderLength));
  auto& h = *reinterpret_cast<TTradeDocumentHeader*>(newImage);
  // The long numbers are emptied so that the normal form completes them from their six-character
  // partners.
  if (old < 978) {
    h.CISLOFA = "";
    h.VARSYMB = "";
  }
  // Has to precede the normal form, which derives PLATPODM from VYVOZ.
  if (old < 985 && std::fabs(double(h.KURZ)) >= 0.00001) h.VYVOZ = 1;
  if (!h.SKLADOVAFA) h.DOKLAD_ZAS = "     0";
  // Records of this length date from the time when document texts were separate files. One such
  // header is enough to have the text files converted after opening.
  if (old < 1096) TextFilesToConvert() = true;
  if (old < 1221) {
    FillCurrencyAmountsFromHome(h);
    // HALROZDIL counts hundredths: 40 becomes 0.40.
    h.ROZDILFAKT = h.HALROZDIL / 100.0;
  } else if (!h.VYPOCET_CM && h.HALROZDIL != 0 && double(h.ROZDILFAKT) == 0.0) {
    // A record long enough to have ROZDILFAKT gets it from HALROZDIL only if it's still zero, so a
    // stored difference isn't overwritten.
    h.ROZDILFAKT = h.HALROZDIL / 100.0;
  }
  // Runs last, when the converted fields are in place, because it completes and derives others
  // from them. The length reported back is the current one whatever the old length was.
  NormalizeTradeDocumentHeader(h);
  length = kTradeDocumentHeaderLength;
  return true;
}

// ---- Change test ---------------------------------------------------------------

uint8_t TradeDocumentLockReasons(const TTradeDocumentHeader& h) {
  // Documents with a year before 1993 are left free of locks, and the change test below agrees by
  // returning early.
  if (h.ROK < 1993) return 0;
  uint8_t reasons = 0;
  // The reasons are combined as bits, so a document that is both closed for VAT and exported
  // reports both.
  if (h.UZAV_DPH) reasons |= common::dlVatClosing;
  if (h.DATUZ143 > 0) reasons |= common::dlAccountingClosing;
  // The document exchange stamps a sent document with the installation
  // number of the sending unit: a document of another installation came in
  // by import.
  if (h.ID != 0 && h.ID != shell::UserRecord().CisloInstalace) reasons |= common::dlImport;
  if (h.DENXPORT != 0) reasons |= common::dlExport;
  return reasons;
}

// Installed as the header file's CanDelete hook, hence the raw record argument. Even with no
// reason found the decision is left to CheckDocumentLock, which is given the number and the
// reasons.
bool TradeDocumentChangeAllowed(const uint8_t* record) {
  const auto& h = *reinterpret_cast<const TTradeDocumentHeader*>(record);
  if (h.ROK < 1993) return true;
  return common::CheckDocumentLock(h.CISLOFA.view(), TradeDocumentLockReasons(h));
}

// ---- Files ------------------------------------------------------------------------

namespace {

constexpr int kOpenFailedHalt = 501;

// Pair 0 is the current one and pair 1 the second. They're reached by reference, so opening and
// closing change the shared pointers directly.
TTradeDocumentFilePair& Pair(int n) {
  static std::array<TTradeDocumentFilePair, 2> pairs;
  return pairs[size_t(n)];
}

void TextCounts(const uint8_t* header, std::array<uint16_t, 15>& counts) {
  const auto& h = *reinterpret_cast<const TTradeDocumentHeader*>(header);
  for (size_t i = 0; i < counts.size(); ++i) counts[i] = h.POCRADTX[i];
}

}  // namespace

// Swaps the last letter only, so "FAKTURYH" gives "FAKTURYT". The name must therefore come without
// an extension; an empty name stays empty.
std::string TextLineFileName(std::string_view headerName) {
  std::string t(headerName);
  if (!t.empty()) t.back() = 'T';
  return t;
}

// Prepares the file object without opening it. The hooks must be in place before the file is
// opened, since the engine builds keys and converts records through them.
void SetUpTradeDocumentHeaderFile(recfile::PRecordFile& file, std::string_view name) {
  recfile::InitRecordFile(file);
  file->Name = std::string(name);
  file->Description = std::string("Vystavené faktury"_kam);
  file->DirectoryList = shell::GetArchiveFolder();
  file->RecordLength = kTradeDocumentHeaderLength;
  file->IndexCount = kTradeDocumentKeyCount;
  file->CurrentKey = 1;
  file->KeyBuilder = TradeDocumentHeaderKey;
  file->DescribeKeys = TradeDocumentHeaderKeyDescriptors;
  file->CanDelete = TradeDocumentChangeAllowed;
  file->ConvertRecord = ConvertTradeDocumentHeader;
  file->KeepPlace = 1;
}

void OpenTradeDocumentRecordFiles(recfile::PRecordFile& header, recfile::PRecordFile& lines,
                                  std::string_view headerName, std::string_view lineName) {
  SetUpTradeDocumentHeaderFile(header, headerName);
  if (!recfile::OpenRecordFile(header)) Halt(kOpenFailedHalt);
  invoices::InitIssuedInvoiceLineFile(lines, lineName);
  // The lines are tied to a header file that is already open, and this comes before their own
  // opening. If either file can't be opened the program halts, so callers needn't test for
  // failure.
  recfile::LinkRecordFiles(lines, header);
  if (!recfile::OpenRecordFile(lines)) Halt(kOpenFailedHalt);
  header->TextCounts = TextCounts;
  codelists::SetTextLineKind(1);
  // Read only after the header file was opened, as it's the conversion hook of that file that
  // raises the flag.
  const bool convert = TextFilesToConvert();
  recfile::PRecordFile text = nullptr;
  codelists::OpenTextLineFile(TextLineFileName(header->Name), text, convert);
  // Must be set before the conversion below, which finds the text file through the header and
  // returns at once without it.
  header->TextLines = text;
  if (convert) {
    ConvertTradeDocumentTextFile(header);
    TextFilesToConvert() = false;
  }
}

// Accepts null pointers and files already closed, so it can be called on a pair that was opened
// partly or not at all. The text file goes first because it's reached through the header, which is
// disposed of last.
void CloseTradeDocumentFiles(recfile::PRecordFile& header, recfile::PRecordFile& lines) {
  if (header != nullptr && header->TextLines != nullptr) {
    codelists::CloseTextLineFile(header->TextLines);
    header->TextLines = nullptr;
  }
  if (lines != nullptr) {
    if (!recfile::IsRecordFileClosed(lines)) recfile::CloseRecordFile(lines);
    recfile::DisposeRecordFile(lines);
  }
  if (header != nullptr) {
    if (!recfile::IsRecordFileClosed(header)) recfile::CloseRecordFile(header);
    recfile::DisposeRecordFile(header);
  }
}

TTradeDocumentFilePair& CurrentTradeFiles() { return Pair(0); }
TTradeDocumentFilePair& SecondTradeFiles() { return Pair(1); }

void CloseIssuedInvoiceFiles() { CloseTradeDocumentFiles(Pair(0).Header, Pair(0).Lines); }
void CloseSecondIssuedInvoiceFiles() { CloseTradeDocumentFiles(Pair(1).Header, Pair(1).Lines); }
// Exchanges the pointers while the files stay open. Functions that work on the current pair then
// act on the other files until the pairs are swapped back.
void SwapTradeDocumentFilePairs() { std::swap(Pair(0), Pair(1)); }

namespace {
// A file name compared without regard to case and to the kind or number of
// separators ("C:\UNIT\FAKTURYH" and "c:/unit/fakturyh" are one file).
std::string ComparableName(std::string_view name) {
  // Made for comparison and not for opening: a leading double separator is reduced to one as well.
  std::string out;
  for (char c : name) {
    if (c == '\\') c = '/';
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}
}  // namespace

bool HoldsIssuedInvoices(const TTradeDocumentFilePair& pair) {
  return pair.Header != nullptr &&
         ComparableName(pair.Header->Name) == ComparableName(shell::GetFileName(kFileFakturyH));
}

// Does nothing when the current pair already holds the issued invoices. Otherwise that pair is set
// aside with its files still open, and the current one is emptied before opening so that the saved
// pointers aren't reused.
TIssuedInvoiceRecordsScope::TIssuedInvoiceRecordsScope() {
  TTradeDocumentFilePair& current = CurrentTradeFiles();
  if (HoldsIssuedInvoices(current)) return;
  saved_ = current;
  current = TTradeDocumentFilePair{};
  opened_ = true;
  OpenTradeDocumentRecordFiles(current.Header, current.Lines, shell::GetFileName(kFileFakturyH),
                               shell::GetFileName(kFileFakturyR));
}

// Closing works on the current pair, so it must come before the saved pair is put back; the other
// order would close the caller's files.
TIssuedInvoiceRecordsScope::~TIssuedInvoiceRecordsScope() {
  if (!opened_) return;
  CloseIssuedInvoiceFiles();
  CurrentTradeFiles() = saved_;
}

// Moves the texts of older documents from one file per document into the shared text file. For
// each header it skips documents already converted, saves the lines, stores their count in the
// header and moves the old file to the trash folder. Because finished documents are recognised by
// their first line, a repeated run doesn't store them twice.
void ConvertTradeDocumentTextFile(recfile::TRecordFile* header) {
  recfile::TRecordFile* text = header->TextLines;
  if (text == nullptr) return;
  const int kind = int(CurrentDocumentKind());
  std::string trash = shell::GetTrashFolder();
  if (!trash.empty() && trash.back() != '\\') trash += '\\';
  // The older text files lie beside the header file.
  const size_t slash = header->Name.find_last_of("\\/:");
  const std::string folder = slash == std::string::npos ? std::string() : header->Name.substr(0, slash + 1);
  progress::Open(" Převod souborů  *.TXT -> *.DAT"_kam);
  const int32_t slots = recfile::FileSizeInRecords(header);
  TTradeDocumentHeader h{};
  // Documents start at slot 1, so the last one is slots - 1, which is also the total given to the
  // progress display.
  for (int32_t n = 1; n < slots; ++n) {
    progress::Show(uint32_t(n), uint32_t(slots - 1));
    if (progress::Interrupted()) break;
    if (!recfile::ReadRecordAt(header, HeaderBytes(h), n)) break;
    if (recfile::IsPointerSet(&h)) continue;
    const std::string number = h.CISLOFA.str();
    // A document whose line 1 is stored already keeps its text lines.
    {
      // The probe is normalised like a stored line before its key is built; otherwise an existing
      // line wouldn't be found and the text would be imported again.
      codelists::TTextLineRecord probe;
      codelists::ClearTextLineRecord(probe);
      probe.Typ = 1;
      probe.Klic = number;
      probe.Poradi = 1;
      codelists::NormalizeTextLineKey(probe);
      std::string key;
      codelists::BuildTextLineKey(key, reinterpret_cast<const uint8_t*>(&probe), 1);
      int32_t found = 0;
      const bool exists = recfile::FindKeyExact(text, key, found, 1);
      recfile::ResetEngineStatus();
      if (exists) continue;
    }
    const std::string file = shell::GetDocumentFileName(number, kind);
    const std::string name = folder + file;
    // Most older documents had no text at all: only a file that is there
    // and cannot be read loses text lines, and the log names its document.
    if (!shell::FileExists(name)) continue;
    platform::TFileHandle handle = -1;
    std::ifstream in;
    // The platform layer tries the file first, and the handle is closed at once. The stream is
    // opened only if that worked, so either failure ends in the log entry below.
    if (platform::OpenFile(name, true, true, handle) == platform::deNone) {
      platform::CloseFile(handle);
      in.open(shell::NativePath(name), std::ios::binary);
    }
    if (!in.is_open() || !in) {
      WriteProgramLogLine(std::string("Převod *.TXT: text dokladu ["_kam) + Trimmed(number) + "] ze souboru " + file +
                          std::string(" nelze načíst, doklad zůstává bez textů."_kam));
      continue;
    }
    // The old image is taken before the counter changes, because the update below needs the header
    // as it stands in the file.
    const TTradeDocumentHeader old = h;
    // The counter starts again from zero and also numbers the lines: three lines get Poradi 1, 2
    // and 3 and leave the counter at 3.
    h.POCRADTX[0] = 0;
    std::string line;
    while (std::getline(in, line)) {
      // The stream is binary, so a line ended by CR and LF still carries its CR, which would
      // otherwise be stored as part of the text.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      codelists::TTextLineRecord r;
      codelists::ClearTextLineRecord(r);
      r.Typ = 1;
      r.Klic = number;
      r.Poradi = uint16_t(h.POCRADTX[0] + 1);
      // Text beyond 150 characters isn't carried over.
      r.Text = std::string_view(line).substr(0, 150);
      codelists::NormalizeTextLineKey(r);
      recfile::SaveRecord(text, reinterpret_cast<const uint8_t*>(&r));
      ++h.POCRADTX[0];
      progress::SetLine3(number);
    }
    // Closed before the move below, which can fail on a file that is still open.
    in.close();
    NormalizeTradeDocumentHeader(h);
    // The header is written once its lines are saved, so the stored count refers to lines that are
    // already there.
    recfile::UpdateRecord(header, HeaderBytes(old), HeaderBytes(h), n);
    recfile::ResetEngineStatus();
    // The file goes to the removed files; an older copy there gives way.
    platform::DeleteFile(trash + file);
    platform::RenameFile(name, trash + file);
  }
  recfile::ResetEngineStatus();
  progress::Close();
}

// ---- Reads of one issued invoice -------------------------------------------------

namespace {

// Remembers that the missing file was logged, so that repeated lookups don't fill the log with the
// same line.
bool& FileNoticeWritten() {
  static bool written = false;
  return written;
}

}  // namespace

// Uses a header file that is already open as it is. Otherwise it checks that the file exists
// before opening, since opening failures halt the program, whereas a missing file here just leaves
// the pair unopened.
TIssuedInvoicePair::TIssuedInvoicePair() {
  if (CurrentTradeFiles().Header != nullptr) {
    open_ = true;
    return;
  }
  if (!ledger::DocumentFileExists(kFileFakturyH)) {
    if (!FileNoticeWritten())
      WriteProgramLogLine(std::string("Vydané faktury nelze otevřít, soubor neexistuje: "_kam) +
                          shell::GetFileName(kFileFakturyH));
    FileNoticeWritten() = true;
    return;
  }
  TTradeDocumentFilePair& current = CurrentTradeFiles();
  OpenTradeDocumentRecordFiles(current.Header, current.Lines, shell::GetFileName(kFileFakturyH),
                               shell::GetFileName(kFileFakturyR));
  // opened_ marks files this object opened itself; the destructor closes those and leaves files it
  // found open to their owner.
  opened_ = open_ = CurrentTradeFiles().Header != nullptr;
}

TIssuedInvoicePair::~TIssuedInvoicePair() {
  if (opened_) CloseIssuedInvoiceFiles();
}

void ResetIssuedInvoiceFileNotice() { FileNoticeWritten() = false; }

// The number is cut to ten characters, trimmed and right-aligned to ten, as the main key stores
// it: "123" gets seven leading blanks. No open file and no such invoice both give an empty result.
std::optional<TTradeDocumentHeader> ReadIssuedInvoice(std::string_view number) {
  recfile::TRecordFile* f = CurrentTradeFiles().Header;
  if (f == nullptr) return std::nullopt;
  TTradeDocumentHeader h{};
  h.CISLOFA = common::RightAlignNumber(Trimmed(number.substr(0, std::min<size_t>(10, number.size()))), 10);
  const bool found = recfile::ReadRecordByMainKey(f, HeaderBytes(h));
  recfile::ResetEngineStatus();
  if (!found) return std::nullopt;
  return h;
}

std::string IssuedInvoiceText(std::string_view account, std::string_view invoice) {
  const TIssuedInvoicePair pair;
  const auto h = pair.Open() ? ReadIssuedInvoice(invoice) : std::nullopt;
  // The account must match as well as the number; an invoice of another account gives an empty
  // text, just like a missing one.
  if (!h || Trimmed(h->SUAUODBE.view()) != Trimmed(account)) return std::string();
  std::string out;
  for (std::string_view part : {h->NAZODBE1.view(), h->ADRESA1.view(), h->ADRESA2.view(), h->TEXTFAKT.view()}) {
    const std::string t = Trimmed(part);
    if (t.empty()) continue;
    // The separator goes in front of a part that follows another, so empty parts leave no stray
    // commas. The joined text is cut at 50 characters, wherever that falls.
    if (!out.empty()) out += ", ";
    out += t;
  }
  if (out.size() > 50) out.resize(50);
  return out;
}

// Takes the number as it is, so the caller must pass it in its stored ten-character form. The
// scope makes sure that the issued invoices are read even while another document file is current,
// and puts that file back on return.
bool ReadIssuedInvoiceHeader(std::string_view number10, TTradeDocumentHeader& h) {
  TIssuedInvoiceRecordsScope scope;
  h = TTradeDocumentHeader{};
  h.CISLOFA = number10;
  const bool found = recfile::ReadRecordByMainKey(CurrentTradeFiles().Header, HeaderBytes(h));
  recfile::ResetEngineStatus();
  return found;
}

bool ChangeIssuedInvoiceSettledMark(double amount, std::string_view invoiceNumber, int32_t date, bool set,
                                    TTradeDocumentHeader& old, TTradeDocumentHeader& h) {
  recfile::TRecordFile* f = CurrentTradeFiles().Header;
  if (f == nullptr) return false;
  old = TTradeDocumentHeader{};
  old.CISLOFA = common::RightAlignNumber(invoiceNumber.substr(0, std::min<size_t>(invoiceNumber.size(), 10)), 10);
  int32_t record = 0;
  const bool found = recfile::ReadRecordByMainKeyRef(f, HeaderBytes(old), record);
  recfile::ResetEngineStatus();
  if (!found) return false;
  h = old;
  if (set) {
    // Marking needs an invoice whose period month is still zero and an amount equal to FAKTUKCS:
    // 500.00 matches 500.00, while 499.99 is refused. Nothing is written in that case, though old
    // and h already hold the invoice.
    if (!common::IsPeriodMonthZero(h.OBDOBI.view()) || std::fabs(double(h.FAKTUKCS) - amount) >= 0.00001) return false;
    h.DATUSKUT2 = date;
    h.OBDOBI = common::PeriodSettings.ucetniObdobi;
    h.AKTZALOHA = 1;
  } else {
    // Only a mark that is present can be removed. Restoring "00-00" brings the month back to zero,
    // so the invoice can be marked again, and the normal form then takes ROK from DENODESL.
    if (h.AKTZALOHA == 0) return false;
    h.DATUSKUT2 = 0;
    h.OBDOBI = "00-00";
    h.AKTZALOHA = 0;
  }
  NormalizeTradeDocumentHeader(h);
  // An unchanged header isn't written and reports false, the same answer as for a missing invoice
  // or a refused mark.
  if (recfile::RecordImagesEqual(HeaderBytes(old), HeaderBytes(h), sizeof(TTradeDocumentHeader))) return false;
  recfile::UpdateRecord(f, HeaderBytes(old), HeaderBytes(h), record);
  recfile::ResetEngineStatus();
  return true;
}

// ---- Issued invoices in the header file of the current pair ----------------------

bool IssuedInvoiceFilesOpen() { return CurrentTradeFiles().Header != nullptr; }

// Walks key 2 from the first entry not below the prefix until one no longer begins with it. The
// comparison is with the stored ten-character field, so leading blanks count, and an empty prefix
// takes in the whole index. Headers that can't be read are left out.
void ForEachIssuedInvoiceWithVariableSymbol(std::string_view prefix,
                                            const std::function<void(const TTradeDocumentHeaderImage&)>& visit) {
  recfile::TRecordFile* f = CurrentTradeFiles().Header;
  if (f == nullptr) return;
  std::vector<TTradeDocumentHeaderImage> found;
  std::string key(prefix);
  int32_t number = 0;
  bool ok = recfile::SearchKeyAtLeast(f, key, number, 2);
  while (ok && key.compare(0, prefix.size(), prefix) == 0) {
    TTradeDocumentHeaderImage image{};
    if (recfile::ReadRecordAt(f, image.data(), number)) found.push_back(image);
    ok = recfile::NextKeyEntry(f, key, number, 2);
  }
  recfile::ResetEngineStatus();
  // Visiting starts after the walk is finished, so a visitor may change records or search the
  // index without disturbing it. The images it gets were read beforehand and don't show changes
  // made by earlier visits.
  for (const auto& image : found) visit(image);
}

// On success it returns the full image and the record number; UpdateIssuedInvoice needs both, with
// the image kept unaltered as the old one. On failure the image is all zeros.
bool FindIssuedInvoice(std::string_view number, TTradeDocumentHeaderImage& image, int32_t& record) {
  recfile::TRecordFile* f = CurrentTradeFiles().Header;
  if (f == nullptr) return false;
  image.fill(0);
  TTradeDocumentHeader h{};
  h.CISLOFA = common::RightAlignNumber(Trimmed(number.substr(0, std::min<size_t>(number.size(), 10))), 10);
  record = 0;
  if (!recfile::ReadRecordByMainKeyRef(f, HeaderBytes(h), record)) {
    recfile::ResetEngineStatus();
    return false;
  }
  std::memcpy(image.data(), &h, sizeof h);
  return true;
}

// Normalises the caller's new image in place, so after the call it holds what was handed over for
// writing.
bool UpdateIssuedInvoice(const TTradeDocumentHeaderImage& old, TTradeDocumentHeaderImage& now, int32_t record) {
  recfile::TRecordFile* f = CurrentTradeFiles().Header;
  if (f == nullptr) return false;
  NormalizeTradeDocumentHeader(HeaderOf(now));
  if (recfile::UpdateRecord(f, old.data(), now.data(), record)) return true;
  recfile::ResetEngineStatus();
  return false;
}

bool FindIssuedInvoiceByAccount(std::string_view number, std::string_view account, TTradeDocumentHeader& h,
                                int32_t& record) {
  recfile::TRecordFile* f = CurrentTradeFiles().Header;
  if (f == nullptr) return false;
  TTradeDocumentHeader probe{};
  probe.CISLOFA = common::RightAlignNumber(number.substr(0, std::min<size_t>(number.size(), 10)), 10);
  probe.SUAUODBE = account.substr(0, std::min<size_t>(account.size(), 6));
  // The probe goes through the same normal form as stored headers, so that its account and number
  // give the same bytes in key 12. The record is read only if that key is found.
  NormalizeTradeDocumentHeader(probe);
  std::string key;
  TradeDocumentHeaderKey(key, HeaderBytes(probe), 12);
  const bool found = recfile::FindKeyExact(f, key, record, 12) && recfile::ReadRecordAt(f, HeaderBytes(h), record);
  recfile::ResetEngineStatus();
  return found;
}

// Skips the write when both images are equal. It uses the current header file without testing it,
// so it's meant to follow a successful lookup.
void UpdateIssuedInvoiceWhenChanged(const TTradeDocumentHeader& old, const TTradeDocumentHeader& h, int32_t record) {
  if (recfile::RecordImagesEqual(HeaderBytes(old), HeaderBytes(h), sizeof(TTradeDocumentHeader))) return;
  recfile::UpdateRecord(CurrentTradeFiles().Header, HeaderBytes(old), HeaderBytes(h), record);
  recfile::ResetEngineStatus();
}

// Stores the rounded amount in SUMKROZDIL and leaves FAKTUKCS alone; 12.344 is stored as 12.34.
// With Mikrosaldo off, the normal form then recalculates SUMPREDPIS from both. The result tells
// whether the invoice was found, so it's true even when the amount was already the same.
bool SetIssuedInvoiceAmount(std::string_view invoiceNumber, std::string_view account, double amount) {
  TTradeDocumentHeader old{};
  int32_t record = 0;
  if (!FindIssuedInvoiceByAccount(invoiceNumber, account, old, record)) return false;
  TTradeDocumentHeader h = old;
  double rounded = amount;
  common::RoundToHundredths(rounded);
  h.SUMKROZDIL = rounded;
  NormalizeTradeDocumentHeader(h);
  UpdateIssuedInvoiceWhenChanged(old, h, record);
  return true;
}

}  // namespace orb::trade
