// The start-up of the account sets and their expressions: the account-set
// table behind the text cache of the common utilities, the matchers and
// kinds the statement engine asks through its hooks, the set check of the
// users' warehouse field, and command 424 behind the settings dialogs.
#pragma once

namespace orb::codelists {

void InitAccountSetServices();
// Registers InitAccountSetServices with the program's start-up (the
// modules stage).
void RegisterAccountSetServices();

}  // namespace orb::codelists
