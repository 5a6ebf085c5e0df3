// The general ledger of the current period: opening it under the period's
// name, and the balance of an account split by its kind (asset, liability,
// any other), which the checks and statements of other modules share.
#pragma once
#include <string_view>

#include "records/ledger/general_ledger.h"

namespace orb::ledger {

// The unit's file under the current period's name; the buffers are reset to
// the current month type.
bool OpenGeneralLedger();
// The closing balance PSR + PS + MO of the record, split by side.
void ComputeAccountBalance(const TLedgerRecord& r, double& md, double& dal);
// An asset or cost account keeps its balance on MD, a liability or revenue
// account on DAL (both even when negative); any other is netted.
void SplitBalanceBySide(std::string_view account, double md, double dal, double& balanceMd, double& balanceDal);

}  // namespace orb::ledger
