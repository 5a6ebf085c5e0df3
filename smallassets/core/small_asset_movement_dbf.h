// The dBASE exchange of the small-asset movement documents: 36 columns in a
// fixed order (the three old locations share the name "DMSUMISTEN" and are
// told apart by their position), dates as "RRRRmmdd" (blanks for none),
// amounts as numbers of 14 with 2 decimals; the export and import of the
// document list go through the exchange engine.
#pragma once
#include <cstdint>
#include <string>

#include "exchange/core/dbf_file.h"
#include "recfile/record_file.h"

namespace orb::smallassets {

inline constexpr int kSmallAssetMovementDbfColumns = 36;

// The column's name (0 .. 35); empty for other numbers.
std::string SmallAssetMovementDbfFieldName(int column);
void DefineSmallAssetMovementDbfFields(exchange::TDbfFile& dbf);
void WriteSmallAssetMovementDbfRecord(exchange::TDbfFile& dbf, const uint8_t* record);
// The record is cleared by the engine before; marked version 5 and
// normalised. The cards are not changed.
void ReadSmallAssetMovementDbfRecord(exchange::TDbfFile& dbf, uint8_t* record);
// The default name: the movement file's name without its folder, less its
// last three characters, + "DBF".
std::string SmallAssetMovementDbfName();
// The list's commands over the open movement file.
void ExportSmallAssetMovementsDbf();
void ImportSmallAssetMovementsDbf();

}  // namespace orb::smallassets
