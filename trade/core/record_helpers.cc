/*
 * Supplies the small calculations and texts that trade documents share, and owns the one buffer of
 * document lines. Amount functions treat a zero KURZ as a document in home currency, which also
 * keeps them from dividing by zero. Normalising a line brings its codes to their stored form and
 * completes amounts through the line functions further down. The buffer must be allocated before
 * its arrays are used. The init function hands some of these functions to the invoices code
 * through hooks, so it has to run before that code calls them.
 */
#include "trade/core/record_helpers.h"

#include <cmath>
#include <cstring>
#include <new>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/normalisers.h"
#include "invoices/core/document_currency.h"
#include "invoices/core/document_reversal.h"
#include "invoices/core/services.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "trade/core/document_files.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::trade {

using namespace fieldform;

namespace {

struct THelperState {
  TTradeDocumentLineBuffer buffer;
};
THelperState& S() {
  static THelperState s;
  return s;
}

}  // namespace

// The names are in the Czech genitive because they follow "Číslo " in the caption; an unknown kind
// shows as question marks.
std::string DocumentKindName(uint8_t kind) {
  switch (kind) {
    case dkFaktura: return std::string("faktury"_kam);
    case dkPrijataObjednavka: return std::string("přijaté objednávky"_kam);
    case dkVystavenaObjednavka: return std::string("vystavené objednávky"_kam);
    case dkDodaciList: return std::string("dodacího listu"_kam);
    case dkProdejka: return std::string("prodejky"_kam);
    case dkNabidka: return std::string("nabídky"_kam);
    case dkKalkulace: return std::string("kalkulace"_kam);
    default: return "???";
  }
}

std::string DocumentNumberCaption() {
  return (std::string("Číslo "_kam) + DocumentKindName(CurrentDocumentKind())).substr(0, 40);
}

// Each text is 11 characters wide, filled with blanks, so one choice fully covers another in the
// same place.
std::string SuccessorKindName(uint8_t value) {
  switch (value) {
    case 1: return std::string("Dodací list"_kam);
    case 2: return "Faktura    ";
    case 3: return "Prodejka   ";
    case 4: return std::string("Objednávka "_kam);
    case 5: return "Vyst.objed.";
    default: return std::string("Není       "_kam);
  }
}

// Goes round the values 0 to 5: adding 5 modulo 6 is a step back without a negative remainder, so
// 0 goes back to 5 and 5 goes forward to 0. Only the sign of step matters, and a step of 0 goes
// forward.
uint8_t NextSuccessorKind(uint8_t value, int step) {
  const int v = (int(value) % 6 + (step < 0 ? 5 : 1)) % 6;
  return uint8_t(v);
}

// ---- Amounts ----------------------------------------------------------------

double InvoiceRemainingInCurrency(const TTradeDocumentHeader& h) {
  double r = InvoiceRemainingAmount(h);
  // Rounded only when converted: 1000 at a rate of 24 gives 41.67, whereas the paid amount below
  // is returned unrounded.
  if (!RateZero(h.KURZ)) r = Round2(r / double(h.KURZ));
  return r;
}
double InvoicePaidInCurrency(const TTradeDocumentHeader& h) {
  const double p = InvoicePaidAmount(h);
  return RateZero(h.KURZ) ? p : p / double(h.KURZ);
}
double InvoiceTotalInCurrency(const TTradeDocumentHeader& h) {
  if (RateZero(h.KURZ)) return h.FAKTUKCS;
  // A currency total stored in the document wins over a converted one, so it is not changed by
  // rounding in the rate. The division is used only when none is stored.
  if (!MoneyZero(h.CMCELKCAST)) return h.CMCELKCAST;
  return double(h.FAKTUKCS) / double(h.KURZ);
}

std::string InvoiceOverdueDaysText(const TTradeDocumentHeader& h, int32_t today) {
  const int32_t d = InvoiceOverdueDays(h, today);
  // The text is always five characters, a blank and four places. The lower limit is -999 because
  // the minus sign takes one place.
  if (d > 9999 || d < -999) return " ****";
  return " " + common::RightAlignNumber(std::to_string(d), 4);
}

// Returns 0, meaning no date, when the month of the period is zero, even if the dates are filled
// in. Otherwise DENPOVIN stands in for a DATUSKUT2 that is not positive.
int32_t TaxableSupplyDate(const TTradeDocumentHeader& h) {
  if (common::IsPeriodMonthZero(h.OBDOBI.view())) return 0;
  return h.DATUSKUT2 > 0 ? h.DATUSKUT2 : h.DENPOVIN;
}

int32_t TradeDocumentSizeInBytes(int lineCount) {
  return int32_t(kTradeDocumentHeaderLength) + int32_t(invoices::kDocumentLineLength) * int32_t(lineCount);
}

char TextLinesMarker(const TTradeDocumentHeader& h) {
  for (uint16_t c : h.POCRADTX)
    if (c != 0) return char(254);
  return ' ';
}

