// Transfer documents over the real stock files of a unit: the numbering of
// the counterpart, the counterpart received into a new target item, the
// export into the transfer stack and its import at the receiving station,
// and a failed line taking back the whole transfer.
#include "stock/core/transfer_documents.h"

#include <cstring>

#include "codelists/core/movement_kinds.h"
#include "records/shell/global_settings.h"
#include "stock/core/movement_replay.h"
#include "stock_files_fixture.h"
#include "trade/core/stock_services.h"

namespace orb::stock::test {
namespace {

class TransferDocumentsTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    codelists::OpenMovementKinds();
    AddKind("10", 1, "", false);
    AddKind("50", 2, "10", false);
    AddKind("15", 1, "", false);
    AddKind("55", 2, "15", true);
    AddKind("60", 2, "77", false);  // its counterpart kind does not exist
    files.headers = MovementHeaders().File;
    files.lines = MovementLines().File;
    files.items = StockItems().File;
  }
  void TearDown() override {
    if (stackHeaders != nullptr) CloseTransferDocumentFiles(stackHeaders, stackLines);
    codelists::CloseMovementKinds();
    TStockFilesTest::TearDown();
  }
  static void AddKind(std::string_view number, uint8_t type, std::string_view counterpart, bool exports) {
    codelists::TMovementKindRecord k{};
    k.CisDrPoh = number;
    k.TypPohybu = type;
    k.CisDrPohPr = counterpart;
    k.ExportPrev = exports ? 1 : 0;
    codelists::NormalizeMovementKindRecord(k);
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::MovementKindList().File, reinterpret_cast<uint8_t*>(&k)));
  }
  static recfile::TRecordFile* Headers() { return MovementHeaders().File; }
  // Card A1 of store 1 with 15 pieces worth 167.00, received by document 100
  // through the engine (which keeps the average price in hundredths).
  void AddCardWithReceipt() {
    AddCard();
    AddHeader(Headers(), 100, "10");
    TStockMovementLine l = Line(100, 1, 15, 167.00);
    double q = 0;
    ASSERT_TRUE(StoreMovementLine(Headers(), Lines(), Items(), l, false, q));
  }

  static TStockItem ItemAt(std::string_view store, std::string_view number, bool& found) {
    TStockItem r{};
    r.SKLAD = store;
    r.SKLPOL = number;
    NormalizeStockItemRecord(r);
    int32_t n = 0;
    found = recfile::ReadRecordByMainKeyRef(StockItems().File, reinterpret_cast<uint8_t*>(&r), n);
    recfile::ResetEngineStatus();
    return r;
  }
  static TStockMovementHeader HeaderOf(recfile::TRecordFile* f, int document) {
    TStockMovementHeader h{};
    h.DOKLAD = common::RightAlignNumber(std::to_string(document), 6);
    int32_t n = 0;
    EXPECT_TRUE(recfile::FindKeyExact(f, h.DOKLAD.view(), n, 1) &&
                recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&h), n))
        << document;
    recfile::ResetEngineStatus();
    return h;
  }
  static void AddHeader(recfile::TRecordFile* f, int document, std::string_view kind = "50", uint8_t lines = 1) {
    TStockMovementHeader h{};
    h.DOKLAD = std::to_string(document);
    h.CISDRPOH = kind;
    h.TYPPOHYBU = 2;
    h.POCETPOLOZ = lines;
    h.OBDOBI = "03-24";
    NormalizeMovementHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<uint8_t*>(&h)));
  }
  // A line of the document that only stands in the line file.
  static void AddBareLine(int document) {
    TStockMovementLine l = Line(document, 2, 1, 0);
    ASSERT_TRUE(recfile::AddRecordWithKeys(Lines(), reinterpret_cast<uint8_t*>(&l)));
  }
  // Source document 120 of kind `kind`: an issue of 4 from card A1 of store
  // 1 to item B7 of store 2, stored through the engine.
  void StoreSource(std::string_view kind = "50") {
    AddHeader(Headers(), 120, kind);
    TStockMovementLine l = Line(120, 2, 4, 0);
    l.CISDRPOH = kind;
    l.NSKLAD = "2";
    l.NSKLPOL = "B7";
    NormalizeMovementLine(l);
    double q = 0;
    ASSERT_TRUE(StoreMovementLine(Headers(), Lines(), Items(), l, false, q));
  }
  void OpenStack() {
    OpenTransferDocumentFiles(stackHeaders, stackLines);
    files.stackHeaders = stackHeaders;
    files.stackLines = stackLines;
  }
  // Every record of the file, in record order, as bytes.
  static std::vector<std::vector<uint8_t>> Records(recfile::TRecordFile* f, size_t length) {
    std::vector<std::vector<uint8_t>> all;
    std::string key;
    int32_t n = 0;
    recfile::ClearKeyPosition(f, 1);
    while (recfile::NextKeyEntry(f, key, n, 1)) {
      std::vector<uint8_t> r(length);
      EXPECT_TRUE(recfile::ReadRecordAt(f, r.data(), n));
      all.push_back(r);
    }
    recfile::ResetEngineStatus();
    return all;
  }

  TTransferFiles files;
  recfile::PRecordFile stackHeaders = nullptr, stackLines = nullptr;
};

