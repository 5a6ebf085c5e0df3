#include "common/page_header.h"

#include <algorithm>

#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "common/shell_values.h"

namespace orb::common {
namespace {

TPageHeaderState g_state;

// Writes text into line from the 1-based column on; what falls outside the
// line is left out.
void Put(std::string& line, int column, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    long c = long(column) + long(i);
    if (c >= 1 && c <= long(line.size())) line[size_t(c - 1)] = text[i];
  }
}

std::string RightAligned(unsigned value, size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string FileNamePart(std::string_view name) {
  size_t p = name.find_last_of("\\:");
  return std::string(p == std::string_view::npos ? name : name.substr(p + 1));
}

}  // namespace

char SeparatorCharOfType(uint8_t type) {
  switch (type) {
    case 1: return '*';
    case 2: return '-';
    case 3: return '=';
    case 4: return '#';
    case 5: return char(196);
    case 6: return char(205);
    default: return char(240);
  }
}

char SeparatorChar() { return SeparatorCharOfType(SeparatorTypeSettingHook()); }

bool IsLineDrawingSeparator() {
  uint8_t t = SeparatorTypeSettingHook();
  return t == 5 || t == 6;
}

void BuildPageHeader(std::string_view title1, std::string_view title2, std::string_view title3, int w,
                     std::string lines[5]) {
  w = std::clamp(w, 0, kMaxPageHeaderWidth);
  const char sep = SeparatorChar();
  const bool border = !IsLineDrawingSeparator();
  for (int i = 0; i < 5; ++i) lines[i].assign(size_t(w), ' ');
  if (w == 0) return;
  lines[0].assign(size_t(w), sep);
  lines[4].assign(size_t(w), sep);
  if (border)
    for (int i = 1; i <= 3; ++i) lines[i].front() = lines[i].back() = sep;
  const int left = border ? 3 : 1;
  const int shift = border ? 0 : 2;  // right texts end two columns further right

  TFirmNameLines firm = FirmNameLinesHook();
  std::string name = TrimText(firm.line1);
  std::string second = TrimText(firm.line2);
  if (!second.empty()) name += " " + second;
  Put(lines[1], left, name);
  Put(lines[1], w - 14 + shift, "Strana : " + RightAligned(ReportPageNumber(), 4));

  Put(lines[2], left, DateToText(LongDatePicture(), WorkingDate()));
  Put(lines[2], w - 15 + shift, ProgramTitleTextHook());

  Put(lines[3], left, CurrentTimeText("hh:mm") + " hod");
  Put(lines[3], w - 14 + shift, FileNamePart(CurrentReportName()));

  std::string_view titles[3] = {title1, title2, title3};
  for (int i = 0; i < 3; ++i) {
    int n = int(titles[i].size());
    if (n == 0) continue;
    Put(lines[i + 1], w / 2 - n / 2, titles[i]);
  }
}

void PrintPageHeader(std::string_view title1, std::string_view title2, std::string_view title3, int w) {
  w = std::clamp(w, 0, kMaxPageHeaderWidth);
  g_state.headerWidth = uint16_t(w);
  std::string lines[5];
  BuildPageHeader(title1, title2, title3, w, lines);
  SetPrintPitch(w);
  for (const auto& l : lines) WriteReportTitleLine(l);
}

void PrintPageHeaderNarrow(std::string_view t1, std::string_view t2, std::string_view t3) {
  PrintPageHeader(t1, t2, t3, 80);
}
void PrintPageHeaderMedium(std::string_view t1, std::string_view t2, std::string_view t3) {
  PrintPageHeader(t1, t2, t3, 96);
}
void PrintPageHeaderWide(std::string_view t1, std::string_view t2, std::string_view t3) {
  PrintPageHeader(t1, t2, t3, 132);
}

void SetPrintPitch(int w) {
  if (w <= 0) return;
  if (w <= 80) {
    SetCondenseCode(false);
    WriteReportCode17();
  } else if (w <= 96) {
    SetCondenseCode(false);
    WriteReportCode16();
  } else if (w <= 132) {
    WriteReportCode17();
    SetCondenseCode(true);
  } else {
    WriteReportCode16();
    SetCondenseCode(true);
  }
}

void PrintSeparatorLine(char ch) { WriteReportLine(std::string(g_state.headerWidth, ch)); }

TPageHeaderState& PageHeaderState() { return g_state; }
void ResetPageHeaderState() { g_state = TPageHeaderState{}; }

}  // namespace orb::common
