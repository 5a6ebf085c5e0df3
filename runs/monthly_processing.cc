#include "runs/monthly_processing.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "assets/core/asset_posting.h"
#include "bank/core/bank_documents.h"
#include "bank/core/bank_transfer.h"
#include "base/kamenicky.h"
#include "base/progress.h"
#include "base/period_processing_hooks.h"
#include "base/program_hooks.h"
#include "closing/core/automatic_posting.h"
#include "closing/core/document_transfer.h"
#include "closing/core/external_link_files.h"
#include "closing/core/link_record_checks.h"
#include "closing/core/monthly_processing.h"
#include "closing/core/processing_state.h"
#include "closing/core/year_end.h"
#include "codelists/core/account_sets.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/currencies.h"
#include "codelists/core/exchange_rates.h"
#include "invoices/core/received_transfer.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/reports/yearly_ledger.h"
#include "ledger/core/link_fields.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "receivables/core/saldo_checks.h"
#include "receivables/core/saldo_exchange_differences.h"
#include "receivables/core/saldo_initial_state.h"
#include "receivables/core/saldo_processing.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "smallassets/core/small_asset_posting.h"
#include "stock/core/stock_posting.h"
#include "trade/books/revenue_posting_transfer.h"
#include "common/dates.h"
#include "common/periods.h"

namespace orb::closing {
namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }
bool On(uint8_t v) { return v != 0; }

uint32_t Now() { return RunClockSeconds(); }

// A write section on a file the run rewrites, with exclusive access on;
// false when the lock could not be had.
bool BeginSection(recfile::TRecordFile* f) {
  if (!ExclusiveProcessingAccess() || f == nullptr) return true;
  recfile::BeginRecordFileWrite(f);
  return recfile::EngineStatus().ok;
}
void EndSection(recfile::TRecordFile* f) {
  if (ExclusiveProcessingAccess() && f != nullptr && f->WriteNesting > 0) recfile::EndRecordFileWrite(f);
}

// The progress window "Spojovací soubor" of the document step: its total is
// the number of the documents of every source.
void OpenLinkFileProgress() {
  progress::Open("Spojovací soubor"_kam);
  progress::SetLine1(common::PeriodWithCentury(common::PeriodSettings.ucetniObdobi));
  TProcessingRunFlags& run = ProcessingRun();
  run.ProgressCounter = 0;
  recfile::TRecordFile* headers = ledger::DocumentWorkArea().HeaderFile;
  run.ProgressTotal = headers ? uint32_t(std::max<int32_t>(0, recfile::FileSizeInRecords(headers) - 1)) : 0;
  run.ProgressTotal +=
      invoices::ReceivedInvoiceHeaderCount() + trade::IssuedInvoiceHeaderCount() + bank::BankDocumentHeaderCount();
}

// Ends the run as failed; the stop block is written once (a posting the
// user broke off has set the stop flag without it).
bool gStopWritten = false;
void Stop(std::string_view reason) {
  if (gStopWritten) return;
  gStopWritten = true;
  ledger::ProcessingStopped() = true;
  orb::MonthlyProcessing().Stopped = true;
  ledger::WriteProcessingStopped(reason);
}

bool OrdinaryPeriod() {
  const int m = common::PeriodMonth(common::PeriodSettings.ucetniObdobi);
  return m >= 1 && m <= 12;
}

// Writes the duration over the start time of the protocol's first line.
void WriteProtocolDuration(const std::string& name, uint32_t seconds) {
  platform::TFileHandle h = -1;
  if (platform::OpenFile(name, false, false, h) != 0) return;
  const std::string t = FormatStepTime(seconds);
  size_t done = 0;
  platform::WriteAt(h, 35, t.data(), t.size(), done);
  platform::CloseFile(h);
}

}  // namespace

