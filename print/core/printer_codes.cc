// Printer definitions (".DFP") and the expansion of tags at print time.
#include <algorithm>
#include <cctype>

#include "base/kamenicky.h"
#include "print/core/report_output.h"
#include "common/document_services.h"

namespace orb::print {

namespace {

// Holds the one active table of printer control codes, fills it from a definition file or from a
// built-in plain-text definition, and replaces the "^nn" tags of a print line with the table's
// bytes. A definition is parsed into a fresh table that becomes the active one only when loading
// succeeds. A "^91" to "^94" tag can switch the printer and reload the table in the middle of a
// line. With no table loaded, valid tags expand to nothing.
std::unique_ptr<TPrinterCodes> g_codes;
// Has to follow g_codes: the reload after a printer switch reads it to choose between the plain
// definition and the printer's file.
bool g_plainText = false;  // g_codes is the plain-text definition

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Adds one byte; false once the 5120 bytes are used.
bool AddByte(TPrinterCodes& c, uint8_t b) {
  if (c.used >= kPrinterCodeBytes) return false;
  c.bytes[c.used++] = b;
  ++c.codeBytes;
  return true;
}

// One definition line into the entry of c.loadCode; false when the line
// makes the definition malformed.
bool ParseLine(TPrinterCodes& c, std::string_view line) {
  if (line.empty()) return true;
  // Starts are 1-based, which leaves 0 to mean "no code"; GetPrinterCode subtracts the 1 again.
  const uint16_t start = uint16_t(c.used + 1);
  c.codeBytes = 0;
  c.parsePosition = 0;
  if (line[0] == '<') {
    size_t close = std::string_view::npos;
    // The closing bracket counts only when a space follows it, so "<a>b> note" stores "<a>b>", and
    // a line that ends right at ">" is malformed.
    for (size_t i = 0; i + 1 < line.size(); ++i)
      if (line[i] == '>' && line[i + 1] == ' ') {
        close = i;
        break;
      }
    if (close == std::string_view::npos) return false;
    if (c.used + close + 1 > size_t(kPrinterCodeBytes)) return false;
    for (size_t i = 0; i <= close; ++i) AddByte(c, uint8_t(line[i]));
  } else if (line[0] == '\\') {
    if (c.used >= kPrinterCodeBytes) return false;
    for (char ch : line) {
      if (ch == ' ') break;
      // Each backslash becomes ESC and the first space ends the code: "\E reset" stores the two
      // bytes 27 and 'E'.
      if (!AddByte(c, ch == '\\' ? 27 : uint8_t(ch))) break;
    }
  } else {
    size_t pos = 0;
    // Exactly one separator is skipped after each number, so two in a row end the list: "27 69
    // note" gives the bytes 27 and 69.
    while (pos < line.size() && IsDigit(line[pos])) {
      unsigned n = 0;
      int digits = 0;
      while (pos < line.size() && IsDigit(line[pos])) {
        // Digits after the third are consumed but ignored, and the value wraps at 256: "300"
        // stores 44.
        if (digits < 3) n = n * 10 + unsigned(line[pos] - '0');
        ++digits;
        ++pos;
      }
      AddByte(c, uint8_t(n % 256));
      ++pos;  // the separator
    }
  }
  if (c.codeBytes > 0) c.entries[c.loadCode] = {start, c.codeBytes};
  return true;
}

void ReportCodesFileError(std::string_view fileName, int err) {
  common::SmallDialogSources().reportFileError("Kódy pro řízení tisku"_kam, fileName, err);
}

}  // namespace

TPrinterCodes* PrinterCodes() { return g_codes.get(); }

// Expects an empty table, because bytes are appended after c.used. After dlMalformed the table
// keeps the lines parsed so far, so the caller has to discard it.
TDfpLoadResult ParsePrinterCodes(TPrinterCodes& c, std::string_view text) {
  size_t pos = 0;
  bool atEnd = text.empty();
  auto readLine = [&] {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    atEnd = pos >= text.size();
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > 255) line = line.substr(0, 255);
    return line;
  };
  for (int i = 0; i < 4 && !atEnd; ++i) readLine();
  std::string_view last;
  int code = 1;
  // Reading stops after code 89, since tags starting with 9 are printer switches. A line starting
  // with "@" also ends it; that line is still parsed but yields no bytes.
  while (!atEnd && !(last.size() > 0 && last[0] == '@') && code < 90) {
    last = readLine();
    c.loadCode = uint8_t(code);
    if (!ParseLine(c, last)) return dlMalformed;
    ++code;
  }
  return dlOk;
}

