// Movement documents written as the editor writes them, on the stock files
// of a unit: lines stored through the engine, the document saved with its
// number, lines deleted and renumbered, side costs spread over the lines.
// Expected values are the card's from the movement engine's oracle (Python's
// decimal, ROUND_HALF_UP): 10 pieces worth 100.00 and 5 worth 67.00, then an
// issue of 4 at 11.13 leave 11 / 122.48 / 11.13.
#include "stock/core/movement_documents.h"

#include <algorithm>

#include "codelists/core/movement_kinds.h"
#include "records/shell/login_values.h"
#include "stock/core/movement_replay.h"
#include "stock_files_fixture.h"

namespace orb::stock::test {
namespace {

// Works on real stock files in a temporary unit. A test fills the one shared document returned by
// MovementDocument(), saves its lines and the document through the code under test, and reads the
// result back from the files with StoredLine, StoredHeader and Card. The number series lives in
// the series member, reached through the two access hooks, so a number written when a document is
// saved is the one the next NewDocument reads.
class MovementDocumentsTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    ResetMovementDocument();
    shell::LoginValues() = shell::TLoginValues{};
    StockSeriesAccess() = TStockSeriesAccess{};
    // Both series hooks capture this and share the series member. Whatever a save writes here is
    // what the Read hook hands out for the next number.
    StockSeriesAccess().Write.Set([this](std::string_view first, std::string_view second, const TStockDocumentWork*) {
      series = {std::string(first), std::string(second)};
      return true;
    });
    StockSeriesAccess().Read.Set([this](std::string& first, std::string& second) {
      // False stands for a series that has no number yet. The first new document of a test then
      // gets number 1.
      if (series.first.empty()) return false;
      first = series.first;
      second = series.second;
      return true;
    });
    // Both kinds of question are answered yes by default, so a test that is not about a question
    // runs straight through. Tests about a question set their own answer over these.
    QuestionHook.Set([](std::string_view) { return true; });
    WarningQuestionHook.Set([](std::string_view) { return true; });
    AddCard();
  }
  // The series hooks hold a pointer to this fixture, so they are replaced before the object goes
  // away. The login values and the document are global too and would otherwise carry a test's
  // warehouses or lines into the next one.
  void TearDown() override {
    shell::LoginValues() = shell::TLoginValues{};
    StockSeriesAccess() = TStockSeriesAccess{};
    ResetMovementDocument();
    TStockFilesTest::TearDown();
  }
  // A new document of the kind's type (1 receipt, 2 issue, 3 price change).
  static TMovementDocument& NewDocument(uint8_t type, bool invoiceTotal = false) {
    // The reference is to the shared document, which is cleared here. A second call in the same
    // test therefore overwrites what an earlier reference shows: after NewDocument(2), the
    // receipt's d and issue are the same object, and the receipt can be seen only through the
    // stored records.
    TMovementDocument& d = MovementDocument();
    d = TMovementDocument{};
    NewMovementHeader(d, true);
    AssignStockDocumentNumber(d.Header);
    d.Header.CISDRPOH = type == 1 ? "10" : type == 2 ? "50" : "70";
    d.Kind.CisDrPoh = d.Header.CISDRPOH.view();
    d.Kind.TypPohybu = type;
    codelists::SetDefaultFieldAccess(d.Kind, type);
    // With this flag the header total is entered from the invoice, not summed from the lines, and
    // the part the lines do not cover becomes side costs: a total of 1000.00 with one line of
    // 900.00 leaves 100.00.
    codelists::MovementKindFlag(d.Kind, codelists::mkHFaktura) = invoiceTotal ? 1 : 0;
    d.Header.TYPPOHYBU = type;
    NormalizeMovementHeader(d.Header);
    NewMovementLine(d, true);
    return d;
  }
  // Fills the document's current line for item A1 of warehouse 1 and saves it, returning what
  // SaveMovementLine returns. All fields a test varies are set again on each call, so a refused
  // line can simply be stored again.
  static bool StoreLine(TMovementDocument& d, double quantity, double value, bool blocked = false) {
    d.Line.SKLAD = "1";
    d.Line.SKLPOL = "A1";
    d.Line.MNOZS = quantity;
    d.Line.HODNOTA = value;
    // The price follows from value and quantity, 67.00 / 5 = 13.40 for instance. A zero quantity
    // gets price 0 instead of a division by zero.
    d.Line.CENA = quantity != 0 ? value / quantity : 0;
    d.Line.BLOKACEVN = blocked ? 1 : 0;
    NormalizeMovementLine(d.Line);
    return SaveMovementLine(d);
  }
  static TStockMovementLine StoredLine(std::string_view doklad, uint8_t number) {
    TStockMovementLine l{};
    l.CISVETY = AppendTwoDigitNumber(common::RightAlignNumber(doklad, 6), number);
    int32_t n = 0;
    if (!recfile::FindKeyExact(Lines(), l.CISVETY.view(), n, 1)) {
      // A key that is not found is an expected outcome here, so the engine's status is cleared
      // before the test goes on to other file operations.
      recfile::ResetEngineStatus();
      return TStockMovementLine{};
    }
    EXPECT_TRUE(recfile::ReadRecordAt(Lines(), reinterpret_cast<uint8_t*>(&l), n));
    return l;
  }
  // Like StoredLine, gives an empty record when the header does not exist, so an empty DOKLAD
  // means the document was never stored. The status is cleared on both paths.
  static TStockMovementHeader StoredHeader(std::string_view doklad) {
    TStockMovementHeader h{};
    int32_t n = 0;
    if (recfile::FindKeyExact(MovementHeaders().File, common::RightAlignNumber(doklad, 6), n, 1)) {
      EXPECT_TRUE(recfile::ReadRecordAt(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h), n));
    }
    recfile::ResetEngineStatus();
    return h;
  }
  // The last number pair written by a save. An empty first means that no series exists yet.
  std::pair<std::string, std::string> series;
};

