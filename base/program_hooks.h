// Program-wide message hooks: the one way the lower units (record files,
// common utilities) show a warning, ask a question, write a screen row or a
// line of the program log. The message unit and the program shell store
// their routines here at start-up (Set); a module may replace a hook for one
// action (THookScope) and the default comes back afterwards.
//
// Every text is Kamenický bytes and may carry the message mark-up: bytes 1
// to 5 switch colours, "~" (or MessageGlobals.MessageLineBreak) and line feed
// break the line, byte 254 is a blank that never breaks.
//
// The defaults are headless, for tests and for runs before the screen is up:
//   - warnings and reports go to standard error as UTF-8, mark-up removed;
//   - the program log line goes to standard error as well (the shell stores
//     the routine that appends to the real log file);
//   - questions take their answer from a script (ScriptAnswers); a question
//     nobody scripted is written to standard error and ends the program with
//     Halt(kUnansweredQuestionHalt) (a ProgramHalt in tests), never a guess;
//   - screen rows, the wait box and window closing do nothing;
//   - the boxed and highlighted lines give the text and a line break;
//   - the message-title hook answers false, the operator name is "Anonym".
//
// The three hooks of the message unit whose arguments are screen objects
// (TitledWindowHook, DialogScreenHook, EntryErrorHook) are declared by the
// screen unit beside those types, since nothing below it calls them.
#pragma once
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"

namespace orb {

using TTextHook = THook<void(std::string_view text)>;
using TQuestionHook = THook<bool(std::string_view text)>;
using TFormatHook = THook<std::string(std::string_view text)>;

// Message boxes.
extern TTextHook WarningHook;              // warning, "Beru na vědomí"
extern TTextHook ReportHook;               // report (information)
extern TQuestionHook QuestionHook;         // yes/no, "Ano" is the default; true = "Ano"
extern TQuestionHook WarningQuestionHook;  // yes/no in red, "Ne" is the default; true = "Ano"
extern TTextHook WaitBoxHook;              // wait box; stays until CloseWindowHook
extern THook<void()> CloseWindowHook;      // closes the topmost window

// Mark-up helpers: a heading shown as a raised bar, a highlighted line.
extern TFormatHook BoxedLineHook;
extern TFormatHook HighlightedLineHook;

// The bottom screen row.
extern TTextHook StatusLineHook;
extern TTextHook MessageLineHook;
extern TTextHook BottomLineHook;

// Filled by the program shell.
extern THook<bool()> MessageTitleHook;         // show the operator in box titles?
extern THook<std::string()> OperatorNameHook;  // at most 25 characters, "Anonym" when nobody

// The program log: one line with the date, the time and the text.
extern TTextHook ProgramLogHook;
inline void WriteProgramLogLine(std::string_view text) { ProgramLogHook(text); }

// Program-wide message variables that callers set before building or
// showing a message; the message box puts both back when it closes.
struct TMessageGlobals {
  char MessageLineBreak = '~';       // modules putting file names in a text set 11
  int16_t MessageBoxHeightStep = 0;  // next box 2 x step rows taller (1 to 3)
};
extern TMessageGlobals MessageGlobals;

// Exit code of an unscripted question in the headless default.
inline constexpr int kUnansweredQuestionHalt = 1;

// Headless question script: the defaults of QuestionHook and
// WarningQuestionHook take the answers in order and record each question.
void ScriptAnswers(std::initializer_list<bool> answers);
size_t PendingAnswers();
const std::vector<std::string>& AskedQuestions();  // Kamenický texts, in order

// Puts every hook above back to its default, clears the script and the
// message variables.
void ResetProgramHooks();

// The text as a headless default writes it: mark-up bytes 1 to 5 dropped,
// line breaks as "\n", byte 254 as a blank, converted to UTF-8.
std::string PlainMessageText(std::string_view text);

}  // namespace orb
