// Choice of the accounting unit (command 777): the list of known units in
// UZIVATEL.ORB beside the program file, the search for unit folders when the
// list is missing, and the switch of the program to another unit's working
// folder.
//
// The search walks only the configured search roots (never whole disks) and
// follows no symbolic links. Before a switch the question shows the unit's
// full folder. A switch closes the old unit's work files, saves its records,
// logs the station out of the old unit's station file and gives up its run
// marker; it then takes the new unit's run marker through the working-folder
// guard, loads the new unit's records and registry, logs in to its station
// file and opens the work files again. A unit without this station's
// installation record, or whose guard refuses the session, is refused and
// the program stays in the old unit.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"

namespace orb::shell {

inline constexpr int kMaxUnitRows = 50;

struct TUnitRow {
  std::string name;    // at most 35 characters
  std::string folder;  // at most 79 characters
  bool marked = false;
  bool heading = false;  // the line carries "@NADPIS"
  bool current = false;  // folder equals the working folder
};

struct TUnitList {
  std::vector<TUnitRow> rows;
  size_t longestName = 0, longestFolder = 0;
  std::string currentFolder;
  int firstUnit = 0, lastUnit = -1;  // 0-based range of non-heading rows
  int cursor = 1, firstVisible = 1;
};

// Settings of the unit selection (the program keeps them for the run).
struct TUnitSelectionSettings {
  // The folder of the program file (UZIVATEL.ORB lies there).
  std::string ProgramFileFolder;
  // The folders the search for units walks. Default: the folders named in
  // the environment variable ORBANEX_UNIT_ROOTS (separated by ":"), or else
  // the folder above the working folder.
  std::vector<std::string> SearchRoots;
};
TUnitSelectionSettings& UnitSelectionSettings();
void ResetUnitSelection();

std::string UnitListFileName();

// The list file's text (Kamenický, CR LF) for the units (name, folder).
std::string UnitListText(const std::vector<TUnitRow>& units);
// Reads the rows of a list text; currentFolder marks the current unit. The
// rows between the first and the last unit are sorted by name.
void ParseUnitList(std::string_view text, std::string_view currentFolder, TUnitList& list);
// The line of a row in the list dialog.
std::string UnitRowText(const TUnitRow& row, size_t longestName, bool folderColumn);

// The unit folders under the roots (depth first, at most 50): folders with
// ORB.$NS and ORB.SNG; the name is the user record's unit name.
std::vector<TUnitRow> SearchUnitFolders(const std::vector<std::string>& roots);

// Reads the list (with a new search when asked; a missing list offers one).
bool ReadUnitList(bool newSearch, TUnitList& list);

// The switch itself (step 5 of the command); false when refused.
bool SwitchAccountingUnit(const std::string& folder);

// F4 of the list: the list file opened for editing, by the outside editor of
// the settings (PathExterniEditor, run with the file name as its one
// argument) or else by the built-in text editor over the whole screen.
void EditUnitListFile();
// The built-in text editor of the list file (the program's form text editor
// once the print engine is in; until then the screen kit's memo editor).
extern THook<void(const std::string& fileName)> BuiltInTextEditorHook;

// The list dialog's answer.
enum TUnitDialogAnswer : uint8_t { udEscape, udSearch, udEdited, udColumn, udChosen };
// Default: the pick list (Enter, Esc, F4, F7, F10, grey +/-, Ins, Space).
extern THook<TUnitDialogAnswer(TUnitList& list, int& chosen)> UnitListDialogHook;

// Command 777: true when the program now works in another unit's folder.
bool SelectAccountingUnit();

// The command as the menu runs it (the dispatcher's entry
// "SelectAccountingUnit"): the menu is marked for redrawing and the unit
// chosen; after a switch the new unit's text mode is applied, the main
// screen with its panels and the menu bar is redrawn (RefreshMainMenuHook),
// "Aktuální účetní jednotka : " with the unit's name (the user record's) is
// reported, and the unit's remembered menu command, when it has one, becomes
// the menu position.
void AccountingUnitCommand();
// Puts the main menu's cursor on a command (the new unit's remembered one
// after a switch). The main loop stores its routine here; default: nothing.
extern THook<void(uint16_t command)> MainMenuPositionHook;

// Registers "SelectAccountingUnit" with the dispatcher.
void RegisterUnitSelection();

}  // namespace orb::shell
