/*
 * Loads, saves and looks up a table of percentage corrections kept in an INI file. LoadPriceGroups
 * builds the table and hands it over only when complete; PriceGroupIndex checks a pair of groups
 * and GetPriceGroupCorrection reads its value. The matrix is one flat vector laid out by
 * StockCount, and loading, saving and lookup must all use the same formula. The edited counts are
 * separate, so that a new size can be saved without disturbing the matrix in memory.
 */
#include "codelists/core/price_groups.h"

#include <algorithm>
#include <cctype>

#include "base/kamenicky.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/typed_file_names.h"

namespace orb::codelists {

namespace {

constexpr std::string_view kSection = "CenoveSkupiny";

// Drops decimals and forces the result into 1 to 10: "0" gives 1, "4.9" gives 4 and "25" gives 10.
uint8_t ClampCount(std::string_view text) {
  const int n = int(common::TextToReal(text));
  return uint8_t(std::clamp(n, 1, 10));
}

std::string Num(int n) { return std::to_string(n); }

// Fixes two decimals for the file, so 2.5 is stored as "2.50" and finer digits do not survive a
// save and reload.
std::string CorrectionText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%4.2f", v);
  return common::TrimText(buf);
}

}  // namespace

void LoadPriceGroups(std::string_view fileName, PPriceGroupTable& table) {
  // Emptied first, so a refused name or an unreadable file leaves null and not the former table.
  table.reset();
  if (!common::IsPlainFileName(fileName)) return;
  common::TIniFile ini;
  common::LoadIniFile(ini, fileName);
  if (!ini.Loaded()) return;
  auto t = std::make_unique<TPriceGroupTable>();
  t->FileName = std::string(fileName);
  t->CorrectionPicture = common::ReadIniValue(ini, kSection, "MaskaCS", kDefaultCorrectionPicture);
  if (t->CorrectionPicture.size() < 3 || t->CorrectionPicture.size() > 15)
    t->CorrectionPicture = std::string(kDefaultCorrectionPicture);
  t->StockCount = t->EditedStockCount = ClampCount(common::ReadIniValue(ini, kSection, "MaxCenSkZas", "6"));
  t->CustomerCount = t->EditedCustomerCount = ClampCount(common::ReadIniValue(ini, kSection, "MaxCenSkOdb", "4"));
  // A missing version counts as "0" and so as the old layout. Setting it to "1" makes the
  // conversion happen once, provided the save further down succeeds.
  const bool convert = common::TrimText(common::ReadIniValue(ini, kSection, "Verze", "0")) == "0";
  if (convert) {
    t->Description = std::string("Cenové skupiny"_kam);
    common::WriteIniValue(ini, kSection, "Verze", "1");
    for (int c = 1; c <= 10; ++c)
      for (int k = 1; k <= 10; ++k) common::DeleteIniKey(ini, "CenSkOdb_" + Num(c), "_Zapnuto_" + Num(k));
  }
  for (int c = 1; c <= t->CustomerCount; ++c)
    t->CustomerNames.push_back(common::ReadIniValue(ini, "CenSkOdb_Txt", "Txt" + Num(c), "Skupina odběratelů"_kam));
  for (int s = 1; s <= t->StockCount; ++s)
    t->StockNames.push_back(common::ReadIniValue(ini, "CenSkZas_Txt", "Txt" + Num(s), "Skupina zásob"_kam));
  // The stock group runs fastest. With 6 stock groups, stock group 2 and customer group 3 lie at 2
  // + 6 * 2 - 1 = 13.
  t->Matrix.assign(size_t(t->StockCount) * t->CustomerCount, 0.0);
  for (int c = 1; c <= t->CustomerCount; ++c)
    for (int s = 1; s <= t->StockCount; ++s)
      t->Matrix[size_t(s + t->StockCount * (c - 1) - 1)] =
          common::TextToReal(common::ReadIniValue(ini, "CenSkOdb_" + Num(c), "CenSkZas_" + Num(s), "0.00"));
  if (convert) common::SaveIniFile(ini);
  table = std::move(t);
}

void FreePriceGroups(PPriceGroupTable& table) { table.reset(); }

void SavePriceGroups(const PPriceGroupTable& table, std::string_view fileName) {
  if (!table || !common::IsPlainFileName(fileName)) return;
  common::TIniFile ini;
  // The existing file is read first and changed in memory, so entries not written below are kept.
  common::LoadIniFile(ini, fileName);
  if (!ini.Loaded()) return;
  const TPriceGroupTable& t = *table;
  // Saves the edited counts, while the loops below use the loaded ones that the matrix was built
  // for. A larger count shows at the next load, where the added pairs read as 0.00.
  common::WriteIniValue(ini, kSection, "MaxCenSkZas", Num(t.EditedStockCount));
  common::WriteIniValue(ini, kSection, "MaxCenSkOdb", Num(t.EditedCustomerCount));
  common::WriteIniValue(ini, kSection, "MaskaCS", t.CorrectionPicture);
  for (size_t c = 0; c < t.CustomerNames.size(); ++c)
    common::WriteIniValue(ini, "CenSkOdb_Txt", "Txt" + Num(int(c) + 1), t.CustomerNames[c]);
  for (size_t s = 0; s < t.StockNames.size(); ++s)
    common::WriteIniValue(ini, "CenSkZas_Txt", "Txt" + Num(int(s) + 1), t.StockNames[s]);
  for (int c = 1; c <= t.CustomerCount; ++c)
    for (int s = 1; s <= t.StockCount; ++s)
      common::WriteIniValue(ini, "CenSkOdb_" + Num(c), "CenSkZas_" + Num(s),
                            CorrectionText(t.Matrix[size_t(s + t.StockCount * (c - 1) - 1)]));
  common::SaveIniFile(ini);
}

// Groups and the resulting index count from 1, so a group of 0 is refused. On failure the index is
// not touched.
bool PriceGroupIndex(const PPriceGroupTable& table, int stockGroup, int customerGroup, int& index) {
  if (!table || stockGroup <= 0 || customerGroup <= 0 || stockGroup > table->StockCount ||
      customerGroup > table->CustomerCount)
    return false;
  index = stockGroup + table->StockCount * (customerGroup - 1);
  return true;
}

bool GetPriceGroupCorrection(const PPriceGroupTable& table, int stockGroup, int customerGroup, double& correction) {
  int index = 0;
  // On false the caller's correction keeps its former value, so the caller must set it beforehand
  // or test the result.
  if (!PriceGroupIndex(table, stockGroup, customerGroup, index)) return false;
  correction = table->Matrix[size_t(index - 1)];
  return true;
}

}  // namespace orb::codelists
