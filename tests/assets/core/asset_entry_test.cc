// The computations of the card browser and the movement entry: list lines
// with the retired mark, the marked cards' summary, the deletion test, the
// zeroing of a month, the division of a split card, the reactions of a
// receipt to its prices, and the save checks of a document as a table.
#include "assets/core/asset_entry.h"

#include <cstring>
#include <functional>

#include "asset_movement_helpers.h"
#include "assets/core/annual_depreciation.h"
#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_state.h"
#include "assets_core_fixture.h"
#include "common/number_text.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/paths.h"

namespace orb::assets::test {
namespace {

// Each test starts with the record engine running and the asset state and the movement list open.
// Period and unit settings are read in the order in which a command reads them.
class AssetEntryTest : public AssetsCoreTest {
 protected:
  void SetUp() override {
    AssetsCoreTest::SetUp();
    StartRecordEngine();
    // The asset state is shared by the whole module and outlives a fixture, so it is reset here
    // and again in TearDown.
    ResetAssetState();
    ReadAssetPeriodSettings();
    ReadAssetConfiguration();
    ASSERT_TRUE(OpenAssetState(0, true, 0));
    OpenAssetMovements();
    AssetMovements().Quiet = true;
  }
  // Undoes SetUp backwards: both files are closed while the engine still runs, and the base
  // fixture goes last.
  void TearDown() override {
    CloseAssetMovements();
    CloseAssetState();
    ResetAssetState();
    recfile::EngineDone();
    AssetsCoreTest::TearDown();
  }
  // Builds a card whose four prices, accounting and tax, purchase and total, are equal, so a test
  // sees at once which of them a computation changed. Its SKP 310000 and group 2 match the
  // classification record that the save checks add.
  static TAssetCard Card(std::string_view inventory, double price) {
    TAssetCard c{};
    ClearAssetCard(c, true);
    c.MAINVCIS = inventory;
    c.MANAZEV = "Soustruh";
    c.MASKP = "310000";
    c.MAOS = "2";
    c.MAUPORICEN = price;
    c.MADPORICEN = price;
    c.MACELKUCEN = price;
    c.MACELKDCEN = price;
    NormalizeAssetCard(c);
    return c;
  }
};

TEST_F(AssetEntryTest, ListLinesMarkTheCardsRetiredInAnEarlierPeriod) {
  TAssetCard c = Card("100", 1000.0);
  // The mark "!" needs both the retired flag and an end period before the current one. The two
  // variants below take away one condition at a time: first an open end with the flag set, then an
  // early end without the flag.
  c.MAZRUSEN = 1;
  c.MAOBDOBIDO = 202402;  // retired before the current period 03-24
  const std::string line = AssetStateLine(c, 1);
  // The line is checked by columns: 12 characters with the mark and the number, 27 with the name,
  // 12 with the formatted SKP and the group.
  EXPECT_EQ(line.substr(0, 12), "!       100 ");
  EXPECT_EQ(line.substr(12, 27), " Soustruh                  ");
  EXPECT_EQ(line.substr(39, 12), " 31-00-00 2 ");
  c.MAOBDOBIDO = kOpenEndPeriod;
  EXPECT_EQ(AssetStateLine(c, 1)[0], ' ');
  c.MAZRUSEN = 0;
  c.MAOBDOBIDO = 202401;
  EXPECT_EQ(AssetStateLine(c, 1)[0], ' ');
  const std::string header =
      std::string("  INV.ČÍSLO  NÁZEV POLOŽKY              S K P -  OS    POŘÍZENÍ  CELK.ÚČ.CENA"_kam);
  EXPECT_EQ(AssetStateHeader(1).substr(0, header.size()), header);
}

TEST_F(AssetEntryTest, TheMarkedCardsSummary) {
  EXPECT_EQ(PlainMessageText(AssetSelectionText(2, 1000.0 + 2500.0)),
            " Výběr     2 za " + std::string(7, ' ') + "3,500.00 Kč ");
}

TEST_F(AssetEntryTest, TheDeletionTestRefusesACardWithHistory) {
  OpenAnnualDepreciation();
  // This card has no documents, no depreciation and no archive record. The cases below each add
  // one kind of history to it, so each refusal has a single cause.
  TAssetCard free = Card("100", 1000.0);
  EXPECT_EQ(AssetCardDeletionRefusal(free), "");

  TAssetCard moved = free;
  moved.MAPOCETDOK = 2;
  EXPECT_EQ(PlainMessageText(AssetCardDeletionRefusal(moved)),
            "Kartu majetku [100] nelze zrušit, protože je na ní evidován pohyb : [2] dokladů.");

  TAssetCard depreciated = free;
  // Any month will do; here the second month alone carries 50, and the message shows that sum.
  depreciated.MAUOOPR[1] = 50.0;
  EXPECT_EQ(PlainMessageText(AssetCardDeletionRefusal(depreciated)),
            "Kartu majetku [100] nelze zrušit, protože hodnota odpisů [      50.00] je nenulová.");

  TAnnualDepreciation a{};
  // The record goes straight into the file, so the number must already have the stored form,
  // aligned to the right in eight places, for the deletion test to find it.
  a.INVCIS = common::RightAlignNumber("100", 8);
  a.ROKODP = 2023;
  a.ROKYUO = 1;
  ASSERT_TRUE(recfile::AddRecordWithKeys(AnnualDepreciationFile(), reinterpret_cast<const uint8_t*>(&a)));
  EXPECT_EQ(PlainMessageText(AssetCardDeletionRefusal(free)),
            "Kartu majetku [100] nelze zrušit, protože má záznam v archivu odpisů.");
  // The archive record of card 100 must not block card 99, which would happen if the search
  // accepted the nearest key instead of the same number.
  TAssetCard other = Card("99", 1000.0);
  EXPECT_EQ(AssetCardDeletionRefusal(other), "");
  CloseAnnualDepreciation();
}

TEST_F(AssetEntryTest, ZeroingTakesOnlyTheMonthOfCardsNotRetired) {
  TAssetCard c = Card("100", 1000.0);
  for (int m = 0; m < 3; ++m) c.MAUOOPR[m] = c.MADOOPR[m] = 10.0;
  // Months count from 1 and the arrays from 0: month 3 clears element 2 on the accounting and the
  // tax side and leaves element 1 alone.
  EXPECT_TRUE(ZeroMonthDepreciation(c, 3));
  EXPECT_EQ(double(c.MAUOOPR[2]), 0.0);
  EXPECT_EQ(double(c.MADOOPR[2]), 0.0);
  EXPECT_EQ(double(c.MAUOOPR[1]), 10.0);
  EXPECT_EQ(double(c.MADOOPR[1]), 10.0);
  // A retired card is refused with false, and its amounts stay as they were.
  c.MAZRUSEN = 1;
  EXPECT_FALSE(ZeroMonthDepreciation(c, 2));
  EXPECT_EQ(double(c.MAUOOPR[1]), 10.0);
}

// The state file of the period (current period 03-24) appears after the
// movement list once a document of this period or an earlier one exists, and
// a file already there is left as it is.
TEST_F(AssetEntryTest, ThePeriodsStateFileIsCreatedOnceADocumentOfThePeriodOrEarlierExists) {
  const std::string name = AssetPeriodSnapshotName();
  // Answers -1 when there is no state file and otherwise its number of records, so an empty file
  // that was just created (0) differs from a missing one. The file is closed again on each call,
  // leaving it free for the function under test.
  auto stateRecords = [&name]() -> int {
    if (!shell::FileExists(name + ".DAT")) return -1;
    recfile::PRecordFile f = nullptr;
    SetUpAssetCardFile(f, name);
    EXPECT_TRUE(recfile::OpenRecordFile(f));
    EXPECT_EQ(f->RecordLength, sizeof(TAssetCard));
    const int n = int(recfile::UsedRecordCount(f));
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
    return n;
  };
  // Fills in the number and the period and leaves the rest cleared, as the period decides here
  // whether a state file is due.
  auto addDocument = [](std::string_view number, std::string_view period) {
    TAssetMovement m{};
    ClearAssetMovement(m);
    m.Number = number;
    m.Period = period;
    ASSERT_TRUE(recfile::AddRecordWithKeys(AssetMovements().File, reinterpret_cast<const uint8_t*>(&m)));
  };
  CreatePeriodStateFileIfMissing();
  EXPECT_EQ(stateRecords(), -1) << "no document";
  // A month after the current period 03-24: such a document alone does not call for the file.
  addDocument("     1", "04-24");
  CreatePeriodStateFileIfMissing();
  EXPECT_EQ(stateRecords(), -1) << "a document of a later period only";
  addDocument("     2", "01-24");
  CreatePeriodStateFileIfMissing();
  EXPECT_EQ(stateRecords(), 0) << "a document of an earlier period";
  // A card in it stays there.
  recfile::PRecordFile f = nullptr;
  // The card is written through a file variable of its own, which is closed before the next call
  // so that the record is in the file by then.
  SetUpAssetCardFile(f, name);
  ASSERT_TRUE(recfile::OpenRecordFile(f));
  const TAssetCard c = Card("100", 1000.0);
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<const uint8_t*>(&c)));
  recfile::CloseRecordFile(f);
  recfile::DisposeRecordFile(f);
  CreatePeriodStateFileIfMissing();
  // One record shows that the existing file was kept; creating it anew would have left 0.
  EXPECT_EQ(stateRecords(), 1);
}

