// The fixed-asset state catalogue over asset cards stored in the test
// folder: the slot order the stored definitions refer to, the depreciation
// of the year by the month of the current period, the texts of a card
// without dates, parcel or known codes, the reset bounds (flags 0 only, no
// negative amount, no name above "Z"), the subtotals of text, flag, SKP and
// parcel groups.
#include "catalogues/core/asset_state_reports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "assets/core/asset_code_lists.h"
#include "base/kamenicky.h"
#include "catalogues/catalogues_fixture.h"
#include "catalogues/report_cells.h"
#include "catalogues/core/column_kinds.h"
#include "common/dates.h"
#include "print/core/report_gen.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/assets/asset_code_lists.h"
#include "records/shell/folders.h"

namespace orb::catalogues {
namespace {

using assets::TAssetCard;

// Slots of the columns the tests read.
enum : uint8_t {
  sDisposed = 1,
  sInventory = 2,
  sName = 3,
  sSkp = 4,
  sSkpName = 5,
  sGroupName = 7,
  sAcquired = 8,
  sAcquisitionName = 13,
  sTotalAccounting = 16,
  sDisposal = 18,
  sDisposalReasonName = 20,
  sAccountingInterrupted = 23,
  sAccountingThisYear = 28,
  sAccountingAccumulated = 29,
  sAccountingRemaining = 30,
  sTaxThisYear = 49,
  sTaxAccumulated = 50,
  sTaxRemaining = 51,
  sLocationName = 70,
  sWorkerName = 74,
  sManufacturerName = 76,
  sLastPosting = 79,
  sParcelNumber = 87,
  sOwnerSheet = 88,
  sParcelArea = 89,
};

constexpr char kMark = '#';

using testing::Cell;
using testing::PadLeft;
using testing::PadRight;
using testing::SumCell;

class AssetStateReportsTest : public testing::TAprilReportTest {
 protected:
  void SetUp() override {
    TAprilReportTest::SetUp();
    assets::SetUpAssetCardFile(cards, Path("MAMAT"));
    ASSERT_TRUE(recfile::OpenRecordFile(cards));
    BeginAssetStateCatalogue();
    print::ResetReportGenerator();
    RegisterAssetStateColumns();
    FillAssetStateJob(cards);
  }
  void TearDown() override {
    EndAssetStateCatalogue();
    recfile::CloseRecordFile(cards);
    recfile::DisposeRecordFile(cards);
    TAprilReportTest::TearDown();
  }
  static uint8_t* Bytes(TAssetCard& c) { return reinterpret_cast<uint8_t*>(&c); }
  // A card with its inventory number, SKP code and name.
  static TAssetCard Card(std::string_view inventory, std::string_view skp = "310000", std::string_view name = "STROJ") {
    TAssetCard c{};
    c.CardLayoutVersion = assets::kAssetCardLayoutVersion;
    c.MAINVCIS = inventory;
    c.MASKP = skp;
    c.MANAZEV = name;
    return c;
  }
  // The accounting (or tax) prices: total, depreciation at the start of
  // the year, the same depreciation in every month.
  static void Depreciation(TAssetCard& c, bool accounting, double total, double start, double monthly) {
    (accounting ? c.MACELKUCEN : c.MACELKDCEN) = TReal48(total);
    (accounting ? c.MAUOKPR : c.MADOKPR) = TReal48(start);
    for (int m = 0; m < 12; ++m) (accounting ? c.MAUOOPR : c.MADOOPR)[m] = TReal48(monthly);
  }
  void Store(TAssetCard c) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(cards, Bytes(c)));
    recfile::ResetEngineStatus();
  }
  static std::string Total(size_t n) { return std::string(n, '='); }
  static std::string Subtotal(size_t n) { return std::string(n, '-'); }

  recfile::PRecordFile cards = nullptr;
};