// Brings a line to its stored form. Defaults are put in before the padding, since a padded field
// is what gets stored, and amounts are completed last.
void RecomputeTradeDocumentLine(TDocumentLine& l) {
  LineMargin(l);
  if (common::TrimText(l.KOD_ZEMEP.view()).empty()) common::CountryCodeOrDefault(l.KOD_ZEMEP);
  Pad(l.KOD_ZEMEP);
  l.ICO = codelists::NormalizeCompanyId(l.ICO.view());
  ZeroIfBlankRightAlign(l.CISPARTNER);
  l.EAN13 = ZeroPadEan13(l.EAN13.view());
  {
    // The conversion works on both forms of the line number at once, so they are copied out and
    // written back together to stay in step.
    std::string key = l.CISRADKU.str(), key8 = l.ShortLineKey.str();
    invoices::ConvertAccountCode(key, key8);
    l.CISRADKU = key;
    l.ShortLineKey = key8;
  }
  CompletePair(l.RCISLOFA, l.ShortReferencedInvoice);
  CompletePair(l.PENALIFA, l.ShortPenaltyInvoice);
  ZeroIfBlankRightAlign(l.CISLOPOL);
  {
    std::string code = l.JKPOV.str();
    l.JKPOV = codelists::NormalizeTenDigitNumber(code);
  }
  Pad(l.TEXRADKU);
  Pad(l.DOPLUDAJ);
  if (common::TrimText(l.JEDNOTKA.view()).empty()) l.JEDNOTKA = "x";
  Pad(l.JEDNOTKA);
  ZeroIfBlankRightAlign(l.ZAKAZKA);
  ZeroIfBlankRightAlign(l.STROJ);
  ZeroIfBlankRightAlign(l.VYKON);
  ZeroIfBlankRightAlign(l.POZSTAJ);
  ZeroIfBlankRightAlign(l.ZAVSTRED);
  l.SKLPOLOZ = NormalizeStockItemNumber(l.SKLPOLOZ.view());
  ZeroIfBlankRightAlign(l.JAKOST);
  ZeroIfBlankRightAlign(l.ODBCESTA);
  l.SUAU = codelists::NormalizeAccount(l.SUAU.view());
  ZeroIfBlankRightAlign(l.SKLAD);
  ZeroIfBlankRightAlign(l.MATSKUP);
  ZeroIfBlankRightAlign(l.OJ2);
  // Only a zero amount is computed, so one already present is kept: JEDCENADPH 121 times FAKTMNOZ
  // 3 gives 363. The excise duty below follows the same rule and also needs a nonzero rate.
  if (MoneyZero(l.HODN_S_DPH)) l.HODN_S_DPH = Round2(double(l.JEDCENADPH) * double(l.FAKTMNOZ));
  if (MoneyZero(l.SPOTRDAN_R) && !MoneyZero(l.SPOTRDAN)) l.SPOTRDAN_R = LineExciseDuty(l);
}

// ---- Line values ----------------------------------------------------------------

void LineMargin(TDocumentLine& l) { l.MARZE = Round2(double(l.KCS) - double(l.FAKTMNOZ) * double(l.NAKUPCEN)); }

// Also refreshes MARZE in the line. Type 0 gives the whole KCS; other types tax the margin, and a
// sale price below the purchase price gives 0. With KCS 1000, quantity 10 and purchase price 80
// the margin is 200; at 21 % the coefficient 21/121 is rounded to 0.1736, the tax is 34.72 and the
// base 165.28.
double LineVatBase(TDocumentLine& l) {
  LineMargin(l);
  if (l.TYPZAKLDPH == 0) return l.KCS;
  if (double(l.UPRJCENA) < double(l.NAKUPCEN)) return 0;
  double c = double(l.PROCDANE) / (100 + double(l.PROCDANE));
  c = std::floor(c * 10000 + 0.5) / 10000;  // half up to four decimals (c is not negative)
  const double t = Round2(double(l.MARZE) * c);
  return Round2(double(l.MARZE) - t);
}

double LineExciseDuty(const TDocumentLine& l) { return Round2(double(l.FAKTMNOZ) * double(l.SPOTRDAN)); }

// Never negative: a quantity of 5 with 7 already taken off gives 0, so one line cannot reduce the
// remainder of others in a sum.
double LineRemainingQuantity(const TDocumentLine& l) {
  const double q = double(l.FAKTMNOZ) - double(l.POZADMNO) - double(l.STORNO_MNO);
  return q > 0 ? q : 0;
}
double LineRemainingReservation(const TDocumentLine& l) {
  const double q = double(l.REZERVACE) - double(l.POZADMNO) - double(l.STORNO_MNO);
  return q > 0 ? q : 0;
}

void FillLineCurrencyAmountsFromHome(const TTradeDocumentHeader& h, TDocumentLine& l) {
  // With this flag set the currency amounts are not derived from the home ones, so they must not
  // be overwritten here.
  if (h.VYPOCET_CM) return;
  // A rate of 1 makes the parallel amounts equal to the home ones when the document has no rate.
  const double rate = RateZero(h.KURZ) ? 1.0 : double(h.KURZ);
  for (const auto& p : invoices::kLineCurrencyPairs) l.*p.parallel = double(l.*p.amount) / rate;
}

