/*
 * Asks for the range of periods, entry dates and invoice numbers of the book and hands them to the
 * writer of the report. The dialog is skipped for marked invoices, and an empty invoice file ends
 * the command with a message.
 */
#include "invoices/screens/received_book_screen.h"

#include <string>

#include "base/kamenicky.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "recfile/error_report.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/period_checks.h"

namespace orb::invoices {

bool BookConditionsDialog(TBookConditions& c, bool& twoLines) {
  const std::string period = common::PeriodSettings.ucetniObdobi;
  // A working date of 0 or less counts as not set; today is then offered for both ends of the
  // range.
  const int32_t today = common::WorkingDate() > 0 ? common::WorkingDate() : common::TodayDate();
  struct {
    std::string periodFrom, periodTo, from, to;
    int32_t dateFrom, dateTo;
    bool two;
  } v{period, period, "1", "9999999999", today, today, twoLines};
  auto setup = [&v](ui::TEntryScreen& s, void*, int& column, int& row) {
    const std::string date = common::LongDatePicture();
    ui::AddStringField(s, "Účetní období  :"_kam, 1, 3, "99-99", 1, 20, 5, 0, ui::ValidatePeriod, v.periodFrom);
    ui::AddStringField(s, "až"_kam, 1, 32, "99-99", 1, 35, 5, 0, ui::ValidatePeriod, v.periodTo);
    ui::AddDateField(s, "Datum pořízení :"_kam, 2, 3, date, 2, 20, 0, 0, 0x7FFFFFFF, v.dateFrom);
    ui::AddDateField(s, "až"_kam, 2, 32, date, 2, 35, 0, 0, 0x7FFFFFFF, v.dateTo);
    ui::AddStringField(s, "Číslo faktury  :"_kam, 3, 3, "9999999999", 3, 20, 10, 0, nullptr, v.from);
    ui::AddStringField(s, "až"_kam, 3, 32, "9999999999", 3, 35, 10, 0, nullptr, v.to);
    // Both numbers stand in their right-aligned form after every field.
    ui::KeepNumberRangeRightAligned(s, 4, v.from, v.to, 10);
    column = 3;
    row = 5;
    ui::AddCheckBoxField(s, "Faktura na dva řádky výpisu knihy"_kam, column, row, v.two);
  };
  ui::TButtonBar bar;
  ui::ButtonsPrintConditionsBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 50, 8, "Kniha faktur")) return false;
  // The caller's values change only from here on, after the confirmation. "1" becomes nine spaces
  // and "1", the same form as the default of NumberFrom.
  c.NumberFrom = common::RightAlignNumber(v.from, 10);
  c.NumberTo = common::RightAlignNumber(v.to, 10);
  // A period left blank falls back to the current one, so it does not open the range.
  c.PeriodFrom = common::TrimText(v.periodFrom).empty() ? period : v.periodFrom;
  c.PeriodTo = common::TrimText(v.periodTo).empty() ? period : v.periodTo;
  c.DateFrom = v.dateFrom;
  c.DateTo = v.dateTo;
  twoLines = v.two;
  return true;
}

void PrintReceivedInvoiceBook(bool selected) {
  recfile::TRecordFile* file = ReceivedInvoiceFiles().Header;
  if (file == nullptr) return;
  if (!recfile::HasRecords(file)) {
    recfile::ShowNoRecordFound(file->Description);
    return;
  }
  shell::TInstallationRecord& ir = shell::InstallationRecord();
  TBookConditions c;
  bool twoLines = ir.DvaRadkyKnihyDF != 0;
  // For marked invoices the conditions keep their defaults and the stored switch decides between
  // one and two lines.
  if (!selected) {
    if (!BookConditionsDialog(c, twoLines)) return;
    // The switch is kept only when the user prints.
    ir.DvaRadkyKnihyDF = twoLines ? 1 : 0;
  }
  WriteReceivedInvoiceBook(selected, c, twoLines);
}

}  // namespace orb::invoices
