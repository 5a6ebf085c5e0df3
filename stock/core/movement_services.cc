#include "stock/core/movement_services.h"

#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/record_ops.h"
#include "records/stock/stock_files.h"
#include "records/stock/stock_item.h"
#include "stock/core/movement_engine.h"
#include "stock/core/movement_replay.h"
#include "stock/core/posting_rules.h"
#include "stock/core/sale_prices.h"
#include "stock/core/sales_posting_groups.h"
#include "records/stock/item_numbers.h"
#include "common/number_text.h"
#include "trade/core/stock_services.h"

namespace orb::stock {

namespace {

uint8_t* Bytes(TStockMovementLine& l) { return reinterpret_cast<uint8_t*>(&l); }
const uint8_t* Bytes(const TStockMovementLine& l) { return reinterpret_cast<const uint8_t*>(&l); }
uint8_t* Bytes(TStockItem& i) { return reinterpret_cast<uint8_t*>(&i); }
const uint8_t* Bytes(const TStockItem& i) { return reinterpret_cast<const uint8_t*>(&i); }
uint8_t* Bytes(TStockSalesPostingGroup& g) { return reinterpret_cast<uint8_t*>(&g); }

recfile::TRecordFile* Items() { return StockItems().File; }
recfile::TRecordFile* Headers() { return MovementHeaders().File; }
recfile::TRecordFile* Lines() { return MovementLines().File; }

// A record read by an exact key; a miss is no error.
template <typename R>
bool ReadByKey(recfile::TRecordFile* f, std::string_view key, int index, R& record, int32_t& number) {
  number = 0;
  const bool found = recfile::FindKeyExact(f, key, number, index) && recfile::ReadRecordAt(f, Bytes(record), number);
  if (!found) recfile::ResetEngineStatus();
  return found;
}

bool FindLineNumber(const TStockMovementLine& line, int32_t& number) {
  TStockMovementLine stored{};
  return ReadByKey(Lines(), line.CISVETY.view(), 1, stored, number);
}

bool AddOrOverwrite(recfile::TRecordFile* lines, const TStockMovementLine& line, bool overwrite) {
  if (overwrite) return recfile::SaveRecord(lines, Bytes(line));
  return recfile::AddRecordWithKeys(lines, Bytes(line));
}

}  // namespace

bool StoreMovementLine(recfile::TRecordFile* headers, recfile::TRecordFile* lines, recfile::TRecordFile* items,
                       TStockMovementLine& line, bool overwrite, double& quantity, bool rescaleLevels) {
  quantity = 0;
  recfile::TWriteBlock block({headers, lines, items});
  if (!block.Held()) {
    recfile::ReportRecordFileError(block.Refused());
    return false;
  }
  // The item as it is now, inside the sections: no other station's update
  // of it comes between the read and the write.
  TStockItem item{};
  int32_t itemNumber = 0;
  if (!FindStockItemOfLine(items, item, line, itemNumber)) return false;
  TStockMovementLine applied = line;
  applied.PORADIAKT = 0;
  const TStockItem asRead = item;
  if (!UpdateStockItem(item, applied, quantity)) return false;
  if (rescaleLevels) {
    RescalePriceLevels(item, double(asRead.UPRJEDCENA));
    NormalizeStockItemRecord(item);
  }
  if (!recfile::UpdateRecord(items, Bytes(asRead), Bytes(item), itemNumber)) return false;
  if (!AddOrOverwrite(lines, applied, overwrite)) {
    // The line is not stored: the item goes back to the state it was read in.
    const recfile::TEngineStatus failure = recfile::EngineStatus();
    recfile::ResetEngineStatus();
    if (!recfile::UpdateRecord(items, Bytes(item), Bytes(asRead), itemNumber))
      WriteProgramLogLine(std::string("Skladovou položku nelze vrátit do stavu před pohybem: "_kam) + item.SKLAD.str() +
                          " " + item.SKLPOL.str());
    recfile::EngineStatus() = failure;
    return false;
  }
  line = applied;
  return true;
}

bool StoreMovementLine(TStockMovementLine& line, bool overwrite, double& quantity) {
  if (!StockFilesOpen()) return false;
  return StoreMovementLine(Headers(), Lines(), Items(), line, overwrite, quantity);
}

void StoreStockServices() {
  trade::TStockServices& s = trade::StockServices();
  s.FindHeader.Set(FindMovementHeader);
  s.ReadItem.Set([](TStockItem& item) {
    int32_t n = 0;
    const bool found = recfile::ReadRecordByMainKeyRef(Items(), Bytes(item), n);
    if (!found) recfile::ResetEngineStatus();
    return found;
  });
  s.WriteItem.Set([](const TStockItem& oldItem, const TStockItem& newItem) {
    TStockItem stored = oldItem;
    int32_t n = 0;
    if (!recfile::ReadRecordByMainKeyRefOrReport(Items(), Bytes(stored), n)) return false;
    return recfile::UpdateRecord(Items(), Bytes(oldItem), Bytes(newItem), n);
  });
  s.FindLineOfDocumentLine.Set([](uint8_t sourceType, std::string_view lineKey12, TStockMovementLine& l) {
    int32_t n = 0;
    return ReadByKey(Lines(), char(sourceType) + std::string(lineKey12), 3, l, n);
  });
  s.AddLine.Set([](const TStockMovementLine& l, bool overwrite) { return AddOrOverwrite(Lines(), l, overwrite); });
  s.UpdateLine.Set([](const TStockMovementLine& oldLine, const TStockMovementLine& newLine) {
    int32_t n = 0;
    if (!FindLineNumber(oldLine, n)) return false;
    return recfile::UpdateRecord(Lines(), Bytes(oldLine), Bytes(newLine), n);
  });
  s.StoreMovementLine.Set(
      [](TStockMovementLine& l, bool overwrite, double& balance) { return StoreMovementLine(l, overwrite, balance); });
  s.UpdateStockItem.Set(
      [](TStockItem& item, TStockMovementLine& l, double& balance) { return UpdateStockItem(item, l, balance); });
  s.CopyLineValuesToStockItem.Set(CopyLineValuesToStockItem);
  s.MovementLineFromDocumentLine.Set(
      [](double& balance, const TStockMovementLine& l) { return CanApplyMovementLine(l, Items(), Lines(), balance); });
  s.ReverseMovementOfDocumentLine.Set([](double& balance, const TStockMovementLine& stored) {
    return CanRemoveMovementLine(stored, Items(), Lines(), balance);
  });
  s.DeleteMovementOfDocumentLine.Set([](double& balance, const TStockMovementLine& stored) {
    int32_t n = 0;
    if (!FindLineNumber(stored, n)) return false;
    return DeleteMovementOfDocumentLine(stored, n, Items(), Lines(), balance);
  });
  s.UpdateMovementOfDocumentLine.Set([](double& balance, int32_t from, TStockItem& item) {
    return ReapplyLaterMovements(item, Lines(), from, balance);
  });
  s.OpenPostingRules.Set([] {
    if (StockPostingRulesOpen()) return false;
    OpenStockPostingRules();
    return true;
  });
  s.ClosePostingRules.Set(CloseStockPostingRules);
  s.FindPostingRule.Set(
      [](std::string_view kind, std::string_view group, std::string_view performance, TStockPostingRule& rule) {
        bool taken = false;
        return FindStockPostingRule(kind, group, performance, [&](const TStockPostingRule& r, int) {
          if (taken) return;
          rule = r;
          taken = true;
        });
      });
  s.FindItemByBarcode.Set([](std::string_view code, std::string_view store, TStockItem& item) {
    const std::string ean = NormalizeEan13(code);
    const std::string where = common::RightAlignNumberOrZero(common::TrimText(store), 5);
    int32_t n = 0;
    if (!common::IsBlankOrZero(store)) return ReadByKey(Items(), ean + where, 7, item, n);
    // Without a store the first item that carries the code.
    std::string key = ean;
    const bool found = recfile::SearchKeyAtLeast(Items(), key, n, 7) && key.compare(0, ean.size(), ean) == 0 &&
                       recfile::ReadRecordAt(Items(), Bytes(item), n);
    if (!found) recfile::ResetEngineStatus();
    return found;
  });
  s.FindSalesPostingGroup.Set([](std::string_view group, TStockSalesPostingGroup& g) {
    if (!StockSalesPostingGroupsOpen()) return -1;
    g = TStockSalesPostingGroup{};
    g.CISUCTSKUP = common::RightAlignNumber(common::TrimText(group), 6);
    int32_t n = 0;
    return ReadByKey(StockSalesGroups().File, g.CISUCTSKUP.view(), 1, g, n) ? 1 : 0;
  });
}

}  // namespace orb::stock
