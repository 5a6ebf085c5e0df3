// The dialogs of the tax records: the conditions of a run and the sums over
// chosen account sets with their spreadsheet cells.
#include "ledger/screens/tax_records_commands.h"

#include <array>
#include <string>
#include <string_view>

#include "base/kamenicky.h"
#include "ledger/core/tax_records.h"
#include "records/shell/install_record.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"

namespace orb::ledger {

namespace {

// Returns a reference, so assignments through it change the shared record at once.
shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

// Codes of the three buttons of the conditions dialog. The button hook acts on kSums and ignores
// the other two.
constexpr uint8_t kRun = 1, kBack = 3, kSums = 100;

std::string Cut(std::string_view text, size_t width) { return std::string(text.substr(0, width)); }

// The field check of a cell in the dialog.
bool ValidateCellField(ui::TEntryField& field, uint8_t& code, std::string& message) {
  // Checks an upper-cased copy, so "c12" is accepted while the field keeps what was typed;
  // EditAccountSetSums converts it to "C12" on confirmation.
  const std::string text = common::TrimText(field.text);
  if (IsValidCellName(common::KamUpCaseText(text))) {
    code = 10;
    message.clear();
    return true;
  }
  code = 4;
  message = std::string("Buňka se zadává písmeny A..Z a číslem řádku (např. C12)."_kam);
  return false;
}

// The date and year cells may also stay empty.
bool ValidateOptionalCellField(ui::TEntryField& field, uint8_t& code, std::string& message) {
  // Blank or zero text passes here before the cell check, which would reject it; anything else
  // must be a proper cell name.
  if (common::IsBlankOrZero(common::TrimText(field.text))) {
    code = 10;
    message.clear();
    return true;
  }
  return ValidateCellField(field, code, message);
}

}  // namespace

// Works on copies of the twelve sums and the export settings, so going back leaves the work state
// as it was. Confirming changes memory alone; writing to the settings file is left to
// EditTaxJournalConditions, which calls this from its button hook. The work state must be
// allocated beforehand, as the commands do.
bool EditAccountSetSums() {
  TTaxJournalWork& w = TaxWork();
  std::array<TAccountSetSum, 12> sums = w.sums;
  std::array<bool, 12> selected{};
  for (size_t i = 0; i < 12; ++i) selected[i] = sums[i].selected;
  bool exportSums = w.exportSums, runVisibly = w.runVisibly;
  std::string workbook = w.workbookSetting, dateCell = w.dateCell, yearCell = w.yearCell;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    for (int i = 0; i < 12; ++i) {
      TAccountSetSum& r = sums[size_t(i)];
      const int line = 2 + i;
      const bool first = i == 0;
      // The check box call moves the position it is given, so it gets throwaway copies and line
      // stays valid for the other fields of the row.
      int c = 2, rr = line;
      ui::AddCheckBoxField(s, "", c, rr, selected[size_t(i)]);
      ui::AddStringField(s, first ? "EXP XLS-" : "", 1, 6, "A99", line, 6, 3, 0, ValidateCellField, r.cellSet);
      // The picture allows 30 characters in a field 20 columns wide; the cut to 30 after the
      // dialog matches the picture, not the visible width.
      ui::AddStringField(s, first ? "Množina účtů"_kam : "", 1, 10, std::string(30, '1'), line, 10, 20, 0, nullptr,
                         r.accounts);
      ui::AddStringField(s, first ? "XLS-" : "", 1, 31, "A99", line, 31, 3, 0, ValidateCellField, r.cellDescription);
      ui::AddStringField(s, first ? "Popis" : "", 1, 35, std::string(35, 'X'), line, 35, 35, 0, nullptr, r.description);
      ui::AddStringField(s, first ? "XLS-Hodnota" : "", 1, 66, "A99", line, 74, 3, 0, ValidateCellField, r.cellValue);
    }
    column = 2;
    row = 15;
    ui::AddCheckBoxField(s, "Export do XLS, ", column, row, exportSums);
    ui::AddStringField(s, "soubor : ", 15, 22, std::string(40, 'X'), 15, 31, 40, 0, nullptr, workbook);
    column = 2;
    ui::AddCheckBoxField(s, "Spustit EXCEL,", column, row, runVisibly);
    ui::AddStringField(s, "datum uložit do buňky ["_kam, 16, 21, "A99", 16, 44, 3, 0, ValidateOptionalCellField,
                       dateCell);
    ui::AddStringField(s, "], rok z období do ["_kam, 16, 47, "A99", 16, 67, 3, 0, ValidateOptionalCellField, yearCell);
    column = 3;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 77, 20, "Součty za výběr účtů"_kam)) return false;
  for (size_t i = 0; i < 12; ++i) {
    sums[i].selected = selected[i];
    sums[i].accounts = Cut(common::TrimText(sums[i].accounts), 30);
    sums[i].description = Cut(sums[i].description, 35);
    // The three cells of a sum are stored trimmed and in upper case, whichever way they were
    // typed.
    for (std::string* cell : {&sums[i].cellSet, &sums[i].cellDescription, &sums[i].cellValue})
      *cell = common::KamUpCaseText(common::TrimText(*cell));
  }
  w.sums = sums;
  w.exportSums = exportSums;
  w.runVisibly = runVisibly;
  w.workbookSetting = Cut(common::TrimText(workbook), 40);
  w.dateCell = common::KamUpCaseText(common::TrimText(dateCell));
  w.yearCell = common::KamUpCaseText(common::TrimText(yearCell));
  return true;
}

