/*
 * Prints how the balance of receivables and payables develops by date, and on request draws it as
 * a text chart and writes a chart file. WriteDevelopmentListing walks the sorted work file by key
 * 2 and feeds each movement to AccumulateDevelopmentTotal, which prints a date's line when the
 * next date begins and stores the state reached as a point in a temporary file.
 * WriteDevelopmentChart reads these points back, so it has to run after the last date is closed
 * and before the temporary file is deleted. The run's data file, extremes and current movement
 * live in one shared object.
 */
#include "receivables/core/saldo_development.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/kamenicky.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "receivables/core/listing_text.h"
#include "records/receivables/saldo_files.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/key_encoders.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/shell_values.h"
#include "base/progress.h"
#include "common/document_services.h"

namespace orb::receivables {

namespace {

// The data file and the chart values of the run being written.
struct TDevelopmentRun {
  platform::TFileHandle data = platform::InvalidFileHandle;
  std::string dataName;
  TDevelopmentChartValues values;
  int side = 0;         // of the merged record being written
  double movement = 0;  // its MD − DAL
};
// One run for the whole program: the totals and the chart work on the same object, so two listings
// cannot be written at the same time. WriteDevelopmentListing resets it at its start.
TDevelopmentRun& Run() {
  static TDevelopmentRun run;
  return run;
}

// Kamenický text in the chart file's code page; a character that code page
// lacks (the table gives it a blank) becomes "?" so that it is not lost
// without a trace.
std::string Windows(std::string_view kamenicky) {
  // The loop below compares the two texts index by index, which relies on the conversion giving
  // one byte for each byte.
  std::string text = common::ConvertToCodePage(common::cpWindows, kamenicky);
  for (size_t i = 0; i < text.size(); ++i)
    if (uint8_t(kamenicky[i]) >= 0x80 && text[i] == ' ') text[i] = '?';
  return text;
}

void OpenDataFile(TDevelopmentRun& r) {
  r.dataName = DevelopmentDataFileName();
  if (platform::CreateFile(r.dataName, r.data) != platform::deNone) r.data = platform::InvalidFileHandle;
}

// Closes and deletes the data file, then clears the handle and the name, so that a second call
// does nothing.
void CloseDataFile(TDevelopmentRun& r) {
  if (r.data != platform::InvalidFileHandle) platform::CloseFile(r.data);
  r.data = platform::InvalidFileHandle;
  if (!r.dataName.empty()) platform::DeleteFile(r.dataName);
  r.dataName.clear();
}

// The point goes into the slot numbered by count: the fourth point, with 10 bytes a record, to
// offset 30. The count grows after a full write alone, so a point that failed leaves no gap.
// Without a data file nothing is stored and the chart has no points.
void AppendPoint(TDevelopmentRun& r, int32_t date, double value) {
  if (r.data == platform::InvalidFileHandle) return;
  TDevelopmentPoint p;
  p.Date = date;
  p.Value = value;
  size_t done = 0;
  platform::WriteAt(r.data, uint64_t(r.values.count) * sizeof p, &p, sizeof p, done);
  if (done == sizeof p) ++r.values.count;
}

bool ReadPoint(const TDevelopmentRun& r, int32_t i, TDevelopmentPoint& p) {
  size_t done = 0;
  return r.data != platform::InvalidFileHandle &&
         platform::ReadAt(r.data, uint64_t(i) * sizeof p, &p, sizeof p, done) == platform::deNone && done == sizeof p;
}

// The chart file, line by line; a line that cannot be written is shown in
// the file-error box and the writing goes on.
class TChartFile {
 public:
  explicit TChartFile(std::string name) : name_(std::move(name)) {
    if (platform::CreateFile(name_, handle_) != platform::deNone) handle_ = platform::InvalidFileHandle;
  }
  ~TChartFile() {
    if (handle_ != platform::InvalidFileHandle) platform::CloseFile(handle_);
  }
  TChartFile(const TChartFile&) = delete;
  TChartFile& operator=(const TChartFile&) = delete;
  void Line(std::string_view text) {
    const std::string bytes = std::string(text) + "\r\n";
    size_t done = 0;
    // This value remains when the file could not be created, so each line is then reported as not
    // written.
    platform::TDosError err = platform::deAccessDenied;
    if (handle_ != platform::InvalidFileHandle)
      err = platform::WriteAt(handle_, position_, bytes.data(), bytes.size(), done);
    // Moves by the bytes really written, so the next line follows them without a hole. A short
    // write that brought no error code is reported as 101.
    position_ += done;
    if (err != platform::deNone || done != bytes.size())
      common::SmallDialogSources().reportFileError("Export dat", name_, err == platform::deNone ? 101 : int(err));
  }

