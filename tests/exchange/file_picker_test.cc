// The file and folder picker on the headless console: typed names settled
// without the list, the rows of an empty folder, the initial name marked
// and started on, walking into a folder.
#include "exchange/screens/file_picker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/kamenicky.h"
#include "base/tool_run.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/file_utils.h"
#include "common/document_services.h"
#include "common/ini_file.h"
#include "common/period_checks.h"
#include "exchange/core/dbf_settings.h"
#include "exchange/media_fixture.h"
#include "recfile/open_close.h"
#include "records/shell/install_record.h"
#include "exchange/screens/exchange_init.h"
#include "ui/kit/programs.h"

namespace orb::exchange {
namespace {

namespace fs = std::filesystem;
using platform::kKeyDown;
using platform::kKeyEnter;
using platform::kKeyEsc;

class FilePickerTest : public testing::MediaScreenTest {
 protected:
  void SetUp() override {
    MediaScreenTest::SetUp();
    fs::create_directories(root / "usb");
    TransferDriveFolderHook.Set([this](char c) { return c == 'A' ? (root / "usb").string() : std::string(); });
    PickerFolderMode() = false;
  }
  void TearDown() override {
    TransferDriveFolderHook.Reset();
    MediaScreenTest::TearDown();
  }
  // Keys for the pick list; the screen is kept when the first is read.
  void Keys(std::vector<uint16_t> keys) {
    keys_ = std::move(keys);
    ui::SetPickKeyReader([this]() -> uint16_t {
      if (shown.empty())
        for (int r = 1; r <= 25; ++r) shown.push_back(Row(r, 1, 80));
      if (keys_.empty()) {
        ADD_FAILURE() << "the picker asked for more keys";
        return kKeyEsc;
      }
      const uint16_t k = keys_.front();
      keys_.erase(keys_.begin());
      return k;
    });
  }
  bool Shows(std::string_view text) const {
    for (const std::string& r : shown)
      if (r.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> shown;
  std::vector<uint16_t> keys_;
};

TEST_F(FilePickerTest, TypedNamesAreSettledWithoutTheList) {
  fs::create_directories(root / "data");
  fs::create_directories(root / "empty");
  std::ofstream(root / "data" / "FAKTURY.DBF") << "x";
  Keys({});  // any key read fails the test
  struct TCase {
    std::string typed;
    int code;
    std::string chosen;
  } cases[] = {
      {(root / "data" / "FAKTURY.DBF").string(), 0, (root / "data" / "FAKTURY.DBF").string()},
      {(root / "data" / "faktury.dbf").string(), 0, (root / "data" / "FAKTURY.DBF").string()},  // any case
      {(root / "data" / "NOVY.DBF").string(), 3, (root / "data" / "NOVY.DBF").string()},
      {(root / "missing" / "NOVY.DBF").string(), 1, ""},
      {(root / "empty").string() + "/", 2, ""},
  };
  for (const TCase& c : cases) {
    std::string chosen = "?";
    EXPECT_EQ(PickFileDialog(c.typed, 0x27, chosen, ""), c.code) << c.typed;
    EXPECT_EQ(chosen, c.chosen) << c.typed;
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(FilePickerTest, AnEmptyFolderStillShowsTheParentTheDevicesAndTheCommands) {
  fs::create_directories(root / "empty");
  Keys({kKeyEsc});
  std::string chosen = "?";
  EXPECT_EQ(PickFileDialog((root / "empty" / "*.DBF").string(), 0x27, chosen, ""), 0);
  EXPECT_EQ(chosen, "");
  EXPECT_TRUE(Shows(".."));
  EXPECT_TRUE(Shows("►Adresář◄"));
  EXPECT_TRUE(Shows("[A:] FLOPPY"));
  EXPECT_TRUE(Shows("Aktualizace seznamu zařízení ..."));
  EXPECT_TRUE(Shows("Změna filtru ..."));
}

TEST_F(FilePickerTest, TheInitialNameIsMarkedWhateverItsCaseAndStartedOn) {
  fs::create_directories(root / "data");
  for (const char* n : {"ADRESY.DBF", "Faktury.DBF", "ZBOZI.DBF"}) std::ofstream(root / "data" / n) << "x";
  const std::vector<TPickerRow> rows = BuildPickerRows((root / "data").string(), "*.DBF", false, false, "FAKTURY.DBF");
  int marked = 0;
  for (const TPickerRow& r : rows)
    if (r.mark) {
      ++marked;
      EXPECT_EQ(r.name, "Faktury.DBF");
    }
  EXPECT_EQ(marked, 1);
  Keys({kKeyEnter});
  std::string chosen;
  EXPECT_EQ(PickFileDialog((root / "data" / "*.DBF").string(), 0x27, chosen, "faktury.dbf"), 0);
  EXPECT_EQ(chosen, (root / "data" / "Faktury.DBF").string());
}

// The program's file choice (the hook the file utilities install) starts on
// the file the caller names, given with or without its folder.
TEST_F(FilePickerTest, TheProgramsFileChoiceStartsOnTheNameGiven) {
  fs::create_directories(root / "data");
  for (const char* n : {"F_D1.INI", "F_D2.INI", "F_D3.INI"}) std::ofstream(root / "data" / n) << "x";
  InstallFileUtilities();
  for (const std::string& given : {std::string("F_D2.INI"), (root / "data" / "f_d2.ini").string()}) {
    SCOPED_TRACE(given);
    Keys({kKeyEnter});
    std::string name = given;
    EXPECT_TRUE(ui::PickFileHook((root / "data" / "F_D*.INI").string(), name));
    EXPECT_EQ(name, (root / "data" / "F_D2.INI").string());
  }
  // The program's other file hooks back to their defaults.
  ui::PickFileHook.Reset();
  common::SmallDialogSources().reportFileError.Reset();
  common::PeriodCheckHooks().FileMaskHasMatch.Reset();
  recfile::ClearReadOnlyAttributeHook.Reset();
  common::ClearReadOnlyAttributeHook.Reset();
  shell::EditFileAttributesHook.Reset();
  PrepareTargetDiskHook.Reset();
}

TEST_F(FilePickerTest, EnterOnAFolderWalksIntoItAndTheFolderModeGivesTheFolder) {
  fs::create_directories(root / "data" / "ROK2026");
  std::ofstream(root / "data" / "ROK2026" / "X.DBF") << "x";
  // Rows of data with folders: ROK2026 (first), "..", the devices, ...; in
  // ROK2026 the cursor stands on "..", X.DBF below it.
  Keys({kKeyEnter, kKeyDown, kKeyEnter});
  std::string chosen;
  EXPECT_EQ(PickFileDialog((root / "data" / "*.DBF").string(), 0x37, chosen, ""), 0);
  EXPECT_EQ(chosen, (root / "data" / "ROK2026" / "X.DBF").string());

  PickerFolderMode() = true;
  shown.clear();
  Keys({kKeyEnter, kKeyEnter});  // into the sub-folder, then its own row "."
  EXPECT_EQ(PickFileDialog((root / "data").string() + "/*.*", 0x10, chosen, ""), 0);
  EXPECT_EQ(chosen, (root / "data" / "ROK2026").string());
  PickerFolderMode() = false;
}

}  // namespace
}  // namespace orb::exchange