TEST_F(AssetEntryTest, ASplitDividesByRatiosAndThePricesAddUp) {
  TAssetCard source = Card("100", 1000.0);
  // The opening depreciation of 100 and the 10 of the first month are divided along with the price
  // of 1000.
  source.MAUOKPR = 100.0;
  source.MAUOOPR[0] = 10.0;
  TAssetMovement m{};
  TSplitValues v;
  StartSplitValues(v, source, m, 3);
  // Ratios are given for cards 1 and 2 only. Card 3 takes the rest: 1000 - 330 - 330 = 340, which
  // is 34 %.
  v.ratio[1] = 33;
  v.ratio[2] = 33;
  // The order matters: the ratios first give the rounded prices, the prices then give back the
  // ratios including that of the last card, and the shares of the depreciation are computed from
  // the finished values.
  SplitPricesFromRatios(v);
  SplitRatiosFromPrices(v);
  SplitShares(v);
  EXPECT_DOUBLE_EQ(v.price[1], 330.00);
  EXPECT_DOUBLE_EQ(v.price[2], 330.00);
  EXPECT_DOUBLE_EQ(v.price[3], 340.00);
  EXPECT_NEAR(v.ratio[3], 34.0, 1e-9);
  // Element 0 stands for the whole and the cards count from 1, so the ratios of the three cards
  // come to 100 here.
  EXPECT_NEAR(v.ratio[0], 100.0, 1e-9);
  EXPECT_DOUBLE_EQ(v.startAccounting[1], 33.00);
  EXPECT_DOUBLE_EQ(v.startAccounting[3], 34.00);
  // 10 x 33 % = 3.30, rounded up to whole crowns.
  EXPECT_DOUBLE_EQ(v.yearAccounting[1], 4.00);
  // The last card gets what is left and is not rounded itself: 10 - 4 - 4 = 2, where 34 % rounded
  // up would give 4 and a sum of 12.
  EXPECT_DOUBLE_EQ(v.yearAccounting[3], 2.00);
  // The residual value is the card's price less its shares of the opening and this year's
  // depreciation: 330 - 33 - 4 = 293.
  EXPECT_DOUBLE_EQ(v.residualAccounting[1], 330.00 - 33.00 - 4.00);

  // A typed price: the ratio exactly, then the rounded prices.
  v.price[1] = 123.45;
  // The typed price leads, so the ratios are computed before the prices. 123.45 of 1000 is 12.345
  // %, kept unrounded; a rounded ratio would not give the typed price back. Card 3 then takes 1000
  // - 123.45 - 330 = 546.55.
  SplitRatiosFromPrices(v);
  SplitPricesFromRatios(v);
  EXPECT_DOUBLE_EQ(v.ratio[1], 12.345);
  EXPECT_DOUBLE_EQ(v.price[1], 123.45);
  EXPECT_NEAR(v.price[1] + v.price[2] + v.price[3], 1000.0, 1e-9);
  StoreSplitPrices(v, m);
  // The document counts its split cards from 0, so card 3 of the values is element 2 here.
  EXPECT_NEAR(double(m.SplitPrice[2]), 1000.0 - 123.45 - 330.0, 1e-6);

  // Nothing is computed while the source card has no price.
  TSplitValues zero;
  // The document still holds the prices stored above, and the values start from them. As the
  // source price is zero, the ratio of 50 changes nothing and card 3 keeps its 546.55.
  StartSplitValues(zero, Card("101", 0.0), m, 3);
  zero.ratio[1] = 50;
  SplitPricesFromRatios(zero);
  EXPECT_EQ(zero.price[3], double(m.SplitPrice[2]));
}

