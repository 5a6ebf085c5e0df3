// Storing trade documents as a whole: lines renumbered in buffer order,
// text lines following a new number, penalty links, the stock movement
// document against a small stock engine, order quantities on stock items,
// the services for other units and the payment-order selection of credit
// notes.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "base/kamenicky.h"
#include "trade_fixture.h"
#include "codelists/core/text_lines.h"
#include "invoices/core/document_reversal.h"
#include "invoices/core/received_invoice_payment.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/login_values.h"
#include "records/shell/command_line.h"
#include "trade/screens/credit_note_orders.h"
#include "ui/entry/dialogs.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_files.h"
#include "trade/core/stock_movements.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::trade {
namespace {

using ::testing::HasSubstr;

using test::D;
std::string T(std::string_view s) { return common::TrimText(s); }

// A stock engine over a few items in memory and the movement header file
// of the year: issues lower the quantity and are refused below zero with
// the balance they would have left.
struct TFakeStock {
  std::map<std::string, TStockItem> items;
  std::vector<TStockMovementLine> lines;
  int next = 41;
  bool refuseReverse = false;
  double reverseBalance = 0;

  static std::string Key(std::string_view store, std::string_view item) {
    return std::string(store) + "|" + std::string(item);
  }
  TStockItem* Find(std::string_view store, std::string_view item) {
    auto it = items.find(Key(store, item));
    return it == items.end() ? nullptr : &it->second;
  }
  void Add(std::string_view store, std::string_view item, double quantity, double price, std::string_view name) {
    TStockItem i{};
    i.SKLAD = store;
    i.SKLPOL = item;
    i.AKTUMNOZS = quantity;
    i.AKTUCENA = price;
    i.NAZEVPOL = name;
    items[Key(store, item)] = i;
  }
  // The stored movement headers by DOKLAD.
  static std::map<std::string, TStockMovementHeader> Headers() {
    std::map<std::string, TStockMovementHeader> out;
    recfile::TRecordFile* f = stock::MovementHeaders().File;
    for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
      TStockMovementHeader h{};
      if (recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&h), n) && h.Link[0] == 0 && h.Link[1] == 0 &&
          h.Link[2] == 0 && h.Link[3] == 0)
        out[h.DOKLAD.str()] = h;
    }
    recfile::ResetEngineStatus();
    return out;
  }
  static void ClearHeaders() {
    for (const auto& [doklad, h] : Headers()) EXPECT_TRUE(stock::DeleteMovementHeader(h)) << doklad;
  }
  void Install() {
    TStockServices& s = StockServices();
    s.AssignStockDocumentNumber.Set(
        [this](TStockMovementHeader& h) { h.DOKLAD = common::RightAlignNumber(std::to_string(next++), 6); });
    s.FindHeader.Set(stock::FindMovementHeader);
    s.ReadItem.Set([this](TStockItem& item) {
      TStockItem* i = Find(item.SKLAD.view(), item.SKLPOL.view());
      if (i == nullptr) return false;
      item = *i;
      return true;
    });
    s.WriteItem.Set([this](const TStockItem&, const TStockItem& item) {
      items[Key(item.SKLAD.view(), item.SKLPOL.view())] = item;
      return true;
    });
    s.FindLineOfDocumentLine.Set([this](uint8_t type, std::string_view key, TStockMovementLine& l) {
      for (auto& m : lines)
        if (m.TYP_EXTDOK == type && m.RAD_EXTDOK.view() == key) {
          l = m;
          return true;
        }
      return false;
    });
    s.AddLine.Set([this](const TStockMovementLine& l, bool) {
      lines.push_back(l);
      return true;
    });
    s.UpdateLine.Set([this](const TStockMovementLine& old, const TStockMovementLine& l) {
      for (auto& m : lines)
        if (m.RAD_EXTDOK.view() == old.RAD_EXTDOK.view() && m.TYP_EXTDOK == old.TYP_EXTDOK) m = l;
      return true;
    });
    s.UpdateStockItem.Set([](TStockItem& item, const TStockMovementLine& l, double& balance) {
      const double left = double(item.AKTUMNOZS) - double(l.MNOZS);
      if (left < 0) {
        balance = left;
        return false;
      }
      item.AKTUMNOZS = left;
      item.POCETDOKL = item.POCETDOKL + 1;
      return true;
    });
    s.CopyLineValuesToStockItem.Set([](TStockItem& item, const TStockMovementLine& old) {
      item.AKTUMNOZS = double(item.AKTUMNOZS) + double(old.MNOZS);
    });
    s.MovementLineFromDocumentLine.Set([this](double& balance, const TStockMovementLine& l) {
      TStockItem* i = Find(l.SKLAD.view(), l.SKLPOL.view());
      if (i == nullptr) return false;
      balance = double(i->AKTUMNOZS) - double(l.MNOZS);
      return balance >= 0;
    });
    s.ReverseMovementOfDocumentLine.Set([this](double& balance, const TStockMovementLine&) {
      balance = reverseBalance;
      return !refuseReverse;
    });
    s.DeleteMovementOfDocumentLine.Set([this](double&, const TStockMovementLine& l) {
      for (size_t n = 0; n < lines.size(); ++n)
        if (lines[n].RAD_EXTDOK.view() == l.RAD_EXTDOK.view()) {
          if (TStockItem* i = Find(l.SKLAD.view(), l.SKLPOL.view()))
            i->AKTUMNOZS = double(i->AKTUMNOZS) + double(l.MNOZS);
          lines.erase(lines.begin() + long(n));
          return true;
        }
      return false;
    });
  }
};

