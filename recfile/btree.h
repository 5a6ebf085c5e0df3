// B-tree indexes: key order, searches, key cursors, insert and delete.
//
// Keys are byte strings of 0 ... L bytes (L at most 68) compared byte by byte
// as unsigned values, a prefix before the longer key. In an index that allows
// duplicates equal keys are ordered by record number, so every item is a
// unique (key, record) pair. Index numbers run from 1 to the block's index
// count (10164 otherwise). Not-found outcomes lie in 10200 ... 10299.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace orb::recfile {

struct TFileBlock;

// < 0, 0, > 0 as key a sorts before, equal to or after key b. Keys are
// short and compared in every step of every descent: eight bytes at a time,
// inline.
[[gnu::always_inline]] inline int CompareKeyBytes(const uint8_t* a, int alen, const uint8_t* b, int blen) {
  const int n = alen < blen ? alen : blen;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
  }
  if (i < n) {
    // The last 1 ... 7 bytes as one big-endian number each: the last eight
    // bytes when the keys are that long (those before i are equal), else
    // four, two and one read in turn.
    uint64_t x = 0, y = 0;
    if (n >= 8) {
      std::memcpy(&x, a + n - 8, 8);
      std::memcpy(&y, b + n - 8, 8);
      x = __builtin_bswap64(x);
      y = __builtin_bswap64(y);
    } else {
      if (n - i >= 4) {
        uint32_t u, v;
        std::memcpy(&u, a + i, 4);
        std::memcpy(&v, b + i, 4);
        x = __builtin_bswap32(u);
        y = __builtin_bswap32(v);
        i += 4;
      }
      if (n - i >= 2) {
        uint16_t u, v;
        std::memcpy(&u, a + i, 2);
        std::memcpy(&v, b + i, 2);
        x = x << 16 | __builtin_bswap16(u);
        y = y << 16 | __builtin_bswap16(v);
        i += 2;
      }
      if (n - i >= 1) {
        x = x << 8 | a[i];
        y = y << 8 | b[i];
      }
    }
    if (x != y) return x < y ? -1 : 1;
  }
  return alen < blen ? -1 : (alen > blen ? 1 : 0);
}

// Searches. Keys longer than 68 bytes are cut to 68.
int32_t EngineFindKey(TFileBlock* fb, int index, std::string_view key);  // 10200
int32_t EngineSearchKey(TFileBlock* fb, int index, std::string& key);    // 10210
bool EngineSearchKeyDirected(TFileBlock* fb, int index, std::string& key, int32_t& record,
                             int direction);  // 10250/10260/10270
bool EngineSearchKeyOrLast(TFileBlock* fb, int index, std::string& key, int32_t& record);
void EngineResetKeyCursor(TFileBlock* fb, int index);
bool EngineNextKey(TFileBlock* fb, int index, std::string& key, int32_t& record);  // 10250; 10255
bool EnginePrevKey(TFileBlock* fb, int index, std::string& key, int32_t& record);  // 10260; 10265
// Presence test that leaves the cursor alone; record 0 means any record.
bool EngineKeyExists(TFileBlock* fb, int index, std::string_view key, int32_t record);
// Approximate position of a key (0 ... scale) and the key at a position, for
// scroll bars.
int32_t EngineKeyPosition(TFileBlock* fb, int index, std::string_view key, int32_t record, int32_t scale);
bool EngineKeyAtPosition(TFileBlock* fb, int index, int32_t position, int32_t scale, std::string& key, int32_t& record);
void SetEngineKeyResume(TFileBlock* fb, int index, bool on);
bool GetEngineKeyResume(TFileBlock* fb, int index);
int32_t EngineKeyCount(TFileBlock* fb, int index);
int EngineKeyLength(TFileBlock* fb, int index);
bool EngineKeyAllowsDuplicates(TFileBlock* fb, int index);
int EngineIndexCount(TFileBlock* fb);

// Changes. 10125 a key longer than the index's key length; 10230 the key
// (with this record, when duplicates are allowed) is present already; 10220
// the key to delete is not present.
bool EngineAddKey(TFileBlock* fb, int index, int32_t record, std::string_view key);
// EngineAddKey for keys that come in the index's order (key, then record),
// as from a sort: a key that follows the last one added into its leaf goes
// in there without the engine call of each add; the tree, its pages and the
// index file's bytes are the adds one by one. Any other key, or a table
// shared or in save mode, takes EngineAddKey.
bool EngineAddKeyInOrder(TFileBlock* fb, int index, int32_t record, std::string_view key);
// EngineAddKeyInOrder of one key for `count` records in ascending order:
// after the first add of the key, the records that follow it into the
// leaf, which has room, go in there at once; where the leaf is full and
// shares its items with its left sibling, share after share with the fills
// between them is made at once, the items dealt once; each other one takes
// EngineAddKeyInOrder. The tree, the page cache's steps and the index
// file's bytes are the adds one by one. Stops at the first add that fails
// (ok false, its status kept); answers the records taken, that one too.
size_t EngineAddKeyRunInOrder(TFileBlock* fb, int index, std::string_view key, const int32_t* records, size_t count,
                              bool& ok);
bool EngineDeleteKey(TFileBlock* fb, int index, int32_t record, std::string_view key);
// Whether a full page whose new item goes after its last one (keys added
// in order) splits or shares its items with its left sibling in place (on,
// the default) or through the general run of all the items dealt (off: the
// same pages, for tests that compare the two).
void SetInPlaceReshapes(bool on);
// Whether EngineAddKey puts a key that follows the last insert into its
// leaf there without recording the change for an undo it cannot need (on,
// the default) or through the general change of the tree (off: the same
// pages and page-cache steps, for tests that compare the two).
void SetLeanAddsAfterLast(bool on);
// Whether EngineAddKeyInOrder shares a full leaf's items with its left
// sibling for a key after its last one without recording the change (on,
// the default) or through the general change of the tree (off: the same
// pages and page-cache steps, for tests that compare the two).
void SetLeanSharesAtLeafEnd(bool on);
bool EngineClearIndex(TFileBlock* fb, int index);

// Checks the whole tree of an index: order, page fill (31 ... 62 below the
// root), equal leaf depth, child links, key count. For tests and repairs;
// false with a description in `problem` when anything is wrong.
bool CheckIndexTree(TFileBlock* fb, int index, std::string* problem);

}  // namespace orb::recfile
