// The performance check of the entry fields: with posting checks off and
// the performance not required anything passes; a blank code goes through
// the lookup alone; with the cost-centre and the plot limit both on only the
// cost centre's applies; a performance the centre allows passes without a
// question, one it does not is offered for its list and refused on "Ne".
#include "stock/screens/performance_check.h"

#include "codelists/screens/cost_centres_screen.h"
#include "codelists/dimension_lists_fixture.h"
#include "codelists/screens/plots_screen.h"
#include "records/codelists/plots.h"
#include "common/record_access.h"
#include "base/kamenicky.h"

namespace orb::stock::test {
namespace {

using namespace codelists;
using codelists::test::AddTo;
using ::testing::HasSubstr;

class PerformanceCheckTest : public codelists::test::TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    OpenCostCentres();
    OpenPerformanceList();
    OpenPlotList();
    shell::InstallationRecord().PovinyStred = 1;
    shell::InstallationRecord().PovinyVykon = 1;
    TCostCentreRecord centre{};
    centre.CisStred = "1";
    centre.NazStred = "Sklad";
    centre.Vykon[0] = "3";
    NormalizeCostCentreRecord(centre);
    AddTo(CostCentreList().File, centre);
    for (auto [code, name] : {std::pair{"3", "Orba"}, std::pair{"4", "Seti"}}) {
      TPerformanceRecord p{};
      p.CisVykon = code;
      p.NazVykon = name;
      NormalizePerformanceRecord(p);
      AddTo(PerformanceList().File, p);
    }
  }
  void TearDown() override {
    PlotPerformanceLimit() = false;
    common::ResetRecordAccess();
    TCodeListTest::TearDown();
  }
  bool Check(std::string_view text) {
    ui::TEntryField f = codelists::test::Typed(text);
    code = 0;
    message.clear();
    return ValidatePerformanceCode(f, code, message);
  }
  uint8_t code = 0;
  std::string message;
};

TEST_F(PerformanceCheckTest, WithChecksOffAnyTextPasses) {
  shell::InstallationRecord().ZakazKontrolyUctovani = 1;
  shell::InstallationRecord().PovinyVykon = 0;
  EXPECT_TRUE(Check("9876"));
  EXPECT_TRUE(questions.empty());
}

TEST_F(PerformanceCheckTest, BothLimitsOnOnlyTheCostCentreLimitApplies) {
  SetCostCentreBrowseFilter("1");
  ASSERT_TRUE(CostCentreLimit().Limited);
  PlotPerformanceLimit() = true;  // the plot in the buffer allows nothing
  // Allowed at the centre: accepted without a question.
  EXPECT_TRUE(Check("3"));
  EXPECT_TRUE(questions.empty());
  // Not allowed at the centre: asked about the centre, "Ne" refuses quietly.
  answer = false;
  EXPECT_FALSE(Check("4"));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("není u položky středisko [1] povolen."));
  EXPECT_THAT(questions[0], HasSubstr("[4:Seti]"));
  EXPECT_THAT(questions[0], HasSubstr("k položce středisko [1:Sklad]?"));
  EXPECT_TRUE(message.empty());
  // "Ano": the link is added and the code accepted.
  answer = true;
  EXPECT_TRUE(Check("4"));
  EXPECT_EQ(CostCentreList().Record.Vykon[1].str(), "   4");
}

TEST_F(PerformanceCheckTest, ThePlotLimitWithoutTheCentreLimit) {
  TPlotRecord plot{};
  plot.CisPozem = "7";
  plot.NazPozem = "Pole";
  plot.Vykon[0] = "3";
  NormalizePlotRecord(plot);
  AddTo(PlotList().File, plot);
  PlotList().Record = plot;
  PlotPerformanceLimit() = true;
  EXPECT_TRUE(Check("3"));
  EXPECT_TRUE(questions.empty());
  // "Ne" on the plot: the lookup's verdict stands.
  answer = false;
  EXPECT_TRUE(Check("4"));
  ASSERT_EQ(questions.size(), 1u);
  answer = true;
  EXPECT_TRUE(Check("4"));
  EXPECT_TRUE(IsPerformanceAllowedAtPlot("4"));
  ClearPlotBrowseFilter();
  EXPECT_FALSE(PlotPerformanceLimit());
}

// Without the right to change the centre's or the plot's list nothing is
// asked: a performance the list lacks is refused with error 4 and its text.
TEST_F(PerformanceCheckTest, WithoutTheRightToChangeTheListTheCodeIsRefused) {
  common::BrowseAccessHooks.Level.Set([](uint16_t) -> uint8_t { return 1; });
  SetCostCentreBrowseFilter("1");
  EXPECT_TRUE(Check("3"));
  EXPECT_FALSE(Check("4"));
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(code, 4);
  EXPECT_EQ(message,
            GetDimensionCaption(4) + Utf8ToKamenicky(" není pro položku ") + GetDimensionCaption(3) + " povolen.");
  ClearCostCentreBrowseFilter();

  PlotPerformanceLimit() = true;  // the plot in the buffer allows nothing
  EXPECT_FALSE(Check("4"));
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(code, 4);
  EXPECT_EQ(message,
            GetDimensionCaption(4) + Utf8ToKamenicky(" není pro položku ") + GetDimensionCaption(7) + " povolen.");
}

}  // namespace
}  // namespace orb::stock::test
