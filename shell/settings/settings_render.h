// The settings value renderer: the current value of the setting that a menu
// item controls, put into the item's text before it is drawn (a check box,
// a value in square brackets, a value in parentheses, or a mark), and the
// same value for the program log. The item text comes padded to its menu's
// width; the value overwrites its end.
//
// Also two small routines of the main menu: the program's title mark on the
// menu bar row and the remembered menu command.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::shell {

// The item text (padded to its menu's width) with the value of command's
// setting at its end; other commands leave the text unchanged. Rendering
// command 763 (the key sound) also switches the key sound to match.
std::string SettingValueText(std::string_view itemText, uint32_t command);
// Only the value ("[X]", "[C:\DATA]", " (DD-MM-RR)"), empty for a command
// without one; the item is rendered at 50 columns.
std::string SettingValueSuffix(uint32_t command, std::string_view itemText);

// The rendering forms. Before a value or a check box is placed, the blanks
// left of the sixth-last position become the dotted leader (byte 250), up
// to the first non-blank or the second position.
std::string WithCheckBox(std::string_view itemText, bool on);
std::string WithBracketValue(std::string_view itemText, std::string_view value);  // cut to 40
std::string WithParenthesisValue(std::string_view itemText, std::string_view value);
// The character at a position from the end (1 = the last) replaced.
std::string WithMark(std::string_view itemText, int fromEnd, char mark);

// The texts of the keyboard's repeat rate (per second) and delay (ms) for
// their setting codes; empty for another code.
std::string KeyRepeatRateText(uint8_t code);
std::string KeyRepeatDelayText(uint8_t code);

// ---- Services of other units the renderer reads ----
// The key sound of the keyboard unit, switched to match Zvuk when item 763
// is rendered. Default: the keyboard unit's switch (ui::SetKeySound).
extern THook<void(bool on)> SetKeySoundHook;
// The period numbers the fixed-asset and small-asset modules have processed
// (PeriodNumber of a period "MM-RR"). Defaults: the numbers the modules keep
// in the installation record (bytes 3440 and 3555).
extern THook<int()> FixedAssetsPeriodNumberHook;
extern THook<int()> SmallAssetsPeriodNumberHook;

// ---- Main menu ----
// The program's short title, trimmed, + "p" + a blank at column 1 of row 2
// in the menu bar's colour. Called whenever the main menu bar is redrawn.
void ShowProgramTitleMark();
// The command highlighted in the main menu becomes the one to return to
// (the installation record's menu position), except command 777 (the change
// of the accounting unit). Called while the main menu runs, for every item
// the cursor moves to.
void RememberMenuCommand(uint32_t command);

void ResetSettingsRender();

}  // namespace orb::shell
