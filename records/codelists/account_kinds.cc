/*
 * Decides which roles an account has by matching its first six characters against numbered set
 * expressions. A predicate fixes a set number and goes through InSet, combines other predicates,
 * or does both. InSet fetches the definition from the text cache and hands it to the expression
 * matcher. AccountKindText runs a table of predicates to describe an account, and
 * CheckAccountInKindSet adds a warning for the user. No result is kept here, so an answer follows
 * the cached text at the time of the call.
 */
#include "records/codelists/account_kinds.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_set_expr.h"
#include "common/group_totals.h"

namespace orb::codelists {

namespace {

std::string_view Six(std::string_view account) { return account.substr(0, std::min<size_t>(6, account.size())); }

// The string from GetAccountSetText lives until the end of the full expression, long enough for
// the view taken of it. An empty definition matches no account.
bool InSet(std::string_view account, int n) { return AccountMatchesSet(Six(account), GetAccountSetText(n)); }

}  // namespace

std::string GetAccountSetText(int n) {
  if (n < 1 || n > common::kAccountSets) return "";
  return common::GetCachedString(n);
}

bool AccountInKindSet(std::string_view account, int n) {
  if (n < 1 || n > common::kAccountSets) return false;
  return InSet(account, n);
}

bool CheckAccountInKindSet(std::string_view account, int n) {
  if (AccountInKindSet(account, n)) return true;
  // The height step is a program-wide setting: its value is kept and put back after the warning,
  // or later message boxes would go on with 1.
  const int16_t keep = MessageGlobals.MessageBoxHeightStep;
  MessageGlobals.MessageBoxHeightStep = 1;
  WarningHook(
      BoxedLineHook(std::string("Účet "_kam) + std::string(Six(account)) + std::string(" není možno použít."_kam)) +
      std::string("~Můžete použít jiný účet v rozsahu : "_kam) + "~[\x01" + GetAccountSetText(n) + "\x01].");
  MessageGlobals.MessageBoxHeightStep = keep;
  return false;
}

bool IsBalanceSheetAccount(std::string_view a) { return InSet(a, 1); }
// A cost account counts here even if set 2 leaves it out: with "5" in set 11, 518000 is an asset
// account.
bool IsAssetAccount(std::string_view a) { return InSet(a, 2) || IsCostAccount(a); }
bool IsLiabilityAccount(std::string_view a) { return InSet(a, 3) || IsRevenueAccount(a); }
// True when neither side claims the account. One that both sides claim gives false here, although
// AccountSide answers 0 for it too.
bool IsBothSidesAccount(std::string_view a) { return !IsLiabilityAccount(a) && !IsAssetAccount(a); }
uint8_t AccountSide(std::string_view account) {
  const bool asset = IsAssetAccount(account), liability = IsLiabilityAccount(account);
  if (asset && !liability) return 1;
  if (liability && !asset) return 2;
  return 0;
}
// Sets 4 and 19 have no predicate of their own, so the numbers passed to InSet are not
// consecutive.
bool IsNaturalAccount(std::string_view a) { return InSet(a, 5); }
bool IsOperatingResultAccount(std::string_view a) { return InSet(a, 6); }
bool IsFinancialResultAccount(std::string_view a) { return InSet(a, 7); }
bool IsExtraordinaryResultAccount(std::string_view a) { return InSet(a, 8); }
bool IsRevenueAccount(std::string_view a) { return InSet(a, 9); }
bool IsNonTaxRevenueAccount(std::string_view a) { return InSet(a, 10); }
bool IsCostAccount(std::string_view a) { return InSet(a, 11); }
bool IsNonTaxCostAccount(std::string_view a) { return InSet(a, 12); }
bool IsProfitLossAccount(std::string_view a) { return IsRevenueAccount(a) || IsCostAccount(a); }
bool IsSaldokontoAccount(std::string_view a) { return InSet(a, 13); }
bool IsSaldokontoNoTotalAccount(std::string_view a) { return InSet(a, 14); }
bool IsCashAccount(std::string_view a) { return InSet(a, 15); }
bool IsBankAccount(std::string_view a) { return InSet(a, 16); }
bool IsWorkInProgressAccount(std::string_view a) { return InSet(a, 17); }
bool IsSalesAnalysisAccount(std::string_view a) { return InSet(a, 18); }
bool IsOffBalanceAccount(std::string_view a) { return InSet(a, 20); }
bool IsMicroSaldoAccount(std::string_view a) { return InSet(a, 21); }
bool IsOverheadAndWipAccount(std::string_view a) { return InSet(a, 22); }
bool IsCustomerAccount(std::string_view a) { return InSet(a, 23); }
bool IsSupplierAccount(std::string_view a) { return InSet(a, 24); }
bool IsMaterialCostAccount(std::string_view a) { return InSet(a, 25); }
bool IsWageCostAccount(std::string_view a) { return InSet(a, 26); }
bool IsOverheadCostAccount(std::string_view a) { return InSet(a, 27); }
bool IsInternalAccountingAccount(std::string_view a) { return InSet(a, 28); }
bool IsInternalSettlementAccount(std::string_view a) { return InSet(a, 29); }
bool IsReceivableAdjustmentAccount(std::string_view a) { return InSet(a, 30); }
bool IsVatAccount(std::string_view a) { return InSet(a, 31); }
bool IsForeignCurrencySaldoAccount(std::string_view a) { return InSet(a, 32); }

// The tests overlap, so an account can collect several labels, in table order: one found only in
// set 9 gives "výnosový, výsledkový, pasivní, ". At least one label appears, since an account that
// is neither asset nor liability gets "obojetný, ".
std::string AccountKindText(std::string_view account) {
  struct TKindLabel {
    bool (*test)(std::string_view);
    std::string_view label;
  };
  static constexpr TKindLabel kLabels[] = {
      {IsBalanceSheetAccount, "rozvahový, "_kam},
      {IsRevenueAccount, "výnosový, "_kam},
      {IsNonTaxRevenueAccount, "nezapočitatelný, "_kam},
      {IsCostAccount, "nákladový, "_kam},
      {IsNonTaxCostAccount, "nezapočitatelný, "_kam},
      {IsSaldokontoAccount, "saldokontní, "_kam},
      {IsProfitLossAccount, "výsledkový, "_kam},
      {IsAssetAccount, "aktivní, "_kam},
      {IsLiabilityAccount, "pasivní, "_kam},
      {IsBothSidesAccount, "obojetný, "_kam},
      {IsNaturalAccount, "naturální, "_kam},
      {IsCashAccount, "pokladní, "_kam},
      {IsBankAccount, "bankovní, "_kam},
      {IsSalesAnalysisAccount, "prodej zboží, "_kam},
      {IsOperatingResultAccount, "provozní HV, "_kam},
      {IsFinancialResultAccount, "finanční HV, "_kam},
      {IsExtraordinaryResultAccount, "mimořádný HV, "_kam},
      {IsWorkInProgressAccount, "výpočet NV, "_kam},
      {IsOffBalanceAccount, "podrozvahový, "_kam},
  };
  std::string text;
  for (const TKindLabel& k : kLabels)
    if (k.test(account)) text += k.label;
  // The cut may fall inside a label; a shorter text keeps the comma and blank of its last label.
  if (text.size() > 60) text.resize(60);
  return text;
}

}  // namespace orb::codelists
