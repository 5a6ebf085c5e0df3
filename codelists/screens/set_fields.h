// The entry-field check of code-set expressions that code fields of other
// modules attach: an empty field becomes the whole range "0.." and as many
// nines as the field is wide (6 for a field without a width), a wrong
// expression is refused with its wrong part marked.
#pragma once
#include <cstdint>
#include <string>

#include "ui/entry/entry_screen.h"

namespace orb::codelists {

bool ValidateCodeSetField(ui::TEntryField& field, uint8_t& code, std::string& message);
// The same check for a field whose codes have a given number of digits
// (a field of two-digit movement kinds is wider than its codes).
ui::TFieldValidateProc ValidateSetExpressionField(int digits);

}  // namespace orb::codelists
