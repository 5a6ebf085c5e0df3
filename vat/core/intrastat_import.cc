/*
 * Cuts an import line into a fixed number of fields and marks it as shifted when a filled field
 * follows an empty one. A second function, sharing no state with the first, words the message
 * about refused lines.
 */
#include "vat/core/intrastat_import.h"

#include "base/kamenicky.h"

namespace orb::vat {

TIntrastatImportLine SplitIntrastatImportLine(std::string_view line, size_t count) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  line = line.substr(0, std::min(line.size(), kIntrastatImportLineLimit));
  std::vector<std::string> all;
  size_t at = 0;
  for (;;) {
    const size_t bar = line.find('|', at);
    all.emplace_back(line.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at));
    if (bar == std::string_view::npos) break;
    at = bar + 1;
  }
  TIntrastatImportLine result;
  bool emptySeen = false;
  // With count 3, "A||B" is shifted: field two sets emptySeen and the filled field three then
  // trips it. "A|B" is not, because absent fields are added only after this loop.
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].empty() && i < count) emptySeen = true;
    else if (!all[i].empty() && emptySeen) result.shifted = true;
  }
  all.resize(std::max(all.size(), count));
  result.fields.assign(all.begin(), all.begin() + long(count));
  return result;
}

std::string RefusedImportLinesText(std::string_view fileName, const std::vector<int>& lineNumbers) {
  std::string numbers;
  for (size_t i = 0; i < lineNumbers.size() && i < 10; ++i)
    numbers += (i == 0 ? "" : ", ") + std::to_string(lineNumbers[i]);
  if (lineNumbers.size() > 10) numbers += ", ...";
  return std::string(fileName) + std::string(": řádky s prázdným polem nebyly načteny ("_kam) +
         std::to_string(lineNumbers.size()) + ")~" + std::string("Řádky: "_kam) + numbers;
}

}  // namespace orb::vat