TEST_F(TransferDocumentsTest, DocumentNumbers) {
  EXPECT_EQ(NextDocumentNumber(Headers()), "     1");
  for (int d : {120, 121, 123}) AddHeader(Headers(), d);
  AddBareLine(120);
  EXPECT_EQ(NextDocumentNumber(Headers()), "   124");
  EXPECT_EQ(NextDocumentNumber(Lines()), "   121");
  const struct {
    std::string_view from, free;
  } kFree[] = {{"120", "   122"}, {"122", "   122"}, {"123", "   124"}, {"7", "     7"}, {"500", "   500"}};
  for (const auto& c : kFree) EXPECT_EQ(FirstFreeDocumentNumber(Headers(), c.from), c.free) << c.from;
  std::string number = "   122";
  EnsureUnusedDocumentNumber(number, Lines());
  EXPECT_EQ(number, "   122");
  number = "120";
  EnsureUnusedDocumentNumber(number, Lines());
  EXPECT_EQ(number, "   121");
}

// The counterpart's number by PrevodNaKonecRady: 1 the end of the series
// (the source's own lines push the number past the highest line), 0 the
// first gap after the source, unless a line of that number exists.
TEST_F(TransferDocumentsTest, CounterpartNumbering) {
  const struct {
    bool atEnd;
    std::vector<int> headers, bareLines;
    std::string_view expected;
  } kCases[] = {
      {true, {200, 345}, {200, 345}, "   346"},
      {false, {121, 123}, {}, "   122"},
      {false, {121, 123}, {122, 300}, "   301"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.expected);
    CloseFiles();
    for (const char* stem : {"SK_MAT24", "SK_POH24", "SK_POR24"})
      for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(stem, 0) == 0) std::filesystem::remove(e.path());
    OpenFiles();
    files.headers = Headers();
    files.lines = Lines();
    files.items = Items();
    AddCardWithReceipt();
    StoreSource();
    for (int d : c.headers) AddHeader(Headers(), d);
    for (int d : c.bareLines) AddBareLine(d);
    TTransferSettings s;
    s.NumberAtEnd = c.atEnd;
    TStockMovementHeader h = HeaderOf(Headers(), 120);
    ASSERT_TRUE(CreateTransferDocument(h, files, s));
    EXPECT_EQ(h.DOKLAD.str(), c.expected);
    EXPECT_EQ(HeaderOf(Headers(), 120).DOKLADPREV.str(), c.expected);
  }
}

// A transfer to an item that does not exist: the item is made from the
// source's commercial data with zero state and receives the value,
// so the source card loses exactly what the target gains.
TEST_F(TransferDocumentsTest, TransferToAMissingItemCreatesItAndMovesTheValue) {
  shell::InstallationRecord().InsStanice = 3;
  AddCardWithReceipt();
  StoreSource();
  TStockMovementHeader h = HeaderOf(Headers(), 120);
  ASSERT_TRUE(CreateTransferDocument(h, files));
  EXPECT_TRUE(warnings.empty()) << warnings.front();

  bool found = false;
  const TStockItem source = ItemAt("1", "A1", found);
  const TStockItem target = ItemAt("2", "B7", found);
  ASSERT_TRUE(found);
  EXPECT_NEAR(double(source.AKTUHODNOT), 122.48, 1e-6);
  EXPECT_NEAR(double(target.AKTUHODNOT), 44.52, 1e-6);
  EXPECT_NEAR(double(target.AKTUMNOZS), 4, 1e-9);
  EXPECT_NEAR(double(target.POCMNOZS), 0, 1e-9);
  EXPECT_EQ(target.NAZEVPOL.str(), source.NAZEVPOL.str());
  EXPECT_EQ(int32_t{target.POCETDOKL}, 1);
  EXPECT_EQ(target.STANICE, 3);

  EXPECT_EQ(h.DOKLAD.str(), "   121");
  EXPECT_EQ(h.CISDRPOH.str(), "10");
  EXPECT_EQ(h.CISDRPOHPR.str(), "50");
  EXPECT_EQ(h.DOKLADPREV.str(), "   120");
  EXPECT_EQ(h.TYPPOHYBU, 1);
  EXPECT_EQ(h.STANICE, 3);
  const TStockMovementHeader stored = HeaderOf(Headers(), 121);
  EXPECT_EQ(std::memcmp(&stored, &h, sizeof(h)), 0);
  const TStockMovementHeader src = HeaderOf(Headers(), 120);
  EXPECT_EQ(src.CISDRPOHPR.str(), "10");
  EXPECT_EQ(src.DOKLADPREV.str(), "   121");

  const auto history = History();
  ASSERT_EQ(history.size(), 3u);
  TStockMovementLine received{};
  for (const auto& [n, l] : history)
    if (l.SKLAD.str() == "    2") received = l;
  EXPECT_EQ(received.CISVETY.str(), "   121 1");
  EXPECT_EQ(received.TYPPOHYBU, 1);
  EXPECT_EQ(received.NSKLAD.str(), "    1");
  EXPECT_EQ(int32_t{received.PORADIAKT}, 1);
  EXPECT_NEAR(double(received.HODNOTA), 44.52, 1e-6);
}

