// The entry aid of the zero-VAT type field: the description window beside
// the field while the type is chosen, the field's text that steps through
// the allowed types, and the check of a typed VAT rate in an entry screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/real48.h"
#include "invoices/core/zero_vat.h"

namespace orb::ui {
struct TWindow;
}

namespace orb::invoices {

struct TZeroVatWindowState {
  ui::TWindow* Window = nullptr;         // the description window while it is open
  std::vector<uint8_t>* List = nullptr;  // the types it offers
  std::string DescriptionForm;           // "DPH_TEXT.F" + two digits while it is open
};
TZeroVatWindowState& ZeroVatWindowState();

// The description window beside the type field; answers 0.
int PickZeroVatType(uint8_t currentType);
// The same for the price list's field: no code is chosen in the window
// (false), the field steps through the types.
bool PickPriceListZeroVatType(uint8_t& code);
// The type field's text callback: step +1 and -1 move to the next and the
// previous allowed type in the offered order (wrapping round) and redraw the
// description window; the text is the label cut to the field's width.
void ZeroVatTypeLabel(uint8_t& type, int step, std::string& text, int width = 13);
void ReleaseZeroVatTypeTexts();

// The check of VAT-rate entry fields: a rate other than 0 and the current
// two (unless the screen is left without validation) gets the warning and
// is normalised; when it was replaced the pending command of the entry
// screen is cancelled, so the field stays. True when the rate stood.
bool CheckVatRateAllowed(TReal48& rate);

}  // namespace orb::invoices
