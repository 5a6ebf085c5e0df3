// The report-generator engine. A data source is a column catalogue: its
// launcher opens its files, registers up to 180 column procedures, fills the
// job and calls RunReportGenerator. The engine lets the user pick a stored
// definition (print/core/report_def.h), collects the print conditions
// (print/core/report_cond.h), sorts the records that pass into G_SORTnn and
// prints them with running sums, subtotals, a grand total, page headers
// from the report header form and paging, then shows the viewer.
//
// The engine knows nothing of the records: everything record-specific goes
// through the column procedures (answering the requests of TColumnRequest)
// and the job's procedures.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "print/core/report_def.h"
#include "recfile/record_file.h"

namespace orb::print {

// The requests a column procedure answers.
enum TColumnRequest : uint8_t {
  crText = 0,         // the column's text for the current record, as wide as its heading
  crHeading = 1,      // the heading; its length is the column width
  crDescription = 2,  // a long description
  crAddCondition = 3,
  crTestCondition = 4,  // "A" passes, "N" fails
  crSortKey = 5,
  crGroupStep = 6,
  crAccumulate = 7,  // "N" numeric, "A" text
  crSumText = 8,
};
using TReportColumnProc = std::function<std::string(uint8_t request)>;
using TJobProc = std::function<void()>;

inline constexpr int kReportColumnSlots = 181;  // 0..180
inline constexpr int kSortKeyLength = 68;
inline constexpr int kSortRecordLength = 21;

struct TReportJob {
  uint32_t StartTime = 0;
  uint16_t AccessActionNumber = 0;
  int32_t SortRecordNo = 0;
  int32_t RecordsDone = 0;
  int32_t RecordsTotal = 0;
  std::string SortKey;  // at most 68
  bool SelectedOnly = false;
  bool Aborted = false;
  bool AnySorted = false;
  std::string OutputFileName;  // at most 255 (67 used)
  recfile::TRecordFile* MainFile = nullptr;
  recfile::TRecordFile* LineFile = nullptr;
  uint8_t* MainRecord = nullptr;
  uint8_t* LineRecord = nullptr;
  const std::string* DocumentKeyText = nullptr;
  // The document number of the header just read, when the catalogue takes
  // it from MainRecord (it then stands in for DocumentKeyText).
  std::function<std::string()> DocumentKeyProc;
  // The key field of LineRecord: a length byte and its characters.
  uint8_t* LineKeyField = nullptr;
  uint8_t LineKeyCapacity = 0;
  // The key of line j of the document, when the catalogue builds it with
  // its store's own key builder (else the document key and j right-aligned).
  std::function<std::string(int line)> LineKeyProc;
  uint16_t AccumulatorSize = 0;
  TJobProc SetExtremeLimitsProc;
  TJobProc PrepareRecordProc;
  TJobProc DetailProc;         // none: DefaultDetailLine
  TJobProc HeadingProc;        // none: DefaultPageHeading
  TJobProc SumLineProc;        // none: DefaultSumLine
  uint8_t LineCountWidth = 0;  // 0: 8-bit count, 2-digit line numbers; 1: 16-bit, 3 digits
  const void* LineCount = nullptr;
};

#pragma pack(push, 1)
struct TSortRecord {
  uint8_t Link[4];
  uint8_t MainNumber[4];
  uint8_t LineNumber[4];
  uint8_t Unused[9];
};
#pragma pack(pop)
static_assert(sizeof(TSortRecord) == kSortRecordLength);

struct TReportGenState {
  uint8_t ReportSourceCode = 0;
  std::array<TReportColumnProc, kReportColumnSlots> Columns;
  std::array<std::unique_ptr<uint8_t[]>, kReportColumnSlots> LevelAccumulators;
  uint8_t CurrentSumLevel = 0;
  TReportDefinition CurrentDefinition{};
  TReportDefinition SavedDefinition{};
  uint8_t ConditionsRow = 0;
  recfile::PRecordFile SortFile = nullptr;
  recfile::PRecordFile DefinitionFile = nullptr;
  std::unique_ptr<TReportJob> Job;
  // The page length kept over the second pass.
  uint16_t keptPageLength = 0;
  // The action number of the rights in the export and import lists (no job
  // runs there): the settings command's number.
  uint16_t ExchangeActionNumber = 0;
  // Whether the last record of the second pass has been reached.
  bool lastRecord = false;
};
TReportGenState& ReportGen();
TReportJob& ReportJob();

// What the engine asks of the program around it; defaults are headless.
struct TReportGenHooks {
  // Records marked in the source's browser, in marking order. Default: none.
  THook<std::vector<int32_t>()> MarkedRecords{[] { return std::vector<int32_t>{}; },
                                              TStandIn{"TReportGenHooks::MarkedRecords", "catalogues"}};
  // The definition list (ReportDefinitionList): true when the user chose a
  // definition to print (it is then CurrentDefinition).
  THook<bool(std::string_view title)> DefinitionList{[](std::string_view) { return false; }};
};
TReportGenHooks& ReportGenHooks();
void ResetReportGenHooks();

// The progress window of a pass or a load (base/progress.h): title, line 2,
// line 3; the position of the pass.
void OpenReportProgress(std::string_view title, std::string_view line2, std::string_view line3);
void ShowReportProgress(int32_t done, int32_t total);

// ---- For catalogues, in this order ----
void ResetReportGenerator();
// Runs cycles (list, conditions, first pass, second pass, viewer) until the
// user leaves the definition list.
void RunReportGenerator(uint8_t reportCode, std::string_view title);
void FreeReportGenerator();

// ---- Services for column procedures ----
std::string BuildSortKey();
bool AcceptGroupKey(std::string_view groupKey);
char GetColumnFillChar();
char GetColumnMarkChar();
std::string FormatColumnSum(std::string_view text);
std::string FormatColumnValueP(std::string_view text);
std::string FormatColumnValueP2(std::string_view text);
// The entries 1..count of a list, zeros skipped, answering request, joined.
std::string BuildColumnLine(TReportList list, uint8_t request, int count);
std::string BuildColumnLine(TReportList list, uint8_t request);
// A column slot's answer (slot 0 and empty slots answer "").
std::string CallColumn(uint8_t slot, uint8_t request);

// ---- The passes (public for the catalogues and the tests) ----
std::string SortFileName();
void EraseSortFile();
bool SortReportData();
bool ProcessSourceRecord(int32_t number);
void PrintReportData();
void ProcessSortedRecord(const TSortRecord& sorted);
void StepRunningSums();
// Closes every open group, innermost first: the step after the last record.
void CloseAllGroups();
// For the catalogues' group steps: true during the end-of-data step (the
// group step then prints the open group's subtotal and opens no new one).
bool EndOfData();
// The job's sum line (SumLineProc, else DefaultSumLine) of CurrentSumLevel.
void WriteSumLine();
// Whether a finished group of this many records prints its subtotal.
bool GroupSubtotalWanted(int32_t recordsInGroup);
void AllocateAccumulators();
void FreeAccumulators();

void DefaultPageHeading();
void DefaultDetailLine();
void DefaultSumLine();

}  // namespace orb::print
