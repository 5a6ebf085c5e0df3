// Path rules every module uses to name its files: the program folder, names
// relative to it, joining, shortening for display, making a whole folder
// path with error boxes, and the identity of a disk.
//
// Names are built the DOS way in memory ("\" between levels; "/" is taken as
// a separator too, so Linux folders pass through). The file system is
// reached through the file layer's name mapping (platform/file.h): a drive
// letter is dropped and a level not found as spelled is looked up without
// regard to case.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::common {

// The program folder given at start (the shell's ProgramDirectoryOption).
// Default: none given.
extern THook<std::string()> ProgramDirectoryOptionHook;

// The configured program folder, else the current folder.
std::string ProgramDirectory();
// The current folder of the process.
std::string CurrentDirectory();

// dir with a trailing "\" added when missing, followed by name; name alone
// when dir is empty.
std::string JoinPath(std::string_view dir, std::string_view name);
// dir without a trailing "\", then "\" unless rest begins with one, then rest.
std::string ConcatPath(std::string_view dir, std::string_view rest);
// "" stays ""; one character gives ProgramDirectory; a name that begins with
// one "\" (not "\\") goes under ProgramDirectory; anything else stays as
// given. A trailing "\" is removed from the result.
std::string ExpandPath(std::string_view name);
// The folder part of path with a trailing "\", shortened to maxLength for
// display as "C:\..\LAST\".
std::string ShortenPath(std::string_view path, size_t maxLength);
// The path up to, not including, its (n+1)-th "\" (one is appended first
// when the path does not end with one): n = 1 gives "C:\DATA" of
// "C:\DATA\UNIT\".
std::string PathPrefix(std::string_view path, int n);
// The file-error box every module shows: the caption framed, "Soubor  : "
// and "Adresář : " with the name's parts (when a name is given),
// "Chyba   : " with the code and the DOS text of the code. A "~" in a name
// is shown, not taken as a line break (the box breaks lines at byte 0Bh).
// Code 0 shows nothing and answers false; otherwise true. Nothing goes to
// the program log.
bool ReportFileError(std::string_view caption, std::string_view fileName, int errorCode);
// The box's text, as ReportFileError shows it (line break byte 0Bh).
std::string FileErrorText(std::string_view caption, std::string_view fileName, int errorCode);

// The folder exists and may be entered.
bool DirectoryExists(std::string_view dir);
// Makes every missing level of the path, top down. A level that cannot be
// made shows the file-error box "Vytvoření adresáře", one that cannot be
// entered "Nastavení adresáře"; the answer is then false. "" is done.
bool CreateDirectoryPath(std::string_view path);

// The identity of a drive: 0 for a drive that does not exist. Drive 0 is
// the current drive, 1 ... 26 the drives A ... Z. On Linux every drive
// letter names the one file-system tree (the file layer drops the letter),
// so every existing drive gives the device number of the file system that
// holds the program folder (6, the class of a hard disk, when it cannot be
// read).
uint32_t DiskIdentity(uint8_t drive);

}  // namespace orb::common
