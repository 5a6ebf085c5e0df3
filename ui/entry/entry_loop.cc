#include "ui/entry/entry_loop.h"

#include <algorithm>
#include <vector>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "ui/entry/editing_count.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/field_editors.h"
#include "ui/entry/field_pictures.h"
#include "ui/entry/screen_inventory.h"
#include "ui/kit/keyboard.h"
#include "ui/kit/mouse.h"
#include "ui/kit/window_followers.h"
#include "ui/entry/text_editor_field.h"

namespace orb::ui {

namespace {

constexpr uint16_t Ch(uint8_t c) { return c; }
constexpr uint16_t Ext(uint8_t scan) { return uint16_t(scan << 8); }

struct TBuiltIn {
  uint8_t command;
  int count;
  uint16_t first, second;
};

// The built-in entries, in this order.
constexpr TBuiltIn kBuiltIn[] = {
    {20, 1, Ext(0x0F), 0},  {18, 1, Ext(0x3B), 0},   {4, 1, Ext(0x47), 0},   {28, 1, Ext(0x48), 0},
    {30, 1, Ext(0x49), 0},  {6, 1, Ext(0x4B), 0},    {7, 1, Ext(0x4D), 0},   {5, 1, Ext(0x4F), 0},
    {27, 1, Ext(0x50), 0},  {29, 1, Ext(0x51), 0},   {16, 1, Ext(0x52), 0},  {11, 1, Ext(0x53), 0},
    {21, 1, Ch(3), 0},      {22, 1, Ch(22), 0},      {8, 1, Ext(0x73), 0},   {9, 1, Ext(0x74), 0},
    {13, 1, Ext(0x75), 0},  {32, 1, Ext(0x76), 0},   {14, 1, Ext(0x77), 0},  {31, 1, Ext(0x84), 0},
    {17, 1, Ext(0x8E), 0},  {8, 1, Ch(1), 0},        {7, 1, Ch(4), 0},       {28, 1, Ch(5), 0},
    {9, 1, Ch(6), 0},       {11, 1, Ch(7), 0},       {10, 1, Ch(8), 0},      {19, 1, Ch(9), 0},
    {38, 1, Ch(10), 0},     {25, 1, Ch(13), 0},      {2, 1, Ch(16), 0},      {3, 1, Ch(18), 0},
    {6, 1, Ch(19), 0},      {15, 1, Ch(20), 0},      {27, 1, Ch(24), 0},     {12, 1, Ch(25), 0},
    {64, 1, Ch(27), 0},     {10, 1, Ch(127), 0},     {63, 2, Ch(11), Ch(4)}, {63, 2, Ch(11), Ch(17)},
    {32, 2, Ch(17), Ch(3)}, {5, 2, Ch(17), Ch(4)},   {3, 2, Ch(17), Ch(12)}, {31, 2, Ch(17), Ch(18)},
    {4, 2, Ch(17), Ch(19)}, {13, 2, Ch(17), Ch(25)}, {66, 1, Ext(0xFF), 0},  {25, 1, Ext(0xEC), 0},
    {18, 1, Ext(0xED), 0},  {64, 1, Ext(0xEE), 0},   {67, 1, Ext(0xEF), 0},  {24, 1, Ch('-'), 0},
    {23, 1, Ch('+'), 0},    {23, 1, Ch(' '), 0},
};

TCommandSet Range(int from, int to) {
  TCommandSet s;
  for (int i = from; i <= to; ++i) s.set(size_t(i));
  return s;
}

bool IsProtected(const TEntryField* f) { return f->options & efoProtected; }

// Step 3 of the loop: the current field moves forward to the first field that
// is not protected, starting again from the first field when none follows.
bool FindReachable(TEntryScreen& s) {
  for (TEntryField* f = s.current; f; f = f->next)
    if (!IsProtected(f)) {
      s.current = f;
      return true;
    }
  for (TEntryField* f = s.first; f; f = f->next)
    if (!IsProtected(f)) {
      s.current = f;
      return true;
    }
  return false;
}

bool AllInputBlank(const TEntryField& f) {
  for (size_t i = 0; i < f.picture.size(); ++i)
    if (IsPictureLetter(f.picture[i]) && i < f.text.size() && f.text[i] != ' ') return false;
  return true;
}

bool IsRequiredBlank(const TEntryField& f) { return (f.options & efoRequired) && AllInputBlank(f); }

void ReportError(TEntryScreen& s, uint8_t code, std::string_view message) {
  if (s.errorProc) s.errorProc(s, code, message);
  else EntryBeep();
}

TEntryField* FirstReachable(TEntryScreen& s) {
  for (TEntryField* f = s.first; f; f = f->next)
    if (!IsProtected(f)) return f;
  return nullptr;
}
TEntryField* LastReachable(TEntryScreen& s) {
  for (TEntryField* f = s.last; f; f = f->prev)
    if (!IsProtected(f)) return f;
  return nullptr;
}

TEntryField* ValidExplicit(TEntryScreen& s, int16_t number) {
  if (number < 0) return nullptr;
  TEntryField* f = FieldByNumber(s, number);
  return (f && !IsProtected(f)) ? f : nullptr;
}

// The row rule: the field of a row that Up, Down and paging go to.
TEntryField* FieldOnRow(TEntryScreen& s, int row, int cursorColumn) {
  TEntryField* pick = nullptr;
  TEntryField* firstOnRow = nullptr;
  for (TEntryField* f = s.first; f; f = f->next) {
    if (f->fieldRow != row) continue;
    if (!firstOnRow) firstOnRow = f;
    if (f->fieldColumn <= cursorColumn && (!pick || f->fieldColumn >= pick->fieldColumn)) pick = f;
  }
  if (!firstOnRow) return nullptr;
  if (!pick) pick = firstOnRow;
  if (!IsProtected(pick)) return pick;
  TEntryField* left = nullptr;
  TEntryField* right = nullptr;
  for (TEntryField* f = s.first; f; f = f->next) {
    if (f->fieldRow != row || IsProtected(f)) continue;
    if (f->fieldColumn < pick->fieldColumn) {
      if (!left || f->fieldColumn > left->fieldColumn) left = f;
    } else if (f->fieldColumn > pick->fieldColumn) {
      if (!right || f->fieldColumn < right->fieldColumn) right = f;
    }
  }
  return left ? left : right;
}

int MaxFieldRow(const TEntryScreen& s) {
  int r = 0;
  for (TEntryField* f = s.first; f; f = f->next) r = std::max<int>(r, f->fieldRow);
  return r;
}

int CursorFormColumn(const TEntryScreen& s) { return platform::WhereXAbs() + s.viewColumn - s.windowLeft; }

// PgDn and PgUp on a screen whose first rows stay in place over scrolling
// rows: the pages are those of the scrolling rows. PgDn in the fixed rows goes
// to the first scrolling row, PgUp on the first page back to the fixed rows;
// the field of a row is found by the row rule.
void PageBelowFrozenRows(TEntryScreen& s, TEntryField& f, int step) {
  const int frozen = s.frozenRows;
  const int height = std::max(1, s.windowBottom - s.windowTop + 1 - frozen);
  const int col = CursorFormColumn(s);
  TEntryField* hit = nullptr;
  if (f.fieldRow <= frozen) {
    for (int r = frozen + 1; step > 0 && r <= s.lastRow && !hit; ++r) hit = FieldOnRow(s, r, col);
  } else {
    const int curPage = (f.fieldRow - frozen - 1) / height;
    const int lastPage = std::max(0, (s.lastRow - frozen - 1) / height);
    if (step < 0 && curPage == 0) {
      for (int r = 1; r <= frozen && !hit; ++r) hit = FieldOnRow(s, r, col);
      if (!hit) hit = FirstReachable(s);
    } else {
      const int page = std::clamp(curPage + step, 0, lastPage);
      const int target = (step > 0 && page == lastPage && curPage == lastPage) ? s.lastRow : frozen + page * height + 1;
      for (int r = target; r <= s.lastRow && !hit; ++r) hit = FieldOnRow(s, r, col);
    }
  }
  if (hit) s.current = hit;
  if (s.virtualState == 1) ScrollToCurrentField(s, true);
}

bool InRange(int c, int a, int b) { return c >= a && c <= b; }

TEntryCommand RunEditor(TEntryScreen& s, TEntryField& f, int cursorStart) {
  if (f.options & efoCustom) return EditCustomField(s, f);
  if (f.flags & (effShadowButton | effFlatButton)) return EditButtonField(s, f);
  if (f.options & efoNumeric) return EditNumberField(s, f);
  return EditTextField(cursorStart, s, f);
}

}  // namespace

TKeyTable& EntryKeyTable() { return EntryState().EntryKeyTable; }
TEntryCommandSets& EntryCommandSets() { return EntryState().sets; }

void InitEntryKeyTable(TKeyTable& table) {
  table = TKeyTable(306);
  for (const auto& b : kBuiltIn) BindCommandKey(table, 306, b.command, b.count, b.first, b.second);
}

void InitEntryCommandSets(TEntryCommandSets& sets) {
  sets.normal = Range(1, 67);
  sets.readOnly = Range(4, 9) | Range(16, 20) | Range(25, 67);
  sets.numeric = Range(1, 1) | Range(3, 12) | Range(16, 67);
  sets.custom = Range(1, 1) | Range(3, 3) | Range(6, 9) | Range(18, 67);
}

bool BindEntryKey(uint8_t command, int keyCount, uint16_t firstKey, uint16_t secondKey) {
  return BindCommandKey(EntryKeyTable(), 306, command, keyCount, firstKey, secondKey);
}

void BindEntryScreenKeys() {
  using namespace platform;
  const struct {
    uint8_t cmd;
    uint16_t key;
  } binds[] = {
      {37, KeyF(10)},    {38, KeyF(2)},      {39, KeyF(3)},      {40, KeyF(4)},     {41, KeyF(5)},
      {42, KeyF(6)},     {43, KeyF(7)},      {44, KeyF(8)},      {45, KeyF(9)},     {47, KeyF(12)},
      {52, KeyF(11)},    {48, KeyCtrlF(2)},  {54, KeyCtrlF(3)},  {50, KeyCtrlF(4)}, {51, KeyCtrlF(5)},
      {53, KeyCtrlF(6)}, {49, KeyCtrlF(7)},  {55, KeyCtrlF(10)}, {34, kKeyPgDn},    {33, kKeyPgUp},
      {57, kKeyCtrlUp},  {58, kKeyCtrlDown},
  };
  for (const auto& b : binds) BindEntryKey(b.cmd, 1, b.key, 0);
}

TEntryCommand ShiftArrowCommand(TEntryCommand command) {
  if (ShiftPressed()) {
    if (command == 28) return 59;
    if (command == 27) return 60;
  }
  return command;
}

bool NavigationAllowed(TEntryCommand command, uint16_t fieldFlags) {
  if (fieldFlags & effFirstReachable)
    if (command == 6 || command == 8 || command == 20 || command == 26 || command == 28) return false;
  if (fieldFlags & effLastReachable) {
    if (command == 7 || command == 9 || command == 19 || command == 27) return false;
    if (command == 25 && !(fieldFlags & effEnterOnLast)) return false;
  }
  return true;
}

void ComputeNavigation(TEntryScreen& s) {
  for (TEntryField* f = s.first; f; f = f->next) {
    f->flags &= uint16_t(~(effFirstReachable | effLastReachable | effOnLastRow | effOnFirstRow));
    if (f->options & (efoAutoAdvance | efoAutoRetreat)) f->options |= efoAutoAdvance | efoAutoRetreat;
  }
  TEntryField* first = FirstReachable(s);
  if (first) {
    if (s.wrapMode == 0) {
      first->options &= uint16_t(~efoAutoRetreat);
      first->flags |= effFirstReachable;
    }
    for (TEntryField* f = first; f && f->fieldRow == first->fieldRow; f = f->next) f->flags |= effOnFirstRow;
    s.firstRow = int16_t(first->fieldRow);
  }
  TEntryField* last = LastReachable(s);
  if (last) {
    if (s.wrapMode == 0) {
      last->options &= uint16_t(~efoAutoAdvance);
      last->flags |= effLastReachable;
    }
    for (TEntryField* f = last; f && f->fieldRow == last->fieldRow; f = f->prev) f->flags |= effOnLastRow;
    s.lastRow = int16_t(last->fieldRow);
  }
}

namespace {
int g_screensEditing = 0;  // entry screens whose edit runs now (nested)

// The screens whose edit runs now, the innermost last.
std::vector<TEntryScreen*>& EditedScreens() {
  static std::vector<TEntryScreen*> screens;
  return screens;
}

// After a new screen size moved the windows (and every entry screen followed
// its own), the screen the user is in draws its form whole at the new size,
// and its field's editor its text and cursor. The routine follows after
// every screen's own follower: it goes to the end of the followers each time
// an edit begins.
void RedrawEditedScreen(const TWindowMoves&) {
  if (EditedScreens().empty()) return;
  TEntryScreen& s = *EditedScreens().back();
  if (!s.movedBySize) return;
  s.movedBySize = 0;
  if (s.redraw) s.redraw(s);
  else DrawEntryScreen(s);
  ScrollToCurrentField(s, true);
  if (EntryState().editingView) EntryState().editingView();
}

void FollowEditedScreens() {
  StopFollowingWindows(&EditedScreens());
  FollowWindows(&EditedScreens(), RedrawEditedScreen);
}

// The screen counted as edited and followed when windows move, for as long
// as its editing lasts.
struct TScreenEditing {
  explicit TScreenEditing(TEntryScreen& s) {
    ++g_screensEditing;
    s.movedBySize = 0;
    EditedScreens().push_back(&s);
    FollowEditedScreens();
  }
  ~TScreenEditing() {
    --g_screensEditing;
    EditedScreens().pop_back();
    if (EditedScreens().empty()) StopFollowingWindows(&EditedScreens());
  }
  TScreenEditing(const TScreenEditing&) = delete;
  TScreenEditing& operator=(const TScreenEditing&) = delete;
};

// The screen made ready for its editing from field start: the current field,
// the moves between the fields, the screen drawn. False when no field can be
// reached.
bool BeginScreenEditing(TEntryScreen& s, int start, bool readOnly) {
  s.readOnly = readOnly ? 1 : 0;
  s.leftWithTypedChange = 0;
  if (start < 0 || start >= s.fieldCount) start = 0;
  s.current = FieldByNumber(s, start);
  if (!FindReachable(s)) return false;
  ComputeNavigation(s);
  if (s.fieldCount == 1) {
    s.wrapMode = 2;
    s.first->flags |= effFirstReachable | effLastReachable | effEnterOnLast;
  }
  s.currentNumber = s.current->number;
  DrawEntryScreen(s);
  if (ScreenInventory.form) ScreenInventory.form(s);
  return true;
}

// The mouse kept inside the framed screen while it is edited, and given back
// the window and the visibility it had.
struct TScreenMouse {
  bool inWindow = false;
  TMouseState saved = MouseState();

