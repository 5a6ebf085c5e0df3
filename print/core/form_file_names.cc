/*
 * Lists the regular files of a folder whose names fit a DOS-style mask, with MatchFileMask
 * deciding on each name.
 */
#include "print/core/form_file_names.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/number_text.h"
#include "platform/file.h"

namespace orb::print {

// Both texts split at their first point, and a missing extension counts as empty: "*.*" takes
// README, while "*" alone refuses FORM.TXT.
bool MatchFileMask(std::string_view name, std::string_view pattern) {
  // DOS style: the name and the extension match separately; "*" takes the
  // rest of its part, "?" one character (or none at the end of a part).
  auto part = [](std::string_view s, size_t& dot) {
    dot = s.find('.');
    return dot;
  };
  size_t nd, pd;
  part(name, nd);
  part(pattern, pd);
  auto matchPart = [](std::string_view n, std::string_view p) {
    size_t i = 0;
    for (size_t k = 0; k < p.size(); ++k) {
      const char c = p[k];
      // Anything after the "*" in this part is ignored, so "A*B" matches ABC.
      if (c == '*') return true;
      if (c == '?') {
        if (i < n.size()) ++i;
        continue;
      }
      if (i >= n.size() || common::KamUpCase(n[i]) != common::KamUpCase(c)) return false;
      ++i;
    }
    return i == n.size();
  };
  const std::string_view nn = name.substr(0, nd), ne = nd == std::string_view::npos ? "" : name.substr(nd + 1);
  const std::string_view pn = pattern.substr(0, pd), pe = pd == std::string_view::npos ? "" : pattern.substr(pd + 1);
  return matchPart(nn, pn) && matchPart(ne, pe);
}

std::vector<std::string> MatchingFormFileNames(std::string_view folder, std::string_view pattern) {
  std::error_code ec;
  const std::string native = platform::NativeFileName(folder.empty() ? std::string(".") : std::string(folder));
  std::vector<std::string> names;
  // A folder that cannot be opened sets ec and yields an empty list.
  for (const auto& e : std::filesystem::directory_iterator(native, ec)) {
    std::error_code ec2;
    // symlink_status does not follow links, so a link to a file is skipped.
    if (!std::filesystem::is_regular_file(e.symlink_status(ec2))) continue;
    const std::string n = e.path().filename().string();
    // 12 is the length of an 8.3 name with its point; only the total is checked.
    if (n.size() <= 12 && MatchFileMask(n, pattern)) names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace orb::print
