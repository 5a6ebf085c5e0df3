// The VAT and price arithmetic of the trade documents (issued invoices,
// orders, delivery notes, cash sales, offers, costing): the VAT of an
// amount, the split of an amount with VAT, the computation of every line of
// the open document and of its sums by VAT rate, the rounding of the total
// and the check of the header against its lines. A full tax document is
// computed from prices without VAT, a simplified one from prices with VAT.
//
// The trade documents keep the 1307-byte document header
// (records/trade/document_header.h); the arithmetic reads and writes its
// fields by name.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "records/invoices/document_line.h"
#include "records/trade/document_header.h"

namespace orb::invoices {

using trade::HeaderOf;
using trade::kTradeDocumentHeaderLength;
using trade::TTradeDocumentHeader;
using trade::TTradeDocumentHeaderImage;

// The header's nine amounts and their parallels in the other currency.
using THeaderAmount = TReal48 TTradeDocumentHeader::*;
struct THeaderCurrencyPair {
  THeaderAmount amount, parallel;
};
inline constexpr THeaderCurrencyPair kHeaderCurrencyPairs[9] = {
    {&TTradeDocumentHeader::SUMATRZEB, &TTradeDocumentHeader::HODMENY},
    {&TTradeDocumentHeader::ZAKL00PR, &TTradeDocumentHeader::CM_ZADPH_N},
    {&TTradeDocumentHeader::ZAKL05PR, &TTradeDocumentHeader::CM_ZADPH_S},
    {&TTradeDocumentHeader::ZAKL23PR, &TTradeDocumentHeader::CM_ZADPH_Z},
    {&TTradeDocumentHeader::DPH_05PR, &TTradeDocumentHeader::CM_DPH_SS},
    {&TTradeDocumentHeader::DPH_23PR, &TTradeDocumentHeader::CM_DPH_ZS},
    {&TTradeDocumentHeader::FAKTUKCS, &TTradeDocumentHeader::CMCELKCAST},
    {&TTradeDocumentHeader::SPOTRDAN_H, &TTradeDocumentHeader::CMSUMASPDA},
    {&TTradeDocumentHeader::ROZDILFAKT, &TTradeDocumentHeader::CMROZDILFA},
};

// The per-line work record: what the arithmetic keeps beside each line.
struct TLineWork {
  double UnitVat = 0;       // the line's unit VAT
  double UnitVatOther = 0;  // its unit VAT in the other currency
  double UnitPrice = 0;     // the price the line screen shows as "Upravená cena"
};

// The open document: the header image, the line buffer (line n in slot
// n - 1) and the work records.
struct TOpenTradeDocument {
  TTradeDocumentHeaderImage Header{};
  std::array<TDocumentLine, kMaxDocumentLines> Lines{};
  std::array<TLineWork, kMaxDocumentLines> Work{};
  bool LinesAllocated = true;
  // The module code of the current command (29 costing documents).
  uint8_t ModuleCode = 0;
  // The editor's partner rules and its amount-discount rule.
  bool PartnerRules = false;
  bool AmountDiscountRule = false;
  // The partner marks the document for the new foreign-currency computation.
  bool NewCurrencyComputation = false;
  // The discount now in PRIRAZKA was set by the amount-discount rule.
  bool DiscountFromAmountRule = false;
  TTradeDocumentHeader& H() { return HeaderOf(Header); }
};

// Rate classes of a line.
enum TZbytek : uint8_t { Zb_XX = 0, Zb_NS = 1, Zb_SS = 2, Zb_ZS = 3 };

inline constexpr uint8_t kCostingModuleCode = 29;
inline constexpr int kDiscountTableRows = 10;
struct TDiscountRow {
  double threshold = 0;
  double percent = 0;
};

// The settings the arithmetic reads (the installation, the price
// parameters and the global register; the shell copies them here).
struct TInvoiceArithmeticSettings {
  uint8_t ZaokrouhleniHS = 0;  // cash forms: 0 none, 1 units, 2 tenths, 3 halves
  uint8_t ZaokrouhleniPP = 0;  // the other payment forms
  bool InsSlevaPC_OK = false;
  std::array<TDiscountRow, kDiscountTableRows> DiscountTable{};
  bool SumDiscountLines = false;
  // "Základ pro výpočet korekce": true "upravená cena", false "základní cena".
  bool CorrectionOnAdjustedPrice = true;
  bool InsNovyVypocetCiziMeny = false;
  int32_t PlatnostZmen_OD = 0;  // day number; the shell sets 01.11.2003
  bool RozpoustetRozdilPoZaokrouhleni = true;
  int InsVyrobKonst = 0;
  uint8_t TypVypocetCenyBezDph = 0;
};
TInvoiceArithmeticSettings& InvoiceArithmeticSettings();
void ResetInvoiceArithmeticSettings();
// Copies the installation record's and the global register's values (the
// price parameters of the trade documents keep the rest).
void LoadInvoiceArithmeticSettings();

// The discount of the table for an amount: the percent of the last row
// whose threshold the amount reaches, rows ending at a zero threshold.
double DiscountForAmount(const std::array<TDiscountRow, kDiscountTableRows>& table, double amount);

// Division guarded against a zero divisor (0 then).
double DivideOrZero(double a, double b);
double Hundredths(double x);

void RoundVatAmount(double& amount);
double PriceWithVat(double base, double percent);
double ComputeVatAmount(double base, double rate);
// Kind 0 the reduced rate, 1 the basic rate, another kind 0.
double ComputeVatForRateKind(double base, int kind);
// rate / (100 + rate) to four decimals; 0 when 100 + rate is 0.
double VatCoefficient(double rate);
void SplitGrossByCoefficient(int kind, double gross, double& base, double& vat);
// A gross amount split at the rate: vat := gross x VatCoefficient(rate)
// rounded by the VAT rounding setting, base := gross - vat to hundredths.
void SplitGrossAtRateVatRounded(double rate, double gross, double& base, double& vat);
void SplitGrossByCoefficientVatRounded(int kind, double gross, double& base, double& vat);
TZbytek LineRateClass(double rate);

double GetDocumentRevenueTotal(TOpenTradeDocument& doc);
double GetDocumentVatTotal(TOpenTradeDocument& doc);
bool HasSumDiscountLines(const TOpenTradeDocument& doc);
double InvoiceHeaderLineDifference(TOpenTradeDocument& doc);
// The VAT base of a line: KCS, or for a line taxed on its margin MARZE less
// the VAT it contains (0 when the price is below the purchase price).
double LineVatBase(const TDocumentLine& line);

void RecalculateDocumentVat(TOpenTradeDocument& doc);
void RecalculateTaxDocument(TOpenTradeDocument& doc);
void RecalculateSimplifiedTaxDocument(TOpenTradeDocument& doc);
void RecoverUnitPriceFromAdjusted(const TOpenTradeDocument& doc, TDocumentLine& line, TLineWork& work);
// The other-currency amounts of a line whose amounts are entered in the
// document currency (rate KURZ, 1 when it is 0).
void ComputeLineCurrencyAmounts(TDocumentLine& line, TLineWork& work, double rate);

void GetDecimalScaleFactor(double& factor);
std::string FormatHundredthsPart(double amount);

}  // namespace orb::invoices
