// The chart files of the yearly result statements: when a statement is
// exported and charts are switched on (InsExpDatProGrafy), the result of
// every dimension group is collected in a work file of 910-byte records
// while the statement runs; at its end the records become one chart
// description file (.SGF) under GRAFY, in the Windows code page with CR LF
// line ends, which an outside chart viewer reads: one bar series per group,
// one value per period of the statement.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/pstring.h"
#include "ledger/reports/result_definition.h"
#include "ledger/reports/yearly_ledger.h"
#include "records/ledger/result_chart.h"

namespace orb::ledger {

// The work file of a run (the station's sort work file with ".DTA").
std::string ChartWorkFileName();
bool CreateChartWorkFile();
// Appends a record to the work file of the run.
void WriteChartGroupRecord(const TChartGroupRecord& record);
std::vector<TChartGroupRecord> ReadChartWorkFile();
void EraseChartWorkFile();

// The chart file of the current period's year, level and kind:
// GRAFY\VY + year letter + "_" + level + kind + ".SGF".
std::string ResultChartFileName(int level, int kind);
// The chart file's bytes for the groups of a run.
std::string BuildResultChart(const std::vector<TChartGroupRecord>& groups, const TStatementDefinition& d);
// Writes the chart file from the work file; file errors are reported under
// "Export grafu".
void WriteResultChart(const TStatementDefinition& d);

// The colour of a bar value (R + 256 G + 65536 B).
int32_t ChartValueColour(double value, double minimum, double maximum);

}  // namespace orb::ledger
