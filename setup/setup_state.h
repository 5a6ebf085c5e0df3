// The installer's state and its rules that compute: the command-line
// switches, the choice of builds and components with the archives each
// unpacks, the folders derived from the program and data folders, the list
// file SETUP.INF and the texts of the extraction statuses.
//
// Folders are Linux paths, always absolute and ending with "/"; texts that
// are shown are Kamenický bytes. Drive letters name nothing here: the two
// drive fields of the entry screen stay fixed.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::setup {

// The folder a component's archives go to.
enum TTargetKind : uint8_t { tkProgram, tkData, tkForms, tkPrinterDefinitions, tkDocumentation, tkAssets };

// A build or component of the entry screen (fields 6 to 21).
struct TComponent {
  int field;
  std::string_view label;  // Kamenický
  bool defaultNew, defaultUpdate;
  std::string_view stems[2];  // the archives (".LZH"), the second may be empty
  TTargetKind target;
};
inline constexpr int kSelectionCount = 16;  // two builds and fourteen components
const std::array<TComponent, kSelectionCount>& Components();

// One archive of the interactive sequence: its stem, its folder and the
// selection that unpacks it (-1: unpacked in every installation).
struct TSequenceItem {
  std::string_view stem;
  TTargetKind target;
  int selection;
};
const std::vector<TSequenceItem>& InteractiveSequence();

inline constexpr size_t kMaxFolder = 64;
inline constexpr size_t kMaxArchivePath = 127;
inline constexpr size_t kMaxTarget = 79;
inline constexpr size_t kMaxSetupLines = 50;
inline constexpr size_t kMaxSetupLine = 255;
inline constexpr int kMaxParameters = 6;

struct TInstallState {
  char sourceDrive = 'C', targetDrive = 'C';
  std::string sourceFolder, programFolder, dataFolder, installFolder, previousProgramFolder;
  std::string formsFolder, printerFolder, listFolder, docFolder, assetsFolder;
  bool firstInstallation = true;
  std::array<bool, kSelectionCount> selected{};
  bool pathsGiven = false, listMode = false, monochrome = false;
  bool programArchive = false, success = false, aborted = false;
  int diacritics = 0;
  std::string archivePath, targetFolder, searchPattern;
  std::vector<std::string> setupLines;
  // Archives of the sequence that the source does not hold (named in the
  // closing report).
  std::vector<std::string> skipped;
};

// Folders ---------------------------------------------------------------------

// "\" and "/" both separate; a relative folder is taken from the current
// one; the result ends with "/" (an empty text stays empty).
std::string CleanFolder(std::string_view folder);
// The default program folder: /opt/orbanex/ for root, ~/orbanex/ for
// another user; the installation folder beside it.
std::string DefaultProgramFolder();
std::string DefaultInstallFolder();
// The root and the folders of the system are no place for the program or its data.
bool RefusedFolder(std::string_view folder);
// Forms, printer-definition, list, documentation and assets folders below
// the data folder.
void DeriveDataSubfolders(TInstallState& s);
// After the program-folder field was left: a changed program folder is
// cleaned and the data folder follows it; the folders below the data folder
// follow the data folder; an empty installation folder gets its default.
void DeriveInstallFolders(TInstallState& s);
std::string TargetFolderOf(const TInstallState& s, TTargetKind kind);

// Selection ---------------------------------------------------------------------

void SelectAllComponents(TInstallState& s);
void SelectUpdateComponents(TInstallState& s);
// A build whose archive the source does not hold cannot be chosen.
bool BuildAvailable(const TInstallState& s, int selection);
// The state of the screen's start: first installation or update, folders.
void PrepareInstallChoices(TInstallState& s);
// A check box toggled: field 0 resets the selection to the defaults of a
// first installation or of an update.
void ToggleSelection(TInstallState& s, int field);
std::string FormatCheckBox(int field, bool on);

// Switches --------------------------------------------------------------------

enum TSwitchResult : uint8_t { srOk, srUsage, srUnknown, srTooMany };
// Reads the parameters (without the program name). On srUnknown the
// offending parameter, upper-cased, is in `offending`.
TSwitchResult ParseSetupSwitches(const std::vector<std::string>& params, TInstallState& s, std::string& offending);
// The ten lines of the usage text.
const std::vector<std::string>& SetupUsageLines();

// SETUP.INF -------------------------------------------------------------------

// Runs of blanks shrink to one, a brace comment goes, one trailing blank is
// dropped; a line shorter than 2 characters stays as it is.
void NormaliseSetupLine(std::string& line);
// The lines kept from the file's text, in file order: up to a line that
// holds "@END", without those that begin with a blank, at most 50.
std::vector<std::string> SetupInfLines(std::string_view text);
std::vector<std::string> SetupLineWords(std::string_view line);
// Word 1 names the archive, word 2 the target folder; others are ignored.
void ApplySetupInfWord(TInstallState& s, std::string_view word, int number);
// Whether an archive word names one of the program archives.
bool IsProgramArchive(std::string_view word);

// Archives in the source folder --------------------------------------------

// The files of the folder whose name matches the stem (with "?" matching
// any character) and the extension, case-blind, in name order.
std::vector<std::string> MatchingArchives(std::string_view folder, std::string_view stem, std::string_view extension);

// Statuses --------------------------------------------------------------------

// The status word reduced to choose a message.
inline uint16_t ReducedStatus(uint16_t status) { return status % 10000; }
// Whether the sequence goes on after an archive that ended with the status.
inline bool StatusGoesOn(uint16_t status) {
  return ReducedStatus(status) == 0 || ReducedStatus(status) == 9906;
}
// The warning shown after an archive ("" for none; status 8 has its own end).
std::string ArchiveStatusText(const TInstallState& s, uint16_t status);

}  // namespace orb::setup
