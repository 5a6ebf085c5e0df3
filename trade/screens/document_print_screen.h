// F9 of the trade-document lists: the print menu "Tisk", then the marked
// documents (or the current one) through the kind's fixed-layout form
// ("Standardní"), through a form of the form interpreter the user chooses
// ("Volitelný"), or exported to DBF files for printing outside the program.
#pragma once
#include <cstdint>
#include <string_view>

#include "recfile/record_file.h"

namespace orb::trade {

// The form identifier ("PRN-FAKT", ...) and the kind of print of a list;
// false for a list that does not print through the menu.
bool TradeListPrintForm(uint8_t moduleCode, std::string_view& formId, int& kind);

// The print menu of the list and its choice.
void PrintTradeDocumentsFromList(recfile::TRecordFile* header, recfile::TRecordFile* lines, uint8_t moduleCode);
// The optional print through a form file chosen by the user, with the
// outputs its form declares (the standard print, the report generator,
// the DBF exports).
void PrintTradeDocumentsByForm(recfile::TRecordFile* header, recfile::TRecordFile* lines, std::string_view formId,
                               int kind, uint8_t moduleCode);

// The current document of header through a named form (the cash-sale
// editor's), into the list folder under the form's stem and the period's
// list extension, without marking.
void PrintTradeDocumentByFormName(recfile::TRecordFile* header, recfile::TRecordFile* lines, std::string_view formName);

// Stores the question of the standard print.
void InstallTradeDocumentPrint();

}  // namespace orb::trade