TEST_F(MovementDocumentsTest, AReceiptAndAnIssueLeaveTheCardAndTheSeriesWithTheirNumbers) {
  TMovementDocument& d = NewDocument(1);
  EXPECT_EQ(d.Header.DOKLAD.str(), "     1");
  ASSERT_TRUE(StoreLine(d, 10, 100.00));
  ASSERT_TRUE(StoreLine(d, 5, 67.00));
  EXPECT_EQ(d.Header.POCETPOLOZ, 2);
  EXPECT_NEAR(double(d.Header.SUMCENA), 167.00, 1e-9);
  // Storing lines writes the header at once but leaves it unprocessed. SaveMovementDocument is
  // what sets the flag, on the header and on its lines alike.
  EXPECT_EQ(StoredHeader("1").ZPRACOVANO, 0);
  ASSERT_TRUE(SaveMovementDocument(d));
  EXPECT_EQ(StoredHeader("1").ZPRACOVANO, 1);
  EXPECT_EQ(StoredLine("1", 2).ZPRACOVANO, 1);
  // The series keeps the number right-aligned to ten places, while the installation record below
  // keeps it to six, hence the different padding of the same number.
  EXPECT_EQ(series.first, "         1");
  EXPECT_EQ(shell::InstallationRecord().PosledniDoklad_ZA.str(), "     1");

  TMovementDocument& issue = NewDocument(2);
  EXPECT_EQ(issue.Header.DOKLAD.str(), "     2");
  // A repeated issue would propose the item's whole stock; this one takes 4.
  const TStockItem before = Card();
  issue.Line.SKLAD = "1";
  issue.Line.SKLPOL = "A1";
  issue.Line.MNOZS = 4;
  NormalizeMovementLine(issue.Line);
  // Price and value come from the card as it stands before the issue: 167.00 / 15 rounds to 11.13,
  // and 4 x 11.13 = 44.52. The card is then left with 167.00 - 44.52 = 122.48 for 11 pieces, which
  // again rounds to 11.13.
  IssueLineValues(issue.Line, before);
  EXPECT_NEAR(double(issue.Line.CENA), 11.13, 1e-9);
  EXPECT_NEAR(double(issue.Line.HODNOTA), 44.52, 1e-9);
  ASSERT_TRUE(SaveMovementLine(issue));
  ASSERT_TRUE(SaveMovementDocument(issue));
  const TStockItem card = Card();
  EXPECT_NEAR(double(card.AKTUMNOZS), 11, 1e-9);
  EXPECT_NEAR(double(card.AKTUHODNOT), 122.48, 1e-9);
  EXPECT_NEAR(double(card.AKTUCENA), 11.13, 1e-9);
  EXPECT_EQ(series.first, "         2");
  EXPECT_EQ(shell::InstallationRecord().PosledniDoklad_ZA.str(), "     2");
  // The next new document follows the series.
  EXPECT_EQ(NewDocument(1).Header.DOKLAD.str(), "     3");
}

