/*
 * Asks for the account, date range and document number range of the cash book in one modal dialog.
 * The fields are bound to the caller's conditions themselves, while the account's name is a local
 * text shown beside the code and refreshed after editing.
 */
#include "bank/screens/cash_book_screen.h"

#include "base/kamenicky.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "common/date_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"

namespace orb::bank {

bool EditCashBookConditions(TCashBookConditions& c) {
  // Captured by reference by the dialog's callbacks, so it has to live until RunDialog returns.
  // Filling it here shows the name of an account already set.
  std::string name = codelists::GetAccountName(c.account);
  ui::TButtonBar buttons{};
  ui::ButtonsPrintConditionsBack(buttons);
  return ui::RunDialog(
      &c,
      [&name](ui::TEntryScreen& s, void* data, int&, int& row) {
        auto& d = *static_cast<TCashBookConditions*>(data);
        ui::AddStringField(s, "Účet pokladny  :"_kam, 2, 3, "999999", 2, 20, 6, 0, codelists::ValidateAccountCode,
                           d.account);
        // The account's name, shown only, follows the account typed.
        ui::AddStringField(s, "", 2, 28, std::string(25, 'X'), 2, 28, 25, 0, nullptr, name);
        // Index 1 is the name field, the second one added, counting from 0. RedrawField below uses
        // the same index, so a field inserted before it changes both.
        ui::SetFieldProtection(s, 1, true);
        ui::SetPostEditProc(s, [&name, &d](ui::TEntryScreen& sc) {
          name = codelists::GetAccountName(d.account);
          ui::RedrawField(sc, 1);
        });
        ui::AddDateField(s, "Datum pořízení :"_kam, 3, 3, common::LongDatePicture(), 3, 20, 0, 0, 0, d.from);
        ui::AddDateField(s, "až"_kam, 3, 32, common::LongDatePicture(), 3, 35, 0, 0, 0, d.to);
        ui::AddStringField(s, "Číslo dokladu  :"_kam, 4, 3, "999999", 4, 20, 6, 0, nullptr, d.numberFrom);
        ui::AddStringField(s, "až"_kam, 4, 32, "999999", 4, 35, 6, 0, nullptr, d.numberTo);
        row = 5;  // the buttons below the document numbers
      },
      buttons, 60, 8, "Pokladní deník"_kam);
}

}  // namespace orb::bank
