// The rounding settings dialog: edits one rounding triple (switch, unit
// code, direction) as RoundReal takes it, and shows at once what the
// triple does to a test number.
#pragma once
#include <cstdint>
#include <string_view>

#include "base/real48.h"

namespace orb::invoices {

// The dialog's work record (made when it opens, freed when it closes).
struct TRoundingDialogWork {
  uint8_t Redraw = 1;     // 1 until the group frames have been drawn once
  TReal48 TestValue;      // typed by the user; 613.501 at first
  TReal48 Result;         // the test value rounded by the triple
  uint8_t Switch = 0;     // 0 off, 1 on
  uint8_t UnitCode = 0;   // 0 hundredths, 1 tenths, 15 halves, 2 units
  uint8_t Direction = 0;  // 0 up, 1 half up, 2 down
};

inline constexpr double kRoundingTestValue = 613.501;

// The test value rounded by the work record's triple.
double RoundedTestValue(const TRoundingDialogWork& w);
// The hint of field n (0 .. 8) of the dialog.
std::string_view RoundingFieldHint(int field);

// True, with the three values written back, when the user confirms; false
// and the values untouched on "Zpět" or Esc.
bool RoundingSettingsDialog(std::string_view title, uint8_t& roundingSwitch, uint8_t& unitCode, uint8_t& direction);

}  // namespace orb::invoices
