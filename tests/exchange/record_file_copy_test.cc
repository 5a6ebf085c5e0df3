// Copying a record file as its pair of index and data file: both copied over
// an existing target, or false with no target index left alone without the
// data file it belongs to.
#include "exchange/core/record_file_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "records/shell/shell_util.h"

namespace orb::exchange {
namespace {

void Write(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
std::string Read(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RecordFileCopy, BothFilesAreCopiedOverAnExistingTarget) {
  shell::test::TTempFolder dir;
  Write(dir / "A.IX", std::string("index\0bytes", 11));
  Write(dir / "A.DAT", std::string(3000, '\x7f'));
  Write(dir / "A.DIA", "marks");
  Write(dir / "B.IX", "old index, longer than the new one");
  Write(dir / "B.DAT", "old data");
  ASSERT_TRUE(CopyRecordFilePair(dir / "A", dir / "B"));
  EXPECT_EQ(Read(dir / "B.IX"), std::string("index\0bytes", 11));
  EXPECT_EQ(Read(dir / "B.DAT"), std::string(3000, '\x7f'));
  EXPECT_FALSE(std::filesystem::exists(dir / "B.DIA")) << "the stations' marks are not copied";
  EXPECT_EQ(Read(dir / "A.DAT"), std::string(3000, '\x7f'));
}

TEST(RecordFileCopy, AMissingHalfFailsAndLeavesNoLoneIndex) {
  shell::test::TTempFolder dir;
  Write(dir / "A.IX", "index");
  EXPECT_FALSE(CopyRecordFilePair(dir / "A", dir / "B"));
  EXPECT_FALSE(std::filesystem::exists(dir / "B.IX"));
  EXPECT_FALSE(std::filesystem::exists(dir / "B.DAT"));

  Write(dir / "C.DAT", "data");
  EXPECT_FALSE(CopyRecordFilePair(dir / "C", dir / "D"));
  EXPECT_FALSE(std::filesystem::exists(dir / "D.DAT")) << "the index is copied first";
}

}  // namespace
}  // namespace orb::exchange
