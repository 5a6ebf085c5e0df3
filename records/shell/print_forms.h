// The program's default print-control forms: small form files whose first
// line begins with "%" and whose section names the action a print performs
// (the standard print by the installation's form, the print by the user's
// own forms, the DBF export for an outside report generator, the report
// generator's heads and lines), and the group files that list the forms of
// a group. WriteDefaultPrintForms writes the whole default set into the
// forms folder, overwriting what is there; it runs for a new global register
// and as a special action of an action file.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orb::shell {

// One default file: its name (without folder) and its lines (Kamenický).
struct TDefaultFormFile {
  std::string name;
  std::vector<std::string> lines;
};

// Every default file in the order they are written.
std::vector<TDefaultFormFile> DefaultPrintForms();

// Writes every file into the forms folder (lines ended by CR LF). Before
// each file, when protocolLine is given, it receives "FRM: " + the file
// name. A file that cannot be created is left missing; nothing is reported.
void WriteDefaultPrintForms(const std::function<void(std::string_view)>& protocolLine = {});

}  // namespace orb::shell
