// The clipboard of entry fields and the text editor: the program's own
// (Ctrl+V types from it), and whatever is copied goes to the terminal's
// clipboard too, where the terminal takes it. Text from the terminal's own
// clipboard arrives as a bracketed paste and is typed as keys (see
// platform/keys.h).
#pragma once
#include <string>
#include <string_view>

namespace orb::ui {

// Keeps the text (Kamenický) and hands it to the terminal (as UTF-8).
void PutClipboardText(std::string_view text);
const std::string& ClipboardText();
void ClearClipboard();

// What Ctrl+C in a field copies: its text without the characters up to the
// space (0 to 32) at either end, and a line feed.
std::string FieldClipboardText(std::string_view fieldText);
// What Ctrl+V types into a field: at most 255 characters of the clipboard,
// CR and LF removed.
std::string FieldPasteText();

}  // namespace orb::ui