bool BuildLinkFile(bool full) {
  ledger::LinkFiles().Record = ledger::TLinkRecord{};
  const uint32_t start = Now();
  if (!bank::OpenBankDocumentFiles()) {
    WarningHook(BoxedLineHook(std::string("Banka !"_kam)));
    return false;
  }
  if (ledger::OpenAccountingDocumentFiles() != 0) {
    WarningHook(BoxedLineHook(std::string("Doklady !"_kam)));
    bank::CloseBankDocumentFiles();
    return false;
  }
  invoices::OpenReceivedInvoicesForTransfer();
  // The currencies convert a withdrawn currency of a paid invoice.
  const bool currencies = !codelists::IsCurrencyListOpen();
  if (currencies) codelists::OpenCurrencies();
  OpenLinkFileProgress();
  const ledger::TLinkAppendRun appends;
  bool ok = true;
  if (OrdinaryPeriod()) {
    if (ok && On(Ins().UctovatDofa)) ok = invoices::TransferReceivedInvoices();
    if (ok && On(Ins().UctovatOdFa)) ok = trade::TransferIssuedInvoices();
    if (ok && On(Ins().UctovatBanka)) ok = bank::TransferBankDocuments();
    if (ok && On(Ins().UctovatUcetDokl)) {
      // The documents' link records take their keys in key order at the end.
      ledger::TDeferredLinkKeys keys(ledger::LinkFiles().File);
      ok = TransferAccountingDocuments();
      ok = keys.Finish() && ok;
    }
  }
  ledger::CloseAccountingDocumentFiles();
  invoices::CloseReceivedInvoicesForTransfer();
  if (currencies) codelists::CloseCurrencies();
  bank::CloseBankDocumentFiles();
  if (progress::OnTop()) progress::Close();
  if (!full) return ok;
  if (OrdinaryPeriod()) {
    if (ok && On(Ins().UctovatSklady)) ok = stock::PostStockMovementsInRun();
    if (ok && On(Ins().UctovatMajetek)) ok = assets::PostFixedAssetsInMonthlyRun();
    if (ok && On(Ins().UctovatDKP)) ok = smallassets::PostSmallAssetsInMonthlyRun();
  }
  if (ok) ok = ImportExternalLinkFiles();
  recfile::FlushRecordFile(ledger::LinkFiles().File);
  ShowMonthlyStepTime("Vytvoření spojovací souboru ->"_kam, start);
  if (!On(Ins().InsSpecKontrOn)) {
    print::WriteReportLine("");
    print::WriteReportLineEmphasized("[Specifické kontroly]"_kam);
    print::WriteReportLine(" - vypnuto ..."_kam);
  } else if (ok && OrdinaryPeriod() && !RunSpecificChecks()) {
    Stop("chyba při zpracování specifických kontrol ... "_kam);
    ProcessingRun().ProcessingErrors = true;
    ok = false;
  }
  return ok;
}

// The level's posting takes the linking file in the level's key order as it
// reads it; the file's index keeps the order of level 1 that the run built.
bool PostLinkFileAtLevel(std::string_view title, uint8_t monthType) {
  const uint32_t start = Now();
  ledger::SetCurrentMonthType(monthType);
  const bool sorted = ledger::PostMonthlyTurnoversInKeyOrder(ledger::LinkFiles().File);
  ShowMonthlyStepTime(title, start);
  return sorted;
}

namespace {

// The levels the run posts into the ledger, in their order: the general
// ledger's and, in an ordinary month, those of the result statements on.
std::vector<uint8_t> PostedLevels(bool ordinary) {
  std::vector<uint8_t> levels;
  if (On(Ins().InsHlavKniha)) levels.push_back(1);
  if (ordinary)
    for (const TStatementLevel& l : StatementLevels())
      if (On(l.Switch())) levels.push_back(l.MonthType);
  return levels;
}

}  // namespace

void RunAutomaticPosting() {
  if (!OrdinaryPeriod()) return;
  if (!On(Ins().InsKomplKlic)) {
    platform::DeleteFile(AutomaticPostingProtocolName());
    return;
  }
  RunAutomaticPostingStep();
}

