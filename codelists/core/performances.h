// The performances (dimension level 4): code, name and a coefficient that
// the list stores, shows and exchanges, kept in VYKONY (VYKONY + the
// year's two digits while yearly company code lists apply) and exchanged as
// VYKON.DBF; and the check of a performance field, which follows the limit
// of the cost centre loaded in the cost-centre list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "codelists/core/cost_centres_lists.h"
#include "recfile/record_file.h"
#include "records/codelists/performances.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::codelists {

using TPerformanceListState = TDimensionListState<TPerformanceRecord>;
TPerformanceListState& PerformanceList();

void SetupPerformanceFile(recfile::PRecordFile& file);

void OpenPerformanceList();
void ClosePerformanceList();
bool IsPerformanceListOpen();
// The name (20 characters; blanks when missing or the list is closed).
std::string GetPerformanceName(std::string_view code);
bool FindPerformanceName(std::string_view code, std::string& name);

void ClearPerformanceRecord();
void SetPerformanceLookupKey(std::string_view value, uint8_t* record);

std::string FormatPerformanceRow(const TPerformanceRecord& r, int order);
std::string PerformanceHeading(int order);
void TogglePerformanceOrder(recfile::TRecordFile* file);
void PrintPerformanceListHeader();
bool PrintPerformanceListLine(recfile::TRecordFile* file, const uint8_t* record);

// VYKON.DBF: CISVYKON N4, NAZVYKON C20, KOEF C10 with 5 decimals.
std::string FormatCoefficient(double value);
void DefinePerformanceDbfFields(exchange::TDbfFile& dbf);
void ReadPerformanceFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
void WritePerformanceToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ImportPerformanceDbf(recfile::TRecordFile* file);
void ExportPerformanceDbf(recfile::TRecordFile* file);

}  // namespace orb::codelists
