/*
 * Runs modal dialogs over an entry screen and supplies the helpers that fill their button bars,
 * fields and colours. RunDialog saves the shared settings it changes, opens a centred window, lets
 * the caller's setupProc add fields, appends the buttons and then edits in a loop until a command
 * ends the dialog. A button carries its command in the tag of its field: 1 accepts, 2 returns to
 * the first field, 3 cancels, and other values go to DialogButtonHook. The hook answers through
 * the shared LastEntryCommand, where 63 means accepted.
 */
#include "ui/entry/dialogs.h"

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"
#include "platform/console.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/status_line.h"

namespace orb::ui {

// One object serves the whole program, so a dialog opened from another dialog sees and changes the
// same values.
TDialogState& DialogState() {
  static TDialogState s;
  return s;
}
void ResetDialogState() { DialogState() = TDialogState{}; }

THook<void(TEntryScreen&, const TDialogColors&, const TWindowArea&)> DialogScreenHook{PrepareDialogEntryScreen};

void ClearButtonBar(TButtonBar& bar, int& count) {
  bar = TButtonBar{};
  count = 0;
}

// The count rises even for a button that is not stored: an eleventh call leaves the bar as it was
// but sets count to 11. Text beyond 30 characters is cut to what TButtonEntry holds.
void AddButton(TButtonBar& bar, int& count, std::string_view text, uint8_t command) {
  ++count;
  if (count < 1 || count > 10) return;
  TButtonEntry& e = bar.entries[count - 1];
  e.text = text.substr(0, std::min<size_t>(text.size(), 30));
  e.command = command;
}

namespace {

// The bar is cleared first, so the entries after the last button keep command 0, which is where
// RunDialog stops reading.
void Preset(TButtonBar& bar, std::initializer_list<std::pair<std::string_view, uint8_t>> buttons) {
  int n = 0;
  ClearButtonBar(bar, n);
  for (const auto& b : buttons) AddButton(bar, n, b.first, b.second);
}

}  // namespace

void ButtonsPrintMoreConditions(TButtonBar& bar, bool withExport) {
  int n = 0;
  ClearButtonBar(bar, n);
  AddButton(bar, n, "Tisk", 1);
  if (withExport) AddButton(bar, n, "Export", 12);
  AddButton(bar, n, "Další podmínky"_kam, 5);
  AddButton(bar, n, "Pomoc", 4);
  AddButton(bar, n, "Zpět"_kam, 3);
}
void ButtonsPrintConditionsBack(TButtonBar& bar) { Preset(bar, {{"Tisk", 1}, {"Podmínky"_kam, 2}, {"Zpět"_kam, 3}}); }
void ButtonsStartConditionsBack(TButtonBar& bar) { Preset(bar, {{"Start", 1}, {"Podmínky"_kam, 2}, {"Zpět"_kam, 3}}); }
void ButtonsOkSettingsBack(TButtonBar& bar) { Preset(bar, {{"OK", 1}, {"Nastavení"_kam, 2}, {"Zpět"_kam, 3}}); }
void ButtonsOkBack(TButtonBar& bar) { Preset(bar, {{"OK", 1}, {"Zpět"_kam, 3}}); }
void ButtonsOkMoreConditionsBack(TButtonBar& bar) {
  Preset(bar, {{"OK", 1}, {"Další podmínky"_kam, 5}, {"Zpět"_kam, 3}});
}
void ButtonsAcknowledge(TButtonBar& bar) { Preset(bar, {{"Beru na vědomí"_kam, 1}}); }
// RunDialog has no case of its own for 6 and 7. They reach DialogButtonHook, and the dialog stays
// open until that hook sets LastEntryCommand to 63.
void ButtonsYesNo(TButtonBar& bar) { Preset(bar, {{"Ano", 6}, {"Ne", 7}}); }
void ButtonsListNewBack(TButtonBar& bar) {
  Preset(bar, {{"Seznam údajů"_kam, 8}, {"Nový záznam"_kam, 9}, {"Zpět"_kam, 3}});
}
void ButtonsNewImportBack(TButtonBar& bar) { Preset(bar, {{"Nový záznam"_kam, 9}, {"Import", 10}, {"Zpět"_kam, 3}}); }

std::string CheckBoxText(bool value) {
  if (!value) return "[ ]";
  return DialogState().GraphicMarks ? std::string("[\xFB]") : std::string("[X]");
}
std::string RadioButtonText(bool value) { return value ? std::string("(\xFE)") : std::string("( )"); }

namespace {

// The picture "XXX" gives the three places of "[X]" or "( )". The address of value is handed over
// for proc to cast back to bool*, so the variable has to outlive the screen.
void AddMarkField(TEntryScreen& s, std::string_view prompt, int promptColumn, int row, int boxColumn, bool& value,
                  TCustomFieldTextProc proc) {
  AddCustomField(s, prompt, row, promptColumn, "XXX", row, boxColumn, 0, 1, std::move(proc), &value);
}

// Step 0 just produces the text; a step in either direction flips the value.
TCustomFieldTextProc CheckBoxProc() {
  return [](void* var, int, int step, std::string& text) {
    bool& b = *static_cast<bool*>(var);
    if (step != 0) b = !b;
    text = CheckBoxText(b);
  };
}

// Two fields with opposite marks share one bool. A step stores the field's own mark instead of
// flipping, so choosing the marked button again changes nothing, and the partner shows "( )" when
// its text is next produced.
TCustomFieldTextProc RadioProc(bool mark) {
  return [mark](void* var, int, int step, std::string& text) {
    bool& b = *static_cast<bool*>(var);
    if (step != 0) b = mark;
    text = RadioButtonText(b == mark);
  };
}

}  // namespace

// For a setupProc that wants buttons among its fields. The column moves past the text plus 6 while
// the row stays: "Tisk" at column 3 puts the next button at 3 + 4 + 6 = 13.
void AddDialogButton(TEntryScreen& s, std::string_view text, uint8_t command, int& column, int& row) {
  std::string_view t = text.substr(0, std::min<size_t>(text.size(), 30));
  AddButtonField(s, t, row, column, 1, true);
  s.last->tag = command;
  column += int(t.size()) + 6;
}

// With width 10, "one two three" gives "one two" and "three", since 7 + 1 + 5 exceeds 10. Repeated
// blanks count as one, and a word longer than width is not split but stands on a line of its own
// that exceeds it.
std::vector<std::string> WrapWords(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  std::string line, word;
  auto flush = [&] {
    if (word.empty()) return;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') flush();
    else if (c != '\x01') word += c;
  }
  // The last word has no blank after it to trigger the flush.
  flush();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The procedure keeps references to both strings, so they must live as long as the screen is
// edited. The upper number has to be the field added directly after fromField.
void KeepNumberRangeRightAligned(TEntryScreen& s, int fromField, std::string& from, std::string& to, int width) {
  SetPostEditProc(s, [fromField, &from, &to, width](TEntryScreen& sc) {
    from = common::RightAlignNumber(from, width);
    to = common::RightAlignNumber(to, width);
    RedrawField(sc, fromField);
    RedrawField(sc, fromField + 1);
  });
}

// The fields are protected, so they display text without taking input. An empty string still uses
// up a row.
void AddTextLines(TEntryScreen& s, std::vector<std::string>& lines, int row, int column) {
  for (std::string& l : lines) {
    AddStringField(s, "", row, column, std::string(l.size(), 'X'), row, column, int(l.size()), 0, nullptr, l);
    SetFieldProtection(s, s.last->number, true);
    ++row;
  }
}

// The prompt starts 4 columns after the box: three for the box and one blank. Row moves on for the
// next field while column stays.
void AddCheckBoxField(TEntryScreen& s, std::string_view prompt, int& column, int& row, bool& value) {
  AddMarkField(s, prompt, column + 4, row, column, value, CheckBoxProc());
  ++row;
}

// The box follows the prompt's last character directly, so a gap between them has to be part of
// the prompt.
void AddCheckBoxAfterPrompt(TEntryScreen& s, std::string_view prompt, int& column, int& row, bool& value) {
  AddMarkField(s, prompt, column, row, column + int(prompt.size()), value, CheckBoxProc());
  ++row;
}

// Meant to be paired with AddRadioFalse on the same bool; the two then exclude each other.
void AddRadioTrue(TEntryScreen& s, std::string_view prompt, int& column, int& row, bool& value) {
  AddMarkField(s, prompt, column + 4, row, column, value, RadioProc(true));
  ++row;
}

void AddRadioFalse(TEntryScreen& s, std::string_view prompt, int& column, int& row, bool& value) {
  AddMarkField(s, prompt, column + 4, row, column, value, RadioProc(false));
  ++row;
}

void ApplyEntryColors(TEntryScreen& s, const TDialogColors& colours) {
  TEntryColors c = EntryColorsFromDialog(colours);
  SetPromptColor(s, c.prompt);
  SetSpareColor(s, c.spare);
  SetFieldColor(s, c.field);
  SetEditColor(s, c.edit);
  SetControlColor(s, c.control);
  SetProtectedPromptColor(s, c.protectedPrompt);
  SetProtectedFieldColor(s, c.protectedField);
  SetButtonColor(s, c.button);
  SetButtonShadowColor(s, c.buttonShadow);
  SetHighlightColor(s, c.highlight);
  s.frameColor = c.frame;
  s.windowSecondColor = c.secondWindow;
  s.taggedColor = c.tagged;
}

// Does for a window opened by the caller what RunDialog does for its own, and also sets the
// delimiter characters, where RunDialog sets just their colours.
void PrepareDialogEntryScreen(TEntryScreen& s, const TDialogColors& colours, const TWindowArea& window) {
  InitEntryScreen(s);
  ApplyEntryColors(s, colours);
  SetEntryWindow(s, window.left, window.top, window.right, window.bottom, 0, colours[0], colours[1]);
  SetFieldDelimiters(s, '[', ']', colours[11], colours[12]);
}

// For callers that run the edit loop themselves: the same commands count as acceptance as in
// RunDialog. Ask before another edit replaces the last command.
bool DialogAccepted(TEntryScreen& s) {
  uint8_t c = LastEntryCommand();
  if (c == 63 || c == 38 || c == 48) return true;
  return c == 35 && s.current && s.current->tag == 1;
}

// The old command is cleared so that DialogAccepted does not take it for an answer. If no field
// has the tag, both focus and command stay as they were.
void FocusButtonByCommand(TEntryScreen& s, uint8_t command) {
  int n = FindFieldByTag(s, command);
  if (n < 0) return;
  s.current = FieldByNumber(s, n);
  LastEntryCommand() = 0;
}

void ProtectFieldRange(TEntryScreen& s, int first, int last, bool protect) {
  for (int i = first; i <= last; ++i) ChangeFieldProtection(s, i, protect);
}

// Both ends are included. Navigation is computed once, after the whole range has changed.
void HideFieldRange(TEntryScreen& s, int first, int last, bool hide) {
  for (int i = first; i <= last; ++i) SetFieldHidden(s, i, hide);
  ComputeNavigation(s);
}

bool RunDialog(void* data, TDialogSetupProc setupProc, const TButtonBar& buttons, int width, int height,
               std::string_view title) {
  // Copied before setupProc runs, so refilling the caller's bar from there or from a hook does not
  // alter this dialog's buttons.
  const TButtonBar bar = buttons;
  std::string t(title);
  const int cols = platform::ScreenColumns(), rows = platform::ScreenRows();
  platform::TScreenBuffer bottom;
  platform::SaveRect(1, rows - 1, cols, rows, bottom);
  if (DialogState().DialogRedrawsStatusLine) {
    StatusLineHook("");
    ShowKeyHints(
        "\x01"
        "F2\x01,\x02 Ctrl+Enter\x02-Hotovo \x01"
        "ESC\x02-" +
        std::string("Únik"_kam));
  }
  TDialogButtonProc savedHook = DialogState().DialogButtonHook;
  // An empty hook replaces the caller's for the length of this dialog, so a nested dialog does not
  // trigger the outer one's. A dialog that needs its own hook must install it in setupProc; one
  // set before the call is not used.
  DialogState().DialogButtonHook = [](TEntryScreen&, uint8_t, int&) {};
  const TCharSet savedSet1 = PictureCharSets().user[0];
  const uint8_t savedCase1 = PictureCharSets().userCase[0];
  {
    TCharSet n = PictureCharSets().number;
    n.set(uint8_t(','));
    n.set(uint8_t('?'));
    // While the dialog runs, the first user character set is the number set plus comma and
    // question mark. The old set and its case setting return at the end.
    PictureCharSets().user[0] = n;
  }
  int left, top, right, bottomRow;
  CenterBox(width, height, left, top, right, bottomRow);
  // A title of blanks alone becomes empty; another gets a blank on both sides, "Tisk" becoming "
  // Tisk ".
  bool blank = true;
  for (char c : t)
    if (c != ' ') blank = false;
  if (!blank) t = " " + t + " ";
  else t.clear();
  const TDialogColors colours = ColorSets().DialogColors;
  TWindow* window = nullptr;
  TitledWindowHook(window, colours, left, top, right, bottomRow, t, false);
  const TWindowArea area = CurrentWindow();

  TEntryScreen s;
  InitEntryScreen(s);
  ApplyEntryColors(s, colours);
  SetEntryWindow(s, area.left, area.top, area.right, area.bottom, 0, colours[0], colours[1]);
  s.delimiterColor = colours[11];
  s.currentDelimiterColor = colours[12];
  s.errorProc = [](TEntryScreen& sc, uint8_t code, std::string_view m) { EntryErrorHook(sc, code, m); };
  SetWrapMode(s, DialogState().DialogLeaveOnAnyCommand ? 2 : 0);
  SetDefaultRequired(false);
  SetDefaultClickToggles(false);
  DialogActive() = 1;

  int column = 3, row = 1;
  if (setupProc) setupProc(s, data, column, row);
  // The buttons start at the column setupProc left and one row below its row. Three check boxes
  // from row 1 leave row at 4, so the buttons stand on row 5 with row 4 free.
  ++row;
  int buttonCount = 0;
  for (const TButtonEntry& e : bar.entries) {
    if (e.command == 0) break;
    AddButtonField(s, e.text.view(), row, column, 1, true);
    s.last->tag = e.command;
    column += int(e.text.size()) + 6;
    ++buttonCount;
  }
  // Fields are numbered from 0 and the buttons come last: with 5 fields and 3 buttons, 8 - 3 = 5
  // is the first button.
  int current = DialogState().DialogStartField >= 0 ? DialogState().DialogStartField : s.fieldCount - buttonCount;
  bool accepted = false;
  DialogState().DialogLeftWithTypedChange = false;
  for (;;) {
    uint8_t cmd = EditEntryScreen(s, current, false);
    if (s.current) current = s.current->number;
    if (cmd == 64) {
      // Has to be read before DisposeEntryScreen ends the screen's use.
      DialogState().DialogLeftWithTypedChange = s.leftWithTypedChange != 0;
      accepted = false;
      break;
    }
    if (cmd == 63) {
      accepted = true;
      break;
    }
    if (cmd == 38 || cmd == 48) {
      // These commands act as the accepting button wherever the cursor stands: the current field's
      // tag becomes 1, so even on a button with tag 3 the dialog is accepted.
      if (s.current) s.current->tag = 1;
      LastEntryCommand() = 35;
      cmd = 35;
    }
    if (cmd == 35) {
      uint16_t tag = s.current ? s.current->tag : 0;
      if (tag == 1) {
        LastEntryCommand() = 63;
        accepted = true;
        break;
      }
      if (tag == 2) {
        current = 0;
        continue;
      }
      if (tag == 3) {
        accepted = false;
        break;
      }
      // The hook may move the focus through cur, or end the dialog by setting LastEntryCommand to
      // 63; otherwise editing resumes at cur.
      int cur = current;
      if (DialogState().DialogButtonHook) DialogState().DialogButtonHook(s, uint8_t(tag), cur);
      if (LastEntryCommand() == 63) {
        accepted = true;
        break;
      }
      current = cur;
      continue;
    }
    // A screen without fields, with a wrong signature or returning command 0 cannot be edited
    // further; ending as cancelled avoids an endless loop.
    if (!s.first || s.signature != kEntryScreenSignature || cmd == 0) {
      accepted = false;
      break;
    }
    if (DialogState().DialogLeaveOnAnyCommand) {
      LastEntryCommand() = 63;
      accepted = true;
      break;
    }
  }
  DisposeEntryScreen(s);
  if (window) {
    // EraseTopWindow acts on whichever window is on top, so it is called just when that is this
    // dialog's window. Otherwise the window is disposed of without erasing another one.
    if (TopWindow() == window) {
      TWindow* w = EraseTopWindow();
      DisposeWindow(w);
    } else {
      DisposeWindow(window);
    }
  }
  PictureCharSets().user[0] = savedSet1;
  PictureCharSets().userCase[0] = savedCase1;
  DialogActive() = 0;
  DialogState().DialogButtonHook = savedHook;
  platform::RestoreBottomRows(bottom);
  return accepted;
}

}  // namespace orb::ui