// Exchanges each pair in place, so a second call restores the header; an odd number of calls
// leaves the two currencies changed over.
void SwapHeaderCurrencyAmounts(TTradeDocumentHeader& h) {
  trade::TTradeDocumentHeader& v = trade::HeaderOf(HeaderBytes(h));
  for (const auto& p : invoices::kHeaderCurrencyPairs) std::swap((v.*p.amount), (v.*p.parallel));
}
void SwapLineCurrencyAmounts(TDocumentLine& l) {
  for (const auto& p : invoices::kLineCurrencyPairs) std::swap(l.*p.amount, l.*p.parallel);
}

// ---- Stock-item numbers -----------------------------------------------------------

std::string ZeroFillItemCode15(std::string_view text) {
  std::string t(text.substr(0, std::min<size_t>(text.size(), 15)));
  t.resize(15, '0');
  return t;
}

// Without kept stock the length is 15, which must agree with the 15 nines of the picture below.
int StockItemNumberLength() { return StockItemNumberSettings().StockKept ? stock::StockItemNumberLength() : 15; }
std::string StockItemNumberPicture() {
  return StockItemNumberSettings().StockKept ? shell::InstallationRecord().MaskaSklPol.str() : std::string(15, '9');
}
std::string TruncateStockItemNumber(std::string_view text) {
  return std::string(text.substr(0, std::min<size_t>(text.size(), size_t(StockItemNumberLength()))));
}

// ---- EAN-13 -------------------------------------------------------------------------

// The stored bar-code forms are the stock's (records/stock/item_numbers.h).
char EanCheckDigit(std::string_view digits) { return stock::Ean13CheckDigit(digits); }
int EanMeasureClass(std::string_view code) { return stock::InStoreBarcodeClass(code); }
std::string EanLookupCode(std::string_view code) { return stock::NormalizeEan13(code); }
double EanEmbeddedQuantity(std::string_view code) { return stock::InStoreBarcodeQuantity(code); }

// Fills with zeros on the right, so "12345" becomes "1234500000000" and a blank code becomes
// thirteen zeros. A longer code keeps its first 13 characters.
std::string ZeroPadEan13(std::string_view code) {
  std::string t = common::TrimText(code);
  t.resize(13, '0');
  return t.substr(0, 13);
}

// ---- Line buffer -----------------------------------------------------------------------

TTradeDocumentLineBuffer& TradeDocumentLineBuffer() { return S().buffer; }

// A repeated call replaces both arrays, so pointers into the former ones are no longer valid.
void AllocateTradeDocumentLines() {
  auto& b = S().buffer;
  // The nothrow form returns null when memory runs out, which lets the program end with its own
  // code 8 instead of an exception.
  b.Lines.reset(new (std::nothrow) TDocumentLine[invoices::kMaxDocumentLines]);
  b.Work.reset(new (std::nothrow) TTradeLineWork[invoices::kMaxDocumentLines]);
  if (!b.Lines || !b.Work) Halt(8);
  // Must be set before the clearing, which does nothing while the flag is false.
  b.Allocated = true;
  ClearTradeDocumentLines();
}

void ClearTradeDocumentLines() {
  auto& b = S().buffer;
  if (!b.Allocated) return;
  std::memset(static_cast<void*>(b.Lines.get()), 0, sizeof(TDocumentLine) * invoices::kMaxDocumentLines);
  std::memset(static_cast<void*>(b.Work.get()), 0, sizeof(TTradeLineWork) * invoices::kMaxDocumentLines);
}

void FreeTradeDocumentLines() {
  auto& b = S().buffer;
  b.Lines.reset();
  b.Work.reset();
  // Keeps a later clearing from writing through the released pointers.
  b.Allocated = false;
}

}  // namespace orb::trade

namespace orb::trade {

namespace {
// The exchange rate of a document of the current header file; 0 when the
// file is not open or holds no such document.
double CurrentDocumentRate(std::string_view number10) {
  recfile::TRecordFile* f = CurrentTradeFiles().Header;
  if (f == nullptr || recfile::IsRecordFileClosed(f)) return 0;
  TTradeDocumentHeader h{};
  int32_t n = 0;
  // Both the key and the record must be found; otherwise the result is 0, which the amount
  // functions treat as no exchange rate.
  const bool found = recfile::FindKeyExact(f, number10, n, 1) && recfile::ReadRecordAt(f, HeaderBytes(h), n);
  recfile::ResetEngineStatus();
  return found ? double(h.KURZ) : 0;
}
}  // namespace

void TradeDocumentHelpersInit() {
  TextFilesToConvert() = false;
  auto& lineHooks = invoices::DocumentLineHooks();
  lineHooks.RemainingQuantity.Set([](const TDocumentLine& l) { return LineRemainingQuantity(l); });
  lineHooks.Normalize.Set([](TDocumentLine& l) { RecomputeTradeDocumentLine(l); });
  // The current header file is looked up at each call, so the hook follows a change of files
  // without being set again.
  lineHooks.HeaderRate.Set([](std::string_view number10) { return CurrentDocumentRate(number10); });
}

}  // namespace orb::trade
