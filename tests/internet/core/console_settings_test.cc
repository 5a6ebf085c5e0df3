// The console's values in the key store: the window size rules, the start
// counter and the first-start defaults, the quick settings, the title.
#include "internet/core/console_settings.h"

#include <gtest/gtest.h>

#include "base/program_hooks.h"
#include "platform/key_store.h"
#include "platform/scratch_folder.h"

namespace orb::internet {
namespace {

using platform::TNTRegistry;

// Each test gets a key store in its own scratch folder, so no test sees another's counters or
// touches the real store. The empty folder name in TearDown takes the redirection back while
// folder_ still exists.
class ConsoleSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetKeyStoreFolder(folder_.Path()); }
  void TearDown() override { platform::SetKeyStoreFolder(""); }
  static int32_t Read(std::string_view title, std::string_view name) {
    TNTRegistry r;
    // EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value. The
    // false opens the key without creating it, so a missing key is reported.
    EXPECT_TRUE(r.OpenKey(ConsoleSubkeyName(title), false));
    return r.ReadInteger(name);
  }
  orb::testing::TScratchFolder folder_;
};

TEST_F(ConsoleSettingsTest, WindowSizeRules) {
  // Sizes are raised to at least 80 by 25. The upper limit is 200 each way on the first start and
  // 32767 later: 300 by 250 becomes 200 by 200, while 240 by 90 stays as it is on a later start.
  struct {
    TConsoleSize largest;
    bool firstStart;
    TConsoleSize written;
  } cases[] = {
      {{240, 90}, true, {200, 90}}, {{240, 90}, false, {240, 90}},  {{64, 20}, true, {80, 25}},
      {{64, 20}, false, {80, 25}},  {{300, 250}, true, {200, 200}}, {{70000, 40000}, false, {32767, 32767}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConsoleWindowSize(c.largest, c.firstStart), c.written)
        << c.largest.columns << "x" << c.largest.rows << (c.firstStart ? " first" : "");
  // Backslashes in the title become underscores, since each one would otherwise open a further key
  // level below Console.
  EXPECT_EQ(ConsoleSubkeyName("C:\\ORB\\ORB_32.EXE"), "Console\\C:_ORB_ORB_32.EXE");
}

// COLUMNS and LINES are taken only as whole numbers a window value can
// carry; anything else leaves 80 by 25.
TEST_F(ConsoleSettingsTest, TheTerminalSizeFromTheEnvironmentIsBounded) {
  struct {
    const char *columns, *rows;
    TConsoleSize size;
  } const cases[] = {
      {"132", "43", {132, 43}},     {nullptr, nullptr, {80, 25}},
      {"", "", {80, 25}},           {"99999999999", "4294967321", {80, 25}},
      {"70000", "32768", {80, 25}}, {"32767", "1", {32767, 1}},
      {"-5", "0", {80, 25}},        {"80x", " 50", {80, 25}},
      {"+100", "1e3", {80, 25}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConsoleSizeFromEnvironment(c.columns, c.rows), c.size)
        << (c.columns ? c.columns : "-") << " " << (c.rows ? c.rows : "-");
}

TEST_F(ConsoleSettingsTest, TheFirstStartWritesTheDefaultsOnceAndEveryStartCounts) {
  const std::string title = "C:\\ORB\\ORB_32.EXE";
  EXPECT_TRUE(UpdateStartCounter(title, 17000, {240, 90}));
  EXPECT_EQ(Read(title, "!_Orb_PocetSpusteni"), 1);
  EXPECT_EQ(Read(title, "!_Orb_CisloVerze"), 17000);
  EXPECT_EQ(Read(title, "!_Orb_VychoziNastaveni"), 1);
  // The rows go into the high 16 bits and the columns into the low 16: 90 * 65536 + 200 = 5898440.
  // The 240 columns offered were cut to the first-start limit.
  EXPECT_EQ(Read(title, "WindowSize"), (90 << 16) | 200);
  EXPECT_EQ(Read(title, "ScreenBufferSize"), (90 << 16) | 200);
  EXPECT_EQ(Read(title, "FontSize"), 0x00160010);
  EXPECT_EQ(Read(title, "ColorTable05"), 0xAA7800);
  {
    TNTRegistry r;
    ASSERT_TRUE(r.OpenKey("Console\\C:_ORB_ORB_32.EXE", false));
    EXPECT_EQ(r.ReadString("FaceName"), "Lucida Console");
    EXPECT_EQ(r.GetDataSize("ColorTable01"), -1);  // entry 1 stays the window's own
  }
  // The second start only counts.
  {
    TNTRegistry r;
    ASSERT_TRUE(r.OpenKey("Console\\C:_ORB_ORB_32.EXE", false));
    // The 7 is a marker that the size rules cannot produce. A second start that wrote the defaults
    // again would replace it with 80 by 25, packed.
    r.WriteInteger("WindowSize", 7);
  }
  EXPECT_FALSE(UpdateStartCounter(title, 17000, {64, 20}));
  EXPECT_EQ(Read(title, "!_Orb_PocetSpusteni"), 2);
  EXPECT_EQ(Read(title, "WindowSize"), 7);
  // A counter of another kind starts again at 1.
  {
    TNTRegistry r;
    ASSERT_TRUE(r.OpenKey("Console\\C:_ORB_ORB_32.EXE", false));
    // The text takes the place of the number, so there is no integer to count on from.
    r.WriteString("!_Orb_PocetSpusteni", "x");
  }
  UpdateStartCounter(title, 17000, {64, 20});
  EXPECT_EQ(Read(title, "!_Orb_PocetSpusteni"), 1);
}

TEST_F(ConsoleSettingsTest, TheQuickSettingsWriteWhatWasAskedFor) {
  const std::string title = "orb_32";
  {
    TNTRegistry r;
    // No start has run in this test, so the key is created here, hence the true.
    ASSERT_TRUE(r.OpenKey(ConsoleSubkeyName(title), true));
    r.WriteInteger("WindowSize", 7);
  }
  // The first flag stands for the window size, the second for the colours. With the size not asked
  // for, the marker 7 survives.
  ApplyConsoleWindowSettings(title, false, true, {240, 90});
  EXPECT_EQ(Read(title, "WindowSize"), 7);
  EXPECT_EQ(Read(title, "ColorTable15"), 0xFFFFFF);
  ApplyConsoleWindowSettings(title, true, false, {240, 90});
  // All 240 columns are kept: the quick settings do not apply the first-start limit of 200.
  EXPECT_EQ(Read(title, "WindowSize"), (90 << 16) | 240);
}

// A store that cannot be written is reported, and the start goes on.
TEST_F(ConsoleSettingsTest, AStoreThatCannotBeWrittenIsReported) {
  folder_.Put("blocked", "a file where the store's folder would be");
  platform::SetKeyStoreFolder(folder_ / "blocked");
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.emplace_back(t); });
  UpdateStartCounterAtStart();
  // The hook refers to a local vector and is dropped before the assertions, because a failing
  // ASSERT leaves the function at once.
  WarningHook.Reset();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("SRegSetDataFailed"), std::string::npos) << warnings[0];
}

TEST_F(ConsoleSettingsTest, TheTitleNamesProgramUnitAndStation) {
  // The unit's name loses its outer blanks; with an empty name the comma and the station still
  // follow.
  EXPECT_EQ(ConsoleTitleText("  Firma s.r.o.  ", 3), "ORBANEX-17.00.W08   Firma s.r.o.,   stanice [3]");
  EXPECT_EQ(ConsoleTitleText("", 0), "ORBANEX-17.00.W08   ,   stanice [0]");
}

}  // namespace
}  // namespace orb::internet
