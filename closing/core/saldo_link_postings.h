// The two services the saldokonto calls through its hooks that write
// linking records: the exchange-rate difference of an open foreign-currency
// item at the balance-sheet day into the month's linking file, and every
// correction of a saldokonto record made outside accounting into the
// saldokonto-correction file (kind 10), so that it can be replayed later in
// the order it was made.
//
// The saldokonto's record belongs to the receivables module above this
// one; it hands the fields these postings read as a TSaldoEntry.
#pragma once
#include <cstdint>
#include <string>

#include "base/hooks.h"

namespace orb::closing {

// The fields of a saldokonto record read here (texts Kamenický, as stored).
struct TSaldoEntry {
  std::string SUAU;
  char TYP = ' ';
  std::string OBDOBI;  // "MM-RR"
  std::string DOKLAD;
  int32_t DATUM = 0;  // an exchange-difference entry: the balance-sheet day
  int32_t DATUM_EVID = 0;
  double MD = 0, DAL = 0;
  std::string TEXT, ICO, VARSYMBOL, FAKT, CM_KOD;
  double CM_MADATI = 0, CM_DAL = 0, CM_KURZ = 0;
};

// The posting parameters of the closing settings.
struct TBalanceDayParams {
  std::string Document, GainAccount, LossAccount, TransferAccount;
  std::string CostCentre, Performance, Order, Machine, Plot, Oj2;
};

// The side and kind of an entry's difference and its absolute amount: the
// credit side when MD is zero and DAL is not (a loss when DAL >= 0), else
// the debit side (a gain when MD > 0).
struct TBalanceDayDifference {
  bool Credit = false;
  bool Gain = false;
  double Amount = 0;
};
TBalanceDayDifference ClassifyBalanceDayDifference(const TSaldoEntry& entry);

// Keeps the invoice of the entry in step with its difference (the
// mikrosaldo and the issued or received invoice). Default (the invoice
// books are not part of this build): a line in the program log.
extern THook<void(const TSaldoEntry& entry, double difference)> BalanceDayInvoiceHook;

// The pairs of one entry's difference in the open global linking file,
// listed under "Kurzové rozdíly, cizí měna ...".
void PostBalanceDayExchangeDifferences(const TSaldoEntry& entry, const TBalanceDayParams& params);

// One correction into the open global linking file (the correction file):
// kind 0 the new record as an addition, 1 the old record negated and the
// new one, both as replacements, 2 the new record negated as a removal.
// The records carry consecutive record numbers.
void RecordSaldoCorrection(const TSaldoEntry& old, const TSaldoEntry& now, uint8_t kind);

}  // namespace orb::closing