TEST_F(AssetEntryTest, TheSplitDialogsChecks) {
  struct Case {
    const char* what;
    std::function<void(TAssetMovement&)> set;
    // The field on which the refusal is told, or -1 when the cards pass. A number shared by two
    // cards is told on the first of them, hence 11 and 12 although the case changed card 2 or card
    // 3.
    int field;
  };
  const Case cases[] = {
      {"card 1 priced without a number", [](TAssetMovement& m) { m.SplitDocument[0] = "     0"; }, 11},
      {"card 2 priced without an inventory number", [](TAssetMovement& m) { m.SplitInventory[1] = ""; }, 22},
      {"card 3 negative", [](TAssetMovement& m) { m.SplitPrice[2] = -1.0; }, 14},
      {"two cards share a document number", [](TAssetMovement& m) { m.SplitDocument[1] = m.SplitDocument[0]; }, 11},
      {"two cards share an inventory number", [](TAssetMovement& m) { m.SplitInventory[2] = m.SplitInventory[0]; }, 12},
      {"every card complete", [](TAssetMovement&) {}, -1},
  };
  for (const Case& c : cases) {
    TAssetMovement m{};
    // The starting document passes: every card has the price 100, the documents are 11 to 13 and
    // the inventory numbers 201 to 203, so each case spoils one thing.
    for (int i = 0; i < 3; ++i) {
      m.SplitPrice[i] = 100.0;
      m.SplitDocument[i] = common::RightAlignNumber(std::to_string(11 + i), 6);
      m.SplitInventory[i] = common::RightAlignNumber(std::to_string(201 + i), 8);
    }
    c.set(m);
    std::string text;
    EXPECT_EQ(CheckSplitCards(m, text), c.field) << c.what;
  }
}

TEST_F(AssetEntryTest, TypingTheAccountingPriceOfAReceiptSetsTheTaxPriceAndBothTotals) {
  TAssetMovement m = MovementDocument("1", "1", Card("100", 0.0));
  m.Type = mtReceipt;
  // CardOfBlock gives a copy of the card in the document. A change to it takes effect only after
  // BlockOfCard writes it back, and the copy must be fetched again after each reaction.
  TAssetCard a = CardOfBlock(m.After);
  a.MAUPORICEN = 100000.0;
  BlockOfCard(a, m.After);
  // The flag says whether accounting depreciation is suppressed. Without it the accounting price
  // of 100000 is carried to the tax price and to both totals.
  ReactToMovementField(m, mfPrice, false);
  a = CardOfBlock(m.After);
  EXPECT_EQ(double(a.MADPORICEN), 100000.0);
  EXPECT_EQ(double(a.MACELKUCEN), 100000.0);
  EXPECT_EQ(double(a.MACELKDCEN), 100000.0);
  // The tax price typed afterwards changes only the tax total.
  a.MADPORICEN = 90000.0;
  BlockOfCard(a, m.After);
  ReactToMovementField(m, mfTaxPrice, false);
  a = CardOfBlock(m.After);
  EXPECT_EQ(double(a.MACELKDCEN), 90000.0);
  EXPECT_EQ(double(a.MACELKUCEN), 100000.0);
  EXPECT_EQ(double(a.MAUPORICEN), 100000.0);
  // With accounting depreciation suppressed it sets the accounting side too.
  ReactToMovementField(m, mfTaxPrice, true);
  a = CardOfBlock(m.After);
  EXPECT_EQ(double(a.MAUPORICEN), 90000.0);
  EXPECT_EQ(double(a.MACELKUCEN), 90000.0);
}

