/*
 * Offers the calculation forms for choice and marks those in force for the current period. The
 * settings command leads to the chooser, which calls MarkEffectiveChooserItems on its list; the
 * marking itself is done by MarkEffectiveForms on a sorted copy.
 */
#include "closing/screens/calculation_forms.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "closing/core/automatic_posting.h"
#include "common/periods.h"
#include "print/screens/print_choice_screen.h"
#include "records/shell/folders.h"
#include "shell/settings/settings_commands.h"

namespace orb::closing {
namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

void MarkEffectiveChooserItems(std::vector<print::TFormChooserItem>& items) {
  std::vector<TFoundForm> forms;
  std::vector<size_t> at;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind != 1) continue;
    TFoundForm f;
    f.Name = Upper(items[i].fileName);
    const size_t dot = f.Name.find('.');
    // The extension goes in front, so forms sort by extension first: "U0000001.A" gives the key
    // "AU0000001".
    f.SortKey = dot == std::string::npos ? f.Name : f.Name.substr(dot + 1) + f.Name.substr(0, dot);
    forms.push_back(f);
    at.push_back(i);
  }
  std::vector<size_t> order(forms.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return forms[a].SortKey < forms[b].SortKey; });
  std::vector<TFoundForm> sorted;
  for (size_t i : order) sorted.push_back(forms[i]);
  MarkEffectiveForms(sorted, common::PeriodSettings.ucetniObdobi);
  // Two mappings lead back to the chooser's row: order gives the form's place before sorting, at
  // its place among all items.
  for (size_t k = 0; k < order.size(); ++k) items[at[order[k]]].mark = sorted[k].Selected;
}

void ChooseCalculationForms() {
  print::PrintFormFromSettings(shell::GetFormsFolder() + "U???????", MarkEffectiveChooserItems);
}

void InstallCalculationFormsCommand() {
  auto previous = shell::SettingsDialogHook.Get();
  // Every other command goes on to the handler that was installed before.
  shell::SettingsDialogHook.Set([previous](uint16_t command) {
    if (command != 667) return previous(command);
    ChooseCalculationForms();
    return false;
  });
}

}  // namespace orb::closing
