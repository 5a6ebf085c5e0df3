// Access rights by command number: the logged-in user's rights table, the
// access check every menu and browse list asks, and the rights tree in which
// the users editor sets a user's access type for every menu item.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::shell {

using TAccessType = uint8_t;
inline constexpr TAccessType atFullAccess = 0;     // "Plný přístup"
inline constexpr TAccessType atReadNewChange = 1;  // "Čtení,nový,oprav"
inline constexpr TAccessType atReadOnly = 2;       // "Čtení"
inline constexpr TAccessType atReadNew = 3;        // "Čtení,nový"
inline constexpr TAccessType atDenied = 255;       // "Přístup zakázán"

inline constexpr int kUserRightsBytes = 1000;   // rights bytes of a user record
inline constexpr uint16_t kMenuCommands = 838;  // commands 1..838
inline constexpr size_t kMaxRightsTreeRows = 1000;

// The type's text padded to 16 characters ("???" for unknown values).
std::string AccessTypeName(TAccessType type);

// ---- The rights table of the logged-in user -----------------------------

void SetRightsTableSize(uint16_t count);
// Allocated once at start with every byte 0 (full access).
void AllocRightsTable();
void FreeRightsTable();
bool HasRightsTable();
// Copies the first count bytes of a user's rights. From now on a command
// number the table does not cover is refused (255), not allowed.
void LoadRightsTable(const uint8_t* rights);
// Every byte 0 and no refusal of uncovered numbers (the administrator).
void ClearRightsTable();
void ResetRightsTable();  // forgets the table (tests)

// 0 for 0 and -1; 1 for -2; 2 for -3; 255 for -4; otherwise the table's
// byte of the command. Without a table, or with an empty one, 0. A number
// beyond the table is 0 until a user's rights are loaded, 255 afterwards.
TAccessType GetAccessRight(int32_t command);

// ---- Menu items -----------------------------------------------------------

// One item of a menu in pre-order, as the menu tree gives it: the bar titles
// have depth 1.
struct TMenuTreeItem {
  uint8_t depth = 1;
  std::string text;
  bool hasSubmenu = false;
  uint16_t command = 0;
  bool disabled = false;
  TAccessType access = 0;  // the item's access type (ApplyRightsToMenu)
};

// With a rights table: every item's access := the table at its command.
void ApplyRightsToMenu(std::vector<TMenuTreeItem>& menu);

// ---- The rights tree --------------------------------------------------------

struct TRightsTreeEntry {
  bool hasSubmenu = false;
  uint8_t depth = 0;
  std::string text;  // at most 40 characters
  uint16_t command = 0;
  TAccessType type = 0;
  bool disabled = false;
};
using TRightsTree = std::vector<TRightsTreeEntry>;

// The root row "Program" and one row per menu item (text without
// surrounding blanks and a leading "n. "); each row's type is the rights
// byte of its command. At most 1000 rows.
TRightsTree BuildRightsTree(const std::vector<TMenuTreeItem>& menu, const uint8_t* rights);
// Copies every row's type back into the rights byte of its command.
void CopyRightsTreeBack(const TRightsTree& tree, uint8_t* rights);
// Sets type t on row n: a submenu row holds only 0, 3 or 255; the subtree
// takes t (its submenu rows 255 or 0); every ancestor gets 0.
void SetRightsTreeAccess(TRightsTree& tree, size_t n, TAccessType t);
bool HasLaterSibling(const TRightsTree& tree, size_t n);
// The row as the tree shows it (bytes 1 and 2 switch the row colours).
std::string RightsTreeRowText(const TRightsTree& tree, size_t n, bool editMode);
// Removes the characters of codes 0..30.
std::string StripControlChars(std::string_view text);
// The lines of the rights print: the title, then every row without its
// control characters.
std::vector<std::string> RightsPrintLines(std::string_view title, const TRightsTree& tree);

// The type pick list: row 1..6 of a type and the type of a chosen row
// (row 6, or any other row, keeps the current type).
int AccessTypeChoiceRow(TAccessType current);
TAccessType AccessTypeOfChoice(int row, TAccessType current);
std::vector<std::string> AccessTypeChoiceTexts();

}  // namespace orb::shell

namespace orb::shell {

// The rights tree window. Edit mode (0): every row shows its type; Enter,
// Space, Ins, F5, F6 or F7 opens the type pick list " Typ přístupu " and sets
// the chosen type (SetRightsTreeAccess); F9 prints the tree into printFile
// (when one is given) and shows it; F2 or Esc leaves, and the types are
// copied back into the rights bytes (the caller saves the record or not).
// Pick mode (1): rows of submenus cannot be chosen; Enter, Space or Ins
// returns in position the chosen row's number (the item's command number
// plus 1), Esc 0; position also gives the row the cursor starts on.
void EditAccessRights(const std::vector<TMenuTreeItem>& menu, uint8_t* rights, std::string_view title, int mode,
                      uint16_t& position, std::string_view printFile = {});
// The type pick list: the chosen type, or `current` after row 6 or Esc.
TAccessType ChooseAccessType(TAccessType current);

}  // namespace orb::shell
