/*
 * Builds and cuts DOS-style path texts, finds the program folder, makes missing folders and shows
 * file errors. Joining, shortening and prefix functions work on the text alone; the functions that
 * reach the disk first turn the name into a native one with NativeName. CreateDirectoryPath walks
 * a path through PathPrefix and hands its failures to ReportFileError, which borrows the shared
 * MessageGlobals for the box and then puts them back.
 */
#include "common/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/dos_error.h"
#include "platform/file.h"
#include "recfile/error_texts.h"

namespace orb::common {
namespace {

constexpr uint32_t kHardDiskClass = 6;
constexpr uint8_t kLastDrive = 26;

bool IsSep(char c) { return c == '\\' || c == '/'; }

std::string NativeName(std::string_view dosName) { return platform::NativeFileName(dosName); }

// A folder without search permission counts as no folder, so callers need no separate test for
// entering it.
bool IsFolder(const std::string& native) {
  struct stat st;
  return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(native.c_str(), X_OK) == 0;
}

constexpr char kNameLineBreak = '\x0B';

// Index just after the last separator or drive colon, 0 without one: 8 for "C:\DATA\A.TXT", so the
// folder part keeps its "\".
size_t NameStart(std::string_view name) {
  size_t at = name.find_last_of("\\/:");
  return at == std::string_view::npos ? 0 : at + 1;
}

}  // namespace

THook<std::string()> ProgramDirectoryOptionHook{[] { return std::string(); }};

std::string FileErrorText(std::string_view caption, std::string_view fileName, int errorCode) {
  const char saved = MessageGlobals.MessageLineBreak;
  // The break byte is switched before the caption is framed, so that the frame and the lines added
  // below can use the same one.
  MessageGlobals.MessageLineBreak = kNameLineBreak;
  std::string text = BoxedLineHook(caption);
  MessageGlobals.MessageLineBreak = saved;
  if (!fileName.empty()) {
    const size_t at = NameStart(fileName);
    text += std::string("Soubor  : \x01"_kam) + std::string(fileName.substr(at)) + "\x01" + kNameLineBreak;
    text += std::string("Adresář : \x01"_kam) + std::string(fileName.substr(0, at)) + "\x01" + kNameLineBreak;
  }
  text += kNameLineBreak;
  text += "Chyba   : \x01" + std::to_string(errorCode) + "\x01" + kNameLineBreak;
  text += kNameLineBreak;
  text += "\x02" + recfile::DosErrorText(errorCode);
  return text;
}

bool ReportFileError(std::string_view caption, std::string_view fileName, int errorCode) {
  if (errorCode == 0) return false;
  const std::string text = FileErrorText(caption, fileName, errorCode);
  // The whole record is saved, not just the two fields set here, so changes made while the box is
  // up are undone too.
  const TMessageGlobals saved = MessageGlobals;
  MessageGlobals.MessageLineBreak = kNameLineBreak;
  MessageGlobals.MessageBoxHeightStep = fileName.empty() ? 1 : 2;
  WarningHook(text);
  MessageGlobals = saved;
  return true;
}

std::string CurrentDirectory() { return platform::CurrentFolder(); }

std::string ProgramDirectory() {
  std::string option = ProgramDirectoryOptionHook();
  return option.empty() ? CurrentDirectory() : option;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  std::string out(dir);
  if (!IsSep(out.back())) out += '\\';
  out += name;
  return out;
}

// Unlike JoinPath, an empty dir still gives a leading "\": "" and "A" make "\A". One separator is
// dropped from dir and one kept from rest, so "C:\DATA\" and "\X" make "C:\DATA\X".
std::string ConcatPath(std::string_view dir, std::string_view rest) {
  std::string out(dir);
  if (!out.empty() && IsSep(out.back())) out.pop_back();
  if (rest.empty() || !IsSep(rest.front())) out += '\\';
  out += rest;
  return out;
}

std::string ExpandPath(std::string_view name) {
  std::string out;
  if (name.empty()) return out;
  if (name.size() == 1) {
    out = ProgramDirectory();
  } else if (name[0] == '\\' && name[1] != '\\') {
    out = ConcatPath(ProgramDirectory(), name);
  } else {
    out = std::string(name);
  }
  // The length test keeps a lone "\" from becoming an empty name.
  if (out.size() > 1 && out.back() == '\\') out.pop_back();
  return out;
}

std::string ShortenPath(std::string_view path, size_t maxLength) {
  const size_t last = path.find_last_of("\\/");
  std::string s = last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
  // The positions written below need at least six characters, so a shorter limit returns the
  // folder uncut, even when it is longer than maxLength.
  if (s.size() <= maxLength || s.size() < 6 || maxLength < 6) return s;
  // 1-based positions of the description: cut from position 4, ".." at 4,
  // then remove from position 6 until a "\" stands there.
  s.erase(3, s.size() - maxLength);
  // With maxLength 15, "C:\DATA\UNIT\LAST\" loses three characters, becomes "C:\..UNIT\LAST\" here
  // and ends as "C:\..\LAST\". The trailing separator stops the loop at the latest.
  s[3] = '.';
  s[4] = '.';
  while (s.size() > 5 && !IsSep(s[5])) s.erase(5, 1);
  return s;
}

std::string PathPrefix(std::string_view path, int n) {
  std::string s(path);
  if (s.empty() || !IsSep(s.back())) s += '\\';
  int seen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (!IsSep(s[i])) continue;
    if (++seen == n + 1) return s.substr(0, i);
  }
  // Fewer than n+1 separators: the whole path is the answer, without its closing separator.
  s.pop_back();
  return s;
}

