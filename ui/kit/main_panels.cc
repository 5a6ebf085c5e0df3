/*
 * Paints the screen behind the menu bar with its note and user panels, and logs the program's
 * start and end, with a scrolling emblem window when that is switched on. What to show and in
 * which colours comes from two shared objects, one of hooks and one of colours, which other code
 * changes through references. Drawing runs from back to front: fills, then digits, message and
 * version, then the panels. The screen size is asked for on each draw, so positions counted from
 * the last row or column follow a resize.
 */
#include "ui/kit/main_panels.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/system_info.h"
#include "common/codepage.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "common/paths.h"
#include "common/periods.h"
#include "common/shared_texts.h"
#include "ui/kit/status_line.h"

namespace orb::ui {
using namespace orb::common;

namespace {

TMainScreenSources g_sources;
TMainScreenColors g_colors;

// Strips blanks only, not tabs; a text of nothing but blanks gives an empty string.
std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

// Reads a text file's lines (CR LF or LF); false with the DOS error.
bool ReadTextLines(const std::string& name, std::vector<std::string>& lines, uint16_t& ioResult) {
  platform::TFileHandle h = platform::InvalidFileHandle;
  platform::TDosError e = platform::OpenFile(name, true, true, h);
  if (e != platform::deNone) {
    ioResult = uint16_t(e);
    return false;
  }
  uint64_t size = 0;
  platform::GetFileSize(h, size);
  std::string data(size_t(size), '\0');
  size_t done = 0;
  e = platform::ReadAt(h, 0, data.data(), data.size(), done);
  // Closed before the error is looked at, so that a failed read does not leave the file open.
  platform::CloseFile(h);
  if (e != platform::deNone) {
    ioResult = uint16_t(e);
    return false;
  }
  // A read may bring fewer bytes than asked for; without the cut the zero bytes left in the buffer
  // would end up in the last line.
  data.resize(done);
  // The DOS end-of-text byte ends the sheet; what follows it is dropped.
  size_t cut = data.find('\x1A');
  if (cut != std::string::npos) data.resize(cut);
  std::string line;
  for (char c : data) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  // Keeps a last line without a line feed, while a closing line feed adds no empty line: "a\nb"
  // and "a\nb\n" both give two lines.
  if (!line.empty()) lines.push_back(line);
  ioResult = 0;
  return true;
}

// The year 2007 in half-block and block characters, five rows of 21.
const char* const kYearDigits[5] = {
    "\xDC\xDB\xDB\xDC \xDC\xDB\xDB\xDC \xDC\xDB\xDB\xDC \xDB\xDB\xDB\xDB ",
    "\xDF  \xDB \xDB  \xDB \xDB  \xDB    \xDB ",
    " \xDC\xDB\xDF \xDB  \xDB \xDB  \xDB   \xDB  ",
    "\xDB\xDF   \xDB  \xDB \xDB  \xDB  \xDB   ",
    "\xDB\xDB\xDB\xDB \xDF\xDB\xDB\xDF \xDF\xDB\xDB\xDF  \xDB    ",
};

}  // namespace

bool ProgramFolderShareName(std::string& networkName) {
  networkName = platform::GetDriveConnectionName(platform::NativeFileName(ProgramDirectory()));
  return !networkName.empty();
}

TMainScreenSources& MainScreenSources() { return g_sources; }
TMainScreenColors& MainScreenColors() { return g_colors; }

void ResetMainScreen() {
  g_sources = TMainScreenSources{};
  g_colors = TMainScreenColors{};
}

// 2 to 4 give siroky and 5 to 7 uzky, each in the order dvojita, prvni, druha: 6 is uzky with
// prvni. Other values, 1 included, give zadny with zadna, the pair for which no box is drawn.
void NoteFrameKinds(uint8_t b, TFrame& frame, TBarvy& colours) {
  switch (b) {
    case 2:
      frame = TFrame::siroky;
      colours = TBarvy::dvojita;
      break;
    case 3:
      frame = TFrame::siroky;
      colours = TBarvy::prvni;
      break;
    case 4:
      frame = TFrame::siroky;
      colours = TBarvy::druha;
      break;
    case 5:
      frame = TFrame::uzky;
      colours = TBarvy::dvojita;
      break;
    case 6:
      frame = TFrame::uzky;
      colours = TBarvy::prvni;
      break;
    case 7:
      frame = TFrame::uzky;
      colours = TBarvy::druha;
      break;
    default:
      frame = TFrame::zadny;
      colours = TBarvy::zadna;
      break;
  }
}

void DrawMainScreen() {
  using platform::FillRect;
  const int C = platform::ScreenColumns(), R = platform::ScreenRows();
  if (g_sources.plainDesktop()) {
    FillRect(1, 3, C, R - 2, ' ', 135);
  } else {
    FillRect(1, 3, C, R - 2, g_sources.desktopFillChar(), g_sources.desktopFillColor());
  }
  FillRect(1, 2, C, 2, ' ', g_colors.desktop);
  FillRect(1, R - 1, C, R - 1, ' ', g_colors.desktop);
  FillRect(1, R, C, R, ' ', 15);
  if (g_sources.desktopThemeKind()) {
    // On 80 x 25 the digits take rows 17 to 21 from column 58, right above the version text in row
    // 22, which starts in the same column and is also 21 wide.
    for (int i = 0; i < 5; ++i) platform::FastWrite(C - 22, R - 8 + i, kYearDigits[i], g_colors.desktopTheme);
  }
  if (g_sources.accountSetsFaulty()) {
    std::string t = ScreenCodePage("Opravte definice množin účtů ..."_kam);
    platform::FastWrite(std::max(1, (C - int(t.size())) / 2 + 1), R / 2 + 1, t, 240);
  }
  platform::FastWrite(C - 22, R - 3, "  Verze: [17.00.P08] ", 78);
  FillRect(1, R, C, R, ' ', 15);
  ShowKeyHints("");
  // The order matters: on 80 x 25 a full note sheet reaches down to row 21, while the user panel's
  // box starts at row 18 or 19 and has to lie on top. The result is ignored, so without a readable
  // sheet the note panel is just left out.
  DrawNotePanel();
  DrawUserPanel();
}

uint16_t DrawNotePanel() {
  const int C = platform::ScreenColumns(), R = platform::ScreenRows();
  std::vector<std::string> lines;
  uint16_t io = 0;
  if (!ReadTextLines(g_sources.noteSheetFileName(), lines, io)) return io;
  int N = int(lines.size()), M = 0;
  for (const auto& l : lines) M = std::max(M, int(l.size()) - CountHintControls(l));
  // The caps keep the box on the screen: on 80 x 25, M is at most 72 and N at most 16, which puts
  // the right edge in column 78 and the bottom edge in row 21.
  M = std::min(M, C - 8);
  N = std::min(N, R - 9);
  TFrame frame;
  TBarvy kind;
  NoteFrameKinds(g_sources.noteFrameKind(), frame, kind);
  uint8_t window = 7, frameColour = 7;
  switch (kind) {
    case TBarvy::dvojita:
      window = g_colors.noteWindow[0];
      frameColour = g_colors.noteWindow[1];
      break;
    case TBarvy::prvni: window = frameColour = g_colors.noteWindow[0]; break;
    case TBarvy::druha: window = frameColour = g_colors.noteWindow[1]; break;
    case TBarvy::zadna: break;
  }
  const int left = 3, top = 4, right = 3 + M + 3, bottom = N + 5;
  if (frame == TFrame::uzky) {
    platform::FillRect(left, top, right, bottom, ' ', window);
    DrawFrame(left, top, right, bottom, kSingleFrame, frameColour, frameColour, "");
  } else if (frame == TFrame::siroky) {
    platform::FillRect(left, top, right, bottom, ' ', window);
    platform::FastWrite(left, top, std::string(size_t(right - left + 1), '\xDC'), frameColour);
    platform::FastWrite(left, bottom, std::string(size_t(right - left + 1), '\xDF'), frameColour);
    for (int r = top + 1; r < bottom; ++r) {
      platform::FastWrite(left, r, "\xDB", frameColour);
      platform::FastWrite(right, r, "\xDB", frameColour);
    }
  }
  for (int i = 0; i < N; ++i) {
    std::string l = lines[size_t(i)];
    // Control bytes take no cell, so a line may be longer than M by as many as it holds. With M =
    // 10, a line of 8 visible characters and 2 controls is padded to 12 bytes and fills 10 cells.
    const size_t width = size_t(M + CountHintControls(l));
    if (l.size() > width) l.resize(width);
    l.resize(width, ' ');
    uint8_t base = g_colors.noteLines[0];
    // The first match wins: a line with both ';' and '?' gets the ';' colour.
    if (l.find(';') != std::string::npos) base = g_colors.noteLines[1];
    else if (l.find('!') != std::string::npos) base = g_colors.noteLines[2];
    else if (l.find('?') != std::string::npos) base = g_colors.noteLines[3];
    const uint8_t colours[4] = {base, g_colors.noteLines[1], g_colors.noteLines[2], g_colors.noteLines[3]};
    // The blank on each side makes the text M + 2 cells wide, exactly columns 4 to M + 5 between
    // the box edges in columns 3 and M + 6.
    platform::FastWriteColors(4, 5 + i, " " + ScreenCodePage(l) + " ", colours);
  }
  return 0;
}

// Collects the texts before drawing, because the box takes its width from the longer of unit and
// path and its height from the number of rows to show.
void DrawUserPanel() {
  const int C = platform::ScreenColumns(), R = platform::ScreenRows();
  const TUserPanelData u = g_sources.userPanel();
  // The zero bytes are built as one-character strings, since a literal "\0" would count as empty
  // when appended.
  std::string unit = "\x02" + Trim(u.unitName) + "\x02" + " [" + "\x02" + u.userNumber + "\x02" +
                     "]:" + std::string(1, '\0') + Trim(u.userName) + std::string(1, '\0');
  if (unit.size() > 90) unit.resize(90);
  const uint8_t* colours = g_colors.userPanel.data();
  const bool loggedIn = g_sources.operatorLoggedIn();
  const std::string operatorName = Trim(OperatorNameHook());
  // The low form is a single line in row R - 2 without a box; it shows no path and names the
  // operator whether or not one is logged in.
  if (g_sources.calendarPanelLow()) {
    platform::FillRect(1, R - 2, C, R - 2, ' ', colours[0]);
    platform::FastWriteColors(2, R - 2, ScreenCodePage(unit + " \x01" + operatorName + "\x01"), colours);
    return;
  }
  std::string path = platform::ShownPath(ProgramDirectory());
  std::string network;
  if (g_sources.stationTableOpen() && g_sources.driveNetworkName(network)) {
    std::string prefix;
    switch (g_sources.networkKind()) {
      case 1: prefix = "\x01Novell\x01:" + network + "\x03 "; break;
      case 2: prefix = "\x01Lan\x01:" + network + "\x03 "; break;
      default: prefix = network; break;
    }
    // The prefix is cut before it is joined, so a long network name still leaves at least 30 of
    // the 80 bytes for the path.
    if (prefix.size() > 50) prefix.resize(50);
    path = prefix + path;
  }
  if (path.size() > 80) path.resize(80);
  const bool hasPath = !path.empty();
  // Unit "ABC" with number "12" and no user name makes 15 bytes, 6 of them control bytes, so 9
  // show and w is 10.
  const int w = std::max(int(unit.size()) - 5, int(path.size()));
  // The height follows the rows written below: on 25 rows, with operator and path, the frame spans
  // rows 18 to 22 and the texts fill 19 to 21. Each missing text takes one row off, the operator
  // at the top and the path at the bottom.
  const int top = loggedIn ? R - 7 : R - 6;
  const int bottom = hasPath ? R - 3 : R - 4;
  DrawShadowedBox(4, top, w + 9, bottom, colours[0], false, g_colors.userFrame, g_colors.userTitle, g_colors.userShadow,
                  "");
  DrawFrame(5, top, w + 8, bottom, kSingleFrame, g_colors.userFrame, g_colors.userTitle,
            std::string(" Uživatel "_kam) + PeriodSettings.homeCurrency + " ");
  int row = top + 1;
  if (loggedIn) platform::FastWriteColors(7, row++, ScreenCodePage("\x01" + operatorName + "\x01"), colours);
  platform::FastWriteColors(7, row++, ScreenCodePage(unit), colours);
  if (hasPath) platform::FastWriteColors(7, row, ScreenCodePage(path), colours);
}

// Draws into whatever screen is active. Bytes 1 and 2 only recolour the cell already there, 33 to
// 219 are converted text, and 220 to 223 go out unconverted with a foreground of 0. Other bytes,
// blanks included, leave the cell as it was.
void DrawEmblemRows(int k, int rowBase, int columnBase) {
  for (int i = 1; i <= 13; ++i) {
    std::string_view line = SharedText(k + i);
    for (int j = 1; j <= 66 && j <= int(line.size()); ++j) {
      const uint8_t b = uint8_t(line[size_t(j - 1)]);
      const int row = rowBase + i, col = columnBase + j;
      if (b == 1 || b == 2) {
        platform::ChangeAttribute(1, col, row, g_colors.emblem[b]);
      } else if (b >= 33 && b <= 219) {
        platform::FastWrite(col, row, ScreenCodePage(std::string(1, char(b))), g_colors.emblem[3]);
      } else if (b >= 220 && b <= 223) {
        platform::FastWrite(col, row, std::string(1, char(b)), uint8_t(g_colors.emblemBackground & 0xF0));
      }
    }
  }
}

void LogProgramStartEnd(bool starting) {
  if (starting) {
    WriteProgramLogLine("");
    WriteProgramLogLine(std::string("*** ORB 17.00 - start programu; operátor : "_kam) + Trim(OperatorNameHook()) +
                        " ***");
  } else {
    std::string t = std::string("=== Konec práce programu "_kam);
    t += g_sources.exitKeyCode() == 255 ? "stiskem [Alt_X] ..." : "===";
    WriteProgramLogLine(t);
  }
  // The log lines above are written in any case; the switches govern the emblem window alone.
  if (!g_sources.bannerSwitch() || g_sources.bannerSuppressed()) return;
  int left, top, right, bottom;
  CenterBox(69, 16, left, top, right, bottom);
  TWindow* w = MakeWindow(left, top, right, bottom, true, true, true, g_colors.emblem[0], g_colors.emblem[0],
                          g_colors.emblem[0], SharedText(27));
  if (w == nullptr || !DisplayWindow(w)) OutOfMemoryHalt();
  platform::TScreenBuffer vs;
  vs.Resize(68, 36, platform::TCell{' ', g_colors.emblem[0]});
  platform::ActivateVirtualScreen(&vs);
  // The two emblems take buffer rows 1 to 13 and 20 to 32, from shared texts 1 to 13 and 14 to 26;
  // text 27 is the window title.
  DrawEmblemRows(0, 0, 0);
  DrawEmblemRows(13, 19, 0);
  // Output has to leave the buffer before vs goes out of scope, and the copies below are meant for
  // the real screen.
  platform::ActivateRealScreen();
  const TWindowArea inner = w->Inner();
  const int height = inner.bottom - inner.top + 1, width = inner.right - inner.left + 1;
  CopyVirtualToScreen(vs, 1, 1, inner.left, inner.top, width, height);
  platform::Delay(500);
  // Each step shows the buffer one row further down. With 14 inner rows the last step shows rows
  // 20 to 33, so the second emblem stands where the first one stood.
  for (int r = 2; r <= 20; ++r) {
    CopyVirtualToScreen(vs, 1, r, inner.left, inner.top, width, height);
    platform::Delay(20);
  }
  platform::Delay(500);
  platform::Delay(200);
  EraseTopWindow();
  DisposeWindow(w);
}

}  // namespace orb::ui
