/*
 * Maps texts to numbers with chained buckets in manually allocated blocks. Adding and finding both
 * pass the text through the same folding and the same hash, so a key lands in the chain where it
 * is later sought. A table must be initialised before use and freed afterwards; an unused one has
 * no bucket array, and the other routines test for that first.
 */
#include "common/string_hash.h"

#include <cstddef>
#include <cstring>

#include "common/memory.h"
#include "common/number_text.h"

namespace orb::common {
namespace {

constexpr size_t kEntryHeader = offsetof(THashEntry, text);

std::string KeyText(const TStringHashTable& table, std::string_view text) {
  text = text.substr(0, 255);
  return table.caseFlag == 0 ? KamUpCaseText(text) : std::string(text);
}

// A view into the entry itself, valid only until the entry is freed.
std::string_view EntryText(const THashEntry* e) { return {reinterpret_cast<const char*>(e->text + 1), e->text[0]}; }

// Must give the same size as the allocation in HashTableAdd, because the block is released by
// size.
uint32_t EntrySize(const THashEntry* e) { return uint32_t(kEntryHeader + 1 + e->text[0]); }

// The extra head gives a table of 0 buckets one usable chain, bucket 0.
uint32_t BucketArraySize(const TStringHashTable& t) { return (uint32_t(t.bucketCount) + 1) * sizeof(THashEntry*); }

uint32_t Masked(uint32_t value, uint8_t valueSize) {
  switch (valueSize) {
    case 1: return value & 0xFF;
    case 2: return value & 0xFFFF;
    default: return value;
  }
}

}  // namespace

// "AB" with 10 buckets: 65 + 66 = 131, bucket 1. Order does not count, so "BA" shares that chain.
uint16_t HashOfText(std::string_view text, uint16_t bucketCount) {
  if (bucketCount == 0) return 0;
  uint16_t sum = 0;
  for (char c : text) sum = uint16_t(sum + uint8_t(c));
  return uint16_t(sum % bucketCount);
}

// The old contents are overwritten, not released, so a table in use must go through HashTableFree
// first. The new table is built aside and assigned last; after a failure the caller holds a
// cleared one.
int HashTableInit(TStringHashTable& table, uint32_t bucketCount, uint8_t caseFlag, uint8_t valueSize) {
  table = TStringHashTable{};
  if (bucketCount > kMaxHashBuckets) return htTooManyBuckets;
  if (valueSize != 1 && valueSize != 2 && valueSize != 4) return htBadValueSize;
  TStringHashTable t;
  t.bucketCount = uint16_t(bucketCount);
  t.caseFlag = caseFlag;
  t.valueSize = valueSize;
  void* mem = nullptr;
  if (!TryGetLargeMem(mem, BucketArraySize(t))) return htNoMemory;
  std::memset(mem, 0, BucketArraySize(t));
  t.buckets = static_cast<THashEntry**>(mem);
  table = t;
  return htOk;
}

int HashTableAdd(TStringHashTable& table, std::string_view text, uint32_t value) {
  if (!table.buckets) return htNoMemory;
  std::string key = KeyText(table, text);
  THashEntry* e = nullptr;
  if (!TryGetMem(e, uint32_t(kEntryHeader + 1 + key.size()))) return htNoMemory;
  e->value = value;
  e->text[0] = uint8_t(key.size());
  std::memcpy(e->text + 1, key.data(), key.size());
  THashEntry*& head = table.buckets[HashOfText(key, table.bucketCount)];
  e->next = head;
  head = e;
  return htOk;
}

bool HashTableFind(const TStringHashTable& table, std::string_view text, uint32_t& value) {
  if (!table.buckets) return false;
  std::string key = KeyText(table, text);
  for (const THashEntry* e = table.buckets[HashOfText(key, table.bucketCount)]; e; e = e->next) {
    if (EntryText(e) == key) {
      // The cut happens only here: 0x1FF stored in a table of value size 1 is found as 0xFF, while
      // HashTableKeyOfValue still compares the full 0x1FF.
      value = Masked(e->value, table.valueSize);
      return true;
    }
  }
  return false;
}

std::string HashTableKeyOfValue(const TStringHashTable& table, uint32_t value) {
  if (!table.buckets) return {};
  for (int b = table.bucketCount; b >= 0; --b)
    for (const THashEntry* e = table.buckets[b]; e; e = e->next)
      if (e->value == value) return std::string(EntryText(e));
  return {};
}

void HashTableFree(TStringHashTable& table) {
  if (table.buckets) {
    for (uint32_t b = 0; b <= table.bucketCount; ++b) {
      THashEntry* e = table.buckets[b];
      while (e) {
        // The link and the size are both read from the entry, so they are taken before it is
        // released.
        THashEntry* next = e->next;
        uint32_t size = EntrySize(e);
        DisposeBlock(e, size);
        e = next;
      }
    }
    void* mem = table.buckets;
    DisposeBlock(mem, BucketArraySize(table));
  }
  table = TStringHashTable{};
}

}  // namespace orb::common
