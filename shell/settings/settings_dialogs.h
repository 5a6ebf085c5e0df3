// The choice menus of the settings: key repeat and delay, user level, header
// characters, colour scheme, screen resolution, font, number format and
// screen code page. Each starts on the current value (key repeat and delay
// on their first item), shows the key hints, takes a value with Enter or
// Space and leaves everything unchanged with Esc.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "ui/kit/kit_menu.h"

namespace orb::shell {

// How the entry of one character on a menu line ended.
enum TCharacterEditEnd : uint8_t {
  ceLeft,       // Esc or a mouse click outside, or no such item: the files are not saved
  ceConfirmed,  // Enter, PgDn or the end of the edit: the installation files were saved
  ceFromTable,  // a character taken from the F3 table: kept in memory, saved at the normal end
};
// The entry of one character between two codes in a field on the line of the
// menu item with the command number, right-aligned to the menu's right edge.
// When the item was chosen with Space the value is first set to a blank.
// The message line shows "F3-tabulka znaků"; F3 opens the character table,
// and leaving it without a choice returns to the field. A menu without the
// item changes nothing.
TCharacterEditEnd EditCharacterSetting(ui::TMenu& menu, uint32_t command, uint8_t lowest, uint8_t highest,
                                       char& setting);
// The same on the program's main menu.
TCharacterEditEnd EditCharacterSetting(uint32_t command, uint8_t lowest, uint8_t highest, char& setting);

// The line of a menu item, for an editor that stands on it: OpenMenuLine
// finds the item, keeps what the line shows and draws the item's text over
// the menu's width in the current-item colour; the value field ends at
// fieldRight (inside the brackets when the item shows its value as "[...]",
// which begin after fieldLeft). CloseMenuLine puts the line back.
struct TMenuLine {
  int left = 0, right = 0, row = 0;
  int fieldLeft = 0, fieldRight = 0;  // fieldLeft: the "[" of a bracketed value, else left
  platform::TScreenBuffer under;
};
bool OpenMenuLine(ui::TMenu& menu, uint32_t command, TMenuLine& line);
void CloseMenuLine(const TMenuLine& line);

// The hint line of an entry-line editor for as long as it runs: the
// editor's own keys (Enter, Esc, and F3 for the character table) over the
// hint row, which gets back what it showed before (the menu's keys) when
// the editor ends.
class TEditorHintLine {
 public:
  explicit TEditorHintLine(bool characterTable);
  ~TEditorHintLine();
  TEditorHintLine(const TEditorHintLine&) = delete;
  TEditorHintLine& operator=(const TEditorHintLine&) = delete;

 private:
  int row_ = 0;
  platform::TScreenBuffer under_;
};

struct TChoiceItem {
  std::string text;
  int value = 0;
  bool enabled = true;
  std::string hint;
  bool gapAfter = false;  // an empty line follows the item
};
struct TChoiceMenu {
  std::string title;
  int column = 1, row = 1;
  std::vector<TChoiceItem> items;
  int start = 0;     // index of the starting item
  int hintRow = 24;  // 24: the bottom row, 25: the alternative hint line
  // Shown while the cursor stands on an item, with the item's value (the
  // colour-scheme menu draws its sample); the screen under the sample is
  // restored when the menu closes. Empty: nothing is shown.
  std::function<void(int value)> sample;
  int sampleLeft = 0, sampleTop = 0, sampleRight = 0, sampleBottom = 0;
};

// Runs a choice menu: the index of the item taken, or -1 after Esc. The
// default runs the screen kit's menu; a disabled item shows the access
// refusal and the menu stays.
extern THook<int(const TChoiceMenu& menu)> ChoiceMenuHook;
// Starts on the item of the value (or the first) and gives the value taken.
bool RunChoiceMenu(TChoiceMenu menu, int& value, bool startOnFirst = false);

// The menus as built from the current settings (tests and callers).
TChoiceMenu KeyRepeatMenu();
TChoiceMenu KeyDelayMenu();
TChoiceMenu UserLevelMenu();
TChoiceMenu HeaderCharsMenu();
TChoiceMenu ColourSchemeMenu(std::string_view title);
// The sample of a colour scheme left of its menu: the window "Test" in
// columns 3-19, rows 3-11, with a menu line, the inner window "Okno" and
// the texts "Seznam : " and "Vstupy : " in the scheme's colours.
void DrawColourSchemeSample(uint8_t scheme);
TChoiceMenu ResolutionMenu();
TChoiceMenu FontMenu();
TChoiceMenu NumberFormatMenu();
TChoiceMenu CodePageMenu();

// The dialogs; each answers whether a value was taken and writes it into
// the installation record (the callers apply and save).
bool KeyRepeatDialog();  // sends rate and delay to the keyboard at once
bool KeyDelayDialog();
bool UserLevelDialog();  // stores the level's name for the status line, taken or not
bool HeaderCharsDialog();
bool ColourSchemeChoice(uint8_t& scheme, std::string_view title);
bool ResolutionDialog();  // "Zdědit rozměry" may end the program with 500
bool FontDialog();
bool NumberFormatDialog();
bool CodePageDialog();

// The foreign-language dialog "Cizí jazyk" (command 835): the language of
// the reports (registry FGlobal/InsJazykTyp) and, with the foreign-language
// mode on while they run, the foreign texts of the account groups, the
// chart of accounts and the text definitions (the last only with a
// language chosen).
TChoiceMenu ForeignLanguageMenu();
TChoiceMenu LanguageChoiceMenu();
void SetForeignLanguage(uint8_t code);
void ForeignLanguageDialog();
// Items 2..4 of the dialog (the browses of other units). Default: a stand-in
// that shows nothing and says so in the log.
extern THook<void(int item)> ForeignLanguageActionHook;

// The level name the status line shows (at most 30 characters).
const std::string& UserLevelText();

// Serves the dialog commands of the settings menus (512, 515, 518, 520, 523,
// 524, 689, 706, 773) through SettingsDialogHook; other numbers go to the hook's
// previous routine.
// Also registers "ForeignLanguageDialog" with the dispatcher.
void RegisterSettingsDialogs();

}  // namespace orb::shell
