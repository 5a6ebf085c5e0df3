// The calendar's dBASE exchange: KALENDAR.DBF written from and read into the
// calendar table through the exchange engine, installed into the
// calendar's import and export hooks.
#pragma once
#include "recfile/record_file.h"

namespace orb::exchange {

// Export of the whole table by key 1 into KALENDAR.DBF.
void ExportCalendarDbf(recfile::TRecordFile* table);
// Import of KALENDAR.DBF into the table by key 1.
void ImportCalendarDbf(recfile::TRecordFile* table);
// Stores the two routines into ui::CalendarDbfImportHook / ExportHook.
void InstallCalendarDbf();

}  // namespace orb::exchange
