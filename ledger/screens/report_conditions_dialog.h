// The dialog "Podmínky výpisu" of the ledger reports' dimension conditions
// (report_conditions.h), with its nested dialog "Další podmínky" of the
// result-statement options.
#pragma once
#include <cstdint>
#include <string_view>

#include "ledger/reports/report_conditions.h"

namespace orb::ledger {

// True when confirmed (the caller's records and the file then hold the
// conditions), false leaves both unchanged.
bool EditReportKeyConditions(std::string_view reportName, TKeyRange& from, TKeyRange& to, uint8_t dialogType,
                             TKeyConditionSets& sets);

}  // namespace orb::ledger
