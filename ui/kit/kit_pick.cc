/*
 * Runs a list of choices in its own window, laid out in one or more columns. Items are numbered
 * from 1 and fetched through the caller's line callback whenever they are drawn or tested. After
 * the cursor is put on a selectable item, each turn scrolls it into view, redraws, reads a command
 * and works out a target item, until a command ends the list and leaves its outcome in choice and
 * command. Key table, key reader and help hook are shared between lists and can be saved and
 * restored together.
 */
#include "ui/kit/kit_pick.h"

#include <algorithm>
#include <utility>

#include "platform/console.h"
#include "platform/keys.h"
#include "common/codepage.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_inventory.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/mouse.h"
#include "common/number_text.h"

namespace orb::ui {
using namespace orb::common;

using namespace orb::platform;

namespace {

std::function<uint16_t()>& Reader() {
  static std::function<uint16_t()> r;
  return r;
}

// The pick list whose key read is waiting.
const TPickList*& Reading() {
  static const TPickList* reading = nullptr;
  return reading;
}

struct TLayout {
  int width = 0, height = 0;  // inner area
  int cell = 0;               // columns of one item
  int rows = 0;               // rows of items
};

// Measures the current window, so the list's window must be the current one. An area 54 wide with
// 3 columns gives cells of 18; 10 items then need (10 + 2) / 3 = 4 rows.
TLayout LayoutOf(const TPickList& p) {
  TLayout l;
  TWindowArea a = CurrentWindow();
  l.width = a.right - a.left + 1;
  l.height = a.bottom - a.top + 1;
  int cols = std::max(1, p.columns);
  l.cell = std::max(1, l.width / cols);
  l.rows = (p.items + cols - 1) / cols;
  return l;
}

int RowOf(const TPickList& p, int item) { return (item - 1) / std::max(1, p.columns) + 1; }

uint8_t Upper(uint8_t c) { return uint8_t(KamUpCase(char(c))); }

void DrawItem(const TPickList& p, const TLayout& l, int item, bool cursor) {
  // The item's row counted from the first visible one; items scrolled out of the window are not
  // drawn.
  int row = RowOf(p, item) - p.firstRow + 1;
  if (row < 1 || row > l.height) return;
  int col = ((item - 1) % std::max(1, p.columns)) * l.cell + 1;
  TPickItem it = p.line ? p.line(item) : TPickItem{};
  const TPickColors& c = p.colors;
  uint8_t base = !it.selectable ? c[7] : cursor ? c[4] : it.alternate ? c[5] : c[0];
  uint8_t colors[4] = {base, cursor ? c[6] : c[5], cursor ? c[9] : c[8], base};
  std::string text = ScreenCodePage(it.text);
  // Pad (or cut) the visible text to the cell; the brackets of the current
  // item take its first and last column.
  int room = l.cell - (it.current ? 2 : 0);
  // Bytes 1 to 3 are passed on for WriteColorsInWindow without being counted, so that only visible
  // characters use up the room. A current item in a cell of 18 has room for 16 between its
  // brackets.
  std::string shown;
  int visible = 0;
  for (unsigned char b : text) {
    if (b >= 1 && b <= 3) {
      shown += char(b);
      continue;
    }
    if (visible == room) break;
    shown += char(b);
    ++visible;
  }
  shown.append(size_t(std::max(0, room - visible)), ' ');
  int x = col;
  if (it.current) {
    WriteInWindow(x, row, "[", cursor ? base : c[10]);
    ++x;
  }
  WriteColorsInWindow(x, row, shown, colors);
  if (it.current) WriteInWindow(x + room, row, "]", cursor ? base : c[10]);
}

// Without a line callback, each number in range can be chosen.
bool Selectable(const TPickList& p, int item) {
  if (item < 1 || item > p.items) return false;
  return !p.line || p.line(item).selectable;
}

// The nearest selectable item from item in the direction step (then back).
int Settle(const TPickList& p, int item, int step) {
  item = std::clamp(item, 1, std::max(1, p.items));
  // Both searches start at item itself. With step 1 from item 5 of 8 the order is 5 to 8, then 5
  // down to 1; 0 means that nothing can be chosen.
  for (int i = item; i >= 1 && i <= p.items; i += step)
    if (Selectable(p, i)) return i;
  for (int i = item; i >= 1 && i <= p.items; i -= step)
    if (Selectable(p, i)) return i;
  return 0;
}

}  // namespace

void SetPickKeyReader(std::function<uint16_t()> reader) { Reader() = std::move(reader); }

const TPickList* PickListReadingKey() { return Reading(); }

THelpKeyHook PickHelpHook{[](uint16_t, uint16_t, uint16_t, uint16_t) {}};

std::string& HelpFormName() {
  static std::string name;
  return name;
}

TPickListComponent SavePickListComponent() { return {PickListKeyTable(), Reader(), PickHelpHook.Get()}; }

void RestorePickListComponent(const TPickListComponent& saved) {
  PickListKeyTable() = saved.keys;
  Reader() = saved.reader;
  PickHelpHook.Set(saved.help);
}

// The key table is left as it is; an empty reader means the console's key read.
void UseStandardPickListComponent() {
  Reader() = nullptr;
  PickHelpHook.Reset();
}

void DrawPickItems(const TPickList& p) {
  TLayout l = LayoutOf(p);
  ClearWindowArea();
  for (int r = p.firstRow; r < p.firstRow + l.height && r <= l.rows; ++r)
    for (int k = 0; k < std::max(1, p.columns); ++k) {
      // Items run along the rows: with 3 columns, row 2 starts at item 4. The last row may be only
      // partly filled.
      int item = (r - 1) * std::max(1, p.columns) + k + 1;
      if (item <= p.items) DrawItem(p, l, item, item == p.choice);
    }
  // Marks that more items lie above or below; where none is due the frame
  // is drawn again, so that a mark of an earlier scroll position goes.
  if (p.framed) {
    TWindowArea a = CurrentWindow();
    const std::string frame(1, char(FrameChars().c[5]));
    // The marks are written at screen positions one column right of the inner area, that is on the
    // frame, which is why an unframed list gets none.
    if (p.firstRow > 1) FastWrite(a.right + 1, a.top, "\x1E", p.colors[3]);
    else FastWrite(a.right + 1, a.top, ScreenCodePage(frame), p.colors[1]);
    if (p.firstRow + l.height - 1 < l.rows) FastWrite(a.right + 1, a.bottom, "\x1F", p.colors[3]);
    else FastWrite(a.right + 1, a.bottom, ScreenCodePage(frame), p.colors[1]);
  }
}

bool RunPickList(TPickList& p) {
  // False means that the list never ran, and p.command is then not set. Once it has run the result
  // is true even after Esc, so callers must look at p.command.
  if (p.items <= 0) return false;
  TWindow* w = MakeWindow(p.left, p.top, p.right, p.bottom, p.framed, true, true, p.colors[0], p.colors[1], p.colors[2],
                          p.title);
  if (!w || !DisplayWindow(w)) {
    DisposeWindow(w);
    return false;
  }
  HideMouse();
  SetButtonChord(true);
  SetTextAttr(p.colors[0]);
  TCursorShape savedShape = CursorShape();
  SetCursorShape(csHidden);
  TLayout l = LayoutOf(p);
  const int cols = std::max(1, p.columns);
  p.choice = Settle(p, p.choice, 1);
  bool recorded = false;  // handed to the screen inventory's recorder
  // The common way out once the window stands. The recorder hears of the end only if it was told
  // of the start and is still set.
  auto finish = [&](uint8_t cmd) {
    p.command = cmd;
    if (recorded && KitInventory.pick) KitInventory.pick(p, false);
    SetCursorShape(savedShape);
    DisposeWindow(w);
    ShowMouse();
    return true;
  };
  // Nothing can be chosen: the list ends as with Esc before the recorder or the moved callback
  // hears of it, with choice on a valid number.
  if (p.choice == 0) {
    p.choice = 1;
    return finish(pkQuit);
  }
  if (KitInventory.pick) {
    recorded = true;
    KitInventory.pick(p, true);
  }
  TKeyReader reader = Reader() ? Reader() : TKeyReader(ReadKeyWord);
  // 0 is no item's number, so the callback is also told of the item the cursor starts on.
  int told = 0;  // the item the moved procedure was last told
  for (;;) {
    if (p.moved && p.choice != told) {
      told = p.choice;
      // The callback may write in another window. The area and colour are put back because the
      // items are drawn into whatever window is current.
      const TWindowArea area = CurrentWindow();
      const uint8_t attr = TextAttr();
      p.moved(p.choice);
      SetCurrentWindow(area);
      SetTextAttr(attr);
    }
    // Keep the cursor's row in view.
    int r = RowOf(p, p.choice);
    // With 16 visible rows and the cursor on row 20, firstRow becomes 20 - 16 + 1 = 5. The clamp
    // after it keeps the last page full: 30 rows allow 15 at most.
    if (r < p.firstRow) p.firstRow = r;
    if (r >= p.firstRow + l.height) p.firstRow = r - l.height + 1;
    p.firstRow = std::clamp(p.firstRow, 1, std::max(1, l.rows - l.height + 1));
    DrawPickItems(p);
    // Another list may run while this one waits for its key; the exchange remembers the outer list
    // so that it can be put back afterwards.
    const TPickList* outer = std::exchange(Reading(), &p);
    uint8_t cmd = ReadCommand(PickListKeyTable(), reader, p.lastKey);
    Reading() = outer;
    int target = p.choice, step = 1;
    bool clamp = false;  // paging and Home/End stop at the ends; single steps stay
    switch (cmd) {
      case pkSelect: return finish(pkSelect);
      case pkQuit: return finish(pkQuit);
      case pkUp: target -= cols, step = -1; break;
      case pkDown: target += cols; break;
      case pkLeft:
        if (cols > 1) target -= 1, step = -1;
        break;
      case pkRight:
        if (cols > 1) target += 1;
        break;
      case pkPgUp: target -= cols * l.height, step = -1, clamp = true; break;
      case pkPgDn: target += cols * l.height, clamp = true; break;
      case pkHome: target = 1; break;
      case pkEnd: target = p.items, step = -1; break;
      case 1: {  // a typed character: the next item whose first letter it is
        uint8_t want = Upper(uint8_t(ScreenTextToKamenicky(std::string(1, char(p.lastKey & 0xFF)))[0]));
        // Starts after the cursor and comes to the cursor's own item last, so repeated presses go
        // through all matches: from 4 of 5 items the order is 5, 1, 2, 3, 4.
        for (int k = 1; k <= p.items; ++k) {
          int i = (p.choice - 1 + k) % p.items + 1;
          TPickItem it = p.line ? p.line(i) : TPickItem{};
          size_t f = it.text.find_first_not_of(std::string(" \1\2\3", 4));
          if (it.selectable && f != std::string::npos && Upper(uint8_t(it.text[f])) == want) {
            target = i;
            break;
          }
        }
        break;
      }
      case 0:
        // The key word 0: the key reader has nothing more to give (no input
        // device); the list is left as with Esc.
        if (p.lastKey == 0) return finish(pkQuit);
        if (p.lastKey == KeyF(1)) PickHelpHook(0, 0, 0, 0);
        break;
      case pkMouse: break;
      default: return finish(cmd);  // a bound command: the caller decides
    }
    if (target != p.choice) {
      // A page beyond either end lands on the outermost selectable item, while a single step
      // beyond it gives 0, which leaves the cursor in place.
      if (target < 1) target = clamp ? Settle(p, 1, 1) : 0;
      else if (target > p.items) target = clamp ? Settle(p, p.items, -1) : 0;
      else if (!Selectable(p, target)) {
        // Step over items that cannot be chosen; none further: stay.
        int t = target;
        while (t >= 1 && t <= p.items && !Selectable(p, t)) t += step * (cmd == pkUp || cmd == pkDown ? cols : 1);
        target = (t >= 1 && t <= p.items) ? t : 0;
      }
      if (target) p.choice = target;
    }
  }
}

bool RunStateWindowPickList(TPickList& p, std::string_view title, std::string_view heading1, std::string_view heading2,
                            std::string_view hints) {
  const TColorSets& colors = ColorSets();
  TWindow* w = MakeWindow(13, 3, 68, 22, true, true, true, colors.PickColors[0], colors.PickColors[1],
                          colors.PickColors[2], title);
  if (!w || !DisplayWindow(w)) {
    DisposeWindow(w);
    return false;
  }
  WriteInWindow(1, 1, heading1, colors.PickColors[0]);
  WriteInWindow(1, 2, heading2, colors.PickColors[0]);
  ShowKeyHints(hints);
  // The outer window's inner area is columns 14 to 67 and rows 4 to 21. The two headings take rows
  // 4 and 5, which leaves 16 rows from 6 on for the list.
  p.left = 14;
  p.top = 6;
  p.right = 67;
  p.bottom = 21;
  p.framed = false;
  p.colors = colors.PickColors;
  // A list ended by a bound command also gives false; the command can still be read from
  // p.command.
  const bool chosen = RunPickList(p) && p.command == pkSelect;
  EraseTopWindow();
  DisposeWindow(w);
  return chosen;
}

}  // namespace orb::ui
