// The arithmetic of a VAT return: the derived cells of either generation
// (whole-crown rounding, the sum rows, the coefficient of the reduced
// deduction and the deduction itself, the totals of output and input tax,
// the liability or the excess deduction), the helpers that clear and add
// returns cell by cell, the computed rates of the first generation with
// their deviation from the valid rates, and the question asked before a
// return with deviating rates is saved.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "records/vat/vat_return.h"

namespace orb::vat {

struct TVatReturnSettings;

void ComputeVatReturnPdph(TVatReturnPdph& r);
void ComputeVatReturnDph2(TVatReturnDph2& r);

// The coefficient of the reduced deduction: a the supplies with a right to
// deduction, b those without; rounded up to two decimals, 0.05 and below
// give 0, 0.95 and above 1.
double VatDeductionCoefficient(double a, double b);

// Every cell 0 (the second generation keeps its coefficients R550B and
// R560B), processed on the working date, not cancelled.
void ClearVatReturnCellsPdph(TVatReturnPdph& r);
void ClearVatReturnCellsDph2(TVatReturnDph2& r);
// target = a + source for every cell that is neither computed nor a
// coefficient.
void AddVatReturnCellsPdph(const TVatReturnPdph& source, const TVatReturnPdph& a, TVatReturnPdph& target);
void AddVatReturnCellsDph2(const TVatReturnDph2& source, const TVatReturnDph2& a, TVatReturnDph2& target);
// The cells the computation writes.
bool IsComputedCellPdph(int cell);
bool IsComputedCellDph2(int cell);

// The sixteen rate lines of the first generation ("R302K".."R535K"): the
// rate's name, its base and tax cells and whether the reduced rate applies.
struct TVatRateLine {
  const char* name;
  const char* base;
  const char* tax;
  bool reduced;
};
extern const std::array<TVatRateLine, 16> kVatRateLines;
// The computed rates: tax / base × 100 in hundredths of a percent (0 for a
// zero base), and whether each deviates from the applicable rate by more
// than the allowed deviation (both compared in whole hundredths).
struct TVatRateCheck {
  std::array<double, 16> rates{};
  std::array<bool, 16> deviates{};
  bool anyDeviates = false;
};
TVatRateCheck CheckVatReturnRatesPdph(const TVatReturnPdph& r, double basicRate, double reducedRate,
                                      double allowedDeviation);
// The check with the rates of the current VAT setting into the settings
// (ComputedRates, RateDeviates).
TVatRateCheck ComputeVatReturnRatesPdph(const TVatReturnPdph& r, TVatReturnSettings& s);

// The save question of a first-generation return whose rates deviate:
// false when the user does not want it saved. A new return that is saved
// takes the taxpayer data of the settings. The second generation asks
// nothing.
bool ConfirmVatRateDeviationPdph(TVatReturnPdph& r, TVatReturnSettings& s, bool newRecord);
// The warning under the question.
std::string VatRateDeviationText(double allowedDeviation);

}  // namespace orb::vat
