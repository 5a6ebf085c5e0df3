/*
 * Carries out file and folder chores on DOS-style names, mostly by handing them to the platform
 * and shell layers, and adds its own mask comparison, tree walk and display texts. Transfer drives
 * work in stages: a letter A or B goes through TransferDriveFolderHook, whose default reads
 * DISKY.INI, and the folder it yields bounds what ClearDisketteFiles may delete. No state is kept
 * between calls apart from that replaceable hook; a walk shares its stop flag with the caller and
 * with its own recursion.
 */
#include "exchange/core/file_utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "platform/file.h"
#include "recfile/error_texts.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"

namespace orb::exchange {
namespace {

namespace fs = std::filesystem;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Gives the index just past the last separator or drive colon: 2 for "A:X.TXT", 0 for a bare name,
// and the full length when the name ends in a separator, which leaves an empty name.
size_t NameStart(std::string_view name) {
  size_t at = name.find_last_of("\\/:");
  return at == std::string_view::npos ? 0 : at + 1;
}

char UpAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

std::string DefaultTransferDriveFolder(char letter) {
  letter = UpAscii(letter);
  if (letter != 'A' && letter != 'B') return {};
  const std::string name = shell::GetIniFolder() + "\\DISKY.INI";
  if (!shell::FileExists(name)) return {};
  common::TIniFile ini;
  common::LoadIniFile(ini, name);
  if (!ini.Loaded()) return {};
  return common::TrimText(common::ReadIniValue(ini, "Jednotky", std::string(1, letter), ""));
}

// The folders ClearDisketteFiles never clears: the program's (as the
// settings name it and as the process runs it) and the current folder.
std::vector<std::string> ProtectedFolders() {
  std::vector<std::string> out{shell::NativePath(shell::ProgramDirectory()), platform::CurrentFolder("")};
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) out.push_back(exe.parent_path().string());
  return out;
}

// a lies in b or is b (both canonical).
bool Within(const fs::path& a, const fs::path& b) {
  // Compares level by level, not as text, so /media/usb2 does not count as lying in /media/usb.
  auto ai = a.begin();
  for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
    if (bi->empty()) continue;  // a trailing separator
    if (ai == a.end() || *ai != *bi) return false;
  }
  return true;
}

// Removes the entries below folder (not following links); false at the first
// failure.
bool ClearFolder(const fs::path& folder) {
  std::error_code ec;
  // The names are gathered before anything is removed, because it is unspecified whether a running
  // iterator notices entries that go away.
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  if (ec) return false;
  for (const fs::path& p : entries) {
    // symlink_status looks at the link itself, so a link to a folder takes the plain remove branch
    // and its target stays untouched.
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec) return false;
    if (fs::is_directory(st)) {
      if (!ClearFolder(p)) return false;
      if (!fs::remove(p, ec) || ec) return false;
    } else if (!fs::remove(p, ec) || ec) {
      return false;
    }
  }
  return true;
}

}  // namespace

THook<std::string(char)> TransferDriveFolderHook(DefaultTransferDriveFolder);

// ---- Errors ----

bool ReportMissingFile(std::string_view caption, std::string_view fileName) {
  if (shell::FileExists(fileName)) return false;
  ReportFileError(caption, fileName, platform::deFileNotFound);
  return true;
}

// ---- Files and masks ----

bool HasWildcards(std::string_view name) { return name.find_first_of("?*") != std::string_view::npos; }

bool FileMaskHasMatch(std::string_view nameOrMask) {
  if (!HasWildcards(nameOrMask)) return shell::FileExists(nameOrMask);
  return shell::FileMaskHasMatch(nameOrMask);
}

// A result of 0 does not tell an empty file from one that could not be opened.
int64_t GetFileSizeChecked(std::string_view name) {
  platform::TFileHandle h = platform::InvalidFileHandle;
  const platform::TDosError e = platform::OpenFile(name, true, true, h);
  if (e != platform::deNone) {
    if (e != platform::deFileNotFound && e != platform::dePathNotFound)
      ReportFileError("Testování velikosti souboru"_kam, name, e);
    return 0;
  }
  uint64_t size = 0;
  platform::GetFileSize(h, size);
  platform::CloseFile(h);
  return int64_t(size);
}

bool EraseFile(std::string_view name) { return platform::DeleteFile(name) == platform::deNone; }

