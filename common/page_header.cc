#include "common/page_header.h"

#include <algorithm>
#include <cstring>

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
  // The columns of the text that fall within the line, copied at once.
  const long first = std::max(long(column), 1L),
             last = std::min(long(column) + long(text.size()) - 1, long(line.size()));
  if (first > last) return;
  std::memcpy(line.data() + (first - 1), text.data() + (first - column), size_t(last - first + 1));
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

namespace {

// The current time as the header prints it ("hh:mm" and " hod"), made again
// only when its hour or minute (or whether there is a time) changes: a long
// list prints thousands of headers a minute.
const std::string& HeaderTimeText() {
  static bool made = false, noTime = false;
  static uint8_t hours = 0, minutes = 0;
  static std::string text;
  const TTimeOfDay time = CurrentTime();
  uint8_t h, m, s;
  TimeToHMS(time, h, m, s);
  if (!made || noTime != (time == kNoTime) || h != hours || m != minutes) {
    text = TimeToText("hh:mm", time) + " hod";
    made = true;
    noTime = time == kNoTime;
    hours = h;
    minutes = m;
  }
  return text;
}

// The last header built: what it was built of, its lines, and its line 2
// before the page number and the first title went in. A header of the same
// parts takes those lines and puts only its page number and first title.
struct THeaderMemo {
  bool made = false;
  int w = 0;
  char sep = 0;
  bool border = false;
  std::string name, date, program, time, file, titles[3];
  std::string lines[5];
  std::string nameLine;
};
THeaderMemo g_memo;

}  // namespace

void BuildPageHeader(std::string_view title1, std::string_view title2, std::string_view title3, int w,
                     std::string lines[5]) {
  w = std::clamp(w, 0, kMaxPageHeaderWidth);
  const char sep = SeparatorChar();
  const bool border = !IsLineDrawingSeparator();
  if (w == 0) {
    for (int i = 0; i < 5; ++i) lines[i].clear();
    return;
  }
  const int left = border ? 3 : 1;
  const int shift = border ? 0 : 2;  // right texts end two columns further right

  TFirmNameLines firm = FirmNameLinesHook();
  std::string name = TrimText(firm.line1);
  std::string second = TrimText(firm.line2);
  if (!second.empty()) name += " " + second;
  const std::string date = DateToText(LongDatePicture(), WorkingDate());
  const std::string program = ProgramTitleTextHook();
  const std::string& time = HeaderTimeText();
  const std::string file = FileNamePart(CurrentReportName());
  const std::string_view titles[3] = {title1, title2, title3};
  THeaderMemo& m = g_memo;
  const std::string page = "Strana : " + RightAligned(ReportPageNumber(), 4);
  if (m.made && m.w == w && m.sep == sep && m.border == border && m.name == name && m.date == date &&
      m.program == program && m.time == time && m.file == file && m.titles[0] == title1 && m.titles[1] == title2 &&
      m.titles[2] == title3) {
    for (int i = 0; i < 5; ++i) lines[i] = m.lines[i];
    lines[1] = m.nameLine;
    Put(lines[1], w - 14 + shift, page);
    if (!title1.empty()) Put(lines[1], w / 2 - int(title1.size()) / 2, title1);
    return;
  }

  for (int i = 0; i < 5; ++i) lines[i].assign(size_t(w), ' ');
  lines[0].assign(size_t(w), sep);
  lines[4].assign(size_t(w), sep);
  if (border)
    for (int i = 1; i <= 3; ++i) lines[i].front() = lines[i].back() = sep;

  Put(lines[1], left, name);
  const std::string nameLine = lines[1];
  Put(lines[1], w - 14 + shift, page);

  Put(lines[2], left, date);
  Put(lines[2], w - 15 + shift, program);

  Put(lines[3], left, time);
  Put(lines[3], w - 14 + shift, file);

  for (int i = 0; i < 3; ++i) {
    int n = int(titles[i].size());
    if (n == 0) continue;
    Put(lines[i + 1], w / 2 - n / 2, titles[i]);
  }

  m.made = true;
  m.w = w;
  m.sep = sep;
  m.border = border;
  m.name = std::move(name);
  m.date = date;
  m.program = program;
  m.time = time;
  m.file = file;
  for (int i = 0; i < 3; ++i) m.titles[i] = titles[i];
  for (int i = 0; i < 5; ++i) m.lines[i] = lines[i];
  m.nameLine = nameLine;
}

void PrintPageHeader(std::string_view title1, std::string_view title2, std::string_view title3, int w) {
  w = std::clamp(w, 0, kMaxPageHeaderWidth);
  g_state.headerWidth = uint16_t(w);
  // The lines keep their room from page to page: a header of the same
  // parts is copied into it. A header printed while one is being printed
  // takes lines of its own.
  static std::string kept[5];
  static bool inUse = false;
  std::string own[5];
  std::string* const lines = inUse ? own : kept;
  struct TUse {
    bool& flag;
    const bool was;
    ~TUse() { flag = was; }
  } use{inUse, inUse};
  inUse = true;
  BuildPageHeader(title1, title2, title3, w, lines);
  SetPrintPitch(w);
  for (int i = 0; i < 5; ++i) WriteReportTitleLine(lines[i]);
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
