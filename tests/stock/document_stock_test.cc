// The stock side of storing trade documents over the stock files of a unit
// and the stock's own engine: an invoice's movement document written with
// its lines and their issues, the stock document number offered, the line
// editor's test and the refusals of the stock (too little at hand, another
// year, a change that the former item cannot take back, a lost movement
// header), changes and deletions that follow the movements, the order
// quantities of received and issued orders on their items, and a store
// without the stock files open.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "codelists/core/movement_kinds.h"
#include "common/number_text.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "records/shell/command_line.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_files.h"
#include "records/stock/stock_item.h"
#include "stock/core/document_stock.h"
#include "stock/core/movement_documents.h"
#include "stock/core/movement_services.h"
#include "trade/core/document_store.h"
#include "trade/core/stock_movements.h"
#include "trade/core/stock_services.h"
#include "trade/store_fixture.h"

namespace orb::trade {
namespace {

using ::testing::HasSubstr;

std::string T(std::string_view s) { return common::TrimText(s); }

// Stock items added to the unit's item file and read back, the movement
// headers and lines read from their files; the stock's engine and services
// behind the store, and stock document numbers from 41 on.
class TDocumentStockTest : public test::TStoreTest {
 protected:
  void SetUp() override {
    TStoreTest::SetUp();
    stock::StoreStockServices();
    // The register's stock series gives 41, 42, ... one number for each ask.
    stock::StockSeriesAccess().Read.Set([this](std::string& first, std::string& second) {
      first = second = std::to_string(next++ - 1);
      return true;
    });
  }
  void TearDown() override {
    stock::StockSeriesAccess().Read.Reset();
    stock::StockDocumentNumberDialogHook.Reset();
    TStoreTest::TearDown();
  }
  void Add(std::string_view store, std::string_view item, double quantity, double price, std::string_view name) {
    TStockItem i{};
    i.SKLAD = store;
    i.SKLPOL = item;
    i.AKTUMNOZS = quantity;
    i.AKTUCENA = price;
    i.AKTUHODNOT = quantity * price;
    i.NAZEVPOL = name;
    AddStockItem(i);
  }
  static TStockItem Card(std::string_view store, std::string_view item) {
    TStockItem i{};
    i.SKLAD = store;
    i.SKLPOL = item;
    stock::NormalizeStockItemRecord(i);
    EXPECT_TRUE(stock::ReadStockItem(i));
    return i;
  }
  // Item A1 in stores 1 and 2 with these quantities; their stored keys.
  std::tuple<std::string, std::string, std::string, std::string> ItemInTwoStores(double inStore1, double inStore2) {
    const auto [s1, a] = StockKey("1", "A1");
    const auto [s2, a2] = StockKey("2", "A1");
    Add(s1, a, inStore1, 10, "Hrebiky");
    Add(s2, a2, inStore2, 10, "Hrebiky");
    return {s1, a, s2, a2};
  }
  template <typename R>
  static std::vector<R> Live(recfile::TRecordFile* f) {
    std::vector<R> out;
    for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
      R r{};
      if (recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&r), n) &&
          !codelists::IsDeletedSlot(reinterpret_cast<uint8_t*>(&r)))
        out.push_back(r);
    }
    recfile::ResetEngineStatus();
    return out;
  }
  // The stored movement lines in the order they were added.
  static std::vector<TStockMovementLine> StockLines() { return Live<TStockMovementLine>(stock::MovementLines().File); }
  // The stored movement headers by DOKLAD.
  static std::map<std::string, TStockMovementHeader> Headers() {
    std::map<std::string, TStockMovementHeader> out;
    for (const TStockMovementHeader& h : Live<TStockMovementHeader>(stock::MovementHeaders().File))
      out[h.DOKLAD.str()] = h;
    return out;
  }
  static void ClearHeaders() {
    for (const auto& [doklad, h] : Headers()) EXPECT_TRUE(stock::DeleteMovementHeader(h)) << doklad;
  }
  // The movement kind " 7", a receipt, in the open kind list.
  static void OpenReceiptKind() {
    codelists::OpenMovementKinds();
    codelists::TMovementKindRecord k{};
    k.CisDrPoh = " 7";
    k.NazDrPoh = "Prijem";
    k.TypPohybu = 1;
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::MovementKindList().File, reinterpret_cast<uint8_t*>(&k)));
  }
  int next = 41;
};

