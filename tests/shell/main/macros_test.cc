// Keyboard macros kept in the station's macro file: a recording needs the
// screen's macro number, ends at the 100th key and replaces the macro of
// its number; a playback delivers every key; a macro never recorded says
// so; a typed text plays at most 100 characters.
#include "shell/main/macros.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "recfile/engine_status.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "ui/kit/keyboard.h"

namespace orb::shell {
namespace {

class MacrosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    platform::InitConsole(&con, 80, 25);
    ResetProgramHooks();
    ResetStartOptions();
    ResetInstallationState();
    ResetMacros();
    dir = std::filesystem::temp_directory_path() / ("orb_macros_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ResetNaming();
    SetProgramDirectoryOverride(dir.string());
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(recfile::nkNone, 32), 8);
    ReportHook.Set([this](std::string_view t) { reports.push_back(PlainMessageText(t)); });
  }
  void TearDown() override {
    recfile::ResetEngineState();
    ResetMacros();
    SetProgramDirectoryOverride("");
    ResetNaming();
    platform::SetKeyboardFlagsWord(0);
    std::filesystem::remove_all(dir);
    ResetProgramHooks();
    platform::ResetConsole();
    ResetInstallationState();
  }
  // Every key a playback delivers, read as the screen reads them.
  static std::vector<uint16_t> PlayedKeys() {
    std::vector<uint16_t> keys;
    while (MacroBusy() && keys.size() < 200) {
      if (!ReplayNextMacroKey()) break;
      keys.push_back(platform::ReadKeyWord());
    }
    return keys;
  }
  static void Record(int32_t number, const std::vector<uint16_t>& keys) {
    SelectMacroNumber(number);
    StartMacroRecording();
    for (uint16_t k : keys) RecordMacroKey(k);
    StopMacroRecording();
  }
  platform::THeadlessConsole con{80, 25};
  std::filesystem::path dir;
  std::vector<std::string> reports;
};

TEST_F(MacrosTest, WithoutAMacroNumberARecordingOnlySwitchesScrollLockOff) {
  ui::SetScrollLock(true);
  SelectMacroNumber(0);
  StartMacroRecording();
  EXPECT_FALSE(IsMacroRecording());
  EXPECT_FALSE(ui::ScrollLockOn());
  EXPECT_FALSE(std::filesystem::exists(dir / "_MACRO00.DAT"));
}

TEST_F(MacrosTest, TheHundredthKeyEndsTheRecordingAndThePlaybackDeliversAll) {
  SelectMacroNumber(2001);
  StartMacroRecording();
  ASSERT_TRUE(IsMacroRecording());
  EXPECT_TRUE(ui::ScrollLockOn());
  std::vector<uint16_t> typed;
  for (int i = 0; i < kMacroSteps; ++i) {
    typed.push_back(uint16_t(0x1E00 + 'a' + i % 26));
    RecordMacroKey(typed.back());
    EXPECT_EQ(IsMacroRecording(), i + 1 < kMacroSteps) << i;
  }
  EXPECT_FALSE(ui::ScrollLockOn());
  RecordMacroKey('z');  // after the end: not recorded
  // The fresh file: records of 219 bytes under one key.
  std::ifstream in(dir / "_MACRO00.DAT", std::ios::binary);
  std::string header(21, '\0');
  ASSERT_TRUE(in.read(header.data(), 21));
  EXPECT_EQ(uint8_t(header[12]) | uint8_t(header[13]) << 8, 219);
  EXPECT_EQ(uint8_t(header[16]), 1);

  SelectMacroNumber(2001);
  ASSERT_TRUE(PlayMacro());
  EXPECT_EQ(GetMacroState(), msPlaying);
  EXPECT_NE(PlainMessageText(MacroStatusText()).find("makro : [2001] provádění, krok : [1]  z [101] kroků"),
            std::string::npos);
  EXPECT_EQ(PlayedKeys(), typed);
  EXPECT_FALSE(MacroBusy());
}

// A console that notes the speaker's tone at every pause.
class TListeningConsole : public platform::THeadlessConsole {
 public:
  TListeningConsole() : THeadlessConsole(80, 25) {}
  void SleepMs(uint32_t ms) override {
    heard.push_back({platform::SpeakerFrequency(), ms});
    THeadlessConsole::SleepMs(ms);
  }
  std::vector<std::pair<uint16_t, uint32_t>> heard;
};

