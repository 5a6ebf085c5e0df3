// The form file manager: the variant order, the choice, copy under a new
// name, deleting the exact file, names kept in the folder, rights.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>

#include "platform/keys.h"
#include "print/screens/form_files.h"
#include "print_util.h"
#include "shell/users/access_rights.h"

namespace orb::print {
namespace {

using namespace platform;
using testing::WriteWholeFile;

class FormFilesTest : public testing::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    ResetFormFileHooks();
    shell::ResetRightsTable();
    std::filesystem::create_directories(Path("forms"));
    FormFileHooks().Key.Set([this]() -> uint16_t {
      if (keys.empty()) {
        ADD_FAILURE() << "the manager asked for a key nobody scripted";
        return kKeyEsc;
      }
      const uint16_t k = keys.front();
      keys.pop_front();
      return k;
    });
    FormFileHooks().CopyName.Set([this](std::string_view, std::string& name) {
      if (copyNames.empty()) return false;
      name = copyNames.front();
      copyNames.pop_front();
      return true;
    });
    FormFileHooks().EditFile.Set([this](const std::string& f) { edited.push_back(f); });
    WarningQuestionHook.Set([this](std::string_view t) {
      questions.emplace_back(t);
      return true;
    });
  }
  void TearDown() override {
    WarningQuestionHook.Reset();
    ResetFormFileHooks();
    shell::ResetRightsTable();
    PrintFixture::TearDown();
  }
  void Files(std::initializer_list<const char*> names) {
    for (const char* n : names) WriteWholeFile(Path(std::string("forms/") + n), std::string(n) + "\r\n");
  }
  std::string Mask(const std::string& m) { return Path("forms/" + m); }
  bool There(const std::string& n) { return std::filesystem::exists(Path("forms/" + n)); }

  std::deque<uint16_t> keys;
  std::deque<std::string> copyNames;
  std::vector<std::string> edited, questions;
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
  keys = {kKeyDown, kKeyEnter};
  EXPECT_EQ(PickForm(Mask("A.F??"), " Formuláře "), 7);
  keys = {kKeyEsc};
  EXPECT_EQ(PickForm(Mask("A.F??"), " Formuláře "), 0);
  keys = {kKeyEnd, kKeyEnter};
  EXPECT_EQ(PickForm(Mask("A.F??"), " Formuláře "), 0);
}

TEST_F(FormFilesTest, EnterKeepsTheCurrentNameAndAnEmptyMaskWarns) {
  Files({"A.F01", "B.F01", "C.F01"});
  std::string name = "b.f01";
  keys = {kKeyDown, kKeyEnter};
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
  keys = {kKeyDown, kKeyEsc};
  EXPECT_FALSE(ManageFormFiles(Mask("*.F01"), "t", name, false));
  EXPECT_EQ(name, "C.F01");
}

TEST_F(FormFilesTest, PreviewLinesTakeTheColourOfTheirLastMatchingRule) {
  const std::pair<const char*, int> cases[] = {
      {"plain text", 0}, {"^28 condensed", 8},  {"^28 *** both", 11}, {"--- part", 9},      {"=== part", 10},
      {"*** part", 11},  {"--- [!] error", 12}, {"***no blank", 0},   {"--- === both", 10},
  };
  for (const auto& [line, colour] : cases) EXPECT_EQ(PreviewLineColour(line), colour) << line;
}

TEST_F(FormFilesTest, CopyMakesTheNewFileCurrentAndNeverOverwrites) {
  Files({"A.F01", "B.F01"});
  WriteWholeFile(Path("forms/B.F01"), "other");
  copyNames = {"b.f01", "../X.F01", "c.f01"};
  std::string name = "A.F01";
  keys = {KeyF(5), kKeyEnter};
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
  keys = {KeyF(8), kKeyEnter};
  EXPECT_TRUE(ManageFormFiles(Mask("*.F01"), "t", name, true));
  EXPECT_FALSE(There("A.F01"));
  EXPECT_TRUE(There("*.F01"));
  EXPECT_EQ(name, "*.F01");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("A.F01~"), std::string::npos);
  // The last file gone closes the manager with false.
  keys = {KeyF(8)};
  EXPECT_FALSE(ManageFormFiles(Mask("*.F01"), "t", name, true));
  EXPECT_FALSE(There("*.F01"));
}

TEST_F(FormFilesTest, EditOnlyWhenEditableAndAllowed) {
  Files({"A.F01"});
  std::string name;
  keys = {KeyF(4), kKeyEsc};
  EXPECT_FALSE(ManageFormFiles(Mask("*.F01"), "t", name, false));
  EXPECT_TRUE(edited.empty());
  keys = {KeyF(4), kKeyEsc};
  ManageFormFiles(Mask("*.F01"), "t", name, true);
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0], Path("forms") + "/A.F01");
  // An office file is no text to edit: without a desktop F4 does nothing
  // and the manager stays.
  Files({"B.DOC"});
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const std::string savedDisplay = display ? display : "", savedWayland = wayland ? wayland : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  keys = {KeyF(4), kKeyEnter};
  name = "B.DOC";
  EXPECT_TRUE(ManageFormFiles(Mask("*.DOC"), "t", name, true));
  EXPECT_EQ(name, "B.DOC");
  EXPECT_EQ(edited.size(), 1u);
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
  FormFileHooks().rightsCommand = 300;
  copyNames = {"C.F01"};
  std::string name = "A.F01";
  keys = {KeyF(4), KeyF(5), KeyF(8), kKeyEnter};
  EXPECT_TRUE(ManageFormFiles(Mask("*.F01"), "t", name, true));
  EXPECT_EQ(name, "A.F01");
  EXPECT_EQ(warnings.size(), 3u);
  EXPECT_TRUE(edited.empty());
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(There("A.F01"));
  EXPECT_FALSE(There("C.F01"));
}

}  // namespace
}  // namespace orb::print
