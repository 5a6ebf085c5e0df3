#include "stock/screens/stock_reports_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/report_link_files.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/movement_kinds.h"
#include "codelists/core/warehouses.h"
#include "codelists/screens/movement_kinds_screens.h"
#include "codelists/screens/set_fields.h"
#include "codelists/screens/warehouses_screens.h"
#include "common/number_text.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/codelists/movement_kinds.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "shell/main/dispatcher.h"
#include "stock/reports/consumption_comparison.h"
#include "stock/reports/link_reports.h"
#include "stock/reports/selected_movements.h"
#include "stock/reports/side_costs.h"
#include "stock/reports/stock_analysis.h"
#include "stock/core/movement_documents.h"
#include "records/stock/movement_records.h"
#include "ui/lists/table_passes.h"
#include "recfile/open_close.h"
#include "ui/entry/dialog_frames.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/period_checks.h"
#include "ui/entry/progress.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/status_line.h"
#include "ui/tools/number_series.h"

namespace orb::stock {

namespace {

constexpr uint8_t kSettingsButton = 4;

std::string ItemMask() {
  const std::string mask = shell::InstallationRecord().MaskaSklPol.str();
  return mask.empty() ? std::string(size_t(StockItemNumberLength()), 'X') : mask;
}

void AddItemRange(ui::TEntryScreen& s, int row, std::string& from, std::string& to) {
  const std::string mask = ItemMask();
  ui::AddPictureStringField(s, "Sklad. položka od :"_kam, row, 3, mask, row, 23, int(mask.size()), 0, nullptr, from);
  ui::AddPictureStringField(s, "do :", row + 1, 18, mask, row + 1, 23, int(mask.size()), 0, nullptr, to);
}

bool EditSelectedMovementConditions(TSelectedMovementConditions& c) {
  ShowStockSelectionHint();
  LoadSelectedMovementConditions(c);
  int listFields[2] = {-1, -1};
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, "Období :"_kam, 2, 14, "99-99", 2, 23, 5, 0, ui::ValidatePeriodField, c.PeriodFrom);
    ui::AddStringField(s, "až"_kam, 2, 29, "99-99", 2, 32, 5, 0, ui::ValidatePeriodField, c.PeriodTo);
    ui::AddStringField(s, "Sklady :", 3, 14, std::string(35, 'X'), 3, 23, 35, 0, codelists::ValidateCodeSetField,
                       c.Warehouses);
    AddItemRange(s, 4, c.ItemFrom, c.ItemTo);
    listFields[0] = s.fieldCount;
    ui::AddStringField(s, "Výběr druhů pobybu ..."_kam, 7, 3, std::string(255, 'X'), 8, 3, 55, 0,
                       codelists::ValidateCodeSetField, c.MovementKinds);
    listFields[1] = s.fieldCount;
    ui::AddStringField(s, "Výběr materiálových skupin ..."_kam, 10, 3, std::string(255, 'X'), 11, 3, 55, 0,
                       codelists::ValidateCodeSetField, c.MaterialGroups);
    column = 3, row = 13;
    ui::AddCheckBoxField(s, "Výpis podmínek na konec sestavy"_kam, column, row, c.PrintConditions);
    ui::AddCheckBoxField(s, "Změna druhu pohybu, materiálových skupin"_kam, column, row, c.EditLists);
    ui::AddCheckBoxField(s, "Rozbor dle skladů"_kam, column, row, c.ByWarehouse);
    auto protect = [&](ui::TEntryScreen& sc) {
      for (int f : listFields) ui::SetFieldProtection(sc, f, !c.EditLists);
    };
    protect(s);
    ui::SetPostEditProc(s, [&c, protect](ui::TEntryScreen& sc) {
      FillSelectedMovementDefaults(c);
      protect(sc);
      ui::DrawEntryScreen(sc);
    });
    ui::DialogState().DialogButtonHook = [&c, protect](ui::TEntryScreen& sc, uint8_t command, int&) {
      if (command != kSettingsButton) return;
      ResetSelectedMovementConditions(c);
      protect(sc);
      ui::DrawEntryScreen(sc);
    };
  };
  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  ui::AddButton(bar, count, "Tisk", 1);
  ui::AddButton(bar, count, "Podmínky"_kam, 2);
  ui::AddButton(bar, count, "Nastavení"_kam, kSettingsButton);
  ui::AddButton(bar, count, "Zpět"_kam, 3);
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 60, 20, SelectedMovementTitle());
  if (!accepted) return false;
  FillSelectedMovementDefaults(c);
  SaveSelectedMovementConditions(c);
  return true;
}

