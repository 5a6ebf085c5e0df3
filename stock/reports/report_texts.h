// Small text helpers the stock reports share: cutting and padding a line's
// parts, the quantity and value pictures of the report columns, and the
// outcome of a report run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orb::stock {

inline std::string CutText(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}
inline std::string PadRightText(std::string s, size_t n, char fill = ' ') {
  if (s.size() < n) s.append(n - s.size(), fill);
  return s;
}
inline std::string PadLeftText(std::string s, size_t n, char fill = ' ') {
  if (s.size() < n) s.insert(0, n - s.size(), fill);
  return s;
}

// Ten "#" with the "." before the installation's quantity decimals.
std::string ReportQuantityText(double v);
// "#########.##".
std::string ReportValueText(double v);

// How a stock report run ended.
enum TStockReportOutcome : uint8_t {
  srShown,         // written and handed to the viewer
  srAborted,       // Esc or a failure: the output is deleted
  srOutputFailed,  // the output could not be opened
  srNoFile,        // the file the report reads could not be opened
};

// The keys of a report's conditions in its section of the period's
// conditions file (file code 115): texts, and switches kept as "ANO"/"NE".
struct TConditionKeys {
  std::vector<std::pair<const char*, std::string*>> Texts;
  std::vector<std::pair<const char*, bool*>> Switches;
};
// Reads every key with the current value as its default (a switch with
// "NE") and saves the file, so that it holds them all.
void LoadConditionKeys(std::string_view section, const TConditionKeys& keys);
void SaveConditionKeys(std::string_view section, const TConditionKeys& keys);

// Closes the report output; an aborted run's file is deleted, any other is
// shown in the viewer. With the run's start time the total time is added to
// the range window first.
TStockReportOutcome FinishStockReport(const std::string& output, bool aborted,
                                      std::optional<uint32_t> start = std::nullopt);

}  // namespace orb::stock