TEST_F(TransferDocumentsTest, KindsWithoutACounterpartDoNothing) {
  AddCardWithReceipt();
  for (std::string_view kind : {"10", "60", "99"}) {
    SCOPED_TRACE(kind);
    TStockMovementHeader h{};
    h.DOKLAD = "   120";
    h.CISDRPOH = kind;
    h.POCETPOLOZ = 1;
    const auto before = Records(Headers(), sizeof(h));
    EXPECT_FALSE(CreateTransferDocument(h, files));
    EXPECT_EQ(h.DOKLAD.str(), "   120");
    EXPECT_EQ(Records(Headers(), sizeof(h)), before);
  }
}

// An exported transfer goes into the stack: the missing target is made
// locally with STANICE 99 and zero state, no local quantity changes; the
// receiving station imports it under its own next number.
TEST_F(TransferDocumentsTest, ExportedTransferGoesToTheStackAndIsImportedElsewhere) {
  AddCardWithReceipt();
  StoreSource("55");
  OpenStack();
  TStockMovementHeader h = HeaderOf(Headers(), 120);
  ASSERT_TRUE(CreateTransferDocument(h, files));
  EXPECT_EQ(h.DOKLAD.str(), "     1");
  bool found = false;
  const TStockItem made = ItemAt("2", "B7", found);
  ASSERT_TRUE(found);
  EXPECT_EQ(made.STANICE, 99);
  EXPECT_EQ(double(made.AKTUMNOZS), 0.0);
  EXPECT_EQ(int32_t{made.POCETDOKL}, 0);
  EXPECT_NEAR(double(ItemAt("1", "A1", found).AKTUMNOZS), 11, 1e-9);
  EXPECT_EQ(History().size(), 2u);
  const TStockMovementHeader inStack = HeaderOf(stackHeaders, 1);
  EXPECT_EQ(inStack.CISDRPOH.str(), "15");
  TStockMovementLine stackLine{};
  int32_t n = 0;
  ASSERT_TRUE(recfile::FindKeyExact(stackLines, "     1 1", n, 1));
  ASSERT_TRUE(recfile::ReadRecordAt(stackLines, reinterpret_cast<uint8_t*>(&stackLine), n));
  EXPECT_EQ(int32_t{stackLine.PORADIAKT}, 0);
  EXPECT_EQ(stackLine.SKLAD.str(), "    2");

  // The receiving station: its own items (the source's card as sent) and
  // documents; the sent card serves as the stack's item file.
  TTransferFiles receiving = files;
  receiving.stackItems = Items();
  // Existing item B7 at the receiver keeps its name with the protection on.
  TStockItem renamed = made;
  renamed.NAZEVPOL = "Vlastni nazev";
  NormalizeStockItemRecord(renamed);
  int32_t record = 0;
  TStockItem asRead = made;
  ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(Items(), reinterpret_cast<uint8_t*>(&asRead), record));
  ASSERT_TRUE(recfile::UpdateRecord(Items(), reinterpret_cast<uint8_t*>(&asRead), reinterpret_cast<uint8_t*>(&renamed),
                                    record));
  TTransferSettings keep;
  keep.KeepImportedItemData = true;
  keep.Station = 4;
  ASSERT_TRUE(ImportTransferDocument(inStack, receiving, keep));
  const TStockItem received = ItemAt("2", "B7", found);
  EXPECT_EQ(received.NAZEVPOL.str(), renamed.NAZEVPOL.str());
  EXPECT_NEAR(double(received.AKTUMNOZS), 4, 1e-9);
  EXPECT_NEAR(double(received.AKTUHODNOT), 44.52, 1e-6);
  const TStockMovementHeader imported = HeaderOf(Headers(), 121);
  EXPECT_EQ(imported.TYP_EXTDOK, 5);
  EXPECT_EQ(imported.STANICE, 4);
  EXPECT_EQ(imported.DOKLADPREV.str(), "   120");
}

