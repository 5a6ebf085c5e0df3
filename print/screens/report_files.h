// Small helpers of the report generator's files and dialogs: a folder with
// its separator, whole text files, their lines, and closing a dialog's
// window.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orb::ui {
struct TWindow;
struct TEntryScreen;
}

namespace orb::print {

// The folder with a trailing separator ("" stays "").
std::string FolderWithSeparator(std::string_view folder);
// Reads a whole file; false when it could not be opened or read.
bool ReadWholeTextFile(std::string_view name, std::string& text);
// Creates (rewrites) a text file with the text; false after the report.
bool WriteWholeTextFile(std::string_view name, std::string_view text);
// The lines of a text (CR LF or LF ends).
std::vector<std::string> TextLines(std::string_view text);
// A centred titled window of the dialog colours with the entry screen set
// into it (the screen initialised by the caller); the window to close.
ui::TWindow* OpenDialogScreen(ui::TEntryScreen& screen, int width, int height, std::string_view title);
// Takes a dialog's window off the screen and frees it.
void CloseDialogWindow(ui::TWindow*& window);

}  // namespace orb::print
