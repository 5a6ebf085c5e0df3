// What a statement keeps on disk: its values per period (one values record
// in the statement data file), the compilation date and the branch code,
// the form file rewritten with edited definitions, and the DBF export of
// its marked lines.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "common/dates.h"

namespace orb::print {

struct TStatementDataSources {
  // The statement data file of the form in the current period. Default:
  // the period data folder, the form's name, the period data extension.
  THook<std::string(std::string_view formName)> DataFileName;
  // The period information INI file. Default: GetPeriodInfoIniName.
  THook<std::string()> PeriodInfoFileName;
  // Writes an entry of the global register. Default: the register's
  // service.
  THook<void(std::string_view section, std::string_view key, std::string_view value)> WriteRegister;
  // The statement data folder (for "RB_DATA\" export targets), with a
  // trailing separator. Default: GetStatementDataFolder.
  THook<std::string()> StatementDataFolder;
  // The export folder for other targets, with a trailing separator.
  // Default: GetExportImportFolder.
  THook<std::string()> ExportFolder;
  // Writes the unit's identity file into the statement data folder before
  // an export there. Default: the DBF exchange's identity file.
  THook<void()> WriteIdentityFile;
  // A box with a heading and a text (the export's messages). Default: a
  // warning.
  THook<void(std::string_view heading, std::string_view text)> Message;
  // The wait box and its closing. Defaults: the program's wait box.
  THook<void(std::string_view text)> Wait;
  THook<void()> CloseWait;
  // A yes/no question before an existing export file is replaced.
  // Default: the program's question box.
  THook<bool(std::string_view text)> ConfirmOverwrite;
  TStatementDataSources();
};
TStatementDataSources& StatementDataSources();
void ResetStatementDataSources();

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
