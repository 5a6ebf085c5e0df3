// The exchange of the small-asset cards: the own dBASE layout (every card
// field, 22 columns), the general dBASE layout EMA00020.DBF shared with the
// fixed-asset register (65 columns, of which the cards fill and read a
// part), and the lines of the old fixed-position text file of small-asset
// state. The exchange engine does the walking, the dialogs and the add or
// replace decisions; the old-format import's dialog is the screens'.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/core/dbf_file.h"
#include "records/smallassets/small_asset_records.h"

namespace orb::smallassets {

inline constexpr std::string_view kGeneralCardDbfName = "EMA00020.DBF";

// The internal number an imported card takes next. Each import starts it
// past the highest internal number of the card file (1 in an empty one), so
// an added card never meets the number of a card already there.
int32_t& SmallAssetImportCounter();
void StartSmallAssetImportCounter(recfile::TRecordFile* cards);

void DefineOwnCardDbfFields(exchange::TDbfFile& dbf);
void WriteOwnCardDbfRecord(exchange::TDbfFile& dbf, const uint8_t* record);
void ReadOwnCardDbfRecord(exchange::TDbfFile& dbf, uint8_t* record);

void DefineGeneralCardDbfFields(exchange::TDbfFile& dbf);
void WriteGeneralCardDbfRecord(exchange::TDbfFile& dbf, const uint8_t* record);
void ReadGeneralCardDbfRecord(exchange::TDbfFile& dbf, uint8_t* record);

// The own layout's default name: the card file's name without its folder,
// less its last three characters, + "DBF".
std::string OwnCardDbfName();

// The exchanges over the open card file.
void ExportSmallAssetCardsDbf();
void ImportSmallAssetCardsDbf();
void ExportSmallAssetCardsGeneral();
void ImportSmallAssetCardsGeneral();

// One line of the old text file (positions from 1, up to 510 characters):
// the card (locations " 0", "  0", "     0", stamped as a current card
// held in the register), and the responsible person's number (right-aligned
// in 6) and name for the workers' list.
struct TOldStateLine {
  TSmallAssetCard card{};
  std::string workerNumber, workerName;
};
TOldStateLine ParseOldSmallAssetLine(std::string_view line, int32_t internalNumber);

}  // namespace orb::smallassets
