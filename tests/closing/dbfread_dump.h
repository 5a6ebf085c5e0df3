// A dBASE file as python3-dbfread reads it (tests/exchange/fixtures/
// dbfread_dump.py): "F" lines for the fields, "R" lines for the values.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/source_tree.h"
#include "base/tool_run.h"

namespace orb::closing::test {

inline std::string DbfreadDump(const std::string& file, const std::string& encoding) {
  const char* source = orb::test_folders::SourceDir();
  const orb::testing::TToolResult r = orb::testing::RunTool(
      {"/usr/bin/python3", std::string(source) + "/tests/exchange/fixtures/dbfread_dump.py", file, encoding}, "");
  EXPECT_TRUE(r.started) << "python3 is missing";
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

}  // namespace orb::closing::test