TEST_F(AssetStateReportsTest, TheSlotsHoldTheColumnsInTheirStoredOrder) {
  // The headings outside the five dimension columns (64..68).
  const std::vector<std::string_view> headings = {"Z ",
                                                  "INVČÍSLO "_kam,
                                                  "NÁZEV MAJETKU                       "_kam,
                                                  "S K P    ",
                                                  "NÁZEV SKP                 "_kam,
                                                  "OS  ",
                                                  "NÁZEV OS             "_kam,
                                                  "POŘÍZENÍ "_kam,
                                                  "ZAŘAZENÍ "_kam,
                                                  " ÚČ.POŘIZ.CENA "_kam,
                                                  "DAŇ.POŘIZ.CENA "_kam,
                                                  "NABYTÍ "_kam,
                                                  "NÁZEV ZPŮSOBU NABYTÍ "_kam,
                                                  "ZHODNOC. ",
                                                  "EVID.ZVÝŠ.CENY "_kam,
                                                  "  CELK.ÚČ.CENA "_kam,
                                                  " CELK.DAŇ.CENA "_kam,
                                                  "DAT.VYŘ. "_kam,
                                                  "VYŘ. "_kam,
                                                  "NÁZEV DŮVODU VYŘAZEN."_kam,
                                                  " VÝSTUPNÍ CENA "_kam,
                                                  "ÚT "_kam,
                                                  "Ú.PŘER "_kam,
                                                  "Ú.ROKY "_kam,
                                                  "HARM ",
                                                  " PLÁN.ÚČT.ODP. "_kam,
                                                  " ÚČT.ODPIS KPR "_kam,
                                                  " ÚČT.ODPIS OPR "_kam,
                                                  " ÚČT.OPR.CELK. "_kam,
                                                  " ÚČT.ZŮST.CENA "_kam,
                                                  "   ÚČT.O.LEDEN "_kam,
                                                  "    ÚČT.O.ÚNOR "_kam,
                                                  "  ÚČT.O.BŘEZEN "_kam,
                                                  "   ÚČT.O.DUBEN "_kam,
                                                  "  ÚČT.O.KVĚTEN "_kam,
                                                  "  ÚČT.O.ČERVEN "_kam,
                                                  "  ÚČT.O.ČERVEC "_kam,
                                                  "   ÚČT.O.SRPEN "_kam,
                                                  "    ÚČT.O.ZÁŘÍ "_kam,
                                                  "   ÚČT.O.ŘÍJEN "_kam,
                                                  " ÚČT.O.LISTOP. "_kam,
                                                  " ÚČT.O.PROSIN. "_kam,
                                                  "DT ",
                                                  "POČET "_kam,
                                                  "D.PŘER "_kam,
                                                  "D.ROKY ",
                                                  " PLÁN.DAŇ.ODP. "_kam,
                                                  " DAŇ.ODPIS KPR "_kam,
                                                  " DAŇ.ODPIS OPR "_kam,
                                                  " DAŇ.OPR.CELK. "_kam,
                                                  " DAŇ.ZŮST.CENA "_kam,
                                                  "   DAŇ.O.LEDEN "_kam,
                                                  "    DAŇ.O.ÚNOR "_kam,
                                                  "  DAŇ.O.BŘEZEN "_kam,
                                                  "   DAŇ.O.DUBEN "_kam,
                                                  "  DAŇ.O.KVĚTEN "_kam,
                                                  "  DAŇ.O.ČERVEN "_kam,
                                                  "  DAŇ.O.ČERVEC "_kam,
                                                  "   DAŇ.O.SRPEN "_kam,
                                                  "    DAŇ.O.ZÁŘÍ "_kam,
                                                  "   DAŇ.O.ŘÍJEN "_kam,
                                                  " DAŇ.O.LISTOP. "_kam,
                                                  " DAŇ.O.PROSIN. "_kam,
                                                  "",
                                                  "",
                                                  "",
                                                  "",
                                                  "",
                                                  "UMÍST. "_kam,
                                                  "NÁZEV UMÍSTĚNÍ                 "_kam,
                                                  "ROK  ",
                                                  "VÝROBNÍ ČÍSLO  "_kam,
                                                  "ODP.PRA ",
                                                  "NÁZEV ODPOV.MÍSTA    "_kam,
                                                  "VÝROBCE "_kam,
                                                  "NÁZEV VÝROBCE        "_kam,
                                                  "POSL.POŘ "_kam,
                                                  "POSL.ODP ",
                                                  "POSL.ÚČT "_kam,
                                                  "DOKL. ",
                                                  "Ú.ZAST "_kam,
                                                  "D.ZAST ",
                                                  "  STAV ",
                                                  "K.STAV ",
                                                  "Ú.OPRA "_kam,
                                                  "ÚKOPRA "_kam,
                                                  "  ČÍSLO POZEMKU "_kam,
                                                  "    LV ",
                                                  "       VÝMĚRA "_kam,
                                                  "CZ-CC  ",
                                                  "DOKLAD ",
                                                  "DP "};
  ASSERT_EQ(headings.size(), size_t(kAssetStateColumns));
  for (size_t i = 0; i < headings.size(); ++i) {
    const uint8_t slot = uint8_t(i + 1);
    if (!headings[i].empty()) {
      EXPECT_EQ(print::CallColumn(slot, print::crHeading), headings[i]) << "slot " << int(slot);
    }
  }
  // The dimension columns: the level's short heading and a blank.
  const std::vector<size_t> dimensionWidths = {6, 5, 5, 5, 6};
  for (size_t i = 0; i < dimensionWidths.size(); ++i)
    EXPECT_EQ(print::CallColumn(uint8_t(64 + i), print::crHeading).size(), dimensionWidths[i]) << 64 + i;
  EXPECT_EQ(print::CallColumn(93, print::crHeading), "");
  // The monthly columns are described by their month.
  EXPECT_EQ(print::CallColumn(37, print::crDescription), std::string("Měsíční účt.odpis za červenec"_kam));
  EXPECT_EQ(print::CallColumn(63, print::crDescription), std::string("Měsíční daň.odpis za prosinec"_kam));
}

