// The menu "Saldokonto" of command 342: the saldokonto listings and the
// saldokonto repair functions.
#pragma once
#include <cstdint>

namespace orb::ui {
struct TMenu;
}

namespace orb::receivables {

// Item codes of the menu (the command numbers of its items).
enum : uint32_t {
  srmStatementBySuAu = 0,
  srmDueDate = 1,
  srmState = 2,
  srmStateReceivables = 3,
  srmStatePayables = 4,
  srmStateBoth = 5,
  srmDevelopment = 6,
  srmDevelopmentReceivables = 7,
  srmDevelopmentPayables = 8,
  srmDevelopmentBoth = 9,
  srmByInvoices = 10,
  srmInvoicesReceivables = 11,
  srmInvoicesPayables = 12,
  srmInvoicesBoth = 13,
  srmStatementByIco = 18,
  srmAllowances = 19,
  srmRepairs = 20,
  srmCorrections = 21,
  srmCorrectionsListing = 22,
  srmResetCorrections = 23,
  srmBalanceDayDifferences = 24,
  srmSettings = 25,
  srmBookCheck = 26,
  srmPennyRounding = 27,
};

// The menu command of an item is this base plus its item code (a command
// 0 would choose nothing).
inline constexpr uint32_t kSaldoMenuItemBase = 100;

// Builds the menu; "4. Výpis podle IČ" is disabled while SaldoPodleIco is 0.
void BuildSaldoReportsMenu(ui::TMenu& m);
// Runs one item of the menu.
void RunSaldoReportsMenuItem(uint32_t item);
// The menu loop; returns on Esc.
void SaldoReportsMenu();

}  // namespace orb::receivables
