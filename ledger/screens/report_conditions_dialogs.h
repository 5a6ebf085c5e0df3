// The condition dialogs of the general ledger, the accounting journal and
// the account cards: the account expression of the report and, behind
// "Další podmínky", its layout options. The conditions are fields of the
// installation record, so they stay per station between runs; the dialogs
// edit them in place. Also here the entry-field check of an account
// expression that other screens attach, its examples window, and the
// normal form of the stored conditions.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "ledger/core/ledger_report_run.h"
#include "ui/entry/entry_screen.h"

namespace orb::ledger {

// How a report's condition dialog was left.
enum TReportDialogResult : uint8_t { rdCancelled, rdPrint, rdExport };

// Accounts 0 .. 999999 with "?" masks: code 10 and an empty message on
// success; code 4 and "Chyba v zadání množiny účtů" otherwise.
bool ValidateAccountSetField(ui::TEntryField& field, uint8_t& code, std::string& message);
// The field "Účty" (60 characters, checked as above) on the given row;
// after each field the conditions are normalised and the screen redrawn.
// With a foreign document language the check box "Účtová osnova : " +
// language comes first on that row (the accounts below it): it switches
// the foreign-language naming, so the report reads that language's chart.
void AddAccountSetField(ui::TEntryScreen& screen, std::string& variable, int& column, int& row);
void ShowAccountSetExamples();
// The stored conditions in their normal form (empty account expressions
// "0..9", the option pairs that exclude each other, the saldokonto ranges).
void NormalizeReportConditions();

// The installation-record fields without a name of their own
// (LedgerNamesOfSums, …): ledger/core/ledger_report_run.h.

// The settings of the checks of the monthly processing; "Uložit nastavení"
// also writes the four program settings into the global register. True
// when the dialog was left by that button.
bool EditMonthlyCheckSettings();

// The saldokonto report's conditions; variant 1 is the report by company
// number (the IČ range instead of the sums by account prefix).
bool EditSaldoReportConditions(uint8_t variant);

TReportDialogResult EditLedgerReportConditions();
bool EditJournalReportConditions();
bool EditAccountCardConditions();

}  // namespace orb::ledger
