// What the entry screen of an interactive installation edits, and its rules
// that need no screen: the defaults of a first installation and of an
// update, the check boxes, the folders that follow the program folder while
// it is edited, and the Linux default folders.
#pragma once
#include <string>
#include <string_view>

#include "setup/install_rules.h"

namespace orb::setup {

struct TInstallChoices {
  bool firstInstallation = true;
  bool selected[kComponentCount] = {};
  // A build whose archive the source folder does not hold stays off.
  bool available[kComponentCount] = {};
  TInstallFolders folders;
  std::string installFolder;          // where split archives are joined
  std::string previousProgramFolder;  // the program folder when last derived
  int diacritics = 0;                 // 0 without diacritics, 1 Kamenický, 2 Latin 2
  bool monochrome = false;
};

// "\" and "/" both separate; a relative folder is taken from the current
// one; "." and ".." parts go; the result ends with "/" (empty stays empty).
std::string CleanFolder(std::string_view folder);
// /opt/orbanex/ for root, ~/orbanex/ for another user; the installation
// folder beside it.
std::string DefaultProgramFolder();
std::string DefaultInstallFolder();
// Whether the folder holds an archive of the stem (".LZH" or the first part
// ".#01" of a split one), names compared case-blind, "?" matching any character.
bool SourceHasArchive(std::string_view folder, std::string_view stem);

// The screen's start: without path switches a first installation into the
// default folders with everything selected, with them an update into the
// folders they gave.
void PrepareInstallChoices(const TInstallState& state, TInstallChoices& c);
// A check box (field 0 or 6 to 21) toggled: field 0 resets the selection to
// the defaults of a first installation or of an update; a build that is not
// available stays off.
void ToggleChoice(TInstallChoices& c, int field);
// "[X]" / "[ ]", for the two builds "(■)" / "( )".
std::string FormatCheckBox(int field, bool on);
// After a field was left: a changed program folder is cleaned and the data
// folder follows it; the folders below the data folder follow the data
// folder; an empty installation folder gets its default.
void DeriveChosenFolders(TInstallChoices& c);

}  // namespace orb::setup
