// The record-layer fixture with the rebuild and the header check installed,
// a small table (record length 21, key 1 = bytes 4..7, unique and
// complete) and helpers that write data files without keys.
#pragma once
#include <sys/stat.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "recfile/file_block.h"
#include "recfile/header_check.h"
#include "recfile/rebuild.h"
#include "record_layer_fixture.h"

namespace orb::recfile::testing {

inline constexpr int kSmallLength = 21;

inline void SmallKeys(std::string& result, const uint8_t* r, int key) {
  if (key == 1) result.assign(reinterpret_cast<const char*>(r) + 4, 4);
  else result.clear();
}
inline void SmallDescriptors(TKeyDescriptors& d) {
  d = TKeyDescriptors{};
  d[1] = {4, 0, 1, 0};
}
// A live record of the given length: code in bytes 4..7, a filler after it.
inline std::string SmallRecord(std::string_view code, int length = kSmallLength, char fill = 'x') {
  std::string r(size_t(length), fill);
  r.replace(0, 4, 4, '\0');
  std::string c(code.substr(0, std::min<size_t>(code.size(), 4)));
  c.resize(4, ' ');
  r.replace(4, 4, c);
  return r;
}

class RebuildTest : public RecordLayerTest {
 protected:
  void SetUp() override {
    RecordLayerTest::SetUp();
    ResetRebuildHooks();
    InstallRebuildServices();
  }
  void TearDown() override {
    ResetRebuildHooks();
    RecordLayerTest::TearDown();
  }

  void DescribeSmall(PRecordFile& t, std::string_view name = "SMALL") {
    InitRecordFile(t);
    owned.push_back(&t);
    t->Name = Path(name);
    t->Description = std::string("Malá tabulka"_kam);
    t->RecordLength = kSmallLength;
    t->IndexCount = 1;
    t->KeyBuilder = SmallKeys;
    t->DescribeKeys = SmallDescriptors;
  }

  // Writes a data file of the given records (no index file); the records
  // listed in `deleted` (numbers) are freed afterwards.
  void WriteDataFile(std::string_view name, int length, const std::vector<std::string>& records,
                     std::initializer_list<int32_t> deleted = {}) {
    ASSERT_TRUE(EngineCreateFileBlock(Path(name), length, 0, TKeyDescriptors{})) << EngineStatus().error;
    TFileBlock* fb = nullptr;
    ASSERT_TRUE(EngineOpenFileBlock(fb, Path(name), false, false, false, false)) << EngineStatus().error;
    for (const std::string& r : records) {
      int32_t n = 0;
      ASSERT_NE(EngineAddRecord(fb, n, r.data()), 0) << EngineStatus().error;
    }
    for (int32_t n : deleted) ASSERT_TRUE(EngineDeleteRecord(fb, n)) << EngineStatus().error;
    ASSERT_TRUE(EngineCloseFileBlock(fb));
  }

  TDataFileHeader HeaderOf(std::string_view file) const {
    TDataFileHeader h{};
    const std::string b = FileBytes(file);
    if (b.size() >= sizeof h) std::memcpy(&h, b.data(), sizeof h);
    return h;
  }
  void PatchFile(std::string_view file, long pos, std::string_view bytes) const {
    std::fstream f(Path(file), std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(pos);
    f.write(bytes.data(), std::streamsize(bytes.size()));
  }
  static std::string Le32(int32_t v) {
    std::string s(4, '\0');
    PutLE32(reinterpret_cast<uint8_t*>(s.data()), uint32_t(v));
    return s;
  }
  // Live records of an open table, in record order.
  static std::vector<std::string> LiveRecords(TRecordFile* t) {
    std::vector<std::string> out;
    for (auto& [n, r] : Snapshot(t).records) out.push_back(r);
    return out;
  }
  // Runs f and answers the halt code (0 when it did not halt).
  template <typename F>
  static int HaltOf(F&& f) {
    try {
      f();
    } catch (const ProgramHalt& h) {
      return h.code;
    }
    return 0;
  }
};

}  // namespace orb::recfile::testing
