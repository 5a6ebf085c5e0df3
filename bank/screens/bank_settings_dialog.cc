/*
 * Edits the bank's operating settings in one modal dialog. The fields work on a local copy of the
 * current settings, so a cancelled dialog leaves the stored ones as they were. After the dialog
 * the accounts and the tolerance are converted back to the form the settings keep, and a confirmed
 * copy is stored.
 */
#include "bank/screens/bank_settings_dialog.h"

#include "bank/core/bank_settings.h"
#include "base/kamenicky.h"
#include "base/real48.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"

namespace orb::bank {

bool BankOperationSettingsDialog() {
  TBankSettingsWork w = CurrentBankSettings();
  // Blank accounts show as "0" while editing.
  for (std::string* a : {&w.ImportSuAu, &w.ImportSuAuX})
    if (common::IsBlankOrZero(*a)) *a = "0";
  // The real-number field edits a TReal48, so the tolerance is held in one during the dialog and
  // turned back into a double afterwards.
  TReal48 tolerance(w.ToleranceUhradBanka);
  // The dialog's own key hints take the hint line and give it back as it
  // was; its note goes on the last row, which the caller writes anew.
  ui::ClearHintLine();
  ui::WriteMessageLine("Výběr položek - změna mezerníkem"_kam);
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, "SuAu pro <KREDIT>", 3, 15, "999999", 3, 7, 6, 0, codelists::ValidateAccountCode,
                       w.ImportSuAu);
    ui::AddStringField(s, "SuAu pro <DEBET>", 4, 15, "999999", 4, 7, 6, 0, codelists::ValidateAccountCode,
                       w.ImportSuAuX);
    ui::AddStringField(s, "Faktura", 5, 15, std::string(10, '9'), 5, 3, 10, 0, nullptr, w.ImportFakt);
    // The label is empty because afterDraw writes the long caption beside the field on the same
    // row 8. Values run from 0 to 9.99 with two decimals.
    ui::AddRealField(s, "", 8, 2, "9.99", 8, 2, 0, 0, 9.99, 2, tolerance);
    column = 2;
    row = 10;
    ui::AddCheckBoxField(s, "Po načtení nabídnout náhled na zásobník dat"_kam, column, row, w.ImportNahled);
    ui::AddCheckBoxField(s, "Záloha zásobníku pohybů"_kam, column, row, w.ImportZaloha);
    ui::AddCheckBoxField(s, "Vyřazovat (filtrovat) neplatné účty"_kam, column, row, w.ImportFiltr);
    ui::AddCheckBoxField(s, "Datum úhrady brát z hlavičky dokladu"_kam, column, row, w.ImportDatumHlava);
    ui::AddCheckBoxField(s, "Při úhradě převzít z faktury hodnotu cizí měny"_kam, column, row,
                         w.ForeignValueFromInvoice);
    // Draws what the fields don't carry: the frame, the brackets and the tolerance caption. The
    // brackets depend on the field positions: an account starts at column 7 and is 6 wide, so they
    // stand at 6 and 13; "Faktura" starts at 3 and is 10 wide, so they stand at 2 and 13. Moving a
    // field means moving its brackets too.
    s.afterDraw = [](ui::TEntryScreen& sc) {
      const ui::TDialogColors& c = ui::ColorSets().DialogColors;
      ui::DrawFrame(sc.windowLeft + 2, sc.windowTop + 2, sc.windowLeft + 40, sc.windowTop + 6, ui::kSingleFrame, c[0],
                    c[0], " Zaúčtování neznámých pohybů "_kam);
      ui::WriteInWindow(6, 3, "[", c[0]);
      ui::WriteInWindow(13, 3, "]", c[0]);
      ui::WriteInWindow(6, 4, "[", c[0]);
      ui::WriteInWindow(13, 4, "]", c[0]);
      ui::WriteInWindow(2, 5, "[", c[0]);
      ui::WriteInWindow(13, 5, "]", c[0]);
      ui::WriteInWindow(7, 8, "Hodnota tolerance rozdílu pro automatické párování plateb faktur"_kam, c[0]);
    };
  };
  const bool confirmed = ui::RunDialog(nullptr, setup, bar, 75, 18, "Banka - nastavení provozu"_kam);
  // Runs before the check for cancel, which does no harm as w is local.
  w.ImportSuAu = BankSettingsAccount(w.ImportSuAu);
  w.ImportSuAuX = BankSettingsAccount(w.ImportSuAuX);
  w.ToleranceUhradBanka = double(tolerance);
  if (!confirmed) return false;
  SetForeignValueFromInvoice(w.ForeignValueFromInvoice);
  StoreBankSettings(w);
  return true;
}

}  // namespace orb::bank
