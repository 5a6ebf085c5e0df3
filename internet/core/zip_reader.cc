#include "internet/core/zip_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "exchange/core/lzh_archive.h"
#include "platform/file.h"
#include "platform/console.h"

namespace orb::internet {

int PollPressedKey() {
  if (!platform::KeyPressed()) return 0;
  const uint16_t w = platform::ReadKeyWord();
  return (w & 0xFF) != 0 ? (w & 0xFF) : 256 + (w >> 8);
}

namespace {

using platform::TFileHandle;

constexpr size_t kWindowSize = 32768;
constexpr size_t kInputBlock = 2048;
constexpr uint32_t kUnknownSize = 2147483547u;
constexpr size_t kMaxName = 259;
// Deflate makes at most 258 bytes of two bits: no valid member decodes to
// more than this many times its compressed size (plus one window). Reduced
// and imploded data stay below it too; a shrunk code of 13 bits stands for at
// most 7,936 bytes.
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr uint64_t kMaxShrinkRatio = 4884;
// The methods decoded here: stored (0), shrunk (1), reduced with factors 1
// to 4 (2 to 5), imploded (6) and deflated (8).
constexpr uint32_t kSupportedMethods = 0x17F;
// Shrunk data: codes of 9 to 13 bits, 256 the escape of the control codes.
constexpr int kShrinkCodes = 8192;
constexpr int kShrinkEscape = 256;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool Signature(const uint8_t* p, uint8_t third, uint8_t fourth) {
  return p[0] == 0x50 && p[1] == 0x4B && p[2] == third && p[3] == fourth;
}

bool ReadAll(TFileHandle h, uint64_t pos, void* buf, size_t len) {
  size_t done = 0;
  return platform::ReadAt(h, pos, buf, len, done) == platform::deNone && done == len;
}

struct TClose {
  TFileHandle h = platform::InvalidFileHandle;
  ~TClose() {
    if (h != platform::InvalidFileHandle) platform::CloseFile(h);
  }
};

// One member's decoding: compressed input read in blocks, the output kept
// in the window and written whenever it is full.
struct TMember {
  TFileHandle in = platform::InvalidFileHandle;
  uint64_t inPos = 0;     // next byte of the archive to read
  uint64_t inLeft = 0;    // bytes that may still be read
  uint64_t consumed = 0;  // bytes taken by the decoder
  uint8_t block[kInputBlock];
  size_t blockLen = 0, blockPos = 0;
  int abortKey = 27;
  bool aborted = false;

  TFileHandle out = platform::InvalidFileHandle;
  uint64_t outPos = 0;
  uint64_t statedSize = kUnknownSize;
  std::unique_ptr<uint8_t[]> window{new uint8_t[kWindowSize]()};
  size_t windowPos = 0;
  uint32_t crc = 0;

  uint32_t bitBuffer = 0;
  int bitCount = 0;
  uint64_t maxRatio = kMaxDeflateRatio;
  // Imploded data store their codes with every bit inverted.
  bool invertCodes = false;

  // The next compressed byte; false when the input has ended.
  bool Byte(uint8_t& b) {
    if (blockPos == blockLen) {
      if (inLeft == 0) return false;
      const int key = PollPressedKey();
      if (key != 0 && key == abortKey) aborted = true;
      const size_t want = size_t(std::min<uint64_t>(inLeft, kInputBlock));
      size_t done = 0;
      if (platform::ReadAt(in, inPos, block, want, done) != platform::deNone || done == 0) {
        inLeft = 0;
        return false;
      }
      inPos += done;
      inLeft -= done;
      blockLen = done;
      blockPos = 0;
    }
    b = block[blockPos++];
    ++consumed;
    return true;
  }

