// Progress and wait windows: the progress window of long passes (three text
// lines, a bar with the percentage, the elapsed, estimated total and
// remaining time; a key press asks whether to interrupt), the small wait box
// of short operations, and the plain range window of report runs.
//
// Time: the progress window reads the time of day (seconds) and the console's
// milliseconds, so tests drive it with the headless console's clock.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/progress.h"
#include "platform/console.h"
#include "ui/kit/kit_window.h"

namespace orb::ui {

struct TProgressWindow {
  std::string lines[3];  // pending lines, at most 55 characters each
  uint32_t callCount = 0;
  uint32_t startTime = 0;  // seconds of the day
  uint32_t lastTime = 0;
  uint32_t lastTick = 0;  // console milliseconds
  uint32_t drawnCounter = 0;
  platform::TCursorState savedCursor;
  uint8_t barWidth = 41;
  bool showCounts = false;
  TWindow* window = nullptr;  // marks the progress window on the window stack
};

struct TProgressState {
  TProgressWindow window;
  uint32_t ProgressUpdateInterval = 100;  // ms between two drawn updates
  uint32_t ProgressUpdateCounter = 0;
  std::function<void()> ProgressIdleHook;  // none
  // Puts the program's usual console title back (Win32 integration); none.
  std::function<void()> ConsoleTitleHook;
  // Shows a text as the console title (Win32 integration); each drawn update
  // writes its percentage there. None.
  std::function<void(std::string_view)> ConsoleProgressTitleHook;
  uint32_t stepCounter = 0;  // the record layer's steps without a total
};
TProgressState& ProgressState();
void ResetProgressState();

// The texts of the window.
std::string ProgressScaleText();
std::string ProgressBarText();   // 41 bytes
std::string ProgressTimeLine();  // Kamenický

void OpenProgressWindow(std::string_view title);
void SetProgressLine1(std::string_view text);
void SetProgressLine2(std::string_view text);
void SetProgressLine3(std::string_view text);
void ShowProgress(uint32_t done, uint32_t total);
void StepProgress(uint32_t& counter, uint32_t total);
void CloseProgressWindow();
void SetProgressShowCounts(bool on);
bool AskInterruptOnKey();
bool IsProgressWindowOnTop();

void ShowWaitBox(std::string_view text);
void ShowClosingCodeLists();
void ShowOpeningCodeLists();
void OpenRangeProgressWindow();
// Adds a line with the start, current and elapsed time (start in seconds of
// the day) at the bottom of the current window, one row taller for it (two
// with the label "Celková doba zpracování").
void ShowTotalTime(std::string_view text, uint32_t startTime, bool withLabel);
// The current window one row taller, the status line's prompt, a key or a
// click, and the window closed.
void WaitForAnyKey();
// Makes the top window one row taller at the bottom, keeping what it shows;
// false when there is none or the screen ends below it.
bool EnlargeTopWindow();

// The record layer's progress hooks (recfile ProgressHooks): open, a step
// without a known total (lines and the interrupt question at the update
// interval), a line, the interrupt test, close.
void InstallRecordProgressHooks();
// The computations' progress (base/progress.h) drawn in this window; stored
// by InstallRecordProgressHooks at the screen's start-up (and by a test that
// watches a computation's progress).
void InstallProgressHooks();

}  // namespace orb::ui
