// The two service runs that rebuild the stock files on copies and put the
// copies in place of the live files: the update-order repair (every card
// gets a new update order by movement date and is replayed in it) and the
// renumbering of the movement documents. Both hold the write sections of
// the three stock files for the whole run, refuse to start while another
// station has one of them open, and replace the files (index and data) by
// rename only after every copy is complete.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"

namespace orb::stock {

struct TStockRebuildHooks {
  // The administrator password of the two commands.
  THook<bool()> AskAdminPassword;
  // The renumbering dialog: the first number (6 characters) and the sort
  // by movement date; true when started.
  THook<bool(std::string& first, bool& byDate)> RenumberDialog;
  TStockRebuildHooks();
};
TStockRebuildHooks& StockRebuildHooks();

// ---- Update-order repair ------------------------------------------------------------

// SKLAD + SKLPOL + LongKey(DATPOHYB) + the TYPPOHYBU byte + CISVETY.
std::string BuildReorderKey(const TStockMovementLine& line);
void ReorderStockCardUpdates();
// The run over the live stock files (opened by the caller or not): the
// counts of the cards that could and could not be replayed by date.
struct TReorderResult {
  int32_t Repairable = 0, NotRepairable = 0;
  bool Applied = false;
  bool Refused = false;  // the files are in use or a copy failed
};
TReorderResult ReorderStockCards(std::string_view title, bool& errors);
void ReorderStockCard(bool& errors, TStockItem& item, recfile::TRecordFile* lineCopy, recfile::TRecordFile* itemCopy,
                      int32_t number, recfile::TRecordFile* reorderIndex, bool& repairable, bool& counted);

// ---- Renumbering ------------------------------------------------------------------

void RenumberStockDocuments();
// The renumbering over the open movement files from the first number;
// false when nothing was replaced (then header index 9 is rebuilt).
bool RenumberMovementDocuments(std::string_view first, bool byDate);
// Rebuilds header index 9 from the headers.
void RebuildHeaderIndex9(recfile::TRecordFile* headers);

// ---- Rebuild with the current record length ------------------------------------------

// The stock tables of the open file sets named in `fileSets` ("ST" the
// stock items, "ML" the movement lines, "MH" the movement headers, "TR" the
// transfer stack's headers and lines, comma-separated), each rebuilt in
// that order with its current record length through its record conversion.
// False at the first table that could not be rebuilt (another station has
// it open, or the set is not open); the rest are then left as they are.
bool ExtendStockRecordLength(std::string_view fileSets);

// ---- Replacing the live files ---------------------------------------------------------

// The name without its folder.
std::string FileNameWithoutFolder(std::string_view path);
// True when none of the files is open at another station (the warning of
// the file in use is shown otherwise).
bool StockFilesFreeForRebuild(std::initializer_list<recfile::TRecordFile*> files);
// Copies every source record file (index and data) beside its target and
// then renames the copies over the targets; the targets are kept when any
// copy or rename fails. The targets must be closed.
bool ReplaceRecordFiles(const std::vector<std::pair<std::string, std::string>>& sourceToTarget);

}  // namespace orb::stock