TEST_F(TDocumentStockTest, AnInvoiceWritesItsGoodsOffTheStockInOneMovementDocument) {
  StockOn();
  const auto [s1, a] = StockKey("1", "A1");
  const auto [s1b, b] = StockKey("1", "B2");
  Add(s1, a, 10, 12.5, "Hrebiky");
  Add(s1, b, 10, 3.2, "Srouby");
  SetLines({{1, Goods("hrebiky", "1", "A1", 4)}, {2, Line("montaz")}, {3, Goods("srouby", "1", "B2", 3)}});
  ASSERT_TRUE(Store(Header("2040")));
  ASSERT_EQ(Headers().size(), 1u);
  const TStockMovementHeader m = Headers().begin()->second;
  EXPECT_EQ(m.POCETPOLOZ, 2);
  EXPECT_NEAR(double(m.SUMCENA), 4 * 12.5 + 3 * 3.2, 1e-9);
  EXPECT_EQ(T(m.FAKTURA.view()), "2040");
  EXPECT_EQ(m.TYP_EXTDOK, 1);
  EXPECT_EQ(m.TYPPOHYBU, 2);
  ASSERT_EQ(StockLines().size(), 2u);
  EXPECT_EQ(StockLines()[0].CISVETY.str(), m.DOKLAD.str() + " 1");
  EXPECT_EQ(StockLines()[1].CISVETY.str(), m.DOKLAD.str() + " 2");
  EXPECT_EQ(StockLines()[1].RAD_EXTDOK.str(), TradeDocumentLineKey("2040", 3));
  EXPECT_DOUBLE_EQ(double(StockLines()[0].MNOZS), 4);
  EXPECT_DOUBLE_EQ(double(Card(s1, a).AKTUMNOZS), 6);
  const TTradeDocumentHeader stored = Stored("2040");
  EXPECT_EQ(stored.SKLADOVAFA, 1);
  EXPECT_EQ(stored.DOKLAD_ZAS.str(), m.DOKLAD.str());
  TDocumentLine l;
  ASSERT_TRUE(StoredLine("2040", 1, l));
  EXPECT_DOUBLE_EQ(double(l.NAKUPCEN), 12.5);

  // Services only, or a document without a period: no movement document.
  TTradeDocumentHeader periodless = Header("2042");
  periodless.OBDOBI = "00-00";
  const struct {
    TTradeDocumentHeader header;
    TDocumentLine line;
  } none[] = {{Header("2041"), Line("montaz")}, {periodless, Goods("hrebiky", "1", "A1", 1)}};
  for (const auto& c : none) {
    SCOPED_TRACE(T(c.header.CISLOFA.view()));
    SetLines({{1, c.line}});
    ASSERT_TRUE(Store(c.header));
    const TTradeDocumentHeader h = Stored(c.header.CISLOFA.view());
    EXPECT_EQ(h.SKLADOVAFA, 0);
    EXPECT_EQ(h.DOKLAD_ZAS.str(), "     0");
  }
  EXPECT_EQ(Headers().size(), 1u);
  EXPECT_DOUBLE_EQ(double(Card(s1, a).AKTUMNOZS), 6);
}

TEST_F(TDocumentStockTest, TheStockDocumentNumberIsOfferedWhenTheRegisterAsks) {
  StockOn();
  const auto [s1, a] = StockKey("1", "A1");
  Add(s1, a, 10, 1, "Hrebiky");
  shell::GlobalSettings().Values["Zasoby_AutOdpis/TestDokladuZasob"] = "1";
  std::vector<std::string> offered;
  stock::StockDocumentNumberDialogHook.Set([&](std::string_view, std::string& number, std::string& delivery) {
    offered.push_back(number);
    number = "  7001";
    delivery = "Dodavka 12";
    return offered.size() == 1;
  });
  SetLines({{1, Goods("hrebiky", "1", "A1", 1)}});
  ASSERT_TRUE(Store(Header("60")));
  ASSERT_EQ(offered.size(), 1u);  // the real store only
  ASSERT_EQ(Headers().count("  7001"), 1u);
  EXPECT_EQ(T(Headers()["  7001"].DODAVKA.view()), "Dodavka 12");
  EXPECT_EQ(Stored("60").DOKLAD_ZAS.str(), "  7001");
  // Left without confirmation: nothing is stored.
  EXPECT_FALSE(Store(Header("61")));
  bool found = true;
  Stored("61", &found);
  EXPECT_FALSE(found);
  EXPECT_DOUBLE_EQ(double(Card(s1, a).AKTUMNOZS), 9);
}

TEST_F(TDocumentStockTest, TheLineEditorsTestReducesTheQuantityOfItsLine) {
  StockOn();
  const auto [s1, a] = StockKey("1", "A1");
  Add(s1, a, 2, 1, "Hrebiky");
  TradeStoreImages().Current = Header("62");
  SetLines({{1, Line("montaz")}, {2, Goods("hrebiky", "1", "A1", 5)}});
  EXPECT_TRUE(TestCurrentTradeDocumentLine(1));
  EXPECT_TRUE(warnings.empty());
  EXPECT_FALSE(TestCurrentTradeDocumentLine(2));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Povolené množství"));
  EXPECT_DOUBLE_EQ(double(TradeDocumentLineBuffer().Lines[1].FAKTMNOZ), 2);
  EXPECT_DOUBLE_EQ(double(Card(s1, a).AKTUMNOZS), 2);  // nothing written
}

