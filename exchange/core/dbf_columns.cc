#include "exchange/core/dbf_columns.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/real48.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"

namespace orb::exchange {

void DefineDbfColumns(TDbfFile& dbf, std::span<const TDbfColumnSpec> columns) {
  for (const TDbfColumnSpec& c : columns) dbf.DbfAddField(c.name, c.type, c.width, c.decimals);
}

std::string DbfDateText(int32_t day, std::string_view picture) {
  return day == 0 ? std::string(8, ' ') : common::DateToText(picture, day);
}

int32_t DbfDateValue(std::string_view text, std::string_view picture) {
  return common::TrimmedView(text).empty() ? 0 : int32_t(common::TextToDate(picture, text));
}

std::string DbfColumnText(const TDbfFile& dbf, std::string_view name, bool trim) {
  return trim ? common::TrimText(dbf.DbfGetFieldText(name)) : dbf.DbfGetFieldText(name);
}

double DbfNumber(const TDbfFile& dbf, std::string_view name) {
  return common::DecimalTextToReal(common::TrimText(dbf.DbfGetFieldText(name)));
}

bool ParseWholeText(std::string_view text, long& value) {
  value = 0;
  // Plain digits between blanks (what a number field holds) read in one
  // pass: up to 18 of them cannot overflow, and strtol would give the same
  // value.
  size_t a = 0, b = text.size();
  while (a < b && uint8_t(text[a]) <= 32) ++a;
  if (a == b) return true;
  uint64_t digits = 0;  // meaningful up to 18 digits, used only then
  size_t p = a;
  for (; p < b; ++p) {
    const unsigned digit = unsigned(uint8_t(text[p])) - '0';
    if (digit > 9) break;
    digits = digits * 10 + digit;
  }
  size_t rest = p;
  while (rest < b && uint8_t(text[rest]) <= 32) ++rest;
  if (rest == b && p - a <= 18) {
    value = long(digits);
    return true;
  }
  const std::string_view t = common::TrimmedView(text);
  // Anything else as strtol reads it; it wants a terminated text, and a
  // field's digits fit on the stack.
  char small[64];
  std::string large;
  const char* start = small;
  if (t.size() < sizeof small) {
    std::memcpy(small, t.data(), t.size());
    small[t.size()] = 0;
  } else {
    large.assign(t);
    start = large.c_str();
  }
  char* end = nullptr;
  value = std::strtol(start, &end, 10);
  return end != nullptr && *end == 0;
}

namespace {

int32_t Long(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
void SetLong(uint8_t* p, int32_t value) {
  const uint32_t v = uint32_t(value);
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
std::string Whole(long v, int width) {
  char b[256];  // the widest column, 255 characters, and the end
  std::snprintf(b, sizeof b, "%*ld", width, v);
  return b;
}
// Short byte runs compared and copied with a few loads that may overlap,
// not byte by byte nor through a call: a field or a value is mostly a few
// to a few dozen bytes.
template <class T>
[[gnu::always_inline]] inline T Load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
[[gnu::always_inline]] inline void Put(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

[[gnu::always_inline]] inline bool SameBytes(const uint8_t* a, const uint8_t* b, size_t n) {
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8)
      if (Load<uint64_t>(a + i) != Load<uint64_t>(b + i)) return false;
    return Load<uint64_t>(a + n - 8) == Load<uint64_t>(b + n - 8);
  }
  if (n >= 4) return Load<uint32_t>(a) == Load<uint32_t>(b) && Load<uint32_t>(a + n - 4) == Load<uint32_t>(b + n - 4);
  if (n >= 2) return Load<uint16_t>(a) == Load<uint16_t>(b) && Load<uint16_t>(a + n - 2) == Load<uint16_t>(b + n - 2);
  return n == 0 || *a == *b;
}

[[gnu::always_inline]] inline void CopyBytes(uint8_t* to, const uint8_t* from, size_t n) {
  if (n >= 8) {
    if (n > 32) return void(std::memcpy(to, from, n));
    const uint64_t last = Load<uint64_t>(from + n - 8);
    for (size_t i = 0; i + 8 < n; i += 8) Put(to + i, Load<uint64_t>(from + i));
    return Put(to + n - 8, last);
  }
  if (n >= 4) {
    const uint32_t first = Load<uint32_t>(from), last = Load<uint32_t>(from + n - 4);
    Put(to, first);
    return Put(to + n - 4, last);
  }
  if (n >= 2) {
    const uint16_t first = Load<uint16_t>(from), last = Load<uint16_t>(from + n - 2);
    Put(to, first);
    return Put(to + n - 2, last);
  }
  if (n == 1) *to = *from;
}

// The stored text: its length byte and characters.
std::string StoredText(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
// A text into its stored form, its characters cut to the width and the room
// after them zero.
[[gnu::always_inline]] inline void StoreText(uint8_t* p, size_t width, std::string_view text) {
  const size_t n = std::min(width, text.size());
  p[0] = uint8_t(n);
  if (n < width) std::memset(p + 1 + n, 0, width - n);
  CopyBytes(p + 1, reinterpret_cast<const uint8_t*>(text.data()), n);
}

}  // namespace

void DefineRecordColumns(TDbfFile& dbf, std::span<const TRecordColumn> columns) {
  for (const TRecordColumn& c : columns) dbf.DbfAddField(c.name, c.type, c.width, c.decimals);
}

std::string RecordColumnText(const TRecordColumn& c, const uint8_t* record, std::string_view datePicture) {
  const uint8_t* p = record + c.offset;
  switch (c.kind) {
    case TRecordColumnKind::Text:
    case TRecordColumnKind::TrimmedText: return StoredText(p);
    case TRecordColumnKind::Byte: return Whole(*p, c.width);
    case TRecordColumnKind::Word: return Whole(long(p[0]) | long(p[1]) << 8, c.width);
    case TRecordColumnKind::Long: return Whole(Long(p), c.width);
    case TRecordColumnKind::Real: {
      TReal48 v;
      std::memcpy(v.b.data(), p, 6);
      return common::RealToDecimalText(double(v), c.width, c.decimals);
    }
    case TRecordColumnKind::Date: return DbfDateText(Long(p), datePicture);
    case TRecordColumnKind::Bool: return *p ? "T" : "F";
    case TRecordColumnKind::Own: break;
  }
  return {};
}

namespace {

// The one store of a column's text, inlined into the loop over a record's
// columns, where it runs for every column of every record read.
[[gnu::always_inline]] inline void StoreColumn(const TRecordColumn& c, uint8_t* record, std::string_view text,
                                               std::string_view datePicture, TColumnReading* reading) {
  uint8_t* p = record + c.offset;
  long whole = 0;
  bool wellFormed = true, digits = true;
  double real = 0;
  switch (c.kind) {
    case TRecordColumnKind::Text:
      StoreText(p, c.width, text.substr(0, std::min<size_t>(text.size(), c.width)));
      if (reading) digits = common::IsDigitsBetweenBlanks(text);
      break;
    case TRecordColumnKind::TrimmedText:
      StoreText(p, c.width, common::TrimmedView(text));
      if (reading) digits = common::IsDigitsBetweenBlanks(text);
      break;
    case TRecordColumnKind::Byte:
      wellFormed = ParseWholeText(text, whole);
      *p = uint8_t(std::clamp(whole, 0L, 255L));
      break;
    case TRecordColumnKind::Word:
      wellFormed = ParseWholeText(text, whole);
      p[0] = uint8_t(whole), p[1] = uint8_t(whole >> 8);
      break;
    case TRecordColumnKind::Long:
      wellFormed = ParseWholeText(text, whole);
      SetLong(p, int32_t(whole));
      break;
    case TRecordColumnKind::Real: {
      // A blank text is 0 and well formed; anything else must be a number.
      wellFormed = common::ReadDecimalField(text, real);
      // Zero (most amounts of a record) is six zero bytes.
      const TReal48 v = real == 0 ? TReal48() : TReal48(real);
      std::memcpy(p, v.b.data(), 6);
      break;
    }
    case TRecordColumnKind::Date: {
      // DbfDateValue in one reading: blank is day 0, an invalid date too.
      int32_t day = 0;
      if (!common::TrimmedView(text).empty()) {
        int16_t d = 0, m = 0, y = 0;
        wellFormed = common::ParseDateText(datePicture, text, d, m, y);
        if (wellFormed) day = int32_t(common::DMYToDate(d, m, y));
      }
      SetLong(p, day);
      break;
    }
    case TRecordColumnKind::Bool: *p = common::TrimmedView(text) == "T" ? 1 : 0; break;
    case TRecordColumnKind::Own: break;
  }
  if (reading) *reading = TColumnReading{wellFormed, digits, whole, real};
}

}  // namespace

void StoreRecordColumn(const TRecordColumn& c, uint8_t* record, std::string_view text, std::string_view datePicture,
                       TColumnReading* reading) {
  StoreColumn(c, record, text, datePicture, reading);
}

void WriteRecordColumns(TDbfFile& dbf, std::span<const TRecordColumn> columns, const uint8_t* record,
                        std::string_view datePicture) {
  for (const TRecordColumn& c : columns)
    if (c.kind != TRecordColumnKind::Own) dbf.DbfSetFieldText(c.name, RecordColumnText(c, record, datePicture));
}

namespace {

// The bytes a column's value takes in the record.
size_t StoredSize(const TRecordColumn& c) {
  switch (c.kind) {
    case TRecordColumnKind::Text:
    case TRecordColumnKind::TrimmedText: return size_t(c.width) + 1;
    case TRecordColumnKind::Byte:
    case TRecordColumnKind::Bool: return 1;
    case TRecordColumnKind::Word: return 2;
    case TRecordColumnKind::Long:
    case TRecordColumnKind::Date: return 4;
    case TRecordColumnKind::Real: return 6;
    case TRecordColumnKind::Own: break;
  }
  return 0;
}

// The first byte from `from` on where a and b differ, n where none does:
// eight bytes at a time, the lowest changed byte of a word told by its
// lowest set bit (little-endian loads) or highest (big-endian).
[[gnu::always_inline]] inline size_t FirstChangedPlain(const uint8_t* a, const uint8_t* b, size_t from, size_t n) {
  for (; from + 8 <= n; from += 8) {
    const uint64_t x = Load<uint64_t>(a + from) ^ Load<uint64_t>(b + from);
    if (x != 0)
      return from + size_t(std::endian::native == std::endian::little ? std::countr_zero(x) : std::countl_zero(x)) / 8;
  }
  for (; from < n; ++from)
    if (a[from] != b[from]) return from;
  return n;
}

#if defined(__SSE2__)
// The same sixteen bytes at a time, 32 a step over the runs that did not
// change (most of a record).
[[gnu::always_inline]] inline unsigned ChangedOf16(const uint8_t* a, const uint8_t* b) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) ^ 0xFFFFu;  // a bit per byte that differs
}
[[gnu::always_inline]] inline size_t FirstChanged(const uint8_t* a, const uint8_t* b, size_t from, size_t n) {
  for (; from + 32 <= n; from += 32) {
    const __m128i same0 = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + from)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + from)));
    const __m128i same1 = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + from + 16)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + from + 16)));
    if (_mm_movemask_epi8(_mm_and_si128(same0, same1)) != 0xFFFF) {
      const unsigned first = unsigned(_mm_movemask_epi8(same0)) ^ 0xFFFFu;
      if (first != 0) return from + size_t(std::countr_zero(first));
      return from + 16 + size_t(std::countr_zero(unsigned(_mm_movemask_epi8(same1)) ^ 0xFFFFu));
    }
  }
  if (from + 16 <= n) {
    if (const unsigned changed = ChangedOf16(a + from, b + from); changed != 0)
      return from + size_t(std::countr_zero(changed));
    from += 16;
  }
  if (from >= n) return n;
  if (n < 16) return FirstChangedPlain(a, b, from, n);
  // The last sixteen bytes, without those before from.
  const unsigned changed = ChangedOf16(a + n - 16, b + n - 16) >> (from - (n - 16));
  return changed != 0 ? from + size_t(std::countr_zero(changed)) : n;
}
#else
[[gnu::always_inline]] inline size_t FirstChanged(const uint8_t* a, const uint8_t* b, size_t from, size_t n) {
  return FirstChangedPlain(a, b, from, n);
}
#endif

