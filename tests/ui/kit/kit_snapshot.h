// Headless screen snapshots for the screen tests: the characters of a
// rectangle as UTF-8 lines (Kamenický glyphs) and its attributes as hex.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "base/halt.h"
#include "platform/console.h"
#include "platform/console_glyphs.h"
#include "platform/console_headless.h"

namespace orb::ui::testing {

inline std::vector<std::string> SnapText(int left, int top, int right, int bottom) {
  std::vector<std::string> out;
  for (int r = top; r <= bottom; ++r)
    out.push_back(
        platform::CellBytesToUtf8(platform::gsKamenicky, platform::ReadScreenText(left, r, right - left + 1)));
  return out;
}

// Attributes of a row as two hex digits a cell, separated by blanks.
inline std::string SnapAttrs(int left, int row, int right) {
  std::string s;
  char buf[4];
  for (int c = left; c <= right; ++c) {
    std::snprintf(buf, sizeof buf, "%02X", platform::GetCell(c, row).attr);
    if (!s.empty()) s += ' ';
    s += buf;
  }
  return s;
}

// A headless 80 x 25 console for one test.
struct THeadlessScreen {
  platform::THeadlessConsole console;
  explicit THeadlessScreen(int columns = 80, int rows = 25) : console(columns, rows) {
    SetHaltThrows(true);
    platform::InitConsole(&console, columns, rows);
  }
  ~THeadlessScreen() { platform::ResetConsole(); }
};

}  // namespace orb::ui::testing
