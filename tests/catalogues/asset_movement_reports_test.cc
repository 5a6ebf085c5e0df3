// The fixed-asset movement catalogue over a movement file made in the test
// folder: the slot order with the three stop and CZ-CC columns before the
// accounts, the reset bounds (flags 0 only, no amount below zero), codes
// shown right-aligned, a missing disposal date as its own group, the code
// lists' texts for missing codes and groups by the whole kind name.
#include "catalogues/core/asset_movement_reports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "base/kamenicky.h"
#include "catalogues/catalogues_fixture.h"
#include "catalogues/core/column_kinds.h"
#include "common/dates.h"
#include "platform/file.h"
#include "common/number_text.h"
#include "print/core/report_gen.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"

namespace orb::catalogues {
namespace {

using assets::TAssetMovement;

// The text padded with blanks to the width, and the trailing blank.
std::string Pad(std::string_view text, size_t width) {
  // Resizing pads a short text and would cut one longer than the width, so the result is width + 1
  // bytes: Pad("Neodpisuje se", 25) gives 26. The width counts Kamenicky bytes, one per letter,
  // which is why accented texts are converted before they get here.
  std::string t(text);
  t.resize(width, ' ');
  return t + " ";
}

// Slots count from one, in the order of the headings in the first test: heading index 4, "DOKLAD
// ", is slot 5. The numbers are part of the stored definitions, so a renumbered column has to be
// changed here and in that heading list together.
enum : uint8_t {
  sPeriod = 1,
  sKind = 3,
  sKindName = 4,
  sDocument = 5,
  sLocationName = 15,
  sAcquisitionName = 27,
  sAccountingPrice = 24,
  sDisposal = 32,
  sDisposalReasonName = 34,
  sTaxInterrupted = 38,
  sSkpName = 11,
  sGroupName = 13,
  sWorkerName = 19,
  sManufacturerName = 21,
};

// Runs the catalogue's columns and report body against a real movement table. The working date and
// the catalogue are reached through free functions, so whatever SetUp changes there has to be put
// back for the tests that follow in the same process.
class AssetMovementReportsTest : public testing::TReportRunTest {
 protected:
  // The steps build on one another: the folder must exist before the table is opened in it, and
  // the job takes the File pointer of the table, so it is filled last, once the table is open and
  // the columns are registered.
  void SetUp() override {
    TReportRunTest::SetUp();
    // Saved after the base SetUp and restored before the base TearDown, so the base class finds
    // the date it left.
    savedDate = common::WorkingDate();
    // A fixed date keeps the results independent of the day the tests run. The movements below lie
    // in 02-24, the same year, apart from one in 02-23.
    common::SetWorkingDate(common::DMYToDate(20, 3, 2024));
    // The movement table of the asset folder, made there.
    std::filesystem::create_directories(
        std::filesystem::path(platform::NativeFileName(assets::AssetMovementFileName())).parent_path());
    assets::OpenAssetMovements();
    BeginAssetMovementCatalogue();
    print::ResetReportGenerator();
    RegisterAssetMovementColumns();
    FillAssetMovementJob(assets::AssetMovements().File);
  }
  // Undoes SetUp backwards: the catalogue ends while the table its job points to is still open,
  // then the table closes, and the date goes back last.
  void TearDown() override {
    EndAssetMovementCatalogue();
    assets::CloseAssetMovements();
    common::SetWorkingDate(savedDate);
    TReportRunTest::TearDown();
  }
  // Writes a text field by its byte offset from the start of the record. The record itself is
  // passed as the base, so these offsets and those of Amount count from the same point.
  static void Text(TAssetMovement& m, uint16_t offset, uint8_t width, std::string_view text) {
    SetFieldText(reinterpret_cast<uint8_t*>(&m), TFieldRef{rkHeader, offset, width}, text);
  }
  // A movement of the period with its kind and document number.
  static TAssetMovement Movement(std::string_view period, std::string_view kind, std::string_view document) {
    // The empty braces leave the remaining fields at their defaults, and the tests lean on this:
    // amounts of zero and flags of 0 pass the reset bounds, and the disposal date is missing.
    TAssetMovement m{};
    Text(m, 5, 5, period);
    Text(m, 15, 2, kind);
    Text(m, 18, 6, document);
    // The document text also fills the eight-wide field at 355, so movements with different
    // documents differ there too. The texts are handed over unaligned; a document "1" is still
    // expected in the report as "     1 ".
    Text(m, 355, 8, document);
    return m;
  }
  // Taking the movement by value gives the engine a writable copy, so callers can pass const
  // records and keep theirs unchanged. A failed ASSERT_TRUE leaves this helper, not the calling
  // test, which goes on without the record.
  static void Store(TAssetMovement m) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetMovements().File, reinterpret_cast<uint8_t*>(&m)));
    recfile::ResetEngineStatus();
  }
  // The amount is converted to the record's TReal48 form and copied bytewise, because a field at
  // an odd offset such as 467 can't be relied on to be aligned for a typed pointer.
  static void Amount(TAssetMovement& m, uint16_t offset, double value) {
    const TReal48 r(value);
    std::memcpy(reinterpret_cast<uint8_t*>(&m) + offset, &r, sizeof r);
  }
  // The lengths count whole columns with their trailing blanks: a document column takes 7
  // characters, a kind column 3, so a total line under both is Total(10).
  static std::string Total(size_t n) { return std::string(n, '='); }
  static std::string Subtotal(size_t n) { return std::string(n, '-'); }

  common::TDayNumber savedDate = 0;
};