// The save checks of a receipt document, one change from a document that
// passes each.
TEST_F(AssetEntryTest, TheSaveChecksOfADocument) {
  AddMovementKind("1", mtReceipt);
  // Kind 21 exists as a kind but gets no posting rule below, which is what the last case of the
  // table needs.
  AddMovementKind("21", mtReceipt);
  OpenAssetList(TAssetListId::Classification);
  TProductClassification cl{};
  cl.Version = 2;
  cl.Skp = "310000";
  cl.CzCc = "";
  cl.Os = "2";
  cl.Name = "Stroje";
  NormalizeClassification(cl);
  ASSERT_TRUE(
      recfile::AddRecordWithKeys(AssetList(TAssetListId::Classification).File, reinterpret_cast<const uint8_t*>(&cl)));
  // The same SKP is classified in group 4 as well. Otherwise the case with group 4 would stop at
  // check 11 and not reach check 13.
  TProductClassification cl4 = cl;
  cl4.Os = "4";
  NormalizeClassification(cl4);
  ASSERT_TRUE(
      recfile::AddRecordWithKeys(AssetList(TAssetListId::Classification).File, reinterpret_cast<const uint8_t*>(&cl4)));
  // One rule for kind 1 covers the SKP range from 000000 to 999999, so no case of that kind fails
  // for want of a rule.
  TAssetPostingRule rule{};
  NewAssetPostingRule(rule);
  rule.CISMDRPO = "1";
  rule.TYPMAOD = 0;
  rule.TYPMADO = 3;
  rule.CISSKPOD = "000000";
  rule.CISSKPDO = "999999";
  rule.PORADI = 1;
  rule.SUAUMD = "022000";
  rule.SUAUDAL = "042000";
  NormalizeAssetPostingRule(rule);
  ASSERT_TRUE(recfile::AddRecordWithKeys(AssetPostingRuleFile(), reinterpret_cast<const uint8_t*>(&rule)));

  struct Case {
    const char* what;
    std::function<void(TAssetMovement&, TAssetCard&)> set;
    // The number of the check that stopped the save, 0 when none did, and the field to which the
    // entry returns, -1 for none.
    int number, field;
    const char* text;
  };
  const int32_t lastYear = common::DMYToDate(5, 6, 2023);
  const Case cases[] = {
      {"complete", [](TAssetMovement&, TAssetCard&) {}, 0, -1, ""},
      {"no kind", [](TAssetMovement& m, TAssetCard&) { m.Kind = " 0"; }, 1, mfKind,
       "Druh pohybu majetku musí být vyplněn."},
      {"no date", [](TAssetMovement& m, TAssetCard&) { m.Date = 0; }, 2, mfDate, "Datum nesmí být nulové."},
      {"no name", [](TAssetMovement&, TAssetCard& a) { a.MANAZEV = ""; }, 6, mfName, "Název musí být vyplněn."},
      {"unknown classification", [](TAssetMovement&, TAssetCard& a) { a.MASKP = "320000"; }, 11, mfSkp,
       "Chybná vazba mezi SKP, CZ-CC a OS. Musí existovat záznam v číselníku Klasifikace."},
      {"increase 10 in group 4",
       [](TAssetMovement&, TAssetCard& a) {
         // The year of manufacture is filled in so that the group is the only objection; the next
         // case leaves the year out and reaches check 14.
         a.MAREOD = "10";
         a.MAOS = "4";
         a.MAROKVYR = "2024";
       },
       13, mfIncrease, "Zvýšení odpisů v prvním roce lze uplatnit pouze u odpisových skupin 1,1a,2,3."},
      {"increase 10 without a year of manufacture", [](TAssetMovement&, TAssetCard& a) { a.MAREOD = "10"; }, 14,
       mfYearMade, "Pokud je zadáno zvýšení odpisů musí být zadán i rok výroby."},
      {"acquired last year by a kind above 09",
       [lastYear](TAssetMovement& m, TAssetCard& a) {
         // Kind 21 has no posting rule either, but the checks stop at the first objection, so 15
         // is reported and not 33.
         m.Kind = "21";
         a.MADNAKUPU = lastYear;
         // Moved along with the acquisition date, so the two dates stay equal and the year is all
         // that differs.
         a.MADZARAZEN = lastYear;
       },
       15, mfAcquired, "Rok pořízení musí být roven roku aktuálního období."},
      {"opening accounting depreciation in the year of acquisition",
       [](TAssetMovement&, TAssetCard& a) { a.MAUOKPR = 500.0; }, 17, mfAccountingStart,
       "Účetní oprávky musí být nulové."},
      {"opening tax depreciation in the year of acquisition", [](TAssetMovement&, TAssetCard& a) { a.MADOKPR = 500.0; },
       18, mfTaxStart, "Daňové oprávky musí být nulové."},
      {"disposal after the period",
       [](TAssetMovement&, TAssetCard& a) { a.MADVYRAZEN = common::DMYToDate(1, 4, 2024); }, 25, mfDisposalDate,
       "Datum vyřazení nesmí být větší než poslední datum aktuálního období."},
      {"accounting by tax while tax stands",
       [](TAssetMovement&, TAssetCard& a) {
         // The accounting side is set to follow the tax side while the tax side is stopped, the
         // one combination that check 30 refuses here.
         a.MATYPUCTO = 2;
         a.MATYPDANO = 0;
       },
       30, mfAccountingType,
       "Nelze nastavit účetní odpis v závislosti na daňovém odpisu, protože daňový odpis je zastaven."},
      {"no posting rule", [](TAssetMovement& m, TAssetCard&) { m.Kind = "21"; }, 33, mfKind,
       "Chyba v účetním předpisu."},
  };
  for (const Case& c : cases) {
    // Card and document are built anew for each case, because a check may correct the document it
    // is given.
    TAssetCard a = Card("100", 100000.0);
    a.MADNAKUPU = common::DMYToDate(1, 3, 2024);
    a.MADZARAZEN = a.MADNAKUPU;
    a.MATYPDANO = 3;
    a.MAPOCETODP = 24;
    TAssetMovement m = MovementDocument("1", "1", a);
    m.Invoice = "    202401";
    // The change works on the card copy as well as on the document, so the card is normalized and
    // written back into the block before the check reads it.
    c.set(m, a);
    NormalizeAssetCard(a);
    BlockOfCard(a, m.After);
    const TMovementCheck r = CheckMovementDocument(m, TAssetCard{});
    EXPECT_EQ(r.number, c.number) << c.what << ": " << PlainMessageText(r.text);
    EXPECT_EQ(r.field, c.field) << c.what;
    EXPECT_EQ(r.text, std::string(Utf8ToKamenicky(c.text))) << c.what;
    // The flag for a missing posting rule goes with check 33 and with no other case of the table.
    EXPECT_EQ(r.noRule, c.number == 33) << c.what;
  }
  // The corrections stay in the document: the second save passes check 17.
  TAssetCard a = Card("100", 100000.0);
  a.MADNAKUPU = a.MADZARAZEN = common::DMYToDate(1, 3, 2024);
  a.MATYPDANO = 3;
  a.MAPOCETODP = 24;
  a.MAUOKPR = 500.0;
  TAssetMovement m = MovementDocument("1", "1", a);
  m.Invoice = "    202401";
  // The check reports the opening depreciation of 500 and at the same time sets it to zero in the
  // document. The same document therefore passes when it is saved again, with nothing retyped.
  EXPECT_EQ(CheckMovementDocument(m, TAssetCard{}).number, 17);
  EXPECT_EQ(double(CardOfBlock(m.After).MAUOKPR), 0.0);
  EXPECT_EQ(CheckMovementDocument(m, TAssetCard{}).number, 0);
  CloseAssetList(TAssetListId::Classification);
}

