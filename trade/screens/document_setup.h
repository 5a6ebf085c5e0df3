// Around the editor's entry screen: the defaults of a new document from the
// number series of its kind, the defaults remembered after a new document
// was saved, a copy turned into a new document, the line buffer emptied or
// loaded from the line file, and the completeness of the lines.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "trade/core/document_header.h"

namespace orb::trade {

// The index of the trade documents in the number-series register; the
// series record of a kind has the kind's number as its key.
inline constexpr int32_t kTradeDocumentSeriesIndex = 1300;

// The last store used ("    0" at start): the first line of a new document
// starts with it.
std::string& LastStoreUsed();

// The defaults of a new document of kind 0..6: the next number of the
// kind's series (a taken number moves on to the next free one), the
// variable symbol and accounting number, the supply date of the day's
// previous document, and the movement kind remembered for the kind.
void InitTradeDocumentHeader(recfile::TRecordFile* headerFile, uint8_t kind, TTradeDocumentHeader& h);
// After a new document was saved: the defaults of the next one and the
// kind's series record. Nothing for a correction or without a header file.
void RememberDocumentDefaults(recfile::TRecordFile* headerFile, uint8_t kind, const TTradeDocumentHeader& h,
                              bool newDocument);
// A copied header made a new document: number, dates, current period, and
// the payment, closing and print state cleared.
void NewTradeDocumentFromSource(TTradeDocumentHeader& h, std::string_view number, int32_t supplyDate, int32_t dueDate);

// The line buffer of a new document: every line empty, line 1 (or every
// line, with the definition's default store) in its store.
void ResetTradeDocumentLines(const TTradeDocumentHeader& h);
// The lines of the stored header into the line buffer. A header that claims
// more than 99 lines is refused with "Překročení max. počtu řádků" naming
// the document (false); a missing line is reported and the loading goes on.
bool LoadTradeDocumentLines(recfile::TRecordFile* lineFile, const TTradeDocumentHeader& h);
// The highest complete line (0 when none).
int LastCompleteLine();
// True when every line is empty or complete; otherwise the first faulty
// line and its status (3 quantity, 4 price, 5 text, 6 value missing).
bool FindIncompleteLine(int& line, int& status);
// The document moves stock: not an advance ("00") period and a stock line.
bool DocumentMovesStock(const TTradeDocumentHeader& h);

}  // namespace orb::trade
