/*
 * Edits one text field against its picture and gives the other field editors their common rules.
 * EditTextField builds one TTextEditor per edit, whose loop draws the text, reads one command,
 * carries it out and asks Leave whether the field may end. The typed text lives in a work copy,
 * the field's own text taking it for the check and at the end, and an aligned entry copy is what
 * escape and undo go back to. Insert state, cursor shape, typing room and the editing view are
 * global, so scope objects put them back when an edit ends. LastEntryCommand carries the first
 * command in and the ending command out.
 */
#include "ui/entry/text_editor_field.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "common/codepage.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/clipboard.h"

namespace orb::ui {
using namespace orb::common;

// Shared editor rules ----------------------------------------------------------

TEditorScope::TEditorScope(TEntryField& f, bool forceHonoured)
    : savedInsert(EntryState().insertState),
      savedFlags(platform::KeyboardFlags()),
      savedCursor(platform::GetCursorState()),
      forced(forceHonoured && (f.options & efoForceInsert)) {
  // 0x20 is the NumLock bit of the keyboard flags; the other bits stay as they were saved.
  if (f.options & efoNumLock) platform::SetKeyboardFlagsWord(uint16_t(savedFlags | 0x20));
  // The old insert state is already in savedInsert, set in the initialiser list, so overwriting it
  // here loses nothing.
  if (forced) EntryState().insertState = f.options & efoForcedInsertState;
  SetInsertCursor();
}

// Puts back the insert state, the NumLock bit and the cursor shape. The other keyboard bits are
// taken from the present word, so a lock key pressed during the edit keeps its effect: now 0x60
// with a saved 0x00 gives 0x40, NumLock off and the rest kept.
TEditorScope::~TEditorScope() {
  EntryState().insertState = savedInsert;
  uint16_t now = platform::KeyboardFlags();
  platform::SetKeyboardFlagsWord(uint16_t((now & ~0x20) | (savedFlags & 0x20)));
  platform::SetCursorShape(savedCursor.shape);
}

void SetInsertCursor() { platform::SetCursorShape(EntryState().insertState ? platform::csNormal : platform::csBlock); }

// The outer view is moved into kept before the new one takes its place, so nested editors unwind
// in reverse order; the scope must end before anything its view refers to.
TEditingViewScope::TEditingViewScope(std::function<void()> view) : kept(std::move(EntryState().editingView)) {
  EntryState().editingView = std::move(view);
}
TEditingViewScope::~TEditingViewScope() { EntryState().editingView = std::move(kept); }

// Gives 0 for a command the set does not hold, which the text editor treats as a refused key. The
// ecCancel for exhausted input goes out before the set is asked, so the edit ends even where the
// set lacks that command.
uint8_t NextEditorCommand(const TCommandSet& set, uint8_t& preset, uint16_t& lastKey) {
  uint8_t c;
  if (preset) {
    c = preset;
    preset = 0;
    lastKey = 0;
  } else {
    c = ReadCommand(EntryKeyTable(), ReadEntryKey, lastKey);
    // The key word 0: the key reader has nothing more to give (no input
    // device); the field is left as with Esc, so the screen ends.
    if (c == 0 && lastKey == 0) return ecCancel;
  }
  // Translated before the test, so the set has to hold the command that comes out, for a preset
  // too. The bound of 72 is tested first and keeps larger numbers away from the set.
  c = ShiftArrowCommand(c);
  if (c >= 72 || !set.test(c)) c = 0;
  return c;
}

// The low byte of the key word is the character, in the screen's code page: 0x1E61 gives 0x61,
// "a".
char TypedChar(uint16_t key) {
  std::string t(1, char(key & 0xFF));
  return ScreenTextToKamenicky(t)[0];
}

bool EditorMayEnd(const TEntryScreen& s, const TEntryField& f, uint8_t command) {
  return s.fieldCount == 1 || NavigationAllowed(command, f.flags);
}

void EditorHelp(const TEntryField& f) { EntryHelpHook(4, 0, 0, f.helpNumber); }

// The tests go from wide to narrow: a one-field screen ends with 25 wherever the click fell, hits
// 27 and 28 go out as they are, and 67 stands for a field. Another field's click ends this edit
// with 67 so that the move can follow; on the current field a read-only screen ignores it and a
// toggling field answers 65.
int EditorMouseClick(TEntryScreen& s, TEntryField& f) {
  if (s.fieldCount == 1) return 25;
  uint8_t hit = MouseHitTest(s);
  if (hit == 27 || hit == 28) return hit;
  if (hit != 67) return 0;
  if (s.mouseTarget != f.number) return 67;
  if (s.readOnly) return 0;
  if (f.flags & effClickToggles) return 65;
  return -1;
}

// Relies on LastEntryCommand having been set to the leaving command before the check ran, as
// CheckValue does; otherwise an Enter left from earlier would be taken for the check's answer. A
// change to another command than ecEnter is ignored.
uint8_t CommandAfterCheck(uint8_t endCommand) { return LastEntryCommand() == ecEnter ? uint8_t(ecEnter) : endCommand; }

void EditorRefusal(const TEntryScreen& s) {
  if (s.refusalBeep) EntryBeep();
}

void ReportFieldError(TEntryScreen& s, uint8_t code, std::string_view message) {
  if (s.errorProc) s.errorProc(s, code, message);
  else EntryBeep();
}

// The text editor ----------------------------------------------------------------

namespace {

// The editor of one field for one edit. Positions are indexes from 0 into the picture, and the
// work text is kept at the picture's length, so one index serves both; -1 means no such position.
// A group is an unbroken run of input places, and fixed characters of the picture separate groups.
class TTextEditor {
 public:
  TTextEditor(TEntryScreen& s, TEntryField& f) : s_(s), f_(f), pic_(f.picture), n_(int(pic_.size())) {
    hasNumPic_ = pic_.find_first_of(".$,") != std::string::npos;
    // IsInput reads this flag, so it must be set before the loop below that looks for the first
    // and last input place.
    hasDollarComma_ = pic_.find_first_of("$,") != std::string::npos;
    size_t d = pic_.find('.');
    dp_ = d == std::string::npos ? -1 : int(d);
    int shift = 0;
    for (char c : pic_)
      if (c == '$' || c == ',') ++shift;
    first_ = -1;
    last_ = -1;
    for (int i = 0; i < n_; ++i)
      if (IsInput(i)) {
        if (first_ < 0) first_ = i;
        last_ = i;
      }
    if (first_ >= 0) {
      // "$" and "," places take digits during editing, so the picture has more input places than
      // digits, and the start moves right by their number. With letters at 0 to 2 and 4 to 6 and a
      // comma at 3, shift is 1 and the start is 1: six digits then fill 1 to 6.
      int k = first_;
      for (int i = 0; i < shift && k < last_; ++i) k = NextInput(k) < 0 ? k : NextInput(k);
      firstShifted_ = k;
    }
    // The last letter of the picture judges what is typed on a "$" or "," place, which has no
    // letter of its own.
    lastLetter_ = 'X';
    for (char c : pic_)
      if (IsPictureLetter(c)) lastLetter_ = c;
  }