class TStoreTest : public test::TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    ResetStockServices();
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
    ResetStockServices();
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
  // Item A1 in stores 1 and 2 with these quantities; their stored keys.
  std::tuple<std::string, std::string, std::string, std::string> ItemInTwoStores(double inStore1, double inStore2) {
    const auto [s1, a] = StockKey("1", "A1");
    const auto [s2, a2] = StockKey("2", "A1");
    stock.Add(s1, a, inStore1, 10, "Hrebiky");
    stock.Add(s2, a2, inStore2, 10, "Hrebiky");
    return {s1, a, s2, a2};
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
  void StockOn() {
    StockItemNumberSettings().StockKept = true;
    shell::InstallationRecord().VystavenouFakturou = 1;
    stock.Install();
    // The stock files of the year, empty: the headers are stored there; the
    // unique-key check of a new line reads the line file (the fake keeps
    // the lines and items it adds).
    OpenStockFiles();
  }
  bool Warned(std::string_view text) const {
    for (const auto& w : warnings)
      if (w.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> warnings, log;
  TFakeStock stock;
};

TEST_F(TStoreTest, LineKeysAndTheLineCountOfAStoredHeader) {
  EXPECT_EQ(TradeDocumentLineKey("77", 5), "        77 5");
  EXPECT_EQ(TradeDocumentLineKey("  0000077", 42), "        7742");
  EXPECT_EQ(TradeDocumentLineKey("1234567890", 99), "123456789099");

  TTradeDocumentHeader h = Header("12");
  h.POCRADK = 120;
  std::vector<TDocumentLine> lines(99);
  EXPECT_FALSE(ReadTradeDocumentLines(CurrentTradeFiles().Lines, h, lines.data()));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Doklad 12"));
  EXPECT_THAT(warnings[0], HasSubstr("120"));
  // A stored document that claims too many lines is neither changed nor
  // deleted: the chain refuses it when it reads the stored header.
  NormalizeTradeDocumentHeader(h);
  ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Header, HeaderBytes(h)));
  EXPECT_FALSE(Delete("12"));
  bool found = false;
  Stored("12", &found);
  EXPECT_TRUE(found);
}

