#include "internet/core/console_settings.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/shared_texts.h"
#include "platform/key_store.h"
#include "records/shell/command_line.h"
#include "records/shell/user_record.h"

namespace orb::internet {
namespace {

using platform::TNTRegistry;

// The palette the screens are made for (0x00BBGGRR); entry 1 is left as the
// window has it.
constexpr struct {
  const char* name;
  uint32_t colour;
} kPalette[] = {
    {"ColorTable00", 0x000000}, {"ColorTable02", 0x00B400}, {"ColorTable03", 0x8C8C00}, {"ColorTable04", 0x000082},
    {"ColorTable05", 0xAA7800}, {"ColorTable06", 0x5A5A00}, {"ColorTable07", 0xB4B4B4}, {"ColorTable08", 0x464646},
    {"ColorTable09", 0xF00000}, {"ColorTable10", 0x00F000}, {"ColorTable11", 0xF0F000}, {"ColorTable12", 0x0000E6},
    {"ColorTable13", 0x0064E6}, {"ColorTable14", 0x00FEFE}, {"ColorTable15", 0xFFFFFF},
};

int32_t SizeValue(TConsoleSize s) { return int32_t((uint32_t(s.rows) << 16) | uint32_t(s.columns & 0xFFFF)); }

void WriteWindowValues(TNTRegistry& r, TConsoleSize size) {
  r.WriteInteger("WindowPosition", 0);
  r.WriteInteger("WindowSize", SizeValue(size));
  r.WriteInteger("ScreenBufferSize", SizeValue(size));
  r.WriteInteger("FullScreen", 0);
}

void WritePalette(TNTRegistry& r) {
  for (const auto& p : kPalette) r.WriteInteger(p.name, int32_t(p.colour));
}

// A size the environment gives: a whole number from 1 to the largest a
// window value holds, else none (0).
int SizeOfText(const char* text) {
  if (text == nullptr || *text < '0' || *text > '9') return 0;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || *end != 0 || v < 1 || v > kLargestConsoleSide) return 0;
  return int(v);
}

}  // namespace

TConsoleSize ConsoleSizeFromEnvironment(const char* columns, const char* rows) {
  TConsoleSize s;
  if (const int c = SizeOfText(columns)) s.columns = c;
  if (const int r = SizeOfText(rows)) s.rows = r;
  return s;
}

TConsoleSize ConsoleWindowSize(TConsoleSize largest, bool firstStart) {
  TConsoleSize s{std::clamp(largest.columns, 80, kLargestConsoleSide),
                 std::clamp(largest.rows, 25, kLargestConsoleSide)};
  if (firstStart) s = {std::min(s.columns, 200), std::min(s.rows, 200)};
  return s;
}

std::string ConsoleSubkeyName(std::string_view startTitle) {
  std::string title(startTitle);
  std::replace(title.begin(), title.end(), '\\', '_');
  return "Console\\" + title;
}

std::string StartupTitle() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, size_t(n)) : std::string("orb_32");
}

bool UpdateStartCounter(std::string_view startTitle, uint16_t versionNumber, TConsoleSize largest) {
  TNTRegistry r;
  r.OpenKey(ConsoleSubkeyName(startTitle), true);
  int32_t count = 0;
  try {
    count = r.ReadInteger("!_Orb_PocetSpusteni");
  } catch (const platform::ERegistryException&) {
    count = 0;
  }
  bool marked = true;
  try {
    r.ReadInteger("!_Orb_VychoziNastaveni");
  } catch (const platform::ERegistryException&) {
    marked = false;
  }
  // One change of the store for the whole start.
  r.BeginBatch();
  r.WriteInteger("!_Orb_CisloVerze", versionNumber);
  r.WriteInteger("!_Orb_PocetSpusteni", count + 1);
  if (marked) {
    r.CommitBatch();
    return false;
  }
  r.WriteInteger("!_Orb_VychoziNastaveni", 1);
  WriteWindowValues(r, ConsoleWindowSize(largest, true));
  r.WriteInteger("CursorSize", 25);
  r.WriteInteger("FontSize", 0x00160010);
  r.WriteInteger("FontFamily", 54);
  r.WriteInteger("FontWeight", 400);
  r.WriteString("FaceName", "Lucida Console");
  WritePalette(r);
  r.CommitBatch();
  return true;
}

void ApplyConsoleWindowSettings(std::string_view startTitle, bool window, bool colours, TConsoleSize largest) {
  TNTRegistry r;
  r.OpenKey(ConsoleSubkeyName(startTitle), true);
  r.BeginBatch();
  if (window) WriteWindowValues(r, ConsoleWindowSize(largest, false));
  if (colours) WritePalette(r);
  r.CommitBatch();
}

std::string ConsoleTitleText(std::string_view unitName, int station) {
  const size_t first = unitName.find_first_not_of(' ');
  const size_t last = unitName.find_last_not_of(' ');
  const std::string_view name =
      first == std::string_view::npos ? std::string_view() : unitName.substr(first, last - first + 1);
  return "ORBANEX-" + std::string(common::ProgramVersionText()) + ".W08   " + std::string(name) + ",  " + " stanice [" +
         std::to_string(station) + "]";
}

void UpdateStartCounterAtStart() {
  try {
    // On a terminal the first-start values take effect nowhere, so the
    // other build's box announcing them after a restart is not shown.
    UpdateStartCounter(StartupTitle(), common::ProgramVersionNumber(),
                       ConsoleSizeFromEnvironment(std::getenv("COLUMNS"), std::getenv("LINES")));
  } catch (const platform::ERegistryException& e) {
    WarningHook(std::string("Nastavení programu nelze uložit~Soubor : "_kam) + platform::KeyStoreFolder() +
                "~Chyba : " + e.what());
  }
}

void SetConsoleTitleText() {
  WriteConsoleTitle(ConsoleTitleText(shell::UserRecord().Nazev1.str(), shell::StationNumber()));
}

void WriteConsoleTitle(std::string_view text) {
  if (!isatty(STDOUT_FILENO)) return;
  const std::string title = KamenickyToUtf8(text);
  std::string sequence = "\x1b]0;";
  for (char c : title)
    if (uint8_t(c) >= 0x20 && c != 0x7F) sequence += c;
  sequence += '\a';
  ssize_t done = 0;
  while (done < ssize_t(sequence.size())) {
    const ssize_t n = write(STDOUT_FILENO, sequence.data() + done, sequence.size() - size_t(done));
    if (n <= 0) break;
    done += n;
  }
}

}  // namespace orb::internet
