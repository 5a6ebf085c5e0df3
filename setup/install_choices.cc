/*
 * Holds the rules behind the installation's entry screen: default folders, available components
 * and the selection. PrepareInstallChoices fills TInstallChoices once from the given state; after
 * that ToggleChoice changes the selection and DeriveChosenFolders brings the folders into line
 * after an edit. Folder texts pass through CleanFolder, so they can be compared and joined as
 * absolute paths with a final "/".
 */
#include "setup/install_choices.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace orb::setup {

namespace {

bool HasFile(std::string_view folder, std::string_view stem, std::string_view extension) {
  std::error_code ec;
  const std::string pattern = std::string(stem) + "." + std::string(extension);
  const std::string dir = folder.empty() ? std::string(".") : std::string(folder);
  // A folder that cannot be read ends the loop through ec and counts as holding no such file.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && ArchiveNameMatches(pattern, it->path().filename().string())) return true;
  return false;
}

void Select(TInstallChoices& c, bool firstInstallation) {
  if (firstInstallation) SelectAllComponents(c.selected);
  else SelectUpdateComponents(c.selected);
  // Applied after either default, so a component without its archive is not selected; c.available
  // must be filled before.
  for (size_t i = 0; i < kComponentCount; ++i) c.selected[i] = c.selected[i] && c.available[i];
}

}  // namespace

std::string CleanFolder(std::string_view folder) {
  std::string f(folder);
  std::replace(f.begin(), f.end(), '\\', '/');
  while (!f.empty() && f.back() == ' ') f.pop_back();
  while (!f.empty() && f.front() == ' ') f.erase(0, 1);
  // A blank text stays empty instead of becoming the current folder, so callers can put in a
  // default.
  if (f.empty()) return f;
  if (f.front() != '/') {
    std::error_code ec;
    std::string here = std::filesystem::current_path(ec).string();
    if (ec || here.empty()) here = "/";
    f = here + (here.back() == '/' ? "" : "/") + f;
  }
  std::vector<std::string> parts;
  size_t i = 0;
  // From /home/u the text "..\orb\.\data" becomes /home/orb/data/. A ".." at the root is ignored,
  // and the empty part after a final "/" is skipped.
  while (i <= f.size()) {
    const size_t j = std::min(f.find('/', i), f.size());
    const std::string part = f.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out = "/";
  for (const std::string& p : parts) out += p + "/";
  return out;
}

std::string DefaultProgramFolder() {
  if (geteuid() == 0) return "/opt/orbanex/";
  const char* home = std::getenv("HOME");
  // Without a usable HOME the result is /tmp/orbanex/.
  return CleanFolder(std::string(home && *home ? home : "/tmp") + "/orbanex");
}

std::string DefaultInstallFolder() {
  std::string p = DefaultProgramFolder();
  // The final "/" has to go before the suffix: /opt/orbanex/ gives /opt/orbanex-ins/.
  p.pop_back();
  return p + "-ins/";
}

bool SourceHasArchive(std::string_view folder, std::string_view stem) {
  return HasFile(folder, stem, "LZH") || HasFile(folder, stem, "#01");
}

void PrepareInstallChoices(const TInstallState& state, TInstallChoices& c) {
  // Only components 0 and 1 depend on an archive in the source folder; the others are offered in
  // any case.
  for (size_t i = 0; i < kComponentCount; ++i)
    c.available[i] = i >= 2 || SourceHasArchive(state.sourceFolder, Component(i).archives);
  c.monochrome = state.monochrome;
  c.installFolder = DefaultInstallFolder();
  c.firstInstallation = !state.pathsGiven;
  if (state.pathsGiven) {
    c.folders.program = CleanFolder(state.programFolder.empty() ? DefaultProgramFolder() : state.programFolder);
    c.folders.data = state.dataFolder.empty() ? c.folders.program : CleanFolder(state.dataFolder);
  } else {
    c.folders.program = DefaultProgramFolder();
    c.folders.data = c.folders.program;
  }
  Select(c, c.firstInstallation);
  // Recorded so that the first DeriveChosenFolders sees no change and keeps a separate data
  // folder.
  c.previousProgramFolder = c.folders.program;
  DeriveInstallFolders(c.folders);
}

void ToggleChoice(TInstallChoices& c, int field) {
  if (field == 0) {
    c.firstInstallation = !c.firstInstallation;
    Select(c, c.firstInstallation);
    return;
  }
  // Field 6 is component 0 and field 21 component 15; fields 1 to 5 give a negative index and
  // change nothing.
  const int i = field - 6;
  if (i < 0 || i >= int(kComponentCount)) return;
  // Blocks switching on a component that is not available, but not switching one off.
  if (!c.selected[i] && !c.available[i]) return;
  c.selected[i] = !c.selected[i];
}

std::string FormatCheckBox(int field, bool on) {
  if (field == 6 || field == 7) return on ? std::string("(\xFE)") : std::string("( )");
  return on ? "[X]" : "[ ]";
}

void DeriveChosenFolders(TInstallChoices& c) {
  // A new program folder replaces the data folder, even one typed earlier. An edit of the data
  // folder alone does not enter here and is kept.
  if (c.folders.program != c.previousProgramFolder) {
    c.folders.program = CleanFolder(c.folders.program);
    c.folders.data = c.folders.program;
    c.previousProgramFolder = c.folders.program;
  }
  c.folders.program = CleanFolder(c.folders.program);
  c.folders.data = CleanFolder(c.folders.data);
  c.installFolder = CleanFolder(c.installFolder);
  // Tested after the cleaning, which turns a text of spaces into an empty one.
  if (c.installFolder.empty()) c.installFolder = DefaultInstallFolder();
  DeriveInstallFolders(c.folders);
}

}  // namespace orb::setup
