// Variable-length records: a record that does not fit one slot is stored
// as a chain of slots of the same data file. In every slot of a chain the
// last 4 bytes hold the next slot's number (0 in the last) and the 16-bit
// word before them the number of data bytes in the slot. The head carries
// data from its first byte (the record's engine prefix, 0); a following slot
// carries the byte 1 first and data from its second byte. So a head holds up
// to L - 6 data bytes and a following slot up to L - 7.
#pragma once
#include <cstdint>

namespace orb::recfile {

struct TFileBlock;

inline constexpr uint32_t kMaxChainRecord = 65520;

// Layout of a chained slot of a data file of record length L.
inline constexpr int ChainUsedOffset(int L) { return L - 6; }
inline constexpr int ChainNextOffset(int L) { return L - 4; }
inline constexpr int ChainHeadCapacity(int L) { return L - 6; }
inline constexpr int ChainFollowCapacity(int L) { return L - 7; }
inline constexpr uint8_t kChainFollowMark = 1;

// The program-wide work buffer that holds one slot while a chain is read.
// It only grows.
bool AllocateChainBuffer(uint16_t size);
void FreeChainBuffer();
bool EnsureChainBuffer(uint16_t size);
// EnsureChainBuffer inside the engine's entry check (10455 before the start).
bool ReserveChainBuffer(uint16_t size);
uint8_t* ChainBufferData();
uint16_t ChainBufferSize();

// Reads the chained record whose head is `record` into destination (at most
// 65,520 bytes; longer records are cut there without an error); length
// gets the bytes delivered, 0 on a failure. 10040 no memory for the work
// buffer; 10070 a slot past the end of the file; 10170 a slot that claims
// more data bytes than it holds; 10415 a chain that runs into itself.
bool ReadChainRecord(TFileBlock* fb, int32_t record, void* destination, uint16_t& length);
// Frees every slot of the chain. 10135 for a slot outside 1 ... highest, a
// head that is not a live record, or a following slot that is free already
// (the slots before it are freed, the rest stays); 10415 for a chain that
// runs into itself.
bool DeleteChainRecord(TFileBlock* fb, int32_t record);

}  // namespace orb::recfile
