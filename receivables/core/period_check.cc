/*
 * Runs the switched-on checks of the general ledger against the saldokonto, for the current month
 * when called from the browse and otherwise for the chosen range of months. The checks share the
 * error flag in SaldoChecks(), which is cleared first and decides at the end whether the protocol
 * is shown or deleted. Report output is opened before the checks and closed before its file is
 * viewed or removed.
 */
#include "receivables/core/period_check.h"

#include <optional>
#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/real48.h"
#include "records/codelists/account_kinds.h"
#include "ledger/core/ledger_balances.h"
#include "ledger/core/link_fields.h"
#include "records/ledger/general_ledger.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "receivables/core/saldo_checks.h"
#include "receivables/core/saldo_exchange_differences.h"
#include "records/receivables/saldo_files.h"
#include "recfile/rebuild.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/periods.h"
#include "common/period_checks.h"

namespace orb::receivables {
namespace {

// Switches are addressed by byte offset into the installation record, so an offset must lie within
// that record; any nonzero byte counts as on.
uint8_t* InstallationBytes() { return reinterpret_cast<uint8_t*>(&shell::InstallationRecord()); }

}  // namespace

bool BookCheckSwitch(size_t offset) { return InstallationBytes()[offset] != 0; }
void SetBookCheckSwitch(size_t offset, bool on) { InstallationBytes()[offset] = on ? 1 : 0; }

void RunPeriodCheckOfBooks(bool fromBrowse) {
  SaldoChecks().ErrorFlag = false;
  print::TReportOutputState& out = print::ReportOutput();
  const std::string protocol = shell::GetErrorProtocolName();
  out.ReportFileName = protocol;
  // The page header of the monthly processing's protocol.
  if (print::OpenReportOutput(ledger::PrintProcessingProtocolHeader)) return;

  const std::string kept = CurrentPeriod();
  int first = common::MonthOfCurrentPeriod(), last = first;
  if (!fromBrowse) {
    first = common::PeriodCheckState().Mesic_Od;
    last = common::PeriodCheckState().Mesic_Do;
  }
  bool filesOk = false;
  for (int month = first; month <= last; ++month) {
    // Lives for one pass of the loop, so each month gets a period scope of its own; from the
    // browse it stays empty.
    std::optional<TCurrentPeriodScope> scope;
    if (fromBrowse) {
      filesOk = true;
    } else {
      // Each month is set into the starting period, not into the one handled before.
      std::string period = kept;
      common::SetPeriodMonth(month, period);
      scope.emplace(period);
      filesOk = BookFileExists(shell::GetPeriodSaldoName()) && OpenSaldo();
    }
    if (BookFileExists(shell::GetPeriodLedgerName()) && ledger::OpenGeneralLedger()) {
      if (BookCheckSwitch(kCheckOpeningStates)) CheckBalancesAgainstOpeningStates();
      if (BookCheckSwitch(kCheckLedgerToSaldo)) CompareLedgerToSaldo();
      if (BookCheckSwitch(kCheckSaldoToLedger)) CompareSaldoToLedger();
      if (BookCheckSwitch(kCheckSideBalance)) CheckLedgerSideBalance();
      ledger::CloseGeneralLedger();
    } else {
      filesOk = false;
    }
    if (BookCheckSwitch(kCheckForeignCurrency)) CheckSaldoForeignCurrency();
    if (!fromBrowse) {
      // From the browse the saldokonto is neither opened nor closed here, so it stays open for the
      // caller.
      if (IsSaldoOpen()) CloseSaldo();
      print::NewPage();
    }
  }
  print::CloseReportOutput();

  if (SaldoChecks().ErrorFlag) {
    recfile::ViewReportHook(protocol);
    return;
  }
  // With no error recorded the protocol holds nothing to show.
  platform::DeleteFile(protocol);
  if (filesOk)
    ReportHook(BoxedLineHook("Dobrá zpráva"_kam) + std::string("Kontrola účetních knih "_kam) +
               std::string("dopadla na výbornou."_kam) + "~~\x02" + std::string("Blahopřeji k úspěchu."_kam) + "\x02");
  else WarningHook("Bohužel jsem nemohl získat přístup k souborům hlavní knihy a saldokonta."_kam);
}

}  // namespace orb::receivables
