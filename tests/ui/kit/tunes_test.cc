#include "ui/kit/tunes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ui/kit/kit_snapshot.h"
#include "ui/kit/tone_queue.h"

namespace orb::ui {
namespace {

namespace fs = std::filesystem;

class TunesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTunes();
    ResetToneQueue();
    dir = fs::temp_directory_path() / ("orb_tunes_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    old = fs::current_path();
    fs::current_path(dir);
  }
  void TearDown() override {
    fs::current_path(old);
    fs::remove_all(dir);
    ResetTunes();
    ResetToneQueue();
  }
  void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  fs::path dir, old;
  testing::THeadlessScreen screen;
};

// A header line: "@" and a name, the note count right-aligned in characters
// 16 to 22, a comment after it.
std::string Header(const std::string& name, const std::string& count) {
  std::string h = "@" + name;
  h.resize(15, ' ');
  h += std::string(7 - count.size(), ' ') + count;
  return h + " comment\n";
}

int Notes(const TTuneRecord& t) { return t ? ((*t)[3] | ((*t)[4] << 8)) : -1; }

TEST_F(TunesTest, AMissingFileIsWrittenWithTheDefaultTunesAndRead) {
  ASSERT_TRUE(LoadTunes("SONGS", TuneTable()));
  ASSERT_TRUE(fs::exists("SONGS.SNG"));
  std::ifstream in("SONGS.SNG", std::ios::binary);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, "@01 #  Ton Stac      8 <=  {1}-FirstSong_SNG\r");
  EXPECT_EQ(second, "    4    1    1    180\r");
  const int want[9] = {8, 8, 8, 7, 4, 4, 7, 6, 2};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Notes(TuneTable()[size_t(i)]), want[i]) << i;
  const auto& err = *TuneTable()[3];  // Err: 4 10 0 150 first
  EXPECT_EQ(err[5], 4);
  EXPECT_EQ(err[6], 10);
  EXPECT_EQ(err[7], 0);
  EXPECT_EQ(err[8] | (err[9] << 8), 150);
  // 9 headers, 54 notes, the end line, the dashes and two empty lines.
  int lines = 1 + 1;  // the two read above
  std::string l;
  while (std::getline(in, l)) ++lines;
  EXPECT_EQ(lines, 67);
}

TEST_F(TunesTest, SurplusNotesAreSkippedAndEndStopsTheReading) {
  Write("X.SNG",
        std::string("    9    9    9    999\n") +  // before the first header: ignored
            Header("A", "4") +
            "    4    1    0    100\n    4    2    0    100\n    4    3    0    100\n"
            "    4    4    0    100\n    4    5    0    100\n    4    6    0    100\n" +
            Header("B", "4x") +  // the count does not parse: an empty tune
            "    4    1    0    100\n" + Header("C", "3") +
            "    5    1    2     40\n" +  // one of three: the rest stays zero
            "@END OF FILE\n" + Header("D", "1") + "    4    1    0    100\n");
  TTuneTable t;
  ASSERT_TRUE(LoadTunes("X", t));
  EXPECT_EQ(Notes(t[0]), 4);
  EXPECT_EQ((*t[0])[5 * 4 + 1], 4);  // the fourth note is the last one kept
  EXPECT_EQ(Notes(t[1]), 0);
  EXPECT_EQ(Notes(t[2]), 3);
  EXPECT_EQ((*t[2])[10], 0);  // note 2 never came
  EXPECT_FALSE(t[3].has_value());
  EXPECT_FALSE(fs::exists("X.SNG.bak"));
}

TEST_F(TunesTest, AFileOnThePathIsReadAndNoDefaultIsWritten) {
  fs::create_directories(dir / "bin");
  Write(dir / "bin" / "P.SNG", Header("1", "1") + "    4    1    0    100\n");
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", ("/nonexistent:" + (dir / "bin").string()).c_str(), 1);
  TTuneTable t;
  bool ok = LoadTunes("P", t);
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_TRUE(ok);
  EXPECT_EQ(Notes(t[0]), 1);
  EXPECT_FALSE(fs::exists("P.SNG"));
}

// A tune file copied from DOS in lower case is found, here and on the path;
// no default is written beside it.
TEST_F(TunesTest, ALowerCaseFileIsFoundAndNoDefaultIsWrittenBesideIt) {
  Write("orb.sng", Header("1", "2") + "    4    1    0    100\n    4    2    0    100\n");
  TTuneTable t;
  ASSERT_TRUE(LoadTunes("ORB", t));
  EXPECT_EQ(Notes(t[0]), 2);
  EXPECT_FALSE(t[1].has_value());
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);

  fs::create_directories(dir / "bin");
  Write(dir / "bin" / "songs.sng", Header("1", "1") + "    4    1    0    100\n");
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir / "bin").string().c_str(), 1);
  const bool ok = LoadTunes("SONGS", t);
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_TRUE(ok);
  EXPECT_EQ(Notes(t[0]), 1);
  EXPECT_FALSE(fs::exists(dir / "SONGS.SNG"));
}

TEST_F(TunesTest, TunesPlayOnlyWithSoundsOnAndTheWaitEnds) {
  LoadTunes("SONGS", TuneTable());
  InstallToneTimer();
  PlayStartTune();
  EXPECT_FALSE(IsPlaying());
  TuneSettings().SoundsOn = true;
  PlayStartTune();
  EXPECT_TRUE(IsPlaying());
  uint64_t t0 = screen.console.slept();
  WaitForTuneEnd();
  EXPECT_FALSE(IsPlaying());
  // Eight notes of 180 units with articulations 5 5 2 2 5 5 1 2: tone and
  // silence ticks 1+1, 1+1, 2+1, 2+1, 1+1, 1+1, 3+0, 2+1 = 20 ticks of 54.9 ms.
  EXPECT_GE(screen.console.slept() - t0, 1098u);
  EXPECT_LE(screen.console.slept() - t0, 1098u + 110u);
  FreeProgramTunes();
  EXPECT_FALSE(TuneTable()[1].has_value());
}

}  // namespace
}  // namespace orb::ui
