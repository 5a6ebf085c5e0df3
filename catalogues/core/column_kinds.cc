/*
 * Answers the report generator's questions about a column (its cell, heading, condition, sort key,
 * group step and sums) from a table of column specifications. BeginCatalogue installs that table
 * as the one current catalogue, and RegisterColumns gives each generator slot a callback into
 * AnswerColumn, which branches on the request and then on the column's kind. Values come from
 * computing functions or straight from the header and line buffers by byte offset. The running
 * groups live in the generator's level accumulators as raw byte records, which AccumulateGroup
 * fills and SumText prints. ResetBounds, then NormaliseBounds, prepare the condition ranges that
 * TestCondition compares with.
 */
#include "catalogues/core/column_kinds.h"

#include <algorithm>
#include <cstring>

#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "print/core/report_cond.h"
#include "print/core/report_gen.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/marks.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "records/stock/item_numbers.h"
#include "stock/core/item_number_texts.h"

namespace orb::catalogues {

namespace {

// One catalogue exists at a time, and it is null outside a report. Cat() dereferences it
// unchecked, so code that can run without a catalogue must test the pointer first, as AnswerColumn
// does.
std::unique_ptr<TCatalogue> gCatalogue;

// The capacity of a group record's sort key.
constexpr size_t kSortKeyCapacity = 68;

TCatalogue& Cat() { return *gCatalogue; }

// Cuts as well as pads: "abcdef" in width 4 becomes "abcd", and "ab" becomes "ab" with two pad
// characters.
std::string Fit(std::string text, size_t width, char pad = ' ') {
  text.resize(width, pad);
  return text;
}

std::string Blanks(size_t n) { return std::string(n, ' '); }

// The width of a column's cells: its own, or its heading's.
size_t CellWidth(const TColumnSpec& c) { return c.width > 0 ? c.width : c.heading.size(); }

// A cell as wide as the column; a widening column keeps a longer text whole.
std::string FitColumn(const TColumnSpec& c, std::string text, char pad) {
  if (c.widen && text.size() > CellWidth(c)) return text;
  return Fit(std::move(text), CellWidth(c), pad);
}

// Fields may lie at any byte offset of a record, so numbers are copied out byte by byte instead of
// being read through a cast pointer, which would need alignment.
int32_t GetInt32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void PutInt32(uint8_t* p, int32_t v) { std::memcpy(p, &v, sizeof v); }

TReal48 GetReal(const uint8_t* p) {
  TReal48 r;
  std::memcpy(&r, p, sizeof r);
  return r;
}
void PutReal(uint8_t* p, const TReal48& r) { std::memcpy(p, &r, sizeof r); }

// The result is null when the catalogue was begun without that record; the value readers below
// then return 0 or an empty text.
const uint8_t* RecordOf(const TColumnSpec& c) { return Cat().records[c.at.record]; }

bool IsTextKind(const TColumnSpec& c) {
  return (c.kind == kcText || c.kind == kcDigits || c.kind == kcPeriod || c.kind == kcStockItem) && !c.computed;
}

// The column's value as a number (amounts, averages, bytes).
double NumberValue(const TColumnSpec& c) {
  // A computing function takes precedence over the stored field. Otherwise the kind decides how
  // the bytes are read: one unsigned byte, or a 48-bit real.
  if (c.computed) return c.computed();
  const uint8_t* r = RecordOf(c);
  if (r == nullptr) return 0;
  if (c.kind == kcByte) return r[c.at.offset];
  return GetReal(r + c.at.offset).ToDouble();
}

std::string TextValue(const TColumnSpec& c) {
  if (c.text) return c.text();
  const uint8_t* r = RecordOf(c);
  return r == nullptr ? std::string() : FieldText(r, c.at);
}

int32_t DateValue(const TColumnSpec& c) {
  const uint8_t* r = RecordOf(c);
  return r == nullptr ? 0 : GetInt32(r + c.at.offset);
}

uint8_t ByteValue(const TColumnSpec& c) {
  const uint8_t* r = RecordOf(c);
  return r == nullptr ? 0 : r[c.at.offset];
}

// A byte column's number as stored in its size.
int32_t StoredNumber(const TColumnSpec& c) {
  const uint8_t* r = RecordOf(c);
  if (r == nullptr) return 0;
  // A two-byte number is signed here, unlike the words of WholeValue: the bytes FF FF give -1 in
  // this function and 65535 in that one.
  if (c.numberSize == 2) {
    int16_t v;
    std::memcpy(&v, r + c.at.offset, sizeof v);
    return v;
  }
  if (c.numberSize == 4) return GetInt32(r + c.at.offset);
  return r[c.at.offset];
}

// A number with more digits than the width is returned whole, so 12345 in width 3 stays 12345; any
// cutting is left to FitColumn.
std::string RightAligned(int64_t value, size_t width) {
  std::string n = std::to_string(value);
  if (n.size() < width) n.insert(0, width - n.size(), ' ');
  return n;
}

std::string NumberCell(const TColumnSpec& c) { return RightAligned(StoredNumber(c), c.numberWidth); }

// The value of a word, long or time column: computed, or stored in the
// kind's size (words unsigned, longs and times signed).
int64_t WholeValue(const TColumnSpec& c) {
  if (c.whole) return c.whole();
  const uint8_t* r = RecordOf(c);
  if (r == nullptr) return 0;
  if (c.kind == kcWord) {
    uint16_t v;
    std::memcpy(&v, r + c.at.offset, sizeof v);
    return v;
  }
  return GetInt32(r + c.at.offset);
}

std::string WholeCell(const TColumnSpec& c) { return RightAligned(WholeValue(c), c.numberWidth); }

// A letter column's character: the first of its computed text, its computed
// code, or the stored byte (0 for none).
char LetterValue(const TColumnSpec& c) {
  if (c.text) {
    const std::string t = c.text();
    return t.empty() ? '\0' : t[0];
  }
  if (c.whole) return char(c.whole());
  return char(ByteValue(c));
}

char ChoiceLetter(const TColumnSpec& c) { return ByteValue(c) != 0 ? 'A' : 'N'; }

// A period bound as the conditions screen keeps it: its digits without the
// picture's "-" ("MMRR"); the period text "MM-RR" is taken as it is.
std::string PeriodOfBound(std::string_view bound) {
  if (bound.size() == 4) return std::string(bound.substr(0, 2)) + "-" + std::string(bound.substr(2));
  return std::string(bound);
}
// The reverse of PeriodOfBound: "03-26" becomes "0326". A text without a dash in third place
// passes unchanged, so a bound that is already converted comes to no harm.
std::string BoundOfPeriod(std::string_view period) {
  std::string b(period);
  if (b.size() == 5 && b[2] == '-') b.erase(2, 1);
  return b;
}

std::string DatePicture() { return Cat().datePicture.empty() ? common::ShortDatePicture() : Cat().datePicture; }

// The column's timePicture function serves date columns too; without one, the catalogue's date
// picture or the common short one applies.
std::string DatePictureOf(const TColumnSpec& c) { return c.timePicture ? c.timePicture() : DatePicture(); }
std::string TimePictureOf(const TColumnSpec& c) { return c.timePicture ? c.timePicture() : common::TimePicture(); }

std::string DateText(const TColumnSpec& c, int32_t day) { return common::DateToText(DatePictureOf(c), day); }
std::string TimeText(const TColumnSpec& c) {
  return common::TimeToText(TimePictureOf(c), common::TTimeOfDay(WholeValue(c)));
}

// A stock item number in the comparable (stored) form.
std::string StockItemNormal(const TColumnSpec& c, std::string_view text) {
  return c.normaliser ? c.normaliser(text) : stock::NormalizeStockItemNumber(text);
}

std::string NumberText(const TColumnSpec& c, double value) {
  return Blanks(c.lead) + common::FormatNumberPicture(c.picture, value);
}
// A figure of a sum line, through the sum lines' picture.
std::string SumNumberText(const TColumnSpec& c, double value) {
  if (c.sumPicture.empty()) return NumberText(c, value);
  return Blanks(c.lead) + common::FormatNumberPicture(c.sumPicture, value);
}

// The result is 0 for a column that is not registered. AccumulateGroup ignores slot 0, so such a
// column never opens a group.
uint8_t OwnSlot(const TColumnSpec& c) { return c.field < Cat().fieldSlotMap.size() ? Cat().fieldSlotMap[c.field] : 0; }

std::string Fill(size_t width) { return std::string(width, print::GetColumnFillChar()); }

// The group key a column hands to the accumulator.
std::string GroupKeyText(const TColumnSpec& c) {
  switch (c.kind) {
    case kcDate: return DateText(c, DateValue(c));
    case kcByte: return NumberCell(c);
    case kcChoice: return std::string(1, ChoiceLetter(c));
    case kcAmount:
    case kcAverage:
      // This key keeps the value itself, and SumText turns it back into a number with RealFromKey.
      // The trimmed text below groups by appearance instead: amounts that print alike share a
      // group.
      if (c.groupsByKey) return recfile::RealKey(NumberValue(c));
      return common::TrimText(NumberText(c, NumberValue(c)));
    case kcWord:
    case kcLong: return WholeCell(c);
    case kcTime: return TimeText(c);
    case kcLetter: return std::string(1, LetterValue(c));
    default: return TextValue(c);
  }
}

// Each value ends with a blank that separates it from the next column. AnswerColumn then fits the
// result to the cell, so a prefix or a long value can push that blank out.
std::string ValueText(const TColumnSpec& c) {
  switch (c.kind) {
    case kcText:
    case kcDigits:
    case kcName: {
      std::string t = c.shown ? c.shown() : TextValue(c);
      // The text is cut before shownAs sees it. OwnGroupText keeps the same order, so a group's
      // sum line shows its key the way the cells above it show the value.
      if (c.showLength > 0 && t.size() > c.showLength) t.resize(c.showLength);
      if (c.shownAs) t = c.shownAs(t);
      return c.prefix + t + " ";
    }
    case kcPeriod: return " " + TextValue(c) + " ";
    case kcDate: return DateText(c, DateValue(c)) + " ";
    case kcWord:
    case kcLong: return WholeCell(c) + " ";
    case kcTime: return TimeText(c) + " ";
    case kcLetter: {
      const char letter = LetterValue(c);
      // A missing letter prints as a blank, which keeps a zero byte out of the report line.
      return std::string(1, letter == '\0' ? ' ' : letter) + " ";
    }
    case kcStockItem: return stock::StockItemNumberText(TextValue(c)) + " ";
    case kcAmount:
    case kcAverage: return NumberText(c, NumberValue(c)) + " ";
    case kcByte: return NumberCell(c) + " ";
    case kcChoice: return c.prefix + std::string(1, ChoiceLetter(c)) + " ";
    case kcCount: {
      std::string n = std::to_string(GroupRecord(print::ReportGen().CurrentSumLevel).ItemCount);
      if (n.size() < 4) n.insert(0, 4 - n.size(), ' ');
      return " " + n + " ";
    }
  }
  return {};
}

// The answer is "A" when the record passes and "N" when it does not, and both ends of a range
// belong to it. A column without a condition lets every record pass.
std::string TestCondition(const TColumnSpec& c) {
  if (!c.condition) return "A";
  const TColumnBounds& b = Cat().bounds[c.field];
  auto yes = [](bool pass) { return std::string(pass ? "A" : "N"); };
  switch (c.kind) {
    case kcText: {
      const std::string v = TextValue(c);
      if (c.czechCollation) return print::TextInRange(b.textFrom, v, b.textTo);
      // This is plain byte order, in which "AB" sorts before "AB" followed by a blank.
      // NormaliseBounds pads the bounds to the field width, so the values compared must be just as
      // wide to match at the edges.
      return yes(b.textFrom <= v && v <= b.textTo);
    }
    case kcDigits: {
      const std::string v = TextValue(c);
      // A lower bound of zeros or blanks has no lower limit: an empty field
      // (no order, no symbol) normalises to blanks, which sort below "0".
      return yes((common::IsBlankOrZero(b.textFrom) || b.textFrom <= v) && v <= b.textTo);
    }
    case kcPeriod: {
      // Periods start with the month, so as plain text "12-25" would sort after "01-26" although
      // it is earlier. Both bounds and the value go through the same conversion before they are
      // compared.
      if (c.periodYearFirst) {
        const std::string v = common::PeriodSwapText(TextValue(c));
        return yes(common::PeriodSwapText(PeriodOfBound(b.textFrom)) <= v &&
                   v <= common::PeriodSwapText(PeriodOfBound(b.textTo)));
      }
      const std::string v = common::PeriodCodeText(TextValue(c));
      return yes(common::PeriodCodeText(PeriodOfBound(b.textFrom)) <= v &&
                 v <= common::PeriodCodeText(PeriodOfBound(b.textTo)));
    }
    case kcDate: {
      const int32_t v = DateValue(c);
      return yes(b.dateFrom <= v && v <= b.dateTo);
    }
    case kcAmount:
    case kcAverage: {
      // A column may be tested on another number than the one it shows; its cells and sums still
      // use NumberValue.
      const double v = c.testValue ? c.testValue() : NumberValue(c);
      return yes(b.realFrom.ToDouble() <= v && v <= b.realTo.ToDouble());
    }
    case kcByte: {
      const int32_t v = StoredNumber(c);
      // The bounds are kept in unsigned words. Casting them to signed makes a bound held as 65535
      // count as -1, in step with the signed value from StoredNumber.
      if (c.numberSize == 2) return yes(int32_t(int16_t(b.wordFrom)) <= v && v <= int32_t(int16_t(b.wordTo)));
      if (c.numberSize == 4) return yes(b.longFrom <= v && v <= b.longTo);
      return yes(b.byteFrom <= v && v <= b.byteTo);
    }
    // A choice has one wanted state, not a range, and any non-zero byte counts as set.
    case kcChoice: return yes((ByteValue(c) != 0) == b.choice);
    case kcWord: {
      const int64_t v = WholeValue(c);
      return yes(b.wordFrom <= v && v <= b.wordTo);
    }
    case kcLong: {
      const int64_t v = WholeValue(c);
      return yes(b.longFrom <= v && v <= b.longTo);
    }
    case kcTime: {
      const int64_t v = WholeValue(c);
      return yes(b.timeFrom <= v && v <= b.timeTo);
    }
    case kcLetter: {
      // Compared as unsigned codes: where char is signed, a letter above 127 would turn negative
      // and sort below 'A'.
      const uint8_t v = uint8_t(LetterValue(c));
      return yes(uint8_t(b.letterFrom) <= v && v <= uint8_t(b.letterTo));
    }
    case kcStockItem: {
      const std::string v = TextValue(c);
      return yes(b.textFrom <= v && v <= b.textTo);
    }
    case kcCount:
    case kcName: return "A";
  }
  return "A";
}

void AddCondition(const TColumnSpec& c) {
  if (!c.condition) return;
  // This refers into the catalogue's bounds, the same entries TestCondition reads. The vector gets
  // its size in BeginCatalogue and is not resized later, so the entry keeps its place during the
  // report.
  TColumnBounds& b = Cat().bounds[c.field];
  switch (c.kind) {
    case kcText: print::AddTextRangeCondition(c.description, b.textFrom, b.textTo, c.at.width); break;
    case kcDigits: print::AddDigitsRangeCondition(c.description, b.textFrom, b.textTo, c.at.width); break;
    case kcPeriod:
      if (c.periodYearFirst) print::AddPeriodRangeConditionAlt(b.textFrom, b.textTo);
      else print::AddPeriodRangeCondition(b.textFrom, b.textTo);
      break;
    case kcDate: print::AddDateRangeCondition(c.description, b.dateFrom, b.dateTo); break;
    case kcAmount:
    case kcAverage:
      print::AddNumberRangeCondition(c.description, b.realFrom, b.realTo,
                                     c.conditionPicture.empty() ? c.picture : c.conditionPicture);
      break;
    case kcByte:
      if (c.numberSize == 2) print::AddWordRangeCondition(c.description, b.wordFrom, b.wordTo, c.picture);
      else if (c.numberSize == 4) print::AddLongIntRangeCondition(c.description, b.longFrom, b.longTo, c.picture);
      else print::AddByteRangeCondition(c.description, b.byteFrom, b.byteTo, c.picture.empty() ? "9" : c.picture);
      break;
    case kcChoice: print::AddChoiceCondition(c.description, b.choice); break;
    case kcWord: print::AddWordRangeCondition(c.description, b.wordFrom, b.wordTo, c.picture); break;
    case kcLong: print::AddLongIntRangeCondition(c.description, b.longFrom, b.longTo, c.picture); break;
    case kcTime: print::AddTimeRangeCondition(c.description, b.timeFrom, b.timeTo); break;
    case kcLetter: print::AddCharRangeCondition(c.description, b.letterFrom, b.letterTo); break;
    case kcStockItem: print::AddStockItemRangeCondition(b.textFrom, b.textTo); break;
    case kcCount:
    case kcName: break;
  }
}

// Returns a text whose order stands for the order of the values. Numbers and dates go through the
// key encoders, because as printed text "10" would sort before "9".
std::string SortKey(const TColumnSpec& c) {
  switch (c.kind) {
    case kcPeriod:
      return c.periodYearFirst ? common::PeriodSwapText(TextValue(c)) : common::PeriodCodeText(TextValue(c));
    case kcDate: return recfile::LongKey(DateValue(c));
    case kcAmount:
    case kcAverage: return recfile::RealKey(NumberValue(c));
    case kcByte:
      if (c.numberSize == 4) return recfile::LongKey(StoredNumber(c));
      // A one-byte number with a display width set is encoded as a word too; ByteKey is left for
      // those without a width.
      if (c.numberSize == 2 || c.numberWidth > 0) return recfile::WordKey(uint16_t(StoredNumber(c)));
      return recfile::ByteKey(ByteValue(c));
    case kcChoice: return std::string(1, ChoiceLetter(c));
    case kcWord: return recfile::WordKey(uint16_t(WholeValue(c)));
    case kcLong:
    case kcTime: return recfile::LongKey(int32_t(WholeValue(c)));
    case kcLetter: return std::string(1, LetterValue(c));
    // The same key for every record, so a count column has no influence on the order.
    case kcCount: return "X";
    default: {
      // The column sorts by the text it shows, when it has a function for that, and not by the
      // stored field.
      std::string t = c.shown ? c.shown() : TextValue(c);
      if (c.sortKeyLength > 0 && t.size() > c.sortKeyLength) t.resize(c.sortKeyLength);
      return t;
    }
  }
}

// The text of a text or date column in its own group's sum line.
std::string OwnGroupText(const TColumnSpec& c, std::string key, char mark) {
  // A column that shows part of its text shows as much of its key.
  if (c.showLength > 0) key.resize(c.showLength, ' ');
  if (c.shownAs) key = c.shownAs(key);
  // Whatever the style, the mark character comes last and outside FormatColumnSum. The styles
  // differ in what is put before the key and whether the key is formatted at all.
  switch (c.sumStyle) {
    case ssBlankKey: return print::FormatColumnSum(" " + key) + mark;
    case ssPlain: return key + mark;
    case ssPrefixKey: return c.prefix + print::FormatColumnSum(key) + mark;
    case ssKey: break;
  }
  return print::FormatColumnSum(key) + mark;
}

// Numeric columns add their value to their sum of the group being printed.
std::string TypeAndSum(const TColumnSpec& c) {
  const uint8_t level = print::ReportGen().CurrentSumLevel;
  switch (c.kind) {
    case kcAmount:
    case kcAverage: {
      if (c.groupsByKey) return "A";
      TReal48& s = GroupSum(level, c.sum);
      s = TReal48(s.ToDouble() + NumberValue(c));
      // This counts once for each amount or average column, not once for each record. With two
      // such columns, ten records raise it by 20, which is why SumText replaces the count at level
      // 0.
      ++GroupRecord(level).RecordCount;
      return "N";
    }
    case kcCount: ++GroupRecord(level).ItemCount; return "N";
    default: return "A";
  }
}

std::string SumText(const TColumnSpec& c) {
  const uint8_t level = print::ReportGen().CurrentSumLevel;
  const size_t width = c.fill > 0 ? c.fill : CellWidth(c);
  // Only the column whose group is being closed shows a key. When the group of slot 3 closes, the
  // text columns in slots 1 and 2 print fill characters, while the amounts print their sums at
  // every level.
  const bool own = level != 0 && level == OwnSlot(c) && c.groupKey;
  const char mark = print::GetColumnMarkChar();
  TGroupHead& g = GroupRecord(level);
  // The key is taken from the group record and not from the current one: when a group closes
  // because the key changed, the buffers already hold the first record of the next group.
  const std::string key = own ? GroupKeyOf(level) : std::string();
  switch (c.kind) {
    case kcText:
    case kcDigits:
    case kcByte: return own ? Fit(OwnGroupText(c, key, mark), width, print::GetColumnFillChar()) : Fill(width);
    case kcPeriod: return own ? mark + key + mark : Fill(width);
    // The extra character stands for the blank that follows a date in an ordinary cell.
    case kcDate: return own ? key + mark : Fill(DatePictureOf(c).size() + 1);
    case kcTime: return own ? key + mark : Fill(TimePictureOf(c).size() + 1);
    case kcChoice: return own ? c.prefix + key + mark : Fill(width);
    case kcName: return Fill(width);
    case kcWord:
    case kcLong: return own ? Fit(OwnGroupText(c, key, mark), width, print::GetColumnFillChar()) : Fill(width);
    case kcLetter: return own ? print::FormatColumnSum(key) + mark : Fill(1) + " ";
    case kcStockItem:
      return own ? Fit(print::FormatColumnSum(stock::StockItemNumberText(key)) + mark, width,
                       print::GetColumnFillChar())
                 : Fill(width);
    case kcAmount:
      if (c.groupsByKey) {
        if (!own) return Fill(width);
        return print::FormatColumnSum(NumberText(c, recfile::RealFromKey(key).ToDouble())) + mark;
      }
      return print::FormatColumnSum(SumNumberText(c, GroupSum(level, c.sum).ToDouble())) + " ";
    case kcAverage: {
      // A column with its own sum function prints that result in place of the mean, for instance
      // where averaging the single values would give a wrong figure.
      if (c.sumValue) return print::FormatColumnValueP2(SumNumberText(c, c.sumValue(level)));
      // At level 0 the mean divides by the generator's total of records, since TypeAndSum raises
      // RecordCount once per numeric column.
      if (level == 0) g.RecordCount = print::ReportJob().RecordsTotal;
      int32_t count = g.RecordCount;
      // A catalogue can ask to divide by at least one, so that an empty count prints the sum
      // itself; otherwise the mean of no records is 0.
      if (count == 0 && Cat().averageOverAtLeastOne) count = 1;
      const double mean = count == 0 ? 0.0 : GroupSum(level, c.sum).ToDouble() / count;
      return print::FormatColumnValueP(SumNumberText(c, mean));
    }
    case kcCount: {
      std::string n = std::to_string(g.ItemCount);
      if (n.size() < 5) n.insert(0, 5 - n.size(), ' ');
      return print::FormatColumnSum(n) + " ";
    }
  }
  return {};
}

}  // namespace

TCatalogue* CurrentCatalogue() { return gCatalogue.get(); }

// Columns are stored by field number, not in the order given: a highest field of 17 makes 18
// entries. Numbers not used, 0 among them, stay as default entries with an empty heading, and of
// two columns with the same number the later one wins. The header and line buffers are not owned
// and must outlive the catalogue.
void BeginCatalogue(std::vector<TColumnSpec> columns, int sumCount,
                    std::function<void(std::vector<double>&)> recordSums, uint8_t* header, uint8_t* line) {
  gCatalogue = std::make_unique<TCatalogue>();
  TCatalogue& c = Cat();
  uint8_t highest = 0;
  for (const TColumnSpec& s : columns) highest = std::max(highest, s.field);
  c.columns.resize(size_t(highest) + 1);
  for (TColumnSpec& s : columns) c.columns[s.field] = std::move(s);
  c.fieldSlotMap.assign(c.columns.size(), 0);
  c.bounds.assign(c.columns.size(), TColumnBounds{});
  c.sumCount = sumCount;
  c.recordSums = std::move(recordSums);
  c.records[rkHeader] = header;
  c.records[rkLine] = line;
}

void EndCatalogue() { gCatalogue.reset(); }

// The records of the header file marked in its browser, in marking order.
std::vector<int32_t> MarkedRecordsOf(recfile::TRecordFile* header, uint8_t* buffer) {
  // The callback below captures nothing, so it reaches the result through this static pointer. The
  // function must therefore not be entered again while a walk is running.
  static std::vector<int32_t>* gOut = nullptr;
  std::vector<int32_t> out;
  recfile::TRecordFile* selection = recfile::SelectionState.Selection;
  if (header == nullptr || selection == nullptr || recfile::SelectedRecordCount(selection) == 0) return out;
  gOut = &out;
  recfile::ForEachSelectedRecord(selection, "", header, buffer, [](recfile::TRecordFile* t, uint8_t*) {
    gOut->push_back(t->CurrentRecord);
    return true;
  });
  gOut = nullptr;
  // Clears whatever status the walk has left, so that the next file operation does not take it for
  // its own.
  recfile::ResetEngineStatus();
  return out;
}

std::vector<int32_t> CatalogueMarkedRecords() {
  if (gCatalogue == nullptr || !Cat().markedRecords) return {};
  return Cat().markedRecords();
}

// The fields take slots 1, 2, 3 and so on in the order given; with {5, 2}, field 5 gets slot 1 and
// field 2 slot 2. Each field must be a column number of the current catalogue, since the slot map
// is indexed without a check.
void RegisterColumns(const std::vector<uint8_t>& fieldsInSlotOrder) {
  auto& slots = print::ReportGen().Columns;
  // Slots of an earlier registration are emptied first, and slot 0 is left alone. The map is
  // cleared with them, so a column dropped from the list stops forming groups.
  for (size_t i = 1; i < slots.size(); ++i) slots[i] = nullptr;
  std::fill(Cat().fieldSlotMap.begin(), Cat().fieldSlotMap.end(), 0);
  uint8_t slot = 0;
  for (uint8_t field : fieldsInSlotOrder) {
    // Fields beyond the generator's last slot are left out and keep slot 0 in the map.
    if (++slot >= slots.size()) break;
    Cat().fieldSlotMap[field] = slot;
    // The callback keeps only the field number and looks the column up at each call. Called after
    // EndCatalogue, it gets an empty answer instead of reaching freed memory.
    slots[slot] = [field](uint8_t request) { return AnswerColumn(field, request); };
  }
}

TColumnSpec MakeColumn(TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description,
                       TFieldRef at) {
  TColumnSpec c;
  c.kind = kind;
  c.field = field;
  c.heading = std::string(heading);
  c.description = std::string(description);
  c.at = at;
  // Amounts, averages and counts do not form groups unless the catalogue turns groupKey on again;
  // otherwise nearly every new amount would close a group.
  if (kind == kcAmount || kind == kcAverage || kind == kcCount) c.groupKey = false;
  return c;
}

void RegisterColumnsInFieldOrder(uint8_t count) {
  std::vector<uint8_t> fields;
  for (uint8_t f = 1; f <= count; ++f) fields.push_back(f);
  RegisterColumns(fields);
}

std::string AnswerColumn(uint8_t field, uint8_t request) {
  if (gCatalogue == nullptr || field >= Cat().columns.size()) return {};
  const TColumnSpec& c = Cat().columns[field];
  switch (request) {
    case print::crText: return FitColumn(c, ValueText(c), ' ');
    case print::crHeading: return c.heading;
    case print::crDescription: return c.description;
    case print::crAddCondition: AddCondition(c); return {};
    case print::crTestCondition: return TestCondition(c);
    case print::crSortKey: return SortKey(c);
    case print::crGroupStep:
      // Registration order decides the group's slot: the column accumulates into the record of its
      // own slot, with its value as the key.
      if (c.groupKey) AccumulateGroup(OwnSlot(c), GroupKeyText(c));
      return {};
    case print::crAccumulate: return TypeAndSum(c);
    case print::crSumText: {
      // A sum cell of fewer fill characters than its column is wide leaves
      // the rest of the column blank, so that the cells after it keep their
      // places.
      const bool shortFill = c.fill > 0 && c.fill < CellWidth(c);
      return FitColumn(c, SumText(c), shortFill ? ' ' : print::GetColumnFillChar());
    }
    default: return {};
  }
}

// Opens every condition to its full default range. It also writes upper bounds into the record
// buffers, so it has to run before the first record is read, or it would overwrite that record's
// fields.
void ResetBounds() {
  TCatalogue& cat = Cat();
  const std::string firstPeriod = common::FirstPeriodOfYear(), lastPeriod = common::LastPeriodOfYear();
  for (const TColumnSpec& c : cat.columns) {
    if (c.heading.empty() || !c.condition) continue;
    TColumnBounds& b = cat.bounds[c.field];
    // A computed column has no field of its own, and its reference may point at unrelated bytes,
    // so only its bounds are set.
    uint8_t* r = c.computed || c.text || c.whole ? nullptr : cat.records[c.at.record];
    // Dates, longs and times: from 0 to the kind's upper bound, which the
    // record buffer gets too.
    auto wholeRange = [&](int32_t& from, int32_t& to, int32_t upper) {
      from = 0;
      to = upper;
      if (r != nullptr) PutInt32(r + c.at.offset, to);
    };
    switch (c.kind) {
      case kcDigits:
        // For a width of 6 the range runs from "0" to "999999". TestCondition treats a lower bound
        // of zeros as no limit, so empty fields pass as well.
        b.textFrom = "0";
        b.textTo = std::string(c.at.width, '9');
        break;
      case kcText:
        b.textFrom.clear();
        b.textTo = std::string(c.at.width, 'Z');
        break;
      case kcPeriod:
        b.textFrom = BoundOfPeriod(firstPeriod);
        b.textTo = BoundOfPeriod(lastPeriod);
        // The record gets the period with its dash, as the field stores it, while the bounds keep
        // only the digits. This case therefore skips the common assignment after the switch.
        if (r != nullptr) SetFieldText(r, c.at, lastPeriod);
        continue;
      case kcDate: wholeRange(b.dateFrom, b.dateTo, kDateUpperBound); continue;
      case kcAmount:
      case kcAverage:
        b.realFrom = TReal48(0.0);
        b.realTo = TReal48(cat.amountUpperBound);
        if (r != nullptr) PutReal(r + c.at.offset, b.realTo);
        continue;
      case kcWord:
        b.wordFrom = 0;
        b.wordTo = 65535;
        if (r != nullptr) std::memcpy(r + c.at.offset, &b.wordTo, sizeof b.wordTo);
        continue;
      case kcLong: wholeRange(b.longFrom, b.longTo, kLongUpperBound); continue;
      case kcTime: wholeRange(b.timeFrom, b.timeTo, kTimeUpperBound); continue;
      case kcLetter:
        b.letterFrom = 'A';
        b.letterTo = 'Z';
        if (r != nullptr) r[c.at.offset] = uint8_t(b.letterTo);
        continue;
      case kcStockItem:
        b.textFrom.clear();
        // The highest number of the mask: "9" at its digit positions, the
        // highest character at the others, so that no item with letters
        // falls outside the default range.
        b.textTo = stock::HighestStockItemNumber();
        break;
      // Byte and choice columns keep the bounds they already have, so a catalogue that needs other
      // defaults for them sets them itself after this call.
      default: continue;
    }
    if (r != nullptr) SetFieldText(r, c.at, b.textTo);
  }
}

// Brings typed bounds into the form of the stored fields, since TestCondition compares them
// character by character. Periods are left out because that test converts them itself.
void NormaliseBounds() {
  TCatalogue& cat = Cat();
  for (const TColumnSpec& c : cat.columns) {
    if (c.heading.empty() || !c.normalise || !IsTextKind(c) || c.kind == kcPeriod) continue;
    const int width = c.at.width;
    auto normal = [&](std::string_view text) {
      if (c.kind == kcStockItem) return StockItemNormal(c, text);
      if (c.normaliser) return c.normaliser(text);
      if (c.kind == kcDigits) return common::RightAlignNumber(text, width);
      // A text is cut or padded to the field's width: "AB" in a field of four becomes "AB" and two
      // blanks.
      std::string t(text.substr(0, size_t(width)));
      t.resize(size_t(width), ' ');
      return t;
    };
    TColumnBounds& b = cat.bounds[c.field];
    b.textFrom = normal(b.textFrom);
    b.textTo = normal(b.textTo);
    // A computed text has bounds only; it is made in its comparable form.
    if (c.text) continue;
    if (uint8_t* r = cat.records[c.at.record]) SetFieldText(r, c.at, normal(FieldText(r, c.at)));
  }
}

// The generator allocates these records as raw bytes. The slot must have one, which
// AccumulateGroup checks before it comes here.
TGroupHead& GroupRecord(uint8_t slot) {
  return *reinterpret_cast<TGroupHead*>(print::ReportGen().LevelAccumulators[slot].get());
}

namespace {

// The group record after its three counts: the key (a length byte and the
// catalogue's key length), the sort key, the sums.
uint8_t* GroupKeyField(uint8_t slot) {
  // The positions behind the counts are worked out at run time because the key length belongs to
  // the catalogue. With a length of 35, the key takes 36 bytes with its length byte and the sort
  // key 69, so the first sum starts 105 bytes after the start of the key field.
  return print::ReportGen().LevelAccumulators[slot].get() + offsetof(TGroupHead, GroupKey);
}
size_t GroupKeyLength() { return gCatalogue ? Cat().groupKeyLength : 35; }
uint8_t* GroupSortKeyField(uint8_t slot) { return GroupKeyField(slot) + 1 + GroupKeyLength(); }

// Longer text is cut to the capacity, which must fit the length byte. Bytes behind a shorter text
// keep their old content, so readers must go by the length.
void PutShortString(uint8_t* field, size_t capacity, std::string_view text) {
  const size_t n = std::min(text.size(), capacity);
  field[0] = uint8_t(n);
  std::memcpy(field + 1, text.data(), n);
}

}  // namespace

std::string GroupKeyOf(uint8_t slot) {
  const uint8_t* f = GroupKeyField(slot);
  return std::string(reinterpret_cast<const char*>(f + 1), std::min<size_t>(f[0], GroupKeyLength()));
}

// Sums are numbered from 1. A sum number of 0 would point back into the end of the sort key, so a
// column that adds or prints a sum needs its number set.
TReal48& GroupSum(uint8_t slot, int sum) {
  uint8_t* p = GroupSortKeyField(slot) + 1 + kSortKeyCapacity;
  return *reinterpret_cast<TReal48*>(p + size_t(sum - 1) * sizeof(TReal48));
}

// Detects the change of group for one slot. With keys A, A, B and amounts 10, 5, 7, the first
// record opens group A with 10 and the second raises it to 15. The third writes the sum line of A
// and opens B with 7. Columns reach this through the group-step request, once they are registered
// and may form groups.
void AccumulateGroup(uint8_t slot, std::string_view key) {
  if (slot == 0 || print::ReportGen().LevelAccumulators[slot] == nullptr) return;
  TCatalogue& cat = Cat();
  // The key is cut to the stored length before it is compared. A longer key would otherwise never
  // equal its stored form, and each record would open a new group.
  const std::string k(key.substr(0, cat.groupKeyLength));
  const std::string sortKey = print::BuildSortKey();
  // Set before any sum line is written, because SumText finds the group to print through this
  // level.
  print::ReportGen().CurrentSumLevel = slot;
  TGroupHead& g = GroupRecord(slot);
  // RepeatCount is 0 after the first record of a group, so adding one gives the number of its
  // records: three records leave 2 and ask about 3.
  const bool worthALine = g.RecordCount > 0 && print::GroupSubtotalWanted(g.RepeatCount + 1);
  if (print::EndOfData()) {
    // The last group closes at the end of the data; nothing opens after it.
    if (worthALine) print::WriteSumLine();
    // With no records counted, a further call at the end of the data does not write the same sum
    // line again.
    g.RecordCount = 0;
    return;
  }
  // The current record's values are computed once and then either added to the running group or
  // used to start a new one. The function may replace the vector, but must leave at least sumCount
  // entries.
  std::vector<double> sums(size_t(cat.sumCount), 0.0);
  if (cat.recordSums) cat.recordSums(sums);
  // The group records start zero-filled: a first record whose key is empty
  // joins that record's empty key like any record of a running group.
  if (GroupKeyOf(slot) == k && print::AcceptGroupKey(k)) {
    for (int i = 1; i <= cat.sumCount; ++i)
      GroupSum(slot, i) = TReal48(GroupSum(slot, i).ToDouble() + sums[size_t(i - 1)]);
    ++g.RepeatCount;
    ++g.ItemCount;
    ++g.RecordCount;
    return;
  }
  // The closing line has to be written before the key and sums below are overwritten, as it prints
  // them. The very first record has no earlier group to close.
  if (print::ReportJob().RecordsDone > 1 && worthALine) print::WriteSumLine();
  g.RepeatCount = 0;
  PutShortString(GroupKeyField(slot), cat.groupKeyLength, k);
  PutShortString(GroupSortKeyField(slot), kSortKeyCapacity, sortKey);
  g.ItemCount = 1;
  g.RecordCount = 1;
  // The sums are assigned, not added, so the new group starts from this record alone and nothing
  // of the closed group is carried over.
  for (int i = 1; i <= cat.sumCount; ++i) GroupSum(slot, i) = TReal48(sums[size_t(i - 1)]);
}

std::string FieldText(const uint8_t* record, const TFieldRef& f) {
  const uint8_t* p = record + f.offset;
  // The length byte is limited to the field's width, so a record with a wrong or uncleared length
  // cannot make the read run past the field.
  const size_t n = std::min<size_t>(p[0], f.width);
  return std::string(reinterpret_cast<const char*>(p + 1), n);
}

void SetFieldText(uint8_t* record, const TFieldRef& f, std::string_view text) {
  uint8_t* p = record + f.offset;
  const size_t n = std::min<size_t>(text.size(), f.width);
  p[0] = uint8_t(n);
  // The move permits a text that overlaps the field it is written to. Characters behind a shorter
  // text are left as they were.
  std::memmove(p + 1, text.data(), n);
}

std::string CatalogueOutputFileName(uint8_t fileCode) {
  return shell::GetListFolder() + shell::FileNamePart(shell::GetFileName(fileCode)) + shell::GetPeriodListExt();
}

}  // namespace orb::catalogues
