/*
 * Asks the user for the options of the stock service runs and hands the answers to the code that
 * does the work. Each dialog edits local copies and returns true only when the run was started.
 * The check dialog puts its answers into the installation record and the shared run flags, the
 * other two into their reference parameters. The computation reaches the dialogs through hooks, so
 * StoreStockServiceRoutines has to run before a service command is called; it also registers the
 * commands by name with the dispatcher.
 */
#include "stock/screens/stock_service_screens.h"

#include "base/kamenicky.h"
#include "runs/closing_marks.h"
#include "common/number_text.h"
#include "partners/core/price_list.h"
#include "records/shell/install_record.h"
#include "shell/main/dispatcher.h"
#include "shell/users/users.h"
#include "stock/core/stock_checks.h"
#include "stock/core/stock_closing_marks.h"
#include "stock/core/stock_document_checks.h"
#include "stock/core/stock_rebuild.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/status_line.h"

namespace orb::stock {

namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

}  // namespace

// Shared by the check and the repair. All eight values are written back after a start, the
// protected ones too; as those cannot be edited, they pass through unchanged. The installation
// record is changed in memory only, nothing here saves it to its file.
bool StockCheckOptionsDialog(std::string_view title, bool repair) {
  TStockCheckRun& run = StockCheckRun();
  // Copies bound to the check boxes, so that leaving the dialog without a start keeps the record
  // and the run flags as they were. The initializers go by position and must keep the order of the
  // members.
  struct {
    bool items, itemPairs, period, date, lineDates, lines, headers, headerPairs;
  } v{Ins().InsTestMatZas != 0,
      Ins().InsTestMatZas_Prev != 0,
      run.PeriodOrder,
      run.DateOrder,
      Ins().InsTestDtmZasHR != 0,
      Ins().InsTestPorZas != 0,
      Ins().InsTestPohZas != 0,
      Ins().InsTestPohZas_Prev != 0};
  // The order boxes are for the first user level only; the transfer boxes
  // are shown, not edited, in the repair.
  const bool orderProtected = Ins().UserLevel != 0;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    column = 3;
    row = 2;
    // The protection is a default for the fields added after it is set, so it is cleared right
    // after the box; otherwise the boxes that follow would be protected too. The column is shared
    // by all the boxes, so the indent is taken back: a transfer box stands at 3 + 4 = 7, the next
    // box at 3 again.
    auto box = [&](std::string_view text, bool& value, bool isProtected, int indent) {
      ui::SetDefaultProtected(isProtected);
      column += indent;
      ui::AddCheckBoxField(s, text, column, row, value);
      column -= indent;
      ui::SetDefaultProtected(false);
    };
    box("Stav zásob -> pohyb zásob"_kam, v.items, false, 0);
    box("└── [x] <+> automatické převody"_kam, v.itemPairs, repair, 4);
    box("Období -> pořadí aktualizace"_kam, v.period, orderProtected, 0);
    box("Datum  -> pořadí aktualizace"_kam, v.date, orderProtected, 0);
    box("Datum  -> řádky dokladu podle hlaviček dokladu"_kam, v.lineDates, false, 0);
    box("Řádky dokladu pohybů -> hlavičky dokladu"_kam, v.lines, false, 0);
    box("Hlavičky dokladu pohybů -> řádky dokladu"_kam, v.headers, false, 0);
    box("└── [x] <+> automatické převody"_kam, v.headerPairs, repair, 4);
    s.postEdit = [](ui::TEntryScreen& sc) {
      ui::ComputeNavigation(sc);
      ui::ClearMessageLine();
      ui::DrawEntryScreen(sc);
    };
    row += 1;
  };
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  const bool started = ui::RunDialog(nullptr, setup, bar, 60, 14, title);
  if (!started) return false;
  Ins().InsTestMatZas = v.items;
  Ins().InsTestMatZas_Prev = v.itemPairs;
  run.PeriodOrder = v.period;
  run.DateOrder = v.date;
  Ins().InsTestDtmZasHR = v.lineDates;
  Ins().InsTestPorZas = v.lines;
  Ins().InsTestPohZas = v.headers;
  Ins().InsTestPohZas_Prev = v.headerPairs;
  return true;
}

