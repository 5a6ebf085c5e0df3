/*
 * Keeps a user-editable text menu and turns a chosen entry into a batch file. The first character
 * of a line decides its role, and both scans stop at the first "!" line. Captions and commands are
 * taken from the same lines, so the caption at index i belongs to entry number i + 1.
 */
#include "service/core/optional_menu.h"

#include "base/kamenicky.h"
#include "print/core/variables_text_io.h"
#include "records/shell/file_names.h"

namespace orb::service {

namespace {

enum TLineKind { lkEntry, lkCommand, lkEnd, lkNone };

// The empty test must come first, as the others read line[0]. Empty lines are ignored and do not
// end an entry.
TLineKind KindOf(const std::string& line) {
  if (line.empty()) return lkNone;
  if (line[0] == ' ') return lkCommand;
  if (line[0] == '!') return lkEnd;
  return lkEntry;
}

}  // namespace

std::string OptionalMenuFileName() { return shell::GetFileName(4); }
std::string OptionalMenuBatchName() { return shell::GetFileName(8); }

std::vector<std::string> DefaultOptionalMenuLines() {
  return {
      "1. Norton Comander",
      " @ECHO OFF",
      " CLS",
      " CD C:\\",
      " NC",
      std::string("2. Výpis adresáře disku ..."_kam),
      " @ECHO OFF",
      " CLS",
      " C:",
      " DIR",
      " ECHO STISKNI COKOLIV ...",
      " PAUSE > NULL",
      std::string("3. Výpis obsazení paměti..."_kam),
      " @ECHO OFF",
      " CLS",
      " MEM/C|MORE",
      " ECHO STISKNI COKOLIV ...",
      " PAUSE > NULL",
      "!",
      std::string(50, '=') + " ",
      std::string("  Pamatujte, že řádek začínající :"_kam),
      std::string("    a) jakýmkoliv znakem označuje nabídku."_kam),
      std::string("    b) mezerou je interpretován jako příkaz DOSu"_kam),
      std::string("    c) \"!\" označuje konec nabídky ... "_kam),
      "",
  };
}

// Any read error leads to the defaults being written and returned with 0; lines is empty only when
// that write fails too.
int LoadOptionalMenuLines(std::vector<std::string>& lines) {
  lines.clear();
  const std::string name = OptionalMenuFileName();
  if (print::ReadTextFileLines(name, lines) == 0) return 0;
  lines = DefaultOptionalMenuLines();
  const int err = print::WriteTextFileLines(name, lines);
  if (err != 0) lines.clear();
  return err;
}

std::vector<std::string> OptionalMenuCaptions(const std::vector<std::string>& lines) {
  std::vector<std::string> captions;
  for (const std::string& line : lines) {
    const TLineKind k = KindOf(line);
    if (k == lkEnd) break;
    if (k == lkEntry) captions.push_back(line);
  }
  return captions;
}

// n counts from 1. With the default lines and n = 2, the second caption raises entry to 2, its
// five commands are collected with their leading space, and the third caption ends the scan.
std::vector<std::string> OptionalMenuCommands(const std::vector<std::string>& lines, int n) {
  std::vector<std::string> commands;
  int entry = 0;
  for (const std::string& line : lines) {
    const TLineKind k = KindOf(line);
    if (k == lkEnd) break;
    if (k == lkEntry) {
      if (entry == n) break;
      ++entry;
    } else if (k == lkCommand && entry == n) {
      commands.push_back(line);
    }
  }
  return commands;
}

// A result of 0 with commands empty means the entry has none and the batch file was left
// untouched.
int WriteOptionalMenuBatch(int n, std::vector<std::string>& commands) {
  commands.clear();
  std::vector<std::string> lines;
  if (const int err = print::ReadTextFileLines(OptionalMenuFileName(), lines); err != 0) return err;
  std::vector<std::string> found = OptionalMenuCommands(lines, n);
  if (found.empty()) return 0;
  if (const int err = print::WriteTextFileLines(OptionalMenuBatchName(), found); err != 0) return err;
  commands = std::move(found);
  return 0;
}

}  // namespace orb::service
