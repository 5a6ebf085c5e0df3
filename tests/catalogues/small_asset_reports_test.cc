// The small-asset catalogues over a movement file and a card file made in
// the test folder: the slot order of both, the reset bounds (the working
// year's periods, the whole-number amount bound of the state), the
// right-aligned codes, the year-first period condition, the asset name
// shown in part and grouped whole, the code lists' texts for missing codes
// and the subtotals of the code columns.
#include "catalogues/core/small_asset_reports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "catalogues/catalogues_fixture.h"
#include "catalogues/core/asset_name_lookups.h"
#include "catalogues/core/column_kinds.h"
#include "codelists/core/dimension_texts.h"
#include "common/dates.h"
#include "platform/file.h"
#include "print/core/report_gen.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_movements.h"
#include "smallassets/core/small_asset_tables.h"

namespace orb::catalogues {
namespace {

using smallassets::TSmallAssetCard;
using smallassets::TSmallAssetMovement;

// Fixture with a movement table and a card table opened for each test. A test stores its records
// first, then calls BeginMovements or BeginState, and then runs a definition through Body or asks
// single columns. The columns and the conditions act on the current catalogue, so one of the two
// Begin methods must come before them.
class SmallAssetReportsTest : public testing::TReportRunTest {
 protected:
  void SetUp() override {
    TReportRunTest::SetUp();
    savedDate = common::WorkingDate();
    // Makes 2024 the working year. The reset derives its period bounds from it, so the periods and
    // expected lines of the reset test depend on this date.
    common::SetWorkingDate(common::DMYToDate(20, 3, 2024));
    // The folder of the movement file is made before the tables are opened. create_directories
    // also makes missing parents and accepts a folder that already exists.
    std::filesystem::create_directories(
        std::filesystem::path(platform::NativeFileName(smallassets::SmallAssetMovementFileName())).parent_path());
    smallassets::OpenSmallAssetTable(smallassets::SmallAssetMovements(), smallassets::SetupSmallAssetMovementFile);
    smallassets::OpenSmallAssetTable(smallassets::SmallAssetCards(), smallassets::SetupSmallAssetCardFile);
  }
  // Takes things down in the reverse order: the catalogue ends first, as its job was filled with
  // the file of one of the tables, then the tables are disposed of. The working date is global and
  // outlives the test, so it is put back before the base class finishes.
  void TearDown() override {
    EndSmallAssetCatalogue();
    smallassets::DisposeSmallAssetTable(smallassets::SmallAssetMovements());
    smallassets::DisposeSmallAssetTable(smallassets::SmallAssetCards());
    common::SetWorkingDate(savedDate);
    TReportRunTest::TearDown();
  }
  // Sets up the movement catalogue without running a report. The generator is reset before the
  // columns are registered, so that the slots count from 1 again and nothing of an earlier
  // catalogue remains; a reset after the registration would drop the new columns.
  void BeginMovements() {
    BeginSmallAssetMovementCatalogue();
    print::ResetReportGenerator();
    RegisterSmallAssetMovementColumns();
    FillSmallAssetMovementJob(smallassets::SmallAssetMovements().File);
  }
  // The same sequence for the state catalogue, which reads the cards instead of the movements.
  void BeginState() {
    BeginSmallAssetStateCatalogue();
    print::ResetReportGenerator();
    RegisterSmallAssetStateColumns();
    FillSmallAssetStateJob(smallassets::SmallAssetCards().File);
  }
  // Adds one movement of quantity 1 whose unit price and total price both equal the given total,
  // so expected sums are plain sums of the arguments. The asset kind and the inventory number are
  // fixed and already right-aligned; the period is given as month-year, such as "02-24".
  static void Store(std::string_view period, std::string_view kind, std::string_view document, std::string name,
                    double total) {
    TSmallAssetMovement m{};
    m.Version = 5;
    m.POOBDOBI = period;
    m.PODDRPO = kind;
    m.PODOKLAD = document;
    m.DMDRUH = " 1";
    m.DMINVCIS = "      10";
    m.DMNAZEV = name;
    m.DMMNOZSTVI = TReal48(1.0);
    m.DMJEDNCENA = TReal48(total);
    m.DMCELKCENA = TReal48(total);
    // A failed ASSERT leaves this helper but not the calling test, which goes on with the record
    // absent and then fails on its lines as well.
    ASSERT_TRUE(recfile::AddRecordWithKeys(smallassets::SmallAssetMovements().File, reinterpret_cast<uint8_t*>(&m)));
    recfile::ResetEngineStatus();
  }
  static void StoreCard(std::string_view kind, std::string_view inventory, double total) {
    // The counter is static and is not reset between tests, so each card gets a new internal
    // number within the process. Expected texts must not rely on its value, which depends on the
    // tests that ran before.
    static int32_t internal = 0;
    TSmallAssetCard c{};
    c.DMINTCIS = ++internal;
    c.Version = 2;
    c.DMDRUH = kind;
    c.DMINVCIS = inventory;
    c.DMNAZEV = "Stůl"_kam;
    c.DMMNOZSTVI = TReal48(1.0);
    c.DMJEDNCENA = TReal48(total);
    c.DMCELKCENA = TReal48(total);
    ASSERT_TRUE(recfile::AddRecordWithKeys(smallassets::SmallAssetCards().File, reinterpret_cast<uint8_t*>(&c)));
    recfile::ResetEngineStatus();
  }
  static std::string Heading(uint8_t slot) { return print::CallColumn(slot, print::crHeading); }
  // The fill characters and the mark of a new definition.
  static constexpr char kMark = '#';
  static std::string Subtotal(size_t n) { return std::string(n, '-'); }
  static std::string Total(size_t n) { return std::string(n, '='); }