// Issuing everything must take the card's value itself, because quantity times the rounded price
// would leave 0.05 on a card with no pieces. One piece less goes back to the ordinary rule, 14 x
// 11.13 = 155.82.
TEST_F(MovementDocumentsTest, IssueOfTheWholeStockTakesTheExactRemainingValue) {
  TMovementDocument& d = NewDocument(1);
  ASSERT_TRUE(StoreLine(d, 10, 100.00));
  ASSERT_TRUE(StoreLine(d, 5, 67.00));
  const TStockItem card = Card();  // 15 / 167.00 / 11.13
  TStockMovementLine l{};
  l.MNOZS = 15;
  IssueLineValues(l, card);
  EXPECT_NEAR(double(l.HODNOTA), 167.00, 1e-9);  // not 15 x 11.13 = 166.95
  l.MNOZS = 14;
  IssueLineValues(l, card);
  EXPECT_NEAR(double(l.CENA), 11.13, 1e-9);
  EXPECT_NEAR(double(l.HODNOTA), 155.82, 1e-9);
}

// MovementLineRefusal returns the message for a line it refuses and an empty string for one it
// accepts. Each refused row differs from an acceptable line of its kind in one respect, so the
// message can be tied to that rule.
TEST_F(MovementDocumentsTest, LineRulesRefuseWithTheirMessages) {
  codelists::TMovementKindRecord receipt{}, change{}, transfer{};
  receipt.TypPohybu = 1;
  change.TypPohybu = 3;
  transfer.TypPohybu = 2;
  // These two flags and the target kind below make an issue kind a transfer, for which the target
  // warehouse and item are compared with the source.
  codelists::MovementKindFlag(transfer, codelists::mkRNSklad) = 1;
  codelists::MovementKindFlag(transfer, codelists::mkRNSklPol) = 1;
  transfer.CisDrPohPr = "11";
  struct Case {
    const char* what;
    const codelists::TMovementKindRecord* kind;
    double quantity, price, value;
    const char* target;  // target store and item of a transfer
    std::string_view message;
  };
  const Case cases[] = {
      {"receipt", &receipt, 10, 10, 100, nullptr, ""},
      {"zero value", &receipt, 10, 10, 0, nullptr, "Hodnota řádku dokladu nesmí být nulová."_kam},
      {"zero quantity", &receipt, 0, 10, 100, nullptr, "Množství nesmí být nulové."_kam},
      {"negative price", &receipt, 10, -1, 100, nullptr, "Cena za jednotku nesmí být záporná."_kam},
      {"price change with a quantity", &change, 1, 0, 5, nullptr, "Množství musí být nulové."_kam},
      {"price change", &change, 0, 0, 5, nullptr, ""},
      {"transfer to itself", &transfer, 1, 10, 10, "A1",
       "Nelze provést převod mezi stejným skladem a skladovou položkou."_kam},
      {"transfer", &transfer, 1, 10, 10, "B2", ""},
  };
  for (const Case& c : cases) {
    TStockMovementHeader h{};
    h.TYPPOHYBU = c.kind->TypPohybu;
    h.CISDRPOH = "50";
    TStockMovementLine l{};
    l.SKLAD = "1";
    l.SKLPOL = "A1";
    l.MNOZS = c.quantity;
    l.CENA = c.price;
    l.HODNOTA = c.value;
    // The target warehouse equals the source in every row, so the target item alone decides
    // whether a transfer leads back to itself: A1 is refused, B2 passes.
    l.NSKLAD = "1";
    l.NSKLPOL = c.target ? c.target : "0";
    NormalizeMovementLine(l);
    EXPECT_EQ(MovementLineRefusal(l, h, *c.kind), std::string(c.message)) << c.what;
  }
}

