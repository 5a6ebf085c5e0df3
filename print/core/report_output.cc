#include "print/core/report_output.h"

#include <algorithm>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/document_services.h"

namespace orb::print {

namespace {

TReportOutputState g_output;

bool IsEmpty(TProc p) { return p == nullptr || p == EmptyProcedure; }

void ReportOutputError(int err) {
  common::SmallDialogSources().reportFileError("Výstup sestav"_kam, g_output.ReportFileName, err);
}

// The bytes written and not yet in the file: they go out a block at a
// time, and whenever the file is closed, another opened, or the output's
// state is asked for (FlushReportOutput). A buffer of fixed room that the
// writers copy into: a line costs a copy, never an allocation.
constexpr size_t kPendingBlock = size_t(64) << 10;
// Room past the block, so that a line that reaches the block still fits.
constexpr size_t kPendingRoom = kPendingBlock + 1024;
struct TPending {
  std::unique_ptr<char[]> data;
  size_t size = 0;
  bool empty() const { return size == 0; }
  void clear() { size = 0; }
};
TPending g_pending;
// Whether the program's end writes out what is pending, as it would find
// an output left open written up to its last line.
bool g_flushAtExit = false;

// Writes the pending bytes at the output's position; a failure is reported
// once and silences the output until the next successful open.
void WritePending() {
  if (g_pending.empty()) return;
  if (g_output.OutputFailed || g_output.file < 0) {
    g_pending.clear();
    return;
  }
  size_t done = 0;
  platform::TDosError e =
      platform::WriteAt(g_output.file, g_output.position, g_pending.data.get(), g_pending.size, done);
  if (e == 0 && done != g_pending.size) e = 29;  // write fault
  g_output.position += done;
  g_pending.clear();
  if (e != 0) {
    g_output.OutputFailed = true;
    ReportOutputError(e);
  }
}

// Copies bytes into the pending block, writing it out each time it fills.
void AppendPending(const char* bytes, size_t n) {
  if (!g_pending.data) g_pending.data.reset(new char[kPendingRoom]);
  while (n > 0) {
    const size_t k = std::min(n, kPendingRoom - g_pending.size);
    if (k > 0) std::memcpy(g_pending.data.get() + g_pending.size, bytes, k);
    g_pending.size += k;
    bytes += k;
    n -= k;
    if (g_pending.size >= kPendingBlock) WritePending();
  }
}

// Writes bytes as they are (a file not open is reported at once).
void WriteBytes(std::string_view bytes) {
  if (g_output.OutputFailed) return;
  if (g_output.file < 0) {
    g_output.OutputFailed = true;
    ReportOutputError(6);
    return;
  }
  AppendPending(bytes.data(), bytes.size());
}

// True while a tagged line is written: its carets are tags already.
bool g_tagged = false;

void WriteRaw(std::string_view text) {
  const std::string_view t = text.substr(0, std::min<size_t>(text.size(), 255));
  if (g_tagged || t.find('^') == std::string_view::npos) WriteBytes(t);
  else WriteBytes(EscapeReportData(t));
}

// Whether the next line starts no page procedure: a page header or page
// end is being written (its own lines must not start another one), or the
// line falls within a page, past its first line and before the footer.
inline bool NoPageProcedureDue() {
  return g_output.inHeader ||
         (g_output.LineCounter > 1 && g_output.LineCounter + g_output.FooterLines <= g_output.PageLength);
}

// The page end when the next line would reach the footer lines, the page
// header before the first line of a page.
void RunPageProcedures() {
  if (NoPageProcedureDue()) return;
  g_output.inHeader = true;
  if (g_output.LineCounter + g_output.FooterLines > g_output.PageLength && !IsEmpty(g_output.PageEndProc))
    g_output.PageEndProc();
  if (g_output.LineCounter == 1 && !IsEmpty(g_output.PageHeaderProc)) g_output.PageHeaderProc();
  g_output.inHeader = false;
}

// Copies n bytes and tells whether none of them is a caret. The bytes are
// copied whatever they hold: a text with a caret is copied in vain, to
// room that the caller has not yet counted as written.
[[gnu::always_inline]] inline bool CopyTextWithoutCaret(char* to, const char* from, size_t n) {
#if defined(__SSE2__)
  if (n >= 16) {
    const __m128i caret = _mm_set1_epi8('^');
    __m128i found = _mm_setzero_si128();
    const auto copy16 = [&](size_t at) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), v);
      found = _mm_or_si128(found, _mm_cmpeq_epi8(v, caret));
    };
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
      copy16(i);
      copy16(i + 16);
    }
    if (i + 16 <= n) {
      copy16(i);
      i += 16;
    }
    // The last sixteen bytes, overlapping those copied before them.
    if (i < n) copy16(n - 16);
    return _mm_movemask_epi8(found) == 0;
  }
  for (size_t i = 0; i < n; ++i) {
    const char c = from[i];
    if (c == '^') return false;
    to[i] = c;
  }
  return true;