// After a save: an increased depreciation wants the asset made in the year
// it was bought; any other year of manufacture is told on its field.
TEST_F(AssetEntryTest, AnIncreaseOfDepreciationWantsTheYearOfManufactureToBeTheYearOfPurchase) {
  // Increases of 10, 15 and 20 are compared with the purchase year 2024, and a missing year of
  // manufacture is told as well. " 0" and "00" both mean no increase, so the year does not matter
  // there.
  const struct {
    const char* increase;
    const char* made;
    bool told;
  } cases[] = {
      {"10", "2024", false}, {"15", "2023", true},  {"20", "2023", true},  {"10", "", true},
      {" 0", "2023", false}, {"00", "1990", false}, {"20", "2024", false},
  };
  for (const auto& c : cases) {
    TAssetCard a = Card("100", 100000.0);
    a.MADNAKUPU = common::DMYToDate(1, 3, 2024);
    a.MAREOD = c.increase;
    a.MAROKVYR = c.made;
    TAssetMovement m = MovementDocument("1", "1", a);
    const TMovementCheck r = CheckMovementYearMade(m);
    EXPECT_EQ(r.number != 0, c.told) << c.increase << " " << c.made;
    // A case that passes has no field or text to compare.
    if (!c.told) continue;
    EXPECT_EQ(r.field, mfYearMade);
    EXPECT_EQ(r.title, std::string("Chyba při ukládání"_kam));
    EXPECT_EQ(
        r.text,
        std::string("Zvýšení odpisů lze uplatnit pouze u nového nakoupeného majetku. Rok výroby je rokem nákupu."_kam));
  }
}

