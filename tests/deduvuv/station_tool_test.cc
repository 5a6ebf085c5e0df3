// The station tool in a scratch folder: the stamped byte of every record
// after the first, the stop at a mask without files, the files it passes
// over unchanged, and the program itself answering its prompt.
#include "deduvuv/station_tool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "platform/scratch_folder.h"

namespace orb::deduvuv {
namespace {

namespace fs = std::filesystem;
using orb::testing::TScratchFolder;

// A record file of the given record length: the information record (length
// at offset 12) and records filled with their number.
std::string RecordFile(uint32_t length, int records, size_t tail = 0) {
  std::string s(size_t(length) * size_t(records) + tail, '\0');
  s[12] = char(length & 0xFF);
  s[13] = char(length >> 8);
  for (int n = 1; n < records; ++n)
    for (uint32_t k = 0; k < length; ++k) s[size_t(n) * length + k] = char(n + k);
  for (size_t k = 0; k < tail; ++k) s[size_t(length) * size_t(records) + k] = char(0x77);
  return s;
}

class StationToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = fs::current_path();
    fs::current_path(scratch_.Path());
  }
  void TearDown() override { fs::current_path(saved_); }

  // Runs the tool with one key; what it wrote.
  std::string Run(int key) {
    std::string out;
    TStationToolConsole c;
    c.write = [&](std::string_view t) { out += t; };
    c.readKey = [key] { return key; };
    EXPECT_EQ(StationToolMain(c), 0);
    return out;
  }

  TScratchFolder scratch_;
  fs::path saved_;
};

TEST_F(StationToolTest, StampsTheLastByteOfEveryRecordButTheFirst) {
  const std::string por = RecordFile(346, 5);
  scratch_.Put("S05POR24.DAT", por);
  scratch_.Put("S12POH24.DAT", RecordFile(156, 3));
  scratch_.Put("S12MAT24.DAT", RecordFile(1024, 2));
  scratch_.Put("S05POR24.IX", "index");
  const std::string out = Run('\r');
  EXPECT_NE(out.find("Hotovo ..."), std::string::npos) << out;

  const std::string got = scratch_.Get("S05POR24.DAT");
  ASSERT_EQ(got.size(), por.size());
  const uint32_t length = uint8_t(got[12]) | uint8_t(got[13]) << 8;
  for (size_t i = 0; i < got.size(); ++i) {
    const bool last = i >= length && (i + 1) % length == 0;
    EXPECT_EQ(uint8_t(got[i]), last ? 5 : uint8_t(por[i])) << "byte " << i;
  }
  EXPECT_EQ(uint8_t(scratch_.Get("S12POH24.DAT")[156 * 3 - 1]), 12);
  EXPECT_EQ(uint8_t(scratch_.Get("S12MAT24.DAT")[1024 * 2 - 1]), 12);
  EXPECT_EQ(scratch_.Get("S05POR24.IX"), "index");

  // A second run gives the same files.
  Run('\n');
  EXPECT_EQ(scratch_.Get("S05POR24.DAT"), got);
}

TEST_F(StationToolTest, AnyOtherKeyTouchesNothing) {
  const std::string por = RecordFile(346, 3);
  scratch_.Put("S05POR24.DAT", por);
  scratch_.Put("S05POH24.DAT", RecordFile(156, 3));
  const std::string out = Run('n');
  EXPECT_EQ(out.find("Hledám soubory"), std::string::npos);
  EXPECT_EQ(scratch_.Get("S05POR24.DAT"), por);
}

TEST_F(StationToolTest, StopsAtTheFirstMaskWithoutFiles) {
  scratch_.Put("S03POH24.DAT", RecordFile(156, 2));
  scratch_.Put("S03POR24.DAT", RecordFile(346, 2));
  std::string out = Run('\r');
  EXPECT_NE(out.find("Hledám soubory : S??MAT??.DAT\nZádne soubory ..."), std::string::npos) << out;
  EXPECT_EQ(out.find("Hotovo"), std::string::npos);
  EXPECT_EQ(uint8_t(scratch_.Get("S03POR24.DAT")[346 * 2 - 1]), 3);

  // Without movement headers nothing at all is stamped.
  fs::remove(scratch_ / "S03POH24.DAT");
  scratch_.Put("S03POR24.DAT", RecordFile(346, 2));
  out = Run('\r');
  EXPECT_NE(out.find("Hledám soubory : S??POH??.DAT\nZádne soubory ..."), std::string::npos) << out;
  EXPECT_EQ(out.find("Hledám soubory : S??POR??.DAT"), std::string::npos);
  EXPECT_EQ(scratch_.Get("S03POR24.DAT"), RecordFile(346, 2));
}

