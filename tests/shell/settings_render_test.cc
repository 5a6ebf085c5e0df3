#include "shell/settings_render.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "shell/install_record.h"

namespace orb::shell {
namespace {

std::string Padded(std::string_view text, size_t width) {
  std::string t(text);
  t.resize(width, ' ');
  return t;
}

class SettingsRenderTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetInstallationState(); }
  void TearDown() override { ResetInstallationState(); }
};

TEST_F(SettingsRenderTest, CheckBoxWithDottedLeader) {
  const std::string item = Padded("2. Kusy", 30);
  std::string on = WithCheckBox(item, true);
  ASSERT_EQ(on.size(), 30u);
  EXPECT_EQ(on.substr(0, 7), "2. Kusy");
  EXPECT_EQ(on.substr(7, 18), std::string(18, char(0xFA)));  // up to the sixth-last position
  EXPECT_EQ(on.substr(25), "  [X]");
  EXPECT_EQ(WithCheckBox(item, false).substr(25), "  [ ]");
  // The leader stops at the first non-blank going left and never reaches the
  // first position.
  EXPECT_EQ(WithCheckBox(Padded("", 12), true), std::string(" ") + std::string(6, char(0xFA)) + "  [X]");
}

TEST_F(SettingsRenderTest, BracketValueOverwritesTheEndAndIsCutToForty) {
  std::string item = Padded("2. Formuláře"_kam, 60);
  std::string r = WithBracketValue(item, "C:\\FRM\\");
  EXPECT_EQ(r.size(), 60u);
  EXPECT_EQ(r.substr(60 - 9), "[C:\\FRM\\]");
  std::string longValue(50, 'A');
  r = WithBracketValue(item, longValue);
  EXPECT_EQ(r.substr(60 - 42), "[" + std::string(40, 'A') + "]");
}

TEST_F(SettingsRenderTest, CommandsShowTheirSettings) {
  TInstallationRecord& rec = InstallationRecord();
  rec.KusyZvirat = 1;
  rec.ZakazSignalizace = 1;
  rec.InsPathFrm = "FRM\\";
  rec.DelkaStranyTisku = 64;
  rec.InsMazatSestavy = 0;
  rec.UcetniObdobi = "04-07";
  const std::string item = Padded("x", 40);
  struct {
    uint32_t command;
    std::string tail;
  } const cases[] = {
      {559, "[X]"},        // a switch that is on
      {762, "[ ]"},        // shown as the opposite of its switch
      {513, "[ ]"},        // off
      {739, "[FRM\\]"},    // a folder as stored
      {501, "[64]"},       // a number
      {688, "[ponechat]"},
      {390, "[04-2007]"},
  };
  for (const auto& c : cases) {
    std::string r = SettingValueText(item, c.command);
    EXPECT_EQ(r.substr(r.size() - c.tail.size()), c.tail) << c.command;
    EXPECT_EQ(SettingValueSuffix(c.command, "x"), c.tail) << c.command;
  }
  // Items without a setting stay as they are.
  EXPECT_EQ(SettingValueText(item, 3), item);
  EXPECT_EQ(SettingValueSuffix(3, "x"), "");
}

}  // namespace
}  // namespace orb::shell
