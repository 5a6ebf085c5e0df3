// A started record engine over a fresh folder with a table of records for
// the browser tests, a headless screen, and a browser run whose keys come
// from a list (an action may run before a key is given: another station's
// change between two keys).
//   bytes 4..11 code (index 1, unique): "%08d" of 10 x the number,
//   bytes 12..31 name (index 2, duplicates): "NAME" and the number mod 100.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/halt.h"
#include "base/program_hooks.h"
#include "ui/kit/kit_snapshot.h"
#include "platform/keys.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "ui/lists/record_browser.h"

namespace orb::ui::testing {

inline constexpr int kItemLength = 40;

inline std::string Code(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%08d", n * 10);
  return b;
}
inline std::string Item(int n, int codeValue = -1) {
  std::string r(kItemLength, '\0');
  char b[32];
  std::snprintf(b, sizeof b, "%08d", codeValue >= 0 ? codeValue : n * 10);
  r.replace(4, 8, b);
  std::snprintf(b, sizeof b, "NAME%02d", n % 100);
  std::string name = b;
  name.resize(20, ' ');
  r.replace(12, 20, name);
  return r;
}
inline void ItemKeys(std::string& result, const uint8_t* r, int key) {
  const char* c = reinterpret_cast<const char*>(r);
  if (key == 1) result.assign(c + 4, 8);
  else if (key == 2) result.assign(c + 12, 20);
  else result.clear();
}
inline void ItemDescriptors(recfile::TKeyDescriptors& d) {
  d = recfile::TKeyDescriptors{};
  d[1] = {8, 0, 1, 0};
  d[2] = {20, 1, 1, 0};
}

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orb_h18_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    recfile::ResetEngineState();
    ASSERT_GE(recfile::EngineInit(recfile::nkNone, 256), 8);
    ResetProgramHooks();
    SetHaltThrows(true);
    recfile::ResetRecordLayer();
    ResetBrowseHooks();
    BrowserState().BrowseReadKey = [this] { return NextKey(); };
  }
  void TearDown() override {
    if (table && table->Magic == recfile::RecordFileOpenMagic) recfile::CloseRecordFile(table);
    if (table) recfile::DisposeRecordFile(table);
    if (recfile::EngineStarted()) recfile::EngineDone();
    recfile::ResetEngineState();
    recfile::ResetRecordLayer();
    ResetBrowseHooks();
    ResetProgramHooks();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // The table of n records 1..n, opened (shared: the index-changed hook is
  // asked only for shared tables).
  void MakeTable(int n, bool shared = false) {
    recfile::InitRecordFile(table);
    table->Name = dir + "/ITEMS";
    table->Description = "Items";
    table->RecordLength = kItemLength;
    table->IndexCount = 2;
    table->KeyBuilder = ItemKeys;
    table->DescribeKeys = ItemDescriptors;
    table->Shared = shared ? 1 : 0;
    ASSERT_TRUE(recfile::CreateAndOpenRecordFile(table));
    for (int i = 1; i <= n; ++i) {
      std::string r = Item(i);
      ASSERT_TRUE(recfile::AddRecordWithKeys(table, reinterpret_cast<uint8_t*>(r.data())));
    }
    buffer.assign(kItemLength, '\0');
  }

  uint16_t NextKey() {
    if (keys.empty()) {
      ADD_FAILURE() << "the browser asked for a key after the script";
      return platform::kKeyEsc;
    }
    auto [key, action] = keys.front();
    keys.pop_front();
    if (action) action();
    return key;
  }
  void Key(uint16_t k, std::function<void()> before = nullptr) { keys.emplace_back(k, std::move(before)); }

  // Runs the browser on rows 3..(2 + rowCount); the draw procedure keeps
  // the text of every screen row and which row is current.
  int16_t Browse(int index = 1, std::string_view lower = "", std::string_view upper = "\xFF", int rowCount = 20,
                 uint8_t firstCommand = 0) {
    command = firstCommand;
    shown.assign(size_t(kBrowseRows) + 1, std::string());
    uint16_t length = kItemLength;
    return BrowseByKey(table->Block, false, index, lower, upper, 3, rowCount, row, offset,
                       reinterpret_cast<uint8_t*>(buffer.data()), length, record, key, command, nullptr, BuildRow(),
                       DrawRow(), [this](int32_t r) { currentRecords.push_back(r); });
  }
  TBuildRowProc BuildRow() {
    return [this](TBrowseRow& row, int, uint8_t* b, uint16_t) {
      ++built;
      const char* c = reinterpret_cast<const char*>(b);
      row.text = row.record == -1 ? std::string("LOCKED") : std::string(c + 4, 8) + " " + std::string(c + 12, 6);
    };
  }
  TDrawRowProc DrawRow() {
    return [this](TBrowseRow& row, int, int rowNumber, int firstRow, bool isCurrent, int16_t& offset) {
      ++drawn;
      std::string t = row.record == 0 ? std::string() : row.text;
      t = offset < int(t.size()) ? t.substr(size_t(std::max<int>(offset, 0))) : std::string();
      if (size_t(rowNumber) < shown.size()) shown[size_t(rowNumber)] = t;
      if (isCurrent) currentShown = rowNumber;
      std::string cell = t;
      cell.resize(40, ' ');
      platform::FastWrite(1, firstRow + rowNumber - 1, cell, isCurrent ? 0x70 : 0x07);
    };
  }
  // The codes shown on rows 1..n (first 8 characters of each row).
  std::vector<std::string> Codes() const {
    std::vector<std::string> out;
    for (size_t r = 1; r < shown.size(); ++r) out.push_back(shown[r].substr(0, std::min<size_t>(8, shown[r].size())));
    return out;
  }
  static std::vector<std::string> CodeRun(int first, int count, int step = 1) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(Code(first + i * step));
    return out;
  }

  testing::THeadlessScreen screen;
  std::string dir;
  recfile::PRecordFile table = nullptr;
  std::string buffer;
  std::deque<std::pair<uint16_t, std::function<void()>>> keys;
  // The caller's variables.
  int16_t row = 0, offset = 0;
  int32_t record = 0;
  std::string key;
  uint8_t command = 0;
  // What the procedures saw.
  std::vector<std::string> shown;
  int currentShown = 0;
  int built = 0, drawn = 0;
  std::vector<int32_t> currentRecords;
};

}  // namespace orb::ui::testing