// A reader's memory of the values it last read, column by column: the
// field's bytes as the DBF held them, and the value and reading they gave.
// A column whose bytes are those of the last reading takes its value again
// without reading its text: amounts of 0, blank texts, the same currency
// or account in record after record. Every kind reads its text by itself
// and the code page, but for a partial date, which takes the working month
// and year and is read anew each time; the memory holds for one column
// table, date picture and code page and is dropped when either changes.
struct TColumnMemory final : TDbfReaderState {
  static constexpr char kReader = 0;
  TColumnMemory() : TDbfReaderState(&kReader) {}
  struct TColumn {
    uint32_t at = 0, length = 0;  // the field's bytes in the record buffer
    uint32_t kept = 0;            // where bytes keeps them (each column its own, fields may repeat)
    uint32_t slot = 0, size = 0;  // the stored value's bytes in values
    bool remembered = false;      // the kind's value depends on the text alone
    bool date = false;            // a date: remembered only for a blank or a whole date
    bool known = false;           // bytes and values hold a reading
    bool converted = false;       // a "C" field: its text goes through the code page
  };
  const TRecordColumn* columns = nullptr;
  size_t count = 0;
  std::string datePicture;
  bool wholeDates = false;  // the picture reads eight digits as year, month and day
  common::TCodePage codePage{};
  size_t bufferSize = 0;
  std::vector<TColumn> plan;
  std::vector<uint8_t> bytes, values;
  std::vector<TColumnReading> readings;

