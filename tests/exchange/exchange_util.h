// Shared helpers of the exchange tests: private folders, whole-file bytes,
// the dBASE oracles (python3-dbfread and python3-dbf run through
// /usr/bin/python3 with the scripts under tests/exchange/fixtures) and a
// fixed program clock.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "common/dates.h"
#include "exchange/core/dbf_file.h"

namespace orb::exchange::testing {

using orb::testing::ReadWholeFile;
using orb::testing::TTempDir;
using orb::testing::TToolResult;

// A private folder for dBASE files, with the files' code-page state reset
// before and after each test.
class TDbfFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    ResetDbfCodePageState();
  }
  void TearDown() override { ResetDbfCodePageState(); }
  std::string Path(const std::string& name) const { return dir.path() + "/" + name; }

  TTempDir dir;
};

inline void WriteWholeFile(const std::string& name, const std::string& bytes) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f << bytes;
}

inline std::string FixturePath(const std::string& name) {
  const char* src = orb::test_folders::SourceDir();
  std::string root = src;
  return root + "/tests/exchange/fixtures/" + name;
}

inline const char* kPython = "/usr/bin/python3";

// Runs an oracle script; a missing interpreter or module fails the test
// (never a skip).
inline std::string RunOracle(const std::string& script, const std::vector<std::string>& args) {
  std::vector<std::string> argv{kPython, FixturePath(script)};
  argv.insert(argv.end(), args.begin(), args.end());
  TToolResult r = orb::testing::RunTool(argv, "");
  EXPECT_TRUE(r.started) << kPython << " is missing";
  EXPECT_EQ(r.status, 0) << script << " failed:\n" << r.err;
  return r.out;
}

// The program clock at a fixed moment while the object lives.
class TFixedClock {
 public:
  TFixedClock(int year, int month, int day) {
    common::SystemClockHook.Set([=] {
      common::TClockReading c;
      c.year = year;
      c.month = month;
      c.day = day;
      c.hours = 10;
      return c;
    });
  }
  ~TFixedClock() { common::SystemClockHook.Reset(); }
};

inline std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace orb::exchange::testing
