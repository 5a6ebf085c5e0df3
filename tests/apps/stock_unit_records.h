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

inline bool AddStockUnitRecords(double openingQuantity = 0, double openingValue = 0) {
  bool added = true;
  auto add = [&added](recfile::TRecordFile* file, const void* record) {
    if (!recfile::AddRecordWithKeys(file, static_cast<const uint8_t*>(record))) added = false;
  };
  codelists::OpenWarehouses();
  codelists::TWarehouseRecord w{};
  w.CisSklad = "1";
  w.NazSklad = "Hlavní sklad"_kam;
  w.CisStred = "0";
  codelists::NormalizeWarehouseRecord(w);
  add(codelists::WarehouseList().File, &w);
  codelists::CloseWarehouses();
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
  stock::OpenStockItemFile();
  stock::TStockItem item{};
  item.SKLAD = "1";
  item.SKLPOL = "1";
  item.NAZEVPOL = "Hřebíky"_kam;
  if (openingQuantity != 0) {
    item.POCMNOZS = openingQuantity;
    item.POCHODNOTA = openingValue;
    item.POCCENA = openingValue / openingQuantity;
    item.AKTUMNOZS = openingQuantity;
    item.AKTUHODNOT = openingValue;
    item.AKTUCENA = openingValue / openingQuantity;
  }
  stock::NormalizeStockItemRecord(item);
  add(stock::StockItems().File, &item);
  stock::CloseStockItemFile();
  return added;
}

}  // namespace orb::testing
