/*
 * Builds trees of pull-down menus and runs them from a key loop. The builder functions add items
 * to the back of a stack of open submenus. A run keeps a stack of its own, path_, whose back is
 * the submenu that takes the keys; each command moves the cursor, pushes or pops a level, or ends
 * the run. The submenu in front is redrawn from the tree at each turn, so values changed by a
 * callback show up without further calls. The cursor's path is kept in lastPath, from which the
 * next run opens the same submenus.
 */
#include "ui/kit/kit_menu.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/keys.h"
#include "common/codepage.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_inventory.h"
#include "ui/kit/mouse.h"
#include "common/number_text.h"

namespace orb::ui {
using namespace orb::common;

using namespace orb::platform;

namespace {

constexpr char kSubMark = char(0xAF);  // » in Kamenický

// Kept inside a function so that it exists at first use, whatever the order of static
// initialization. Empty means the console's key read.
std::function<uint16_t()>& Reader() {
  static std::function<uint16_t()> r;
  return r;
}

std::string ValueText(const TMenu& m, const TMenuItem& it) {
  return m.itemValue ? m.itemValue(it.command, it.text) : it.text;
}

// A fixed width wins, and DrawItem then cuts longer texts. Otherwise the texts are measured as
// itemValue gives them, so an appended value widens the pull-down: texts of 4 and 9 characters
// give 9.
int InnerWidth(const TMenu& m, const TSubMenu& s) {
  if (s.width > 0) return s.width;
  int w = 1;
  for (const auto& it : s.items) w = std::max(w, int(ValueText(m, it).size()));
  return w;
}

// The highest row number, not the number of items, so gaps between items count: rows 1, 2 and 4
// need a height of 4.
int RowCount(const TSubMenu& s) {
  int r = 1;
  for (const auto& it : s.items) r = std::max(r, it.row);
  return r;
}

// Inner left column and top row of a submenu on the screen.
void Origin(const TSubMenu& s, int& col, int& row) {
  col = s.left + (s.framed ? 1 : 0);
  row = s.top + (s.framed ? 1 : 0);
}

void DrawItem(const TMenu& m, const TSubMenu& s, int index, bool cursor) {
  const TMenuItem& it = s.items[size_t(index)];
  const TMenuColors& c = m.colors;
  std::string t = ValueText(m, it);
  int col, row;
  Origin(s, col, row);
  if (s.horizontal) {
    // In a bar the item's row is its column offset: row 10 in a bar starting at column 1 puts the
    // text at column 10.
    col += it.row - 1;
  } else {
    row += it.row - 1;
    int w = InnerWidth(m, s);
    if (int(t.size()) > w) t.resize(size_t(w));
    t.append(size_t(w - int(t.size())), ' ');
    // The mark takes the last cell of the padded text and replaces a character when the text fills
    // the width. The "#" is set afterwards, so it wins when an item has both.
    if (it.sub && w > 0) t[size_t(w - 1)] = kSubMark;
    if (it.access == 255 && w > 0) t[size_t(w - 1)] = '#';
  }
  // Disabled is tested first, so a cursor standing on a disabled item is not highlighted.
  uint8_t base = !it.enabled ? c[10] : cursor ? c[4] : (s.horizontal ? c[2] : c[3]);
  FastWrite(col, row, ScreenCodePage(t), base);
  if (!it.enabled) return;
  // selectPos counts from 1. A position that fell off when the text was cut is skipped rather than
  // coloured outside the item.
  if (it.selectPos >= 1 && it.selectPos <= int(t.size()))
    ChangeAttribute(1, col + it.selectPos - 1, row, cursor ? c[6] : c[5]);
  if (!s.horizontal && (it.sub || it.access == 255))
    ChangeAttribute(1, col + int(t.size()) - 1, row, cursor ? c[8] : c[7]);
}

void DrawSub(const TMenu& m, const TSubMenu& s, bool withCursor) {
  // An unframed bar has no window behind it, so its row is blanked up to the right edge first:
  // from column 3 of 80 that is 78 blanks.
  if (s.horizontal && !s.framed) {
    int col, row;
    Origin(s, col, row);
    FastWrite(col, row, std::string(size_t(std::max(0, ScreenColumns() - col + 1)), ' '), m.colors[2]);
  }
  for (size_t i = 0; i < s.items.size(); ++i) DrawItem(m, s, int(i), withCursor && int(i) == s.current);
}

struct TLevel {
  TSubMenu* sub;
  TWindow* win;
};

class TMenuRun {
 public:
  explicit TMenuRun(TMenu& m) : m_(m) {}

