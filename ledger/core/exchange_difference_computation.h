// The exchange-rate difference of a foreign-currency invoice payment: the
// record that carries the computation (the bank's dialog " Výpočet
// kurzových rozdílů " shows it), the conversion of an amount at a rate and
// the arithmetic of the gain or loss. The bank's statements and the
// accounting and cash documents compute their differences with it.
#pragma once
#include <cstdint>
#include <string>

namespace orb::ledger {

// In memory only. Letters after the fields are the labels of the dialog.
struct TExchangeDifferenceComputation {
  std::string Currency;           // 3: currency of the movement
  std::string DebitAccount;       // 6: "MD"
  std::string CreditAccount;      // 6: "DAL"
  bool SeparatelyValued = false;  // K2 and CM2 are entered, else they follow K3 and CM3
  uint8_t SourceKind = 0;         // 0 home bank line, 1 foreign bank line, 2 and 3 currency cash desk
  uint8_t Side = 0;               // 0 money received, 1 money paid out
  uint8_t Result = 0;             // 0 none, 1 gain, 2 loss
  bool FirstRateProtected = false;
  double Stored = 0;  // kept for the caller
  double K1 = 0, CM1 = 0, C1 = 0;
  double K2 = 0, CM2 = 0, C2 = 0;
  double K3 = 0, CM3 = 0, C3 = 0;
  double PU = 0, UB = 0;
  double ValuationDifference = 0;  // C3 - UB
  double KR = 0, Gain = 0, Loss = 0;
};

// An amount rounded to hundredths, half up.
double RoundedAmount(double x);
// amount × rate rounded to hundredths, half up.
double ConvertByExchangeRate(double amount, double rate);
// The derived fields and the result.
void ComputeExchangeDifferenceCore(TExchangeDifferenceComputation& r);

}  // namespace orb::ledger
