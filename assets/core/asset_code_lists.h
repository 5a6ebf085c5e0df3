// The asset code lists while they are open: the fixed-asset locations,
// acquisition methods and disposal reasons, the small-asset locations 1 and
// 2 and kinds, the tax depreciation groups, the accounting depreciation
// plans, the product classification and the land register. Each list has a
// control record, its current-record buffer (the target of every look-up),
// a second buffer and its mark counter; its set-up names its file and keys,
// the procedures that draw or print (stored by the screens) come from
// AssetListProcs. Here also the look-ups reports and entry screens call,
// the year copy of the yearly tables and the imports of the classification.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recfile/record_file.h"
#include "records/assets/asset_code_lists.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::assets {

enum class TAssetListId : uint8_t {
  Locations,
  Acquisition,
  Disposal,
  Location1,
  Location2,
  Kinds,
  TaxGroups,
  Plans,
  Classification,
  LandRegister,
  AnnualArchive,
  MovementKinds,
  PostingRules,
  Count
};

struct TAssetListState {
  recfile::PRecordFile File = nullptr;
  std::vector<uint8_t> Record, Saved;  // the current record; the second search record
  int32_t MarkCount = 0;
  uint8_t* Current() { return Record.data(); }
  template <class R>
  R& As() {
    return *reinterpret_cast<R*>(Record.data());
  }
};
TAssetListState& AssetList(TAssetListId id);

// The procedures of a list that belong to its screens (none until they are
// stored): the full-text filter, the print heading and line, the mark
// counter and its reset, the dBASE import and export.
struct TAssetListProcs {
  recfile::TRecordTestProc rowFilter = nullptr;
  recfile::TPlainProc printHeader = nullptr;
  recfile::TListPrintProc printLine = nullptr;
  recfile::TAfterMarkProc mark = nullptr;
  recfile::TPlainProc markReset = nullptr;
  recfile::TTableProc dbfImport = nullptr, dbfExport = nullptr;
  recfile::TTableProc f11 = nullptr;  // the browse's first module procedure
  std::string f11Caption;
};
TAssetListProcs& AssetListProcs(TAssetListId id);

// What describes one of the six lists of a code and a name.
struct TSimpleListInfo {
  TCodeListLayout layout;
  std::string_view description;
  uint16_t accessCommand;
  std::string_view defaultName;
};
const TSimpleListInfo& SimpleListInfo(TAssetListId id);
bool IsSimpleList(TAssetListId id);

// The small-asset file names: 13 DM_UMIS1, 14 DM_UMIS2, 16 DM_TYP in the
// small-asset folder; empty for any other code.
std::string SmallAssetFileName(int code);

// The file's name, description, keys and lengths written into a fresh
// control record, with the list's stored procedures.
void SetUpAssetListFile(TAssetListId id, recfile::PRecordFile& file);
bool IsAssetListOpen(TAssetListId id);
// Nothing when open. Else the yearly tables copied from the year before
// when missing, the buffers zeroed, the table set up and opened; a table
// that cannot be opened ends the program (exit code 1; the land register
// 501).
void OpenAssetList(TAssetListId id);
void CloseAssetList(TAssetListId id);

// The copy of a missing yearly table (data and index): this year's name,
// else the year before's pair, else the year-less pair. True when this
// year's table exists or was copied.
bool CopyYearlyTableIfMissing(const std::string& current, const std::string& yearless);