// The line number has two digits in the line key, so 99 is the highest a document can hold. The
// card's count staying at 99 shows that the refused line made no movement.
TEST_F(MovementDocumentsTest, TheHundredthLineIsRefused) {
  TMovementDocument& d = NewDocument(1);
  for (int i = 0; i < 99; ++i) ASSERT_TRUE(StoreLine(d, 1, 1.00)) << i;
  EXPECT_EQ(d.Header.POCETPOLOZ, 99);
  warnings.clear();
  EXPECT_FALSE(StoreLine(d, 1, 1.00));
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Maximální počet položek  dokladu je [99]."), std::string::npos);
  EXPECT_EQ(int32_t{Card().POCETDOKL}, 99);
}

// The stock holds 2 and the issue wants 3, so the message names the resulting -1,00.
TEST_F(MovementDocumentsTest, AnIssueAboveTheStockIsRefusedAndNothingIsStored) {
  TMovementDocument& d = NewDocument(1);
  ASSERT_TRUE(StoreLine(d, 2, 20.00));
  ASSERT_TRUE(SaveMovementDocument(d));
  TMovementDocument& issue = NewDocument(2);
  warnings.clear();
  EXPECT_FALSE(StoreLine(issue, 3, 30.00));
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("U skladové položky by vznikl záporný stav : -1,00"), std::string::npos)
      << warnings.back();
  // A header is stored together with its document's first line. Since that line was refused, no
  // header may exist either, or an empty document would remain in the files.
  EXPECT_EQ(StoredHeader(issue.Header.DOKLAD.view()).DOKLAD.str(), "");
  EXPECT_NEAR(double(Card().AKTUMNOZS), 2, 1e-9);
}

TEST_F(MovementDocumentsTest, DeletingLinesRenumbersTheRestAndTheOnlyLineStays) {
  TMovementDocument& d = NewDocument(1);
  ASSERT_TRUE(StoreLine(d, 1, 10.00));
  // DeleteMovementLine takes the line to delete from OldLine, as the editor leaves it there, and
  // not from the current Line.
  d.OldLine = StoredLine("1", 1);
  warnings.clear();
  EXPECT_FALSE(DeleteMovementLine(d));
  EXPECT_NE(warnings.back().find("Poslední řádek dokladu nelze zrušit samostatně."), std::string::npos);
  ASSERT_TRUE(StoreLine(d, 2, 20.00));
  ASSERT_TRUE(StoreLine(d, 3, 30.00));
  d.OldLine = StoredLine("1", 2);
  ASSERT_TRUE(DeleteMovementLine(d));
  EXPECT_EQ(d.Header.POCETPOLOZ, 2);
  EXPECT_EQ(StoredHeader("1").POCETPOLOZ, 2);
  const TStockMovementLine second = StoredLine("1", 2);
  EXPECT_EQ(second.CISVETY.str(), "     1 2");
  EXPECT_NEAR(double(second.MNOZS), 3, 1e-9);
  EXPECT_EQ(StoredLine("1", 3).CISVETY.str(), "");
  EXPECT_NEAR(double(d.Header.SUMCENA), 40.00, 1e-9);
  const TStockItem card = Card();
  EXPECT_NEAR(double(card.AKTUMNOZS), 4, 1e-9);
  EXPECT_NEAR(double(card.AKTUHODNOT), 40.00, 1e-9);
}

