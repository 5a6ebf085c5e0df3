// The number editor (fields with option 0x8000: numbers typed from the
// right, calculator style), the button editor (fields of AddButtonField)
// and the custom-field editor (fields of AddCustomField, such as the check
// boxes and radio buttons of dialogs).
#pragma once
#include <cstdint>

#include "ui/entry/entry_screen.h"

namespace orb::ui {

uint8_t EditNumberField(TEntryScreen& s, TEntryField& f);
uint8_t EditButtonField(TEntryScreen& s, TEntryField& f);
uint8_t EditCustomField(TEntryScreen& s, TEntryField& f);

// Draws a shadow button pressed (true) or raised (false).
void DrawButtonPressed(TEntryScreen& s, TEntryField& f, bool pressed);

}  // namespace orb::ui
