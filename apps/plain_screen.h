// The plain start screen on the full screen (a run on a terminal): the
// lines that the start-up writes before the window system is in use (the
// banner, the command-line errors, the switch help, the session refusal,
// the farewell) are written into the console's cells from the cursor, each
// in its PC colour, and its keys are read from the console. Without a
// terminal the plain console's own routines write them to standard output.
#pragma once
#include <string>

namespace orb::apps {

// Stores the console routines in the plain start screen's hooks.
void ShowPlainLinesOnScreen();
// What the plain start screen has shown since it was last cleared, as UTF-8
// text: the terminal's alternate screen goes when the program leaves it, so
// these lines (the farewell box, the reason of an early end) are written
// again on the normal screen after it.
std::string& PlainScreenTranscript();

}  // namespace orb::apps
