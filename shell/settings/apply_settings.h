// Applying the installation record to the running program, the nine colour
// themes and the desktop file.
//
// ApplyInstallationRecord copies the settings into the program-wide values
// below and into the units that use them (the record-file engine's lock
// parameters, the keyboard's repeat rate and delay). The colour schemes and
// the printer slot go to the screen kit and the report output through hooks
// (ApplyColourChoiceHook, PrinterSettingsHook), which the units that own
// them store their routines into; the resolved values are kept here as well.
//
// The desktop file F_DESK<station>.INI holds [START] NactiInstal and the
// sections [MOTIV_1] .. [MOTIV_9], one key per theme field: the name as
// text, the switches as "ANO" / "NE" (any case reads as true for "ANO"),
// the desktop colour as "$" and two hexadecimal digits, every other number
// in decimal. Numbers are read back in the base they are written in; a
// value that is not a number reads as 0.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/pstring.h"

namespace orb::shell {

struct TInstallationRecord;

#pragma pack(push, 1)
struct TColourTheme {
  TStr<20> NazevMotivu;    // 0
  uint8_t Okno_JmenoUziv;  // 21
  uint8_t Plocha_RokVer;   // 22
  uint8_t Okno_Special;    // 23
  uint8_t Okno_Vnitrni;    // 24
  uint8_t Okno_Odliseni;   // 25
  uint8_t Banka_StBarvy;   // 26
  uint8_t Plocha_Znaky;    // 27: 1, 2, 3 the characters 176, 177, 178; else a blank
  uint8_t PlochaBarva;     // 28: background x 16 + foreground
  uint8_t Paleta_HlMenu;   // 29
  uint8_t Paleta_Sestav;   // 30
  uint8_t Paleta_Seznam;   // 31
  uint8_t Paleta_Formul;   // 32
  uint8_t Paleta_SezDok;   // 33
  uint8_t Paleta_FrmDok;   // 34
  uint8_t Paleta_MemoEd;   // 35
  uint8_t Paleta_DialEd;   // 36
  uint8_t Paleta_SlidEd;   // 37
  uint8_t Paleta_Listek;   // 38
  uint8_t Okraje_Listek;   // 39
};
#pragma pack(pop)
static_assert(sizeof(TColourTheme) == 40);

inline constexpr int kThemeCount = 9;

struct TDesktopThemes {
  TColourTheme themes[kThemeCount]{};
};
TDesktopThemes& DesktopThemes();

// The default name of theme 1..9; empty for any other number.
std::string ThemeDefaultName(int theme);
// The nine default themes.
void ResetDesktopThemes();
// Defaults, then every theme key found in the file; the file is written back
// so that missing keys appear with their values.
void LoadDesktopThemes(const std::string& fileName);
// Writes [START] NactiInstal=NE and all nine theme sections.
void SaveDesktopThemes(const std::string& fileName);
// The desktop file of this station: working folder + "F_DESK" + station + ".INI".
std::string DesktopFileName();

// The selected theme (byte 987 of the installation record; 1 outside 1..9).
const TColourTheme& SelectedTheme();
char GetDesktopFillChar();
uint8_t GetDesktopFillColor();
bool GetDesktopThemeKind();
bool ThemeShowsUserName();

// ---- Colour schemes of the selected theme ----
struct TColourChoice {
  bool distinguishedWindows = false;  // Okno_Odliseni
  bool specialFrames = false;         // Okno_Special
  bool innerFrames = false;           // Okno_Vnitrni
  bool plainFrames = false;           // the opposite of Okno_Special
  uint8_t menus = 2;
  uint8_t windowPalettes[3] = {0, 6, 4};
  uint8_t listPalettes[4] = {2, 4, 0, 0};
  uint8_t editor = 0, viewer = 0, lists = 0, docLists = 0, forms = 0, docForms = 0, dialogs = 0, slidingEditor = 0;
  uint8_t docFormWindow = 0;    // the document-form scheme translated
  bool bankOwnColours = false;  // bank lists and forms follow the document colours
  uint8_t bankList = 0, bankForm = 0;
};
// Sets the colour schemes of the screen kit; default: FillColourSets. The
// choice is also kept in AppliedSettings().colours.
extern THook<void(const TColourChoice&)> ApplyColourChoiceHook;
// The screen kit's colour sets from a choice: menus (with the main dialog
// and browse sets), editor, viewer, lists, document lists with the three
// heading attributes, forms, document forms, dialog screens, the scrolling
// field editor, the window palette of document forms and the bank colours.
void FillColourSets(const TColourChoice& c);
void ApplyColourTheme();
// The window palette of document forms for a document-form scheme.
uint8_t DocumentFormWindowScheme(uint8_t scheme);

// ---- Printer slot handed to the report output ----
struct TPrinterSettings {
  uint8_t pageLength = 0;       // DelkaStranyTisku
  uint8_t slot = 0;             // VystupSestavy 1..4
  bool externalOutput = false;  // OutPrgOn
  uint8_t slotOption = 0;       // byte 1389 + slot
  std::string definitionFile;   // printer-definition folder + file + ".DFP", at most 67
  uint8_t outputKind = 0;       // LptVystKod of the slot
  uint8_t reaction = 0;         // LptReakce of the slot
};
extern THook<void(const TPrinterSettings&)> PrinterSettingsHook;

// ---- Program-wide values set from the record ----
struct TAppliedSettings {
  bool upravitUcetBa = false;
  bool statusLineSwitch = false;
  uint32_t netCheckTicks = 0;  // network check interval in clock ticks
  uint8_t processingKind = 0;  // set by the stock-document processing
  bool eraseEmptyFiles = false;
  bool explodeWindows = false;
  uint8_t blankScreenAttr = 0;
  bool soundOn = true;
  uint8_t listLineDelay = 0;
  uint16_t helpChoice = 0;
  uint8_t keyboardType = 0;
  bool keyboardQwertz = false;
  uint8_t screenOutputCode = 0;
  char inputFillChar = ' ';
  uint16_t lockTimeOut = 768, lockTimeOutCopy = 768, lockRetries = 4, lockWait = 64;
  std::string userLevelName;  // at most 30 characters
  TColourChoice colours;
  TPrinterSettings printer;
};
TAppliedSettings& AppliedSettings();
void ResetAppliedSettings();

void ApplyInstallationRecord(TInstallationRecord& rec);
void ApplyInstallationRecord();  // the in-memory record
void ApplyInputFillChar();
// The number formats of the text user interface: the amount pictures'
// "InsTypMasky ", the quantity decimals PocetMistMnozstvi and the margin
// kind InsTypMarze.
void ApplyNumberFormats();
void ApplyPrinterSettings();

}  // namespace orb::shell
