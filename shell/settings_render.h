// The settings value renderer: the current value of the setting that a menu
// item controls, put into the item's text before it is drawn (a check box,
// a value in square brackets), and the same value for the program log.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::shell {

// The item text (padded to its menu's width) with the value of command's
// setting at its end; other commands leave the text unchanged.
std::string SettingValueText(std::string_view itemText, uint32_t command);
// Only the value ("[X]", "[C:\DATA]"), empty for a command without one.
std::string SettingValueSuffix(uint32_t command, std::string_view itemText);

// The rendering forms (tests): the dotted leader and the value at the end.
std::string WithCheckBox(std::string_view itemText, bool on);
std::string WithBracketValue(std::string_view itemText, std::string_view value);

}  // namespace orb::shell