TEST_F(TDocumentStockTest, AStoredDocumentWithoutStockGetsItsMovementsWhenTheWriteOffIsAllowed) {
  StockOn();
  shell::InstallationRecord().VystavenouFakturou = 0;
  const auto [s1, a, s2, a2] = ItemInTwoStores(10, 10);
  SetLines({{1, Goods("hrebiky", "1", "A1", 3)}});
  ASSERT_TRUE(Store(Header("65")));
  EXPECT_TRUE(Headers().empty());
  TradeStoreImages().Old = Stored("65");
  TradeStoreImages().Current = Stored("65");
  ASSERT_TRUE(SaveTradeDocument(2, true));
  ASSERT_EQ(Headers().size(), 1u);
  EXPECT_EQ(Stored("65").SKLADOVAFA, 1);
  EXPECT_DOUBLE_EQ(double(Card(s1, a).AKTUMNOZS), 7);
}

TEST_F(TDocumentStockTest, StockRefusals) {
  StockOn();
  const auto [s1, a, s2, a2] = ItemInTwoStores(5, 50);

  // More than the stock allows: the quantity is reduced and both reported.
  SetLines({{1, Goods("hrebiky", "1", "A1", 8)}});
  EXPECT_FALSE(Store(Header("1")));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Požadované množství"));
  EXPECT_THAT(warnings[0], HasSubstr("8"));
  EXPECT_THAT(warnings[0], HasSubstr("Povolené množství"));
  EXPECT_DOUBLE_EQ(double(TradeDocumentLineBuffer().Lines[0].FAKTMNOZ), 5);
  EXPECT_TRUE(Headers().empty());

  // Another year than the open stock files.
  warnings.clear();
  TTradeDocumentHeader old = Header("2");
  old.OBDOBI = "12-23";
  TradeStoreImages().Current = old;
  SetLines({{1, Goods("hrebiky", "1", "A1", 1)}});
  uint8_t result = 0, failing = 0;
  EXPECT_FALSE(TestTradeDocumentStore(false, result, failing, true));
  EXPECT_EQ(result, 1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Kolize období"));

  // A change of store that store 1 cannot take back: document 3 receives
  // 2 into store 1 (5 -> 7), document 4 issues 6 of them (7 -> 1); moving
  // the receipt to store 2 would leave store 1 at -1.
  warnings.clear();
  OpenReceiptKind();
  TTradeDocumentHeader receipt = Header("3");
  receipt.DRUHPOHYBU = " 7";
  SetLines({{1, Goods("hrebiky", "1", "A1", 2)}});
  ASSERT_TRUE(Store(receipt));
  ASSERT_DOUBLE_EQ(double(Card(s1, a).AKTUMNOZS), 7);
  SetLines({{1, Goods("hrebiky", "1", "A1", 6)}});
  ASSERT_TRUE(Store(Header("4")));
  ASSERT_DOUBLE_EQ(double(Card(s1, a).AKTUMNOZS), 1);
  SetLines({{1, Goods("hrebiky", "2", "A1", 2)}});
  EXPECT_FALSE(Update(receipt));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Nedovolená změna skladové položky"));
  EXPECT_EQ(TradeDocumentLineBuffer().Lines[0].SKLAD.str(), s1);  // the former item again
  EXPECT_DOUBLE_EQ(double(Card(s2, a2).AKTUMNOZS), 50);

  // The movement header is gone: the dry run of the deletion refuses and
  // nothing is deleted.
  warnings.clear();
  const size_t lines = StockLines().size();
  ClearHeaders();
  EXPECT_FALSE(Delete("3"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Doklad zásob nenalezen."));
  bool found = false;
  Stored("3", &found);
  EXPECT_TRUE(found);
  TDocumentLine l;
  EXPECT_TRUE(StoredLine("3", 1, l));
  EXPECT_EQ(StockLines().size(), lines);
  codelists::CloseMovementKinds();
}

TEST_F(TDocumentStockTest, ChangingAndDeletingAStockDocumentFollowsItsMovements) {
  StockOn();
  const auto [s1, a, s2, a2] = ItemInTwoStores(10, 10);
  SetLines({{1, Goods("hrebiky", "1", "A1", 4)}});
  ASSERT_TRUE(Store(Header("6")));
  // Only the text changes: the movement document stays as it is.
  TTradeDocumentHeader h = Header("6");
  h.TEXTFAKT = "jiny text";
  TradeStoreImages().Old = Stored("6");
  TradeStoreImages().Current = h;
  ASSERT_TRUE(ReadTradeDocumentLines(CurrentTradeFiles().Lines, Stored("6"), TradeDocumentLineBuffer().Lines.get()));
  EXPECT_FALSE(TradeDocumentStockChanged());
  // A change of store moves the goods from the item in store 1 to store 2.
  SetLines({{1, Goods("hrebiky", "2", "A1", 4)}});
  ASSERT_TRUE(Update(h)) << (warnings.empty() ? "" : warnings[0]);
  EXPECT_DOUBLE_EQ(double(Card(s1, a).AKTUMNOZS), 10);
  EXPECT_DOUBLE_EQ(double(Card(s2, a2).AKTUMNOZS), 6);
  ASSERT_EQ(StockLines().size(), 1u);
  EXPECT_EQ(StockLines()[0].SKLAD.str(), s2);
  ASSERT_TRUE(Delete("6"));
  EXPECT_TRUE(Headers().empty());
  EXPECT_TRUE(StockLines().empty());
  EXPECT_DOUBLE_EQ(double(Card(s2, a2).AKTUMNOZS), 10);
}

TEST_F(TDocumentStockTest, AReceivedOrderKeepsItsRemainingQuantityOnTheStockItem) {
  StockOn();
  CurrentTradeModuleCode() = 15;
  shell::InstallationRecord().PovinyObjedna = 1;
  shell::InstallationRecord().InsEvidObjedNaSklKarte = 1;
  const auto [s1, a] = StockKey("1", "A1");
  Add(s1, a, 0, 10, "Hrebiky");
  TDocumentLine l = Goods("hrebiky", "1", "A1", 10);
  l.POZADMNO = 4;
  l.STORNO_MNO = 1;
  SetLines({{1, l}});
  ASSERT_TRUE(Store(Header("31")));
  EXPECT_DOUBLE_EQ(double(Card(s1, a).OBJE_ODBER), 5);
  EXPECT_TRUE(Headers().empty());  // orders move no stock
  ASSERT_TRUE(Delete("31"));
  EXPECT_DOUBLE_EQ(double(Card(s1, a).OBJE_ODBER), 0);

  // The order import's procedure: an issued-order line changed from 10 to
  // 6 ordered (4 delivered) moves the quantity ordered from suppliers.
  RecomputeTradeDocumentLine(l);
  TDocumentLine changed = l;
  changed.FAKTMNOZ = 6;
  OrderLineReservationHook(1, l, l, true, 19);
  EXPECT_DOUBLE_EQ(double(Card(s1, a).OBJE_DODAV), 5);
  OrderLineReservationHook(2, changed, l, true, 19);
  EXPECT_DOUBLE_EQ(double(Card(s1, a).OBJE_DODAV), 1);
  OrderLineReservationHook(3, changed, changed, false, 19);
  EXPECT_DOUBLE_EQ(double(Card(s1, a).OBJE_DODAV), 1);  // not active
}

TEST_F(TDocumentStockTest, WithoutStockFilesTheDocumentIsStoredWithoutMovementsAndTheLogSaysWhy) {
  StockItemNumberSettings().StockKept = true;
  shell::InstallationRecord().VystavenouFakturou = 1;
  SetLines({{1, Goods("hrebiky", "1", "A1", 4)}});
  ASSERT_TRUE(Store(Header("50")));
  EXPECT_EQ(Stored("50").SKLADOVAFA, 0);
  bool said = false;
  for (const auto& l : log) said = said || l.find("bez pohybů zásob") != std::string::npos;
  EXPECT_TRUE(said);
}

// A document stored with its stock movements and stored again unchanged
// while the stock files are closed (the revenue posting keeps them shut)
// moves nothing, and the log stays silent; a changed one is logged.
TEST_F(TDocumentStockTest, AnUnchangedDocumentStoredWithoutStockFilesLeavesNoLogLine) {
  StockOn();
  const auto [s1, a] = StockKey("1", "A1");
  Add(s1, a, 10, 10, "Hrebiky");
  SetLines({{1, Goods("hrebiky", "1", "A1", 4)}});
  ASSERT_TRUE(Store(Header("52")));
  ASSERT_NE(Stored("52").SKLADOVAFA, 0);
  CloseStockFiles();
  auto said = [this] {
    bool found = false;
    for (const auto& l : log) found = found || l.find("bez pohybů zásob") != std::string::npos;
    return found;
  };
  // The document as a form reads it back: its stored lines.
  TDocumentLine stored{};
  ASSERT_TRUE(StoredLine("52", 1, stored));
  SetLines({{1, stored}});
  log.clear();
  ASSERT_TRUE(Update(Stored("52")));
  EXPECT_FALSE(said());
  stored.FAKTMNOZ = 5;
  SetLines({{1, stored}});
  ASSERT_TRUE(Update(Stored("52")));
  EXPECT_TRUE(said());
}

}  // namespace
}  // namespace orb::trade
