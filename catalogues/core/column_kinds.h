// The pieces every column catalogue of the report generator is built from:
// the kinds of column (text, digit text, period, date, amount, average,
// byte, choice, count, a computed text, word, long, time, letter and stock
// item), the catalogue's work area with
// the condition bounds of each column, the reset and normalise procedures,
// the group accumulator over the catalogue's sums and the registration of
// columns into the generator's slots.
//
// A catalogue describes each of its columns once (TColumnSpec) by its field
// number; a registration puts the columns of one report kind into slots 1..N
// in a fixed order, which stored report definitions refer to. A column reads
// the current record from the catalogue's record buffers (header and line)
// and its bounds from the work area; it keeps no state of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::catalogues {

enum TColumnKind : uint8_t {
  kcText,       // a free text field, compared as stored (padded with blanks)
  kcDigits,     // a text field holding digits, compared right-aligned
  kcPeriod,     // a period "MM-RR", compared in time order
  kcDate,       // a day number (signed 32-bit)
  kcAmount,     // a 6-byte real (or a computed value) with its sum
  kcAverage,    // as an amount; its sum lines show the mean
  kcByte,       // a byte shown as a number, from..to condition
  kcChoice,     // a flag shown as "A"/"N", one-field condition
  kcCount,      // the item counter of the current group
  kcName,       // a computed text without condition (a kind name)
  kcWord,       // an unsigned 16-bit number right-aligned in its width
  kcLong,       // a signed 32-bit number right-aligned in its width
  kcTime,       // seconds since midnight through the time picture
  kcLetter,     // one character, from..to condition over characters
  kcStockItem,  // a stock item number, stored normalised, shown by the mask
};

// The two record kinds of a source: its header and, for line reports, its
// line seen with the header.
enum TRecordKind : uint8_t { rkHeader = 0, rkLine = 1 };

// A stored field of a record: a text (a length byte and width characters),
// a day number, a real or a byte at offset.
struct TFieldRef {
  TRecordKind record = rkHeader;
  uint16_t offset = 0;
  uint8_t width = 0;
};

// The text of a text or date column in a sum line of its own group: the
// framework's FormatColumnSum of the key and the mark (ssKey), the same of a
// blank and the key (ssBlankKey), or the key as it is and the mark (ssPlain).
enum TSumStyle : uint8_t { ssKey, ssBlankKey, ssPlain, ssPrefixKey };
// (ssPrefixKey: the column's value prefix, then FormatColumnSum of the key,
// then the mark.)