  int32_t Flush() {
    if (windowPos == 0) return zipOk;
    if (outPos + windowPos > consumed * maxRatio + kWindowSize) return zipNotZip;
    size_t done = 0;
    if (platform::WriteAt(out, outPos, window.get(), windowPos, done) != platform::deNone || done != windowPos)
      return zipCannotWrite;
    crc = ZipCrc32(crc, window.get(), windowPos);
    outPos += windowPos;
    windowPos = 0;
    return zipOk;
  }

  // One decoded byte into the window.
  int32_t Put(uint8_t b) {
    if (outPos + windowPos >= statedSize) return zipNotZip;
    window[windowPos++] = b;
    return windowPos == kWindowSize ? Flush() : zipOk;
  }

  // ---- deflate ----
  // n bits, low first; false when the input ran out.
  bool Bits(int n, uint32_t& v) {
    while (bitCount < n) {
      uint8_t b;
      if (!Byte(b)) return false;
      bitBuffer |= uint32_t(b) << bitCount;
      bitCount += 8;
    }
    v = bitBuffer & ((1u << n) - 1);
    bitBuffer >>= n;
    bitCount -= n;
    return true;
  }

  // Codes of up to 16 bits (deflate uses 15 of them, implode all 16).
  struct THuffman {
    std::array<uint16_t, 17> count{};
    std::array<uint16_t, 320> symbol{};
  };

  // Canonical code from the code lengths; false for an over-subscribed set
  // (an incomplete one is allowed, as a single distance code is).
  static bool Build(THuffman& h, const uint16_t* lengths, int n) {
    h.count.fill(0);
    for (int i = 0; i < n; ++i) ++h.count[lengths[i]];
    if (h.count[0] == n) return true;
    int left = 1;
    for (int len = 1; len <= 16; ++len) {
      left <<= 1;
      left -= h.count[len];
      if (left < 0) return false;
    }
    std::array<uint16_t, 17> offs{};
    for (int len = 1; len < 16; ++len) offs[len + 1] = uint16_t(offs[len] + h.count[len]);
    for (int i = 0; i < n; ++i)
      if (lengths[i] != 0) h.symbol[offs[lengths[i]]++] = uint16_t(i);
    return true;
  }

  // A symbol, or -3 when the input ran out, -4 for a code not in the set.
  int Decode(const THuffman& h) {
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= 16; ++len) {
      uint32_t bit;
      if (!Bits(1, bit)) return -3;
      if (invertCodes) bit ^= 1;
      code |= int(bit);
      const int count = h.count[len];
      if (code - count < first) return h.symbol[size_t(index + (code - first))];
      index += count;
      first += count;
      first <<= 1;
      code <<= 1;
    }
    return -4;
  }

  int32_t Codes(const THuffman& lengthCodes, const THuffman& distanceCodes) {
    static constexpr uint16_t kBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                         31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr uint8_t kExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr uint16_t kDistBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                             33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr uint8_t kDistExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
      if (aborted) return zipAborted;
      int symbol = Decode(lengthCodes);
      if (symbol < 0) return symbol == -3 ? zipReadError : zipNotZip;
      if (symbol < 256) {
        if (int32_t r = Put(uint8_t(symbol))) return r;
        continue;
      }
      if (symbol == 256) return zipOk;
      symbol -= 257;
      if (symbol >= 29) return zipNotZip;
      uint32_t extra;
      if (!Bits(kExtra[symbol], extra)) return zipReadError;
      const uint32_t length = kBase[symbol] + extra;
      const int d = Decode(distanceCodes);
      if (d < 0) return d == -3 ? zipReadError : zipNotZip;
      if (d >= 30) return zipNotZip;
      if (!Bits(kDistExtra[d], extra)) return zipReadError;
      const uint32_t distance = kDistBase[d] + extra;
      if (distance > outPos + windowPos) return zipNotZip;
      for (uint32_t i = 0; i < length; ++i) {
        const uint8_t b = window[(windowPos + kWindowSize - distance) % kWindowSize];
        if (int32_t r = Put(b)) return r;
      }
    }
  }