// The immediate checks of the fields as the entry runs them on leaving a
// field, one change from a receipt that passes each; number 1 keeps the
// cursor in the field, an information stops nothing.
TEST_F(AssetEntryTest, TheImmediateChecksOfTheFieldsWithTheirTexts) {
  struct Case {
    const char* what;
    int field;
    // Whether the user changed the field. Some checks skip an unchanged value, as the pairs with
    // an increase date and with tax years show.
    bool changed;
    std::function<void(TAssetMovement&, TAssetCard&)> set;
    // 1 keeps the cursor in the field and 0 lets it go. An information comes with 0 here: the
    // message is shown and the entry goes on. The missing inventory number is the opposite, a
    // refusal without a title or a text.
    int number;
    bool information;
    const char* title;
    const char* text;
  };
  const int32_t lastYear = common::DMYToDate(5, 6, 2023);
  const Case cases[] = {
      {"a date", mfDate, true, [](TAssetMovement&, TAssetCard&) {}, 0, false, "", ""},
      {"no document date", mfDate, true, [](TAssetMovement& m, TAssetCard&) { m.Date = 0; }, 1, false,
       "Datum pořízení dokladu", "Údaj nesmí být nulový."},
      {"a receipt without its invoice", mfInvoice, true, [](TAssetMovement& m, TAssetCard&) { m.Invoice = "0"; }, 1,
       false, "Zařazení položky majetku", "Číslo faktury musí být různé od nuly."},
      {"a change without an invoice", mfInvoice, true,
       [](TAssetMovement& m, TAssetCard&) {
         // Zero stops a receipt, but a change may go without an invoice.
         m.Invoice = "0";
         m.Type = mtChange;
       },
       0, false, "", ""},
      {"no inventory number", mfInventory, true, [](TAssetMovement&, TAssetCard& a) { a.MAINVCIS = ""; }, 1, false, "",
       ""},
      {"no name", mfName, true, [](TAssetMovement&, TAssetCard& a) { a.MANAZEV = ""; }, 1, false, "Název",
       "Název musí být vyplněn."},
      {"no acquisition date", mfAcquired, true, [](TAssetMovement&, TAssetCard& a) { a.MADNAKUPU = 0; }, 1, false,
       "Datum pořízení", "Datum pořízení musí být zadaný."},
      {"acquired last year by a kind above 09", mfAcquired, true,
       [lastYear](TAssetMovement& m, TAssetCard& a) {
         // The year is refused for kind 21, while the next case has the same date with kind 1 and
         // passes.
         m.Kind = "21";
         a.MADNAKUPU = lastYear;
       },
       1, false, "Rok pořízení", "Rok pořízení je různý od roku aktuálního období."},
      {"acquired last year by kind 01", mfAcquired, true,
       [lastYear](TAssetMovement&, TAssetCard& a) { a.MADNAKUPU = lastYear; }, 0, false, "", ""},
      {"acquired after the period", mfAcquired, true,
       [](TAssetMovement&, TAssetCard& a) { a.MADNAKUPU = common::DMYToDate(1, 4, 2024); }, 1, false, "Datum pořízení",
       "Datum pořízení nesmí být větší než poslední datum aktuálního období."},
      {"no date of putting into use", mfInUse, true, [](TAssetMovement&, TAssetCard& a) { a.MADZARAZEN = 0; }, 1, false,
       "Datum zařazení", "Datum zařazení musí být zadaný."},
      {"in use before it was acquired", mfInUse, true,
       [](TAssetMovement&, TAssetCard& a) { a.MADZARAZEN = common::DMYToDate(28, 2, 2024); }, 1, false,
       "Datum zařazení", "Datum zařazení nesmí být menší než datum pořízení."},
      {"an increase before the acquisition year", mfIncreaseDate, true,
       [lastYear](TAssetMovement&, TAssetCard& a) { a.MADZVYSENI = lastYear; }, 1, false, "Datum zvýšení",
       "Rok zvýšení ceny musí být vyšší nebo roven roku pořízení."},
      {"the same increase date not changed", mfIncreaseDate, false,
       [lastYear](TAssetMovement&, TAssetCard& a) { a.MADZVYSENI = lastYear; }, 0, false, "", ""},
      {"disposed before it was acquired", mfDisposalDate, true,
       [](TAssetMovement&, TAssetCard& a) { a.MADVYRAZEN = common::DMYToDate(28, 2, 2024); }, 1, false,
       "Datum vyřazení", "Datum vyřazení je menší než datum pořízení."},
      {"disposed before the increase", mfDisposalDate, true,
       [](TAssetMovement&, TAssetCard& a) {
         // The disposal on 10 March comes after the acquisition on 1 March, so that comparison
         // passes and the increase on 15 March is the one that refuses it.
         a.MADZVYSENI = common::DMYToDate(15, 3, 2024);
         a.MADVYRAZEN = common::DMYToDate(10, 3, 2024);
       },
       1, false, "Datum vyřazení", "Datum vyřazení je menší než datum zvýšení ceny."},
      {"more accounting years than computed", mfAccountingYears, true,
       [](TAssetMovement&, TAssetCard& a) { a.MAROKYUCTO = 5; }, 0, true, "Roky odpisů",
       "Počet roků účetních odpisů je větší než vypočtený počet roků odpisů."},
      {"more tax years than computed", mfTaxYears, true, [](TAssetMovement&, TAssetCard& a) { a.MAROKYDANO = 5; }, 0,
       true, "Roky odpisů", "Počet roků daňových odpisů je větší než vypočtený počet roků odpisů."},
      {"more tax years, not changed", mfTaxYears, false, [](TAssetMovement&, TAssetCard& a) { a.MAROKYDANO = 5; }, 0,
       false, "", ""},
      {"accelerated depreciation of an asset of 1992", mfTaxType, true,
       [](TAssetMovement&, TAssetCard& a) {
         // Together with the next case this marks the border: accelerated depreciation is told for
         // a purchase in 1992 and accepted from 1 January 1993.
         a.MADNAKUPU = common::DMYToDate(1, 6, 1992);
         a.MATYPDANO = 2;
       },
       0, true, "Typ odpisu", "Majetek pořízený před rokem 1993 se nesmí odpisovat zrychleně."},
      {"accelerated depreciation of an asset of 1993", mfTaxType, true,
       [](TAssetMovement&, TAssetCard& a) {
         a.MADNAKUPU = common::DMYToDate(1, 1, 1993);
         a.MATYPDANO = 2;
       },
       0, false, "", ""},
      {"a year of manufacture 1599", mfYearMade, true, [](TAssetMovement&, TAssetCard& a) { a.MAROKVYR = "1599"; }, 1,
       false, " Rok výroby ", "Rok výroby není v povoleném rozsahu.  Rozsah je od roku 1600 do roku 3999"},
      {"a year of manufacture 3999", mfYearMade, true, [](TAssetMovement&, TAssetCard& a) { a.MAROKVYR = "3999"; }, 0,
       false, "", ""},
  };
  for (const Case& c : cases) {
    // A purchase on 1 March 2024, put into use the same day, lies within the current period. The
    // year counts are zero, so the five years of some cases exceed what can be computed.
    TAssetCard a = Card("100", 100000.0);
    a.MADNAKUPU = common::DMYToDate(1, 3, 2024);
    a.MADZARAZEN = a.MADNAKUPU;
    TAssetMovement m = MovementDocument("1", "1", a);
    // The type is set before the case makes its change, because one case turns the receipt into a
    // change.
    m.Type = mtReceipt;
    m.Invoice = "    202401";
    c.set(m, a);
    BlockOfCard(a, m.After);
    const TMovementCheck r = CheckMovementField(m, c.field, c.changed);
    EXPECT_EQ(r.number, c.number) << c.what;
    EXPECT_EQ(r.information, c.information) << c.what;
    EXPECT_EQ(r.title, std::string(Utf8ToKamenicky(c.title))) << c.what;
    EXPECT_EQ(r.text, std::string(Utf8ToKamenicky(c.text))) << c.what << ": " << PlainMessageText(r.text);
  }
}

