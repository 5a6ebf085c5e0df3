/*
 * Draws the progress window of a long pass, the wait boxes and the closing time line, and plugs
 * the progress drawing into the hooks of the computations and the record layer. One shared
 * gProgress holds the window, its pending lines, the timing and the console title hooks. Line
 * setters just store text; ShowProgress or the record layer's step hook draws it once UpdateDue
 * lets an update through and the progress window is on top. Those updates also look for a key
 * press, and the answer stays in progress::Interrupted for the running pass to read.
 */
#include "ui/entry/progress.h"

#include <cmath>
#include <cstdio>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "recfile/engine_status.h"
#include "recfile/rebuild.h"
#include "recfile/record_file.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "ui/entry/message_boxes.h"
#include "ui/kit/mouse.h"
#include "ui/kit/status_line.h"

namespace orb::ui {
using namespace orb::common;
namespace {

TProgressState gProgress;

std::string Cut(std::string_view t, size_t n) { return std::string(t.substr(0, std::min(t.size(), n))); }

// Restarts at zero at midnight, so the difference of two readings is taken modulo 86400.
uint32_t TimeOfDaySeconds() { return platform::TimeOfDayMs(platform::Clock().Now()) / 1000; }

// Hours keep two digits, so the result has eight characters whatever the input and fits the fixed
// columns; 3725 gives 01:02:05.
std::string HhMmSs(uint32_t s) {
  char b[16];
  std::snprintf(b, sizeof b, "%02u:%02u:%02u", unsigned(s / 3600 % 100), unsigned(s / 60 % 60), unsigned(s % 60));
  return b;
}

// Window-relative write into the progress window (1-based column and row).
void WriteAt(const TWindow* w, int col, int row, std::string_view text, uint8_t attr) {
  platform::FastWrite(w->left + col - 1, w->top + row - 1, text, attr);
}

// An odd remainder leaves the spare column on the right. ShowProgress works out the same offset
// for colouring the bar, so the rounding in both places must agree.
void WriteCentred(const TWindow* w, int row, std::string_view text, uint8_t attr) {
  const int width = w->right - w->left + 1;
  WriteAt(w, 1 + (width - int(text.size())) / 2, row, text, attr);
}

// Each line is drawn once and then cleared, so empty means "nothing new": setting a line to an
// empty text leaves the old one on the screen.
void DrawPendingLines() {
  TProgressWindow& p = gProgress.window;
  if (!p.window) return;
  const auto& pc = ColorSets().ProgressColors;
  for (int n = 1; n <= 3; ++n) {
    std::string& line = p.lines[n - 1];
    if (line.empty()) continue;
    std::string t = ScreenCodePage(line);
    // The subtraction is unsigned and relies on SetLine's cut to 55; a longer text would wrap it
    // to a huge count.
    std::string centred((55 - t.size()) / 2, ' ');
    centred += t;
    centred.resize(55, ' ');
    WriteAt(p.window, 3, n + 1, centred, pc[size_t(n + 2)]);
    line.clear();
  }
}

// Advances the update counter once per interval; true when an update is due.
bool UpdateDue() {
  TProgressWindow& p = gProgress.window;
  ++p.callCount;
  const uint32_t now = uint32_t(platform::ConsoleMillis());
  // Unsigned subtraction keeps the interval right even when the 32-bit millisecond value wraps.
  // With an interval of 100, the counter moves after 101 ms.
  if (now - p.lastTick > gProgress.ProgressUpdateInterval) {
    p.lastTick = now;
    ++gProgress.ProgressUpdateCounter;
  }
  // Comparing counters instead of times lets code with access to ProgressState force a redraw by
  // raising the counter. A due update is used up here, even if the caller then draws nothing.
  if (gProgress.ProgressUpdateCounter == p.drawnCounter) return false;
  p.drawnCounter = gProgress.ProgressUpdateCounter;
  return true;
}

void SetLine(int n, std::string_view text) { gProgress.window.lines[n - 1] = Cut(text, 55); }

}  // namespace

TProgressState& ProgressState() { return gProgress; }
void ResetProgressState() {
  gProgress = TProgressState{};
  progress::Interrupted() = false;
}

// With 45 characters against the bar's 41, centring starts the scale two columns further left,
// which puts the middle digit of 25%, 50% and 75% over the bar's three separators. Changed spacing
// breaks that.
std::string ProgressScaleText() { return "  0%       25%       50%       75%       100%"; }

// Two end marks, four groups of nine and three separators make 41 bytes: 2 + 36 + 3.
std::string ProgressBarText() {
  std::string s(1, char(0xFE));
  for (int q = 0; q < 4; ++q) {
    if (q > 0) s += char(0x1F);
    s.append(4, char(0xFA));
    s += '.';
    s.append(4, char(0xFA));
  }
  s += char(0xFE);
  return s;
}

// The zeros are placeholders that ShowProgress overwrites at fixed columns, so the spacing here
// must match the columns there.
std::string ProgressTimeLine() { return std::string("  Čas 00:00:00    Celkem 00:00:00      Zbývá 00:00:00  "_kam); }

// Keeps updates from writing over a message box or another window opened above the progress
// window.
bool IsProgressWindowOnTop() { return gProgress.window.window && TopWindow() == gProgress.window.window; }

void OpenProgressWindow(std::string_view title) {
  std::string t = Cut(title, 50);
  // Keys typed before the pass began would otherwise raise the interrupt question at the first
  // update.
  platform::FlushKeyboard();
  TProgressWindow& p = gProgress.window;
  p.savedCursor = platform::GetCursorState();
  HideMouse();
  for (auto& l : p.lines) l.clear();
  progress::Interrupted() = false;
  p.callCount = 0;
  p.startTime = p.lastTime = p.lastTick = 0;
  p.barWidth = uint8_t(ProgressBarText().size());
  const TFrameChars savedFrame = FrameChars();
  SetFrameChars(kSingleFrame);
  int left, top, right, bottom;
  CenterBox(58, 10, left, top, right, bottom);
  const auto& pc = ColorSets().ProgressColors;
  const bool shadow = WindowShadowOn();
  // The shadow is switched off for this window alone; the previous setting returns right after
  // MakeWindow.
  SetWindowShadow(false);
  TWindow* w = MakeWindow(left, top, right, bottom, false, true, true, pc[2], pc[1], pc[0], "");
  SetWindowShadow(shadow);
  if (!w || !DisplayWindow(w)) {
    DisposeWindow(w);
    SetFrameChars(savedFrame);
    OutOfMemoryHalt();
  }
  p.window = w;
  GotoXY(30, 7);
  SetLine(1, t);
  DrawRaisedFrame(w->left, w->top, w->right, w->bottom, pc[0], pc[1], pc[0], "");
  DrawRaisedFrame(w->left + 3, w->top + 4, w->right - 3, w->bottom - 2, pc[1], pc[0], pc[1], "");
  WriteCentred(w, 6, ScreenCodePage(ProgressScaleText()), pc[6]);
  WriteCentred(w, 7, ScreenCodePage(ProgressBarText()), 0x0F);
  WriteCentred(w, 10, ScreenCodePage(ProgressTimeLine()), pc[8]);
  // The clocks start after the window is drawn, and the counter is marked as drawn, so the first
  // update waits a full interval.
  p.startTime = TimeOfDaySeconds();
  p.lastTick = uint32_t(platform::ConsoleMillis());
  p.drawnCounter = gProgress.ProgressUpdateCounter;
  SetFrameChars(kDoubleFrame);
  DrawPendingLines();
  ShowMouse();
}

void SetProgressLine1(std::string_view text) { SetLine(1, text); }
void SetProgressLine2(std::string_view text) { SetLine(2, text); }
void SetProgressLine3(std::string_view text) { SetLine(3, text); }
// The setting outlives the window: opening a new one does not reset it.
void SetProgressShowCounts(bool on) { gProgress.window.showCounts = on; }

// Returns true just when the user confirms; no key and a "no" both give false, and the pass goes
// on.
bool AskInterruptOnKey() {
  if (!platform::KeyPressed()) return false;
  std::string q = FormatBoxedLine("Stisk klávesy"_kam);
  q += "Chcete přerušit činnost programu?"_kam;
  const bool answer = WarningQuestionHook(q);
  // The answer replaces the flag, so a later "no" also clears an earlier "yes". The flush below
  // drops leftover keys that would ask again.
  progress::Interrupted() = answer;
  platform::FlushKeyboard();
  return answer;
}

void ShowProgress(uint32_t done, uint32_t total) {
  TProgressWindow& p = gProgress.window;
  // Tested first because passes may call this for each record; between updates the call costs
  // little more than a clock reading.
  if (!UpdateDue()) return;
  if (done == 0 || total == 0) return;
  // A count that overruns its total is shown as 100% instead of running past the bar's end.
  if (done > total) total = done;
  if (!IsProgressWindowOnTop()) return;
  if (AskInterruptOnKey()) return;
  DrawPendingLines();
  TWindow* w = p.window;
  const auto& pc = ColorSets().ProgressColors;
  p.lastTime = TimeOfDaySeconds();
  // Handles a pass over midnight: start 86390 and now 10 give 20 seconds.
  uint32_t elapsed = (p.lastTime + 86400 - p.startTime) % 86400;
  WriteAt(w, 9, 10, HhMmSs(elapsed), pc[9]);
  // Assumes an even pace: 30 seconds for 25 of 100 gives 120 in all, so 90 remain. done is not
  // zero here.
  uint32_t estimate = uint32_t(std::lround(double(elapsed) / double(done) * double(total)));
  // From 25 hours up the estimate is shown as zero; the elapsed time is already on the screen and
  // stays.
  if (estimate / 3600 > 24) estimate = elapsed = 0;
  if (gProgress.ProgressIdleHook) gProgress.ProgressIdleHook();
  WriteAt(w, 28, 10, HhMmSs(estimate), pc[9]);
  WriteAt(w, 48, 10, HhMmSs(estimate >= elapsed ? estimate - elapsed : 0), pc[9]);
  const double r = double(done) / double(total);
  // Rounds down to whole cells: 25 of 100 on a 41-cell bar is 10.25, so 10 cells.
  const int n = int(r * p.barWidth);
  // Until the first cell is reached, the times are refreshed but the percentage, counts and
  // console title are not. With a total of 100 that happens at 3.
  if (n == 0 || n > p.barWidth || n > 100) return;
  const double percent = r * 100.0;
  const int width = w->right - w->left;
  if (width < p.barWidth) return;
  const int m = (width - p.barWidth + 1) / 2;
  if (n > 1) platform::ChangeAttribute(n - 1, w->left + m, w->top + 6, pc[10]);
  // Just the attributes change, so the bar's characters show through. The leading cell has its own
  // colour until a later update recolours it as filled.
  platform::ChangeAttribute(1, w->left + m + n - 1, w->top + 6, 0xF0);
  char b[32];
  std::snprintf(b, sizeof b, "%3.1f%%", percent);
  WriteAt(w, 28, 8, b, pc[0]);
  if (p.showCounts) {
    std::snprintf(b, sizeof b, "%10u", unsigned(total));
    WriteAt(w, 41, 8, b, pc[7]);
    std::snprintf(b, sizeof b, "%10u", unsigned(done));
    WriteAt(w, 10, 8, b, pc[7]);
  }
  MessageLineHook("ESC - přerušení práce programu ..."_kam);
  // The console's title follows: the percentage and a bar of up to five ">".
  if (gProgress.ConsoleProgressTitleHook) {
    std::snprintf(b, sizeof b, "%3.2f%% ", percent);
    std::string title = b;
    // One mark for each 20%, rounded: 50% gives 2.5 and so three marks.
    title.append(size_t(std::lround(percent * 5 / 100)), '>');
    gProgress.ConsoleProgressTitleHook(title);
  }
}

// The caller's counter advances on every call, whether or not an update is drawn.
void StepProgress(uint32_t& counter, uint32_t total) {
  ++counter;
  ShowProgress(counter, total);
}

// Closes whatever window is on top, so the progress window must be there; the record layer's close
// hooks test that first.
void CloseProgressWindow() {
  TProgressWindow& p = gProgress.window;
  CloseTopWindow();
  p.window = nullptr;
  platform::RestoreCursorState(p.savedCursor);
  if (gProgress.ConsoleTitleHook) gProgress.ConsoleTitleHook();
}

// Sized from the text's byte length plus six. The box is still open on return, and closing it is
// left to the caller.
void ShowWaitBox(std::string_view text) {
  HideMouse();
  int left, top, right, bottom;
  CenterBox(int(text.size()) + 6, 4, left, top, right, bottom);
  const TDialogColors c = ColorSets().DialogColors;
  TWindow* w = nullptr;
  TitledWindowHook(w, c, left, top, right, bottom, " Čekejte prosím "_kam, false);
  DrawMarkedText(ScreenCodePage(text), 4, 2, right - left, bottom - top, c[10], c[4], c[4], c[4], c[4], c[4],
                 MessageBoxState().TypingDelay);
  ShowMouse();
}

namespace {
// Pads to a fixed 35 so that the boxes get equal widths. The text must not be longer, as the
// subtraction is unsigned; 18 bytes get 8 leading spaces.
std::string Centred35(std::string_view t) {
  std::string s((35 - t.size()) / 2, ' ');
  s += t;
  s.resize(35, ' ');
  return s;
}
}  // namespace

void ShowClosingCodeLists() { ShowWaitBox(Centred35("Uzavírám číselníky"_kam)); }
void ShowOpeningCodeLists() { ShowWaitBox(Centred35("Otevírám číselníky"_kam)); }

void OpenRangeProgressWindow() {
  const TDialogColors c = ColorSets().DialogColors;
  TWindow* w = nullptr;
  TitledWindowHook(w, c, 7, 2, 73, 5, " Průběh zpracování dat "_kam, false);
  WriteInWindow(35, 2, " -- Od --  -- Do --   Celkem  ", c[9]);
}

// Saves the picture, erases the window, displays it one row taller and puts the picture back, then
// repairs the two bottom rows. The current writing area is read before the erase and grows too if
// it ended within the window.
bool EnlargeTopWindow() {
  TWindow* w = TopWindow();
  if (!w || w->bottom + 1 > platform::ScreenRows()) return false;
  platform::TScreenBuffer content;
  platform::SaveRect(w->left, w->top, w->right, w->bottom, content);
  const TWindowArea area = CurrentWindow();
  const bool wasInner = area.bottom <= w->bottom;
  EraseTopWindow();
  const int oldBottom = w->bottom;
  ++w->bottom;
  // If the taller window can't be shown, the old size and picture come back and the caller gets
  // false.
  if (!DisplayWindow(w)) {
    --w->bottom;
    DisplayWindow(w);
    platform::RestoreRect(w->left, w->top, content);
    return false;
  }
  platform::RestoreRect(w->left, w->top, content);
  // The old bottom row moves down; the row it leaves keeps the side edges.
  for (int c = w->left; c <= w->right; ++c) {
    platform::PutCell(c, oldBottom + 1, content.At(c - w->left + 1, content.rows));
    // The side edges come from the row above the old bottom, since the bottom row itself ends in
    // corners. The max covers a window of one row.
    platform::TCell cell = content.At(c - w->left + 1, std::max(content.rows - 1, 1));
    if (c != w->left && c != w->right) cell = platform::TCell{' ', w->windowAttr};
    platform::PutCell(c, oldBottom, cell);
  }
  if (wasInner) SetCurrentWindow(TWindowArea{area.left, area.top, area.right, area.bottom + 1});
  return true;
}

void ShowTotalTime(std::string_view text, uint32_t startTime, bool withLabel) {
  TWindow* w = TopWindow();
  if (!w || !EnlargeTopWindow()) return;
  const uint32_t now = TimeOfDaySeconds();
  const uint32_t elapsed = (now + 86400 - startTime) % 86400;
  const TDialogColors& c = ColorSets().DialogColors;
  // With the label the window grows twice, which leaves a blank row above the time line.
  if (withLabel && !EnlargeTopWindow()) return;
  const int row = w->bottom - 1;
  std::string label = withLabel ? std::string("Celková doba zpracování : "_kam) : Cut(text, 30);
  label = ScreenCodePage(label);
  label.resize(30, ' ');
  if (withLabel) {
    platform::FastWrite(w->left + 3, row, label, c[10]);
  } else {
    // Replaces the characters but keeps each cell's own colours.
    for (size_t i = 0; i < label.size(); ++i) {
      platform::TCell cell = platform::GetCell(w->left + 3 + int(i), row);
      cell.ch = uint8_t(label[i]);
      platform::PutCell(w->left + 3 + int(i), row, cell);
    }
  }
  const std::string times = " " + HhMmSs(startTime) + "  " + HhMmSs(now) + "  " + HhMmSs(elapsed) + " ";
  platform::FastWrite(w->left + 34, row, times, withLabel ? c[4] : c[5]);
}

// Failure to enlarge is ignored: the prompt goes to the status line, so the wait works at the old
// height too.
void WaitForAnyKey() {
  EnlargeTopWindow();
  platform::NoSound();
  StatusLineHook("Stiskněte jakoukoliv klávesu ... "_kam);
  ReadKeyOrMouse();
  CloseTopWindow();
}

void InstallProgressHooks() {
  progress::THooks& h = progress::Hooks();
  h.Open.Set([](std::string_view title) { OpenProgressWindow(title); });
  h.SetLine.Set([](int line, std::string_view text) {
    // SetLine indexes the array with line - 1 unchecked, so other numbers are dropped here.
    if (line >= 1 && line <= 3) SetLine(line, text);
  });
  h.Show.Set([](uint32_t done, uint32_t total) { ShowProgress(done, total); });
  h.AskInterruptOnKey.Set([] { return AskInterruptOnKey(); });
  h.OnTop.Set([] { return IsProgressWindowOnTop(); });
  h.TotalTime.Set(
      [](std::string_view text, uint32_t startTime, bool withLabel) { ShowTotalTime(text, startTime, withLabel); });
  h.Close.Set([] { CloseProgressWindow(); });
  h.OpenRange.Set([] { OpenRangeProgressWindow(); });
  h.CloseRange.Set([] { CloseTopWindow(); });
}

void InstallRecordProgressHooks() {
  InstallProgressHooks();
  auto& h = recfile::ProgressHooks;
  h.Open.Set([](std::string_view title) {
    gProgress.stepCounter = 0;
    OpenProgressWindow(title);
  });
  // Without a total there is no bar or estimate; steps are counted even when no update is due.
  h.Step.Set([] {
    ++gProgress.stepCounter;
    if (!UpdateDue() || !IsProgressWindowOnTop()) return;
    if (AskInterruptOnKey()) return;
    DrawPendingLines();
  });
  h.SetLine.Set([](int line, std::string_view text) {
    if (line >= 1 && line <= 3) SetLine(line, text);
  });
  // A confirmed interruption is reported without asking again. Otherwise this looks for a key at
  // every call, not just at the update interval.
  h.Interrupted.Set([] { return progress::Interrupted() || AskInterruptOnKey(); });
  h.Close.Set([] {
    if (IsProgressWindowOnTop()) CloseProgressWindow();
  });

  // The rebuild's passes: the same window with its three lines, the bar and
  // the counts; an interruption the user confirms stops the rebuild.
  auto& r = recfile::RebuildProgressHooks;
  r.Open.Set([](std::string_view title) { OpenProgressWindow(title); });
  r.SetLine.Set([](int line, std::string_view text) {
    if (line == 1) SetProgressLine1(text);
    if (line == 2) SetProgressLine2(text);
    if (line == 3) SetProgressLine3(text);
  });
  r.CountDisplay.Set([](bool on) { SetProgressShowCounts(on); });
  r.Show.Set([](int32_t count, int32_t total) {
    // ShowProgress asks about a pressed key itself and keeps the answer.
    ShowProgress(uint32_t(count < 0 ? 0 : count), uint32_t(total < 0 ? 0 : total));
    // Read after every call, not just after drawn ones, so a confirmed interruption keeps raising
    // the error between updates.
    if (progress::Interrupted()) recfile::SetEngineError(10460);
  });
  r.Close.Set([] {
    if (IsProgressWindowOnTop()) CloseProgressWindow();
  });
}

}  // namespace orb::ui
