// The cost centres (dimension level 3): the list every other dimension list
// points to, kept in ZAVSTRED (ZAVSTR + the year's two digits while yearly
// company code lists apply). Each centre holds up to 126 allowed
// performances; while an entry form has a centre loaded, the performance
// pick list can be limited to them, and a performance the centre does not
// allow can be added to it on the spot. Exchanged as STREDISK.DBF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "codelists/core/cost_centres_lists.h"
#include "recfile/record_file.h"
#include "records/codelists/cost_centres.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::codelists {

using TCostCentreListState = TDimensionListState<TCostCentreRecord>;
TCostCentreListState& CostCentreList();

// The limit of the performance pick list to one cost centre (false at start).
struct TCostCentreLimit {
  bool Limited = false;
};
TCostCentreLimit& CostCentreLimit();

void SetupCostCentreFile(recfile::PRecordFile& file);

void OpenCostCentres();
void CloseCostCentres();
bool IsCostCentreListOpen();
// The name (35 characters; blanks when missing or the list is closed); the
// found record, or the cleared one with the code, stays in the buffer.
std::string GetCostCentreName(std::string_view code);
// The name of an existing centre (false when missing or closed).
bool FindCostCentreName(std::string_view code, std::string& name);

// The names a form shows beside its cost-centre and performance codes,
// looked up while the dimension is switched on for documents (blanks when
// missing): the centre's padded to centreWidth, the performance's to 20.
void LookUpLinkedNames(std::string_view centre, std::string_view performance, std::string& centreName,
                       std::string& performanceName, size_t centreWidth);

void ClearCostCentreRecord();
void SetCostCentreLookupKey(std::string_view value, uint8_t* record);

// The allowed performances of the centre in the record buffer.
bool CostCentreAllowsPerformance(std::string_view performance);
// Stores the performance in the first free slot of the centre in the record
// buffer: the centre is read anew by its key, the slot added to that image
// and the record rewritten against it, so that another station's change of
// the same centre is kept. False with no centre loaded, no free slot, or a
// failed write (reported by the record layer).
bool AddAllowedPerformance(std::string_view performance);
// The row filter of the limited performance browse (record number).
bool FilterAllowedPerformances(int32_t number);

std::string FormatCostCentreRow(const TCostCentreRecord& r, int order);
std::string CostCentreHeading(int order);
void ToggleCostCentreOrder(recfile::TRecordFile* file);

void PrintCostCentreListHeader();
bool PrintCostCentreListLine(recfile::TRecordFile* file, const uint8_t* record);

// STREDISK.DBF: CISSTRED N5, NAZSTRED C35, VYKON001 .. VYKON126 N4.
void DefineCostCentreDbfFields(exchange::TDbfFile& dbf);
void ReadCostCentreFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
void WriteCostCentreToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ImportCostCentreDbf(recfile::TRecordFile* file);
void ExportCostCentreDbf(recfile::TRecordFile* file);

}  // namespace orb::codelists
