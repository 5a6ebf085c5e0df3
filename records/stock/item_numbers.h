// Stock-item numbers as the installation's mask settings shape them
// (MaskaSklPol, XLenSklPol, LenMaskSklPol, DoplnitZPrava and the fill
// character): the mask's position characters, the derivation of the item
// length from the mask, the stored form of a number, and the check at every
// opening of the stock item file that the stored numbers have the length
// the settings give. Also the stored form of a bar code (EAN-13).
#pragma once
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/shell/install_record.h"

namespace orb::stock {

inline constexpr int kMinItemLength = 6;
inline constexpr int kMaxItemLength = 15;

// "!", "#", "9", "A", "L", "X", "a", "l": a position of the item number;
// every other mask character is a literal shown in the mask.
bool IsMaskPositionChar(char c);
// The number of position characters of a mask.
int MaskItemLength(std::string_view mask);
// XLenSklPol := the position characters of MaskaSklPol, LenMaskSklPol :=
// the mask's length. Installed as the installation record's hook.
void ApplyStockItemNumberMask(shell::TInstallationRecord& r);
void ApplyStockItemNumberMask();

// The item length the numbers are stored in: XLenSklPol (15 when it is out
// of 6 .. 15).
int StockItemNumberLength();
// The stored form: cut to the item length; a blank number is "0" completed
// with the fill character on the side DoplnitZPrava names; another number
// with DoplnitZPrava on is completed on the right (its blanks become "0"
// when the fill character is "0"), with it off right-aligned (fill blank)
// or zero-padded on the left (fill "0"). A record without a fill character
// (not yet given its defaults) only trims and cuts.
std::string NormalizeStockItemNumber(std::string_view text);
std::string NormalizeStockItemNumber(std::string_view text, const shell::TInstallationRecord& r);

// The item-length check of an opened stock item file: when record 1 is live
// and its SKLPOL is not XLenSklPol long, with /Z a report names both lengths
// and the settings stay; otherwise a warning says so and the mask becomes
// that many "9" (the settings in memory; stored records never change).
void CheckStockItemNumberLength(recfile::TRecordFile* file);

// The class of an in-store bar code (first digit "2"): by its second digit
// 0, 2, 3 -> 4; 1, 4, 7 -> 1; 5, 6 -> 2; 8, 9 -> 3; any other code 0.
int InStoreBarcodeClass(std::string_view code);
// The check digit of EAN-13 over twelve digits.
char Ean13CheckDigit(std::string_view digits);
// The first 12 characters trimmed and zero-filled on the right to 12; for
// in-store codes of classes 1 .. 3 positions 7 .. 12 become "0"; then the
// check digit.
std::string NormalizeEan13(std::string_view code);
// The quantity coded in an in-store bar code of classes 1 .. 3 (digits 8 ..
// 12 divided by 10, 1 or 1000); 0 for any other code.
double InStoreBarcodeQuantity(std::string_view code);

}  // namespace orb::stock
