/*
 * Supplies the steps the small-asset reports are assembled from. A run opens its output, fills a
 * work index through SortIntoWorkIndex, reads the records back in that order and tests codes with
 * InReportRange. ApplyGroupRule turns the sorted records into group lines, the padding helpers
 * keep columns in place, and FinishSmallAssetReport ends the run. The report type is kept between
 * runs in an INI file.
 */
#include "smallassets/core/small_asset_report_pattern.h"

#include <cstdlib>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/dimension_texts.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "print/core/report_output.h"
#include "recfile/rebuild.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/paths.h"
#include "smallassets/core/small_asset_files.h"

namespace orb::smallassets {

THook<std::string(std::string_view)> SmallAssetWorkerNameHook([](std::string_view) { return std::string(20, ' '); });

// The width must be set before this call. Width 3 gives "  0" and "999".
void ResetReportRange(TReportRange& r) {
  r.from = common::RightAlignNumber("0", r.width);
  r.to = std::string(size_t(r.width), '9');
}

// Text order agrees with numeric order for aligned codes: "  9" sorts before " 10", while an
// unaligned "9" would sort after "10".
void NormaliseReportRange(TReportRange& r) {
  r.from = common::RightAlignNumber(r.from, r.width);
  r.to = common::RightAlignNumber(r.to, r.width);
}

bool InReportRange(std::string_view value, const TReportRange& r) { return recfile::KeyInRange(value, r.from, r.to); }

int8_t ReadSmallAssetReportType(std::string_view section, std::string_view key) {
  common::TIniFile ini;
  common::LoadIniFile(ini, SmallAssetFileName(0));
  const std::string text = common::ReadIniValue(ini, section, key, "0");
  common::SaveIniFile(ini);
  // Text that is no number gives 0, and 300 comes back as 44 (300 - 256). The caller still has to
  // bring the result into its own range of types.
  return int8_t(uint8_t(std::atoi(common::TrimText(text).c_str()) & 0xFF));
}

void WriteSmallAssetReportType(std::string_view section, std::string_view key, int8_t type) {
  common::TIniFile ini;
  common::LoadIniFile(ini, SmallAssetFileName(0));
  common::WriteIniValue(ini, section, key, std::to_string(int(type)));
  common::SaveIniFile(ini);
}

// n may be at most 3, the size of sums; it is not checked here.
void AddToGroup(TReportGroup& g, const double* values, int n) {
  ++g.count;
  for (int i = 0; i < n; ++i) g.sums[i] += values[i];
}

// Records must arrive sorted by key, or one key yields several lines. With keys A, A, B and values
// 100, 50, 70, the third call writes A with count 2 and sum 150, then restarts the group at 70.
// The last group stays unwritten, so the caller writes it after its loop.
void ApplyGroupRule(TReportGroup& g, std::string_view key, const double* values, int n,
                    const std::function<void(const TReportGroup&)>& writeLine) {
  if (g.key == key) {
    AddToGroup(g, values, n);
    return;
  }
  if (g.count > 0) writeLine(g);
  g.key = std::string(key);
  g.count = 1;
  for (int i = 0; i < 3; ++i) g.sums[i] = i < n ? values[i] : 0;
}

std::string PadLeftWith(std::string_view text, char fill, int width) {
  std::string t(text);
  if (int(t.size()) < width) t.insert(0, size_t(width) - t.size(), fill);
  return t;
}

std::string PadRightWith(std::string_view text, char fill, int width) {
  std::string t(text);
  if (int(t.size()) < width) t.append(size_t(width) - t.size(), fill);
  return t;
}

std::string FitText(std::string_view text, int width) {
  std::string t(text.substr(0, std::min(text.size(), size_t(std::max(width, 0)))));
  t.resize(size_t(std::max(width, 0)), ' ');
  return t;
}

void WriteConditionsListing(const std::vector<TConditionLine>& lines, const TReportRange& costCentre) {
  print::WriteReportLine("");
  print::WriteReportLine("");
  print::WriteReportLineEmphasized(" Podmínky výpisu "_kam);
  auto line = [](std::string_view label, const TReportRange& r) {
    print::WriteReportLine(std::string(label) + PadLeftWith(r.from, ' ', 10) + "  do : " + r.to);
  };
  for (const TConditionLine& l : lines) line(l.label, *l.range);
  // Nine blanks, a caption requested at width 9 and the six characters of " od : " make 24, the
  // length of the labels the reports pass in.
  line(std::string(9, ' ') + codelists::GetDimensionColumn(3, 9) + " od : ", costCentre);
}

bool SortIntoWorkIndex(recfile::TRecordFile* file, int index, uint8_t* buffer, std::string_view title,
                       const std::function<std::string(const uint8_t*)>& keyOf) {
  progress::Open(title);
  recfile::ResetEngineStatus();
  const int32_t n = recfile::FileSizeInRecords(file) - 1;
  bool ok = recfile::ClearIndex(file, index);
  if (!ok) {
    WarningHook(" Nelze setřídit soubor "_kam);
  } else {
    for (int32_t i = 1; i <= n; ++i) {
      progress::Show(uint32_t(i), uint32_t(n));
      if (progress::AskInterruptOnKey()) {
        ok = false;
        break;
      }
      if (!recfile::ReadRecordAt(file, buffer, i)) continue;
      // A record whose first four bytes are not all zero is not live and gets no key.
      if (buffer[0] != 0 || buffer[1] != 0 || buffer[2] != 0 || buffer[3] != 0) continue;
      std::string key = keyOf(buffer);
      if (key.size() > 40) key.resize(40);
      if (!key.empty()) ok = recfile::AddKeyEntry(file, key, i, index);
    }
  }
  progress::Close();
  recfile::ResetEngineStatus();
  return ok;
}

bool OpenSmallAssetReportOutput(const std::string& name, void (*pageHeader)()) {
  print::ReportOutput().ReportFileName = name;
  // OpenReportOutput returns true on failure, so its result is inverted here.
  if (!print::OpenReportOutput(pageHeader)) return true;
  print::CloseReportOutput();
  return false;
}

void FinishSmallAssetReport(std::string_view outputName, bool aborted) {
  // The output is closed first, because the file is then deleted or handed to the viewer.
  print::CloseReportOutput();
  if (aborted) shell::DeleteFilesByMask(outputName);
  else recfile::ViewReportHook(outputName);
}

void WriteReportHeading(std::string_view title, std::string_view typeName, std::string_view periodText, int width,
                        std::string_view heading, int ruleWidth, bool ruleEmphasised) {
  common::PrintPageHeader(title, common::TrimText(typeName), periodText, width);
  print::WriteReportTitleLine(heading);
  const std::string rule(size_t(ruleWidth), '-');
  if (ruleEmphasised) print::WriteReportTitleLine(rule);
  else print::WriteReportLineRaw(rule);
}

}  // namespace orb::smallassets