TEST_F(TStoreTest, LinesAreRenumberedInBufferOrderAndSurplusLinesDeleted) {
  SetLines({{1, Line("a")}, {2, Line("b")}, {3, Line("c")}, {4, Line("d")}, {5, Line("e")}});
  ASSERT_TRUE(Store(Header("5")));
  EXPECT_EQ(Stored("5").POCRADK, 5);

  const struct {
    const char* name;
    std::initializer_list<std::pair<int, TDocumentLine>> slots;
    std::vector<std::string> texts;
  } cases[] = {
      {"slots 3 and 4 invalid",
       {{1, Line("a")}, {2, Line("b")}, {3, Line("")}, {4, Line("d", 0)}, {5, Line("e")}},
       {"a", "b", "e"}},
      {"one line left", {{2, Line("z")}}, {"z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLines(c.slots);
    ASSERT_TRUE(Update(Header("5")));
    const TTradeDocumentHeader stored = Stored("5");
    ASSERT_EQ(stored.POCRADK, c.texts.size());
    for (size_t i = 0; i < c.texts.size(); ++i) {
      TDocumentLine l;
      ASSERT_TRUE(StoredLine("5", int(i) + 1, l));
      EXPECT_EQ(T(l.TEXRADKU.view()), c.texts[i]);
      EXPECT_EQ(l.CISRADKU.str(), TradeDocumentLineKey("5", int(i) + 1));
      EXPECT_EQ(l.ICO.str(), "12345678");  // the customer of the header
    }
    for (int gone = int(c.texts.size()) + 1; gone <= 5; ++gone) {
      TDocumentLine l;
      EXPECT_FALSE(StoredLine("5", gone, l)) << gone;
    }
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(TStoreTest, ANewNumberMovesTheTextLinesAndDeletionRemovesEverything) {
  SetLines({{1, Line("a")}, {2, Line("b")}});
  TTradeDocumentHeader h = Header("8");
  h.POCRADTX[0] = 2;
  ASSERT_TRUE(Store(h));
  recfile::TRecordFile* text = CurrentTradeFiles().Header->TextLines;
  ASSERT_NE(text, nullptr);
  for (uint16_t n = 1; n <= 2; ++n) {
    codelists::TTextLineRecord r;
    codelists::ClearTextLineRecord(r);
    r.Typ = 1;
    r.Klic = "8";
    r.Poradi = n;
    r.Text = "radek " + std::to_string(n);
    codelists::NormalizeTextLineKey(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(text, reinterpret_cast<uint8_t*>(&r)));
  }
  h.CISLOFA = "9";
  h.VARSYMB = "9";
  ASSERT_TRUE(Update(h, "8")) << (warnings.empty() ? "" : warnings[0]);
  bool found = true;
  Stored("8", &found);
  EXPECT_FALSE(found);
  EXPECT_EQ(Stored("9").POCRADK, 2);
  TDocumentLine l;
  EXPECT_TRUE(StoredLine("9", 2, l));
  EXPECT_FALSE(StoredLine("8", 1, l));
  EXPECT_EQ(codelists::GetTextLine(text, 1, "9", 2), "radek 2");
  EXPECT_EQ(codelists::GetTextLine(text, 1, "8", 1), "");

  ASSERT_TRUE(Delete("9"));
  Stored("9", &found);
  EXPECT_FALSE(found);
  EXPECT_FALSE(StoredLine("9", 1, l));
  EXPECT_EQ(codelists::GetTextLine(text, 1, "9", 1), "");
}

TEST_F(TStoreTest, ALostLineIsOverwrittenOnlyWhenTheUserAgreesAndARefusedStoreIsRolledBack) {
  // A line 2 of document 3 left behind by an interrupted store.
  TDocumentLine stray = Line("stray");
  stray.CISRADKU = TradeDocumentLineKey("3", 2);
  RecomputeTradeDocumentLine(stray);
  ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&stray)));
  SetLines({{1, Line("a")}, {2, Line("b")}});
  answer = false;
  EXPECT_FALSE(Store(Header("3")));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("Mám přepsat ztracený řádek dokladu?"));
  EXPECT_THAT(questions[0], HasSubstr("Doklad 3, řádek 2"));
  bool found = true;
  Stored("3", &found);
  EXPECT_FALSE(found);  // the header is written last
  // Line 1, written before the refusal, went with the rolled-back store;
  // the lost line stays as it was.
  TDocumentLine kept;
  EXPECT_FALSE(StoredLine("3", 1, kept));
  ASSERT_TRUE(StoredLine("3", 2, kept));
  EXPECT_EQ(T(kept.TEXRADKU.view()), "stray");
  bool logged = false;
  for (const auto& l : log) logged = logged || l.find("zůstal uložen neúplně") != std::string::npos;
  EXPECT_FALSE(logged);

  answer = true;
  SetLines({{1, Line("a")}, {2, Line("b")}});
  ASSERT_TRUE(Store(Header("3")));
  TDocumentLine l;
  ASSERT_TRUE(StoredLine("3", 2, l));
  EXPECT_EQ(T(l.TEXRADKU.view()), "b");
}

TEST_F(TStoreTest, PenaltyInvoiceLinksAndUnlinksThePenalisedInvoice) {
  SetLines({{1, Line("zbozi")}});
  ASSERT_TRUE(Store(Header("100")));
  TTradeDocumentHeader penalty = Header("900", 50);
  penalty.TYPFAKT = 1;
  penalty.DENPOVIN = D(20, 3, 2024);
  TDocumentLine l = Line("penale", 1, 50);
  l.PENALIFA = "100";
  SetLines({{1, l}});
  ASSERT_TRUE(Store(penalty));
  TTradeDocumentHeader penalised = Stored("100");
  EXPECT_EQ(T(penalised.CISPENFA.view()), "900");
  EXPECT_EQ(int32_t(penalised.DENPENAL), D(20, 3, 2024));

  // The penalised invoice renumbered: the penalty line follows it.
  TTradeDocumentHeader renumbered = penalised;
  renumbered.CISLOFA = "101";
  renumbered.VARSYMB = "101";
  ASSERT_TRUE(ReadTradeDocumentLines(CurrentTradeFiles().Lines, penalised, TradeDocumentLineBuffer().Lines.get()));
  ASSERT_TRUE(Update(renumbered, "100"));
  TDocumentLine penaltyLine;
  ASSERT_TRUE(StoredLine("900", 1, penaltyLine));
  EXPECT_EQ(T(penaltyLine.PENALIFA.view()), "101");
  renumbered = Stored("101");
  renumbered.CISLOFA = "100";
  renumbered.VARSYMB = "100";
  ASSERT_TRUE(ReadTradeDocumentLines(CurrentTradeFiles().Lines, Stored("101"), TradeDocumentLineBuffer().Lines.get()));
  ASSERT_TRUE(Update(renumbered, "101"));

  ASSERT_TRUE(Delete("900"));
  penalised = Stored("100");
  EXPECT_EQ(T(penalised.CISPENFA.view()), "0");
  EXPECT_EQ(int32_t(penalised.DENPENAL), 0);
}