struct TColumnSpec {
  TColumnKind kind = kcText;
  uint8_t field = 0;        // the catalogue's field number (FieldSlotMap index)
  std::string heading;      // its length is the column width
  std::string description;  // the long description and the condition label
  TFieldRef at;             // the stored field, unless computed
  // A computed numeric value (its bounds are the column's own pair).
  std::function<double()> computed;
  // The text of a kcName column (group and sort key too).
  std::function<std::string()> text;
  std::string picture;           // number picture of amounts and averages
  std::string conditionPicture;  // amounts: the condition's picture (empty: picture)
  std::string sumPicture;        // amounts: the sum lines' picture (empty: picture)
  uint8_t lead = 0;              // blanks before a number's picture
  uint8_t sum = 0;               // 1-based sum of the group record (amounts, averages)
  bool groupKey = true;          // answers the group step
  bool condition = true;         // has a condition field
  bool normalise = true;         // text fields: normalised for comparing
  TSumStyle sumStyle = ssKey;
  // Text columns: the sort key is the first sortKeyLength characters (0:
  // the whole text).
  uint8_t sortKeyLength = 0;
  // Text columns: the condition compares by the Czech sort order
  // (TextInRange) instead of the character codes.
  bool czechCollation = false;
  // Text fields: the comparable form of a text (default: digits
  // right-aligned, free texts padded with blanks, to the width).
  std::function<std::string(std::string_view)> normaliser;
  // Amounts: the value the condition is tested on, when it is not the
  // value shown (its bounds are the column's own).
  std::function<double()> testValue;
  // Text columns: the text shown and sorted by, when it is not the one the
  // condition and the group take.
  std::function<std::string()> shown;
  // Amounts and averages: the figure of a sum line of the group slot, when
  // it is not the column's own sum (or its mean).
  std::function<double(uint8_t slot)> sumValue;
  // Text columns: blanks shown before the value, and the characters of the
  // text shown (0: all of it; the condition, sort and group keys still see
  // the whole text).
  std::string prefix;
  uint8_t showLength = 0;
  // The value is not cut to the heading's width: a longer text widens the
  // line.
  bool widen = false;
  // The fill characters of a sum line outside the column's own group (0:
  // the column's width); fewer than the column's width leave the rest of
  // the cell blank.
  uint8_t fill = 0;
  // The width of the column's value and sum-line texts (0: the heading's).
  uint8_t width = 0;
  // Periods: conditions and sort keys compare the year-first text "RR-MM".
  bool periodYearFirst = false;
  // Bytes: the stored size of the number (1, 2: signed 16-bit, 4: signed
  // 32-bit) and the width it is right-aligned in (0: as it is); their sort
  // key is the 16-bit key unless 32-bit.
  uint8_t numberSize = 1;
  uint8_t numberWidth = 0;
  // Text columns: how the text (and its own group's key) is shown.
  std::function<std::string(std::string_view)> shownAs;
  // Dates and times: the picture of this column (none: the catalogue's date
  // picture, the time picture of the settings).
  std::function<std::string()> timePicture;
  // Words, longs and letters: a computed value (its bounds are the column's
  // own); letters take the first character of text.
  std::function<int32_t()> whole;
  // Amounts: the value opens groups by its sort key (equal figures form one
  // group whatever their text); it adds to no sum and its own group's sum
  // line shows the figure of the key.
  bool groupsByKey = false;
};

// The condition bounds of one column, in the type of its value. Text bounds
// hold the field's text (normalised like the field), periods their digits
// as the conditions screen edits them ("MMRR"; "MM-RR" is read too).
struct TColumnBounds {
  std::string textFrom, textTo;
  int32_t dateFrom = 0, dateTo = 0;
  TReal48 realFrom, realTo;
  uint8_t byteFrom = 0, byteTo = 0;
  uint16_t wordFrom = 0, wordTo = 0;
  int32_t longFrom = 0, longTo = 0;
  int32_t timeFrom = 0, timeTo = 0;
  char letterFrom = 0, letterTo = 0;
  bool choice = false;
};

// The head of the group record of a slot; the catalogue's sums (6-byte
// reals) follow it. A catalogue with longer group keys keeps the three counts
// here and a longer key after them (then read it through GroupKeyOf, and the
// sums through GroupSum).
#pragma pack(push, 1)
struct TGroupHead {
  int32_t RecordCount;  // records of the group; the divisor of averages
  int32_t ItemCount;    // the count column's counter
  int32_t RepeatCount;  // records of the group after its first one
  TStr<35> GroupKey;
  TStr<68> GroupSortKey;
};
#pragma pack(pop)
static_assert(sizeof(TGroupHead) == 117);
// A catalogue may keep longer group keys: the sort key and the sums then
// follow the longer key.
inline constexpr size_t GroupRecordSize(int sums, size_t keyLength = 35) {
  return sizeof(TGroupHead) + (keyLength - 35) + size_t(sums) * sizeof(TReal48);
}

// Upper bounds of the reset.
inline constexpr double kAmountUpperBound = 999999999.99;
inline constexpr double kWholeAmountUpperBound = 999999999.0;
inline constexpr int32_t kDateUpperBound = 876581;
inline constexpr int32_t kTimeUpperBound = 86399;
inline constexpr int32_t kLongUpperBound = 999999999;

