#include "closing/core/monthly_processing.h"

#include <cstdio>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "base/period_processing_hooks.h"
#include "base/program_hooks.h"
#include "closing/core/document_transfer.h"
#include "codelists/core/account_sets.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/currencies.h"
#include "codelists/core/exchange_rates.h"
#include "closing/core/processing_state.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/yearly_ledger.h"
#include "ledger/core/link_fields.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/dates.h"
#include "common/periods.h"

namespace orb::closing {
namespace {

void LogNotDone(std::string_view what) {
  WriteProgramLogLine(std::string(what) + std::string(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
}
auto NotBuilt(std::string_view what) {
  return [w = std::string(what)] {
    LogNotDone(w);
    return true;
  };
}
auto NotBuiltVoid(std::string_view what) {
  return [w = std::string(what)] { LogNotDone(w); };
}

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }
bool On(uint8_t v) { return v != 0; }

uint32_t Now() { return MonthlyProcessingHooks.SecondsSinceMidnight(); }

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
  TMonthlyProcessingHooks& h = MonthlyProcessingHooks;
  run.ProgressTotal += h.ReceivedInvoiceCount() + h.IssuedInvoiceCount() + h.BankDocumentCount();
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

uint8_t S(uint8_t shell::TInstallationRecord::*field) { return Ins().*field; }

}  // namespace

TMonthlyRunState& MonthlyRun() {
  static TMonthlyRunState s;
  return s;
}
void ResetMonthlyRun() { MonthlyRun() = TMonthlyRunState{}; }

const std::vector<TStatementLevel>& StatementLevels() {
  using R = shell::TInstallationRecord;
#define ORB_LEVEL(type, title, field)        \
  TStatementLevel {                          \
    type, title, [] { return S(&R::field); } \
  }
  static const std::vector<TStatementLevel> levels = {
      ORB_LEVEL(14, "Výsledovka - závody"_kam, InsVyslZavod),
      ORB_LEVEL(16, "Výsledovka - skupina středisek"_kam, InsVyslSkStred),
      ORB_LEVEL(2, "Výsledovka - středisko"_kam, InsVyslStred),
      ORB_LEVEL(15, "Výsledovka - OJ2"_kam, InsVyslOJ2),
      ORB_LEVEL(3, "Výsledovka - středisko + výkon"_kam, InsVyslStrVyk),
      ORB_LEVEL(4, "Výsledovka - za výkony"_kam, InsVyslVykon),
      ORB_LEVEL(5, "Výsledovka - za zakázky"_kam, InsVyslZakaz),
      ORB_LEVEL(6, "Výsledovka - za stroje"_kam, InsVyslStroj),
      ORB_LEVEL(7, "Výsledovka - za pozemky"_kam, InsVyslPozem),
      ORB_LEVEL(10, "Výsledovka - za zakázky"_kam, InsVyslStrZakaz),
      ORB_LEVEL(8, "Výsledovka - za stroje"_kam, InsVyslStrStroj),
      ORB_LEVEL(12, "Výsledovka - za pozemky"_kam, InsVyslStrPozem),
      ORB_LEVEL(11, "Výsledovka - za zakázky"_kam, InsVyslStrVykonZakaz),
      ORB_LEVEL(9, "Výsledovka - za stroje"_kam, InsVyslStrVykonStroj),
      ORB_LEVEL(13, "Výsledovka - za pozemky"_kam, InsVyslStrPozemVykon),
      ORB_LEVEL(17, "Výsledovka - úplný klíč"_kam, InsKomplKlic),
  };
#undef ORB_LEVEL
  return levels;
}

TMonthlyProcessingHooks::TMonthlyProcessingHooks()
    : SaldoInitialStateExists(NotBuilt("Kontrola počátečního stavu saldokonta"_kam),
                              TStandIn{"MonthlyProcessingHooks.SaldoInitialStateExists", "receivables"}),
      ReportMissingSaldoInitialState(NotBuiltVoid("Počáteční stav saldokonta"_kam),
                                     TStandIn{"MonthlyProcessingHooks.ReportMissingSaldoInitialState", "receivables"}),
      ProcessSaldo(NotBuilt("Zpracování saldokonta"_kam),
                   TStandIn{"MonthlyProcessingHooks.ProcessSaldo", "receivables"}),
      OpenBankDocumentFiles([] { return true; }),
      CloseBankDocumentFiles([] {}),
      OpenReceivedInvoiceFiles([] {}),
      CloseReceivedInvoiceFiles([] {}),
      PostStockMovements(NotBuilt("Zaúčtování skladových pohybů"_kam),
                         TStandIn{"MonthlyProcessingHooks.PostStockMovements", "stock"}),
      PostFixedAssets(NotBuilt("Zaúčtování majetku"_kam), TStandIn{"MonthlyProcessingHooks.PostFixedAssets", "assets"}),
      PostSmallAssets(NotBuilt("Zaúčtování drobného majetku"_kam),
                      TStandIn{"MonthlyProcessingHooks.PostSmallAssets", "smallassets"}),
      ImportExternalLinkFiles(NotBuilt("Externí spojovací soubory"_kam),
                              TStandIn{"MonthlyProcessingHooks.ImportExternalLinkFiles", "closing"}),
      RunSpecificChecks(NotBuilt("Specifické kontroly"_kam),
                        TStandIn{"MonthlyProcessingHooks.RunSpecificChecks", "closing"}),
      CloseResultAccounts(NotBuilt("Uzávěrka výsledkových účtů"_kam),
                          TStandIn{"MonthlyProcessingHooks.CloseResultAccounts", "closing"}),
      OpenBalanceSheetAccounts(NotBuilt("Otevření rozvahových účtů"_kam),
                               TStandIn{"MonthlyProcessingHooks.OpenBalanceSheetAccounts", "closing"}),
      ClearBalanceDayDifferences(NotBuiltVoid("Výmaz kurzových rozdílů k rozvahovému dni"_kam),
                                 TStandIn{"MonthlyProcessingHooks.ClearBalanceDayDifferences", "receivables"}),
      PostBalanceDayDifferences(NotBuiltVoid("Kurzové rozdíly k rozvahovému dni"_kam),
                                TStandIn{"MonthlyProcessingHooks.PostBalanceDayDifferences", "receivables"}),
      AutomaticPosting(NotBuiltVoid("Automatické účtování"_kam),
                       TStandIn{"MonthlyProcessingHooks.AutomaticPosting", "closing"}),
      RunLedgerChecks([](bool, bool, bool) { LogNotDone("Kontroly saldokonta a hlavní knihy"_kam); },
                      TStandIn{"MonthlyProcessingHooks.RunLedgerChecks", "receivables"}),
      ClosePeriodStep(
          [] {
            LogNotDone("Uzávěrka období"_kam);
            return false;
          },
          TStandIn{"MonthlyProcessingHooks.ClosePeriodStep", "closing"}),
      ReceivedInvoiceCount([] { return 0u; }),
      IssuedInvoiceCount([] { return 0u; }),
      BankDocumentCount([] { return 0u; }),
      Signal([] {}),
      FlushKeyboard([] {}),
      ShowProtocol([](const std::string&) {}),
      SecondsSinceMidnight([] { return platform::TimeOfDayMs(platform::Clock().Now()) / 1000; }) {}

TMonthlyProcessingHooks MonthlyProcessingHooks;

void ResetMonthlyProcessingHooks() { MonthlyProcessingHooks = TMonthlyProcessingHooks(); }

std::string FormatStepTime(uint32_t seconds) {
  char b[16];
  std::snprintf(b, sizeof b, "%02u:%02u:%02u", unsigned(seconds / 3600 % 100), unsigned(seconds / 60 % 60),
                unsigned(seconds % 60));
  return b;
}

std::string ProcessingProtocolName() { return shell::GetListFolder() + "_P000100" + shell::GetPeriodListExt(); }

void ShowMonthlyStepTime(std::string_view title, uint32_t start) {
  MonthlyRun().Steps.push_back({std::string(title), start, Now()});
  if (MonthlyRun().WindowOpen) progress::ShowTotalTime(title, start, false);
}

std::string AutomaticPostingProtocolName() { return shell::GetListFolder() + "_P000001" + shell::GetPeriodListExt(); }

bool BalanceDayDifferencesActive() {
  if (!On(Ins().InsSaldo) || !shell::GlobalSwitch("Ucetnictvi", "Saldo_KurzoveRozdily")) return false;
  const std::string& p = common::PeriodSettings.ucetniObdobi;
  if (common::PeriodMonth(p) != 12) return false;
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(shell::GlobalSettings().Saldo_KurzoveRozdily_DatumOd, d, m, y);
  return common::YearOfPeriod(p) * 100 + 12 >= y * 100 + m;
}

std::string ClosedPeriodWarning() {
  return BoxedLineHook(std::string("Zpracovat data období"_kam)) + std::string("Období [\x02"_kam) +
         common::PeriodWithCentury(common::PeriodSettings.ucetniObdobi) +
         std::string("\x02] je uzavřeno.~~\x01Musíte nejdříve provést zrušení uzávěrky.\x01"_kam);
}

bool IsPeriodClosedForProcessing() {
  if (!shell::GlobalSwitch("Ucetnictvi", "NulovatPotomky")) return false;
  platform::TDosError e{};
  if (!platform::FileExists(shell::GetPeriodLinkFileDataName(), e) ||
      !platform::FileExists(shell::GetPeriodClosingProtocolName(), e))
    return false;
  WarningHook(ClosedPeriodWarning());
  return true;
}

bool ProcessingWindowOpen() { return MonthlyRun().WindowOpen; }

void CloseProcessingWindow() {
  if (!MonthlyRun().WindowOpen) return;
  MonthlyRun().WindowOpen = false;
  progress::CloseRangeWindow();
}

bool ExclusiveProcessingAccess() {
  return shell::GlobalSwitch("SitoveProstredi", "Net_VyhradniPristupPriZpracovaniDat");
}

void ReportMissingAccountSets() {
  if (!codelists::AccountSets().AccountSetDefinitionMissing) return;
  print::WriteReportLine("");
  print::WriteReportLine("[!] Chybí definice některých množin účtů, opravte číselník ... "_kam);
  ProcessingRun().ProcessingErrors = true;
}

bool BuildLinkFile(bool full) {
  ledger::LinkFiles().Record = ledger::TLinkRecord{};
  const uint32_t start = Now();
  TTransferHooks& t = TransferHooks;
  TMonthlyProcessingHooks& h = MonthlyProcessingHooks;
  if (!h.OpenBankDocumentFiles()) {
    WarningHook(BoxedLineHook(std::string("Banka !"_kam)));
    return false;
  }
  if (ledger::OpenAccountingDocumentFiles() != 0) {
    WarningHook(BoxedLineHook(std::string("Doklady !"_kam)));
    h.CloseBankDocumentFiles();
    return false;
  }
  h.OpenReceivedInvoiceFiles();
  // The currencies convert a withdrawn currency of a paid invoice.
  const bool currencies = !codelists::IsCurrencyListOpen();
  if (currencies) codelists::OpenCurrencies();
  OpenLinkFileProgress();
  const ledger::TLinkAppendRun appends;
  bool ok = true;
  if (OrdinaryPeriod()) {
    if (ok && On(Ins().UctovatDofa)) ok = t.TransferReceivedInvoices();
    if (ok && On(Ins().UctovatOdFa)) ok = t.TransferIssuedInvoices();
    if (ok && On(Ins().UctovatBanka)) ok = t.TransferBankDocuments();
    if (ok && On(Ins().UctovatUcetDokl)) {
      // The documents' link records take their keys in key order at the end.
      ledger::TDeferredLinkKeys keys(ledger::LinkFiles().File);
      ok = TransferAccountingDocuments();
      ok = keys.Finish() && ok;
    }
  }
  ledger::CloseAccountingDocumentFiles();
  h.CloseReceivedInvoiceFiles();
  if (currencies) codelists::CloseCurrencies();
  h.CloseBankDocumentFiles();
  if (progress::OnTop()) progress::Close();
  if (!full) return ok;
  if (OrdinaryPeriod()) {
    if (ok && On(Ins().UctovatSklady)) ok = h.PostStockMovements();
    if (ok && On(Ins().UctovatMajetek)) ok = h.PostFixedAssets();
    if (ok && On(Ins().UctovatDKP)) ok = h.PostSmallAssets();
  }
  if (ok) ok = h.ImportExternalLinkFiles();
  recfile::FlushRecordFile(ledger::LinkFiles().File);
  ShowMonthlyStepTime("Vytvoření spojovací souboru ->"_kam, start);
  if (!On(Ins().InsSpecKontrOn)) {
    print::WriteReportLine("");
    print::WriteReportLineEmphasized("[Specifické kontroly]"_kam);
    print::WriteReportLine(" - vypnuto ..."_kam);
  } else if (ok && OrdinaryPeriod() && !h.RunSpecificChecks()) {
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

void RunAutomaticPosting() {
  if (!OrdinaryPeriod()) return;
  if (!On(Ins().InsKomplKlic)) {
    platform::DeleteFile(AutomaticPostingProtocolName());
    return;
  }
  MonthlyProcessingHooks.AutomaticPosting();
}

bool MonthlyProcessing(bool checks) {
  TMonthlyProcessingHooks& h = MonthlyProcessingHooks;
  ledger::ProcessingStopped() = false;
  gStopWritten = false;
  orb::MonthlyProcessing().Stopped = false;
  ProcessingRun().ProcessingErrors = false;
  MonthlyRun().ProcessingInterrupted = false;
  MonthlyRun().SaldoFindings = 0;
  MonthlyRun().Steps.clear();

  if (checks) {
    if (!h.SaldoInitialStateExists()) {
      h.ReportMissingSaldoInitialState();
      ledger::ProcessingStopped() = true;
      return false;
    }
    if (IsPeriodClosedForProcessing()) {
      ledger::ProcessingStopped() = true;
      return false;
    }
  }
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
  if (month == 13 && !h.CloseResultAccounts()) ProcessingRun().ProcessingErrors = true;
  if (month == 14 && !h.OpenBalanceSheetAccounts()) ProcessingRun().ProcessingErrors = true;

  ledger::TLinkFilesState& lf = ledger::LinkFiles();
  if (ledger::CreateAndOpenLinkFile(lf.File, ledger::lfPeriod)) {
    if (!BeginSection(lf.File)) {
      ledger::CloseLinkFile(lf.File);
      closeRunFiles();
      print::CloseReportOutput();
      return false;
    }
    bool ok = true;
    if (ordinary) {
      ok = BuildLinkFile(true);
      if (!ok) {
        Stop("chyba při vytváření spojovacího souboru ... "_kam);
      } else if (balanceDay) {
        h.ClearBalanceDayDifferences();
        if (h.ProcessSaldo()) {
          print::WriteReportLine("");
          print::WriteReportLineEmphasized("[Saldokonto] - zaúčtování kurzových rozdílů k rozvahovému dni ..."_kam);
          ResetListedPairHeading();
          h.PostBalanceDayDifferences();
        } else {
          Stop("chyba při zpracování saldokonta ... "_kam);
        }
        ledger::SetCurrentMonthType(1);
        ok = ledger::SortLinkFile(lf.File) && !ledger::ProcessingStopped();
        if (!ok && !ledger::ProcessingStopped()) Stop("přerušeno třídění spojovacího souboru ... "_kam);
      }
    } else {
      const uint32_t start = Now();
      ok = h.ImportExternalLinkFiles();
      recfile::FlushRecordFile(lf.File);
      ShowMonthlyStepTime("Zpracování dokladů"_kam, start);
      if (!ok) Stop("chyba při převzetí externích spojovacích souborů ... "_kam);
    }
    if (ok) {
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
          if (!ledger::PostMonthlyTurnoversInKeyOrder(lf.File)) Stop("přerušeno třídění spojovacího souboru ... "_kam);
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
      if (!ledger::ProcessingStopped() && On(Ins().InsSaldo) && ordinary && !balanceDay && !h.ProcessSaldo())
        ProcessingRun().ProcessingErrors = true;
    }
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
      if (a || b) h.RunLedgerChecks(a, b, c);
    }
  } else {
    Stop("nelze vytvořit spojovací soubor ... "_kam);
  }
  const uint32_t total = Now() - runStart;
  print::WriteReportLine("");
  print::WriteReportLine(std::string("Celková doba zpracování : "_kam) + FormatStepTime(total));
  if (MonthlyRun().WindowOpen) progress::ShowTotalTime("", runStart, true);
  closeRunFiles();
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
      h.ShowProtocol(protocol);
    }
  }
  return !stopped;
}

}  // namespace orb::closing