TEST_F(TStoreTest, AnInvoiceWritesItsGoodsOffTheStockInOneMovementDocument) {
  StockOn();
  const auto [s1, a] = StockKey("1", "A1");
  const auto [s1b, b] = StockKey("1", "B2");
  stock.Add(s1, a, 10, 12.5, "Hrebiky");
  stock.Add(s1, b, 10, 3.2, "Srouby");
  SetLines({{1, Goods("hrebiky", "1", "A1", 4)}, {2, Line("montaz")}, {3, Goods("srouby", "1", "B2", 3)}});
  ASSERT_TRUE(Store(Header("2040")));
  ASSERT_EQ(stock.Headers().size(), 1u);
  const TStockMovementHeader m = stock.Headers().begin()->second;
  EXPECT_EQ(m.POCETPOLOZ, 2);
  EXPECT_NEAR(double(m.SUMCENA), 4 * 12.5 + 3 * 3.2, 1e-9);
  EXPECT_EQ(T(m.FAKTURA.view()), "2040");
  EXPECT_EQ(m.TYP_EXTDOK, 1);
  EXPECT_EQ(m.TYPPOHYBU, 2);
  ASSERT_EQ(stock.lines.size(), 2u);
  EXPECT_EQ(stock.lines[0].CISVETY.str(), m.DOKLAD.str() + " 1");
  EXPECT_EQ(stock.lines[1].CISVETY.str(), m.DOKLAD.str() + " 2");
  EXPECT_EQ(stock.lines[1].RAD_EXTDOK.str(), TradeDocumentLineKey("2040", 3));
  EXPECT_DOUBLE_EQ(double(stock.lines[0].MNOZS), 4);
  EXPECT_DOUBLE_EQ(double(stock.Find(s1, a)->AKTUMNOZS), 6);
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
  EXPECT_EQ(stock.Headers().size(), 1u);
  EXPECT_DOUBLE_EQ(double(stock.Find(s1, a)->AKTUMNOZS), 6);
}

TEST_F(TStoreTest, TheStockDocumentNumberIsOfferedWhenTheRegisterAsks) {
  StockOn();
  const auto [s1, a] = StockKey("1", "A1");
  stock.Add(s1, a, 10, 1, "Hrebiky");
  shell::GlobalSettings().Values["Zasoby_AutOdpis/TestDokladuZasob"] = "1";
  std::vector<std::string> offered;
  StockServices().StockDocumentNumberDialog.Set([&](std::string_view, std::string& number, std::string& delivery) {
    offered.push_back(number);
    number = "  7001";
    delivery = "Dodavka 12";
    return offered.size() == 1;
  });
  SetLines({{1, Goods("hrebiky", "1", "A1", 1)}});
  ASSERT_TRUE(Store(Header("60")));
  ASSERT_EQ(offered.size(), 1u);  // the real store only
  ASSERT_EQ(stock.Headers().count("  7001"), 1u);
  EXPECT_EQ(T(stock.Headers()["  7001"].DODAVKA.view()), "Dodavka 12");
  EXPECT_EQ(Stored("60").DOKLAD_ZAS.str(), "  7001");
  // Left without confirmation: nothing is stored.
  EXPECT_FALSE(Store(Header("61")));
  bool found = true;
  Stored("61", &found);
  EXPECT_FALSE(found);
  EXPECT_DOUBLE_EQ(double(stock.Find(s1, a)->AKTUMNOZS), 9);
}

TEST_F(TStoreTest, TheLineEditorsTestReducesTheQuantityOfItsLine) {
  StockOn();
  const auto [s1, a] = StockKey("1", "A1");
  stock.Add(s1, a, 2, 1, "Hrebiky");
  TradeStoreImages().Current = Header("62");
  SetLines({{1, Line("montaz")}, {2, Goods("hrebiky", "1", "A1", 5)}});
  EXPECT_TRUE(TestCurrentTradeDocumentLine(1));
  EXPECT_TRUE(warnings.empty());
  EXPECT_FALSE(TestCurrentTradeDocumentLine(2));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Povolené množství"));
  EXPECT_DOUBLE_EQ(double(TradeDocumentLineBuffer().Lines[1].FAKTMNOZ), 2);
  EXPECT_DOUBLE_EQ(double(stock.Find(s1, a)->AKTUMNOZS), 2);  // nothing written
}