void DeleteFilesByMask(std::string_view nameOrMask) {
  if (!HasWildcards(nameOrMask)) {
    EraseFile(nameOrMask);
    return;
  }
  // The qualifier matters: the bare name would call this function again.
  shell::DeleteFilesByMask(nameOrMask);
}

bool RenameFile(std::string_view oldName, std::string_view newName) {
  if (shell::FileExists(newName)) EraseFile(newName);
  return platform::RenameFile(oldName, newName) == platform::deNone;
}

void TryRenameFile(std::string_view oldName, std::string_view newName) { RenameFile(oldName, newName); }

std::string ExpandMaskPart(std::string_view part, int width) {
  std::string p(part.substr(0, 8));
  const size_t star = p.find('*');
  if (star == std::string::npos) return p;
  p[star] = '?';
  while (int(p.size()) < width) p.insert(star, 1, '?');
  return p;
}

bool NamePartMatchesMask(std::string_view namePart, std::string_view maskPart, int width) {
  const std::string name(namePart.substr(0, 8));
  const std::string mask = ExpandMaskPart(maskPart.substr(0, 8), width);
  if (name.size() != mask.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (mask[i] != '?' && common::KamUpCase(mask[i]) != common::KamUpCase(name[i])) return false;
  return true;
}

bool FileNameMatchesMask(std::string_view fileName, std::string_view mask) {
  const std::string_view file = fileName.substr(NameStart(fileName));
  // The first dot divides the name, so "A.B.C" has the base "A" and the extension "B.C".
  const size_t fileDot = file.find('.');
  const std::string_view fileBase = file.substr(0, fileDot);
  const std::string_view fileExt = fileDot == std::string_view::npos ? std::string_view{} : file.substr(fileDot + 1);
  const size_t maskDot = mask.find('.');
  if (!NamePartMatchesMask(fileBase, mask.substr(0, maskDot), 8)) return false;
  if (maskDot == std::string_view::npos) return true;
  const std::string_view maskExt = mask.substr(maskDot + 1);
  // Expanded to width 3, "*" would ask for exactly three characters; handled here it accepts any
  // extension, also none.
  if (maskExt == "*") return true;
  return NamePartMatchesMask(fileExt, maskExt, 3);
}

bool ClearReadOnlyAttribute(std::string_view fileName) {
  const std::string path = platform::NativeFileName(fileName);
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return false;
  // Links, folders and files the owner may already write count as success and stay as they are.
  if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) != 0) return true;
  // The mask 07777 keeps the permission bits and drops the file type: 0444 becomes 0644.
  return ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

