// The record of the definitions of the yearly result statements: the level,
// output kind, comparison, headings, switches, listing conditions and export
// parameters of one run, stored one per level, output kind and actual/plan
// in the record file INI_KNIH ("Výsledkové sestavy"). Here: the record, its
// keys, the file set-up, the defaults, the checks of the shared export names,
// and the reading and storing of definitions. The settings dialog and the
// list "Seznam výsledovek" are in ledger/core/result_definition.h.
//
// The export folder, file name and extension come from a file all stations
// share, so they are checked wherever they enter: names and extensions of
// A-Z, 0-9, "_" and "-" only, and no ".." in the folder. A stored definition
// that holds something else is loaded with those fields cleared (so their
// defaults apply) and the program log says so.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/pstring.h"
#include "recfile/record_file.h"

namespace orb::ledger {

inline constexpr uint16_t kStatementDefinitionLength = 597;

#pragma pack(push, 1)
struct TStatementDefinition {
  uint8_t Link[4];          // 0: record status, 0 live
  uint8_t FormMode;         // 4: 0 short form, 1 full form
  uint8_t Level;            // 5: 1..17
  uint8_t Variant;          // 6: 1
  uint8_t Month;            // 7: month of output kind 10
  uint8_t Reserved8;        // 8
  uint8_t Kind;             // 9: output kind 1..10
  uint8_t Comparison;       // 10: 0 none, 1 previous year, 2 plan
  TStr<50> KindText;        // 11
  TStr<90> Heading1;        // 62
  TStr<90> Heading2;        // 153
  TStr<90> Heading3;        // 244
  TStr<67> ExportFolder;    // 335
  TStr<8> ExportName;       // 403
  TStr<3> ExportExt;        // 412
  uint8_t ExportFlag;       // 416
  uint8_t FromRecord[39];   // 417: listing conditions, lower bounds
  uint8_t ToRecord[39];     // 456: upper bounds
  uint8_t TextSize;         // 495: 0 minimal, 1 middle, 2 maximal
  uint8_t Accounts;         // 496
  uint8_t SumsXXXX;         // 497
  uint8_t SumsXXX;          // 498
  uint8_t SumsXX;           // 499
  uint8_t SumsClass;        // 500
  uint8_t SumOfClasses;     // 501
  uint8_t GrandTotal;       // 502
  uint8_t ResultAnalysis;   // 503
  uint8_t NaturalAccounts;  // 504
  uint8_t Rounding;         // 505
  uint8_t Conditions;       // 506
  uint8_t PagePerCentre;    // 507
  uint8_t Underlining;      // 508
  uint8_t ShowParameters;   // 509
  uint8_t ChartTotal;       // 510
  uint8_t PlanFlag;         // 511
  uint8_t Reserved512[3];   // 512
  uint8_t OutputCode;       // 515: code page of the export file
  TStr<80> Name;            // 516
};
#pragma pack(pop)
static_assert(sizeof(TStatementDefinition) == kStatementDefinitionLength);
static_assert(offsetof(TStatementDefinition, Kind) == 9);
static_assert(offsetof(TStatementDefinition, KindText) == 11);
static_assert(offsetof(TStatementDefinition, Heading1) == 62);
static_assert(offsetof(TStatementDefinition, Heading2) == 153);
static_assert(offsetof(TStatementDefinition, Heading3) == 244);
static_assert(offsetof(TStatementDefinition, ExportFolder) == 335);
static_assert(offsetof(TStatementDefinition, ExportName) == 403);
static_assert(offsetof(TStatementDefinition, ExportExt) == 412);
static_assert(offsetof(TStatementDefinition, ExportFlag) == 416);
static_assert(offsetof(TStatementDefinition, FromRecord) == 417);
static_assert(offsetof(TStatementDefinition, ToRecord) == 456);
static_assert(offsetof(TStatementDefinition, TextSize) == 495);
static_assert(offsetof(TStatementDefinition, ChartTotal) == 510);
static_assert(offsetof(TStatementDefinition, PlanFlag) == 511);
static_assert(offsetof(TStatementDefinition, OutputCode) == 515);
static_assert(offsetof(TStatementDefinition, Name) == 516);

inline uint8_t* DefinitionBytes(TStatementDefinition& d) { return reinterpret_cast<uint8_t*>(&d); }

// Key 1 (level, variant, kind, plan flag; unique) and key 2 (the sort key
// of the first 50 characters of the name, level, variant, kind).
std::string StatementDefinitionKey(const TStatementDefinition& d, int keyNumber);
void SetupStatementDefinitionsFile(recfile::PRecordFile& file, std::string_view name);
void CloseStatementDefinitions(recfile::PRecordFile& file);

// A new definition: zero, then kind 1, text size 2, accounts, XX sums,
// class sums, sum of classes, grand total and listing conditions on,
// output code 2.
void ApplyDefinitionDefaults(TStatementDefinition& d);

// The checks of the shared export names.
bool IsSafeExportName(std::string_view name);
bool IsSafeExportFolder(std::string_view folder);

// Clears the export folder, name or extension that does not pass and says
// so in the program log; false when something was cleared.
bool SanitizeExportNames(TStatementDefinition& d);

// Without save: the stored record of the same key 1 replaces d (true when
// there was one). With save: that record is rewritten, or d is added.
bool LoadOrSaveDefinition(recfile::TRecordFile* file, TStatementDefinition& d, bool save);

// The stored definitions in the order of their names (key 2).
std::vector<TStatementDefinition> ReadStoredDefinitions(recfile::TRecordFile* file);

}  // namespace orb::ledger
