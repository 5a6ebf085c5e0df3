// The accounting's period closing and its cancelling run the small assets'
// steps: the closing closes the register's period when the period has its
// initial state and leaves a unit without one alone; the cancelling of a
// range is refused by the small assets while their following period is
// closed (the program log says so, and the books' cancelling goes on).
#include <algorithm>
#include <string>
#include <vector>

#include "base/program_hooks.h"
#include "closing/core/closing_marks.h"
#include "closing/core/period_closing.h"
#include "records/shell/install_record.h"
#include "runs/closing_marks.h"
#include "runs/period_closing.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_period.h"
#include "smallassets/core/smallassets_core_fixture.h"

namespace orb::smallassets::test {
namespace {

class SmallAssetClosingRunTest : public SmallAssetProcessingTest {
 protected:
  void SetUp() override {
    SmallAssetProcessingTest::SetUp();
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.InsHlavKniha = 0;
    ins.InsSaldo = 0;
    ins.UctovatDKP = 1;
    ProgramLogHook.Set([this](std::string_view line) { log.push_back(KamenickyToUtf8(line)); });
    closing::ClosingMarkHooks.AskRange.Set([](std::string_view, common::TPeriodRange& r) {
      r.first = r.last = "11-24";
      return true;
    });
  }
  void TearDown() override {
    closing::ResetClosingMarkHooks();
    SmallAssetProcessingTest::TearDown();
  }
  // The period's initial state saved and the register's configuration on
  // disk (the closing reads it anew).
  static void StartIn(std::string_view period) {
    SaveInitialStateIn(period);
    SaveSmallAssetConfig();
  }
  static bool ClosedIn(std::string_view period) {
    shell::TPeriodScope scope(period);
    return SmallAssetPeriodClosed();
  }
  std::vector<std::string> log;
};

TEST_F(SmallAssetClosingRunTest, ThePeriodClosingClosesTheRegistersPeriodWhenItHasItsInitialState) {
  // A unit without the period's initial state: nothing of the register.
  closing::SetCurrentPeriod("10-24");
  ASSERT_TRUE(closing::ClosePeriodStep(false));
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "11-24");
  EXPECT_FALSE(ClosedIn("10-24"));

  StartIn("11-24");
  ASSERT_TRUE(closing::ClosePeriodStep(false));
  EXPECT_TRUE(ClosedIn("11-24"));
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "12-24");
}

TEST_F(SmallAssetClosingRunTest, ARefusedSmallAssetCancellingIsLoggedAndTheBooksGoOn) {
  for (bool refused : {false, true}) {
    SCOPED_TRACE(refused);
    log.clear();
    StartIn("11-24");
    ASSERT_TRUE(WriteSmallAssetClosingFlag());
    if (refused) {
      shell::TPeriodScope december("12-24");
      ASSERT_TRUE(WriteSmallAssetClosingFlag());
      ASSERT_TRUE(WriteSmallAssetUpdateFlag());
    }
    ASSERT_TRUE(closing::WriteClosingProtocol());
    EXPECT_TRUE(closing::UpdateClosingMarks(true, true));
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "Zrušení uzávěrky drobného majetku neprovedeno: následující období drobného majetku je "
                         "uzavřeno"),
              refused ? 1 : 0);
    // The small assets' closing of 11-24 is cancelled only when not
    // refused; the books' closing protocol of 11-24 goes either way.
    EXPECT_EQ(ClosedIn("11-24"), refused);
    shell::TPeriodScope november("11-24");
    EXPECT_FALSE(shell::FileExists(shell::GetPeriodClosingProtocolName()));
  }
}

}  // namespace
}  // namespace orb::smallassets::test
