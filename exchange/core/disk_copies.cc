/*
 * Copies files to and from disks, splitting a file that does not fit one medium into numbered
 * parts and joining them again. CopyFileAcrossDisks writes each part with a SAVEINFO record
 * holding the file's name, full size and start time; RestoreFileAcrossDisks uses those records to
 * accept the media in order and joins the parts in a TMP file before replacing the target. The
 * data itself goes through CopyFileBlocks, and MediumPath turns names on a transfer drive into
 * Linux paths. The prompts share the DiskAlreadyAskedFor flag, which decides whether the user is
 * asked for a medium.
 */
#include "exchange/core/disk_copies.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "exchange/core/file_utils.h"
#include "platform/file.h"
#include "recfile/error_texts.h"
#include "records/shell/paths.h"

namespace orb::exchange {
namespace {

namespace fs = std::filesystem;

// Bytes left unused on each medium. The fit test, the size of a part and the check for other files
// all use it, so they change together.
constexpr int64_t kReserve = 5000;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
char UpAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// statvfs counts both block figures in f_frsize units, and f_bavail leaves out blocks reserved for
// the superuser. When the call fails the result is a default TMediumSpace.
TMediumSpace DefaultMediumSpace(const std::string& folder) {
  struct statvfs st {};
  if (::statvfs(folder.c_str(), &st) != 0) return {};
  return {int64_t(st.f_blocks) * int64_t(st.f_frsize), int64_t(st.f_bavail) * int64_t(st.f_frsize)};
}

// The folder of a name (Linux path): for a transfer drive its folder.
std::string FolderOf(const std::string& native) {
  const fs::path p(native);
  // A bare file name has no parent path; "." keeps the result usable for directory and space
  // queries.
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

std::string NumberText(int part) {
  return std::string("číslo■\x04\x10"_kam) + std::to_string(part) + "\x11\x04" + "\xFE";
}

std::string FramedTitle(std::string_view title) { return BoxedLineHook(title); }

// Seconds since midnight, 14:05:09 giving 50709. The value marks one backup run: SaveInfoRecord
// writes it as a time of day and ReadSaveInfo turns it back into the same number for comparison.
int32_t NowSeconds() {
  const common::TClockReading c = common::SystemClockHook();
  return c.hours * 3600 + c.minutes * 60 + c.seconds;
}

// Also cuts a longer text, which keeps the columns of SaveInfoRecord in place.
std::string Pad(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

// The colon counts as a separator too, so "A:ZAL.DAT" gives "ZAL.DAT".
std::string FileNameOnly(std::string_view name) {
  const size_t at = name.find_last_of("\\/:");
  return std::string(at == std::string_view::npos ? name : name.substr(at + 1));
}

void EraseNative(const std::string& native) { platform::DeleteFile(native); }

// ReadSaveInfo takes the lowest numbered record it finds, so records of an earlier backup have to
// go before a medium gets a new part.
void EraseSaveInfos(const std::string& folder) { shell::DeleteFilesByMask(folder + "/SAVEINFO.*"); }

// Copies blocks from the source at sourcePos into the target at targetPos
// until the source ends, copied reaches total or partLimit bytes (negative:
// no limit) went into the target; copied grows. A full medium ends with
// false without a box.
bool CopyFileBlocks(const std::string& sourceName, platform::TFileHandle source, int64_t sourcePos,
                    const std::string& targetName, platform::TFileHandle target, int64_t targetPos, int64_t total,
                    int64_t& copied, int64_t partLimit, std::string_view title) {
  std::string buffer(CopyBufferSize, '\0');
  int64_t written = 0;
  for (;;) {
    size_t chunk = buffer.size();
    // With a limit of 100000 and a buffer of 65520 the chunks are 65520 and 34480; the next one is
    // 0 and ends the part.
    if (partLimit >= 0 && int64_t(chunk) > partLimit - written) chunk = size_t(partLimit - written);
    if (chunk == 0) return true;
    size_t got = 0;
    if (const platform::TDosError e =
            platform::ReadAt(source, uint64_t(sourcePos + written), buffer.data(), chunk, got);
        e != platform::deNone) {
      ReportFileError(title, sourceName, e);
      return false;
    }
    // The end of the source is a success even if copied has not reached total. A restore needs
    // this to go on from one part to the next, and checks the sum itself at the end.
    if (got == 0) return true;
    size_t put = 0;
    const platform::TDosError e = platform::WriteAt(target, uint64_t(targetPos + written), buffer.data(), got, put);
    if (e == platform::deDiskFull) return false;
    if (e != platform::deNone) {
      ReportFileError(title, targetName, e);
      return false;
    }
    // A short write without an error also counts as a full medium; its bytes are not added to
    // copied.
    if (put < got) return false;
    written += int64_t(put);
    copied += int64_t(put);
    // The window shows what is copied where, not the share done: its bar
    // asks whether to stop at a pressed key, and a copy is not stopped.
    if (copied >= total) return true;
  }
}

void OpenCopyProgress(std::string_view source, std::string_view target) {
  progress::Open("Kopírovaní dat"_kam);
  progress::SetLine2(source);
  progress::SetLine3(target);
}

// Creates the folder of a Linux path when it is missing.
bool EnsureFolderOf(const std::string& native, std::string_view title) {
  std::error_code ec;
  const std::string folder = FolderOf(native);
  if (fs::is_directory(folder, ec)) return true;
  // The outcome is judged by ec, because create_directories also returns false when there was
  // nothing to create.
  fs::create_directories(folder, ec);
  if (ec) ReportFileError(title, native, platform::dePathNotFound);
  return !ec;
}

// False when stat fails on either path, so CopyFileTo creates the target folder before asking.
bool SameFileSystem(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

// The medium's root for the space questions: the transfer drive's folder,
// else the target's folder.
std::string SpaceFolder(std::string_view name) {
  const char letter = TransferDriveOf(name);
  if (letter != 0) return TransferDriveFolder(letter);
  return FolderOf(MediumPath(name));
}

}  // namespace

// Read at the start of each block copy. It has to stay above 0, as an empty chunk ends the copy as
// if it were complete.
size_t CopyBufferSize = 65520;

THook<TMediumSpace(const std::string&)> MediumSpaceHook(DefaultMediumSpace);
// Only A: and B:, in upper or lower case, count as transfer drives; "b:X" gives 'B' and any other
// name 0.
char TransferDriveOf(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') {
    const char c = UpAscii(name[0]);
    if (c == 'A' || c == 'B') return c;
  }
  return 0;
}

// An empty result means that the transfer drive has no folder. Separators after the colon are
// dropped, so "A:X" and "A:\X" name the same file, and "A:" alone is the drive's folder itself.
std::string MediumPath(std::string_view name) {
  const char letter = TransferDriveOf(name);
  if (letter == 0) return platform::NativeFileName(name);
  const std::string root = TransferDriveFolder(letter);
  if (root.empty()) return {};
  std::string rest(name.substr(2));
  while (!rest.empty() && IsSeparator(rest.front())) rest.erase(0, 1);
  if (rest.empty()) return root;
  return platform::NativeFileName(root + "/" + rest);
}

// A transfer drive counts as removable without a look at the mounts, even while nothing is in it.
bool IsOnRemovableMedium(std::string_view name) {
  if (TransferDriveOf(name) != 0) return true;
  platform::TMountedMedium m;
  return platform::FindMountOf(MediumPath(name), m) && m.removable;
}

std::string MediumShownName(std::string_view name) {
  const char letter = TransferDriveOf(name);
  if (letter != 0) return std::string(1, letter) + ":";
  return FolderOf(MediumPath(name));
}

// ---- Device dialogue ----

bool& DiskAlreadyAskedFor() {
  static bool asked = false;
  return asked;
}

// For A: and B: the medium is present when the drive's folder exists; the loop warns and asks
// again until it does or the user gives up. Other removable media get the question only when the
// flag is already set, and a fixed disk gets none. A diskNumber of 0 leaves the number out of the
// text.
bool PromptInsertDisk(std::string_view title, int diskNumber, std::string_view name) {
  const char letter = TransferDriveOf(name);
  if (letter != 0) {
    const std::string folder = TransferDriveFolder(letter);
    if (folder.empty()) {
      ReportNoDisketteDrive(title, letter);
      return false;
    }
    const std::string numberText = diskNumber != 0 ? NumberText(diskNumber) : std::string();
    const std::string question = FramedTitle(title) + std::string("Do mechaniky [\x01") + letter + ":\x01] " +
                                 std::string("vložte disketu "_kam) + numberText +
                                 std::string("a uzavřete dvířka.~\x03Pokračovat v akci ?"_kam);
    // The short circuit skips the first question; a missing folder still brings it up through the
    // loop below.
    bool yes = !DiskAlreadyAskedFor() || QuestionHook(question);
    DiskAlreadyAskedFor() = true;
    std::error_code ec;
    while (yes && !fs::is_directory(folder, ec)) {
      WarningHook(FramedTitle(title) + std::string("V mechanice [\x01") + letter +
                  std::string(":\x01] nebyla nalezena disketa■!"_kam));
      yes = QuestionHook(question);
    }
    return yes;
  }
  if (IsOnRemovableMedium(name) && DiskAlreadyAskedFor()) {
    const bool yes = QuestionHook(FramedTitle(title) + std::string("Do zařízení [\x01"_kam) + MediumShownName(name) +
                                  std::string("\x01] vložte disk. ~\x03Pokračovat v akci ?"_kam));
    DiskAlreadyAskedFor() = true;
    if (!yes) return false;
  }
  DiskAlreadyAskedFor() = true;
  return CheckDeviceReady(name, title);
}

// Names without a transfer drive are accepted at once, without touching the disk.
bool CheckDeviceReady(std::string_view name, std::string_view title) {
  const char letter = TransferDriveOf(name);
  std::error_code ec;
  const std::string folder = letter != 0 ? TransferDriveFolder(letter) : std::string();
  if (letter == 0 || (!folder.empty() && fs::is_directory(folder, ec))) return true;
  WarningHook(FramedTitle(title) + std::string("Zařízení [\x01"_kam) + MediumShownName(name) +
              std::string("\x01].~Zařízení není připraveno."_kam));
  return false;
}

// With testWrite the medium is tried by creating a file and, if removable, measured against
// requiredBytes. Otherwise fileName itself must open, or its folder must exist when it holds
// wildcards. False comes after a message or the user's own refusal, so callers need not report it
// again.
bool CheckTargetDisk(std::string_view fileName, bool testWrite, std::string_view title, int64_t requiredBytes) {
  const char letter = TransferDriveOf(fileName);
  const std::string native = MediumPath(fileName);
  if (native.empty()) {
    ReportNoDisketteDrive(title, letter);
    return false;
  }
  int status = 0;
  std::string reason;
  std::error_code ec;
  if (testWrite) {
    TWaitBox testing(std::string("Testování zápisu na zařízení [\x01"_kam) + MediumShownName(fileName) + "\x01]");
    // The trial file takes the target's name with another extension, so an existing target is not
    // written to: ZAL.001 is tried as ZAL.!!! and the trial is deleted at once.
    const std::string test = fs::path(native).replace_extension("!!!").string();
    platform::TFileHandle h = platform::InvalidFileHandle;
    status = platform::CreateFile(test, h);
    if (status == 0) {
      platform::CloseFile(h);
      platform::DeleteFile(test);
    }
    if (status == 0 && IsOnRemovableMedium(fileName)) {
      const TMediumSpace space = MediumSpaceHook(SpaceFolder(fileName));
      // An existing target will be overwritten, so its size counts as free.
      const int64_t own = fs::is_regular_file(native, ec) ? int64_t(fs::file_size(native, ec)) : 0;
      // The second condition asks whether other files take up more than the reserve. With 1400000
      // in total, 300000 free and 600000 required, the user is asked to clear the medium. A nearly
      // empty one with 1398000 free passes here even for 3000000, because only 2000 are in use and
      // clearing would gain nothing; such a copy is split instead.
      if (space.free + own < requiredBytes + kReserve && space.total - (space.free + own) > kReserve) {
        const bool clear = WarningQuestionHook(
            std::string("Na disketě jsou neznámé soubory !"_kam) + "~" +
            std::string("~\x01Kopírovaný soubor je větší, než je volné místo na disketě.\x01 ~~"_kam) +
            std::string("Pokud chcete disketu použít pro kopírování, musí program soubory na disketě zrušit.~~"_kam) +
            std::string("\x03Pokračovat vymazáním diskety ?\x03 "_kam));
        if (!clear) return false;
        bool cleared = false;
        {
          TWaitBox clearing(std::string("Probíhá rušení všech souborů v mechanice [\x01"_kam) +
                            MediumShownName(fileName) + "\x01]");
          // Only A: and B: are ever cleared; for other removable media cleared stays false and the
          // check ends with the warning.
          cleared = letter != 0 && ClearDisketteFiles(std::string(1, letter) + ":\\");
        }
        if (!cleared) {
          testing.Close();
          WarningHook(FramedTitle("Kopírování souboru"_kam) +
                      std::string("Nelze vymazat soubory v mechanice [\x01"_kam) +
                      (letter != 0 ? std::string(1, letter) : MediumShownName(fileName)) + "\x01]");
          return false;
        }
      }
    }
  } else {
    // A mask names no single file to open, so only its folder is tested.
    if (HasWildcards(fileName)) {
      status = fs::is_directory(FolderOf(native), ec) ? 0 : platform::dePathNotFound;
    } else {
      platform::TFileHandle h = platform::InvalidFileHandle;
      status = platform::OpenFile(native, true, true, h);
      if (status == 0) platform::CloseFile(h);
    }
    if (status == platform::deFileNotFound)
      reason = letter != 0
                   ? std::string(" ~Vložena nesprávná disketa. ~\x01Použijte jinou disketu a tuto akci opakujte. "_kam)
                   : std::string(" ~Hledaný soubor není v adresáři, kde byl očekáván. "_kam);
  }
  if (status != 0 && status != 103) {
    // The box height is a program-wide setting, so it is put back for later messages.
    const int16_t saved = MessageGlobals.MessageBoxHeightStep;
    MessageGlobals.MessageBoxHeightStep = 2;
    WarningHook(FramedTitle(fileName) + "~" + recfile::DosErrorText(status) + "~" + reason);
    MessageGlobals.MessageBoxHeightStep = saved;
    return false;
  }
  return true;
}

// For removable media the check is repeated until it passes or the user refuses. Each round after
// the first begins with a question, since the first prompt has set DiskAlreadyAskedFor; that gives
// the user a way out of the loop.
bool PrepareTargetDisk(std::string_view fileName, bool testWrite, std::string_view title, int64_t requiredBytes) {
  if (!IsOnRemovableMedium(fileName)) return CheckTargetDisk(fileName, testWrite, title, requiredBytes);
  for (;;) {
    if (!PromptInsertDisk(title, 0, fileName)) return false;
    if (CheckTargetDisk(fileName, testWrite, title, requiredBytes)) return true;
  }
}

// A letter outside A to Z gets the success message alone.
void PromptRemoveDisk(std::string_view title, char drive) {
  drive = UpAscii(drive);
  std::string text = FramedTitle(title) + std::string("Hotovo, akce proběhla bez chyby."_kam);
  if (drive == 'A' || drive == 'B')
    text += std::string(" ~~\x01Vyjměte disketu z mechaniky [\x02"_kam) + drive + ":\x02].";
  else if (drive >= 'C' && drive <= 'Z')
    text += std::string(" ~Vyjměte disk ze zařízení [\x02"_kam) + drive + ":\x02].";
  ReportHook(text);
}

// ---- Copies ----

bool CopyFileTo(std::string_view source, std::string_view target, bool move) {
  const std::string_view kTitle = "Kopírování dat"_kam;
  if (source == target) {
    WarningHook(FramedTitle("Kopírování souboru"_kam) +
                std::string("Ve stejném adresáři nelze kopírovat soubory se stejným názvem."_kam));
    return false;
  }
  const std::string from = MediumPath(source), to = MediumPath(target);
  if (from.empty() || to.empty()) {
    ReportNoDisketteDrive(kTitle, TransferDriveOf(from.empty() ? source : target));
    return false;
  }
  std::error_code ec;
  // Catches two spellings of one path, which the text comparison above lets through. It has to run
  // before the target is created, or a file would be copied onto itself.
  if (fs::weakly_canonical(from, ec) == fs::weakly_canonical(to, ec)) {
    WarningHook(FramedTitle("Kopírování souboru"_kam) +
                std::string("Ve stejném adresáři nelze kopírovat soubory se stejným názvem."_kam));
    return false;
  }
  if (move) {
    // The folder must exist first, because SameFileSystem reads its device number.
    fs::create_directories(FolderOf(to), ec);
    if (SameFileSystem(from, FolderOf(to))) return RenameFile(from, to);
  }
  platform::TFileHandle in = platform::InvalidFileHandle, out = platform::InvalidFileHandle;
  if (const platform::TDosError e = platform::OpenFile(from, true, true, in); e != platform::deNone) {
    ReportFileError(kTitle, source, e);
    return false;
  }
  uint64_t size = 0;
  platform::GetFileSize(in, size);
  if (const platform::TDosError e = platform::CreateFile(to, out); e != platform::deNone) {
    platform::CloseFile(in);
    ReportFileError(kTitle, target, e);
    return false;
  }
  OpenCopyProgress(source, target);
  int64_t copied = 0;
  bool ok = CopyFileBlocks(std::string(source), in, 0, std::string(target), out, 0, int64_t(size), copied, -1, kTitle);
  progress::Close();
  platform::CloseFile(in);
  // CloseFile sits in the initialiser so that it runs in any case. Its error is reported only if
  // the copy had succeeded until then, which keeps a failed copy from giving a second message.
  if (const platform::TDosError e = platform::CloseFile(out); ok && e != platform::deNone) {
    ReportFileError(kTitle, target, e);
    ok = false;
  }
  if (!ok) {
    EraseNative(to);
    return false;
  }
  if (move) EraseNative(from);
  return true;
}

// True when at least one file was copied; a failure does not stop the remaining ones.
bool CopyFilesByMask(std::string_view mask, std::string_view targetFolder, bool move) {
  const std::string native = platform::NativeFileName(mask);
  const std::string folder = FolderOf(native);
  const std::string pattern = FileNameOnly(mask);
  std::error_code ec;
  std::vector<std::string> names;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // is_regular_file follows links, so links need a test of their own to be left out.
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    const std::string n = it->path().filename().string();
    if (shell::MaskMatches(pattern, n)) names.push_back(n);
  }
  // The names are gathered before the first copy, since a move takes files out of the folder being
  // listed. Sorting makes the order independent of the file system.
  std::sort(names.begin(), names.end());
  bool any = false;
  std::string to(targetFolder);
  if (!to.empty() && !IsSeparator(to.back())) to += '\\';
  for (const std::string& n : names)
    if (CopyFileTo(folder + "/" + n, to + n, move)) any = true;
  return any;
}

// The columns are fixed, as ReadSaveInfo finds the fields by position: name from 1, size from 30,
// time from 50, with 23 + 6 + 14 + 6 characters before it. The part number is not in the line,
// only in the extension of the record's file.
std::string SaveInfoRecord(std::string_view name, int64_t size, int32_t startSeconds) {
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", int(startSeconds / 3600 % 24), int(startSeconds / 60 % 60),
                int(startSeconds % 60));
  std::string r = Pad(std::string(name.substr(0, 23)), 23) + "Vel.: " + Pad(std::to_string(size), 14) +
                  std::string("Čas : "_kam) + time;
  r = Pad(r, 78);
  return r + "\r\n";
}

// "A:\ZAL.DAT" gives "A:\ZAL.002" for part 2 and "A:\ZAL.#02" with the mark '#'; part 0 is the
// whole file under its own name. The number is taken modulo 1000, or 100 with '#', to keep the
// extension at three characters.
std::string SetPartExtension(std::string_view name, int part, char mark) {
  if (part == 0) return std::string(name);
  const size_t start = name.find_last_of("\\/:") == std::string_view::npos ? 0 : name.find_last_of("\\/:") + 1;
  // The search starts after the last separator, so a dot in a folder name is not taken; without a
  // dot the extension is appended.
  const size_t dot = name.find('.', start);
  char ext[8];
  if (mark == '#') std::snprintf(ext, sizeof ext, "#%02d", part % 100);
  else std::snprintf(ext, sizeof ext, "%03d", part % 1000);
  return std::string(name.substr(0, dot)) + "." + ext;
}

// Looks in the folder of fileName for the record with the lowest name, such as SAVEINFO.001. A
// medium without a record gives false silently, while a record that cannot be read or has no valid
// size is reported. info is filled only on success.
bool ReadSaveInfo(std::string_view fileName, TSaveInfo& info, std::string_view title) {
  const std::string native = MediumPath(fileName);
  if (native.empty()) return false;
  const std::string folder = FolderOf(native);
  std::error_code ec;
  std::string found;
  {
    TWaitBox box("Zpracovávám informační soubor"_kam);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string n = it->path().filename().string();
      if (n.size() == 12 && common::KamUpCaseText(n.substr(0, 9)) == "SAVEINFO." && it->is_regular_file(ec) &&
          (found.empty() || n < found))
        found = n;
    }
  }
  if (found.empty() || found.substr(9) == "000") return false;
  const std::string path = folder + "/" + found;
  std::ifstream f(path, std::ios::binary);
  std::string line;
  if (!f || !std::getline(f, line)) {
    ReportFileError(title, path, f ? platform::TDosError(30) : platform::deFileNotFound);
    return false;
  }
  // Padding keeps the column positions inside the line even when it is short or empty, as substr
  // throws when it starts past the end.
  line.resize(80, ' ');
  // column counts from 1. A field ends at its first space or after 20 characters, which is why a
  // restore compares only the first 20 of a name.
  auto field = [&](size_t column) {
    const std::string s = line.substr(column - 1, 79 - (column - 1));
    return s.substr(0, std::min<size_t>(20, s.find(' ')));
  };
  const std::string time = field(50), size = field(30);
  // Lets only digits through to stoll, which throws on text that is no number.
  if (size.empty() || size.find_first_not_of("0123456789") != std::string::npos) {
    WarningHook(FramedTitle(found) + std::string("Informační soubor nebyl nalezen■!"_kam));
    return false;
  }
  int h = 0, m = 0, s = 0;
  // An unreadable time counts as 00:00:00 and does not make the record invalid.
  if (std::sscanf(time.c_str(), "%d:%d:%d", &h, &m, &s) != 3) h = m = s = 0;
  info.backupTime = h * 3600 + m * 60 + s;
  info.fileSize = std::stoll(size);
  info.fileName = common::KamUpCaseText(field(1));
  info.partNumber = std::atoi(found.substr(9).c_str());
  return true;
}

