/*
 * Lets the user edit the settings of a stock movement analysis, checks them and starts the run.
 * The settings are loaded first and shown in a dialog that repeats until its limits pass the check
 * or the user takes the basic ones; only then are they saved and handed to the analysis. Numbers
 * and check boxes are edited in a local buffer and copied back after the dialog, while dates,
 * filters and names are bound to the settings themselves. From inside the dialog, a button can
 * print the conditions to a list file without closing it.
 */
#include "stock/screens/movement_analysis_screen.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/real48.h"
#include "codelists/screens/set_fields.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "platform/file.h"
#include "platform/file_stream.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"

namespace orb::stock {

namespace {

constexpr uint8_t kProcess = 1;
constexpr uint8_t kPrintConditions = 5;

// The conditions and class results of the last run into the list folder's
// _ANALYZA.LST (appended to on request), then shown in the viewer.
void PrintStockAnalysisConditions(const TStockAnalysisSettings& s) {
  const std::string name = shell::GetListFolder() + "_ANALYZA.LST";
  platform::TDosError err{};
  // The question is asked only when the file exists. Without a file, or after a "no", append stays
  // false and the list starts anew with its header.
  const bool append =
      platform::FileExists(name, err) &&
      QuestionHook(BoxedLineHook("Formulář"_kam) + std::string("Tisk podmínek analýzy pohybu zásob"_kam) + "~~\x01" +
                   std::string("Přidat nové údaje do starého souboru?"_kam) + "\x01");
  print::ReportOutput().ReportFileName = name;
  // AppendOutput is shared by all users of the report output, so it is set before the open and
  // cleared straight after it, before the failure test. Left on, it would carry over to the next
  // report.
  print::ReportOutput().AppendOutput = append;
  const bool failed = print::OpenReportOutput(print::EmptyProcedure);
  print::ReportOutput().AppendOutput = false;
  if (failed) return;
  if (!append) {
    common::PrintPageHeaderNarrow("Tisk podmínek pro analýzu pohybu zásob"_kam, "", "");
    print::WriteReportLine("");
  }
  // The heading year comes from the accounting period in the shared period settings, not from the
  // From and To dates of the analysis.
  const std::string year = std::to_string(
      common::ExpandTwoDigitYear(std::atoi(common::PeriodYearPart(common::PeriodSettings.ucetniObdobi).c_str())));
  for (const auto& [text, emphasised] : StockAnalysisConditionsLines(s, year)) {
    if (emphasised) print::WriteReportLineEmphasized(text);
    else print::WriteReportLine(text);
  }
  print::CloseReportOutput();
  print::ViewReport(name);
}

}  // namespace

bool StockAnalysisSettingsDialog(TStockAnalysisSettings& s) {
  LoadStockAnalysisSettings(s);
  // Edit buffer for the real number fields, which work on TReal48 while the settings hold other
  // types. It is declared outside the loop, so entries survive when the dialog opens again after a
  // failed check.
  struct {
    TReal48 limit[3], safety[3], count[6], share[6], value[6];
    bool assign, cancelledOrders;
  } v{};
  for (int i = 0; i < 3; ++i) {
    v.limit[i] = s.Limit[i];
    v.safety[i] = s.SafetyPercent[i];
  }
  for (int i = 0; i < 6; ++i) {
    v.count[i] = s.Count[i];
    v.share[i] = s.CountShare[i];
    v.value[i] = s.Value[i];
  }
  v.assign = s.AssignClasses;
  // This switch is kept in the installation record, not in the analysis settings, so it is read
  // and written back separately.
  v.cancelledOrders = shell::InstallationRecord().InsAnalStornoObj != 0;
  for (;;) {
    auto setup = [&s, &v](ui::TEntryScreen& screen, void*, int& column, int& row) {
      const std::string date = common::LongDatePicture();
      ui::AddDateField(screen, std::string("Za období od "_kam), 2, 3, date, 2, 16, 0, 0, 0x7FFFFFFF, s.From);
      ui::AddDateField(screen, "do", 2, 27, date, 2, 30, 0, 0, 0x7FFFFFFF, s.To);
      // The filters are set expressions of warehouse codes (5 digits),
      // material groups and movement kinds (2 digits).
      ui::AddStringField(screen, "Sklady  :", 4, 3, std::string(50, 'X'), 4, 13, 55, 0,
                         codelists::ValidateSetExpressionField(5), s.StoreFilter);
      ui::AddStringField(screen, "Skupiny :", 5, 3, std::string(50, 'X'), 5, 13, 55, 0,
                         codelists::ValidateSetExpressionField(2), s.GroupFilter);
      ui::AddStringField(screen, std::string("Druhy pobybu "_kam), 7, 3, std::string(20, 'X'), 7, 16, 20, 0, nullptr,
                         s.ReceiptName);
      ui::AddStringField(screen, "", 8, 3, std::string(50, 'X'), 8, 3, 55, 0, codelists::ValidateSetExpressionField(2),
                         s.ReceiptFilter);
      ui::AddStringField(screen, std::string("Druhy pobybu "_kam), 10, 3, std::string(20, 'X'), 10, 16, 20, 0, nullptr,
                         s.IssueName);
      ui::AddStringField(screen, "", 11, 3, std::string(50, 'X'), 11, 3, 55, 0,
                         codelists::ValidateSetExpressionField(2), s.IssueFilter);
      column = 3;
      row = 14;
      ui::AddCheckBoxField(screen, std::string("Rozdělení do tříd podle podílu na : "_kam), column, row, v.assign);
      // The basis, the limits and the safety percentages: open only while
      // the classes are to be assigned.
      std::vector<int> classFields;
      // fieldCount before an add is the index the next field will get; after the add, that field
      // is fieldCount - 1. Both forms are used below.
      classFields.push_back(screen.fieldCount);
      ui::AddCustomField(
          screen, "", 14, 43, std::string(6, 'X'), 14, 43, 0, 1,
          [](void* p, int, int step, std::string& text) {
            // A step of 0 only refreshes the text; any other step, forward or back, swaps 0 and 1.
            auto* b = static_cast<uint8_t*>(p);
            if (step != 0) *b = *b == 0 ? 1 : 0;
            text = StockAnalysisBasisText(*b);
          },
          &s.Basis);
      const std::string_view prompts[6] = {"├─ A:"_kam,
                                           "├─ B:"_kam,
                                           "├─ C:"_kam,
                                           "├─ X: [bez pohybu]"_kam,
                                           "├─ L: [bez výdeje]"_kam,
                                           "└─ Z: [ostatní položky]"_kam};
      // Rows 15 to 20, one per class. Only A, B and C have a limit and a safety percentage: i = 2
      // gives row 17 with all five fields, i = 3 gives row 18 with just count, share and value.
      for (int i = 0; i < 6; ++i) {
        const int r = 15 + i;
        if (i < 3) {
          classFields.push_back(screen.fieldCount);
          ui::AddRealField(screen, std::string(prompts[i]), r, 4, "9999.9999%", r, 9, 0, 0, 9999.9999, 4, v.limit[i]);
          classFields.push_back(screen.fieldCount);
          ui::AddRealField(screen, "", r, 20, "999.99%", r, 20, 0, 0, 999.99, 2, v.safety[i]);
        }
        // For A to C the prompt already stands before the limit, so the count carries it only for
        // X, L and Z.
        ui::AddRealField(screen, i < 3 ? std::string() : std::string(prompts[i]), r, 4, "999999", r, 27, 0, 0, 999999,
                         0, v.count[i]);
        // Count, share and value are results for display: they are protected here and never copied
        // back from the buffer.
        ui::SetFieldProtection(screen, screen.fieldCount - 1, true);
        ui::AddRealField(screen, "", r, 34, "999.99%", r, 34, 0, 0, 999.99, 2, v.share[i]);
        ui::SetFieldProtection(screen, screen.fieldCount - 1, true);
        ui::AddRealField(screen, "", r, 42, common::AmountEntryPicture(), r, 42, 0, -1e12, 1e12, 2, v.value[i]);
        ui::SetFieldProtection(screen, screen.fieldCount - 1, true);
      }
      column = 3;
      row = 22;
      ui::AddCheckBoxField(screen, std::string("Analýza storno objednávek"_kam), column, row, v.cancelledOrders);
      ui::DialogState().DialogButtonHook = [&s, &v](ui::TEntryScreen& sc, uint8_t command, int&) {
        if (command != kPrintConditions) return;
        // Prints from a copy, because the limits being edited are still in v; s keeps its own
        // until the dialog is confirmed.
        TStockAnalysisSettings shown = s;
        for (int i = 0; i < 3; ++i) shown.Limit[i] = double(v.limit[i]);
        PrintStockAnalysisConditions(shown);
        ui::DrawEntryScreen(sc);
      };
      // classFields is captured by value because the post-edit procedure keeps this lambda after
      // setup has returned. v may be a reference, as it outlives the dialog.
      auto protect = [&v, classFields](ui::TEntryScreen& sc) {
        for (int f : classFields) ui::SetFieldProtection(sc, f, !v.assign);
      };
      // Sets the initial state; later changes of the check box take effect through the post-edit
      // procedure.
      protect(screen);
      ui::SetPostEditProc(screen, [&s, protect](ui::TEntryScreen& sc) {
        NormalizeStockAnalysisSettings(s);
        protect(sc);
        ui::DrawEntryScreen(sc);
      });
    };
    ui::TButtonBar bar;
    int count = 0;
    ui::ClearButtonBar(bar, count);
    ui::AddButton(bar, count, std::string("Zpracování"_kam), kProcess);
    ui::AddButton(bar, count, std::string("Podmínky"_kam), 2);
    ui::AddButton(bar, count, "Tisk FRM", kPrintConditions);
    ui::AddButton(bar, count, std::string("Zpět"_kam), 3);
    // Leaving here skips both the save and the update of the installation record.
    if (!ui::RunDialog(nullptr, setup, bar, 70, 24, "Analýza pohybu zásob"_kam)) return false;
    for (int i = 0; i < 3; ++i) {
      s.Limit[i] = double(v.limit[i]);
      s.SafetyPercent[i] = double(v.safety[i]);
    }
    s.AssignClasses = v.assign;
    s.ClassAction = v.assign ? 1 : 0;
    shell::InstallationRecord().InsAnalStornoObj = v.cancelledOrders ? 1 : 0;
    NormalizeStockAnalysisSettings(s);
    // Checked after normalizing, on the values that would be saved. An empty text means the limits
    // are accepted.
    const std::string error = CheckStockAnalysisLimits(s);
    if (!error.empty()) {
      // "No" opens the dialog again with the entries kept in v. "Yes" puts in 70, 20 and 10,
      // together 100, and goes on to save without another check.
      if (!QuestionHook(BoxedLineHook("Chyba v zadání dat"_kam) + error + "~\x01" +
                        std::string("Chcete použít základní nastavení?"_kam) + "\x01"))
        continue;
      s.Limit[0] = v.limit[0] = 70.0;
      s.Limit[1] = v.limit[1] = 20.0;
      s.Limit[2] = v.limit[2] = 10.0;
    }
    SaveStockAnalysisDialogValues(s);
    return true;
  }
}

// The analysis runs only after a confirmed dialog, with the same settings object the dialog has
// filled and saved.
void StockMovementAnalysis() {
  TStockAnalysisSettings s;
  if (!StockAnalysisSettingsDialog(s)) return;
  std::vector<std::string> errors;
  RunStockMovementAnalysis(s, errors);
}

}  // namespace orb::stock