  explicit TScreenMouse(const TEntryScreen& s) : inWindow(MouseState().present && s.frameWidth > 0) {
    if (inWindow) {
      SetMouseWindow(s.windowLeft - s.frameWidth, s.windowTop - s.frameWidth, s.windowRight + 1 + s.frameWidth,
                     s.windowBottom + 1 + s.frameWidth);
      ShowMouse();
    }
  }
  void GiveBack() const {
    if (inWindow) {
      SetMouseWindow(saved.winLeft, saved.winTop, saved.winRight, saved.winBottom);
      if (!saved.visible) HideMouse();
    }
  }
};

// The field's editor run, its cursor placed as the last command moved into
// the field; the command it ended with.
TEntryCommand RunFieldEditor(TEntryScreen& s, TEntryField* f, TEntryCommand previous) {
  int cursorStart = previous == 6 ? 1 : previous == 20 ? 2 : previous == 8 ? 3 : 0;
  DrawScrollBar(s);
  DrawFieldValue(s, *f, false);
  TEntryCommand cmd = RunEditor(s, *f, cursorStart);
  // Esc throws away what was typed into the field, and leaves the screen
  // with the change it made.
  if (cmd == 64 && !s.readOnly && (f->flags & effTypedOnCancel)) s.leftWithTypedChange = 1;
  return cmd;
}

// The value the editor left, taken by the screen: a required field refused
// blank (unless the command is a button's or the mouse's), blanks trimmed and
// the value converted; the field drawn again. False when it is refused.
bool TakeFieldValue(TEntryScreen& s, TEntryField* f, TEntryCommand cmd) {
  bool accepted = true;
  if (cmd != 64 && cmd != 66 && !s.readOnly) {
    if (!InRange(cmd, 35, 45) && !InRange(cmd, 65, 67) && IsRequiredBlank(*f)) {
      ReportError(s, 6, "Vyplnění tohoto údaje je povinné."_kam);
      accepted = false;
    }
    if (accepted && (f->options & efoTrimBlanks) && !PictureHasLiterals(f->picture)) TrimBlanks(f->text);
    if (accepted && (f->flags & effChanged) && f->convert) f->convert(*f, true);
  }
  s.currentNumber = kRedrawFieldNumber;
  RedrawField(s, f->number);
  s.currentNumber = f->number;
  return accepted;
}

// The move that the command a field ended with makes: another field made
// current, or the screen left (leave set, cmd the command it is left with).
struct TFieldMove {
  TEntryScreen& s;
  TEntryField* f;
  TEntryCommand& cmd;
  bool leave = false;

