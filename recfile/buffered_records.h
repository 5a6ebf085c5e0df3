// Buffered record reading and appending, for passes over a whole data file
// (the rebuild of a table): a read-ahead window in front of the file read
// and a write-behind buffer in front of a new, empty data file. Either side
// is optional: without its buffer every operation goes to the engine. Also
// reads and writes chained variable-length records through the buffers.
#pragma once
#include <cstdint>

#include "recfile/engine_file.h"

namespace orb::recfile {

struct TFileBlock;

inline constexpr int32_t kBufferedMaxRecordLength = 16384;
inline constexpr int32_t kBufferedBytes = 32768;

// Sets up the read window for records of readRecordLength bytes (1 ...
// 16,384) and, when writeTo is given, its record length is 1 ... 16,384 and
// its data file holds no record yet, the write buffer in front of it. A side
// whose memory cannot be had is left out.
void OpenBufferedAccess(int32_t readRecordLength, TFileBlock* writeTo);
// Frees the read window; writes the waiting records and frees the buffer.
bool CloseBufferedAccess();
// Gives about a kilobyte of buffer back (the read window first); false
// when neither buffer exists.
bool ShrinkBufferedAccess();

// Reads bytes of the file through the read window (positions before the
// window, across its start or too far ahead are read directly).
bool BufferedReadAt(TEngineFile& f, uint32_t position, uint32_t length, void* destination);
// Appends a record to the new data file (slots 1, 2, 3 ... in order).
bool BufferedAppendRecord(TFileBlock* fb, const void* record);
// Writes the waiting records in one transfer and raises the file's highest
// slot by their number.
bool FlushWriteBuffer();

// Reads the next chained record after `record` (the next slot whose first 4
// bytes are 0 is its head): record becomes the head's number, length the
// total of its data bytes; fits is false when they exceed maxLength (then
// only what fits was copied). At the end of the file length is 0 and the
// status ok. 10415 for a chain of more slots than 65,520 bytes need, or
// without any data.
bool ReadNextChain(TEngineFile& f, int32_t slotLength, int32_t& record, uint32_t maxLength, void* destination,
                   bool& fits, uint32_t& length);
// Appends a chained record of `length` bytes.
bool WriteChain(TFileBlock* fb, const void* data, uint32_t length);

// Marks a record in the window as not live (first byte 1).
void DiscardBufferedRecord(int32_t record);
// Empties the read window; the next read starts from the file again.
void RewindReadWindow();

// State for tests: capacity of the read window and of the write buffer in
// records (0 when absent), and the number of reads and writes that went to
// the file.
struct TBufferedAccessInfo {
  int readCapacity = 0;
  int writeCapacity = 0;
  int fileReads = 0;
  int fileWrites = 0;
};
TBufferedAccessInfo BufferedAccessInfo();
// Limits the memory the buffers may take (0: no limit), for tests of the
// fall-backs.
void SetBufferedMemoryLimit(uint32_t bytes);

}  // namespace orb::recfile
