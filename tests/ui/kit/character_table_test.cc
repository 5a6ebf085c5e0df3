#include "ui/kit/character_table.h"

#include <gtest/gtest.h>

#include "ui/kit/kit_snapshot.h"
#include "platform/keys.h"
#include "ui/kit/colors.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"

namespace orb::ui::testing {
namespace {

using namespace orb::platform;

class CharacterTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    ResetColorSets();
    ResetKeyTables();
  }
  void TearDown() override {
    ResetWindows();
    ResetKeyTables();
  }
  THeadlessScreen screen;
};

TEST_F(CharacterTableTest, TenColumnsFromTheCurrentCharacter) {
  // 'A'..'Z': three rows of ten; the cursor starts on the current 'C'; Down
  // moves by a row, Left by one.
  char c = 'C';
  screen.console.Key(kKeyDown).Key(kKeyLeft).Key(kKeyEnter);
  ASSERT_TRUE(CharacterTable('A', 'Z', c));
  EXPECT_EQ(c, 'L');
  EXPECT_EQ(screen.console.Pending(), 0u);
  // The window is gone again.
  EXPECT_EQ(SnapText(1, 1, 80, 25), std::vector<std::string>(25, std::string(80, ' ')));
}

TEST_F(CharacterTableTest, TheTableOnTheScreenAndEscKeepsTheCharacter) {
  std::vector<std::string> shown;
  char c = 'x';  // outside the range: the cursor starts on the first
  SetPickKeyReader([&] {
    shown = SnapText(24, 9, 57, 15);
    return ReadKeyWord();
  });
  screen.console.Key(kKeyEsc);
  EXPECT_FALSE(CharacterTable('0', 'Z', c));
  SetPickKeyReader(nullptr);
  EXPECT_EQ(c, 'x');
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_NE(shown[5].find(" X  Y  Z " + std::string(21, ' ')), std::string::npos) << shown[5];
  EXPECT_NE(shown[0].find(" Tabulka znaků "), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find(" 0  1  2  3  4  5  6  7  8  9 "), std::string::npos) << shown[1];
  EXPECT_NE(shown[2].find(" :  ;  <  =  >  ?  @  A  B  C "), std::string::npos) << shown[2];
  // An empty range offers nothing.
  EXPECT_FALSE(CharacterTable('Z', 'A', c));
}

}  // namespace
}  // namespace orb::ui::testing
