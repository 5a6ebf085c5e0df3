// The monthly processing run: the period's accounting linking file is
// rebuilt from the sources, posted into the general ledger and into every
// switched-on analytic level of the result statements, and the run's
// protocol "_P000100" + the period's list extension records each step.
// A run that stops writes the stop block into the protocol and leaves the
// period's error mark; the run can be repeated, since the linking file is
// created empty and the ledger's month turnovers are zeroed every time.
//
// The run calls the modules' computations directly: the saldokonto and its
// balance-day differences and checks, the bank statements, the received
// and issued invoices, fixed and small assets, the external linking files,
// the specific checks, the closing postings of periods 13 and 14 and the
// automatic posting. Its state and what the screens and the stock posting
// fill in are in closing/core/monthly_processing.h.
#pragma once
#include <cstdint>
#include <string_view>

namespace orb::closing {

// The step "Zpracování dokladů" into the open global linking file.
bool BuildLinkFile(bool full);
// Sorts the global linking file under the month type and posts it into the
// open ledger; false when the sort failed (Escape or a file error).
bool PostLinkFileAtLevel(std::string_view title, uint8_t monthType);
void RunAutomaticPosting();

// The run on the current period; false when it was stopped.
bool MonthlyProcessing(bool checks);

}  // namespace orb::closing