// A recording starts with five pairs of 440 and 220 Hz, clicks at 180 Hz
// for each key but the last of the 100 (which ends it) and ends with five
// pairs of 880 and 440 Hz; the speaker is silent afterwards.
TEST_F(MacrosTest, ARecordingIsHeardAtItsStartEachKeyAndItsEnd) {
  TListeningConsole listening;
  platform::InitConsole(&listening, 80, 25);
  using TTone = std::pair<uint16_t, uint32_t>;
  auto tune = [](uint16_t high, uint16_t low) {
    std::vector<TTone> t;
    for (int i = 0; i < 5; ++i) t.insert(t.end(), {{high, 15}, {low, 15}});
    return t;
  };
  SelectMacroNumber(2001);
  StartMacroRecording();
  EXPECT_EQ(listening.heard, tune(440, 220));
  listening.heard.clear();
  RecordMacroKey('a');
  RecordMacroKey('b');
  EXPECT_EQ(listening.heard, (std::vector<TTone>{{180, 10}, {180, 10}}));
  listening.heard.clear();
  StopMacroRecording();
  EXPECT_EQ(listening.heard, tune(880, 440));
  EXPECT_EQ(platform::SpeakerFrequency(), 0);

  // The 100th key gives no click: the stop tune follows at once.
  SelectMacroNumber(2002);
  StartMacroRecording();
  for (int i = 0; i < kMacroSteps - 1; ++i) RecordMacroKey('x');
  listening.heard.clear();
  RecordMacroKey('y');
  EXPECT_EQ(listening.heard, tune(880, 440));
  // Playing back is silent.
  listening.heard.clear();
  ASSERT_TRUE(PlayMacro(2001));
  EXPECT_EQ(PlayedKeys(), (std::vector<uint16_t>{'a', 'b'}));
  for (const TTone& t : listening.heard) EXPECT_EQ(t.first, 0);
  platform::InitConsole(&con, 80, 25);
}

TEST_F(MacrosTest, AMacroNeverRecordedSaysHowToRecordIt) {
  SelectMacroNumber(1012);
  EXPECT_FALSE(PlayMacro());
  EXPECT_FALSE(MacroBusy());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Makro [1012] není definováno"), std::string::npos);
  EXPECT_NE(reports[0].find("ScrollLock nebo Alt_Home"), std::string::npos);
  EXPECT_NE(reports[0].find("ScrollLock nebo Alt_End"), std::string::npos);
}

TEST_F(MacrosTest, ANewRecordingReplacesTheOldAndOtherNumbersStay) {
  Record(2001, {'a', 'b', 'c'});
  Record(2002, {'x'});
  Record(2001, {'d'});
  ASSERT_TRUE(PlayMacro(2001));
  EXPECT_EQ(PlayedKeys(), (std::vector<uint16_t>{'d'}));
  ASSERT_TRUE(PlayMacro(2002));
  EXPECT_EQ(PlayedKeys(), (std::vector<uint16_t>{'x'}));
  // A recording without a key stores an empty macro.
  Record(2002, {});
  EXPECT_FALSE(PlayMacro(2002));
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(MacrosTest, RecordingAndPlaybackNeverOverlap) {
  Record(2001, {'a', 'b'});
  ASSERT_TRUE(PlayMacro(2001));
  SelectMacroNumber(3000);  // ignored while playing
  StartMacroRecording();
  EXPECT_FALSE(IsMacroRecording());
  PlayKeyString("xyz");
  EXPECT_EQ(PlayedKeys(), (std::vector<uint16_t>{'a', 'b'}));
  BreakMacroReplay();
  EXPECT_FALSE(MacroBusy());
}

TEST_F(MacrosTest, ATextOf150CharactersTypesItsFirst100) {
  std::string text;
  for (int i = 0; i < 150; ++i) text += char('A' + i % 26);
  PlayKeyString(text);
  EXPECT_EQ(MacroStatusText(), "");
  const std::vector<uint16_t> keys = PlayedKeys();
  ASSERT_EQ(keys.size(), 100u);
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], uint8_t(text[i]));
}

TEST_F(MacrosTest, EachStationHasItsMacroFile) {
  StartOptions().StationSuffix = "03";
  EXPECT_EQ(MacroFileName(), GetWorkingFolderBackslash() + "_MACRO03");
  Record(2001, {'s'});
  StartOptions().StationSuffix = "04";
  EXPECT_FALSE(PlayMacro(2001));
  StartOptions().StationSuffix = "03";
  ASSERT_TRUE(PlayMacro(2001));
  EXPECT_EQ(PlayedKeys(), (std::vector<uint16_t>{'s'}));
}

}  // namespace
}  // namespace orb::shell
