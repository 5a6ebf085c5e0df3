// Amount and quantity pictures chosen by the settings, formatting by them,
// the shortened variable symbol, and the long (10-character) and short
// (6-character) forms of document numbers that records keep side by side.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::common {

// Settings of the installation record and the global register that the
// program shell copies here: "InsTypMasky " (0 grouped thousands with dashes
// for zero decimals, 1 grouped with decimals, 2 no grouping with dashes,
// 3 no grouping with decimals), PocetMistMnozstvi (quantity decimals 1..4)
// and Delka_FaVs (how many characters of a variable symbol show, 6..10).
struct TAmountPictureSettings {
  uint8_t insTypMasky = 1;
  uint8_t pocetMistMnozstvi = 2;
  uint8_t delkaFaVs = 10;
};
extern TAmountPictureSettings AmountPictureSettings;
void ResetAmountPictureSettings();

// The code of the trade-document module in use (29: costing documents, whose
// quantities always have 4 decimals). The trade-document unit installs a
// routine that gives its program-wide code; the default answers 0 (none).
extern THook<uint8_t()> CurrentTradeDocumentModuleHook;
inline constexpr uint8_t kCostingDocumentsModule = 29;

std::string AmountEntryPicture();  // 15 characters
std::string AmountPrintPicture();  // 15 characters
std::string FormatAmountForPrint(double amount);
// FormatAmountForPrint into `out` (room for kAmountPrintWidth bytes), the
// same bytes: zero and an amount from 2^-11 to below 2^52 whose hundredths
// fit the picture are laid out from their digits two words at a time, any
// other goes through the picture formatter.
inline constexpr size_t kAmountPrintWidth = 15;
void FormatAmountForPrintTo(char* out, double amount);
std::string AmountPrintPictureWidth(int width);  // 4..15
std::string NumberPicture(int width, int decimals);
std::string QuantityPicture();
std::string QuantityPictureWidth(int width);
std::string QuantityPictureComma(int width);
std::string QuantityPrintPicture(int width);
std::string FormatQuantity(double quantity);  // 12 characters
std::string ShortVariableSymbol(std::string_view symbol10);

std::string NormalizeCodeTail6(std::string_view longForm);
void CompleteLongShortNumber(std::string& longForm, std::string& shortForm);
std::string ExpandNumberWithSuffix(std::string_view form8);
std::string ShrinkNumberWithSuffix(std::string_view form12);
void ConvertNumberWithSuffix(std::string& form12, std::string& form8);

}  // namespace orb::common
