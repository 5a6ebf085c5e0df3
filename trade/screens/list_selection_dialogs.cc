/*
 * Asks for the conditions of a bulk selection and then marks the records of a list that meet them.
 * Each dialog edits local copies and stores them in the shared conditions only when it is
 * confirmed, so leaving it changes nothing and marks nothing. The selecting functions then read
 * the confirmed conditions back and pass a test to MarkByFilter, which runs it over the header
 * file. The export selection needs no dialog.
 */
#include "trade/screens/list_selection_dialogs.h"

#include "base/kamenicky.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/screens/set_fields.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "invoices/screens/received_filters.h"
#include "partners/screens/customer_register.h"
#include "records/shell/install_record.h"
#include "trade/core/document_actions.h"
#include "trade/core/document_archive.h"
#include "trade/core/document_files.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/code_lookup.h"

namespace orb::trade {

namespace {

// The customer pick list behind the IČ bounds; a bound of nines (the open
// upper end) needs no customer.
bool PickIco(ui::TEntryField& field, uint8_t& code, std::string& message) {
  // The lookup state is shared by all code lookups, so the allowance for nines is set just for
  // this one and the former state put back, also when the pick fails.
  const ui::TCodeLookupState kept = ui::CodeLookup;
  ui::CodeLookup.AcceptAllNines = true;
  const bool ok = partners::PickCustomer(field, code, message);
  ui::CodeLookup = kept;
  return ok;
}

// Connects a test written for a document header with the general selection over raw records; the
// buffer gives the selection a record of the right size to read into.
void MarkByFilter(recfile::TRecordFile* header, const std::function<bool(const TTradeDocumentHeader&)>& passes) {
  TTradeDocumentHeader buffer{};
  ui::SelectRecordsByFilter(header, HeaderBytes(buffer), [&passes](const uint8_t* r) { return passes(HeaderOf(r)); });
}

}  // namespace

bool AskInvoiceSelectionConditions() {
  TInvoiceSelectionConditions& c = InvoiceSelectionConditions();
  // The fields edit this copy, which replaces the shared conditions only after the dialog was
  // started.
  TInvoiceSelectionConditions v = c;
  auto setup = [&v](ui::TEntryScreen& s, void*, int& column, int& row) {
    const std::string date = common::LongDatePicture();
    ui::AddStringField(s, "       Výběr podle IČ firmy <od> : "_kam, 2, 2, "99999999", 2, 37, 8, 0, PickIco, v.IcoFrom);
    ui::AddStringField(s, "                            <do> : "_kam, 3, 2, "99999999", 3, 37, 8, 0, PickIco, v.IcoTo);
    ui::AddDateField(s, "    Datum vystavení faktury <od> : "_kam, 5, 2, date, 5, 37, 0, 0, 0x7FFFFFFF, v.IssuedFrom);
    ui::AddDateField(s, "                            <do> : "_kam, 6, 2, date, 6, 37, 0, 0, 0x7FFFFFFF, v.IssuedTo);
    ui::AddDateField(s, "        Datum tisku faktury <od> : "_kam, 8, 2, date, 8, 37, 0, 0, 0x7FFFFFFF, v.PrintedFrom);
    ui::AddDateField(s, "                            <do> : "_kam, 9, 2, date, 9, 37, 0, 0, 0x7FFFFFFF, v.PrintedTo);
    // The rules of a changed field; every field shown again after them.
    s.postEdit = [&v](ui::TEntryScreen& sc) {
      const ui::TEntryField* field = ui::FieldByNumber(sc, sc.currentNumber);
      if (field == nullptr || (field->flags & ui::effChanged) == 0) return;
      // One changed bound may adjust others, which is why all six fields are redrawn and not just
      // the edited one. The loop bound has to follow the number of fields added above.
      NormalizeInvoiceSelectionConditions(v, sc.currentNumber);
      for (int n = 0; n < 6; ++n) ui::RedrawField(sc, n);
    };
    column = 2;
    row = 11;
  };
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 60, 15, "Podmínky výběru faktur"_kam)) return false;
  // Normalised once more with no particular field named, so the stored conditions are in order
  // even when no field was changed.
  NormalizeInvoiceSelectionConditions(v, -1);
  c = v;
  return true;
}

bool SelectInvoicesByConditions(recfile::TRecordFile* header) {
  if (header == nullptr || !AskInvoiceSelectionConditions()) return false;
  const TInvoiceSelectionConditions c = InvoiceSelectionConditions();
  MarkByFilter(header, [&c](const TTradeDocumentHeader& h) { return InvoiceSelectionPasses(h, c); });
  return true;
}

bool WriteOffSelectionDialog() {
  shell::TInstallationRecord& ir = shell::InstallationRecord();
  // The date used last is offered again; the working date stands in while none has been chosen
  // yet.
  int32_t date = WriteOffSelectionDate() != 0 ? WriteOffSelectionDate() : common::WorkingDate();
  std::string kinds = ir.InsPohyb.str();
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddDateField(s, "Datum plnění : "_kam, 2, 4, common::LongDatePicture(), 2, 19, 0, 0, 0x7FFFFFFF, date);
    ui::AddStringField(s, "Druh pohybu  : "_kam, 4, 4, std::string(20, '9'), 4, 19, 20, 0,
                       codelists::ValidateSetExpressionField(2), kinds);
    column = 4;
    row = 6;
  };
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 42, 10, "Výběr pro odpis ze stavu zásob"_kam)) return false;
  std::string message;
  codelists::CheckSetText(kinds, 2, message);
  WriteOffSelectionDate() = date;
  // The movement kinds go into the installation record, where the next dialog finds them as its
  // starting value.
  ir.InsPohyb = kinds;
  return true;
}

bool SelectDocumentsForWriteOff(recfile::TRecordFile* header, recfile::TRecordFile* lines, bool stockLinked) {
  if (header == nullptr || !WriteOffSelectionDialog()) return false;
  const int32_t date = WriteOffSelectionDate();
  // Read back from the record and not taken from the dialog, so the filter works with the
  // expression as it was stored.
  const std::string kinds = shell::InstallationRecord().InsPohyb.str();
  MarkByFilter(header, [&](const TTradeDocumentHeader& h) {
    return WriteOffSelectionFilter(h, lines, date, kinds, stockLinked);
  });
  return true;
}

bool SelectTradeDocumentsForTransfer(recfile::TRecordFile* header, uint8_t moduleCode) {
  const TArchiveFilter filter = ArchiveFilterOfList(moduleCode);
  // The list's filter is tested before the dialog, so a list without a record selection does not
  // ask for conditions it could not use.
  if (header == nullptr || filter == afNone || !invoices::SelectRecordsDialog()) return false;
  const invoices::TRecordSelectConditions r = invoices::RecordSelectConditions();
  // The dialog and the archive filter have separate condition types, so the values are carried
  // over one by one; their order has to match the fields of the target type.
  const TRecordSelectConditions c{r.PeriodFrom, r.PeriodTo, r.NumberFrom, r.NumberTo, r.PaidBefore};
  MarkByFilter(header, [&](const TTradeDocumentHeader& h) { return TradeDocumentPassesArchiveFilter(h, filter, c); });
  return true;
}

void SelectIssuedInvoicesForExport(recfile::TRecordFile* header) {
  if (header == nullptr) return;
  // An export date of 0 means the invoice has not been exported.
  MarkByFilter(header, [](const TTradeDocumentHeader& h) { return h.DENXPORT == 0; });
}

}  // namespace orb::trade
