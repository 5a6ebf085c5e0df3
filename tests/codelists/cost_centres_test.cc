// The cost centres with their allowed performances and the performances:
// the stored records and keys, the limit of the performance pick list to a
// centre, the check of a performance field that offers to add a missing
// allowed performance, the add against another station's edit of the same
// centre, STREDISK.DBF and VYKON.DBF read by python3-dbfread and imported
// back, and the cost-centre check with the list closed.
#include <sys/wait.h>
#include <unistd.h>

#include "codelists/core/statement_key_names.h"
#include "dimension_lists_fixture.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/screens/performances_screen.h"
#include "ui/lists/browse_loop.h"
#include "shell/users/access_rights.h"
#include "ui/lists/code_lookup.h"

namespace orb::codelists::test {
namespace {

TCostCentreRecord Centre(std::string_view code, std::string_view name, std::vector<std::string> slots = {}) {
  TCostCentreRecord r{};
  r.CisStred = code;
  r.NazStred = name;
  for (size_t i = 0; i < slots.size(); ++i) r.Vykon[i] = slots[i];
  NormalizeCostCentreRecord(r);
  return r;
}

TPerformanceRecord Performance(std::string_view code, std::string_view name, double koef = 0) {
  TPerformanceRecord r{};
  r.CisVykon = code;
  r.NazVykon = name;
  r.Koef = koef;
  NormalizePerformanceRecord(r);
  return r;
}

class CostCentresTest : public TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    OpenCostCentres();
    OpenPerformanceList();
  }
};

TEST_F(CostCentresTest, RecordsHoldTheirSlotsNormalisedAndTheAllowedTestAlignsTheCode) {
  const TCostCentreRecord fresh = Centre("", "");
  EXPECT_EQ(fresh.CisStred.str(), "    0");
  for (const auto& slot : fresh.Vykon) EXPECT_EQ(slot.str(), "   0");
  // The browse row: 30 slots of a new centre as "   0" each.
  std::string thirty;
  for (int i = 0; i < 30; ++i) thirty += "   0";
  EXPECT_EQ(FormatCostCentreRow(Centre("7", "Dílna"_kam), 1), "     7  " + Pad("Dílna"_kam, 20) + " -" + thirty);
  EXPECT_EQ(FormatCostCentreRow(Centre("7", "Dílna"_kam), 2), " " + Pad("Dílna"_kam, 20) + "      7 -" + thirty);
  // Slot i lies at 47 + 5 (i - 1).
  const TCostCentreRecord r = Centre("7", "Dílna"_kam, {"12", "", "0012"});
  const auto* bytes = reinterpret_cast<const uint8_t*>(&r);
  EXPECT_EQ(bytes[47], 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 48), 4), "  12");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 53), 4), "   0");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 47 + 5 * 125 + 1), 4), "   0");
  CostCentreList().Record = r;
  for (std::string_view code : {"12", "0012", " 12"}) EXPECT_TRUE(CostCentreAllowsPerformance(code)) << code;
  EXPECT_FALSE(CostCentreAllowsPerformance("13"));
  // Keys: the code, then the collation key of the name's first 30 characters.
  recfile::TKeyDescriptors keys{};
  DescribeCostCentreKeys(keys);
  EXPECT_EQ(keys[1].length, 5);
  EXPECT_EQ(keys[2].length, 30);
  EXPECT_EQ(keys[2].complete, 0);
  // An empty performance code stays blank in the record normaliser.
  EXPECT_EQ(Performance("", "X").CisVykon.str(), "    ");
  EXPECT_EQ(Performance("5", "X").CisVykon.str(), "   5");
}

TEST_F(CostCentresTest, AnAllowedPerformanceIsAddedToTheFirstFreeSlotAndA127thIsRefused) {
  AddTo(CostCentreList().File, Centre("1", "Sklad", {"3"}));
  EXPECT_FALSE(AddAllowedPerformance("5"));  // no centre loaded
  ASSERT_NE(GetCostCentreName("1"), std::string(35, ' '));
  ASSERT_TRUE(AddAllowedPerformance("5"));
  EXPECT_EQ(CostCentreList().Record.Vykon[1].str(), "   5");
  EXPECT_EQ(InKeyOrder<TCostCentreRecord>(CostCentreList().File, 1)[0].Vykon[1].str(), "   5");
  for (int i = 3; i <= kAllowedPerformanceSlots; ++i) ASSERT_TRUE(AddAllowedPerformance(std::to_string(i + 100))) << i;
  const TCostCentreRecord full = InKeyOrder<TCostCentreRecord>(CostCentreList().File, 1)[0];
  EXPECT_FALSE(AddAllowedPerformance("9999"));
  const TCostCentreRecord after = InKeyOrder<TCostCentreRecord>(CostCentreList().File, 1)[0];
  EXPECT_EQ(std::memcmp(&full, &after, sizeof full), 0);
}