  int32_t StoredBlock() {
    bitBuffer = 0;
    bitCount = 0;
    uint8_t h[4];
    for (uint8_t& b : h)
      if (!Byte(b)) return zipReadError;
    const uint16_t len = Le16(h), nlen = Le16(h + 2);
    if (len != uint16_t(~nlen)) return zipNotZip;
    for (uint16_t i = 0; i < len; ++i) {
      uint8_t b;
      if (!Byte(b)) return zipReadError;
      if (int32_t r = Put(b)) return r;
    }
    return aborted ? zipAborted : zipOk;
  }

  int32_t FixedBlock() {
    static const std::pair<THuffman, THuffman> fixed = [] {
      std::pair<THuffman, THuffman> f;
      uint16_t lengths[288];
      for (int i = 0; i < 144; ++i) lengths[i] = 8;
      for (int i = 144; i < 256; ++i) lengths[i] = 9;
      for (int i = 256; i < 280; ++i) lengths[i] = 7;
      for (int i = 280; i < 288; ++i) lengths[i] = 8;
      Build(f.first, lengths, 288);
      for (int i = 0; i < 30; ++i) lengths[i] = 5;
      Build(f.second, lengths, 30);
      return f;
    }();
    return Codes(fixed.first, fixed.second);
  }

  int32_t DynamicBlock() {
    static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    uint32_t nlen, ndist, ncode;
    if (!Bits(5, nlen) || !Bits(5, ndist) || !Bits(4, ncode)) return zipReadError;
    nlen += 257;
    ndist += 1;
    ncode += 4;
    if (nlen > 286 || ndist > 30) return zipNotZip;
    uint16_t lengths[320] = {};
    for (uint32_t i = 0; i < ncode; ++i) {
      uint32_t v;
      if (!Bits(3, v)) return zipReadError;
      lengths[kOrder[i]] = uint16_t(v);
    }
    THuffman lencode, distcode;
    if (!Build(lencode, lengths, 19)) return zipNotZip;
    uint32_t index = 0;
    std::fill(std::begin(lengths), std::end(lengths), 0);
    while (index < nlen + ndist) {
      const int symbol = Decode(lencode);
      if (symbol < 0) return symbol == -3 ? zipReadError : zipNotZip;
      if (symbol < 16) {
        lengths[index++] = uint16_t(symbol);
        continue;
      }
      uint16_t len = 0;
      uint32_t repeat;
      if (symbol == 16) {
        if (index == 0) return zipNotZip;
        len = lengths[index - 1];
        if (!Bits(2, repeat)) return zipReadError;
        repeat += 3;
      } else if (symbol == 17) {
        if (!Bits(3, repeat)) return zipReadError;
        repeat += 3;
      } else {
        if (!Bits(7, repeat)) return zipReadError;
        repeat += 11;
      }
      if (index + repeat > nlen + ndist) return zipNotZip;
      while (repeat--) lengths[index++] = len;
    }
    if (lengths[256] == 0) return zipNotZip;
    if (!Build(lencode, lengths, int(nlen)) || !Build(distcode, lengths + nlen, int(ndist))) return zipNotZip;
    return Codes(lencode, distcode);
  }

  int32_t Inflate() {
    uint32_t last = 0;
    do {
      uint32_t type;
      if (!Bits(1, last) || !Bits(2, type)) return zipReadError;
      int32_t r = zipNotZip;
      if (type == 0) r = StoredBlock();
      if (type == 1) r = FixedBlock();
      if (type == 2) r = DynamicBlock();
      if (r != zipOk) return r;
    } while (!last);
    return Flush();
  }

  // The bytes still to make of a member that has no end mark of its own.
  uint64_t Left() const { return statedSize - (outPos + windowPos); }

  // A byte from distance bytes back; the window starts zero-filled, so a
  // distance before the member's start gives zeros.
  uint8_t Back(uint32_t distance) const { return window[(windowPos + kWindowSize - distance) % kWindowSize]; }

