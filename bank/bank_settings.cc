/*
 * Holds the bank module's operating settings and the dialog that edits them. CurrentBankSettings
 * gathers them into a TBankSettingsWork, the dialog changes that copy, and StoreBankSettings
 * writes a confirmed copy to the global register and to the settings in memory. Both places must
 * be updated together, since the settings are read back from memory and not from the register. The
 * option about the foreign value of an invoice takes its own way and lives only in a variable
 * here.
 */
#include "bank/bank_settings.h"

#include "base/kamenicky.h"
#include "base/stand_ins.h"
#include "codelists/chart_of_accounts.h"
#include "codelists/global_register.h"
#include "codelists/normalisers.h"
#include "recfile/record_file.h"
#include "records/shell/global_settings.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"

namespace orb::bank {

namespace {

// Serves both as the section in the global register and as the first part of the keys in memory,
// so the two stay aligned.
constexpr std::string_view kSection = "Banka";

std::string Flag(bool on) { return on ? "1" : "0"; }

// Puts the written text into the value map as well, under a key such as "Banka/ImportFiltr", so
// the map does not keep the old text after a save.
void Remember(std::string_view key, const std::string& value) {
  shell::GlobalSettings().Values[std::string(kSection) + "/" + std::string(key)] = value;
}

}  // namespace

// Hands out a reference to one variable for the whole program: callers read the option and set it
// through the same call.
bool& ForeignValueFromInvoice() {
  static bool on = false;
  return on;
}

// The dialog shows a blank account as "0"; this turns it back into six blanks, so "0" is not
// stored as an account. Anything else gets the normal account form.
std::string BankSettingsAccount(std::string_view account) {
  return common::IsBlankOrZero(account) ? std::string(6, ' ') : codelists::NormalizeAccount(account);
}

// The accounts, the invoice number and the tolerance come from typed members, the four import
// switches by name through GlobalSwitch, and the last option from the variable above.
TBankSettingsWork CurrentBankSettings() {
  const shell::TGlobalSettings& g = shell::GlobalSettings();
  TBankSettingsWork w;
  w.ImportSuAu = g.ImportSuAu;
  w.ImportSuAuX = g.ImportSuAuX;
  w.ImportFakt = g.ImportFakt;
  w.ToleranceUhradBanka = g.ToleranceUhradBanka;
  w.ImportNahled = shell::GlobalSwitch(kSection, "ImportNahled");
  w.ImportZaloha = shell::GlobalSwitch(kSection, "ImportZaloha");
  w.ImportFiltr = shell::GlobalSwitch(kSection, "ImportFiltr");
  w.ImportDatumHlava = shell::GlobalSwitch(kSection, "ImportDatumHlava");
  w.ForeignValueFromInvoice = ForeignValueFromInvoice();
  return w;
}

void StoreBankSettings(const TBankSettingsWork& w) {
  // Has to be noted before the open below, which would hide whether the register was in use
  // already. Only a register opened here is closed at the end.
  const bool wasOpen = codelists::GlobalRegister().File != nullptr &&
                       !recfile::IsRecordFileClosed(codelists::GlobalRegister().File);
  codelists::OpenGlobalRegister();
  recfile::PRecordFile& file = codelists::GlobalRegister().File;
  // The register holds text, so the tolerance is written with two decimals, the same precision as
  // its entry field.
  const std::string tolerance = common::TrimText(common::RealToDecimalText(w.ToleranceUhradBanka, 0, 2));
  const std::pair<std::string_view, std::string> values[] = {
      {"ImportSuAu", w.ImportSuAu},
      {"ImportSuAuX", w.ImportSuAuX},
      {"ImportFakt", w.ImportFakt},
      {"ImportFiltr", Flag(w.ImportFiltr)},
      {"ImportZaloha", Flag(w.ImportZaloha)},
      {"ImportNahled", Flag(w.ImportNahled)},
      {"ImportDatumHlava", Flag(w.ImportDatumHlava)},
      {"ToleranceUhradBanka", tolerance},
  };
  // Each value goes to the register and to the map in one step. ForeignValueFromInvoice is not in
  // the list and is not saved.
  for (const auto& [key, value] : values) {
    codelists::WriteGlobalRegisterValue(file, kSection, key, value);
    Remember(key, value);
  }
  if (!wasOpen) codelists::CloseGlobalRegister();
  shell::TGlobalSettings& g = shell::GlobalSettings();
  g.ImportSuAu = w.ImportSuAu;
  g.ImportSuAuX = w.ImportSuAuX;
  // The typed member holds an invoice number in the width of 10, or an empty string when only
  // blanks were entered. The register and the map get the text as it was typed.
  g.ImportFakt = common::TrimText(w.ImportFakt).empty() ? std::string() : common::RightAlignNumber(w.ImportFakt, 10);
  g.ToleranceUhradBanka = w.ToleranceUhradBanka;
}

// Edits a local copy and stores it only on OK; a cancel changes neither the register nor the
// settings in memory.
bool BankOperationSettingsDialog() {
  TBankSettingsWork w = CurrentBankSettings();
  // Blank accounts show as "0" while editing.
  for (std::string* a : {&w.ImportSuAu, &w.ImportSuAuX})
    if (common::IsBlankOrZero(*a)) *a = "0";
  // The real field edits a TReal48, so the tolerance is kept in this variable during the dialog
  // and copied back into w afterwards.
  TReal48 tolerance(w.ToleranceUhradBanka);
  ui::ShowKeyHints("");
  ui::ShowKeyHints("Výběr položek - změna mezerníkem"_kam);
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  // Captures by reference, which works because RunDialog uses the fields while w and tolerance are
  // still in scope.
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, "SuAu pro <KREDIT>", 3, 15, "999999", 3, 7, 6, 0, codelists::ValidateAccountCode,
                       w.ImportSuAu);
    ui::AddStringField(s, "SuAu pro <DEBET>", 4, 15, "999999", 4, 7, 6, 0, codelists::ValidateAccountCode,
                       w.ImportSuAuX);
    ui::AddStringField(s, "Faktura", 5, 15, std::string(10, '9'), 5, 3, 10, 0, nullptr, w.ImportFakt);
    // The limit 9.99 is the largest value the mask can show; a wider tolerance needs both changed.
    ui::AddRealField(s, "", 8, 2, "9.99", 8, 2, 0, 0, 9.99, 2, tolerance);
    // The check boxes are placed from column 2, row 10, all through the same two variables, which
    // setup also hands back to the dialog.
    column = 2;
    row = 10;
    ui::AddCheckBoxField(s, "Po načtení nabídnout náhled na zásobník dat"_kam, column, row, w.ImportNahled);
    ui::AddCheckBoxField(s, "Záloha zásobníku pohybů"_kam, column, row, w.ImportZaloha);
    ui::AddCheckBoxField(s, "Vyřazovat (filtrovat) neplatné účty"_kam, column, row, w.ImportFiltr);
    ui::AddCheckBoxField(s, "Datum úhrady brát z hlavičky dokladu"_kam, column, row, w.ImportDatumHlava);
    ui::AddCheckBoxField(s, "Při úhradě převzít z faktury hodnotu cizí měny"_kam, column, row,
                         w.ForeignValueFromInvoice);
    s.afterDraw = [](ui::TEntryScreen& sc) {
      const ui::TDialogColors& c = ui::ColorSets().DialogColors;
      ui::DrawFrame(sc.windowLeft + 2, sc.windowTop + 2, sc.windowLeft + 40, sc.windowTop + 6, ui::kSingleFrame, c[0],
                    c[0], " Zaúčtování neznámých pohybů "_kam);
      // The brackets enclose the entry fields: an account starts at column 7 and is 6 long, so it
      // fills 7 to 12 between 6 and 13. The invoice number starts at 3 and is 10 long, hence 2 and
      // 13. A field that is moved or widened needs its brackets moved too.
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
  // Done before the answer is looked at, which is harmless on a cancel because only the local copy
  // changes.
  w.ImportSuAu = BankSettingsAccount(w.ImportSuAu);
  w.ImportSuAuX = BankSettingsAccount(w.ImportSuAuX);
  w.ToleranceUhradBanka = double(tolerance);
  if (!confirmed) return false;
  // Set here because StoreBankSettings does not handle this option.
  ForeignValueFromInvoice() = w.ForeignValueFromInvoice;
  StoreBankSettings(w);
  return true;
}

// The station's option "Při úhradě převzít z faktury hodnotu cizí měny" is kept in memory for the
// run, off at start: the installation record has no place for it yet.
const TStandInNote kForeignValueFromInvoiceStandIn{TStandIn{"ForeignValueFromInvoice()", "shell"}};

}  // namespace orb::bank
