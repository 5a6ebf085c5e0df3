// The service tools' screens: the system-information report shown in the
// viewer, the optional menu "Volitelná" of ORB.MNU and its entries run
// through the door for outside programs, and the file-list viewer (the
// legislation and documentation folders, the processing protocols).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "service/core/file_list_rows.h"

namespace orb::service {

// Writes the report and opens it in the viewer.
void ShowSystemInfo();

// The pull-down "Volitelná" at column 20, row 10, one item per entry; Enter
// or the space bar runs the entry, Esc closes it.
void ShowOptionalMenu();
// Runs entry n: its command lines, copied into the batch file, each run in
// turn through the door as the words of a command (a line that cannot be
// started stops the rest). Answers the DOS error of the menu or batch file
// (nothing run), 0 otherwise (also when the entry had no commands).
int16_t RunOptionalMenuEntry(int n);

// The file-list viewer: title cut to 30, the window widened by extraWidth.
void ShowFileList(std::string_view mask, std::string_view title, int extraWidth);
// A row the caller's test accepts is marked as well, for the duration of
// one ShowFileList (none by default).
extern std::function<bool(const TFileListRow& row)> FileListRowTest;

// Alt+L and Alt+N: the legislation and documentation folders.
void ShowLegislation();
void ShowDocumentation();

}  // namespace orb::service
