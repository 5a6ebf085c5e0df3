#include "recfile/file_stream.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "recfile/engine_status.h"

namespace orb::recfile {
namespace {

namespace fs = std::filesystem;

class FileStream : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orb_stream_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ResetEngineStatus();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Path(const char* name) const { return dir + "/" + name; }
  std::string Contents(const char* name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void Put(const char* name, std::string_view bytes) const { std::ofstream(Path(name), std::ios::binary) << bytes; }
  std::string dir;
};

TEST_F(FileStream, ConstructedClosedWithTheFullyQualifiedName) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  SetEngineError(10070);
  TStreamFile s("DATA\\.\\EXPORT.DBF");
  EXPECT_EQ(s.file.name, std::string(cwd) + "/DATA/EXPORT.DBF");
  EXPECT_EQ(s.file.handle, -1);
  EXPECT_EQ(s.lastError, 0);
  EXPECT_TRUE(EngineStatus().ok);  // the constructor resets the status
  // A long name is kept whole, never cut to a name of another file.
  std::string longName = "/" + std::string(120, 'x') + "/F.DBF";
  EXPECT_EQ(TStreamFile(longName).file.name, longName);
}

TEST_F(FileStream, CreateWriteSeekTruncateAndReadBack) {
  TStreamFile s(Path("OUT.TXT"));
  s.StreamCreate();
  ASSERT_EQ(s.lastError, 0);
  EXPECT_EQ(s.StreamGetPos(), 0);
  EXPECT_EQ(s.StreamWrite(6, "ABCDEF"), 6);
  EXPECT_EQ(s.StreamGetPos(), 6);
  s.StreamSeek(4);
  EXPECT_EQ(s.StreamWrite(0, nullptr), 0);  // cuts the file here
  EXPECT_EQ(s.lastError, 0);
  s.StreamClose();
  EXPECT_EQ(s.lastError, 0);
  EXPECT_EQ(s.file.handle, -1);
  EXPECT_EQ(Contents("OUT.TXT"), "ABCD");

  s.StreamOpen();
  ASSERT_EQ(s.lastError, 0);
  char buf[8] = {};
  s.StreamSeek(1);
  EXPECT_EQ(s.StreamRead(3, buf), 3);
  EXPECT_EQ(std::string(buf, 3), "BCD");
  EXPECT_EQ(s.lastError, 0);
  // Past the end: the count asked is still answered, lastError tells.
  EXPECT_EQ(s.StreamRead(2, buf), 2);
  EXPECT_EQ(s.lastError, 10070);
  EXPECT_FALSE(EngineStatus().ok);
  // The next successful call clears lastError.
  s.StreamSeek(0);
  EXPECT_EQ(s.lastError, 0);
  s.StreamClose();
}

TEST_F(FileStream, CreateEmptiesAnExistingFile) {
  Put("OLD.DAT", "old contents");
  TStreamFile s(Path("OLD.DAT"));
  s.StreamCreate();
  ASSERT_EQ(s.lastError, 0);
  s.StreamClose();
  EXPECT_EQ(Contents("OLD.DAT"), "");
}

TEST_F(FileStream, OpenOfAMissingFileAndCallsOnAClosedStream) {
  TStreamFile s(Path("MISSING.DBF"));
  s.StreamOpen();
  EXPECT_EQ(s.lastError, 9903);
  EXPECT_EQ(s.file.handle, -1);
  char buf[4];
  EXPECT_EQ(s.StreamRead(4, buf), 4);
  EXPECT_NE(s.lastError, 0);
  EXPECT_NE(s.lastError, 9903);  // its own error, not the open's
  EXPECT_EQ(s.StreamGetPos(), -1);
  s.StreamClose();
  EXPECT_NE(s.lastError, 0);
}

TEST_F(FileStream, OpenIsReadOnlyAndExclusive) {
  Put("IN.DBF", "1234");
  TStreamFile a(Path("IN.DBF"));
  a.StreamOpen();
  ASSERT_EQ(a.lastError, 0);
  EXPECT_EQ(a.StreamWrite(2, "xx"), 2);
  EXPECT_NE(a.lastError, 0);
  TStreamFile b(Path("IN.DBF"));
  b.StreamOpen();
  EXPECT_NE(b.lastError, 0);  // a holds the file exclusively
  a.StreamClose();
  EXPECT_EQ(Contents("IN.DBF"), "1234");
}

TEST_F(FileStream, StreamsKeptInAListAreClosedWhenTheListGoes) {
  Put("A.DBF", "a");
  {
    TNodeList list;
    auto* s = static_cast<TStreamFile*>(list.ListAppend(std::make_unique<TStreamFile>(Path("A.DBF"))));
    s->StreamOpen();
    ASSERT_EQ(s->lastError, 0);
    SetEngineError(10230);  // an error being reported when the list goes
  }
  EXPECT_EQ(EngineStatus().error, 10230);  // destroying the stream kept the status
  TStreamFile again(Path("A.DBF"));
  again.StreamOpen();
  EXPECT_EQ(again.lastError, 0);  // the destroyed stream no longer holds the file
  again.StreamClose();
}

}  // namespace
}  // namespace orb::recfile
