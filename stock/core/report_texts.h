// Small text helpers the stock reports share: cutting and padding a line's
// parts, the quantity and value pictures of the report columns, and the
// outcome of a report run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace orb::stock
