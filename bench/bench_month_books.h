// The books of the generated month beside its accounting documents, written
// into the processed month from the seed alone, in the proportions of a
// trading firm of the month's size:
//   the saldokonto of the period: an open item per four documents on the
//     receivables (311) and payables (321) accounts of 400 partners, each
//     a charge of an issued or received invoice with, for three in five,
//     its payment by the bank, whole or in part; a third of the items are
//     carried over from February. They are written into the period's
//     saldokonto as the processing's saldokonto step leaves such entries:
//     the generated postings touch no saldokonto account, and the month is
//     processed with the saldokonto step off (InsSaldo), as the processing
//     bench times it;
//   the stock of the year: an item per twenty documents in five stores and
//     ten material groups, each opened at 100 units of 1.00 to 200.00, and
//     a movement
//     document per five accounting documents (receipts and issues of one
//     store, 1 to 5 lines each: 1 to 20 units received, 1 to 3 issued)
//     applied to the items by the movement engine, as the stock documents
//     apply them; the list's totals stay within its pictures up to a month
//     of 999,999 documents.
// Neither touches the accounting documents or the link files the journal,
// cards and ledger read.
#pragma once
#include <random>
#include <string>
#include <vector>

#include "bench/bench_month.h"
#include "bench/stock_bench_unit.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/units.h"
#include "codelists/core/warehouses.h"
#include "common/number_text.h"
#include "recfile/record_ops.h"
#include "records/codelists/material_groups.h"
#include "records/codelists/units.h"
#include "records/codelists/warehouses.h"
#include "records/receivables/saldo_files.h"
#include "records/receivables/saldo_record.h"
#include "records/stock/item_numbers.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "stock/core/movement_engine.h"

