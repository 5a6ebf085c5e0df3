// The VAT and price arithmetic of the trade documents (issued invoices,
// orders, delivery notes, cash sales, offers, costing): the VAT of an
// amount, the split of an amount with VAT, the computation of every line of
// the open document and of its sums by VAT rate, the rounding of the total
// and the check of the header against its lines. A full tax document is
// computed from prices without VAT, a simplified one from prices with VAT.
//
// The trade documents keep the 1307-byte document header; the arithmetic
// works on a typed view of its image with the offsets of the fields it
// reads and writes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "invoices/document_line.h"

namespace orb::invoices {

inline constexpr size_t kTradeDocumentHeaderLength = 1307;
using TTradeDocumentHeaderImage = std::array<uint8_t, kTradeDocumentHeaderLength>;

// Typed access to the fields of a header image (the exchange names).
class TTradeDocumentHeaderView {
 public:
  explicit TTradeDocumentHeaderView(uint8_t* image) : p_(image) {}
  explicit TTradeDocumentHeaderView(TTradeDocumentHeaderImage& image) : p_(image.data()) {}

  uint8_t& POCRADK() const { return p_[19]; }
  TReal48& FAKTUKCS() const { return Real(20); }
  TStr<6>& DRUHDODA() const { return Str<6>(26); }
  TStr<4>& KONSTSYM() const { return Str<4>(33); }
  TStr<20>& TEXTFAKT() const { return Str<20>(57); }
  TStr<20>& VYSTAVIL() const { return Str<20>(78); }
  TStr<16>& DICODBER() const { return Str<16>(101); }
  TStr<6>& SUAUODBE() const { return Str<6>(122); }
  TStr<6>& CISLODBE() const { return Str<6>(129); }
  TStr<25>& NAZODBE1() const { return Str<25>(136); }
  TStr<25>& ADRESA2() const { return Str<25>(214); }
  TStr<8>& ICOODBER() const { return Str<8>(240); }
  TStr<25>& ZPUSDOPR() const { return Str<25>(339); }
  TStr<17>& DUVODZKR() const { return Str<17>(365); }
  TStr<25>& JEDVYSKL() const { return Str<25>(383); }
  uint8_t& PLATPODM() const { return p_[409]; }
  uint8_t& FORMAUHR() const { return p_[410]; }
  TLE<int32_t>& DENSPLAT() const { return Date(411); }
  TLE<int32_t>& DENODESL() const { return Date(415); }
  TLE<int32_t>& DENPOVIN() const { return Date(419); }
  TReal48& KURZ() const { return Real(439); }
  TReal48& ZAKL05PR() const { return Real(451); }
  TReal48& ZAKL23PR() const { return Real(457); }
  TStr<3>& KODMENY() const { return Str<3>(463); }
  TStr<4>& KODBANKY() const { return Str<4>(472); }
  TStr<16>& UCTBANKY() const { return Str<16>(477); }
  TLE<int32_t>& DATUHRAD() const { return Date(494); }
  TReal48& UHRADKCS() const { return Real(499); }
  TStr<6>& DOKLA143() const { return Str<6>(505); }
  TLE<int32_t>& DATUPOMI() const { return Date(512); }
  TStr<5>& OBDOBI() const { return Str<5>(516); }
  TReal48& PRIRAZKA() const { return Real(523); }
  TReal48& PENALEPR() const { return Real(530); }
  TReal48& SUMATRZEB() const { return Real(537); }
  TStr<5>& STRED() const { return Str<5>(566); }
  TReal48& ZAKL00PR() const { return Real(543); }
  TReal48& DPH_05PR() const { return Real(549); }
  TReal48& DPH_23PR() const { return Real(555); }
  TLE<int32_t>& DENPENAL() const { return Date(587); }
  TReal48& SUMPREDPIS() const { return Real(645); }
  TStr<10>& CISLOFA() const { return Str<10>(838); }
  TStr<10>& VARSYMB() const { return Str<10>(849); }
  TReal48& SUM_UHRADA() const { return Real(860); }
  uint8_t& TYPDOKLDPH() const { return p_[933]; }
  TStr<10>& PENFACIS() const { return Str<10>(934); }
  TStr<10>& CISPENFA() const { return Str<10>(945); }
  TStr<10>& STORNOFA() const { return Str<10>(967); }
  uint8_t& VYVOZ() const { return p_[984]; }
  TReal48& SPOTRDAN_H() const { return Real(985); }
  // The amounts are entered in the document currency.
  uint8_t& VYPOCET_CM() const { return p_[1154]; }
  // The parallel amounts in the other currency.
  TReal48& CM_SUMATRZEB() const { return Real(883); }
  TReal48& CM_ZAKL00PR() const { return Real(1155); }
  TReal48& CM_ZAKL05PR() const { return Real(1161); }
  TReal48& CM_ZAKL23PR() const { return Real(1167); }
  TReal48& CM_DPH_05PR() const { return Real(1173); }
  TReal48& CM_DPH_23PR() const { return Real(1179); }
  TReal48& CM_FAKTUKCS() const { return Real(1185); }
  TReal48& CM_SPOTRDAN_H() const { return Real(1191); }
  TReal48& CM_ZAOKROUH() const { return Real(1197); }
  TLE<int32_t>& DATVZNIKU() const { return Date(1047); }
  TLE<int32_t>& CASVZNIKU() const { return Date(1051); }
  TReal48& ZAOKROUH() const { return Real(1203); }
  TLE<uint16_t>& ROK() const { return *reinterpret_cast<TLE<uint16_t>*>(p_ + 1213); }
  // The DUZP printed on the document.
  TLE<int32_t>& DATUSKUT2() const { return Date(1229); }

