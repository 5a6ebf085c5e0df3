/*
 * Opens a centred dialog window, fits an entry screen into it with the same colours, and later
 * takes it down. The caller keeps the returned pointer and passes it to CloseDialogWindow, which
 * accepts null.
 */
#include "print/screens/report_files_screen.h"

#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"

namespace orb::print {

ui::TWindow* OpenDialogScreen(ui::TEntryScreen& screen, int width, int height, std::string_view title) {
  int left = 0, top = 0, right = 0, bottom = 0;
  ui::CenterBox(width, height, left, top, right, bottom);
  const ui::TDialogColors colours = ui::ColorSets().DialogColors;
  ui::TWindow* window = nullptr;
  ui::TitledWindowHook(window, colours, left, top, right, bottom, title, false);
  const ui::TWindowArea area = ui::CurrentWindow();
  ui::ApplyEntryColors(screen, colours);
  ui::SetEntryWindow(screen, area.left, area.top, area.right, area.bottom, 0, colours[0], colours[1]);
  return window;
}

void CloseDialogWindow(ui::TWindow*& window) {
  if (window == nullptr) return;
  // Only the topmost window is erased before it is freed; one lying under another goes straight to
  // DisposeWindow.
  if (ui::TopWindow() == window) {
    ui::TWindow* top = ui::EraseTopWindow();
    ui::DisposeWindow(top);
    window = nullptr;
  } else {
    ui::DisposeWindow(window);
  }
}

}  // namespace orb::print
