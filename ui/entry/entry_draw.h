// Drawing entry screens: every field's prompt and value in the window, a
// virtual screen with a scrolling view when the form does not fit the
// window, the mouse scroll bar in the window frame and the mouse hit test.
// Every text drawn passes through ScreenCodePage.
#pragma once
#include <cstdint>
#include <string_view>

#include "ui/entry/entry_screen.h"

namespace orb::ui {

inline constexpr uint8_t kMaskChar = 7;

struct TEntryDrawSettings {
  uint8_t maskChar = kMaskChar;
  bool controlCharsAsLetters = true;  // a control character c shows as c + 64
};
TEntryDrawSettings& EntryDrawSettings();

void DrawEntryScreen(TEntryScreen& s);
void DrawField(TEntryScreen& s, TEntryField& f);
void RedrawField(TEntryScreen& s, int number);
void DrawFieldValue(TEntryScreen& s, TEntryField& f, bool reload);
// The low-level writer of the editors: row and column are screen cells
// (or cells of the virtual screen while it is the output).
void DrawFieldText(std::string_view text, int row, int column, int width, int offset, uint8_t color,
                   uint8_t controlColor, uint8_t pad, uint16_t options, std::string_view picture);
bool ComputeEntryWindow(TEntryScreen& s);
void ScrollToCurrentField(TEntryScreen& s, bool redraw);
void ShowVirtualScreen(TEntryScreen& s);
void DrawScrollBar(TEntryScreen& s);
uint8_t MouseHitTest(TEntryScreen& s);
bool FitsInWindow(const TEntryScreen& s, int row, int column, int length);

// Screen cell of a form position (the view and the window applied); while
// a virtual screen is the output, the form position itself.
int EntryScreenColumn(const TEntryScreen& s, int column);
int EntryScreenRow(const TEntryScreen& s, int row);
// Draws the field's value in the editing colour from the given text and
// horizontal offset, and places the cursor (editors).
void DrawEditingText(TEntryScreen& s, TEntryField& f, std::string_view text, int offset);
// Places the hardware cursor at a picture position (0-based) of the field;
// with dialogShift one column further right while a dialog runs (the text
// and custom editors), without it where the position is (the number editor).
void PlaceFieldCursor(TEntryScreen& s, TEntryField& f, int position, int offset, bool dialogShift = true);

}  // namespace orb::ui