// The shared conditions of the consumption analysis, the sales analysis and
// the realization overview.
}  // namespace

void BuildStockAnalysisForm(ui::TEntryScreen& s, TStockAnalysisWork& w, int& column, int& row) {
  ui::AddStringField(s, "Období :"_kam, 2, 14, "99-99", 2, 24, 5, 0, ui::ValidatePeriodField, w.PeriodFrom);
  ui::AddStringField(s, "až"_kam, 2, 30, "99-99", 2, 33, 5, 0, ui::ValidatePeriodField, w.PeriodTo);
  ui::AddStringField(s, "Druh pohybu :"_kam, 3, 9, "99", 3, 27, 2, 0, nullptr, w.KindFrom);
  ui::AddStringField(s, "až"_kam, 3, 30, "99", 3, 33, 2, 0, nullptr, w.KindTo);
  AddItemRange(s, 5, w.ItemFrom, w.ItemTo);
  row = 8;
  for (int level : kLevelOrder) {
    if (!w.Levels[size_t(level - 1)]) continue;
    // The filter is checked by the digits of the level's codes, not by the
    // field's width.
    ui::AddStringField(s, codelists::GetDimensionPrompt(level), row, 1, std::string(35, 'X'), row, 23, 20, 0,
                       codelists::ValidateSetExpressionField(LevelDigits(level)), w.Filters[size_t(level - 1)]);
    s.last->tag = uint16_t(level);
    ++row;
  }
  column = 3;
  ++row;
  ui::AddCheckBoxField(s, "Výpis podmínek na konec sestavy"_kam, column, row, w.PrintConditions);
  ui::AddCheckBoxField(s, "Pouze součty za skladovou položku"_kam, column, row, w.SumsOnly);
  ui::SetPostEditProc(s, [&w](ui::TEntryScreen& sc) {
    FillStockAnalysisDefaults(w);
    ui::DrawEntryScreen(sc);
  });
}

namespace {

bool EditStockAnalysisConditions(TStockAnalysisWork& w) {
  LoadStockAnalysisConditions(w);
  int active = 0;
  for (bool on : w.Levels) active += on ? 1 : 0;
  ShowStockSelectionHint();
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) { BuildStockAnalysisForm(s, w, column, row); };
  ui::TButtonBar bar;
  ui::ButtonsPrintConditionsBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 45, 15 + active, w.Title)) return false;
  FillStockAnalysisDefaults(w);
  SaveStockAnalysisConditions(w);
  return true;
}

void RunSalesReport(uint8_t linkKind, bool realization) {
  TStockAnalysisWork w;
  PrepareSalesReportWork(w, realization);
  if (!EditStockAnalysisConditions(w)) return;
  // A run whose output opened leaves its range window with the times; a
  // key closes it.
  if (PrintSalesReport(w, linkKind, realization) != srOutputFailed) ui::WaitForAnyKey();
}

