// The material groups ("Materiálové skupiny", SK_MASKU or the yearly file):
// a two-digit number, a name and the account the group is posted to;
// stored, looked up and exchanged as SK_MATSK.DBF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "recfile/record_file.h"
#include "records/codelists/material_groups.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::codelists {

struct TMaterialGroupListState {
  recfile::PRecordFile File = nullptr;
  TMaterialGroupRecord Record{};
  TMaterialGroupRecord Saved{};
  int32_t MarkCount = 0;
};
TMaterialGroupListState& MaterialGroupList();

void SetupMaterialGroupFile(recfile::PRecordFile& file);
// " Vybráno : " + the count padded to 4 + " věta" / " věty" / " vět ".
std::string MaterialGroupMarkFrameText(int32_t count);

// A yearly list offers the previous year's records when its file is empty.
void OpenMaterialGroups();
void CloseMaterialGroups();
bool IsMaterialGroupListOpen();
// The name (30 characters; blanks when missing or the list is closed).
std::string GetMaterialGroupName(std::string_view number);

std::string FormatMaterialGroupListLine(const TMaterialGroupRecord& r, int order);
std::string MaterialGroupListHeaderText(int order);

void PrintMaterialGroupListHeader();
bool PrintMaterialGroupListLine(recfile::TRecordFile* file, const uint8_t* record);
bool MaterialGroupMatchesFilter(const uint8_t* record);

// SK_MATSK.DBF: CISMASKU N2, NAZMASKU C30, SUAU C6.
std::string MaterialGroupDbfFieldName(int n);
void DefineMaterialGroupDbfFields(exchange::TDbfFile& dbf);
void ReadMaterialGroupFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
void WriteMaterialGroupToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ImportMaterialGroupDbf(recfile::TRecordFile* file);
void ExportMaterialGroupDbf(recfile::TRecordFile* file);

}  // namespace orb::codelists