bool DirectoryExists(std::string_view dir) {
  if (dir.empty()) return false;
  return IsFolder(NativeName(dir));
}

bool CreateDirectoryPath(std::string_view path) {
  std::string p(path);
  if (p.empty()) return true;
  if (p.size() > 1 && IsSep(p.back())) p.pop_back();
  if (DirectoryExists(p)) return true;
  // "C:\DATA\UNIT" counts three levels: k = 1 gives "C:\DATA", k = 2 the whole path, and k = 3
  // repeats it and finds the folder present.
  int levels = 1;
  for (char c : p)
    if (IsSep(c)) ++levels;
  for (int k = 1; k <= levels; ++k) {
    const std::string prefix = PathPrefix(p, k);
    if (prefix.empty() || (prefix.size() == 2 && prefix[1] == ':')) continue;  // the root, a drive
    const std::string native = NativeName(prefix);
    if (IsFolder(native)) continue;
    const int made = mkdir(native.c_str(), 0777) == 0 ? 0 : errno;
    // EEXIST with a folder there means that another process made it after the test above, which is
    // as good as making it here. EEXIST without an enterable folder is reported as access denied.
    if (made != 0 && !(made == EEXIST && IsFolder(native))) {
      ReportFileError("Vytvoření adresáře"_kam, platform::ShownPath(prefix),
                      made == EEXIST ? platform::deAccessDenied : platform::DosErrorFromErrno(made));
      return false;
    }
    // mkdir can succeed and still leave a folder that may not be entered, since the process's
    // umask takes rights away from 0777.
    if (!IsFolder(NativeName(prefix))) {
      ReportFileError("Nastavení adresáře"_kam, platform::ShownPath(prefix), platform::deAccessDenied);
      return false;
    }
  }
  return true;
}

uint32_t DiskIdentity(uint8_t drive) {
  if (drive > kLastDrive) return 0;
  struct stat st;
  if (stat(NativeName(ProgramDirectory()).c_str(), &st) != 0) return kHardDiskClass;
  const uint32_t id = uint32_t(st.st_dev);
  // 0 is the answer for a drive that does not exist, so a device number of 0 is replaced.
  return id != 0 ? id : kHardDiskClass;
}

}  // namespace orb::common