  uint32_t Run(uint8_t& exitCommand) {
    // Saved before the first hint overwrites the row; each way out puts it back, the failed window
    // below included.
    SaveRect(1, HelpRow(), ScreenColumns(), HelpRow(), helpSaved_);
    HideMouse();
    SetButtonChord(true);
    path_.push_back(TLevel{&m_.root, nullptr});
    if (m_.root.framed) {
      path_.back().win = OpenWindowFor(m_.root);
      if (!path_.back().win) {
        RestoreHelpRow();
        ShowMouse();
        exitCommand = mkQuit;
        return 0;
      }
    }
    Settle(m_.root);
    DrawSub(m_, m_.root, true);
    // Open the submenus down to the item chosen last.
    TSubMenu* s = &m_.root;
    // A path {2, 0} puts the cursor on the root's third item, opens its submenu if it is enabled
    // and has one, and stands on the first item there. The last index only places the cursor and
    // opens nothing. An index that no longer fits the tree ends the walk.
    for (size_t i = 0; i < m_.lastPath.size(); ++i) {
      int idx = m_.lastPath[i];
      if (idx < 0 || idx >= int(s->items.size())) break;
      s->current = idx;
      Settle(*s);
      DrawSub(m_, *s, true);
      if (i + 1 < m_.lastPath.size() && s->items[size_t(idx)].sub && s->items[size_t(idx)].enabled) {
        if (!Open()) break;
        s = path_.back().sub;
      }
    }
    TKeyReader reader = Reader() ? Reader() : TKeyReader(ReadKeyWord);
    for (;;) {
      // Fetched anew at each turn, since Open and Close change the back of path_. The reference
      // points into the menu tree, not into path_, so it outlives a push or pop within the turn.
      TSubMenu& cur = *path_.back().sub;
      DrawSub(m_, cur, true);
      ShowHint(cur);
      ReportCursor(cur);
      uint16_t last = 0;
      uint8_t cmd = ReadCommand(MenuKeyTable(), reader, last);
      // The key word 0: the key reader has nothing more to give (no input
      // device); the menu is left level by level as with Esc.
      if (cmd == 0 && last == 0) cmd = mkQuit;
      bool vertical = !cur.horizontal;
      bool underBar = path_.size() >= 2 && path_[path_.size() - 2].sub->horizontal;
      switch (cmd) {
        case mkUp:
          if (vertical) Move(cur, -1);
          break;
        case mkDown:
          if (vertical) Move(cur, 1);
          else Open();
          break;
        case mkLeft:
        case mkRight: {
          int dir = cmd == mkLeft ? -1 : 1;
          if (!vertical) {
            Move(cur, dir);
          } else if (underBar) {
            // Left and right in a pull-down under a bar go to the neighbouring bar item: the
            // pull-down closes, the bar's cursor moves, and the new item's submenu opens if it has
            // one.
            Close();
            TSubMenu& bar = *path_.back().sub;
            Move(bar, dir);
            DrawSub(m_, bar, true);
            if (CurrentItem(bar).sub) Open();
          } else if (dir < 0 && path_.size() > 1) {
            Close();
          } else if (dir > 0 && CurrentItem(cur).sub) {
            Open();
          }
          break;
        }
        case mkHome:
          // Starting one place before the first item lets Move try index 0 first and skip disabled
          // items; mkEnd does the same from one past the last.
          cur.current = -1;
          Move(cur, 1);
          break;
        case mkEnd:
          cur.current = int(cur.items.size());
          Move(cur, -1);
          break;
        case mkPgUp:
        case mkPgDn: break;
        case mkSelect:
          m_.ChosenKey = last;
          if (uint32_t c = Select(exitCommand)) return c;
          break;
        case mkQuit:
          if (path_.size() > 1) {
            Close();
          } else {
            Remember();
            Finish();
            exitCommand = mkQuit;
            return 0;
          }
          break;
        case 1: {  // a select character
          // The key arrives in the screen's code page while the texts are Kamenický, so it is
          // converted before both are compared in upper case. The item's plain text is searched,
          // not the one from itemValue, and the first enabled match in this submenu wins.
          uint8_t want = uint8_t(KamUpCase(ScreenTextToKamenicky(std::string(1, char(last & 0xFF)))[0]));
          for (size_t i = 0; i < cur.items.size(); ++i) {
            const TMenuItem& it = cur.items[i];
            if (!it.enabled || it.selectPos < 1 || it.selectPos > int(it.text.size())) continue;
            if (uint8_t(KamUpCase(it.text[size_t(it.selectPos - 1)])) == want) {
              cur.current = int(i);
              DrawSub(m_, cur, true);
              ReportCursor(cur);
              m_.ChosenKey = last;
              if (uint32_t c = Select(exitCommand)) return c;
              break;
            }
          }
          break;
        }
        case 0:
          if (last == KeyF(1)) MenuHelpHook(0, 0, 0, 0);
          break;
        default:  // a command bound by the program
          Remember();
          Finish();
          exitCommand = cmd;
          return 0;
      }
    }
  }

