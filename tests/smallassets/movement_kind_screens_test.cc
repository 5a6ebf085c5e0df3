// The movement-type pick list of the kind form: a field left with Esc keeps
// its type without the list; Esc in the list keeps the type and clears the
// pending command; a choice gives the chosen type.
#include <gtest/gtest.h>

#include "base/halt.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "platform/keys.h"
#include "smallassets/screens/movement_kind_screens.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_window.h"

namespace orb::smallassets {
namespace {

class MovementTypePickerTest : public ::testing::Test {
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

TEST_F(MovementTypePickerTest, EscapeAndChoice) {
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

}  // namespace
}  // namespace orb::smallassets
