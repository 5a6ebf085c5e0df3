// The one check of every entry field that takes a performance code: the
// code looked up in the performances list, and while the list is limited to
// the performances of one cost centre (or, failing that, one plot) the
// performance allowed there, with the offer to add the missing link.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/entry/entry_screen.h"

namespace orb::stock {

bool ValidatePerformanceCode(ui::TEntryField& field, uint8_t& code, std::string& message);

// The performance code (right-aligned in 4) is one of the current plot's.
bool IsPerformanceAllowedAtPlot(std::string_view code);
// Puts the code into the first free slot of the current plot and saves it;
// false when no slot is free or the record cannot be written.
bool AddPerformanceToPlot(std::string_view code);

}  // namespace orb::stock
