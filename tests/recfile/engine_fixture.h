// A started engine over a fresh folder, for the tests of the local engine.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include "recfile/data_file.h"
#include "recfile/engine_status.h"
#include "recfile/file_block.h"

namespace orb::recfile::testing {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orb_engine_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ResetEngineState();
    ASSERT_GE(EngineInit(nkNone, buffers), 8);
  }
  void TearDown() override {
    if (EngineStarted()) EngineDone();
    ResetEngineState();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::string Path(std::string_view name) const { return dir + "/" + std::string(name); }
  std::string Bytes(std::string_view name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void PutBytes(std::string_view name, std::string_view bytes) const {
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
  }
  // Overwrites bytes of a file at a position.
  void Patch(std::string_view name, long pos, std::string_view bytes) const {
    std::fstream f(Path(name), std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(pos);
    f.write(bytes.data(), std::streamsize(bytes.size()));
  }
  bool Exists(std::string_view name) const { return std::filesystem::exists(Path(name)); }
  long Size(std::string_view name) const { return long(std::filesystem::file_size(Path(name))); }

  // Creates a table: (key length, duplicates) per index.
  void Create(std::string_view name, int recordLength, std::initializer_list<std::pair<int, bool>> indexes) {
    TKeyDescriptors d{};
    int i = 0;
    for (auto [len, dup] : indexes) {
      ++i;
      d[size_t(i)].length = uint8_t(len);
      d[size_t(i)].duplicates = dup;
    }
    ASSERT_TRUE(EngineCreateFileBlock(Path(name), recordLength, i, d)) << EngineStatus().error;
  }
  TFileBlock* Open(std::string_view name) {
    TFileBlock* fb = nullptr;
    EXPECT_TRUE(EngineOpenFileBlock(fb, Path(name), false, false, false, false)) << EngineStatus().error;
    return fb;
  }
  // A record of the table's length whose engine prefix is 0 and whose own
  // bytes are the given text.
  static std::string Record(int length, std::string_view text = {}) {
    std::string r(size_t(length), '\0');
    r.replace(4, std::min(text.size(), size_t(length - 4)), text.substr(0, size_t(length - 4)));
    return r;
  }

  int buffers = 8;
  std::string dir;
};

inline int32_t Error() { return EngineStatus().error; }

}  // namespace orb::recfile::testing
