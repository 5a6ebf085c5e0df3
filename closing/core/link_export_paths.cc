/*
 * Maps DOS drive paths onto Linux folders, one root folder per letter, and puts finished files in
 * place there. The letter table is global state: the first DriveRoot call fills it from the INI
 * file and it stays until reset. ResolveDrivePath takes its root from that table, rebuilds the
 * path level by level and then checks the result against the real file system. The copy and rename
 * helpers work on names that are already resolved and report failures through the shared error
 * box.
 */
#include "closing/core/link_export_paths.h"

#include <filesystem>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "platform/file.h"
#include "recfile/open_close.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "exchange/core/file_utils.h"

namespace orb::closing {

namespace {

namespace fs = std::filesystem;

TTransferDrives g_drives;

void LoadDrives() {
  // Set before the file is read, so a missing or unreadable INI file is not tried again on each
  // call; the letters then fall back to their "DISK_" folders.
  if (g_drives.Loaded) return;
  g_drives.Loaded = true;
  const std::string name = shell::GetIniFolder() + "\\DISKY.INI";
  if (!shell::FileExists(name)) return;
  common::TIniFile ini;
  common::LoadIniFile(ini, name);
  if (!ini.Loaded()) return;
  for (char c = 'A'; c <= 'Z'; ++c) {
    const std::string root = common::TrimText(common::ReadIniValue(ini, "Jednotky", std::string(1, c), ""));
    if (!root.empty()) g_drives.Roots[c] = root;
  }
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

TTransferDrives& TransferDrives() { return g_drives; }
// Also puts the current drive back to C; the next DriveRoot call reads the INI file again.
void ResetTransferDrives() { g_drives = TTransferDrives{}; }

std::string DriveRoot(char letter) {
  LoadDrives();
  letter = char(common::KamUpCase(letter));
  const auto it = g_drives.Roots.find(letter);
  if (it != g_drives.Roots.end()) return it->second;
  return shell::ProgramDirectory() + "\\DISK_" + letter;
}

bool IsRemovableDrive(char letter) {
  letter = char(common::KamUpCase(letter));
  return letter == 'A' || letter == 'B';
}

std::string WithDrive(std::string_view path, char drive) {
  // Whatever stands before the colon passes as a drive here; the A to Z check is in
  // ResolveDrivePath.
  if (path.size() >= 2 && path[1] == ':') return std::string(path);
  std::string out(1, drive);
  out += ':';
  if (path.empty() || !IsSeparator(path[0])) out += '\\';
  out += path;
  return out;
}

bool ResolveDrivePath(std::string_view dosPath, std::string& native, char& letter) {
  const std::string full = WithDrive(dosPath, g_drives.CurrentDrive);
  letter = char(common::KamUpCase(full[0]));
  if (letter < 'A' || letter > 'Z') return false;
  const std::string root = shell::NativePath(DriveRoot(letter));
  std::string rest;
  size_t i = 2;
  // Starts behind the "X:". "C:\DAXO\.\COM\" gives "/DAXO/COM": repeated and trailing separators
  // yield empty levels, which are dropped like ".".
  while (i < full.size()) {
    while (i < full.size() && IsSeparator(full[i])) ++i;
    size_t j = i;
    while (j < full.size() && !IsSeparator(full[j])) ++j;
    const std::string level = full.substr(i, j - i);
    i = j;
    if (level.empty() || level == ".") continue;
    if (level == ".." || level.find(':') != std::string::npos) return false;
    rest += "/" + level;
  }
  native = root + rest;
  // The levels that exist must not lead out of the root (a link inside it).
  std::error_code ec;
  // weakly_canonical resolves the part that exists and keeps the rest as text, so a file still to
  // be created can be checked too.
  const fs::path canonicalRoot = fs::weakly_canonical(fs::path(root), ec);
  if (ec) return false;
  const fs::path canonical = fs::weakly_canonical(fs::path(native), ec);
  if (ec) return false;
  const std::string r = canonicalRoot.string(), c = canonical.string();
  // The added slash keeps out a neighbour with the same beginning: under root "/m/disk" the path
  // "/m/disk2/x" is refused.
  if (c != r && c.rfind(r.back() == '/' ? r : r + "/", 0) != 0) return false;
  return true;
}

void ReportFileError(std::string_view title, std::string_view file, int dosError) {
  exchange::ReportFileError(title, file, dosError);
}

bool CopyFileChecked(const std::string& from, const std::string& to, std::string_view title) {
  const platform::TDosError e = platform::CopyFile(from, to, false);
  if (e != platform::deNone) {
    ReportFileError(title, to, e);
    return false;
  }
  return true;
}

bool ReplaceRecordFileSet(const std::string& work, const std::string& target) {
  // Erasing comes first, so a part the work set lacks is absent afterwards and no old index stays
  // beside new data.
  if (!recfile::EraseRecordFileSet(target)) return false;
  for (const char* ext : {".DAT", ".IX", ".DIA"}) {
    if (!shell::FileExists(work + ext)) continue;
    if (const platform::TDosError e = platform::RenameFile(work + ext, target + ext); e != platform::deNone) {
      ReportFileError("Přejmenování souboru"_kam, target + ext, e);
      return false;
    }
  }
  return true;
}

}  // namespace orb::closing
