// The browse of the saldokonto files: the period saldokonto (monthly data),
// the balance-sheet-day exchange differences (read-only) and the period
// saldokonto as non-accounting corrections. One row layout, sort choice,
// search form, running totals of the marked entries and one entry form
// " Počáteční stav salda "; the kind decides what may be changed: the
// monthly data warns once per open that processing overwrites the change,
// the corrections list records every change through the correction-transfer
// hook.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "base/hooks.h"
#include "receivables/core/saldo_corrections.h"
#include "records/receivables/saldo_files.h"
#include "records/receivables/saldo_record.h"
#include "recfile/record_file.h"

namespace orb::receivables {

// ---- Running totals of the marked entries ----
struct TSaldoMarkTotals {
  int32_t Count = 0;
  double Md = 0, Dal = 0;
};
TSaldoMarkTotals& SaldoMarkTotals();
void ResetSaldoMarkTotals();
void CountSaldoMark(const TSaldoRecord& r, bool marked);
// The count right-aligned in 3, "x ", the MD total, "MD", the DAL total, "DAL ".
std::string SaldoMarkTotalsText();

// ---- List ----
std::string SaldoListLine(const TSaldoRecord& r, int key);
std::string SaldoColumnHeader(int key);
// The sort menu's item (1 ... 4) for a key and back; 0 for none.
int SaldoSortKeyOfItem(int item);

// ---- Entry form rules ----
// Field numbers of the form, from 0.
enum TSaldoFormField : int {
  sffAccount = 0,
  sffAccountName,
  sffPeriod,
  sffInvoice,
  sffVarSymbol,
  sffDocument,
  sffRegistered,
  sffDue,
  sffText,
  sffCurrency,
  sffRate,
  sffForeignMd,
  sffMd,
  sffForeignDal,
  sffDal,
  sffCurrencyShown,
  sffHome,
  sffCompanyId,
  sffType,
  sffCarried,
  kSaldoFormFieldCount
};
using TSaldoProtection = std::array<bool, kSaldoFormFieldCount>;
// Kind 2 and an entry neither carried over nor a correction.
bool IsSaldoEntryLocked(const TSaldoRecord& r, uint8_t kind);
TSaldoProtection SaldoFieldProtection(const TSaldoRecord& r, uint8_t kind);
// A home-currency record loses its rate and foreign amounts.
void ClearHomeCurrencyForeignData(TSaldoRecord& r);
// Netting of the sides and, with Saldo_PrepocitatMeny on, the missing amount
// of the used side from the rate.
void ApplySaldoFieldEdit(TSaldoRecord& r, int field, bool changed);
// The confirm checks in their order: the field to go back to, or -1 when
// the entry may be stored; message gets the text.
int CheckSaldoEntry(const TSaldoRecord& r, std::string& message);
// The buffer of a new entry of the kind.
void PrepareNewSaldoEntry(TSaldoRecord& r, uint8_t kind);

// ---- Commands ----
// Whether the browse command (35 new, 36 edit, 37 copy, 40 delete, 48
// import, 51 the fill) may run on the current entry of the kind; a refused
// one shows its report. The overwrite warning of the monthly data is shown
// here, once per open.
bool SaldoCommandAllowed(uint8_t kind, uint8_t command, const TSaldoRecord& current);
// After a save of the corrections list: the correction-transfer hook with
// mode 1 for a changed entry, 0 for a new one, when the image changed.
void RecordSavedSaldoCorrection(const TSaldoRecord& unedited, const TSaldoRecord& saved, bool wasNew);

// The browse of an open saldokonto file of the kind in SaldoFiles().Kind.
bool BrowseSaldo(recfile::TRecordFile* file, bool selectMode);
// The check of a source letter (the saldokonto form's "Typ :", the
// mikrosaldo form's type): a named letter passes; any other opens the pick
// list " Typ dokladu " of the fourteen letters, whose choice replaces it
// (Esc: false, the letter stays).
bool PickSaldoSourceKindLetter(char& letter);
// Command 684: the period saldokonto.
void EditSaldo();
// The corrections list (the correction linking file must be open).
void EditSaldoCorrections();
// The corrections list with the code lists and the correction linking file.
void ShowSaldoCorrections();
void EditBalanceDayExchangeDifferences();

}  // namespace orb::receivables
