// Monthly linking files merged for reports over longer spans: the chosen
// periods of the fiscal year into the yearly file "\SPOJ__<RR>" and a range
// of periods into the multi-year file "\SPOJ____". Both are built anew on
// each merge and keyed in account-card order (month type 22).
#pragma once
#include <array>
#include <string>

#include "base/hooks.h"
#include "ledger/core/link_fields.h"
#include "recfile/record_file.h"

namespace orb::closing {

// Which entries of the period table have their accounting linking data.
using TPeriodDataFlags = std::array<bool, ledger::kFiscalYearPeriods>;

// The period-selection dialog over the table: only entries with data can
// be selected; false when nothing was selected or on Escape. The screens
// store it; without them nothing is selected.
extern THook<bool(ledger::TPeriodTable& table, const TPeriodDataFlags& data)> SelectMergePeriodsHook;

// Appends every live record of the source to the target under the current
// month type; Escape sets ProcessingInterrupted. Nothing when it is already
// set.
void CopyLinkFile(recfile::TRecordFile* source, recfile::TRecordFile* target);

// Commands 348 and 384.
void MergeLinkFilesIntoYear();
void MergeLinkFilesMultiYear();

}  // namespace orb::closing
