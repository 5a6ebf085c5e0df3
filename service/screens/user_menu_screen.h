// The user menu on screen: the list of the commands used with its four
// orders and the entry form " Akce ", command 775 and the quick start from
// the main menu, which runs the chosen command through the dispatcher.
#pragma once
#include <string>

#include "recfile/record_file.h"
#include "service/core/user_menu.h"
#include "ui/entry/entry_screen.h"

namespace orb::service {

bool BrowseUserMenu(recfile::TRecordFile* file, bool selectMode);
std::string UserMenuRow(const TUserMenuRecord& r);
std::string UserMenuHeader(int key);
// The check of the form's command field: a number of a menu item that starts
// a command (not a submenu, not disabled); an empty or other number offers the
// menu tree " MENU " and takes the chosen item's number into the field.
bool ValidateUserMenuCommand(ui::TEntryField& field, uint8_t& code, std::string& message);
// The list on the first entry of its order, the second one for key 2.
void PositionUserMenu();
// The quick start: the list in select mode; the chosen command is counted
// and run through the dispatcher. False when none was chosen.
bool QuickStartFromUserMenu();

}  // namespace orb::service
