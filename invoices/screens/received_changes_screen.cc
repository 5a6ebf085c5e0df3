/*
 * Runs the changes of received invoices made from the list: payment data, period and mikrosaldo
 * entries. The two functions for marked invoices walk the selection and hand each record to a
 * function for one invoice, while the mikrosaldo list works on the single invoice it is given. The
 * walks' callbacks capture nothing, so the chosen period reaches its callback through a variable
 * of this file.
 */
#include "invoices/screens/received_changes_screen.h"

#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/periods.h"
#include "common/shell_values.h"
#include "invoices/core/received_invoice_payment.h"
#include "ledger/screens/micro_saldo_browse.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/period_checks.h"
#include "ui/lists/browse_commands.h"

namespace orb::invoices {
namespace {

uint8_t* Bytes(TReceivedInvoiceHeader& h) { return reinterpret_cast<uint8_t*>(&h); }

// Set just before the period walk starts and read by its callback for each invoice.
std::string gChosenPeriod;

// Drops inner blanks as well as the padding: "  12 34" becomes "1234".
std::string NoBlanksOf(std::string_view t) {
  std::string out;
  for (char c : t)
    if (c != ' ') out += c;
  return out;
}

}  // namespace

// The dialog edits a copy, so Esc leaves both h and the file untouched. The header as it was is
// kept too, because the rewrite takes the old and the new state.
bool EditInvoicePayment(recfile::TRecordFile* table, TReceivedInvoiceHeader& h) {
  const TReceivedInvoiceHeader before = h;
  TReceivedInvoiceHeader edited = h;
  int32_t paidOn = h.DATUHRAD;  // the packed field is not aligned for the entry
  auto setup = [&edited, &paidOn](ui::TEntryScreen& s, void*, int& column, int& row) {
    const std::string amount = common::AmountEntryPicture();
    ui::AddRealField(s, " Fakturovaná částka : "_kam, 1, 2, amount, 1, 25, 0, -1e12, 1e12, 2, edited.FAKTKCS);
    // The range 0 to 0 covers just the field added above: the invoiced amount is shown for
    // comparison but not changed here.
    ui::ProtectFieldRange(s, 0, 0, true);
    ui::AddRealField(s, "    Uhrazená částka : "_kam, 2, 2, amount, 2, 25, 0, -1e12, 1e12, 2, edited.UHRADKCS);
    ui::AddDateField(s, "         Úhrada dne : "_kam, 3, 2, common::LongDatePicture(), 3, 25, 0, 0, 0x7FFFFFFF, paidOn);
    ui::AddRealField(s, "    Kurzové rozdíly : "_kam, 4, 2, "##,###,###.##", 4, 25, 0, -1e12, 1e12, 2, edited.KURZROZD);
    column = 2;
    row = 6;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 46, 8,
                     std::string(" Doplňující údaje faktury ["_kam) + NoBlanksOf(h.CISLOFA.view()) + "]"))
    return false;
  // The date was entered into the local variable and must be put back before h is assigned, or the
  // change would be lost.
  edited.DATUHRAD = paidOn;
  h = edited;
  RewriteReceivedInvoiceHeader(table, before, h);
  recfile::FlushRecordFile(table);
  return true;
}

// Each confirmed invoice is rewritten and flushed before the next dialog opens, so Esc on the
// third one keeps the changes of the first two.
void EditMarkedInvoicesPayment(recfile::TRecordFile* table) {
  TReceivedInvoiceHeader buffer{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", table, Bytes(buffer),
                                 [](recfile::TRecordFile* t, uint8_t* r) {
                                   return EditInvoicePayment(t, *reinterpret_cast<TReceivedInvoiceHeader*>(r));
                                 });
  recfile::ResetEngineStatus();
}

void ChangeMarkedInvoicesPeriod(recfile::TRecordFile* table) {
  if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0) {
    WarningHook(BoxedLineHook("Vyberte záznamy pro změnu období"_kam) +
                std::string("Záznamy vyberte klávesou Enter nebo +."_kam));
    return;
  }
  // A local copy serves as the proposal, so another choice here does not change the accounting
  // period of the settings.
  std::string period = common::PeriodSettings.ucetniObdobi;
  if (!ui::AskPeriodWithCheck(period, "Ve vybraných fakturách nastavit období"_kam)) return;
  gChosenPeriod = period;
  TReceivedInvoiceHeader buffer{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "Změna období"_kam, table, Bytes(buffer),
                                 [](recfile::TRecordFile* t, uint8_t* r) {
                                   return ChangeInvoicePeriodTo(t, *reinterpret_cast<TReceivedInvoiceHeader*>(r),
                                                                gChosenPeriod);
                                 });
  recfile::ResetEngineStatus();
}

void ShowInvoiceMicroSaldo(const TReceivedInvoiceHeader& h) {
  if (!common::InsMSaldoHook() || ledger::MicroSaldo().File == nullptr) return;
  // The callback holds its own copy and the refresh reads this one, so neither depends on h
  // staying unchanged while the list is open.
  const TReceivedInvoiceHeader invoice = h;
  ledger::BrowseInvoiceMicroSaldo(h.CISLOFA.view(), h.SUAUDODA.view(),
                                  [invoice](ledger::TMicroSaldoRecord& r) { PrepareMicroSaldoEntry(invoice, r); });
  RefreshReceivedInvoicePayment(invoice.CISLOFA.view(), invoice.SUAUDODA.view());
}

}  // namespace orb::invoices