TEST_F(CostCentresTest, ThePerformanceCheckOffersToAddAPerformanceTheLimitedCentreDoesNotAllow) {
  shell::InstallationRecord().PovinyStred = 1;
  shell::InstallationRecord().PovinyVykon = 1;
  AddTo(CostCentreList().File, Centre("1", "Sklad", {"3"}));
  AddTo(PerformanceList().File, Performance("3", "Orba"));
  AddTo(PerformanceList().File, Performance("4", "Setí"_kam));
  uint8_t code = 0;
  std::string message;
  // Without the limit any performance of the list passes.
  ui::TEntryField f = Typed("4");
  EXPECT_TRUE(ValidateLinkedPerformanceCode(f, code, message));
  EXPECT_TRUE(questions.empty());
  // A centre that is not in the list leaves the browse unlimited.
  SetCostCentreBrowseFilter("9");
  EXPECT_FALSE(CostCentreLimit().Limited);
  SetCostCentreBrowseFilter("1");
  ASSERT_TRUE(CostCentreLimit().Limited);
  EXPECT_FALSE(ui::BrowseLoopState.BrowseStartStandard);
  // The filter passes the allowed performances only.
  EXPECT_TRUE(FilterAllowedPerformances(1));
  EXPECT_FALSE(FilterAllowedPerformances(2));
  // "No": refused with the field error.
  answer = false;
  EXPECT_FALSE(ValidateLinkedPerformanceCode(f, code, message));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("výkon [   4] není u položky středisko [    1] povolen."));
  EXPECT_THAT(questions[0], HasSubstr("Zařadit výkon [   4 Setí]"));
  EXPECT_THAT(questions[0], HasSubstr("k položce středisko [    1 Sklad]?"));
  EXPECT_EQ(code, 4);
  EXPECT_EQ(KamenickyToUtf8(message), "Výkon není pro položku středisko povolen.");
  // "Yes": the slot is added and the code accepted.
  answer = true;
  EXPECT_TRUE(ValidateLinkedPerformanceCode(f, code, message));
  EXPECT_EQ(InKeyOrder<TCostCentreRecord>(CostCentreList().File, 1)[0].Vykon[1].str(), "   4");
  EXPECT_TRUE(FilterAllowedPerformances(2));
  // A user without full access to the cost centres is not asked.
  questions.clear();
  std::vector<uint8_t> rights(1000, shell::atFullAccess);
  rights[kCostCentreAccessCommand - 1] = shell::atReadOnly;  // byte n - 1 for command n
  shell::SetRightsTableSize(1000);
  shell::AllocRightsTable();
  shell::LoadRightsTable(rights.data());
  AddTo(PerformanceList().File, Performance("6", "Sklizeň"_kam));
  ui::TEntryField other = Typed("6");
  EXPECT_FALSE(ValidateLinkedPerformanceCode(other, code, message));
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(code, 4);
  shell::ResetRightsTable();
  ClearCostCentreBrowseFilter();
  EXPECT_FALSE(CostCentreLimit().Limited);
  EXPECT_TRUE(ui::BrowseLoopState.BrowseStartStandard);
}

TEST_F(CostCentresTest, TheLimitedPerformanceListShowsTheCentresAllowedPerformancesOnly) {
  shell::InstallationRecord().PovinyStred = 1;
  AddTo(CostCentreList().File, Centre("1", "Sklad", {"3"}));
  AddTo(PerformanceList().File, Performance("3", "Orba"));
  AddTo(PerformanceList().File, Performance("4", "Setí"_kam));
  std::vector<std::string> screens;
  // (The command hook belongs to one browse: set again for each.)
  const auto browse = [&] {
    ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
      screens.push_back(Screen());
      return true;
    });
    L(platform::kKeyEsc);
    RunPerformanceListCommand();
  };
  // Unlimited: both; limited to the centre: its allowed one only.
  browse();
  SetCostCentreBrowseFilter("1");
  browse();
  ClearCostCentreBrowseFilter();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_THAT(screens[0], HasSubstr(" Orba "));
  EXPECT_THAT(screens[0], HasSubstr("Setí"));
  EXPECT_THAT(screens[1], HasSubstr(" Orba "));
  EXPECT_THAT(screens[1], Not(HasSubstr("Setí")));
}

