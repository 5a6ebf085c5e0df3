/*
 * Shows message boxes and returns what the user chose. The small Show and Ask routines hand a kind
 * and a text to ShowDialog, which measures the text, picks tune and buttons, and runs the dialog
 * with a setup callback that paints picture and text. Measuring and drawing share one layout
 * routine, so the box height agrees with what is drawn. ShowDialog borrows global colours, the
 * last entry command and the bottom screen rows, and restores them on closing. InstallMessageHooks
 * puts these routines behind the program-wide hooks.
 */
#include "ui/entry/message_boxes.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "platform/console.h"
#include "common/codepage.h"
#include "ui/entry/dialogs.h"
#include "common/enum_names.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/mouse.h"
#include "ui/entry/progress.h"
#include "ui/kit/status_line.h"
#include "ui/kit/tunes.h"

namespace orb::ui {
using namespace orb::common;
namespace {

TMessageBoxState gState;

bool IsColourByte(uint8_t b) { return b >= 1 && b <= 5; }

// Eight rows of a picture, written with the four-colour write: bytes 1 to 3
// switch to picture colour 1 to 3, the same byte again back to colour 0.
std::string PictureRow(int row, const char* face) {
  // Every row shows ten cells, since the switch bytes take none. The default case reads exactly
  // seven bytes of face, so face may be null only for rows 0, 6 and 7.
  std::string s;
  switch (row) {
    case 0:
      s = "\xDA";
      s.append(7, char(0xC4));
      s += "\x02\xBF\x02\x03\xDC\x03";
      break;
    case 6:
      s = "\xC0\x02";
      s.append(7, char(0xC4));
      s += "\xD9\x02\x03\xDB\x03";
      break;
    case 7:
      s = "\x03 ";
      s.append(9, char(0xDF));
      s += "\x03";
      break;
    default:
      s = "\xB3\x01";
      s.append(face, 7);
      s += "\x01\x02\xB3\x02\x03\xDB\x03";
  }
  return s;
}

// Face rows 1 to 5 of the three pictures (Kamenický bytes: DC lower half,
// DF upper half, DB full block).
constexpr const char* kQuestionFace[5] = {"  \xDC\xDC\xDC  ", " \xDF   \xDB ", "    \xDC\xDF ", "   \xDB   ",
                                          "   \xDC   "};
constexpr const char* kExclamationFace[5] = {"   \xDC   ", "   \xDB   ", "   \xDB   ", "   \xDF   ", "   \xDF   "};
constexpr const char* kInformationFace[5] = {"   \xDC   ", "  \xDC\xDC   ", "   \xDB   ", "   \xDB   ",
                                             "  \xDF\xDF\xDF  "};

// Warnings get the exclamation mark and reports the information face; the other kinds, warning
// questions included, keep the question mark.
void DrawPicture(TMessageKind kind, const uint8_t colours[4]) {
  const char* const* face = kQuestionFace;
  if (kind == mkWarning) face = kExclamationFace;
  if (kind == mkReport) face = kInformationFace;
  for (int r = 0; r < 8; ++r) {
    std::string row = PictureRow(r, r >= 1 && r <= 5 ? face[r - 1] : nullptr);
    WriteColorsInWindow(3, 2 + r, row, colours);
    uint16_t d = gState.TypingDelay;
    // The picture unrolls in three speeds: a TypingDelay of 7, for example, pauses 20 after each
    // of the eight rows, and 0 draws without pauses.
    if (d != 0) platform::Delay(d <= 5 ? 10 : d <= 10 ? 20 : 30);
  }
}

std::string TrimBlanks(std::string_view t) {
  size_t a = 0, b = t.size();
  while (a < b && t[a] == ' ') ++a;
  while (b > a && t[b - 1] == ' ') --b;
  return std::string(t.substr(a, b - a));
}

std::string BoxTitle() {
  if (!MessageTitleHook()) return {};
  std::string t = " " + TrimBlanks(OperatorNameHook()) + " (" + std::string(UserLevelName(CurrentUserLevel())) + ") ";
  if (t.size() > 50) t.resize(50);
  // The dialog runner adds one blank more on each side.
  return t;
}

}  // namespace

TMessageBoxState& MessageBoxState() { return gState; }
void ResetMessageBoxState() { gState = TMessageBoxState{}; }

// Turns ^A to ^D into the colour bytes 1 to 4. A caret before anything else is dropped and the
// next character stays, so "a^Bc^x" becomes a, byte 2, c, x. Colour byte 5 has no caret form, and
// a caret itself cannot be shown.
void ExpandCaretCodes(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '^') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] >= 'A' && text[i + 1] <= 'D') {
      out += char(text[i + 1] - 'A' + 1);
      ++i;
    }
  }
  text = std::move(out);
}