// Definitions name columns by slot number, so a column inserted or moved would make existing ones
// print something else. The list fixes, among others, "D.ZAST", "Ú.ZAST" and "CZ-CC" at 57 to 59,
// ahead of 60 to 63.
TEST_F(AssetMovementReportsTest, TheSlotsHoldTheColumnsInTheirStoredOrder) {
  // The headings outside the five cost-data columns (48..52).
  const std::vector<std::string_view> headings = {"OBDOBÍ "_kam,
                                                  "UZÁVĚRKA "_kam,
                                                  "DP ",
                                                  "NÁZEV DRUHU POHYBU   "_kam,
                                                  "DOKLAD ",
                                                  "POŘÍZENÍ "_kam,
                                                  "FAKTURA    ",
                                                  "INVČÍSLO "_kam,
                                                  "NÁZEV MAJETKU                       "_kam,
                                                  "S K P    ",
                                                  "NÁZEV SKP                      "_kam,
                                                  "OS  ",
                                                  "NÁZEV ODPISOVÉ SKUPINY    "_kam,
                                                  "  UMÍS "_kam,
                                                  "NÁZEV UMÍSTĚNÍ                 "_kam,
                                                  "ROK  ",
                                                  "VÝROBNÍ ČÍSLO  "_kam,
                                                  "ODP.MÍSTO "_kam,
                                                  "NÁZEV ODPOVĚD.MÍSTA  "_kam,
                                                  "VÝROB. "_kam,
                                                  "NÁZEV VÝROBCE                  "_kam,
                                                  "POŘÍZENÍ "_kam,
                                                  "ZAŘAZENÍ "_kam,
                                                  " ÚČ.POŘIZ.CENA "_kam,
                                                  "DAŇ.POŘIZ.CENA "_kam,
                                                  "NABYTÍ "_kam,
                                                  "NÁZEV ZPŮSOBU NABYTÍ "_kam,
                                                  "ZHODNOC. ",
                                                  "  ZMĚNA P.CENY "_kam,
                                                  "  CELK.ÚČ.CENA "_kam,
                                                  " CELK.DAŇ.CENA "_kam,
                                                  "DAT.VYŘ. "_kam,
                                                  "DŮV.VYŘ. "_kam,
                                                  "NÁZEV DŮVODU VYŘAZENÍ     "_kam,
                                                  " VÝSTUPNÍ CENA "_kam,
                                                  "DT ",
                                                  "POČ.ODP. "_kam,
                                                  "D.PŘER "_kam,
                                                  "D.ROKY ",
                                                  " PLÁN.DAŇ.ODP. "_kam,
                                                  " DAŇ.ODPIS KPR "_kam,
                                                  "ÚT "_kam,
                                                  "Ú.PŘER "_kam,
                                                  "Ú.ROKY "_kam,
                                                  "HARM ",
                                                  " PLÁN.ÚČT.ODP. "_kam,
                                                  " ÚČT.ODPIS KPR "_kam,
                                                  "",
                                                  "",
                                                  "",
                                                  "",
                                                  "",
                                                  "POSL.POŘ "_kam,
                                                  "POSL.ODP ",
                                                  "POSL.ÚČT "_kam,
                                                  "DOKL. ",
                                                  "D.ZAST ",
                                                  "Ú.ZAST "_kam,
                                                  "CZ-CC  ",
                                                  "  STAV ",
                                                  "K.STAV ",
                                                  "Ú.OPRA "_kam,
                                                  "ÚKOPRA "_kam};
  // A missing or extra entry would shift the slots after it; stopping here gives one clear failure
  // instead of a mismatch for each shifted heading.
  ASSERT_EQ(headings.size(), 63u);
  for (size_t i = 0; i < headings.size(); ++i) {
    // An empty entry means "not compared", not "expects an empty heading"; it keeps the place of
    // slots 48 to 52 so that 53 and later still line up.
    if (!headings[i].empty()) {
      EXPECT_EQ(print::CallColumn(uint8_t(i + 1), print::crHeading), std::string(headings[i])) << "slot " << i + 1;
    }
  }
  // One slot past the last column answers with an empty text, which pins 63 as the end of the
  // catalogue.
  EXPECT_EQ(print::CallColumn(64, print::crHeading), "");
}