namespace {

// Asks for the medium of one part until one fit for it is in place.
bool PrepareNextDiskette(const std::string& target, int64_t size, int part, int32_t startTime, std::string_view title) {
  for (;;) {
    if (!PromptInsertDisk(title, part, target)) return false;
    TSaveInfo info;
    if (part >= 2 && ReadSaveInfo(target, info, title) && info.backupTime == startTime && info.fileSize == size) {
      // For part 3, a record numbered 2 means the previous medium was left in; another number
      // means that an earlier one came back.
      const std::string why =
          info.partNumber + 1 == part
              ? std::string("V mechanice zůstala původní disketa."_kam)
              : std::string("V mechanice byla nalezena disketa, na které je už část právě kopírovaného souboru."_kam);
      WarningHook(FramedTitle(title) + why + std::string("~\x01Vyjměte disketu z mechaniky"_kam));
      continue;
    }
    if (CheckTargetDisk(target, true, title, size)) return true;
  }
}

// Old records go first and the new one is written only after the part has been closed without an
// error, so a record stands for a finished part. On failure the part is deleted and copied returns
// to its value at entry. Part 0 gets no record.
bool WriteDiskettePart(const std::string& partName, platform::TFileHandle source, const std::string& sourceName,
                       int64_t size, int64_t& copied, int part, int64_t limit, const std::string& record,
                       std::string_view title) {
  const std::string native = MediumPath(partName);
  if (!EnsureFolderOf(native, title)) return false;
  EraseSaveInfos(FolderOf(native));
  platform::TFileHandle out = platform::InvalidFileHandle;
  if (const platform::TDosError e = platform::CreateFile(native, out); e != platform::deNone) {
    ReportFileError(title, partName, e);
    return false;
  }
  const int64_t before = copied;
  // copied is passed twice: by value as the place in the source where this part begins, and by
  // reference as the running sum.
  bool ok = CopyFileBlocks(sourceName, source, copied, partName, out, 0, size, copied, limit, title);
  if (const platform::TDosError e = platform::CloseFile(out); ok && e != platform::deNone) {
    ReportFileError(title, partName, e);
    ok = false;
  }
  if (ok && part > 0) {
    const std::string info = FolderOf(native) + "/" + SetPartExtension("SAVEINFO", part);
    if (const platform::TDosError e = platform::ReplaceFileContents(info, record); e != platform::deNone) {
      ReportFileError(title, info, e);
      ok = false;
    }
  }
  if (!ok) {
    EraseNative(native);
    copied = before;
  }
  return ok;
}

}  // namespace

