// The frame the seven fixed asset reports share: the conditions block of a
// run with its ranges and their defaults, the variant remembered per report
// in PODM_MAJ.INI, the range test, the fill of a report sort index and the
// walk along it, the group levels with their keys, counts and sums, the
// closing block of conditions, and the run that opens the report file,
// sorts, lists and then shows the file or deletes it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "print/core/report_output.h"
#include "recfile/record_file.h"

namespace orb::assets {

enum TAssetReportKind : uint8_t {
  arkState = 0,         // 202 / 197
  arkRetired = 1,       // 205 / 200
  arkInventory = 2,     // 211
  arkLedger = 3,        // 210
  arkMovements = 4,     // 203 / 198
  arkDepreciation = 5,  // 204 / 199
  arkPosting = 6,       // 207 / 208
};

enum TAssetRange : uint8_t {
  arPeriod = 0,
  arKind,
  arDocument,
  arType,
  arInventory,
  arSkp,
  arLocation,
  arStateAccount,
  arCostCentre,
  arPerformance,
  arMachine,
  arRangeCount
};

struct TAssetReportRange {
  std::string From, To;
};

// The conditions block of one run.
struct TAssetReportConditions {
  TAssetReportKind Kind = arkState;
  TAssetReportRange Ranges[arRangeCount];
  int8_t ReportType = 0;  // the variant (the byte counts as signed)
  bool Aborted = false;
  bool IncludeRetired = false;
  char Basis = 'U';
  std::string ReportAmountPicture;  // the amount print picture cut to 13
  bool AccountTurnovers = false;    // command 208
  TAssetReportRange& operator[](TAssetRange r) { return Ranges[r]; }
  const TAssetReportRange& operator[](TAssetRange r) const { return Ranges[r]; }
};

struct TAssetReportSpec {
  std::string_view Section, Key;  // of PODM_MAJ.INI; empty: no variant remembered
  int8_t LastVariant;             // -1: no variant
  int FileCode;                   // of AssetFileName
};
const TAssetReportSpec& AssetReportSpec(TAssetReportKind kind);
// Whether the report has the range.
bool AssetReportUsesRange(TAssetReportKind kind, TAssetRange range);

// A zero-filled block with the amount picture and the basis.
TAssetReportConditions NewAssetReportConditions(TAssetReportKind kind, char basis);
// Every range of the report at its full default ("0" right-aligned .. all
// nines; the period ranges at the current period).
void ResetAssetReportRanges(TAssetReportConditions& c);
// The code ranges right-aligned in their widths again (every range but the
// period, the asset type, the classification and the state account).
void NormalizeAssetReportRanges(TAssetReportConditions& c);
// The variant kept in range for showing and using: above the last as the
// last, below 0 as 0.
int8_t ClampAssetReportType(TAssetReportKind kind, int8_t variant);
// PODM_MAJ.INI read (the key added with "0" when missing; a value that is no
// number counts as 0) and written ("1" .. last, any other value "0").
int8_t ReadAssetReportType(TAssetReportKind kind);
void WriteAssetReportType(TAssetReportKind kind, int8_t variant);

// The range test of the reports (recfile::KeyInRange).
bool InAssetRange(std::string_view value, const TAssetReportRange& range);
// The dimension ranges whose dimension the installation puts in use (the
// unit's PovinyStred, PovinyVykon, PovinyStroj); the others are not tested.
bool AssetDimensionRangesMatch(const TAssetReportConditions& c, std::string_view costCentre,
                               std::string_view performance, std::string_view machine);

// ---- Texts of the lines ----
std::string ReportPad(std::string_view text, char fill, size_t width);  // text + fill up to width
std::string ReportLeftPad(std::string_view text, size_t width);         // blanks before
std::string ReportCut(std::string_view text, size_t width);
std::string ReportTrim(std::string_view text);
// The amount print picture cut to the width, and an amount written by it.
std::string ReportAmount(double amount, int width);
// The caption of a dimension level, capitalised, cut or padded to width.
std::string DimensionColumnText(int level, int width);
// The conditions block at the end: two empty lines, " Podmínky výpisu "
// emphasised, one line per range of the report ("from" right-aligned in
// 10, "  do : ", "to"; the classification as "99-99-99").
void PrintAssetReportConditions(const TAssetReportConditions& c);

// ---- Sort and walk ----
// Empties the index (failure: " Nelze setřídit soubor ! ") and adds the
// key of every live record that has one, with the progress window of the
// title; false when the index could not be emptied, a key could not be
// added (the last addition decides) or the user interrupted.
bool SortRecordsIntoIndex(recfile::TRecordFile* file, int index, std::string_view title,
                          const std::function<std::string(const uint8_t* record)>& key);
// The records along the index into the buffer; stops when visit answers false.
void WalkReportIndex(recfile::TRecordFile* file, int index, uint8_t* buffer,
                     const std::function<bool(int32_t number)>& visit);

// ---- Group levels ----
struct TReportGroup {
  std::string Key;
  int32_t Count = 0;
  double Sums[4] = {};
};
// The record's key and values: a new key prints the kept group (when it
// holds a record) and starts anew; an equal key adds.
void FeedReportGroup(TReportGroup& group, std::string_view key, const double* values, int valueCount,
                     const std::function<void(const TReportGroup&)>& print);

// ---- The run ----
// Opens the report output on the file with the page header; false when it
// could not (reported by the output). Then sort (false aborts the run) and
// list, closes the output, and shows the file, or deletes it when aborted
// or when its writing failed. The answer: the file was shown.
bool RunAssetReportFile(const std::string& fileName, print::TProc header, TAssetReportConditions& c,
                        const std::function<bool()>& sort, const std::function<void()>& list);

// Closes the report output; shows the file, or deletes it when the run was
// aborted or its writing failed. The answer: the file was shown.
bool FinishAssetReportFile(const std::string& fileName, bool aborted);

}  // namespace orb::assets
