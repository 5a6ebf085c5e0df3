// The disk speed test of a shared data folder: random reads and writes on
// the record file TRAFFIC of the current folder under the engine's own file
// locks, counted per second, with the lock policy under test. Several
// stations may run it on the one file at once; a lock not had within the
// policy counts as a conflict, not as an error.
//
// TRAFFIC: records of 601 bytes with 8 keys of 12 characters, key 1
// unique. The keys of a number n (1 to 65535): key 1 n right-aligned in 12,
// key 2 key 1 reversed, key 3 65535 - n right-aligned, keys 4 to 8 the last
// digit of n right-aligned. A record holds after the engine's 4 bytes a
// length-prefixed text of 96 characters (keys 2, 1, 3, 4 ... 8), then zeros.
#pragma once
#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace orb::recfile {
struct TFileBlock;
}

namespace orb::service {

inline constexpr int kTestRecordLength = 601;
inline constexpr int kTestKeyCount = 8;
inline constexpr int kTestKeyLength = 12;

// The five values under test.
struct TDiskTestValues {
  uint16_t retryTime = 768;      // ms, 0..9999
  uint16_t attempts = 4;         // 0..99
  uint16_t recoveryDelay = 64;   // ms, 0..9999
  uint16_t operationLength = 5;  // ms, 0..9999
  uint16_t ratio = 10;           // reads per write, 0..9999
};

struct TDiskTestState {
  recfile::TFileBlock* file = nullptr;
  uint32_t reads = 0, writes = 0, conflicts = 0, duplicates = 0;
  uint32_t startMs = 0;
  TDiskTestValues values;
  uint16_t readsSinceWrite = 0;
  std::mt19937 random{std::random_device{}()};
};

std::string TestFileName();  // "TRAFFIC" of the current folder
std::array<std::string, kTestKeyCount> TestKeys(uint32_t n);
std::string TestRecordImage(uint32_t n);

// The values the test starts from: the active lock policy and the operation
// length and ratio last stored.
TDiskTestValues CurrentDiskTestValues();
// The five values become the active lock policy.
void ApplyLockPolicy(const TDiskTestValues& v);
// The values settled on: the installation record's lock settings (within
// their ranges: 10..1536 ms, 2..8 attempts, 10..256 ms; the record is
// saved), the operation length and the ratio (ORB.INI of the INI folder,
// section "Test disku"), and the active lock policy.
void StoreDiskTestValues(const TDiskTestValues& v);

// Opens TRAFFIC shared, created when missing; false when it can't be had.
bool OpenTestFile(TDiskTestState& s);
// Closes it and erases it (an erase refused while another station has it
// open leaves it to that station).
void CloseTestFile(TDiskTestState& s);

// One operation each; the engine's error class (0 ok, 1 not found, 2 locked
// or refused, 3 undone in save mode, 4 other) or -1 for a duplicate key 1.
int16_t WriteTestRecord(TDiskTestState& s, uint32_t n);
int16_t ReadTestRecord(TDiskTestState& s, uint32_t n, int keyNumber, int32_t recordNumber);

// One pass of the measuring loop: after every `ratio` reads one write
// (a ratio of 0 writes in every pass), each counted. Answers 0 to go on,
// else the error class that ends the loop.
int MeasurePass(TDiskTestState& s);
// The counters cleared and the start time taken.
void StartMeasurement(TDiskTestState& s, uint32_t nowMs);

// A count right-aligned in 9 places, then its rate per second over the
// whole seconds since the start (at least 1) with 2 decimals in 8 places
// and " / [sec]".
std::string CountWithRate(uint32_t count, uint32_t elapsedMs);

}  // namespace orb::service