  // ---- shrink: LZW with codes of 9 to 13 bits, grown and partly cleared by
  // the control codes that follow the escape 256 ----
  int32_t Unshrink() {
    maxRatio = kMaxShrinkRatio;
    constexpr int16_t kFree = -1, kRoot = -2;
    std::unique_ptr<int16_t[]> parent(new int16_t[kShrinkCodes]);
    std::unique_ptr<uint8_t[]> value(new uint8_t[kShrinkCodes]);
    std::unique_ptr<uint8_t[]> stack(new uint8_t[kShrinkCodes]);
    for (int c = 0; c < kShrinkCodes; ++c) {
      parent[c] = c < kShrinkEscape ? kRoot : kFree;
      value[c] = uint8_t(c);
    }
    int codeSize = 9, lastFree = kShrinkEscape;
    // The next code to be given out: the lowest free one above the last.
    auto nextFree = [&] {
      int f = lastFree + 1;
      while (f < kShrinkCodes && parent[f] != kFree) ++f;
      return f;
    };
    uint32_t code;
    if (Left() == 0) return zipOk;
    if (!Bits(codeSize, code)) return zipReadError;
    if (code >= uint32_t(kShrinkEscape)) return zipNotZip;
    int old = int(code);
    if (int32_t r = Put(uint8_t(code))) return r;
    while (Left() > 0) {
      if (aborted) return zipAborted;
      if (!Bits(codeSize, code)) return zipReadError;
      if (code == uint32_t(kShrinkEscape)) {
        if (!Bits(codeSize, code)) return zipReadError;
        if (code == 1) {
          if (++codeSize > 13) return zipNotZip;
        } else if (code == 2) {
          // Partial clear: every code that is no other code's prefix is free.
          std::vector<bool> hasChild(kShrinkCodes, false);
          for (int c = kShrinkEscape + 1; c < kShrinkCodes; ++c)
            if (parent[c] > kShrinkEscape) hasChild[size_t(parent[c])] = true;
          for (int c = kShrinkEscape + 1; c < kShrinkCodes; ++c)
            if (!hasChild[size_t(c)]) parent[c] = kFree;
          lastFree = kShrinkEscape;
        } else {
          return zipNotZip;
        }
        continue;
      }
      const int freeCode = nextFree();
      // The string of the code, from its last byte back to its first; a code
      // not yet given out may only be the next one (its string is the
      // previous string and that string's first byte).
      int length = 0, current = int(code);
      if (parent[code] == kFree) {
        if (int(code) != freeCode) return zipNotZip;
        ++length;
        current = old;
      }
      while (current != kRoot) {
        if (current < 0 || parent[current] == kFree || length >= kShrinkCodes) return zipNotZip;
        stack[size_t(length++)] = value[current];
        current = parent[current];
      }
      const uint8_t first = stack[size_t(length - 1)];
      if (parent[code] == kFree) stack[0] = first;
      for (int i = length - 1; i >= 0; --i)
        if (int32_t r = Put(stack[size_t(i)])) return r;
      if (freeCode < kShrinkCodes) {
        parent[freeCode] = int16_t(old);
        value[freeCode] = first;
        lastFree = freeCode;
      }
      old = int(code);
    }
    return Flush();
  }

