// A partner table whose access level a test sets, for the tests of the
// rights checks and of the lists that use them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/record_access.h"
#include "recfile/record_layer_fixture.h"

namespace orb::common::record_access_tests {

using namespace orb::recfile;
using namespace orb::recfile::testing;

class PartnerAccessTest : public RecordLayerTest {
 protected:
  void SetUp() override {
    RecordLayerTest::SetUp();
    ResetRecordAccess();
    OpenPartners(t);
  }
  void TearDown() override {
    ResetRecordAccess();
    RecordLayerTest::TearDown();
  }
  void SetLevel(uint8_t level) {
    BrowseAccessHooks.Level.Set([level](uint16_t) { return level; });
  }
  void AddPartners(int n) {
    for (int i = 1; i <= n; ++i) {
      char code[12];
      snprintf(code, sizeof code, "%08d", i % 100000000);
      Add(t, Partner(code, "Firma " + std::to_string(i)));
    }
  }
  PRecordFile t = nullptr;
};

}  // namespace orb::common::record_access_tests
