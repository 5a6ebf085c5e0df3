// The commands of the tax records: the cash journal, the cards and the card
// totals, each after its conditions dialog over the files of one run.
#include "ledger/screens/tax_records_commands.h"

#include "ledger/core/tax_records.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"

namespace orb::ledger {

namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

}  // namespace

void PrintCashJournal() {
  AllocTaxJournalWork();
  TaxWork().mode = tmCashJournal;
  if (EditTaxJournalConditions() && OpenTaxJournalFiles()) {
    RunTaxJournal();
    CloseTaxJournalFiles();
  }
  FreeTaxJournalWork();
}

namespace {

void RunCardCommand(uint8_t mode) {
  const uint8_t special = Ins().JU_Special;
  Ins().JU_Special = 0;
  AllocTaxJournalWork();
  TTaxJournalWork& w = TaxWork();
  w.mode = mode;
  w.scriptOpen = false;
  if (EditTaxJournalConditions()) {
    if (mode == tmCardTotals) w.penList.Create(shell::GetListFolder() + "PEN.LST");
    if (OpenTaxJournalFiles()) {
      RunTaxCards();
      CloseTaxJournalFiles();
    }
    w.penList.Close();
  }
  FreeTaxJournalWork();
  Ins().JU_Special = special;
}

}  // namespace

void PrintTaxRecordCards() { RunCardCommand(tmCards); }
void PrintTaxRecordCardTotals() { RunCardCommand(tmCardTotals); }

}  // namespace orb::ledger
