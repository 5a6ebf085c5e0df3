// The plots: the stored record with its 20 performance slots, the print
// that lists the slots up to the first free one, the form's cost-centre
// field that stays editable with cost centres off, POZEMEK.DBF read by
// python3-dbfread and imported back, the list of a new plot on the screen,
// and the shared code lists opened in their order.
#include "dimension_lists_fixture.h"
#include "codelists/screens/plots_screen.h"
#include "common/report_hooks.h"
#include "ui/lists/browse_loop.h"
#include "codelists/screens/cost_centres_module.h"
#include "common/group_totals.h"

namespace orb::codelists::test {
namespace {

// Builds a plot as the list stores it. Vykon has 20 slots, so `slots` must not be longer than
// that.
TPlotRecord Plot(std::string_view code, std::string_view name, std::string_view centre = "",
                 std::vector<std::string> slots = {}) {
  TPlotRecord r{};
  r.CisPozem = code;
  r.NazPozem = name;
  r.CisStred = centre;
  for (size_t i = 0; i < slots.size(); ++i) r.Vykon[i] = slots[i];
  // Normalising comes last because it works on the filled fields: it right-aligns the numbers and
  // turns blank ones into 0, so slot "3" becomes "   3" and an empty slot "   0".
  NormalizePlotRecord(r);
  return r;
}

class PlotsTest : public TCodeListTest {
 protected:
  // The base fixture is set up first, then the plots and the two lists they refer to are opened.
  void SetUp() override {
    TCodeListTest::SetUp();
    OpenPlotList();
    OpenPerformanceList();
    OpenCostCentres();
  }
  // Adds a performance, normalised like the plots, so that a plot's slot number can find its name.
  void AddPerformance(std::string_view code, std::string_view name) {
    TPerformanceRecord r{};
    r.CisVykon = code;
    r.NazVykon = name;
    NormalizePerformanceRecord(r);
    AddTo(PerformanceList().File, r);
  }
};

TEST_F(PlotsTest, ThePrintListsTheSlotsUpToTheFirstFreeOne) {
  shell::InstallationRecord().PovinyVykon = 1;
  AddPerformance("3", "Orba");
  AddPerformance("4", "Setí"_kam);
  // The gap in the third slot is followed by another "3". It must not be printed, so two lines are
  // expected although three slots are filled.
  const TPlotRecord r = Plot("1", "Pole", "", {"3", "4", "", "3"});
  EXPECT_EQ(r.Vykon[2].str(), "   0");
  EXPECT_EQ(r.CisStred.str(), "    0");
  std::vector<std::string> printed;
  common::WriteReportLineHook.Set([&](std::string_view t) { printed.emplace_back(t); });
  // The record is passed as raw bytes and was not added to the plot file; the names come from the
  // performance list.
  PrintPlotListLine(PlotList().File, reinterpret_cast<const uint8_t*>(&r));
  ASSERT_EQ(printed.size(), 2u) << ::testing::PrintToString(printed);
  EXPECT_EQ(printed[0], "Pole" + std::string(16, ' ') + "     1" + "        3 - " + Pad("Orba", 20));
  // The second slot gets a line of its own, where blanks replace the plot's name and code.
  EXPECT_EQ(printed[1], std::string(74, ' ') + "        4 - " + Pad("Setí"_kam, 20));
  // A missing performance prints with blanks for its name.
  printed.clear();
  // Performance 9 was not added: its number is still printed, with 20 blanks where the name would
  // be.
  const TPlotRecord missing = Plot("2", "Louka", "", {"9"});
  PrintPlotListLine(PlotList().File, reinterpret_cast<const uint8_t*>(&missing));
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_THAT(printed[0], ::testing::EndsWith(std::string(5, ' ') + "   9 - " + std::string(20, ' ')));
}

TEST_F(PlotsTest, PozemekDbfKeepsItsFieldsAndComesBackThroughTheImport) {
  AddTo(PlotList().File, Plot("12", "Pole u lesa", "101", {"3", "4"}));
  // The second plot has neither centre nor slots, so the round trip below also covers a record
  // with empty fields.
  AddTo(PlotList().File, Plot("2", "Louka"));
  ExportPlotDbf(PlotList().File);
  const std::string dump = DbfDump(dir / "POZEMEK.DBF");
  // One continuous substring fixes the order of the fields as well as their types and widths. The
  // next check has VYKON020 followed directly by the end of the field list.
  EXPECT_THAT(dump, HasSubstr("F CISPOZEM N 5 0\nF NAZPOZEM C 20 0\nF CISSTRED N 5 0\nF VYKON001 N 4 0\n"));
  EXPECT_THAT(dump, HasSubstr("F VYKON020 N 4 0\nV"));
  // A free slot is exported as the number 0, as VYKON003 shows, not as a blank.
  EXPECT_THAT(dump, HasSubstr("R 1 CISPOZEM 12\nR 1 NAZPOZEM Pole u lesa\nR 1 CISSTRED 101\nR 1 VYKON001 3\n"
                              "R 1 VYKON002 4\nR 1 VYKON003 0\n"));
  ExpectRoundTrip<TPlotRecord>(PlotList().File, ExportPlotDbf, ImportPlotDbf, OpenPlotList, ClosePlotList,
                               dir / "POZEMKY");
}

TEST_F(PlotsTest, TheListAddsAPlotInItsFormWhoseCostCentreStaysEditable) {
  using namespace platform;
  shell::InstallationRecord().PovinyStred = 0;  // the plot's centre is editable all the same
  // The centre typed into the form below is put into its list first, so number 5 exists there.
  TCostCentreRecord centre{};
  centre.CisStred = "5";
  centre.NazStred = "Farma";
  NormalizeCostCentreRecord(centre);
  AddTo(CostCentreList().File, centre);
  AddTo(PlotList().File, Plot("2", "Louka"));
  std::vector<std::string> screens;
  // Keeps a picture of the screen at each browse command; the first must show the list's title.
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  L(KeyF(3));
  // The keys are queued before the command runs, in the order of the form's fields: code, name,
  // cost centre. If the centre were skipped, the 5 would not reach CisStred and the check below
  // would fail.
  Keys().Type("7").Key(kKeyEnter);
  Keys().Type("Pole").Key(kKeyEnter);
  Keys().Type("5").Key(kKeyEnter);
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);
  L(kKeyEsc);
  RunPlotListCommand();
  ASSERT_GE(screens.size(), 1u);
  EXPECT_THAT(screens[0], HasSubstr(" Pozemky "));
  // Read through index 1, where the right-aligned "    2" sorts before "    7", so the new plot is
  // got[1]. The size assertion protects that access.
  const std::vector<TPlotRecord> got = InKeyOrder<TPlotRecord>(PlotList().File, 1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].CisPozem.str(), "    7");
  EXPECT_EQ(got[1].CisStred.str(), "    5");
  // The last slot was not typed, yet it is stored as a normalised 0.
  EXPECT_EQ(got[1].Vykon[19].str(), "   0");
}

TEST_F(PlotsTest, TheSharedCodeListsOpenInTheirOrderAndCloseAgain) {
  // SetUp has opened these three lists already. They are closed first, so that the checks below
  // prove the shared opening and not the fixture's.
  ClosePlotList();
  ClosePerformanceList();
  CloseCostCentres();
  InitDimensionLists();
  common::OpenSharedCodeLists();
  EXPECT_TRUE(IsCostCentreListOpen());
  EXPECT_TRUE(IsPerformanceListOpen());
  EXPECT_TRUE(IsPlotListOpen());
  EXPECT_TRUE(IsOrderListOpen());
  EXPECT_TRUE(IsOj2ListOpen());
  common::ClearSharedCodeListRecords();
  // A cleared record holds a bare "0", unlike the right-aligned "    0" of a normalised one.
  EXPECT_EQ(OrderList().Record.CisStred.str(), "0");
  common::CloseSharedCodeLists();
  EXPECT_FALSE(IsCostCentreListOpen());
  EXPECT_FALSE(IsOj2ListOpen());
  // The hooks outlive the test, so they are reset once the lists are closed.
  common::ResetSharedCodeListHooks();
}

}  // namespace
}  // namespace orb::codelists::test