#else
  if (n == 0) return true;
  if (std::memchr(from, '^', n) != nullptr) return false;
  std::memcpy(to, from, n);
  return true;
#endif
}

// A plain line of text (no caret in it) and its line end copied at once
// into the pending block; false (nothing written) where the line takes the
// general path: the output is silenced or not open, or the text holds a
// caret. The block is written out once it is full, so that it always has
// room for one more line.
[[gnu::always_inline]] inline bool WritePlainLine(std::string_view t) {
  if (g_output.OutputFailed || g_output.file < 0 || !g_pending.data) return false;
  const size_t n = std::min<size_t>(t.size(), 255);
  if (g_pending.size + n + 2 > kPendingRoom) return false;
  char* to = g_pending.data.get() + g_pending.size;
  if (!CopyTextWithoutCaret(to, t.data(), n)) return false;
  to[n] = '\r';
  to[n + 1] = '\n';
  g_pending.size += n + 2;
  if (g_pending.size >= kPendingBlock) WritePending();
  if (g_output.OutputFailed) return true;
  ++g_output.LineCounter;
  if (g_output.LineCounter > g_output.PageLength) NewPage();
  return true;
}

void EndLine() {
  if (g_output.OutputFailed) return;
  WriteBytes("\r\n");
  if (g_output.OutputFailed) return;
  ++g_output.LineCounter;
  if (g_output.LineCounter > g_output.PageLength) NewPage();
}

}  // namespace

void EmptyProcedure() {}

TReportOutputState& ReportOutput() { return g_output; }

void FlushReportOutput() { WritePending(); }

void ResetReportOutput() {
  WritePending();
  if (g_output.file >= 0) platform::CloseFile(g_output.file);
  FreePrinterCodes();
  g_output = TReportOutputState{};
}

void ResetPageCounters() {
  g_output.LineCounter = 1;
  g_output.PageCounter = 1;
}

bool OpenReportOutputFile(std::string_view name, TProc headerProc) {
  g_output.ReportFileName = std::string(name);
  return OpenReportOutput(headerProc);
}

bool OpenReportOutput(TProc headerProc) {
  g_output.PageHeaderProc = headerProc ? headerProc : EmptyProcedure;
  WritePending();
  if (g_output.file >= 0) {
    platform::CloseFile(g_output.file);
    g_output.file = -1;
  }
  platform::TDosError e = 0;
  g_output.position = 0;
  if (g_output.AppendOutput) {
    e = platform::OpenFile(g_output.ReportFileName, false, false, g_output.file);
    if (e == 2) e = platform::CreateFile(g_output.ReportFileName, g_output.file);
    uint64_t size = 0;
    if (e == 0 && platform::GetFileSize(g_output.file, size) == 0) g_output.position = size;
  } else {
    e = platform::CreateFile(g_output.ReportFileName, g_output.file);
  }
  if (e != 0) {
    g_output.file = -1;
    g_output.OutputFailed = true;
    ReportOutputError(e);
    return true;
  }
  g_output.OutputFailed = false;
  g_output.inHeader = false;
  ResetPageCounters();
  if (!g_flushAtExit) {
    g_flushAtExit = true;
    AddExitProc(FlushReportOutput);
  }
  return false;
}

bool CloseReportOutput() {
  WritePending();
  platform::TDosError e = g_output.file >= 0 ? platform::CloseFile(g_output.file) : platform::TDosError(6);
  g_output.file = -1;
  if (e != 0) {
    ReportOutputError(e);
    return true;
  }
  return false;
}

void WriteReportItem(std::string_view text, const TStyleProc* styles, int count, bool endLine) {
  if (g_output.OutputFailed) return;
  RunPageProcedures();
  if (count == 0 && endLine && WritePlainLine(text)) return;
  for (int i = 0; i < count; ++i) styles[i](true);
  WriteRaw(text);
  for (int i = 0; i < count; ++i) styles[i](false);
  if (endLine) EndLine();
}

namespace {
const TStyleProc kEmph[] = {SetEmphasis};
const TStyleProc kUnder[] = {SetUnderline};
const TStyleProc kBoth[] = {SetEmphasis, SetUnderline};
}  // namespace

// Most lines of every list: a plain line within a page is copied at once.
void WriteReportLine(std::string_view t) {
  if (!g_output.OutputFailed && NoPageProcedureDue() && WritePlainLine(t)) return;
  WriteReportItem(t, nullptr, 0, true);
}
void WriteReportText(std::string_view t) { WriteReportItem(t, nullptr, 0, false); }
void WriteReportLineEmphasized(std::string_view t) { WriteReportItem(t, kEmph, 1, true); }
void WriteReportTextEmphasized(std::string_view t) { WriteReportItem(t, kEmph, 1, false); }
void WriteReportLineUnderlined(std::string_view t) { WriteReportItem(t, kUnder, 1, true); }
void WriteReportLineEmphasizedUnderlined(std::string_view t) { WriteReportItem(t, kBoth, 2, true); }

void WriteReportTitleLine(std::string_view t) {
  SetEmphasis(true);
  WriteRaw(t);
  SetEmphasis(false);
  EndLine();
}

