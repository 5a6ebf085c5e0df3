// The print conditions' computation: the range test, the prompts and
// pictures, the adders' field descriptions handed to the conditions screen,
// the work files' names and the copy of the printed list into the report.
#include "print/core/report_cond.h"

#include <algorithm>
#include <cctype>

#include "base/kamenicky.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "platform/file.h"
#include "print/core/report_files.h"
#include "print/core/report_gen.h"
#include "print/core/report_output.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"

namespace orb::print {

namespace {

// Describes the condition fields of a report to the conditions screen and later copies the printed
// list of conditions into the report. The typed adders all pass their description through the Add
// hook, with untyped pointers to the caller's variables, so the kind must match the real type
// behind them. The range test, the prompt and picture helpers and the work file names serve the
// same conditions. The list is copied once, since its file is deleted afterwards.
void AddRange(TConditionKind kind, std::string_view label, void* from, void* to, std::string picture) {
  ConditionsScreenHooks().Add(TConditionField{kind, std::string(label), from, to, std::move(picture)});
}

// A zero or negative width still gives a picture of one character.
std::string TextPicture(char pictureChar, int width) { return std::string(size_t(std::max(width, 1)), pictureChar); }

}  // namespace

// One shared object, created on first use, so hooks stored at start-up are the ones the adders
// call.
TConditionsScreenHooks& ConditionsScreenHooks() {
  static TConditionsScreenHooks h;
  return h;
}

// Both ends are included. With from sorting after to, no value passes and the answer is "N".
std::string TextInRange(std::string_view from, std::string_view value, std::string_view to) {
  // The Czech sort keys: letter case and accents as the collation weighs
  // them, CH as the letter after H.
  const std::string k = common::MakeSortKey(value);
  return common::MakeSortKey(from) <= k && k <= common::MakeSortKey(to) ? "A" : "N";
}

void DisposeConditionsScreen() { ConditionsScreenHooks().Dispose(); }

std::string ConditionPrompt(std::string_view label) {
  std::string l(label.substr(0, 40));
  // Labels of 35 characters or fewer line up their " od : ", as "Datum" gets 30 leading blanks;
  // labels of 36 to 40 characters push it to the right.
  if (l.size() < 35) l.insert(0, 35 - l.size(), ' ');
  return l + " od : ";
}

// Only the rightmost separator decides: "999.999,99" becomes "999,999.99", while "999,999.99"
// comes back unchanged. A lone comma is taken as the decimal point, so "999,999" becomes
// "999.999".
std::string NormaliseNumberPicture(std::string_view picture) {
  std::string p(picture.substr(0, 15));
  const size_t last = p.find_last_of(",.");
  if (last == std::string::npos || p[last] != ',') return p;
  for (size_t i = 0; i < last; ++i)
    if (p[i] == '.') p[i] = ',';
  p[last] = '.';
  return p;
}

// Returns a reference that can be assigned to. Each described field keeps its own copy of the
// picture, so a change affects only conditions added later.
std::string& StockItemPicture() {
  static std::string p(15, 'X');
  return p;
}

void AddCharRangeCondition(std::string_view label, char& from, char& to) { AddRange(ckChar, label, &from, &to, "!"); }

void AddTextRangeCondition(std::string_view label, std::string& from, std::string& to, int width) {
  AddRange(ckText, label, &from, &to, TextPicture('X', width));
}

void AddDigitsRangeCondition(std::string_view label, std::string& from, std::string& to, int width) {
  AddRange(ckText, label, &from, &to, TextPicture('9', width));
}

void AddStockItemRangeCondition(std::string& from, std::string& to) {
  AddRange(ckPictureText, "Skladová položka"_kam, &from, &to, StockItemPicture());
}

void AddPeriodRangeCondition(std::string& from, std::string& to) {
  AddRange(ckPictureText, "Období "_kam, &from, &to, "99-99");
}

void AddPeriodRangeConditionAlt(std::string& from, std::string& to) { AddPeriodRangeCondition(from, to); }

void AddDateRangeCondition(std::string_view label, int32_t& from, int32_t& to) {
  AddRange(ckDate, label, &from, &to, common::LongDatePicture());
}

void AddTimeRangeCondition(std::string_view label, int32_t& from, int32_t& to) {
  AddRange(ckTime, label, &from, &to, "99:99:99");
}

// The only adder that normalises its picture; the byte, word and long integer adders just cut
// theirs to length.
void AddNumberRangeCondition(std::string_view label, TReal48& from, TReal48& to, std::string_view picture) {
  AddRange(ckNumber, label, &from, &to, NormaliseNumberPicture(picture));
}

void AddByteRangeCondition(std::string_view label, uint8_t& from, uint8_t& to, std::string_view picture) {
  AddRange(ckByte, label, &from, &to, std::string(picture.substr(0, 15)));
}

void AddWordRangeCondition(std::string_view label, uint16_t& from, uint16_t& to, std::string_view picture) {
  AddRange(ckWord, label, &from, &to, std::string(picture.substr(0, 15)));
}

void AddLongIntRangeCondition(std::string_view label, int32_t& from, int32_t& to, std::string_view picture) {
  AddRange(ckLongInt, label, &from, &to, std::string(picture.substr(0, 9)));
}

// A choice has a single variable, so its to pointer is null and code handling ckChoice must not
// use it.
void AddChoiceCondition(std::string_view label, bool& flag) {
  ConditionsScreenHooks().Add(TConditionField{ckChoice, std::string(label), &flag, nullptr, "XXX"});
}

std::string ConditionValuesFileName() {
  std::string key = ReportGen().CurrentDefinition.Key.str();
  // Pads or cuts the key to five characters, after which every blank, also one inside the key,
  // becomes "0": key "A1" gives "GS_A1000.T" plus the station suffix.
  key.resize(5, ' ');
  std::replace(key.begin(), key.end(), ' ', '0');
  return FolderWithSeparator(shell::GetReportGenFolder()) + "GS_" + key + ".T" + shell::StationSuffix();
}

// The name depends on the station alone, so all definitions printed at one station share this
// file.
std::string ConditionsListFileName() {
  return FolderWithSeparator(shell::GetTempFolder()) + "GS_" + shell::StationSuffix() + ".TMP";
}

void CopyConditionsListIntoReport() {
  const std::string name = ConditionsListFileName();
  std::string text;
  // Without a readable list nothing is written or deleted, and no message is given here.
  if (!ReadWholeTextFile(name, text)) return;
  for (const std::string& line : TextLines(text)) {
    // The list's own tags (^28, ^29) stay tags; its texts go through the
    // writers, which keep a caret of the data literal.
    std::string piece;
    // Text collected so far has to go out before a code is written, or the code would land ahead
    // of it.
    auto flush = [&] {
      WriteReportText(piece);
      piece.clear();
    };
    for (size_t i = 0; i < line.size(); ++i) {
      // Doubled carets are consumed as a pair before the tag test. In "^^28" the second caret
      // would otherwise start tag 28; this way the report gets the literal text "^28".
      if (line[i] == '^' && i + 1 < line.size() && line[i + 1] == '^') {
        piece += '^';
        ++i;
      } else if (line[i] == '^' && i + 2 < line.size() && isdigit(uint8_t(line[i + 1])) &&
                 isdigit(uint8_t(line[i + 2]))) {
        flush();
        // For "Od^28x" this writes the text "Od", then code 28, and "x" remains for the end of the
        // line.
        WriteReportCode((line[i + 1] - '0') * 10 + (line[i + 2] - '0'));
        i += 2;
      } else {
        piece += line[i];
      }
    }
    // Writes what follows the last tag and ends the line, even when nothing is left, so empty list
    // lines are kept.
    WriteReportLine(piece);
  }
  // Keeps a later report from copying the same list again.
  platform::DeleteFile(name);
}

std::string ColumnHeadingsText(int screenWidth) {
  const TReportDefinition& d = ReportGen().CurrentDefinition;
  std::string text;
  const int n = ReportListCount(d, rlContents);
  for (int i = 0; i < n; ++i) {
    const uint8_t slot = d.Lists[rlContents][i];
    // A slot with no column behind it gets an error text in place of a heading, because there is
    // nothing to call.
    if (!ReportGen().Columns[slot]) text += std::string("!- Chyba - smazat chybný záznam -!"_kam);
    else text += common::TrimText(CallColumn(slot, crHeading));
    text += "\xB3";  // │
  }
  // Pads with blanks or cuts to exactly the given width; a negative width gives an empty string.
  text.resize(size_t(std::max(screenWidth, 0)), ' ');
  return text;
}

}  // namespace orb::print
