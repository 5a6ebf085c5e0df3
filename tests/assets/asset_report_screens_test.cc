// The asset reports' conditions dialog on the headless screen: the ranges
// reset to their defaults at every opening, the remembered variant drawn
// (and used) within its range, "Tisk" storing it, Esc leaving PODM_MAJ.INI
// as it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/core/asset_files.h"
#include "assets/screens/asset_report_screens.h"
#include "base/kamenicky.h"
#include "codelists/core/global_register.h"
#include "common/ini_file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "ui/entry/entry_fixture.h"

namespace orb::assets {
namespace {

namespace fs = std::filesystem;
using namespace orb::platform;

class AssetReportDialogTest : public ui::testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    shell::ResetNaming();
    shell::ResetInstallationState();
    char tmpl[] = "/tmp/orb_areport_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    saved = fs::current_path();
    fs::current_path(dir);
    shell::SetProgramDirectoryOverride(dir.string());
    shell::Naming().UcetniObdobi = "03-24";
    // The dimension captions of the prompts come from the global register.
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(0, 64), 8);
    recfile::ResetRecordLayer();
    recfile::ResetOpenCloseHooks();
  }
  void TearDown() override {
    codelists::CloseGlobalRegister();
    recfile::EngineDone();
    fs::current_path(saved);
    shell::SetProgramDirectoryOverride("");
    shell::ResetInstallationState();
    shell::ResetNaming();
    std::error_code ec;
    fs::remove_all(dir, ec);
    EntryTest::TearDown();
  }
  static std::string Ini() {
    std::ifstream in(platform::NativeFileName(AssetFileName(0)), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void Remember(std::string_view value) {
    common::TIniFile f;
    common::LoadIniFile(f, AssetFileName(0));
    common::WriteIniValue(f, "SestavaStavu", "TypSestavyStav", value);
    common::SaveIniFile(f);
  }
  fs::path dir, saved;
};

TEST_F(AssetReportDialogTest, EscapeKeepsTheIniAndEveryOpeningStartsFromTheDefaultRanges) {
  Remember("7");
  const std::string before = Ini();
  TAssetReportConditions c = NewAssetReportConditions(arkState, 'U');
  c[arInventory] = {"      12", "      40"};  // what an earlier run was given
  Keys().Key(kKeyEsc);
  EXPECT_FALSE(AssetReportConditionsDialog(c));
  EXPECT_EQ(Ini(), before);
  EXPECT_EQ(c[arInventory].From, "       0");
  EXPECT_EQ(c[arInventory].To, "99999999");
  // The remembered 7 was drawn as the last variant, 5.
  EXPECT_EQ(c.ReportType, 5);
}

TEST_F(AssetReportDialogTest, TiskStoresTheVariantAsDrawn) {
  Remember("7");
  TAssetReportConditions c = NewAssetReportConditions(arkState, 'U');
  Keys().Key(kKeyEnter);  // the first stop is "Tisk"
  EXPECT_TRUE(AssetReportConditionsDialog(c));
  EXPECT_NE(Ini().find("TypSestavyStav=5"), std::string::npos) << Ini();
  EXPECT_EQ(c.ReportType, 5);
  EXPECT_EQ(c[arStateAccount].From, "000000");
}

}  // namespace
}  // namespace orb::assets
