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
  bool wellFormed = true;
  double real = 0;
  switch (c.kind) {
    case TRecordColumnKind::Text: StoreText(p, c.width, text.substr(0, std::min<size_t>(text.size(), c.width))); break;
    case TRecordColumnKind::TrimmedText: StoreText(p, c.width, common::TrimmedView(text)); break;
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
  if (reading) *reading = TColumnReading{wellFormed, whole, real};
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

void ReadRecordColumns(const TDbfFile& dbf, std::span<const TRecordColumn> columns, uint8_t* record,
                       std::string_view datePicture, std::span<const std::string_view> names,
                       TColumnReading* readings) {
  const std::vector<const TDbfField*>* found = names.size() == columns.size() ? &dbf.DbfColumns(names) : nullptr;
  std::string scratch;
  for (size_t i = 0; i < columns.size(); ++i) {
    const TRecordColumn& c = columns[i];
    if (c.kind == TRecordColumnKind::Own) {
      if (readings) readings[i] = TColumnReading{};
      continue;
    }
    const TDbfField* field = found ? (*found)[i] : dbf.FindField(c.name);
    // Digits, dates and flags are read where they stand; texts through
    // their code page, copied only where it changes them.
    StoreColumn(c, record, dbf.DbfFieldView(field, scratch), datePicture, readings ? &readings[i] : nullptr);
  }
}

}  // namespace orb::exchange
