/*
 * Runs the menu of goods movements between the home country and the EU and starts the list chosen
 * in it. For acquisitions and deliveries, the saved options and a default range go through one
 * dialog, and the confirmed values go on to the report. The EC sales list skips that dialog and
 * goes straight to the choice of a print form. The menu comes back after each list until it is
 * left.
 */
#include "vat/screens/eu_goods_screen.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/periods.h"
#include "platform/file.h"
#include "print/screens/print_choice_screen.h"
#include "records/shell/folders.h"
#include "shell/settings/settings_dialogs.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/period_checks.h"

namespace orb::vat {

namespace {

// "to" takes the year of "from" and is never a month before it.
void NormalizeRange(const std::string& from, std::string& to) {
  // The year goes first, so the months are compared within one year. From November 2024 to March
  // 2025 first becomes March 2024, then November 2024: a range cannot cross the year's end.
  if (common::PeriodYearPart(to) != common::PeriodYearPart(from)) common::SetPeriodYear(common::PeriodYear2(from), to);
  if (common::PeriodMonth(to) < common::PeriodMonth(from)) common::SetPeriodMonth(common::PeriodMonth(from), to);
}

}  // namespace

// The dialog edits copies, so a cancelled one leaves the caller's range and options as they were.
bool RunEuGoodsDialog(TEuGoodsKind kind, std::string& from, std::string& to, TEuGoodsOptions& options) {
  std::string f = from, t = to;
  TEuGoodsOptions o = options;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, "Za období :"_kam, 2, 3, "99-99", 2, 15, 5, 0, ui::ValidatePeriodField, f);
    ui::AddStringField(s, "až"_kam, 2, 22, "99-99", 2, 25, 5, 0, ui::ValidatePeriodField, t);
    column = 3;
    row = 4;
    ui::AddCheckBoxField(s, "Výpis jednotlivých dokladů"_kam, column, row, o.documents);
    ++row;
    ui::AddCheckBoxField(s, "Součty za zemi + DIČ + typ plnění ..."_kam, column, row, o.partnerKind);
    ui::AddCheckBoxField(s, "Součty za zemi + DIČ ..."_kam, column, row, o.partner);
    ui::AddCheckBoxField(s, "Součty za zemi ..."_kam, column, row, o.country);
    ++row;
    ui::AddCheckBoxField(s, "Celkový součet za výpis ..."_kam, column, row, o.total);
    // An edit of either period can change the second one, so field 1 (counted from 0) is redrawn
    // to show the adjusted value.
    s.postEdit = [&](ui::TEntryScreen& sc) {
      NormalizeRange(f, t);
      ui::RedrawField(sc, 1);
    };
  };
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  const bool ok =
      ui::RunDialog(nullptr, setup, bar, 50, 14, kind == egkAcquisitions ? "Pořízení zboží"_kam : "Dodání zboží"_kam);
  if (ok) {
    // Normalised once more, so the range handed back keeps the rule whatever was edited last.
    NormalizeRange(f, t);
    from = f;
    to = t;
    options = o;
  }
  return ok;
}

// The options are kept separately for each kind and saved only after confirmation, before the
// report starts. The range is not saved here; it starts from the default on each call.
void RunEuGoodsList(TEuGoodsKind kind) {
  TEuGoodsOptions o = LoadEuGoodsOptions(kind);
  std::string from, to;
  DefaultEuGoodsRange(from, to);
  if (!RunEuGoodsDialog(kind, from, to, o)) return;
  SaveEuGoodsOptions(kind, o);
  ReportEuGoodsMovement(kind, from, to, o);
}

// The module outlives the printing because its outcome decides about the output file: an aborted
// run has its file deleted.
void RunEcSalesList() {
  TEcSalesListPrint module;
  const std::string output = shell::GetListFolder() + "PRN-DPHS" + shell::GetPeriodListExt();
  print::ChooseFormAndPrint(shell::GetFormsFolder() + "PRN-DPHS", output, module, true);
  if (module.Outcome().aborted) platform::DeleteFile(output);
}

void EuGoodsMovementMenu() {
  shell::TChoiceMenu menu;
  menu.title = "Pohyb zboží tuzemsko <-> EU"_kam;
  menu.column = 20;
  menu.row = 8;
  menu.items = {
      {std::string("1. Pořízení zboží z jiného členského státu EU"_kam), 1, true,
       std::string("Evidence hodnot pořízení zboží z jiných členských států"_kam), false},
      {std::string("2. Dodání zboží do jiného členského státu EU"_kam), 2, true,
       std::string("Podklady pro souhrnné hlášení, hodnoty dodání zboží do jiných členských států"_kam), true},
      {EcSalesListMenuText(), 3, true,
       std::string("Souhrnné hlášení, hodnoty dodání zboží do jiných členských států"_kam), false},
  };
  for (;;) {
    // The hook returns an index into the items, negative when the menu is left. Keeping it as the
    // start puts the cursor back on the item just run.
    const int taken = shell::ChoiceMenuHook(menu);
    if (taken < 0) return;
    menu.start = taken;
    switch (menu.items[size_t(taken)].value) {
      case 1: RunEuGoodsList(egkAcquisitions); break;
      case 2: RunEuGoodsList(egkDeliveries); break;
      default: RunEcSalesList(); break;
    }
  }
}

}  // namespace orb::vat
