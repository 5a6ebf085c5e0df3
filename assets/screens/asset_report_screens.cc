/*
 * Asks for the conditions of an asset report, runs the report and prints asset cards. A menu
 * command opens the tables its report needs, the matching print routine builds a conditions block
 * and passes it through one shared dialog, and the report runs only if the dialog was accepted.
 * The dialog's layout is derived from the report kind, so rows, heights and the variant field have
 * to agree with one another. Tables are closed after the report whether or not it was printed.
 */
#include "assets/screens/asset_report_screens.h"

#include <string>
#include <vector>

#include "assets/core/asset_card_print.h"
#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_posting.h"
#include "assets/core/asset_reports.h"
#include "assets/core/asset_state.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/cost_centres.h"
#include "print/screens/print_choice_screen.h"
#include "recfile/marks.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/period_checks.h"

namespace orb::assets {

namespace {

struct TDialogShape {
  std::string_view title;
  int height;
};

// The height leaves two rows below the button row, which itself sits two rows under the last
// field. For the state report that is variant row 11, buttons on 13, height 15; for the ledger,
// last range on 9, buttons on 11, height 13. Adding a row to a report means raising its height
// here too.
TDialogShape ShapeOf(TAssetReportKind kind) {
  switch (kind) {
    case arkState: return {"Podmínky pro výpis stavu majetku"_kam, 15};
    case arkRetired: return {"Podmínky pro výpis vyřazeného majetku"_kam, 19};
    case arkInventory: return {"Podmínky pro výpis inventury majetku"_kam, 15};
    case arkLedger: return {"Podmínky pro výpis hlavní knihy majetku"_kam, 13};
    case arkMovements: return {"Podmínky pro výpis pohybů majetku"_kam, 19};
    case arkDepreciation: return {"Podmínky pro výpis odpisů majetku"_kam, 15};
    default: return {"Podmínky pro výpis zaúčtování majetku"_kam, 14};
  }
}

// One row of the dialog: the range, its row, prompt, picture and width.
struct TRangeRow {
  TAssetRange range;
  int row;
};

// Rows must stay in ascending order, because the dialog takes the last entry to place the buttons
// when there is no variant field. Skipped row numbers leave blank lines between groups of ranges.
std::vector<TRangeRow> RowsOf(const TAssetReportConditions& c) {
  switch (c.Kind) {
    case arkState:
      return {{arType, 2},         {arInventory, 3},  {arSkp, 4},         {arLocation, 5},
              {arStateAccount, 6}, {arCostCentre, 7}, {arPerformance, 8}, {arMachine, 9}};
    case arkRetired:
    case arkMovements:
      return {{arPeriod, 2}, {arKind, 3},     {arDocument, 4},    {arType, 6},         {arInventory, 7},
              {arSkp, 8},    {arLocation, 9}, {arCostCentre, 11}, {arPerformance, 12}, {arMachine, 13}};
    case arkPosting: return {{arKind, 2}, {arDocument, 3}, {arInventory, 5}, {arCostCentre, 7}, {arPerformance, 8}};
    default:
      return {{arType, 2},       {arInventory, 3},   {arSkp, 4},    {arLocation, 5},
              {arCostCentre, 7}, {arPerformance, 8}, {arMachine, 9}};
  }
}

// Zero means the report has no variant field. The answer depends on AccountTurnovers, so that flag
// must be set before the dialog is started.
int VariantRow(const TAssetReportConditions& c) {
  if (c.Kind == arkLedger || (c.Kind == arkPosting && c.AccountTurnovers)) return 0;
  if (c.Kind == arkPosting) return 10;
  return c.Kind == arkRetired || c.Kind == arkMovements ? 15 : 11;
}

// The text before " : " is 16 characters wide in the fixed prompts. Drawn from column 3, that puts
// the first bracket in column 22 and the second in column 36, so the input fields at columns 23
// and 37 fall just inside them. A changed prompt has to keep these positions.
std::string PromptOf(TAssetRange r) {
  switch (r) {
    case arPeriod: return std::string("          Období : [    0]    až [     ]"_kam);
    case arKind: return std::string("     Druh pohybu : [ 0]       až [  ]"_kam);
    case arDocument: return std::string("          Doklad : [     0]   až [      ]"_kam);
    case arType: return std::string("     Typ majetku : [0]        až [9]"_kam);
    case arInventory: return std::string("Inventární číslo : [       0] až [        ]"_kam);
    case arSkp: return std::string("           S K P : [       0] až [        ]"_kam);
    case arLocation: return std::string("        Umístění : [     0]   až [      ]"_kam);
    case arStateAccount: return std::string("      Účet stavu : [     0]   až [      ]"_kam);
    case arCostCentre: return "       " + DimensionColumnText(3, 9) + std::string(" : [    0]    až [     ]"_kam);
    case arPerformance: return "           " + DimensionColumnText(4, 5) + std::string(" : [   0]     až [    ]"_kam);
    default: return "           " + DimensionColumnText(6, 5) + std::string(" : [   0]     až [    ]"_kam);
  }
}

// Indexed directly by the range's enumerator, so the widths must follow the order of TAssetRange.
// Separators count: 5 covers "99-99" and 8 covers "99-99-99".
int WidthOf(TAssetRange r) {
  static constexpr int widths[arRangeCount] = {5, 2, 6, 1, 8, 8, 6, 6, 5, 4, 4};
  return widths[r];
}

std::string PictureOf(TAssetRange r) {
  switch (r) {
    case arPeriod: return "99-99";
    case arSkp: return "99-99-99";
    default: return std::string(size_t(WidthOf(r)), '9');
  }
}

// A dimension whose configured value is zero still gets its row, but the dialog protects both of
// its fields.
bool DimensionInUse(TAssetRange r) {
  const shell::TInstallationRecord& ir = shell::InstallationRecord();
  switch (r) {
    case arCostCentre: return ir.PovinyStred != 0;
    case arPerformance: return ir.PovinyVykon != 0;
    case arMachine: return ir.PovinyStroj != 0;
    default: return true;
  }
}

// The variant field's text: the variant kept in range, stepped with wrap.
std::string VariantText(TAssetReportKind kind, int8_t& variant, int step) {
  const int8_t last = AssetReportSpec(kind).LastVariant;
  // Clamped before stepping and written back through the reference, so a remembered value out of
  // range is corrected even when the field is only drawn with step 0.
  variant = ClampAssetReportType(kind, variant);
  // With a last variant of 4, stepping forward from 4 gives 0 and stepping back from 0 gives 4.
  if (step > 0) variant = variant >= last ? 0 : int8_t(variant + 1);
  if (step < 0) variant = variant <= 0 ? last : int8_t(variant - 1);
  // Cut and padded to exactly 34 characters, the width of the bracketed field, so a shorter name
  // fully covers a longer one.
  return ReportPad(ReportCut(AssetReportVariantName(kind, variant), 34), ' ', 34);
}

}  // namespace

// Overwrites the variant and the ranges in the block, so a caller's own values for them do not
// survive; the kind and the turnovers flag must already be set. On cancel it returns false without
// storing the variant, and the callers here then drop the block.
bool AssetReportConditionsDialog(TAssetReportConditions& c) {
  c.ReportType = ReadAssetReportType(c.Kind);
  ResetAssetReportRanges(c);
  const int variantRow = VariantRow(c);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    for (const TRangeRow& r : RowsOf(c)) {
      TAssetReportRange& range = c[r.range];
      const std::string picture = PictureOf(r.range);
      const int width = WidthOf(r.range);
      // The field count before adding is the index of the "from" field; the "to" field follows it
      // at first + 1. The protection calls below rely on exactly two fields being added per range.
      const int first = int(s.fieldCount);
      if (r.range == arSkp) {
        ui::AddPictureStringField(s, PromptOf(r.range), r.row, 3, picture, r.row, 23, width, 0, nullptr, range.From);
        ui::AddPictureStringField(s, "", r.row, 37, picture, r.row, 37, width, 0, nullptr, range.To);
      } else {
        ui::AddStringField(s, PromptOf(r.range), r.row, 3, picture, r.row, 23, width, 0,
                           r.range == arPeriod ? ui::TFieldValidateProc(ui::ValidatePeriodField) : nullptr, range.From);
        ui::AddStringField(s, "", r.row, 37, picture, r.row, 37, width, 0, nullptr, range.To);
      }
      // The "to" period always ends at the current period.
      if (r.range == arPeriod) ui::SetFieldProtection(s, first + 1, true);
      if (!DimensionInUse(r.range)) ui::ProtectFieldRange(s, first, first + 1, true);
    }
    ui::TEntryField* variantField = nullptr;
    if (variantRow > 0) {
      // The field works on c.ReportType through an untyped pointer, and the callback casts it back
      // to int8_t, so the two types must stay in step.
      ui::AddCustomField(
          s, "[" + std::string(34, ' ') + "]", variantRow, 6, std::string(34, 'X'), variantRow, 7, 0, 1,
          [&c](void* var, int, int step, std::string& text) {
            text = VariantText(c.Kind, *static_cast<int8_t*>(var), step);
          },
          &c.ReportType);
      variantField = s.last;
    }
    // The pointer is captured by value because it is a local of the setup routine, which has
    // finished by the time fields are edited. It stays null for reports without variants, and the
    // hint is then always blank.
    s.preEdit = [variantField](ui::TEntryScreen& sc) {
      MessageLineHook(variantField != nullptr && sc.current == variantField ? " Mezerník = změna sestavy "_kam : "");
    };
    // Normalizing can alter fields other than the one just left, so the whole form is redrawn.
    s.postEdit = [&c](ui::TEntryScreen& sc) {
      NormalizeAssetReportRanges(c);
      for (int i = 0; i < int(sc.fieldCount); ++i) ui::RedrawField(sc, i);
    };
    column = 3;
    // Falls back to the last range row when there is no variant: the ledger ends on row 9, so its
    // buttons go on row 11.
    row = (variantRow > 0 ? variantRow : RowsOf(c).back().row) + 2;
  };
  ui::TButtonBar bar;
  ui::ButtonsPrintConditionsBack(bar);
  const TDialogShape shape = ShapeOf(c.Kind);
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 50, shape.height, shape.title);
  // Removes the variant hint, which would otherwise remain after the dialog closes.
  MessageLineHook("");
  if (!accepted) return false;
  NormalizeAssetReportRanges(c);
  c.ReportType = ClampAssetReportType(c.Kind, c.ReportType);
  WriteAssetReportType(c.Kind, c.ReportType);
  return true;
}