TEST_F(CostCentresTest, TheCostCentreCheckOpensAClosedListAndIsSkippedOnlyWhenSwitchedOffAndUnchecked) {
  AddTo(CostCentreList().File, Centre("1", "Sklad"));
  AddTo(PerformanceList().File, Performance("3", "Orba"));
  CloseCostCentres();
  ui::ListOrNewCodeHook.Set([](std::string_view) { return uint8_t(2); });
  uint8_t code = 0;
  std::string message;
  ui::TEntryField known = Typed("1"), missing = Typed("8");
  EXPECT_TRUE(ValidateCostCentreCode(known, code, message));
  EXPECT_FALSE(IsCostCentreListOpen());
  EXPECT_FALSE(ValidateCostCentreCode(missing, code, message));
  EXPECT_FALSE(IsCostCentreListOpen());
  struct {
    uint8_t unchecked, on;
    bool accepted;
  } cases[] = {{0, 0, false}, {0, 1, false}, {1, 1, false}, {1, 0, true}};
  for (const auto& c : cases) {
    shell::InstallationRecord().ZakazKontrolyUctovani = c.unchecked;
    shell::InstallationRecord().PovinyStred = c.on;
    shell::InstallationRecord().PovinyVykon = c.on;
    ui::TEntryField f = Typed("8");
    EXPECT_EQ(ValidateCostCentreCode(f, code, message), c.accepted) << int(c.unchecked) << int(c.on);
    f = Typed("8");
    EXPECT_EQ(ValidateLinkedPerformanceCode(f, code, message), c.accepted) << int(c.unchecked) << int(c.on);
  }
}

TEST_F(CostCentresTest, StrediskAndVykonDbfKeepTheirFieldsAndComeBackThroughTheImport) {
  AddTo(CostCentreList().File, Centre("101", "Sklad", {"3", "12", "7"}));
  AddTo(CostCentreList().File, Centre("2", "Dílna"_kam));
  ExportCostCentreDbf(CostCentreList().File);
  const std::string dump = DbfDump(dir / "STREDISK.DBF");
  size_t fields = 0;
  for (size_t p = 0; (p = dump.find("\nF ", p)) != std::string::npos; ++p) ++fields;
  EXPECT_EQ(fields + (dump.rfind("F ", 0) == 0 ? 1 : 0), 128u);
  EXPECT_THAT(dump, HasSubstr("F CISSTRED N 5 0\nF NAZSTRED C 35 0\nF VYKON001 N 4 0\nF VYKON002 N 4 0\n"));
  EXPECT_THAT(dump, HasSubstr("F VYKON126 N 4 0\n"));
  EXPECT_THAT(dump, HasSubstr("R 1 CISSTRED 101\nR 1 NAZSTRED Sklad\nR 1 VYKON001 3\nR 1 VYKON002 12\n"
                              "R 1 VYKON003 7\nR 1 VYKON004 0\n"));
  EXPECT_THAT(dump, HasSubstr("R 1 VYKON126 0\n"));
  ExpectRoundTrip<TCostCentreRecord>(CostCentreList().File, ExportCostCentreDbf, ImportCostCentreDbf, OpenCostCentres,
                                     CloseCostCentres, dir / "ZAVSTRED");

  AddTo(PerformanceList().File, Performance("3", "Orba", 1.5));
  AddTo(PerformanceList().File, Performance("12", "Setí"_kam, -0.25));
  EXPECT_EQ(FormatCoefficient(1.5), "   1.50000");
  ExportPerformanceDbf(PerformanceList().File);
  const std::string vykon = DbfDump(dir / "VYKON.DBF");
  EXPECT_THAT(vykon, HasSubstr("F CISVYKON N 4 0\nF NAZVYKON C 20 0\nF KOEF C 10 0\n"));
  EXPECT_THAT(vykon, HasSubstr("R 0 CISVYKON 3\nR 0 NAZVYKON Orba\nR 0 KOEF    1.50000\n"));
  EXPECT_THAT(vykon, HasSubstr("R 1 KOEF   -0.25000\n"));
  ExpectRoundTrip<TPerformanceRecord>(PerformanceList().File, ExportPerformanceDbf, ImportPerformanceDbf,
                                      OpenPerformanceList, ClosePerformanceList, dir / "VYKONY");
  EXPECT_DOUBLE_EQ(InKeyOrder<TPerformanceRecord>(PerformanceList().File, 1)[0].Koef.ToDouble(), 1.5);
}

