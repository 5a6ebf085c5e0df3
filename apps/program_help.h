// The program's help file ORB.HLP: a topic for every command of the main
// menu, numbered as the command, which F1 shows for the screen the command
// opened. A topic names its place in the menu and the item's hint, then the
// text of the command (what it does, the keys of its screen) from the help
// texts the program carries (apps/help/topics.txt); a pull-down's topic lists
// its items as cross references, and each topic refers back to its
// pull-down. The topic list holds every topic in the order of the menu.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/tools/help_file_maker.h"

namespace orb::apps {

// The help texts as the build embeds them (UTF-8).
std::string_view ProgramHelpSource();

// The help texts read: per command its lines (Kamenický, wrapped to the
// help window, without line ends), and what was wrong in the source (a
// topic given twice, an unknown shared block, text outside a topic, a
// paragraph without a blank to break it at, a character outside the code
// page).
struct THelpTexts {
  std::map<uint16_t, std::vector<std::string>> lines;
  std::vector<std::string> problems;
};
THelpTexts ReadHelpTexts(std::string_view source);

std::vector<ui::THelpTopicText> ProgramHelpTopics();
std::string ProgramHelpFileBytes();
// Writes ORB.HLP into the folder unless one stands there; false when it
// cannot be written.
bool WriteProgramHelpFile(const std::string& folder);

}  // namespace orb::apps
