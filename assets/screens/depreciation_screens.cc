#include "assets/screens/depreciation_screens.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "assets/core/asset_files.h"
#include "assets/core/asset_posting.h"
#include "assets/core/depreciation.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "codelists/screens/code_list_browse.h"

namespace orb::assets {

namespace {

using TNameProc = std::string (*)(uint8_t);

bool Pick(uint8_t& value, uint8_t count, TNameProc name) {
  std::vector<std::string> items;
  for (uint8_t v = 0; v < count; ++v) items.push_back("  " + std::to_string(v) + ". " + name(v));
  const int chosen = codelists::ChooseFromMenu(20, 8, " Výběr "_kam, items, value < count ? value + 1 : 1);
  if (chosen == 0) return false;
  value = uint8_t(chosen - 1);
  return true;
}

// The field's text without its blanks as a whole number; false when it is none.
bool TypedNumber(const ui::TEntryField& field, long& value) {
  std::string typed;
  for (char ch : field.text)
    if (ch != ' ') typed += ch;
  if (typed.empty()) return false;
  char* end = nullptr;
  value = std::strtol(typed.c_str(), &end, 10);
  return *end == 0;
}

}  // namespace

bool ValidateByPickList(ui::TEntryField& field, uint8_t& code, uint8_t count, bool (*pick)(uint8_t&)) {
  // Left with Esc, the pick list refuses the value with nothing more to say
  // (error 10: the screen shows no box of its own).
  code = 10;
  long typed = 0;
  if (TypedNumber(field, typed) && typed >= 0 && typed < count) return true;
  uint8_t value = 0;
  if (!pick(value)) return false;
  field.text = std::to_string(value);
  if (field.variable != nullptr) *static_cast<uint8_t*>(field.variable) = value;
  return true;
}

bool PickAccountingMethod(uint8_t& value) { return Pick(value, 5, AccountingMethodName); }
bool PickTaxMethod(uint8_t& value) { return Pick(value, 5, TaxMethodName); }
bool PickAssetKind(uint8_t& value) { return Pick(value, 4, AssetKindName); }

bool PickDepreciationIncrease(uint8_t& choice) {
  std::vector<std::string> items;
  for (int c = 0; c < 4; ++c) items.push_back(" " + DepreciationIncreaseName(c));
  const int chosen = codelists::ChooseFromMenu(20, 8, " Výběr "_kam, items, choice < 4 ? choice + 1 : 1);
  if (chosen == 0) return false;
  choice = uint8_t(chosen - 1);
  return true;
}

bool ValidateAccountingMethod(ui::TEntryField& field, uint8_t& code, std::string&) {
  return ValidateByPickList(field, code, 5, PickAccountingMethod);
}
bool ValidateTaxMethod(ui::TEntryField& field, uint8_t& code, std::string&) {
  return ValidateByPickList(field, code, 5, PickTaxMethod);
}
bool ValidateAssetKind(ui::TEntryField& field, uint8_t& code, std::string&) {
  return ValidateByPickList(field, code, 4, PickAssetKind);
}

bool ValidateDepreciationIncrease(ui::TEntryField& field, uint8_t& code, std::string&) {
  code = 10;  // Esc on the pick list: refused without a box, as above
  long typed = 0;
  if (TypedNumber(field, typed) && (typed == 0 || typed == 10 || typed == 15 || typed == 20)) return true;
  uint8_t choice = 0;
  if (!PickDepreciationIncrease(choice)) return false;
  field.text = kDepreciationIncreases[choice];
  return true;
}

void AssetDataProcessingCommand() {
  // A closed period keeps its months: only its postings are made again.
  AssetDataProcessing(false, true, true, !AssetPeriodClosed());
}

}  // namespace orb::assets
