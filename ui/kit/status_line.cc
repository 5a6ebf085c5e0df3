/*
 * Writes the bottom screen row and opens, frames and closes the kit's windows, with helpers for
 * bars, boxes and centring. The line writers convert text to the screen code page, pad it to the
 * full width and write it straight to the last row. Window openers set the kit's shadow switch
 * before making a window and halt with code 8 when that fails. The static style record decides
 * between a kit frame and a raised frame drawn here, and InstallScreenLineHooks makes the routines
 * reachable through the program-wide hooks.
 */
#include "ui/kit/status_line.h"

#include <algorithm>
#include <cstdio>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "common/codepage.h"
#include "ui/kit/mouse.h"

namespace orb::ui {
using namespace orb::common;

using namespace orb::platform;

namespace {

TWindowStyle& Style() {
  static TWindowStyle s;
  return s;
}

std::string Cut(std::string_view t, size_t n) { return std::string(t.substr(0, std::min(t.size(), n))); }

// Gives exactly width bytes, cutting or filling with blanks: "abc" at 5 becomes "abc" and two
// blanks. A negative width counts as 0.
std::string Padded(std::string t, int width) {
  if (int(t.size()) > width) t.resize(size_t(std::max(width, 0)));
  t.append(size_t(std::max(0, width - int(t.size()))), ' ');
  return t;
}

}  // namespace

TWindowStyle& WindowStyle() { return Style(); }

// The colour is read back from the last cell of the row, so a line rewritten with it keeps the
// look it has on the screen.
uint8_t RowEndColour(int row) { return GetCell(ScreenColumns(), row).attr; }
uint8_t BottomRowColour() { return RowEndColour(ScreenRows()); }

void WriteStatusLine(std::string_view text) {
  // Texts longer than the screen are cut at its edge.
  std::string t = Padded(ScreenCodePage(Cut(text, 96)), ScreenColumns());
  HideMouse();
  FastWrite(1, ScreenRows(), t, ColorSets().StatusColors[12]);
  ShowMouse();
}

// Keeps the row's present colour, where WriteStatusLine sets its own. It leaves the mouse pointer
// alone; WriteMessageLine is the variant that hides it around the write.
void WriteBottomLine(std::string_view text) {
  std::string t = Cut(text, 96);
  t = Padded(ScreenCodePage(Cut(t, size_t(ScreenColumns()))), ScreenColumns());
  FastWrite(1, ScreenRows(), t, BottomRowColour());
}

void WriteMessageLine(std::string_view text) {
  HideMouse();
  WriteBottomLine(text);
  ShowMouse();
}

// The empty text is padded to full width, which blanks the row.
void ClearMessageLine() { WriteMessageLine(""); }

void ClearHintLine() { FastWrite(1, ScreenRows(), std::string(size_t(ScreenColumns()), ' '), BottomRowColour()); }

// Mask 70h keeps the three background bits, so 1Fh and 9Ah count as the same background.
bool IsSameBackground() { return (BottomRowColour() & 0x70) == (ColorSets().HintColors[1] & 0x70); }

// The blanks a layout made for 80 columns lacks: 14 on a 94-column screen, none at 80 or fewer.
std::string ScreenPaddingText() { return std::string(size_t(std::max(0, ScreenColumns() - 80)), ' '); }

void DrawRaisedFrame(int left, int top, int right, int bottom, uint8_t light, uint8_t shadow, uint8_t titleColour,
                     std::string_view title) {
  // A frame needs two columns and two rows; anything smaller draws nothing.
  if (right <= left || bottom <= top) return;
  // Order of the characters as used here: 0 top left, 1 bottom left, 2 top right, 3 bottom right,
  // 4 horizontal, 5 vertical.
  const TFrameChars& f = kSingleFrame;
  PutCell(left, top, TCell{f.c[0], light});
  PutCell(right, top, TCell{f.c[2], light});
  PutCell(left, bottom, TCell{f.c[1], shadow});
  PutCell(right, bottom, TCell{f.c[3], shadow});
  for (int c = left + 1; c < right; ++c) {
    PutCell(c, top, TCell{f.c[4], light});
    PutCell(c, bottom, TCell{f.c[4], shadow});
  }
  for (int r = top + 1; r < bottom; ++r) {
    PutCell(left, r, TCell{f.c[5], light});
    PutCell(right, r, TCell{f.c[5], shadow});
  }
  if (title.empty()) return;
  std::string t = ScreenCodePage(title);
  // The title may fill the edge between the corners. With left 10, right 30 and five characters
  // the width is 19 and the title starts at 10 + 1 + 7 = 18. It is written last, over the edge.
  int width = right - left - 1;
  if (int(t.size()) > width) t.resize(size_t(std::max(width, 0)));
  FastWrite(left + 1 + (width - int(t.size())) / 2, top, t, titleColour);
}

void OpenTitledWindow(TWindow*& window, const TDialogColors& c, int left, int top, int right, int bottom,
                      std::string_view title, bool withHeader) {
  std::string t = Cut(title, 50);
  const bool raised = Style().raisedFrames;
  SetWindowShadow(Style().shadow);
  // The header colour matters for the kit's own frame; in the raised style the kit gets an empty
  // title and DrawRaisedFrame writes it in c[3].
  uint8_t headerAttr = (!raised && withHeader) ? c[13] : c[2];
  window = MakeWindow(left, top, right, bottom, !raised, true, true, c[0], c[1], headerAttr, raised ? "" : t);
  if (!window || !DisplayWindow(window)) {
    DisposeWindow(window);
    Halt(8);
  }
  if (raised) {
    uint8_t light = c[18], shadow = c[19];
    // Swapping the two edge colours makes the same frame look pressed in.
    if (Style().sunken) std::swap(light, shadow);
    DrawRaisedFrame(left, top, right, bottom, light, shadow, c[3], t);
    // The window was made without a frame, so its area still covers the edge. Shrinking it, for
    // example 10..30 to 11..29, keeps later output off the drawn frame.
    SetCurrentWindow(TWindowArea{left + 1, top + 1, right - 1, bottom - 1});
    GotoXY(1, 1);
  }
}

THook<void(TWindow*&, const TDialogColors&, int, int, int, int, std::string_view, bool)> TitledWindowHook{
    OpenTitledWindow};

void OpenFullScreenWindow(TWindow*& window) {
  // The shadow switch is shared by the kit, so it is put back right after MakeWindow, before the
  // failure check.
  bool shadow = WindowShadowOn();
  SetWindowShadow(false);
  // Starts at row 2, which leaves the top row visible, and covers the bottom row.
  window = MakeWindow(1, 2, ScreenColumns(), ScreenRows(), false, true, true, 0x0F, 0x0F, 0x0F, "");
  SetWindowShadow(shadow);
  if (!window || !DisplayWindow(window)) {
    DisposeWindow(window);
    Halt(8);
  }
}

void CloseTopWindow() {
  HideMouse();
  // Erasing takes the window off the screen and hands it back; it still has to be disposed of.
  TWindow* w = EraseTopWindow();
  DisposeWindow(w);
  ShowMouse();
}

void CloseAllWindows() {
  while (TopWindow()) CloseTopWindow();
}

void DrawShadowedBox(int left, int top, int right, int bottom, uint8_t fillColour, bool withFrame, uint8_t frameColour,
                     uint8_t titleColour, uint8_t shadowColour, std::string_view title) {
  // The fill covers the border cells too, so the frame must come after it.
  FillRect(left, top, right, bottom, ' ', fillColour);
  if (withFrame) DrawFrame(left, top, right, bottom, FrameChars(), frameColour, titleColour, title);
  DrawShadow(left, top, right, bottom, shadowColour);
}

void DrawCenteredBar(int row, int firstColumn, int lastColumn, uint8_t barColour, uint8_t textColour,
                     std::string_view text, uint8_t fillCharacter, bool inWindow) {
  int width = lastColumn - firstColumn + 1;
  int col = firstColumn, r = row;
  // Window-relative positions are moved by the window's origin: column 1 in a window starting at
  // 11 becomes 11. While a virtual screen is active they are used unchanged.
  if (inWindow && !VirtualScreenActive()) {
    TWindowArea a = CurrentWindow();
    col = a.left + firstColumn - 1;
    r = a.top + row - 1;
  }
  // A bar of one column gets no fill, just the text below.
  if (lastColumn > firstColumn) FastWrite(col, r, std::string(size_t(width), char(fillCharacter)), barColour);
  std::string t = ScreenCodePage(text);
  if (width < 0) width = 0;
  if (int(t.size()) > width) t.resize(size_t(width));
  // Ten characters in columns 1..80 start at 1 + 70 / 2 = 36; an odd remainder goes to the right.
  FastWrite(col + (width - int(t.size())) / 2, r, t, textColour);
}

void DrawTitleBar(int row, int firstColumn, int lastColumn, uint8_t barColour, uint8_t textColour,
                  std::string_view text, uint8_t fillCharacter) {
  DrawCenteredBar(row, firstColumn, lastColumn, barColour, textColour, text, fillCharacter, false);
}

void DrawTitleBarInWindow(int row, int firstColumn, int lastColumn, uint8_t barColour, uint8_t textColour,
                          std::string_view text, uint8_t fillCharacter) {
  DrawCenteredBar(row, firstColumn, lastColumn, barColour, textColour, text, fillCharacter, true);
}

// Limits the size to the screen less 4, then gives the edges. On 80x25 a request of 40 by 10 gives
// columns 20..60 and rows 7..17: width is the distance between the edges. A width of 100 becomes
// 76, giving 2..78.
void CenterBox(int width, int height, int& left, int& top, int& right, int& bottom) {
  width = std::min(width, ScreenColumns() - 4);
  height = std::min(height, ScreenRows() - 4);
  left = ScreenColumns() / 2 - width / 2;
  right = left + width;
  top = ScreenRows() / 2 - height / 2;
  bottom = top + height;
}

int CenterColumn(int width) {
  int half = ScreenColumns() / 2;
  // A width of 20 on 80 columns starts at 30; one whose half reaches half the screen starts at 2.
  // CenterRow works the same way.
  return width / 2 >= half ? 2 : half - width / 2;
}

int CenterRow(int height) {
  int half = ScreenRows() / 2;
  return height / 2 >= half ? 2 : half - height / 2;
}

// Swaps foreground and background: 1Fh becomes F1h. The old bit 7 is dropped, so 9Fh gives F1h
// too, and a bright foreground sets bit 7 of the result.
uint8_t InvertAttr(uint8_t colour) { return uint8_t(((colour << 4) & 0xF0) | ((colour >> 4) & 7)); }

void OutOfMemoryHalt() {
  CloseAllWindows();
  FillRect(1, 1, ScreenColumns(), ScreenRows(), ' ', 0x07);
  std::fputs("Nedostatek pameti!\n", stdout);
  std::fflush(stdout);
  Halt(8);
}

void ShowNoMemoryBox() {
  constexpr std::string_view text = " Akci nelze provést pro nedostatek volné paměti. "_kam;
  int l, t, r, b;
  CenterBox(int(text.size()) + 4, 4, l, t, r, b);
  TWindow* w = MakeWindow(l, t, r, b, true, true, true, 0xF1, 0xF4, 0xF4, " Stiskněte cokoliv "_kam);
  bool shown = w && DisplayWindow(w);
  // The window itself may fail for lack of memory. The text is then written into whatever window
  // is current, in the current colour, and the key is still awaited.
  WriteInWindow(2, 2, ScreenCodePage(text), shown ? 0xF1 : TextAttr());
  ReadKeyWord();
  if (shown) {
    EraseTopWindow();
  }
  DisposeWindow(w);
}

void InstallScreenLineHooks() {
  StatusLineHook.Set(WriteStatusLine);
  MessageLineHook.Set(WriteMessageLine);
  BottomLineHook.Set(WriteBottomLine);
  CloseWindowHook.Set(CloseTopWindow);
  // Reset brings back the default, OpenTitledWindow.
  TitledWindowHook.Reset();
}

// Covers the style and the titled-window hook; the four line and close hooks stay as installed.
void ResetStatusLine() {
  Style() = TWindowStyle{};
  TitledWindowHook.Reset();
}

}  // namespace orb::ui
