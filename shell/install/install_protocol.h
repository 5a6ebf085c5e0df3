// The installation protocol: every setting the main menu shows a value for,
// printed as a report ("Instalace programu Orbanex") into the installation
// protocol file of the list folder and shown in the viewer.
#pragma once
#include <string>
#include <vector>

#include "ui/kit/kit_menu.h"

namespace orb::shell {

// The protocol's lines for a menu tree, walked depth first from its root:
// an item is taken at most 50 characters long and trimmed (a two-character
// hot-key prefix before a "." in the third position is dropped), padded to
// 50 columns and rendered with SettingValueText; it is listed, indented by
// two blanks, when the rendered text holds "[" (a check box or a bracket
// value). The title of a submenu comes before its first listed item.
std::vector<std::string> InstallProtocolLines(const ui::TMenu& menu);

// Settings command 754: the protocol of the main menu (built first when it
// is not) through the report output; a cancelled or failed output deletes
// the file, a finished one is shown in the viewer. Without a report output
// nothing is printed and the program log says so.
void PrintInstallProtocol();

// Serves command 754 through the settings commands' dialog hook, before the
// routine stored there so far.
void RegisterInstallProtocol();

}  // namespace orb::shell
