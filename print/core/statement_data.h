// What a statement keeps on disk: its values per period (one values record
// in the statement data file), the compilation date and the branch code,
// the form file rewritten with edited definitions, and the DBF export of
// its marked lines.
//
// The values lie in the form's statement data file of the current period
// (the period data folder, the form's name, the period data extension), the
// compilation date in the period information INI file. An export goes into
// the export folder, one to an "RB_DATA\\" target into the statement data
// folder after the unit's identity file; its messages are warnings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/dates.h"

namespace orb::print {

// The compilation date of the open statement (day number).
common::TDayNumber& StatementCompilationDate();
// The last day of the current period.
common::TDayNumber LastDayOfPeriod();

// Writes the values as one record to the statement data file (through a
// temporary file renamed over it), the compilation date to the period
// information file and the branch code to the global register. False after
// a file error (shown).
bool StoreStatementValues(std::string_view formName);
// Reads the values of the form for the period; zeros when there are none.
bool LoadStatementValues(std::string_view formName);
// Rewrites the form file with the current definitions of its cells and
// edited rows. The whole form goes to a new temporary file which replaces
// the form only after it was written and closed; on any error the form
// stays as it was. False after an error (shown).
bool SaveStatementForm(std::string_view formName);
// The DBF export of the marked lines to the @EXPORT target; false when
// nothing was written.
bool ExportStatementDbf();

}  // namespace orb::print
