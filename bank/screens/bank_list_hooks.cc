/*
 * Holds the one shared set of bank list hooks, created on first use.
 */
#include "bank/screens/bank_list_hooks.h"

namespace orb::bank {

TBankListHooks& BankListHooks() {
  static TBankListHooks hooks;
  return hooks;
}

}  // namespace orb::bank
