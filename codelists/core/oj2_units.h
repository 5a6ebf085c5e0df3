// The OJ2 units (dimension level 8), kept in OJ2 (OJ2___ + the year's two
// digits while yearly company code lists apply) with the number as the
// first index and the upper-cased name as the second; each unit names a
// cost centre and a performance. Exchanged as OJ2.DBF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "codelists/core/cost_centres_lists.h"
#include "recfile/record_file.h"
#include "records/codelists/oj2_units.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::codelists {

using TOj2ListState = TDimensionListState<TOj2Record>;
TOj2ListState& Oj2List();

void SetupOj2File(recfile::PRecordFile& file);

void OpenOj2List();
void CloseOj2List();
bool IsOj2ListOpen();
// The name (30 characters; blanks when missing or the list is closed).
std::string GetOj2Name(std::string_view number);
void ClearOj2Record();
void SetOj2LookupKey(std::string_view value, uint8_t* record);

std::string FormatOj2Row(const TOj2Record& r, int order);
std::string Oj2Heading(int order);
void ToggleOj2Order(recfile::TRecordFile* file);
void PrintOj2ListHeader();
bool PrintOj2ListLine(recfile::TRecordFile* file, const uint8_t* record);

// OJ2.DBF: CISOJ2 N6, NAZOJ2 C30, CISSTRED N5, CISVYKON N4.
void DefineOj2DbfFields(exchange::TDbfFile& dbf);
void ReadOj2FromDbf(exchange::TDbfFile& dbf, uint8_t* record);
void WriteOj2ToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ImportOj2Dbf(recfile::TRecordFile* file);
void ExportOj2Dbf(recfile::TRecordFile* file);

}  // namespace orb::codelists