TEST_F(TStoreTest, AStoredDocumentWithoutStockGetsItsMovementsWhenTheWriteOffIsAllowed) {
  StockOn();
  shell::InstallationRecord().VystavenouFakturou = 0;
  const auto [s1, a, s2, a2] = ItemInTwoStores(10, 10);
  SetLines({{1, Goods("hrebiky", "1", "A1", 3)}});
  ASSERT_TRUE(Store(Header("65")));
  EXPECT_TRUE(stock.Headers().empty());
  TradeStoreImages().Old = Stored("65");
  TradeStoreImages().Current = Stored("65");
  ASSERT_TRUE(SaveTradeDocument(2, true));
  ASSERT_EQ(stock.Headers().size(), 1u);
  EXPECT_EQ(Stored("65").SKLADOVAFA, 1);
  EXPECT_DOUBLE_EQ(double(stock.Find(s1, a)->AKTUMNOZS), 7);
}

TEST_F(TStoreTest, StockRefusals) {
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
  EXPECT_TRUE(stock.Headers().empty());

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

  // A change of store that store 1 cannot take back.
  warnings.clear();
  SetLines({{1, Goods("hrebiky", "1", "A1", 2)}});
  ASSERT_TRUE(Store(Header("3")));
  stock.refuseReverse = true;
  stock.reverseBalance = -2;
  SetLines({{1, Goods("hrebiky", "2", "A1", 2)}});
  EXPECT_FALSE(Update(Header("3")));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Nedovolená změna skladové položky"));
  EXPECT_EQ(TradeDocumentLineBuffer().Lines[0].SKLAD.str(), s1);  // the former item again
  EXPECT_DOUBLE_EQ(double(stock.Find(s2, a2)->AKTUMNOZS), 50);

  // The movement header is gone: the dry run of the deletion refuses and
  // nothing is deleted.
  warnings.clear();
  stock.ClearHeaders();
  EXPECT_FALSE(Delete("3"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Doklad zásob nenalezen."));
  bool found = false;
  Stored("3", &found);
  EXPECT_TRUE(found);
  TDocumentLine l;
  EXPECT_TRUE(StoredLine("3", 1, l));
  EXPECT_EQ(stock.lines.size(), 1u);
}

TEST_F(TStoreTest, ChangingAndDeletingAStockDocumentFollowsItsMovements) {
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
  EXPECT_DOUBLE_EQ(double(stock.Find(s1, a)->AKTUMNOZS), 10);
  EXPECT_DOUBLE_EQ(double(stock.Find(s2, a2)->AKTUMNOZS), 6);
  ASSERT_EQ(stock.lines.size(), 1u);
  EXPECT_EQ(stock.lines[0].SKLAD.str(), s2);
  ASSERT_TRUE(Delete("6"));
  EXPECT_TRUE(stock.Headers().empty());
  EXPECT_TRUE(stock.lines.empty());
  EXPECT_DOUBLE_EQ(double(stock.Find(s2, a2)->AKTUMNOZS), 10);
}

TEST_F(TStoreTest, LineEditorChecksOfStockItems) {
  StockOn();
  const auto [s1, a] = StockKey("1", "A1");
  const auto [s1b, b] = StockKey("1", "B2");
  SetLines({{1, Goods("a", "1", "A1", 1)}, {2, Goods("b", "1", "B2", 1)}});
  for (int i = 0; i < 2; ++i) RecomputeTradeDocumentLine(TradeDocumentLineBuffer().Lines[size_t(i)]);
  EXPECT_FALSE(DuplicateStockItemInLines(s1, a, 1, 2));  // only its own slot
  EXPECT_TRUE(DuplicateStockItemInLines(s1, a, 3, 2));
  EXPECT_THAT(warnings.back(), HasSubstr("Duplicitní položka"));
  shell::StartOptions().DuplicateStockItemAllowed = true;
  EXPECT_FALSE(DuplicateStockItemInLines(s1, a, 3, 2));
  shell::ResetStartOptions();
  EXPECT_TRUE(HeaderStockItemInLines(s1b, b, 2));
  EXPECT_THAT(warnings.back(), HasSubstr("Stejná položka je na řádku č. [2]"));
  TStockItem item{};
  item.AKTUMNOZS = 3;
  TDocumentLine l = Goods("a", "1", "A1", 5);
  EXPECT_DOUBLE_EQ(AvailableLineQuantity(l, item), 3);
  l.FAKTMNOZ = 2;
  EXPECT_DOUBLE_EQ(AvailableLineQuantity(l, item), 2);
}

TEST_F(TStoreTest, AReceivedOrderKeepsItsRemainingQuantityOnTheStockItem) {
  StockOn();
  CurrentTradeModuleCode() = 15;
  shell::InstallationRecord().PovinyObjedna = 1;
  shell::InstallationRecord().InsEvidObjedNaSklKarte = 1;
  const auto [s1, a] = StockKey("1", "A1");
  stock.Add(s1, a, 0, 10, "Hrebiky");
  TDocumentLine l = Goods("hrebiky", "1", "A1", 10);
  l.POZADMNO = 4;
  l.STORNO_MNO = 1;
  SetLines({{1, l}});
  ASSERT_TRUE(Store(Header("31")));
  EXPECT_DOUBLE_EQ(double(stock.Find(s1, a)->OBJE_ODBER), 5);
  EXPECT_TRUE(stock.Headers().empty());  // orders move no stock
  ASSERT_TRUE(Delete("31"));
  EXPECT_DOUBLE_EQ(double(stock.Find(s1, a)->OBJE_ODBER), 0);

  // The order import's procedure: an issued-order line changed from 10 to
  // 6 ordered (4 delivered) moves the quantity ordered from suppliers.
  RecomputeTradeDocumentLine(l);
  TDocumentLine changed = l;
  changed.FAKTMNOZ = 6;
  OrderLineReservationHook(1, l, l, true, 19);
  EXPECT_DOUBLE_EQ(double(stock.Find(s1, a)->OBJE_DODAV), 5);
  OrderLineReservationHook(2, changed, l, true, 19);
  EXPECT_DOUBLE_EQ(double(stock.Find(s1, a)->OBJE_DODAV), 1);
  OrderLineReservationHook(3, changed, changed, false, 19);
  EXPECT_DOUBLE_EQ(double(stock.Find(s1, a)->OBJE_DODAV), 1);  // not active
}

TEST_F(TStoreTest, WithoutStockFilesTheDocumentIsStoredWithoutMovementsAndTheLogSaysWhy) {
  StockItemNumberSettings().StockKept = true;
  shell::InstallationRecord().VystavenouFakturou = 1;
  SetLines({{1, Goods("hrebiky", "1", "A1", 4)}});
  ASSERT_TRUE(Store(Header("50")));
  EXPECT_EQ(Stored("50").SKLADOVAFA, 0);
  bool said = false;
  for (const auto& l : log) said = said || l.find("bez pohybů zásob") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST_F(TStoreTest, MikrosaldoEntriesAndTheServicesForOtherUnits) {
  shell::InstallationRecord().InsMSaldo = 1;
  std::vector<std::pair<int, int>> handed;  // line number, operation
  UpdateIssuedInvoiceMicroSaldo.Set([&](const TTradeDocumentHeader*, const TDocumentLine*, const TTradeDocumentHeader*,
                                        const TDocumentLine*, int line, uint8_t op) {
    handed.emplace_back(line, op);
    return TIssuedMicroSaldoChange{};
  });
  TTradeDocumentHeader h = Header("70");
  h.SUAUODBE = "311000";
  SetLines({{1, Line("a")}, {2, Line("b")}});
  ASSERT_TRUE(Store(h));
  EXPECT_EQ(handed, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {0, 1}}));

  // The settled mark of an advance invoice: only for the exact total.
  shell::InstallationRecord().InsMSaldo = 0;
  TTradeDocumentHeader advance = Header("71", 500);
  advance.OBDOBI = "00-00";
  SetLines({{1, Line("zaloha", 1, 500)}});
  ASSERT_TRUE(Store(advance));
  SetIssuedInvoiceSettledMark(500.01, "71", D(5, 3, 2024), true);
  EXPECT_EQ(Stored("71").AKTZALOHA, 0);
  SetIssuedInvoiceSettledMark(500.00, "71", D(5, 3, 2024), true);
  EXPECT_EQ(Stored("71").AKTZALOHA, 1);
  EXPECT_EQ(Stored("71").OBDOBI.str(), "03-24");
  EXPECT_TRUE(SetIssuedInvoiceAmount("70", "311000", 12.346));
  EXPECT_NEAR(double(Stored("70").SUMKROZDIL), 12.35, 1e-9);
}

// Every store stamps the header: creation or change time, the posting mark
// of automatic posting, the accounting-document number, the station and the
// operator; a correction of a paid invoice that moves it to another customer
// account reminds of its payments.
TEST_F(TStoreTest, TheStoreStampsTheHeaderAndWarnsWhenAPaidInvoiceChangesItsAccount) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.AutUctovatVystFakt = 1;
  ins.RozdilneCislovaniFF = 0;
  ins.InsStanice = 3;
  shell::LoginValues().CurrentUserCode = 42;
  SetLines({{1, Line("zbozi", 2, 50)}});
  TTradeDocumentHeader paid = Header("12345", 100);
  paid.UHRADKCS = 100.0;
  paid.SUAUODBE = "311000";
  ASSERT_TRUE(Store(paid));
  TTradeDocumentHeader h = Stored("12345");
  EXPECT_EQ(int32_t{h.DATVZNIKU}, common::TodayDate());
  EXPECT_EQ(int{h.LIKVI143}, 1);
  EXPECT_EQ(int32_t{h.DATVY143}, common::WorkingDate());
  EXPECT_EQ(h.DOKLA143.str(), " 12345");
  EXPECT_EQ(int{h.PUVOD}, 3);
  EXPECT_EQ(int32_t{h.OPERATOR}, 42);
  EXPECT_EQ(int32_t{h.DATOPRAVY}, 0);
  // The text alone changes: no reminder, but the change is stamped.
  h.TEXTFAKT = "oprava";
  ASSERT_TRUE(Update(h));
  EXPECT_EQ(int32_t{Stored("12345").DATOPRAVY}, common::TodayDate());
  EXPECT_FALSE(Warned("Změna Suau odběratele"));
  h = Stored("12345");
  h.SUAUODBE = "311100";
  ASSERT_TRUE(Update(h));
  EXPECT_TRUE(Warned("Nezapomeňte opravit související doklady úhrad."));
  // An unpaid invoice changes its account without the reminder.
  warnings.clear();
  TTradeDocumentHeader open = Header("20", 100);
  open.SUAUODBE = "311000";
  ASSERT_TRUE(Store(open));
  open = Stored("20");
  open.SUAUODBE = "311100";
  ASSERT_TRUE(Update(open));
  EXPECT_FALSE(Warned("Změna Suau odběratele"));
  shell::LoginValues().CurrentUserCode = 0;
}