// Works on copies, so a cancelled dialog leaves both arguments untouched. The number is trimmed
// for editing and right-aligned to 6 places on the way out: "12" comes back with four places of
// padding in front.
bool RenumberDialog(std::string& first, bool& byDate) {
  std::string number = common::TrimText(first);
  bool sort = byDate;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, "Číslo prvního dokladu : "_kam, 2, 6, "999999", 2, 31, 6, 0, nullptr, number);
    column = 6;
    row = 4;
    ui::AddCheckBoxField(s, "Třídění podle datumu pohybu"_kam, column, row, sort);
    row += 1;
  };
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 50, 8, "Přečíslování dokladů"_kam)) return false;
  first = common::RightAlignNumber(common::TrimText(number), 6);
  byDate = sort;
  return true;
}

// Unlike in RenumberDialog, the values go back into the argument whether or not the run was
// started, so the caller must go by the result and not by the rates. The fields edit TReal48
// copies and show no decimals.
bool StockVatRateChangeDialog(TStockVatRates& rates) {
  TReal48 oldRate{}, newRate{};
  oldRate = rates.Old;
  newRate = rates.New;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddRealField(s, "Původní sazba :"_kam, 2, 13, "##%", 2, 29, 0, -1e9, 1e9, 0, oldRate);
    ui::AddRealField(s, "Nová sazba    :"_kam, 3, 13, "##%", 3, 29, 0, -1e9, 1e9, 0, newRate);
    column = 3;
    row = 5;
  };
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  const bool started = ui::RunDialog(nullptr, setup, bar, 50, 8, "Změna sazeb DPH"_kam);
  rates.Old = oldRate;
  rates.New = newRate;
  return started;
}

// The lambdas capture nothing, so they stay valid after this function returns. The entry names are
// the keys under which the commands are called; a name changed here alone breaks its callers.
void StoreStockServiceRoutines() {
  StockCheckHooks().OptionsDialog.Set(StockCheckOptionsDialog);
  StockRebuildHooks().AskAdminPassword.Set([] { return shell::AskAdminPassword(); });
  StockRebuildHooks().RenumberDialog.Set(RenumberDialog);
  StockYearHooks().VatRateDialog.Set(StockVatRateChangeDialog);
  partners::AskVatRateChange.Set(AskStockVatRateChange);
  shell::RegisterModuleEntry("CheckStockFiles", [](const shell::TCommandCall&) { CheckStockFiles(); });
  // Only the exact argument "1" passes true; an empty or different one passes false.
  // ClearExportFlag below reads its argument the same way.
  shell::RegisterModuleEntry("RepairStockFiles", [](const shell::TCommandCall& c) { RepairStockFiles(c.args == "1"); });
  shell::RegisterModuleEntry("OpeningBalanceNextYear", [](const shell::TCommandCall&) { OpeningBalanceNextYear(); });
  shell::RegisterModuleEntry("ChangeStockVatRates", [](const shell::TCommandCall&) { ChangeStockVatRates(); });
  shell::RegisterModuleEntry("RenumberStockDocuments", [](const shell::TCommandCall&) { RenumberStockDocuments(); });
  shell::RegisterModuleEntry("ReorderStockCardUpdates", [](const shell::TCommandCall&) { ReorderStockCardUpdates(); });
  shell::RegisterModuleEntry("CheckMovementsAgainstDocuments",
                             [](const shell::TCommandCall&) { CheckMovementsAgainstDocuments(); });
  shell::RegisterModuleEntry("ClearClosingFlag", [](const shell::TCommandCall&) { closing::ClearClosingFlag(); });
  shell::RegisterModuleEntry("ClearExportFlag",
                             [](const shell::TCommandCall& c) { closing::ClearExportFlag(c.args == "1"); });
  // 176 (the stock items) and 177 (the movements and the transfer stack),
  // and the batch rebuilds: the open stock tables of the call rebuilt with
  // their current record length; a failure stops the command.
  shell::RegisterModuleStep("ExtendStockRecordLength",
                            [](const shell::TCommandCall& c) { return ExtendStockRecordLength(c.args); });
}

}  // namespace orb::stock