bool EditMovementCardConditions(TMovementCardConditions& c) {
  ui::ClearHintLine();
  FillMovementCardDefaults(c);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, "Sklad :", 2, 11, "99999", 2, 19, 5, 0, nullptr, c.StoreFrom);
    ui::AddStringField(s, "až"_kam, 2, 25, "99999", 2, 28, 5, 0, nullptr, c.StoreTo);
    ui::AddStringField(s, "Druh pohybu :"_kam, 3, 11, "99", 3, 25, 2, 0, nullptr, c.KindFrom);
    ui::AddStringField(s, "až"_kam, 3, 28, "99", 3, 31, 2, 0, nullptr, c.KindTo);
    column = 7, row = 5;
    ui::AddCheckBoxField(s, "Třídit pohyby podle skladů"_kam, column, row, c.ByWarehouse);
    ui::AddCheckBoxField(s, "Součtovat pohyby za doklad"_kam, column, row, c.PerDocument);
    column = 3;
  };
  ui::TButtonBar bar;
  ui::ButtonsPrintConditionsBack(bar);
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 47, 10, "Karty pohybů zásob"_kam);
  FillMovementCardDefaults(c);
  return accepted;
}

bool EditConsumptionComparisonConditions(TConsumptionComparisonConditions& c) {
  ui::ClearHintLine();
  FillConsumptionComparisonDefaults(c);
  std::string production, consumption, warehouse;
  auto names = [&] {
    production = CutText(codelists::GetMovementKindName(c.ProductionKind), 22);
    consumption = CutText(codelists::GetMovementKindName(c.ConsumptionKind), 22);
    warehouse = CutText(codelists::GetWarehouseName(c.Warehouse), 19);
  };
  names();
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, "Období :"_kam, 3, 8, "99-99", 3, 17, 5, 0, ui::ValidatePeriodField, c.PeriodFrom);
    ui::AddStringField(s, "až"_kam, 3, 23, "99-99", 3, 26, 5, 0, ui::ValidatePeriodField, c.PeriodTo);
    ui::AddStringField(s, "Produkce :", 6, 6, "99", 6, 17, 2, 0, codelists::ValidateMovementKindCode, c.ProductionKind);
    ui::AddStringField(s, "", 6, 20, std::string(22, 'X'), 6, 20, 22, 0, nullptr, production);
    ui::SetFieldProtection(s, s.fieldCount - 1, true);
    ui::AddStringField(s, "Spotřeba :"_kam, 7, 6, "99", 7, 17, 2, 0, codelists::ValidateMovementKindCode,
                       c.ConsumptionKind);
    ui::AddStringField(s, "", 7, 20, std::string(22, 'X'), 7, 20, 22, 0, nullptr, consumption);
    ui::SetFieldProtection(s, s.fieldCount - 1, true);
    ui::AddStringField(s, "Sklad :", 10, 9, "99999", 10, 17, 5, 0, codelists::ValidateWarehouseCode, c.Warehouse);
    ui::AddStringField(s, "", 10, 23, std::string(19, 'X'), 10, 23, 19, 0, nullptr, warehouse);
    ui::SetFieldProtection(s, s.fieldCount - 1, true);
    ui::SetPostEditProc(s, [names](ui::TEntryScreen& sc) {
      names();
      ui::DrawEntryScreen(sc);
    });
    // The period, the two movement kinds and the raw materials' warehouse,
    // each group in its frame.
    static const ui::TDialogFrame frames[] = {
        {4, 2, 43, 4, ""}, {4, 5, 43, 8, " Druh pohybu "_kam}, {4, 9, 43, 11, " Suroviny "_kam}};
    s.preEdit = [](ui::TEntryScreen& sc) { ui::DrawDialogFrames(sc, frames); };
    column = 3, row = 11;
  };
  ui::TButtonBar bar;
  ui::ButtonsPrintConditionsBack(bar);
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 46, 15, "Porovnání spotřeby surovin"_kam);
  FillConsumptionComparisonDefaults(c);
  return accepted;
}

