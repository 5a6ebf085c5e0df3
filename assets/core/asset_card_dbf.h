// The asset cards in dBASE form: the module's own layout (85 "MA" fields,
// nearly the whole card, also for a successor organisation) with its own
// export run and its conditions remembered in DBF_EXIM.INI, and the general
// layout EMA00020.DBF (71 fields, codes zero-padded, the depreciation
// methods translated, the year's depreciation as one sum) through the shared
// engine. An import adds, replaces or skips cards by the engine's mode; the
// own layout also writes the opening receipt document of each card stored,
// the general one runs the card check afterwards.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "exchange/core/dbf_exchange.h"
#include "recfile/record_file.h"
#include "records/assets/asset_card.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::assets {

inline constexpr std::string_view kGeneralCardDbfName = "EMA00020.DBF";
inline constexpr std::string_view kAssetExportSection = "Podminky exportu";

// ---- The own layout ----------------------------------------------------------------

void DefineOwnCardDbfFields(exchange::TDbfFile& dbf);
// The DBF record from a card; with export type 3 a card retired with reason
// "99" goes out as a card in use (the card itself is not changed).
void FillOwnCardDbfRecord(exchange::TDbfFile& dbf, const uint8_t* record);
// The card (zero-filled by the caller) from the DBF record, normalised.
void ReadOwnCardDbfRecord(exchange::TDbfFile& dbf, uint8_t* record);

// The name the card files' exchange proposes: the table's file name without
// its folder, less its last three characters, followed by ".DBF"
// (MA_MAT25 gives MA_MA.DBF).
std::string DefaultCardDbfName(std::string_view tableName);

// The conditions of one export in the own layout.
enum TAssetExportType : uint8_t { etAllCards = 1, etWithoutRetired = 2, etSuccessor = 3 };
struct TAssetExportConditions {
  std::string from = "       0";  // 8, right-aligned
  std::string to = "99999999";    // 8
  std::string fileName;           // 12
  std::string folder;             // 79, with a trailing backslash after the dialog
  std::string fullPath;           // folder + file name
  uint8_t exportType = etAllCards;
};
// "Všechny karty majetku", "Bez vyřazených karet", "Pro nástupnickou organizaci".
std::string AssetExportTypeName(uint8_t type);

// The section "Podminky exportu" of DBF_EXIM.INI: the file name and folder
// replace the defaults when present, the type is TypExportu + 1 (1 when it
// is no number); the file is written back at once.
void LoadAssetExportConditions(TAssetExportConditions& c);
void SaveAssetExportConditions(const TAssetExportConditions& c);

// The dialog " Podmínky pro export stavu "; true when "Start" was chosen.
// Stored by the module's screens; the default asks one question with the
// conditions.
extern THook<bool(TAssetExportConditions& c, bool rangeProtected)> AssetExportDialogHook;
// The remembered conditions loaded, the default range set, the dialog run
// until its target is acceptable (a plain file name of the folder, a disk
// in a removable drive); on "Start" the conditions are written back.
bool EditAssetExportConditions(TAssetExportConditions& c);

// The module's export engine over the card table: the marked cards in the
// order of marking, else the keys first..last within the range. Both
// procedures must be given (else run-time error 502). The outcome is left
// in exchange::DbfExchangeStatus().
void ExportAssetCardsToDbf(recfile::TRecordFile* file, int firstKey, int lastKey, std::string_view dbfName,
                           std::string_view keyCaption, std::string_view keyPicture,
                           const exchange::TDbfKeyTextProc& keyText, const exchange::TDbfDefineFieldsProc& defineFields,
                           const exchange::TDbfFillRecordProc& fillRecord);

// The opening receipt document of an imported card in the movement table
// (open): kind "01", type receipt, the defaults of a new card before, the
// card after.
bool AddImportReceiptMovement(const TAssetCard& card);

// The exchanges over the open card table (and, for the own import, the
// movement table, opened here when it is not).
void ExportAssetCardsOwnDbf();
void ImportAssetCardsOwnDbf();
void ExportAssetCardsGeneralDbf();
// The card check follows the import (the module's screens run it).
void ImportAssetCardsGeneralDbf();

// ---- The general layout -------------------------------------------------------------

void DefineGeneralCardDbfFields(exchange::TDbfFile& dbf);
void FillGeneralCardDbfRecord(exchange::TDbfFile& dbf, const uint8_t* record);
void ReadGeneralCardDbfRecord(exchange::TDbfFile& dbf, uint8_t* record);

// The conversions of the general layout, each both ways.
// The text trimmed and padded with "0" on the left to width (not cut).
std::string ZeroPadded(std::string_view text, size_t width);
// SKP 123456 -> "12" and "34.56" (trailing blanks, "0" and "." removed).
void SplitSkpCode(std::string_view skp, std::string& section, std::string& special);
std::string JoinSkpCode(std::string_view section, std::string_view special);
char AccountingMethodToGeneral(uint8_t method);
uint8_t AccountingMethodFromGeneral(long code);
uint8_t TaxMethodFromGeneral(long code);

// After an import from the menu that neither failed nor stopped: the
// period's opening snapshot made when missing and the update flag written.
void FinishAssetCardImport();

}  // namespace orb::assets
