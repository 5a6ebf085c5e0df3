/*
 * Turns a card's applied movements into the fixed-width rows of the browser's lower pane.
 * StockCardMovementRows asks ReadStockCardMovement for one update order after another through line
 * key 2 and formats what it finds with StockCardMovementText. The line file must already be open;
 * if it is not, the rows come out blank.
 */
#include "stock/core/stock_cards.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "base/kamenicky.h"
#include "codelists/core/movement_kinds.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "stock/core/movement_engine.h"

namespace orb::stock {

namespace {

// Returns exactly n bytes, cut or padded with spaces, so a short or long name does not shift the
// columns after it.
std::string Cut(std::string_view text, size_t n) {
  std::string r(text.substr(0, std::min(n, text.size())));
  r.resize(n, ' ');
  return r;
}

}  // namespace

std::string StockCardMovementHeading() {
  return std::string(" POŘADÍ DOKLAD -- DATUM DP NÁZEV POHYBU        MNOŽSTVÍ       CENA    HODNOTA"_kam);
}

std::string StockCardMovementText(const TStockMovementLine& l) {
  char order[16];
  std::snprintf(order, sizeof order, "%7d", int(l.PORADIAKT));
  const std::string datePicture = common::ShortDatePicture();
  // A zero date prints as blanks of the picture's width, which keeps the row aligned.
  const std::string date =
      l.DATPOHYB == 0 ? std::string(datePicture.size(), ' ') : common::DateToText(datePicture, l.DATPOHYB);
  // The price keeps its sign: an issue of 5 at 10 with side costs 2 shows -5, 10 and -52.
  const double sign = l.TYPPOHYBU == 2 ? -1.0 : 1.0;
  return std::string(order) + " " + Cut(l.CISVETY.view(), 6) + " " + date + " " + Cut(l.CISDRPOH.view(), 2) + " " +
         Cut(codelists::GetMovementKindName(l.CISDRPOH.view()), 16) + " " +
         common::FormatNumberPicture(common::QuantityPictureWidth(11), sign * double(l.MNOZS)) +
         common::FormatNumberPicture("########,##", double(l.CENA)) +
         common::FormatNumberPicture("########,##", sign * (double(l.HODNOTA) + double(l.VEDLNAKL)));
}

bool ReadStockCardMovement(const TStockItem& item, int32_t order, TStockMovementLine& line) {
  recfile::TRecordFile* lines = MovementLines().File;
  int32_t number = 0;
  // The tests stop at the first failure, so a missing or closed file is not searched. If the key
  // is not found, line is left as the caller passed it.
  const bool read = order >= 1 && lines != nullptr && !recfile::IsRecordFileClosed(lines) &&
                    recfile::FindKeyExact(lines, MovementOrderKey(item, order), number, 2) &&
                    recfile::ReadRecordAt(lines, reinterpret_cast<uint8_t*>(&line), number);
  // A missing movement is an ordinary result here, so its status must not linger for the next file
  // operation.
  recfile::ResetEngineStatus();
  return read;
}

std::vector<std::string> StockCardMovementRows(const TStockItem& item, int count) {
  std::vector<std::string> rows;
  for (int32_t order = 1; order <= count; ++order) {
    TStockMovementLine l{};
    // The blank row holds the place of a gap: row index k stands for update order k + 1.
    rows.push_back(ReadStockCardMovement(item, order, l) ? StockCardMovementText(l) : std::string());
  }
  return rows;
}

std::string StockCardMovementsLow(const TStockItem& item) { return MovementOrderKey(item, 1); }
std::string StockCardMovementsHigh(const TStockItem& item) { return MovementOrderKey(item, INT32_MAX); }

}  // namespace orb::stock