namespace {

// Lays a marked text out from the window's (left, top) in width columns,
// drawing it when draw is set; answers the rows it takes. A word longer than
// the whole width (a deep folder) goes on over the next rows, never past the
// right edge.
int LayOutMarkedText(std::string_view text, int left, int top, int width, const uint8_t boxColours[6], uint16_t delay,
                     bool draw) {
  if (text.empty()) return 0;
  // The text is laid out whole, whatever its length (the box grows for it):
  // no end of a long message is dropped silently.
  uint8_t stack[6] = {boxColours[0], 0, 0, 0, 0, 0};
  int depth = 0;
  uint8_t current = boxColours[0];
  int row = 1, column = 1;
  const char brk = MessageGlobals.MessageLineBreak;
  std::string t(text);
  ExpandCaretCodes(t);
  bool skipBlanks = false;
  auto newLine = [&] {
    ++row;
    column = 1;
    skipBlanks = true;
  };
  size_t pos = 0;
  while (pos < t.size()) {
    // A word takes the blank or break in front of it along, so that blank counts towards its width
    // and vanishes if the word wraps.
    size_t end = pos + 1;
    while (end < t.size() && t[end] != ' ' && t[end] != brk) ++end;
    int wordWidth = 0;
    for (size_t i = pos; i < end; ++i) {
      uint8_t b = uint8_t(t[i]);
      if (IsColourByte(b) || b == 10 || t[i] == '|' || t[i] == brk) continue;
      ++wordWidth;
    }
    // With width 54 and column 50, a word of 4 cells stays on the row and one of 5 wraps.
    if (column + wordWidth > width) newLine();
    for (size_t i = pos; i < end; ++i) {
      const char c = t[i];
      const uint8_t b = uint8_t(c);
      // Blanks at the start of a new row are swallowed until something visible is written, so
      // ordinary blanks cannot indent a row after a break.
      if (skipBlanks && c == ' ') continue;
      if (b == 10 || c == brk) {
        newLine();
        continue;
      }
      if (IsColourByte(b)) {
        uint8_t colour = boxColours[b];
        // Colours nest: a byte whose colour is already on top closes it, another one opens a new
        // level. In "\x01a\x02b\x02c\x01" with distinct colours, a and c get colour 1, b gets
        // colour 2, and the initial colour follows. The comparison is by colour value, not by
        // byte, and opening beyond five levels is ignored.
        if (depth > 0 && colour == stack[depth]) {
          --depth;
          current = stack[depth];
        } else if (depth < 5) {
          stack[++depth] = colour;
          current = colour;
        }
        continue;
      }
      skipBlanks = false;
      if (column > width) {  // the rest of a word wider than the box
        newLine();
        skipBlanks = false;
      }
      if (!draw) {
        ++column;
        continue;
      }
      // Byte 254 is a hard blank: it neither separates words nor gets swallowed at the start of a
      // row, which makes it the way to indent.
      if (b == 254) {
        WriteInWindow(left + column - 1, top + row - 1, " ", current);
        ++column;
        continue;
      }
      // Typing effect: a block stands in the cell for the delay, then the character overwrites it.
      if (delay != 0) {
        WriteInWindow(left + column - 1, top + row - 1, "\xDB", 0xFF);
        platform::Delay(delay);
      }
      WriteInWindow(left + column - 1, top + row - 1, std::string(1, c), current);
      ++column;
    }
    pos = end;
  }
  // A break at the very end leaves an empty row begun, which is not counted: "a~" takes one row,
  // "a~~" two.
  return column == 1 && row > 1 ? row - 1 : row;
}

}  // namespace

