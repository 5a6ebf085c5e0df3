/*
 * Translates the program's DOS style names into Linux paths and does the file work on them.
 * ExpandPath only completes a name with the program folder and keeps its DOS form; NativePath
 * makes the path that system calls need, and the tests, folder creation and mask routines go
 * through it themselves. The two mask routines share MaskMatches, which compares without regard to
 * ASCII case.
 */
#include "shell/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "platform/file.h"
#include "base/program_hooks.h"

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

// Stops at one character, so the root "/" survives.
std::string StripTrailingSep(std::string s) {
  while (s.size() > 1 && IsSep(s.back())) s.pop_back();
  return s;
}

}  // namespace

// An empty folder removes the override, and ProgramDirectory follows the current folder again.
void SetProgramDirectoryOverride(std::string_view folder) {
  State().override_folder = StripTrailingSep(std::string(folder));
}

std::string CurrentFolderText() {
  std::vector<char> buf(4096);
  // When the folder cannot be read, for instance because its path exceeds the buffer, "." still
  // names it for relative use.
  if (!getcwd(buf.data(), buf.size())) return ".";
  return buf.data();
}

std::string ProgramDirectory() {
  if (!State().override_folder.empty()) return State().override_folder;
  return StripTrailingSep(CurrentFolderText());
}

std::string ExpandPath(std::string_view path) {
  std::string out;
  if (path.empty()) return out;
  // Any single character means the program folder, not just a backslash. This branch also
  // guarantees that path[1] exists in the next test.
  if (path.size() == 1) {
    out = ProgramDirectory();
  } else if (path[0] == '\\' && path[1] != '\\') {
    // One leading backslash is relative to the program folder: with /srv/orb, "\DATA\" becomes
    // "/srv/orb\DATA" once the last backslash is cut below. Two leading backslashes leave the name
    // as given.
    out = ProgramDirectory() + std::string(path);
  } else {
    out = std::string(path);
  }
  if (out.size() > 1 && out.back() == '\\') out.pop_back();
  return out;
}

std::string NativePath(std::string_view name) {
  std::string path;
  if (name.empty()) return path;
  // A name that does not resolve still gets a path from MapDosName, so callers can also pass names
  // they are about to create.
  if (platform::ResolveDosName(name, path) != platform::deNone) platform::MapDosName(name, path);
  return path;
}

bool FileExists(std::string_view name) {
  if (name.empty()) return false;
  struct stat st;
  return stat(NativePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(std::string_view name) {
  if (name.empty()) return false;
  std::string p = NativePath(name);
  struct stat st;
  // The execute bit on a folder is the right to enter it, so a folder that exists but cannot be
  // entered counts as missing.
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(p.c_str(), X_OK) == 0;
}

std::string FileNamePart(std::string_view name) {
  // The colon is a separator too, so "C:A.TXT" gives "A.TXT".
  size_t p = name.find_last_of("\\/:");
  return std::string(p == std::string_view::npos ? name : name.substr(p + 1));
}

bool CreateDirectoryPath(std::string_view path) {
  std::string p = NativePath(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty()) return true;
  // Skips the leading slash, as the first level would otherwise be an empty string. For "/a/b" the
  // loop handles "/a" and then "/a/b".
  size_t i = p[0] == '/' ? 1 : 0;
  while (true) {
    size_t j = p.find('/', i);
    std::string level = p.substr(0, j);
    struct stat st;
    if (stat(level.c_str(), &st) != 0) {
      // EEXIST is accepted because another station may create the folder between stat and mkdir.
      if (mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) {
        WarningHook(BoxedLineHook("Vytvoření adresáře"_kam) + std::string("Adresář : "_kam) + std::string(path));
        return false;
      }
    } else if (!S_ISDIR(st.st_mode)) {
      WarningHook(BoxedLineHook("Nastavení adresáře"_kam) + std::string("Adresář : "_kam) + std::string(path));
      return false;
    }
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return true;
}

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
  // The last star is remembered together with the name position it has swallowed up to. On a
  // mismatch the star takes one more character and matching resumes behind it: "*.BAK" against
  // "A.B.BAK" first tries the dot after A, fails at the second dot and then succeeds from there.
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
  // The name is used up, so the rest of the mask may only be what can stand for nothing. "README"
  // therefore matches "README.*" and "README.", but "README.T" is refused at the dot.
  while (mi < m.size() && (m[mi] == '*' || m[mi] == '?' || m[mi] == '.')) {
    if (m[mi] == '.' && mi + 1 < m.size() && m[mi + 1] != '*' && m[mi + 1] != '?') return false;
    ++mi;
  }
  return mi == m.size();
}

bool FileMaskHasMatch(std::string_view mask) {
  std::string folder_part(mask.substr(0, mask.size() - FileNamePart(mask).size()));
  std::string pattern = FileNamePart(mask);
  // A mask without a folder is searched in the current folder, not in ProgramDirectory.
  std::string folder = folder_part.empty() ? "." : NativePath(folder_part);
  DIR* d = opendir(folder.c_str());
  if (!d) return false;
  bool any = false;
  while (dirent* e = readdir(d)) {
    std::string full = folder + "/" + e->d_name;
    struct stat st;
    // stat follows links, so a link to a regular file counts as a match here; DeleteFilesByMask
    // uses lstat and leaves links alone.
    if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (MaskMatches(pattern, e->d_name)) {
      any = true;
      break;
    }
  }
  closedir(d);
  return any;
}

void DeleteFilesByMask(std::string_view mask) {
  std::string folder_part(mask.substr(0, mask.size() - FileNamePart(mask).size()));
  std::string pattern = FileNamePart(mask);
  std::string folder = folder_part.empty() ? "." : NativePath(folder_part);
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  // Names are collected first and removed after closedir, because changing a folder while readdir
  // walks it leaves open which entries are still returned.
  std::vector<std::string> doomed;
  while (dirent* e = readdir(d)) {
    std::string full = folder + "/" + e->d_name;
    struct stat st;
    if (lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (MaskMatches(pattern, e->d_name)) doomed.push_back(full);
  }
  closedir(d);
  for (const auto& f : doomed) ::unlink(f.c_str());
}

}  // namespace orb::shell
