#include "shell/users/access_rights.h"

#include <algorithm>

#include "base/kamenicky.h"

namespace orb::shell {
namespace {

// The size is read only by AllocRightsTable, so SetRightsTableSize has no effect on a table that
// already exists. refuseUncovered is true only between a load and the next clear, allocation, free
// or reset.
struct TRightsState {
  uint16_t size = kMenuCommands;
  bool allocated = false;
  bool refuseUncovered = false;
  std::vector<uint8_t> table;
};

TRightsState& State() {
  static TRightsState s;
  return s;
}

// Bytes 1 and 2 switch colours and take no screen column, so padding must not count them.
size_t VisibleWidth(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if (c != '\x01' && c != '\x02') ++n;
  return n;
}

}  // namespace

std::string AccessTypeName(TAccessType type) {
  std::string t;
  switch (type) {
    case 0: t = std::string("Plný přístup"_kam); break;
    case 1: t = std::string("Čtení,nový,oprav"_kam); break;
    case 2: t = std::string("Čtení"_kam); break;
    case 3: t = std::string("Čtení,nový"_kam); break;
    case 255: t = std::string("Přístup zakázán"_kam); break;
    default: t = "???"; break;
  }
  t.resize(16, ' ');
  return t;
}

void SetRightsTableSize(uint16_t count) { State().size = count; }

void AllocRightsTable() {
  TRightsState& s = State();
  s.table.assign(s.size, 0);
  s.allocated = true;
  s.refuseUncovered = false;
}

void FreeRightsTable() {
  TRightsState& s = State();
  s.table.clear();
  s.table.shrink_to_fit();
  s.allocated = false;
  s.refuseUncovered = false;
}

bool HasRightsTable() { return State().allocated; }

void LoadRightsTable(const uint8_t* rights) {
  TRightsState& s = State();
  if (!s.allocated) return;
  // With the default size 838 of the 1000 user bytes are copied. In a table larger than 1000 the
  // rest keeps its former values. The caller's buffer must hold at least n bytes.
  const size_t n = std::min<size_t>(s.table.size(), kUserRightsBytes);
  std::copy(rights, rights + n, s.table.begin());
  s.refuseUncovered = true;
}

// Keeps the table allocated and its size unchanged, so a later LoadRightsTable works without a new
// allocation.
void ClearRightsTable() {
  TRightsState& s = State();
  std::fill(s.table.begin(), s.table.end(), 0);
  s.refuseUncovered = false;
}

void ResetRightsTable() { State() = TRightsState{}; }

TAccessType GetAccessRight(int32_t command) {
  switch (command) {
    case 0:
    case -1: return 0;
    case -2: return 1;
    case -3: return 2;
    case -4: return 255;
    default: break;
  }
  const TRightsState& s = State();
  if (!s.allocated || s.table.empty()) return 0;
  const uint32_t n = uint16_t(command);  // other negative numbers count as large
  // Commands count from 1: with 838 entries command 838 reads index 837. Command 839 gives 0
  // before a load and 255 after it; -5 is treated the same way.
  if (command < 0 || n > s.table.size()) return s.refuseUncovered ? atDenied : atFullAccess;
  return s.table[n - 1];
}

void ApplyRightsToMenu(std::vector<TMenuTreeItem>& menu) {
  if (!HasRightsTable()) return;
  for (TMenuTreeItem& item : menu) item.access = GetAccessRight(item.command);
}

// ---- The rights tree ----------------------------------------------------------

TRightsTree BuildRightsTree(const std::vector<TMenuTreeItem>& menu, const uint8_t* rights) {
  TRightsTree tree;
  // The root has depth 0, above the bar titles of depth 1, so it is an ancestor of the menu rows.
  // Its command 0 has no rights byte, and its type is therefore never copied back.
  tree.push_back({true, 0, "Program", 0, 0, false});
  for (const TMenuTreeItem& item : menu) {
    // The root counts too, which leaves room for 999 menu items.
    if (tree.size() >= kMaxRightsTreeRows) break;
    std::string text = item.text;
    size_t a = text.find_first_not_of(' ');
    size_t b = text.find_last_not_of(' ');
    text = a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
    // Only a one-character prefix is cut: "1. Tisk" becomes "Tisk", while "12. Tisk" stays because
    // its second character is not a dot.
    if (text.size() >= 3 && text[1] == '.' && text[2] == ' ') text.erase(0, 3);
    if (text.size() > 40) text.resize(40);
    TRightsTreeEntry e;
    e.hasSubmenu = item.hasSubmenu;
    e.depth = item.depth;
    e.text = text;
    e.command = item.command;
    e.disabled = item.disabled;
    e.type = item.command >= 1 && item.command <= kUserRightsBytes ? rights[item.command - 1] : 0;
    tree.push_back(e);
  }
  return tree;
}

// Bytes of commands without a row keep their value. When two rows share a command, the later row
// wins.
void CopyRightsTreeBack(const TRightsTree& tree, uint8_t* rights) {
  for (const TRightsTreeEntry& e : tree)
    if (e.command >= 1 && e.command <= kUserRightsBytes) rights[e.command - 1] = e.type;
}

void SetRightsTreeAccess(TRightsTree& tree, size_t n, TAccessType t) {
  if (n >= tree.size()) return;
  TRightsTreeEntry& row = tree[n];
  // A submenu row falls back to 0 for types 1 and 2, while the plain items below still take t.
  // With t = 2 on a submenu, its plain items get 2 and the submenu row itself and nested submenus
  // get 0.
  row.type = row.hasSubmenu && (t == 1 || t == 2) ? TAccessType(0) : t;
  // In pre-order the subtree is the unbroken run of deeper rows after n; the first row of equal or
  // smaller depth ends it.
  for (size_t i = n + 1; i < tree.size() && tree[i].depth > row.depth; ++i)
    tree[i].type = tree[i].hasSubmenu ? (t == atDenied ? atDenied : TAccessType(0)) : t;
  uint8_t depth = row.depth;
  // Walking back, the first row shallower than the current depth is the parent, then its parent,
  // and so on. For depths 0, 1, 2, 2 and n = 3, row 2 is skipped as a sibling, and rows 1 and 0
  // get 0, even when t is 255.
  for (size_t i = n; i-- > 0;) {
    if (tree[i].depth < depth) {
      tree[i].type = 0;
      depth = tree[i].depth;
      if (depth == 0) break;
    }
  }
}

bool HasLaterSibling(const TRightsTree& tree, size_t n) {
  if (n >= tree.size()) return false;
  for (size_t i = n + 1; i < tree.size(); ++i) {
    // A shallower row ends the parent's subtree, so a later row of equal depth belongs to another
    // parent.
    if (tree[i].depth < tree[n].depth) return false;
    if (tree[i].depth == tree[n].depth) return true;
  }
  return false;
}

std::string RightsTreeRowText(const TRightsTree& tree, size_t n, bool editMode) {
  const TRightsTreeEntry& e = tree[n];
  std::string number = std::to_string(e.command);
  if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
  std::string t = "\x01" + number + "\x02" + ". ";
  // The ancestors above the row's parent level: a line where they go on.
  for (uint8_t level = 1; level < e.depth; ++level) {
    // n itself stands for "not found". The nearest earlier row of a level is the ancestor there,
    // so a row of depth 3 gets one two-character column for level 1 and one for level 2.
    size_t ancestor = n;
    for (size_t i = n; i-- > 0;)
      if (tree[i].depth == level) {
        ancestor = i;
        break;
      }
    t += ancestor != n && HasLaterSibling(tree, ancestor) ? std::string("│ "_kam) : std::string("  ");
  }
  if (e.depth > 0) t += HasLaterSibling(tree, n) ? std::string("├─"_kam) : std::string("└─"_kam);
  if (!e.hasSubmenu) t += std::string("»"_kam);
  t += "\x01" + e.text + "\x02";
  const size_t w = VisibleWidth(t);
  // Visible columns are padded to 63 so that the bars line up. A row with 19 visible characters
  // gets 44 blanks, whatever its colour bytes.
  if (w < 63) t.append(63 - w, ' ');
  t += std::string("│"_kam);
  // A disabled item is shown as denied, but its type is not changed, so the stored byte survives
  // the copy back.
  if (editMode) t += " \x01" + AccessTypeName(e.disabled ? atDenied : e.type) + "\x02";
  return t;
}

std::string StripControlChars(std::string_view text) {
  std::string r;
  for (char c : text)
    if (static_cast<unsigned char>(c) > 30) r += c;
  return r;
}

std::vector<std::string> RightsPrintLines(std::string_view title, const TRightsTree& tree) {
  std::vector<std::string> lines{StripControlChars(title)};
  for (size_t i = 0; i < tree.size(); ++i) lines.push_back(StripControlChars(RightsTreeRowText(tree, i, true)));
  return lines;
}

// The rows run from most to least access, not by type number: type 3 is row 3 and type 2 is row 4.
// AccessTypeOfChoice holds the same order in kTypes, and the two must change together with
// AccessTypeChoiceTexts.
int AccessTypeChoiceRow(TAccessType current) {
  switch (current) {
    case 0: return 1;
    case 1: return 2;
    case 3: return 3;
    case 2: return 4;
    case 255: return 5;
    default: return 6;
  }
}

TAccessType AccessTypeOfChoice(int row, TAccessType current) {
  static constexpr TAccessType kTypes[] = {0, 1, 3, 2, 255};
  return row >= 1 && row <= 5 ? kTypes[row - 1] : current;
}

std::vector<std::string> AccessTypeChoiceTexts() {
  return {std::string("1 - Plný přístup bez omezení"_kam), std::string("2 - Čtení, nový záznam, oprava záznamu"_kam),
          std::string("3 - Čtení, nový záznam"_kam),       std::string("4 - Pouze čtení"_kam),
          std::string("5 - Přístup zakázán"_kam),          std::string("6 - Návrat bez změny (ESC)"_kam)};
}

}  // namespace orb::shell

