// The accounting's period closing closes the fixed assets' period of a unit
// that keeps them, and the cancelling of the closing reopens it.
#include "assets/core/asset_files.h"
#include "assets/core/asset_periods.h"
#include "assets/core/asset_posting.h"
#include "closing/core/closing_marks.h"
#include "closing/core/period_closing.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "runs/closing_marks.h"
#include "runs/period_closing.h"
#include "assets/core/asset_posting_fixture.h"

namespace orb::assets::test {
namespace {

// Closes a unit's accounting period with one asset receipt in it, then cancels the closing, and
// checks both times whether the assets' period 01-25 is closed and what closing date the receipt's
// document carries.
class AssetClosingRunTest : public AssetPostingFixture {
 protected:
  // The hook and the setting are global state, so they are cleared here or a later test would
  // inherit them.
  void TearDown() override {
    closing::ResetClosingMarkHooks();
    shell::GlobalSettings().Values.erase("Ucetnictvi/NulovatPotomky");
    AssetPostingFixture::TearDown();
  }
  // AssetPeriodClosed takes no period and answers for the current one, so the asked period is made
  // current for the call. The old one is kept as a copy and put back afterwards.
  static bool ClosedIn(std::string_view period) {
    const std::string kept = common::PeriodSettings.ucetniObdobi;
    closing::SetCurrentPeriod(period);
    const bool closed = AssetPeriodClosed();
    closing::SetCurrentPeriod(kept);
    return closed;
  }
};

TEST_F(AssetClosingRunTest, ThePeriodClosingClosesTheAssetPeriodAndItsCancellingReopensIt) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.InsHlavKniha = ins.InsSaldo = ins.InsOznacVetyUcetUza = 0;
  ins.UctovatMajetek = 1;
  shell::GlobalSettings().Values["Ucetnictvi/NulovatPotomky"] = "0";
  SaveReceipt(MachineCard(), "1");
  ASSERT_TRUE(CreateFirstPeriodSnapshot());

  ASSERT_TRUE(closing::ClosePeriodStep(false));
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "02-25");
  EXPECT_TRUE(ClosedIn("01-25"));
  // The document gets the last day of the closed period: 01-25 gives 31 January 2025.
  EXPECT_EQ(int32_t(Documents()[0].ClosingDate), common::DMYToDate(31, 1, 2025));

  // Answers the range question in place of a user, with 01-25 as both ends, because the closing
  // has already moved the current period on to 02-25.
  closing::ClosingMarkHooks.AskRange.Set([](std::string_view, common::TPeriodRange& r) {
    r.first = r.last = "01-25";
    return true;
  });
  ASSERT_TRUE(closing::UpdateClosingMarks(true, true));
  EXPECT_FALSE(ClosedIn("01-25"));
  EXPECT_EQ(int32_t(Documents()[0].ClosingDate), 0);
}

}  // namespace
}  // namespace orb::assets::test
