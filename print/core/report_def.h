// Report definitions of the report generator: the record TReportDefinition
// kept in GENER_S (in the program folder, shared by every accounting unit
// and every station) and its exchange copy GENER_SX, their keys, the
// conversion of the older 1020-byte records, numbering and the transfer of
// marked definitions between the two files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "recfile/record_file.h"

namespace orb::print {

inline constexpr int kReportListSize = 180;
inline constexpr int kOldReportListSize = 90;
inline constexpr uint16_t kReportDefinitionLength = 1030;
inline constexpr uint16_t kOldReportDefinitionLength = 1020;
inline constexpr int kMaxDefinitionNumber = 999;
// Report codes of the export and import lists.
inline constexpr uint8_t kExportSourceCode = 100;
inline constexpr uint8_t kImportSourceCode = 101;

// The five column lists of a definition, in their stored order.
enum TReportList : uint8_t { rlContents, rlSortKey, rlRunningSums, rlConditions, rlPaging, kReportListCount };

#pragma pack(push, 1)
struct TReportOptions {
  uint8_t SubtotalFill;        // 962
  uint8_t TotalFill;           // 963
  uint8_t MarkChar;            // 964
  uint8_t InsertedLines;       // 965: 0..4
  uint8_t EmphasizedSubtotal;  // 966
  uint8_t MaxLineChars;        // 967: 10..255
  uint8_t HeaderForm;          // 968: 1..99
  uint8_t Condensed;           // 969
  uint8_t SingleSubtotal;      // 970: "Tisk mezisoučtu i pro jednu položku"
  uint8_t EmptyAfterSubtotal;  // 971
  uint8_t UnderlineSubtotal;   // 972
  uint8_t MaxPageLines;        // 973: 10..70, 0 keeps the printer's
  uint8_t NoHeadings;          // 974
  uint8_t ConditionsList;      // 975: "Výpis podmínek tisku"
};
struct TReportDefinition {
  uint8_t Link[4];                                   // 0
  TStr<5> Key;                                       // 4: code in 2 + number in 3
  TStr<50> Name;                                     // 10
  uint8_t TotalsOnly;                                // 61: "Pouze součty"
  uint8_t Lists[kReportListCount][kReportListSize];  // 62, 242, 422, 602, 782
  TReportOptions Options;                            // 962
  uint8_t Unused976[48];                             // 976
  uint8_t Counts[kReportListCount];                  // 1024
  uint8_t ExportMark;                                // 1029
};
#pragma pack(pop)
static_assert(sizeof(TReportOptions) == 14);
static_assert(sizeof(TReportDefinition) == kReportDefinitionLength);
static_assert(offsetof(TReportDefinition, Key) == 4 && offsetof(TReportDefinition, Name) == 10 &&
              offsetof(TReportDefinition, TotalsOnly) == 61 && offsetof(TReportDefinition, Lists) == 62 &&
              offsetof(TReportDefinition, Options) == 962 && offsetof(TReportDefinition, Unused976) == 976 &&
              offsetof(TReportDefinition, Counts) == 1024 && offsetof(TReportDefinition, ExportMark) == 1029);

// A new definition of a source with the defaults of the definition dialog.
TReportDefinition NewReportDefinition(uint8_t sourceCode, int number);
// The 5-character key: code right-aligned in 2, number right-aligned in 3.
std::string ReportDefinitionKey(uint8_t sourceCode, int number);
uint8_t DefinitionSourceCode(const TReportDefinition& d);
int DefinitionNumber(const TReportDefinition& d);
// The entries of a list before its first 0.
int ReportListCount(const TReportDefinition& d, TReportList list);
// Sets the five counts (bytes 1024..1028).
void SetReportListCounts(TReportDefinition& d);
bool ListHasSlot(const TReportDefinition& d, TReportList list, uint8_t slot);
// "Dodavatelé", ... by the code of the key; "?" for others.
std::string ReportDataSourceName(uint8_t code);

// Key 1: the report key; key 2: the source code (2) + the first 20
// characters of the name.
void ReportDefinitionKeyBuilder(std::string& result, const uint8_t* record, int keyNumber);
// The older 1020-byte record to the 1030-byte one; a deleted record is not
// converted. A record of any other length stops the program (503).
bool ConvertReportDefinition(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// The control record of GENER_S or GENER_SX in folder; the access action
// number is taken for the rights of new, delete and save when not 0.
void InitReportDefinitionFile(recfile::PRecordFile& table, std::string_view folder, std::string_view name,
                              uint16_t accessAction);
// Opens (creating a missing file); false after the record layer reported.
bool OpenReportDefinitionFile(recfile::PRecordFile& table, std::string_view folder, std::string_view name,
                              uint16_t accessAction);
void CloseReportDefinitionFile(recfile::PRecordFile& table);
// Creates the exchange file anew (an old one is erased) and opens it.
bool CreateReportDefinitionFile(recfile::PRecordFile& table, std::string_view folder, std::string_view name);

// One above the highest number of the source in the file, 1 when it has
// none; 0 (after the message) when the source already holds 999.
int NextFreeDefinitionNumber(recfile::TRecordFile* table, uint8_t sourceCode);
// Adds a definition under the next free number of its source; false when
// refused (999 reached) or the record layer failed. The number is written
// into d.
bool AddReportDefinition(recfile::TRecordFile* table, TReportDefinition& d);
// Every live, marked definition of from, in record order: its mark is
// cleared in from, it gets the next free number of its source in to and is
// added there. Answers the number transferred (-1 after a failure).
int TransferMarkedDefinitions(recfile::TRecordFile* from, recfile::TRecordFile* to);
// Sets or clears the export mark of every live definition.
void MarkAllDefinitions(recfile::TRecordFile* table, bool mark);

// The names of the two files.
inline constexpr std::string_view kDefinitionFileName = "GENER_S";
inline constexpr std::string_view kExchangeFileName = "GENER_SX";

}  // namespace orb::print