void WalkFolderTree(const std::string& folder, const TFileProc& fileProc, const TFolderProc& folderProc, bool& stop,
                    const std::function<bool()>& keyPressed) {
  if (stop) return;
  // Asked once for each folder entered, not for each file.
  if (keyPressed && keyPressed())
    stop =
        WarningQuestionHook(BoxedLineHook("Stisk klávesy"_kam) + std::string("Chcete přerušit činnost programu?"_kam));
  if (stop) return;
  if (folderProc) folderProc(folder);
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  // The listing is finished and sorted before the first entry is handled, so files the callbacks
  // create or delete do not disturb the loop. When listing fails, the walk goes on with what was
  // read so far.
  for (fs::directory_iterator it(shell::NativePath(folder), ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(*it);
  std::sort(entries.begin(), entries.end());
  for (const fs::directory_entry& e : entries) {
    if (stop) return;
    const std::string name = e.path().filename().string();
    const std::string full = folder + (folder.empty() || IsSeparator(folder.back()) ? "" : "\\") + name;
    // Links are sorted out first, because is_directory would follow them.
    if (e.is_symlink(ec)) continue;
    if (e.is_directory(ec)) {
      WalkFolderTree(full, fileProc, folderProc, stop, keyPressed);
      if (folderProc && !stop) folderProc(folder);
    } else if (!name.empty() && fileProc && !fileProc(full)) {
      stop = true;
    }
  }
}

std::string ShortenPathText(std::string_view path, int width) {
  std::string out(path);
  if (int(out.size()) > width) {
    const std::string head = out.substr(0, 3);
    // The head and the two dots take 5 places, so a 30-character path at width 20 keeps its text
    // from index 15 on: 3 + 2 + 15 = 20. Moving on to the next separator can only shorten that,
    // and the padding below makes up the difference. A width under 5 still gives five characters.
    std::string rest = out.substr(std::min(out.size(), size_t(std::max(0, int(out.size()) - width + 5))));
    const size_t sep = rest.find_first_of("\\/");
    if (sep != std::string::npos) rest = rest.substr(sep);
    out = head + ".." + rest;
  }
  if (int(out.size()) < width) out.append(size_t(width) - out.size(), ' ');
  return out;
}

std::string DisketteCountWord(int64_t count) {
  if (count == 1) return "disketa";
  if (count >= 2 && count <= 4) return "diskety";
  return "disket";
}

// The kind is the position in the table, so the order of the texts must stay and the bound 13 has
// to match the last entry.
std::string DriveKindText(int kind) {
  static constexpr std::string_view kTexts[] = {"Flopy 360kB",
                                                "Flopy 720kB",
                                                "Flopy 1,2MB",
                                                "Flopy 1,44MB",
                                                "Flopy ???",
                                                "Bernoulli disk",
                                                "Lokální pevný disk"_kam,
                                                "RAM disk",
                                                "Mapovaný disk"_kam,
                                                "Neznámý disk"_kam,
                                                "Zařízení nepřipraveno"_kam,
                                                "Síťový disk - Novell"_kam,
                                                "CD ROM disk",
                                                "Síťový disk - MsNet"_kam};
  if (kind < 0 || kind > 13) return {};
  return std::string(kTexts[kind]);
}

// ---- Transfer drives ----

std::string TransferDriveFolder(char letter) {
  letter = UpAscii(letter);
  if (letter != 'A' && letter != 'B') return {};
  return TransferDriveFolderHook(letter);
}

void ReportNoDisketteDrive(std::string_view title, char letter) {
  WarningHook(BoxedLineHook(title) + std::string("Pro mechaniku [\x01"_kam) + UpAscii(letter) +
              std::string(":\x01] není v nastavení (DISKY.INI) určen adresář.~"_kam) +
              std::string("Disketová mechanika není nastavena."_kam));
}

bool ClearDisketteFiles(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return false;
  const char letter = UpAscii(path[0]);
  if (letter != 'A' && letter != 'B') return false;
  const std::string root = TransferDriveFolder(letter);
  if (root.empty()) return false;
  std::error_code ec;
  // The drive's folder is entered as configured, never through a link.
  if (fs::is_symlink(fs::symlink_status(root, ec)) || !fs::is_directory(fs::symlink_status(root, ec))) return false;
  // Both sides of the comparison below are resolved first, or a link in a configured name could
  // hide that one folder holds the other. The root of the file system is refused as a drive
  // folder.
  const fs::path canonicalRoot = fs::canonical(root, ec);
  if (ec || canonicalRoot == canonicalRoot.root_path()) return false;
  for (const std::string& p : ProtectedFolders()) {
    if (p.empty()) continue;
    const fs::path c = fs::weakly_canonical(p, ec);
    // Asks whether a protected folder lies inside the drive's folder; a drive folder that merely
    // lies inside a protected one passes.
    if (!ec && Within(c, canonicalRoot)) return false;
  }
  fs::path target = canonicalRoot;
  // The text after the colon is walked level by level: "A:\X\\Y" leads to X, then Y, and "A:"
  // alone leaves the target at the drive's folder itself.
  std::string_view rest = path.substr(2);
  while (!rest.empty()) {
    while (!rest.empty() && IsSeparator(rest.front())) rest.remove_prefix(1);
    // At the last level find_first_of gives npos, which min turns into the remaining length.
    const size_t n = std::min(rest.size(), rest.find_first_of("\\/"));
    const std::string level(rest.substr(0, n));
    rest.remove_prefix(n);
    if (level.empty() || level == ".") continue;
    // Refused rather than resolved, so the target cannot climb out of the root.
    if (level == "..") return false;
    target /= level;
    // Tested at each level as it is added, since a link halfway down would lead the rest of the
    // path elsewhere.
    if (fs::is_symlink(fs::symlink_status(target, ec))) return false;
  }
  if (!fs::is_directory(fs::symlink_status(target, ec))) return false;
  return ClearFolder(target);
}

}  // namespace orb::exchange
