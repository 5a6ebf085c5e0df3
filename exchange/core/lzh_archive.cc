/*
 * Extracts members of LZH archives, with the open archive, options, hooks and status held in one
 * static state, so one extraction can run at a time. OpenLzhArchive locates the first header;
 * ExtractLzhMembers then reads the headers, keeps those the masks select and unpacks them one by
 * one. Packed bits flow from TBitReader through the -lh5- or -lh1- decoder into TMemberOutput,
 * which writes them and sums the CRC; stored members skip the decoder. Failures travel through the
 * shared status, where a nonzero value stops the work unless the member-end hook clears it.
 * Options, output folder and hooks must be set before extracting.
 */
#include "exchange/core/lzh_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "platform/dos_error.h"
#include "platform/file.h"

namespace orb::exchange {
namespace {

using platform::TDosError;
using platform::TFileHandle;

// The module's state: one archive at a time.
struct TLzhState {
  // InvalidFileHandle means that no archive is open; CloseLzhArchive and ExtractLzhMembers test
  // for it.
  TFileHandle archive = platform::InvalidFileHandle;
  std::string archivePath;
  // Offset of the first member's header, which is above 0 when other bytes precede it in the file.
  uint64_t firstHeader = 0;
  // 0 while all is well, otherwise a DOS error code or one of the kLzh codes.
  uint16_t status = 0;
  uint16_t options = 0;
  // Kept by SetLzhOutputFolder in a form to which a relative name can be appended directly.
  std::string outputFolder;
  TLzhOverwriteHook overwrite;
  TLzhScanHook scan;
  TLzhMemberStartHook memberStart;
  TLzhMemberEndHook memberEnd;
  TLzhProgressHook progress;
};

TLzhState& State() {
  static TLzhState state;
  return state;
}

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Changes ASCII letters and leaves all other bytes alone, so masks and member names must both go
// through it before they are compared.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string Slashes(std::string s) {
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

// Reads exactly len bytes at pos; a short read is the end of the archive.
bool ReadExact(uint64_t pos, void* buf, size_t len, uint16_t& status) {
  size_t done = 0;
  const TDosError err = platform::ReadAt(State().archive, pos, buf, len, done);
  if (err != platform::deNone) {
    status = err;
    return false;
  }
  // The platform reports no error for a short read, so the count has to be checked as well. Stored
  // member data cut short gets this same status.
  if (done != len) {
    status = kLzhBadHeader;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- headers

enum class THeaderRead { kMember, kEnd, kFailed };

// Reads the header at pos in two steps, the fixed 22 bytes and then the name with what follows it,
// and sets next to the following header. kFailed leaves its reason in the shared status, while
// kEnd leaves the status as it was.
THeaderRead ReadLzhHeader(uint64_t pos, TLzhHeader& h, uint64_t& next) {
  uint16_t& status = State().status;
  uint8_t base[22];
  size_t done = 0;
  const TDosError err = platform::ReadAt(State().archive, pos, base, sizeof base, done);
  if (err != platform::deNone) {
    status = err;
    return THeaderRead::kFailed;
  }
  // Both a zero size byte and the plain end of the file close the archive.
  if (done == 0 || base[0] == 0) return THeaderRead::kEnd;
  if (done < sizeof base || base[2] != '-' || base[6] != '-') {
    status = kLzhBadHeader;
    return THeaderRead::kFailed;
  }
  h = TLzhHeader{};
  h.headerSize = base[0];
  h.checksum = base[1];
  h.method.assign(reinterpret_cast<const char*>(base + 2), 5);
  h.packedSize = Le32(base + 7);
  h.originalSize = Le32(base + 11);
  h.dosTime = Le32(base + 15);
  h.attribute = base[19];
  h.level = base[20];
  if (h.level > 1) {  // level 2 and above are not read
    status = kLzhBadHeader;
    return THeaderRead::kFailed;
  }
  const size_t n = base[21];
  // After the name come 2 bytes of CRC, and at level 1 also 1 byte for the system and 2 for the
  // size of the first extension. A level 1 name of 8 bytes gives 8 + 2 + 3 = 13; the longest name,
  // 255, just fills tail.
  const size_t rest = n + 2 + (h.level == 1 ? 3 : 0);
  uint8_t tail[255 + 5];
  if (!ReadExact(pos + sizeof base, tail, rest, status)) return THeaderRead::kFailed;
  // The checksum is the sum modulo 256 of the bytes after the first two, which are the header size
  // and the checksum itself.
  uint8_t sum = 0;
  for (size_t i = 2; i < sizeof base; ++i) sum = uint8_t(sum + base[i]);
  for (size_t i = 0; i < rest; ++i) sum = uint8_t(sum + tail[i]);
  if (sum != h.checksum) {
    status = kLzhBadHeader;
    return THeaderRead::kFailed;
  }
  h.fileName.assign(reinterpret_cast<const char*>(tail), n);
  h.crc = Le16(tail + n);
  uint64_t p = pos + sizeof base + rest;
  if (h.level == 1) {
    h.os = tail[n + 2];
    uint32_t size = Le16(tail + n + 3);
    std::vector<uint8_t> ext;
    // Each extension is a type byte, its content and the 2-byte size of the next one, and its size
    // counts all three parts. That makes 3 the smallest valid size, and 0 ends the chain.
    while (size != 0) {
      if (size < 3) {
        status = kLzhBadHeader;
        return THeaderRead::kFailed;
      }
      ext.resize(size);
      if (!ReadExact(p, ext.data(), size, status)) return THeaderRead::kFailed;
      if (ext[0] == 2) {
        std::string dir(reinterpret_cast<const char*>(ext.data() + 1), size - 3);
        if (dir.size() > kLzhMaxPath) {
          status = kLzhBadHeader;
          return THeaderRead::kFailed;
        }
        // The directory is stored with 0xFF between its levels.
        for (char& c : dir)
          if (uint8_t(c) == 0xFF) c = '\\';
        h.directory = dir;
      }
      // The packed size of a level 1 header includes the extensions, so the extractors subtract
      // this sum to get the length of the real data.
      h.extensionBytes += size;
      p += size;
      size = Le16(ext.data() + size - 2);
    }
  }
  h.dataPosition = p;
  // The header size leaves out its own byte and the checksum, hence the 2. A header at 0 with size
  // 30 and 100 packed bytes puts the next one at 132.
  next = pos + h.headerSize + 2 + h.packedSize;
  std::string name = h.directory;
  if (!name.empty() && name.back() != '\\' && name.back() != '/') name += '\\';
  if (h.directory.empty()) name.clear();
  name += h.fileName;
  if (name.size() > kLzhMaxPath) {
    status = kLzhBadHeader;
    return THeaderRead::kFailed;
  }
  h.name = Slashes(name);
  return THeaderRead::kMember;
}

// ---------------------------------------------------------------- masks

void SplitName(std::string_view full, std::string& folder, std::string& name, std::string& ext) {
  // Expects backslashes alone, so callers run Slashes first. "DIR\A.B.C" splits into "DIR\", "A.B"
  // and "C": the folder keeps its backslash and the last dot divides the name.
  const size_t slash = full.find_last_of('\\');
  folder = slash == std::string_view::npos ? std::string() : std::string(full.substr(0, slash + 1));
  const std::string_view file = slash == std::string_view::npos ? full : full.substr(slash + 1);
  const size_t dot = file.find_last_of('.');
  name = std::string(file.substr(0, dot));
  ext = dot == std::string_view::npos ? std::string() : std::string(file.substr(dot + 1));
}

std::string Pattern(std::string part, size_t width) {
  if (part.empty()) return std::string(width, '?');
  const size_t star = part.find('*');
  if (star != std::string::npos) part = part.substr(0, star) + std::string(width, '?');
  part.resize(width, ' ');
  return part;
}

// ---------------------------------------------------------------- output

// Creates (empties) the output file; with keep-directories the missing
// folders of the path are made when the first try finds no path. The status
// of a failure: the DOS codes 3, 15, 101 and 152 as they are, any other
// kLzhCannotCreate.
uint16_t CreateLzhOutputFile(const std::string& path, TFileHandle& handle) {
  // The length of the configured folder tells CheckOutputFolders where the part of the path that
  // comes from the archive begins.
  const size_t below = State().outputFolder.size();
  const bool keep = (State().options & kLzhKeepDirectories) != 0;
  if (!CheckOutputFolders(path, below, false)) return kLzhCannotCreate;
  TDosError err = platform::CreateFile(path, handle);
  if (err == platform::dePathNotFound && keep) {
    if (!CheckOutputFolders(path, below, true)) return kLzhCannotCreate;
    err = platform::CreateFile(path, handle);
  }
  if (err == platform::deNone) return 0;
  // The caller gets no usable handle on failure, so it must return before closing or writing.
  handle = platform::InvalidFileHandle;
  if (err == 3 || err == 15 || err == 101 || err == 152) return err;
  return kLzhCannotCreate;
}

// The output path of a member below the output folder: a drive prefix and
// leading backslashes of the stored name are dropped; a name with a ".."
// part is passed over (passOver), as one the overwrite hook refused. ""
// when the name leaves nothing to write or the path is too long.
std::string OutputPath(const TLzhHeader& h, bool& passOver) {
  const std::string rel = StoredNameBelowFolder(h.name, passOver);
  if (rel.empty()) return "";
  std::string path = State().outputFolder + rel;
  // Without the option the member lands directly in the output folder: "DOCS\A.TXT" is written as
  // "A.TXT".
  if (!(State().options & kLzhKeepDirectories)) {
    const size_t slash = rel.find_last_of('\\');
    if (slash != std::string::npos) path = State().outputFolder + rel.substr(slash + 1);
  }
  return path;
}

// The output of one member: bytes go out through a buffer, each flush adds
// them to the running CRC and writes them.
class TMemberOutput {
 public:
  explicit TMemberOutput(TFileHandle handle) : handle_(handle) {}
  // Writes the bytes; the status of a failure, 0 when written.
  uint16_t Write(const uint8_t* bytes, size_t count) {
    if (count == 0) return 0;
    // The CRC covers the unpacked bytes, in the order in which they are written.
    crc_ = LzhCrc16(crc_, bytes, count);
    size_t done = 0;
    const TDosError err = platform::WriteAt(handle_, position_, bytes, count, done);
    position_ += done;
    if (err != platform::deNone && done == count) return err;
    // A write cut short with no error or with a full disk becomes kLzhShortWrite; other errors
    // pass through unchanged.
    if (done != count) return err == platform::deNone || err == platform::deDiskFull ? kLzhShortWrite : err;
    return 0;
  }
  uint16_t Crc() const { return crc_; }
  uint64_t Written() const { return position_; }

 private:
  TFileHandle handle_;
  uint64_t position_ = 0;
  uint16_t crc_ = 0;
};

// The archive's packed bits, most significant first, read in blocks of
// 4096 bytes while the packed length lasts and zero bits after it.
class TBitReader {
 public:
  // The limit allows 8 bytes beyond the packed data: 100 packed bytes give (100 + 8) * 8 = 864
  // bits.
  TBitReader(uint64_t position, uint64_t packedLength)
      : position_(position), left_(packedLength), limit_((packedLength + 8) * 8) {}
  // Shows the next 16 bits without using them up; the decoder calls Skip once it knows the length
  // of the code.
  uint32_t Peek16() {
    Fill();
    return uint32_t(acc_ >> 48);
  }
  uint32_t Bits(int n) {
    // Needed because a shift by 64 is undefined; -lh5- position codes do ask for 0 bits.
    if (n == 0) return 0;
    Fill();
    const uint32_t v = uint32_t(acc_ >> (64 - n));
    Skip(n);
    return v;
  }
  void Skip(int n) {
    Fill();
    acc_ <<= n;
    count_ -= n;
    // The zero bits after the packed data only ever finish its last code:
    // data that needs more of them is damaged.
    if ((consumed_ += uint64_t(n)) > limit_ && !failure_) failure_ = kLzhBadHeader;
  }
  // The status of a read failure, or kLzhBadHeader when the archive ended
  // inside the packed data; 0 while all is well.
  uint16_t Failure() const { return failure_; }

 private:
  // The unread bits sit at the top of acc_, count_ of them, and each new byte goes right below.
  // The loop ends with 57 to 64 bits, enough for the largest request of 16.
  void Fill() {
    while (count_ <= 56) {
      acc_ |= uint64_t(NextByte()) << (56 - count_);
      count_ += 8;
    }
  }
  uint8_t NextByte() {
    // After the end or a failure the reader hands out zeros instead of stopping, so the decoders
    // must ask Failure() to notice.
    if (left_ == 0 || failure_) return 0;
    if (at_ == size_) {
      // Bounded by the bytes left, so the reader does not run into the next member's header.
      const size_t want = size_t(std::min<uint64_t>(sizeof block_, left_));
      size_t done = 0;
      const TDosError err = platform::ReadAt(State().archive, position_, block_, want, done);
      if (err != platform::deNone) {
        failure_ = err;
        return 0;
      }
      if (done == 0) {
        failure_ = kLzhBadHeader;
        return 0;
      }
      position_ += done;
      at_ = 0;
      size_ = done;
    }
    --left_;
    return block_[at_++];
  }

  uint64_t position_;
  uint64_t left_;
  uint64_t limit_;
  uint64_t consumed_ = 0;
  uint8_t block_[4096];
  size_t at_ = 0;
  size_t size_ = 0;
  uint64_t acc_ = 0;
  int count_ = 0;
  uint16_t failure_ = 0;
};

// ---------------------------------------------------------------- -lh5-

// A canonical Huffman code over at most 510 symbols with code lengths up to
// 16, decoded through a table of the first tableBits bits; a code of one
// symbol with length 0 (the format's "constant" table) takes no bits.
class THuffmanCode {
 public:
  // False when the lengths do not make a complete code.
  bool Build(const uint8_t* lengths, int symbols, int tableBits) {
    tableBits_ = tableBits;
    constant_ = -1;
    std::fill(std::begin(count_), std::end(count_), uint16_t(0));
    for (int i = 0; i < symbols; ++i) {
      if (lengths[i] > 16) return false;
      // Slot 0 counts the symbols that have no code; the loops below start at 1 and pass them by.
      ++count_[lengths[i]];
    }
    uint32_t total = 0;
    // A code of length len takes up 2^(16 - len) of the 65536 possible 16-bit patterns. Lengths 1,
    // 2, 2 give 32768 + 16384 + 16384, exactly full; any other total leaves patterns without a
    // symbol or with two.
    for (int len = 1; len <= 16; ++len) total += uint32_t(count_[len]) << (16 - len);
    if (total != (1u << 16)) return false;
    uint16_t code = 0;
    uint16_t index = 0;
    // For lengths 1, 2, 2 the first codes are 0 for length 1 and (0 + 1) << 1 = 2 for length 2,
    // which gives the codes 0, 10 and 11. offset_ marks where each length starts in sorted_.
    for (int len = 1; len <= 16; ++len) {
      first_[len] = code;
      offset_[len] = index;
      index = uint16_t(index + count_[len]);
      code = uint16_t((code + count_[len]) << 1);
    }
    // A copy is advanced while sorting, because decoding still needs offset_ unchanged.
    uint16_t next[17];
    std::copy(std::begin(offset_), std::end(offset_), std::begin(next));
    for (int i = 0; i < symbols; ++i)
      if (lengths[i] != 0) sorted_[next[lengths[i]]++] = uint16_t(i);
    // 0xFFFF marks a prefix whose code is longer than the table. A real entry cannot reach it: the
    // largest symbol, 509, shifted by 5 stays below 16384.
    table_.assign(size_t(1) << tableBits, 0xFFFF);
    for (int len = 1; len <= tableBits; ++len)
      for (uint16_t k = 0; k < count_[len]; ++k) {
        // Every table index that begins with the code gets the same entry. Code 10 at 8 table bits
        // starts at 2 << 6 = 128 and fills 64 places, up to 191. The entry holds the symbol above
        // bit 5 and the length below.
        const uint32_t c = uint32_t(first_[len] + k) << (tableBits - len);
        const uint32_t span = 1u << (tableBits - len);
        for (uint32_t j = 0; j < span; ++j) table_[c + j] = uint16_t((sorted_[offset_[len] + k] << 5) | len);
      }
    return true;
  }
  void Constant(int symbol) { constant_ = symbol; }
  int Decode(TBitReader& bits) const {
    if (constant_ >= 0) return constant_;
    const uint32_t peek = bits.Peek16();
    const uint16_t e = table_[peek >> (16 - tableBits_)];
    if (e != 0xFFFF) {
      bits.Skip(e & 31);
      return e >> 5;
    }
    // Codes of one length are consecutive numbers, so a range test against first_ finds the length
    // and the distance finds the symbol.
    for (int len = tableBits_ + 1; len <= 16; ++len) {
      const uint32_t code = peek >> (16 - len);
      if (code >= first_[len] && code - first_[len] < count_[len]) {
        bits.Skip(len);
        return sorted_[offset_[len] + (code - first_[len])];
      }
    }
    return -1;  // cannot happen with a complete code
  }

 private:
  int tableBits_ = 8;
  int constant_ = -1;
  uint16_t count_[17] = {};
  uint16_t first_[17] = {};
  uint16_t offset_[17] = {};
  uint16_t sorted_[510] = {};
  std::vector<uint16_t> table_;
};

constexpr int kNc = 510;  // literals, and match lengths 3..256
constexpr int kNt = 19;
constexpr int kNp = 14;  // for the 8 KB window
// Twice the 8 KB window, and a power of two so that positions wrap with a mask.
constexpr int kRing = 16384;

class TLh5Decoder {
 public:
  // Matches may reach back before the first byte written, where the format expects blanks.
  TLh5Decoder(TBitReader& bits, TMemberOutput& out) : bits_(bits), out_(out) { ring_.fill(' '); }

  uint16_t Run(uint32_t toProduce) {
    const TLzhProgressHook& progress = State().progress;
    // Counts down to the next progress call, which comes each time about 8192 more bytes have been
    // produced.
    int32_t counter = 8192;
    uint32_t produced = 0;
    uint32_t reported = 0;
    while (toProduce > 0) {
      // Checked on every round, since a failed reader delivers zeros that would otherwise decode
      // as data.
      if (const uint16_t s = Check()) return s;
      const int c = DecodeC();
      if (c < 0) return Bad();
      if (c < 256) {
        if (const uint16_t s = Put(uint8_t(c))) return s;
        --toProduce;
        ++produced;
        --counter;
      } else {
        // Symbols from 256 up are lengths: 256 stands for 3 and 509 for 256.
        uint32_t length = uint32_t(c - 253);
        const int p = DecodeP();
        if (p < 0) return Bad();
        length = std::min(length, toProduce);
        // A position of 0 means the byte written last: at pos_ 5 the copy starts at 4, and at pos_
        // 0 the mask wraps it to 16383.
        uint32_t from = uint32_t(pos_ - p - 1) & (kRing - 1);
        // Copied byte by byte because source and target may overlap; with position 0 the copy
        // repeats one byte that it has just written.
        for (uint32_t k = 0; k < length; ++k) {
          if (const uint16_t s = Put(ring_[from])) return s;
          from = (from + 1) & (kRing - 1);
        }
        toProduce -= length;
        produced += length;
        counter -= int32_t(length);
      }
      if (counter < 0) {
        counter += 8192;
        reported = produced;
        if (progress && !progress(produced, toProduce)) return kLzhStopped;
      }
    }
    if (const uint16_t s = Check()) return s;
    if (const uint16_t s = out_.Write(ring_.data(), pos_)) return s;
    pos_ = 0;
    // Makes the closing progress call, unless the last one already reported this count.
    if (progress && produced != reported && !progress(produced, toProduce)) return kLzhStopped;
    return 0;
  }

 private:
  uint16_t Check() const { return bits_.Failure(); }
  // The reader's own failure takes precedence, so a disk error is not reported as a damaged
  // archive.
  uint16_t Bad() const { return bits_.Failure() ? bits_.Failure() : kLzhBadHeader; }
  // A full ring is written out but not cleared, so later matches can still copy from it. What
  // remains in it at the end is written by Run.
  uint16_t Put(uint8_t b) {
    ring_[pos_++] = b;
    if (pos_ == kRing) {
      pos_ = 0;
      return out_.Write(ring_.data(), kRing);
    }
    return 0;
  }
  bool ReadPtLen(int nn, int nbit, int special) {
    const int n = int(bits_.Bits(nbit));
    uint8_t len[kNt] = {};
    // A count of zero means that one symbol fills the whole block, and that symbol follows instead
    // of the lengths.
    if (n == 0) {
      const int c = int(bits_.Bits(nbit));
      if (c >= nn) return false;
      pt_.Constant(c);
      std::copy(len, len + kNt, ptLen_);
      return true;
    }
    if (n > nn) return false;
    int i = 0;
    while (i < n) {
      const uint32_t peek = bits_.Peek16();
      // Lengths 0 to 6 take 3 bits. From 7 on, three ones are followed by one more one for each
      // step above 7 and a closing zero: 1110 is 7 and 11110 is 8, so c - 3 bits are used.
      int c = int(peek >> 13);
      if (c == 7) {
        uint32_t mask = 1u << 12;
        while (mask & peek) {
          mask >>= 1;
          ++c;
        }
        if (c > 16) return false;
      }
      bits_.Skip(c < 7 ? 3 : c - 3);
      len[i++] = uint8_t(c);
      // Right after this index the format stores 2 bits that tell how many zero lengths follow.
      if (i == special) {
        int z = int(bits_.Bits(2));
        while (z-- > 0) {
          if (i >= nn) return false;
          len[i++] = 0;
        }
      }
    }
    std::copy(len, len + kNt, ptLen_);
    return pt_.Build(len, nn, 8);
  }
  bool ReadCLen() {
    const int n = int(bits_.Bits(9));
    uint8_t len[kNc] = {};
    if (n == 0) {
      const int c = int(bits_.Bits(9));
      if (c >= kNc) return false;
      c_.Constant(c);
      return true;
    }
    if (n > kNc) return false;
    int i = 0;
    while (i < n) {
      int c = pt_.Decode(bits_);
      if (c < 0) return false;
      // Symbols 0 to 2 stand for runs of unused codes: one zero, 3 to 18, or 20 to 531. Symbol 1
      // followed by the 4-bit value 5 gives 8 zeros. Higher symbols are a length plus 2, so 3
      // means length 1.
      if (c <= 2) {
        if (c == 0) c = 1;
        else if (c == 1) c = int(bits_.Bits(4)) + 3;
        else c = int(bits_.Bits(9)) + 20;
        if (i + c > kNc) return false;
        while (c-- > 0) len[i++] = 0;
      } else {
        len[i++] = uint8_t(c - 2);
      }
    }
    return c_.Build(len, kNc, 12);
  }
  int DecodeC() {
    if (blockLeft_ == 0) {
      blockLeft_ = uint16_t(bits_.Bits(16));
      // The order is fixed by the format and by the sharing of pt_: it first holds the code that
      // ReadCLen needs, then is replaced by the position code for the block.
      if (!ReadPtLen(kNt, 5, 3) || !ReadCLen() || !ReadPtLen(kNp, 4, -1)) return -1;
      // Tables made of the zeros that follow a read failure could look valid, so the reader is
      // asked before they are used.
      if (Check()) return -1;
    }
    --blockLeft_;
    return c_.Decode(bits_);
  }
  int DecodeP() {
    int j = pt_.Decode(bits_);
    if (j < 0 || j >= kNp) return -1;
    // The symbol gives the number of significant bits and the stream the bits below the top one:
    // symbol 5 with the 4 bits 0011 is 16 + 3 = 19.
    if (j != 0) j = int((1u << (j - 1)) + bits_.Bits(j - 1));
    return j;
  }

  TBitReader& bits_;
  TMemberOutput& out_;
  std::array<uint8_t, kRing> ring_;
  uint32_t pos_ = 0;
  uint16_t blockLeft_ = 0;
  THuffmanCode c_;
  THuffmanCode pt_;
  uint8_t ptLen_[kNt] = {};
};

// ---------------------------------------------------------------- -lh1-

// The adaptive Huffman code of -lh1-: literals and match lengths 3..60 in a
// tree rebuilt as frequencies grow; the upper 6 bits of a match position in
// a fixed code, the lower 6 bits as they are.
class TLh1Decoder {
 public:
  static constexpr int kWindow = 4096;
  static constexpr int kLookahead = 60;
  static constexpr int kChars = 256 - 2 + kLookahead;  // 314
  static constexpr int kTable = kChars * 2 - 1;        // 627
  static constexpr int kRoot = kTable - 1;
  static constexpr uint16_t kMaxFreq = 0x8000;

  // The last 60 bytes of the window stay zero, and decoding starts to write there.
  TLh1Decoder(TBitReader& bits) : bits_(bits) {
    std::fill(text_.begin(), text_.begin() + (kWindow - kLookahead), uint8_t(' '));
    StartHuff();
    BuildPositionCode();
  }

  // Decodes the member into out; the progress hook is called at each flush.
  uint16_t Run(uint32_t size, uint8_t* buffer, size_t& filled, const std::function<uint16_t()>& flush) {
    uint32_t count = 0;
    uint32_t r = kWindow - kLookahead;
    while (count < size) {
      if (const uint16_t f = bits_.Failure()) return f;
      const int c = DecodeChar();
      if (c < 256) {
        buffer[filled++] = uint8_t(c);
        text_[r++] = uint8_t(c);
        r &= kWindow - 1;
        ++count;
      } else {
        // A decoded position of 0 is the byte just before r; the mask wraps the result round the
        // window.
        const uint32_t i = (r - DecodePosition() - 1) & (kWindow - 1);
        const uint32_t j = std::min<uint32_t>(uint32_t(c - 253), size - count);
        for (uint32_t k = 0; k < j; ++k) {
          const uint8_t b = text_[(i + k) & (kWindow - 1)];
          buffer[filled++] = b;
          text_[r++] = b;
          r &= kWindow - 1;
          ++count;
        }
      }
      // One round adds at most 60 bytes to no more than 4095, which is why the caller's buffer
      // holds 4156. Fewer than 4096 bytes may remain after the loop, and the caller flushes them.
      if (filled >= 4096)
        if (const uint16_t s = flush()) return s;
    }
    return bits_.Failure();
  }

 private:
  // Builds the first tree with each symbol at frequency 1. A son_ value of kTable or more marks a
  // leaf, and prnt_ at symbol + kTable leads from a symbol to its leaf. Nodes stay sorted by
  // frequency, which Update and Reconstruct must preserve.
  void StartHuff() {
    for (int i = 0; i < kChars; ++i) {
      freq_[i] = 1;
      son_[i] = uint16_t(i + kTable);
      prnt_[i + kTable] = uint16_t(i);
    }
    int i = 0;
    for (int j = kChars; j <= kRoot; ++j, i += 2) {
      freq_[j] = uint16_t(freq_[i] + freq_[i + 1]);
      son_[j] = uint16_t(i);
      prnt_[i] = prnt_[i + 1] = uint16_t(j);
    }
    // Higher than any real frequency, so the search in Update stops here without a bounds test.
    freq_[kTable] = 0xFFFF;
    // A parent of 0 marks the root and ends the climb in Update.
    prnt_[kRoot] = 0;
  }
  void Reconstruct() {
    int j = 0;
    for (int i = 0; i < kTable; ++i)
      if (son_[i] >= kTable) {
        // Halving rounds up, so 5 becomes 3 and 1 stays 1; no leaf drops to zero.
        freq_[j] = uint16_t((freq_[i] + 1) / 2);
        son_[j] = son_[i];
        ++j;
      }
    for (int i = 0, k, jj = kChars; jj < kTable; i += 2, ++jj) {
      k = i + 1;
      const uint16_t f = freq_[jj] = uint16_t(freq_[i] + freq_[k]);
      // Looks back for the place where the new inner node keeps the order; the nodes behind it
      // then move up by one.
      for (k = jj - 1; f < freq_[k]; --k) {}
      ++k;
      const int l = jj - k;
      std::memmove(&freq_[k + 1], &freq_[k], sizeof(uint16_t) * size_t(l));
      freq_[k] = f;
      std::memmove(&son_[k + 1], &son_[k], sizeof(uint16_t) * size_t(l));
      son_[k] = uint16_t(i);
    }
    // The moves above changed the node indexes, so the parent links are all rebuilt from son_.
    for (int i = 0; i < kTable; ++i) {
      const int k = son_[i];
      if (k >= kTable) prnt_[k] = uint16_t(i);
      else prnt_[k] = prnt_[k + 1] = uint16_t(i);
    }
  }
  void Update(int c) {
    // The root holds the sum of all frequencies; rebuilding at 0x8000 keeps the counts within 16
    // bits and below the sentinel.
    if (freq_[kRoot] == kMaxFreq) Reconstruct();
    c = prnt_[c + kTable];
    do {
      const uint16_t k = ++freq_[c];
      int l = c + 1;
      if (k > freq_[l]) {
        // Finds the last node that is still smaller than the new frequency. With 3, 3, 3, 4 and
        // the first raised to 4, it changes places with the third, and the order holds.
        while (k > freq_[++l]) {}
        --l;
        freq_[c] = freq_[l];
        freq_[l] = k;
        const int i = son_[c];
        prnt_[i] = uint16_t(l);
        // An inner node has two neighbouring children that both need the new parent, while a leaf
        // has a single entry.
        if (i < kTable) prnt_[i + 1] = uint16_t(l);
        const int j = son_[l];
        son_[l] = uint16_t(i);
        prnt_[j] = uint16_t(c);
        if (j < kTable) prnt_[j + 1] = uint16_t(c);
        son_[c] = uint16_t(j);
        c = l;
      }
    } while ((c = prnt_[c]) != 0);
  }
  int DecodeChar() {
    uint32_t c = son_[kRoot];
    while (c < kTable) c = son_[c + bits_.Bits(1)];
    c -= kTable;
    // The tree changes after each symbol just as it did when packing, so a skipped or repeated
    // update would spoil everything that follows.
    Update(int(c));
    return int(c);
  }
  void BuildPositionCode() {
    // Upper six bits of a position: 1 code of 3 bits, 3 of 4, 8 of 5, 12 of
    // 6, 24 of 7 and 16 of 8, indexed by the next 8 bits.
    static constexpr int kCounts[] = {1, 3, 8, 12, 24, 16};
    int code = 0;
    int index = 0;
    for (int g = 0; g < 6; ++g) {
      const int len = g + 3;
      // A code of len bits owns each 8-bit index that begins with it, 32 for length 3. Together
      // the groups fill all 256: 32 + 48 + 64 + 48 + 48 + 16.
      const int span = 256 >> len;
      for (int k = 0; k < kCounts[g]; ++k, ++code)
        for (int s = 0; s < span; ++s) {
          dCode_[index] = uint8_t(code);
          dLen_[index] = uint8_t(len);
          ++index;
        }
    }
  }
  uint32_t DecodePosition() {
    uint32_t i = bits_.Bits(8);
    const uint32_t c = uint32_t(dCode_[i]) << 6;
    // A position takes len + 6 bits and 8 are already read, so len - 2 are missing: one for the
    // shortest code, six for the longest. The mask then removes the code bits.
    int j = dLen_[i] - 2;
    while (j-- > 0) i = (i << 1) + bits_.Bits(1);
    return c | (i & 0x3F);
  }

  TBitReader& bits_;
  std::array<uint8_t, kWindow> text_{};
  uint16_t freq_[kTable + 1] = {};
  uint16_t prnt_[kTable + kChars] = {};
  uint16_t son_[kTable] = {};
  uint8_t dCode_[256] = {};
  uint8_t dLen_[256] = {};
};

void Finish(const std::string& path, TFileHandle handle, uint32_t stamp, uint16_t& status, bool checkClose) {
  // The time is set by path before the handle is closed, and on failed members too, though those
  // files are deleted afterwards.
  SetDosFileTime(path, stamp);
  const TDosError closed = platform::CloseFile(handle);
  if (checkClose && status == 0 && closed != platform::deNone) status = closed;
}

void ExtractLh0Lh1Member(const TLzhHeader& h, const std::string& path) {
  uint16_t& status = State().status;
  const char method = h.MethodCharacter();
  TFileHandle handle;
  if (const uint16_t s = CreateLzhOutputFile(path, handle)) {
    status = s;
    return;
  }
  TMemberOutput out(handle);
  // Room for 4096 bytes plus one longest -lh1- match of 60.
  auto buffer = std::make_unique<uint8_t[]>(4156);
  size_t filled = 0;
  const TLzhProgressHook& progress = State().progress;
  // Hands the buffer to the output and empties it, then lets the progress hook stop the member.
  // The stored branch and the -lh1- decoder share it.
  auto flush = [&]() -> uint16_t {
    const uint16_t s = out.Write(buffer.get(), filled);
    filled = 0;
    if (s) return s;
    if (progress && !progress(uint32_t(out.Written()), h.originalSize)) return kLzhStopped;
    return 0;
  };
  if (method == '0') {
    uint64_t at = h.dataPosition;
    uint32_t left = h.originalSize;
    while (left > 0 && status == 0) {
      const size_t want = std::min<uint32_t>(left, 4096);
      if (!ReadExact(at, buffer.get(), want, status)) break;
      at += want;
      left -= uint32_t(want);
      filled = want;
      status = flush();
    }
  } else if (method == '1') {
    auto bits = std::make_unique<TBitReader>(h.dataPosition, h.packedSize - h.extensionBytes);
    auto decoder = std::make_unique<TLh1Decoder>(*bits);
    status = decoder->Run(h.originalSize, buffer.get(), filled, flush);
    if (status == 0 && filled > 0) status = flush();
  } else {
    // The output file already exists at this point; the failure path below deletes it.
    status = kLzhUnknownMethod;
  }
  Finish(path, handle, h.dosTime, status, true);
  if (status != 0) {
    platform::DeleteFile(path);
    return;
  }
  // With a wrong CRC the file stays and the status alone reports it.
  if (out.Crc() != h.crc) status = kLzhCrcLh0Lh1;
}

void ExtractLh5Member(const TLzhHeader& h, const std::string& path) {
  uint16_t& status = State().status;
  // The caller chooses by a single character, so the complete method id is checked here, before a
  // file is created.
  if (h.method != "-lh5-") {
    status = kLzhBadLh5Id;
    return;
  }
  TFileHandle handle;
  if (const uint16_t s = CreateLzhOutputFile(path, handle)) {
    status = s;
    return;
  }
  TMemberOutput out(handle);
  {
    auto bits = std::make_unique<TBitReader>(h.dataPosition, h.packedSize - h.extensionBytes);
    auto decoder = std::make_unique<TLh5Decoder>(*bits, out);
    status = decoder->Run(h.originalSize);
  }
  Finish(path, handle, h.dosTime, status, false);
  if (status != 0) {
    // A member that failed before its check leaves no file that looks whole.
    platform::DeleteFile(path);
    return;
  }
  if (out.Crc() != h.crc) status = kLzhCrcLh5;
  else SetDosFileAttribute(path, h.attribute);
}

}  // namespace

void InitLzhMaskList(TLzhMaskList& list) { list.clear(); }

bool AddLzhMask(std::string_view mask, TLzhMaskList& list) {
  std::string text(mask);
  for (char& c : text) c = Upper(c);
  text = Slashes(text);
  TLzhMask m;
  std::string name, ext;
  SplitName(text, m.folder, name, ext);
  m.name = Pattern(name.substr(0, std::min<size_t>(name.size(), 8)), 8);
  m.extension = Pattern(ext.substr(0, std::min<size_t>(ext.size(), 3)), 3);
  list.push_back(std::move(m));
  return true;
}

void FreeLzhMaskList(TLzhMaskList& list) { list.clear(); }

bool LzhNameSelected(const TLzhMaskList& list, std::string_view memberName) {
  if (list.empty()) return true;
  std::string upper(memberName);
  for (char& c : upper) c = Upper(c);
  std::string folder, name, ext;
  SplitName(Slashes(upper), folder, name, ext);
  // A name that does not fit 8.3 is selected by no mask, not even "*.*"; an empty list does accept
  // it.
  if (name.size() > 8 || ext.size() > 3) return false;
  name.resize(8, ' ');
  ext.resize(3, ' ');
  for (const TLzhMask& m : list) {
    // A mask without a folder applies in all folders; one with a folder needs exactly that folder,
    // not one below it.
    if (!m.folder.empty() && m.folder != folder) continue;
    bool ok = true;
    for (size_t i = 0; i < 8 && ok; ++i) ok = m.name[i] == '?' || m.name[i] == name[i];
    for (size_t i = 0; i < 3 && ok; ++i) ok = m.extension[i] == '?' || m.extension[i] == ext[i];
    if (ok) return true;
  }
  return false;
}

void OpenLzhArchive(std::string_view path) {
  TLzhState& s = State();
  CloseLzhArchive();
  s.archivePath = std::string(path);
  s.status = 0;
  const TDosError err = platform::OpenFile(s.archivePath, true, true, s.archive);
  if (err != platform::deNone) {
    s.archive = platform::InvalidFileHandle;
    s.status = err;
    return;
  }
  uint8_t head[2048];
  size_t count = 0;
  const TDosError readErr = platform::ReadAt(s.archive, 0, head, sizeof head, count);
  if (readErr != platform::deNone) {
    s.status = readErr;
    return;
  }
  // Searches the first 2048 bytes for a method id, which sits 2 bytes into its header, so an id at
  // 2 puts the header at 0.
  for (size_t p = 2; p + 5 < count; ++p)
    if (head[p] == '-' && head[p + 1] == 'l' && head[p + 4] == '-') {
      s.firstHeader = p - 2;
      return;
    }
  s.status = kLzhNoHeader;
}

void CloseLzhArchive() {
  TLzhState& s = State();
  if (s.archive != platform::InvalidFileHandle) platform::CloseFile(s.archive);
  s.archive = platform::InvalidFileHandle;
}

uint16_t LzhStatus() { return State().status; }
void SetLzhStatus(uint16_t status) { State().status = status; }

void SetLzhOption(uint16_t bits) { State().options = uint16_t(State().options | bits); }
void ClearLzhOption(uint16_t bits) { State().options = uint16_t(State().options & ~bits); }
// With several bits given, all of them must be set.
bool LzhOptionSet(uint16_t bits) { return (State().options & bits) == bits; }

void SetLzhOutputFolder(std::string_view folder) {
  std::string f = Slashes(std::string(folder));
  // A bare drive such as "C:" gets no backslash, and an empty folder stays empty.
  if (!f.empty() && f.back() != '\\' && f.back() != ':') f += '\\';
  State().outputFolder = f;
}

std::string LzhOutputFolder() { return State().outputFolder; }

void ExtractLzhMembers(const TLzhMaskList& masks) {
  TLzhState& s = State();
  s.status = 0;
  if (s.archive == platform::InvalidFileHandle) {
    s.status = platform::deInvalidHandle;
    return;
  }
  if (s.scan) {
    const size_t slash = s.archivePath.find_last_of("\\/:");
    s.scan(slash == std::string::npos ? s.archivePath : s.archivePath.substr(slash + 1));
  }
  // All headers are read before the first file is written, so a damaged one stops the run with
  // nothing extracted.
  std::vector<TLzhHeader> members;
  uint64_t pos = s.firstHeader;
  while (s.status == 0) {
    TLzhHeader h;
    uint64_t next = 0;
    const THeaderRead r = ReadLzhHeader(pos, h, next);
    if (r != THeaderRead::kMember) break;
    if (LzhNameSelected(masks, h.name)) members.push_back(std::move(h));
    if (next <= pos) {  // a header that points back would loop for ever
      s.status = kLzhBadHeader;
      break;
    }
    pos = next;
  }
  if (s.status != 0) return;
  if (members.empty()) {
    s.status = kLzhNoMatch;
    return;
  }
  for (const TLzhHeader& h : members) {
    if (s.status != 0) break;
    bool passOver = false;
    const std::string path = OutputPath(h, passOver);
    // Members passed over here or refused by the overwrite hook do not reach the member-end hook.
    if (passOver) continue;
    if (path.empty()) {
      s.status = kLzhCannotCreate;
    } else {
      if (s.overwrite && !s.overwrite(h, path)) continue;
      if (s.memberStart) s.memberStart(h.MethodCharacter(), path);
      if (h.MethodCharacter() == '5') ExtractLh5Member(h, path);
      else ExtractLh0Lh1Member(h, path);
    }
    if (s.memberEnd) {
      // Returning true clears a failure and goes on with the next member; returning false ends the
      // run even after a success. Without the hook, the first failure stops the loop at its top.
      if (s.memberEnd(h, path, s.status)) s.status = 0;
      else break;
    }
  }
}

void ResetLzhHooks() {
  TLzhState& s = State();
  s.overwrite = nullptr;
  s.scan = nullptr;
  s.memberStart = nullptr;
  s.memberEnd = nullptr;
  s.progress = nullptr;
}

void SetLzhOverwriteHook(TLzhOverwriteHook hook) { State().overwrite = std::move(hook); }
void SetLzhScanHook(TLzhScanHook hook) { State().scan = std::move(hook); }
void SetLzhMemberStartHook(TLzhMemberStartHook hook) { State().memberStart = std::move(hook); }
void SetLzhMemberEndHook(TLzhMemberEndHook hook) { State().memberEnd = std::move(hook); }
void SetLzhProgressHook(TLzhProgressHook hook) { State().progress = std::move(hook); }

void ShowLzhScanStart(const std::string& archiveName) {
  std::printf("Searching %s\n", archiveName.c_str());
  std::fflush(stdout);
}

void ShowLzhMemberStart(char method, const std::string& path) {
  const char* verb = method == '0' ? "Extracting" : (method == '1' || method == '5') ? "   Melting" : nullptr;
  if (!verb) return;
  const size_t slash = path.find_last_of("\\/:");
  // The line is left open so that the dots of ShowLzhProgress follow on it; the flush makes it
  // visible without a line end.
  std::printf("%s: %s  ", verb, (slash == std::string::npos ? path : path.substr(slash + 1)).c_str());
  std::fflush(stdout);
}

bool ShowLzhProgress(uint32_t, uint32_t) {
  std::fputc('.', stdout);
  std::fflush(stdout);
  // True lets the extraction continue; false would end the member with kLzhStopped.
  return true;
}

}  // namespace orb::exchange