// The price checks: the minimum price of the asset kind (an information)
// for a changed price without an increase date while prices are checked,
// zero while checked, a negative price always; each cancels the command.
TEST_F(AssetEntryTest, ThePriceChecksOfTheMinimumZeroAndNegativePrice) {
  struct Case {
    const char* what;
    bool check, changed;
    // Chooses the limit: 0 is compared with the tangible one, 40000, and 1 with the intangible
    // one, 60000. The price 50000 of the third case lies between them and fails only against the
    // second.
    uint8_t kind;
    bool increased;
    double price;
    int number;
    bool information;
    const char* text;
  };
  const Case cases[] = {
      {"a tangible asset at the limit", true, true, 0, false, 40000.0, 0, false, ""},
      {"a tangible asset below the limit", true, true, 0, false, 39999.99, 1, true,
       "Pořizovací cena je menší než minimální hranice. Hranice je nastavena na    40000.00"},
      {"an intangible asset below its limit", true, true, 1, false, 50000.0, 1, true,
       "Pořizovací cena je menší než minimální hranice. Hranice je nastavena na    60000.00"},
      {"below the limit, not changed", true, false, 0, false, 100.0, 0, false, ""},
      {"below the limit with an increase date", true, true, 0, true, 100.0, 0, false, ""},
      {"below the limit, prices not checked", false, true, 0, false, 100.0, 0, false, ""},
      {"zero, not changed", true, false, 0, false, 0.0, 1, false, "Účetní pořizovací cena nesmí být nula."},
      {"zero, prices not checked", false, true, 0, false, 0.0, 0, false, ""},
      {"negative, prices not checked", false, false, 0, false, -1.0, 1, false,
       "Účetní pořizovací cena nesmí být záporná."},
  };
  for (const Case& c : cases) {
    // The settings are shared memory, so all three are set for each case and none depends on the
    // one before.
    AssetPeriodSettings().CheckAcquisitionPrice = c.check ? ynYes : ynNo;
    AssetPeriodSettings().MinPriceTangible = 40000.0;
    AssetPeriodSettings().MinPriceIntangible = 60000.0;
    TAssetCard a = Card("100", c.price);
    a.MATYPMAJET = c.kind;
    // Any date of increase switches the minimum off; which day it is plays no part here.
    if (c.increased) a.MADZVYSENI = common::DMYToDate(1, 3, 2024);
    TAssetMovement m = MovementDocument("1", "1", a);
    const TMovementCheck r = CheckMovementPrice(m, "Účetní pořizovací cena"_kam, "Účetní"_kam, c.price, c.changed);
    EXPECT_EQ(r.number, c.number) << c.what;
    // Unlike in the field checks, an information comes with number 1 here, so the caller must not
    // take it for a pass.
    EXPECT_EQ(r.information, c.information) << c.what;
    EXPECT_EQ(r.text, std::string(Utf8ToKamenicky(c.text))) << c.what << ": " << PlainMessageText(r.text);
    if (c.number != 0) {
      // The title is the name of the price that the caller passed in.
      EXPECT_EQ(r.title, std::string("Účetní pořizovací cena"_kam)) << c.what;
    }
  }
}