  common::TDayNumber savedDate = 0;
};

// The headings of slots 1..N as stored report definitions refer to them
// (the cost-centre column takes its heading from the dimension captions).
TEST_F(SmallAssetReportsTest, TheSlotsHoldTheColumnsInTheirStoredOrder) {
  // Entry i belongs to slot i + 1, and the trailing blanks count as part of the heading. The empty
  // entry for slot 24 keeps its place so that the later slots do not shift; the loop skips it and
  // the slot is checked separately.
  const std::vector<std::string> movement = {std::string("OBDOBÍ "_kam),
                                             std::string("UZÁVĚRKA "_kam),
                                             "DP ",
                                             std::string("NÁZEV DRUHU POHYBU            "_kam),
                                             "DOKLAD ",
                                             std::string("POŘÍZENÍ "_kam),
                                             "DRUH ",
                                             std::string("NÁZEV TYPU DKP       "_kam),
                                             std::string("INVČÍSLO "_kam),
                                             std::string("NÁZEV  D K P                        "_kam),
                                             std::string("SKL.POLOŽKA     "_kam),
                                             std::string("UMÍS1 "_kam),
                                             std::string("NÁZEV UMÍSTĚNÍ 1          "_kam),
                                             std::string("UMÍS2 "_kam),
                                             std::string("NÁZEV UMÍSTĚNÍ 2          "_kam),
                                             std::string(" UMÍS3 "_kam),
                                             std::string("NÁZEV UMÍSTĚNÍ 3          "_kam),
                                             " OSOBA ",
                                             std::string("NÁZEV ODPOVĚDNÉ OSOBY     "_kam),
                                             std::string("      MNOŽSTVÍ "_kam),
                                             " CENA ZA JEDN. ",
                                             "   CENA CELKEM ",
                                             std::string("ZAŘAZENÍ "_kam),
                                             "",
                                             std::string("   ZMĚNA "_kam),
                                             std::string("VYŘAZENÍ "_kam)};
  BeginMovements();
  for (size_t i = 0; i < movement.size(); ++i)
    if (!movement[i].empty()) {
      EXPECT_EQ(Heading(uint8_t(i + 1)), movement[i]) << "slot " << i + 1;
    }
  // The expected texts come from the dimension table itself, so the check does not depend on the
  // particular captions it holds.
  const codelists::TDimensionTexts& dims = codelists::GetDimensionTexts();
  EXPECT_EQ(Heading(24), dims[3].ShortHeading.str() + " ");
  EXPECT_EQ(print::CallColumn(24, print::crDescription),
            codelists::CapitalizeFirst(dims[1].Caption.view()) + " a " + dims[3].Caption.str());
  // The movement catalogue ends with slot 26; a column appended to it would show up here.
  EXPECT_EQ(print::CallColumn(27, print::crHeading), "");
  EndSmallAssetCatalogue();

  // The asset columns of the movements without the six leading ones, so movement slot n is state
  // slot n - 6: the total price moves from 22 to 16. The kind heading differs, and the asset name
  // is narrower.
  const std::vector<std::string> state = {"TYP ",
                                          std::string("NÁZEV TYPU DKP       "_kam),
                                          std::string("INVČÍSLO "_kam),
                                          std::string("NÁZEV  D K P                   "_kam),
                                          std::string("SKL.POLOŽKA     "_kam),
                                          std::string("UMÍS1 "_kam),
                                          std::string("NÁZEV UMÍSTĚNÍ 1          "_kam),
                                          std::string("UMÍS2 "_kam),
                                          std::string("NÁZEV UMÍSTĚNÍ 2          "_kam),
                                          std::string(" UMÍS3 "_kam),
                                          std::string("NÁZEV UMÍSTĚNÍ 3          "_kam),
                                          " OSOBA ",
                                          std::string("NÁZEV ODPOVĚDNÉ OSOBY     "_kam),
                                          std::string("      MNOŽSTVÍ "_kam),
                                          " CENA ZA JEDN. ",
                                          "   CENA CELKEM ",
                                          std::string("ZAŘAZENÍ "_kam),
                                          "",
                                          std::string("   ZMĚNA "_kam),
                                          std::string("VYŘAZENÍ "_kam)};
  BeginState();
  for (size_t i = 0; i < state.size(); ++i)
    if (!state[i].empty()) {
      EXPECT_EQ(Heading(uint8_t(i + 1)), state[i]) << "slot " << i + 1;
    }
  // The movement catalogue set up before had a column in slot 21, so the empty heading also shows
  // that its columns did not survive the reset.
  EXPECT_EQ(print::CallColumn(21, print::crHeading), "");
}

// Slots of the movement catalogue used below.
enum : uint8_t {
  // These numbers must agree with the stored order checked in the test above. The type is
  // unscoped, so its values serve directly as slot arguments and as indexes into the bounds.
  mPeriod = 1,
  mKind = 3,
  mKindName = 4,
  mDocument = 5,
  mAssetKindName = 8,
  mName = 10,
  mLocation1Name = 13,
  mLocation3Name = 17,
  mPersonName = 19,
  mTotal = 22
};

// No bounds are typed, so those of the reset apply: 12-23 lies before the year and 13-24 after its
// twelfth month. The total 500.00 is 200 + 300, without the two dropped movements.
TEST_F(SmallAssetReportsTest, TheResetLetsOnlyTheWorkingYearsPeriodsPass) {
  Store("12-23", "1", "1", "A", 100);
  Store("01-24", "1", "2", "A", 200);
  Store("12-24", "1", "3", "A", 300);
  Store("13-24", "1", "4", "A", 400);
  BeginMovements();
  EXPECT_EQ(Body(Definition(kSmallAssetMovementReportCode, {mPeriod, mDocument, mTotal}, {mDocument}, {}, {mPeriod})),
            (std::vector<std::string>{" 01-24      2         200.00 ", " 12-24      3         300.00 ",
                                      Total(21) + " 500.00 "}));
}

// As plain text "1198" sorts after "0299" and the range would be empty; with the year first it
// runs from 98/11 to 99/02. Movement 2 is in that range but its kind 4 is above 3, while 1 and 6
// fall outside the period. Kind "02" counts as 2 and is printed that way.
TEST_F(SmallAssetReportsTest, CodesAndPeriodsCompareRightAlignedAndYearFirst) {
  Store("10-98", "02", "1", "A", 1);
  Store("11-98", "4", "2", "A", 1);
  Store("12-98", "02", "3", "A", 1);
  Store("01-99", "2", "4", "A", 1);
  Store("02-99", "3", "5", "A", 1);
  Store("03-99", "02", "6", "A", 1);
  BeginMovements();
  auto conditions = [] {
    TCatalogue& cat = *CurrentCatalogue();
    cat.bounds[mPeriod].textFrom = "1198";
    cat.bounds[mPeriod].textTo = "0299";
    cat.bounds[mKind].textFrom = "1";
    cat.bounds[mKind].textTo = "3";
  };
  EXPECT_EQ(
      Body(Definition(kSmallAssetMovementReportCode, {mPeriod, mKind, mDocument}, {mDocument}, {}, {mPeriod, mKind}),
           conditions),
      (std::vector<std::string>{" 12-98  2      3 ", " 01-99  2      4 ", " 02-99  3      5 ", Total(17)}));
}

// Both names have 50 characters and differ only from the 36th on. Grouping by the full names would
// give two groups; the single subtotal of 30.00 shows that the cut name decides.
TEST_F(SmallAssetReportsTest, TheAssetNameShowsThirtyFiveCharactersAndGroupsByThem) {
  const std::string common35 = std::string(30, 'K') + "ABCDE";
  Store("02-24", "1", "1", common35 + std::string(15, 'X'), 10);
  Store("02-24", "1", "2", common35 + std::string(15, 'Y'), 20);
  BeginMovements();
  const std::vector<std::string> body =
      Body(Definition(kSmallAssetMovementReportCode, {mName, mTotal}, {mName}, {mName}));
  // Stops the test before the lines are indexed, since a shorter body would be read past its end.
  ASSERT_EQ(body.size(), 4u);
  EXPECT_EQ(body[0], common35 + " " + "         10.00 ");
  EXPECT_EQ(body[1], common35 + " " + "         20.00 ");
  EXPECT_EQ(body[2], common35 + kMark + Subtotal(8) + " 30.00 ");
  EXPECT_EQ(body[3], Total(44) + " 30.00 ");
}

// The small-asset kind and the first two locations fill fewer characters of
// a sum line than their columns are wide (3, 3 and 4 of 5, 6 and 6); the
// rest of each cell stays blank and the sums keep their places.
TEST_F(SmallAssetReportsTest, ShortFillsLeaveTheRestOfTheirCellsBlank) {
  Store("02-24", "1", "1", "A", 10);
  Store("02-24", "1", "2", "A", 20);
  BeginMovements();
  const std::vector<std::string> body =
      Body(Definition(kSmallAssetMovementReportCode, {mPeriod, 7, 12, 14, mTotal}, {mPeriod, mDocument}, {mPeriod}));
  ASSERT_EQ(body.size(), 4u);
  EXPECT_EQ(body[0].size(), 7u + 5 + 6 + 6 + 15);
  // The cells add up to the 39 characters of a detail line: 7 for the period between its marks, 3
  // + 2, 3 + 3 and 4 + 2 for the codes with their blanks, then 8 + 7 for the sum.
  EXPECT_EQ(body[2], kMark + std::string("02-24") + kMark + Subtotal(3) + "  " + Subtotal(3) + "   " + Subtotal(4) +
                         "  " + Subtotal(8) + " 30.00 ");
  EXPECT_EQ(body[3], Total(7) + Total(3) + "  " + Total(3) + "   " + Total(4) + "  " + Total(8) + " 30.00 ");
}

// The code lists of the test folder are closed: their look-ups give the
// texts of a missing code.
TEST_F(SmallAssetReportsTest, MissingCodesShowTheLookupsTexts) {
  // Nothing is stored or run here: the codes are written straight into the catalogue's current
  // record and the columns are asked for their text. The person's code is not set, and that name
  // gives 25 blanks and the separator.
  BeginMovements();
  SmallAssetCatalogueMovement().DMDRUH = " 7";
  SmallAssetCatalogueMovement().DMUMISTEN1 = " 7";
  EXPECT_EQ(print::CallColumn(mAssetKindName, print::crText), PaddedName("Bez druhu", 0, 20) + " ");
  EXPECT_EQ(print::CallColumn(mLocation1Name, print::crText), PaddedName(std::string("Neumístěno"_kam), 0, 25) + " ");
  EXPECT_EQ(print::CallColumn(mPersonName, print::crText), std::string(26, ' '));
}

enum : uint8_t { sKind = 1, sInventory = 3, sLocation2Name = 9, sTotal = 16 };

// The card of 999999999.5 exceeds the bound 999999999 by a half, which TReal48 holds exactly, so
// it drops out and kind 5 sums to 100 + 10. The cards are stored out of order, yet the second of
// kind 5 joins its group through the sort. Kind 6 has one card and gets no subtotal line.
TEST_F(SmallAssetReportsTest, TheStateKeepsTheWholeNumberBoundAndTheKindSubtotal) {
  StoreCard("5", "1", 100);
  StoreCard("5", "2", 999999999.5);
  StoreCard("6", "3", 50);
  StoreCard("5", "4", 10);
  BeginState();
  EXPECT_EQ(Body(Definition(kSmallAssetStateReportCode, {sKind, sInventory, sTotal}, {sKind, sInventory}, {sKind},
                            {sKind, sTotal})),
            (std::vector<std::string>{"  5        1         100.00 ", "  5        4          10.00 ",
                                      "  5" + std::string(1, kMark) + Subtotal(16) + " 110.00 ",
                                      "  6        3          50.00 ", Total(20) + " 160.00 "}));
  // A kind condition from 5 to 5 typed without the blank.
  auto fiveOnly = [] {
    CurrentCatalogue()->bounds[sKind].textFrom = "5";
    CurrentCatalogue()->bounds[sKind].textTo = "5";
  };
  // Four lines are three cards of kind 5 and the total. The large card is back because this
  // definition puts no condition on the total price.
  EXPECT_EQ(
      Body(Definition(kSmallAssetStateReportCode, {sKind, sInventory}, {sInventory}, {}, {sKind}), fiveOnly).size(),
      4u);
}

// A looked-up name longer than its heading widens the line.
TEST_F(SmallAssetReportsTest, AnUncutNameWidensItsColumn) {
  // Begin already fills the job, so the output name can be read without running a report. The 26
  // characters are a name of 25 and its blank, as wide as the heading of that slot.
  BeginState();
  const std::string shown = print::CallColumn(sLocation2Name, print::crText);
  EXPECT_EQ(shown.size(), 26u);
  // The launcher's output goes to the list folder under the data-set name.
  EXPECT_EQ(print::ReportJob().OutputFileName, shell::GetListFolder() + "DM_GSTAV" + shell::GetPeriodListExt());
}

}  // namespace
}  // namespace orb::catalogues