  // A date's reading of a blank text, and of eight digits under a year,
  // month and day picture, takes nothing but the text.
  bool DateByItself(std::string_view text) const {
    if (common::TrimmedView(text).empty()) return true;
    return wholeDates && text.size() == 8 &&
           std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  }
  bool Fits(std::span<const TRecordColumn> c, std::string_view picture, size_t buffer) const {
    return columns == c.data() && count == c.size() && datePicture == picture && codePage == DbfCodePage() &&
           bufferSize == buffer;
  }
  void Plan(const TDbfColumnTable& table, std::span<const TRecordColumn> c, std::string_view picture, size_t buffer) {
    columns = c.data();
    count = c.size();
    datePicture.assign(picture);
    wholeDates = picture.size() == 8;
    for (size_t i = 0; i < picture.size() && wholeDates; ++i) wholeDates = (picture[i] | 0x20) == "rrrrmmdd"[i];
    codePage = DbfCodePage();
    bufferSize = buffer;
    plan.assign(count, TColumn{});
    uint32_t slots = 0, kept = 0;
    for (size_t i = 0; i < count; ++i) {
      TColumn& p = plan[i];
      const TDbfField* field = table.fields[i];
      if (field != nullptr && field->Position() < buffer) {
        p.at = field->Position();
        p.length = uint32_t(std::min<size_t>(field->Length(), buffer - p.at));
        p.converted = field->Type() == 'C';
      }
      p.kept = kept;
      kept += p.length;
      p.size = uint32_t(StoredSize(c[i]));
      p.slot = slots;
      slots += p.size;
      p.date = c[i].kind == TRecordColumnKind::Date;
      p.remembered = c[i].kind != TRecordColumnKind::Own && !p.date;
    }
    bytes.assign(kept, 0);
    values.assign(slots, 0);
    readings.assign(count, TColumnReading{});
    PlanByBytes(c, buffer);
  }