void DrawMarkedText(std::string_view text, int left, int top, int right, int /*bottom*/, uint8_t initialColour,
                    uint8_t colour1, uint8_t colour2, uint8_t colour3, uint8_t colour4, uint8_t colour5,
                    uint16_t delay) {
  // Leaving before HideMouse keeps the hide and show calls paired.
  if (text.empty()) return;
  HideMouse();
  const uint8_t boxColours[6] = {initialColour, colour1, colour2, colour3, colour4, colour5};
  LayOutMarkedText(text, left, top, right - left + 1, boxColours, delay, true);
  ShowMouse();
}

// The colours can all be zero here because they never influence where a row ends.
int MarkedTextRows(std::string_view text, int width) {
  const uint8_t none[6] = {};
  return LayOutMarkedText(text, 1, 1, width, none, 0, false);
}

// Runs one modal box. The incoming answer is the preset handed to the dialog; on return it holds
// the code of the chosen button, or 2 when the dialog was not accepted.
void ShowDialog(TMessageKind kind, std::string_view text, uint8_t& answer) {
  TColorSets& sets = ColorSets();
  const TDialogColors savedDialog = sets.DialogColors;
  const TDialogColors mc = sets.MessageColors;
  sets.DialogColors = mc;
  if (MessageGlobals.MessageBoxHeightStep > 3) MessageGlobals.MessageBoxHeightStep = 3;
  if (MessageGlobals.MessageBoxHeightStep < 0) MessageGlobals.MessageBoxHeightStep = 0;
  // The box grows (two rows a step) until its text, wrapped lines and full
  // lines counted, ends above the buttons: rows 2 to 7 + 2 x step.
  int step = MessageGlobals.MessageBoxHeightStep;
  // The width 54 must match the columns 15 to 68 that the setup callback draws in, or the measured
  // rows would differ from the drawn ones. Nine rows, for example, end on row 10, so step 2 is
  // needed, whose limit is 11. Step 3 is the largest, with room for 12 rows.
  const int textRows = MarkedTextRows(ScreenCodePage(text), 54);
  while (step < 3 && 1 + textRows > 7 + 2 * step) ++step;

  TButtonBar bar;
  switch (kind) {
    case mkQuestion:
      PlayQuestionTune();
      ButtonsYesNo(bar);
      break;
    case mkWarningQuestion:
      PlayWarningQuestionTune();
      ButtonsYesNo(bar);
      break;
    case mkListOrNew:
      PlayQuestionTune();
      ButtonsListNewBack(bar);
      break;
    case mkWarning:
      PlayErrorTune();
      ButtonsAcknowledge(bar);
      break;
    case mkReport:
      PlayReportTune();
      ButtonsAcknowledge(bar);
      break;
    case mkNewOrImport:
      PlayQuestionTune();
      ButtonsNewImportBack(bar);
      break;
  }
  TMessageDialogData data;
  data.answer = answer;
  data.kind = kind;
  data.text = std::string(text);
  data.pictureColours[0] = mc[28];
  data.pictureColours[1] = mc[29];
  data.pictureColours[2] = mc[30];
  if (kind == mkWarningQuestion) {
    data.pictureColours[0] = 0x4C, data.pictureColours[1] = 0x4F, data.pictureColours[2] = 0x40;
  } else if (kind == mkWarning) {
    data.pictureColours[0] = 0x4C, data.pictureColours[1] = 0x4E, data.pictureColours[2] = 0x40;
  }
  // Picture colour 3 is drawn with foreground 0 on the box's own background, for the picture's
  // shadow.
  data.pictureColours[3] = MakeAttr(AttrBackground(mc[0]), 0);

  const std::string title = BoxTitle();
  // Keys typed before the box appeared must not answer it.
  platform::FlushKeyboard();
  // The button hook below overwrites the last command with 63, so the caller's value is kept here
  // and put back after the dialog.
  const uint8_t savedCommand = LastEntryCommand();
  const bool savedReminderOff = gState.ReminderCheckOff;
  gState.ReminderCheckOff = true;
  // The hint and message rows under the box's own key hints come back when
  // it closes: the screen that asked keeps its hints.
  const int screenRows = platform::ScreenRows();
  platform::TScreenBuffer hintRows;
  platform::SaveRect(1, screenRows - 1, platform::ScreenColumns(), screenRows, hintRows);
  ClearHintLine();
  ShowKeyHints("\x03[\x01<\xC4 \xC4>\x03]\x02-" + std::string("Výběr"_kam) +
               " \x01"
               "Enter\x02-" +
               std::string("Potvrzení výběru"_kam) +
               " \x01"
               "ESC\x02-" +
               std::string("Zpět"_kam));
  TDialogState& ds = DialogState();
  const bool savedRedraw = ds.DialogRedrawsStatusLine;
  const int16_t savedStart = ds.DialogStartField;
  ds.DialogRedrawsStatusLine = false;
  ds.DialogStartField = kind == mkWarningQuestion ? 1 : -1;

  // The callback holds references to data and mc, which live on this stack frame while RunDialog
  // is running.
  auto setup = [&data, step, &mc](TEntryScreen&, void*, int& column, int& row) {
    DialogState().DialogButtonHook = [&data](TEntryScreen&, uint8_t command, int&) {
      switch (command) {
        case 6: data.answer = 0; break;
        case 7: data.answer = 1; break;
        case 8: data.answer = 3; break;
        case 9: data.answer = 4; break;
        case 10: data.answer = 5; break;
        case 4:
        case 5: data.answer = 0; break;
        default: break;
      }
      LastEntryCommand() = 63;  // every button ends the box
    };
    DrawPicture(data.kind, data.pictureColours);
    DrawMarkedText(ScreenCodePage(data.text), 15, 2, 68, 0, mc[22], mc[23], mc[24], mc[25], mc[26], mc[27],
                   gState.TypingDelay);
    column = 15;
    row = 7 + 2 * step;  // the dialog runner places the buttons on the next row
  };
  const bool accepted = RunDialog(&data, setup, bar, 70, 10 + 2 * step, title);
  // Because 2 is neither yes nor no, leaving a question this way makes both yes/no routines return
  // false.
  answer = accepted ? data.answer : 2;
  platform::RestoreBottomRows(hintRows);

  LastEntryCommand() = savedCommand;
  gState.ReminderCheckOff = savedReminderOff;
  ds.DialogRedrawsStatusLine = true;
  (void)savedRedraw;
  ds.DialogStartField = savedStart;
  sets.DialogColors = savedDialog;
  // Height step and line break hold for one box only. A caller that wants other values sets them
  // again before each box, and must build its text with the same break character that the box will
  // use.
  MessageGlobals.MessageBoxHeightStep = 0;
  MessageGlobals.MessageLineBreak = '~';
}