// The price 900, 300 written off before the year and 10 in every month:
// the year counts the months up to the current period's (13 and 14 as 12,
// 00 as 1), whatever the card's dates say.
TEST_F(AssetStateReportsTest, TheDepreciationOfTheYearRunsToTheMonthOfTheCurrentPeriod) {
  TAssetCard& card = AssetCatalogueCard();
  Depreciation(card, true, 900, 300, 10);
  Depreciation(card, false, 1000, 200, 20);
  card.MADNAKUPU = common::DMYToDate(1, 12, 2024);
  struct Case {
    std::string period;
    std::string accounting[3], tax[3];
  } cases[] = {
      {"04-24", {"40.00", "340.00", "560.00"}, {"80.00", "280.00", "720.00"}},
      {"13-24", {"120.00", "420.00", "480.00"}, {"240.00", "440.00", "560.00"}},
      {"00-24", {"10.00", "310.00", "590.00"}, {"20.00", "220.00", "780.00"}},
  };
  for (const Case& c : cases) {
    shell::Naming().UcetniObdobi = c.period;
    const uint8_t accounting[] = {sAccountingThisYear, sAccountingAccumulated, sAccountingRemaining};
    const uint8_t tax[] = {sTaxThisYear, sTaxAccumulated, sTaxRemaining};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(print::CallColumn(accounting[i], print::crText), Cell(c.accounting[i])) << c.period << " " << i;
      EXPECT_EQ(print::CallColumn(tax[i], print::crText), Cell(c.tax[i])) << c.period << " " << i;
    }
  }
}

// The code lists and the land register of the test folder are closed: each
// look-up gives its text of a missing entry, a card without a parcel its
// zero parts, a card without dates the empty picture.
TEST_F(AssetStateReportsTest, ACardWithoutDatesParcelOrKnownCodesShowsTheDefaults) {
  TAssetCard& card = AssetCatalogueCard();
  card = Card("       1");
  card.MAUMISTENI = "77";
  struct Case {
    uint8_t slot;
    std::string shown;
  } cases[] = {
      {sSkpName, PadRight(std::string("Nezařazeno"_kam), 25) + " "},
      {sGroupName, PadRight("Neodpisuje se", 20) + " "},
      {sLocationName, PadRight(std::string("Neumístěno"_kam), 30) + " "},
      {sAcquisitionName, PadRight(std::string("Neurčeno"_kam), 20) + " "},
      {sDisposalReasonName, PadRight(std::string("Neurčeno"_kam), 20) + " "},
      {sWorkerName, std::string(21, ' ')},
      {sManufacturerName, std::string(21, ' ')},
      {sAcquired, "  .  .   "},
      {sDisposal, "  .  .   "},
      {sLastPosting, "  .  .   "},
      {sParcelNumber, std::string(8, ' ') + "0/ 0/ 0 "},
      {sOwnerSheet, "     0 "},
      {sParcelArea, std::string(12, ' ') + "0 "},
      {sSkp, "31-00-00 "},
      {sDisposed, "N "},
      {sAccountingInterrupted, "     N "},
  };
  for (const Case& c : cases) EXPECT_EQ(print::CallColumn(c.slot, print::crText), c.shown) << int(c.slot);
}

// After the reset a flag passes 0 only, an amount range stops below zero
// and a text range at "Z…Z"; the dates and bytes of an empty card pass.
TEST_F(AssetStateReportsTest, TheResetPassesFlagZeroNoNegativeAmountAndNoNameAboveZ) {
  TAssetCard kept = Card("1");
  Depreciation(kept, true, 900, 300, 10);
  TAssetCard disposed = Card("2");
  disposed.MAZRUSEN = 1;
  TAssetCard interrupted = Card("3");
  interrupted.MAUCTOPRER = 1;
  TAssetCard negative = Card("4");
  Depreciation(negative, true, 0, 10, 0);
  TAssetCard accented = Card("5", "310000", "ČERPADLO"_kam);
  TAssetCard lower = Card("6", "310000", "lis");
  for (const TAssetCard& c : {kept, disposed, interrupted, negative, accented, lower}) Store(c);
  EXPECT_EQ(Body(Definition(kAssetStateReportCode, {sInventory, sAccountingRemaining}, {sInventory}, {},
                            {sDisposed, sAccountingInterrupted, sAccountingRemaining, sName, sAcquired, 22})),
            (std::vector<std::string>{"       1 " + Cell("560.00"), Total(9) + SumCell("560.00", '=')}));
  // The other value chosen, the disposed card alone passes.
  auto disposedOnly = [] { CurrentCatalogue()->bounds[0].choice = true; };
  EXPECT_EQ(Body(Definition(kAssetStateReportCode, {sInventory}, {sInventory}, {}, {sDisposed}), disposedOnly),
            (std::vector<std::string>{"       2 ", Total(9)}));
}

