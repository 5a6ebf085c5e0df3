// Helpers of the analytic-dimension list tests: records built and
// normalised from their texts, the records of a list in key order, and
// STREDISK.DBF and its like read by python3-dbfread.
#pragma once
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "codelists_fixture.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"

namespace orb::codelists::test {

template <class R>
std::vector<R> InKeyOrder(recfile::TRecordFile* f, int index) {
  std::vector<R> out;
  recfile::ClearKeyPosition(f, index);
  R r{};
  int32_t n = 0;
  std::string key;
  while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), index, n, key)) out.push_back(r);
  recfile::ResetEngineStatus();
  return out;
}

template <class R>
void AddTo(recfile::TRecordFile* f, const R& r) {
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<const uint8_t*>(&r)));
}

// An entry field with a value typed anew.
inline ui::TEntryField Typed(std::string_view text) {
  ui::TEntryField f;
  f.flags = ui::effValueDiffers;
  f.text = std::string(text);
  return f;
}

// The dump of a DBF file of the working folder as python3-dbfread reads it.
inline std::string DbfDump(const std::string& path) {
  const orb::testing::TToolResult r = orb::testing::RunTool(
      {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbfread_dump.py",
       path, "cp1250"},
      "");
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

// Export, empty the list, import: the same records in the same order.
template <class R>
void ExpectRoundTrip(recfile::PRecordFile& file, void (*exportDbf)(recfile::TRecordFile*),
                     void (*importDbf)(recfile::TRecordFile*), void (*open)(), void (*close)(),
                     const std::string& base) {
  const std::vector<R> before = InKeyOrder<R>(file, 1);
  exportDbf(file);
  close();
  ASSERT_TRUE(recfile::EraseRecordFileSet(base));
  open();
  importDbf(file);
  const std::vector<R> after = InKeyOrder<R>(file, 1);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof(R)), 0) << i;
}

}  // namespace orb::codelists::test
