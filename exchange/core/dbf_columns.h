#pragma once
// Column tables of the DBF exchanges: the columns a DBF is created with and,
// for tables laid over a packed record, where each column's value sits in the
// record and how it is stored there. One set of routines serves every module
// that exchanges its records through DBF, so that a date, an amount or a text
// travels the same way whichever file it belongs to.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "exchange/core/dbf_file.h"

namespace orb::exchange {

// A column as the DBF is created with it.
struct TDbfColumnSpec {
  const char* name;
  char type;
  uint8_t width, decimals;
};

void DefineDbfColumns(TDbfFile& dbf, std::span<const TDbfColumnSpec> columns);

// The date picture of the DBF date columns: year, month, day.
inline constexpr std::string_view kDbfDatePicture = "rrrrmmdd";

// A column's text, without the spaces around it when `trim`.
std::string DbfColumnText(const TDbfFile& dbf, std::string_view name, bool trim);

// A day as a DBF date column holds it: blank for day 0.
std::string DbfDateText(int32_t day, std::string_view picture = kDbfDatePicture);
// A DBF date column's day: 0 for a blank or invalid date.
int32_t DbfDateValue(std::string_view text, std::string_view picture = kDbfDatePicture);
// A numeric column's value, 0 when it is blank or no number.
double DbfNumber(const TDbfFile& dbf, std::string_view name);

// A text column into a stored text, cut to its width; `trim` drops the
// spaces around it first.
template <size_t N>
void TakeDbfText(TStr<N>& field, const TDbfFile& dbf, std::string_view name, bool trim) {
  const std::string text = DbfColumnText(dbf, name, trim);
  field.Assign(std::string_view(text).substr(0, std::min(text.size(), N)));
}

// How a column's value sits in a packed record.
enum class TRecordColumnKind : uint8_t {
  Text,         // length byte and characters; read as the column holds it, cut to the width
  TrimmedText,  // the same, read without the spaces around it
  Byte,         // one byte, read clamped to 0..255
  Word,         // two bytes, low first
  Long,         // four bytes, low first
  Real,         // a six-byte real
  Date,         // a day number in four bytes, blank for 0
  Bool,         // one byte, "T" or "F"
  Own,          // the module fills and reads this column itself
};

struct TRecordColumn {
  const char* name;
  char type;
  uint8_t width, decimals;
  size_t offset;
  TRecordColumnKind kind;
};

// How a column's text read, for a check of the file that follows its
// reading: whether it is well formed for its column's kind (a whole number;
// a number, blank being 0; a blank or valid date; texts and flags always
// are), and the number it gave before it was fitted into the record.
// For a text, also whether it is digits between blanks (an account or a
// number kept as text), so that a check of it needs not read it again.
struct TColumnReading {
  bool wellFormed = true;
  bool digits = true;  // Text, TrimmedText: the column's text is digits between blanks
  long whole = 0;      // Byte, Word, Long: as read, before clamping or cutting
  double real = 0;     // Real: as read, before the 6-byte rounding
};

void DefineRecordColumns(TDbfFile& dbf, std::span<const TRecordColumn> columns);
// The column's text for the value in the record (empty for an Own column).
std::string RecordColumnText(const TRecordColumn& column, const uint8_t* record, std::string_view datePicture);
// The value of a column's text into the record (nothing for an Own column).
// With a reading, also how the text read.
void StoreRecordColumn(const TRecordColumn& column, uint8_t* record, std::string_view text,
                       std::string_view datePicture, TColumnReading* reading = nullptr);
void WriteRecordColumns(TDbfFile& dbf, std::span<const TRecordColumn> columns, const uint8_t* record,
                        std::string_view datePicture);
// Reads the current DBF record's columns into the record. With the column
// names in table order (RecordColumnNames) the columns are looked up once
// per file, not once per record, and a column whose bytes are those it had
// in the record read before takes that record's value and reading again.
// With readings (one per column), also how each column's text read.
void ReadRecordColumns(const TDbfFile& dbf, std::span<const TRecordColumn> columns, uint8_t* record,
                       std::string_view datePicture, std::span<const std::string_view> names = {},
                       TColumnReading* readings = nullptr);

template <size_t N>
std::array<std::string_view, N> RecordColumnNames(const TRecordColumn (&columns)[N]) {
  std::array<std::string_view, N> names;
  for (size_t i = 0; i < N; ++i) names[i] = columns[i].name;
  return names;
}

// The first byte from `from` on where the runs a and b of n bytes differ, n
// where none does (from at most n). FirstChangedByte compares sixteen bytes
// at a time where the machine has the instructions for it; the plain one,
// which gives the same on any machine, eight.
size_t FirstChangedByte(const uint8_t* a, const uint8_t* b, size_t from, size_t n);
size_t FirstChangedBytePlain(const uint8_t* a, const uint8_t* b, size_t from, size_t n);

// The whole number of a trimmed text: false when it is none (value holds
// what strtol read up to the first fault; a blank text is 0 and true).
bool ParseWholeText(std::string_view text, long& value);

}  // namespace orb::exchange
