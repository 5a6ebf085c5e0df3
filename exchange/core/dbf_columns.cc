#include "exchange/core/dbf_columns.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
// The stored text: its length byte and characters.
std::string StoredText(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
void StoreText(uint8_t* p, size_t width, std::string_view text) {
  const size_t n = std::min(width, text.size());
  p[0] = uint8_t(n);
  if (n > 0) std::memcpy(p + 1, text.data(), n);
  if (n < width) std::memset(p + 1 + n, 0, width - n);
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
  }
};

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
  const size_t buffer = dbf.RecordBuffer().size();
  auto* memory = table.state && table.state->reader == &TColumnMemory::kReader
                     ? static_cast<TColumnMemory*>(table.state.get())
                     : nullptr;
  if (memory == nullptr || !memory->Fits(columns, datePicture, buffer)) {
    auto fresh = std::make_unique<TColumnMemory>();
    fresh->Plan(table, columns, datePicture, buffer);
    memory = fresh.get();
    table.state = std::move(fresh);
  }
  const uint8_t* const bytes = dbf.RecordBuffer().data();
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

}  // namespace orb::exchange