  uint8_t Run(int cursorStart);

 private:
  // Answers false outside the picture, which lets GroupOf probe one place past either end.
  bool IsInput(int i) const {
    if (i < 0 || i >= n_) return false;
    char c = pic_[size_t(i)];
    return IsPictureLetter(c) || (hasDollarComma_ && (c == '$' || c == ','));
  }
  int NextInput(int i) const {
    for (int k = i + 1; k < n_; ++k)
      if (IsInput(k)) return k;
    return -1;
  }
  int PrevInput(int i) const {
    for (int k = i - 1; k >= 0; --k)
      if (IsInput(k)) return k;
    return -1;
  }
  // 0 when the picture has no input place at all, so a caller that writes there must still ask
  // IsInput.
  int FirstInput() const { return first_ < 0 ? 0 : firstShifted_; }
  void GroupOf(int i, int& a, int& b) const {
    a = b = i;
    while (IsInput(a - 1)) --a;
    while (IsInput(b + 1)) ++b;
  }
  int LastFilled() const {
    for (int i = n_ - 1; i >= 0; --i)
      if (IsInput(i) && work_[size_t(i)] != ' ') return i;
    return -1;
  }
  // The place where typing would go on: the start for a blank field, and the last input place
  // itself when the text reaches it.
  int AfterLastFilled() const {
    int lf = LastFilled();
    if (lf < 0) return FirstInput();
    int nx = NextInput(lf);
    return nx < 0 ? last_ : nx;
  }
  // One-character and yes/no fields are overwritten whatever the insert state, and the deleting
  // commands leave them alone.
  bool NoDelete() const { return f_.flags & (effOneChar | effYesNo); }
  // The characters the field takes from the cursor on: every input place
  // when typing overwrites (or pushes out), the blank ones when it inserts.
  int TypingRoom() const {
    if (!IsInput(cursor_)) return 0;
    const bool inserting = EntryState().insertState && !NoDelete() && !(f_.options & efoInsertPushesOut);
    int n = 0;
    for (int k = cursor_; k >= 0 && k < n_; k = NextInput(k))
      if (!inserting || work_[size_t(k)] == ' ') ++n;
    return n;
  }
  int StartPosition(int start) const;
  void Align(std::string& t) const;
  void BlankOutSeparators(std::string& t) const;
  int WordLeft(int c) const;
  int WordRight(int c) const;
  bool TypeChar(char ch, bool raw, int& endCmd);
  void DeleteAt(int c);
  void BeginEditing();
  uint8_t NextCommand(const TCommandSet& set, uint8_t& preset, uint16_t& key, bool& fromPaste);
  bool MoveCursor(uint8_t cmd, int& endCmd);
  bool DeleteText(uint8_t cmd);
  int DoCommand(uint8_t cmd, uint16_t key, bool fromPaste, bool forced);
  bool Leave(int endCmd, int cursorBefore, uint8_t& result);
  bool CheckValue(int endCmd, int bad, int cursorBefore, uint8_t& result);
  void Finish(uint8_t result);

