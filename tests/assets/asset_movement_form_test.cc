// The cost and partner fields of the movement document entry on the
// headless screen: each dimension, the responsible worker and the
// manufacturer check their code lists (a code the list does not hold is not
// taken); without the immediate checks the fields take any code.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "assets/screens/asset_movement_screens.h"
#include "base/kamenicky.h"
#include "codelists/core/global_register.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "ui/entry/entry_fixture.h"

namespace orb::assets {
namespace {

namespace fs = std::filesystem;

class AssetMovementFormTest : public ui::testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    shell::ResetNaming();
    shell::ResetInstallationState();
    char tmpl[] = "/tmp/orb_amform_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    saved = fs::current_path();
    fs::current_path(dir);
    shell::SetProgramDirectoryOverride(dir.string());
    shell::Naming().UcetniObdobi = "03-24";
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(0, 64), 8);
    recfile::ResetRecordLayer();
    recfile::ResetOpenCloseHooks();
    shell::TInstallationRecord& r = shell::InstallationRecord();
    r.PovinyStred = r.PovinyVykon = r.PovinyStroj = r.PovinyOJ2 = r.PovinyZakaz = r.PovinyPozem = 1;
    QuestionHook.Set([](std::string_view) { return false; });
    ReportHook.Set([this](std::string_view t) { messages.push_back(PlainMessageText(t)); });
    WarningHook.Set([this](std::string_view t) { messages.push_back(PlainMessageText(t)); });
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
  fs::path dir, saved;
  std::vector<std::string> messages;
  std::string texts[67];
  int32_t dates[67] = {};
};

TEST_F(AssetMovementFormTest, TheDimensionsWorkerAndManufacturerCheckTheirLists) {
  for (const bool checks : {true, false}) {
    SCOPED_TRACE(checks);
    ui::TEntryScreen s;
    Init(s);
    TAssetFormFields f{s, texts, dates, checks};
    AddMovementCostFields(f);
    ASSERT_EQ(s.fieldCount, 11u);  // fields 46 .. 56
    // The cost centre, performance, machine, OJ2, order, plot, location,
    // worker and manufacturer have a check; the year and the serial number not.
    for (int n = 0; n < 11; ++n) {
      ui::TEntryField* field = ui::FieldByNumber(s, n);
      ASSERT_NE(field, nullptr);
      EXPECT_EQ(field->validate != nullptr, checks && n <= 8) << 46 + n;
    }
    // A code none of the (empty) lists holds is refused.
    for (int n : {0, 2, 3, 4, 5, 7, 8}) {
      if (!checks) break;
      ui::TEntryField* field = ui::FieldByNumber(s, n);
      field->text = "77";
      field->flags |= ui::effValueDiffers;
      uint8_t code = 0;
      std::string message;
      EXPECT_FALSE(field->validate(*field, code, message)) << 46 + n;
    }
    ui::DisposeEntryScreen(s);
  }
}

// At the inventory number the keys F2, Ctrl+F2, F6, F9 and ESC each stand
// before their text, one blank between the entries and none after the last.
TEST(AssetMovementForm, TheInventoryNumbersKeyHints) {
  EXPECT_EQ(MovementInventoryKeyHints(), Utf8ToKamenicky("\x01"
                                                         "F2\x02-Ulož \x01"
                                                         "Ctrl+F2\x02-Ulož bez nulování \x01"
                                                         "F6\x02-Hromadný výběr "
                                                         "\x01"
                                                         "F9\x02-Tisk \x01"
                                                         "ESC\x02-Únik"));
}

}  // namespace
}  // namespace orb::assets