  uint8_t* data() const { return p_; }

 private:
  TReal48& Real(size_t off) const { return *reinterpret_cast<TReal48*>(p_ + off); }
  TLE<int32_t>& Date(size_t off) const { return *reinterpret_cast<TLE<int32_t>*>(p_ + off); }
  template <size_t N>
  TStr<N>& Str(size_t off) const { return *reinterpret_cast<TStr<N>*>(p_ + off); }
  uint8_t* p_;
};

// The header's nine amounts and their parallels in the other currency.
using THeaderAmount = TReal48& (TTradeDocumentHeaderView::*)() const;
struct THeaderCurrencyPair {
  THeaderAmount amount, parallel;
};
inline constexpr THeaderCurrencyPair kHeaderCurrencyPairs[9] = {
    {&TTradeDocumentHeaderView::SUMATRZEB, &TTradeDocumentHeaderView::CM_SUMATRZEB},
    {&TTradeDocumentHeaderView::ZAKL00PR, &TTradeDocumentHeaderView::CM_ZAKL00PR},
    {&TTradeDocumentHeaderView::ZAKL05PR, &TTradeDocumentHeaderView::CM_ZAKL05PR},
    {&TTradeDocumentHeaderView::ZAKL23PR, &TTradeDocumentHeaderView::CM_ZAKL23PR},
    {&TTradeDocumentHeaderView::DPH_05PR, &TTradeDocumentHeaderView::CM_DPH_05PR},
    {&TTradeDocumentHeaderView::DPH_23PR, &TTradeDocumentHeaderView::CM_DPH_23PR},
    {&TTradeDocumentHeaderView::FAKTUKCS, &TTradeDocumentHeaderView::CM_FAKTUKCS},
    {&TTradeDocumentHeaderView::SPOTRDAN_H, &TTradeDocumentHeaderView::CM_SPOTRDAN_H},
    {&TTradeDocumentHeaderView::ZAOKROUH, &TTradeDocumentHeaderView::CM_ZAOKROUH},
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
  TTradeDocumentHeaderView H() { return TTradeDocumentHeaderView(Header); }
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

// What the arithmetic asks of the trade documents and the partners.
struct TInvoiceArithmeticHooks {
  // The document's customer: its correction percentage and whether it
  // forbids discounts; false when there is no such customer. The module
  // installs the lookup in the customer register; the default finds none.
  THook<bool(std::string_view customerNumber, double& correction, bool& noDiscounts)> Customer{
      [](std::string_view, double&, bool&) { return false; }};
  // The warning of a difference between the header and its lines.
  THook<void(std::string_view text)> Warning;
  TInvoiceArithmeticHooks();
};
TInvoiceArithmeticHooks& InvoiceArithmeticHooks();
// The customer rules from the customer register (open by the caller): the
// customer's PRIRAZKA and ZAKAZSLEVY; false when the customer is missing or
// the register is closed. The module installs it as the Customer hook.
bool CustomerCorrectionFromRegister(std::string_view customerNumber, double& correction, bool& noDiscounts);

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
