// The user's optional command menu: the text file ORB.MNU of the working
// folder (its last two characters the station number on a station other
// than "00"), edited with any text editor. A line whose first character is
// neither a blank nor "!" starts an entry and is its caption, a line that
// begins with a blank is a command of the entry above, a line that begins
// with "!" ends the menu (the rest of the file is comment). A missing file
// is created with the default content.
//
// The commands of the entry chosen are copied line for line into the batch
// file EXMNU_<station>.BAT of the temporary folder, from which they run.
#pragma once
#include <string>
#include <vector>

namespace orb::service {

std::string OptionalMenuFileName();
std::string OptionalMenuBatchName();
// The content a missing menu file is created with (Kamenický lines).
std::vector<std::string> DefaultOptionalMenuLines();

// The menu file's lines; a file that cannot be read is created with the
// default content (and those lines given). Answers the DOS error of the
// read or of the creation, 0 when the lines are there.
int LoadOptionalMenuLines(std::vector<std::string>& lines);
// The captions of the entries up to the end marker, in file order.
std::vector<std::string> OptionalMenuCaptions(const std::vector<std::string>& lines);
// The command lines of entry n (1 the first), each as the file has it (the
// leading blank included); empty for an entry without commands or one
// that is not there.
std::vector<std::string> OptionalMenuCommands(const std::vector<std::string>& lines, int n);

// Reads the menu file and writes the commands of entry n into the batch
// file. Answers the DOS error of either file (nothing else done), 0
// otherwise; commands gets the lines written (none: no batch file is
// needed and none is written).
int WriteOptionalMenuBatch(int n, std::vector<std::string>& commands);

}  // namespace orb::service
