/*
 * Carries an asset report from its conditions to the shown file. The ranges a kind uses come from
 * one ordered list, which steers the defaults, the alignment and the closing block alike.
 * RunAssetReportFile drives a run: it opens the output, calls the sort, which fills an index with
 * the wanted records' keys, then the listing, which can walk that index and feed its lines into
 * groups, and finally shows or deletes the file. The remembered variant takes a separate path
 * through the ini file and comes back unclamped. Sorting and walking both leave the engine status
 * reset, so the record engine's last result is not available after them.
 */
#include "assets/core/asset_report_frame.h"

#include <algorithm>
#include <cstdlib>

#include "assets/core/asset_files.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/dimension_texts.h"
#include "common/amount_pictures.h"
#include "common/ini_file.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "platform/file.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/assets/asset_code_lists.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"

namespace orb::assets {

namespace {

// Indexed by the numeric value of TAssetReportKind, so the rows must keep the order of the enum.
// The row with empty names and -1 belongs to arkLedger, which makes reading its variant give 0 and
// writing it do nothing.
constexpr TAssetReportSpec kSpecs[] = {
    {"SestavaStavu", "TypSestavyStav", 5, 9},           {"SestavaVyraz", "TypSestavyVyraz", 4, 27},
    {"SestavaInventura", "TypSestavyInventura", 2, 11}, {"", "", -1, 10},
    {"SestavaPohybu", "TypSestavyPohyb", 1, 12},        {"SestavaOdpisu", "TypSestavyOdpis", 4, 13},
    {"SestavaZauctovani", "TypSestavyZauc", 3, 7},
};

// The width of each range's texts.
constexpr size_t kWidth[arRangeCount] = {5, 2, 6, 1, 8, 6, 6, 6, 5, 4, 4};

// The ranges of each report, in the order of its dialog and closing block.
const std::vector<TAssetRange>& RangesOf(TAssetReportKind kind) {
  // A range missing from a report's list is emptied on reset, left out of the alignment and not
  // printed.
  static const std::vector<TAssetRange> state = {arType,         arInventory,  arSkp,         arLocation,
                                                 arStateAccount, arCostCentre, arPerformance, arMachine};
  static const std::vector<TAssetRange> cards = {arType,       arInventory,   arSkp,    arLocation,
                                                 arCostCentre, arPerformance, arMachine};
  static const std::vector<TAssetRange> movements = {arPeriod, arKind,     arDocument,   arType,        arInventory,
                                                     arSkp,    arLocation, arCostCentre, arPerformance, arMachine};
  static const std::vector<TAssetRange> posting = {arKind, arDocument, arInventory, arCostCentre, arPerformance};
  // The retired report shares the list of the movements; inventory, ledger and depreciation fall
  // to the card list.
  switch (kind) {
    case arkState: return state;
    case arkRetired:
    case arkMovements: return movements;
    case arkPosting: return posting;
    default: return cards;
  }
}

// The width must be at least 1, as width - 1 would wrap around for 0. Width 6 gives five blanks
// and "0".
std::string ZeroRightAligned(size_t width) { return std::string(width - 1, ' ') + "0"; }

// Blanks sort before digits, so right-aligned codes compare as text in numeric order: " 9" comes
// before "10". The ranges excluded here keep their text as it was entered.
bool RightAligned(TAssetRange r) { return r != arPeriod && r != arType && r != arSkp && r != arStateAccount; }

}  // namespace

// A kind above 6 gets the last row instead of reading past the table.
const TAssetReportSpec& AssetReportSpec(TAssetReportKind kind) { return kSpecs[std::min<int>(kind, 6)]; }

bool AssetReportUsesRange(TAssetReportKind kind, TAssetRange range) {
  const auto& r = RangesOf(kind);
  return std::find(r.begin(), r.end(), range) != r.end();
}

TAssetReportConditions NewAssetReportConditions(TAssetReportKind kind, char basis) {
  TAssetReportConditions c;
  c.Kind = kind;
  c.Basis = basis;
  c.ReportAmountPicture = common::AmountPrintPictureWidth(13);
  return c;
}

// Works from c.Kind, so the kind must be set first. For example, the movement kind, two wide,
// becomes " 0" to "99" and the inventory number seven blanks and "0" to "99999999".
void ResetAssetReportRanges(TAssetReportConditions& c) {
  for (int i = 0; i < arRangeCount; ++i) {
    const auto r = TAssetRange(i);
    TAssetReportRange& range = c[r];
    if (!AssetReportUsesRange(c.Kind, r)) {
      range = {};
      continue;
    }
    switch (r) {
      case arPeriod: range.From = range.To = shell::Naming().UcetniObdobi; break;
      case arType: range = {"0", "9"}; break;
      case arStateAccount: range = {"000000", "999999"}; break;
      default: range = {ZeroRightAligned(kWidth[r]), std::string(kWidth[r], '9')}; break;
    }
  }
}

void NormalizeAssetReportRanges(TAssetReportConditions& c) {
  for (int i = 0; i < arRangeCount; ++i) {
    const auto r = TAssetRange(i);
    if (!AssetReportUsesRange(c.Kind, r) || !RightAligned(r)) continue;
    c[r].From = common::RightAlignNumber(c[r].From, int(kWidth[r]));
    c[r].To = common::RightAlignNumber(c[r].To, int(kWidth[r]));
  }
}

int8_t ClampAssetReportType(TAssetReportKind kind, int8_t variant) {
  const int8_t last = AssetReportSpec(kind).LastVariant;
  // Must come before the clamp, whose upper bound may not lie below its lower one. With a last
  // variant of 1, a stored 7 gives 1 and -3 gives 0.
  if (last < 0) return 0;
  return std::clamp<int8_t>(variant, 0, last);
}

int8_t ReadAssetReportType(TAssetReportKind kind) {
  const TAssetReportSpec& entry = AssetReportSpec(kind);
  if (entry.Section.empty()) return 0;
  common::TIniFile ini;
  common::LoadIniFile(ini, AssetFileName(0));
  const std::string text = common::TrimText(common::ReadIniValue(ini, entry.Section, entry.Key, "0"));
  // Saved even though this is a read, so that a key added by the lookup reaches the file.
  common::SaveIniFile(ini);
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The whole text must be a number: "3x" counts as 0, not as 3.
  if (text.empty() || end == nullptr || *end != '\0') return 0;
  // Only the low byte is kept and taken as signed: 255 becomes -1 and 300 becomes 44. Callers need
  // ClampAssetReportType before using the result.
  return int8_t(uint8_t(value & 0xFF));
}

void WriteAssetReportType(TAssetReportKind kind, int8_t variant) {
  const TAssetReportSpec& entry = AssetReportSpec(kind);
  if (entry.Section.empty()) return;
  const int v = variant >= 1 && variant <= entry.LastVariant ? variant : 0;
  common::TIniFile ini;
  // Loaded first because the whole file is saved back, and its other entries have to survive.
  common::LoadIniFile(ini, AssetFileName(0));
  common::WriteIniValue(ini, entry.Section, entry.Key, std::to_string(v));
  common::SaveIniFile(ini);
}

bool InAssetRange(std::string_view value, const TAssetReportRange& range) {
  return recfile::KeyInRange(value, range.From, range.To);
}

bool AssetDimensionRangesMatch(const TAssetReportConditions& c, std::string_view costCentre,
                               std::string_view performance, std::string_view machine) {
  const shell::TInstallationRecord& ir = shell::InstallationRecord();
  if (ir.PovinyStred != 0 && !InAssetRange(costCentre, c[arCostCentre])) return false;
  if (ir.PovinyVykon != 0 && !InAssetRange(performance, c[arPerformance])) return false;
  // The machine needs the extra test because the posting report has no such range and its bounds
  // are empty there. Cost centre and performance are in every report's list.
  if (AssetReportUsesRange(c.Kind, arMachine) && ir.PovinyStroj != 0 && !InAssetRange(machine, c[arMachine]))
    return false;
  return true;
}

// Only lengthens: a text already longer than the width comes back whole, so fixed columns need
// ReportCut first.
std::string ReportPad(std::string_view text, char fill, size_t width) {
  std::string t(text);
  if (t.size() < width) t.append(width - t.size(), fill);
  return t;
}

std::string ReportLeftPad(std::string_view text, size_t width) {
  std::string t(text);
  if (t.size() < width) t.insert(0, width - t.size(), ' ');
  return t;
}

std::string ReportCut(std::string_view text, size_t width) {
  return std::string(text.substr(0, std::min(width, text.size())));
}

std::string ReportTrim(std::string_view text) { return common::TrimText(text); }

std::string ReportAmount(double amount, int width) {
  return common::FormatNumberPicture(common::AmountPrintPictureWidth(width), amount);
}

std::string DimensionColumnText(int level, int width) { return codelists::GetDimensionColumn(level, width); }

void PrintAssetReportConditions(const TAssetReportConditions& c) {
  print::WriteReportLine("");
  print::WriteReportLine("");
  print::WriteReportLineEmphasized(std::string(" Podmínky výpisu "_kam));
  // Every label takes 24 columns, the dimension captions being padded to fit, so the bounds line
  // up below each other. The classification is formatted before its lower bound is padded to 10.
  for (TAssetRange r : RangesOf(c.Kind)) {
    std::string label;
    std::string from = c[r].From, to = c[r].To;
    switch (r) {
      case arPeriod: label = std::string("            Období od : "_kam); break;
      case arKind: label = std::string("       Druh pohybu od : "_kam); break;
      case arDocument: label = std::string("     Doklad pohybu od : "_kam); break;
      case arType: label = std::string("       Typ majetku od : "_kam); break;
      case arInventory: label = std::string("  Inventární číslo od : "_kam); break;
      case arSkp:
        label = "               SKP od : ";
        from = FormatSkpCode(from);
        to = FormatSkpCode(to);
        break;
      case arLocation: label = std::string("          Umístění od : "_kam); break;
      case arStateAccount: label = std::string("        Účet stavu od : "_kam); break;
      case arCostCentre: label = std::string(9, ' ') + DimensionColumnText(3, 9) + " od : "; break;
      case arPerformance: label = std::string(13, ' ') + DimensionColumnText(4, 5) + " od : "; break;
      case arMachine: label = std::string(13, ' ') + DimensionColumnText(6, 5) + " od : "; break;
      default: break;
    }
    print::WriteReportLine(label + ReportLeftPad(from, 10) + "  do : " + to);
  }
}

bool SortRecordsIntoIndex(recfile::TRecordFile* file, int index, std::string_view title,
                          const std::function<std::string(const uint8_t* record)>& key) {
  progress::Open(title);
  recfile::ResetEngineStatus();
  bool result = true;
  const int32_t n = recfile::FileSizeInRecords(file) - 1;
  // Emptied first, or the keys of an earlier run would remain and be listed again.
  if (!recfile::ClearIndex(file, index)) {
    WarningHook(std::string(" Nelze setřídit soubor ! "_kam));
    result = false;
  } else {
    std::vector<uint8_t> record(file->RecordLength);
    recfile::TRecordRunReader reader(file);
    for (int32_t i = 1; i <= n; ++i) {
      progress::Show(uint32_t(i), uint32_t(std::max(n, 0)));
      if (reader.Read(record.data(), i) && !recfile::IsPointerSet(record.data())) {
        const std::string k = ReportCut(key(record.data()), 68);
        // An empty key leaves the record out of the index, which lets the key function also act as
        // the report's filter. Longer keys are cut to 68 characters, so differences beyond that do
        // not affect the order.
        if (!k.empty()) result = recfile::AddKeyEntry(file, k, i, index);
      }
      // Reset after each record, so that a failed read or addition does not carry over into the
      // next one.
      recfile::ResetEngineStatus();
      if (progress::Interrupted()) {
        result = false;
        break;
      }
    }
  }
  progress::Close();
  return result;
}

void WalkReportIndex(recfile::TRecordFile* file, int index, uint8_t* buffer,
                     const std::function<bool(int32_t number)>& visit) {
  if (!recfile::ClearKeyPosition(file, index)) {
    recfile::ResetEngineStatus();
    return;
  }
  int32_t number = 0;
  std::string key;
  // The record is already in the buffer when visit is called, and number is its position in the
  // file. An empty index ends the loop without a visit.
  while (recfile::ReadNextByKey(file, buffer, index, number, key))
    if (!visit(number)) break;
  recfile::ResetEngineStatus();
}

// Keys must arrive sorted, as a key that returns later opens a new group. Feeding A 10, A 5, B 7
// prints A with count 2 and sum 15 on reaching B, then holds B with 7. The last group is never
// printed here: the caller prints it after the walk if its Count is above 0. Values past the
// fourth are ignored.
void FeedReportGroup(TReportGroup& group, std::string_view key, const double* values, int valueCount,
                     const std::function<void(const TReportGroup&)>& print) {
  if (key != group.Key) {
    // Printed before the key and sums are replaced, since the callback reads them from the group.
    // The count test keeps a fresh group from printing an empty line.
    if (group.Count > 0) print(group);
    group.Key = std::string(key);
    group.Count = 0;
    for (double& s : group.Sums) s = 0;
  }
  for (int i = 0; i < valueCount && i < 4; ++i) group.Sums[i] += values[i];
  ++group.Count;
}

bool RunAssetReportFile(const std::string& fileName, print::TProc header, TAssetReportConditions& c,
                        const std::function<bool()>& sort, const std::function<void()>& list) {
  print::ReportOutput().ReportFileName = fileName;
  // A true answer means the output could not be opened; neither sort nor list runs then, and
  // c.Aborted keeps its old value.
  if (print::OpenReportOutput(header)) {
    print::CloseReportOutput();
    return false;
  }
  c.Aborted = false;
  if (sort()) list();
  else c.Aborted = true;
  // The flag is read after list has run, so a listing that sets c.Aborted also gets its file
  // deleted.
  return FinishAssetReportFile(fileName, c.Aborted);
}

bool FinishAssetReportFile(const std::string& fileName, bool aborted) {
  // Flushed before the flag is read, so that a failure in writing the last buffered lines still
  // counts. The output is closed before the file is deleted or shown.
  print::FlushReportOutput();
  const bool failed = print::ReportOutput().OutputFailed;
  print::CloseReportOutput();
  if (aborted || failed) {
    platform::DeleteFile(fileName);
    return false;
  }
  print::ViewReport(fileName);
  return true;
}

}  // namespace orb::assets