  // ---- reduce: bytes chosen through follower sets, then expanded by the
  // repeat codes that follow the mark 144 ----
  int32_t Unreduce(int factor) {
    static constexpr uint8_t kIndexBits[65] = {8, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5,
                                               5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
                                               6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};
    if (Left() == 0) return zipOk;
    std::unique_ptr<uint8_t[]> followers(new uint8_t[256 * 64]);
    uint8_t count[256];
    for (int j = 255; j >= 0; --j) {
      uint32_t n;
      if (!Bits(6, n)) return zipReadError;
      count[j] = uint8_t(n);
      for (uint32_t i = 0; i < n; ++i) {
        uint32_t v;
        if (!Bits(8, v)) return zipReadError;
        followers[size_t(j) * 64 + i] = uint8_t(v);
      }
    }
    const uint32_t lengthMask = 0xFFu >> factor;
    constexpr uint8_t kRepeatMark = 144;
    uint8_t last = 0;
    int state = 0;
    uint32_t length = 0, high = 0;
    while (Left() > 0) {
      if (aborted) return zipAborted;
      uint32_t c;
      const uint8_t n = count[last];
      if (n == 0) {
        if (!Bits(8, c)) return zipReadError;
      } else {
        uint32_t raw;
        if (!Bits(1, raw)) return zipReadError;
        if (raw) {
          if (!Bits(8, c)) return zipReadError;
        } else {
          uint32_t index;
          if (!Bits(kIndexBits[n], index)) return zipReadError;
          if (index >= n) return zipNotZip;
          c = followers[size_t(last) * 64 + index];
        }
      }
      last = uint8_t(c);
      switch (state) {
        case 0:
          if (c == kRepeatMark) state = 1;
          else if (int32_t r = Put(uint8_t(c))) return r;
          break;
        case 1:
          if (c == 0) {
            if (int32_t r = Put(kRepeatMark)) return r;
            state = 0;
          } else {
            high = c >> (8 - factor);
            length = c & lengthMask;
            state = length == lengthMask ? 2 : 3;
          }
          break;
        case 2:
          length += c;
          state = 3;
          break;
        default: {
          const uint32_t distance = high * 256 + c + 1;
          for (uint32_t i = 0; i < length + 3 && Left() > 0; ++i)
            if (int32_t r = Put(Back(distance))) return r;
          state = 0;
        }
      }
    }
    return Flush();
  }

  // ---- implode: literals, lengths and distances in Shannon-Fano codes over
  // a 4 or 8 KB window ----
  // A code tree as stored: its byte count less one, then bytes of a bit
  // length (low four bits, less one) and a count of symbols (high four bits,
  // less one), the symbols in order.
  int32_t ImplodeTree(THuffman& h, int symbols) {
    uint32_t n;
    if (!Bits(8, n)) return zipReadError;
    uint16_t lengths[256];
    int at = 0;
    for (uint32_t i = 0; i <= n; ++i) {
      uint32_t b;
      if (!Bits(8, b)) return zipReadError;
      const int bits = int(b & 15) + 1, run = int(b >> 4) + 1;
      if (at + run > symbols) return zipNotZip;
      for (int k = 0; k < run; ++k) lengths[at++] = uint16_t(bits);
    }
    if (at != symbols || !Build(h, lengths, symbols)) return zipNotZip;
    return zipOk;
  }

  int32_t Explode(bool bigWindow, bool literalTree) {
    if (Left() == 0) return zipOk;
    THuffman literals, lengths, distances;
    if (literalTree)
      if (int32_t r = ImplodeTree(literals, 256)) return r;
    if (int32_t r = ImplodeTree(lengths, 64)) return r;
    if (int32_t r = ImplodeTree(distances, 64)) return r;
    invertCodes = true;
    const int lowBits = bigWindow ? 7 : 6;
    const uint32_t minimum = literalTree ? 3 : 2;
    auto decoded = [](int symbol) { return symbol == -3 ? zipReadError : zipNotZip; };
    while (Left() > 0) {
      if (aborted) return zipAborted;
      uint32_t literal;
      if (!Bits(1, literal)) return zipReadError;
      if (literal) {
        uint32_t b;
        if (literalTree) {
          const int symbol = Decode(literals);
          if (symbol < 0) return decoded(symbol);
          b = uint32_t(symbol);
        } else if (!Bits(8, b)) {
          return zipReadError;
        }
        if (int32_t r = Put(uint8_t(b))) return r;
        continue;
      }
      uint32_t low;
      if (!Bits(lowBits, low)) return zipReadError;
      const int high = Decode(distances);
      if (high < 0) return decoded(high);
      const uint32_t distance = (uint32_t(high) << lowBits) + low + 1;
      int symbol = Decode(lengths);
      if (symbol < 0) return decoded(symbol);
      uint32_t length = uint32_t(symbol);
      if (length == 63) {
        uint32_t extra;
        if (!Bits(8, extra)) return zipReadError;
        length += extra;
      }
      length += minimum;
      for (uint32_t i = 0; i < length && Left() > 0; ++i)
        if (int32_t r = Put(Back(distance))) return r;
    }
    return Flush();
  }

