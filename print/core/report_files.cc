/*
 * Builds folder prefixes, and reads, writes and splits whole text files through the platform
 * layer, answering false on failure.
 */
#include "print/core/report_files.h"

#include "platform/file.h"
#include "print/core/report_output.h"

namespace orb::print {

std::string FolderWithSeparator(std::string_view folder) {
  std::string f(folder);
  // An empty folder gets no separator, since a lone one would name the root.
  if (!f.empty() && f.back() != '\\' && f.back() != '/') f += '\\';
  return f;
}

bool ReadWholeTextFile(std::string_view name, std::string& text) {
  text.clear();
  platform::TFileHandle h = -1;
  if (platform::OpenFile(name, true, true, h) != 0) return false;
  uint64_t size = 0;
  bool ok = platform::GetFileSize(h, size) == 0;
  text.assign(size_t(ok ? size : 0), '\0');
  size_t done = 0;
  // A short read counts as failure; an empty file skips the read and succeeds with an empty text.
  if (ok && size > 0) ok = platform::ReadAt(h, 0, text.data(), text.size(), done) == 0 && done == text.size();
  platform::CloseFile(h);
  return ok;
}

bool WriteWholeTextFile(std::string_view name, std::string_view text) {
  platform::TFileHandle h = -1;
  if (!CreateOutputTextFile(h, name)) return false;
  size_t done = 0;
  const bool ok = platform::WriteAt(h, 0, text.data(), text.size(), done) == 0 && done == text.size();
  platform::CloseFile(h);
  return ok;
}

std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> out;
  size_t pos = 0;
  // A closing line end adds no empty last line: "a", CR LF, CR LF, "b", LF gives "a", "" and "b".
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string l(text.substr(pos, end - pos));
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(std::move(l));
    pos = end + 1;
  }
  return out;
}

}  // namespace orb::print
