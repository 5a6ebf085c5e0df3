// The installer's entry screen on a headless console, driven by keys.
#include "setup/install_screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/program_hooks.h"
#include "platform/keys.h"
#include "ui/entry/entry_fixture.h"

namespace orb::setup {
namespace {

constexpr uint16_t kSpace = 0x3920, kTab = 0x0F09, kCtrlY = 0x1519, kEsc = 0x011B;

class InstallScreenTest : public ui::testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    source_ = std::filesystem::temp_directory_path() / ("setup_screen_" + std::to_string(getpid()));
    std::filesystem::create_directories(source_);
    std::ofstream(source_ / "ORB_32.LZH") << "x";
    state.sourceFolder = source_.string() + "/";
    PrepareInstallChoices(state, s);
    // The question to start records the notes and the folders on the screen.
    QuestionHook.Set([this](std::string_view text) {
      asked.emplace_back(text);
      notes = Row(20, 17, 47) + "|" + Row(21, 17, 47);
      folders = Row(4, 27, 37);
      promptAttr = platform::GetCell(16, 2).attr;  // "První instalace "
      frameAttr = platform::GetCell(14, 1).attr;
      return true;
    });
    WarningHook.Set([this](std::string_view text) { warnings.emplace_back(KamenickyToUtf8(text)); });
  }
  void TearDown() override {
    ResetProgramHooks();
    std::filesystem::remove_all(source_);
    EntryTest::TearDown();
  }
  std::string Trimmed(std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }

  std::filesystem::path source_;
  TInstallState state;
  TInstallChoices s;
  std::vector<std::string> asked, warnings;
  std::string notes, folders;
  uint8_t promptAttr = 0, frameAttr = 0;
};

TEST_F(InstallScreenTest, UpdateChosenAndProgramFolderEditedThenStarted) {
  // "První instalace " off, on to the program folder (the drives are
  // fixed), a new folder typed, on to the data folder, F10.
  Keys().Keys({kSpace, kTab, kCtrlY}).Type("/srv/orbx").Keys({kTab, platform::KeyF(10)});
  ASSERT_TRUE(EditInstallChoices(state, s));
  EXPECT_FALSE(s.firstInstallation);
  EXPECT_TRUE(s.selected[0]);   // the build
  EXPECT_FALSE(s.selected[1]);  // the build the source does not hold
  EXPECT_TRUE(s.selected[7]);   // forms
  EXPECT_TRUE(s.selected[11]);  // documentation
  EXPECT_FALSE(s.selected[3]);  // chart of accounts
  EXPECT_EQ(s.folders.program, "/srv/orbx/");
  EXPECT_EQ(s.folders.data, "/srv/orbx/");
  EXPECT_EQ(s.folders.documentation, "/srv/orbx/DOC/");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("Kam   : \x01/srv/orbx/\x01"), std::string::npos);
  // The data folder's notes, letters without diacritics (the screen's start).
  EXPECT_EQ(Trimmed(notes.substr(0, notes.find('|'))), "Adresar pro data");
  EXPECT_EQ(Trimmed(notes.substr(notes.find('|') + 1)), "Soubory : *.DAT,*.IX");
  EXPECT_EQ(Trimmed(folders), "/srv/orbx/");
}

TEST_F(InstallScreenTest, DiacriticsKeyRedrawsTheNotes) {
  Keys().Keys({platform::KeyF(5), platform::KeyF(10)});
  ASSERT_TRUE(EditInstallChoices(state, s));
  EXPECT_EQ(s.diacritics, 1);
  EXPECT_TRUE(s.firstInstallation);
  EXPECT_EQ(Trimmed(notes.substr(0, notes.find('|'))), "Volbu \"PRVNÍ INSTALACE\" použijte v případech,");
}

TEST_F(InstallScreenTest, MonochromeColours) {
  for (const bool mono : {false, true}) {
    s.monochrome = mono;
    Keys().Keys({platform::KeyF(10)});
    ASSERT_TRUE(EditInstallChoices(state, s));
    EXPECT_EQ(promptAttr, mono ? 0x07 : 0x1F) << mono;
    EXPECT_EQ(frameAttr, mono ? 0x0F : 0x1E) << mono;
  }
}

TEST_F(InstallScreenTest, FolderOfTheSystemRefusedAndEscLeaves) {
  Keys().Keys({kTab, kCtrlY}).Type("/usr/bin").Keys({kTab, platform::KeyF(10), kEsc});
  EXPECT_FALSE(EditInstallChoices(state, s));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Adresář [/usr/bin/] nelze pro instalaci použít.");
  EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace orb::setup
