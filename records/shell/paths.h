// Paths of the program shell. Names are built the DOS way in memory, with
// "\" between the levels ("\LST" means the working folder's LST). The file
// system is reached through NativePath, the file layer's mapping
// (platform/file.h): "\" and "/" both separate, a drive letter is dropped,
// and a level that does not exist as spelled is looked up without regard to
// case in its folder (data copied from DOS is often lower case). Names are
// the file system's bytes, as the file layer takes them.
//
// The working folder (ProgramDirectory) is held without a trailing separator:
// the folder given by the start switch /B= when one was given, else the
// current folder. The folder rules themselves are the common utilities'
// (common/paths.h); the override reaches them through common::ProgramDirectoryOptionHook.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orb::shell {

// The working folder without a trailing backslash.
std::string ProgramDirectory();
// Set by the command line (/B=); empty: the current folder is used.
void SetProgramDirectoryOverride(std::string_view folder);
// The current folder of the process as a program text.
std::string CurrentFolderText();

// Empty stays empty; one character gives ProgramDirectory; a text that begins
// with one backslash (not two) is appended to ProgramDirectory; anything else
// stays; a trailing backslash is removed. Nothing is created or tested.
std::string ExpandPath(std::string_view path);

// Creates every missing level of the folder (a trailing separator is
// ignored). An empty path counts as created. When a level cannot be
// made the file-error warning "Vytvoření adresáře" (one that cannot be
// entered: "Nastavení adresáře") is shown with the level and the error, and
// the result is false.
bool CreateDirectoryPath(std::string_view path);

// The Linux path of a program name (see above).
std::string NativePath(std::string_view name);

bool FileExists(std::string_view name);    // a file, not a folder
bool FolderExists(std::string_view name);  // a folder that may be entered
// The last level of a name ("C:\UCTO\DOK0526H" -> "DOK0526H").
std::string FileNamePart(std::string_view name);

// Masks with "?" and "*" over the last level of the name, compared without
// regard to case, matching files only.
bool MaskMatches(std::string_view mask, std::string_view name);
bool FileMaskHasMatch(std::string_view mask);
// The files (not folders; links followed) the mask matches, each as the
// mask's folder part + its name, in the order of their names.
std::vector<std::string> FilesOfMask(std::string_view mask);
// Deletes every file (not folders) matching the mask; failures are ignored.
void DeleteFilesByMask(std::string_view mask);

// Upper case of a Kamenický text's ASCII letters.
std::string UpperAscii(std::string_view text);

}  // namespace orb::shell
