// The check of the asset cards against the code lists: the lines of its
// three sections for a small set of cards (a missing classification, two
// missing codes of one card, prices below, at and above the minimum and the
// SKP 999999 that is never reported), a dimension not in use, and an
// interruption in the first section.
#include "assets/core/asset_card_check.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_state.h"
#include "assets_core_fixture.h"
#include "base/progress.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/machines.h"
#include "common/number_text.h"
#include "print/core/report_output.h"
#include "recfile/record_ops.h"

namespace orb::assets::test {
namespace {

class CardCheckTest : public AssetsCoreTest {
 protected:
  void SetUp() override {
    AssetsCoreTest::SetUp();
    StartRecordEngine();
    ResetAssetState();
    ReadAssetPeriodSettings();
    ReadAssetConfiguration();
    AssetPeriodSettings().MinPriceTangible = 40000.0;
    ASSERT_TRUE(OpenAssetState(0, true, 0));
    OpenAssetList(TAssetListId::Classification);
    codelists::OpenCostCentres();
    codelists::OpenMachineList();
    // The dimensions in use: cost centres and machines; performances not.
    for (auto& d : codelists::GetDimensionTexts()) d.Used = 0;
    codelists::GetDimensionTexts()[3].Used = 1;
    codelists::GetDimensionTexts()[6].Used = 1;
    TProductClassification k{};
    k.Version = 2;
    k.Skp = "123456";
    k.Os = "2 ";
    k.CzCc = "      ";
    ASSERT_TRUE(
        recfile::AddRecordWithKeys(AssetList(TAssetListId::Classification).File, reinterpret_cast<const uint8_t*>(&k)));
    codelists::TCostCentreRecord centre{};
    centre.CisStred = "    1";
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::CostCentreList().File, reinterpret_cast<uint8_t*>(&centre)));
    codelists::TMachineRecord machine{};
    machine.CisStroj = "   1";
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::MachineList().File, reinterpret_cast<uint8_t*>(&machine)));
  }
  void TearDown() override {
    progress::Hooks().Show.Reset();
    print::ResetReportOutput();
    codelists::CloseMachineList();
    codelists::CloseCostCentres();
    CloseAssetList(TAssetListId::Classification);
    CloseAssetState();
    ResetAssetState();
    codelists::FreeDimensionTexts();
    recfile::EngineDone();
    AssetsCoreTest::TearDown();
  }
  // A card in the classification with the codes of the lists and a price.
  static void Add(std::string_view inventory, std::string_view name, double price, std::string_view skp = "123456",
                  std::string_view centre = "1", std::string_view machine = "1", std::string_view performance = "9") {
    TAssetCard c{};
    ClearAssetCard(c, true);
    c.MAINVCIS = common::RightAlignNumber(inventory, 8);
    c.MANAZEV = name;
    c.MASKP = skp;
    c.MAOS = "2 ";
    c.MACZCC = "      ";
    c.MADPORICEN = price;
    c.MASTREDISK = centre;
    c.MASTROJ = machine;
    c.MAVYKON = performance;
    NormalizeAssetCard(c);
    ASSERT_TRUE(recfile::AddRecordWithKeys(AssetState().File, reinterpret_cast<const uint8_t*>(&c)));
  }
  // The protocol's lines between a section's column line and its end line,
  // without the printer tags.
  std::vector<std::vector<std::string>> Sections() {
    print::ResetReportOutput();
    print::ReportOutput().ReportFileName = dir + "/KONTROLA.TXT";
    EXPECT_FALSE(print::OpenReportOutput(print::EmptyProcedure));
    WriteAssetCardChecks(false);
    print::CloseReportOutput();
    std::ifstream in(dir + "/KONTROLA.TXT", std::ios::binary);
    std::vector<std::vector<std::string>> sections;
    std::vector<std::string>* open = nullptr;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::string plain;
      for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '^' && i + 2 < line.size() + 1 && i + 2 <= line.size() && std::isdigit(uint8_t(line[i + 1])))
          i += 2;
        else plain += line[i];
      }
      if (plain == std::string(70, '-')) {
        sections.emplace_back();
        open = &sections.back();
      } else if (plain.rfind("===", 0) == 0) {
        open = nullptr;
      } else if (open != nullptr) {
        open->push_back(plain);
      }
    }
    return sections;
  }
};

TEST_F(CardCheckTest, EachSectionReportsWhatIsMissing) {
  Add("1", "Soustruh", 50000);
  Add("2", "Vrtačka"_kam, 39999.99, "123456", "7", "8");  // centre and machine missing, price below
  Add("3", "Pozemek", 1, "999999");                       // not classified; SKP 999999 is never too cheap
  Add("4", "Lis", 40000);                                 // exactly the minimum
  Add("5", "Bruska", 1, "123400");
  const std::vector<std::vector<std::string>> s = Sections();
  ASSERT_EQ(s.size(), 3u);
  const std::string p2 = "            2   " + std::string("Vrtačka"_kam) + std::string(28, ' ');
  EXPECT_EQ(s[0],
            (std::vector<std::string>{"            3   Pozemek" + std::string(28, ' ') + "       99-99-99        2 ",
                                      "            5   Bruska" + std::string(29, ' ') + "       12-34-00        2 "}));
  ASSERT_EQ(s[1].size(), 2u);
  EXPECT_EQ(p2.size(), 51u);
  EXPECT_EQ(s[1][0], p2 + "   " + codelists::GetDimensionColumn(3, 9) + " " + "    7");
  EXPECT_EQ(s[1][1], std::string(51, ' ') + "   " + codelists::GetDimensionColumn(6, 5) + "     " + "    8");
  // Below the minimum: 2 and 5; at the minimum and with SKP 999999: not.
  ASSERT_EQ(s[2].size(), 2u);
  EXPECT_EQ(s[2][0].substr(0, 51), p2);
  EXPECT_EQ(common::TrimText(s[2][0].substr(51)), "39.999,99") << s[2][0];
  EXPECT_EQ(s[2][1].substr(0, 20), "            5   Brus");
}

TEST_F(CardCheckTest, AnInterruptionInTheFirstSectionLeavesTheOthersEmpty) {
  Add("1", "Soustruh", 1, "111111");
  Add("2", "Vrtačka"_kam, 1, "111111", "7");
  progress::Hooks().Show.Set([](uint32_t, uint32_t) { progress::Interrupted() = true; });
  const std::vector<std::vector<std::string>> s = Sections();
  ASSERT_EQ(s.size(), 3u);     // every heading and end line is still written
  EXPECT_EQ(s[0].size(), 1u);  // the walk stops after the first card
  EXPECT_TRUE(s[1].empty());
  EXPECT_TRUE(s[2].empty());
}

}  // namespace
}  // namespace orb::assets::test
