// The dialogs and menus of a trade-document list over its current or
// chosen documents: the additional data, the production request, the
// reminder note, the change of period, the detail views, the optional
// reports, the invoice's micro-saldo and the document's notes.
#pragma once
#include <cstdint>

#include "recfile/marks.h"
#include "recfile/record_file.h"

namespace orb::trade {

// The additional-data dialog shows the full data (the list's command sets
// it for the run over the chosen documents).
extern bool gFullData;

bool AdditionalDataDialog(recfile::TRecordFile* f, uint8_t* record);
bool ProductionRequestDialog(recfile::TRecordFile* f, uint8_t* record);
bool ZeroProduction(recfile::TRecordFile* f, uint8_t*);
bool ReminderNoteDialog(recfile::TRecordFile* f, uint8_t* record);
void ChangeSelectedPeriods(recfile::TRecordFile* f);
// proc for each chosen document, its header read into a buffer of its own.
void ForEachSelected(recfile::TRecordFile* f, recfile::TSelectedRecordProc proc);
void DetailViewMenu();
void OptionalReportsMenu();
void InvoiceMicroSaldo();
void DocumentNotesDialog(recfile::TRecordFile* f);

}  // namespace orb::trade
