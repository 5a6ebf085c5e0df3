// Zero-VAT types: why a line or a document carries no VAT (not subject to
// VAT, exempt, export, supply to another EU member state ...), a byte 0 to
// 13 stored with it. The table of types with its texts in four lengths, the
// types allowed in the current VAT regime, the step through them, and the
// normalising of a typed VAT rate to the rates valid on the document's date.
// The entry aid with its description window and the check of a rate field
// are invoices/screens/zero_vat_screen.h.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "base/real48.h"

namespace orb::invoices {

inline constexpr int kZeroVatTypeCount = 14;
// The two extra entries of the 22- and 20-character tables for a line with
// a non-zero rate.
inline constexpr int kBasicRateText = 100;
inline constexpr int kReducedRateText = 101;
// The order in which the types are offered.
inline constexpr std::array<uint8_t, kZeroVatTypeCount> kZeroVatOfferedOrder = {0, 1,  3, 11, 8, 12, 13,
                                                                                9, 10, 7, 2,  4, 5,  6};

struct TZeroVatState {
  // All 14 in the EU regime (and at start-up), else 0, 1, 3, 4, 5 and 6.
  std::bitset<kZeroVatTypeCount> Allowed = std::bitset<kZeroVatTypeCount>().set();
};
TZeroVatState& ZeroVatState();
void ResetZeroVatState();

// The allowed types by the regime of the last VAT selection.
void SelectZeroVatTexts();
// The allowed types in the offered order.
std::vector<uint8_t> OfferedZeroVatTypes();

// The group of a type, which the description window colours: 0 domestic,
// 1 export, 2 EU.
int ZeroVatTypeGroup(int type);

std::string GetNotSubjectToVatText(int type);             // 52, blanks for another value
std::string ZeroVatTypeShortText(int type);               // 41, blanks for another value
std::string GetZeroVatReasonText(int type, double rate);  // 22
std::string ZeroVatTypeText20(int type);                  // empty for another value
std::string ZeroVatTypeLabelText(int type);               // 13, the type field's label
std::string GetVatExemptKindText(int kind);               // the old regime's texts, 52

// The description form of a type: "DPH_TEXT.F" + two digits.
std::string ZeroVatDescriptionFormName(int type);
// The help key of the type field: the description form of the type from the
// forms folder; a missing form shows the type's 52-character text.
void ShowZeroVatTypeDescription(int type);

// Step +1 and -1 move to the next and the previous allowed type in the
// offered order (wrapping round); 0 keeps the type.
void StepZeroVatType(uint8_t& type, int step);

// True, the rate kept, when its integer part is 0 or that of the current
// reduced or basic rate; else the rate becomes the reduced rate (up to the
// reduced-rate limit) or the basic rate, and the answer is false.
bool NormalizeLineVatRate(double& rate);
bool NormalizeLineVatRate(TReal48& rate);
// The warning text of a rate not in force.
std::string VatRateNotAllowedText();

}  // namespace orb::invoices
