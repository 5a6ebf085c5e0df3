// The list of the accounting and cash documents of the current period
// (commands 96, 111, 116 and 119): the headers of the open document pair in
// eight orders, the marking totals, and the entry of the module with the
// dispatcher.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ledger/core/accounting_documents.h"

namespace orb::ledger {

// The document mode of the list: 1 cash, 2 accounting, 3 general, 4 export.
uint8_t& DocumentMode();

// The list's title by mode (" Pokladní doklady " ...), "- archív " after it
// for files of the archive folder.
std::string DocumentListTitle(uint8_t mode, bool archive);
// One row and the heading row of the list in the order of a key 1..8.
std::string FormatDocumentRow(const TAccountingDocumentHeader& h, int order);
std::string DocumentListHeading(int order);
// Whether the mode shows the document (1 cash accounts, 2 others).
bool DocumentShownInMode(const TAccountingDocumentHeader& h, uint8_t mode);

// The panel of the current document's lines under the list: the frame top
// with its title, the column heading, one row a line (a row of "?" for a
// line that is missing, blanks after the last) and the frame bottom; rows
// rows at most.
std::vector<std::string> DocumentLinesPanel(const TAccountingDocumentHeader& h, int rows);

// Zeroes the marking totals of the work area.
void ResetDocumentSelection();
// " Vybrán" + ending by count, the size and the sums (the frame text).
std::string MarkedDocumentsText();

// The protocol lines of the check of the open document pair (report
// UD_TEST): documents without lines, missing lines, line amounts off
// hundredths and documents whose lines do not balance the header, then the
// count of the documents read.
std::vector<std::string> DocumentFileCheckLines();

// The check of the open document pair (command 52): the protocol UD_TEST
// in the list folder, shown in the report viewer.
void CheckAccountingDocumentFile();

// The command that entered the list (96, 111, 116, 119) and the rights
// command of a mode: 96, 116, 119, and for the export list (mode 4) the
// command it was entered by.
uint16_t& DocumentListCommandNumber();
uint16_t DocumentRightsCommand(uint8_t mode);

// F9 in the list: the print of the current document (mode 1 as a cash
// document, mode 2 as an accounting document).
void PrintDocument(recfile::TRecordFile* file, uint8_t mode);

// Command 69: the VAT data of group K moved into group 1 (full deduction)
// in the marked documents (or the current one), each locked document, one
// of type 7 and one without a DAL amount asked about and left as it is.
void ChangeVatDeductionGroup(recfile::TRecordFile* file);
// One header: 0 moved, 1 locked by a closing, 2 type 7, 3 no DAL amount
// (TYPODPOCTU set to 0 in every case).
uint8_t MoveToFullDeduction(TAccountingDocumentHeader& h);

// The mark filter of the list's mode in force again after the editor.
void RestoreDocumentListFilter();

// Runs the list of the current mode until the user leaves it.
void AccountingDocumentsModule();

// Registers the module entry AccountingDocumentsModule with the dispatcher.
void RegisterDocumentModuleEntry();

}  // namespace orb::ledger