void ShowWarning(std::string_view text) {
  uint8_t a = 0;
  ShowDialog(mkWarning, text, a);
}

void ShowReport(std::string_view text) {
  uint8_t a = 0;
  ShowDialog(mkReport, text, a);
}

bool AskYesNo(std::string_view text) {
  // With answers pending, the hook's default handler takes the question instead of the box.
  // Calling QuestionHook itself would lead back here once InstallMessageHooks has run.
  if (PendingAnswers() > 0) return QuestionHook.Default()(text);
  uint8_t a = 0;
  ShowDialog(mkQuestion, text, a);
  return a == 0;
}

bool AskYesNoWarning(std::string_view text) {
  if (PendingAnswers() > 0) return WarningQuestionHook.Default()(text);
  // The preset is 1, no, in line with the start field ShowDialog chooses for this kind; only an
  // explicit yes returns true.
  uint8_t a = 1;
  ShowDialog(mkWarningQuestion, text, a);
  return a == 0;
}

// Returns the raw answer code, so callers must also expect 2 for a box left without a choice.
uint8_t AskListOrNew(std::string_view text) {
  uint8_t a = 0;
  ShowDialog(mkListOrNew, text, a);
  return a;
}

uint8_t AskNewOrImport(std::string_view text) {
  uint8_t a = 0;
  ShowDialog(mkNewOrImport, text, a);
  return a;
}

