/*
 * Builds the one shared hook set on its first call.
 */
#include "bank/core/bank_list_hooks.h"

namespace orb::bank {

TBankListHooks& BankListHooks() {
  static TBankListHooks hooks;
  return hooks;
}

}  // namespace orb::bank
