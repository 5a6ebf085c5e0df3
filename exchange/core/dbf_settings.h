// dBASE exchange settings: the choices every dBASE export and import starts
// from (folder, file names, key range, exchange code page, import mode),
// remembered per exchange and direction in DBF_EXIM.INI, section
// "<title>-Export" or "<title>-Import".
//
// EditDbfExchangeSettings prepares the proposal (range defaults, the
// section's values, the import modes on offer), lets the user confirm it
// through DbfExchangeDialogHook, and on confirmation writes the section
// back and hands the choices to the caller.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "common/codepage.h"

namespace orb::exchange {

enum TImportMode : uint8_t { imUpdate = 0, imAddNew = 1, imRenumber = 2, imAddAll = 3 };

// "Aktualizovat staré záznamy", "Přidávat pouze nové záznamy",
// "Přečíslovat a přidat na konec", "Všechny záznamy přidat".
std::string ImportModeText(TImportMode mode);
// "Aktualizovat", "Přidávat", "Přečíslovat", "Všechny".
std::string ImportModeShortText(TImportMode mode);
// The mode of a short text; imUpdate for anything but the first three.
TImportMode ImportModeFromText(std::string_view text);

// The kind of a record key, from its picture.
enum TKeyKind : uint8_t { kkNumeric = 0, kkZeroPadded = 1, kkText = 2 };
TKeyKind KeyKindOfPicture(std::string_view picture);

// The working record of one dialog run.
struct TDbfExchangeSettings {
  std::string title;       // up to 50: the INI section and the dialog title
  std::string keyCaption;  // up to 20
  std::string from, to;    // 16 each
  std::string keyPicture;  // 16
  TKeyKind keyKind = kkNumeric;
  std::string fileName, defaultFileName;            // 12 each
  std::string linesFileName, defaultLinesFileName;  // 12 each; empty default: one file
  std::string folder;                               // up to 255
  bool isExport = true;
  bool allRecordsOnly = false;
  TImportMode importMode = imUpdate;
  uint8_t importChoiceSet = 2;  // 1 imAddAll only, 2 update/add new, 3 and renumber
  std::string codeLabel;        // "Výstupní kód" or "Vstupní kód "

  bool HasLinesFile() const { return !defaultLinesFileName.empty(); }
};

// Program-wide switches of the exchanges.
struct TDbfSettingsState {
  bool DbfExtendedStructure = false;        // "pro generátor sestav" chosen
  bool DbfExchangeUsesIniFileNames = true;  // off: file names not read from the INI file
  bool DbfOfferExportType = false;          // adds the export-type field
  bool DbfOfferRenumber = false;            // imports offer "Přečíslovat a přidat na konec"
  uint8_t WorkingMode = 1;                  // the user level; 0 the beginner's
};
TDbfSettingsState& DbfSettings();
void ResetDbfSettings();

inline constexpr std::string_view kDbfExchangeIniName = "DBF_EXIM.INI";

// The dialog itself: shows the proposal, lets the user change it, answers
// true when it was confirmed. The default shows no form: it asks one
// question with the proposal ("Export ?" / "Import ?") through the
// program's question box and answers with it.
extern THook<bool(TDbfExchangeSettings& settings)> DbfExchangeDialogHook;
// The removable-disk check before the transfer (the full path of the
// target); true lets it go on. The default answers true; the file
// utilities store the check of a target on removable media.
extern THook<bool(std::string_view fullPath)> PrepareTargetDiskHook;

// Empty file names take their defaults, empty range ends their defaults by
// the key kind, and both ends are normalised to the picture's width.
void ApplyRangeDefaults(TDbfExchangeSettings& settings);

void ReadDbfExchangeSettings(std::string_view sectionName, TDbfExchangeSettings& settings,
                             std::string_view defaultFileName, std::string_view defaultLinesFileName,
                             std::string_view defaultFolder, std::string_view defaultFrom, std::string_view defaultTo);
void WriteDbfExchangeSettings(std::string_view sectionName, const TDbfExchangeSettings& settings);

// The section of an exchange: title + "-Export" or "-Import".
std::string DbfExchangeSectionName(std::string_view title, bool isExport);

// The common dialog of every exchange; see the header comment. Folder comes
// back with a trailing backslash, or empty for the working folder.
bool EditDbfExchangeSettings(std::string_view title, std::string_view keyCaption, std::string& from, std::string& to,
                             std::string_view keyPicture, std::string& fileName, std::string& linesFileName,
                             std::string& folder, TImportMode& importMode, bool isExport, bool allRecordsOnly);

}  // namespace orb::exchange
