// The development of receivables and payables from a date: one line per
// date with the movement and the running state, the states kept in a
// temporary data file, and on request a text bar chart at the end of the
// report and a chart file for an outside chart viewer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/le.h"
#include "base/real48.h"
#include "receivables/core/saldo_listing.h"

namespace orb::receivables {

// One record of the data file: the date of a line and the state after it.
#pragma pack(push, 1)
struct TDevelopmentPoint {
  lei32 Date;     // 0: day number (the listing date for the opening line)
  TReal48 Value;  // 4: receivables minus payables
};
#pragma pack(pop)
static_assert(sizeof(TDevelopmentPoint) == 10);
static_assert(offsetof(TDevelopmentPoint, Value) == 4);

// The extremes of the chart values met while the lines are printed.
struct TDevelopmentChartValues {
  int32_t count = 0;
  double greatestAbsolute = 0;
  bool anyNegative = false;
  double greatest = 0, smallest = 0;
  uint8_t barWidth = 60;
  uint8_t fill = 177;
  void Note(double value);
};

// The data file: the sort work file's name with the extension ".DTA".
std::string DevelopmentDataFileName();
// GRAFY\SA + year letter + month letter + listing code + side code + ".SGF".
std::string DevelopmentChartFileName(const TSaldoListing& l);
// red + 256 × green + 65536 × blue of a point.
uint32_t DevelopmentPointColour(double value, const TDevelopmentChartValues& v);
// The axis line of the bar chart and the bar of one value.
std::string DevelopmentChartAxis(bool anyNegative);
std::string DevelopmentBar(double value, const TDevelopmentChartValues& v);

void WriteDevelopmentListing(TSaldoListing& l);
void AccumulateDevelopmentTotal(TSaldoListing& l, int level, std::string_view key);
void WriteDevelopmentChart(TSaldoListing& l);

}  // namespace orb::receivables
