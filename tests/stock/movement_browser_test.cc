// The movement documents list on the stock files of a unit: the row marks,
// the sort order that falls back when its index is empty, and the
// correction of a document's number that takes its lines along.
#include "stock/screens/movement_browser.h"

#include "stock/core/movement_documents.h"
#include "stock/core/stock_files_fixture.h"

namespace orb::stock::test {
namespace {

class MovementBrowserTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    ResetMovementDocument();
    QuestionHook.Set([](std::string_view) { return true; });
    WarningQuestionHook.Set([](std::string_view) { return true; });
    AddCard();
  }
  // A document of the type with one line per quantity, stored as the
  // editor stores it.
  static TStockMovementHeader StoreDocument(uint8_t type, std::initializer_list<double> quantities) {
    TMovementDocument& d = MovementDocument();
    d = TMovementDocument{};
    NewMovementHeader(d, true);
    d.Header.CISDRPOH = type == 1 ? "10" : "50";
    d.Header.TYPPOHYBU = type;
    d.Kind.TypPohybu = type;
    NormalizeMovementHeader(d.Header);
    for (double q : quantities) {
      NewMovementLine(d, true);
      d.Line.SKLAD = "1";
      d.Line.SKLPOL = "A1";
      d.Line.MNOZS = q;
      d.Line.CENA = 10.0;
      d.Line.HODNOTA = q * 10.0;
      NormalizeMovementLine(d.Line);
      EXPECT_TRUE(SaveMovementLine(d));
    }
    return d.Header;
  }
  static bool LineExists(std::string_view doklad, uint8_t n) {
    int32_t record = 0;
    const bool found =
        recfile::FindKeyExact(Lines(), AppendTwoDigitNumber(common::RightAlignNumber(doklad, 6), n), record, 1);
    recfile::ResetEngineStatus();
    return found;
  }
};

TEST_F(MovementBrowserTest, RowsMarkUnprocessedDocumentsAndThoseOfAnotherStation) {
  struct Case {
    const char* what;
    uint8_t processed, station;
    char mark;
  };
  const Case cases[] = {{"processed", 1, 0, ' '}, {"in work", 0, 0, '!'}, {"another station", 1, 3, '\xFF'}};
  for (const Case& c : cases) {
    TStockMovementHeader h{};
    h.DOKLAD = "12";
    h.CISDRPOH = "10";
    h.OBDOBI = "03-24";
    h.ZPRACOVANO = c.processed;
    h.STANICE = c.station;
    h.SUMCENA = 167.00;
    NormalizeMovementHeader(h);
    for (int key : {1, 5, 6}) {
      const std::string row = MovementDocumentRow(h, key, 0);
      ASSERT_FALSE(row.empty());
      EXPECT_EQ(row[0], c.mark) << c.what << " key " << key;
      EXPECT_NE(row.find("167.00"), std::string::npos) << row;
    }
  }
  TStockMovementHeader h{};
  h.DOKLAD = "12";
  h.CISDRPOH = "10";
  h.OBDOBI = "03-24";
  NormalizeMovementHeader(h);
  EXPECT_EQ(MovementDocumentRow(h, 1, 0).substr(1, 10), "    12 10 ");
  EXPECT_EQ(MovementDocumentRow(h, 5, 0).substr(1, 17), "[03-24]     12 10");
  EXPECT_EQ(MovementDocumentRow(h, 6, 0).substr(1, 10), "10     12 ");
}

TEST_F(MovementBrowserTest, TheReceiptsOrderWithoutReceiptsFallsBackToTheDocumentNumber) {
  // A card with its opening stock and one issue document: no receipts.
  TStockItem card = Card();
  const TStockItem before = card;
  int32_t n = 0;
  ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(Items(), reinterpret_cast<uint8_t*>(&card), n));
  card.AKTUMNOZS = 10.0;
  card.AKTUHODNOT = 100.00;
  card.AKTUCENA = 10.0;
  ASSERT_TRUE(recfile::UpdateRecord(Items(), reinterpret_cast<const uint8_t*>(&before),
                                    reinterpret_cast<const uint8_t*>(&card), n));
  StoreDocument(2, {1});
  recfile::TRecordFile* headers = MovementHeaders().File;
  // Issues exist: the issues' order stays.
  headers->CurrentKey = 3;
  CheckMovementDocumentsKey(headers, MovementDocument().Header);
  EXPECT_EQ(headers->CurrentKey, 3);
  EXPECT_TRUE(warnings.empty());
  // "2. Doklad {pouze příjem}": no receipt, the order falls back with the report.
  headers->CurrentKey = 2;
  CheckMovementDocumentsKey(headers, MovementDocument().Header);
  EXPECT_EQ(headers->CurrentKey, 1);
  EXPECT_EQ(headers->CurrentKeyText, MovementDocument().Header.DOKLAD.str());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("V souboru nejsou žádné doklady podle vybraného klíče."), std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[0].find("Bude nastaveno třídění podle čísla dokladu."), std::string::npos);
}

TEST_F(MovementBrowserTest, ARenumberedDocumentKeepsItsLines) {
  const TStockMovementHeader stored = StoreDocument(1, {5, 3});
  ASSERT_EQ(stored.POCETPOLOZ, 2);
  TStockMovementHeader corrected = stored;
  corrected.DOKLAD = "7";
  corrected.FAKTURA = "2024001";
  corrected.DATPOHYB = stored.DATPOHYB + 1;
  ASSERT_TRUE(CorrectDocumentHeader(stored, corrected));
  EXPECT_FALSE(LineExists("1", 1));
  ASSERT_TRUE(LineExists("7", 1));
  ASSERT_TRUE(LineExists("7", 2));
  TStockMovementLine l{};
  int32_t n = 0;
  ASSERT_TRUE(recfile::FindKeyExact(Lines(), AppendTwoDigitNumber("     7", 2), n, 1));
  ASSERT_TRUE(recfile::ReadRecordAt(Lines(), reinterpret_cast<uint8_t*>(&l), n));
  EXPECT_EQ(int32_t{l.DATPOHYB}, int32_t{corrected.DATPOHYB});
  EXPECT_EQ(l.DOKLAD.str(), "     7");
  // The movements stay applied: the card is as before.
  EXPECT_NEAR(double(Card().AKTUMNOZS), 8, 1e-9);
  EXPECT_EQ(int32_t{Card().POCETDOKL}, 2);
  // The header is found under the new number with the invoice.
  TStockMovementHeader h{};
  ASSERT_TRUE(recfile::FindKeyExact(MovementHeaders().File, "     7", n, 1));
  ASSERT_TRUE(recfile::ReadRecordAt(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h), n));
  EXPECT_EQ(h.FAKTURA.str(), "   2024001");
}

}  // namespace
}  // namespace orb::stock::test
