/*
 * Runs the yearly ledger commands as thin wrappers: each asks or checks first, then hands the work
 * to the rebuild or to the exchange engine.
 */
#include "ledger/screens/yearly_ledger_commands.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/dbf_exchange.h"
#include "ledger/reports/yearly_ledger.h"
#include "recfile/record_file.h"
#include "records/shell/folders.h"
#include "ui/entry/message_boxes.h"
#include "ui/entry/progress.h"

namespace orb::ledger {

void MergeMonthlyLedgers() {
  if (!ui::AskYesNo(
          BoxedLineHook("Roční výpisy"_kam) +
          std::string("Provést sloučení měsíčních knih do ročního souboru za všechna zpracovaná období ?"_kam)))
    return;
  RebuildAnnualLedgerAndWait();
}

void RebuildAnnualLedgerAndWait() {
  RebuildAnnualLedgerFromMonths();
  ui::WaitForAnyKey();
}

void ExportAnnualLedgerDbf(int bookType) {
  // A number outside 1 to kLedgerLevels falls back to 1, because the value also picks the index
  // that the export walks.
  if (bookType < 1 || bookType > kLedgerLevels) bookType = 1;
  recfile::PRecordFile yearly = nullptr;
  if (!OpenAnnualLedgerFile(yearly, shell::GetYearLedgerName(), "Roční hlavní kniha"_kam)) return;
  exchange::ExportToDbf(yearly, bookType, kAnnualLedgerDbfName, "", "X", DefineAnnualDbfFields, WriteAnnualDbfRecord);
  CloseAnnualLedgerFile(yearly);
}

}  // namespace orb::ledger