TEST_F(StationToolTest, PassesOverWhatItCannotStampWhole) {
  scratch_.Put("S01POH24.DAT", RecordFile(156, 1));  // record 0 only
  scratch_.Put("S02POH24.DAT", "short");             // shorter than the information record
  scratch_.Put("S03POH24.DAT", RecordFile(0, 1) + std::string(100, 'x'));
  scratch_.Put("S04POH24.DAT", RecordFile(2001, 2));     // record length above 2000
  scratch_.Put("SXXPOH24.DAT", RecordFile(156, 2));      // no station number in the name
  scratch_.Put("S06POH24.DAT", RecordFile(156, 3, 10));  // a partial record at the end
  scratch_.Put("S07POH24.DAT", RecordFile(156, 2));
  fs::permissions(scratch_ / "S07POH24.DAT", fs::perms::owner_read);
  std::map<std::string, std::string> before;
  for (const auto& e : fs::directory_iterator(scratch_.Path()))
    before[e.path().filename().string()] = scratch_.Get(e.path().filename().string());
  const std::string out = Run('\r');
  for (const char* name : {"S01POH24.DAT", "S02POH24.DAT", "S03POH24.DAT", "S04POH24.DAT", "SXXPOH24.DAT"})
    EXPECT_EQ(scratch_.Get(name), before[name]) << name;
  if (geteuid() != 0) {
    EXPECT_EQ(scratch_.Get("S07POH24.DAT"), before["S07POH24.DAT"]);
  }
  // The whole records of the file with a partial one are stamped, the tail not.
  const std::string s06 = scratch_.Get("S06POH24.DAT");
  EXPECT_EQ(uint8_t(s06[156 * 2 - 1]), 6);
  EXPECT_EQ(uint8_t(s06[156 * 3 - 1]), 6);
  EXPECT_EQ(s06.substr(156 * 3), std::string(10, char(0x77)));
  for (const char* name : {">S02POH24.DAT<", ">S03POH24.DAT<", ">S04POH24.DAT<", ">SXXPOH24.DAT<"}) {
    const size_t at = out.find(name);
    ASSERT_NE(at, std::string::npos) << name;
    const std::string_view note = "    přeskočen: ";
    EXPECT_EQ(out.compare(out.find('\n', at) + 1, note.size(), note), 0) << name;
  }
}

TEST_F(StationToolTest, MasksAsDosReadsThem) {
  struct {
    const char* name;
    bool matches;
  } cases[] = {{"S05POH24.DAT", true},   {"s05poh24.dat", true},  {"S05POH2.DAT", true},
               {"S05POH245.DAT", false}, {"S05POR24.DAT", false}, {"S05POH24.IX", false}};
  for (const auto& c : cases) EXPECT_EQ(StationFileMatches("S??POH??.DAT", c.name), c.matches) << c.name;
}

// The program: Enter on standard input stamps, and its exit code is 0.
TEST_F(StationToolTest, TheProgramAnswersItsPrompt) {
  const char* bin = orb::test_folders::BinaryDir();
  scratch_.Put("S09POH24.DAT", RecordFile(156, 2));
  scratch_.Put("S09POR24.DAT", RecordFile(346, 2));
  scratch_.Put("S09MAT24.DAT", RecordFile(1024, 2));
  const auto r = orb::testing::RunTool({std::string(bin) + "/apps/deduvuv"}, "\n");
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(" *** Pokracovat ? ***"), std::string::npos);
  EXPECT_NE(r.out.find("Hotovo ..."), std::string::npos) << r.out;
  EXPECT_EQ(uint8_t(scratch_.Get("S09MAT24.DAT")[2047]), 9);
}

}  // namespace
}  // namespace orb::deduvuv
