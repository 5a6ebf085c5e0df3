// The installer's rules that need no screen: the command-line switches and
// the usage text, the lines and words of the list file SETUP.INF, and the
// message and course of the sequence after each archive's status.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::setup {

// The part of the install state the switches and the list file fill.
struct TInstallState {
  char sourceDrive = 0;
  std::string sourceFolder, programFolder, dataFolder;
  bool pathsGiven = false;  // a D, E or P switch with a value
  bool listMode = false;    // /EXT= given: the list file, no entry screen
  bool monochrome = false;
  bool programArchive = false;            // the list names the program's archive
  std::string archivePath, targetFolder;  // of the list line at hand
  std::string refusedTarget;              // a list line's target outside the installation's folders
  std::string installFolder;              // where split archives are joined
};

// ---- The builds and components of an interactive installation ----
enum TTargetKind : uint8_t { tkProgram, tkData, tkForms, tkPrinterDefs, tkDocumentation, tkAssets };
struct TComponent {
  std::string_view label;     // the check box's prompt (Kamenický)
  std::string_view archives;  // the archive stems, blank-separated, in their order
  TTargetKind target;
  bool defaultNew, defaultUpdate;
};
// The two builds (0, 1) and the 14 components (2 .. 15), in field order.
inline constexpr size_t kComponentCount = 16;
const TComponent& Component(size_t i);
// The selection of a first installation, and of an update (the builds,
// the forms and the documentation).
void SelectAllComponents(bool (&selected)[kComponentCount]);
void SelectUpdateComponents(bool (&selected)[kComponentCount]);

// The folders an installation writes into, all ending with a separator.
struct TInstallFolders {
  std::string program, data, forms, printerDefs, lists, documentation, assets;
  std::string Of(TTargetKind kind) const;
};
// The folders below the data folder: FRM, DFP, LST, DOC and MAJ.
void DeriveInstallFolders(TInstallFolders& folders);

// One archive of the interactive sequence and its target folder.
struct TSequenceStep {
  std::string stem;
  std::string target;
};
// The fixed order of the interactive sequence: each selected component's
// archives and the four that every installation unpacks (VAR into the forms,
// LHA into the program, INFO???? into the documentation, HELP into the data
// folder).
std::vector<TSequenceStep> InteractiveSequence(const bool (&selected)[kComponentCount], const TInstallFolders& folders);

enum TSwitchOutcome : uint8_t { soGo = 0, soUsage = 1, soUnknown = 2, soTooMany = 3 };

// At most six parameters; a parameter is a switch when it begins with "/"
// or "-", and only its letter (case-blind) and the text after its first
// "=" count: ? usage, M monochrome, X ignored, E/D/P need "=" (the source,
// data and program folders, each ending with a separator; a value of one
// letter for E gets ":\"). Folder values keep their case: Linux names are
// not case-blind. offending is the parameter, upper-cased, of soUnknown.
TSwitchOutcome ParseSetupSwitches(const std::vector<std::string>& params, TInstallState& state, std::string& offending);
// A folder the installer never writes into: the root and the system's own
// folders (/bin, /etc, /usr, ...), however written ("/usr//", "/etc/.").
// Folders below them (/usr/local/orbanex) are allowed.
bool IsRefusedInstallFolder(std::string_view folder);
// The ten lines of the usage text.
std::vector<std::string> SetupUsageLines();
// The line before the usage for soUnknown and soTooMany.
std::string SwitchErrorLine(TSwitchOutcome outcome, std::string_view offending);

// Runs of blanks shrink to one, everything from the first "{" goes, and one
// trailing blank is dropped; a line shorter than 2 characters stays.
void NormaliseSetupLine(std::string& line);
// The kept lines of a list file's text (LF or CR LF): read up to the end or
// a line holding "@END" anywhere; lines beginning with a blank skipped, the
// others normalised; at most 50; an empty kept line ends the list.
std::vector<std::string> SetupInfLines(std::string_view text);
// Whether a file name matches an archive pattern: as long, "?" matching any
// character, letters compared case-blind.
bool ArchiveNameMatches(std::string_view pattern, std::string_view name);
// The program's archives: ORB.LZH, ORB_MAJ.LZH, ORB_PM.LZH and the Linux
// build's ORB_32.LZH (case-blind, anywhere in the word).
bool IsProgramArchiveName(std::string_view word);
// The target lies in the program folder or the data folder or below one of
// them (parts compared case-blind, "/" and "\" alike), with no ".." part.
bool TargetWithinInstallFolders(const TInstallState& state, std::string_view target);
// Word 1: the archive (source folder + word, at most 127), and the program
// archive's flag (IsProgramArchiveName); word 2: the target
// folder (after @PROG or @DATA the program or data folder + the rest, one
// leading separator dropped; else the word itself; at most 79). A target
// outside the installation's folders (TargetWithinInstallFolders) is not
// taken: it goes to refusedTarget and the target is empty. Later words are
// ignored.
void ApplySetupInfWord(TInstallState& state, std::string_view word, int number);
// The words of a kept line, each applied; a line without a second word
// keeps the target of the line before.
void ApplySetupInfLine(TInstallState& state, std::string_view line);

// What follows an archive's LZH status: the warning to show (empty: none),
// whether the sequence goes on with the next archive, and whether the
// program ends (status 8, memory). The status is reduced modulo 10000 to
// choose; the text of an unknown one carries the whole status.
struct TArchiveOutcome {
  std::string warning;
  bool goOn = false;
  bool endProgram = false;
};
TArchiveOutcome ArchiveStatusOutcome(uint32_t status, const TInstallState& state);

}  // namespace orb::setup
