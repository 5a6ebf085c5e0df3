/*
 * Turns the process parameters into the start options that the rest of the program reads.
 * SetProcessParameters has to come first; ParseCommandLine then resets the options, shows the
 * banner and takes the switches from left to right, each writing into the one shared state. A
 * wrong switch ends in the help text and a refused folder in its own message, and both halt the
 * program, so parsing goes on only with accepted values.
 */
#include "records/shell/command_line.h"

#include <cstdlib>
#include <string>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "records/shell/paths.h"
#include "records/shell/plain_console.h"
#include "platform/file.h"

namespace orb::shell {
namespace {

// The parameters are kept beside the options, not in them, so that resetting the options does not
// lose the command line still to be parsed.
struct TCommandLineState {
  TStartOptions options;
  std::vector<std::string> params;
};
TCommandLineState& State() {
  static TCommandLineState s;
  return s;
}

char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Does not come back, because ShowCommandLineHelp ends in Halt. The callers rely on this and go on
// without a return of their own.
[[noreturn]] void UnknownParameter(std::string_view p) {
  PlainLineEnd();
  PlainWrite(pcHighlight, "Neznámy parametr : ["_kam);
  PlainWrite(pcLightRed, p);
  PlainWriteLn(pcLightGrey, "]");
  ShowCommandLineHelp();
}

[[noreturn]] void MissingStationNumber() {
  PlainWriteLn(pcHighlight, "Chybí císlo stanice !"_kam);
  ShowCommandLineHelp();
}

// The station number of /N, /L and /E.
void ParseStation(std::string_view p, char letter) {
  TStartOptions& o = State().options;
  // One or two digits name the station; a third digit is not dropped (/L123
  // would be station 12 on someone else's files), it makes the number one
  // out of range.
  std::string taken(p.size() > 4 ? p.substr(2) : p.size() > 3 ? p.substr(2, 2) : p.substr(2, 1));
  // Empty for a bare two-character switch such as /N, where substr starts right at the end of the
  // text. ParseSwitch has already refused anything shorter, for which substr would throw.
  if (taken.empty()) {
    // A bare /E keeps station 0; /N and /L need a number unless /E came first.
    if (letter == 'E' || o.StationWithoutNetwork) return;
    MissingStationNumber();
  }
  // When the first character is wrong the whole parameter is reported ("/Lx1"); when a later one
  // is wrong, only the part after the letter ("1x" for /L1x).
  if (!IsDigit(taken[0])) UnknownParameter(p);
  for (char c : taken)
    if (!IsDigit(c)) UnknownParameter(taken);
  // std::stoi sees at most two digits here, so it can neither overflow nor throw; longer texts get
  // a number just above the limit and fail the range test below.
  const int number = taken.size() > 2 ? kMaxStationNumber + 1 : std::stoi(taken);
  PlainLineEnd();
  PlainWriteLn(pcLightRed, "Stanice : [" + (taken.size() > 2 ? taken : std::to_string(number)) + "]");
  // The suffix has two digits for an accepted station: /L5 gives "05" and /L15 gives "15". It is
  // set before the range test because the error message prints it.
  o.StationSuffix = taken.size() == 1 ? "0" + taken : taken;
  // Station 0 is allowed only once /E has been seen. /E0 passes, while /N0 is refused unless /E
  // stands before it.
  int lowest = o.StationWithoutNetwork ? 0 : 1;
  if (number < lowest || number > kMaxStationNumber) {
    PlainWrite(pcLightGrey, std::string("Císlo stanice ["_kam) + o.StationSuffix + "]\a" +
                                std::string(", musí být v rozsahu od 1.."_kam) + std::to_string(kMaxStationNumber));
    PlainLineEnd();
    ShowCommandLineHelp();
  }
  o.StationNumber = uint8_t(number);
}

// Both edition switches given: the fixed-assets edition wins, in the menu
// and in the title, whichever came first.
void SetEdition(TEdition edition, std::string_view name) {
  TStartOptions& o = State().options;
  if (o.Edition == edFixedAssets) return;
  o.Edition = edition;
  std::string padded(name);
  padded.resize(7, ' ');
  // replace below starts at position 1 and throws on an empty title, so the title is first filled
  // with blanks to eight characters.
  if (o.ProgramTitle.size() < 8) o.ProgramTitle.resize(8, ' ');
  // The name takes positions 1 to 7 and is padded to that width, so "Majetek" written over "DKP"
  // leaves nothing of the shorter name behind.
  o.ProgramTitle.replace(1, 7, padded);
}

// On Linux the root folder is "/" (a DOS root is "C:\", shorter than four
// characters). The current folder is tested at the banner, a /B= folder
// when it is taken: the folder it resolves to, so that "/B=/" or
// "/B=../../.." that leads there is refused as well.
void RefuseRootFolder(const std::string& folder) {
  // realpath gives null for a path it can't resolve; then only the literal comparison with "/"
  // decides. The buffer it allocates is ours to free, and freeing null does nothing.
  char* real = realpath(NativePath(folder).c_str(), nullptr);
  const bool root = folder == "/" || (real != nullptr && std::string(real) == "/");
  std::free(real);
  if (!root) return;
  PlainLineEnd();
  PlainWriteLn(pcHighlight, "Pracovní adresár nesmí byt korenovy [ROOT]."_kam);
  PlainKeyPrompt();
  Halt(603);
}

void Banner() {
  const auto& params = State().params;
  PlainClear();
  PlainWrite(pcBlackOnLightGrey, "Start programu <");
  PlainWrite(pcWhiteOnLightGrey, "ORBANEX");
  PlainWriteLn(pcBlackOnLightGrey, "> ... (c) Orbanex");
  std::string line;
  // Shows the whole line including the program name in params[0], which ParseCommandLine skips.
  for (size_t i = 0; i < params.size(); ++i) {
    if (i) line += ' ';
    line += params[i];
  }
  PlainWrite(pcGreen, "Príkazovy rádek : ["_kam);
  PlainWrite(pcHighlight, line);
  PlainWriteLn(pcGreen, "]");
  std::string current = CurrentFolderText();
  PlainWriteLn(pcGreen, std::string("Pracovní adresár: ["_kam) + current + "]");
  // Runs before any switch is read, so a start from the root folder is refused even if a /B=
  // folder would follow.
  RefuseRootFolder(current);
}

// Room that the longest name the program makes below the working folder
// needs: a folder two levels down and an 8.3 name ("\\!_INTRAS\\INT_2026\\"
// and "XXXXXXXX.XXX").
constexpr size_t kLongestNameInFolder = 32;

// Refuses a working folder whose name the file names cannot carry, before
// any file is opened (see WorkingFolderNameProblem).
void CheckWorkingFolderName(const std::string& folder, bool linuxName) {
  const std::string reason = WorkingFolderNameProblem(folder, linuxName);
  if (reason.empty()) return;
  PlainLineEnd();
  PlainWrite(pcLightGrey,
             std::string("Adresář ["_kam) + folder + std::string("] nelze použít jako pracovní: "_kam) + reason);
  PlainKeyPrompt();
  Halt(600);
}

void ParseSwitch(const std::string& p) {
  TStartOptions& o = State().options;
  // The length test also covers p[1] below and the substr(2) calls in ParseStation.
  if (p.size() < 2 || p[0] != '/') UnknownParameter(p);
  std::string upper = UpperAscii(p);
  // The edition switches are compared as whole words, in either case, before the letter switch,
  // which looks at p[1] alone and would take them for something else.
  if (upper == kSmallAssetsSwitch) return SetEdition(edSmallAssets, "DKP");
  if (upper == kFixedAssetsSwitch) return SetEdition(edFixedAssets, "Majetek");
  char letter = UpperChar(p[1]);
  switch (letter) {
    case 'A':
      o.BatchMode = true;
      // Skips the three characters "/A=" and keeps at most 64 of the rest: /A=AKCE.F01 gives
      // "AKCE.F01".
      o.BatchActionFile = p.size() > 3 ? p.substr(3, 64) : std::string();
      PlainWriteLn(pcCyan, std::string("Dávkovy rezim - zpracování souboru ["_kam) + o.BatchActionFile + "]");
      return;
    case 'B': {
      std::string folder = p.size() > 3 ? p.substr(3) : std::string();
      // The name is tested before the folder is looked up. With false only a semicolon is refused,
      // so a /B= folder may be written with backslashes.
      CheckWorkingFolderName(folder, false);
      if (!FolderExists(folder)) {
        PlainLineEnd();
        PlainWrite(pcLightGrey, std::string("Adresár ["_kam) + folder +
                                    std::string("] neexistuje, nebo uzivatel nemá právo jej otevrít. ;-)"_kam));
        PlainKeyPrompt();
        Halt(600);
      }
      RefuseRootFolder(folder);
      std::string native = NativePath(folder);
      // A relative folder is put below the current one: /B=DATA started in /srv/orb becomes
      // "/srv/orb/DATA". NativePath's form serves only for this test; the stored text stays as it
      // was typed.
      if (!native.empty() && native[0] != '/') folder = CurrentFolderText() + "/" + folder;
      o.WorkingFolder = folder;
      SetProgramDirectoryOverride(folder);
      return;
    }
    case 'C': o.PaletteChangesAllowed = false; return;
    // The flag is set before ParseStation, which reads it to accept a missing number or station 0.
    case 'E': o.StationWithoutNetwork = true; return ParseStation(p, letter);
    case 'N': o.NetworkKind = nkNovell; return ParseStation(p, letter);
    case 'L': o.NetworkKind = nkMsNet; return ParseStation(p, letter);
    case 'G':
      o.ScreenPictures = true;
      // The digits 1 to 3 become modes 0 to 2, so /G3 gives 2; a missing or different character
      // gives 0.
      o.PictureMode = (p.size() > 2 && p[2] >= '1' && p[2] <= '3') ? uint8_t(p[2] - '1') : 0;
      return;
    case 'I': o.InternalInvoices = true; return;
    case 'K': o.RecordProtection = false; return;
    case 'M':
      // Unlike the other letters, /M accepts nothing after it.
      if (p.size() != 2) UnknownParameter(p);
      o.Monochrome = true;
      return;
    case 'P': o.PauseBeforeMainScreen = true; return;
    // Accepted without effect, so a command line that carries it does not end in the help text.
    case 'R': return;
    case 'S': o.DuplicateStockItemAllowed = true; return;
    case 'T':
      // The port is required and stored from zero: /T1 gives 0 and /T4 gives 3.
      if (p.size() < 3 || p[2] < '1' || p[2] > '4') UnknownParameter(p);
      o.CustomerDisplay = true;
      o.CustomerDisplayPort = uint8_t(p[2] - '1');
      return;
    case 'X': o.NoReturnToLastCommand = true; return;
    case 'Y': o.NoMouse = true; return;
    case 'Z': o.StockNameLengthChangeable = true; return;
    default: UnknownParameter(p);
  }
}

}  // namespace

TStartOptions& StartOptions() { return State().options; }

void ResetStartOptions() {
  // Clears the options and the directory override together, since /B= sets both; the parameters
  // stay.
  State().options = TStartOptions{};
  SetProgramDirectoryOverride("");
}

const std::string& StationSuffix() { return State().options.StationSuffix; }
uint8_t StationNumber() { return State().options.StationNumber; }

void SetProcessParameters(std::vector<std::string> params) { State().params = std::move(params); }
const std::vector<std::string>& ProcessParameters() { return State().params; }

std::string WorkingFolderNameProblem(const std::string& folder, bool linuxName) {
  // Under Linux a backslash can be part of a folder's name, so it is refused in the current
  // folder's name as well as the semicolon.
  const size_t bad = folder.find_first_of(linuxName ? ";\\" : ";");
  if (bad != std::string::npos)
    return std::string("jeho jméno obsahuje znak ["_kam) + folder[bad] +
           std::string("], který program v názvech souborů nepřipouští."_kam);
  if (folder.size() + kLongestNameInFolder > platform::MaxFileNameLength)
    return std::string("jeho jméno je příliš dlouhé (nejvýše "_kam) +
           std::to_string(platform::MaxFileNameLength - kLongestNameInFolder) + std::string(" znaků)."_kam);
  return {};
}

void ParseCommandLine() {
  ResetStartOptions();
  Banner();
  const auto& params = State().params;
  // Starts after the program name. Parameters beyond kMaxParameters are shown in the banner but
  // not parsed.
  for (size_t i = 1; i < params.size() && i <= size_t(kMaxParameters); ++i) ParseSwitch(params[i]);
  TStartOptions& o = State().options;
  // Without /B= the current folder becomes the working one and is checked here; a /B= folder was
  // checked when it was taken.
  if (o.WorkingFolder.empty()) CheckWorkingFolderName(CurrentFolderText(), true);
  // Done after the last switch, so /E overrides /N and /L wherever it stands among them.
  if (o.StationWithoutNetwork) o.NetworkKind = nkNone;
  if (o.PauseBeforeMainScreen) {
    PlainLineEnd();
    PlainLineEnd();
    PlainWrite(pcHighlight, "           Pokracování po stisku jakékoliv klávesy ..."_kam);
    PlainReadKey();
    PlainLineEnd();
  }
}

// Waits for a key and halts with 601. UnknownParameter, MissingStationNumber and the range test in
// ParseStation depend on its not returning.
void ShowCommandLineHelp() {
  PlainLineEnd();
  PlainWriteLn(pcHighlight, "Prípustné parametry : "_kam);
  static constexpr std::string_view kLines[] = {
      "   /A=? ... provede príkazy souboru <?>"_kam,
      "   /B=? ... pracovní adresár <?>"_kam,
      "   /C   ... zakaz upravy palety barev a rezimu zobrazeni",
      "   /N?  ... stanice c. ? pod sítí NOVELL (? = 1..50)"_kam,
      "   /L?  ... stanice c. ? pod MS-Net (? = 1..50)",
      "   /K   ... zakaz ochrany editovanych zaznamu",
      "   /P   ... pauza pred hlavní obrazovkou"_kam,
      "   /S   ... povoluje ve fakture duplicitni skladou polozku",
      "   /Tx  ... vystup na pokladni display pres COMx",
      "   /M   ... monochromaticke zobrazeni",
      "   /X   ... potlacuje návrat do poslední akce v menu"_kam,
      "   /Y   ... zakaz podpory mysi",
  };
  for (auto line : kLines) PlainWriteLn(pcLightGrey, line);
  PlainLineEnd();
  PlainWriteLn(pcHighlight, "Príklad pouzití :"_kam);
  PlainWriteLn(pcLightGrey, "   ORB /A=AKCE.F01 ... provede akce ze souboru");
  PlainWriteLn(pcLightGrey, "   ORB /N1    ... stanice c. 1 pod sítí NOVELL  "_kam);
  PlainWriteLn(pcLightGrey, "   ORB /L15   ... stanice c. 15 pod MS-Net");
  PlainLineEnd();
  PlainWrite(pcYellow, "Stisknete jakoukoliv klavesu ...\a");
  PlainReadKey();
  PlainLineEnd();
  Halt(601);
}

}  // namespace orb::shell