uint8_t MovementKindType(std::string_view kind, std::string& name) {
  codelists::TMovementKindRecord k{};
  k.CisDrPoh = common::RightAlignNumber(kind, 2);
  name.clear();
  recfile::TRecordFile* file = codelists::MovementKindList().File;
  if (file == nullptr || !recfile::ReadRecordByMainKey(file, reinterpret_cast<uint8_t*>(&k))) {
    recfile::ResetEngineStatus();
    return 0;
  }
  name = common::TrimText(k.NazDrPoh.view());
  return k.TypPohybu;
}

}  // namespace

std::string ProposedSideCostDocument() {
  std::string first, second;
  std::string last = StockSeriesAccess().Read(first, second) ? common::TrimText(first) : std::string();
  if (last.empty()) last = "0";
  common::IncrementNumberText(last);
  return common::RightAlignNumber(common::TrimText(last), 6);
}

bool CheckSideCostDocumentNumber(std::string& number) {
  std::string t = common::RightAlignNumberOrZero(common::TrimText(number), 6);
  recfile::TRecordFile* headers = MovementHeaders().File;
  if (headers == nullptr || recfile::IsRecordFileClosed(headers)) {
    number = t;
    return true;
  }
  int32_t n = 0;
  const bool used = !common::IsBlankOrZero(t) && recfile::FindKeyExact(headers, t, n, 1);
  recfile::ResetEngineStatus();
  if (common::IsBlankOrZero(t) || used) {
    std::string pick;
    ui::FreeNumbersInSeries(pick, headers, 1);
    if (common::TrimText(pick).empty()) return false;
    t = common::RightAlignNumberOrZero(common::TrimText(pick), 6);
  }
  TStockMovementHeader h{};
  h.DOKLAD = t;
  ChangeNumberSeries(h);
  number = h.DOKLAD.str();
  return true;
}

// The dialog "Podmínky" of the side costs; the kind, the invoice and the
// three check boxes of the last run are kept in the installation's
// variables.
bool EditSideCostConditions(TSideCostConditions& c) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  c = TSideCostConditions{};
  c.AllowRepeat = ins.InsOpakujRVN != 0;
  c.Test = true;
  c.ListInputLines = ins.InsVstupRVN != 0;
  c.Kind = ins.InsDrPohRVN.str();
  c.Invoice = ins.InsFakturaRVN.str();
  c.Document = ProposedSideCostDocument();
  TReal48 amount{};
  amount = c.SideCosts;
  std::string kindName;
  MovementKindType(c.Kind, kindName);
  // After a refused confirmation the dialog opens again on the field at fault.
  struct TStartField {
    int16_t saved = ui::DialogState().DialogStartField;
    ~TStartField() { ui::DialogState().DialogStartField = saved; }
  } start;
  for (;;) {
    auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
      column = 3, row = 2;
      ui::AddCheckBoxField(s, "Povolit opakované rozpuštění"_kam, column, row, c.AllowRepeat);
      ui::AddCheckBoxField(s, "Test {bez vytvoření dokladů}"_kam, column, row, c.Test);
      ui::SetFieldProtection(s, s.fieldCount - 1, true);
      ui::AddCheckBoxField(s, "Opis řádků vstupních dokladů"_kam, column, row, c.ListInputLines);
      ui::AddStringField(s, "Druh pohybu   : "_kam, 6, 3, "99", 6, 19, 2, 0, codelists::ValidateMovementKindCode,
                         c.Kind);
      ui::AddStringField(s, "", 6, 22, std::string(30, 'X'), 6, 22, 30, 0, nullptr, kindName);
      ui::SetFieldProtection(s, s.fieldCount - 1, true);
      // A number of 0 or one a movement document holds offers the free
      // numbers; choosing none keeps the cursor in the field.
      ui::AddStringField(
          s, "Číslo dokladu : "_kam, 7, 3, "999999", 7, 19, 6, 0,
          [&c](ui::TEntryField&, uint8_t&, std::string&) { return CheckSideCostDocumentNumber(c.Document); },
          c.Document);
      ui::AddStringField(s, "Číslo faktury : "_kam, 8, 3, "9999999999", 8, 19, 10, 0, nullptr, c.Invoice);
      ui::AddRealField(s, "Hodnota VN    : ", 9, 3, "#########.##", 9, 19, 0, -1e12, 1e12, 2, amount);
      ui::SetPostEditProc(s, [&](ui::TEntryScreen& sc) {
        c.Invoice = common::RightAlignNumber(common::TrimText(c.Invoice), 10);
        c.Document = common::RightAlignNumberOrZero(common::TrimText(c.Document), 6);
        MovementKindType(c.Kind, kindName);
        ui::DrawEntryScreen(sc);
      });
      column = 3, row = 10;
    };
    ui::TButtonBar bar;
    ui::ButtonsStartConditionsBack(bar);
    if (!ui::RunDialog(nullptr, setup, bar, 60, 14, "Fakturované vedlejší náklady"_kam)) return false;
    c.SideCosts = amount;
    c.Invoice = common::RightAlignNumber(common::TrimText(c.Invoice), 10);
    c.Document = common::RightAlignNumberOrZero(common::TrimText(c.Document), 6);
    ins.InsDrPohRVN = c.Kind;
    ins.InsFakturaRVN = c.Invoice;
    ins.InsOpakujRVN = c.AllowRepeat ? 1 : 0;
    ins.InsTestRVN = c.Test ? 1 : 0;
    ins.InsVstupRVN = c.ListInputLines ? 1 : 0;
    const uint8_t type = MovementKindType(c.Kind, kindName);
    const TSideCostProblem p = CheckSideCostConditions(c, type, kindName);
    if (p.Message.empty()) break;
    WarningHook(BoxedLineHook("Fakturované vedlejší náklady"_kam) + p.Message);
    ui::DialogState().DialogStartField = int16_t(p.Field);
  }
  return true;
}

