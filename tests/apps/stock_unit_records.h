// The stock records of a unit for the tests of the movement documents in the
// real program: warehouse 1, the movement kinds 10 (receipt, "Příjem") and 50
// (issue, "Výdej") with the access flags of a new kind of their type (the
// receipt's total following its lines, no invoice total to match), and stock
// item 1 of warehouse 1 ("Hřebíky"), the posting rules of the two kinds, with an opening quantity and value when
// they are given. Called with the program started in the unit, so the
// records go into the files of its current period.
#pragma once
#include <string_view>

#include "base/kamenicky.h"
#include "codelists/core/movement_kinds.h"
#include "codelists/core/warehouses.h"
#include "recfile/record_ops.h"
#include "records/stock/posting_rules.h"
#include "records/stock/stock_item.h"
#include "stock/core/posting_rules.h"

namespace orb::testing {

// A warehouse of no cost centre.
inline bool AddWarehouse(std::string_view number, std::string_view name) {
  codelists::OpenWarehouses();
  codelists::TWarehouseRecord w{};
  w.CisSklad = number;
  w.NazSklad = name;
  w.CisStred = "0";
  codelists::NormalizeWarehouseRecord(w);
  const bool added = recfile::AddRecordWithKeys(codelists::WarehouseList().File, reinterpret_cast<const uint8_t*>(&w));
  codelists::CloseWarehouses();
  return added;
}

// A stock item of a warehouse, with an opening quantity and value when they
// are given.
inline bool AddStockItem(std::string_view store, std::string_view number, std::string_view name,
                         double openingQuantity = 0, double openingValue = 0) {
  stock::OpenStockItemFile();
  stock::TStockItem item{};
  item.SKLAD = store;
  item.SKLPOL = number;
  item.NAZEVPOL = name;
  if (openingQuantity != 0) {
    item.POCMNOZS = openingQuantity;
    item.POCHODNOTA = openingValue;
    item.POCCENA = openingValue / openingQuantity;
    item.AKTUMNOZS = openingQuantity;
    item.AKTUHODNOT = openingValue;
    item.AKTUCENA = openingValue / openingQuantity;
  }
  stock::NormalizeStockItemRecord(item);
  const bool added = recfile::AddRecordWithKeys(stock::StockItems().File, reinterpret_cast<const uint8_t*>(&item));
  stock::CloseStockItemFile();
  return added;
}

inline bool AddStockUnitRecords(double openingQuantity = 0, double openingValue = 0) {
  bool added = AddWarehouse("1", "Hlavní sklad"_kam);
  auto add = [&added](recfile::TRecordFile* file, const void* record) {
    if (!recfile::AddRecordWithKeys(file, static_cast<const uint8_t*>(record))) added = false;
  };
  codelists::OpenMovementKinds();
  auto kind = [&add](std::string_view number, std::string_view name, uint8_t type) {
    codelists::TMovementKindRecord k{};
    k.CisDrPoh = number;
    k.NazDrPoh = name;
    k.TypPohybu = type;
    codelists::SetDefaultFieldAccess(k, type);
    codelists::MovementKindFlag(k, codelists::mkHFaktura) = 0;
    codelists::NormalizeMovementKindRecord(k);
    add(codelists::MovementKindList().File, &k);
  };
  kind("10", "Příjem"_kam, 1);
  kind("50", "Výdej"_kam, 2);
  codelists::CloseMovementKinds();
  // A posting rule for each kind, over every material group: a line is
  // stored only when a rule covers it.
  stock::OpenStockPostingRules();
  auto rule = [&add](std::string_view kind, std::string_view md, std::string_view dal) {
    stock::TStockPostingRule r;
    stock::NewStockPostingRule(r);
    r.CISDRPOH = kind;
    r.CISMASKUOD = "0";
    r.CISMASKUDO = "99";
    r.SUAUMD = md;
    r.SUAUDAL = dal;
    stock::NormalizeStockPostingRule(r);
    add(stock::StockPostingRules().File, &r);
  };
  rule("10", "132000", "321000");
  rule("50", "504000", "132000");
  stock::CloseStockPostingRules();
  if (!AddStockItem("1", "1", "Hřebíky"_kam, openingQuantity, openingValue)) added = false;
  return added;
}

}  // namespace orb::testing
