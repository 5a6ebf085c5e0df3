// A numbered table for the tests of the number passes: 30-byte records,
// bytes 4..9 the document number as text (index 1, right-aligned, 6),
// bytes 10..13 the same number as a 32-bit value (index 2, LongKey),
// bytes 14..29 a note.
#pragma once
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/number_text.h"
#include "recfile/key_encoders.h"
#include "recfile/record_layer_fixture.h"

namespace orb::common::numbered_tables {

using namespace orb::recfile;
using namespace orb::recfile::testing;

constexpr int kDocLength = 30;

inline void DocKeys(std::string& result, const uint8_t* r, int key) {
  const char* c = reinterpret_cast<const char*>(r);
  int32_t v = 0;
  std::memcpy(&v, c + 10, 4);
  if (key == 1) result = RightAlignNumber(std::string(c + 4, 6), 6);
  else if (key == 2) result = LongKey(v);
  else result.clear();
}
inline void DocDescriptors(TKeyDescriptors& d) {
  d = TKeyDescriptors{};
  d[1] = {6, 0, 1, 0};
  d[2] = {4, 0, 1, 0};
}

inline std::string Doc(int number, std::string_view note = "") {
  std::string r(kDocLength, '\0');
  std::string n = RightAlignNumber(std::to_string(number), 6);
  r.replace(4, 6, n);
  int32_t v = number;
  std::memcpy(r.data() + 10, &v, 4);
  std::string f(note.substr(0, 16));
  f.resize(16, ' ');
  r.replace(14, 16, f);
  return r;
}

class NumberedTableTest : public RecordLayerTest {
 protected:
  void SetUp() override {
    RecordLayerTest::SetUp();
    InitRecordFile(t);
    owned.push_back(&t);
    t->Name = Path("DOKLADY");
    t->Description = "Doklady";
    t->RecordLength = kDocLength;
    t->IndexCount = 2;
    t->KeyBuilder = DocKeys;
    t->DescribeKeys = DocDescriptors;
    ASSERT_TRUE(OpenRecordFile(t));
  }
  void AddDocs(std::initializer_list<int> numbers) {
    for (int n : numbers) Add(t, Doc(n));
  }
  PRecordFile t = nullptr;
};

}  // namespace orb::common::numbered_tables