namespace {

std::vector<TStockMovementHeader>* g_marked = nullptr;

bool CollectMarked(recfile::TRecordFile*, uint8_t* record) {
  g_marked->push_back(*reinterpret_cast<const TStockMovementHeader*>(record));
  return true;
}

// The variant menu of the consumption analysis: one item per available
// variant, opened on the variant chosen last.
void RunConsumptionVariantMenu() {
  ui::TMenu m;
  const int left = (platform::ScreenColumns() - 35) / 2;
  ui::InitMenu(m, left, 4, false, true);
  TStockAnalysisWork w;
  w.Title = std::string("Rozbor spotřeby zásob"_kam);
  m.root.title = w.Title;
  m.root.helpRow = platform::ScreenRows() - 1;
  int n = 0;
  for (int v = 0; v <= 15; ++v) {
    if (!codelists::IsDimensionComboUsed(v)) continue;
    ++n;
    const char key = n <= 9 ? char('0' + n) : char('A' + n - 10);
    ui::AddMenuItem(m, std::string(1, key) + ". " + codelists::CapitalizeFirst(codelists::GetDimensionText(v)), n, 1,
                    uint32_t(v + 1));
  }
  le16& last = shell::InstallationRecord().KeyRSZ;
  ui::SetMenuPosition(m, uint32_t(uint16_t(last)) + 1);
  for (;;) {
    uint8_t exitCommand = 0;
    const uint32_t chosen = ui::RunMenu(m, exitCommand);
    if (exitCommand == ui::mkQuit) return;
    if (chosen == 0) continue;
    last = uint16_t(chosen - 1);
    w.Variant = uint8_t(chosen - 1);
    SetConsumptionVariantLevels(w);
    if (EditStockAnalysisConditions(w)) PrintConsumptionAnalysis(w);
    ui::SetMenuPosition(m, chosen);
  }
}

}  // namespace

void ShowStockSelectionHint() {
  ui::ClearHintLine();
  const std::string text("Výběr položek - změna mezerníkem"_kam);
  const int indent = std::max(0, (platform::ScreenColumns() - int(text.size())) / 2);
  ui::WriteHintLine(std::string(size_t(indent), ' ') + text, platform::ScreenRows(), ui::ColorSets().HintColors);
}