  int32_t Store(uint64_t size) {
    while (size > 0) {
      const int key = PollPressedKey();
      if (key != 0 && key == abortKey) return zipAborted;
      const size_t want = size_t(std::min<uint64_t>(size, kWindowSize));
      size_t done = 0;
      if (platform::ReadAt(in, inPos, window.get(), want, done) != platform::deNone || done != want)
        return zipReadError;
      inPos += done;
      consumed += done;
      size -= done;
      windowPos = done;
      if (int32_t r = Flush()) return r;
    }
    return zipOk;
  }
};

// The member's output file (or folder): the folders of the path are made
// below the target folder, none of them a symbolic link. A folder entry
// ends with created set false.
int32_t CreateOutput(const std::string& path, size_t below, TFileHandle& handle, bool& isFile) {
  isFile = !path.empty() && path.back() != '\\';
  if (!exchange::CheckOutputFolders(path, below, !isFile)) return zipCannotWrite;
  if (!isFile) return zipOk;
  platform::TDosError e = platform::CreateFile(path, handle);
  if (e == platform::dePathNotFound) {
    if (!exchange::CheckOutputFolders(path, below, true)) return zipCannotWrite;
    e = platform::CreateFile(path, handle);
  }
  if (e != platform::deNone) {
    handle = platform::InvalidFileHandle;
    return zipCannotWrite;
  }
  return zipOk;
}

}  // namespace

uint32_t ZipCrc32(uint32_t crc, const void* bytes, size_t count) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  const auto* p = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < count; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

