#include "service/core/disk_speed_test.h"

#include <algorithm>
#include <cstdio>

#include "base/kamenicky.h"
#include "common/ini_file.h"
#include "recfile/btree.h"
#include "recfile/data_file.h"
#include "recfile/engine_status.h"
#include "recfile/file_block.h"
#include "recfile/shared_access.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"

namespace orb::service {

namespace {

constexpr std::string_view kSection = "Test disku";
constexpr std::string_view kLengthKey = "Simulace";
constexpr std::string_view kRatioKey = "Pomer";

std::string SettingsFileName() { return shell::GetIniFolder() + "ORB.INI"; }

std::string Right12(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%12u", unsigned(v));
  return b;
}

uint16_t NumberOr(const std::string& text, uint16_t fallback) {
  try {
    const unsigned long v = std::stoul(text);
    return v <= 9999 ? uint16_t(v) : fallback;
  } catch (...) {
    return fallback;
  }
}

uint32_t RandomNumber(TDiskTestState& s, uint32_t from, uint32_t to) {
  return std::uniform_int_distribution<uint32_t>(from, to)(s.random);
}

// The class of the engine's last error, at least "other" after a failure
// that left no number.
int16_t FailureClass() {
  const int c = recfile::EngineErrorClass();
  return int16_t(c == recfile::ecNone ? recfile::ecOther : c);
}

}  // namespace

std::string TestFileName() { return "TRAFFIC"; }

std::array<std::string, kTestKeyCount> TestKeys(uint32_t n) {
  std::array<std::string, kTestKeyCount> k;
  k[0] = Right12(n);
  k[1] = std::string(k[0].rbegin(), k[0].rend());
  k[2] = Right12(65535 - n);
  for (int i = 3; i < kTestKeyCount; ++i) k[size_t(i)] = Right12(n % 10);
  return k;
}

std::string TestRecordImage(uint32_t n) {
  const std::array<std::string, kTestKeyCount> k = TestKeys(n);
  std::string text = k[1] + k[0] + k[2];
  for (int i = 3; i < kTestKeyCount; ++i) text += k[size_t(i)];
  std::string r(size_t(kTestRecordLength), '\0');
  r[4] = char(text.size());
  r.replace(5, text.size(), text);
  return r;
}

TDiskTestValues CurrentDiskTestValues() {
  TDiskTestValues v;
  v.retryTime = uint16_t(std::min<uint32_t>(recfile::Engine.LockWaitTime, 9999));
  v.attempts = std::min<uint16_t>(recfile::Engine.LockAttempts, 99);
  v.recoveryDelay = uint16_t(std::min<uint32_t>(recfile::Engine.RecoveryDelay, 9999));
  common::TIniFile ini;
  common::LoadIniFile(ini, SettingsFileName());
  if (ini.Loaded() && !ini.newFile) {
    v.operationLength = NumberOr(common::ReadIniValue(ini, kSection, kLengthKey, ""), v.operationLength);
    v.ratio = NumberOr(common::ReadIniValue(ini, kSection, kRatioKey, ""), v.ratio);
  }
  return v;
}

void ApplyLockPolicy(const TDiskTestValues& v) {
  recfile::Engine.LockWaitTime = v.retryTime;
  recfile::Engine.LockAttempts = v.attempts;
  recfile::Engine.RecoveryDelay = v.recoveryDelay;
}

void StoreDiskTestValues(const TDiskTestValues& v) {
  shell::TInstallationRecord& r = shell::InstallationRecord();
  r.InsIsamLockTimeOut = std::clamp<uint16_t>(v.retryTime, 10, 1536);
  r.InsIsamLockTimeOut2 = std::clamp<uint16_t>(v.attempts, 2, 8);
  r.InsIsamLockTimeOut3 = std::clamp<uint16_t>(v.recoveryDelay, 10, 256);
  shell::SaveInstallationRecord();
  common::TIniFile ini;
  common::LoadIniFile(ini, SettingsFileName());
  common::WriteIniValue(ini, kSection, kLengthKey, std::to_string(v.operationLength));
  common::WriteIniValue(ini, kSection, kRatioKey, std::to_string(v.ratio));
  common::SaveIniFile(ini);
  ApplyLockPolicy(v);
}

bool OpenTestFile(TDiskTestState& s) {
  s.file = nullptr;
  const std::string name = TestFileName();
  recfile::ResetEngineStatus();
  if (!recfile::EngineOpenFileBlock(s.file, name, false, false, false, true, kTestRecordLength)) {
    recfile::TKeyDescriptors keys{};
    for (int i = 1; i <= kTestKeyCount; ++i) keys[size_t(i)] = {uint8_t(kTestKeyLength), uint8_t(i == 1 ? 0 : 1), 0, 0};
    recfile::ResetEngineStatus();
    // Another station may create it at the same moment: its file is taken.
    recfile::EngineCreateFileBlock(name, kTestRecordLength, kTestKeyCount, keys);
    recfile::ResetEngineStatus();
    s.file = nullptr;
    if (!recfile::EngineOpenFileBlock(s.file, name, false, false, false, true, kTestRecordLength)) {
      s.file = nullptr;
      return false;
    }
  }
  return true;
}

void CloseTestFile(TDiskTestState& s) {
  if (s.file != nullptr) recfile::EngineCloseFileBlock(s.file);
  s.file = nullptr;
  recfile::ResetEngineStatus();
  recfile::EngineEraseFileBlock(TestFileName());
  recfile::ResetEngineStatus();
}

int16_t WriteTestRecord(TDiskTestState& s, uint32_t n) {
  recfile::ResetEngineStatus();
  if (!recfile::EngineLockFileWrite(s.file)) return FailureClass();
  const std::array<std::string, kTestKeyCount> keys = TestKeys(n);
  int16_t result = 0;
  if (recfile::EngineKeyExists(s.file, 1, keys[0], 0)) {
    result = -1;
  } else {
    const std::string image = TestRecordImage(n);
    int32_t record = 0;
    if (recfile::EngineAddRecord(s.file, record, image.data()) == 0) result = FailureClass();
    for (int i = 1; result == 0 && i <= kTestKeyCount; ++i)
      if (!recfile::EngineAddKey(s.file, i, record, keys[size_t(i - 1)])) result = FailureClass();
  }
  if (!recfile::EngineUnlockFile(s.file) && result == 0) result = FailureClass();
  return result;
}

int16_t ReadTestRecord(TDiskTestState& s, uint32_t n, int keyNumber, int32_t recordNumber) {
  recfile::ResetEngineStatus();
  if (!recfile::EngineLockFileRead(s.file)) return FailureClass();
  std::string key = TestKeys(n)[size_t(keyNumber - 1)];
  int32_t record = recordNumber;
  int16_t result = 0;
  std::string image(size_t(kTestRecordLength), '\0');
  if (!recfile::EngineSearchKeyOrLast(s.file, keyNumber, key, record)) {
    result = int16_t(recfile::EngineErrorClass() == recfile::ecNone ? recfile::ecNotFound : FailureClass());
  } else if (!recfile::EngineReadRecord(s.file, record, image.data())) {
    result = FailureClass();
  }
  recfile::EngineUnlockFile(s.file);
  return result;
}

void StartMeasurement(TDiskTestState& s, uint32_t nowMs) {
  s.reads = s.writes = s.conflicts = s.duplicates = 0;
  s.readsSinceWrite = 0;
  s.startMs = nowMs;
}

int MeasurePass(TDiskTestState& s) {
  const bool write = s.readsSinceWrite >= s.values.ratio;
  if (write) {
    s.readsSinceWrite = 0;
    const int16_t c = WriteTestRecord(s, RandomNumber(s, 1, 65535));
    if (c == -1) ++s.duplicates;
    else if (c == 0) ++s.writes;
    else if (c == recfile::ecLocked) ++s.conflicts;
    else return c;
    return 0;
  }
  ++s.readsSinceWrite;
  const uint32_t n = RandomNumber(s, 1, 65535);
  const int key = int(RandomNumber(s, 1, kTestKeyCount));
  const int16_t c = ReadTestRecord(s, n, key, int32_t(RandomNumber(s, 1, 65535)));
  if (c == 0) ++s.reads;
  else if (c == recfile::ecLocked) ++s.conflicts;
  else if (c != recfile::ecNotFound) return c;
  return 0;
}

std::string CountWithRate(uint32_t count, uint32_t elapsedMs) {
  const uint32_t seconds = std::max<uint32_t>(elapsedMs / 1000, 1);
  char b[64];
  std::snprintf(b, sizeof b, "%9u%8.2f / [sec]", unsigned(count), double(count) / seconds);
  return b;
}

}  // namespace orb::service
