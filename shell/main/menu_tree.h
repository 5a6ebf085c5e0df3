// The main menu: the bar with its seven titles and the whole tree of
// pull-downs below it, each item carrying its command number (its position
// in a pre-order walk of the full tree: 1..838, 836 unused), the enabling of
// the items by the settings, and the two reduced trees of the one-module
// editions, which keep the numbers of the full tree.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "common/level_names.h"
#include "shell/users/access_rights.h"
#include "ui/kit/kit_menu.h"

namespace orb::shell {

// How an item's text is completed when the tree is built.
enum TComposeKind : uint8_t {
  ckNone = 0,
  ckDimension,        // + the dimension text, first letter capital
  ckDimensionStored,  // + the dimension text as stored (behind a tree prefix)
  ckPlural,           // + the plural of an analytic level, first letter capital
  ckVatPeriod,        // + the VAT period text of the current period
  ckEuDate,           // + the EU entry date (item 295, see BuildMainMenu)
};

// One entry of a tree in pre-order. depth 1 is a bar title (row: its column).
struct TMenuEntry {
  uint8_t depth;
  uint8_t row;
  uint16_t command;
  bool sub;
  std::string_view text;
  TComposeKind compose;
  uint8_t composeArg;
  std::string_view frameTitle;  // empty: the item's text without "n. "
  std::string_view hint;
};
// The frame title of "Obrazovka": "Obrazovka [rows x columns]".
inline constexpr std::string_view kScreenSizeTitle = "\x01screen";

// The three trees, each in pre-order (shell/menus_*.cc).
const std::vector<TMenuEntry>& FullMenuTree();
const std::vector<TMenuEntry>& FixedAssetsEditionTree();
const std::vector<TMenuEntry>& SmallAssetsEditionTree();

// The bar titles' columns.
inline constexpr int kBarColumns[7] = {16, 24, 33, 44, 52, 63, 70};

// What the builder reads of other subsystems. Each default is a stand-in
// (docs/stand-ins.md).
using common::DimensionTextHook;                           // as stored, lower case (common/level_names.h)
extern THook<std::string(int level)> DimensionPluralHook;  // as stored
extern THook<int()> VatReportCountHook;                    // VAT report data of the period
extern THook<void()> FixedAssetsMenuStateHook;             // sets 190, 195, 216, 217, 219
extern THook<void()> SmallAssetsMenuStateHook;             // sets 247, 260, 261
extern THook<bool()> VgaDisplayHook;                       // item 518
extern THook<bool()> TaxRecordsModeHook;                   // the unit keeps tax records
extern THook<uint8_t()> NetworkKindHook;                   // 0: a single computer

// The edition the tree is built for (from the start options, or set by tests).
enum TMenuEdition : uint8_t { meFull = 0, meFixedAssets = 1, meSmallAssets = 2 };
void SetMenuEdition(TMenuEdition edition);
TMenuEdition MenuEdition();

// The menu object of the program.
ui::TMenu& MainMenu();
bool MainMenuBuilt();

// A new MainMenu with the whole tree of the current edition.
void BuildMainMenu();
// Sets the enabled flag of the item with that number; nothing when no item has it.
void ShowOrHideMenuCommand(uint32_t command, bool enable);
// Recomputes the enabled flags from the settings.
void EnableMenuCommands();
// The items of MainMenu in pre-order for the rights table and tree.
std::vector<TMenuTreeItem> MainMenuItems();
// Stores the items' access types (as ApplyRightsToMenu gave them) into the menu.
void ApplyRightsToMainMenu();

// Room for the values the settings renderer writes over the ends of
// pull-down items. A settings pull-down is kSettingsValueRoom columns wider
// than its longest item text (any other pull-down 2), at least `need`
// columns wide where an item's current value needs it, and at most as wide
// as the screen allows (68, two columns inside the screen); its left column
// is moved so that the box stays on the screen. Its items are padded with
// blanks to the width (PadPullDownItem), so a value never overwrites an
// item's text. The main menu and the print-output settings both fit their
// pull-downs by this rule.
inline constexpr int kSettingsValueRoom = 14;
void FitPullDown(int longest, int room, int need, int& left, int& width);
void PadPullDownItem(std::string& text, int width);

// The text of an item as the builder composes it (tests).
std::string ComposeMenuText(const TMenuEntry& e);

void ResetMenuTree();

}  // namespace orb::shell