// The catalogue's work area for one launcher call.
struct TCatalogue {
  // The record buffers the generator reads into (line: null without lines).
  uint8_t* records[2] = {nullptr, nullptr};
  // Every column of the catalogue by its field number (kind and heading
  // empty where the number is unused).
  std::vector<TColumnSpec> columns;
  std::vector<uint8_t> fieldSlotMap;
  std::vector<TColumnBounds> bounds;
  // The catalogue's sums for the current record, sums 1..sumCount.
  int sumCount = 0;
  std::function<void(std::vector<double>& sums)> recordSums;
  double amountUpperBound = kAmountUpperBound;
  // The records marked in the source's browser (none when empty).
  std::function<std::vector<int32_t>()> markedRecords;
  // The characters of a group key kept in the group records (35 or more).
  size_t groupKeyLength = 35;
  // The picture of date values and date group keys (empty: the date-format
  // setting's ShortDatePicture).
  std::string datePicture;
  // Averages divide by at least 1 (a group count of 0 counts as 1).
  bool averageOverAtLeastOne = false;
};

// The catalogue whose columns answer now (one runs at a time); null
// outside a launcher call.
TCatalogue* CurrentCatalogue();
// Makes the catalogue current with its columns (by field number), its sums
// and record buffers: the work area starts zero-filled.
void BeginCatalogue(std::vector<TColumnSpec> columns, int sumCount,
                    std::function<void(std::vector<double>&)> recordSums, uint8_t* header, uint8_t* line);
void EndCatalogue();
// The marked records of the running catalogue's source, in marking order
// (the generator's TReportGenHooks::MarkedRecords); none outside a run.
std::vector<int32_t> CatalogueMarkedRecords();
// The records of the header file marked in its browser, in marking order
// (none when nothing is marked); buffer receives each one in turn.
std::vector<int32_t> MarkedRecordsOf(recfile::TRecordFile* header, uint8_t* buffer);

// A column of the kind over a stored field (none for computed values);
// numeric kinds and the count answer no group step.
TColumnSpec MakeColumn(TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description,
                       TFieldRef at = {});

// Slots 1..count hold the fields of their own numbers.
void RegisterColumnsInFieldOrder(uint8_t count);
// Stores the columns of the field numbers, in order, into slots 1..N of the
// generator's column table and their slots into FieldSlotMap; the other
// slots are cleared.
void RegisterColumns(const std::vector<uint8_t>& fieldsInSlotOrder);

// The answer of column `field` to a request of the generator.
std::string AnswerColumn(uint8_t field, uint8_t request);

// Every bound of the stored-field and computed columns to the reset bounds
// of its kind (digit texts "0".."9…9", free texts "".."Z…Z", periods the
// working year, dates 0..876581, amounts 0..the upper bound, words
// 0..65535, longs 0..999999999, times 0..86399, letters "A".."Z", stock
// items "" to the highest number of the mask); byte and choice bounds stay. The upper bounds are also written into the record
// buffers (the definition dialog measures the columns over them).
void ResetBounds();
// Digit texts right-aligned in their width, free texts padded with blanks,
// stock item numbers in their stored form, in the bounds and in the record
// buffers.
void NormaliseBounds();
// The group step of a group-key column: the group of its slot goes on or
// changes (printing the old group's subtotal when it is worth a line); at
// the end of data the open group's subtotal.
void AccumulateGroup(uint8_t slot, std::string_view key);

// The group record of a slot (0: the report's total): its counts, its key
// and its sums.
TGroupHead& GroupRecord(uint8_t slot);
std::string GroupKeyOf(uint8_t slot);
TReal48& GroupSum(uint8_t slot, int sum);

// The text field of a record image at offset (a length byte and width
// characters) and its store.
std::string FieldText(const uint8_t* record, const TFieldRef& f);
void SetFieldText(uint8_t* record, const TFieldRef& f, std::string_view text);
// The output file of a report over the data file of a code: the list
// folder, the file's name part, the period's list extension, whole.
std::string CatalogueOutputFileName(uint8_t fileCode);

}  // namespace orb::catalogues
