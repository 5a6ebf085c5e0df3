// Changes of stored movement lines: the dry runs that tell whether a change
// or a removal leaves every later update of the item possible, the replay
// that recomputes and rewrites the item's later lines in update order, and
// the writes built on them (change a line in place, delete a line, delete
// the lines of a document). The replay collects the record numbers of the
// later lines first (rewriting a line moves it in key 2), in a list that
// grows as needed.
#pragma once
#include <cstdint>

#include "recfile/record_file.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "stock/core/movement_engine.h"

namespace orb::stock {

// Dry runs; nothing is written. quantity receives the engine's quantity of
// the last update tried.
bool CanApplyMovementLine(const TStockMovementLine& line, recfile::TRecordFile* items, recfile::TRecordFile* lines,
                          double& quantity);
bool CanRemoveMovementLine(const TStockMovementLine& line, recfile::TRecordFile* items, recfile::TRecordFile* lines,
                           double& quantity);
bool CanRemoveMovementDocument(const TStockMovementHeader& header, recfile::TRecordFile* items,
                               recfile::TRecordFile* lines, double& quantity);

// Recomputes and rewrites the item's lines of update order fromOrder and
// higher on the item image (the caller writes the item). A failure leaves
// the lines rewritten so far, and says so in the program log.
bool ReapplyLaterMovements(TStockItem& item, recfile::TRecordFile* lines, int32_t fromOrder, double& quantity);

// Applies an edited line (same store and item) in place: the line, its
// later lines and the item are written. lineNumber is the line's record.
bool ChangeMovementLine(const TStockMovementLine& oldLine, const TStockMovementLine& newLine, int32_t lineNumber,
                        recfile::TRecordFile* items, recfile::TRecordFile* lines, double& quantity);
// Removes a stored line, takes its effect back, replays the later updates
// and writes the item. In the transfer stack (transfer true) or for a line
// never applied only the line goes.
bool DeleteMovementOfDocumentLine(const TStockMovementLine& line, int32_t lineNumber, recfile::TRecordFile* items,
                                  recfile::TRecordFile* lines, double& quantity, bool transfer = false);
// Deletes lines 1 .. POCETPOLOZ of the document; false when none was.
bool DeleteMovementDocumentLines(const TStockMovementHeader& header, recfile::TRecordFile* items,
                                 recfile::TRecordFile* lines, double& quantity);

}  // namespace orb::stock
