// The screen kit's pull-down menus: a tree of submenus (a horizontal bar or
// a framed pull-down each) whose items carry a text, a display row, a select
// character, a command number, a hint, an enabled flag, an access type and an
// optional submenu. The menu draws itself, moves the cursor, handles the
// select characters and returns the chosen item's command number, or one of
// the exit commands bound in the menu key table (MenuKeyTable).
//
// Menu colours (12 bytes, TMenuColors):
//   0 frame, 1 frame title, 2 bar items, 3 pull-down items, 4 the cursor's
//   item, 5 select character, 6 select character in the cursor's item,
//   7 the marks "»" and "#", 8 the same in the cursor's item, 9 the help row,
//   10 disabled items, 11 shadow.
// Texts are Kamenický and drawn through ScreenCodePage.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/kit/colors.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_window.h"

namespace orb::ui {

struct TSubMenu;

struct TMenuItem {
  std::string text;
  int row = 1;        // row inside its submenu (in a bar: the column), from 1
  int selectPos = 1;  // position of the select character in the text; 0: none
  uint32_t command = 0;
  std::string hint;
  bool enabled = true;
  uint8_t access = 0;  // 255: access denied, drawn with "#"
  std::unique_ptr<TSubMenu> sub;
};

struct TSubMenu {
  int left = 1, top = 1;  // the frame's top left corner (a bar: its first cell)
  bool horizontal = false;
  bool framed = true;
  TFrameChars frame = kSingleFrame;
  std::string title;
  int width = 0;    // inner width; 0: as wide as the longest item
  int helpRow = 0;  // 0: the last screen row
  std::vector<TMenuItem> items;
  int current = 0;  // index of the cursor's item
};

struct TMenu {
  TSubMenu root;
  TMenuColors colors{};
  // Called with every item's command and text before it is drawn; may give
  // a longer text (a setting's value appended).
  std::function<std::string(uint32_t command, std::string_view text)> itemValue;
  // Called with the command of the item the cursor stands on while the menu
  // runs: for the first item when the menu starts and again each time the
  // cursor comes to another item (a move, a submenu opened or closed, a
  // select character). Empty: nothing is called.
  std::function<void(uint32_t command)> cursorMoved;
  // Called when an item without a submenu is chosen, while the menu is
  // still drawn, with its command and the screen column and row of its
  // text. True: the item was handled where it stands (a value edited on its
  // row) and the menu goes on with the item drawn again; false or empty:
  // the menu ends with the item's command.
  std::function<bool(uint32_t command, int column, int row)> chosenInPlace;
  uint8_t ChosenItemAccess = 0;
  uint16_t ChosenKey = 0;           // the key that chose the last item (Enter, Space, a select character)
  std::vector<int> lastPath;        // indices from the root to the last chosen item
  std::vector<TSubMenu*> building;  // the builder's open submenus
};

// Building ---------------------------------------------------------------------

void InitMenu(TMenu& m, int left, int top, bool horizontal, bool framed);
// Adds an item to the submenu opened last.
TMenuItem& AddMenuItem(TMenu& m, std::string_view text, int row, int selectPos, uint32_t command,
                       std::string_view hint = {});
// Opens the submenu of the item added last; items added next go into it.
void OpenSubMenu(TMenu& m, int left, int top, int width, std::string_view title,
                 const TFrameChars& frame = kSingleFrame, bool horizontal = false, bool framed = true);
void CloseSubMenu(TMenu& m);

TMenuItem* FindMenuItem(TMenu& m, uint32_t command);
// Sets the enabled flag of the item with that command; false when none has it.
bool SetMenuItemEnabled(TMenu& m, uint32_t command, bool enabled);
// Puts the cursor on the item with that command (its submenus open at the
// next run); false when none has it.
bool SetMenuPosition(TMenu& m, uint32_t command);
// The command of the item the cursor was on when the menu last ended.
uint32_t MenuPosition(const TMenu& m);

// Running ------------------------------------------------------------------------

// Runs the menu: the chosen item's command (exitCommand mkSelect), or 0 with
// the command of the key that ended it (mkQuit for Esc at the top, or a
// bound command such as 14..27). Pull-downs are erased at the end; the bar
// stays drawn.
uint32_t RunMenu(TMenu& m, uint8_t& exitCommand);
// Draws the root submenu only (the bar of the main screen).
void DrawMenuBar(TMenu& m);
// The kit's key reader of the menus (the console's key read by default).
void SetMenuKeyReader(std::function<uint16_t()> reader);
// F1 while a menu runs; the menu is drawn again when it returns.
extern THelpKeyHook MenuHelpHook;

}  // namespace orb::ui
