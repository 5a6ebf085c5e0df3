// The definitions of the yearly result statements: the level, output kind,
// comparison, headings, switches, listing conditions and export parameters
// of one run, filled in the settings dialog and stored one per level,
// output kind and actual/plan in the record file INI_KNIH
// ("Výsledkové sestavy"); the stored ones are run, edited and deleted from
// the list "Seznam výsledovek".
//
// The export folder, file name and extension come from a file all stations
// share, so they are checked wherever they enter: names and extensions of
// A-Z, 0-9, "_" and "-" only, and no ".." in the folder. The dialog refuses
// anything else; a stored definition that holds something else is loaded
// with those fields cleared (so their defaults apply) and the program log
// says so.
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
// The list window shows at most this many stored definitions at once.
inline constexpr int kStoredListMaxRows = 18;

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

// The texts of the output kinds 1..10, their period menus, the comparisons
// and the text sizes (empty outside their ranges).
std::string OutputKindText(int kind);
std::string OutputKindMenuText(int kind);
std::string ComparisonText(int comparison);
std::string TextSizeText(int size);
// The caption VyNazMesNN of a month (the month's name by default), trimmed.
std::string YearMonthCaption(int month);
// Whether the output kind allows a comparison (3, 6..10).
bool KindAllowsComparison(int kind);

// Key 1 (level, variant, kind, plan flag; unique) and key 2 (the sort key
// of the first 50 characters of the name, level, variant, kind).
std::string StatementDefinitionKey(const TStatementDefinition& d, int keyNumber);
std::string StatementDefinitionsName();
bool OpenStatementDefinitions(recfile::PRecordFile& file);
void CloseStatementDefinitions(recfile::PRecordFile& file);

// A new definition: zero, then kind 1, text size 2, accounts, XX sums,
// class sums, sum of classes, grand total and listing conditions on,
// output code 2.
void ApplyDefinitionDefaults(TStatementDefinition& d);
// The texts that follow from the others: the kind text, and for blank
// fields heading 1..3, the name, the export folder, file name and extension.
void RefreshDefinitionDefaults(TStatementDefinition& d);
// Replaces the first "@OBDOBI" and "@POROVNEJ" of each heading.
void FillHeadingPlaceholders(TStatementDefinition& d);
// The period prefix of the kind ("", "1/2-", ..., "MM-" for kind 10).
std::string KindPeriodPrefix(const TStatementDefinition& d);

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
// The height of the stored-list window for a number of definitions.
int StoredListWindowHeight(int count);

// The settings dialog: mode 0 a new statement of the level, 1 run a stored
// definition (short form), 2 edit a stored definition (full form). True
// when the statement is to run.
bool EditStatementDefinition(TStatementDefinition& d, int level, recfile::TRecordFile* file, int mode);
// The list "Seznam výsledovek"; true with d filled when one is to run.
bool ChooseStoredStatement(recfile::TRecordFile* file, TStatementDefinition& d);
// The export parameters " Export sestavy "; false when cancelled.
bool EditExportParameters(TStatementDefinition& d);

// The last choice of the period menu while the program runs (tests).
void ResetDefinitionDialogs();

}  // namespace orb::ledger