 private:
  // The submenu must have at least one item, as the clamp's upper bound would otherwise be -1.
  TMenuItem& CurrentItem(TSubMenu& s) { return s.items[size_t(std::clamp(s.current, 0, int(s.items.size()) - 1))]; }

  // The cursor on an enabled item (the first from the current one).
  void Settle(TSubMenu& s) {
    if (s.items.empty()) return;
    s.current = std::clamp(s.current, 0, int(s.items.size()) - 1);
    if (s.items[size_t(s.current)].enabled) return;
    // Goes round past the end: with four items, the cursor on 2 and both 2 and 3 disabled, it
    // settles on 0. With no enabled item the cursor stays.
    for (size_t k = 1; k < s.items.size(); ++k) {
      int i = (s.current + int(k)) % int(s.items.size());
      if (s.items[size_t(i)].enabled) {
        s.current = i;
        return;
      }
    }
  }

  void Move(TSubMenu& s, int dir) {
    int n = int(s.items.size());
    if (n == 0) return;
    int i = s.current;
    for (int k = 0; k < n; ++k) {
      // Adding n before the second remainder keeps the index from going negative: from 0 of 5
      // items one step back gives (-1 + 5) % 5 = 4. The last probe is the starting item itself, so
      // a lone enabled item keeps the cursor.
      i = ((i + dir) % n + n) % n;
      if (s.items[size_t(i)].enabled) {
        s.current = i;
        return;
      }
    }
  }

  TWindow* OpenWindowFor(TSubMenu& s) {
    int w = InnerWidth(m_, s) + (s.framed ? 2 : 0);
    int h = (s.horizontal ? 1 : RowCount(s)) + (s.framed ? 2 : 0);
    if (s.horizontal) w = ScreenColumns() - s.left + 1;
    // A pull-down that does not fit is moved left and up onto the screen.
    int left = std::max(1, std::min(s.left, ScreenColumns() - w - 1));
    int top = std::max(1, std::min(s.top, ScreenRows() - h));
    // The moved position is stored in the submenu because Origin computes the item cells from it.
    // On 80 columns a window 20 wide asked for at column 70 opens at min(70, 59) = 59.
    s.left = left;
    s.top = top;
    // The shadow switch and the frame characters are settings shared by all windows, so they are
    // put back before the result is tested, on failure too.
    bool shadow = WindowShadowOn();
    SetWindowShadow(true, m_.colors[11]);
    TFrameChars saved = FrameChars();
    SetFrameChars(s.frame);
    TWindow* win = MakeWindow(left, top, left + w - 1, top + h - 1, s.framed, true, true, m_.colors[3], m_.colors[0],
                              m_.colors[1], s.title);
    SetFrameChars(saved);
    SetWindowShadow(shadow);
    if (!win || !DisplayWindow(win)) {
      DisposeWindow(win);
      return nullptr;
    }
    return win;
  }

