/*
 * Turns names into full paths and wraps the engine's file calls in a stream object. Each stream
 * operation resets the engine status, makes its engine call and copies the resulting error number
 * to lastError, so an earlier failure never shows through. The constructor only assigns the name,
 * so a create or open has to precede any transfer.
 */
#include "recfile/file_stream.h"

#include <unistd.h>

#include <vector>

#include "platform/file.h"
#include "recfile/engine_status.h"

namespace orb::recfile {
namespace {

std::string CurrentFolder() { return platform::CurrentFolder("/"); }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

void AppendParts(std::string_view path, std::vector<std::string>& parts) {
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && IsSeparator(path[i])) ++i;
    size_t j = i;
    while (j < path.size() && !IsSeparator(path[j])) ++j;
    std::string_view part = path.substr(i, j - i);
    // Trailing separators yield an empty part, dropped here like ".".
    if (part.empty() || part == ".") {
    } else if (part == "..") {
      // At the root there is nothing left to pop, so ".." stays there.
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.emplace_back(part);
    }
    i = j;
  }
}

}  // namespace

std::string ExpandFileName(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':' && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    name.remove_prefix(2);
  // With current folder /a/b, "C:..\x.dat" has lost "C:" by now; a and b are stacked, ".." pops b,
  // and the result is /a/x.dat.
  std::vector<std::string> parts;
  if (name.empty() || !IsSeparator(name[0])) AppendParts(CurrentFolder(), parts);
  AppendParts(name, parts);
  std::string full;
  for (const auto& p : parts) {
    full += '/';
    full += p;
  }
  return full.empty() ? "/" : full;
}

TStreamFile::TStreamFile(std::string_view name) {
  ResetEngineStatus();
  file = TEngineFile{};
  AssignEngineFile(file, ExpandFileName(name));
  lastError = 0;
}

TStreamFile::~TStreamFile() {
  // Handle -1 means no open file.
  if (file.handle == -1) return;
  TEngineStatus saved = EngineStatus();
  CloseEngineFile(file);
  EngineStatus() = saved;
}

// Must directly follow the engine call, before another call changes the status.
void TStreamFile::TakeLastError() { lastError = EngineStatus().error; }

void TStreamFile::StreamCreate() {
  ResetEngineStatus();
  CreateEngineFile(file);
  TakeLastError();
}

void TStreamFile::StreamOpen() {
  ResetEngineStatus();
  OpenEngineFile(file, /*shared=*/false, /*readOnly=*/true);
  TakeLastError();
}

void TStreamFile::StreamClose() {
  ResetEngineStatus();
  CloseEngineFile(file);
  TakeLastError();
}

void TStreamFile::StreamSeek(uint32_t position) {
  ResetEngineStatus();
  SeekEngineFile(file, position);
  TakeLastError();
}

int32_t TStreamFile::StreamGetPos() {
  ResetEngineStatus();
  int64_t pos = EngineFilePosition(file);
  TakeLastError();
  // The status decides, not the value of pos.
  return EngineStatus().ok ? int32_t(pos) : -1;
}

uint16_t TStreamFile::StreamRead(uint16_t count, void* buffer) {
  ResetEngineStatus();
  ReadEngineFileHere(file, buffer, count);
  TakeLastError();
  return count;
}

uint16_t TStreamFile::StreamWrite(uint16_t count, const void* buffer) {
  ResetEngineStatus();
  WriteEngineFileHere(file, buffer, count);
  TakeLastError();
  return count;
}

}  // namespace orb::recfile
