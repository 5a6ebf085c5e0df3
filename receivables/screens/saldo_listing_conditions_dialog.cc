/*
 * Lets the user edit the conditions of a saldokonto listing in a main dialog and an optional
 * sub-dialog of check boxes, and tells the caller whether to run the listing. The fields are bound
 * to the caller's conditions structure, and nothing here puts old values back when the user backs
 * out; the stored settings are written only after the choice to print. Both dialogs share one
 * global button hook and the last entry command, where 63 accepts and ends a dialog, so the hook
 * has to be kept and restored around each of them.
 */
#include "receivables/screens/saldo_listing_conditions_dialog.h"

#include <initializer_list>

#include "base/kamenicky.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "platform/console.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"

namespace orb::receivables {

namespace {

// Dialog commands beyond "Tisk" (1) and "Zpět" (3).
constexpr uint8_t kPrint = 1, kBack = 3, kSettings = 4, kMoreConditions = 5, kConditions = 6;

}  // namespace

namespace {

// On failure the message is made specific to accounts: "Chyba v zadání množiny" at its start
// becomes "Chyba v zadání množiny účtů", with the rest of the text kept behind it. A message that
// starts otherwise passes unchanged.
bool CheckAccountSetField(ui::TEntryField& field, uint8_t&, std::string& message) {
  if (codelists::CheckAccountSetText(field.text, message)) return true;
  const std::string_view plain = "Chyba v zadání množiny"_kam;
  if (message.compare(0, plain.size(), plain) == 0) message.insert(plain.size(), std::string(" účtů"_kam));
  return false;
}

// Builds a check that captures its two settings by value, so it stays valid after this function
// returns. With emptyAllowed a blank field passes at once; otherwise CheckSetText judges the blank
// text too. The check works on a copy, so the field keeps what the user typed.
ui::TFieldValidateProc NumberSetField(int digits, bool emptyAllowed) {
  return [digits, emptyAllowed](ui::TEntryField& field, uint8_t&, std::string& message) {
    if (emptyAllowed && common::TrimText(field.text).empty()) return true;
    std::string text = field.text;
    return codelists::CheckSetText(text, digits, message);
  };
}

struct TButton {
  std::string_view text;
  uint8_t command;
};
ui::TButtonBar Buttons(std::initializer_list<TButton> buttons) {
  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  for (const TButton& b : buttons) ui::AddButton(bar, count, b.text, b.command);
  return bar;
}

// A field of steps through values: Enter or space moves to the next.
void AddStepField(ui::TEntryScreen& s, std::string_view prompt, int row, int column, int valueColumn, uint8_t& value,
                  uint8_t count, std::string (*text)(uint8_t)) {
  ui::AddCustomField(
      s, prompt, row, column, std::string(24, 'X'), row, valueColumn, 0, 1,
      [count, text](void* var, int, int step, std::string& shown) {
        uint8_t& v = *static_cast<uint8_t*>(var);
        // Steps wrap at both ends: with count 5, a step forward from 4 gives 0 and a step back
        // from 0 gives (0 + 4) % 5 = 4. Adding count before the subtraction keeps the value from
        // going below zero. Step 0 only shows the text.
        if (step > 0) v = uint8_t((v + 1) % count);
        if (step < 0) v = uint8_t((v + count - 1) % count);
        shown = text(v);
      },
      &value);
}

// Takes three screen rows: the prompt, the input line below it and a blank one. The row is
// advanced for the next field, so hidden fields leave no gap.
void AddSetField(ui::TEntryScreen& s, std::string_view prompt, int& row, ui::TFieldValidateProc check,
                 std::string& value) {
  ui::AddStringField(s, prompt, row, 3, std::string(200, 'X'), row + 1, 3, 55, 0, std::move(check), value);
  row += 3;
}

// "Další podmínky": the check boxes toggle their switches at once; "Tisk"
// ends the conditions with the run.
bool EditExtraConditions(TSaldoListingConditions& c) {
  NormalizeDayLimitList(c);
  SetSaldoListingFieldPresence(c);
  auto setup = [&c](ui::TEntryScreen& s, void*, int& column, int& row) {
    column = 3;
    row = 2;
    const struct {
      bool shown;
      std::string_view prompt;
      bool* value;
    } boxes[] = {{c.showConditionsAtEnd, "Výpis podmínek na konec sestavy"_kam, &c.conditionsAtEnd},
                 {c.showBlankAfterTotal, "Volný řádek za součtem"_kam, &c.blankAfterTotal},
                 {c.showAmountColumns, "Výpis sloupců PŘEDPIS, ÚHRADA"_kam, &c.amountColumns},
                 {c.showBandOverview, "Výpis celkového přehledu podle splatnosti"_kam, &c.bandOverview},
                 {c.showTotalsByDays, "Součty za dny"_kam, &c.totalsByDays},
                 {c.showOlderFirst, "Starší mají přednost"_kam, &c.olderFirst},
                 {c.showAllMovements, "Výpis všech pohybů - historie"_kam, &c.allMovements},
                 {c.showInvoiceBookDetail, "Doplňující údaje z knihy faktur"_kam, &c.invoiceBookDetail},
                 {c.showBarChart, "Semigrafický rozbor"_kam, &c.barChart}};
    // Each box writes straight into the conditions through its pointer, so a toggled switch stays
    // toggled after "Zpět" as well.
    for (const auto& b : boxes)
      if (b.shown) ui::AddCheckBoxField(s, b.prompt, column, row, *b.value);
  };
  const ui::TButtonBar bar = Buttons({{"Tisk", kPrint}, {"Podmínky"_kam, kConditions}, {"Zpět"_kam, kBack}});
  // "Podmínky" ends this dialog and goes back to the conditions without
  // printing. RunDialog installs its own button hook before the set-up, so
  // the set-up stores this one.
  bool toConditions = false;
  auto setupWithButtons = [&](ui::TEntryScreen& s, void* data, int& column, int& row) {
    setup(s, data, column, row);
    // The hook refers to a local variable of this function and must not run after the return. The
    // caller therefore puts its own hook back straight after the call.
    ui::DialogState().DialogButtonHook = [&toConditions](ui::TEntryScreen&, uint8_t command, int&) {
      if (command != kConditions) return;
      toConditions = true;
      ui::LastEntryCommand() = 63;
    };
  };
  const bool print = ui::RunDialog(nullptr, setupWithButtons, bar, 53, c.extraRows, "Další podmínky"_kam);
  // "Podmínky" ends the dialog with 63 just as "Tisk" does, so toConditions is needed to tell the
  // two apart.
  return print && !toConditions && ui::LastEntryCommand() == 63;
}

void WriteConditionsHint() {
  ui::WriteHintLine("Výběr položek - změna mezerníkem"_kam, platform::ScreenRows(), ui::ColorSets().HintColors);
}

}  // namespace

bool EditSaldoListingConditions(TSaldoListingConditions& c, std::string_view title) {
  WriteConditionsHint();
  SetSaldoListingFieldPresence(c);
  ReadSaldoAccountSets(c);
  ReadSaldoListingSettings(c);
  // The form edits a TReal48, while the conditions hold a double; this local carries the value
  // through the dialog and is converted back after it.
  TReal48 threshold(c.remainingThreshold);
  auto setup = [&c, &threshold](ui::TEntryScreen& s, void*, int& column, int& row) {
    row = 1;
    if (c.showDayLimits) AddSetField(s, "Dny překročení splatnosti ..."_kam, row, NumberSetField(6, true), c.dayLimits);
    if (c.showAllowanceAccounts) {
      AddSetField(s, "Opravné položky (SuAu) ..."_kam, row, nullptr, c.allowanceAccounts);
      // The allowance accounts are for display only: the field just added, the last of the screen,
      // is protected, which is why it has no check.
      ui::SetFieldProtection(s, s.last->number, true);
    }
    if (c.showReceivableAccounts)
      AddSetField(s, "Pohledávky (SuAu) ..."_kam, row, CheckAccountSetField, c.receivableAccounts);
    if (c.showPayableAccounts) AddSetField(s, "Závazky (SuAu) ..."_kam, row, CheckAccountSetField, c.payableAccounts);
    if (c.showInvoiceNumbers) AddSetField(s, "Čísla faktur ..."_kam, row, NumberSetField(10, false), c.invoiceNumbers);
    if (c.showVariableSymbols)
      AddSetField(s, "Variabilní symbol ..."_kam, row, NumberSetField(10, false), c.variableSymbols);
    if (c.showDate) {
      const std::string_view prompt = c.listing == sllDevelopment ? "Ode dne : " : "Ke dni : ";
      // The date starts right behind its prompt: "Ode dne : " has 10 characters, so the input is
      // at column 13; "Ke dni : " has 9 and gives column 12.
      ui::AddDateField(s, prompt, row, 3, common::LongDatePicture(), row, 3 + int(prompt.size()), 0, 0, 0x7FFFFFFF,
                       c.listingDate);
      ++row;
    }
    if (c.showListingLayout) {
      AddStepField(s, "Výpis : "_kam, row, 3, 11, c.listingLayout, 2, SaldoListingLayoutText);
      ++row;
    }
    if (c.showBalanceSelection) {
      AddStepField(s, "Výběr : "_kam, row, 3, 11, c.balanceSelection, 5, SaldoBalanceSelectionText);
      ++row;
    }
    if (c.showAmountThreshold) {
      const std::string_view prompt = "Hodnota \"zbývá k úhradě\" je větší jak : "_kam;
      ui::AddRealField(s, prompt, row, 3, "###,###,###.##", row, 3 + int(prompt.size()), 0, -1e12, 1e12, 2, threshold);
      ++row;
    }
    column = 3;
    // The day limits may be rewritten by the normalising, so the screen is redrawn to show the
    // list that will be used.
    ui::SetPostEditProc(s, [&c](ui::TEntryScreen& sc) {
      NormalizeDayLimitList(c);
      ui::DrawEntryScreen(sc);
    });
  };
  const ui::TButtonBar bar = Buttons(
      {{"Tisk", kPrint}, {"Další podmínky"_kam, kMoreConditions}, {"Nastavení"_kam, kSettings}, {"Zpět"_kam, kBack}});
  bool printFromExtra = false;
  const ui::TDialogButtonProc kept = ui::DialogState().DialogButtonHook;
  // RunDialog installs its own button hook; this one is set by the setup.
  auto setupWithButtons = [&](ui::TEntryScreen& s, void* data, int& column, int& row) {
    setup(s, data, column, row);
    // The dialog has just written its empty status line over the bottom row.
    WriteConditionsHint();
    ui::DialogState().DialogButtonHook = [&c, &printFromExtra](ui::TEntryScreen& sc, uint8_t command, int&) {
      if (command == kSettings) {
        RestoreDefaultConditions(c);
        ui::DrawEntryScreen(sc);
      } else if (command == kMoreConditions) {
        // The sub-dialog replaces the global hook. Without putting this one back, the next button
        // pressed in the main dialog would reach the hook of the closed sub-dialog.
        const ui::TDialogButtonProc mine = ui::DialogState().DialogButtonHook;
        printFromExtra = EditExtraConditions(c);
        ui::DialogState().DialogButtonHook = mine;
        ui::DrawEntryScreen(sc);
        // The sub-dialog ends on 63 also for "Podmínky"; only its "Tisk"
        // may end the conditions with the run.
        ui::LastEntryCommand() = printFromExtra ? 63 : 0;
      }
    };
  };
  const bool print = ui::RunDialog(nullptr, setupWithButtons, bar, 60, c.mainRows, title);
  // The hook set by the setup refers to locals of this function, so the previous one has to be
  // back before the return.
  ui::DialogState().DialogButtonHook = kept;
  c.remainingThreshold = double(threshold);
  NormalizeDayLimitList(c);
  if (!print) return false;
  // Reached only when printing was chosen: the line layout is set from the final conditions, and
  // they become the stored settings.
  SetSaldoListingLineLayout(c);
  WriteSaldoListingSettings(c);
  return true;
}

}  // namespace orb::receivables