// A line that cannot be received takes the transfer back whole: the files
// are as they were before the call. Line 1 receives 2 into the new item
// B7, line 2 (a return of 5 at the source) would take B7 below zero.
TEST_F(TransferDocumentsTest, ARefusedLaterLineTakesBackTheWholeTransfer) {
  AddCardWithReceipt();
  AddHeader(Headers(), 120, "50", 2);
  const double quantities[] = {2, -5};
  for (uint8_t i : {1, 2}) {
    TStockMovementLine l = Line(120, 2, quantities[i - 1], 0);
    l.CISVETY = AppendTwoDigitNumber("   120", i);
    l.NSKLAD = "2";
    l.NSKLPOL = "B7";
    NormalizeMovementLine(l);
    double q = 0;
    ASSERT_TRUE(StoreMovementLine(Headers(), Lines(), Items(), l, false, q)) << int(i);
  }
  const auto headersBefore = Records(Headers(), sizeof(TStockMovementHeader));
  const auto linesBefore = Records(Lines(), sizeof(TStockMovementLine));
  const auto itemsBefore = Records(Items(), sizeof(TStockItem));
  TStockMovementHeader h = HeaderOf(Headers(), 120);
  const TStockMovementHeader given = h;
  EXPECT_FALSE(CreateTransferDocument(h, files));
  EXPECT_EQ(std::memcmp(&h, &given, sizeof(h)), 0);
  EXPECT_EQ(Records(Headers(), sizeof(TStockMovementHeader)), headersBefore);
  EXPECT_EQ(Records(Lines(), sizeof(TStockMovementLine)), linesBefore);
  EXPECT_EQ(Records(Items(), sizeof(TStockItem)), itemsBefore);
}

// A stack line left under the counterpart's number: the warning, and the
// transfer is taken back (no header, no item left behind).
TEST_F(TransferDocumentsTest, ACounterpartLineWhoseKeyExistsIsWarnedAndNothingStays) {
  AddCardWithReceipt();
  StoreSource("55");
  OpenStack();
  TStockMovementLine stale = Line(1, 1, 1, 0);
  ASSERT_TRUE(recfile::AddRecordWithKeys(stackLines, reinterpret_cast<uint8_t*>(&stale)));
  const auto itemsBefore = Records(Items(), sizeof(TStockItem));
  const auto headersBefore = Records(Headers(), sizeof(TStockMovementHeader));
  TStockMovementHeader h = HeaderOf(Headers(), 120);
  EXPECT_FALSE(CreateTransferDocument(h, files));
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.front(), "Chyba modifikace !");
  EXPECT_FALSE(recfile::HasRecords(stackHeaders));
  EXPECT_EQ(Records(stackLines, sizeof(TStockMovementLine)).size(), 1u);
  EXPECT_EQ(Records(Items(), sizeof(TStockItem)), itemsBefore);
  EXPECT_EQ(Records(Headers(), sizeof(TStockMovementHeader)), headersBefore);
}

// The counterpart of a trade document's transfer: the counterpart of a
// stored source, and for an exporting kind the stack opened for the call.
TEST_F(TransferDocumentsTest, TheTradeDocumentsTransferCreatesTheCounterpart) {
  EXPECT_TRUE(trade::MovementKindsOpen());
  const trade::TMovementKind kind = trade::GetMovementKind("55");
  EXPECT_TRUE(kind.Found);
  EXPECT_EQ(kind.MirrorKind, "15");
  EXPECT_TRUE(kind.TransferFiles);
  AddCardWithReceipt();
  StoreSource();
  EXPECT_TRUE(CreateTransferCounterpart(HeaderOf(Headers(), 120)));
  EXPECT_EQ(HeaderOf(Headers(), 121).CISDRPOH.str(), "10");

  AddHeader(Headers(), 130, "55");
  TStockMovementLine l = Line(130, 2, 1, 0);
  l.CISDRPOH = "55";
  l.NSKLAD = "3";
  l.NSKLPOL = "C3";
  NormalizeMovementLine(l);
  double q = 0;
  ASSERT_TRUE(StoreMovementLine(Headers(), Lines(), Items(), l, false, q));
  EXPECT_TRUE(CreateTransferCounterpart(HeaderOf(Headers(), 130)));
  OpenStack();
  EXPECT_EQ(HeaderOf(stackHeaders, 1).DOKLADPREV.str(), "   130");
}

}  // namespace
}  // namespace orb::stock::test
