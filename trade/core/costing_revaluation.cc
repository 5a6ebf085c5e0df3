/*
 * Re-prices costing documents where they lie in the files. RevalueCostings walks the header file
 * by record number, loads each document into one buffer, lets the stock and the price-list
 * repricer change its lines, and has the VAT and totals recalculated from the result. Lines are
 * then written back before the header. The walk ignores what the repricers answer, so a line whose
 * item is missing keeps its old price and still enters the new totals.
 */
#include "trade/core/costing_revaluation.h"

#include <cstring>
#include <vector>

#include "records/stock/stock_files.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/number_text.h"
#include "invoices/core/invoice_arithmetic.h"
#include "partners/core/price_list.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/stock/stock_item.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "trade/core/stock_services.h"

namespace orb::trade {

namespace {

// A price of 100 at rate 25 gives 2500; at rate 0 it stays 100 instead of becoming 0.
double InRate(double price, double rate) { return rate != 0 ? price * rate : price; }

void SetPrices(invoices::TDocumentLine& l, double price) {
  l.NAKUPCEN = price;
  l.JEDNCENA = price;
  l.UPRJCENA = price;
}

}  // namespace

// The record-file service's "Záznam nebyl nalezen !" with the key, under
// the file's description when the file is open.
void ReportMissing(recfile::TRecordFile* file, std::string_view key) {
  if (file == nullptr) return;
  const recfile::TRecordFileView view = file->View();
  recfile::ShowRecordNotFound(&view, key);
}

bool RepriceLineFromStock(invoices::TDocumentLine& l, double rate) {
  TStockItem item{};
  item.SKLAD = l.SKLAD.view();
  item.SKLPOL = l.SKLPOLOZ.view();
  stock::NormalizeStockItemRecord(item);
  const bool found = stock::ReadStockItem(item);
  // The outcome is already held in found, so the status of a failed read can be cleared before the
  // next file operation.
  recfile::ResetEngineStatus();
  if (!found) {
    ReportMissing(stock::StockItems().File, item.SKLAD.str() + item.SKLPOL.str());
    return false;
  }
  SetPrices(l, InRate(item.AKTUCENA.ToDouble(), rate));
  // The stock price is taken whole. A percentage or amount left from an earlier price would
  // otherwise be added on top of it.
  l.OPRIRAZKA = 0.0;
  l.KCPRIRAZKY = 0.0;
  l.TEXRADKU = item.NAZEVPOL.view();
  return true;
}

bool RepriceLineFromPriceList(invoices::TDocumentLine& l, double rate) {
  partners::TPriceListState& list = partners::PriceList();
  const std::string key = common::RightAlignNumberOrZero(common::TrimText(l.CISLOPOL.view()), 6);
  if (!partners::ReadPriceListItem(key)) {
    ReportMissing(list.File, key);
    return false;
  }
  const partners::TPriceListRecord& r = list.Record;
  l.OPRIRAZKA = r.OdbytovaPr;
  l.KCPRIRAZKY = r.KcPrirazky;
  SetPrices(l, InRate(r.JednCena.ToDouble(), rate));
  l.TEXRADKU = r.NazCenik.view();
  return true;
}

int RevalueCostings(recfile::TRecordFile* headers, recfile::TRecordFile* lines) {
  if (headers == nullptr || lines == nullptr) return 0;
  if (!QuestionHook(BoxedLineHook("Přecenění kalkulací"_kam) +
                    std::string("Bude provedeno přecenění kalkulací podle nových cen "_kam) +
                    std::string(" Pokračovat ? "_kam)))
    return 0;
  progress::Open("Přecenění kalkulací"_kam);
  std::vector<invoices::TOpenTradeDocument> buffer(1);
  invoices::TOpenTradeDocument& doc = buffer.front();
  const int32_t slots = recfile::FileSizeInRecords(headers);
  uint32_t counter = 0;
  int rewritten = 0;
  // Data records start at 1 and the slot count includes record 0: with 5 slots the loop reads
  // records 1 to 4.
  for (int32_t n = 1; n < slots; ++n) {
    progress::Step(counter, uint32_t(slots > 1 ? slots - 1 : 1));
    TTradeDocumentHeader old{};
    if (!recfile::ReadRecordAt(headers, HeaderBytes(old), n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    static constexpr uint8_t kLive[4] = {0, 0, 0, 0};
    // A live record begins with four zero bytes; other slots are passed over.
    if (std::memcmp(HeaderBytes(old), kLive, 4) != 0) continue;
    doc = invoices::TOpenTradeDocument{};
    doc.ModuleCode = invoices::kCostingModuleCode;
    std::memcpy(doc.Header.data(), HeaderBytes(old), sizeof old);
    // h refers to the header inside doc, so the VAT recalculation changes it too, while old stays
    // as read for the update.
    TTradeDocumentHeader& h = doc.H();
    if (!ReadTradeDocumentLines(lines, h, doc.Lines.data())) continue;
    const double rate = h.KURZ.ToDouble();
    for (int i = 0; i < h.POCRADK; ++i) {
      invoices::TDocumentLine& l = doc.Lines[size_t(i)];
      if (l.MATERIAL != 0 && stock::StockFilesOpen()) RepriceLineFromStock(l, rate);
      // A line can qualify for both sources. The price list comes second, so its price, correction
      // and name win; if its item is missing, the stock values stay.
      if (!common::IsBlankOrZero(l.CISLOPOL.view())) RepriceLineFromPriceList(l, rate);
    }
    invoices::RecalculateDocumentVat(doc);
    for (int i = 0; i < h.POCRADK; ++i) {
      invoices::TDocumentLine stored{};
      // The line is read again by its key because the update needs both its record number and its
      // stored image. A line not found is not written.
      stored.CISRADKU = doc.Lines[size_t(i)].CISRADKU;
      int32_t number = 0;
      if (recfile::ReadRecordByMainKeyRefOrReport(lines, reinterpret_cast<uint8_t*>(&stored), number))
        recfile::UpdateRecord(lines, reinterpret_cast<const uint8_t*>(&stored),
                              reinterpret_cast<const uint8_t*>(&doc.Lines[size_t(i)]), number);
      recfile::ResetEngineStatus();
    }
    NormalizeTradeDocumentHeader(h);
    if (recfile::UpdateRecord(headers, HeaderBytes(old), HeaderBytes(h), n)) ++rewritten;
    recfile::ResetEngineStatus();
  }
  progress::Close();
  ReportHook(BoxedLineHook("Přecenění kalkulací"_kam) + std::string("Hotovo"_kam));
  return rewritten;
}

}  // namespace orb::trade