// After the SKP of a receipt the group and the CZ-CC come from the
// classification record; a changed SKP re-derives the four accounts from the
// posting rules of the new SKP. After a changed CZ-CC the group and the SKP
// come from the classification of the CZ-CC.
TEST_F(AssetEntryTest, TheSkpOrCzccTakesTheGroupAndTheAccountsFromTheClassification) {
  OpenAssetList(TAssetListId::Classification);
  // Stores a classification and returns it in normalized form, the form in which a record chosen
  // from the list would reach the function under test.
  auto classify = [](std::string_view skp, std::string_view czcc, std::string_view os) {
    TProductClassification cl{};
    cl.Version = 2;
    cl.Skp = skp;
    cl.CzCc = czcc;
    cl.Os = os;
    cl.Name = "Trida";
    NormalizeClassification(cl);
    EXPECT_TRUE(recfile::AddRecordWithKeys(AssetList(TAssetListId::Classification).File,
                                           reinterpret_cast<const uint8_t*>(&cl)));
    return cl;
  };
  const TProductClassification one = classify("100000", "", "1");
  // This one alone has a CZ-CC, so the search by CZ-CC further down has a single record to find.
  const TProductClassification two = classify("200000", "2111", "2");
  // Adds a posting rule for one kind and a range of SKP codes. The accounts asserted below show
  // the use: the debit side of kind 10 gives the state account and the credit side of kind 90 the
  // depreciation account.
  auto rule = [](std::string_view kind, std::string_view from, std::string_view to, std::string_view md,
                 std::string_view dal) {
    TAssetPostingRule r{};
    NewAssetPostingRule(r);
    r.CISMDRPO = kind;
    r.CISSKPOD = from;
    r.CISSKPDO = to;
    r.SUAUMD = md;
    r.SUAUDAL = dal;
    NormalizeAssetPostingRule(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(AssetPostingRuleFile(), reinterpret_cast<const uint8_t*>(&r)));
  };
  // The two SKP ranges do not overlap, so each classification leads to one pair of accounts:
  // 021000 and 081000, or 022000 and 082000.
  rule("10", "100000", "199999", "021000", "000000");
  rule("90", "100000", "199999", "000000", "081000");
  rule("10", "200000", "299999", "022000", "000000");
  rule("90", "200000", "299999", "000000", "082000");

  TAssetCard a = Card("100", 100000.0);
  a.MASKP = "100000";
  // Left empty so that the group found afterwards can only come from the classification.
  a.MAOS = "";
  TAssetMovement m = MovementDocument("1", "1", a);
  m.Type = mtReceipt;
  TakeClassificationIntoMovement(m, mfSkp, true, one);
  a = CardOfBlock(m.After);
  EXPECT_EQ(common::TrimText(a.MAOS.view()), "1");
  EXPECT_EQ(a.MAUCETST.str(), "021000");
  EXPECT_EQ(a.MAUCETOP.str(), "081000");
  // The other two accounts are derived from the first two by a 9 in the last place: 021000 gives
  // 021009 and 081000 gives 081009.
  EXPECT_EQ(a.MAUCETKST.str(), "021009");
  EXPECT_EQ(a.MAUCETKOP.str(), "081009");

  // SKP 1 -> 2: the old accounts are overwritten by those of SKP 2.
  a.MASKP = "200000";
  BlockOfCard(a, m.After);
  TakeClassificationIntoMovement(m, mfSkp, true, two);
  a = CardOfBlock(m.After);
  EXPECT_EQ(common::TrimText(a.MAOS.view()), "2");
  EXPECT_EQ(common::TrimText(a.MACZCC.view()), "2111");
  EXPECT_EQ(a.MAUCETST.str(), "022000");
  EXPECT_EQ(a.MAUCETOP.str(), "082000");
  EXPECT_EQ(a.MAUCETKST.str(), "022009");
  EXPECT_EQ(a.MAUCETKOP.str(), "082009");

  // The SKP field left unchanged keeps accounts the user set.
  a.MAUCETST = "023000";
  BlockOfCard(a, m.After);
  // The flag for a changed field is false, so the accounts are not derived again, although the
  // rules for this SKP would give 022000.
  TakeClassificationIntoMovement(m, mfSkp, false, two);
  EXPECT_EQ(CardOfBlock(m.After).MAUCETST.str(), "023000");

  // A changed CZ-CC: the SKP and the group of its classification.
  a = CardOfBlock(m.After);
  // SKP and group are set to those of the first classification, in conflict with the CZ-CC of the
  // second, so both must change for the test to pass.
  a.MASKP = "100000";
  a.MAOS = "1";
  a.MACZCC = "2111";
  BlockOfCard(a, m.After);
  TProductClassification found{};
  // The current SKP is passed along but is no condition: the record found has the SKP 200000. An
  // unknown CZ-CC gives false, whatever the SKP.
  ASSERT_TRUE(ClassificationOfCzcc("2111", "100000", found));
  TakeClassificationIntoMovement(m, mfCzcc, true, found);
  a = CardOfBlock(m.After);
  EXPECT_EQ(a.MASKP.str(), "200000");
  EXPECT_EQ(common::TrimText(a.MAOS.view()), "2");
  EXPECT_FALSE(ClassificationOfCzcc("9999", "100000", found));

  // A disposal takes nothing.
  TAssetMovement d = MovementDocument("1", "2", Card("101", 1000.0));
  d.Type = mtDisposal;
  const TAssetMovement kept = d;
  TakeClassificationIntoMovement(d, mfSkp, true, two);
  // Compares all bytes of the document, so a change to any field would show, not just to the group
  // and the accounts.
  EXPECT_EQ(std::memcmp(&kept, &d, sizeof d), 0);
  CloseAssetList(TAssetListId::Classification);
}

}  // namespace
}  // namespace orb::assets::test
