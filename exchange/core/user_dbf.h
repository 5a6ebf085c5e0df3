// UZIVATEL.DBF: the identity of the accounting unit (the user record) as a
// dBASE file for outside report tools and data exchange.
//
// InstallUserRecordDbf stores the writers in the user record's hooks, so
// that the file follows every save of the record; the program start-up
// calls it once.
#pragma once
#include <string>
#include <string_view>

#include "common/codepage.h"

namespace orb::exchange {

inline constexpr std::string_view kUserDbfName = "UZIVATEL.DBF";

// Writes the user record into folder + fileName in the extended or the
// full structure, character fields in codePage. A file that cannot be
// created or appended to is reported in the DBF error box; answers whether
// the file was written whole.
bool WriteUserRecordDbf(std::string_view folder, std::string_view fileName, bool extended, common::TCodePage codePage);

// ExportUserRecordDbf: UZIVATEL.DBF in the statement-data folder, extended
// structure, in the report tools' code page of the global register.
void ExportUserRecordDbfToStatementFolder();

// Stores ExportUserRecordDbfToStatementFolder as the user record's export
// and as its after-save routine.
void InstallUserRecordDbf();

}  // namespace orb::exchange
