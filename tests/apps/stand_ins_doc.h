// The rows of docs/stand-ins.md against the stand-ins a program has in force:
// each row names its stand-ins in its first column as backticked keys.
#pragma once
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "base/stand_ins.h"

namespace orb::testing {

// The keys of every row of the table (the backticked names of its first
// cell); a row without a key counts as the key "" so that it is reported.
inline std::vector<std::vector<std::string>> StandInRows(const std::string& doc) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(doc);
  std::string line;
  bool table = false;
  while (std::getline(in, line)) {
    if (line.rfind("| Key |", 0) == 0) {
      table = true;
      continue;
    }
    if (!table || line.rfind("|---", 0) == 0) continue;
    if (line.rfind("| ", 0) != 0) {
      table = false;
      continue;
    }
    const std::string cell = line.substr(2, line.find(" | ", 1) - 2);
    std::vector<std::string> keys;
    for (size_t a = cell.find('`'); a != std::string::npos; a = cell.find('`', a + 1)) {
      const size_t b = cell.find('`', a + 1);
      if (b == std::string::npos) break;
      keys.push_back(cell.substr(a + 1, b - a - 1));
      a = b;
    }
    if (keys.empty()) keys.push_back("");
    rows.push_back(std::move(keys));
  }
  return rows;
}

// What does not agree: a row's key that is no stand-in in force (its hook is
// real, or nothing declares it), a stand-in in force without a row, and a
// stand-in whose replacing module is built, unless it is one of the open
// seams named one by one.
inline std::vector<std::string> StandInProblems(const std::vector<std::vector<std::string>>& rows,
                                                const std::vector<TStandInInForce>& inForce,
                                                const std::vector<std::string>& builtModules,
                                                const std::vector<std::string>& openSeams = {}) {
  std::vector<std::string> problems;
  std::vector<std::string> listed;
  auto has = [](const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  };
  for (const auto& keys : rows)
    for (const auto& key : keys) {
      if (key.empty()) {
        problems.push_back("row without a key");
        continue;
      }
      if (has(listed, key)) problems.push_back("key in two rows: " + key);
      listed.push_back(key);
      const bool live =
          std::any_of(inForce.begin(), inForce.end(), [&](const TStandInInForce& s) { return s.service == key; });
      if (!live) problems.push_back("row for a stand-in not in force (real, or not declared): " + key);
    }
  for (const auto& s : inForce) {
    if (!has(listed, s.service)) problems.push_back("stand-in in force without a row: " + s.service);
    if (has(builtModules, s.replacedBy) && !has(openSeams, s.service))
      problems.push_back("stand-in left in force though its module is built: " + s.service + " (" + s.replacedBy + ")");
  }
  return problems;
}

}  // namespace orb::testing
