// The choice of periods from a list of entries, each shown with its own
// year: the pick list " Období " of the period dialogs over entries that a
// caller fills (the fourteen periods of a fiscal year, which may span two
// calendar years).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orb::ui {

// One entry of a choice of periods: its period ("MM-RR") and its marks.
struct TPeriodChoiceEntry {
  std::string period;
  uint8_t selected = 0;
  uint8_t locked = 0;        // shown, cannot be chosen
  uint8_t keptOutOfAll = 0;  // "+" (all) leaves it as it is
};

// The entries in their order; the entry of the current period is selected
// and under the cursor. Ins and Space toggle an entry and move on, "+"
// selects every entry neither locked nor kept out, "-" clears them all.
// True when Enter ended it with at least one entry selected.
bool ChoosePeriodEntries(std::vector<TPeriodChoiceEntry>& entries);

}  // namespace orb::ui
