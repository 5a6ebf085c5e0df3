/*
 * Registers the service commands of the trade documents with the dispatcher and runs the printing
 * of the issued invoice book. The print takes its two-line default from the installation record,
 * lets the dialog change it together with the bounds, stores the choice back and hands everything
 * to the book writer. The file repair borrows the shared module code while it works and gives it
 * back at the end.
 */
#include "trade/screens/trade_service_commands.h"

#include <string>

#include "base/kamenicky.h"
#include "codelists/core/payment_forms.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "invoices/core/document_dates.h"
#include "records/shell/install_record.h"
#include "shell/main/dispatcher.h"
#include "trade/core/document_file_check.h"
#include "trade/core/document_files.h"
#include "trade/books/invoice_year_check.h"
#include "trade/core/record_helpers.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/period_checks.h"

namespace orb::trade {

namespace {

// Only the exact argument "1" means unattended; an empty or longer argument runs the command with
// the user present.
bool Unattended(const shell::TCommandCall& c) { return c.args == "1"; }

}  // namespace

// The dialog edits a local copy, and the caller's bounds and switch are written only after it is
// confirmed, so backing out leaves both as they were.
bool InvoiceBookDialog(TInvoiceBookBounds& b, bool& twoLines) {
  const std::string period = common::PeriodSettings.ucetniObdobi;
  // A working date of zero or below counts as not set, and today's date then fills both ends of
  // the date range.
  const int32_t today = common::WorkingDate() > 0 ? common::WorkingDate() : common::TodayDate();
  struct {
    std::string periodFrom, periodTo, from, to;
    int32_t dateFrom, dateTo;
    bool two;
  } v{period, period, "         1", "9999999999", today, today, twoLines};
  auto setup = [&v](ui::TEntryScreen& s, void*, int& column, int& row) {
    const std::string date = common::LongDatePicture();
    ui::AddStringField(s, "Účetní období  :"_kam, 2, 2, "99-99", 2, 19, 5, 0, ui::ValidatePeriodOrBlank, v.periodFrom);
    ui::AddStringField(s, "až"_kam, 2, 30, "99-99", 2, 33, 5, 0, ui::ValidatePeriodOrBlank, v.periodTo);
    ui::AddDateField(s, "Datum pořízení :"_kam, 3, 2, date, 3, 19, 0, 0, 0x7FFFFFFF, v.dateFrom);
    ui::AddDateField(s, "až"_kam, 3, 30, date, 3, 33, 0, 0, 0x7FFFFFFF, v.dateTo);
    ui::AddStringField(s, "Číslo faktury  :"_kam, 4, 2, "9999999999", 4, 19, 10, 0, nullptr, v.from);
    ui::AddStringField(s, "až"_kam, 4, 30, "9999999999", 4, 33, 10, 0, nullptr, v.to);
    // Both numbers stand in their right-aligned form after every field.
    ui::KeepNumberRangeRightAligned(s, 4, v.from, v.to, 10);
    column = 2;
    row = 6;
    ui::AddCheckBoxField(s, "Faktura na dva řádky výpisu knihy"_kam, column, row, v.two);
  };
  ui::TButtonBar bar;
  ui::ButtonsPrintConditionsBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 50, 9, "Kniha faktur")) return false;
  // A number typed with leading zeros or without the leading blanks bounds
  // as its right-aligned form.
  b.NumberFrom = common::RightAlignNumber(v.from, 10);
  b.NumberTo = common::RightAlignNumber(v.to, 10);
  // A blank end takes the period that was current when the dialog opened, so clearing a field does
  // not leave the range open on that side.
  b.PeriodFrom = common::TrimText(v.periodFrom).empty() ? period : v.periodFrom;
  b.PeriodTo = common::TrimText(v.periodTo).empty() ? period : v.periodTo;
  b.DateFrom = v.dateFrom;
  b.DateTo = v.dateTo;
  twoLines = v.two;
  return true;
}

// With markedOnly the dialog is skipped, the bounds go on with their default values and the
// two-line setting comes straight from the installation record.
void IssuedInvoiceBookPrint(bool markedOnly) {
  recfile::TRecordFile* file = CurrentTradeFiles().Header;
  // The null test must stand first, as the check for an empty file is given the pointer.
  if (file == nullptr || codelists::ReportEmptyFile(file)) return;
  shell::TInstallationRecord& ir = shell::InstallationRecord();
  bool twoLines = ir.DvaRadkyKnihyOF != 0;
  TInvoiceBookBounds b;
  if (!markedOnly) {
    if (!InvoiceBookDialog(b, twoLines)) return;
    // The choice goes into the shared installation record, so the next dialog starts from it;
    // backing out returns earlier and changes nothing.
    ir.DvaRadkyKnihyOF = twoLines ? 1 : 0;
  }
  WriteIssuedInvoiceBook(file, markedOnly, b, ir.VypisPodleFaktury != 0, twoLines);
}

// An unlisted command gives back the current code, so the caller can assign the result without a
// test.
uint8_t RepairModuleCode(uint16_t command, uint8_t current) {
  switch (command) {
    case 463: return 0;   // issued invoices
    case 464: return 3;   // their archive
    case 465: return 15;  // received orders
    case 466: return 19;  // issued orders
    case 467: return 11;  // delivery notes
    case 468: return 23;  // cash sales
    default: return current;
  }
}

void InitTradeServiceCommands() {
  const auto receivedCheck = [](const shell::TCommandCall& c) { CheckReceivedInvoiceFiles(Unattended(c)); };
  shell::RegisterModuleEntry("IssuedInvoiceFileCheck", receivedCheck);
  shell::RegisterModuleEntry("ReceivedInvoiceFileCheck", receivedCheck);
  // The kind of the pair gives the files their descriptions; the module
  // code is put back afterwards.
  shell::RegisterModuleEntry("TradeDocumentFileRepair", [](const shell::TCommandCall& c) {
    uint8_t& module = CurrentTradeModuleCode();
    // A copy is needed because module refers to the shared code itself. For command 465 the shared
    // code is 15 during the check and returns to this value afterwards.
    const uint8_t kept = module;
    module = RepairModuleCode(c.command, kept);
    TTradeDocumentFilePair& pair = CurrentTradeFiles();
    invoices::GetDocumentKindTitle(pair.Header, int(CurrentDocumentKind()), pair.Lines);
    CheckTradeDocumentFiles(Unattended(c));
    module = kept;
  });
  shell::RegisterModuleEntry("CheckIssuedInvoiceYear", [](const shell::TCommandCall&) { CheckIssuedInvoicesOfYear(); });
  shell::RegisterModuleEntry("CheckDeliveryNoteYear", [](const shell::TCommandCall&) { CheckDeliveryNotesOfYear(); });
  shell::RegisterModuleEntry("IssuedInvoiceBookPrint",
                             [](const shell::TCommandCall&) { IssuedInvoiceBookPrint(false); });
}

}  // namespace orb::trade
