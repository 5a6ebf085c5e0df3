/*
 * Holds the shared account-set services and resets them to their defaults.
 */
#include "print/core/account_hooks.h"

namespace orb::print {

TAccountSetServices AccountSetServices;
void ResetAccountSetServices() { AccountSetServices = TAccountSetServices{}; }

}  // namespace orb::print
