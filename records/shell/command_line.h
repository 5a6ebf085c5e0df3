// The command line of the accounting program: the start banner, the root
// folder refusal and the switches (batch mode, working folder, network kind
// and station number, customer display, display and behaviour options).
// Errors end the program: 603 a root working folder, 600 a working folder
// that cannot be entered, 601 after the switch help.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::shell {

inline constexpr uint8_t kMaxStationNumber = 50;
inline constexpr int kMaxParameters = 11;

enum TNetworkKind : uint8_t { nkNone = 0, nkNovell = 1, nkMsNet = 2 };
enum TEdition : uint8_t { edNone = 0, edSmallAssets = 1, edFixedAssets = 2 };

// The edition switches: "/DKP" the small-assets edition, "/MAJ" the
// fixed-assets edition.
inline constexpr std::string_view kSmallAssetsSwitch = "/DKP";
inline constexpr std::string_view kFixedAssetsSwitch = "/MAJ";

struct TStartOptions {
  bool BatchMode = false;
  std::string BatchActionFile;         // at most 64 characters
  std::string WorkingFolder;           // /B=; empty: the current folder
  bool PaletteChangesAllowed = true;   // /C turns it off
  uint8_t NetworkKind = nkNone;        // /N, /L; /E forces 0 at the end
  bool StationWithoutNetwork = false;  // /E
  uint8_t StationNumber = 0;
  std::string StationSuffix = "00";
  bool ScreenPictures = false;  // /G
  uint8_t PictureMode = 0;
  bool InternalInvoices = false;           // /I
  bool RecordProtection = true;            // /K turns it off
  bool Monochrome = false;                 // /M
  bool PauseBeforeMainScreen = false;      // /P
  bool DuplicateStockItemAllowed = false;  // /S
  bool CustomerDisplay = false;            // /T1../T4
  uint8_t CustomerDisplayPort = 0;         // 0..3
  bool NoReturnToLastCommand = false;      // /X
  bool NoMouse = false;                    // /Y
  bool StockNameLengthChangeable = false;  // /Z
  TEdition Edition = edNone;
  std::string ProgramTitle = " Orbanex 17.00";
};

// The options of this run (all defaults until ParseCommandLine).
TStartOptions& StartOptions();
void ResetStartOptions();

// "00" without a station number, "05" for station 5.
const std::string& StationSuffix();
uint8_t StationNumber();

// The process parameters as the process got them; parameter 0 is the program's
// own path. Set by RunProgram before the start-up.
void SetProcessParameters(std::vector<std::string> params);
const std::vector<std::string>& ProcessParameters();

// Banner, root folder check and switches. Returns normally or ends the
// program with 600, 601 or 603 (600 also for a working folder whose name
// the file names cannot carry, see WorkingFolderNameProblem).
void ParseCommandLine();

// Why a folder cannot be a working folder, or "" when it can: a ";" would
// split every table's name into a data and an index part, a "\" in a Linux
// name (linuxName; in a DOS-style name it separates levels) would be read as
// a separator, and a name too long leaves no room for the files below it.
// Each would otherwise surface later as a missing folder or file.
std::string WorkingFolderNameProblem(const std::string& folder, bool linuxName);
// Writes the switch help, waits for a key and ends with 601.
[[noreturn]] void ShowCommandLineHelp();

}  // namespace orb::shell
