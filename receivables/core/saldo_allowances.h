// The listing of the allowances to receivables: for every invoice with an
// entry on an allowance account its receivable entries and its booked
// allowances, checked against the remaining receivable and against the
// allowances computed from the age of the receivable by the allowance
// bands of the conditions.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "receivables/core/saldo_listing.h"

namespace orb::receivables {

// Entry classes.
enum TAllowanceEntryType : uint8_t { it_Ostatni = 0, it_Pohled = 1, it_OprPol = 2 };

// What the check of an invoice works with.
struct TAllowanceCheck {
  double balance = 0;   // remaining receivable
  double booked = 0;    // "UCT"
  double computed = 0;  // "PRG"
  bool computedSet = false;
  std::string invoice;
  int32_t firstDueDate = 0;
};
TAllowanceCheck& AllowanceCheck();

// The link type of an account ("Typ" of its account link, read from the
// ledger's open account links), none when the account has no link.
std::optional<uint8_t> AccountLinkType(std::string_view account);

// The band (1..6) whose percentage applies to an age of whole months and
// remaining days; 0 when none.
int AllowanceBandOfAge(const TSaldoListingConditions& c, int32_t months, int32_t days);

void WriteAllowanceListing(TSaldoListing& l);
void AccumulateAllowanceTotal(TSaldoListing& l, int level, std::string_view key);
void AddComputedAllowance(const TSaldoRecord& entry, TSaldoListing& l);

}  // namespace orb::receivables
