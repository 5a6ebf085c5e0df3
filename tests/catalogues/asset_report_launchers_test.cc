// The four asset catalogues through the commands that run them (257, 258,
// 214, 213): each opens its files and code lists in the unit of the test
// folder, runs the generator with one definition over a small fixture and
// writes the whole report with the page frame into its list file (the
// data-set name with the period's list extension in the list folder).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "assets/core/asset_config.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_state.h"
#include "base/kamenicky.h"
#include "catalogues/catalogues_fixture.h"
#include "catalogues/report_cells.h"
#include "catalogues/core/asset_movement_reports.h"
#include "catalogues/core/asset_state_reports.h"
#include "catalogues/core/column_kinds.h"
#include "catalogues/core/small_asset_reports.h"
#include "catalogues/screens/catalogues_init.h"
#include "common/dates.h"
#include "common/periods.h"
#include "common/number_text.h"
#include "platform/file.h"
#include "print/core/report_gen.h"
#include "print/screens/report_def_list.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/assets/asset_card.h"
#include "records/shell/folders.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_movements.h"
#include "smallassets/core/small_asset_tables.h"

namespace orb::catalogues {
namespace {

using testing::Cell;
using testing::PadLeft;
using testing::PadRight;
using testing::SumCell;

std::string Fill(size_t n, char c) { return std::string(n, c); }

// The frame file read by the generator. In the expected reports the first line does not appear,
// "SESTAVA MAJETKU" stands above the column headings and "KONEC" below the total; the "!" lines
// end these two sections and are not printed.
const std::string kFrame = "Sestava\r\nSESTAVA MAJETKU\r\n!\r\nKONEC\r\n!\r\n";

// Takes an untyped pointer so that cards and movements of the different record types share one
// helper. The assertion leaves only this function when an add fails; the calling test carries on.
void Add(recfile::TRecordFile* file, const void* record) {
  ASSERT_TRUE(recfile::AddRecordWithKeys(file, static_cast<const uint8_t*>(record)));
  recfile::ResetEngineStatus();
}

// Used for the fixed-asset movements, whose fields are filled by byte offset here, while the other
// records are filled through their named members.
void Text(void* record, uint16_t offset, uint8_t width, std::string_view text) {
  SetFieldText(static_cast<uint8_t*>(record), TFieldRef{rkHeader, offset, width}, text);
}

class AssetReportLaunchersTest : public testing::TAprilReportTest {
 protected:
  // The report catalogues are held globally, so they are emptied before InitCatalogues fills them
  // and again in TearDown; entries left by another test can't mix with these.
  void SetUp() override {
    TAprilReportTest::SetUp();
    print::ClearReportCatalogues();
    InitCatalogues();
    print::testing::WriteWholeFile(Path("SESTAVA.F01"), kFrame);
  }
  void TearDown() override {
    print::ClearReportCatalogues();
    // This hook outlives the fixture too, so it is reset along with the catalogues before the base
    // class cleans up.
    assets::AssetStateReportHook.Reset();
    TAprilReportTest::TearDown();
  }
  // Runs the command with the definition chosen once in its list; the
  // titles the list was shown with and the report's list file.
  std::string Run(const std::function<void()>& command, const print::TReportDefinition& d, std::string_view dataSet) {
    titles.clear();
    // Stands in for the user at the definition list. The first call puts the definition in place
    // and returns true, so the report runs; the second returns false, which ends the command. The
    // definition is captured by copy.
    print::ReportGenHooks().DefinitionList.Set([this, d](std::string_view title) {
      titles.emplace_back(title);
      // The title is recorded before this check, so the refused second call counts as well and the
      // test expects the same title twice.
      if (titles.size() > 1) return false;
      print::ReportGen().CurrentDefinition = d;
      return true;
    });
    command();
    EXPECT_EQ(CurrentCatalogue(), nullptr) << "the work area lives for one launcher call";
    // The file is read after the command has returned. Output gives the program's own form of the
    // name, which has to be translated to a native one before the file can be opened.
    return orb::testing::ReadWholeFile(platform::NativeFileName(Output(dataSet)));
  }
  static std::string Output(std::string_view dataSet) {
    return shell::GetListFolder() + std::string(dataSet) + shell::GetPeriodListExt();
  }
  std::vector<std::string> titles;
};

// All four fixtures are stored first and their files closed again, because the commands open the
// files themselves. The commands then run one after another over the same data.
TEST_F(AssetReportLaunchersTest, EachCommandPrintsItsReportIntoItsListFile) {
  // Small-asset cards of kind 5: 100 and 250.50.
  // The small assets kept in the accounting period.
  smallassets::LoadSmallAssetConfig();
  // The settings were loaded just before, so saving writes the changed period along with the other
  // values as they were. It has to be on disk because the command works from its own start.
  smallassets::SmallAssetConfig().Period = int16_t(common::PeriodNumber("04-24"));
  smallassets::SaveSmallAssetConfig();
  ASSERT_TRUE(smallassets::OpenSmallAssetCards(true, false, false));
  for (auto [number, inventory, total] : {std::tuple{1, "1", 100.0}, std::tuple{2, "2", 250.5}}) {
    smallassets::TSmallAssetCard c{};
    c.DMINTCIS = number;
    c.Version = 2;
    c.DMDRUH = " 5";
    // Aligned to the full 8 characters, "1" becomes "       1", exactly the text the expected line
    // begins with.
    c.DMINVCIS = common::RightAlignNumber(inventory, 8);
    c.DMNAZEV = "Stůl"_kam;
    c.DMMNOZSTVI = TReal48(1.0);
    c.DMJEDNCENA = TReal48(total);
    // With a quantity of 1 the unit price and the total price agree, so the card is consistent in
    // itself.
    c.DMCELKCENA = TReal48(total);
    Add(smallassets::SmallAssetCards().File, &c);
  }
  smallassets::CloseSmallAssetCards();
  // Small-asset movements of the period: documents 7 and 3.
  ASSERT_TRUE(smallassets::OpenSmallAssetMovements());
  // Stored with 7 before 3 while the report lists 3 first, so the expected order comes from the
  // definition's sort and not from the order of storing. The total is 40.00 + 60.25 = 100.25.
  for (auto [document, total] : {std::pair{"7", 40.0}, std::pair{"3", 60.25}}) {
    smallassets::TSmallAssetMovement m{};
    m.Version = smallassets::kSmallAssetMovementVersion;
    m.POOBDOBI = "04-24";
    m.PODDRPO = " 1";
    m.PODOKLAD = common::RightAlignNumber(document, 6);
    m.DMINVCIS = "       1";
    m.DMCELKCENA = TReal48(total);
    Add(smallassets::SmallAssetMovements().File, &m);
  }
  smallassets::CloseSmallAssetMovements();
  // Fixed-asset movements: documents 12 (500000) and 11 (20000.40).
  assets::OpenAssetMovements();
  for (auto [document, price] : {std::pair{"12", 500000.0}, std::pair{"11", 20000.4}}) {
    assets::TAssetMovement m{};
    Text(&m, 5, 5, "04-24");
    Text(&m, 15, 2, " 1");
    Text(&m, 18, 6, common::RightAlignNumber(document, 6));
    Text(&m, 355, 8, "       1");
    const TReal48 r(price);
    // Offset 467 holds the accounting price shown by slot 24. The bytes are copied since the field
    // need not be aligned.
    std::memcpy(reinterpret_cast<uint8_t*>(&m) + 467, &r, sizeof r);
    Add(assets::AssetMovements().File, &m);
  }
  assets::CloseAssetMovements();
  // Asset cards: two of 31-00-00 and a disposed one, which the reset keeps out.
  assets::ReadAssetPeriodSettings();
  assets::ReadAssetConfiguration();
  ASSERT_TRUE(assets::OpenAssetState(1, false, 0));
  // The third card differs by its disposed flag; if it passed the condition on slot 1, its 5000.00
  // would raise the group's 2100.50.
  for (auto [inventory, name, total, start, monthly, disposed] :
       {std::tuple{"1", "SOUSTRUH", 900.0, 300.0, 10.0, 0}, std::tuple{"2", "FREZKA", 1200.5, 0.0, 25.25, 0},
        std::tuple{"3", "BUDOVA", 5000.0, 1000.0, 100.0, 1}}) {
    assets::TAssetCard c{};
    c.CardLayoutVersion = assets::kAssetCardLayoutVersion;
    c.MAINVCIS = common::RightAlignNumber(inventory, 8);
    c.MASKP = "310000";
    c.MANAZEV = name;
    c.MAZRUSEN = uint8_t(disposed);
    c.MACELKUCEN = TReal48(total);
    c.MAUOKPR = TReal48(start);
    // Equal amounts in all twelve months make the remaining price depend just on how many months
    // count. In period 04-24 there are four: 900 - 300 - 4 * 10 = 560.00 and 1200.50 - 0 - 4 *
    // 25.25 = 1099.50, together 1659.50.
    for (int m = 0; m < 12; ++m) c.MAUOOPR[m] = TReal48(monthly);
    Add(assets::AssetState().File, &c);
  }
  assets::CloseAssetState();

  const std::string head = "SESTAVA MAJETKU\r\n";
  const std::string foot = "KONEC\r\n";
  // The heading is 35 characters and a blank, which is the 36 in the dash and equals-sign runs of
  // the state report. There the subtotal is "31-00-00#" plus 9 + 36 dashes, and the total line
  // starts with 9 + 9 + 36 signs.
  const std::string name35(std::string("NÁZEV MAJETKU                       "_kam));
  struct Case {
    std::string_view what;
    std::function<void()> command;
    print::TReportDefinition definition;
    std::string title, dataSet, golden;
  } cases[] = {
      {"257", [] { RunSmallAssetReport(kSmallAssetStateCommand); },
       Definition(kSmallAssetStateReportCode, {3, 16}, {3}), " Stav DKP ", "DM_GSTAV",
       head + std::string("INVČÍSLO "_kam) + "   CENA CELKEM " + "\r\n" + "       1 " + Cell("100.00") + "\r\n" +
           "       2 " + Cell("250.50") + "\r\n" + Fill(9, '=') + SumCell("350.50", '=') + "\r\n" + foot},
      {"258", [] { RunSmallAssetReport(kSmallAssetMovementCommand); },
       Definition(kSmallAssetMovementReportCode, {5, 22}, {5}), " Pohyb DKP ", "DM_GPOHY",
       head + "DOKLAD " + "   CENA CELKEM " + "\r\n" + "     3 " + Cell("60.25") + "\r\n" + "     7 " + Cell("40.00") +
           "\r\n" + Fill(7, '=') + SumCell("100.25", '=') + "\r\n" + foot},
      {"214", [] { RunFixedAssetMovementReport(); }, Definition(kAssetMovementReportCode, {5, 24}, {5}),
       " Pohyb majetku ", "MA_GPOHY",
       head + "DOKLAD " + std::string(" ÚČ.POŘIZ.CENA "_kam) + "\r\n" + "    11 " + Cell("20000.40") + "\r\n" +
           "    12 " + Cell("500000.00") + "\r\n" + Fill(7, '=') + SumCell("520000.40", '=') + "\r\n" + foot},
      {"213", [] { RunFixedAssetStateReport(); },
       Definition(kAssetStateReportCode, {4, 2, 3, 16, 30}, {4, 2}, {4}, {1}), " Stav majetku ", "MA_GSTAV",
       head + std::string("S K P    INVČÍSLO "_kam) + name35 + std::string("  CELK.ÚČ.CENA "_kam) +
           std::string(" ÚČT.ZŮST.CENA "_kam) + "\r\n" + "31-00-00        1 " + PadRight("SOUSTRUH", 35) + " " +
           Cell("900.00") + Cell("560.00") + "\r\n" + "31-00-00        2 " + PadRight("FREZKA", 35) + " " +
           Cell("1200.50") + Cell("1099.50") + "\r\n" + "31-00-00#" + Fill(9 + 36, '-') + SumCell("2100.50", '-') +
           SumCell("1659.50", '-') + "\r\n" + Fill(9 + 9 + 36, '=') + SumCell("2100.50", '=') +
           SumCell("1659.50", '=') + "\r\n" + foot},
  };
  for (Case& c : cases) {
    // The list of viewed files lives in the fixture and would otherwise grow from case to case;
    // titles is cleared inside Run.
    viewed.clear();
    EXPECT_EQ(Run(c.command, c.definition, c.dataSet), c.golden) << c.what;
    EXPECT_EQ(titles, (std::vector<std::string>{c.title, c.title})) << c.what;
    // The finished report is handed to the viewer once, under the program's form of the name and
    // not the native one.
    EXPECT_EQ(viewed, (std::vector<std::string>{Output(c.dataSet)})) << c.what;
  }
}

}  // namespace
}  // namespace orb::catalogues