namespace orb::bench {

inline constexpr int kPartners = 400;
inline constexpr int kStores = 5;
inline constexpr int kMaterialGroups = 10;

// What the saldokonto and the stock were written with, the oracle of their
// reports' totals: hundredths, and thousandths of a unit.
struct TBookSums {
  int32_t entries = 0;
  int64_t md = 0, dal = 0;  // the saldokonto's
  int64_t lines = 0;        // the stock's movement lines
  int64_t openQty = 0, openValue = 0, receiptQty = 0, receiptValue = 0, issueQty = 0, issueValue = 0;
};

inline int64_t Hundredths(double v) { return std::llround(v * 100); }

// The saldokonto of the processed month in `dir`; answers its entries and
// their sums.
inline TBookSums WritePartnerItems(const std::string& dir, int documents) {
  TNoDevice device;
  StartProgram(dir, device);
  if (!receivables::OpenSaldo()) Fail("the saldokonto cannot be created");
  recfile::TRecordFile* f = receivables::SaldoFiles().File;
  std::mt19937 rng(kSeed ^ 0x5A1D0u);
  std::uniform_int_distribution<int> partner(0, kPartners - 1), cents(50000, 25000000), percent(0, 99), day(1, 31);
  TBookSums sums;
  const auto add = [&](receivables::TSaldoRecord& r) {
    receivables::NormalizeSaldoRecord(r);
    if (!recfile::AddRecordWithKeys(f, reinterpret_cast<uint8_t*>(&r))) Fail("a saldokonto entry cannot be written");
    ++sums.entries;
    sums.md += Hundredths(r.MD.ToDouble());
    sums.dal += Hundredths(r.DAL.ToDouble());
  };
  for (int n = 1; n <= documents / 4; ++n) {
    const int p = partner(rng);
    const bool receivable = p % 2 == 0;
    const bool carried = percent(rng) < 33;
    const int issuedDay = carried ? day(rng) % 29 + 1 : day(rng);
    const int issued = common::DMYToDate(int16_t(issuedDay), carried ? 2 : 3, 2024);
    const int64_t amount = cents(rng);
    char account[8], ico[12], invoice[12], document[8];
    std::snprintf(account, sizeof account, "%s%03d", receivable ? "311" : "321", p % 50 + 1);
    std::snprintf(ico, sizeof ico, "%08d", 25000000 + p * 97);
    std::snprintf(invoice, sizeof invoice, "%d%07d", receivable ? 24 : 34, n);
    std::snprintf(document, sizeof document, "%d", n % 1000000);
    receivables::TSaldoRecord charge{};
    charge.Prenos = carried ? 1 : 0;
    charge.SuAu = account;
    charge.OBDOBI = carried ? "02-24" : "03-24";
    charge.TYP = receivable ? 'O' : 'D';
    charge.FAKT = invoice;
    charge.DOKLAD = document;
    charge.DATUM = issued + 14;
    charge.DATUM_EVID = issued;
    (receivable ? charge.MD : charge.DAL) = double(amount) / 100;
    charge.TEXT = std::string(receivable ? "Vystavená faktura"_kam : "Přijatá faktura"_kam);
    charge.ICO = ico;
    charge.VARSYMBOL = invoice;
    add(charge);
    const int paid = percent(rng);
    if (paid >= 60) continue;
    // Three in five are paid, one in four of those in part.
    receivables::TSaldoRecord payment = charge;
    payment.Prenos = 0;
    payment.OBDOBI = "03-24";
    payment.TYP = 'B';
    payment.MD = payment.DAL = 0.0;
    const int64_t part = paid < 15 ? amount / 2 : amount;
    (receivable ? payment.DAL : payment.MD) = double(part) / 100;
    // Paid in March, on or after the issue.
    const int from = carried ? 1 : issuedDay;
    payment.DATUM = payment.DATUM_EVID = common::DMYToDate(int16_t(from + day(rng) % (32 - from)), 3, 2024);
    payment.TEXT = std::string("Úhrada"_kam);
    add(payment);
  }
  receivables::CloseSaldo();
  StopProgram();
  return sums;
}

// The stock of the processed month in `dir`; answers the movement lines
// and the sums of the items' opening state, receipts and issues.
inline TBookSums WriteStockMonth(const std::string& dir, int documents) {
  TNoDevice device;
  StartProgram(dir, device);
  SetStockItemNumbers();
  codelists::OpenWarehouses();
  codelists::OpenMaterialGroups();
  codelists::OpenUnitList();
  for (int s = 1; s <= kStores; ++s) {
    codelists::TWarehouseRecord w{};
    w.CisSklad = common::RightAlignNumber(std::to_string(s), 5);
    w.NazSklad = "Sklad " + std::to_string(s);
    recfile::AddRecordWithKeys(codelists::WarehouseList().File, reinterpret_cast<uint8_t*>(&w));
  }
  for (int g = 1; g <= kMaterialGroups; ++g) {
    codelists::TMaterialGroupRecord m{};
    m.CisMaSku = common::RightAlignNumber(std::to_string(g), 2);
    m.NazMaSku = "Skupina " + std::to_string(g);
    m.SuAu = g <= 5 ? "112000" : "132000";
    recfile::AddRecordWithKeys(codelists::MaterialGroupList().File, reinterpret_cast<uint8_t*>(&m));
  }
  codelists::TUnitRecord u{};
  u.CisMerJed = " 1";
  u.NazMerJed = "ks";
  recfile::AddRecordWithKeys(codelists::UnitList().File, reinterpret_cast<uint8_t*>(&u));
  codelists::CloseUnitList();
  codelists::CloseMaterialGroups();
  codelists::CloseWarehouses();

  stock::OpenStockItemFile();
  stock::OpenMovementHeaders();
  stock::OpenMovementLines();
  std::mt19937 rng(kSeed ^ 0x570C4u);
  const int itemCount = std::max(kStores * 10, documents / 20);
  std::vector<stock::TStockItem> items(static_cast<size_t>(itemCount));
  std::uniform_int_distribution<int> price(100, 20000), pick(0, itemCount / kStores - 1), store(0, kStores - 1),
      lineCount(1, 5), receiptQty(1, 20), issueQty(1, 3), percent(0, 99), day(1, 31);
  for (int k = 0; k < itemCount; ++k) {
    stock::TStockItem& i = items[size_t(k)];
    i.SKLAD = common::RightAlignNumber(std::to_string(k % kStores + 1), 5);
    i.MATSKUP = common::RightAlignNumber(std::to_string(k % kMaterialGroups + 1), 2);
    i.SKLPOL = stock::NormalizeStockItemNumber(std::to_string(100000 + k));
    i.CISMERJED = " 1";
    i.NAZEVPOL = std::string("Zboží "_kam) + std::to_string(k);
    const double unit = double(price(rng)) / 100;
    i.POCMNOZS = i.AKTUMNOZS = 100.0;
    i.POCCENA = i.AKTUCENA = unit;
    i.POCHODNOTA = i.AKTUHODNOT = 100.0 * unit;
    stock::NormalizeStockItemRecord(i);
  }
  const stock::TEngineSettings settings = stock::CurrentEngineSettings();
  TBookSums sums;
  for (const stock::TStockItem& i : items) {
    sums.openQty += std::llround(double(i.POCMNOZS) * 1000);
    sums.openValue += Hundredths(double(i.POCHODNOTA));
  }
  for (int n = 1; n <= documents / 5; ++n) {
    const bool receipt = percent(rng) < 40;
    const int s = store(rng);
    const std::string number = common::RightAlignNumber(std::to_string(n), 6);
    stock::TStockMovementHeader h{};
    h.OBDOBI = "03-24";
    h.CISDRPOH = receipt ? " 1" : "51";
    h.DOKLAD = number;
    h.DATPOHYB = common::DMYToDate(int16_t(day(rng)), 3, 2024);
    h.TYPPOHYBU = receipt ? 1 : 2;
    const int k = lineCount(rng);
    double sum = 0;
    for (int j = 1; j <= k; ++j) {
      stock::TStockItem& item = items[size_t(pick(rng) * kStores + s)];
      stock::TStockMovementLine l{};
      l.CISVETY = stock::AppendTwoDigitNumber(number, uint8_t(j));
      l.DOKLAD = number;
      l.TYPPOHYBU = h.TYPPOHYBU;
      l.CISDRPOH = h.CISDRPOH.view();
      l.SKLAD = item.SKLAD.view();
      l.SKLPOL = item.SKLPOL.view();
      l.MATSKUP = item.MATSKUP.view();
      l.DATPOHYB = h.DATPOHYB;
      const double qty = receipt ? receiptQty(rng) : issueQty(rng);
      l.MNOZS = qty;
      l.CENA = double(item.AKTUCENA);
      l.HODNOTA = receipt ? qty * double(item.AKTUCENA) : 0.0;
      stock::NormalizeMovementLine(l);
      double quantity = 0;
      if (!stock::UpdateStockItem(item, l, quantity, settings))
        Fail("a stock movement line cannot be applied to its item");
      if (!recfile::AddRecordWithKeys(stock::MovementLines().File, reinterpret_cast<uint8_t*>(&l)))
        Fail("a stock movement line cannot be written");
      sum += double(l.HODNOTA);
      ++sums.lines;
      (receipt ? sums.receiptQty : sums.issueQty) += std::llround(double(l.MNOZS) * 1000);
      (receipt ? sums.receiptValue : sums.issueValue) += Hundredths(double(l.HODNOTA));
    }
    h.POCETRADKU = k;
    h.SUMCENA = sum;
    stock::NormalizeMovementHeader(h);
    if (!recfile::AddRecordWithKeys(stock::MovementHeaders().File, reinterpret_cast<uint8_t*>(&h)))
      Fail("a stock movement document cannot be written");
  }
  for (stock::TStockItem& i : items)
    if (!recfile::AddRecordWithKeys(stock::StockItems().File, reinterpret_cast<uint8_t*>(&i)))
      Fail("a stock item cannot be written");
  stock::CloseMovementLines();
  stock::CloseMovementHeaders();
  stock::CloseStockItemFile();
  StopProgram();
  return sums;
}

}  // namespace orb::bench
