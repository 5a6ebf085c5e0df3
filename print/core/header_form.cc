/*
 * Keeps one report form as a block of fixed-length lines, writes values over its "@" names and
 * prints its header and footer parts. The state is a single static object shared by all functions
 * here. A form is read first, then ReportHeaderVariables fills it, and only then are the header
 * and footer written. The values overwrite the names in the block, so a form must be read again
 * before it can take new ones; only the page number is renewed with each header.
 */
#include "print/core/header_form.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/halt.h"
#include "platform/file.h"
#include "print/core/report_files.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "records/shell/folders.h"

namespace orb::print {

TReportFormState& ReportForm() {
  static TReportFormState s;
  return s;
}

void GeneratorAllocateWork() {
  TReportFormState& s = ReportForm();
  if (s.block == nullptr) {
    s.block = new (std::nothrow) TReportFormBlock;
    // Halt must not return, since the block is used right below.
    if (s.block == nullptr) Halt(8);
  }
  s.block->bytes.fill(' ');
  s.valueSpans.clear();
  s.FormHeaderLines = s.FormFootEnd = 0;
  s.PageNumberLine = s.PageNumberColumn = 0;
}

void GeneratorFreeWork() {
  // Resetting the whole state also drops the pointer to the freed block, so a later read allocates
  // a new one.
  TReportFormState& s = ReportForm();
  delete s.block;
  s = TReportFormState{};
}

// Only the last two digits count: 7 and 107 both give "SESTAVA.F07".
std::string ReportFormFileName(uint8_t number) {
  std::string n = std::to_string(number % 100);
  if (n.size() < 2) n.insert(0, "0");
  return "SESTAVA.F" + n;
}

namespace {

// Lines count from 1 and are not checked here. Byte 0 of a line is its length, so text column c is
// byte c.
uint8_t* LineStart(int line) { return ReportForm().block->bytes.data() + size_t(line - 1) * kFormLineBytes; }

}  // namespace

bool ReadReportFormPath(std::string_view path) {
  if (ReportForm().block == nullptr) GeneratorAllocateWork();
  std::string text;
  if (!ReadWholeTextFile(path, text)) return false;
  TReportFormState& s = ReportForm();
  s.valueSpans.clear();
  bool first = true;
  int stored = 0, markers = 0;
  for (const std::string& line : TextLines(text)) {
    if (markers == 2) break;
    // The first line of the file is not part of the form and is skipped.
    if (first) {
      first = false;
      continue;
    }
    if (!line.empty() && line[0] == '!') {
      ++markers;
      if (markers == 1) s.FormHeaderLines = uint8_t(stored);
      else s.FormFootEnd = uint8_t(stored);
      continue;
    }
    if (stored == kFormLines) break;
    ++stored;
    uint8_t* l = LineStart(stored);
    // Blanking the line first removes what an earlier form left behind a shorter text.
    std::memset(l + 1, ' ', kFormLineBytes - 1);
    std::memcpy(l + 1, line.data(), std::min<size_t>(line.size(), kFormLineBytes - 1));
  }
  // A form without its markers: what was read is the header (and the foot).
  if (markers == 0) s.FormHeaderLines = uint8_t(stored);
  if (markers < 2) s.FormFootEnd = uint8_t(stored);
  return true;
}

bool ReadReportFormFile(uint8_t number) {
  std::string path = FolderWithSeparator(shell::GetFormsFolder()) + ReportFormFileName(number);
  for (size_t i; (i = path.find("\\\\")) != std::string::npos;) path.erase(i, 1);
  return ReadReportFormPath(path);
}

void SetFormVariable(std::string_view name, std::string_view value) {
  TReportFormState& s = ReportForm();
  // Cleared on each call, so 0 tells the caller that the name was not found.
  s.foundLine = s.foundColumn = 0;
  if (s.block == nullptr) return;
  const std::string needle = "@" + std::string(name);
  const auto& b = s.block->bytes;
  // Finds only the first place, by prefix and with case: "ST" would also match "@STRANA".
  auto it = std::search(b.begin(), b.end(), needle.begin(), needle.end());
  if (it == b.end()) return;
  const size_t offset = size_t(it - b.begin());
  s.foundLine = uint8_t(offset / kFormLineBytes + 1);
  s.foundColumn = uint8_t(offset % kFormLineBytes);
  // The value stays on its line: what would run past the 254th character is
  // dropped.
  const size_t room = kFormLineBytes - s.foundColumn;
  const size_t length = std::min(room, value.size());
  // Nothing is shifted: a time of 5 characters over "@CAS" also covers the character after it.
  std::memcpy(s.block->bytes.data() + offset, value.data(), length);
  s.valueSpans.push_back({s.foundLine, s.foundColumn, uint8_t(length)});
}

void ReportHeaderVariables(std::string_view title, std::string_view user, std::string_view version,
                           std::string_view date, std::string_view time, std::string_view author) {
  TReportFormState& s = ReportForm();
  SetFormVariable("NADPIS", title.substr(0, 50));
  SetFormVariable("UZIVATEL", user.substr(0, 30));
  SetFormVariable("VERZE", version.substr(0, 15));
  SetFormVariable("DATUM", date.substr(0, 10));
  SetFormVariable("CAS", time.substr(0, 5));
  SetFormVariable("ST", "xxx");
  // Must be saved before the next SetFormVariable call, which overwrites the found position. The
  // "xxx" holds the three columns of the page number.
  s.PageNumberLine = s.foundLine;
  s.PageNumberColumn = s.foundColumn;
  SetFormVariable("AUTOR", author.substr(0, 15));
}

std::string FormLineText(int line) {
  if (ReportForm().block == nullptr || line < 1 || line > kFormLines) return {};
  const uint8_t* l = LineStart(line);
  int length = kFormLineBytes - 1;
  while (length > 0 && l[length] == ' ') --length;
  return std::string(reinterpret_cast<const char*>(l + 1), size_t(length));
}

void PrintFormLines(int first, int last) {
  if (ReportForm().block == nullptr) return;
  for (int i = first; i <= last && i <= kFormLines; ++i) {
    const std::string text = FormLineText(i);
    LineStart(i)[0] = uint8_t(text.size());
    // Columns 1.. of the text are columns 1.. of the line's bytes after its
    // length byte; a caret inside a value is doubled.
    std::string out;
    for (size_t c = 0; c < text.size(); ++c) {
      out += text[c];
      if (text[c] != '^') continue;
      // text[c] stands in column c + 1, so a value at column 10 with length 5 covers c from 9 to
      // 13. The break keeps a caret in overlapping values from being doubled twice.
      for (const TReportFormState::TValueSpan& v : ReportForm().valueSpans)
        if (v.line == i && c + 1 >= v.column && c + 1 < size_t(v.column) + v.length) {
          out += '^';
          break;
        }
    }
    WriteReportTaggedLineRaw(out);
  }
}

void WriteReportFormHeader() {
  TReportFormState& s = ReportForm();
  if (s.block == nullptr) return;
  if (s.PageNumberLine != 0 && s.PageNumberColumn != 0) {
    // Always three characters, so the number before is fully replaced: page 7 gives two spaces and
    // 7, page 1234 gives 234.
    std::string n = std::to_string(ReportOutput().PageCounter % 1000);
    n.insert(0, 3 - std::min<size_t>(3, n.size()), ' ');
    const size_t room = kFormLineBytes - s.PageNumberColumn;
    std::memcpy(LineStart(s.PageNumberLine) + s.PageNumberColumn, n.data(), std::min(room, n.size()));
  }
  PrintFormLines(1, s.FormHeaderLines);
}

void WriteReportFormFooter() { PrintFormLines(ReportForm().FormHeaderLines + 1, ReportForm().FormFootEnd); }

// A form without a foot gives 0.
uint8_t ReportFormFooterLines() {
  const TReportFormState& s = ReportForm();
  return s.FormFootEnd > s.FormHeaderLines ? uint8_t(s.FormFootEnd - s.FormHeaderLines) : 0;
}

}  // namespace orb::print
