// The progress of a long pass as a computation reports it: the window with
// its title, three lines and bar, the user's request to interrupt, the line
// with the total time. The screen layer stores the drawing at start-up
// (ui/entry/progress.cc); without a screen nothing is drawn and nothing
// interrupts, so a posting or a report computation runs the same headless.
//
// Interrupted() is the flag the pass tests between records: set when the
// user answered "Chcete přerušit činnost programu?" with yes, cleared when a
// progress window opens.
#pragma once
#include <cstdint>
#include <string_view>

#include "base/hooks.h"

namespace orb::progress {

struct THooks {
  THook<void(std::string_view title)> Open{[](std::string_view) {}};
  THook<void(int line, std::string_view text)> SetLine{[](int, std::string_view) {}};  // lines 1 ... 3
  THook<void(uint32_t done, uint32_t total)> Show{[](uint32_t, uint32_t) {}};
  THook<bool()> AskInterruptOnKey{[] { return false; }};  // a pressed key asks the question
  THook<bool()> OnTop{[] { return false; }};              // the progress window is the top window
  THook<void(std::string_view text, uint32_t startTime, bool withLabel)> TotalTime{
      [](std::string_view, uint32_t, bool) {}};
  THook<void()> Close{[] {}};
  // The window " Průběh zpracování dat " whose rows ShowTotalTime adds, and
  // its close (the top window).
  THook<void()> OpenRange{[] {}};
  THook<void()> CloseRange{[] {}};
};
THooks& Hooks();
bool& Interrupted();

inline void Open(std::string_view title) {
  Interrupted() = false;
  Hooks().Open(title);
}
inline void SetLine1(std::string_view text) { Hooks().SetLine(1, text); }
inline void SetLine2(std::string_view text) { Hooks().SetLine(2, text); }
inline void SetLine3(std::string_view text) { Hooks().SetLine(3, text); }
inline void Show(uint32_t done, uint32_t total) { Hooks().Show(done, total); }
inline void Step(uint32_t& counter, uint32_t total) {
  ++counter;
  Show(counter, total);
}
inline bool AskInterruptOnKey() { return Hooks().AskInterruptOnKey(); }
inline bool OnTop() { return Hooks().OnTop(); }
// Adds the line with the start, current and elapsed time to the top window.
inline void ShowTotalTime(std::string_view text, uint32_t startTime, bool withLabel) {
  Hooks().TotalTime(text, startTime, withLabel);
}
inline void Close() { Hooks().Close(); }
inline void OpenRangeWindow() { Hooks().OpenRange(); }
inline void CloseRangeWindow() { Hooks().CloseRange(); }

}  // namespace orb::progress
