// Names under which the small enumerations of the system are shown and
// printed, the entry-field procedures that step through VAT payer kinds and
// tax document kinds, the amounts of a received invoice read according to
// the mikrosaldo setting, and accessors of program-wide settings.
#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/dates.h"

namespace orb::common {

// "bez daně" for 0, "  s daní" for 1, "????????" for any other value.
std::string_view TaxBaseName(uint8_t value);
// 17 characters for kinds 0 to 6, else empty.
std::string_view VatPayerKindName(uint8_t kind);
// 16 characters for kinds 0 to 8 and 100, else empty.
std::string_view TaxDocumentKindName(uint8_t kind);
// One character: blank for 0, Z D V O P X R U for 1 to 8, N for 100, else "?".
char TaxDocumentKindLetter(uint8_t kind);
// "začátečník", "pokročilý", "dealer", "expert" for 0 to 3, else empty.
std::string_view UserLevelName(int level);
// "LPT1" to "LPT3" ("WIN" and the digit for a Windows printer), "SOUBOR" for
// 4, else empty.
std::string PrinterOutputName(int output);

// Allowed VAT payer kinds (every byte value may be in the set; the cycling
// procedure offers only kinds 0 to 6 that are in it) and the allowed tax
// document kinds that the trade-document editors fill before their entry
// screens (AllowedTaxDocumentKinds; kinds 0 to 8 are offered).
struct TEnumNamesState {
  std::bitset<256> allowedVatPayerKinds;
  std::bitset<256> AllowedTaxDocumentKinds;
  TEnumNamesState();  // payer kinds 0 to 6; no tax document kind
};
TEnumNamesState& EnumNamesState();
void ResetEnumNamesState();

void AllowAllVatPayerKinds();
void AllowStandardVatPayerKinds();  // 0 to 6
void AllowDomesticVatPayerKinds();  // 0, 1, 2 and 6

// Custom entry-field procedures: direction +1 moves to the next allowed kind,
// -1 to the previous one (wrapping), any other value stays; a value that is
// not allowed first becomes the first allowed kind. The field takes the new
// kind; the result is its name. With no kind allowed the field is unchanged.
std::string_view CycleVatPayerKind(uint8_t& value, int direction);
std::string_view CycleTaxDocumentKind(uint8_t& value, int direction);

// Amounts of a received-invoice header (the 647-byte record of the invoices
// subsystem, record-file prefix included), by the mikrosaldo setting.
inline constexpr size_t kReceivedInvoiceHeaderSize = 647;
namespace received_invoice {
inline constexpr size_t kInvoiced = 94;      // FAKTKCS
inline constexpr size_t kPaid = 100;         // UHRADKCS
inline constexpr size_t kVat1 = 266;         // CAST1DPH
inline constexpr size_t kVat2 = 272;         // CAST2DPH
inline constexpr size_t kDueDate = 286;      // DENSPLAT, 32-bit day number
inline constexpr size_t kPaymentDate = 310;  // DATUHRAD, 32-bit day number
inline constexpr size_t kMsInvoiced = 465;   // SUMPREDPIS
inline constexpr size_t kMsPaid = 483;       // SUM_UHRADA
inline constexpr size_t kFurtherAmount = 615;
}  // namespace received_invoice

double ReceivedInvoiceInvoiced(const uint8_t* header);
double ReceivedInvoicePaid(const uint8_t* header);
double ReceivedInvoiceRemaining(const uint8_t* header);
// The payments cover the invoice's VAT: |paid| >= |VAT 1 + VAT 2|.
bool ReceivedInvoiceVatCovered(const uint8_t* header);
// [94] - [465] + [483], whatever the setting.
double ReceivedInvoicePaidAdjusted(const uint8_t* header);
// With an amount remaining: working date - due date; otherwise payment date
// - due date.
int32_t ReceivedInvoiceOverdueDays(const uint8_t* header);

// True in double-entry accounting, false in the tax-records mode.
bool IsDoubleEntry();
// At least one of the six analytic dimensions is switched on.
bool AnyDimensionInUse();
// The logged-in user's level, 0 to 3.
int8_t CurrentUserLevel();

// A window record of four bytes.
struct TWindowRect {
  uint8_t left, top, right, bottom;
};
// Right becomes the screen width and left 1; a bottom not above the screen's
// row count becomes half of it; when bottom - top < 4, top becomes 2 and
// bottom 5.
void FitWindowToScreen(TWindowRect& w);

// The drive letter for data transfer on diskettes becomes "A" unless it is
// "A" or "B".
void NormalizeTransferDrive(char& drive);

}  // namespace orb::common
