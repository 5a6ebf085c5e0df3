/*
 * Keeps both sets in one static object that starts empty, so the restriction is in force until
 * something sets value 255.
 */
#include "codelists/core/selection_limits.h"

namespace orb::codelists {

TSelectionLimits& SelectionLimits() {
  static TSelectionLimits s;
  return s;
}

bool ClearSelectionLimits() {
  SelectionLimits().AllowedClasses.set();
  SelectionLimits().AllowedSubjectKinds.set();
  return true;
}

bool SelectionLimitsOff() { return SelectionLimits().AllowedSubjectKinds.test(255); }

}  // namespace orb::codelists
