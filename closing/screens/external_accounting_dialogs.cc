#include "closing/screens/external_accounting_dialogs.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/shell/install_record.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/period_checks.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"

namespace orb::closing {
namespace {

// A framed dialog of one entry screen: fields adds the fields, the screen
// starts at field start. Its rows may begin on the frame's title line
// (onTitle). start is the field the cursor begins on, from 0. True when
// it was left with its values kept.
bool RunDialog(int top, int bottom, std::string_view title, bool onTitle, int start,
               const std::function<void(ui::TEntryScreen&)>& fields) {
  const ui::TDialogColors& c = ui::ColorSets().DocFormColors;
  ui::TWindow* window = ui::MakeWindow(24, top, 56, bottom, true, true, true, c[0], c[0], c[2], title);
  if (window == nullptr || !ui::DisplayWindow(window)) {
    ui::DisposeWindow(window);
    return false;
  }
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, c);
  const ui::TWindowArea area = window->Inner();
  ui::SetEntryWindow(s, area.left, onTitle ? area.top - 1 : area.top, area.right, area.bottom, 0, c[0], c[1]);
  ui::SetWrapMode(s, 2);
  s.errorProc = [](ui::TEntryScreen& sc, uint8_t code, std::string_view m) { ui::EntryErrorHook(sc, code, m); };
  fields(s);
  const uint8_t cmd = ui::EditEntryScreen(s, start, false);
  ui::DisposeEntryScreen(s);
  ui::DisposeWindow(window);
  return cmd != ui::ecCancel && cmd != ui::ecLeaveNoStore;
}

}  // namespace

bool AskExtraordinaryDialog(TExtraordinaryAnswers& a) {
  int32_t phase = a.Phase, batch = a.Batch;
  const std::string title = std::string("Uzávěrka číslo : "_kam) + "[" + std::to_string(a.Number) + "]";
  // The closing number stands on the title line over the proposed one.
  if (!RunDialog(8, 14, title, true, 1, [&](ui::TEntryScreen& s) {
        ui::AddByteField(s, "", 1, 1, "9", 1, 21, 0, 1, 9, a.Number);
        if (shell::InstallationRecord().VystupniSoubor != eoDbf1) {
          ui::AddLongIntField(s, "          Fáze : "_kam, 2, 2, "9", 2, 19, 0, 1, 2, phase);
          ui::AddLongIntField(s, "   Číslo dávky : "_kam, 3, 2, "999", 3, 19, 0, 1, 999, batch);
        }
        // The second field (the phase, or the period without one) names
        // what it asks for on the hint line.
        s.preEdit = [](ui::TEntryScreen& sc) {
          MessageLineHook(sc.currentNumber == 1 ? std::string("Číselné označení mista pořízení dat"_kam) : "");
        };
        ui::AddStringField(s, "Období [MM-RR] : "_kam, 4, 2, "99-99", 4, 19, 5, 0, ui::ValidatePeriodField, a.Period);
      }))
    return false;
  a.Phase = int(phase);
  a.Batch = int(batch);
  return true;
}

bool AskCancelledNumberDialog(uint8_t& number) {
  return RunDialog(10, 12, " Vyhledej faktury "_kam, false, 0, [&](ui::TEntryScreen& s) {
    ui::AddByteField(s, "Číslo rušené uzávěrky : "_kam, 1, 2, "9", 1, 26, 0, 1, 9, number);
  });
}

void InstallExternalClosingDialogs() {
  TExternalClosingHooks& h = ExternalClosingHooks;
  h.AskExtraordinary.Set(AskExtraordinaryDialog);
  h.AskCancelledNumber.Set(AskCancelledNumberDialog);
  h.AskCancelPeriod.Set([](std::string& p) { return ui::AskPeriodWithCheck(p, "Zrušení uzávěrky"_kam); });
}

}  // namespace orb::closing
