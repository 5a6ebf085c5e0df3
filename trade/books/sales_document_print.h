// The standard print of trade documents through their fixed-layout forms
// (PRN_FAKT.F01, PRN_DODL.F01, ...): the form of the document chosen and
// loaded, its page image laid out (head, line slots, foot at the bottom),
// the document's values, lines, carried sums and free texts filled in, and
// each page written copies times into the report output.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

// Kinds of print: 0 issued invoice, 1 penalty invoice, 3 reminder, 5
// delivery note, 6 received order, 7 issued order, 8 cash sale, 9 offer,
// 10 costing.
struct TSalesPrintKind {
  int kind;
  std::string_view mask;  // "PRN_FAKT.F??"
  std::string_view noun;  // of the title
};
const TSalesPrintKind* SalesPrintKind(int kind);
// The default form of the kind from the installation record.
std::string DefaultSalesForm(int kind);
// The form a document prints through: the mask's name with the form number
// (0: the kind's default), a credit note always through PRN_DOBR.F01; the
// extension's first letter the output's form letter.
std::string SalesDocumentFormName(int kind, const TTradeDocumentHeader& h);

// Where the pages go: each line (trailing blanks removed; the form's own
// printer tags as they stand, a caret of a filled-in value doubled) and the
// start of a new page. Default: the report output.
struct TSalesPrintOutput {
  THook<void(const std::string& line)> Line;
  THook<void()> NewPage;
  TSalesPrintOutput();
};
TSalesPrintOutput& SalesPrintOutput();
// The question before a run ("Tisk" or "Zpět"); stored by the screens.
extern THook<bool()> SalesPrintQuestionHook;

// The current record of header as one document: false when the walk over
// the marked documents is to stop after it (its form did not load, or the
// print date could not be written).
bool PrintOneSalesDocument(int kind, recfile::TRecordFile* header, recfile::TRecordFile* lines, int32_t record);

// The counters of a run back to their start (no line written yet).
void BeginSalesPrintRun();

// The whole run over the marked documents (or the current one): the
// question, the report file of the list folder, the progress window, the
// viewer at the end.
void PrintSalesDocument(int kind, recfile::TRecordFile* header, recfile::TRecordFile* lines);

}  // namespace orb::trade