void SelectedItemsMovementReport() {
  TSelectedMovementConditions c;
  if (!EditSelectedMovementConditions(c)) return;
  PrintSelectedMovements(c);
}

void StockConsumptionAnalysis() { RunConsumptionVariantMenu(); }

void StockSalesAnalysis(uint8_t linkKind) {
  RunSalesReport(linkKind, false);
  if (linkKind == 2) closing::DeleteSalesAnalysisFile(linkKind);
}

void RealizationOverview(uint8_t linkKind) { RunSalesReport(linkKind, true); }

void RawMaterialConsumptionComparison() {
  TConsumptionComparisonConditions& c = ConsumptionComparisonConditions();
  if (!EditConsumptionComparisonConditions(c)) return;
  PrintConsumptionComparison(c);
}

void StockMovementCardsReport() {
  TMovementCardConditions& c = MovementCardConditions();
  if (!EditMovementCardConditions(c)) return;
  PrintMovementCards(c);
}

namespace {

// The browser's place in the movement headers (key and record), put back
// at the end of the scope.
struct TBrowserPlace {
  recfile::TRecordFile* file;
  int32_t record;
  uint16_t key;
  std::string keyText;
  explicit TBrowserPlace(recfile::TRecordFile* f)
      : file(f), record(f->CurrentRecord), key(f->CurrentKey), keyText(f->CurrentKeyText) {}
  ~TBrowserPlace() {
    file->CurrentRecord = record;
    file->CurrentKey = key;
    file->CurrentKeyText = keyText;
  }
};

}  // namespace

std::vector<TStockMovementHeader> SideCostDocuments(recfile::TRecordFile* headers) {
  const TBrowserPlace place(headers);
  std::vector<TStockMovementHeader> documents;
  if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0) {
    TStockMovementHeader buffer{};
    g_marked = &documents;
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", headers, reinterpret_cast<uint8_t*>(&buffer),
                                   CollectMarked);
    g_marked = nullptr;
  } else if (headers->CurrentRecord > 0) {
    TStockMovementHeader h{};
    if (recfile::ReadRecordAt(headers, reinterpret_cast<uint8_t*>(&h), headers->CurrentRecord)) documents.push_back(h);
  }
  recfile::ResetEngineStatus();
  return documents;
}

void DistributeInvoicedSideCostsCommand() {
  recfile::TRecordFile* headers = MovementHeaders().File;
  if (headers == nullptr) return;
  TSideCostConditions c;
  if (!EditSideCostConditions(c)) return;
  const TBrowserPlace place(headers);
  DistributeInvoicedSideCosts(c, SideCostDocuments(headers));
}

void RegisterStockReportEntries() {
  auto kindOf = [](const shell::TCommandCall& c) { return uint8_t(c.args.empty() ? 0 : c.args[0] - '0'); };
  shell::RegisterModuleEntry("SelectedItemsMovementReport",
                             [](const shell::TCommandCall&) { SelectedItemsMovementReport(); });
  shell::RegisterModuleEntry("StockConsumptionAnalysis",
                             [](const shell::TCommandCall&) { StockConsumptionAnalysis(); });
  shell::RegisterModuleEntry("StockSalesAnalysis",
                             [kindOf](const shell::TCommandCall& c) { StockSalesAnalysis(kindOf(c)); });
  shell::RegisterModuleEntry("RealizationOverview",
                             [kindOf](const shell::TCommandCall& c) { RealizationOverview(kindOf(c)); });
  shell::RegisterModuleEntry("RawMaterialConsumptionComparison",
                             [](const shell::TCommandCall&) { RawMaterialConsumptionComparison(); });
  shell::RegisterModuleEntry("StockMovementCardsReport",
                             [](const shell::TCommandCall&) { StockMovementCardsReport(); });
}

}  // namespace orb::stock
