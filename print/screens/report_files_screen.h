// The report generator's dialog windows: a centred titled window with an
// entry screen set into it, and closing it again.
#pragma once
#include <string_view>

namespace orb::ui {
struct TWindow;
struct TEntryScreen;
}  // namespace orb::ui

namespace orb::print {

// A centred titled window of the dialog colours with the entry screen set
// into it (the screen initialised by the caller); the window to close.
ui::TWindow* OpenDialogScreen(ui::TEntryScreen& screen, int width, int height, std::string_view title);
// Takes a dialog's window off the screen and frees it.
void CloseDialogWindow(ui::TWindow*& window);

}  // namespace orb::print