TEST_F(MovementDocumentsTest, ARecountWithoutStoredLinesLeavesTheTotalsAsEntered) {
  // A receipt whose total comes from the invoice, entered before any line:
  // no side costs appear, nothing remains to settle.
  TMovementDocument& d = NewDocument(1, true);
  d.Header.SUMCENA = 1000.00;
  // No line is stored yet, so the recount must not take the whole 1000.00 for side costs.
  RecountDocumentTotals(d);
  EXPECT_NEAR(double(d.Header.SUMCENA), 1000.00, 1e-9);
  EXPECT_NEAR(double(d.Header.SUMVEDLNAK), 0, 1e-9);
  EXPECT_NEAR(d.Work.Remaining, 0, 1e-9);
  // With its first line the lines settle the header.
  ASSERT_TRUE(StoreLine(d, 10, 900.00));
  EXPECT_NEAR(double(d.Header.SUMVEDLNAK), 100.00, 1e-9);
  EXPECT_NEAR(d.Work.Remaining, 100.00, 1e-9);
}

TEST_F(MovementDocumentsTest, AReceiptThatMovesTheSalePriceTakesThePriceLevelsAlong) {
  // 10 at 10.00 sold with a mark-up of 20 %: 12.00, level 1 at 24.00.
  shell::InstallationRecord().AutUpravCeny = 1;
  ChangeCard("A1", [](TStockItem& c) {
    c.AKTUMNOZS = 10;
    c.AKTUHODNOT = 100;
    c.AKTUCENA = c.JEDNCENA = 10;
    c.ODBYTOVAPR = 20;
    c.UPRJEDCENA = 12;
    c.CENA[0] = 24;
  });
  // 10 more at 20.00: the stock price 15.00, the sale price 18.00, the
  // level by the same ratio 1.5.
  TMovementDocument& d = NewDocument(1);
  // The stock price becomes (100 + 200) / 20 = 15.00, and the mark-up of 20 % gives 18.00. The
  // sale price grew by 18 / 12 = 1.5, so the level goes from 24.00 to 36.00.
  ASSERT_TRUE(StoreLine(d, 10, 200.00));
  const TStockItem after = Card();
  EXPECT_NEAR(double(after.UPRJEDCENA), 18.00, 1e-9);
  EXPECT_NEAR(double(after.CENA[0]), 36.00, 1e-9);
}

TEST_F(MovementDocumentsTest, SideCostsAreSpreadOverTheUnblockedLines) {
  struct Case {
    const char* what;
    bool blocked[3];
    double costs[3];
    double cardValue;
  };
  const Case cases[] = {
      {"three unblocked", {false, false, false}, {33.33, 33.33, 33.34}, 103.00},
      {"the first blocked", {true, false, false}, {0, 50.00, 50.00}, 103.00},
  };
  for (const Case& c : cases) {
    // Each case starts on empty files so that its document is number 1 again and the card holds
    // nothing but its own three lines. The files are closed before their folder is removed and
    // opened again only once it exists.
    CloseFiles();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    OpenFiles();
    AddCard();
    TMovementDocument& d = NewDocument(1, true);
    d.Header.SUMCENA = 103.00;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(StoreLine(d, 1, 1.00, c.blocked[i])) << c.what;
    EXPECT_NEAR(double(d.Header.SUMVEDLNAK), 100.00, 1e-9) << c.what;
    ASSERT_TRUE(DistributeSideCosts(d)) << c.what;
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(double(StoredLine("1", uint8_t(i + 1)).VEDLNAKL), c.costs[i], 1e-9) << c.what << " " << i;
    // The spread costs raise the value of the stock as well as the lines: 3.00 of goods and 100.00
    // of costs make 103.00 on the card, still for 3 pieces.
    EXPECT_NEAR(double(Card().AKTUHODNOT), c.costs[0] + c.costs[1] + c.costs[2] + 3.00, 1e-9) << c.what;
    RecountDocumentTotals(d);
    // Comes to 0 in both cases: 103.00 - 3.00 - 100.00. After the distribution nothing of the
    // invoice may remain to settle.
    EXPECT_NEAR(d.Work.Remaining, c.cardValue - 3.00 - (c.costs[0] + c.costs[1] + c.costs[2]), 1e-9) << c.what;
    // Spreading the costs rewrites lines but does not finish the document, which stays unprocessed
    // until SaveMovementDocument.
    EXPECT_EQ(StoredHeader("1").ZPRACOVANO, 0) << c.what;
  }
  // Every line blocked: only the report.
  TMovementDocument& d = MovementDocument();
  // This still works on the document of the last case, whose files are open. Its lines are blocked
  // one by one through the callback.
  ForEachDocumentLine(
      d, nullptr, [](TStockMovementLine& l) { l.BLOKACEVN = 1; }, nullptr, true);
  warnings.clear();
  EXPECT_FALSE(DistributeSideCosts(d));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Všechny řádky dokladu mají rozpouštění vedlejších nákladů blokováno."),
            std::string::npos);
}