  void BeforeFirst() {
    if (s.wrapMode == 1) s.current = LastReachable(s);
    else if (s.wrapMode == 2) {
      cmd = 30;
      leave = true;
    }
  }
  void AfterLast() {
    if (s.wrapMode == 1) s.current = FirstReachable(s);
    else if (s.wrapMode == 2) {
      cmd = 29;
      leave = true;
    }
  }
  void NextField() {
    TEntryField* n = f->next;
    while (n && IsProtected(n)) n = n->next;
    if (n) s.current = n;
    else AfterLast();
  }
  void PrevField() {
    TEntryField* p = f->prev;
    while (p && IsProtected(p)) p = p->prev;
    if (p) s.current = p;
    else BeforeFirst();
  }
  // Down (27) or up (28): the nearest field under the cursor's column.
  void ByRow() {
    int col = CursorFormColumn(s);
    TEntryField* hit = nullptr;
    if (cmd == 27) {
      int maxRow = MaxFieldRow(s);
      for (int r = f->fieldRow + 1; r <= maxRow && !hit; ++r) hit = FieldOnRow(s, r, col);
      if (hit) s.current = hit;
      else AfterLast();
    } else {
      for (int r = f->fieldRow - 1; r >= 1 && !hit; --r) hit = FieldOnRow(s, r, col);
      if (hit) s.current = hit;
      else BeforeFirst();
    }
  }
  // Page up (33) or down (34): a field under the cursor's column on the page
  // before or after.
  void ByPage() {
    const int step = cmd == 33 ? -1 : 1;
    if (s.frozenRows > 0) {
      PageBelowFrozenRows(s, *f, step);
      return;
    }
    const int height = s.windowBottom - s.windowTop + 1;
    const int lastPage = s.virtualState == 1 ? (s.virtualScreen.rows - 1) / height : 0;
    const int curPage = (f->fieldRow - 1) / height;
    int page = curPage;
    if (step < 0 && s.viewRow > curPage * height) page = curPage;
    else page = std::clamp(curPage + step, 0, lastPage);
    int target = (step > 0 && page == lastPage && curPage == lastPage) ? s.lastRow : page * height + 1;
    int col = CursorFormColumn(s);
    TEntryField* hit = nullptr;
    for (int r = target; r <= s.lastRow && !hit; ++r) hit = FieldOnRow(s, r, col);
    if (hit) s.current = hit;
    if (s.virtualState == 1) ScrollToCurrentField(s, true);
  }
  void Perform() {
    if (s.fieldCount == 1 && (cmd == 6 || cmd == 8 || cmd == 20 || cmd == 26 || cmd == 28)) {
      BeforeFirst();
      return;
    }
    if (s.fieldCount == 1 && cmd == 27) {
      AfterLast();
      return;
    }
    switch (cmd) {
      case 19:
      case 25:
        if (TEntryField* e = ValidExplicit(s, f->explicitNext)) s.current = e;
        else NextField();
        break;
      case 7:
      case 9: NextField(); break;
      case 20:
      case 26:
        if (TEntryField* e = ValidExplicit(s, f->explicitPrev)) s.current = e;
        else PrevField();
        break;
      case 6:
      case 8: PrevField(); break;
      case 27:
      case 28: ByRow(); break;
      case 31: s.current = FirstReachable(s); break;
      case 32: s.current = LastReachable(s); break;
      case 33:
      case 34: ByPage(); break;
      case 65:
        if ((f->flags & effYesNo) && f->variable) {
          bool& b = *static_cast<bool*>(f->variable);
          b = !b;
          RedrawField(s, f->number);
        } else {
          leave = true;
        }
        break;
      case 29:
      case 30:
      case 62:
      case 63:
      case 64:
      case 66: leave = true; break;
      case 67: {
        TEntryField* t = FieldByNumber(s, s.mouseTarget);
        if (t) s.current = t;
        if (t && (t->options & efoAction)) {
          cmd = 35;
          leave = true;
        }
        break;
      }
      default:
        if (InRange(cmd, 35, 60)) leave = true;
        break;
    }
  }
};

// Leaving the screen otherwise than by a button, Esc or the mouse: a required
// field left blank takes the cursor, and the screen stays. False then.
bool RequiredFieldsFilled(TEntryScreen& s) {
  TEntryField* keep = s.current;
  TEntryField* missing = nullptr;
  for (TEntryField* g = s.first; g && !missing; g = g->next) {
    if (!IsProtected(g) && IsRequiredBlank(*g)) missing = g;
  }
  if (missing) {
    s.current = missing;
    LastEntryCommand() = 0;
    s.currentNumber = missing->number;
    ReportError(s, 6, "Vyplnění tohoto údaje je povinné."_kam);
    LastEntryCommand() = 0;
    return false;
  }
  s.current = keep;
  return true;
}

// Field f edited until a command moves away from it or leaves the screen
// (true then, cmd the command), or the screen's procedures make another field
// current.
bool EditScreenField(TEntryScreen& s, TEntryField* f, TEntryCommand& cmd) {
  for (;;) {
    TEntryCommand previous = LastEntryCommand();
    LastEntryCommand() = 0;
    if (s.preEdit) {
      s.preEdit(s);
      if (s.current != f) {
        LastEntryCommand() = 0;
        return false;
      }
    }
    cmd = RunFieldEditor(s, f, previous);
    if (!TakeFieldValue(s, f, cmd)) {
      LastEntryCommand() = 0;
      continue;
    }
    if (s.postEdit) s.postEdit(s);
    // A post-edit procedure that clears the command of a leaving key (a
    // check of the whole record refusing a save) keeps the screen open:
    // the edit goes on in the field the procedure made current.
    if (InRange(cmd, 35, 60) && LastEntryCommand() == 0) return false;
    // One that clears the command of a move (a refusal of its own: a pick
    // the leaving opened, left without a choice) keeps the cursor in the
    // field, or in the field it made current.
    if (cmd != 64 && cmd != 66 && !InRange(cmd, 35, 60) && s.postEdit && LastEntryCommand() == 0) {
      if (s.current == f) continue;
      return false;
    }
    // One that sets it to Enter (a window it opened from a button or a key
    // of the field, a value it took from a list) has the screen carry on as
    // after Enter: to the next field, the key not reaching the caller.
    if (cmd != 64 && cmd != 66 && LastEntryCommand() == ecEnter) cmd = ecEnter;
    TFieldMove move{s, f, cmd};
    move.Perform();
    if (move.leave && !InRange(cmd, 35, 45) && !InRange(cmd, 64, 66)) return RequiredFieldsFilled(s);
    return move.leave;
  }
}
}  // namespace

int EntryScreensEditing() { return g_screensEditing; }

TEntryCommand EditEntryScreen(TEntryScreen& s, int start, bool readOnly) {
  LastEntryCommand() = 0;
  if (!s.first || s.signature != kEntryScreenSignature) return 0;
  TScreenEditing editing(s);
  if (!BeginScreenEditing(s, start, readOnly)) {
    LastEntryCommand() = 64;
    return 64;
  }
  const TScreenMouse mouse(s);
  TEntryCommand cmd = 0;
  bool leave = false;
  bool anyReachable = true;
  while (!leave) {
    if (!FindReachable(s)) {
      anyReachable = false;
      break;
    }
    TEntryField* f = s.current;
    s.currentNumber = f->number;
    ScrollToCurrentField(s, true);
    if (f->convert) f->convert(*f, false);
    leave = EditScreenField(s, f, cmd);
  }
  mouse.GiveBack();
  if (!anyReachable) cmd = 0;
  if (cmd == 66) platform::PushBackKey(platform::kKeyMousePseudo);
  LastEntryCommand() = cmd;
  return cmd;
}

void EditSingleField(std::string_view prompt, int row, int column, int width, std::string_view picture,
                     uint16_t helpNumber, bool& cancelled, std::string& text, TFieldValidateProc validate) {
  TEntryScreen s;
  InitEntryScreen(s);
  uint16_t& o = EntryState().defaultOptions;
  const uint16_t savedOptions = o;
  o = uint16_t(o & ~(efoCustom | efoAction | efoRequired | efoProtected | efoAutoRetreat | efoAutoAdvance));
  bool numeric = picture.find_first_of("$,") != std::string_view::npos || (o & efoNumeric);
  if (numeric) o |= efoNumeric;
  TCommandSet& set = numeric ? EntryCommandSets().numeric : EntryCommandSets().normal;
  const TCommandSet savedSet = set;
  for (int c = 26; c <= 63; ++c) set.reset(size_t(c));
  AddStringField(s, prompt, row, column, picture, row, column + int(prompt.size()), width, helpNumber,
                 std::move(validate), text);
  o = savedOptions;
  TEntryCommand r = EditEntryScreen(s, 0, false);
  cancelled = r == 64 || r == 66;
  if (numeric) text = MergePictureText(picture, text);
  set = savedSet;
  DisposeEntryScreen(s);
}

}  // namespace orb::ui