// Four movements, of which a alone meets the three conditions; b, c and d each break a different
// one, so a bound that stops working shows up as an extra line.
TEST_F(AssetMovementReportsTest, TheResetPassesTheYearsPeriodsFlagZeroAndNoNegativeAmount) {
  TAssetMovement a = Movement("02-24", "10", "1");
  Amount(a, 467, 100);
  TAssetMovement b = Movement("02-24", "10", "2");
  Amount(b, 467, -5);
  TAssetMovement c = Movement("02-24", "10", "3");
  Amount(c, 467, 7);
  // Movement c has a valid period and a positive amount, so the flag byte behind slot 38 is the
  // sole reason it drops out. If it passed, the total would be 107.00.
  reinterpret_cast<uint8_t*>(&c)[543] = 1;
  // With a zero amount and flag 0, this movement is kept out by its period alone.
  TAssetMovement d = Movement("02-23", "10", "4");
  for (const TAssetMovement& m : {a, b, c, d}) Store(m);
  // The last list names the columns whose bounds apply. The line is 7 + 15 = 22 characters wide;
  // in the total, 14 signs and the 8 characters of " 100.00 " fill the same width.
  EXPECT_EQ(Body(Definition(kAssetMovementReportCode, {sDocument, sAccountingPrice}, {sDocument}, {},
                            {sPeriod, sAccountingPrice, sTaxInterrupted})),
            (std::vector<std::string>{"     1         100.00 ", Total(14) + " 100.00 "}));
}

// The kind is stored as "01" and the range is given as "1" to "5". Compared as plain text, "01"
// would sort below "1" and be lost, so the test shows that the range works on the code as
// displayed, " 1"; "07" falls outside it.
TEST_F(AssetMovementReportsTest, AStoredKindShowsRightAlignedAndPassesItsRange) {
  Store(Movement("02-24", "01", "1"));
  Store(Movement("02-24", "07", "2"));
  auto oneToFive = [] {
    // The index into bounds is not a slot number in general: the state catalogue's tests reach
    // slot 1 through bounds[0] and slot 23 through bounds[48]. Here the kind's entry happens to
    // carry the same number as its slot.
    CurrentCatalogue()->bounds[sKind].textFrom = "1";
    CurrentCatalogue()->bounds[sKind].textTo = "5";
  };
  EXPECT_EQ(Body(Definition(kAssetMovementReportCode, {sKind, sDocument}, {sDocument}, {}, {sKind}), oneToFive),
            (std::vector<std::string>{" 1      1 ", Total(10)}));
}

