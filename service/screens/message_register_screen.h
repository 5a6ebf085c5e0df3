// The message register on screen (command 487): the menu of the registers
// of the definition file, the browse of a register with its eleven orders,
// the entry form " Zpráva ", the supplement (F11), the renumbering of the
// order and the dBASE export and import of ZPRAVY.DBF.
#pragma once
#include <string>

#include "service/core/message_register.h"

namespace orb::service {

void ShowMessageRegister();
bool BrowseMessages(recfile::TRecordFile* file);
std::string MessageListRow(const TMessageRecord& r, int key);
std::string MessageListHeader(int key);

}  // namespace orb::service
