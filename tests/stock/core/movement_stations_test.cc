// Four stations (processes /L1 .. /L4 on one network unit) issue from one
// card at the same time through the store service: no movement is lost or
// counted twice, and the card's history stays one unbroken chain.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "base/halt.h"
#include "records/shell/command_line.h"
#include "stock_files_fixture.h"

namespace orb::stock::test {
namespace {

constexpr int kStations = 4;
constexpr int kIssuesEach = 30;

class MovementStationsTest : public TStockFilesTest {
 protected:
  uint8_t NetworkKind() const override { return recfile::nkDosRegions; }
  static int Station(int station, const std::string& unit);
};

// One station: 30 issues of one unit; the exit code is the number refused
// for lack of stock, 100 and above a failure of another kind.
int MovementStationsTest::Station(int station, const std::string& unit) {
  try {
    shell::SetProcessParameters({"orb_32", "/L" + std::to_string(station)});
    shell::ParseCommandLine();
    if (shell::StationNumber() != station) return 100;
    // The unit the stations share (the start folder of the test is not it).
    shell::SetProgramDirectoryOverride(unit);
    if (shell::GetFileName(kStockItemFileCode).rfind(unit, 0) != 0) return 104;
    // The station's own engine, as a program of its own starts it.
    recfile::ResetEngineState();
    if (recfile::EngineInit(recfile::nkDosRegions, 64) < 8) return 103;
    recfile::ResetRecordLayer();
    recfile::RecordLayer.NetworkKind = recfile::nkDosRegions;
    // A station that finds the files locked waits and tries again, as the
    // user who answers "Opakovat akci?" with yes.
    recfile::RetryAfterLockFailureHook.Set([](recfile::TRecordFile*) {
      if (recfile::EngineErrorClass() != recfile::ecLocked) return false;
      usleep(500);
      return true;
    });
    OpenFiles();
    int refused = 0;
    for (int i = 1; i <= kIssuesEach; ++i) {
      TStockMovementLine line = Line(station * 100 + i, 2, 1, 0);
      line.STANICE = uint8_t(station);
      double quantity = 0;
      if (StoreMovementLine(line, false, quantity)) continue;
      if (quantity >= 0) {
        std::fprintf(stderr, "station %d, issue %d: error %d\n", station, i, int(recfile::EngineStatus().error));
        return 101;
      }
      ++refused;
      recfile::ResetEngineStatus();
    }
    CloseFiles();
    return refused;
  } catch (const ProgramHalt&) {
    return 102;
  }
}

TEST_F(MovementStationsTest, FourStationsIssuingFromOneCardLoseAndDuplicateNothing) {
  AddCard();
  TStockMovementLine receipt = Line(1, 1, 100, 1000.00);
  double quantity = 0;
  ASSERT_TRUE(StoreMovementLine(receipt, false, quantity));
  CloseFiles();

  std::vector<pid_t> children;
  for (int s = 1; s <= kStations; ++s) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(Station(s, dir));
    children.push_back(pid);
  }
  int refused = 0;
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_LT(WEXITSTATUS(status), 100) << "station failed with " << WEXITSTATUS(status);
    refused += WEXITSTATUS(status);
  }
  EXPECT_EQ(refused, kStations * kIssuesEach - 100);

  OpenFiles();
  const TStockItem card = Card();
  EXPECT_NEAR(double(card.AKTUMNOZS), 0, 1e-9);
  EXPECT_NEAR(double(card.AKTUHODNOT), 0, 1e-9);
  EXPECT_EQ(int32_t{card.POCETDOKL}, 101);
  const auto history = History();
  ASSERT_EQ(history.size(), 101u);
  double left = 0, issued = 0;
  int issues = 0;
  std::set<int> stations;
  for (size_t i = 0; i < history.size(); ++i) {
    const TStockMovementLine& l = history[i].second;
    EXPECT_EQ(int32_t{l.PORADIAKT}, int32_t(i + 1)) << i;
    EXPECT_NEAR(double(l.OLDMNOZS), left, 1e-9) << i;
    if (l.TYPPOHYBU == 2) {
      ++issues;
      issued += double(l.HODNOTA);
      left -= double(l.MNOZS);
      stations.insert(l.STANICE);
    } else {
      left += double(l.MNOZS);
    }
  }
  EXPECT_EQ(issues, 100);
  EXPECT_NEAR(issued, 1000.00, 1e-6);
  EXPECT_EQ(stations.size(), size_t(kStations));
}

}  // namespace
}  // namespace orb::stock::test
