// The plots (dimension level 7), kept in POZEMKY (POZEMK + the year's two
// digits while yearly company code lists apply): each plot belongs to a
// cost centre and lists up to 20 performances carried out on it. The
// performance fields of its form limit their pick list to the plot's cost
// centre. Exchanged as POZEMEK.DBF.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "codelists/core/cost_centres_lists.h"
#include "recfile/record_file.h"
#include "records/codelists/plots.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::codelists {

struct TPlotListState : TDimensionListState<TPlotRecord> {
  // The names of the plot's performances 1 .. 20 (20 characters each).
  std::array<TStr<20>, kPlotPerformanceSlots> Names{};
};
static_assert(sizeof(std::array<TStr<20>, kPlotPerformanceSlots>) == 420);
TPlotListState& PlotList();

void SetupPlotFile(recfile::PRecordFile& file);

void OpenPlotList();
void ClosePlotList();
bool IsPlotListOpen();
// The name (20 characters; blanks when missing or the list is closed).
std::string GetPlotName(std::string_view code);
void ClearPlotRecord();
void SetPlotLookupKey(std::string_view value, uint8_t* record);
// Whether the performances list is limited to those of the current plot.
bool& PlotPerformanceLimit();

std::string FormatPlotRow(const TPlotRecord& r, int order);
std::string PlotHeading(int order);
void TogglePlotOrder(recfile::TRecordFile* file);
void PrintPlotListHeader();
bool PrintPlotListLine(recfile::TRecordFile* file, const uint8_t* record);

// POZEMEK.DBF: CISPOZEM N5, NAZPOZEM C20, CISSTRED N5, VYKON001 .. VYKON020 N4.
void DefinePlotDbfFields(exchange::TDbfFile& dbf);
void ReadPlotFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
void WritePlotToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ImportPlotDbf(recfile::TRecordFile* file);
void ExportPlotDbf(recfile::TRecordFile* file);

}  // namespace orb::codelists
