// The print menu, the copies dialog and the entry points of a module's print
// through the form chooser.
#include "print/screens/print_choice_screen.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "print/core/viewer.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_menu.h"

namespace orb::print {

namespace {

// Edits a local copy of the count, so leaving with any answer but "Tisk" keeps PrintCopies as it
// was. The stored count is clamped before it is shown, so the field starts within its own limits:
// a stored 0 appears as 1, a stored 200 as 99.
bool CopiesDialog() {
  uint8_t copies = std::clamp<uint8_t>(PrintCopies(), 1, 99);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    ui::AddByteField(s, "Počet výtisků :"_kam, 2, 3, "99", 2, 19, 0, 1, 99, copies);
    column = 3;
    row = 4;
  };
  ui::TButtonBar bar;
  int n = 0;
  ui::ClearButtonBar(bar, n);
  ui::AddButton(bar, n, "Tisk", 1);
  ui::AddButton(bar, n, "Zpět"_kam, 3);
  ui::DialogState().DialogStartField = 0;
  if (!ui::RunDialog(nullptr, setup, bar, 25, 6, "")) return false;
  PrintCopies() = std::clamp<uint8_t>(copies, 1, 99);
  return true;
}

// Returns the zero-based index of the chosen item, or -1 when RunMenu gives 0. The items are
// therefore numbered from 1 in the menu. The hints are read by the items' index, so there must be
// at least one for each item.
int RunPrintMenu(std::string_view title, const std::vector<std::string>& items, const std::vector<std::string>& hints) {
  ui::TMenu m;
  // Centres a box taken as 32 columns wide and two rows higher than its items, but never left of
  // column 1 or above row 1. On 80 by 25 with four items this gives left 24 and top 9.
  const int left = std::max(1, (platform::ScreenColumns() - 32) / 2);
  const int top = std::max(1, (platform::ScreenRows() - int(items.size()) - 2) / 2);
  ui::InitMenu(m, left, top, false, true);
  m.root.title = std::string(title);
  ui::TMenuColors c = ui::ColorSets().MenuColors;
  bool zero = true;
  // A colour set of nothing but zeros counts as not filled in, and the menu then takes its colours
  // from FillMenuColors.
  for (uint8_t b : c) zero = zero && b == 0;
  if (zero) ui::FillMenuColors(2, c);
  m.colors = c;
  for (size_t i = 0; i < items.size(); ++i) ui::AddMenuItem(m, items[i], int(i) + 1, 1, uint32_t(i + 1), hints[i]);
  uint8_t exit = 0;
  const uint32_t chosen = ui::RunMenu(m, exit);
  return chosen == 0 ? -1 : int(chosen) - 1;
}

std::string WithExtension(std::string_view mask) {
  std::string m(mask);
  const size_t p = m.find_last_of("\\/");
  if (m.find('.', p == std::string::npos ? 0 : p) == std::string::npos) m += ".F??";
  return m;
}

}  // namespace

void ResetPrintChoice() { ResetPrintChoiceState(); }

bool ConfirmPrintDialog() { return CopiesDialog(); }

// The results run parallel to the items, because the optional DBF line shifts the positions: with
// it the third line gives 3 and the fourth 2, without it the third gives 2. When the menu is not
// offered, the answer is 1, the chosen form.
int PrintOutputMenu() {
  if (!PrintChoice().OfferPrintMenu) return 1;
  std::vector<std::string> items, hints;
  std::vector<int> results;
  auto add = [&](std::string_view text, std::string_view hint, int result) {
    items.push_back(std::to_string(items.size() + 1) + std::string(text));
    hints.emplace_back(hint);
    results.push_back(result);
  };
  add(". Standardní"_kam, "Tisk podle nastaveného formuláře v instalaci programu"_kam, 0);
  add(". Volitelný"_kam, "Rozšířený tisk podle vybraného formuláře"_kam, 1);
  if (PrintChoice().DbfExportMode)
    add(". Export do DBF souboru"_kam, "Export dat do DBF souboru pro tisk mimo program Orbanex"_kam, 3);
  add(". Žádný ················ <ESC>"_kam, "Tisk nebude proveden"_kam, 2);
  const int chosen = RunPrintMenu("Tisk", items, hints);
  return chosen < 0 || chosen >= int(results.size()) ? 2 : results[size_t(chosen)];
}

