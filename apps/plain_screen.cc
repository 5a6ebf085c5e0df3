/*
 * Fills the plain start screen's hooks with console routines that write at the cursor, and mirrors
 * the shown text in one shared UTF-8 string that main prints after the terminal is shut down.
 */
#include "apps/plain_screen.h"

#include <string_view>

#include "base/kamenicky.h"
#include "common/codepage.h"
#include "platform/console.h"
#include "records/shell/plain_console.h"

namespace orb::apps {

std::string& PlainScreenTranscript() {
  static std::string t;
  return t;
}

void ShowPlainLinesOnScreen() {
  shell::PlainWriteHook.Set([](uint8_t attr, std::string_view text) {
    // A bell character (after a key prompt) sounds; it takes no cell.
    std::string shown(text);
    if (std::erase(shown, '\a') > 0) platform::ConsoleBell();
    int col = platform::WhereXAbs(), row = platform::WhereYAbs();
    std::string t = common::ScreenCodePage(shown);
    platform::FastWrite(col, row, t, attr);
    platform::GotoXYAbs(col + int(t.size()), row);
    // Taken from the text before its conversion to the screen's code page, because KamenickyToUtf8
    // expects Kamenicky bytes; the bells are already gone.
    PlainScreenTranscript() += KamenickyToUtf8(shown);
  });
  shell::PlainLineEndHook.Set([] {
    int row = platform::WhereYAbs() + 1;
    // On a 25-row screen a line end on row 25 gives 26 and is set back to 25: nothing scrolls, so
    // the next text overwrites that row, while the transcript keeps both lines.
    if (row > platform::ScreenRows()) row = platform::ScreenRows();
    platform::GotoXYAbs(1, row);
    PlainScreenTranscript() += '\n';
  });
  shell::PlainClearHook.Set([] {
    platform::FillRect(1, 1, platform::ScreenColumns(), platform::ScreenRows(), ' ', 0x07);
    platform::GotoXYAbs(1, 1);
    PlainScreenTranscript().clear();
  });
  shell::PlainReadKeyHook.Set([] { return platform::ReadKeyWord(); });
}

}  // namespace orb::apps
