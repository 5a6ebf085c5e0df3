// The restriction of choice in the VAT classification of received supplies:
// the allowed classes and the allowed kinds of VAT subject, program-wide
// sets that the supply dialogs narrow. Alt+R on the main screen fills both
// with every value; the restriction counts as off while the subject-kind
// set holds its highest value.
#pragma once
#include <bitset>

namespace orb::codelists {

struct TSelectionLimits {
  std::bitset<256> AllowedClasses;
  std::bitset<256> AllowedSubjectKinds;
};
TSelectionLimits& SelectionLimits();
// Fills both sets; true (the key then reports "Vypnuto omezení výběru...").
bool ClearSelectionLimits();
bool SelectionLimitsOff();

}  // namespace orb::codelists
