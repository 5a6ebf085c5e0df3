// Message boxes with the in-text mark-up: the one box every warning, report
// and question of the program is shown in (a centred dialog with a picture
// at the left, the marked text at the right and a row of buttons), and the
// mark-up drawing itself.
//
// Mark-up of a text (Kamenický bytes, at most 255; a text of exactly 255
// bytes is drawn without its last byte):
//   bytes 1 to 5   switch to colour 1 to 5 of the box; the same colour again
//                  returns to the previous one (a stack of six entries);
//   line feed and MessageGlobals.MessageLineBreak ("~" normally) break the line;
//   byte 254       a blank that never breaks the line;
//   "^A" .. "^D"   stand for the bytes 1 .. 4 (every caret is removed).
//
// InstallMessageHooks stores the boxes into the program-wide hooks
// (base/program_hooks.h). The questions still answer from the headless
// script while one is pending (ScriptAnswers), so tests that script answers
// keep working with the real boxes installed; without a script the box
// reads its answer from the keyboard.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/kit/colors.h"
#include "ui/entry/entry_screen.h"

namespace orb::ui {

// Kinds of message box.
enum TMessageKind : uint8_t {
  mkQuestion = 0,         // "Ano" / "Ne"
  mkWarningQuestion = 1,  // "Ano" / "Ne" in red, "Ne" first
  mkListOrNew = 2,        // "Seznam údajů" / "Nový záznam" / "Zpět"
  mkWarning = 3,          // "Beru na vědomí", exclamation in red
  mkReport = 4,           // "Beru na vědomí", information
  mkNewOrImport = 5,      // "Nový záznam" / "Import" / "Zpět"
};

// The message unit's program-wide values beside MessageGlobals.
struct TMessageBoxState {
  uint16_t TypingDelay = 0;  // ms a character while a message is typed (0: at once)
  // Set while a box waits for its answer: the program shell's periodic
  // reminder check stays away, so that no reminder opens over the box.
  bool ReminderCheckOff = false;
};
TMessageBoxState& MessageBoxState();
void ResetMessageBoxState();

// What the message box hands to the dialog runner.
struct TMessageDialogData {
  uint8_t answer = 0;
  TMessageKind kind = mkReport;
  std::string text;
  uint8_t pictureColours[4] = {0, 0, 0, 0};
};

// Removes every caret; a following A, B, C or D becomes the byte 1 .. 4.
void ExpandCaretCodes(std::string& text);

// Draws a marked text into the current window from (left, top),
// window-relative and 1-based, lines breaking before right; bottom is not
// used (callers size the box for the text).
void DrawMarkedText(std::string_view text, int left, int top, int right, int bottom, uint8_t initialColour,
                    uint8_t colour1, uint8_t colour2, uint8_t colour3, uint8_t colour4, uint8_t colour5,
                    uint16_t delay);
// The rows DrawMarkedText takes for the text in width columns.
int MarkedTextRows(std::string_view text, int width);

// The message box: answer in is the default, out the choice (2 for Esc and
// "Zpět"; 0 "Ano", 1 "Ne", 3 list, 4 new record, 5 import).
void ShowDialog(TMessageKind kind, std::string_view text, uint8_t& answer);
void ShowWarning(std::string_view text);
void ShowReport(std::string_view text);
bool AskYesNo(std::string_view text);
bool AskYesNoWarning(std::string_view text);
uint8_t AskListOrNew(std::string_view text);
uint8_t AskNewOrImport(std::string_view text);

// A text as a raised bar with a shadow, and a highlighted line.
std::string FormatBoxedLine(std::string_view text);
std::string FormatHighlightedLine(std::string_view text);

// The entry screens' error procedure.
void ShowEntryFieldError(TEntryScreen& screen, uint8_t errorCode, std::string_view text);
// The entry screens' default error procedure (EntryErrorHook) as a screen's
// own: a field its check refuses shows the check's message.
void UseDefaultEditErrorProc(TEntryScreen& screen);

// The message unit's start: MessageBoxHeightStep := 0 and the boxes, the
// wait box, the screen-line routines and the titled window stored into the
// program-wide hooks.
void InstallMessageHooks();

}  // namespace orb::ui
