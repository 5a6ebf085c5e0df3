// TStringHashTable: texts mapped to small numbers (variable and column names
// of the form, statement, VAT and report engines). Values are kept as 32 bits;
// a lookup gives back the low 1, 2 or 4 bytes, by the table's value size.
// With the case flag 0 texts are folded to upper case (KamUpCaseText: Czech
// and Slovak letters too) before they are stored or looked up. Texts are at most 255 characters (longer ones are taken as
// their first 255, as a short-string parameter would).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::common {

struct THashEntry {
  THashEntry* next;
  uint32_t value;
  uint8_t text[1];  // length byte and characters; the entry is as long as needed
};

struct TStringHashTable {
  uint16_t bucketCount = 0;
  THashEntry** buckets = nullptr;  // bucketCount + 1 chain heads; nil when unused
  uint8_t caseFlag = 0;            // 0: fold to upper case
  uint8_t valueSize = 0;           // 1, 2 or 4
};

inline constexpr uint16_t kMaxHashBuckets = 16380;
// Results of HashTableInit and HashTableAdd.
inline constexpr int htOk = 0;
inline constexpr int htTooManyBuckets = 1;
inline constexpr int htNoMemory = 2;
inline constexpr int htBadValueSize = 3;

// The bucket of a text: the sum of its codes (16-bit, wrapping) modulo the
// bucket count; 0 when the bucket count is 0.
uint16_t HashOfText(std::string_view text, uint16_t bucketCount);

// Clears the table, then: 1 when bucketCount is 16381 or more, 3 when the
// value size is not 1, 2 or 4, 2 when the bucket array cannot be allocated,
// otherwise 0.
int HashTableInit(TStringHashTable& table, uint32_t bucketCount, uint8_t caseFlag, uint8_t valueSize);
// Puts the text at the head of its bucket's chain; an equal text added
// before stays but is no longer found. 2 (table unchanged) when out of memory
// or when the table is not initialised.
int HashTableAdd(TStringHashTable& table, std::string_view text, uint32_t value);
// True and the low value-size bytes of the value when the text is present;
// false on an unused table.
bool HashTableFind(const TStringHashTable& table, std::string_view text, uint32_t& value);
// The text of the first entry whose whole value equals value, walking the
// buckets from the highest to 0 and each chain from its head; empty when none.
std::string HashTableKeyOfValue(const TStringHashTable& table, uint32_t value);
// Frees every entry and the bucket array and clears the table.
void HashTableFree(TStringHashTable& table);

}  // namespace orb::common
