/*
 * Derives the computed cells of a VAT return from its entered cells, in place, for both
 * generations. Each computation first rounds the entered cells to whole units, then forms the
 * sums, the deduction coefficient and the reduced deduction, and last the liability or excess
 * deduction, so every step relies on cells written before it. Clearing and adding returns leave
 * derived cells out of date, and a computation has to follow them. For the first generation the
 * tax rates are also checked, and the outcome is kept in the settings, where the save question
 * finds it.
 */
#include "vat/core/vat_return_compute.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "invoices/core/vat_settings.h"
#include "vat/core/vat_return_forms.h"
#include "vat/core/vat_return_settings.h"

namespace orb::vat {

namespace {

// A return's cells by name.
template <typename R>
struct TCells {
  // A reference, so an assignment through operator[] changes the return itself even though the
  // TCells object is const. The name is looked up on each access.
  R& r;
  int (*number)(std::string_view);
  TReal48& operator[](std::string_view name) const { return Cell(r, number(name)); }
  double Sum(std::initializer_list<std::string_view> names) const {
    double s = 0;
    for (std::string_view n : names) s += double((*this)[n]);
    return s;
  }
};

// The third argument of RoundReal counts places from the hundredths: 2 rounds to whole units, 0 to
// hundredths and -2 to four decimals, as the helpers here use it.
double Units(double x) {
  common::RoundReal(x, true, 2, common::rmHalfUp);
  return x;
}

double FourDecimals(double x) {
  common::RoundReal(x, true, -2, common::rmHalfUp);
  return x;
}

// Written with four decimals, cut to two, the second raised by one when the
// third is not 0 (the value is not negative).
double UpToTwoDecimals(double x) {
  // 0.6667 is cut to 0.66 and raised to 0.67, because its third decimal is 6. 0.8503 stays 0.85,
  // because the third decimal is 0 and the fourth is not looked at.
  const std::string t = common::TrimText(common::RealToDecimalText(x, 0, 4));
  const size_t point = t.find('.');
  if (point == std::string::npos || point + 3 >= t.size()) return x;
  double cut = common::DecimalTextToReal(t.substr(0, point + 3));
  if (t[point + 3] != '0') cut += 0.01;
  common::RoundReal(cut, true, 0, common::rmHalfUp);
  return cut;
}

// The liability, the excess deduction and the difference of a
// supplementary return.
template <typename R>
void Result(const TCells<R>& c, uint8_t type, double output, double input) {
  // Type 2 keeps the sign in one cell: output 500 and input 800 give -300 in R780C. For other
  // types the same amounts give 300 in R754B and 0 in R753C. The unused cells are set to 0 so that
  // no result of an earlier computation remains.
  if (type == 2) {
    c["R753C"] = 0.0;
    c["R754B"] = 0.0;
    c["R780C"] = output - input;
  } else {
    c["R780C"] = 0.0;
    c["R753C"] = output - input > 0 ? output - input : 0.0;
    c["R754B"] = input - output > 0 ? input - output : 0.0;
  }
}

const char* const kComputedPdph[] = {"R210B", "R310B", "R340B", "R360A", "R360B",
                                     "R651B", "R652C", "R753C", "R754B", "R780C"};
const char* const kComputedDph2[] = {"R380C", "R390B", "R510C", "R550C", "R560C",
                                     "R730C", "R750B", "R753C", "R754B", "R780C"};

template <size_t N>
bool IsOneOf(const char* const (&names)[N], int (*number)(std::string_view), int cell) {
  for (const char* n : names)
    if (number(n) == cell) return true;
  return false;
}

bool IsCoefficientDph2(int cell) { return cell == Dph2CellNumber("R550B") || cell == Dph2CellNumber("R560B"); }

// Hundredths of a value, rounded half away from zero.
int64_t Hundredths(double x) {
  common::RoundReal(x, true, 0, common::rmHalfUp);
  return std::llround(x * 100);
}

}  // namespace

// The position of a line here is also its index in rates and deviates of TVatRateCheck, so a
// change of order moves the results as well.
const std::array<TVatRateLine, 16> kVatRateLines = {{
    {"R302K", "R302A", "R302B", true},
    {"R303K", "R303A", "R303B", false},
    {"R304K", "R304A", "R304B", true},
    {"R305K", "R305A", "R305B", false},
    {"R322K", "R322A", "R322B", true},
    {"R323K", "R323A", "R323B", false},
    {"R324K", "R324A", "R324B", true},
    {"R325K", "R325A", "R325B", false},
    {"R332K", "R332A", "R332B", true},
    {"R333K", "R333A", "R333B", false},
    {"R334K", "R334A", "R334B", true},
    {"R335K", "R335A", "R335B", false},
    {"R444K", "R444A", "R444C", true},
    {"R445K", "R445A", "R445C", false},
    {"R534K", "R534A", "R534C", true},
    {"R535K", "R535A", "R535C", false},
}};

bool IsComputedCellPdph(int cell) { return IsOneOf(kComputedPdph, PdphCellNumber, cell); }
bool IsComputedCellDph2(int cell) { return IsOneOf(kComputedDph2, Dph2CellNumber, cell); }

// Rounding comes before the sums, so that each sum row equals the sum of the rounded cells it is
// made of.
void ComputeVatReturnPdph(TVatReturnPdph& r) {
  const TCells<TVatReturnPdph> c{r, PdphCellNumber};
  if (r.TYP == 0 || r.PORADI == 0) r.PORADI = 1;
  for (int n = 1; n <= kPdphCells; ++n) {
    if (r.ZADNEPLNE != 0) Cell(r, n) = 0.0;
    Cell(r, n) = Units(CellValue(r, n));
  }
  c["R210B"] = c.Sum({"R201B", "R204B"});
  c["R310B"] = c.Sum({"R301B", "R302B", "R303B", "R304B", "R305B"});
  c["R340B"] = c.Sum({"R331B", "R332B", "R333B", "R334B", "R335B"});
  const double a = c.Sum({"R410A", "R420A", "R430A", "R444A", "R445A"});
  const double s = a + double(c["R400A"]);
  double k = 0;
  // The coefficient stays 0 when R400A is positive and the whole is not, as with a = -300 and
  // R400A = 200. If everything is 0, as after ZADNEPLNE has cleared the cells, the sum is near
  // zero and the coefficient becomes 1.
  if (!(double(c["R400A"]) > 0 && s <= 0)) {
    k = FourDecimals(std::fabs(s) < 0.00001 ? 1.0 : a / s);
    if (k <= 0.05) k = 0;
    else if (k >= 0.95) k = 1;
  }
  c["R360A"] = k;
  // With a = 900 and R400A = 100 the coefficient is 0.9; an R340B of 1001 then gives 900.9,
  // rounded to 901.
  c["R360B"] = Units(double(c["R360A"]) * double(c["R340B"]));
  const double input = c.Sum({"R210B", "R310B", "R360B", "R450B"});
  const double output = c.Sum({"R444C", "R445C", "R451C"}) - c.Sum({"R534C", "R535C"});
  c["R651B"] = input;
  c["R652C"] = output;
  Result(c, r.TYP, double(c["R652C"]), double(c["R651B"]));
}

void ComputeVatReturnDph2(TVatReturnDph2& r) {
  const TCells<TVatReturnDph2> c{r, Dph2CellNumber};
  if (r.TYP == 0 || r.PORADI == 0) r.PORADI = 1;
  for (int n = 1; n <= kDph2Cells; ++n) {
    // The coefficients are only capped at 1 and skip the rounding, which would turn 0.85 into 1.
    // They also survive ZADNEPLNE.
    if (IsCoefficientDph2(n)) {
      if (CellValue(r, n) > 1) Cell(r, n) = 1.0;
      continue;
    }
    if (r.ZADNEPLNE != 0) Cell(r, n) = 0.0;
    Cell(r, n) = Units(CellValue(r, n));
  }
  double taxC = 0, taxB = 0;
  // Thirteen rows, 310 to 370 by fives; the cell names are built from the row number, so each of
  // these rows needs its B and C cell in the name table.
  for (int row = 310; row <= 370; row += 5) {
    taxC += double(c["R" + std::to_string(row) + "C"]);
    taxB += double(c["R" + std::to_string(row) + "B"]);
  }
  c["R380C"] = taxC;
  c["R390B"] = taxB;
  c["R510C"] = c.Sum({"R210B", "R215B", "R410C", "R420C", "R425C", "R430C", "R440C", "R510X"});
  // The coefficient is worked out anew only when MESIC is 0; for other periods the stored R550B is
  // applied as it stands.
  if (r.MESIC == 0)
    c["R550B"] =
        VatDeductionCoefficient(double(c["R510C"]) - double(c["R520C"]), double(c["R530C"]) - double(c["R540C"]));
  c["R550C"] = Units(double(c["R380C"]) * double(c["R550B"]));
  double output = 0;
  for (int row = 210; row <= 275; row += 5) output += double(c["R" + std::to_string(row) + "C"]);
  c["R730C"] = output - double(c["R600C"]) + double(c["R710C"]);
  c["R750B"] = c.Sum({"R390B", "R550C", "R560C", "R570C", "R580C"});
  Result(c, r.TYP, double(c["R730C"]), double(c["R750B"]));
}

// The first two tests settle the cases where one side is missing, and two zeros give 1. Otherwise
// the share is rounded first and the limits are tested on the rounded value: a = 2 and b = 1 give
// 0.6667, then 0.67.
double VatDeductionCoefficient(double a, double b) {
  if (b > 0 && a <= 0) return 0;
  if (b <= 0 && a >= 0) return 1;
  const double s = a + b;
  double r = std::fabs(s) < 0.00001 ? 1.0 : a / s;
  const bool negative = r < 0;
  r = UpToTwoDecimals(std::fabs(r));
  if (r <= 0.05) r = 0;
  else if (r >= 0.95) r = 1;
  return negative ? -r : r;
}

void ClearVatReturnCellsPdph(TVatReturnPdph& r) {
  for (TReal48& cell : r.Cells) cell = 0.0;
  r.DAT_ZPRAC = common::WorkingDate();
  r.DAT_STORNO = 0;
}

void ClearVatReturnCellsDph2(TVatReturnDph2& r) {
  for (int n = 1; n <= kDph2Cells; ++n)
    if (!IsCoefficientDph2(n)) Cell(r, n) = 0.0;
  r.DAT_ZPRAC = common::WorkingDate();
  r.DAT_STORNO = 0;
}

// Each cell is read before it is written and depends on no other cell, so target may be the same
// return as a or source. The computed cells of target keep their old values until it is computed
// again.
void AddVatReturnCellsPdph(const TVatReturnPdph& source, const TVatReturnPdph& a, TVatReturnPdph& target) {
  for (int n = 1; n <= kPdphCells; ++n)
    if (!IsComputedCellPdph(n)) Cell(target, n) = CellValue(a, n) + CellValue(source, n);
}

void AddVatReturnCellsDph2(const TVatReturnDph2& source, const TVatReturnDph2& a, TVatReturnDph2& target) {
  for (int n = 1; n <= kDph2Cells; ++n)
    if (!IsComputedCellDph2(n) && !IsCoefficientDph2(n)) Cell(target, n) = CellValue(a, n) + CellValue(source, n);
}

// For a base of 1000 and a tax of 222 the rate is 22.20; against a valid 22 with 0.10 allowed, 20
// hundredths exceed 10 and the line deviates. A computed rate of 0, which a zero base also gives,
// is not flagged.
TVatRateCheck CheckVatReturnRatesPdph(const TVatReturnPdph& r, double basicRate, double reducedRate,
                                      double allowedDeviation) {
  TVatRateCheck check;
  auto& rr = const_cast<TVatReturnPdph&>(r);
  for (size_t i = 0; i < kVatRateLines.size(); ++i) {
    const TVatRateLine& line = kVatRateLines[i];
    const double base = double(Cell(rr, PdphCellNumber(line.base)));
    const double tax = double(Cell(rr, PdphCellNumber(line.tax)));
    const double rate = common::IsZeroAmount(base) ? 0.0 : tax / base * 100;
    check.rates[i] = double(Hundredths(rate)) / 100;
    const int64_t valid = Hundredths(line.reduced ? reducedRate : basicRate);
    check.deviates[i] = Hundredths(rate) != 0 && std::llabs(Hundredths(rate) - valid) > Hundredths(allowedDeviation);
    check.anyDeviates = check.anyDeviates || check.deviates[i];
  }
  return check;
}

// Has to run before ConfirmVatRateDeviationPdph, which relies on the RateDeviates stored here and
// does not check the rates itself.
TVatRateCheck ComputeVatReturnRatesPdph(const TVatReturnPdph& r, TVatReturnSettings& s) {
  const TVatRateCheck check =
      CheckVatReturnRatesPdph(r, invoices::GetBasicVatRate(), invoices::GetReducedVatRate(), s.OdchylkaDph);
  s.ComputedRates = check.rates;
  s.RateDeviates = check.anyDeviates;
  return check;
}

std::string VatRateDeviationText(double allowedDeviation) {
  return std::string("V některých řádcích přiznání se vypočítaná sazba liší od platné sazby daně o více než "_kam) +
         "\x01" + common::TrimText(common::FormatNumberPicture("##.##%", allowedDeviation)) + ".\x01";
}

bool ConfirmVatRateDeviationPdph(TVatReturnPdph& r, TVatReturnSettings& s, bool newRecord) {
  // The user is asked only when the rates deviate. A refusal returns before the taxpayer data is
  // copied, so the return stays unchanged.
  if (s.RateDeviates &&
      !WarningQuestionHook(std::string("Chcete uložit přiznání na disk ?~~"_kam) + VatRateDeviationText(s.OdchylkaDph)))
    return false;
  if (newRecord) CopyTaxpayerToRecordPdph(r, s);
  return true;
}

}  // namespace orb::vat
