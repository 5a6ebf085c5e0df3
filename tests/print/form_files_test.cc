// The form file manager: the variant order, the choice, copy under a new
// name, deleting the exact file, names kept in the folder, rights.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/keys.h"
#include "print/screens/form_files.h"
#include "ui/kit/kit_pick.h"
#include "print_screen.h"
#include "print_util.h"
#include "records/shell/folders.h"
#include "shell/users/access_rights.h"
#include "ui/kit/colors.h"

namespace orb::print {
namespace {

using namespace platform;
using testing::WriteWholeFile;

class FormFilesTest : public testing::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    ResetFormFileState();
    shell::ResetRightsTable();
    std::filesystem::create_directories(Path("forms"));
    shell::Naming().Folders.InsPathIni = dir.path();
    WarningQuestionHook.Set([this](std::string_view t) {
      questions.emplace_back(t);
      return true;
    });
  }
  void TearDown() override {
    EXPECT_EQ(screen.Pending(), 0u) << "keys left";
    WarningQuestionHook.Reset();
    ResetFormFileState();
    shell::ResetRightsTable();
    shell::Naming().Folders = {};
    PrintFixture::TearDown();
  }
  void Files(std::initializer_list<const char*> names) {
    for (const char* n : names) WriteWholeFile(Path(std::string("forms/") + n), std::string(n) + "\r\n");
  }
  std::string Mask(const std::string& m) { return Path("forms/" + m); }
  bool There(const std::string& n) { return std::filesystem::exists(Path("forms/" + n)); }
  // The manager's keys, read from the headless console.
  void Press(std::initializer_list<uint16_t> keys) { screen.Press(keys); }
  // The copy dialog: the new name typed and accepted.
  void CopyAs(const char* name) { screen.TypeAndAccept(name); }
  // MEMO.INI names a file once the built-in editor has closed on it.
  bool EditedInTheEditor(const std::string& file) {
    return testing::ReadWholeFile(Path("MEMO.INI")).find("[" + file + "]") != std::string::npos;
  }

  testing::TPrintScreen screen;
  std::vector<std::string> questions;
};

TEST_F(FormFilesTest, VariantMaskListsTheOwnLetterFirstThenFUSHDEIWXYZ) {
  Files({"PRN_FAKT.F02", "PRN_FAKT.F01", "PRN_FAKT.Z01", "PRN_FAKT.U01", "PRN_FAKT.S05", "PRN_FAKT.X01", "OTHER.F01"});
  EXPECT_EQ(ListFormFiles(Mask("PRN_FAKT.F??")),
            (std::vector<std::string>{"PRN_FAKT.F01", "PRN_FAKT.F02", "PRN_FAKT.U01", "PRN_FAKT.S05", "PRN_FAKT.X01",
                                      "PRN_FAKT.Z01"}));
  EXPECT_EQ(ListFormFiles(Mask("PRN_FAKT.U??")),
            (std::vector<std::string>{"PRN_FAKT.U01", "PRN_FAKT.F01", "PRN_FAKT.F02", "PRN_FAKT.S05", "PRN_FAKT.X01",
                                      "PRN_FAKT.Z01"}));
  EXPECT_EQ(ListFormFiles(Mask("*.*")).size(), 7u);
}

TEST_F(FormFilesTest, PickFormAnswersTheNumberOfTheChosenFile) {
  Files({"A.F03", "A.F07", "A.FXY"});
  Press({kKeyDown, kKeyEnter});
  EXPECT_EQ(PickForm(Mask("A.F??"), " Formuláře "), 7);
  Press({kKeyEsc});
  EXPECT_EQ(PickForm(Mask("A.F??"), " Formuláře "), 0);
  Press({kKeyEnd, kKeyEnter});
  EXPECT_EQ(PickForm(Mask("A.F??"), " Formuláře "), 0);
}

TEST_F(FormFilesTest, EnterKeepsTheCurrentNameAndAnEmptyMaskWarns) {
  Files({"A.F01", "B.F01", "C.F01"});
  std::string name = "b.f01";
  Press({kKeyDown, kKeyEnter});
  EXPECT_TRUE(ManageFormFiles(Mask("*.F01"), "t", name, false));
  EXPECT_EQ(name, "C.F01");
  EXPECT_FALSE(ManageFormFiles(Mask("*.ZZZ"), "t", name, false));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Maska : "), std::string::npos);
}

// Esc chooses nothing but the name keeps the entry that was current, so
// "Formuláře" remembers its file.
TEST_F(FormFilesTest, EscChoosesNothingAndKeepsTheCurrentName) {
  Files({"A.F01", "B.F01", "C.F01"});
  std::string name = "B.F01";
  Press({kKeyDown, kKeyEsc});
  EXPECT_FALSE(ManageFormFiles(Mask("*.F01"), "t", name, false));
  EXPECT_EQ(name, "C.F01");
}

// F1, named by the hint line's prefix, opens the program's help; the list
// stays on the same file.
TEST_F(FormFilesTest, F1OpensTheHelpAndTheListGoesOn) {
  Files({"A.F01", "B.F01"});
  int helped = 0;
  ui::PickHelpHook.Set([&](uint16_t, uint16_t, uint16_t, uint16_t) { ++helped; });
  std::string name = "B.F01";
  Press({platform::KeyF(1), kKeyEnter});
  EXPECT_TRUE(ManageFormFiles(Mask("*.F01"), "t", name, false));
  ui::PickHelpHook.Reset();
  EXPECT_EQ(helped, 1);
  EXPECT_EQ(name, "B.F01");
}

