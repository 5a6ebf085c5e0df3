/*
 * Both functions rewrite the stock movement headers in one shared pass, each supplying a callback
 * that edits a record, counts in the work object and tells the pass whether to store it.
 */
#include "stock/core/stock_closing_marks.h"

#include "records/stock/movement_records.h"
#include "stock/core/stock_passes.h"

namespace orb::stock {

namespace {

// The pass over the headers with the file opened for it when it is closed.
template <typename F>
void ForEachHeader(F&& change) {
  // Only a file opened here is closed at the end, so a caller's open file stays open.
  const bool opened = MovementHeaders().File == nullptr || recfile::IsRecordFileClosed(MovementHeaders().File);
  if (opened) OpenMovementHeaders();
  recfile::TRecordFile* f = MovementHeaders().File;
  ForEachLiveRecord<TStockMovementHeader>(f, [&](TStockMovementHeader& h, int32_t n) {
    // The image keeps the old bytes because UpdateRecord takes both states.
    const TStockMovementHeader image = h;
    if (change(h)) recfile::UpdateRecord(f, RecordBytes(image), RecordBytes(h), n);
    recfile::ResetEngineStatus();
    return true;
  });
  if (opened) CloseMovementHeaders();
}

}  // namespace

void MarkStockMovementHeaders(closing::TClosingMarksWork& w) {
  ForEachHeader([&](TStockMovementHeader& h) {
    if (!w.InRange(h.OBDOBI.view())) return false;
    h.DATUZA = w.Date;
    ++w.Changed;
    return true;
  });
}

void SetStockMovementExportDates(closing::TClosingMarksWork& w, bool set) {
  ForEachHeader([&](TStockMovementHeader& h) {
    if (set ? h.DATUMEXPOR == 0 : h.DATUMEXPOR != 0) ++w.Changed;
    h.DATUMEXPOR = w.Date;
    return true;
  });
}

}  // namespace orb::stock
