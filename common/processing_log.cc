/*
 * Overwrites the time field in the first line of an existing protocol with the length of a run.
 * The file is opened, read to prove it is long enough, written at offset 35 and closed, in that
 * order, and a failed step ends in one call of the error hook.
 */
#include "common/processing_log.h"

#include <array>
#include <cstdio>
#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/file.h"

namespace orb::common {

THook<void(std::string_view, std::string_view)> ProcessingLogErrorHook{
    [](std::string_view title, std::string_view message) {
      WarningHook(std::string(title) + "~" + std::string(message));
    }};

namespace {

std::string TwoDigits(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v % 100);
  return b;
}

}  // namespace

void WriteProcessingLogLine(std::string_view protocolFile, int32_t seconds) {
  if (protocolFile.empty()) return;
  const std::string title(std::string("Protokol zpracování"_kam));
  std::string name(protocolFile);
  // Opened for update: nothing is truncated, and the length is checked
  // before the stamp is written.
  // Through the file layer: a link at the name is never written through.
  platform::TFileHandle f = platform::InvalidFileHandle;
  if (platform::OpenFile(name, false, true, f) != platform::deNone) {
    ProcessingLogErrorHook(title, std::string("Chyba při otevření souboru "_kam) + name);
    return;
  }
  // The content is not looked at: a full read only proves that the eight bytes from 35 to 42
  // already exist.
  std::array<char, 80> head{};
  size_t got = 0;
  if (platform::ReadAt(f, 0, head.data(), head.size(), got) != platform::deNone || got != head.size()) {
    ProcessingLogErrorHook(title, std::string("Chyba při čtení souboru "_kam) + name);
    platform::CloseFile(f);
    return;
  }
  int32_t s = seconds < 0 ? 0 : seconds;
  // Hours wrap at 100: 3725 gives 01:02:05 and 360000 gives 00:00:00.
  std::string stamp = TwoDigits(s / 3600 % 100) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60);
  size_t put = 0;
  bool ok = platform::WriteAt(f, 35, stamp.data(), stamp.size(), put) == platform::deNone && put == stamp.size();
  // Runs whatever the write gave, so the handle is released before the error is reported; a failed
  // close counts as a write error.
  if (platform::CloseFile(f) != platform::deNone) ok = false;
  if (!ok) ProcessingLogErrorHook(title, std::string("Chyba při zápisu do souboru "_kam) + name);
}

}  // namespace orb::common