// A subtotal line is as wide as a detail line: the group column shows its
// key (an SKP code as "99-99-99") where its value stands and the mark where
// the value's last blank stands; the remaining values sum with the group.
TEST_F(AssetStateReportsTest, GroupsBySkpAndFlagShowTheirKeyAndSums) {
  TAssetCard a = Card("1", "310000");
  Depreciation(a, true, 900, 300, 10);
  a.MAUCTOPRER = 1;
  TAssetCard b = Card("2", "310000");
  Depreciation(b, true, 1200.5, 0, 25.25);
  b.MAUCTOPRER = 1;
  TAssetCard c = Card("3", "420000");
  Depreciation(c, true, 5000, 1000, 100);
  for (const TAssetCard& card : {a, b, c}) Store(card);
  EXPECT_EQ(
      Body(Definition(kAssetStateReportCode, {sSkp, sInventory, sAccountingRemaining}, {sSkp, sInventory}, {sSkp})),
      (std::vector<std::string>{"31-00-00        1 " + Cell("560.00"), "31-00-00        2 " + Cell("1099.50"),
                                "31-00-00" + std::string(1, kMark) + Subtotal(9) + SumCell("1659.50", '-'),
                                "42-00-00        3 " + Cell("3600.00"), Total(18) + SumCell("5259.50", '=')}));
  // The flag "Ú.PŘER" as the group: five blanks, the letter, the mark. Its
  // condition widened to both values.
  auto both = [] { CurrentCatalogue()->bounds[48].choice = true; };
  EXPECT_EQ(Body(Definition(kAssetStateReportCode, {sAccountingInterrupted, sInventory},
                            {sAccountingInterrupted, sInventory}, {sAccountingInterrupted}, {sAccountingInterrupted}),
                 both),
            (std::vector<std::string>{"     A        1 ", "     A        2 ",
                                      "     A" + std::string(1, kMark) + Subtotal(9), Total(16)}));
}

// The parcel of a card is the land-register entry of its inventory number:
// its number, owner sheet and whole area; a group by the parcel number
// shows it with the mark in a line of the detail's width.
TEST_F(AssetStateReportsTest, TheLandRegisterColumnsReadTheCardsParcel) {
  assets::OpenAssetList(assets::TAssetListId::LandRegister);
  // Cards 1 and 3 lie on parcels of one number, card 2 has none.
  for (auto [inventory, sheet, area] : {std::tuple{"       1", "77", 12.2}, std::tuple{"       3", "88", 3.2}}) {
    assets::TLandParcel p{};
    p.INVCISEP = inventory;
    p.CISEP = "123";
    p.CISEPD1 = "4";
    p.CISEPD2 = "5";
    p.LV = sheet;
    p.VYMERA = TReal48(area);
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::LandRegister).File,
                                           reinterpret_cast<const uint8_t*>(&p)));
  }
  recfile::ResetEngineStatus();
  for (const char* inventory : {"1", "2", "3"}) Store(Card(inventory));
  const std::vector<std::string> body =
      Body(Definition(kAssetStateReportCode, {sParcelNumber, sOwnerSheet, sParcelArea, sInventory},
                      {sParcelNumber, sInventory}, {sParcelNumber}));
  assets::CloseAssetList(assets::TAssetListId::LandRegister);
  const std::string none = std::string(8, ' ') + "0/ 0/ 0 ";
  const std::string parcel = "      123/ 4/ 5 ";
  EXPECT_EQ(body, (std::vector<std::string>{
                      none + "     0 " + PadLeft("0", 13) + " " + "       2 ",
                      parcel + "    77 " + PadLeft("12", 13) + " " + "       1 ",
                      parcel + "    88 " + PadLeft("3", 13) + " " + "       3 ",
                      "   " + Subtotal(2) + " 123/ 4/ 5" + kMark + Subtotal(7) + SumCell("15", '-', 13) + Subtotal(9),
                      Total(23) + SumCell("15", '=', 13) + Total(9)}));
}

}  // namespace
}  // namespace orb::catalogues