  // Returns false, with path_ unchanged, when the cursor's item has no submenu, is disabled, has
  // an empty submenu, or its window cannot be opened.
  bool Open() {
    TSubMenu& cur = *path_.back().sub;
    if (cur.items.empty()) return false;
    TMenuItem& it = CurrentItem(cur);
    if (!it.sub || !it.enabled || it.sub->items.empty()) return false;
    DrawSub(m_, cur, true);
    TWindow* win = OpenWindowFor(*it.sub);
    if (!win) return false;
    path_.push_back(TLevel{it.sub.get(), win});
    Settle(*it.sub);
    DrawSub(m_, *it.sub, true);
    return true;
  }

  // Leaves the root level alone; only Finish removes that one's window.
  void Close() {
    if (path_.size() <= 1) return;
    TLevel l = path_.back();
    path_.pop_back();
    if (l.win) {
      TWindow* top = TopWindow();
      if (top == l.win) EraseTopWindow();
      DisposeWindow(l.win);
    }
  }

  uint32_t Select(uint8_t& exitCommand) {
    TSubMenu& cur = *path_.back().sub;
    if (cur.items.empty()) return 0;
    TMenuItem& it = CurrentItem(cur);
    if (!it.enabled) return 0;
    if (it.sub) {
      Open();
      return 0;
    }
    // Items of a bar are not offered for handling in place. The row passed is the text's own: a
    // framed pull-down at top 3 has its first text row at 4, so the item in row 2 is at 4 + 2 - 1
    // = 5.
    if (m_.chosenInPlace && !cur.horizontal) {
      int col, row;
      Origin(cur, col, row);
      if (m_.chosenInPlace(it.command, col, row + it.row - 1)) return 0;
    }
    m_.ChosenItemAccess = it.access;
    Remember();
    Finish();
    exitCommand = mkSelect;
    return it.command ? it.command : 0;
  }

  // The cursor's item to the menu's callback when it is another than the
  // one reported last.
  void ReportCursor(TSubMenu& s) {
    if (s.items.empty()) return;
    const TMenuItem* it = &CurrentItem(s);
    // Compared by address, not by command, so two items with the same command are still reported
    // separately.
    if (it == reported_) return;
    reported_ = it;
    if (m_.cursorMoved) m_.cursorMoved(it->command);
  }

  // Has to run before Finish, which pops the levels whose cursors are collected here.
  void Remember() {
    m_.lastPath.clear();
    for (const auto& l : path_) m_.lastPath.push_back(l.sub->current);
  }

  // Closes from the innermost level outwards, so that each window is on top when its turn to be
  // erased comes. A root without a window stays on the screen and is drawn again without its
  // cursor.
  void Finish() {
    while (path_.size() > 1) Close();
    if (path_.back().win) {
      TWindow* w = path_.back().win;
      if (TopWindow() == w) EraseTopWindow();
      DisposeWindow(w);
      path_.back().win = nullptr;
    } else {
      DrawSub(m_, m_.root, false);
    }
    RestoreHelpRow();
    ShowMouse();
  }

  // Converted first, then cut and padded to the full screen width, so that a shorter hint wipes
  // out the rest of a longer one.
  void ShowHint(TSubMenu& s) {
    std::string h = s.items.empty() ? std::string() : ScreenCodePage(CurrentItem(s).hint);
    if (int(h.size()) > ScreenColumns()) h.resize(size_t(ScreenColumns()));
    h.append(size_t(ScreenColumns() - int(h.size())), ' ');
    FastWrite(1, HelpRow(), h, m_.colors[9]);
  }

  // The hint row: the menu's own, or the screen's last row at its current
  // size (a new size moves it); what it covered comes back there.
  int HelpRow() const { return m_.root.helpRow > 0 ? m_.root.helpRow : ScreenRows(); }
  void RestoreHelpRow() {
    if (m_.root.helpRow > 0) RestoreRect(1, m_.root.helpRow, helpSaved_);
    else RestoreBottomRows(helpSaved_);
  }

