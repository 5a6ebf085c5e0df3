// The closing settings, edited from the processing overview in one
// pull-down " Nastavení ": the balance-day exchange-rate list, the
// accounts and dimensions of the exchange differences at the balance-sheet
// day, the accounts and document numbers of the year-end closing, and the
// saldokonto maintenance (its balance-day differences, the non-accounting
// corrections and their zeroing, the checks of the monthly run).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "ui/entry/entry_screen.h"

namespace orb::closing {

// How a value is typed and checked.
enum TClosingValueKind : uint8_t {
  cvDocument,   // "999999", right-aligned in 6
  cvAccount,    // validated against the chart of accounts
  cvDimension,  // against its code list, right-aligned in its width
};

// One value of the menu: its item, caption, the installation field behind
// it and how it is edited.
struct TClosingValue {
  uint32_t Command;
  std::string Caption;  // Kamenický
  TClosingValueKind Kind;
  std::string Picture;
  int Width;
  std::function<std::string()> Get;
  std::function<void(const std::string&)> Set;
  ui::TFieldValidateProc Validate = nullptr;
};

// The values of the submenu "Přepočet cizích měn" (the four of the
// exchange differences, then each switched-on dimension) and of "Roční
// uzávěrka" (items 1 to 6).
std::vector<TClosingValue> ExchangeSettingValues();
std::vector<TClosingValue> YearEndSettingValues();

// A typed value in its stored form: a document number or a dimension
// right-aligned in its width, an account as typed (trimmed).
std::string StoredClosingValue(TClosingValueKind kind, std::string_view typed, int width);

// Stores an edited value and saves the installation files; false (and the
// value unchanged, nothing saved) when an account
// is not in the chart or the user may not change settings (a dimension is
// checked against its code list while it is typed).
bool ApplyClosingValue(const TClosingValue& v, std::string_view typed);

// The saldokonto's services of the submenu "Saldokonto" that belong to the
// receivables module. Defaults: a line in the program log, nothing done.
struct TClosingSettingsHooks {
  THook<void()> EditBalanceDayDifferences;  // ". Kurzové rozdíly pro rozvahové dny"
  // ". Nulování neúčetních oprav" (the rights checked before): the
  // saldokonto's ResetSaldoMonthlyCorrections, which after its question
  // deletes the correction file and builds the period's saldokonto again
  // from the previous period. Default: ZeroNonAccountingCorrections.
  THook<void()> ResetSaldoCorrections;
  TClosingSettingsHooks();
};
extern TClosingSettingsHooks ClosingSettingsHooks;
void ResetClosingSettingsHooks();
// ". Nastavení": the ledger's dialog "Kontroly pro měsíční zpracování".
void EditMonthlyChecksDialog();

// The question, then the correction file deleted; true when it was.
bool ZeroNonAccountingCorrections();

// The menu below the overview at the given row.
void ClosingSettingsDialog(int row);

}  // namespace orb::closing
