/*
 * Formats the quantity and value columns of the stock reports, moves a report's conditions between
 * its variables and the ini file, and ends a run by closing its output. The key tables hold
 * pointers, so loading writes straight into the caller's fields.
 */
#include "stock/reports/report_texts.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "common/ini_file.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "exchange/core/file_utils.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "records/shell/file_names.h"
#include "records/shell/install_record.h"

namespace orb::stock {

std::string ReportQuantityText(double v) {
  // Clamped so that the insertion point 10 - decimals stays inside the ten digits: 3 decimals give
  // "#######.###", 0 gives "##########.".
  const int decimals = std::clamp(int(shell::InstallationRecord().PocetMistMnozstvi), 0, 9);
  std::string p(10, '#');
  p.insert(size_t(10 - decimals), ".");
  return common::FormatNumberPicture(p, v);
}
std::string ReportValueText(double v) { return common::FormatNumberPicture("#########.##", v); }

void LoadConditionKeys(std::string_view section, const TConditionKeys& keys) {
  common::TIniFile ini;
  common::LoadIniFile(ini, shell::GetFileName(115));
  for (const auto& [key, value] : keys.Texts) *value = common::ReadIniValue(ini, section, key, *value);
  // Unlike the texts, a switch ignores its current value: a key that is not in the file turns it
  // off.
  for (const auto& [key, value] : keys.Switches)
    *value = common::IsYesText(common::ReadIniValue(ini, section, key, "NE"));
  common::SaveIniFile(ini);
}

void SaveConditionKeys(std::string_view section, const TConditionKeys& keys) {
  common::TIniFile ini;
  common::LoadIniFile(ini, shell::GetFileName(115));
  for (const auto& [key, value] : keys.Texts) common::WriteIniValue(ini, section, key, common::TrimText(*value));
  for (const auto& [key, value] : keys.Switches) common::WriteIniValue(ini, section, key, common::YesNoText(*value));
  common::SaveIniFile(ini);
}

TStockReportOutcome FinishStockReport(const std::string& output, bool aborted, std::optional<uint32_t> start) {
  // Closed first, so that the deletion or the viewer below meets a finished file.
  print::CloseReportOutput();
  if (start) progress::ShowTotalTime("Celkový čas"_kam, *start, true);
  if (aborted) {
    exchange::DeleteFilesByMask(output);
    return srAborted;
  }
  print::ViewReport(output);
  return srShown;
}

}  // namespace orb::stock
