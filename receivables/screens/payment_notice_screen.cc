#include "receivables/screens/payment_notice_screen.h"

#include <algorithm>
#include <string>

#include "base/kamenicky.h"
#include "base/real48.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"

namespace orb::receivables {

bool EditPaymentNoticeConditions() {
  TPaymentNoticeConditions c = PaymentNoticeConditions();
  if (c.DateFrom == 0 && c.DateTo == 0) {
    int16_t day = 0, month = 0, year = 0;
    common::DateToDMY(common::WorkingDate(), day, month, year);
    c.DateFrom = common::DMYToDate(1, 1, year);
    c.DateTo = common::WorkingDate();
  }
  int32_t from = c.DateFrom, to = c.DateTo;
  // A new record's limit (999999999.99) is wider than the field: shown and
  // taken as the field's largest value, so that what the dialog shows is
  // what the notice uses.
  constexpr double kLargestLimit = 99999999;
  TReal48 limit = TReal48::FromDouble(std::min(c.Limit, kLargestLimit));
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    const std::string date = common::ShortDatePicture();
    ui::AddDateField(s, std::string(" Datum úhrady od : "_kam), 1, 2, date, 1, 21, 0, 0, 0x7FFFFFFF, from);
    ui::AddDateField(s, " do : ", 1, 31, date, 1, 37, 0, 0, 0x7FFFFFFF, to);
    ui::AddRealField(s, std::string(" Celková úhrada přesáhne částku : "_kam), 2, 2, "99999999", 2, 36, 0, 0,
                     kLargestLimit, 0, limit);
    // The buttons below the fields.
    column = 3;
    row = 4;
  };
  ui::TButtonBar bar;
  ui::ButtonsPrintConditionsBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 50, 7, std::string("Oznámení"_kam))) return false;
  c.DateFrom = from;
  c.DateTo = to;
  c.Limit = limit.ToDouble();
  // Into the installation record in memory; it is written with the other
  // settings (at the latest when the program ends).
  StorePaymentNoticeConditions(c);
  return true;
}

void PrintPaymentReportingDuty() {
  if (EditPaymentNoticeConditions()) WritePaymentNotice();
}

}  // namespace orb::receivables