  // The reading by changed bytes: where every column has bytes of the
  // record buffer and of the record that no other column has, a record is
  // read by comparing its buffer with the one read before word by word;
  // only the columns whose bytes changed, and those whose reading is not
  // kept (a partial date, the first record), are read, the rest take the
  // values kept in the image of the record.
  bool byBytes = false;
  std::vector<uint16_t> owner;                        // byte of the buffer: column + 1, 0 for none
  std::vector<uint8_t> last;                          // the buffer as last read, where it is no block's
  const uint8_t* lastInBlock = nullptr;               // or where it stands in the file's read-ahead block,
  uint64_t lastBlock = 0;                             // while the block is this one
  std::vector<uint8_t> image;                         // the record's column bytes as last read
  std::vector<std::pair<uint32_t, uint32_t>> ranges;  // the record's column bytes, merged
  std::vector<uint32_t> unknown, nextUnknown, seen;   // columns to read each time; when read
  uint32_t serial = 0;

  void PlanByBytes(std::span<const TRecordColumn> c, size_t buffer) {
    byBytes = false;
    if (count >= 0xFFFF) return;
    owner.assign(buffer, 0);
    std::vector<std::pair<uint32_t, uint32_t>> slots;
    size_t extent = 0;
    unknown.clear();
    for (size_t i = 0; i < count; ++i) {
      if (c[i].kind == TRecordColumnKind::Own) continue;
      unknown.push_back(uint32_t(i));
      for (uint32_t b = plan[i].at; b < plan[i].at + plan[i].length; ++b) {
        if (owner[b] != 0) return;  // two columns over one field
        owner[b] = uint16_t(i + 1);
      }
      slots.emplace_back(uint32_t(c[i].offset), uint32_t(c[i].offset + plan[i].size));
      extent = std::max<size_t>(extent, c[i].offset + plan[i].size);
    }
    std::sort(slots.begin(), slots.end());
    ranges.clear();
    for (const auto& s : slots) {
      if (!ranges.empty() && s.first < ranges.back().second) return;  // values that overlap
      if (!ranges.empty() && s.first == ranges.back().second) ranges.back().second = s.second;
      else ranges.push_back(s);
    }
    last.assign(buffer, 0);
    lastInBlock = nullptr;
    lastBlock = 0;
    image.assign(extent, 0);
    seen.assign(count, 0);
    serial = 0;
    byBytes = true;
  }
};