// The key of a multi-key statement named from the lists: the trimmed name,
// the performance's coefficient, nothing for an unknown code; a closed list
// is opened for the look-up and closed again.
TEST_F(CostCentresTest, StatementKeyPartsTakeTheirNamesAndTheCoefficient) {
  AddTo(CostCentreList().File, Centre("101", "Sklad"));
  AddTo(PerformanceList().File, Performance("3", "Orba", 1.5));
  struct Case {
    int list;
    const char* code;
    std::string name;
    double coefficient;
  } cases[] = {
      {1, "  101", "Sklad", 0}, {2, "3", "Orba", 1.5}, {2, "4", "", 0}, {1, "7", "", 0}, {6, "1", "", 0},
  };
  for (const Case& c : cases) {
    const print::TStatementKeyName n = StatementKeyName(c.list, c.code);
    EXPECT_EQ(n.name, c.name) << c.list << " " << c.code;
    EXPECT_DOUBLE_EQ(n.coefficient, c.coefficient) << c.list << " " << c.code;
  }
  ClosePerformanceList();
  EXPECT_EQ(StatementKeyName(2, "3").name, "Orba");
  EXPECT_FALSE(IsPerformanceListOpen());
}

// Two stations on one folder, each with its own open of the cost centres.
class CostCentreStationsTest : public CostCentresTest {
 protected:
  CostCentreStationsTest() { networkKind = recfile::nkDosRegions; }
  void SetUp() override {
    TCodeListTest::SetUp();
    recfile::RecordLayer.NetworkKind = recfile::nkDosRegions;
    OpenCostCentres();
  }
};

TEST_F(CostCentreStationsTest, AnAddByOneStationKeepsTheOtherStationsEditOfTheSameCentre) {
  AddTo(CostCentreList().File, Centre("1", "Sklad", {"3"}));
  ASSERT_NE(GetCostCentreName("1"), std::string(35, ' '));  // this station's buffer
  const TCostCentreRecord stale = CostCentreList().Record;
  // The other station, in a process of its own, renames the centre.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    recfile::PRecordFile other = nullptr;
    SetupCostCentreFile(other);
    if (!recfile::OpenRecordFile(other)) _exit(2);
    TCostCentreRecord theirs = Centre("1", "");
    int32_t number = 0;
    if (!recfile::ReadRecordByMainKeyRef(other, reinterpret_cast<uint8_t*>(&theirs), number)) _exit(3);
    const TCostCentreRecord old = theirs;
    theirs.NazStred = Pad("Sklad hotových výrobků"_kam, 35);
    const bool ok = recfile::UpdateRecord(other, reinterpret_cast<const uint8_t*>(&old),
                                          reinterpret_cast<const uint8_t*>(&theirs), number);
    const int32_t error = recfile::EngineStatus().error;
    recfile::CloseRecordFile(other);
    if (!ok) std::fprintf(stderr, "other station: error %d\n", int(error));
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // A rewrite from the image read before that edit gets the engine's
  // changed-record answer and stores nothing.
  TCostCentreRecord mine = stale;
  mine.NazStred = Pad("Jinak", 35);
  EXPECT_FALSE(recfile::UpdateRecord(CostCentreList().File, reinterpret_cast<const uint8_t*>(&stale),
                                     reinterpret_cast<const uint8_t*>(&mine), 1));
  EXPECT_EQ(recfile::EngineStatus().error, recfile::kErrRecordChanged);
  recfile::ResetEngineStatus();
  // The add from the same stale buffer reads the centre anew: both kept.
  CostCentreList().Record = stale;
  ASSERT_TRUE(AddAllowedPerformance("8"));
  const TCostCentreRecord stored = InKeyOrder<TCostCentreRecord>(CostCentreList().File, 1)[0];
  EXPECT_EQ(stored.NazStred.str(), Pad("Sklad hotových výrobků"_kam, 35));
  EXPECT_EQ(stored.Vykon[0].str(), "   3");
  EXPECT_EQ(stored.Vykon[1].str(), "   8");
  EXPECT_EQ(std::memcmp(&CostCentreList().Record, &stored, sizeof stored), 0);
}

}  // namespace
}  // namespace orb::codelists::test
