// The program's help file ORB.HLP: a topic for every command of the main
// menu, numbered as the command, which F1 shows for the screen the command
// opened. A topic names its place in the menu and the item's hint; a
// pull-down's topic lists its items as cross references, and each topic
// refers back to its pull-down. The topic list holds every topic in the
// order of the menu.
#pragma once
#include <string>
#include <vector>

#include "ui/tools/help_file_maker.h"

namespace orb::apps {

std::vector<ui::THelpTopicText> ProgramHelpTopics();
std::string ProgramHelpFileBytes();
// Writes ORB.HLP into the folder unless one stands there; false when it
// cannot be written.
bool WriteProgramHelpFile(const std::string& folder);

}  // namespace orb::apps