  TEntryScreen& s_;
  TEntryField& f_;
  std::string pic_;
  int n_;
  bool hasNumPic_ = false, hasDollarComma_ = false;
  // Index of the decimal point in the picture, -1 without one.
  int dp_ = -1;
  int first_ = -1, last_ = -1, firstShifted_ = 0;
  char lastLetter_ = 'X';
  // The text being edited and the aligned text it started from.
  std::string work_, entry_;
  int cursor_ = 0;
  // How many characters are scrolled out at the left of the visible width.
  int offset_ = 0;
  // True until the first accepted character or the first command other than typing; while it
  // holds, efoClearOnFirstKey lets a typed character replace the whole text.
  bool armed_ = true;
  // The text pasted and the next of its characters to type.
  std::string pasted_;
  size_t pasteAt_ = 0;
};

// Reads the work text through AfterLastFilled and WordLeft, so BeginEditing must have filled it
// first. Start 1 measures against the field's width as if unscrolled, which holds because Run sets
// the offset to 0.
int TTextEditor::StartPosition(int start) const {
  if (first_ < 0) return 0;
  switch (start) {
    case 1: {
      int p = first_;
      for (int i = first_; i >= 0 && i < f_.width; i = NextInput(i)) p = i;
      return p;
    }
    case 2: {
      int a, b;
      GroupOf(last_, a, b);
      return a;
    }
    case 3: return WordLeft(last_);
    default:
      if (f_.options & efoCursorAtEnd) return AfterLastFilled();
      return FirstInput();
  }
}

// Turns the first currency text and the thousands characters into blanks, which Align then
// squeezes out. Each is looked for only if the picture has its sign, "$" or ",".
void TTextEditor::BlankOutSeparators(std::string& t) const {
  const auto& st = PictureState();
  if (pic_.find('$') != std::string::npos && !st.CurrencyString.empty()) {
    size_t k = t.find(st.CurrencyString);
    if (k != std::string::npos)
      for (size_t i = 0; i < st.CurrencyString.size(); ++i) t[k + i] = ' ';
  }
  if (pic_.find(',') != std::string::npos)
    for (int i = 0; i < n_; ++i)
      if (IsInput(i) && t[size_t(i)] == st.ThousandsChar) t[size_t(i)] = ' ';
}

// Pushes the digits before the point to the right and those after it to the left, dropping blanks
// between them and filling decimals with "0". With four places, a point and two places, "12  .5 "
// becomes "  12.50". Without a point the last group alone is pushed right, and a blank one stays
// blank.
void TTextEditor::Align(std::string& t) const {
  int intEnd = dp_ >= 0 ? PrevInput(dp_) : last_;
  if (intEnd >= 0 && (dp_ < 0 || intEnd == dp_ - 1)) {
    int a, b;
    GroupOf(intEnd, a, b);
    std::string chars;
    for (int i = a; i <= b; ++i)
      if (t[size_t(i)] != ' ') chars += t[size_t(i)];
    int k = b;
    for (size_t j = chars.size(); j > 0; --j) t[size_t(k--)] = chars[j - 1];
    while (k >= a) t[size_t(k--)] = ' ';
    // A blank whole part shows one zero before the point, as in "   0.50".
    if (dp_ > 0 && t[size_t(dp_ - 1)] == ' ') t[size_t(dp_ - 1)] = '0';
  }
  if (dp_ >= 0 && IsInput(dp_ + 1)) {
    int a, b;
    GroupOf(dp_ + 1, a, b);
    std::string chars;
    for (int i = a; i <= b; ++i)
      if (t[size_t(i)] != ' ') chars += t[size_t(i)];
    for (int i = a; i <= b; ++i) t[size_t(i)] = size_t(i - a) < chars.size() ? chars[size_t(i - a)] : '0';
  }
}

// Words are runs of filled input positions; blanks and the ends of the
// input groups separate them.
int TTextEditor::WordLeft(int c) const {
  // Starts one place left of the cursor, so from the first letter of a word it goes to the word
  // before. In "AB CD" with all places input, 4 leads to 3 and 3 leads to 0.
  int i = PrevInput(c);
  while (i >= 0 && work_[size_t(i)] == ' ') i = PrevInput(i);
  if (i < 0) return FirstInput();
  for (;;) {
    int p = PrevInput(i);
    if (p < 0 || p != i - 1 || work_[size_t(p)] == ' ') break;
    i = p;
  }
  return i;
}

// Leaves the present word first, then skips blanks: in "AB CD" 0 leads to 3, and from 3 there is
// no further word, so -1. A new group counts as a new word even without a blank.
int TTextEditor::WordRight(int c) const {
  int i = c;
  if (IsInput(i) && work_[size_t(i)] != ' ') {
    for (;;) {
      int n = NextInput(i);
      if (n < 0) return -1;
      bool sameGroup = n == i + 1;
      i = n;
      if (!sameGroup || work_[size_t(i)] == ' ') break;
    }
  }
  while (i >= 0 && work_[size_t(i)] == ' ') i = NextInput(i);
  return i;  // -1: beyond the last word
}

// Closes the gap within the group, so text beyond a fixed character of the picture does not move:
// "ABCD" without place 1 becomes "ACD ".
void TTextEditor::DeleteAt(int c) {
  if (!IsInput(c)) return;
  int a, b;
  GroupOf(c, a, b);
  for (int i = c; i < b; ++i) work_[size_t(i)] = work_[size_t(i + 1)];
  work_[size_t(b)] = ' ';
}

// Typing one character at the cursor. false: refused. endCmd > 0: the edit
// ends with that command.
bool TTextEditor::TypeChar(char ch, bool raw, int& endCmd) {
  endCmd = 0;
  const char dc = PictureState().DecimalChar;
  // The decimal character is not stored but jumps to the first decimal place from wherever the
  // cursor is, and the whole part is pushed right on the way. It also disarms the clearing, so the
  // number already there stays.
  if (dp_ >= 0 && ch == dc && !raw) {
    Align(work_);
    int nx = NextInput(dp_);
    if (nx >= 0) cursor_ = nx;
    armed_ = false;
    return true;
  }
  if (!IsInput(cursor_)) return false;
  char letter = pic_[size_t(cursor_)];
  if (letter == '$' || letter == ',') letter = lastLetter_;
  char c = ch;
  if (!raw && !CharFitsPicture(letter, c, true)) return false;
  // Comes after the picture test, so a character that does not fit leaves the old text standing
  // and the clearing still armed.
  if (armed_ && (f_.options & efoClearOnFirstKey)) {
    for (int i = 0; i < n_; ++i)
      if (IsInput(i)) work_[size_t(i)] = ' ';
  }
  armed_ = false;
  if (!EntryState().insertState || NoDelete()) {
    work_[size_t(cursor_)] = c;
  } else {
    int a, b;
    GroupOf(cursor_, a, b);
    // Inserting needs the group's last place blank; a gap further left does not help, so "A BC" in
    // a four-place group refuses. With efoInsertPushesOut the last character is lost instead.
    if (work_[size_t(b)] != ' ' && !(f_.options & efoInsertPushesOut)) return false;
    // Runs from the end towards the cursor, so that each character is copied before its place is
    // overwritten.
    for (int i = b; i > cursor_; --i) work_[size_t(i)] = work_[size_t(i - 1)];
    work_[size_t(cursor_)] = c;
  }
  int before = cursor_;
  int nx = NextInput(cursor_);
  // After the last place the field ends as with 25 if it advances by itself and may be left;
  // otherwise the cursor stays there and the next character meets the same place.
  if (nx < 0) {
    if ((f_.options & efoAutoAdvance) && EditorMayEnd(s_, f_, 25)) {
      endCmd = 25;
      return true;
    }
  } else {
    cursor_ = nx;
  }
  if (hasNumPic_ && dp_ >= 0 && before < dp_ && cursor_ > dp_) Align(work_);
  return true;
}

// The text edited and the text to go back to: the field's, a numeric one aligned.
void TTextEditor::BeginEditing() {
  work_ = f_.text;
  work_.resize(size_t(n_), ' ');
  if (hasNumPic_) {
    // Separators go first because Align keeps every character that is not blank and would pack a
    // thousands character in among the digits.
    BlankOutSeparators(work_);
    Align(work_);
  }
  // Taken after the alignment, so a number that was merely stored in another layout does not count
  // as changed when Finish compares.
  entry_ = work_;
  f_.flags &= uint16_t(~(effChanged | effTypedOnCancel));
}

// The next command: a pasted character while the pasted text lasts, else one read.
uint8_t TTextEditor::NextCommand(const TCommandSet& set, uint8_t& preset, uint16_t& key, bool& fromPaste) {
  // Pasted characters come one per turn as command 1 and pass the same picture test as typed ones,
  // without asking the command set again.
  if (pasteAt_ < pasted_.size()) {
    key = uint8_t(pasted_[pasteAt_++]);
    fromPaste = true;
    return 1;
  }
  uint8_t cmd = NextEditorCommand(set, preset, key);
  // Plus and minus from the keyboard are typed where typing is allowed; a preset one has key 0 and
  // stays a command.
  if ((cmd == ecPlus || cmd == ecMinus) && key != 0 && set.test(1)) cmd = 1;
  return cmd;
}

// The cursor commands: true when cmd is one; endCmd is set when the move leaves the field.
bool TTextEditor::MoveCursor(uint8_t cmd, int& endCmd) {
  switch (cmd) {
    case 4:
      cursor_ = FirstInput();
      offset_ = 0;
      break;
    case 5: cursor_ = AfterLastFilled(); break;
    // At the left limit the cursor does not wrap: the field is left backwards if efoAutoRetreat is
    // set, otherwise nothing happens.
    case 6: {
      int p = PrevInput(cursor_);
      if (cursor_ <= FirstInput() || p < 0) {
        if (f_.options & efoAutoRetreat) endCmd = 6;
      } else {
        cursor_ = p;
      }
      break;
    }
    case 7: {
      int nx = NextInput(cursor_);
      if (nx < 0) {
        if ((f_.options & efoAutoAdvance) && !(f_.flags & effLastReachable)) endCmd = 7;
      } else {
        cursor_ = nx;
      }
      break;
    }
    case 8:
      if (cursor_ <= FirstInput()) {
        if (f_.options & efoAutoRetreat) endCmd = 8;
      } else {
        cursor_ = std::max(FirstInput(), WordLeft(cursor_));
      }
      break;
    case 9: {
      int w = WordRight(cursor_);
      if (w >= 0) {
        cursor_ = w;
      } else {
        // With no further word the cursor first goes behind the text; a second press from there
        // may leave the field.
        int target = AfterLastFilled();
        if (cursor_ >= target || cursor_ == last_) {
          if ((f_.options & efoAutoAdvance) && !(f_.flags & effLastReachable)) endCmd = 9;
        } else {
          cursor_ = target;
        }
      }
      break;
    }
    // 19 and 20 go to the start of the next or previous group, and leave the field when there is
    // none in that direction.
    case 19: {
      int a, b;
      GroupOf(cursor_, a, b);
      int nx = NextInput(b);
      if (nx >= 0) {
        cursor_ = nx;
      } else {
        cursor_ = b;
        endCmd = 19;
      }
      break;
    }
    case 20: {
      int a, b;
      GroupOf(cursor_, a, b);
      int p = PrevInput(a);
      if (p >= 0) {
        int pa, pb;
        GroupOf(p, pa, pb);
        cursor_ = pa;
      } else {
        cursor_ = FirstInput();
        endCmd = 20;
      }
      break;
    }
    default: return false;
  }
  return true;
}

// The deleting commands: true when cmd is one.
bool TTextEditor::DeleteText(uint8_t cmd) {
  if (cmd < 10 || cmd > 15) return false;
  switch (cmd) {
    case 10:
      if (!NoDelete() && cursor_ > FirstInput()) {
        int p = PrevInput(cursor_);
        if (p >= 0) {
          cursor_ = p;
          DeleteAt(cursor_);
        }
      }
      break;
    case 11:
      if (!NoDelete() && cursor_ <= LastFilled()) DeleteAt(cursor_);
      break;
    case 12:
      if (!NoDelete()) {
        cursor_ = FirstInput();
        offset_ = 0;
        // The "R" places of the picture are blanked too, although they are not input places.
        for (int i = 0; i < n_; ++i)
          if (IsInput(i) || pic_[size_t(i)] == 'R') work_[size_t(i)] = ' ';
      }
      break;
    case 13:
      if (!NoDelete() && IsInput(cursor_)) {
        int a, b;
        GroupOf(cursor_, a, b);
        for (int i = cursor_; i <= b; ++i) work_[size_t(i)] = ' ';
      }
      break;
    case 14:
      if (!NoDelete() && IsInput(cursor_)) {
        int a, b;
        GroupOf(cursor_, a, b);
        int k = cursor_ - a;
        // Each deletion at the group's start pulls the rest left, so as many are made as there
        // were places before the cursor: "ABCDE" with the cursor at 2 becomes "CDE  " with the
        // cursor at 0.
        for (int i = 0; i < k; ++i) DeleteAt(a);
        cursor_ = a;
      }
      break;
    case 15:
      if (!NoDelete() && IsInput(cursor_)) {
        int a, b;
        GroupOf(cursor_, a, b);
        // The length is counted before deleting, since DeleteAt keeps pulling new text under the
        // cursor. "AB CD" at 0 becomes " CD  ", then the one blank goes too and "CD   " is left;
        // the blanks are kept if nothing follows them in the group.
        int count = 0;
        for (int i = cursor_; i <= b && work_[size_t(i)] != ' '; ++i) ++count;
        for (int i = 0; i < count; ++i) DeleteAt(cursor_);
        int blanks = 0;
        int i = cursor_;
        while (i <= b && work_[size_t(i)] == ' ') {
          ++blanks;
          ++i;
        }
        if (i <= b)
          for (int j = 0; j < blanks; ++j) DeleteAt(cursor_);
      }
      break;
  }
  return true;
}

// One command read in the field; the command that leaves it, or 0.
int TTextEditor::DoCommand(uint8_t cmd, uint16_t key, bool fromPaste, bool forced) {
  int endCmd = 0;
  if (MoveCursor(cmd, endCmd) || DeleteText(cmd)) return endCmd;
  switch (cmd) {
    case 1: {
      char ch = fromPaste ? char(key) : TypedChar(key);
      if (!TypeChar(ch, false, endCmd)) EditorRefusal(s_);
      break;
    }
    case 2:
      // Command 2 takes the next key's low byte as it is, past the picture test of typing; the
      // test on leaving still sees it.
      if (f_.controlColor != f_.editColor) {
        uint16_t raw = ReadEntryKey();
        if (!TypeChar(char(raw & 0xFF), true, endCmd)) EditorRefusal(s_);
      }
      break;
    case 3:
      work_ = entry_;
      cursor_ = StartPosition(0);
      break;
    case 16:
      if (!forced) {
        EntryState().insertState = !EntryState().insertState;
        SetInsertCursor();
      }
      break;
    case 18: EditorHelp(f_); break;
    case 21: PutClipboardText(FieldClipboardText(work_)); break;
    case 22:
      // Loads the text and nothing more; NextCommand then feeds it to the loop character by
      // character.
      pasted_ = FieldPasteText();
      pasteAt_ = 0;
      break;
    case 25: endCmd = (f_.options & efoAction) ? 35 : 25; break;
    case 64:
    case 66: endCmd = cmd; break;
    case 67: {
      int m = EditorMouseClick(s_, f_);
      if (m > 0) endCmd = m;
      else if (m < 0 && (f_.options & efoAction)) endCmd = 67;
      break;
    }
    default:
      // 26 to 63 leave the field under their own number, 0 is refused, and a command not named
      // here, such as 65, has no effect on a text field.
      if (cmd >= 26 && cmd <= 63) endCmd = cmd;
      else if (cmd == 0) EditorRefusal(s_);
      break;
  }
  return endCmd;
}

// The command that leaves the field: true when the field ends, with its result;
// false when it stays (a command not allowed here, or a value the check refused).
bool TTextEditor::Leave(int endCmd, int cursorBefore, uint8_t& result) {
  // Leaving: only with an allowed command.
  if (endCmd != 64 && endCmd != 66 && !EditorMayEnd(s_, f_, uint8_t(endCmd))) {
    cursor_ = cursorBefore;
    return false;
  }
  // 64 and 66 drop the typed text without any check; with 64 the flag remembers that something had
  // been typed.
  if (endCmd == 64 || endCmd == 66) {
    if (endCmd == 64 && work_ != entry_) f_.flags |= effTypedOnCancel;
    work_ = entry_;
    f_.text = entry_;
    result = uint8_t(endCmd);
    return true;
  }
  if (s_.readOnly) {
    result = uint8_t(endCmd);
    return true;
  }
  // Aligned before the test, so blanks between digits are gone when the picture is checked.
  if (hasNumPic_) Align(work_);
  DrawEditingText(s_, f_, work_, offset_);
  int bad = FirstInvalidPosition(pic_, work_);
  if (bad == 0 && !f_.validate) {
    f_.text = work_;
    result = uint8_t(endCmd);
    return true;
  }
  return CheckValue(endCmd, bad, cursorBefore, result);
}

// The field's check on leaving: true when the value passes; else the error is
// shown and the cursor goes back.
bool TTextEditor::CheckValue(int endCmd, int bad, int cursorBefore, uint8_t& result) {
  if (work_ != entry_) f_.flags |= effValueDiffers;
  // The check reads the field itself, so it gets the typed text now; a refusal puts the entry text
  // back below, while the work text stays on screen for correction.
  f_.text = work_;
  uint8_t code = 0;
  std::string message;
  bool ok = false;
  // The check sees the command that leaves the field (F5 or F6 may ask
  // for a pick list instead of the value typed).
  if (bad == 0) {
    LastEntryCommand() = uint8_t(endCmd);
    ok = f_.validate(f_, code, message);
  }
  f_.flags &= uint16_t(~effValueDiffers);
  if (ok) {
    // The check may have replaced the text, so it is read back and brought to the picture's length
    // again.
    work_ = f_.text;
    work_.resize(size_t(n_), ' ');
    result = CommandAfterCheck(uint8_t(endCmd));
    return true;
  }
  // Cleared so that the refused leaving command is not found as the preset of a later edit.
  LastEntryCommand() = 0;
  f_.text = entry_;
  armed_ = (f_.options & efoClearOnFirstKey) != 0;
  if (bad != 0) {
    // FirstInvalidPosition counts from 1 and gives 0 for a good text: a fault at 3 puts the cursor
    // on index 2.
    cursor_ = bad - 1;
    code = 9;
    message = "Nepovolený znak."_kam;
  } else {
    cursor_ = cursorBefore;
  }
  ReportFieldError(s_, code, message);
  if (s_.preEdit) {
    s_.preEdit(s_);
    if (armed_) cursor_ = StartPosition(0);
  }
  return false;
}

// The value kept when the field ends without escape, and the command it ended with.
void TTextEditor::Finish(uint8_t result) {
  if (result != 64 && result != 66) {
    f_.text = work_;
    // Aligned once more because the check may have supplied the text in another layout; the
    // comparison with the entry text needs both aligned.
    if (hasNumPic_) Align(f_.text);
    if (f_.text != entry_) f_.flags |= effChanged;
    // Flags forced from outside count for one finished field and are then used up.
    f_.flags |= ForcedFieldFlags();
    ForcedFieldFlags() = 0;
  }
  LastEntryCommand() = result;
}

uint8_t TTextEditor::Run(int cursorStart) {
  BeginEditing();
  uint8_t preset = LastEntryCommand();
  // An action field uses the read-only command set even on a screen that can be edited.
  const bool readOnlySet = s_.readOnly || (f_.options & efoAction);
  const TCommandSet& set = readOnlySet ? EntryCommandSets().readOnly : EntryCommandSets().normal;
  TEditorScope scope(f_, true);
  cursor_ = StartPosition(cursorStart);
  armed_ = true;
  offset_ = 0;
  pasted_.clear();
  pasteAt_ = 0;
  uint8_t result = 0;
  // The room of an outer field comes back when this one ends.
  struct TRoomScope {
    int saved = EntryState().typedTextRoom;
    ~TRoomScope() { EntryState().typedTextRoom = saved; }
  } room;
  // The view refers to this editor's text and cursor, so that a redraw asked for during the edit
  // shows what has been typed, not the field's stored text.
  const TEditingViewScope view([this] {
    DrawEditingText(s_, f_, work_, offset_);
    PlaceFieldCursor(s_, f_, cursor_, offset_);
  });
  for (;;) {
    EntryState().typedTextRoom = TypingRoom();
    // Scrolls just enough to keep the cursor visible: width 10 and cursor 12 give offset 3,
    // showing places 3 to 12.
    if (cursor_ + 1 > offset_ + f_.width) offset_ = cursor_ + 1 - f_.width;
    if (cursor_ < offset_) offset_ = cursor_;
    if (offset_ < 0) offset_ = 0;
    DrawEditingText(s_, f_, work_, offset_);
    PlaceFieldCursor(s_, f_, cursor_, offset_);
    uint16_t key = 0;
    bool fromPaste = false;
    const uint8_t cmd = NextCommand(set, preset, key, fromPaste);
    if (cmd != 1) armed_ = false;
    const int cursorBefore = cursor_;
    const int endCmd = DoCommand(cmd, key, fromPaste, scope.forced);
    if (pasteAt_ >= pasted_.size() && !pasted_.empty()) {
      pasted_.clear();
      pasteAt_ = 0;
    }
    // A cursor command that crosses the decimal point aligns the number, as typing across it does.
    if (hasNumPic_ && dp_ >= 0 && cmd >= 4 && cmd <= 9 && ((cursorBefore < dp_) != (cursor_ < dp_))) Align(work_);
    if (endCmd != 0 && Leave(endCmd, cursorBefore, result)) break;
  }
  Finish(result);
  return result;
}

}  // namespace

uint8_t EditTextField(int cursorStart, TEntryScreen& s, TEntryField& f) {
  TTextEditor e(s, f);
  return e.Run(cursorStart);
}

}  // namespace orb::ui
