// The console's settings kept in the key store, the program's version and
// its start counter, and the terminal's title. The other build gives its
// console window the size, font and colours its screens are made for through
// the values the system reads when a console of the same title opens; here
// the same values are kept (a terminal is sized by its user), and the
// terminal's title names the program, the accounting unit and the station.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::internet {

struct TConsoleSize {
  int columns = 80;
  int rows = 25;
  bool operator==(const TConsoleSize&) const = default;
};

// The largest side a window value carries (rows and columns share one
// 32-bit value, 16 bits each).
inline constexpr int kLargestConsoleSide = 32767;

// The window size written for the largest window the screen allows: at
// least 80 columns and 25 rows, at most kLargestConsoleSide, and on the
// first start at most 200 of each.
TConsoleSize ConsoleWindowSize(TConsoleSize largest, bool firstStart);

// The terminal's size as the environment gives it (COLUMNS, LINES): each a
// whole number from 1 to kLargestConsoleSide, else 80 columns and 25 rows.
TConsoleSize ConsoleSizeFromEnvironment(const char* columns, const char* rows);

// "Console\" and the start-up title with each "\" turned into "_".
std::string ConsoleSubkeyName(std::string_view startTitle);

// The title the program started under: its own path, as a window's title
// names the program started in it.
std::string StartupTitle();

// At every start: the version number and the start count ("!_Orb_CisloVerze",
// "!_Orb_PocetSpusteni", the old count plus 1 or 1), and on the first start
// under the title the console defaults (window size, font, cursor, palette)
// with the first-start mark. True when the defaults were written.
bool UpdateStartCounter(std::string_view startTitle, uint16_t versionNumber, TConsoleSize largest);

// The quick settings: the window values (largest size, no upper limit) and
// the palette, each when asked for.
void ApplyConsoleWindowSettings(std::string_view startTitle, bool window, bool colours, TConsoleSize largest);

// "ORBANEX-17.00.W08   ", the unit's name (first line, trimmed), ",  ",
// " stanice [", the station and "]" (Kamenický).
std::string ConsoleTitleText(std::string_view unitName, int station);

// The start-up's two steps: the counter (a value that cannot be written is
// reported and the program goes on without it) and the terminal's title
// from the user and installation records.
void UpdateStartCounterAtStart();
void SetConsoleTitleText();
// Writes a Kamenický text as the terminal's title (nothing when the output
// is no terminal); the progress window shows its percentage this way.
void WriteConsoleTitle(std::string_view text);

}  // namespace orb::internet