TEST_F(AssetMovementReportsTest, AMissingDisposalDateIsItsOwnGroup) {
  Store(Movement("02-24", "10", "1"));
  Store(Movement("02-24", "10", "2"));
  // Both movements share the missing date, so one subtotal closes them. The empty date picture
  // takes 8 characters and the mark "#" stands where the column's trailing blank would be: 9 + 7 =
  // 16, as in the detail lines.
  EXPECT_EQ(Body(Definition(kAssetMovementReportCode, {sDisposal, sDocument}, {sDisposal, sDocument}, {sDisposal})),
            (std::vector<std::string>{"  .  .        1 ", "  .  .        2 ", "  .  .  #" + Subtotal(7), Total(16)}));
}

// The code lists of the test folder are closed: each look-up gives its
// text of a missing code.
TEST_F(AssetMovementReportsTest, MissingCodesShowTheListsDefaults) {
  // Nothing is stored in this test; the text goes straight into the record the columns read. The
  // location gets a code its list can't supply, while the other codes stay blank.
  Text(AssetCatalogueMovement(), 409, 6, "77");
  // Two kinds of default appear: some look-ups give a wording, others (kind, worker, manufacturer)
  // only blanks. Both fill the full column, for instance 20 + 1 blanks for the kind name.
  struct Case {
    uint8_t slot;
    std::string shown;
  } cases[] = {
      {sKindName, std::string(21, ' ')},           {sSkpName, Pad("Nezařazeno"_kam, 30)},
      {sGroupName, Pad("Neodpisuje se", 25)},      {sLocationName, Pad("Neumístěno"_kam, 30)},
      {sWorkerName, std::string(21, ' ')},         {sManufacturerName, std::string(31, ' ')},
      {sAcquisitionName, Pad("Neurčeno"_kam, 20)}, {sDisposalReasonName, Pad("Neurčeno"_kam, 25)},
  };
  // The slot is cast to int for the message because a uint8_t would be streamed as a character.
  for (const Case& c : cases) EXPECT_EQ(print::CallColumn(c.slot, print::crText), c.shown) << int(c.slot);
}

// The two names agree in the 20 letters the column can show and differ only after them. Grouping
// by the shown text would merge the four movements under one subtotal; two subtotals prove that
// the whole name is compared.
TEST_F(AssetMovementReportsTest, KindNamesGroupByTheWholeName) {
  assets::OpenAssetMovementKinds();
  for (auto [number, name] :
       {std::pair{"1", std::string(20, 'K') + "AAA"}, std::pair{"2", std::string(20, 'K') + "BBB"}}) {
    assets::TAssetMovementKind k{};
    // The list's key is right-aligned, " 1", while the movements below are given a bare "1" and
    // must still find their kind.
    k.Number = common::RightAlignNumber(number, 2);
    k.Name = name;
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetMovementKindFile(), reinterpret_cast<const uint8_t*>(&k)));
  }
  recfile::ResetEngineStatus();
  Store(Movement("02-24", "1", "1"));
  Store(Movement("02-24", "1", "2"));
  Store(Movement("02-24", "2", "3"));
  Store(Movement("02-24", "2", "4"));
  const std::vector<std::string> body =
      Body(Definition(kAssetMovementReportCode, {sKindName, sDocument}, {sKindName, sDocument}, {sKindName}));
  // The report is already held in body, so the list can be closed before the comparison.
  assets::CloseAssetMovementKinds();
  const std::string shown = std::string(20, 'K');
  EXPECT_EQ(body,
            (std::vector<std::string>{shown + "      1 ", shown + "      2 ", shown + "#" + Subtotal(7),
                                      shown + "      3 ", shown + "      4 ", shown + "#" + Subtotal(7), Total(28)}));
}

}  // namespace
}  // namespace orb::catalogues