TDfpLoadResult LoadPrinterCodes(TPrinterCodes& codes, std::string_view fileName) {
  platform::TFileHandle h = -1;
  platform::TDosError e = platform::OpenFile(fileName, true, true, h);
  std::string text;
  if (e == 0) {
    uint64_t size = 0;
    e = platform::GetFileSize(h, size);
    if (e == 0) {
      text.resize(size);
      size_t done = 0;
      e = platform::ReadAt(h, 0, text.data(), text.size(), done);
      // A short read counts as an error, so a partly read definition is never parsed.
      if (e == 0 && done != size) e = 30;
    }
    platform::TDosError ce = platform::CloseFile(h);
    // An earlier open or read error takes precedence over one from closing.
    if (e == 0) e = ce;
  }
  if (e != 0) {
    ReportCodesFileError(fileName, e);
    return dlFileError;
  }
  if (ParsePrinterCodes(codes, text) == dlMalformed) {
    ShowPrintWarning(std::string("Chyba při načítání DFP souboru~"_kam) + "\x01" + std::string(fileName) + "\x01");
    return dlMalformed;
  }
  return dlOk;
}

bool LoadCurrentPrinterCodes() {
  // The old table goes first, so a failed load leaves no codes rather than those of the previous
  // printer.
  FreePrinterCodes();
  auto codes = std::make_unique<TPrinterCodes>();
  if (LoadPrinterCodes(*codes, ReportOutput().PrinterDefFileName) != dlOk) return false;
  g_codes = std::move(codes);
  return true;
}

void UsePlainTextPrinterCodes() {
  auto codes = std::make_unique<TPrinterCodes>();
  // Four header lines, codes 1..14 undefined, code 15 a form feed.
  ParsePrinterCodes(*codes, std::string(4 + 14, '\n') + "12\n");
  g_codes = std::move(codes);
  g_plainText = true;
}

void FreePrinterCodes() {
  g_codes.reset();
  g_plainText = false;
}

std::string GetPrinterCode(int code) {
  if (!g_codes || code < 1 || code > kPrinterCodeCount) return {};
  const auto& e = g_codes->entries[code];
  if (e.length == 0 || e.start == 0) return {};
  return std::string(reinterpret_cast<const char*>(g_codes->bytes.data()) + e.start - 1, e.length);
}

// Works in place, left to right. For "a^15b" the tag is cut out, the bytes of code 15 are inserted
// at index 1, and the scan continues behind them.
void ExpandPrintCodes(std::string& line) {
  if (line.empty()) return;
  // A raw form feed is turned into tag 15, so the printer's definition decides which bytes eject
  // the page.
  if (size_t ff = line.find('\x0C'); ff != std::string::npos) line.replace(ff, 1, "^15");
  size_t pos = 0;
  while ((pos = line.find('^', pos)) != std::string::npos) {
    // "^^" is one caret of the data.
    if (pos + 1 < line.size() && line[pos + 1] == '^') {
      line.erase(pos, 1);
      // Steps over the remaining caret, which would otherwise be read as the start of a tag.
      ++pos;
      continue;
    }
    const std::string tag = line.substr(pos + 1, 2);
    line.erase(pos, 1 + tag.size());
    if (tag.size() == 2 && tag[0] == '9') {
      TReportOutputState& o = ReportOutput();
      // Printer 4 is never left through a tag. Tags starting with 9 that switch nothing are
      // dropped silently.
      if (o.PrinterNumber != 4 && tag[1] >= '1' && tag[1] <= '4') {
        o.PrinterNumber = uint8_t(tag[1] - '0');
        // Runs before the reload, so a definition file name set by the hook is the one that gets
        // loaded.
        if (o.PrinterChangedHook && o.PrinterChangedHook != EmptyProcedure) o.PrinterChangedHook();
        // The output stays where the print began: plain text stays plain.
        const bool plain = g_plainText;
        FreePrinterCodes();
        if (plain) UsePlainTextPrinterCodes();
        else LoadCurrentPrinterCodes();
      }
      continue;
    }
    const bool valid = tag.size() == 2 && IsDigit(tag[0]) && IsDigit(tag[1]) && tag != "00";
    if (!valid) {
      // The bad tag is put back between marker bytes so that the warning shows where it stands.
      // Expansion then stops, which limits a line to one warning and leaves its later tags as they
      // are.
      line.insert(pos, std::string("\x04^") + tag + "\x04");
      std::string shown = line;
      const size_t a = shown.find_first_not_of(' '), b = shown.find_last_not_of(' ');
      shown = a == std::string::npos ? std::string() : shown.substr(a, b - a + 1);
      ShowPrintWarning(std::string("Neplatný kód řízení tisku ["_kam) + "\x03^" + tag + "\x03]~~\x02TEXT:\x02~~\x01" +
                       shown);
      break;
    }
    const std::string bytes = GetPrinterCode((tag[0] - '0') * 10 + (tag[1] - '0'));
    line.insert(pos, bytes);
    // Skips the inserted bytes, so a caret inside a printer code is not taken for a tag.
    pos += bytes.size();
  }
  if (line.size() > 255) line.resize(255);
}

// Removes tags without looking them up or checking for digits: "ab^15c" becomes "abc" and "^^"
// becomes "^". A single caret at the very end is kept.
void StripPrintCodes(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '^' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    if (text[i + 1] == '^') {
      out += '^';
      ++i;
      continue;
    }
    i += 2;  // the caret and (up to) two characters after it
  }
  text = std::move(out);
}

}  // namespace orb::print
