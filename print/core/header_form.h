// The report header form SESTAVA.Fnn of the report generator: a text file
// whose first part is printed at the top of every page and whose second part
// at the bottom. The form is read into a work block of 45 lines of 255 bytes
// (a length byte and 254 characters); variables written into the form as "@"
// and a name are replaced by the report's title, the firm, the version, the
// date, the time, the page number and the author text.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::print {

inline constexpr int kFormLines = 45;
inline constexpr int kFormLineBytes = 255;
inline constexpr int kFormWorkBytes = kFormLines * kFormLineBytes;  // 11475

struct TReportFormBlock {
  std::array<uint8_t, kFormWorkBytes> bytes;
};
static_assert(sizeof(TReportFormBlock) == 11475);

struct TReportFormState {
  TReportFormBlock* block = nullptr;
  uint8_t FormHeaderLines = 0;
  uint8_t FormFootEnd = 0;
  uint8_t PageNumberLine = 0, PageNumberColumn = 0;
  // Where the last SetFormVariable found its name (0 when not found).
  uint8_t foundLine = 0, foundColumn = 0;
  // The columns the variables' values took: the form's own text keeps its
  // printer tags, a caret of a value is data.
  struct TValueSpan {
    uint8_t line = 0, column = 0, length = 0;
  };
  std::vector<TValueSpan> valueSpans;
};
TReportFormState& ReportForm();

// The fixed author text of the variable AUTOR.
inline constexpr std::string_view kReportAuthorText = "Orbanex";

// Allocates the block filled with blanks (run-time error 8 without memory);
// GeneratorFreeWork frees it.
void GeneratorAllocateWork();
void GeneratorFreeWork();
// "SESTAVA.F" + the number in two digits with a leading zero.
std::string ReportFormFileName(uint8_t number);
// Reads form n of the forms folder into the block; false when the file could
// not be opened or read.
bool ReadReportFormFile(uint8_t number);
// Reads a form from its full name (the reader behind ReadReportFormFile).
bool ReadReportFormPath(std::string_view path);
void SetFormVariable(std::string_view name, std::string_view value);
void ReportHeaderVariables(std::string_view title, std::string_view user, std::string_view version,
                           std::string_view date, std::string_view time, std::string_view author);
// Line n (1-based) of the block without its trailing blanks.
std::string FormLineText(int line);
void PrintFormLines(int first, int last);
// WriteReportFormHeader: the page number, then the header lines.
void WriteReportFormHeader();
// WriteReportFormFooter: the foot lines.
void WriteReportFormFooter();
// ReportFormFooterLines: FormFootEnd less FormHeaderLines.
uint8_t ReportFormFooterLines();

}  // namespace orb::print