namespace {

// The marks of the last run cleared for a new one.
void ResetMonthlyRunState() {
  ledger::ProcessingStopped() = false;
  gStopWritten = false;
  orb::MonthlyProcessing().Stopped = false;
  ProcessingRun().ProcessingErrors = false;
  MonthlyRun().ProcessingInterrupted = false;
  MonthlyRun().SaldoFindings = 0;
  MonthlyRun().Steps.clear();
}

// The checks before a run: the saldokonto's initial state is there and the
// period is open; false (the run stopped) when one fails.
bool MonthlyRunMayStart() {
  if (!receivables::SaldoInitialStateExists()) {
    receivables::ReportMissingSaldoInitialState();
    ledger::ProcessingStopped() = true;
    return false;
  }
  if (IsPeriodClosedForProcessing()) {
    ledger::ProcessingStopped() = true;
    return false;
  }
  return true;
}

// The period's link file filled: an ordinary period's built from its
// documents (and the saldokonto's balance-day differences posted into it),
// another period's taken from the external link files. False when that
// failed (the run stopped with its reason).
bool FillPeriodLinkFile(recfile::TRecordFile* file, bool ordinary, bool balanceDay) {
  bool ok = true;
  if (ordinary) {
    ok = BuildLinkFile(true);
    if (!ok) {
      Stop("chyba při vytváření spojovacího souboru ... "_kam);
    } else if (balanceDay) {
      receivables::ClearBalanceDayDifferences(ledger::ProcessingStopped());
      if (receivables::ProcessSaldo()) {
        print::WriteReportLine("");
        print::WriteReportLineEmphasized("[Saldokonto] - zaúčtování kurzových rozdílů k rozvahovému dni ..."_kam);
        ResetListedPairHeading();
        receivables::PostExchangeDifferences();
      } else {
        Stop("chyba při zpracování saldokonta ... "_kam);
      }
      ledger::SetCurrentMonthType(1);
      ok = ledger::SortLinkFile(file) && !ledger::ProcessingStopped();
      if (!ok && !ledger::ProcessingStopped()) Stop("přerušeno třídění spojovacího souboru ... "_kam);
    }
  } else {
    const uint32_t start = Now();
    ok = ImportExternalLinkFiles();
    recfile::FlushRecordFile(file);
    ShowMonthlyStepTime("Zpracování dokladů"_kam, start);
    if (!ok) Stop("chyba při převzetí externích spojovacích souborů ... "_kam);
  }
  return ok;
}

// The general ledger posted from the link file: its monthly turnovers
// zeroed, the automatic postings, the turnovers in key order, an ordinary
// period's statement levels and annual ledger; then the saldokonto.
void PostPeriodLedger(recfile::TRecordFile* file, bool ordinary, bool balanceDay) {
  if (!ledger::OpenGeneralLedger()) {
    Stop("nelze otevřít hlavní knihu ... "_kam);
  } else if (!BeginSection(ledger::GeneralLedger().File)) {
    Stop("nelze uzamknout hlavní knihu ... "_kam);
  } else if (!ledger::ZeroMonthlyTurnovers()) {
    Stop("chyba při nulování hlavní knihy ... "_kam);
  } else {
    RunAutomaticPosting();
    if (On(Ins().InsHlavKniha)) {
      const uint32_t start = Now();
      ledger::SetCurrentMonthType(1);
      if (!ledger::PostMonthlyTurnoversInKeyOrder(file)) Stop("přerušeno třídění spojovacího souboru ... "_kam);
      if (ledger::ProcessingStopped()) Stop("přerušeno účtování hlavní knihy ... "_kam);
      ShowMonthlyStepTime("Vytvoření hlavní knihy"_kam, start);
    }
    if (ordinary) {
      for (const TStatementLevel& l : StatementLevels()) {
        if (ledger::ProcessingStopped() || !On(l.Switch())) continue;
        if (!PostLinkFileAtLevel(l.Title, l.MonthType)) Stop("přerušeno třídění spojovacího souboru ... "_kam);
        if (ledger::ProcessingStopped()) Stop("přerušeno účtování hlavní knihy ... "_kam);
      }
      if (On(Ins().InsVyslRok) && !ledger::ProcessingStopped()) {
        const uint32_t start = Now();
        ledger::SetCurrentMonthType(1);
        ledger::BuildAnnualLedger();
        ShowMonthlyStepTime("Doplnění roční výsledovky"_kam, start);
      }
    }
  }
  EndSection(ledger::GeneralLedger().File);
  ledger::CloseGeneralLedger();
  if (!ledger::ProcessingStopped() && On(Ins().InsSaldo) && ordinary && !balanceDay && !receivables::ProcessSaldo())
    ProcessingRun().ProcessingErrors = true;
}

// The run's total time, in the protocol and the window.
uint32_t WriteMonthlyRunTotal(uint32_t runStart) {
  const uint32_t total = Now() - runStart;
  print::WriteReportLine("");
  print::WriteReportLine(std::string("Celková doba zpracování : "_kam) + FormatStepTime(total));
  if (MonthlyRun().WindowOpen) progress::ShowTotalTime("", runStart, true);
  return total;
}

// The end of a run: the protocol closed with its duration, the processed
// stamp and the error flag as the run ended, and the protocol shown (or the
// signal given) after errors. True when it was not stopped.
bool FinishMonthlyRun(const std::string& protocol, uint32_t total) {
  TMonthlyProcessingHooks& h = MonthlyProcessingHooks;
  ReportMissingAccountSets();
  print::CloseReportOutput();
  WriteProtocolDuration(protocol, total);

  const bool stopped = ledger::ProcessingStopped();
  if (!stopped) SetProcessedStamp(false);
  if (ProcessingRun().ProcessingErrors || stopped) {
    SetProcessingErrorFlag(false);
    if (MonthlyRun().MultiPeriod) {
      if (!On(Ins().ZakazSignalizace)) h.Signal();
    } else if (!stopped) {
      print::ViewReport(protocol);
    }
  }
  return !stopped;
}

}  // namespace

