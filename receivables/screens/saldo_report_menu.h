// The menu "Saldokonto" of command 342: the saldokonto listings and the
// saldokonto repair functions.
#pragma once
#include <cstdint>

#include "receivables/core/saldo_listing.h"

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

// Item codes of the menu: 3..5 listing 0, 7..9 listing 1, 11..13 listing 2,
// 19 the allowances.
void RunSaldoListing(int itemCode);
bool PrepareSaldoListing(TSaldoListing& l);
// The run of a created listing object: conditions, files, phases (the
// allowances listing reads the saldokonto without the sort work file),
// conditions block and viewer.
void RunPreparedSaldoListing(TSaldoListing& l);
// The run of a development listing of a side from the menu.
void RunDevelopmentListing(uint8_t side);
// The run of the allowances listing from the menu.
void RunAllowancesListing();

}  // namespace orb::receivables
