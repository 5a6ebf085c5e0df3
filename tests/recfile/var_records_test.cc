// Chained variable-length records: reading and deleting whole chains,
// including damaged ones.
#include "recfile/var_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recfile/buffered_records.h"
#include "recfile/engine_fixture.h"

namespace orb::recfile {
namespace {

using testing::EngineTest;
using testing::Error;

class VarRecords : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Create("V", 100, {});
    fb = Open("V");
    ASSERT_NE(fb, nullptr);
  }
  void TearDown() override {
    if (fb) EngineCloseFileBlock(fb);
    FreeChainBuffer();
    EngineTest::TearDown();
  }
  // A record's data: engine prefix 0, then a pattern.
  static std::string Data(size_t n) {
    std::string d(n, '\0');
    for (size_t i = 4; i < n; ++i) d[i] = char('a' + i % 26);
    return d;
  }
  std::string Slot(int32_t n) {
    std::string s(100, '\0');
    EXPECT_TRUE(EngineReadRecord(fb, n, s.data())) << Error();
    return s;
  }
  // A slot written by hand: mark, used bytes, next.
  std::string HandSlot(bool follow, uint16_t used, int32_t next) {
    std::string s(100, '\0');
    if (follow) s[0] = 1;
    s[94] = char(used & 0xFF);
    s[95] = char(used >> 8);
    for (int i = 0; i < 4; ++i) s[size_t(96 + i)] = char(uint32_t(next) >> (8 * i));
    return s;
  }
  int32_t AddSlot(const std::string& s) {
    int32_t n = 0;
    EXPECT_GT(EngineAddRecord(fb, n, s.data()), 0) << Error();
    return n;
  }
  TFileBlock* fb = nullptr;
  std::vector<char> out = std::vector<char>(kMaxChainRecord);
};

TEST_F(VarRecords, ChainLayoutAndReadBack) {
  struct Case {
    size_t bytes;
    std::vector<uint16_t> used;  // per slot
  } cases[] = {{250, {94, 93, 63}}, {94, {94}}, {95, {94, 1}}, {1, {1}}};
  for (const Case& c : cases) {
    const int32_t head = fb->keys[0].highest + 1;
    const std::string data = Data(c.bytes);
    ASSERT_TRUE(WriteChain(fb, data.data(), uint32_t(data.size()))) << Error();
    for (size_t i = 0; i < c.used.size(); ++i) {
      const std::string s = Slot(head + int32_t(i));
      EXPECT_EQ(uint8_t(s[94]) | uint8_t(s[95]) << 8, c.used[i]) << c.bytes << " slot " << i;
      const int32_t next = i + 1 < c.used.size() ? head + int32_t(i) + 1 : 0;
      EXPECT_EQ(s.substr(96), HandSlot(false, 0, next).substr(96)) << c.bytes << " slot " << i;
      EXPECT_EQ(s[0], i == 0 ? '\0' : '\x01');
    }
    uint16_t length = 0;
    ASSERT_TRUE(ReadChainRecord(fb, head, out.data(), length)) << Error();
    EXPECT_EQ(std::string(out.data(), length), data);
  }
}

TEST_F(VarRecords, LongChainIsDeliveredCutAt65520Bytes) {
  const std::string data = Data(70000);
  ASSERT_TRUE(WriteChain(fb, data.data(), uint32_t(data.size())));
  uint16_t length = 0;
  ASSERT_TRUE(ReadChainRecord(fb, 1, out.data(), length)) << Error();
  EXPECT_EQ(length, 65520);
  EXPECT_EQ(std::string(out.data(), length), data.substr(0, 65520));
}

TEST_F(VarRecords, DeletedChainSlotsAreReusedLastFreedFirst) {
  const std::string data = Data(250);
  ASSERT_TRUE(WriteChain(fb, data.data(), 250));
  const int32_t freeBefore = fb->keys[0].freeCount;
  ASSERT_TRUE(DeleteChainRecord(fb, 1)) << Error();
  EXPECT_EQ(fb->keys[0].freeCount, freeBefore + 3);
  const std::string r = Record(100);
  EXPECT_EQ(AddSlot(r), 3);
  EXPECT_EQ(AddSlot(r), 2);
  EXPECT_EQ(AddSlot(r), 1);
}

TEST_F(VarRecords, DamagedChains) {
  struct Case {
    const char* what;
    std::vector<std::string> slots;
    int32_t readError, deleteError;
    int32_t freedByDelete;
  } cases[] = {
      {"second slot past the end", {HandSlot(false, 10, 9)}, 10070, 10135, 1},
      {"chain back to its head", {HandSlot(false, 0, 2), HandSlot(true, 0, 1)}, 10415, 10415, 2},
      {"more data than a slot holds", {HandSlot(false, 95, 0)}, 10170, 0, 1},
      {"following slot claims 94 bytes", {HandSlot(false, 94, 2), HandSlot(true, 94, 0)}, 10170, 0, 2},
  };
  for (const Case& c : cases) {
    EngineCloseFileBlock(fb);
    Create("V", 100, {});
    fb = Open("V");
    for (const std::string& s : c.slots) AddSlot(s);
    uint16_t length = 7;
    EXPECT_FALSE(ReadChainRecord(fb, 1, out.data(), length)) << c.what;
    EXPECT_EQ(Error(), c.readError) << c.what;
    EXPECT_EQ(length, 0) << c.what;
    EXPECT_EQ(DeleteChainRecord(fb, 1), c.deleteError == 0) << c.what;
    if (c.deleteError) {
      EXPECT_EQ(Error(), c.deleteError) << c.what;
    }
    EXPECT_EQ(fb->keys[0].freeCount, c.freedByDelete) << c.what;
  }
}

TEST_F(VarRecords, FollowingSlotFreedAlreadyIsNotFreedAgain) {
  const std::string data = Data(250);
  ASSERT_TRUE(WriteChain(fb, data.data(), 250));
  const std::string r = Record(100);
  AddSlot(r);  // 4, a live record
  ASSERT_TRUE(EngineDeleteRecord(fb, 4));
  // Slot 2 now claims to be followed by the free slot 4.
  std::string s2 = Slot(2);
  s2.replace(96, 4, std::string("\x04\0\0\0", 4));
  ASSERT_TRUE(EngineWriteRecord(fb, 2, s2.data()));
  EXPECT_FALSE(DeleteChainRecord(fb, 1));
  EXPECT_EQ(Error(), 10135);
  EXPECT_EQ(fb->keys[0].freeCount, 3);  // 4, then 1 and 2
  EXPECT_EQ(AddSlot(r), 2);
  EXPECT_EQ(AddSlot(r), 1);
  EXPECT_EQ(AddSlot(r), 4);
  EXPECT_EQ(AddSlot(r), 5);
}

TEST_F(VarRecords, WorkBufferOnlyGrows) {
  EXPECT_TRUE(ReserveChainBuffer(200));
  EXPECT_EQ(ChainBufferSize(), 200);
  EXPECT_TRUE(EnsureChainBuffer(100));
  EXPECT_EQ(ChainBufferSize(), 200);
  EXPECT_TRUE(EnsureChainBuffer(300));
  EXPECT_EQ(ChainBufferSize(), 300);
  EngineCloseFileBlock(fb);
  EngineDone();
  EXPECT_FALSE(ReserveChainBuffer(400));
  EXPECT_EQ(Error(), 10455);
}

}  // namespace
}  // namespace orb::recfile