// A record read by its changed bytes (TColumnMemory::byBytes): the columns
// that are read each time and those whose bytes changed are read into the
// image, and the image's values go into the record.
void ReadChangedColumns(TColumnMemory& m, const TDbfFile& dbf, const TDbfColumnTable& table,
                        std::span<const TRecordColumn> columns, uint8_t* record, std::string_view datePicture) {
  if (++m.serial == 0) {
    std::fill(m.seen.begin(), m.seen.end(), 0);
    m.serial = 1;
  }
  const uint32_t serial = m.serial;
  const uint8_t* const now = dbf.RecordBytes();
  const size_t n = m.last.size();
  // The bytes last read: kept here, or where they stand in the file's
  // read-ahead while it holds them. Where it no longer does, every column
  // is read.
  const uint8_t* before = m.last.data();
  bool everyColumn = false;
  if (m.lastBlock != 0) {
    if (dbf.ReadAheadHolds(m.lastBlock)) before = m.lastInBlock;
    else everyColumn = true;
  }
  uint8_t* const image = m.image.data();
  std::string scratch;
  m.nextUnknown.clear();
  auto read = [&](uint32_t i) __attribute__((always_inline)) {
    m.seen[i] = serial;
    const TColumnMemory::TColumn& p = m.plan[i];
    // The field's bytes where they stand; a text through its code page
    // where that changes it.
    std::string_view text(reinterpret_cast<const char*>(now + p.at), p.length);
    if (p.converted && !IsPlainDbfText(text)) text = dbf.DbfFieldView(table.fields[i], scratch);
    StoreColumn(columns[i], image, text, datePicture, &m.readings[i]);
    if (!p.remembered && !(p.date && m.DateByItself(text))) m.nextUnknown.push_back(i);
  };
  for (const uint32_t i : m.unknown) read(i);
  if (everyColumn) {
    for (uint32_t i = 0; i < m.count; ++i)
      if (columns[i].kind != TRecordColumnKind::Own && m.seen[i] != serial) read(i);
  }
  // From each changed byte to the end of its column's field.
  for (size_t at = everyColumn ? n : FirstChanged(now, before, 0, n); at < n;) {
    size_t next = at + 1;
    if (const uint16_t o = m.owner[at]; o != 0) {
      const uint32_t i = o - 1u;
      if (m.seen[i] != serial) read(i);
      next = size_t(m.plan[i].at) + m.plan[i].length;
    }
    at = FirstChanged(now, before, next, n);
  }
  for (const auto& [from, to] : m.ranges) std::memcpy(record + from, image + from, to - from);
  // The record's bytes for the next comparison: where they stand, while
  // the block they stand in stays; a copy otherwise.
  m.lastBlock = dbf.RecordBytesBlock();
  m.lastInBlock = now;
  if (m.lastBlock == 0) std::memcpy(m.last.data(), now, n);
  std::swap(m.unknown, m.nextUnknown);
}

}  // namespace