bool IsZipArchive(std::string_view path) {
  // The file's own name, not a folder above it, must hold the dot.
  const size_t slash = path.find_last_of("\\/");
  if (path.find('.', slash == std::string_view::npos ? 0 : slash + 1) == std::string_view::npos) return false;
  std::string name(path);
  while (!name.empty() && (name.back() == '\\' || name.back() == '/')) name.pop_back();
  struct stat st;
  if (stat(platform::NativeFileName(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
  TClose f;
  if (platform::OpenFile(path, true, true, f.h) != platform::deNone) return false;
  uint8_t head[10] = {};
  size_t done = 0;
  platform::ReadAt(f.h, 0, head, sizeof head, done);
  if (done >= 4 && Signature(head, 3, 4)) return true;
  if (done > 2 && head[0] == 'M' && head[1] == 'Z') {
    const uint16_t lastPage = Le16(head + 2), pages = Le16(head + 4);
    const uint64_t image = lastPage == 0 ? uint64_t(pages) * 512 : (uint64_t(pages) - 1) * 512 + lastPage;
    uint8_t at[10] = {};
    platform::ReadAt(f.h, image, at, sizeof at, done);
    return done >= 4 && (Signature(at, 3, 4) || (done >= 5 && Signature(at + 1, 3, 4)));
  }
  return false;
}

int32_t FindFirstZipEntry(TZipSearch& search, std::string_view archive) {
  search = TZipSearch{};
  TClose f;
  uint64_t size = 0;
  if (platform::OpenFile(archive, true, true, f.h) != platform::deNone ||
      platform::GetFileSize(f.h, size) != platform::deNone || size == 0)
    return zipNoDirectory;
  // The end record's signature, searched from the end backwards; the last
  // one in the file wins.
  int64_t found = -1;
  uint64_t windowEnd = size;
  std::vector<uint8_t> buf;
  for (;;) {
    const uint64_t start = windowEnd > 4096 ? windowEnd - 4096 : 0;
    buf.resize(size_t(windowEnd - start));
    if (!ReadAll(f.h, start, buf.data(), buf.size())) return zipNoDirectory;
    if (buf.size() >= 22)
      for (int64_t i = int64_t(buf.size()) - 22; i >= 0; --i)
        if (Signature(buf.data() + i, 5, 6)) {
          found = int64_t(start) + i;
          break;
        }
    if (found >= 0 || start == 0) break;
    windowEnd = start + 22;
  }
  if (found < 0) return zipNoDirectory;
  uint8_t end[22];
  if (!ReadAll(f.h, uint64_t(found), end, sizeof end)) return zipNoDirectory;
  const uint32_t dirStart = Le32(end + 16);
  if (found < 46) return zipShortArchive;
  if (dirStart > uint64_t(found)) return zipNoDirectory;
  search.directory.resize(size_t(uint64_t(found) - dirStart + 4));
  if (!ReadAll(f.h, dirStart, search.directory.data(), search.directory.size())) return zipNoDirectory;
  return FindNextZipEntry(search);
}

int32_t FindNextZipEntry(TZipSearch& search) {
  const std::vector<uint8_t>& d = search.directory;
  const size_t p = search.position;
  if (p + 46 > d.size() || !Signature(d.data() + p, 1, 2)) return 1;
  const uint8_t* e = d.data() + p;
  const uint16_t nameLength = Le16(e + 28), extraLength = Le16(e + 30), commentLength = Le16(e + 32);
  if (p + 46 + nameLength > d.size()) return 1;
  TZipEntry& z = search.entry;
  z.uncompressedSize = Le32(e + 24);
  z.compressedSize = Le32(e + 20);
  z.attributes = e[5] == 0 ? e[38] : 0;
  z.dosStamp = Le32(e + 12);
  z.crc = Le32(e + 16);
  z.flags = Le16(e + 8);
  z.localHeaderOffset = Le32(e + 42);
  z.method = Le16(e + 10);
  z.name.assign(reinterpret_cast<const char*>(e + 46), std::min<size_t>(nameLength, kMaxName));
  std::replace(z.name.begin(), z.name.end(), '/', '\\');
  search.position = p + 46 + nameLength + extraLength + commentLength;
  return 0;
}

void EndZipSearch(TZipSearch& search) { search = TZipSearch{}; }

int32_t ExtractZipMember(std::string_view archive, const std::string& outputPath, uint8_t attributes,
                         uint32_t localHeaderOffset, int abortKey, size_t below, const TZipEntry* entry) {
  TMember m;
  m.abortKey = abortKey;
  TClose in;
  if (platform::OpenFile(archive, true, true, in.h) != platform::deNone) return zipReadError;
  m.in = in.h;
  uint8_t h[30];
  if (!ReadAll(in.h, localHeaderOffset, h, sizeof h) || !Signature(h, 3, 4)) return zipNotZip;
  const uint16_t flags = Le16(h + 6), method = Le16(h + 8);
  const uint32_t stamp = Le32(h + 10);
  uint32_t expectedCrc = Le32(h + 14), compressed = Le32(h + 18), uncompressed = Le32(h + 22);
  const bool descriptor = (flags & 8) != 0;
  // The member is held to the sizes its directory entry states: a local
  // header that states others is not the member the directory lists, and
  // nothing of it is written. A stream's header states no compressed size
  // (its data descriptor does); the directory's sizes are taken below.
  if (entry && !(descriptor && compressed == 0) &&
      (compressed != entry->compressedSize || uncompressed != entry->uncompressedSize))
    return zipNotZip;
  if (descriptor && method != 0 && compressed == 0) {
    // The sizes follow the data: the central directory states them, and the
    // member is held to them (without the directory entry the data must end
    // by itself, within deflate's own limit).
    if (entry && entry->compressedSize != 0) {
      compressed = entry->compressedSize;
      uncompressed = entry->uncompressedSize;
    } else if (entry && method == 8) {
      // A deflated member has at least two bytes: a directory that states
      // none has no sizes to hold the member to.
      return zipNotZip;
    } else {
      compressed = uncompressed = kUnknownSize;
    }
  }
  if (method >= 32 || !(kSupportedMethods & (1u << method))) return zipBadMethod;
  // Shrunk, reduced and imploded data have no end mark: without their sizes
  // they cannot be read.
  if (method >= 1 && method <= 6 && uncompressed == kUnknownSize) return zipBadMethod;
  if (flags & 1) return zipEncrypted;
  const uint64_t dataStart = uint64_t(localHeaderOffset) + 30 + Le16(h + 26) + Le16(h + 28);
  m.inPos = dataStart;
  m.inLeft = uint64_t(compressed) + 2;
  m.statedSize = uncompressed;

  std::string path = outputPath;
  if ((attributes & 0x10) && (path.empty() || path.back() != '\\')) path += '\\';
  bool isFile = true;
  TFileHandle out = platform::InvalidFileHandle;
  if (int32_t r = CreateOutput(path, below, out, isFile)) return r;
  if (!isFile) return zipOk;
  m.out = out;

  int32_t result = zipOk;
  if (method == 0) result = m.Store(compressed);
  else if (method == 1) result = m.Unshrink();
  else if (method <= 5) result = m.Unreduce(method - 1);
  else if (method == 6) result = m.Explode((flags & 2) != 0, (flags & 4) != 0);
  else result = m.Inflate();
  if (result == zipOk && descriptor) {
    // The data descriptor at the next whole byte: its signature (when it has
    // one), then the CRC-32.
    uint8_t dd[8];
    const uint64_t at = dataStart + m.consumed;
    if (!ReadAll(in.h, at, dd, 4)) {
      result = zipReadError;
    } else if (Signature(dd, 7, 8)) {
      result = ReadAll(in.h, at + 4, dd + 4, 4) ? zipOk : zipReadError;
      expectedCrc = Le32(dd + 4);
    } else {
      expectedCrc = Le32(dd);
    }
  }
  if (result == zipOk && uncompressed != kUnknownSize && m.outPos != uncompressed) result = zipNotZip;
  platform::CloseFile(out);
  if (result == zipOk && m.crc != expectedCrc) result = zipCrcError;
  if (result != zipOk) {
    platform::DeleteFile(path);
    return result;
  }
  exchange::SetDosFileTime(path, stamp);
  exchange::SetDosFileAttribute(path, attributes);
  return zipOk;
}

int32_t ExtractZipArchive(std::string_view archive, std::string_view folder) {
  std::string target(folder);
  if (!target.empty() && target.back() != '\\' && target.back() != '/') target += '\\';
  if (!IsZipArchive(archive)) return zipNotZip;
  TZipSearch search;
  int32_t result = FindFirstZipEntry(search, archive);
  while (result == 0) {
    const TZipEntry& e = search.entry;
    const bool folderEntry = !e.name.empty() && e.name.back() == '\\';
    bool passOver = false;
    std::string rel = exchange::StoredNameBelowFolder(
        folderEntry ? std::string_view(e.name).substr(0, e.name.size() - 1) : e.name, passOver);
    if (passOver) {
      // A name with a ".." part: nothing is written for it.
      if (FindNextZipEntry(search) != 0) break;
      continue;
    }
    if (rel.empty()) {
      result = zipCannotWrite;
      break;
    }
    if (folderEntry) rel += '\\';
    result = ExtractZipMember(archive, target + rel, e.attributes, e.localHeaderOffset, 27, target.size(), &e);
    if (result != 0) break;
    if (FindNextZipEntry(search) != 0) break;
  }
  EndZipSearch(search);
  return result;
}

}  // namespace orb::internet