bool EditTaxJournalConditions() {
  TTaxJournalWork& w = TaxWork();
  const bool cards = w.mode != tmCashJournal;
  shell::TInstallationRecord& ins = Ins();
  // An empty account selection is replaced by "0..9" before the dialog opens; the same test after
  // it covers a user who cleared the field.
  if (common::TrimText(ins.InsUctyJU.view()).empty()) ins.InsUctyJU = "0..9";
  // Must come before the locals below are filled, so that the dialog opens with the loaded
  // settings.
  LoadTaxJournalSettings();
  int32_t from = ins.ReportDateFrom.Get(), to = ins.ReportDateTo.Get();
  bool special = ins.JU_Special != 0;
  std::string accounts = ins.InsUctyJU.str();
  TTaxSessionSettings& session = TaxSessionSettings();
  bool sumAccounts = session.sumAccounts, sum3 = ins.JU_Sum3 != 0, sum2 = ins.JU_Sum2 != 0, sum1 = ins.JU_Sum1 != 0,
       sumSets = session.sumSets;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    // The hook captures nothing and reaches the sums through the shared work state. The sums
    // dialog draws over this one, hence the redraw once it closes.
    ui::DialogState().DialogButtonHook = [](ui::TEntryScreen& sc, uint8_t command, int&) {
      if (command != kSums) return;
      EditAccountSetSums();
      ui::LastEntryCommand() = 0;  // the conditions stay open
      ui::DrawEntryScreen(sc);
    };
    // Each opening starts with the full range, whatever the previous run used. These two fields
    // are bound to the work state itself, not to locals.
    w.numberFrom = "     1";
    w.numberTo = "999999";
    const std::string date = common::ShortDatePicture();
    ui::AddDateField(s, "Datum pořízení"_kam, 2, 3, date, 2, 18, 0, 0, 0x7fffffff, from);
    ui::AddDateField(s, "až"_kam, 2, 27, date, 2, 30, 0, 0, 0x7fffffff, to);
    ui::AddStringField(s, "Číslo dokladu"_kam, 3, 3, "999999", 3, 20, 6, 0, nullptr, w.numberFrom);
    ui::AddStringField(s, "až"_kam, 3, 27, "999999", 3, 30, 6, 0, nullptr, w.numberTo);
    column = 3;
    // The cash journal ends its field list here. The account selection and the sums are not
    // offered, and the write-back below leaves them alone.
    if (!cards) {
      row = 5;
      ui::AddCheckBoxField(s, "Zjednodušený výpis"_kam, column, row, special);
      return;
    }
    ui::AddStringField(s, "Výpis účtů "_kam, 4, 3, std::string(24, '1'), 4, 14, 24, 0, nullptr, accounts);
    row = 6;
    // The box for sums by full account appears for the card totals alone, and sumAccounts is
    // stored under the same condition further down.
    if (w.mode == tmCardTotals) ui::AddCheckBoxField(s, "Součty za (XXXXXX)"_kam, column, row, sumAccounts);
    ui::AddCheckBoxField(s, "Součty za (XXX)"_kam, column, row, sum3);
    ui::AddCheckBoxField(s, "Součty za (XX)"_kam, column, row, sum2);
    ui::AddCheckBoxField(s, "Součty za (X)"_kam, column, row, sum1);
    ui::AddCheckBoxField(s, "Součty za (výběr účtů)"_kam, column, row, sumSets);
  };
  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  ui::AddButton(bar, count, "Provést zpracování"_kam, kRun);
  ui::AddButton(bar, count, "Výběr účtů"_kam, kSums);
  ui::AddButton(bar, count, "Zpět"_kam, kBack);
  // The cards need 14 rows for the accounts and sums; the cash journal manages with 10.
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 53, cards ? 14 : 10, "Podmínky výběru"_kam);
  // The values are written back and saved whether or not the dialog was accepted; the result tells
  // the caller only whether to run. Sums confirmed through the button are therefore saved even
  // when the user then goes back.
  ins.ReportDateFrom = from;
  ins.ReportDateTo = to;
  // The card commands set JU_Special to 0 for their run and restore it afterwards, so a card
  // dialog must not write it.
  if (!cards) ins.JU_Special = special ? 1 : 0;
  if (cards) {
    ins.InsUctyJU = accounts.substr(0, 24);
    ins.JU_Sum3 = sum3 ? 1 : 0;
    ins.JU_Sum2 = sum2 ? 1 : 0;
    ins.JU_Sum1 = sum1 ? 1 : 0;
    session.sumSets = sumSets;
    if (w.mode == tmCardTotals) session.sumAccounts = sumAccounts;
  }
  if (common::TrimText(ins.InsUctyJU.view()).empty()) ins.InsUctyJU = "0..9";
  // Brings typed numbers to the six-character form of the defaults: "12" becomes four spaces and
  // "12". In this form text order equals numeric order, because a space sorts before the digits.
  w.numberFrom = common::RightAlignNumber(w.numberFrom, 6);
  w.numberTo = common::RightAlignNumber(w.numberTo, 6);
  SaveTaxJournalSettings();
  return accepted;
}

}  // namespace orb::ledger
