// A started engine over a fresh folder with the record layer reset, the
// message hooks captured and Halt throwing, and a small partner table:
//   bytes 4..11 code (index 1, unique, complete),
//   bytes 12..31 name (index 2, duplicates),
//   bytes 32..37 city (index 3, unique; a blank city gives no key).
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/btree.h"
#include "recfile/data_file.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "recfile/user_env.h"

namespace orb::recfile::testing {

inline constexpr int kPartnerLength = 40;

// The index whose key builder fails (0: none), and the error it sets.
inline int gFailKeyAt = 0;
inline constexpr int32_t kKeyBuilderError = 9908;

inline std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// Further failures in call order: a call for the key at the front fails
// and takes it off (a failure inside a roll-back).
inline std::vector<int> gFailSequence;

inline void PartnerKeys(std::string& result, const uint8_t* r, int key) {
  const char* c = reinterpret_cast<const char*>(r);
  if (!gFailSequence.empty() && gFailSequence.front() == key) {
    gFailSequence.erase(gFailSequence.begin());
    SetEngineError(kKeyBuilderError);
    result.clear();
    return;
  }
  if (key == gFailKeyAt) {
    SetEngineError(kKeyBuilderError);
    result.clear();
    return;
  }
  switch (key) {
    case 1: result.assign(c + 4, 8); break;
    case 2: result.assign(c + 12, 20); break;
    case 3: result = TrimRight(std::string(c + 32, 6)); break;
    default: result.clear();
  }
}

inline void PartnerDescriptors(TKeyDescriptors& d) {
  d = TKeyDescriptors{};
  d[1] = {8, 0, 1, 0};
  d[2] = {20, 1, 1, 0};
  d[3] = {6, 0, 0, 0};
}

inline std::string Partner(std::string_view code, std::string_view name, std::string_view city = "") {
  std::string r(kPartnerLength, '\0');
  auto put = [&](size_t at, size_t width, std::string_view v) {
    std::string f(v.substr(0, std::min(v.size(), width)));
    f.resize(width, ' ');
    r.replace(at, width, f);
  };
  put(4, 8, code);
  put(12, 20, name);
  put(32, 6, city);
  return r;
}

inline uint8_t* Img(std::string& s) { return reinterpret_cast<uint8_t*>(s.data()); }

// Logical content of a table: live records by number, and every index as
// (key, record) pairs in order.
struct TTableSnapshot {
  std::vector<std::pair<int32_t, std::string>> records;
  std::vector<std::vector<std::pair<std::string, int32_t>>> indexes;
  bool operator==(const TTableSnapshot&) const = default;
};

class RecordLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orb_h10_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ResetEngineState();
    ASSERT_GE(EngineInit(nkNone, buffers), 8);
    ResetProgramHooks();
    SetHaltThrows(true);
    ResetRecordLayer();
    ResetOpenCloseHooks();
    ResetSelectionState();
    ResetSelectionHooks();
    ResetUserEnvState();
    ResetUserEnvHooks();
    gFailKeyAt = 0;
    gFailSequence.clear();
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
    ReportHook.Set([this](std::string_view t) { reports.emplace_back(t); });
    ProgramLogHook.Set([this](std::string_view t) { logLines.emplace_back(t); });
  }
  void TearDown() override {
    gFailKeyAt = 0;
    for (PRecordFile* t : owned) {
      if (*t != nullptr && (*t)->Magic == RecordFileOpenMagic) CloseRecordFile(*t);
      DisposeRecordFile(*t);
    }
    if (SelectionState.SelectionOpen) CloseSelectionFile();
    if (SelectionState.Selection != nullptr) {
      if (SelectionState.Selection->Magic == RecordFileOpenMagic) CloseRecordFile(SelectionState.Selection);
      DisposeRecordFile(SelectionState.Selection);
    }
    if (UserEnvState.UserEnvironment != nullptr) {
      if (UserEnvState.UserEnvironment->Magic == RecordFileOpenMagic) CloseRecordFile(UserEnvState.UserEnvironment);
      DisposeRecordFile(UserEnvState.UserEnvironment);
    }
    if (EngineStarted()) EngineDone();
    ResetEngineState();
    ResetSelectionState();
    ResetUserEnvState();
    ResetRecordLayer();
    ResetOpenCloseHooks();
    ResetProgramHooks();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::string Path(std::string_view name) const { return dir + "/" + std::string(name); }
  bool Exists(std::string_view name) const { return std::filesystem::exists(Path(name)); }
  std::string FileBytes(std::string_view name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Describes the partner table (not opened).
  void DescribePartners(PRecordFile& t, std::string_view name = "PARTNERS") {
    InitRecordFile(t);
    owned.push_back(&t);
    t->Name = Path(name);
    t->Description = std::string("Odběratelé"_kam);
    t->RecordLength = kPartnerLength;
    t->IndexCount = 3;
    t->KeyBuilder = PartnerKeys;
    t->DescribeKeys = PartnerDescriptors;
  }
  void OpenPartners(PRecordFile& t, std::string_view name = "PARTNERS") {
    DescribePartners(t, name);
    ASSERT_TRUE(OpenRecordFile(t));
  }
  // The engine started again with the network kind (nkDosRegions: stations
  // that lock).
  void RestartEngine(uint8_t kind) {
    EngineDone();
    ResetEngineState();
    ASSERT_GE(EngineInit(kind, buffers), 8);
  }
  // The partner table opened as a station of a network unit opens it.
  void OpenSharedPartners(PRecordFile& t, std::string_view name) {
    DescribePartners(t, name);
    t->Shared = 1;
    ASSERT_TRUE(OpenRecordFile(t));
  }
  int32_t Add(TRecordFile* t, std::string record) {
    EXPECT_TRUE(AddRecordWithKeys(t, Img(record))) << EngineStatus().error;
    return t->CurrentRecord;
  }

  static TTableSnapshot Snapshot(TRecordFile* t) {
    TTableSnapshot s;
    const int32_t slots = FileSizeInRecords(t);
    std::string buf(t->RecordLength, '\0');
    for (int32_t n = 1; n < slots; ++n) {
      if (!ReadRecordAt(t, Img(buf), n)) break;
      if (!IsPointerSet(buf.data())) s.records.emplace_back(n, buf);
    }
    for (int i = 1; i <= t->IndexCount; ++i) {
      std::vector<std::pair<std::string, int32_t>> entries;
      ClearKeyPosition(t, i);
      std::string key;
      int32_t n = 0;
      while (NextKeyEntry(t, key, n, i)) entries.emplace_back(key, n);
      ResetEngineStatus();
      s.indexes.push_back(std::move(entries));
    }
    return s;
  }
  // Every index tree is well formed.
  static void ExpectTreesSound(TRecordFile* t) {
    for (int i = 1; i <= t->IndexCount; ++i) {
      std::string problem;
      EXPECT_TRUE(CheckIndexTree(t->Block, i, &problem)) << "index " << i << ": " << problem;
    }
  }

  int buffers = 32;
  std::string dir;
  std::vector<PRecordFile*> owned;
  std::deque<PRecordFile> slots;
  // A control-record variable that lives as long as the test.
  PRecordFile& Slot() {
    slots.push_back(nullptr);
    return slots.back();
  }
  std::vector<std::string> warnings, reports, logLines;
};

inline std::string Kam(std::string_view utf8) { return Utf8ToKamenicky(utf8); }
inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace orb::recfile::testing