// The name of a code of a list of a code and a name (the list open): the
// text cut to the code width, right-aligned, read by key 1 into the
// current buffer; the default text when not found.
std::string AssetCodeListName(TAssetListId id, std::string_view code);
inline std::string AssetLocationName(std::string_view c) { return AssetCodeListName(TAssetListId::Locations, c); }
inline std::string AcquisitionMethodName(std::string_view c) { return AssetCodeListName(TAssetListId::Acquisition, c); }
inline std::string DisposalReasonName(std::string_view c) { return AssetCodeListName(TAssetListId::Disposal, c); }
inline std::string Location1Name(std::string_view c) { return AssetCodeListName(TAssetListId::Location1, c); }
inline std::string Location2Name(std::string_view c) { return AssetCodeListName(TAssetListId::Location2, c); }
inline std::string SmallAssetKindName(std::string_view c) { return AssetCodeListName(TAssetListId::Kinds, c); }
// 'S' the state account, 'O' the accumulated-depreciation account;
// "000000" when the kind is missing.
std::string SmallAssetKindAccount(std::string_view kind, char selector);
// The code a new record of the list gets: the highest code of key 1 plus
// one, right-aligned; 1 in an empty list.
std::string NextFreeAssetListCode(TAssetListId id);
// The full-text test of the three fixed-asset lists: the upper-case text in
// the upper-case code or name.
bool CodeListRecordHasText(const uint8_t* record, const TCodeListLayout& l, std::string_view upperText);

// Tax depreciation groups (opened with the copy of the year before).
double TaxGroupRate(std::string_view groupNumber, int rateKind);
std::string TaxDepreciationGroupName(std::string_view groupNumber);
bool TaxDepreciationGroupExists(std::string_view groupNumber);
// The group number a typed group part stands for: MAREOD (the increase
// percentage) + the part padded to 2.
std::string TaxGroupNumberOf(std::string_view increase, std::string_view groupPart);
// Accounting depreciation plans.
double AccountingPlanRate(std::string_view planNumber, uint8_t yearIndex);

// Product classification: the name of a combination read by the key (1 the
// exact one, 3 the SKP alone), "Nezařazeno" when missing.
std::string ClassificationName(std::string_view skp, std::string_view czcc, std::string_view os, int key);
bool ClassificationExists(std::string_view skp, std::string_view czcc, std::string_view os);
// A line of SKP.TXT in layout 1 or 2 cut into a new record (at most 255
// characters of it are read).
TProductClassification ParseSkpTextLine(std::string_view line, int layout);
// SKP.TXT (the current directory) read line by line into the open
// classification; lines whose key 1 exists are skipped. The records added.
int ImportSkpText(const std::string& fileName, int layout);
// MA_CSKP.DBF: CISSKP C6, NAZSKP C250, OS N1, TYP N1, CISCZCC C6.
void DefineClassificationDbfFields(exchange::TDbfFile& dbf);
void WriteClassificationToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ReadClassificationFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
// The dBASE exchange of the classification (MA_CSKP.DBF, key 1, caption
// "klasifikace zatřídění", picture "000000").
void ExportClassificationDbf(recfile::TRecordFile* file);
void ImportClassificationDbf(recfile::TRecordFile* file);

// Land register. The parcel of an inventory number read into the current
// buffer (the first in key order); the engine status reset after a miss.
bool ReadLandParcel(std::string_view inventoryNumber, int32_t* number = nullptr);
void ClearLandParcel();
std::string LandParcelOwnerSheet(std::string_view inventoryNumber);
std::string LandParcelNumber(std::string_view inventoryNumber);
double LandParcelArea(std::string_view inventoryNumber);
// The browse frame's text of the marked parcels: " Vybráno : ", the count
// right-aligned in 4, " vět" and "y" for 2 to 4, a blank otherwise.
std::string LandParcelMarkText(int32_t count);
// The edited parcel stored: added when it was new, else updated from the
// copy read.
bool StoreLandParcel(bool existing, int32_t number);
// EVPOZ.DBF: INVCISEP C8, TYPEP N1, CISEP C6, CISEPD1 C2, CISEPD2 C2, LV C6,
// VYMERA N13.
void DefineLandParcelDbfFields(exchange::TDbfFile& dbf);
void WriteLandParcelToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ReadLandParcelFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
// The dBASE exchange of the land register (EVPOZ.DBF, key 1, caption
// "majetku", picture "00000000").
void ExportLandRegisterDbf(recfile::TRecordFile* file);
void ImportLandRegisterDbf(recfile::TRecordFile* file);

}  // namespace orb::assets
