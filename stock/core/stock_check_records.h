// What the stock checks' units share: the record bytes, the movement files,
// the protocol's state and rules, the parts of a line's key
// (stock_checks.cc, stock_transfer_checks.cc).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/stock/movement_records.h"
#include "stock/core/stock_passes.h"

namespace orb::stock::checks {

template <typename T>
auto Bytes(T& r) {
  return RecordBytes(r);
}

inline recfile::TRecordFile* Lines() { return MovementLines().File; }
inline recfile::TRecordFile* Headers() { return MovementHeaders().File; }

inline std::string Rule(int n) { return std::string(size_t(n), char(0xC4)); }  // "─"

struct TProtocolState {
  std::string Title;
  bool Open = false;
};
inline TProtocolState& Protocol() {
  static TProtocolState s;
  return s;
}

inline std::string HeaderNumberOfLine(const TStockMovementLine& l) {
  return std::string(l.CISVETY.view().substr(0, 6));
}
inline std::string LineNumberOfLine(const TStockMovementLine& l) {
  const std::string_view v = l.CISVETY.view();
  return v.size() > 6 ? std::string(v.substr(6, 2)) : std::string();
}

}  // namespace orb::stock::checks
