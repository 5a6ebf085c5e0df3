// The movement-type pick list of the kind form (a field left with Esc keeps
// its type without the list; Esc in the list keeps the type and clears the
// pending command; a choice gives the chosen type), the document list's
// command menu and the separator lines of the entry windows.
#include <gtest/gtest.h>

#include "base/halt.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/console_glyphs.h"
#include "platform/console_headless.h"
#include "platform/keys.h"
#include "smallassets/screens/card_register_screens.h"
#include "smallassets/screens/movement_document_screens.h"
#include "smallassets/screens/movement_kind_screens.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_window.h"

namespace orb::smallassets {
namespace {

class SmallAssetScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetProgramHooks();
    platform::InitConsole(&console, 80, 25);
    ui::ResetWindows();
    ui::ResetColorSets();
    ui::ResetEntryState();
    ui::ResetKeyTables();
    ui::BindMenuKeys();
  }
  void TearDown() override {
    ui::ResetWindows();
    ui::ResetEntryState();
    ui::ResetKeyTables();
    platform::ResetConsole();
    ResetProgramHooks();
  }
  platform::THeadlessConsole console{80, 25};
};

TEST_F(SmallAssetScreensTest, EscapeAndChoice) {
  // The field was left with Esc: no list, the key stays unread.
  ui::LastEntryCommand() = 64;
  console.Key(platform::kKeyEsc);
  EXPECT_EQ(SmallAssetMovementTypePicker(9), 9);
  EXPECT_EQ(ui::LastEntryCommand(), 64);

  // Esc in the list (the key queued above): the type stays, the command is cleared.
  ui::LastEntryCommand() = 25;
  EXPECT_EQ(SmallAssetMovementTypePicker(0), 0);
  EXPECT_EQ(ui::LastEntryCommand(), 0);

  // Two steps down from the first item and Enter: Změna (3).
  ui::LastEntryCommand() = 25;
  console.Key(platform::kKeyDown);
  console.Key(platform::kKeyDown);
  console.Key(platform::kKeyEnter);
  EXPECT_EQ(SmallAssetMovementTypePicker(0), 3);
  EXPECT_EQ(ui::LastEntryCommand(), 25);
}

// The document list's menu: its entries give the list's commands (the DBF
// import and export those of the list's table procedures), Esc none.
TEST_F(SmallAssetScreensTest, DocumentListMenu) {
  const struct {
    int downs;
    uint8_t command;
  } cases[] = {{0, 33}, {2, 35}, {3, 36}, {7, 2}, {10, 48}, {11, 49}, {12, 32}, {13, 4}};
  for (const auto& c : cases) {
    for (int i = 0; i < c.downs; ++i) console.Key(platform::kKeyDown);
    console.Key(platform::kKeyEnter);
    EXPECT_EQ(SmallAssetMovementMenuCommand(), c.command) << c.downs;
  }
  console.Key(platform::kKeyEsc);
  EXPECT_EQ(SmallAssetMovementMenuCommand(), 0);
}

// The separator lines of an entry window, at window rows 3, 6 and 12 (top
// row 3 with its first line), the last one in two pieces.
TEST_F(SmallAssetScreensTest, SeparatorLines) {
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TWindow* w = ui::MakeWindow(1, 9, 80, 23, true, true, true, colours[0], colours[1], colours[2], "");
  ASSERT_NE(w, nullptr);
  ui::DisplayWindow(w);
  DrawSmallAssetSeparators(colours, 3, true);
  const ui::TWindowArea a = ui::CurrentWindow();
  auto row = [&a](int r) {
    return platform::CellBytesToUtf8(platform::gsKamenicky, platform::ReadScreenText(a.left, a.top + r - 1, 78));
  };
  std::string full = "  ";
  for (int i = 3; i <= 76; ++i) full += "─";
  full += "  ";
  EXPECT_EQ(row(3), full);
  EXPECT_EQ(row(6), full);
  std::string split = "  ";
  for (int i = 3; i <= 32; ++i) split += "─";
  split += "  ";
  for (int i = 35; i <= 54; ++i) split += "─";
  split += std::string(24, ' ');
  EXPECT_EQ(row(12), split);
  EXPECT_EQ(row(4), std::string(78, ' '));
  ui::DisposeWindow(w);
}

}  // namespace
}  // namespace orb::smallassets