// The list fixture has the station's selection file open.
TEST_F(TStoreTest, AReversalIsStoredThroughTheStoreOfTheTradeDocuments) {
  SetLines({{1, Line("zbozi", 2, 50)}});
  ASSERT_TRUE(Store(Header("10", 100)));
  invoices::TOpenTradeDocument doc;
  invoices::TTradeDocumentHeaderImage source{}, prepared{};
  const TTradeDocumentHeader stored = Stored("10");
  std::memcpy(source.data(), HeaderBytes(stored), sizeof(stored));
  HeaderOf(prepared).CISLOFA = "11";
  ASSERT_TRUE(invoices::ReverseOneDocument(doc, source, prepared));
  EXPECT_EQ(T(Stored("10").TEXTFAKT.view()), "Storno+11");
  const TTradeDocumentHeader reversal = Stored("11");
  EXPECT_EQ(T(reversal.STORNOFA.view()), "10");
  EXPECT_DOUBLE_EQ(double(reversal.FAKTUKCS), -100);
  ASSERT_EQ(reversal.POCRADK, 1);
  TDocumentLine l;
  ASSERT_TRUE(StoredLine("11", 1, l));
  EXPECT_DOUBLE_EQ(double(l.KCS), -100);
}

class TCreditNoteTest : public TStoreTest {
 protected:
  void TearDown() override {
    recfile::ProgressHooks.Interrupted.Reset();
    AskPaymentOrderSelection.Reset();
    TStoreTest::TearDown();
  }
  void Note(std::string_view number, double total, int dueDay) {
    TTradeDocumentHeader h = Header(number, total);
    h.FORMAUHR = 3;
    h.DENSPLAT = D(dueDay, 3, 2024);
    NormalizeTradeDocumentHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Header, HeaderBytes(h)));
  }
  std::vector<std::string> Marked() {
    std::vector<std::string> numbers;
    recfile::TRecordFile* f = CurrentTradeFiles().Header;
    for (const std::string n : {"1", "2", "3", "4"}) {
      int32_t record = 0;
      if (recfile::FindKeyExact(f, common::RightAlignNumber(n, 10), record, 1) &&
          recfile::IsRecordMarked(recfile::SelectionState.Selection, record))
        numbers.push_back(n);
      recfile::ResetEngineStatus();
    }
    return numbers;
  }
  void Select(double maxOne, double maxTotal) {
    AskPaymentOrderSelection.Set([=](TPaymentOrderConditions& c) {
      c = {"         0", "9999999999", D(1, 1, 2024), D(31, 12, 2024), maxOne, maxTotal};
      return true;
    });
    recfile::ResetSelection(recfile::SelectionState.Selection, CurrentTradeFiles().Header);
    SelectCreditNotesForPaymentOrders(CurrentTradeFiles().Header);
  }
};

