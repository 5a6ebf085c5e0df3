// The saldokonto statement ("Vytvoření sestavy saldokonta"): the period's
// saldokonto entries grouped by account and invoice (or, by partner, by IČ,
// account and invoice), the groups chosen by their balance in a first pass
// that marks them in the saldokonto's report index 8, then listed with
// totals per pairing, account, synthetic account, account group, account
// class, partner and the whole statement, and optionally with the amounts of
// foreign-currency accounts analysed by currency in a work file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "records/receivables/saldo_record.h"

namespace orb::receivables {

// The settings the statement follows, read from the installation record
// (the conditions dialog "Saldokonto" edits them there).
struct TSaldoStatementOptions {
  bool byIco = false;
  std::string accounts;                // UctySaldo, account-set syntax
  std::string invoiceFrom, invoiceTo;  // inclusive, compared as texts
  std::string icoFrom, icoTo;          // by IČ only
  uint8_t kind = 0;                    // 0 all, 1 settled, 2 unsettled
  double maxDifference = 0;            // upper bound of the open difference for kind 2
  bool pairTotals = false, accountTotals = false, syntheticTotals = false, groupTotals = false, classTotals = false,
       grandTotal = false;
  bool oneLineTotals = false, blankAfterTotal = false, newPageAfterSynthetic = false;
  bool itemLines = false, currencyAnalysis = false, foreignOnly = false, homeInAnalysis = false;
  char left = '[', right = ']';
  char pairChar = '-', accountChar = '-', syntheticChar = '=', groupChar = char(240), totalChar = '*',
       foreignChar = '.';
  // Both the analysis and "Vypsat pouze řádky v cizí měně" on.
  bool ForeignOnlyMode() const { return currencyAnalysis && foreignOnly; }
};
TSaldoStatementOptions SaldoStatementOptionsFromInstallation();

// ---- The currency work file -------------------------------------------------
#pragma pack(push, 1)
struct TSaldoCurrencyTotal {
  uint8_t Link[4];   // 0: record-file link word
  uint8_t Level;     // 4: 1 pairing, 2 account, 3 synthetic, 4 group, 5 class, 6 whole statement
  TStr<19> Key;      // 5: SaldoCurrencyTotalKey
  TStr<6> SuAu;      // 25
  TStr<3> Currency;  // 32
  TStr<10> Invoice;  // 36
  TReal48 MD;        // 47
  TReal48 DAL;       // 53
};
#pragma pack(pop)
static_assert(sizeof(TSaldoCurrencyTotal) == 59);
static_assert(offsetof(TSaldoCurrencyTotal, Key) == 5);
static_assert(offsetof(TSaldoCurrencyTotal, SuAu) == 25);
static_assert(offsetof(TSaldoCurrencyTotal, Currency) == 32);
static_assert(offsetof(TSaldoCurrencyTotal, Invoice) == 36);
static_assert(offsetof(TSaldoCurrencyTotal, MD) == 47);
static_assert(offsetof(TSaldoCurrencyTotal, DAL) == 53);

// The key of a level's currency total (at most 19 characters): the level
// part (1 SuAu + invoice; 2 SuAu + 10 blanks; 3, 4, 5 the first 3, 2, 1
// characters of SuAu blank-padded to 16; 6 sixteen blanks; another level
// nothing) followed by the currency code.
std::string SaldoCurrencyTotalKey(int level, std::string_view suau, std::string_view invoice,
                                  std::string_view currency);

// ---- The statement ------------------------------------------------------------
// The whole run (1 by partner, 0 by account; InsSaldoPodleICO set to the
// mode) over the conditions as they stand, which the module's screens ask
// first: both passes, the output in the viewer.
void CreateSaldoReport(uint8_t byIco);

// The group key of an entry: by IČ the IČ, SuAu and invoice run together,
// otherwise SuAu and invoice.
std::string SaldoStatementGroupKey(const TSaldoRecord& r, bool byIco);
// Whether an entry passes the statement's filter.
bool SaldoStatementRecordSelected(const TSaldoRecord& r, const TSaldoStatementOptions& o);
// MD, DAL and MD minus DAL in 15 characters each, leading blanks filled.
std::string FormatSaldoTotalAmounts(double md, double dal, char fill);
// The days of an item line: a number right-aligned in 4 characters (a longer
// one cut to its last 4), as RightAlignNumber gives it.
std::string SaldoItemDaysText(int64_t days);
// A rate by "##.########" with the zeros at its end dropped (one decimal
// kept), trimmed: 25.5 gives "25.5".
std::string SaldoRateText(double rate);

// The run's outcome, for the tests: the entries listed, whether it was
// cancelled, and whether the currency analysis found missing invoices.
struct TSaldoStatementResult {
  int32_t printed = 0;
  bool cancelled = false, invalidForeign = false, completed = false;
};
const TSaldoStatementResult& LastSaldoStatementResult();

}  // namespace orb::receivables