TEST_F(MovementDocumentsTest, TheFirstLineOfANumberWhoseLinesExistMovesToTheNextFreeNumber) {
  TMovementDocument& d = NewDocument(1);
  ASSERT_TRUE(StoreLine(d, 1, 10.00));
  // A second document entered with the same number (another station took
  // the number meanwhile): its first line moves it on.
  TMovementDocument other = MovementDocument();
  other.Header = TStockMovementHeader{};
  NewMovementHeader(other, true);
  // The copy, unlike the reference d, has a header and line of its own. Its number is set by hand
  // to one already in use, which is the state of a station that chose its number before the other
  // stored a line.
  other.Header.DOKLAD = "1";
  other.Header.CISDRPOH = "10";
  other.Header.TYPPOHYBU = 1;
  NormalizeMovementHeader(other.Header);
  other.Line = TStockMovementLine{};
  NewMovementLine(other, true);
  other.Line.SKLAD = "1";
  other.Line.SKLPOL = "A1";
  other.Line.MNOZS = 2;
  other.Line.CENA = 10.0;
  other.Line.HODNOTA = 20.00;
  NormalizeMovementLine(other.Line);
  ASSERT_TRUE(SaveMovementLine(other));
  // SaveMovementLine changes the number in the caller's header too, so later lines of this
  // document go to number 2. Document 1 keeps its single line.
  EXPECT_EQ(other.Header.DOKLAD.str(), "     2");
  EXPECT_EQ(StoredLine("2", 1).CISVETY.str(), "     2 1");
  EXPECT_EQ(StoredHeader("1").POCETPOLOZ, 1);
}

TEST_F(MovementDocumentsTest, AClosedDocumentStoresNothing) {
  TMovementDocument& d = NewDocument(1);
  ASSERT_TRUE(StoreLine(d, 1, 10.00));
  // A filled DATUZA marks the document as closed. It is set in the working header alone, so the
  // stored header still looks open and the refusal comes from the header passed in.
  d.Header.DATUZA = 160000;
  EXPECT_FALSE(StoreLine(d, 1, 10.00));
  warnings.clear();
  EXPECT_FALSE(SaveMovementDocument(d));
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("byl zahrnut do uzávěrky."), std::string::npos);
  EXPECT_EQ(int32_t{Card().POCETDOKL}, 1);
}

TEST_F(MovementDocumentsTest, ALineOfAWarehouseTheUserMayNotUseIsNotStored) {
  // The list accepts ranges, and 2..5 leaves out warehouse 1, which StoreLine uses.
  shell::LoginValues().AllowedWarehouses = "2..5";
  TMovementDocument& d = NewDocument(1);
  warnings.clear();
  EXPECT_FALSE(StoreLine(d, 1, 10.00));
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Přístup ke skladu [1] je zakázán."), std::string::npos) << warnings.back();
  EXPECT_EQ(int32_t{Card().POCETDOKL}, 0);
  EXPECT_EQ(StoredHeader("1").DOKLAD.str(), "");
  // The same document stores its line once the list allows the warehouse, so the right is checked
  // at each save and not when the document is begun.
  shell::LoginValues().AllowedWarehouses = "1";
  EXPECT_TRUE(StoreLine(d, 1, 10.00));
}

