/*
 * Puts one read window and one write buffer, both held in the shared state g, between a pass over
 * a file and the engine's own file calls. After OpenBufferedAccess, reads are served from the
 * window, which refills itself forward, while appended records collect in the buffer until it is
 * full or flushed. The chain functions run on these same two paths, following or laying links from
 * slot to slot. CloseBufferedAccess has to end a pass, since waiting records reach the file only
 * through a flush.
 */
#include "recfile/buffered_records.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "recfile/data_file.h"
#include "recfile/data_cache.h"
#include "recfile/engine_access.h"
#include "recfile/file_block.h"
#include "recfile/var_records.h"

namespace orb::recfile {
namespace {

// Holds records first to first + count - 1, record n lying at byte n * recordLength of the file.
// It does not note which file they came from, so reads must stay with one file until the window is
// rewound or opened again.
struct TReadWindow {
  int32_t recordLength = 0;
  uint8_t* buffer = nullptr;
  int capacity = 0;
  int32_t first = 1;
  int count = 0;
};

// Records next to next + pending - 1 wait here, numbered but not yet in the file.
struct TWriteBuffer {
  TFileBlock* fb = nullptr;
  int32_t recordLength = 0;
  uint8_t* buffer = nullptr;
  int capacity = 0;
  int32_t next = 1;
  int pending = 0;
};

struct TBufferedState {
  TReadWindow* read = nullptr;
  TWriteBuffer* write = nullptr;
  uint32_t memoryLimit = 0;
  int fileReads = 0, fileWrites = 0;
};
TBufferedState g;

// Takes a buffer of at most `records` records (fewer when memory is short);
// null when fewer than 2 could be had.
uint8_t* TakeBuffer(int32_t recordLength, int records, int& got) {
  // Steps down one record at a time: with a limit of 1,000 bytes and records of 100, a request for
  // 327 ends at 10.
  for (int n = records; n >= 2; --n) {
    const size_t bytes = size_t(n) * size_t(recordLength);
    if (g.memoryLimit && bytes > g.memoryLimit) continue;
    if (void* p = EngineGetMem(bytes)) {
      got = n;
      return static_cast<uint8_t*>(p);
    }
  }
  got = 0;
  return nullptr;
}

void FreeRead() {
  if (!g.read) return;
  EngineFreeMem(g.read->buffer);
  delete g.read;
  g.read = nullptr;
}

void FreeWrite() {
  if (!g.write) return;
  EngineFreeMem(g.write->buffer);
  delete g.write;
  g.write = nullptr;
}

bool DirectRead(TEngineFile& f, uint32_t position, uint32_t length, void* destination) {
  ++g.fileReads;
  return FileReadAt(f, position, length, destination);
}

// Appends one record and answers its number.
bool Append(TFileBlock* fb, const void* record, int32_t& number) {
  TWriteBuffer* w = g.write;
  if (!w || w->fb != fb) {
    if (EngineAddRecord(fb, number, record) == 0) return false;
    return true;
  }
  // A full buffer is written only when another record arrives, so the last records wait for an
  // explicit flush or the close.
  if (w->pending == w->capacity && !FlushWriteBuffer()) return false;
  std::memcpy(w->buffer + size_t(w->pending) * size_t(w->recordLength), record, size_t(w->recordLength));
  number = w->next + w->pending;
  w->pending += 1;
  return true;
}

// Shrinks a buffer by about a kilobyte; answers the new capacity (0: give
// it up).
int ShrunkCapacity(int capacity, int32_t recordLength) {
  // Rounds up to whole records: at 100 bytes a record 11 go, so a capacity of 327 becomes 316.
  const int n = capacity - (1023 / recordLength + 1);
  if (n < 2 || int64_t(n) * recordLength < 1024) return 0;
  return n;
}

}  // namespace

// Buffers of an earlier pass are freed without a flush, so close that pass first if its records
// are to be kept.
void OpenBufferedAccess(int32_t readRecordLength, TFileBlock* writeTo) {
  FreeRead();
  FreeWrite();
  g.fileReads = g.fileWrites = 0;
  if (readRecordLength >= 1 && readRecordLength <= kBufferedMaxRecordLength) {
    int got = 0;
    if (uint8_t* b = TakeBuffer(readRecordLength, kBufferedBytes / readRecordLength, got)) {
      g.read = new TReadWindow{readRecordLength, b, got, 1, 0};
    }
  }
  if (writeTo && EngineFileBlockIsOpen(writeTo)) {
    const int32_t length = writeTo->keys[0].length;
    // The buffer numbers its slots from 1 by itself, which holds only while the file has no
    // records.
    if (length >= 1 && length <= kBufferedMaxRecordLength && writeTo->keys[0].highest == 0) {
      int got = 0;
      if (uint8_t* b = TakeBuffer(length, kBufferedBytes / length, got)) {
        g.write = new TWriteBuffer{writeTo, length, b, got, 1, 0};
      }
    }
  }
}

// The buffer is freed even when the flush fails; the false result is then the caller's only sign
// that records were lost.
bool CloseBufferedAccess() {
  FreeRead();
  const bool ok = FlushWriteBuffer();
  FreeWrite();
  return ok;
}

bool ShrinkBufferedAccess() {
  if (TReadWindow* r = g.read) {
    const int n = ShrunkCapacity(r->capacity, r->recordLength);
    // The old block goes back before the smaller one is requested, so the two never need memory
    // together.
    EngineFreeMem(r->buffer);
    r->buffer = nullptr;
    int got = 0;
    if (n > 0) r->buffer = TakeBuffer(r->recordLength, n, got);
    if (!r->buffer || got != n) {
      if (r->buffer) EngineFreeMem(r->buffer);
      delete r;
      g.read = nullptr;
      return true;
    }
    r->first += r->capacity - n + 1;
    r->capacity = n;
    r->count = 0;
    return true;
  }
  if (TWriteBuffer* w = g.write) {
    if (!FlushWriteBuffer()) return true;
    // Nothing is pending after the flush, so the buffer can be replaced without losing a record.
    const int n = ShrunkCapacity(w->capacity, w->recordLength);
    EngineFreeMem(w->buffer);
    w->buffer = nullptr;
    int got = 0;
    if (n > 0) w->buffer = TakeBuffer(w->recordLength, n, got);
    if (!w->buffer || got != n) {
      if (w->buffer) EngineFreeMem(w->buffer);
      delete w;
      g.write = nullptr;
      return true;
    }
    w->capacity = n;
    return true;
  }
  return false;
}

bool BufferedReadAt(TEngineFile& f, uint32_t position, uint32_t length, void* destination) {
  TReadWindow* r = g.read;
  if (!r) return DirectRead(f, position, length, destination);
  const int64_t L = r->recordLength;
  // Computed in 64 bits, so that position + length cannot wrap near the 4 GB end of the range.
  auto inside = [&] {
    const int64_t start = int64_t(r->first) * L, end = int64_t(r->first + r->count) * L;
    return int64_t(position) >= start && int64_t(position) + length <= end;
  };
  auto copy = [&] {
    std::memcpy(destination, r->buffer + (int64_t(position) - int64_t(r->first) * L), length);
    return true;
  };
  if (inside()) return copy();
  const int64_t end = int64_t(r->first + r->count) * L;
  // Only a position less than one capacity past the window's end moves it. With 100-byte records,
  // a capacity of 327 and an empty window at record 1, these are positions 100 to 32,799; a
  // farther jump leaves the window where it is.
  if (int64_t(position) >= end && int64_t(position) < int64_t(r->first + r->count + r->capacity) * L &&
      end <= int64_t(UINT32_MAX)) {
    // The window moves on: the records after it, as many as the file has.
    SeekEngineFile(f, uint32_t(end));
    if (!StatusOk()) return false;
    ++g.fileReads;
    const uint32_t got = ReadEngineFileCount(f, r->buffer, uint32_t(r->capacity * L));
    if (!StatusOk()) return false;
    r->first += r->count;
    // Only whole records count: 250 bytes at 100 a record give 2. Bytes of a partial last record,
    // or a read at the end of the file, fall through to the direct read, which sets the status.
    r->count = int(got / L);
    if (inside()) return copy();
  }
  return DirectRead(f, position, length, destination);
}

bool BufferedAppendRecord(TFileBlock* fb, const void* record) {
  int32_t number = 0;
  return Append(fb, record, number);
}

// The highest slot, next and pending change only after the write succeeds, so after a failure the
// same records stay waiting for the same slots. Example: next 1 and 3 pending records of 100 bytes
// write 300 bytes at offset 100, then next is 4.
bool FlushWriteBuffer() {
  TWriteBuffer* w = g.write;
  if (!w || w->pending == 0) return true;
  TFileBlock& fb = *w->fb;
  if (!EngineFileBlockIsOpen(&fb)) return Fail(10080);
  ResetEngineStatus();
  if (!MarkFileBlockChanged(fb)) return false;
  ++g.fileWrites;
  if (!DataWrite(fb, int64_t(w->next) * w->recordLength, size_t(w->pending) * size_t(w->recordLength), w->buffer))
    return false;
  EngineHighestRecordRef(&fb) += w->pending;
  fb.keys[0].dirty = 1;
  w->next += w->pending;
  w->pending = 0;
  return true;
}

// At the end of the file this returns true with fits false and record unchanged, so callers test
// length before fits.
bool ReadNextChain(TEngineFile& f, int32_t slotLength, int32_t& record, uint32_t maxLength, void* destination,
                   bool& fits, uint32_t& length) {
  fits = false;
  length = 0;
  const int32_t L = slotLength;
  if (L < kMinRecordLength || L > UINT16_MAX) return Fail(10020);
  // The next head: a slot whose first 4 bytes are 0.
  int64_t r = int64_t(record) + 1;
  for (;; ++r) {
    uint8_t b[4];
    if (r * L > int64_t(UINT32_MAX) - 4) return Fail(10070);
    if (!BufferedReadAt(f, uint32_t(r * L), 4, b)) {
      // Error 10070 from the read counts as the end of the file; other errors go to the caller.
      if (EngineStatus().error != 10070) return false;
      ResetEngineStatus();  // the end of the file: no further record
      return true;
    }
    if (GetLE32(b) == 0) break;
  }
  fits = true;
  if (!EnsureChainBuffer(uint16_t(L))) return Fail(10040);
  uint8_t* slot = ChainBufferData();
  uint8_t* dest = static_cast<uint8_t*>(destination);
  // Bounds the walk, so that a chain linking back to itself ends in 10415 instead of looping
  // forever. For 100-byte slots the bound is 698.
  const int64_t maxSlots = (65519 - (L - 6)) / (L - 6) + 2;
  const int32_t head = int32_t(r);
  uint64_t total = 0;
  int dataOffset = 0;
  int64_t s = r;
  for (int64_t slots = 1;; ++slots) {
    if (slots > maxSlots) return Fail(10415);
    if (s < 0 || s * L > int64_t(UINT32_MAX) - L) return Fail(10070);
    if (!BufferedReadAt(f, uint32_t(s * L), uint32_t(L), slot)) {
      // record moves to the head here too, so a further call searches after this chain instead of
      // meeting it again.
      record = head;
      return false;
    }
    const uint32_t used = GetLE16(slot + ChainUsedOffset(L));
    const int capacity = dataOffset == 0 ? ChainHeadCapacity(L) : ChainFollowCapacity(L);
    // The used count comes from the file; checking it keeps the copy within the slot.
    if (used > uint32_t(capacity)) return Fail(10170);
    // Once false, fits stays false, but the walk goes on to find the full length. With maxLength
    // 150 and slots using 90 and 80 bytes, the first is copied and length becomes 170.
    if (fits && total + used > maxLength) fits = false;
    if (fits) std::memcpy(dest + total, slot + dataOffset, used);
    total += used;
    dataOffset = 1;
    s = GetLEI32(slot + ChainNextOffset(L));
    if (s == 0) break;
  }
  if (total == 0) return Fail(10415);
  length = uint32_t(total);
  record = head;
  return true;
}

// The data's own first 4 bytes become the start of the head slot, so they must be 0 for
// ReadNextChain to find the chain. A length of 0 still appends one slot, which ReadNextChain
// answers with 10415.
bool WriteChain(TFileBlock* fb, const void* data, uint32_t length) {
  if (!EngineFileBlockIsOpen(fb)) return Fail(10080);
  const int32_t L = fb->keys[0].length;
  if (L > UINT16_MAX) return Fail(10020);
  const bool buffered = g.write && g.write->fb == fb;
  // Each slot stores its successor's number before that slot exists, so the numbers are predicted
  // here and checked after each append.
  int32_t number = buffered ? g.write->next + g.write->pending : fb->keys[0].highest + 1;
  std::vector<uint8_t> slot(static_cast<size_t>(L));
  const uint8_t* src = static_cast<const uint8_t*>(data);
  uint32_t pos = 0;
  bool first = true, last = false;
  do {
    const uint32_t capacity = uint32_t(first ? ChainHeadCapacity(L) : ChainFollowCapacity(L));
    const uint32_t n = std::min(capacity, length - pos);
    std::fill(slot.begin(), slot.end(), 0);
    const int offset = first ? 0 : 1;
    // The mark takes the first byte of a following slot, so its data start at offset 1, as
    // ReadNextChain expects.
    if (!first) slot[0] = kChainFollowMark;
    std::memcpy(slot.data() + offset, src + pos, n);
    pos += n;
    last = pos >= length;
    PutLE16(slot.data() + ChainUsedOffset(L), uint16_t(n));
    PutLE32(slot.data() + ChainNextOffset(L), last ? 0u : uint32_t(number + 1));
    int32_t got = 0;
    if (!Append(fb, slot.data(), got)) return false;
    // The slots must follow each other: a file whose adds reuse free slots
    // cannot take a chain written this way.
    if (got != number) return Fail(10170);
    ++number;
    first = false;
  } while (!last);
  return true;
}

// Changes only the copy in the window, not the file. The nonzero byte makes ReadNextChain pass
// over the slot as a head while it stays in the window.
void DiscardBufferedRecord(int32_t record) {
  TReadWindow* r = g.read;
  if (!r || record < r->first || record >= r->first + r->count) return;
  r->buffer[size_t(record - r->first) * size_t(r->recordLength)] = 1;
}

// The window only moves forward, so without this a second pass from record 1 would read directly
// each time. The buffer itself is kept.
void RewindReadWindow() {
  if (!g.read) return;
  g.read->first = 1;
  g.read->count = 0;
}

TBufferedAccessInfo BufferedAccessInfo() {
  TBufferedAccessInfo i;
  i.readCapacity = g.read ? g.read->capacity : 0;
  i.writeCapacity = g.write ? g.write->capacity : 0;
  i.fileReads = g.fileReads;
  i.fileWrites = g.fileWrites;
  return i;
}

// Applies to buffers taken from now on; those already held keep their size.
void SetBufferedMemoryLimit(uint32_t bytes) { g.memoryLimit = bytes; }

}  // namespace orb::recfile