void ReadRecordColumns(const TDbfFile& dbf, std::span<const TRecordColumn> columns, uint8_t* record,
                       std::string_view datePicture, std::span<const std::string_view> names,
                       TColumnReading* readings) {
  std::string scratch;
  if (names.size() != columns.size()) {
    for (size_t i = 0; i < columns.size(); ++i) {
      const TRecordColumn& c = columns[i];
      if (c.kind == TRecordColumnKind::Own) {
        if (readings) readings[i] = TColumnReading{};
        continue;
      }
      // Digits, dates and flags are read where they stand; texts through
      // their code page, copied only where it changes them.
      StoreColumn(c, record, dbf.DbfFieldView(dbf.FindField(c.name), scratch), datePicture,
                  readings ? &readings[i] : nullptr);
    }
    return;
  }
  TDbfColumnTable& table = dbf.DbfColumnTable(names);
  const size_t buffer = dbf.RecordBufferSize();
  auto* memory = table.state && table.state->reader == &TColumnMemory::kReader
                     ? static_cast<TColumnMemory*>(table.state.get())
                     : nullptr;
  if (memory == nullptr || !memory->Fits(columns, datePicture, buffer)) {
    auto fresh = std::make_unique<TColumnMemory>();
    fresh->Plan(table, columns, datePicture, buffer);
    memory = fresh.get();
    table.state = std::move(fresh);
  }
  if (memory->byBytes) {
    ReadChangedColumns(*memory, dbf, table, columns, record, datePicture);
    if (readings) std::copy(memory->readings.begin(), memory->readings.end(), readings);
    return;
  }
  const uint8_t* const bytes = dbf.RecordBytes();
  TColumnMemory::TColumn* const plan = memory->plan.data();
  uint8_t* const kept = memory->bytes.data();
  uint8_t* const values = memory->values.data();
  TColumnReading* const last = memory->readings.data();
  for (size_t i = 0; i < columns.size(); ++i) {
    const TRecordColumn& c = columns[i];
    TColumnMemory::TColumn& p = plan[i];
    if (c.kind == TRecordColumnKind::Own) continue;  // its reading stays the empty one
    if (p.known && SameBytes(bytes + p.at, kept + p.kept, p.length)) {
      CopyBytes(record + c.offset, values + p.slot, p.size);
    } else {
      const std::string_view text = dbf.DbfFieldView(table.fields[i], scratch);
      StoreColumn(c, record, text, datePicture, &last[i]);
      if (p.remembered || (p.date && memory->DateByItself(text))) {
        if (p.length > 0) std::memcpy(kept + p.kept, bytes + p.at, p.length);
        std::memcpy(values + p.slot, record + c.offset, p.size);
        p.known = true;
      } else {
        p.known = false;  // the reading kept is no longer that of the bytes kept
      }
    }
  }
  if (readings) std::copy(last, last + columns.size(), readings);
}

size_t FirstChangedByte(const uint8_t* a, const uint8_t* b, size_t from, size_t n) {
  return FirstChanged(a, b, from, n);
}
size_t FirstChangedBytePlain(const uint8_t* a, const uint8_t* b, size_t from, size_t n) {
  return FirstChangedPlain(a, b, from, n);
}

}  // namespace orb::exchange
