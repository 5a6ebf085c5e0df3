/*
 * Checks stock items against the lines of the document being edited and looks up movement kinds.
 * The two line checks read the shared line buffer, not the files, so they see what has been
 * entered but not yet stored; without an allocated buffer they find nothing. Both stop at the
 * first match, show a warning built with StockItemLines and return true.
 */
#include "trade/core/stock_movements.h"

#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/movement_kinds.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/command_line.h"
#include "records/stock/stock_files.h"
#include "trade/core/record_helpers.h"
#include "common/amount_pictures.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::trade {

namespace {

// The arguments are cut to 5 and 15 characters but neither trimmed nor padded, so they have to
// come in the same aligned form as the line fields.
bool SameStockItem(const TDocumentLine& l, std::string_view store, std::string_view item) {
  return l.SKLAD.view() == store.substr(0, std::min<size_t>(store.size(), 5)) &&
         l.SKLPOLOZ.view() == item.substr(0, std::min<size_t>(item.size(), 15));
}

}  // namespace

// The text ends without "~"; both callers append "~~" before their own message.
std::string StockItemLines(const std::string& store, const std::string& item) {
  return std::string("              Sklad : \x01") + store + "\x01~" + std::string("   Skladová položka : \x01"_kam) +
         item + "\x01";
}

bool MovementKindsOpen() { return codelists::IsMovementKindListOpen(); }

TMovementKind GetMovementKind(std::string_view number) {
  TMovementKind k;
  codelists::TMovementKindRecord r{};
  // A kind that is not found returns the defaults, so callers have to test Found before using the
  // movement type.
  if (!codelists::FindMovementKind(number, r)) return k;
  k.Found = true;
  k.MovementType = r.TypPohybu;
  k.MirrorKind = r.CisDrPohPr.str();
  k.TransferFiles = r.ExportPrev != 0;
  return k;
}

// The check is skipped only when store and item are both blank or zero; one of them filled in is
// enough to compare.
bool DuplicateStockItemInLines(std::string_view store, std::string_view item, int currentSlot, int lineCount) {
  if ((common::IsBlankOrZero(store) && common::IsBlankOrZero(item)) || !StockItemNumberSettings().StockKept)
    return false;
  if (shell::StartOptions().DuplicateStockItemAllowed) return false;
  const TTradeDocumentLineBuffer& b = TradeDocumentLineBuffer();
  if (!b.Allocated) return false;
  for (int slot = 1; slot <= std::min(lineCount, invoices::kMaxDocumentLines); ++slot) {
    // The edited slot holds the item itself and would always match. With slot 3 of 5 being edited,
    // slots 1, 2, 4 and 5 are compared.
    if (slot == currentSlot || !SameStockItem(b.Lines[size_t(slot - 1)], store, item)) continue;
    WarningHook(BoxedLineHook("Duplicitní položka"_kam) + StockItemLines(std::string(store), std::string(item)) + "~~" +
                std::string("\x02Číslo skladové položky lze v dokladu použít pouze jednou.\x02"_kam));
    return true;
  }
  return false;
}

// No slot is left out here, since the header's item has no line of its own. The start option that
// permits duplicates among the lines does not affect this check.
bool HeaderStockItemInLines(std::string_view store, std::string_view item, int lineCount) {
  if ((common::IsBlankOrZero(store) && common::IsBlankOrZero(item)) || !StockItemNumberSettings().StockKept)
    return false;
  const TTradeDocumentLineBuffer& b = TradeDocumentLineBuffer();
  if (!b.Allocated) return false;
  for (int slot = 1; slot <= std::min(lineCount, invoices::kMaxDocumentLines); ++slot) {
    if (!SameStockItem(b.Lines[size_t(slot - 1)], store, item)) continue;
    WarningHook(BoxedLineHook("Skladová položka v hlavičce dokladu"_kam) +
                StockItemLines(std::string(store), std::string(item)) + "~~" +
                std::string("Skladová položka z hlavičky dokladu nesmí být použita v jeho řádcích.~~"_kam) +
                std::string("\x02Stejná položka je na řádku č. ["_kam) + std::to_string(slot) + "]\x02");
    return true;
  }
  return false;
}

// The smaller of the two quantities: 3 free against 5 on the line gives 3, 8 free gives 5. There
// is no floor at zero, so a negative free quantity is returned as it is.
double AvailableLineQuantity(const TDocumentLine& line, const TStockItem& item) {
  const double free = stock::StockItemFreeQuantity(item);
  return free < double(line.FAKTMNOZ) ? free : double(line.FAKTMNOZ);
}

}  // namespace orb::trade