void PrintAssetStateReport(char basis) {
  TAssetReportConditions c = NewAssetReportConditions(arkState, basis);
  if (!AssetReportConditionsDialog(c)) return;
  // The question about retired cards depends on the variant chosen, so it comes after the dialog;
  // variants other than 4 run without them.
  c.IncludeRetired = false;
  if (c.ReportType == 4)
    c.IncludeRetired = QuestionHook(BoxedLineHook(AssetStateReportName(basis)) + "\x01" +
                                    std::string(" Vytisknout i vyřazené karty majetku ? "_kam));
  RunAssetStateReport(c);
}

void PrintRetiredAssetReport(char basis) {
  TAssetReportConditions c = NewAssetReportConditions(arkRetired, basis);
  if (AssetReportConditionsDialog(c)) RunRetiredAssetReport(c);
}

void PrintAssetInventory() {
  TAssetReportConditions c = NewAssetReportConditions(arkInventory, 'U');
  if (AssetReportConditionsDialog(c)) RunAssetInventoryReport(c);
}

void PrintAssetGeneralLedger() {
  TAssetReportConditions c = NewAssetReportConditions(arkLedger, 'U');
  if (AssetReportConditionsDialog(c)) RunAssetGeneralLedger(c);
}

void PrintAssetMovementReport(char basis) {
  TAssetReportConditions c = NewAssetReportConditions(arkMovements, basis);
  if (AssetReportConditionsDialog(c)) RunAssetMovementReport(c);
}

