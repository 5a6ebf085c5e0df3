// The panel of payment forms and their rounding beside a payment-form
// field, and the field's step through the forms.
#include "base/kamenicky.h"
#include "codelists/core/payment_forms.h"
#include "common/codepage.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"

namespace orb::codelists {

namespace {
// Null means the panel is closed; the functions below test it instead of keeping a separate flag.
ui::TWindow* gPanel = nullptr;
}

bool PaymentFormPanelOpen() { return gPanel != nullptr; }

// Redraws every row, so the former choice loses its mark and colour. A number outside the list
// leaves all rows unmarked.
void MarkPaymentForm(int selected) {
  if (gPanel == nullptr) return;
  const ui::TDialogColors& c = ui::ColorSets().DialogColors;
  for (int i = 0; i < kPaymentForms; ++i) {
    ui::WriteInWindow(2, i + 1, common::ScreenCodePage(ui::CheckBoxText(i == selected)), c[0]);
    ui::WriteInWindow(6, i + 1, common::ScreenCodePage(PaymentFormText(i)), i == selected ? c[2] : c[0]);
  }
}

void PickPaymentFormAndRounding(int selected) {
  if (gPanel != nullptr) return;
  const ui::TDialogColors& c = ui::ColorSets().DialogColors;
  ui::OpenTitledWindow(gPanel, c, 16, 15, 58, 23, " Forma úhrady + zaokrouhlení "_kam, false);
  for (int i = 0; i < kPaymentForms; ++i)
    ui::WriteInWindow(6, i + 1, common::ScreenCodePage(PaymentFormText(i) + " " + RoundingText(i)), c[0]);
  // Marking comes after the rows are drawn, since it rewrites the form text at the same column in
  // its own colour. The rounding text to the right stays as drawn.
  MarkPaymentForm(selected);
}

void ClosePaymentFormPanel() {
  if (gPanel == nullptr) return;
  ui::DisposeWindow(gPanel);
  gPanel = nullptr;
}

// Steps round in a circle: forward from the last form goes to 0, back from 0 goes to the last. A
// value beyond the list also lands on 0 or the last. Any other direction only refreshes the text.
void PaymentFormFieldStep(uint8_t& form, int direction, std::string& text) {
  if (direction == 1) form = form >= kPaymentForms - 1 ? 0 : uint8_t(form + 1);
  if (direction == -1) form = form == 0 || form >= kPaymentForms ? uint8_t(kPaymentForms - 1) : uint8_t(form - 1);
  text = PaymentFormText(form);
  const uint8_t last = ui::LastEntryCommand();
  if (last == 23 || last == 24) MarkPaymentForm(form);
}

}  // namespace orb::codelists
