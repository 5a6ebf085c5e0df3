// The units of measure ("Měrné jednotky", SK_MJEDN): a two-digit number, a
// name and the unit's Intrastat code ("ZZZ" when it has none); stored,
// looked up and exchanged as SK_MEJED.DBF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "recfile/record_file.h"
#include "records/codelists/units.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::codelists {

struct TUnitListState {
  recfile::PRecordFile File = nullptr;
  TUnitRecord Record{};
  TUnitRecord Saved{};
  int32_t MarkCount = 0;
};
TUnitListState& UnitList();

void SetupUnitFile(recfile::PRecordFile& file);

void OpenUnitList();
void CloseUnitList();
bool IsUnitListOpen();
// The name (10 characters; blanks when missing, "??????????" when the list
// is closed).
std::string GetUnitName(std::string_view number);

std::string FormatUnitListLine(const TUnitRecord& r, int order);
std::string UnitListHeaderText(int order);

// A new unit: the next free number, Intrastat code "ZZZ", update mode 0.
void ClearUnitRecord();
void PrintUnitListHeader();
bool PrintUnitListLine(recfile::TRecordFile* file, const uint8_t* record);
bool UnitMatchesFilter(const uint8_t* record);

// SK_MEJED.DBF: CISMERJED N2, NAZMERJED C10, ICISMERJED C3.
std::string UnitDbfFieldName(int n);
void DefineUnitDbfFields(exchange::TDbfFile& dbf);
void ReadUnitFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
void WriteUnitToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ImportUnitDbf(recfile::TRecordFile* file);
void ExportUnitDbf(recfile::TRecordFile* file);

}  // namespace orb::codelists
