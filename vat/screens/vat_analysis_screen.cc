/*
 * Asks for the options of an input-tax or output-tax analysis and starts it. The options are
 * loaded, given a default range, edited, stored and handed to the run; leaving the dialog
 * unconfirmed skips storing and running. The dialog edits copies, and a callback after an edit
 * keeps dependent options and their protection in step.
 */
#include "vat/screens/vat_analysis_screen.h"

#include <string>

#include "base/kamenicky.h"
#include "records/shell/install_record.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/period_checks.h"

namespace orb::vat {

namespace {

void RunVatAnalysis(TVatListKind kind) {
  TVatAnalysisOptions o = LoadVatAnalysisOptions(kind);
  DefaultVatAnalysisRange(o);
  if (!RunVatAnalysisDialog(kind, o)) return;
  StoreVatAnalysisOptions(kind, o);
  // The qualified name reaches the analysis declared in orb::vat, not this local function of the
  // same name.
  orb::vat::RunVatAnalysis(kind, o);
}

}  // namespace

bool RunVatAnalysisDialog(TVatListKind kind, TVatAnalysisOptions& options) {
  // Work goes on in a copy, so a cancelled dialog leaves the caller's options as they were.
  TVatAnalysisOptions o = options;
  const auto boxes = VatTypeBoxes(kind);
  // One slot per type box, so VatTypeBoxes may return nine at most.
  bool values[9];
  for (size_t i = 0; i < boxes.size(); ++i) values[i] = o.types.test(size_t(boxes[i].type));
  int sortField = 0, firstBox = 0;
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddStringField(s, "Období :"_kam, 2, 3, "99-99", 2, 12, 5, 0, ui::ValidatePeriodField, o.from);
    ui::AddStringField(s, "až"_kam, 2, 19, "99-99", 2, 22, 5, 0, ui::ValidatePeriodField, o.to);
    column = 3;
    row = 4;
    // Counts fields from 0, the two periods being 0 and 1. For the output list sortField becomes 5
    // and firstBox 6; the input list lacks the zero-rate box, so they are 4 and 5. A field added
    // above must be counted here too.
    int field = 2;
    if (kind == vlkOutput) {
      ui::AddCheckBoxField(s, "Rozbor nulové sazby DPH"_kam, column, row, o.zeroRateDetail);
      ++field;
    }
    ui::AddCheckBoxField(s, "Doklad + Datum UZP"_kam, column, row, o.listDocument);
    ++field;
    ui::AddCheckBoxField(s, "Kontrola na zaúčtování"_kam, column, row, o.checkPosting);
    sortField = ++field;
    ui::AddCheckBoxField(s, "Třídění podle typu dokladů"_kam, column, row, o.typeSorted);
    firstBox = ++field;
    // The type tree: the box drawn over the gap the prompt leaves for it.
    for (size_t i = 0; i < boxes.size(); ++i) {
      // Each branch is six characters from column 4, so the box at column 10 falls on the four
      // blanks before the label.
      const std::string_view branch = i == 0 ? "└──┬──"_kam : i + 1 == boxes.size() ? "   └──"_kam : "   ├──"_kam;
      ui::AddCustomField(
          s, std::string(branch) + "    " + std::string(boxes[i].label), row, 4, "XXX", row, 10, 0, 1,
          [](void* var, int, int step, std::string& text) {
            bool& b = *static_cast<bool*>(var);
            // A step in either direction flips the box; step 0 only refreshes the text.
            if (step != 0) b = !b;
            text = ui::CheckBoxText(b);
          },
          &values[i]);
      ++row;
    }
    const auto protect = [&](ui::TEntryScreen& sc) {
      NormalizeVatAnalysisOptions(o);
      ui::SetFieldProtection(sc, sortField, o.checkPosting);
      for (size_t i = 0; i < boxes.size(); ++i) ui::SetFieldProtection(sc, firstBox + int(i), !o.typeSorted);
    };
    protect(s);
    // protect is copied because it is local to setup, while the callback is called after setup has
    // returned. What it refers to belongs to the dialog function and outlives both.
    s.postEdit = [&, protect](ui::TEntryScreen& sc) {
      protect(sc);
      for (int n = 0; n < firstBox + int(boxes.size()); ++n) ui::RedrawField(sc, n);
    };
  };
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 37, 20, kind == vlkInput ? "Daň na vstupu"_kam : "Daň na výstupu"_kam))
    return false;
  NormalizeVatAnalysisOptions(o);
  // The tree edits plain bools, which go back into the type set only after confirmation.
  for (size_t i = 0; i < boxes.size(); ++i) o.types.set(size_t(boxes[i].type), values[i]);
  options = o;
  return true;
}

void ReportReceivedInvoiceVat() { RunVatAnalysis(vlkInput); }
void ReportIssuedInvoiceVat() { RunVatAnalysis(vlkOutput); }

}  // namespace orb::vat
