// The time stamp in the first line of a processing protocol.
#include "common/processing_log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/kamenicky.h"

namespace orb::common {
namespace {

// Gives each test its own folder and keeps the title of the last reported error, so an empty
// errorTitle means that nothing was reported.
class ProcessingLog : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orb_processing_log_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ProcessingLogErrorHook.Set([this](std::string_view t, std::string_view) { errorTitle = t; });
  }
  void TearDown() override {
    // The hook's lambda holds this fixture's address and must not outlive it.
    ProcessingLogErrorHook.Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::filesystem::path dir;
  std::string errorTitle;
};

TEST_F(ProcessingLog, TheTimeGoesOverTheFirstLinesTimeField) {
  std::filesystem::path p = dir / "PROTOKOL.TXT";
  std::string line(100, '.');
  std::ofstream(p, std::ios::binary) << line;
  // The seconds add up to 11045, or 03:04:05. The eight characters replace bytes 35 to 42 in
  // place, so the length and all other bytes must stay the same.
  WriteProcessingLogLine(p.string(), 3 * 3600 + 4 * 60 + 5);
  std::string after = Read(p);
  EXPECT_EQ(after.substr(35, 8), "03:04:05");
  EXPECT_EQ(after.size(), 100u);
  EXPECT_EQ(after.substr(0, 35), line.substr(0, 35));
  EXPECT_EQ(after.substr(43), line.substr(43));
  EXPECT_TRUE(errorTitle.empty());

  // A shorter protocol is reported and left as it was.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << std::string(50, '-');
  // Fifty bytes would hold the time field, which ends at byte 43, yet the line is still refused:
  // the check asks for more than room for the field.
  WriteProcessingLogLine(p.string(), 100);
  EXPECT_EQ(errorTitle, std::string("Protokol zpracování"_kam));
  EXPECT_EQ(Read(p), std::string(50, '-'));
  errorTitle.clear();
  // An empty file name does nothing and is not an error.
  WriteProcessingLogLine("", 100);
  EXPECT_TRUE(errorTitle.empty());
}

}  // namespace
}  // namespace orb::common