TEST_F(FormFilesTest, PreviewLinesTakeTheColourOfTheirLastMatchingRule) {
  const std::pair<const char*, int> cases[] = {
      {"plain text", 0}, {"^28 condensed", 8},  {"^28 *** both", 11}, {"--- part", 9},      {"=== part", 10},
      {"*** part", 11},  {"--- [!] error", 12}, {"***no blank", 0},   {"--- === both", 10},
  };
  for (const auto& [line, colour] : cases) EXPECT_EQ(PreviewLineColour(line), colour) << line;
}

// The preview shows a line without its print codes, in the colour that
// the codes and marks of the line as stored give it.
TEST_F(FormFilesTest, ThePreviewColoursALineByItsPrintCodes) {
  WriteWholeFile(Path("forms/A.F01"), "plain line\r\n^28condensed line^29\r\n--- part line\r\n");
  ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  const ui::TDialogColors kept = colours;
  colours[8] = 0x4E;
  colours[9] = 0x2F;
  std::vector<std::pair<std::string, uint8_t>> shown;
  screen.Keys().Call([&] {
    for (int r = 1; r <= platform::ScreenRows(); ++r) {
      const std::string row = testing::TPrintScreen::Row(r);
      for (const char* text : {"plain line", "condensed line", "part line"}) {
        const size_t at = row.find(text);
        if (at != std::string::npos && row.find("^") == std::string::npos)
          shown.emplace_back(text, platform::GetCell(int(at) + 1, r).attr);
      }
    }
  });
  Press({kKeyEsc});
  std::string name = "A.F01";
  EXPECT_FALSE(ManageFormFiles(Mask("*.F01"), "t", name, false));
  colours = kept;
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, uint8_t>>{
                       {"plain line", 0x1F}, {"condensed line", 0x4E}, {"part line", 0x2F}}));
}

TEST_F(FormFilesTest, CopyMakesTheNewFileCurrentAndNeverOverwrites) {
  Files({"A.F01", "B.F01"});
  WriteWholeFile(Path("forms/B.F01"), "other");
  std::string name = "A.F01";
  // The name of an existing file and one outside the folder are refused
  // with a warning each; the dialog comes again until a free name is given.
  Press({KeyF(5)});
  CopyAs("b.f01");
  CopyAs("../X.F01");
  CopyAs("c.f01");
  Press({kKeyEnter});
  EXPECT_TRUE(ManageFormFiles(Mask("*.F01"), "t", name, true));
  EXPECT_EQ(name, "C.F01");
  EXPECT_EQ(testing::ReadWholeFile(Path("forms/C.F01")), "A.F01\r\n");
  EXPECT_EQ(testing::ReadWholeFile(Path("forms/B.F01")), "other");
  EXPECT_FALSE(std::filesystem::exists(Path("X.F01")));
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(FormFilesTest, DeleteRemovesExactlyTheChosenFile) {
  Files({"A.F01", "*.F01"});
  std::string name = "A.F01";
  Press({KeyF(8), kKeyEnter});
  EXPECT_TRUE(ManageFormFiles(Mask("*.F01"), "t", name, true));
  EXPECT_FALSE(There("A.F01"));
  EXPECT_TRUE(There("*.F01"));
  EXPECT_EQ(name, "*.F01");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("A.F01~"), std::string::npos);
  // The last file gone closes the manager with false.
  Press({KeyF(8)});
  EXPECT_FALSE(ManageFormFiles(Mask("*.F01"), "t", name, true));
  EXPECT_FALSE(There("*.F01"));
}

TEST_F(FormFilesTest, EditOnlyWhenEditableAndAllowed) {
  Files({"A.F01"});
  std::string name;
  Press({KeyF(4), kKeyEsc});
  EXPECT_FALSE(ManageFormFiles(Mask("*.F01"), "t", name, false));
  EXPECT_FALSE(EditedInTheEditor("A.F01"));
  // F4 opens the built-in editor on the file (Esc leaves it), then Esc the manager.
  Press({KeyF(4), kKeyEsc, kKeyEsc});
  ManageFormFiles(Mask("*.F01"), "t", name, true);
  EXPECT_TRUE(EditedInTheEditor("A.F01"));
  // An office file is no text to edit: without a desktop F4 does nothing
  // and the manager stays.
  Files({"B.DOC"});
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const std::string savedDisplay = display ? display : "", savedWayland = wayland ? wayland : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  Press({KeyF(4), kKeyEnter});
  name = "B.DOC";
  EXPECT_TRUE(ManageFormFiles(Mask("*.DOC"), "t", name, true));
  EXPECT_EQ(name, "B.DOC");
  EXPECT_FALSE(EditedInTheEditor("B.DOC"));
  if (display) setenv("DISPLAY", savedDisplay.c_str(), 1);
  if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

TEST_F(FormFilesTest, AReadOnlyUserCanOnlyChoose) {
  Files({"A.F01", "B.F01"});
  std::vector<uint8_t> rights(1000, 0);
  rights[299] = rights[300] = shell::atReadOnly;
  shell::SetRightsTableSize(838);
  shell::AllocRightsTable();
  shell::LoadRightsTable(rights.data());
  FormFileState().rightsCommand = 300;
  std::string name = "A.F01";
  Press({KeyF(4), KeyF(5), KeyF(8), kKeyEnter});
  EXPECT_TRUE(ManageFormFiles(Mask("*.F01"), "t", name, true));
  EXPECT_EQ(name, "A.F01");
  EXPECT_EQ(warnings.size(), 3u);
  EXPECT_FALSE(EditedInTheEditor("A.F01"));
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(There("A.F01"));
  EXPECT_FALSE(There("C.F01"));
}

}  // namespace
}  // namespace orb::print
