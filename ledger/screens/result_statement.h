// The monthly result statement of the current period at one analytic
// level: per dimension group the revenues and costs account by account with
// subtotals by synthetic account, account group and class, optionally the
// natural accounts and the result by kind, and the result of the group, in
// three column modes (net columns; total MD and DAL; MD and DAL from the
// start of the year and for the period). It reads the ledger only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/ledger/general_ledger.h"
#include "ledger/reports/report_conditions.h"
#include "recfile/record_file.h"

namespace orb::ledger {

// The conditions and switches of one statement run.
struct TMonthlyStatementSettings {
  TKeyRange from, to;
  TKeyConditionSets sets;
  TKeyFlags flags{};
  // Orders are completed by a posting on the completion account.
  bool completionByDocument = false;
};

// The command: the conditions dialog, then the statement of the level into
// the list file, shown in the viewer.
void PrintMonthlyResultStatement(int level);
// The walk and the printing over the open report output, for the current
// month type; used by the command and by tests.
void BuildMonthlyStatement(recfile::TRecordFile* ledgerFile, const TMonthlyStatementSettings& settings);
// The page header of the current month type.
void PrintMonthlyStatementHeader();
// The layout mode of a run (0, 1 or 2).
int MonthlyStatementMode(int level, const TKeyConditionSets& sets);

}  // namespace orb::ledger
