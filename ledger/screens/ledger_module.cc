/*
 * Connects the ledger to the program's start-up and dispatcher. RegisterLedgerModule only queues
 * InitLedgerModule; when the start-up calls it, the units are reset and names are bound to table
 * sets and commands. Afterwards control comes in by name: the dispatcher looks up a set or an
 * entry and calls the function stored here, with any argument still as text. The handlers hold no
 * state of their own beyond the small argument parser.
 */
#include "ledger/screens/ledger_module.h"

#include <string>

#include "base/stand_ins.h"
#include "ledger/reports/account_cards.h"
#include "ledger/screens/annual_plan.h"
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "ledger/reports/journal.h"
#include "ledger/reports/ledger_report.h"
#include "ledger/screens/ledger_report_commands.h"
#include "ledger/screens/opening_states.h"
#include "ledger/screens/micro_saldo_browse.h"
#include "ledger/reports/result_check.h"
#include "ledger/screens/result_check_command.h"
#include "ledger/screens/result_statement.h"
#include "ledger/screens/result_statement_settings.h"
#include "ledger/reports/yearly_ledger.h"
#include "ledger/screens/yearly_ledger_commands.h"
#include "ledger/screens/yearly_result.h"
#include "ledger/reports/statement_ledger_source.h"
#include "ledger/core/account_repair.h"
#include "ledger/core/tax_records.h"
#include "ledger/screens/tax_records_commands.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/startup/startup.h"

namespace orb::ledger {

void InitLedgerModule() {
  // InitMicroSaldoUnit also registers the sets "MS" and "MSO" and its own entries, so those names
  // are not repeated below.
  InitGeneralLedgerUnit();
  InitMicroSaldoUnit();
  shell::RegisterFileSet(
      "GL", [](const shell::TFileSetRef&) { return OpenGeneralLedger(); },
      [](const shell::TFileSetRef&) { CloseGeneralLedger(); });
  // The table is given as a function because the file pointer must be read at the time of use; at
  // start-up the set need not be open yet.
  shell::RegisterFileSetTable("GL", [] { return GeneralLedger().File; });
  // Statements fill their cells from the period's ledger and plan files.
  print::StatementLedgerSourceHook.Set(MakeStatementLedgerSource);
  // The ledger reports and the opening states of the menu.
  auto kind = [](const shell::TCommandCall& c) { return uint8_t(c.args.empty() ? 0 : std::stoi(std::string(c.args))); };
  shell::RegisterModuleEntry("CreateGeneralLedgerReport",
                             [](const shell::TCommandCall&) { CreateGeneralLedgerReport(); });
  // The parser kind turns the argument into a byte: empty text gives 0 and "6" gives 6. Other text
  // must start with a number, since std::stoi throws without one. It is captured by copy because
  // the stored handler outlives this function.
  shell::RegisterModuleEntry("PrintAccountCards", [kind](const shell::TCommandCall& c) { PrintAccountCards(kind(c)); });
  shell::RegisterModuleEntry("PrintAccountingJournal",
                             [kind](const shell::TCommandCall& c) { PrintAccountingJournal(kind(c)); });
  shell::RegisterModuleEntry("EditLedgerInitialState", [](const shell::TCommandCall&) { EditLedgerInitialState(); });
  shell::RegisterModuleEntry("EditCashInitialState", [](const shell::TCommandCall&) { EditCashInitialState(); });
  // The result statements of the month, the yearly ledger and their check.
  shell::RegisterModuleEntry("PrintMonthlyResultStatement",
                             [kind](const shell::TCommandCall& c) { PrintMonthlyResultStatement(kind(c)); });
  shell::RegisterModuleEntry("EditListingConditions", [](const shell::TCommandCall&) { EditListingConditions(); });
  shell::RegisterModuleEntry("EditAnnualPlanSettings", [](const shell::TCommandCall&) { EditAnnualPlanSettings(); });
  shell::RegisterModuleEntry("MergeMonthlyLedgers", [](const shell::TCommandCall&) { MergeMonthlyLedgers(); });
  shell::RegisterModuleEntry("CheckResultStatementFiles",
                             [](const shell::TCommandCall&) { CheckResultStatementFiles(); });
  // The tax records: the cash journal, the account cards and their totals,
  // and the account-number repair.
  shell::RegisterModuleEntry("PrintCashJournal", [](const shell::TCommandCall&) { PrintCashJournal(); });
  shell::RegisterModuleEntry("PrintTaxRecordCards", [](const shell::TCommandCall&) { PrintTaxRecordCards(); });
  shell::RegisterModuleEntry("PrintTaxRecordCardTotals",
                             [](const shell::TCommandCall&) { PrintTaxRecordCardTotals(); });
  shell::RegisterModuleEntry("RenumberJournalAccounts", [](const shell::TCommandCall&) { RenumberJournalAccounts(); });
  // The yearly result statements ("planFlag,level") and the annual plan with
  // its table set.
  shell::RegisterModuleEntry("ListResultStatements", [](const shell::TCommandCall& c) {
    // For "1,3" the part before the comma gives 1 and the part after it 3. Without a comma the
    // command returns and lists nothing.
    const std::string args(c.args);
    const size_t comma = args.find(',');
    if (comma == std::string::npos) return;
    ListResultStatements(std::stoi(args.substr(0, comma)), std::stoi(args.substr(comma + 1)));
  });
  // The plain form takes the open and close functions directly, without the set reference that the
  // "GL" handlers receive and ignore.
  shell::RegisterPlainFileSet("AP", OpenAnnualPlan, CloseAnnualPlan, [] { return AnnualPlan().File; });
  shell::RegisterModuleEntry("EditAnnualPlan", [](const shell::TCommandCall&) { EditAnnualPlanCommand(); });
  shell::RegisterModuleEntry("PrintAnnualPlan", [](const shell::TCommandCall&) { PrintAnnualPlan(); });
  shell::RegisterModuleEntry("ImportAnnualPlan", [](const shell::TCommandCall&) { ImportAnnualPlan(); });
}

void RegisterLedgerModule() {
  DeclareBuiltModule("ledger");
  // The initialiser is passed, not called, so the sets and entries exist only once the modules
  // stage has run.
  shell::AddModuleInit(shell::isModules, "general ledger", InitLedgerModule);
}

}  // namespace orb::ledger
