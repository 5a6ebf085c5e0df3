// The roles of an account: each kind is one of the 32 account sets, tested
// in the account reading against the set's definition in the account-set
// text cache (loaded from the account-set file on first use). Because the
// sets are user-editable, a firm adapts the roles without program changes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::codelists {

// The definition of set n; empty for 0 and above 32.
std::string GetAccountSetText(int n);
// False for n 0 or above 32.
bool AccountInKindSet(std::string_view account, int n);
// Like AccountInKindSet, with a warning naming the set's definition when
// the account is not in it.
bool CheckAccountInKindSet(std::string_view account, int n);

bool IsBalanceSheetAccount(std::string_view account);  // 1
bool IsAssetAccount(std::string_view account);         // 2, or a cost
bool IsLiabilityAccount(std::string_view account);     // 3, or a revenue
bool IsBothSidesAccount(std::string_view account);     // neither of the two
// The asset (1) or liability (2) side of an account by its kinds; 0 when it
// is both or neither.
uint8_t AccountSide(std::string_view account);
bool IsNaturalAccount(std::string_view account);               // 5
bool IsOperatingResultAccount(std::string_view account);       // 6
bool IsFinancialResultAccount(std::string_view account);       // 7
bool IsExtraordinaryResultAccount(std::string_view account);   // 8
bool IsRevenueAccount(std::string_view account);               // 9
bool IsNonTaxRevenueAccount(std::string_view account);         // 10
bool IsCostAccount(std::string_view account);                  // 11
bool IsNonTaxCostAccount(std::string_view account);            // 12
bool IsProfitLossAccount(std::string_view account);            // 9 or 11
bool IsSaldokontoAccount(std::string_view account);            // 13
bool IsSaldokontoNoTotalAccount(std::string_view account);     // 14
bool IsCashAccount(std::string_view account);                  // 15
bool IsBankAccount(std::string_view account);                  // 16
bool IsWorkInProgressAccount(std::string_view account);        // 17
bool IsSalesAnalysisAccount(std::string_view account);         // 18
bool IsOffBalanceAccount(std::string_view account);            // 20
bool IsMicroSaldoAccount(std::string_view account);            // 21
bool IsOverheadAndWipAccount(std::string_view account);        // 22
bool IsCustomerAccount(std::string_view account);              // 23
bool IsSupplierAccount(std::string_view account);              // 24
bool IsMaterialCostAccount(std::string_view account);          // 25
bool IsWageCostAccount(std::string_view account);              // 26
bool IsOverheadCostAccount(std::string_view account);          // 27
bool IsInternalAccountingAccount(std::string_view account);    // 28
bool IsInternalSettlementAccount(std::string_view account);    // 29
bool IsReceivableAdjustmentAccount(std::string_view account);  // 30
bool IsVatAccount(std::string_view account);                   // 31
bool IsForeignCurrencySaldoAccount(std::string_view account);  // 32

// The labels of the account's kinds ("rozvahový, výnosový, ..."), at most
// 60 characters.
std::string AccountKindText(std::string_view account);

}  // namespace orb::codelists
