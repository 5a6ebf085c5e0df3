// The data backup's computation: the seven backup groups with their folders,
// archive names and masks, the period in an archive name, the batch files
// that document a backup or restore (and whose command lines the program
// runs itself, word by word, never through a command interpreter), the
// expansion of a group's masks and the check of a foreign archive's member
// names before anything of it is unpacked.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "exchange/core/archive_members.h"

namespace orb::service {

inline constexpr int kBackupGroupCount = 7;
inline constexpr int kCompleteBackupGroup = 6;

struct TBackupGroupInfo {
  std::string archiveName;  // with the period substituted, without extension
  std::string folder;       // with a trailing backslash
  std::string mask;         // several masks separated by blanks
  std::string description;  // used in titles
};

// The group's name, mask and description (each at most 79 characters) and
// its folder, whole whatever its length; an unknown group gives empty texts.
TBackupGroupInfo BackupGroupInfo(int group);
// The name cut to 8 characters with its first "rr" replaced by the year and
// its first "mm" by the month of a period file suffix "MMRR" (the current
// period's without the second argument).
std::string SubstitutePeriodInArchiveName(std::string_view name, std::string_view periodSuffix);
std::string SubstitutePeriodInArchiveName(std::string_view name);
// The archive's file name: the group's name with the archive extension.
std::string BackupArchiveFileName(const TBackupGroupInfo& info);

// The full names of the three batch files in the working folder; nothing is
// written.
std::string WriteGroupBackupBatch(int group);
std::string WriteCompleteBackupBatch();
std::string WriteRestoreBatch();

// The lines of the batch files (Kamenický) for the working date given as
// "dd.mm.rrrr".
std::vector<std::string> GroupBackupBatchLines(int group, std::string_view commandLine, std::string_view date);
std::vector<std::string> CompleteBackupBatchLines(std::string_view program, std::string_view date);
std::vector<std::string> RestoreBatchLines(std::string_view date);
// The answer file of the diskette formatting.
std::vector<std::string> FormatAnswerLines();
// Writes the lines with CR LF; false when the file cannot be written.
bool WriteBatchLines(const std::string& dosName, const std::vector<std::string>& lines);
// The lines of a batch file (CR LF or LF), empty when it cannot be read.
std::vector<std::string> ReadBatchLines(const std::string& dosName);

// The command lines of a batch file that the program runs: every line but
// the empty ones, comments ("REM", "::"), "echo" lines (also "@echo") and
// "color"; each as its words.
std::vector<std::vector<std::string>> BatchCommands(const std::vector<std::string>& lines);
// A command's words with every word that holds "*" or "?" replaced by the
// names of the folder's files that match it (without regard to case, sorted;
// a word that matches nothing is dropped). With recursive, the files of the
// subfolders match too, named by their relative paths; switches of the DOS
// archiver's complete backup ("-amrx", "-cm+") are dropped, since the
// program gives the files itself.
std::vector<std::string> ExpandCommandWords(const std::vector<std::string>& words, const std::string& nativeFolder,
                                            bool recursive);
// A mask of the directory search (a group's masks, the clean-up's): in the
// 8.3 form a "*" fills its part with "?", a "?" matches any character or the
// padding, without regard to case; "*.*" every file. Longer names match as
// shell patterns.
bool NameMatchesDosMask(std::string_view name, std::string_view mask);
// The archiver's command word for unpacking: the stored default carries DOS
// switches the archivers here do not know and becomes "e"; a user's own
// command stays as typed.
std::string UnpackCommandWords(std::string_view command);

// The member names of an archive (LZH or ZIP): exchange/core/archive_members.h.
using exchange::ListArchiveMembers;

}  // namespace orb::service