 private:
  std::string name_;
  platform::TFileHandle handle_ = platform::InvalidFileHandle;
  uint64_t position_ = 0;
};

// A level's receivables and payables parts.
double& Part(TSaldoListingLevel& v, int side) { return side == 0 ? v.md : v.dal; }

}  // namespace

// The extremes start at 0, so greatest is never below 0 and smallest never above it. Bars and
// colours are scaled by them, so all values must be noted before the first one is drawn.
void TDevelopmentChartValues::Note(double value) {
  if (value < 0) anyNegative = true;
  greatestAbsolute = std::max(greatestAbsolute, std::fabs(value));
  greatest = std::max(greatest, value);
  smallest = std::min(smallest, value);
}

std::string DevelopmentDataFileName() { return shell::GetSortWorkFileName() + ".DTA"; }

std::string DevelopmentChartFileName(const TSaldoListing& l) {
  return shell::GetGraphsFolder() + "SA" + shell::PeriodYearLetter() + common::DigitChar(shell::PeriodMonth()) +
         std::to_string(l.conditions.listing) + std::to_string(l.conditions.side) + ".SGF";
}

// The share of the extreme on the value's own side sets the strength of one colour. With a
// greatest of 200, a value of 100 gives blue 128 + 63 = 191 and the result 80 + 256 × 120 + 65536
// × 191 = 12548176. A negative value has been noted itself, so smallest is below 0 and can divide.
uint32_t DevelopmentPointColour(double value, const TDevelopmentChartValues& v) {
  uint32_t red = 80, green = 120, blue = 128;
  if (value < 0) {
    red = 128 + uint32_t(std::trunc(127 * std::fabs(value) / std::fabs(v.smallest)));
    green = 100;
    blue = 40;
  } else if (v.greatest > 0) {
    // All values 0: no share of the greatest to scale by.
    blue = 128 + uint32_t(std::trunc(127 * value / v.greatest));
  }
  return red + 256 * green + 65536 * blue;
}

// Drawn to fit DevelopmentBar: with negative values the cross follows 4 + 25 = 29 characters, the
// half width used there; without them the line is 1 + 56 + 4 = 61 characters, the axis and a bar
// of 60. A change of either width has to be made in both.
std::string DevelopmentChartAxis(bool anyNegative) {
  if (anyNegative)
    return "(-)<" + RepeatedText("─"_kam, 25) + std::string("┼"_kam) + RepeatedText("─"_kam, 25) + ">(+)";
  return std::string("├"_kam) + RepeatedText("─"_kam, 56) + ">(+)";
}

// The length is the value's share of the greatest absolute value, cut to whole characters. Without
// negatives, 50 of 200 gives 60 × 50 / 200 = 15 characters and 45 blanks; with them, -50 of 200
// gives 29 × 50 / 200 = 7 characters that end at the axis, after 22 blanks.
std::string DevelopmentBar(double value, const TDevelopmentChartValues& v) {
  const int half = v.anyNegative ? 29 : v.barWidth;
  int length = 0;
  if (value != 0 && v.greatestAbsolute != 0)
    length = std::min(half, int(std::trunc(half * std::fabs(value) / v.greatestAbsolute)));
  const std::string fill(size_t(length), char(v.fill));
  const std::string axis("│"_kam);
  if (!v.anyNegative) return axis + fill + std::string(size_t(half - length), ' ');
  if (value < 0) return std::string(size_t(half - length), ' ') + fill + axis + std::string(size_t(length), ' ');
  return std::string(size_t(half), ' ') + axis + fill + std::string(size_t(half - length), ' ');
}

// A control break: while the key stays the same the movement is added, and when it changes the
// finished group is printed before the new one starts. Level 11 holds one date, level 12 the
// running state, which is never reset here, and level 13 the grand total. An empty stored key
// means that no group is open yet, so nothing is printed.
void AccumulateDevelopmentTotal(TSaldoListing& l, int level, std::string_view key) {
  TDevelopmentRun& r = Run();
  TSaldoListingLevel& v = l.levels[size_t(level)];
  TSaldoListingLevel& state = l.levels[12];
  if (v.key == key) {
    Part(v, r.side) += r.movement;
    if (level == 11) Part(state, r.side) += r.movement;
    return;
  }
  if (!v.key.empty()) {
    if (level == 11) {
      int32_t date = recfile::LongFromKey(v.key);
      if (date == 0) date = l.conditions.listingDate;
      // The new movement has not been added to the state yet, so this is the balance after the
      // date being closed.
      const double value = state.md - state.dal;
      AppendPoint(r, date, value);
      r.values.Note(value);
      l.line =
          ListingDate(date) + " " + FormatBalanceColumns(l, v.md, v.dal) + FormatBalanceColumns(l, state.md, state.dal);
      if (l.conditions.listingLayout == 0) print::WriteReportLineEmphasized(l.line);
      else print::WriteReportLine(l.line);
    } else {
      l.totalLine = "Celkem *** " + FormatBalanceColumns(l, v.md, v.dal);
      print::WriteReportLineEmphasized(l.totalLine);
    }
  }
  v.key = std::string(key);
  v.md = v.dal = 0;
  Part(v, r.side) = r.movement;
  // Added after the closed date's line is out, otherwise that line would already include the next
  // date's movement.
  if (level == 11) Part(state, r.side) += r.movement;
}

void WriteDevelopmentChart(TSaldoListing& l) {
  TDevelopmentRun& r = Run();
  TDevelopmentChartValues& v = r.values;
  TChartFile chart(DevelopmentChartFileName(l));
  chart.Line("[Chart]");
  chart.Line("Series_Total=1");
  chart.Line(Windows(std::string("Title.Text1=Pohledávky mínus závazky - vývoj od "_kam) +
                     ListingDate(l.conditions.listingDate)));
  chart.Line("Foot.Text1=" + Windows(common::FirmNameLinesHook().line1));
  chart.Line("BottomAxis.LabelsAngle=90");
  // The byte A0 is the no-break space of the Windows code pages. It stays outside Windows(), which
  // would convert it as a Kamenický letter.
  chart.Line("LeftAxis.AxisValuesFormat=#\xA0##0, " + Windows("Kč"_kam));
  chart.Line("");
  chart.Line("[Series1]");
  chart.Line("X_Total=" + std::to_string(v.count));
  chart.Line("Title=X");

  print::WriteReportLine("");
  l.chartStarted = true;
  print::NewPage();
  print::WriteReportLineEmphasized(std::string("* POHLEDÁVKY MÍNUS ZÁVAZKY "_kam) +
                                   DevelopmentChartAxis(v.anyNegative));
  TDevelopmentPoint p;
  // Ends at the first point that cannot be read back. The points were stored in the order of
  // printing, so they come in date order.
  for (int32_t i = 0; i < v.count && ReadPoint(r, i, p); ++i) {
    const double value = p.Value.ToDouble();
    print::WriteReportLine(ListingDate(p.Date.Get()) + " " + ListingAmount(value) + " " + DevelopmentBar(value, v));
    char y[64];
    std::snprintf(y, sizeof y, "%.2f", value);
    chart.Line("");
    chart.Line("[Series1Value" + std::to_string(i + 1) + "]");
    chart.Line("Color=" + std::to_string(DevelopmentPointColour(value, v)));
    chart.Line("Label=" + ListingDate(p.Date.Get()));
    chart.Line("X=" + std::to_string(i + 1));
    chart.Line(std::string("Y=") + y);
  }
  chart.Line("");
  chart.Line("[EndOfFile]");
}

void WriteDevelopmentListing(TSaldoListing& l) {
  if (l.failed) return;
  if (l.sortFile == nullptr || !recfile::ClearKeyPosition(l.sortFile, 2)) return;
  TDevelopmentRun& r = Run();
  r = TDevelopmentRun{};
  l.progressTotal = uint32_t(std::max<int32_t>(recfile::KeyCount(l.sortFile, 2), 0));
  l.anyItemPrinted = true;
  // Set ahead of the work and taken back at the very end, so that an interruption or a failed read
  // leaves the listing marked as failed.
  l.failed = true;
  OpenDataFile(r);
  const bool items = l.conditions.listingLayout == 0;
  int32_t number = 0;
  while (recfile::NextKeyEntry(l.sortFile, l.key, number, 2)) {
    progress::Step(l.progressCount, l.progressTotal);
    if (progress::Interrupted() || !recfile::ReadRecordAt(l.sortFile, SaldoBytes(l.merged), number)) {
      recfile::ResetEngineStatus();
      CloseDataFile(r);
      return;
    }
    // The key starts with four bytes of the date; a 1 in the fifth byte puts the movement on the
    // payables side.
    r.side = l.key.size() > 4 && l.key[4] == char(1) ? 1 : 0;
    r.movement = double(l.merged.MD) - double(l.merged.DAL);
    // Called before the item is printed, so that the line of the previous date comes out ahead of
    // the first item of the new one.
    AccumulateDevelopmentTotal(l, 11, l.key.substr(0, 4));
    AccumulateDevelopmentTotal(l, 13, "X");
    if (items) {
      const std::string columns =
          r.side == 0 ? FormatBalanceColumns(l, r.movement, 0) : FormatBalanceColumns(l, 0, r.movement);
      print::WriteReportLine(ListingDate(l.merged.DATUM.Get()) + " " + columns + "   Doklad:" + l.merged.DOKLAD.str() +
                             "     SuAu:" + l.merged.SuAu.str() + " Fakt:" + l.merged.FAKT.str());
    }
  }
  recfile::ResetEngineStatus();
  ClearSaldoRecord(l.merged);
  r.side = 0;
  r.movement = 0;
  // An empty key differs from any open group's key and so prints the last date, then the grand
  // total. The movement is 0 by now, so nothing more is added; with no entries at all both calls
  // print nothing.
  AccumulateDevelopmentTotal(l, 11, "");
  AccumulateDevelopmentTotal(l, 13, "");
  if (l.conditions.barChart) WriteDevelopmentChart(l);
  CloseDataFile(r);
  l.failed = false;
}

}  // namespace orb::receivables
