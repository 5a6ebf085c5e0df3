// The list of the import prescription's sources (link_import.h): the user
// picks the files, changes the prescription or shows the paths.
#pragma once
#include <string_view>

#include "closing/screens/link_import.h"

namespace orb::closing {

// 0 leave, 1 reload (another prescription chosen), 2 redraw, 3 import.
int ChooseImportFiles(TImportState& s);

// Command 478.
void ImportLinkFiles(std::string_view period);

}  // namespace orb::closing
