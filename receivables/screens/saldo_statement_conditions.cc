/*
 * Stores the statement's mode in the installation record, then returns the ledger dialog's answer.
 */
#include "receivables/screens/saldo_statement_conditions.h"

#include "ledger/screens/report_conditions_dialogs.h"
#include "records/shell/install_record.h"

namespace orb::receivables {

bool AskSaldoStatementConditions(uint8_t byIco) {
  // Written before the dialog runs; this function does not restore it on a false answer.
  shell::InstallationRecord().InsSaldoPodleICO = byIco;
  return ledger::EditSaldoReportConditions(byIco);
}

}  // namespace orb::receivables
