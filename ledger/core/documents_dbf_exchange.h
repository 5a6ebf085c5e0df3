// The export of the period's accounting documents to DOK<suffix>H.DBF and
// DOK<suffix>R.DBF and their import (documents_dbf.h), over the open document
// pair (the work area), through the header-and-lines engine of exchange/.
#pragma once
#include <cstdint>

namespace orb::ledger {

inline constexpr uint16_t kExportDocumentsDbfCommand = 113;
inline constexpr uint16_t kImportDocumentsDbfCommand = 114;

// The user needs the right to read (export) or to change (import) on the
// command.
void ExportAccountingDocumentsDbf(uint16_t command = kExportDocumentsDbfCommand);
void ImportAccountingDocumentsDbf(uint16_t command = kImportDocumentsDbfCommand);

}  // namespace orb::ledger