void PrintAssetDepreciationReport(char basis) {
  TAssetReportConditions c = NewAssetReportConditions(arkDepreciation, basis);
  if (AssetReportConditionsDialog(c)) RunAssetDepreciationReport(c);
}

void PrintAssetPostingReport(bool turnovers) {
  TAssetReportConditions c = NewAssetReportConditions(arkPosting, 'U');
  // Must precede the dialog, which leaves out the variant field for account turnovers.
  c.AccountTurnovers = turnovers;
  if (AssetReportConditionsDialog(c)) RunAssetPostingReport(c);
}

// Keep this list in step with the switch in AssetReportCommand: a number present only here would
// open and close the asset state without printing anything.
bool IsAssetReportCommand(uint16_t command) {
  switch (command) {
    case 197:
    case 198:
    case 199:
    case 200:
    case 202:
    case 203:
    case 204:
    case 205:
    case 207:
    case 208:
    case 210:
    case 211: return true;
    default: return false;
  }
}

void AssetReportCommand(uint16_t command) {
  // Posting reports process the data first; if that does not succeed, no table has been opened yet
  // and the command simply ends.
  if (command == 207 || command == 208) {
    if (!AssetDataProcessing(false, true, false, false)) return;
  }
  if (!OpenAssetState(1, false, 0)) return;
  // Commands 197 to 200 get 'D' and 202 to 205 get 'U', so one case serves both numbers of a pair.
  // The remaining reports do not use this value.
  const char basis = command < 201 ? 'D' : 'U';
  // Brackets a report with its code lists. The report runs synchronously inside the call, so the
  // lambdas passed in may capture locals by reference.
  auto withLists = [](std::initializer_list<TAssetListId> lists, bool costCentres, auto run) {
    for (TAssetListId id : lists) OpenAssetList(id);
    if (costCentres) codelists::OpenCostCentres();
    run();
    if (costCentres) codelists::CloseCostCentres();
    for (TAssetListId id : lists) CloseAssetList(id);
  };
  switch (command) {
    case 197:
    case 202:
      withLists({TAssetListId::Classification, TAssetListId::TaxGroups}, true, [&] { PrintAssetStateReport(basis); });
      break;
    case 198:
    case 203:
      // These tables stay open across the dialog as well as the report, and are closed in reverse
      // order even if the user cancels.
      OpenAssetMovementKinds();
      OpenAssetMovements();
      PrintAssetMovementReport(basis);
      CloseAssetMovements();
      CloseAssetMovementKinds();
      break;
    case 199:
    case 204: withLists({TAssetListId::Classification}, true, [&] { PrintAssetDepreciationReport(basis); }); break;
    case 200:
    case 205:
      OpenAssetMovementKinds();
      withLists({TAssetListId::Classification}, true, [&] { PrintRetiredAssetReport(basis); });
      CloseAssetMovementKinds();
      break;
    case 207:
    case 208:
      codelists::OpenChartOfAccounts();
      OpenAssetMovementKinds();
      PrintAssetPostingReport(command == 208);
      CloseAssetMovementKinds();
      codelists::CloseChartOfAccounts();
      break;
    case 210:
      codelists::OpenChartOfAccounts();
      withLists({TAssetListId::Classification}, false, [] { PrintAssetGeneralLedger(); });
      codelists::CloseChartOfAccounts();
      break;
    case 211: withLists({TAssetListId::Locations}, true, [] { PrintAssetInventory(); }); break;
    default: break;
  }
  // Pairs with the successful OpenAssetState above; a case that returned early would skip it and
  // leave the state open.
  CloseAssetState();
}

void PrintAssetCards() {
  recfile::TRecordFile* file = AssetState().File;
  if (file == nullptr) return;
  // Remembered because it is needed twice after printing: to take back the temporary mark and to
  // put the view back on the same record.
  const int32_t current = file->CurrentRecord;
  bool markedHere = false;
  // Printing works from marks, so with nothing marked the current card is marked for the duration.
  // Existing marks are left as they are, and the current card is then not added to them.
  if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0 && current > 0) {
    recfile::ToggleRecordMark(file, current, recfile::SelectionState.Selection);
    markedHere = true;
  }
  TAssetCardPrint module;
  print::MarkAndPrintRecords(true, shell::GetFormsFolder() + "MA_KARTY",
                             shell::GetListFolder() + "MA_KARTY" + shell::GetPeriodListExt(), module, true);
  // The mark is a toggle, so it is checked first: if printing had already cleared it, toggling
  // again would leave the card marked.
  if (markedHere && recfile::IsRecordMarked(recfile::SelectionState.Selection, current))
    recfile::ToggleRecordMark(file, current, recfile::SelectionState.Selection);
  file->CurrentRecord = current;
}

}  // namespace orb::assets
