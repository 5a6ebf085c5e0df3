// Reminders and receivable inventory letters: the conditions that select
// the invoices, the lines of a letter, and the run that builds one letter
// per customer from the marked issued invoices into a temporary document
// pair (PENALE_H / PENALE_R in the temporary folder), prints the letters
// and deletes the pair.
#pragma once
#include <cstdint>
#include <string>

#include "base/hooks.h"
#include "records/invoices/document_line.h"
#include "trade/core/document_header.h"
#include "trade/books/receivable_reports.h"

namespace orb::trade {

// The values of the inventory conditions dialog.
struct TInventoryConditions {
  bool ByPeriod = true;     // "období zaúčtování"; else "data vystavení FA"
  int32_t StateDate = 0;    // "Stav ke dni"
  std::string StatePeriod;  // "Stav ke konci období", "MM-RR"
  double Limit = 0;         // "Zbývá k úhradě je větší než"
  std::string IcoFrom = "00000000", IcoTo = "99999999";
  std::string HandledBy;  // "Vyřizuje"
  int32_t Date = 0;       // "Datum"
};
TInventoryConditions& InventoryConditions();
// By period the state date is the last day of the period, by date the
// period is the date's; an empty "Datum" is the working date and one before
// the state date is the state date.
void NormalizeInventoryConditions(TInventoryConditions& c);
// The inventory conditions dialog; false when left. Stored by the screens.
extern THook<bool()> AskInventoryInvoiceConditionsHook;

bool ReminderCandidateFilter(const TTradeDocumentHeader& h, const TUnpaidInvoiceConditions& c);
// The debit and credit of the invoice's mikrosaldo entries up to the
// state of the conditions.
struct TInventoryBalance {
  double Debit = 0, Credit = 0;
};
TInventoryBalance InventoryBalance(const TTradeDocumentHeader& h, const TInventoryConditions& c);
bool InventoryCandidateFilter(const TTradeDocumentHeader& h, const TInventoryConditions& c);

// Line n of a reminder (mode 2) or inventory letter (mode 3) for one
// invoice.
void BuildLetterLine(const TTradeDocumentHeader& invoice, invoices::TDocumentLine& line, uint8_t mode,
                     const TInventoryConditions& inventory);

// The letters' run: the marked invoices of the list (or the one under the
// cursor) grouped by customer number and IČ into letters of at most 99
// lines, stored into the temporary pair made current for the print; a
// reminded invoice gets the working date in DATUPOMI. The count of letters.
int BeforeRunPrint(recfile::TRecordFile* invoices, uint8_t mode);
void AfterRunPrint();
// The run's selection: the marks of the letters made.
recfile::PRecordFile& RunSelection();
// The names of the temporary pair.
std::string RunHeaderFileName();
std::string RunLineFileName();

}  // namespace orb::trade