TEST_F(MovementDocumentsTest, ANewDocumentAsksAboutACurrentPeriodAwayFromTheDocuments) {
  // The stored documents reach 03-24.
  TMovementDocument& d = NewDocument(1);
  ASSERT_TRUE(StoreLine(d, 1, 10.00));
  struct Case {
    const char* current;
    bool asked;
  };
  // The documents' own month and the one right after it raise no question. A month before them, or
  // two months after, does.
  const Case cases[] = {{"03-24", false}, {"04-24", false}, {"02-24", true}, {"05-24", true}};
  for (const Case& c : cases) {
    std::vector<std::string> questions;
    QuestionHook.Set([&questions](std::string_view t) {
      questions.push_back(PlainMessageText(t));
      // Answering no leaves the current period alone, so each case is judged by the period it sets
      // itself.
      return false;
    });
    shell::Naming().UcetniObdobi = c.current;
    // The result tells whether the question was asked, not how it was answered: it is true here
    // although the answer is no.
    EXPECT_EQ(CheckSuspiciousPeriod(), c.asked) << c.current;
    ASSERT_EQ(questions.size(), c.asked ? 1u : 0u) << c.current;
    if (c.asked) {
      EXPECT_NE(questions[0].find("Nejvyšší období z dokladů : [03-2024]."), std::string::npos) << questions[0];
    }
  }
  // "Ano" makes the documents' period the current one.
  QuestionHook.Set([](std::string_view) { return true; });
  shell::Naming().UcetniObdobi = "06-24";
  EXPECT_TRUE(CheckSuspiciousPeriod());
  EXPECT_EQ(shell::Naming().UcetniObdobi, "03-24");
}

TEST_F(MovementDocumentsTest, ADocumentOfAnotherStationIsChangedOnlyWhenTheUserSaysSo) {
  // The refusal runs first and must leave nothing behind, so after both rounds the card counts one
  // movement.
  for (const bool answer : {false, true}) {
    std::vector<std::string> questions;
    WarningQuestionHook.Set([&questions, answer](std::string_view t) {
      questions.push_back(PlainMessageText(t));
      return answer;
    });
    TMovementDocument& d = NewDocument(1);
    // Station 3 differs from the station of the cleared login values, which makes the document a
    // foreign one.
    d.Header.STANICE = 3;
    EXPECT_EQ(StoreLine(d, 1, 10.00), answer);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("patří stanici číslo [3]."), std::string::npos) << questions[0];
  }
  EXPECT_EQ(int32_t{Card().POCETDOKL}, 1);
}

TEST_F(MovementDocumentsTest, AnEditedLineMovedToAnotherItemTakesItsMovementAlong) {
  TStockItem second{};
  second.SKLAD = "1";
  second.SKLPOL = "B2";
  NormalizeStockItemRecord(second);
  ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&second)));
  TMovementDocument& d = NewDocument(1);
  ASSERT_TRUE(StoreLine(d, 10, 100.00));
  d.OldLine = StoredLine("1", 1);
  d.Line = d.OldLine;
  d.Line.SKLPOL = "B2";
  NormalizeMovementLine(d.Line);
  // With EditingLine set, SaveMovementLine replaces OldLine by Line instead of appending: it takes
  // the movement off A1 and adds it to B2 under the same line key. OldLine must therefore hold the
  // line as stored.
  d.Work.EditingLine = true;
  ASSERT_TRUE(SaveMovementLine(d));
  EXPECT_NEAR(double(Card().AKTUMNOZS), 0, 1e-9);
  EXPECT_EQ(int32_t{Card().POCETDOKL}, 0);
  const TStockMovementLine moved = StoredLine("1", 1);
  EXPECT_EQ(common::TrimText(moved.SKLPOL.view()).substr(0, 2), "B2");
  // The update order counts movements per item, so the moved line is the first on B2.
  EXPECT_EQ(int32_t{moved.PORADIAKT}, 1);
  // An issue of the card's stock blocks taking the receipt away again.
  TMovementDocument& issue = NewDocument(2);
  issue.Line.SKLPOL = "B2";
  issue.Line.SKLAD = "1";
  issue.Line.MNOZS = 10;
  issue.Line.CENA = 10.0;
  issue.Line.HODNOTA = 100.00;
  NormalizeMovementLine(issue.Line);
  ASSERT_TRUE(SaveMovementLine(issue));
  TMovementDocument& back = MovementDocument();
  // The shared document holds the issue by now, so the receipt is loaded into it again from the
  // files, header and line, as when a stored document is opened for editing.
  back.Header = StoredHeader("1");
  back.OldHeader = back.Header;
  back.OldLine = StoredLine("1", 1);
  back.Line = back.OldLine;
  back.Line.SKLPOL = "A1";
  NormalizeMovementLine(back.Line);
  back.Work.EditingLine = true;
  // The issue has used up all 10 pieces of B2. Without the receipt B2 would stand at -10, so the
  // move is refused and the line stays where it was.
  EXPECT_FALSE(SaveMovementLine(back));
  EXPECT_EQ(common::TrimText(StoredLine("1", 1).SKLPOL.view()).substr(0, 2), "B2");
}

