// The one-page overview "ZÁVAZKY A POHLEDÁVKY" of command 299: receivables
// from the issued invoices and payables from the received invoices, within
// and past the due date and by bands of days past due, the bank accounts,
// the cash accounts of the general ledger, the total balance, the payment
// orders not yet carried out and, with the stock module, the stock.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/hooks.h"
#include "base/le.h"

namespace orb::receivables {

inline constexpr int kOverdueLimits = 10;
using TDayLimits = std::array<le16, kOverdueLimits>;
// Slots 1..10 of a side's band sums (slot 0 unused).
using TOverdueTotals = std::array<double, kOverdueLimits + 1>;

// The day bands handed back by the dialog.
#pragma pack(push, 1)
struct TDayBandSettings {
  TDayLimits receivableLimits{};  // P1..P10 (0 = not in use)
  uint8_t receivableBands = 0;
  TDayLimits payableLimits{};  // Z1..Z10
  uint8_t payableBands = 0;
};
#pragma pack(pop)
static_assert(sizeof(TDayBandSettings) == 42);
static_assert(offsetof(TDayBandSettings, payableLimits) == 21);

// ORB.INI of the settings folder, its two sections.
std::string DayBandsFileName();
// Read (missing keys added with their defaults, the file written back),
// the first limits forced to 1 and both sides normalised.
TDayBandSettings LoadDayBands();
void SaveDayBands(const TDayBandSettings& s);

// A limit that is 0 or not lower than the next clears the next; the count
// of the limits left.
void NormalizeDayBands(TDayLimits& limits, uint8_t& count);
// The upper limits shown in the dialog.
std::array<uint16_t, kOverdueLimits> DayBandUpperLimits(const TDayLimits& limits, uint8_t count);
// The dialog "Dny překročení splatnosti"; true on "Tisk" (then saved).
bool EditDayBands(TDayBandSettings& s);

void AddToOverdueBand(double amount, int32_t days, const TDayLimits& limits, uint8_t count, TOverdueTotals& totals);
void WriteOverdueBands(const TDayLimits& limits, uint8_t count, const TOverdueTotals& totals);

// The stock at purchase and at sale prices, none while the stock module is
// not there.
struct TStockTotals {
  double purchase = 0, sale = 0;
};
extern THook<std::optional<TStockTotals>()> StockTotalsHook;

// The issued invoices of the open current pair of the trade documents slot
// by slot (nullptr for a deleted or unreadable slot; a visit answering false
// stops the walk, and the walk answers false; without an open pair there
// are none).
struct TOverviewInvoice {
  std::string period;  // "MM-RR"
  double remaining = 0;
  int32_t days = 0;  // past due
};
bool VisitOverviewIssuedInvoices(const std::function<bool(const TOverviewInvoice*)>& visit);
// The bank accounts in index-1 order as name and balance, from the bank
// above: the bank fills it at start-up; until then there are none, logged.
struct TOverviewSources {
  THook<std::vector<std::pair<std::string, double>>()> bankAccounts;
  TOverviewSources();
};
TOverviewSources& OverviewSources();

// The sums of one run.
struct TOverviewTotals {
  double receivables = 0, receivablesWithin = 0, receivablesPastDue = 0;
  double payables = 0, payablesWithin = 0, payablesPastDue = 0;
  double bank = 0, cash = 0, unrealisedOrders = 0;
  TOverdueTotals receivableBands{}, payableBands{};
};

// Adds an invoice's remaining amount and days past due to one side.
void AddOverviewInvoice(TOverviewTotals& t, const TDayBandSettings& s, bool payable, double remaining, int32_t days);

void ReceivablesPayablesOverview();

}  // namespace orb::receivables