TEST_F(TCreditNoteTest, BulkSelectionWithinTheMaximaInDueDateOrder) {
  Note("3", -600, 20);
  Note("1", -600, 10);
  Note("2", -600, 15);
  Select(1000, 1500);
  EXPECT_EQ(Marked(), (std::vector<std::string>{"1", "2"}));
  Select(600, 1500);  // an amount equal to the maximum of one is not taken
  EXPECT_TRUE(Marked().empty());
  EXPECT_TRUE(Warned("Nebyl nalezen ani jeden záznam"));
  // Interrupted: no marks at all.
  recfile::ProgressHooks.Interrupted.Set([n = 0]() mutable { return ++n > 2; });
  Select(1000, 5000);
  EXPECT_TRUE(Marked().empty());
  EXPECT_TRUE(Warned("Akce byla přerušena uživatelem"));
}

// The selection dialog: the typed numbers come back right-aligned as the
// document numbers compare, the dates and the two maxima as typed; Esc
// leaves the conditions as they were.
TEST_F(TCreditNoteTest, TheSelectionDialogTakesItsConditionsOnlyWhenConfirmed) {
  using namespace platform;
  // The dialog waits on its "OK" button; the test starts on the first field.
  const int keptStart = ui::DialogState().DialogStartField;
  ui::DialogState().DialogStartField = 0;
  // A full date field moves on by itself.
  Keys().Type("1").Key(kKeyEnter).Type("3").Key(kKeyEnter).Type("01032024").Type("31032024");
  Keys().Type("1000").Key(kKeyEnter);
  Keys().Type("1500").Key(KeyF(2));
  TPaymentOrderConditions c;
  ASSERT_TRUE(AskPaymentOrderSelectionDialog(c));
  EXPECT_EQ(c.NumberFrom, "         1");
  EXPECT_EQ(c.NumberTo, "         3");
  EXPECT_EQ(c.DueFrom, D(1, 3, 2024));
  EXPECT_EQ(c.DueTo, D(31, 3, 2024));
  EXPECT_DOUBLE_EQ(c.MaxOne, 1000);
  EXPECT_DOUBLE_EQ(c.MaxTotal, 1500);
  Keys().Type("7").Key(kKeyEsc);
  EXPECT_FALSE(AskPaymentOrderSelectionDialog(c));
  EXPECT_EQ(c.NumberFrom, "         1");
  ui::DialogState().DialogStartField = keptStart;
}

