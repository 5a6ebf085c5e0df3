/*
 * Shows a framed window with fixed column headings and runs a frameless pick list of periods
 * inside it. The row texts, the starting row and the period of a row come from the ProcessingState
 * functions; Enter opens the chosen period's protocol and then returns to the list, and any other
 * ending closes the window.
 */
#include "closing/screens/processing_state_screen.h"

#include "base/kamenicky.h"
#include "common/periods.h"
#include "platform/console.h"
#include "print/core/viewer.h"
#include "records/shell/folders.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"

namespace orb::closing {
using shell::TPeriodScope;

void ShowProcessingState() {
  const ui::TColorSets& colors = ui::ColorSets();
  const int bottom = platform::ScreenRows() - 3;
  ui::TWindow* w = ui::MakeWindow(9, 3, 71, bottom, true, true, true, colors.PickColors[0], colors.PickColors[1],
                                  colors.PickColors[2], " Stav zpracování "_kam);
  if (!w || !ui::DisplayWindow(w)) {
    ui::DisposeWindow(w);
    return;
  }
  ui::WriteInWindow(1, 1, "   Účetní  Zpracování         │ Uzávěrka              "_kam, colors.PickColors[0]);
  ui::WriteInWindow(1, 2, "   období  datum     čas      │ datum     čas         "_kam, colors.PickColors[0]);
  std::string rule;
  for (int i = 0; i < 60; ++i) rule += std::string("─"_kam);
  ui::WriteInWindow(1, 3, rule, colors.PickColors[0]);
  ui::ShowKeyHints(
      "\x01"
      "ESC\x02-Zpět  \x01"
      "Enter\x02-Protokol zpracování"_kam);
  const std::string current = common::PeriodSettings.ucetniObdobi;
  const int currentYear = common::PeriodYear2(current);
  ui::TPickList p;
  p.left = 10;
  p.top = 7;
  p.right = 70;
  p.bottom = bottom - 1;
  p.framed = false;
  p.colors = colors.PickColors;
  p.items = kProcessingStateRows;
  p.choice = ProcessingStateInitialRow();
  // Makes the starting row the top one shown, not merely the one under the cursor.
  p.firstRow = p.choice;
  p.line = [&](int row) {
    ui::TPickItem item;
    bool errors = false;
    item.text = ProcessingStateRowText(row, errors);
    // The current year's rows in the alternate colour, the word of a period
    // with errors in colour 2.
    item.alternate = ProcessingStateFirstYear() + (row - 1) / 14 == currentYear;
    // " Chyby " is seven characters wide, like the piece cut off, so the columns stay aligned. The
    // row text must therefore end in a seven-character state word.
    if (errors) item.text = item.text.substr(0, item.text.size() - 7) + "\x02 Chyby \x02";
    return item;
  };
  for (;;) {
    // The list is reused with its choice kept, so after a protocol the cursor is back on the same
    // row.
    if (!ui::RunPickList(p) || p.command != ui::pkSelect) break;
    const std::string period = ProcessingStatePeriod(p.choice);
    std::string name;
    {
      // The protocol name has no period argument, so it's built while the scope holds the chosen
      // one; the braces end the scope before the list runs again.
      TPeriodScope scope(period);
      name = shell::GetNumberedProtocolName(100);
      print::ViewReport(name);
    }
  }
  ui::EraseTopWindow();
  ui::DisposeWindow(w);
}

}  // namespace orb::closing