  TMenu& m_;
  std::vector<TLevel> path_;
  TScreenBuffer helpSaved_;
  const TMenuItem* reported_ = nullptr;
};

// Depth first, an item before its own submenu; among items with the same command the first one met
// wins. On success path holds the indices down to the item, on failure it is as it was before the
// call.
bool FindPath(TSubMenu& s, uint32_t command, std::vector<int>& path) {
  for (size_t i = 0; i < s.items.size(); ++i) {
    path.push_back(int(i));
    if (s.items[i].command == command) return true;
    if (s.items[i].sub && FindPath(*s.items[i].sub, command, path)) return true;
    path.pop_back();
  }
  return false;
}

}  // namespace

void InitMenu(TMenu& m, int left, int top, bool horizontal, bool framed) {
  m.root = TSubMenu{};
  m.root.left = left;
  m.root.top = top;
  m.root.horizontal = horizontal;
  m.root.framed = framed;
  m.lastPath.clear();
  // The stack points into m itself, so a menu must stay at its address while it is being built.
  // Resetting it also drops pointers to submenus that the new root has just released.
  m.building = {&m.root};
  m.ChosenItemAccess = 0;
}

// The reference returned holds until the next item is added to the same submenu, which may move
// the items in memory.
TMenuItem& AddMenuItem(TMenu& m, std::string_view text, int row, int selectPos, uint32_t command,
                       std::string_view hint) {
  if (m.building.empty()) m.building = {&m.root};
  TSubMenu& s = *m.building.back();
  s.items.emplace_back();
  TMenuItem& it = s.items.back();
  it.text = std::string(text);
  it.row = row;
  it.selectPos = selectPos;
  it.command = command;
  it.hint = std::string(hint);
  return it;
}

void OpenSubMenu(TMenu& m, int left, int top, int width, std::string_view title, const TFrameChars& frame,
                 bool horizontal, bool framed) {
  if (m.building.empty()) m.building = {&m.root};
  TSubMenu& s = *m.building.back();
  // A submenu belongs to an item, so the call is ignored while the open submenu has none.
  if (s.items.empty()) return;
  auto sub = std::make_unique<TSubMenu>();
  sub->left = left;
  sub->top = top;
  sub->width = width;
  sub->title = std::string(title);
  sub->frame = frame;
  sub->horizontal = horizontal;
  sub->framed = framed;
  sub->helpRow = m.root.helpRow;
  s.items.back().sub = std::move(sub);
  // The submenu lives on the heap, so this pointer stays good when the parent's items are moved by
  // later additions.
  m.building.push_back(s.items.back().sub.get());
}

void CloseSubMenu(TMenu& m) {
  if (m.building.size() > 1) m.building.pop_back();
}

TMenuItem* FindMenuItem(TMenu& m, uint32_t command) {
  std::vector<int> path;
  if (!FindPath(m.root, command, path)) return nullptr;
  TSubMenu* s = &m.root;
  TMenuItem* it = nullptr;
  for (int i : path) {
    it = &s->items[size_t(i)];
    s = it->sub.get();
  }
  return it;
}

bool SetMenuItemEnabled(TMenu& m, uint32_t command, bool enabled) {
  TMenuItem* it = FindMenuItem(m, command);
  if (!it) return false;
  it->enabled = enabled;
  return true;
}

// When the command is not found, the position from the last run is kept.
bool SetMenuPosition(TMenu& m, uint32_t command) {
  std::vector<int> path;
  if (!FindPath(m.root, command, path)) return false;
  m.lastPath = path;
  return true;
}

uint32_t MenuPosition(const TMenu& m) {
  const TSubMenu* s = &m.root;
  const TMenuItem* it = nullptr;
  for (int i : m.lastPath) {
    // The tree may have been rebuilt since the path was stored; an index that no longer fits gives
    // 0 instead of another item's command.
    if (!s || i < 0 || i >= int(s->items.size())) return 0;
    it = &s->items[size_t(i)];
    s = it->sub.get();
  }
  return it ? it->command : 0;
}

uint32_t RunMenu(TMenu& m, uint8_t& exitCommand) {
  exitCommand = 0;
  // Called before Run reads lastPath, so a position set by the recorder takes effect in this very
  // run.
  if (KitInventory.menu) KitInventory.menu(m, true);
  TMenuRun run(m);
  const uint32_t chosen = run.Run(exitCommand);
  if (KitInventory.menu) KitInventory.menu(m, false);
  return chosen;
}

void DrawMenuBar(TMenu& m) { DrawSub(m, m.root, false); }

void SetMenuKeyReader(std::function<uint16_t()> reader) { Reader() = std::move(reader); }

THelpKeyHook MenuHelpHook{[](uint16_t, uint16_t, uint16_t, uint16_t) {}};

}  // namespace orb::ui
