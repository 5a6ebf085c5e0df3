// The monthly processing run: the period's accounting linking file is
// rebuilt from the sources, posted into the general ledger and into every
// switched-on analytic level of the result statements, and the run's
// protocol "_P000100" + the period's list extension records each step.
// A run that stops writes the stop block into the protocol and leaves the
// period's error mark; the run can be repeated, since the linking file is
// created empty and the ledger's month turnovers are zeroed every time.
//
// The steps of modules not built yet (saldokonto, stock, fixed and small
// assets, external linking files, specific checks, automatic posting, the
// closing postings of periods 13 and 14, period closing) are hooks whose
// defaults do nothing, say so in the program log and let the run go on.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"

namespace orb::closing {

// The run flags besides ProcessingErrors (ProcessingRun()) and the stop
// flag (ledger::ProcessingStopped()).
struct TMonthlyRunState {
  bool ProcessingInterrupted = false;
  uint8_t SaldoFindings = 0;  // bits 1, 2, 4 of the saldokonto steps
  bool MultiPeriod = false;   // ProcessPeriods: no viewer, signals instead
  bool WindowOpen = false;    // " Průběh zpracování dat " stands
  // The rows of " Průběh zpracování dat ": title, start and end in seconds
  // since midnight.
  struct TStepRow {
    std::string Title;
    uint32_t Start = 0, End = 0;
  };
  std::vector<TStepRow> Steps;
};
TMonthlyRunState& MonthlyRun();
void ResetMonthlyRun();
// A row of the progress window: the step's title with its start and end.
void ShowMonthlyStepTime(std::string_view title, uint32_t start);

// The analytic levels of the result statements in the order they are
// posted, each with its title and its installation switch.
struct TStatementLevel {
  uint8_t MonthType;
  std::string_view Title;  // Kamenický
  uint8_t (*Switch)();
};
const std::vector<TStatementLevel>& StatementLevels();

// The steps of other modules. Each default logs that it did nothing and
// answers true (a count of 0 for the forms, false for the period closing,
// which must not pretend the period moved on).
struct TMonthlyProcessingHooks {
  THook<bool()> SaldoInitialStateExists;
  THook<void()> ReportMissingSaldoInitialState;
  THook<bool()> ProcessSaldo;
  // The bank-statement files of the period around the document step (the
  // bank module's).
  THook<bool()> OpenBankDocumentFiles;
  THook<void()> CloseBankDocumentFiles;
  // The received-invoice files, open while the documents are transferred
  // (the invoices module's); the transfers and the look-ups of an invoice's
  // currency use them.
  THook<void()> OpenReceivedInvoiceFiles;
  THook<void()> CloseReceivedInvoiceFiles;
  THook<bool()> PostStockMovements;
  THook<bool()> PostFixedAssets;
  THook<bool()> PostSmallAssets;
  THook<bool()> ImportExternalLinkFiles;
  THook<bool()> RunSpecificChecks;
  THook<bool()> CloseResultAccounts;       // period 13
  THook<bool()> OpenBalanceSheetAccounts;  // period 14
  // The balance-day preparation and the exchange differences of
  // foreign-currency invoices at the balance-sheet day.
  THook<void()> ClearBalanceDayDifferences;
  THook<void()> PostBalanceDayDifferences;
  // The automatic posting step (forms, bases, distribution) with the
  // ledger open and the month's linking file in the global buffer.
  THook<void()> AutomaticPosting;
  // The ledger checks after the run (saldokonto against the ledger, the
  // ledger against the saldokonto, the side balance), by the switches of
  // Setting363, Setting364 and SidesCheckSwitch of the installation record.
  THook<void(bool saldoToLedger, bool ledgerToSaldo, bool sideBalance)> RunLedgerChecks;
  // Closes the current period and moves it to the next one.
  THook<bool()> ClosePeriodStep;
  // The number of documents of the sources other modules transfer, for the
  // total of the progress: the records of the received-invoice, the
  // issued-invoice and the bank header files.
  THook<uint32_t()> ReceivedInvoiceCount;
  THook<uint32_t()> IssuedInvoiceCount;
  THook<uint32_t()> BankDocumentCount;
  // The run's end (signal, viewer) and the seconds since midnight; the keys
  // typed during a run of several periods are dropped at its end.
  THook<void()> Signal;
  THook<void()> FlushKeyboard;
  THook<void(const std::string& protocol)> ShowProtocol;
  THook<uint32_t()> SecondsSinceMidnight;
  TMonthlyProcessingHooks();
};
extern TMonthlyProcessingHooks MonthlyProcessingHooks;
void ResetMonthlyProcessingHooks();

// "hh:mm:ss" of seconds (since midnight or a duration).
std::string FormatStepTime(uint32_t seconds);
// The run's protocol: list folder + "_P000100" + the period's list extension.
std::string ProcessingProtocolName();
std::string AutomaticPostingProtocolName();

// December of a year on or after Saldo_KurzoveRozdily_DatumOd, with the
// saldokonto kept and the balance-day differences switched on.
bool BalanceDayDifferencesActive();
// With NulovatPotomky on: the period's SPOJ data file and closing protocol
// both exist (then the warning is shown).
bool IsPeriodClosedForProcessing();
// Its warning: the period in colour 2, the advice in colour 1.
std::string ClosedPeriodWarning();

// The window " Průběh zpracování dat " of the last run, while it stands.
bool ProcessingWindowOpen();
void CloseProcessingWindow();

// With Net_VyhradniPristupPriZpracovaniDat on, the run holds write sections
// on the files it rewrites.
bool ExclusiveProcessingAccess();

// The block of missing account-set definitions in the protocol, with the
// run's error flag, when the account-set matcher met such a set.
void ReportMissingAccountSets();

// The step "Zpracování dokladů" into the open global linking file.
bool BuildLinkFile(bool full);
// Sorts the global linking file under the month type and posts it into the
// open ledger; false when the sort failed (Escape or a file error).
bool PostLinkFileAtLevel(std::string_view title, uint8_t monthType);
void RunAutomaticPosting();

// The run on the current period; false when it was stopped.
bool MonthlyProcessing(bool checks);

}  // namespace orb::closing