void WriteReportLineEmphasizedUnderlinedRaw(std::string_view t) {
  SetEmphasis(true);
  SetUnderline(true);
  WriteRaw(t);
  SetEmphasis(false);
  SetUnderline(false);
  EndLine();
}

void WriteReportLineRaw(std::string_view t) {
  if (WritePlainLine(t)) return;
  WriteRaw(t);
  EndLine();
}

void WriteReportTextRaw(std::string_view t) { WriteRaw(t); }

void WriteReportTaggedLine(std::string_view t) {
  if (g_output.OutputFailed) return;
  RunPageProcedures();
  WriteReportTaggedLineRaw(t);
}

void WriteReportTaggedLineRaw(std::string_view t) {
  g_tagged = true;
  WriteRaw(t);
  g_tagged = false;
  EndLine();
}

std::string FormatCodeTag(int code) {
  code = std::clamp(code, 0, 99);
  return std::string{'^', char('0' + code / 10), char('0' + code % 10)};
}

void WriteReportCode(int code) {
  code = std::clamp(code, 0, 99);
  const char tag[] = {'^', char('0' + code / 10), char('0' + code % 10)};
  WriteBytes({tag, sizeof tag});
}
void SetEmphasis(bool on) { WriteReportCode(on ? 28 : 29); }
void SetUnderline(bool on) { WriteReportCode(on ? 35 : 36); }
void SetCondenseCode(bool on) { WriteReportCode(on ? 18 : 19); }
void WriteReportCode16() { WriteReportCode(16); }
void WriteReportCode17() { WriteReportCode(17); }
void WriteReportCode37() { WriteReportCode(37); }
void WriteReportCode38() { WriteReportCode(38); }

void NewPage() {
  if (g_output.OutputFailed) return;
  g_output.LineCounter = 1;
  ++g_output.PageCounter;
  if (g_output.PageBreaksOff) return;
  WriteReportCode(15);
  if (!g_output.OutputFailed) WriteReportCode(14);
}

void PrintEmptyReportNote() {
  WriteReportLine("");
  WriteReportLine("[!] Prázdný výpis [!]"_kam);
  WriteReportLine("");
  WriteReportLineEmphasized("Žádný záznam nevyhovoval podmínkám zadání výpisu ..."_kam);
}

std::string EscapeReportData(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '^') out += '^';
  }
  return out;
}

// ---- Small text routines ----

bool CreateOutputTextFile(platform::TFileHandle& handle, std::string_view name) {
  std::string n(name);
  platform::TDosError e = platform::CreateFile(n, handle);
  if (e != 0) {
    handle = -1;
    common::SmallDialogSources().reportFileError("Tisk sestavy", n, e);
    return false;
  }
  return true;
}

namespace {
// Reads characters of a zero-terminated note from a 1-based position until
// `stop` says a character ends the piece (it then returns true); the end
// of the note, a zero byte or Ctrl-Z set the end flag.
template <typename Stop>
void ReadMemoPiece(std::string& out, size_t& position, std::string_view note, bool& atEnd, Stop stop) {
  out.clear();
  atEnd = false;
  if (position < 1) position = 1;
  while (true) {
    if (position > note.size() || note[position - 1] == '\0' || note[position - 1] == 26) {
      atEnd = true;
      return;
    }
    const char c = note[position - 1];
    ++position;
    if (stop(c)) return;
    out += c;
  }
}
void SkipLineFeed(size_t& position, std::string_view note) {
  if (position <= note.size() && note[position - 1] == '\n') ++position;
}
}  // namespace

void ReadMemoLine(std::string& line, size_t& position, std::string_view note, bool& atEnd) {
  ReadMemoPiece(line, position, note, atEnd, [&](char c) {
    if (c == '\r') SkipLineFeed(position, note);
    return c == '\r' || c == '\n';
  });
}

void ReadMemoWord(std::string& word, size_t& position, std::string_view note, bool& atEnd) {
  ReadMemoPiece(word, position, note, atEnd, [&](char c) {
    if (c == ' ') {
      word += ' ';
      while (position <= note.size() && note[position - 1] == ' ') ++position;
    } else if (c == '\r') {
      word += ' ';
      SkipLineFeed(position, note);
    }
    return c == ' ' || c == '\r' || c == '\n';
  });
}

void WriteMemoToReport(std::string_view note, std::string_view label) {
  size_t pos = 1;
  bool end = false;
  std::string line;
  ReadMemoLine(line, pos, note, end);
  // A note whose first line holds only blanks and zeros is no note.
  if (line.find_first_not_of(" 0") == std::string::npos) return;
  WriteReportLine(std::string(label) + line);
  const std::string indent(label.size(), ' ');
  while (!end) {
    ReadMemoLine(line, pos, note, end);
    if (end && line.empty()) break;
    WriteReportLine(indent + line);
  }
}

void ShowPrintWarning(std::string_view text) { WarningHook(text); }

}  // namespace orb::print