// Part 0 stands for an undivided copy under the target's own name, parts from 1 on for a split
// one. The same record text goes with each part, and its start time ties the media of one run
// together.
bool CopyFileAcrossDisks(std::string_view source, std::string_view target, std::string_view title) {
  const std::string t(title.substr(0, 50));
  const int32_t start = NowSeconds();
  const std::string from = MediumPath(source);
  platform::TFileHandle in = platform::InvalidFileHandle;
  if (const platform::TDosError e = platform::OpenFile(from, true, true, in); e != platform::deNone) {
    ReportFileError(t, source, e);
    return false;
  }
  uint64_t usize = 0;
  platform::GetFileSize(in, usize);
  const int64_t size = int64_t(usize);
  const std::string record = SaveInfoRecord(FileNameOnly(target), size, start);
  // Closes the source on each way out once it has been opened.
  auto done = [&](bool ok) {
    platform::CloseFile(in);
    return ok;
  };
  if (!PromptInsertDisk(t, 0, target)) return done(false);
  const TMediumSpace space = MediumSpaceHook(SpaceFolder(target));
  if (space.total == 0) {
    const int16_t saved = MessageGlobals.MessageBoxHeightStep;
    MessageGlobals.MessageBoxHeightStep = 1;
    WarningHook(FramedTitle(t) + "\x01" + std::string(target) +
                std::string("\x01~~Na disk nelze kopírovat data.~\x02Volná kapacita disku je nulová.\x02"_kam));
    MessageGlobals.MessageBoxHeightStep = saved;
    return done(false);
  }
  if (space.total < 0) {
    ReportFileError(t, target, 15);
    return done(false);
  }
  int part = 0;
  // The need to split is judged by the free space, the number of media by the total, as
  // CheckTargetDisk may have a medium cleared first. 2500000 bytes on empty media of 1000000 give
  // 995000 per medium and three parts: 995000, 995000 and 510000.
  if (size + kReserve >= space.free) {
    part = 1;
    // Each medium takes its capacity less the reserve.
    const int64_t perMedium = std::max<int64_t>(1, space.total - kReserve);
    const int64_t count = size / perMedium + (size % perMedium != 0 ? 1 : 0);
    const int16_t saved = MessageGlobals.MessageBoxHeightStep;
    MessageGlobals.MessageBoxHeightStep = 2;
    // The literals are split before B and 1 because a hex escape takes in all the hex digits that
    // follow it.
    const bool go =
        QuestionHook(HighlightedLineHook(t) + "~" + std::string("Velikost kopírovaného souboru je"_kam) + " \xFE(\x01" +
                     std::to_string(size) + "\x01)\xFE" + "B.~~" + std::string("Vložená disketa má kapacitu"_kam) +
                     " \xFE(\x01" + std::to_string(space.total) + "\x01)\xFE" + "B.~~" +
                     std::string("Pro kopírování je zapotřebí"_kam) + " " + std::to_string(count) + " " +
                     DisketteCountWord(count) + ". \x03~~" + std::string("Zahájit kopírování na disketu číslo"_kam) +
                     "\xFE \x04\x10"
                     "1\x11\x04 \xFE?");
    MessageGlobals.MessageBoxHeightStep = saved;
    if (!go) return done(false);
  }
  OpenCopyProgress(source, target);
  int64_t copied = 0;
  // The first medium was already asked for above, so the first prompt in the loop must stay
  // silent. That prompt sets the flag again, and later parts are asked for by number.
  DiskAlreadyAskedFor() = false;
  bool ok = true;
  const int64_t limit = part == 0 ? -1 : space.total - kReserve;
  // A medium no larger than the reserve has no room for data. The lower bound of 1 in perMedium
  // only keeps the division above valid for it.
  if (part != 0 && limit <= 0) ok = false;
  for (; ok;) {
    const std::string partName = SetPartExtension(target, part);
    if (!PrepareNextDiskette(partName, size, part, start, t)) {
      ok = false;
      break;
    }
    if (part == 0) EraseSaveInfos(FolderOf(MediumPath(partName)));
    if (!WriteDiskettePart(partName, in, std::string(source), size, copied, part, limit, record, t)) {
      ok = false;
      break;
    }
    if (copied >= size) break;
    ++part;
  }
  progress::Close();
  return done(ok);
}

