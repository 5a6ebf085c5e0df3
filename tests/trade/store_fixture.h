// Storing trade documents in a unit of 03-24: an issued-invoice pair open
// and the store chain set up, with the warnings and log lines collected;
// documents and lines built, stored, changed, read back and deleted as the
// editor and the lists do.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "trade/core/stock_services.h"
#include "trade_fixture.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::trade::test {

class TStoreTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    CurrentTradeModuleCode() = 0;
    common::PeriodSettings.ucetniObdobi = "03-24";
    TradeDocumentStoreInit();
    AllocateTradeDocumentLines();
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    ProgramLogHook.Set([this](std::string_view t) { log.push_back(PlainMessageText(t)); });
    OpenPair();
  }
  void TearDown() override {
    FreeTradeDocumentLines();
    UpdateIssuedInvoiceMicroSaldo.Reset();
    WarningHook.Reset();
    ProgramLogHook.Reset();
    TTradeTest::TearDown();
  }
  static TTradeDocumentHeader Header(std::string_view number, double total = 1000) {
    TTradeDocumentHeader h{};
    h.CISLOFA = number;
    h.VARSYMB = number;
    h.OBDOBI = "03-24";
    h.DENODESL = D(1, 3, 2024);
    h.DENPOVIN = D(1, 3, 2024);
    h.DENSPLAT = D(15, 3, 2024);
    h.FAKTUKCS = total;
    h.ICOODBER = "12345678";
    h.CISLODBE = "7";
    return h;
  }
  static TDocumentLine Line(std::string_view text, double quantity = 1, double price = 100) {
    TDocumentLine l{};
    l.TEXRADKU = text;
    l.FAKTMNOZ = quantity;
    l.UPRJCENA = price;
    l.KCS = quantity * price;
    return l;
  }
  static TDocumentLine Goods(std::string_view text, std::string_view store, std::string_view item, double quantity) {
    TDocumentLine l = Line(text, quantity, 50);
    l.SKLAD = store;
    l.SKLPOLOZ = item;
    l.MATERIAL = 1;
    return l;
  }
  // The stored form of a store and an item number, as the lines keep them.
  static std::pair<std::string, std::string> StockKey(std::string_view store, std::string_view item) {
    TDocumentLine l = Goods("x", store, item, 1);
    RecomputeTradeDocumentLine(l);
    return {l.SKLAD.str(), l.SKLPOLOZ.str()};
  }
  void SetLines(std::initializer_list<std::pair<int, TDocumentLine>> slots) {
    ClearTradeDocumentLines();
    for (const auto& [slot, line] : slots) TradeDocumentLineBuffer().Lines[size_t(slot - 1)] = line;
  }
  bool Store(const TTradeDocumentHeader& h) {
    TradeStoreImages().Current = h;
    return SaveTradeDocument(1, false);
  }
  // Stores h over the document loaded under the number `loaded` (its own
  // number when empty).
  bool Update(const TTradeDocumentHeader& h, std::string_view loaded = {}) {
    TradeStoreImages().Old = Stored(loaded.empty() ? h.CISLOFA.view() : loaded);
    TradeStoreImages().Current = h;
    return SaveTradeDocument(2, false);
  }
  TTradeDocumentHeader Stored(std::string_view number, bool* found = nullptr) {
    TTradeDocumentHeader h{};
    h.CISLOFA = common::RightAlignNumber(number, 10);
    const bool ok = recfile::ReadRecordByMainKey(CurrentTradeFiles().Header, HeaderBytes(h));
    recfile::ResetEngineStatus();
    if (found != nullptr) *found = ok;
    return h;
  }
  bool StoredLine(std::string_view number, int order, TDocumentLine& l) {
    l = TDocumentLine{};
    l.CISRADKU = TradeDocumentLineKey(number, order);
    const bool ok = recfile::ReadRecordByMainKey(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&l));
    recfile::ResetEngineStatus();
    return ok;
  }
  bool Delete(std::string_view number) {
    bool found = false;
    TTradeDocumentHeader h = Stored(number, &found);
    if (!found) return false;
    int32_t record = 0;
    recfile::FindKeyExact(CurrentTradeFiles().Header, h.CISLOFA.view(), record, 1);
    return DeleteTradeDocumentHook(CurrentTradeFiles().Header, HeaderBytes(h), record);
  }
  // Stock kept, invoices issue their goods, and the stock files of the year
  // open and empty.
  void StockOn() {
    StockItemNumberSettings().StockKept = true;
    shell::InstallationRecord().VystavenouFakturou = 1;
    OpenStockFiles();
  }
  bool Warned(std::string_view text) const {
    for (const auto& w : warnings)
      if (w.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> warnings, log;
};

}  // namespace orb::trade::test
