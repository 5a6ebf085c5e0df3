// F9 in a record form ("Tisk formuláře"): the form as the screen shows it
// into the list folder's file of the table (its file name without the
// folder, ".LST"), then the viewer.
#pragma once
#include <string>

#include "recfile/record_file.h"

namespace orb::print {

// The list file of the table's form: the list folder, the table's file name
// without its folder and ".LST", at most 79 characters.
std::string RecordFormListName(const recfile::TRecordFile* table);
// A form larger than its window, drawn in its virtual screen while the real
// screen takes the output: every row of the virtual screen as a plain text
// line; otherwise the form window's area of the screen, row by row. Then
// the viewer shows the file. A file that cannot be written is reported
// under "Tisk formuláře" and nothing is shown.
void PrintRecordForm(recfile::TRecordFile* table);

}  // namespace orb::print
