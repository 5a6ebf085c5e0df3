// The names of the analytic dimension levels, as the code lists store them
// (lower case): read by the menu builder and by the statements and variables
// of the print engine. The code lists store their routine at start-up.
#pragma once
#include <string>

#include "base/hooks.h"

namespace orb::common {

// Level 0 to 15 ("podnik", "závod", ..., "OJ2"); other levels give "".
// Default: the fixed names until the code lists give theirs (a stand-in).
extern THook<std::string(int level)> DimensionTextHook;

}  // namespace orb::common
