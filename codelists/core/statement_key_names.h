// The names behind the parts of a multi-key statement's key, from the code
// lists: stored in print::StatementKeyNameHook at start-up.
#pragma once
#include <string_view>

#include "print/core/statement_fields.h"

namespace orb::codelists {

// The name of the code in the list of the kind (1 cost centre,
// 2 performance with its coefficient, 3 order, 4 machine, 5 plot, 7 second
// organisational unit), trimmed, empty when the code is unknown; each list
// is opened for the look-up while it is closed. Kind 6 (plants, the
// partners' list) and any other kind answer no name.
print::TStatementKeyName StatementKeyName(int list, std::string_view code);

}  // namespace orb::codelists
