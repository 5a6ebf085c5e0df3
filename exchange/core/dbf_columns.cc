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
  const std::string_view t = common::TrimmedView(text);
  value = 0;
  if (t.empty()) return true;
  // Plain digits (what a number field holds) read directly: up to 18 of
  // them cannot overflow, and strtol would give the same value.
  if (t.size() <= 18 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    for (char c : t) value = value * 10 + (c - '0');
    return true;
  }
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
  char b[32];
  std::snprintf(b, sizeof b, "%*ld", width, v);
  return b;
}
// The stored text: its length byte and characters.
std::string StoredText(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
void StoreText(uint8_t* p, size_t width, std::string_view text) {
  const size_t n = std::min(width, text.size());
  p[0] = uint8_t(n);
  std::memset(p + 1, 0, width);
  if (n > 0) std::memcpy(p + 1, text.data(), n);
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

void StoreRecordColumn(const TRecordColumn& c, uint8_t* record, std::string_view text, std::string_view datePicture) {
  uint8_t* p = record + c.offset;
  long whole = 0;
  switch (c.kind) {
    case TRecordColumnKind::Text: StoreText(p, c.width, text.substr(0, std::min<size_t>(text.size(), c.width))); break;
    case TRecordColumnKind::TrimmedText: StoreText(p, c.width, common::TrimmedView(text)); break;
    case TRecordColumnKind::Byte:
      ParseWholeText(text, whole);
      *p = uint8_t(std::clamp(whole, 0L, 255L));
      break;
    case TRecordColumnKind::Word:
      ParseWholeText(text, whole);
      p[0] = uint8_t(whole), p[1] = uint8_t(whole >> 8);
      break;
    case TRecordColumnKind::Long:
      ParseWholeText(text, whole);
      SetLong(p, int32_t(whole));
      break;
    case TRecordColumnKind::Real: {
      const TReal48 v(common::DecimalTextToReal(common::TrimmedView(text)));
      std::memcpy(p, v.b.data(), 6);
      break;
    }
    case TRecordColumnKind::Date: SetLong(p, DbfDateValue(text, datePicture)); break;
    case TRecordColumnKind::Bool: *p = common::TrimmedView(text) == "T" ? 1 : 0; break;
    case TRecordColumnKind::Own: break;
  }
}

void WriteRecordColumns(TDbfFile& dbf, std::span<const TRecordColumn> columns, const uint8_t* record,
                        std::string_view datePicture) {
  for (const TRecordColumn& c : columns)
    if (c.kind != TRecordColumnKind::Own) dbf.DbfSetFieldText(c.name, RecordColumnText(c, record, datePicture));
}

void ReadRecordColumns(const TDbfFile& dbf, std::span<const TRecordColumn> columns, uint8_t* record,
                       std::string_view datePicture, std::span<const std::string_view> names) {
  const std::vector<const TDbfField*>* found = names.size() == columns.size() ? &dbf.DbfColumns(names) : nullptr;
  std::string scratch;
  for (size_t i = 0; i < columns.size(); ++i) {
    const TRecordColumn& c = columns[i];
    if (c.kind == TRecordColumnKind::Own) continue;
    const TDbfField* field = found ? (*found)[i] : dbf.FindField(c.name);
    // Digits, dates and flags are read where they stand; texts through
    // their code page, copied only where it changes them.
    StoreRecordColumn(c, record, dbf.DbfFieldView(field, scratch), datePicture);
  }
}

}  // namespace orb::exchange