TEST_F(TCreditNoteTest, OneThousandIsTakenOnlyBelowTheMaximumOfOne) {
  Note("4", -1000, 10);
  Select(1000.00, 5000);
  EXPECT_TRUE(Marked().empty());
  Select(1000.01, 5000);
  EXPECT_EQ(Marked(), (std::vector<std::string>{"4"}));
}

TEST_F(TCreditNoteTest, MarkingByHandAndClearingThePrintDate) {
  Note("1", 600, 10);
  Note("2", -600, 10);
  recfile::TRecordFile* f = CurrentTradeFiles().Header;
  const auto read = [&](std::string_view n, int32_t& record) {
    TTradeDocumentHeader h{};
    recfile::FindKeyExact(f, common::RightAlignNumber(n, 10), record, 1);
    recfile::ReadRecordAt(f, HeaderBytes(h), record);
    return h;
  };
  int32_t r1 = 0, r2 = 0;
  EXPECT_FALSE(PaymentOrderMarkAllowed(f, read("1", r1), r1));
  EXPECT_TRUE(Warned("pouze pro dobropis"));
  TTradeDocumentHeader printed = read("2", r2);
  printed.DENPRIKA = D(1, 4, 2024);
  ASSERT_TRUE(recfile::WriteRecordAt(f, HeaderBytes(printed), r2));
  answer = true;
  EXPECT_TRUE(PaymentOrderMarkAllowed(f, printed, r2));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("Chcete ji znovu vybrat pro tisk ?"));
  Select(1000, 5000);
  EXPECT_TRUE(Marked().empty());  // printed already
  recfile::ToggleRecordMark(f, r2, recfile::SelectionState.Selection);
  shell::InstallationRecord().UserLevel = 1;
  EXPECT_TRUE(ClearPaymentOrderDates(f));
  EXPECT_EQ(int32_t(read("2", r2).DENPRIKA), 0);
  Select(1000, 5000);
  EXPECT_EQ(Marked(), (std::vector<std::string>{"2"}));
}

}  // namespace
}  // namespace orb::trade