// Marks a line in colour 4 with a shadow in colour 5 beneath it. "Name" becomes six highlighted
// cells, blanks included, over a shadow row of six. A text of 122 bytes or more gets only a break,
// an empty one gives nothing.
std::string FormatBoxedLine(std::string_view text) {
  if (text.empty()) return {};
  const char brk = MessageGlobals.MessageLineBreak;
  std::string out;
  if (text.size() >= 122) {
    out = std::string(text);
    out += brk;
    return out;
  }
  out = "\x04 ";
  out += text;
  out += " \x04\x05\xDC ";
  out += brk;
  out += ' ';
  out.append(text.size() + 2, char(0xDF));
  out += '\x05';
  out += brk;
  return out;
}

// Unlike the boxed form, an empty text still yields two highlighted blanks and a break.
std::string FormatHighlightedLine(std::string_view text) {
  std::string out = "\x04 ";
  out += text;
  out += " \x04";
  out += MessageGlobals.MessageLineBreak;
  return out;
}

void ShowEntryFieldError(TEntryScreen& screen, uint8_t errorCode, std::string_view text) {
  // The last command is cleared for every code, even for code 10, which shows nothing.
  LastEntryCommand() = 0;
  if (errorCode == 10) return;
  if (errorCode <= 4 || errorCode == 11) {
    WarningHook(text);
    return;
  }
  // The longer message needs the current field's prompt; without a field only the bell sounds.
  if (!screen.current) {
    platform::ConsoleBell();
    return;
  }
  std::string m = FormatBoxedLine(screen.current->prompt);
  m += TrimBlanks(text);
  m += ' ';
  m += MessageGlobals.MessageLineBreak;
  // Colour 1 stays open to the end of the text, which is harmless because each layout starts with
  // a fresh colour stack.
  m += "\x01";
  m += "Opravte hodnotu vstupního údaje."_kam;
  WarningHook(m);
}

void UseDefaultEditErrorProc(TEntryScreen& screen) {
  // The hook is looked up at each error, so a handler set later also serves screens prepared
  // earlier.
  screen.errorProc = [](TEntryScreen& s, uint8_t code, std::string_view m) { EntryErrorHook(s, code, m); };
}

void InstallMessageHooks() {
  DeclareBuiltModule("ui");
  MessageGlobals.MessageBoxHeightStep = 0;
  // The kit's status, message and bottom lines and its window close.
  InstallScreenLineHooks();
  WarningHook.Set(ShowWarning);
  ReportHook.Set(ShowReport);
  WaitBoxHook.Set(ShowWaitBox);
  QuestionHook.Set(AskYesNo);
  WarningQuestionHook.Set(AskYesNoWarning);
  TitledWindowHook.Set(OpenTitledWindow);
  BoxedLineHook.Set(FormatBoxedLine);
  HighlightedLineHook.Set(FormatHighlightedLine);
  EntryErrorHook.Set(ShowEntryFieldError);
  DialogScreenHook.Set(PrepareDialogEntryScreen);
}

}  // namespace orb::ui
