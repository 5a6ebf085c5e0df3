// The price-group corrections (CEN_SKUP.INI): one correction in percent
// for every pair of a stock price group and a customer price group, with
// the names of the groups, loaded by the trade documents and looked up per
// document line.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orb::codelists {

inline constexpr std::string_view kDefaultCorrectionPicture = "###.##%";

struct TPriceGroupTable {
  uint8_t StockCount = 6;     // 1..10
  uint8_t CustomerCount = 4;  // 1..10
  uint8_t EditedStockCount = 6;
  uint8_t EditedCustomerCount = 4;
  std::vector<double> Matrix;  // element s + StockCount * (c - 1), from 1
  std::vector<std::string> CustomerNames, StockNames;
  std::string CorrectionPicture = std::string(kDefaultCorrectionPicture);
  std::string FileName;
  std::string Description;  // the page header's second line; not stored
};
using PPriceGroupTable = std::unique_ptr<TPriceGroupTable>;

// Loads the file of the program folder (a name with a folder part, "..",
// or a device name is refused: the table stays null). The file is written
// back only when its old layout was converted, so a station's load never
// writes over another station's save.
void LoadPriceGroups(std::string_view fileName, PPriceGroupTable& table);
void FreePriceGroups(PPriceGroupTable& table);
void SavePriceGroups(const PPriceGroupTable& table, std::string_view fileName);
bool PriceGroupIndex(const PPriceGroupTable& table, int stockGroup, int customerGroup, int& index);
bool GetPriceGroupCorrection(const PPriceGroupTable& table, int stockGroup, int customerGroup, double& correction);

// The print of the table into CEN_KORE.LST of the list folder, shown at
// the end.
void PrintPriceGroupTable(const TPriceGroupTable& table);
// The dialog "Skupinové korekce" (the stock-item list's F12 procedure):
// the switch, the file, the counts, the matrix and the group names; a
// confirmed dialog saves the file and the settings, and is built again
// when the file or the counts changed.
void EditPriceGroupCorrections();

}  // namespace orb::codelists
