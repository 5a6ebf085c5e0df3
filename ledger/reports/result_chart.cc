/*
 * Collects the result groups of a statement in a temporary work file and turns them into a chart
 * description, a text of bracketed sections with key=value lines. CreateChartWorkFile comes first,
 * then one WriteChartGroupRecord per group; WriteResultChart reads the records back, has
 * BuildResultChart make the text and replaces the chart file with it. EraseChartWorkFile ends the
 * round, and must not come before WriteResultChart. The open handle and record count are shared by
 * these functions, so only one chart can be collected at a time.
 */
#include "ledger/reports/result_chart.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/file_utils.h"
#include "ledger/reports/result_statement_levels.h"
#include "platform/file.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/currency.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/shell_values.h"

namespace orb::ledger {

namespace {

// A negative handle means no open file. The count covers only records written in full, and so also
// gives the place of the next one.
struct TChartWork {
  platform::TFileHandle handle = -1;
  uint64_t count = 0;
};
TChartWork gWork;

// The period units of a kind: first month and number of months per unit.
struct TUnits {
  int count, first, months;
};
// Unit j, counted from 0, covers the months from first + j * months onwards: kind 3 with j = 1
// gives months 4 to 6. Kind 10 is a single month, held within 1 to 12. An unknown kind has no
// units and so yields no values.
TUnits UnitsOf(const TStatementDefinition& d) {
  switch (d.Kind) {
    case 1:
    case 2: return {12, 1, 1};
    case 3: return {4, 1, 3};
    case 4: return {6, 1, 1};
    case 5: return {6, 7, 1};
    case 6: return {3, 1, 1};
    case 7: return {3, 4, 1};
    case 8: return {3, 7, 1};
    case 9: return {3, 10, 1};
    case 10: return {1, std::clamp<int>(d.Month, 1, 12), 1};
    default: return {0, 1, 1};
  }
}

// Credit less debit, so a profit is positive and a loss negative. The month is used directly as
// the slot index.
double Result(const TAnnualLedgerRecord& r, int month) {
  return r.Slot[month].DAL.ToDouble() - r.Slot[month].MD.ToDouble();
}

std::string Amount(double v) { return common::RealToDecimalText(v, 15, 2); }

}  // namespace

// Worked out afresh on each call, so the sort work file name must not change between creating and
// erasing, or the erase would miss the file.
std::string ChartWorkFileName() { return shell::GetSortWorkFileName() + ".DTA"; }

bool CreateChartWorkFile() {
  EraseChartWorkFile();
  gWork.count = 0;
  return platform::CreateFile(ChartWorkFileName(), gWork.handle) == platform::deNone;
}

// Does nothing without an open file. A failed or short write is not counted, so the next record
// overwrites it; the caller is not told.
void WriteChartGroupRecord(const TChartGroupRecord& record) {
  if (gWork.handle < 0) return;
  size_t done = 0;
  if (platform::WriteAt(gWork.handle, gWork.count * kChartGroupRecordLength, &record, sizeof record, done) ==
          platform::deNone &&
      done == sizeof record)
    ++gWork.count;
}

std::vector<TChartGroupRecord> ReadChartWorkFile() {
  std::vector<TChartGroupRecord> records;
  if (gWork.handle < 0) return records;
  for (uint64_t i = 0; i < gWork.count; ++i) {
    TChartGroupRecord r;
    size_t done = 0;
    // Stops at the first record that cannot be read in full and returns those before it.
    if (platform::ReadAt(gWork.handle, i * kChartGroupRecordLength, &r, sizeof r, done) != platform::deNone ||
        done != sizeof r)
      break;
    records.push_back(r);
  }
  return records;
}

void EraseChartWorkFile() {
  if (gWork.handle >= 0) platform::CloseFile(gWork.handle);
  // Back to the closed state, so a second call does not close the same handle again.
  gWork = TChartWork{};
  platform::DeleteFile(ChartWorkFileName());
}

// Level 2 and kind 3 end the name in "_23.SGF", so a repeated export for the same year, level and
// kind replaces the earlier chart.
std::string ResultChartFileName(int level, int kind) {
  return shell::GetGraphsFolder() + "VY" + common::PeriodYearLetter(common::PeriodSettings.ucetniObdobi) + "_" +
         std::to_string(level) + std::to_string(kind) + ".SGF";
}

// Stronger results give a brighter red (loss) or green (otherwise), packed with red in the lowest
// byte. With value -50 and minimum -100, red is 128 + 64 = 192, and with green 100 and blue 40 the
// result is 2647232. The value must lie between minimum and maximum, or a component passes 255 and
// spills into the next.
int32_t ChartValueColour(double value, double minimum, double maximum) {
  // A zero limit would be a divisor of zero below.
  if (std::fabs(minimum) == 0) minimum = 1;
  if (maximum == 0) maximum = 1;
  int r, g, b;
  if (value < 0) {
    r = 128 + int(std::lround(127 * std::fabs(value) / std::fabs(minimum)));
    g = 100;
    b = 40;
  } else {
    r = 80;
    g = 128 + int(std::lround(127 * value / maximum));
    b = 120;
  }
  return r + 256 * g + 65536 * b;
}

// Kind 10 makes one series with a value per group; the other kinds make a series per group with a
// value per unit. The chart's own settings are written with the first group, so an empty list
// gives only the end marker.
std::string BuildResultChart(const std::vector<TChartGroupRecord>& groups, const TStatementDefinition& d) {
  std::string out;
  auto line = [&out](std::string_view text) { out += common::ConvertCodePage(text, 6) + "\r\n"; };
  const size_t n = groups.size();
  const TUnits u = UnitsOf(d);
  const bool monthly = d.Kind == 10;
  const bool total = d.ChartTotal != 0;
  const std::string year = common::PeriodYearText(common::PeriodSettings.ucetniObdobi);
  const std::string caption = GetLevelCaption(d.Level);
  for (size_t i = 1; i <= n; ++i) {
    const TChartGroupRecord& g = groups[i - 1];
    const std::string code = g.Code.str();
    if (i == 1) {
      line("[Chart]");
      line(monthly ? std::string("Series_Total=1") : "Series_Total=" + std::to_string(n));
      line(n > 10 ? "View3D=0" : "View3D=1");
      line("Gradient.EndColor=6659025");
      line("Gradient.StartColor=12711161");
      // A lone group is named in the title, as no legend is written for it.
      const std::string title = n == 1 ? code + " " : std::string();
      std::string text = "Title.Text1=" + year + " - " + d.Heading1.str() + " " + title;
      if (monthly) text += " (" + YearMonthCaption(u.first) + ")";
      line(text);
      line("Foot.Text1=" + common::FirmNameLinesHook().line1);
      const std::string unit = std::string(d.Kind == 1 ? "v tisících "_kam : "v ") + common::CurrencyPrefix();
      line(std::string("LeftAxis.Title.Caption=Výsledek "_kam) + unit.substr(0, 20));
      line("BottomAxis.Title.Caption=" + (monthly ? caption : std::string("Období"_kam)));
      if (monthly && n > 10) line("BottomAxis.LabelsAngle=90");
      line("BottomAxis.MinorTicks.Visible=0");
      // Appended directly, since the raw 0xA0 byte must not go through the code page conversion in
      // line(); the line end is therefore written here.
      out += "LeftAxis.AxisValuesFormat=#\xA0##0,\r\n";
      if (n > 1) line("Legend.Visible=1");
    }
    if (monthly) {
      if (i == 1) {
        line("");
        line("[Series1]");
        line("Title=" + caption);
        line("X_Total=" + std::to_string(n));
        line("BarWidthPercent=95");
      }
    } else {
      line("");
      line("[Series" + std::to_string(i) + "]");
      line(d.Level == 1 ? std::string("Title=Podnik") : "Title=" + code);
      line(n < 6 || u.count == 1 ? "SeriesType=2" : "SeriesType=1");
      // Must equal the number of value sections written below: twelve months with the total make
      // 13.
      line("X_Total=" + std::to_string(total ? u.count + 1 : u.count));
      line("BarWidthPercent=95");
      line("HorizAxis=2");
      if (n > 1) {
        line("MultiBar=1");
        line("ShowInLegend=1");
      }
    }
    std::vector<double> values;
    // Starting at 0 keeps minimum at or below zero and maximum at or above it, as ChartValueColour
    // needs.
    double sum = 0, minimum = 0, maximum = 0;
    for (int j = 0; j < u.count; ++j) {
      double v = 0;
      for (int m = 0; m < u.months; ++m) v += Result(g.Total, u.first + j * u.months + m);
      values.push_back(v);
      sum += v;
      minimum = std::min(minimum, v);
      maximum = std::max(maximum, v);
    }
    // Here the group is itself one point of Series1, placed by its number; the unit values and the
    // total below are skipped.
    if (monthly) {
      line("");
      line("[Series1Value" + std::to_string(i) + "]");
      line("Label=" + code);
      line("X=" + std::to_string(i));
      line("Y=" + Amount(values.empty() ? 0 : values[0]));
      continue;
    }
    static constexpr const char* kQuarters[] = {"I-Q", "II-Q", "III-Q", "IV-Q"};
    for (int j = 1; j <= u.count; ++j) {
      const double v = values[size_t(j - 1)];
      line("");
      line("[Series" + std::to_string(i) + "Value" + std::to_string(j) + "]");
      // Colours by size only for a lone group; with several, no colour is written for the values.
      if (n == 1) line("Color=" + std::to_string(ChartValueColour(v, minimum, maximum)));
      // Months are labelled by their number in the year, so kind 5 runs from 7 to 12, while X
      // counts from 1.
      line("Label=" + (d.Kind == 3 ? std::string(kQuarters[j - 1]) : std::to_string(u.first + j - 1)));
      line("X=" + std::to_string(j));
      line("Y=" + Amount(v));
    }
    if (total) {
      line("");
      line("[Series" + std::to_string(i) + "Value" + std::to_string(u.count + 1) + "]");
      line("Label=Celkem");
      // In the same packing as ChartValueColour, 255 is pure red for a loss or zero and 255 *
      // 65536 pure blue for a profit.
      if (n == 1) line("Color=" + std::to_string(sum <= 0 ? 255 : 255 * 65536));
      line("X=" + std::to_string(u.count + 1));
      line("Y=" + Amount(sum));
    }
  }
  line("");
  line("[EndOfFile]");
  return out;
}

// Leaves the work file open and in place. With no records the chart file is still replaced, by one
// holding just the end marker.
void WriteResultChart(const TStatementDefinition& d) {
  const std::string name = ResultChartFileName(d.Level, d.Kind);
  exchange::ReportFileError("Export grafu", name,
                            platform::ReplaceFileContents(name, BuildResultChart(ReadChartWorkFile(), d)));
}

}  // namespace orb::ledger
