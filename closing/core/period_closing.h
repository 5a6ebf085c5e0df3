// The ledger side of closing a period (the run itself is
// runs/period_closing.h): the current period, the opening result statements
// of the new fiscal year filled from its opening-state linking file (the
// conversion-bridge records applied to the ledger on the way), the month
// turnovers carried into the opening state, and the write section and record
// walk of the closing passes.
#pragma once
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "base/progress.h"

namespace orb::closing {

// Makes the period current for the station, the file names and the
// installation record (so that it is kept at the end of the session).
void SetCurrentPeriod(std::string_view period);

// Fills the opening result statements of the next fiscal year from its
// first period's opening-state linking file.
void BuildResultStatementsByLevel();
// Applies the conversion-bridge records ("---") of the opening-state file to
// the unit's open ledger at level 1.
void TransferLedgerAccounts(recfile::TRecordFile* linkFile);
// Sorts the linking file under the month type and posts it into the open
// ledger.
void UpdateGeneralLedger(recfile::TRecordFile* linkFile, std::string_view title, uint8_t monthType);
// The month turnovers of every analytic level become its opening state.
void MoveTurnoversToOpeningState();

// Start-up: stores the closing step into the monthly processing's hook.
void InitClosingUnit();

// A write section over one whole pass of the closing when on; a lock that
// cannot be had leaves ok() false (nothing is shown: the caller ends its
// step).
class TClosingWriteSection {
 public:
  TClosingWriteSection(recfile::TRecordFile* file, bool on);
  ~TClosingWriteSection();
  bool ok() const { return ok_; }
  TClosingWriteSection(const TClosingWriteSection&) = delete;
  TClosingWriteSection& operator=(const TClosingWriteSection&) = delete;

 private:
  recfile::TRecordFile* file_;
  bool on_;
  bool ok_ = true;
};

// Reads every live record of the file in record-number order into the
// buffer, showing the progress; step(number) answers false to stop. A
// record that cannot be read is passed over.
template <typename F>
void ForEachLiveRecord(recfile::TRecordFile* file, uint8_t* buffer, F&& step) {
  if (file == nullptr) return;
  const int32_t n = recfile::FileSizeInRecords(file);
  for (int32_t i = 1; i < n; ++i) {
    progress::Show(uint32_t(i), uint32_t(n - 1));
    if (!recfile::ReadRecordAt(file, buffer, i)) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (recfile::IsPointerSet(buffer)) continue;
    if (!step(i)) break;
  }
}

}  // namespace orb::closing
