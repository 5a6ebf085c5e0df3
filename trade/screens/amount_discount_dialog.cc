/*
 * Binds a local copy of the ten discount rows to entry fields and copies it back after
 * confirmation. The registered command passes the installation record's own table, so a confirmed
 * edit changes that record in memory at once.
 */
#include "trade/screens/amount_discount_dialog.h"

#include <array>
#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "shell/main/dispatcher.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"

namespace orb::trade {

bool AmountDiscountDialog(shell::TAmountDiscountRow (&table)[10]) {
  shell::TAmountDiscountRow rows[10];
  for (int i = 0; i < 10; ++i) rows[i] = table[i];
  // The fields work on these strings and on the copied rows, so both are declared outside the
  // setup lambda and outlive the dialog run.
  std::array<std::string, 10> labels;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    for (int i = 0; i < 10; ++i) {
      const int line = i + 3;
      labels[size_t(i)] = std::string(i + 1 < 10 ? " 0" : " ") + std::to_string(i + 1) + " ";
      ui::AddStringField(s, "", line, 4, "XXXX", line, 4, 4, 0, nullptr, labels[size_t(i)]);
      // Each row adds three fields in the order label, amount, discount, so 3 * i is the label:
      // row i = 2 has field 6. Another field per row would shift this index.
      ui::SetFieldProtection(s, 3 * i, true);
      ui::AddRealField(s, i == 0 ? std::string_view(" Od částky "_kam) : std::string_view(), i == 0 ? 2 : line, 12,
                       "###,###,###.##", line, 12, 0, -1e11, 1e11, 2, rows[i].FromAmount);
      ui::AddRealField(s, i == 0 ? std::string_view(" Sleva "_kam) : std::string_view(), i == 0 ? 2 : line, 31,
                       "##.##%", line, 31, 0, -99, 99, 2, rows[i].Discount);
    }
    ui::SetPreEditProc(s, [](ui::TEntryScreen& screen) {
      if (screen.current != nullptr) MessageLineHook("Hodnota určující slevu"_kam);
    });
    column = 4;
    row = 14;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 42, 17, "Sleva podle částky"_kam)) return false;
  for (int i = 0; i < 10; ++i) table[i] = rows[i];
  return true;
}

void InstallAmountDiscountDialog() {
  shell::RegisterModuleEntry("DiscountByAmountTable", [](const shell::TCommandCall&) {
    AmountDiscountDialog(shell::InstallationRecord().AmountDiscountTable);
  });
}

}  // namespace orb::trade