bool MarkAndPrintRecords(bool hasSelection, std::string_view mask, std::string_view outputFile, IPrintModule& module,
                         bool printItems) {
  // A print that ends before its form is printed leaves no choice behind:
  // the module routes by the chosen form, and nothing is to be printed.
  if (hasSelection && module.MarkedRecords().empty()) {
    PrintChoice().ChosenFormName.clear();
    WarningHook(
        std::string("Označte záznamy, které chcete vytisknout ! ~\x01Můžete použít klávesy :\x01 ~<\x02"
                    "Enter\x02> nebo <\x02Mezerník\x02> nebo <\x02Insert\x02> "_kam));
    return false;
  }
  TFormList forms;
  if (!FormChooser(mask, forms, false, cmPrint, {})) return false;
  // The last form of the list decides for the whole list. With its noQuestion or with direct
  // output the dialog is skipped and one copy is set; an empty list still goes through the dialog.
  if (!forms.empty() && (forms.back().noQuestion || ViewerSettings().DirectOutput)) PrintCopies() = 1;
  else if (!ConfirmPrintDialog()) {
    PrintChoice().ChosenFormName.clear();
    return false;
  }
  PrintWithForm(hasSelection, mask, forms, outputFile, module, printItems, 0, true);
  return true;
}

bool ChooseFormAndPrint(std::string_view mask, std::string_view outputFile, IPrintModule& module, bool view) {
  TFormList forms;
  if (!FormChooser(mask, forms, false, cmPrint, {})) return false;
  const uint8_t saved = PrintCopies();
  // One copy holds for this print only. The count is changed after the chooser has succeeded, so a
  // cancelled choice has nothing to restore.
  PrintCopies() = 1;
  PrintWithForm(false, mask, forms, outputFile, module, true, 1, view);
  PrintCopies() = saved;
  return true;
}

void PrintDocumentsWithForm(bool hasSelection, std::string_view formFile, std::string_view outputFile,
                            IPrintModule& module, bool printItems, int32_t record) {
  const size_t p = formFile.find_last_of("\\/");
  // The list gets the bare file name, cut to the 12 characters of an 8.3 name, while PrintWithForm
  // still receives the full path as its mask: "FORMS\FAK.F01" gives "FAK.F01".
  TFormList forms{{std::string(p == std::string_view::npos ? formFile : formFile.substr(p + 1)).substr(0, 12)}};
  PrintWithForm(hasSelection, formFile, forms, outputFile, module, printItems, record, true);
}

namespace {
bool PickInMode(std::string_view mask, std::string& formName, TChooserMode mode) {
  // The name stands in CurrentPrintForm only while the chooser runs and is cleared on both
  // outcomes. The caller's formName changes only after a choice with a form in the list.
  CurrentPrintForm().name = formName.substr(0, 12);
  TFormList forms;
  const bool chosen = FormChooser(mask, forms, false, mode, {});
  if (chosen && !forms.empty()) formName = forms.back().name;
  CurrentPrintForm().name.clear();
  return chosen;
}
}  // namespace

bool PickFormAndPrint(std::string_view mask, std::string& formName) { return PickInMode(mask, formName, cmEntry); }
bool PickFormForBatch(std::string_view mask, std::string& formName) { return PickInMode(mask, formName, cmAction); }

bool PrintFormFromSettings(std::string_view mask, const std::function<void(std::vector<TFormChooserItem>&)>& listProc) {
  const bool saved = PrintChoice().AutoChooseSingleForm;
  // Switched off for this one call and put back whether or not a form was chosen, since the state
  // is shared with the other entry points.
  PrintChoice().AutoChooseSingleForm = false;
  TFormList forms;
  const bool chosen = FormChooser(WithExtension(mask), forms, false, cmCompute, listProc);
  PrintChoice().AutoChooseSingleForm = saved;
  return chosen;
}

bool PickScreenForm(std::string& mask) {
  const bool saved = PrintChoice().AutoChooseSingleForm;
  PrintChoice().AutoChooseSingleForm = false;
  TFormList forms;
  const bool chosen = FormChooser(mask, forms, false, cmSettings, {});
  PrintChoice().AutoChooseSingleForm = saved;
  if (chosen && !forms.empty()) {
    const size_t p = mask.find_last_of("\\/");
    mask = (p == std::string::npos ? std::string() : mask.substr(0, p + 1)) + forms.back().name;
    mask.resize(std::min<size_t>(mask.size(), 67));
  }
  return chosen;
}

}  // namespace orb::print
