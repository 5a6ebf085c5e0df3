/*
 * Asks which checks of the accounting books to make and with what tolerance, then starts the
 * check. The dialog edits copies of the stored switches and puts them back only on confirmation;
 * the check itself is called with nothing but the information whether the saldokonto was already
 * open. That state also decides whether anything is asked at all.
 */
#include "receivables/screens/period_check_screen.h"

#include <string>

#include "base/kamenicky.h"
#include "base/real48.h"
#include "records/codelists/account_kinds.h"
#include "receivables/core/saldo_checks.h"
#include "records/receivables/saldo_files.h"
#include "receivables/core/period_check.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/period_checks.h"

namespace orb::receivables {
namespace {

constexpr uint8_t kConfirm = 1, kBack = 3;

}  // namespace

bool EditBookCheckSettings() {
  struct TValues {
    bool openingStates, saldoToLedger, ledgerToSaldo, sides, foreign;
    TReal48 tolerance;
  } v{BookCheckSwitch(kCheckOpeningStates),   BookCheckSwitch(kCheckSaldoToLedger),
      BookCheckSwitch(kCheckLedgerToSaldo),   BookCheckSwitch(kCheckSideBalance),
      BookCheckSwitch(kCheckForeignCurrency), TReal48(BookCheckTolerance())};
  // Built before the dialog because the caption contains the current text of account set 29; the
  // setup procedure refers to it while RunDialog runs.
  const std::string sides = std::string("Kontrola [vyrovnání stran: "_kam) + codelists::GetAccountSetText(29) + "]";
  auto setup = [&v, &sides](ui::TEntryScreen& s, void*, int& column, int& row) {
    column = 3;
    row = 2;
    ui::AddCheckBoxField(s, "Kontrola [zůstatky ─\x10  počáteční stavy]"_kam, column, row, v.openingStates);
    ui::AddCheckBoxField(s, "Kontrola [saldokonto  ─\x10  hlavní kniha]"_kam, column, row, v.saldoToLedger);
    ui::AddCheckBoxField(s, "Kontrola [hlavní kniha  ─\x10  saldokonto]"_kam, column, row, v.ledgerToSaldo);
    ui::AddCheckBoxField(s, sides, column, row, v.sides);
    ui::AddCheckBoxField(s, "Kontrola [saldokonto ──────\x10 cizí měna]"_kam, column, row, v.foreign);
    ui::AddRealField(s, "└─\x10     = Povolená tolerance rozdílu [+/-] "_kam, row, column + 6, "99.99", row, column, 0,
                     0, 99.99, 2, v.tolerance);
    // Moves the buttons below the tolerance field.
    row += 2;
  };
  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  ui::AddButton(bar, count, "Provést kontrolu"_kam, kConfirm);
  ui::AddButton(bar, count, "Zpět"_kam, kBack);
  if (!ui::RunDialog(nullptr, setup, bar, 60, 12, "Kontroly účetních knih"_kam)) return false;
  SetBookCheckSwitch(kCheckOpeningStates, v.openingStates);
  SetBookCheckSwitch(kCheckSaldoToLedger, v.saldoToLedger);
  SetBookCheckSwitch(kCheckLedgerToSaldo, v.ledgerToSaldo);
  SetBookCheckSwitch(kCheckSideBalance, v.sides);
  SetBookCheckSwitch(kCheckForeignCurrency, v.foreign);
  SetBookCheckTolerance(double(v.tolerance));
  return true;
}

// With the saldokonto open both dialogs are skipped and the stored switches apply. Otherwise the
// settings are asked first and the months only after their confirmation; cancelling the months
// stops the check, but the settings confirmed before stay stored.
void PeriodCheckOfBooks() {
  const bool fromBrowse = IsSaldoOpen();
  if (!fromBrowse && (!EditBookCheckSettings() || !ui::AskMonthRange("Kontrola za období"_kam))) return;
  RunPeriodCheckOfBooks(fromBrowse);
}

}  // namespace orb::receivables
