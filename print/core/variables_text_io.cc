/*
 * Pads, trims, splits and joins text, and moves whole text files between disk and a vector of
 * lines. Reading loads all bytes at once, cuts them at the first 1Ah and then at each LF; writing
 * joins the lines in memory and hands them over as one block. No state is kept between calls, and
 * the two file functions return the error code instead of reporting it.
 */
#include "print/core/variables_text_io.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/file.h"

namespace orb::print {

std::string PadToWidth(std::string_view text, size_t n) {
  std::string r(text.substr(0, n));
  r.resize(n, ' ');
  return r;
}

std::string TrimTrailing(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && uint8_t(text[n - 1]) <= ' ') --n;
  return std::string(text.substr(0, n));
}

std::vector<std::string> SplitAtAny(std::string_view text, std::string_view separators) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Runs one step past the end so that the last part is stored too: "a;b;" split at ";" gives "a",
  // "b" and "".
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
      parts.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string JoinFolderAndName(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '\\' && path.back() != '/' && path.back() != ':') path += '\\';
  return path + std::string(name);
}

int ReadTextFileLines(std::string_view dosName, std::vector<std::string>& lines) {
  lines.clear();
  platform::TFileHandle h = platform::InvalidFileHandle;
  platform::TDosError e = platform::OpenFile(dosName, true, true, h);
  if (e != platform::deNone) return e;
  uint64_t size = 0;
  e = platform::GetFileSize(h, size);
  std::string bytes;
  if (e == platform::deNone) {
    bytes.resize(size_t(size));
    size_t done = 0;
    e = platform::ReadAt(h, 0, bytes.data(), bytes.size(), done);
    // Cut to the bytes really read, so that no zero filler is taken for text.
    bytes.resize(done);
  }
  // Closed before the error is tested, so a failed read leaves no open handle.
  platform::CloseFile(h);
  if (e != platform::deNone) return e;
  const size_t eof = bytes.find('\x1A');
  if (eof != std::string::npos) bytes.resize(eof);
  size_t start = 0;
  // A final LF opens no further line: "a", LF, "b", LF gives two lines, and an empty file gives
  // none.
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return 0;
}

int WriteTextFileLines(std::string_view dosName, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  // The new text takes the old one's place in one step, never through a link.
  return platform::ReplaceFileContents(dosName, bytes);
}

}  // namespace orb::print
