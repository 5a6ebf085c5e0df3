// The pieces the main loop (main_loop.cc), its hot keys (hot_keys.cc), its
// key reading (key_reading.cc) and its status line (main_status_line.cc)
// share; included by those files only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/main/main_loop.h"

namespace orb::shell::main_loop {

// What the main loop, its key reading and its hot keys keep between calls.
struct TMainLoopState {
  bool marked = false;      // the menu waits to be rebuilt
  bool inMainMenu = false;  // the main-menu state flag: set while a chosen command runs
  bool bankFormsChecked = false;
  uint64_t lastStatusMs = 0;
  bool statusDrawn = false;
  uint64_t lastPollMs = 0;
  uint64_t lastDiaryMs = 0;
  bool diarySuppressed = false;
  TKeyReading reading = krMainIdle;
  bool askingEnd = false;
  bool formOpenAtEndRequest = false;  // an entry screen was edited when the end request came
  bool menuWaiting = false;           // the main menu runs and waits for its keys
  bool idleRelease = true;            // the waits give the processor up (Alt+H)
  bool exitProcAdded = false;
  uint64_t endRequestStart = 0;
  // The screen size the main menu was built at: its tree names the size.
  int menuColumns = 0, menuRows = 0;
  // The main loop installed the idle loop (the end of the start-up); the
  // browse lists and the viewer read their keys through it from then on.
  bool idleInstalled = false;
  // A screen that covers the whole screen (the viewer) waits for its key:
  // row 1 is its own, the status line is not drawn over it.
  int fullScreenReads = 0;
};
// The one state of the main loop (ResetMainLoop starts it afresh).
TMainLoopState& S();

// A message box's text under its boxed title line.
std::string Boxed(std::string_view title, std::string_view text);

// The command to come back to at the next start, before the program ends.
// While the main menu waits, its cursor keeps it in the record already;
// inside a command it is the command chosen. Command 777 is never kept.
void RememberCurrentCommand();

}  // namespace orb::shell::main_loop
