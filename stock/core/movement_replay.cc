/*
 * Tests and carries out changes to stored movement lines whose item may have later updates. The
 * item goes back to the state saved in the line, the line is applied again or left out, and the
 * item's following lines run through the engine in key 2 order. The dry walks go on after a
 * refusal to reach the final quantity, while the writing replay stops at one. When writing, the
 * changed or deleted line goes first, the later lines next and the item once, at the end.
 */
#include "stock/core/movement_replay.h"

#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"

namespace orb::stock {

namespace {

uint8_t* Bytes(TStockMovementLine& l) { return reinterpret_cast<uint8_t*>(&l); }
const uint8_t* Bytes(const TStockMovementLine& l) { return reinterpret_cast<const uint8_t*>(&l); }
const uint8_t* Bytes(const TStockItem& i) { return reinterpret_cast<const uint8_t*>(&i); }

// Applies the item's lines from the key 2 entry of update order `from` on
// to the running item, going on past a refused update with the quantity the
// engine gave; false when one was refused or a line could not be found or
// read.
bool DryReplay(TStockItem& item, recfile::TRecordFile* lines, int32_t from, const TEngineSettings& s,
               double& quantity) {
  std::string key = MovementOrderKey(item, from);
  int32_t number = 0;
  if (!recfile::FindKeyExact(lines, key, number, 2)) {
    recfile::ResetEngineStatus();
    return false;
  }
  bool ok = true;
  do {
    TStockMovementLine later{};
    if (!recfile::ReadRecordAt(lines, Bytes(later), number)) return false;
    if (!UpdateStockItem(item, later, quantity, s)) {
      ok = false;
      // The refused quantity, possibly negative, is carried on so that the walk ends with the
      // final balance: 5 at hand, 8 issued and 10 received later give -3 and then 7, yet the
      // result stays false.
      item.AKTUMNOZS = quantity;
      item.POCETDOKL = item.POCETDOKL + 1;  // the order the refused update would have had
    }
  } while (recfile::NextKeyEntry(lines, key, number, 2) && StockItemMatchesKey(item, key));
  recfile::ResetEngineStatus();
  return ok;
}

bool WriteItem(recfile::TRecordFile* items, const TStockItem& before, const TStockItem& item, int32_t number) {
  return recfile::UpdateRecord(items, Bytes(before), Bytes(item), number);
}

}  // namespace

bool CanApplyMovementLine(const TStockMovementLine& line, recfile::TRecordFile* items, recfile::TRecordFile* lines,
                          double& quantity) {
  recfile::ResetEngineStatus();
  TStockItem item{};
  int32_t number = 0;
  if (!FindStockItemOfLine(items, item, line, number)) return false;
  const TEngineSettings s = CurrentEngineSettings();
  TStockMovementLine l = line;
  switch (MovementLineUpdateState(item, l)) {
    case 0: return UpdateStockItem(item, l, quantity, s);
    case 1: CopyLineValuesToStockItem(item, l); return UpdateStockItem(item, l, quantity, s);
    default: {
      const int32_t next = l.PORADIAKT + 1;
      CopyLineValuesToStockItem(item, l);
      bool ok = UpdateStockItem(item, l, quantity, s);
      if (!ok) {
        item.AKTUMNOZS = quantity;
        item.POCETDOKL = item.POCETDOKL + 1;
      }
      // DryReplay stands first so that it runs even after a refusal and brings quantity to the
      // final balance.
      return DryReplay(item, lines, next, s, quantity) && ok;
    }
  }
}

bool CanRemoveMovementLine(const TStockMovementLine& line, recfile::TRecordFile* items, recfile::TRecordFile* lines,
                           double& quantity) {
  recfile::ResetEngineStatus();
  TStockItem item{};
  int32_t number = 0;
  if (!FindStockItemOfLine(items, item, line, number)) return false;
  quantity = double(item.AKTUMNOZS);
  switch (MovementLineUpdateState(item, line)) {
    // A line never applied answers false here, though DeleteMovementOfDocumentLine does remove
    // such a line.
    case 0: return false;
    // Taking back the last update only restores a state the item already had, so no replay is
    // needed; quantity stays the present one.
    case 1: return true;
    default: {
      const int32_t own = line.PORADIAKT;
      CopyLineValuesToStockItem(item, line);
      // The line's own entry is passed over: the walk starts after it.
      TStockItem probe = item;
      std::string key = MovementOrderKey(item, own);
      int32_t n = 0;
      if (!recfile::FindKeyExact(lines, key, n, 2)) {
        recfile::ResetEngineStatus();
        return false;
      }
      const TEngineSettings s = CurrentEngineSettings();
      bool ok = true;
      while (recfile::NextKeyEntry(lines, key, n, 2) && StockItemMatchesKey(probe, key)) {
        TStockMovementLine later{};
        if (!recfile::ReadRecordAt(lines, Bytes(later), n)) return false;
        if (!UpdateStockItem(probe, later, quantity, s)) {
          ok = false;
          probe.AKTUMNOZS = quantity;
          probe.POCETDOKL = probe.POCETDOKL + 1;
        }
      }
      recfile::ResetEngineStatus();
      return ok;
    }
  }
}

bool CanRemoveMovementDocument(const TStockMovementHeader& header, recfile::TRecordFile* items,
                               recfile::TRecordFile* lines, double& quantity) {
  bool ok = true;
  for (int i = 1; i <= header.POCETPOLOZ; ++i) {
    TStockMovementLine l{};
    l.CISVETY = AppendTwoDigitNumber(header.DOKLAD.view(), uint8_t(i));
    // A line that cannot be read is passed over, while one never applied makes the whole answer
    // false.
    if (!recfile::ReadRecordByMainKeyOrReport(lines, Bytes(l))) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (!CanRemoveMovementLine(l, items, lines, quantity)) return false;
  }
  return ok;
}

bool ReapplyLaterMovements(TStockItem& item, recfile::TRecordFile* lines, int32_t fromOrder, double& quantity) {
  std::string key = MovementOrderKey(item, fromOrder);
  int32_t number = 0;
  // A start order without a line is a failure, not an empty replay, so the change and delete paths
  // come here only when later updates exist.
  if (!recfile::FindKeyExact(lines, key, number, 2)) {
    recfile::ResetEngineStatus();
    return false;
  }
  // The record numbers first: a rewritten line moves in key 2.
  std::vector<int32_t> replay{number};
  while (recfile::NextKeyEntry(lines, key, number, 2) && StockItemMatchesKey(item, key)) replay.push_back(number);
  recfile::ResetEngineStatus();
  const TEngineSettings s = CurrentEngineSettings();
  for (int32_t n : replay) {
    TStockMovementLine line{};
    if (!recfile::ReadRecordAt(lines, Bytes(line), n)) {
      recfile::ResetEngineStatus();
      continue;  // a line that cannot be read is passed over
    }
    // UpdateRecord takes the image as read beside the new one: the engine renews the line's OLD
    // fields and may change its order, and with it the key 2 entry.
    const TStockMovementLine asRead = line;
    if (!UpdateStockItem(item, line, quantity, s) || !recfile::UpdateRecord(lines, Bytes(asRead), Bytes(line), n)) {
      // The lines rewritten so far stay; the card replay repairs the item.
      WriteProgramLogLine(std::string("Přepočet pozdějších pohybů skladové položky nebyl dokončen: "_kam) +
                          item.SKLAD.str() + " " + item.SKLPOL.str());
      return false;
    }
  }
  return true;
}

// newLine must carry the order and OLD fields of the applied line, for the undo reads them there;
// oldLine serves only as the stored image for the record update.
bool ChangeMovementLine(const TStockMovementLine& oldLine, const TStockMovementLine& newLine, int32_t lineNumber,
                        recfile::TRecordFile* items, recfile::TRecordFile* lines, double& quantity) {
  TStockItem item{};
  int32_t itemNumber = 0;
  if (!FindStockItemOfLine(items, item, newLine, itemNumber)) return false;
  const TStockItem asRead = item;
  // Compared before the undo, which lowers the item's count: with count 8 and line order 6 the
  // undo sets 5 and the update 6, and orders 7 and 8 would no longer show.
  const bool later = item.POCETDOKL > newLine.PORADIAKT;
  TStockMovementLine line = newLine;
  CopyLineValuesToStockItem(item, line);
  if (!UpdateStockItem(item, line, quantity)) return false;
  if (!recfile::UpdateRecord(lines, Bytes(oldLine), Bytes(line), lineNumber)) return false;
  if (later && !ReapplyLaterMovements(item, lines, line.PORADIAKT + 1, quantity)) return false;
  return WriteItem(items, asRead, item, itemNumber);
}

bool DeleteMovementOfDocumentLine(const TStockMovementLine& line, int32_t lineNumber, recfile::TRecordFile* items,
                                  recfile::TRecordFile* lines, double& quantity, bool transfer) {
  TStockMovementLine image = line;
  if (transfer) return recfile::DeleteRecordWithKeys(lines, Bytes(image), lineNumber);
  TStockItem item{};
  int32_t itemNumber = 0;
  if (!FindStockItemOfLine(items, item, line, itemNumber)) return false;
  // Without later updates this stays the quantity before the removal; a replay overwrites it with
  // the quantity after its last line.
  quantity = double(item.AKTUMNOZS);
  if (line.PORADIAKT == 0) return recfile::DeleteRecordWithKeys(lines, Bytes(image), lineNumber);
  const TStockItem asRead = item;
  const bool later = item.POCETDOKL > line.PORADIAKT;
  CopyLineValuesToStockItem(item, line);
  // Deleted before the replay, which hands this line's order to the next one: once order 4 is
  // gone, 5 becomes 4 and 6 becomes 5.
  if (!recfile::DeleteRecordWithKeys(lines, Bytes(image), lineNumber)) return false;
  if (later && !ReapplyLaterMovements(item, lines, line.PORADIAKT + 1, quantity)) return false;
  return WriteItem(items, asRead, item, itemNumber);
}

bool DeleteMovementDocumentLines(const TStockMovementHeader& header, recfile::TRecordFile* items,
                                 recfile::TRecordFile* lines, double& quantity) {
  bool result = false;
  for (int i = 1; i <= header.POCETPOLOZ; ++i) {
    int32_t n = 0;
    if (!recfile::FindKeyExact(lines, AppendTwoDigitNumber(header.DOKLAD.view(), uint8_t(i)), n, 1)) {
      recfile::ResetEngineStatus();
      continue;
    }
    TStockMovementLine l{};
    // Read afresh at each turn, because deleting an earlier line of the same item can rewrite this
    // one with a new order and new OLD fields.
    if (!recfile::ReadRecordAt(lines, Bytes(l), n)) continue;
    result = DeleteMovementOfDocumentLine(l, n, items, lines, quantity);
  }
  return result;
}

}  // namespace orb::stock
