// The five-line header block that begins every page of a printed list, and
// the separator lines drawn with the character chosen in the print settings.
// The lines go out through the report output (common/report_hooks.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::common {

inline constexpr int kMaxPageHeaderWidth = 160;

// 1 "*", 2 "-", 3 "=", 4 "#", 5 the single line (196), 6 the double line
// (205), any other type the character 240.
char SeparatorCharOfType(uint8_t type);
// The character of the print setting SeparatorTypeSetting.
char SeparatorChar();
// Types 5 and 6 draw with line characters: no side borders in the header.
bool IsLineDrawingSeparator();

// The header block of width w (cut to 160), built as text lines 1 to 5.
// Line 2: the firm's name left, "Strana : " and the page number right;
// line 3: the working date left, the program's title right; line 4: the
// current time with " hod" left, the report's file name right; the titles
// centred in lines 2 to 4 over everything else.
void BuildPageHeader(std::string_view title1, std::string_view title2, std::string_view title3, int w,
                     std::string lines[5]);

// Remembers w, sets the printer pitch for it and writes the block as five
// title lines.
void PrintPageHeader(std::string_view title1, std::string_view title2, std::string_view title3, int w);
void PrintPageHeaderNarrow(std::string_view title1, std::string_view title2, std::string_view title3);  // 80
void PrintPageHeaderMedium(std::string_view title1, std::string_view title2, std::string_view title3);  // 96
void PrintPageHeaderWide(std::string_view title1, std::string_view title2, std::string_view title3);    // 132

// 0 nothing; 1..80 condensed off, ^17; 81..96 condensed off, ^16;
// 97..132 ^17, condensed on; above 132 ^16, condensed on.
void SetPrintPitch(int w);

// A line of the character as wide as the last header printed.
void PrintSeparatorLine(char ch);

struct TPageHeaderState {
  uint16_t headerWidth = 0;  // of the last header printed
};
TPageHeaderState& PageHeaderState();
void ResetPageHeaderState();

}  // namespace orb::common