TEST_F(MovementDocumentsTest, AnEditedLineWhoseNewItemRefusesItGoesBackToItsOldItem) {
  // Item B2 whose history already holds a stray line of update order 1 (a
  // line its card never received): the moved line's add collides with it.
  TStockItem second{};
  second.SKLAD = "1";
  second.SKLPOL = "B2";
  NormalizeStockItemRecord(second);
  ASSERT_TRUE(recfile::AddRecordWithKeys(Items(), reinterpret_cast<uint8_t*>(&second)));
  TStockMovementLine stray = Line(90, 1, 1, 1.00);
  stray.SKLPOL = "B2";
  stray.PORADIAKT = 1;
  NormalizeMovementLine(stray);
  // Adding the record directly bypasses the card, so B2 still counts no movements and would give
  // its next line order 1, the order this record already holds.
  ASSERT_TRUE(recfile::AddRecordWithKeys(Lines(), reinterpret_cast<uint8_t*>(&stray)));
  TMovementDocument& d = NewDocument(1);
  ASSERT_TRUE(StoreLine(d, 10, 100.00));
  const std::string doc = d.Header.DOKLAD.str();  // after the stray's document 90
  d.OldLine = StoredLine(doc, 1);
  d.Line = d.OldLine;
  d.Line.SKLPOL = "B2";
  NormalizeMovementLine(d.Line);
  d.Work.EditingLine = true;
  warnings.clear();
  // By the time the add to B2 fails, the movement has already been taken off A1. The save must
  // then put it back there, or the 10 pieces would be on neither card.
  EXPECT_FALSE(SaveMovementLine(d));
  // The add was refused by the record layer (its report), not by the stock.
  for (const std::string& w : warnings) EXPECT_EQ(w.find("záporný stav"), std::string::npos) << w;
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Klíč už v souboru existuje"), std::string::npos) << warnings[0];
  // The log must also be free of a report that the old movement could not be returned.
  EXPECT_TRUE(std::none_of(log.begin(), log.end(),
                           [](const std::string& l) { return l.find("nelze vrátit") != std::string::npos; }));
  // The old movement is back on its card; the other card is as it was.
  const TStockItem card = Card();
  EXPECT_NEAR(double(card.AKTUMNOZS), 10, 1e-9);
  EXPECT_NEAR(double(card.AKTUHODNOT), 100.00, 1e-9);
  EXPECT_EQ(int32_t{card.POCETDOKL}, 1);
  const TStockMovementLine back = StoredLine(doc, 1);
  EXPECT_EQ(common::TrimText(back.SKLPOL.view()).substr(0, 2), "A1");
  // The returned movement gets order 1 again, matching the card's count of one, so the history and
  // the card still agree.
  EXPECT_EQ(int32_t{back.PORADIAKT}, 1);
  const TStockItem b = Card("B2");
  EXPECT_NEAR(double(b.AKTUMNOZS), 0, 1e-9);
  EXPECT_EQ(int32_t{b.POCETDOKL}, 0);
}

}  // namespace
}  // namespace orb::stock::test
