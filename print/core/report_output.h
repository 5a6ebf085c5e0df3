// The report output: every report is first written as a text file (CR LF
// line ends, Kamenický) that carries printer control as tags of a caret and
// two digits (^28 emphasis on, ^15 end of page, ...). Only when the file is
// printed are the tags replaced by the bytes that the current printer's
// definition file (".DFP") gives for each code; ^91..^94 switch the printer.
//
// Data never carries tags: the line writers double every "^" of the text
// they are given ("^^"), and expanding or stripping reads "^^" as one
// literal caret. Tags come only from the code writers (SetEmphasis, NewPage,
// WriteReportCode, ...). See docs/formats.md.
//
// One report output exists for the whole program; its fields are public
// because reports set some of them directly.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace orb::print {

using TProc = void (*)();
// The absence of a procedure; the writers compare with it by identity (a
// null pointer counts as the same).
void EmptyProcedure();

struct TReportOutputState {
  // Whole names, never cut: a name too long for the file system fails its
  // open with the file error, it never writes to a shorter name.
  std::string ReportFileName;
  std::string PrinterDefFileName;
  uint16_t LineCounter = 1;
  int16_t PageCounter = 1;
  uint16_t FooterLines = 0;
  uint16_t PageLength = 64;
  uint8_t PrinterNumber = 1;  // 1..4
  bool PageBreaksOff = false;
  bool OutputFailed = false;
  bool AppendOutput = false;
  TProc PageHeaderProc = EmptyProcedure;
  TProc PageEndProc = EmptyProcedure;
  TProc PrinterChangedHook = EmptyProcedure;
  // Not part of the spelled-out state: the open file and where the next
  // byte goes, and whether a page header is being written (its own lines
  // must not start another one).
  platform::TFileHandle file = -1;
  uint64_t position = 0;
  bool inHeader = false;
};
TReportOutputState& ReportOutput();
// Closes an open output and puts every field back to its initial value.
void ResetReportOutput();

// ---- Opening and closing ----
// True when it failed (reported under "Výstup sestav").
bool OpenReportOutput(TProc headerProc);
// Names the report file by its whole name and opens it: every report whose
// name is built from folders opens through here, so the file written is the
// file the viewer is asked to show.
bool OpenReportOutputFile(std::string_view name, TProc headerProc);
bool CloseReportOutput();
// Writes out what the writers hold back, so that the file and OutputFailed
// tell all that was written (closing the output does it too).
void FlushReportOutput();
void ResetPageCounters();

// ---- Writers (texts of at most 255; nothing while OutputFailed) ----
// A style procedure writes its on or off code.
using TStyleProc = void (*)(bool on);
void WriteReportItem(std::string_view text, const TStyleProc* styles, int count, bool endLine);
void WriteReportLine(std::string_view text);
void WriteReportText(std::string_view text);
void WriteReportLineEmphasized(std::string_view text);
void WriteReportTextEmphasized(std::string_view text);
void WriteReportLineUnderlined(std::string_view text);
void WriteReportLineEmphasizedUnderlined(std::string_view text);
void WriteReportTitleLine(std::string_view text);
void WriteReportLineEmphasizedUnderlinedRaw(std::string_view text);
void WriteReportLineRaw(std::string_view text);
void WriteReportTextRaw(std::string_view text);
// Lines whose tags are meant - a print form's own lines, an edited text
// with its font codes: written as they stand, no caret doubled (their data
// comes in already escaped, EscapeReportData). With and without the page
// procedures.
void WriteReportTaggedLine(std::string_view text);
void WriteReportTaggedLineRaw(std::string_view text);

// ---- Single codes (no line end, no paging) ----
std::string FormatCodeTag(int code);  // "^05"
void WriteReportCode(int code);
void SetEmphasis(bool on);      // ^28 / ^29
void SetUnderline(bool on);     // ^35 / ^36
void SetCondenseCode(bool on);  // ^18 / ^19
void WriteReportCode16();
void WriteReportCode17();
void WriteReportCode37();
void WriteReportCode38();
void NewPage();
void PrintEmptyReportNote();

// A text of record data as the report file holds it: every "^" doubled.
std::string EscapeReportData(std::string_view text);

// ---- Printer definitions ----
inline constexpr int kPrinterCodeBytes = 5120;
inline constexpr int kPrinterCodeCount = 89;
struct TPrinterCodes {
  std::array<uint8_t, kPrinterCodeBytes> bytes{};
  struct TEntry {
    uint16_t start = 0;  // 1-based index into bytes
    uint8_t length = 0;  // 0: undefined
  };
  std::array<TEntry, kPrinterCodeCount + 1> entries{};  // [1..89]
  uint8_t loadCode = 0;
  uint16_t used = 0;
  uint8_t parsePosition = 0;
  uint8_t codeBytes = 0;
};
// The loaded definition; null while none is loaded.
TPrinterCodes* PrinterCodes();

// Why a definition did not load.
enum TDfpLoadResult : uint8_t {
  dlOk,
  dlFileError,  // could not be opened or read (reported under "Kódy pro řízení tisku")
  dlMalformed,  // a "<" line without "> ", or the 5120 bytes passed
};
// Loads a definition into `codes` (zeroed by the caller). A malformed
// definition shows the warning "Chyba při načítání DFP souboru" with the
// file's name; the print is refused and the program goes on.
TDfpLoadResult LoadPrinterCodes(TPrinterCodes& codes, std::string_view fileName);
// Parses the text of a definition file (the part after opening).
TDfpLoadResult ParsePrinterCodes(TPrinterCodes& codes, std::string_view text);
// LoadCurrentPrinterCodes: PrinterDefFileName into a fresh definition; the
// definition is freed again when loading fails.
bool LoadCurrentPrinterCodes();
// In place of the loaded definition, one for a printer that takes plain
// text (a queue that renders its jobs): no control code but the page end,
// a form feed. It stays until FreePrinterCodes, a printer switch included.
void UsePlainTextPrinterCodes();
void FreePrinterCodes();
std::string GetPrinterCode(int code);

// Replaces the tags of a line by code bytes; cuts the line at 255.
void ExpandPrintCodes(std::string& line);
// Deletes the tags of a text ("^^" stays as one caret).
void StripPrintCodes(std::string& text);

// ---- Small text routines ----
// Creates (rewrites) a text file; false after reporting under "Tisk sestavy".
bool CreateOutputTextFile(platform::TFileHandle& handle, std::string_view name);
// position is 1-based and advanced; the note text ends at a zero byte, a
// Ctrl-Z or its end.
void ReadMemoLine(std::string& line, size_t& position, std::string_view note, bool& atEnd);
void ReadMemoWord(std::string& word, size_t& position, std::string_view note, bool& atEnd);
void WriteMemoToReport(std::string_view note, std::string_view label);

// The warning box of the report output (invalid tag, malformed definition).
// Default: the message hooks' warning.
void ShowPrintWarning(std::string_view text);

}  // namespace orb::print
