/*
 * Builds folder and file names for the shell and turns DOS file masks into directory scans. Folder
 * rules are passed on to the common layer, which sees the override through a hook, while file
 * tests and scans call the system directly once NativePath has mapped the name. Both mask scans
 * split the mask at its last separator, read that one folder and put the names of its regular
 * files to MaskMatches.
 */
#include "records/shell/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file.h"
#include "common/paths.h"

namespace orb::shell {
namespace {

struct TPathsState {
  std::string override_folder;
};
TPathsState& State() {
  static TPathsState s;
  return s;
}

bool IsSep(char c) { return c == '\\' || c == '/'; }

std::string StripTrailingSep(std::string s) {
  while (s.size() > 1 && IsSep(s.back())) s.pop_back();
  return s;
}

}  // namespace

// The common utilities' path rules read the working folder through their
// option hook, so both layers name the same folder.
void SetProgramDirectoryOverride(std::string_view folder) {
  // The hook's function captures nothing and reads State() at each call, so it returns whatever
  // text was stored here last. A lone "/" survives the stripping.
  State().override_folder = StripTrailingSep(std::string(folder));
  if (State().override_folder.empty()) common::ProgramDirectoryOptionHook.Reset();
  else common::ProgramDirectoryOptionHook.Set([] { return State().override_folder; });
}

std::string CurrentFolderText() { return common::CurrentDirectory(); }

std::string ProgramDirectory() { return StripTrailingSep(common::ProgramDirectory()); }

std::string ExpandPath(std::string_view path) { return common::ExpandPath(path); }

std::string NativePath(std::string_view name) { return platform::NativeFileName(name); }

bool FileExists(std::string_view name) {
  if (name.empty()) return false;
  struct stat st;
  return stat(NativePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(std::string_view name) { return common::DirectoryExists(name); }

std::string FileNamePart(std::string_view name) {
  size_t p = name.find_last_of("\\/:");
  return std::string(p == std::string_view::npos ? name : name.substr(p + 1));
}

bool CreateDirectoryPath(std::string_view path) { return common::CreateDirectoryPath(path); }

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

bool MaskMatches(std::string_view mask, std::string_view name) {
  // DOS masks: "*.*" matches every name, also one without an extension.
  std::string m = UpperAscii(mask), n = UpperAscii(name);
  if (m == "*.*" || m == "*") return true;
  // Classic glob with backtracking on "*".
  size_t mi = 0, ni = 0, star = std::string::npos, mark = 0;
  // On a mismatch the last "*" takes one more character and matching resumes after it. "A*C"
  // against "ABCC": the star takes nothing, then "B"; the first C fits but a character is left
  // over, so the star takes "BC" and the last C fits.
  while (ni < n.size()) {
    if (mi < m.size() && (m[mi] == '?' || m[mi] == n[ni])) {
      ++mi;
      ++ni;
    } else if (mi < m.size() && m[mi] == '*') {
      star = mi++;
      mark = ni;
    } else if (star != std::string::npos) {
      mi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  // The name is used up, but the rest of the mask may still stand for nothing: "ABC.*" accepts
  // "ABC", while "ABC.T*" does not, because a letter follows the dot.
  while (mi < m.size() && (m[mi] == '*' || m[mi] == '?' || m[mi] == '.')) {
    if (m[mi] == '.' && mi + 1 < m.size() && m[mi + 1] != '*' && m[mi + 1] != '?') return false;
    ++mi;
  }
  return mi == m.size();
}

std::vector<std::string> FilesOfMask(std::string_view mask) {
  // The folder part keeps its separator ("\LST\*.TXT" gives "\LST\" and "*.TXT"), so a found name
  // can be appended directly.
  const std::string folder_part(mask.substr(0, mask.size() - FileNamePart(mask).size()));
  const std::string pattern = FileNamePart(mask);
  const std::string folder = folder_part.empty() ? "." : NativePath(folder_part);
  std::vector<std::string> names;
  DIR* d = opendir(folder.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    const std::string full = folder + "/" + e->d_name;
    struct stat st;
    if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (MaskMatches(pattern, e->d_name)) names.push_back(folder_part + e->d_name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

bool FileMaskHasMatch(std::string_view mask) { return !FilesOfMask(mask).empty(); }

void DeleteFilesByMask(std::string_view mask) {
  std::string folder_part(mask.substr(0, mask.size() - FileNamePart(mask).size()));
  std::string pattern = FileNamePart(mask);
  std::string folder = folder_part.empty() ? "." : NativePath(folder_part);
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  // Names are gathered first and removed after the scan, because unlinking during it leaves open
  // which entries readdir still returns.
  std::vector<std::string> doomed;
  while (dirent* e = readdir(d)) {
    std::string full = folder + "/" + e->d_name;
    struct stat st;
    // lstat does not follow links, so a symbolic link is passed over here, although FilesOfMask
    // lists one that leads to a file.
    if (lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (MaskMatches(pattern, e->d_name)) doomed.push_back(full);
  }
  closedir(d);
  for (const auto& f : doomed) ::unlink(f.c_str());
}

}  // namespace orb::shell