// source comes back in upper case, the form in which ReadSaveInfo returns names. partMark selects
// the extension form of the parts, as in SetPartExtension. The record of the first medium is kept
// in first, and the later ones must match its start time.
bool RestoreFileAcrossDisks(std::string& source, std::string_view target, std::string_view title, char partMark) {
  const std::string t(title.substr(0, 50));
  source = common::KamUpCaseText(source);
  const std::string expected = FileNameOnly(source);
  TSaveInfo first;
  int part = 0;
  int64_t size = 0;
  for (;;) {
    if (!PromptInsertDisk(t, 0, source)) return false;
    if (ReadSaveInfo(source, first, t)) {
      if (first.fileName != expected.substr(0, 20)) {
        WarningHook(FramedTitle(t) + "\x04" + expected + " <> " + first.fileName + ".\x04 " +
                    std::string("Soubor se záložními daty nebyl na disketě nalezen."_kam) +
                    std::string("~\x01Vyjměte disketu z mechaniky"_kam));
        continue;
      }
      if (first.partNumber >= 2) {
        WarningHook(FramedTitle(t) +
                    std::string("Záložní soubor byl při kopírování na disketu rozdělen na více částí. Obnovení dat "
                                "musí být zahájeno vložením diskety, která obsahuje první část záložního souboru. V "
                                "mechanice byla nalezena disketa číslo\x04\x10"_kam) +
                    std::to_string(first.partNumber) + "\x11\x04!");
        continue;
      }
      part = 1;
      size = first.fileSize;
      break;
    }
    // Without a record the file is taken as undivided: it must open under its own name, and its
    // size on the medium becomes the expected one.
    if (!CheckTargetDisk(source, false, t, 0)) return false;
    std::error_code ec;
    size = int64_t(fs::file_size(MediumPath(source), ec));
    break;
  }
  const std::string to = platform::NativeFileName(target);
  std::error_code ec;
  fs::create_directories(FolderOf(to), ec);
  TMediumSpace space = MediumSpaceHook(FolderOf(to));
  // A free space of 0 is replaced by a large figure, so it does not by itself stop the restore; a
  // disk that is really full shows up when writing.
  if (space.free == 0) space.free = 2000000000;
  if (space.free < size) {
    WarningHook(FramedTitle(t) + std::string("Na cílovém disku není dostatek volného místa■!"_kam) + " " +
                std::string("Velikost kopírovaného souboru : [\x01"_kam) + std::to_string(size) + "\x01] b. " +
                std::string("Volné místo na cílovém disku  : [\x01"_kam) + std::to_string(space.free) + "\x01] b. ");
    return false;
  }
  // Working in a TMP file leaves an existing target in place until the new contents are complete.
  // It lies in the target's folder, so the final rename stays within one folder.
  const std::string work = fs::path(to).replace_extension("TMP").string();
  platform::TFileHandle out = platform::InvalidFileHandle;
  if (const platform::TDosError e = platform::CreateFile(work, out); e != platform::deNone) {
    ReportFileError(t, target, e);
    return false;
  }
  OpenCopyProgress(source, target);
  int64_t copied = 0;
  bool ok = true;
  for (;;) {
    const std::string partName = SetPartExtension(source, part, partMark);
    platform::TFileHandle in = platform::InvalidFileHandle;
    if (const platform::TDosError e = platform::OpenFile(MediumPath(partName), true, true, in); e != platform::deNone) {
      ReportFileError(t, partName, e);
      ok = false;
      break;
    }
    // Each part is read from its start and written where the previous one ended: with parts of
    // 995000 bytes the second goes to offset 995000. No limit is given, as the end of the part's
    // file ends the block copy.
    ok = CopyFileBlocks(partName, in, 0, std::string(target), out, copied, size, copied, -1, t);
    platform::CloseFile(in);
    if (!ok || part == 0 || copied >= size) break;
    ++part;
    // The next medium: its SAVEINFO must belong to this run and this part.
    for (;;) {
      if (!PromptInsertDisk(t, part, source)) {
        ok = false;
        break;
      }
      TSaveInfo info;
      std::string why;
      if (!ReadSaveInfo(source, info, t)) {
        why = FramedTitle(t) + std::string("Informační soubor nebyl nalezen■!"_kam);
      } else if (info.fileName != expected.substr(0, 20)) {
        why = std::string("Soubor se záložními daty nebyl na disketě nalezen.~\x01Vyjměte disketu z mechaniky"_kam);
      } else if (info.partNumber != part) {
        why = FramedTitle(t) + std::string("V mechanice byla očekávána disketa číslo"_kam) + " \x04\x10" +
              std::to_string(part) + "\x11\x04 " + std::string("Nalezená disketa má číslo"_kam) + " \x04\x10" +
              std::to_string(info.partNumber) + "\x11\x04 " + std::string("~\x01Vyjměte disketu z mechaniky"_kam);
      } else if (info.backupTime != first.backupTime) {
        // Name and number match here, so the start time is what tells apart two backups of the
        // same file.
        why = HighlightedLineHook(t) +
              std::string(
                  "U této diskety nesouhlasí čas zálohy dat s předcházející disketou. Vložená disketa patří "
                  "k jiné sérii záložních disket. ~\x01Vyjměte disketu z mechaniky"_kam);
      } else {
        break;
      }
      WarningHook(why);
    }
    if (!ok) break;
  }
  progress::Close();
  if (const platform::TDosError e = platform::CloseFile(out); ok && e != platform::deNone) {
    ReportFileError(t, target, e);
    ok = false;
  }
  // CopyFileBlocks also succeeds when a source ends early, so this comparison is what finds a
  // result shorter than expected.
  if (ok && copied != size) ok = false;
  if (!ok) {
    EraseNative(work);
    return false;
  }
  // Removed only now, with the TMP file complete and closed, to free the name for the rename.
  if (fs::exists(to, ec)) EraseNative(to);
  if (const platform::TDosError e = platform::RenameFile(work, to); e != platform::deNone) {
    ReportFileError(t, target, e);
    EraseNative(work);
    return false;
  }
  return true;
}

}  // namespace orb::exchange
