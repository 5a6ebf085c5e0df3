/*
 * Shows the window of zero-VAT types while the type is chosen, and checks typed VAT rates.
 * PickZeroVatType opens the window and returns with it still open; ZeroVatTypeLabel repaints it as
 * the field steps, and ReleaseZeroVatTypeTexts has to close it. One shared state owns both the
 * window and the list of types drawn in it.
 */
#include "invoices/screens/zero_vat_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "invoices/core/vat_settings.h"
#include "platform/console.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"

namespace orb::invoices {

namespace {

using codelists::Cut;
using codelists::Pad;

constexpr int kWindowLeft = 4, kWindowTop = 4, kWindowRight = 48;

void DrawDescriptionRows(uint8_t currentType) {
  TZeroVatWindowState& z = ZeroVatWindowState();
  if (z.List == nullptr) return;
  const ui::TDialogColors& c = ui::ColorSets().DialogColors;
  // Keeps the background half of the attribute and changes the foreground: 0x1F gives 0x1E and
  // 0x1B.
  const uint8_t groupColours[3] = {c[0], uint8_t((c[0] & 0xF0) | 0x0E), uint8_t((c[0] & 0xF0) | 0x0B)};
  int row = 1;
  for (uint8_t t : *z.List) {
    const uint8_t attr = t == currentType ? c[12] : groupColours[ZeroVatTypeGroup(t)];
    ui::WriteInWindow(1, row++, Pad(" " + ZeroVatTypeShortText(t), kWindowRight - kWindowLeft - 1), attr);
  }
  z.DescriptionForm = ZeroVatDescriptionFormName(currentType);
  ui::HelpFormName() = z.DescriptionForm;  // F1 shows the type's description
}

}  // namespace

TZeroVatWindowState& ZeroVatWindowState() {
  static TZeroVatWindowState s;
  return s;
}

int PickZeroVatType(uint8_t currentType) {
  TZeroVatWindowState& z = ZeroVatWindowState();
  // An earlier window and its list are released first, since both pointers are overwritten below.
  ReleaseZeroVatTypeTexts();
  z.List = new std::vector<uint8_t>(OfferedZeroVatTypes());
  const int count = int(z.List->size());
  const ui::TDialogColors& c = ui::ColorSets().DialogColors;
  // Bottom row count + 5 leaves exactly count rows inside the frame: 14 types fill rows 5 to 18.
  z.Window = ui::MakeWindow(kWindowLeft, kWindowTop, kWindowRight, count + 5, true, true, true, c[0], c[1], c[3],
                            " Typ pro nulové DPH "_kam);
  if (z.Window == nullptr || !ui::DisplayWindow(z.Window)) {
    ReleaseZeroVatTypeTexts();
    return 0;
  }
  platform::FastWrite(kWindowLeft + 2, count + 5, " F1-Popis ", c[3]);
  DrawDescriptionRows(currentType);
  return 0;
}

bool PickPriceListZeroVatType(uint8_t& code) {
  PickZeroVatType(code);
  return false;
}

void ZeroVatTypeLabel(uint8_t& type, int step, std::string& text, int width) {
  if (step != 0) {
    StepZeroVatType(type, step);
    TZeroVatWindowState& z = ZeroVatWindowState();
    if (z.Window != nullptr && ui::TopWindow() == z.Window) DrawDescriptionRows(type);
  }
  text = Cut(ZeroVatTypeLabelText(type), size_t(std::max(width, 0)));
}

// Nulls both pointers, so it can be called again or with nothing open.
void ReleaseZeroVatTypeTexts() {
  TZeroVatWindowState& z = ZeroVatWindowState();
  if (z.Window != nullptr) ui::DisposeWindow(z.Window);
  z.Window = nullptr;
  delete z.List;
  z.List = nullptr;
  z.DescriptionForm.clear();
  ui::HelpFormName().clear();
}

bool CheckVatRateAllowed(TReal48& rate) {
  const uint8_t command = ui::LastEntryCommand();
  if (command == ui::ecCancel || command == ui::ecLeaveNoStore) return true;
  const double r = rate;
  // The comparison is exact here but by whole percents in NormalizeLineVatRate: with rates 5 and
  // 19, 19.5 brings the warning yet passes, while 22 becomes 19 and the field stays.
  if (r == 0 || r == GetReducedVatRate() || r == GetBasicVatRate()) return true;
  WarningHook(VatRateNotAllowedText());
  if (NormalizeLineVatRate(rate)) return true;
  ui::LastEntryCommand() = 0;
  return false;
}

}  // namespace orb::invoices