bool MonthlyProcessing(bool checks) {
  ResetMonthlyRunState();
  if (checks && !MonthlyRunMayStart()) return false;
  progress::OpenRangeWindow();
  MonthlyRun().WindowOpen = true;
  const uint32_t runStart = Now();
  SetProcessingErrorFlag(true);
  SetProcessedStamp(true);

  const std::string protocol = ProcessingProtocolName();
  print::ResetReportOutput();
  print::ReportOutput().ReportFileName = protocol;
  if (print::OpenReportOutput(ledger::PrintProcessingProtocolHeader)) return false;
  codelists::AccountSets().AccountSetDefinitionMissing = false;
  print::WriteReportLineRaw(std::string("* Měsíční zpracování   │ "_kam) +
                            common::PeriodWithCentury(common::PeriodSettings.ucetniObdobi) + std::string(" │ "_kam) +
                            FormatStepTime(runStart));
  ledger::SetCurrentMonthType(1);
  const bool ordinary = OrdinaryPeriod();
  const int month = common::PeriodMonth(common::PeriodSettings.ucetniObdobi);
  const bool balanceDay = BalanceDayDifferencesActive();
  codelists::OpenChartOfAccounts();
  if (balanceDay) codelists::OpenExchangeRateList(codelists::kBalanceDayRateList);
  // Closes what the run opened for its whole length.
  auto closeRunFiles = [&] {
    codelists::CloseChartOfAccounts();
    if (balanceDay) codelists::CloseExchangeRateList(codelists::kBalanceDayRateList);
  };
  if (month == 13 && !CloseResultAccounts()) ProcessingRun().ProcessingErrors = true;
  if (month == 14 && !OpenBalanceSheetAccounts()) ProcessingRun().ProcessingErrors = true;

  ledger::TLinkFilesState& lf = ledger::LinkFiles();
  if (ledger::CreateAndOpenLinkFile(lf.File, ledger::lfPeriod)) {
    if (!BeginSection(lf.File)) {
      ledger::CloseLinkFile(lf.File);
      closeRunFiles();
      print::CloseReportOutput();
      return false;
    }
    // The levels posted below take their groups from the records as they
    // are appended to the new file, or else from one read of the file made
    // by the first of them; each level's step shows the time of its own
    // posting, the first one's with the read.
    const ledger::TLevelPostingRun levels(lf.File, PostedLevels(ordinary));
    if (FillPeriodLinkFile(lf.File, ordinary, balanceDay)) PostPeriodLedger(lf.File, ordinary, balanceDay);
    ledger::SetCurrentMonthType(1);
    if (lf.File != nullptr && ledger::LinkFileNeedsSort(lf.File)) ledger::SortLinkFile(lf.File);
    EndSection(lf.File);
    ledger::CloseLinkFile(lf.File);

    if (!ProcessingRun().ProcessingErrors && !ledger::ProcessingStopped() && On(Ins().InsSaldo) && ordinary) {
      // The switches of the dialog "Kontroly pro měsíční zpracování": the
      // checks run when the saldokonto is compared with the ledger either
      // way; the side balance then goes with them, never alone.
      const shell::TInstallationRecord& r = Ins();
      const bool a = r.Setting363 != 0, b = r.Setting364 != 0, c = shell::SidesCheckSwitch(r) != 0;
      if (a || b) receivables::RunLedgerChecks(a, b, c);
    }
  } else {
    Stop("nelze vytvořit spojovací soubor ... "_kam);
  }
  const uint32_t total = WriteMonthlyRunTotal(runStart);
  closeRunFiles();
  return FinishMonthlyRun(protocol, total);
}

}  // namespace orb::closing
