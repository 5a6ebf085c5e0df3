// Checks of a document's period, issue date and date of taxable supply
// (DUZP) before a save and the titles of the trade-document files by kind.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/trade/document_header.h"
#include "common/dates.h"

namespace orb::invoices {

// The heading and question of the date check; an empty question when the
// dates are in order.
struct TDocumentDatesQuestion {
  std::string heading, question;
};
TDocumentDatesQuestion DocumentDatesQuestion(std::string_view period, common::TDayNumber issueDate,
                                             common::TDayNumber supplyDate, bool checkSupplyDate, int kind);
// True when the dates are in order or the user accepts them: the warning
// question (WarningQuestionHook) of the heading, "~" and the question;
// "~" breaks a line, "\x02" toggles the highlight.
bool CheckDocumentDates(std::string_view period, common::TDayNumber issueDate, common::TDayNumber supplyDate,
                        bool checkSupplyDate, int kind);

// The title of a document kind (0 to 6); empty for another kind.
std::string DocumentKindTitle(int kind);
// Sets the header file's description to the kind's title and that of its
// line file (when given) to the title and " - řádky".
void GetDocumentKindTitle(recfile::TRecordFile* headerFile, int kind, recfile::TRecordFile* lineFile = nullptr);

}  // namespace orb::invoices