#include "base/program_hooks.h"
#include "platform/console.h"
#include "recfile/record_file.h"
#include "ui/lists/browse_commands.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "common/report_hooks.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_pick.h"

namespace orb::shell {

TAccessType ChooseAccessType(TAccessType current) {
  const std::vector<std::string> texts = AccessTypeChoiceTexts();
  ui::TPickList p;
  p.left = 25;
  p.top = 8;
  p.right = 25 + 42;
  p.bottom = 8 + int(texts.size()) + 1;
  p.title = std::string(" Typ přístupu "_kam);
  p.colors = ui::ColorSets().PickColors;
  p.items = int(texts.size());
  // Pick-list rows count from 1, the texts from 0. The lambda refers to the local texts, which
  // live until the list has closed.
  p.line = [&](int i) { return ui::TPickItem{texts[size_t(i - 1)], false, false, true}; };
  p.choice = AccessTypeChoiceRow(current);
  if (!ui::RunPickList(p) || p.command != ui::pkSelect) return current;
  return AccessTypeOfChoice(p.choice, current);
}

namespace {

// Pick-list commands of the rights tree (the kit's bindings).
constexpr uint8_t kPickF2 = 22, kPickF5 = 25, kPickF6 = 26, kPickF7 = 27, kPickF9 = 29, kPickIns = 32, kPickSpace = 33;

std::string RightsTreeHints(int mode) {
  if (mode == 1) return std::string("\x01\x11─┘\x02-potvrzení výběru"_kam);
  return std::string(
      "\x01"
      "F2\x02-Ulož \x01\x11─┘\x02-Změna přístupu \x01"
      "F9\x02-Tisk "_kam);
}

// F9: the title and every row to the print file through the report output,
// then the viewer. Without a report output nothing is printed (logged).
void PrintRightsTree(std::string_view title, const TRightsTree& tree, std::string_view printFile) {
  // Without a file name nothing is opened, printed or logged.
  if (printFile.empty()) return;
  recfile::ProgressHooks.Open(std::string("Tisk přístupových práv"_kam));
  const bool open = ui::ListReportHooks.Open(printFile, nullptr);
  if (open) {
    for (const std::string& line : RightsPrintLines(title, tree)) {
      common::WriteReportLine(line);
      recfile::ProgressHooks.Step();
    }
    ui::ListReportHooks.Close();
  }
  // The progress display is closed on both paths and before the viewer starts; the report output
  // is closed only if it was opened.
  recfile::ProgressHooks.Close();
  if (open) ui::ListReportHooks.View(printFile);
  else orb::WriteProgramLogLine(std::string("Tisk přístupových práv - neprovedeno: výstup sestavy nelze otevřít"_kam));
}

}  // namespace

void EditAccessRights(const std::vector<TMenuTreeItem>& menu, uint8_t* rights, std::string_view title, int mode,
                      uint16_t& position, std::string_view printFile) {
  TRightsTree tree = BuildRightsTree(menu, rights);
  const int cols = platform::ScreenColumns(), rows = platform::ScreenRows();
  ui::TPickList p;
  if (mode == 0) {
    p.left = 1;
    p.top = 2;
    p.right = cols;
    p.bottom = rows - 1;
  } else {
    p.left = 8;
    p.top = 2;
    p.right = 72;
    p.bottom = rows - 3;
  }
  p.title = std::string(title);
  p.colors = ui::ColorSets().PickColors;
  p.items = int(tree.size());
  // Rows are made from the tree on demand, so a changed type appears without rebuilding the list.
  p.line = [&](int i) {
    const TRightsTreeEntry& e = tree[size_t(i - 1)];
    return ui::TPickItem{RightsTreeRowText(tree, size_t(i - 1), mode == 0), false, false, mode == 0 || !e.hasSubmenu};
  };
  // On entry position is a row number counted from 1; 0 or a number past the last row starts at
  // the root.
  p.choice = position >= 1 && position <= tree.size() ? int(position) : 1;
  const std::string hints = RightsTreeHints(mode);
  // The edit window reaches the row above the last: its hints go below it.
  auto showHints = [mode](std::string_view text) {
    if (mode == 0) ui::ShowKeyHintsAlt(text);
    else ui::ShowKeyHints(text);
  };
  for (;;) {
    showHints(hints);
    // A false result in edit mode also reaches the copy back below, so no way out of this window
    // discards changes.
    if (!ui::RunPickList(p)) {
      if (mode == 1) position = 0;
      break;
    }
    const uint8_t cmd = p.command;
    const bool choose = cmd == ui::pkSelect || cmd == kPickSpace || cmd == kPickIns;
    if (mode == 1) {
      if (choose) {
        // Adding 1 keeps 0 free for "nothing chosen": command 12 returns 13.
        position = uint16_t(tree[size_t(p.choice - 1)].command + 1);
        break;
      }
      if (cmd == ui::pkQuit) {
        position = 0;
        break;
      }
      continue;
    }
    if (cmd == ui::pkQuit || cmd == kPickF2) break;
    const size_t n = size_t(p.choice - 1);
    if (choose || cmd == kPickF5 || cmd == kPickF6 || cmd == kPickF7)
      SetRightsTreeAccess(tree, n, ChooseAccessType(tree[n].type));
    else if (cmd == kPickF9) PrintRightsTree(title, tree, printFile);
  }
  showHints("");
  // Pick mode leaves the rights bytes untouched.
  if (mode == 0) CopyRightsTreeBack(tree, rights);
}

}  // namespace orb::shell
