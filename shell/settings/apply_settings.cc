/*
 * Turns the stored installation record and the nine colour themes into the values the running
 * program uses. Both results live in single shared objects that DesktopThemes and AppliedSettings
 * hand out by reference. ResetDesktopThemes or LoadDesktopThemes has to fill the themes before
 * ApplyInstallationRecord runs, because ApplyColourTheme resolves the selected theme from them.
 * The resolved colours and printer slot are stored in AppliedSettings first and then passed to a
 * hook; FillColourSets is the colour hook's initial routine and carries the schemes into the
 * screen kit.
 */
#include "shell/settings/apply_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "recfile/engine_status.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "ui/kit/colors.h"
#include "ui/kit/status_line.h"
#include "common/enum_names.h"
#include "common/ini_file.h"
#include "ui/kit/keyboard.h"
#include "ui/entry/message_boxes.h"
#include "ui/kit/text_modes.h"
#include "ui/tools/help_viewer.h"
#include "common/number_text.h"

namespace orb::shell {

// The object is built on the first call and shared from then on. It does not hold the default
// themes until ResetDesktopThemes or LoadDesktopThemes has run.
TDesktopThemes& DesktopThemes() {
  static TDesktopThemes t;
  return t;
}

TAppliedSettings& AppliedSettings() {
  static TAppliedSettings s;
  return s;
}
// Puts back every member, processingKind included, but does not touch what earlier calls passed to
// the screen kit, the record-file engine or the printer hook.
void ResetAppliedSettings() { AppliedSettings() = TAppliedSettings{}; }

THook<void(const TColourChoice&)> ApplyColourChoiceHook(FillColourSets);
// Does nothing until another routine is stored here; the printer settings can still be read from
// AppliedSettings().printer.
THook<void(const TPrinterSettings&)> PrinterSettingsHook([](const TPrinterSettings&) {});

namespace {

// The nine default themes, one row per field.
struct TThemeDefaults {
  // The rows below are filled by position, so this order has to match theirs. The name is not
  // here; ThemeDefaultName supplies it.
  uint8_t jmenoUziv, rokVer, special, vnitrni, odliseni, bankaStBarvy, znaky, barva, hlMenu, sestav, seznam, formul,
      sezDok, frmDok, memoEd, dialEd, slidEd, listek, okraje;
};
// The row position is the theme number less one, and the installation record stores that number,
// so moving a row changes what a stored number selects. The colour column is decimal: 135 in the
// first row is hexadecimal 87, background 8 and foreground 7.
constexpr TThemeDefaults kThemeDefaults[kThemeCount] = {
    {0, 1, 1, 0, 0, 0, 2, 135, 2, 0, 6, 4, 0, 4, 4, 2, 2, 2, 3},
    {0, 1, 1, 0, 0, 1, 0, 128, 3, 0, 6, 4, 3, 5, 6, 3, 3, 3, 3},
    {0, 1, 1, 0, 0, 1, 0, 112, 1, 1, 1, 1, 1, 1, 6, 1, 1, 1, 3},
    {0, 1, 1, 1, 0, 1, 1, 131, 0, 0, 6, 4, 2, 0, 0, 2, 2, 0, 3},
    {0, 1, 1, 1, 0, 1, 3, 49, 5, 5, 6, 5, 6, 5, 0, 2, 2, 5, 3},
    {0, 1, 1, 0, 0, 1, 0, 55, 4, 4, 6, 4, 6, 4, 4, 2, 4, 4, 3},
    {0, 1, 1, 0, 0, 1, 0, 19, 6, 0, 6, 4, 2, 6, 4, 2, 2, 6, 3},
    {0, 1, 1, 0, 0, 0, 3, 19, 7, 0, 6, 4, 0, 4, 4, 7, 2, 7, 3},
    {0, 1, 1, 1, 0, 0, 1, 120, 2, 0, 6, 4, 0, 4, 4, 2, 2, 9, 3},
};

// How a field is written in the file. Every form but kfText is read and written through a single
// byte at the key's offset.
enum TKeyForm { kfText, kfBool, kfHex, kfNumber };
struct TThemeKey {
  const char* key;
  size_t offset;
  TKeyForm form;
};
// Loading and saving both walk this table, so a theme field without a row here is neither read nor
// written. The key texts are what existing desktop files contain; changing one makes the old value
// unreachable and the default takes its place.
constexpr TThemeKey kThemeKeys[] = {
    {"NazevMotivu", offsetof(TColourTheme, NazevMotivu), kfText},
    {"Okno_JmenoUziv", offsetof(TColourTheme, Okno_JmenoUziv), kfBool},
    {"Plocha_RokVer", offsetof(TColourTheme, Plocha_RokVer), kfBool},
    {"Okno_Special", offsetof(TColourTheme, Okno_Special), kfBool},
    {"Okno_Vnitrni", offsetof(TColourTheme, Okno_Vnitrni), kfBool},
    {"Okno_Odliseni", offsetof(TColourTheme, Okno_Odliseni), kfBool},
    {"Banka_StBarvy", offsetof(TColourTheme, Banka_StBarvy), kfBool},
    {"Plocha_Znaky", offsetof(TColourTheme, Plocha_Znaky), kfNumber},
    {"PlochaBarva", offsetof(TColourTheme, PlochaBarva), kfHex},
    {"Paleta_HlMenu", offsetof(TColourTheme, Paleta_HlMenu), kfNumber},
    {"Paleta_Sestav", offsetof(TColourTheme, Paleta_Sestav), kfNumber},
    {"Paleta_Seznam", offsetof(TColourTheme, Paleta_Seznam), kfNumber},
    {"Paleta_Formul", offsetof(TColourTheme, Paleta_Formul), kfNumber},
    {"Paleta_SezDok", offsetof(TColourTheme, Paleta_SezDok), kfNumber},
    {"Paleta_FrmDok", offsetof(TColourTheme, Paleta_FrmDok), kfNumber},
    {"Paleta_MemoEd", offsetof(TColourTheme, Paleta_MemoEd), kfNumber},
    {"Paleta_DialEd", offsetof(TColourTheme, Paleta_DialEd), kfNumber},
    {"Paleta_SlidEd", offsetof(TColourTheme, Paleta_SlidEd), kfNumber},
    {"Paleta_Listek", offsetof(TColourTheme, Paleta_Listek), kfNumber},
    {"Okraje_Listek", offsetof(TColourTheme, Okraje_Listek), kfNumber},
};

// The inverse of SetKeyValue. LoadDesktopThemes also uses it to turn the current value into the
// fallback text for a missing key, so both functions have to agree on each form.
std::string KeyValueText(const TColourTheme& t, const TThemeKey& k) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&t) + k.offset;
  switch (k.form) {
    case kfText: return t.NazevMotivu.str();
    case kfBool: return common::YesNoText(*b != 0);
    case kfHex: return common::HexByteText(*b);
    case kfNumber: return std::to_string(*b);
  }
  return {};
}

// Decimal digits (at most three); anything else reads as 0.
uint8_t DecimalByte(std::string_view v) {
  std::string t = common::TrimText(v);
  // The length limit keeps n at 999 or less. Leading zeros count towards it, so "007" gives 7 but
  // "0007" gives 0.
  if (t.empty() || t.size() > 3) return 0;
  int n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  // A value from 256 to 999 would be cut to its low byte by the cast, so it reads as 0 instead.
  return n > 255 ? 0 : uint8_t(n);
}

// "$hh" (the "$" may be missing); anything else reads as 0.
uint8_t HexColour(std::string_view v) {
  std::string t = common::TrimText(v);
  if (!t.empty() && t[0] == '$') t.erase(0, 1);
  // With two digits at most the result cannot exceed 255. A single digit is accepted: "$7" gives
  // 7, while "$" alone gives 0.
  if (t.empty() || t.size() > 2) return 0;
  int n = 0;
  for (char c : t) {
    int d = common::HexDigitValue(c);
    if (d < 0) return 0;
    n = n * 16 + d;
  }
  return uint8_t(n);
}

// Bad numbers do not keep the old value, they become 0; only a key that is missing from the file
// keeps its default. The name is taken untrimmed, unlike the other forms.
void SetKeyValue(TColourTheme& t, const TThemeKey& k, std::string_view v) {
  uint8_t* b = reinterpret_cast<uint8_t*>(&t) + k.offset;
  switch (k.form) {
    case kfText: t.NazevMotivu = v; break;
    // Exactly "ANO" in any letter case; "ANOx" is not a yes.
    case kfBool: *b = common::KamUpCaseText(common::TrimText(v)) == "ANO" ? 1 : 0; break;
    case kfHex: *b = HexColour(v); break;
    case kfNumber: *b = DecimalByte(v); break;
  }
}

// Takes the zero-based array index: 0 gives "MOTIV_1".
std::string SectionOf(int i) { return "MOTIV_" + std::to_string(i + 1); }

}  // namespace

std::string ThemeDefaultName(int theme) {
  static constexpr std::string_view kNames[kThemeCount] = {
      "Standard"_kam,           "Šedá elegance"_kam,   "Temné světlo"_kam,
      "Tmavě šedé sako"_kam,    "Modrá je dobrá"_kam,  "Tmavomodrý svět"_kam,
      "Pod vodní hladinou"_kam, "U moře je dobře"_kam, "Moje nastavení"_kam};
  if (theme < 1 || theme > kThemeCount) return {};
  return std::string(kNames[theme - 1]);
}

// Overwrites all nine themes in the shared object, so changes that were not saved are lost.
void ResetDesktopThemes() {
  TDesktopThemes& d = DesktopThemes();
  // Clears the whole array first, so that no bytes of a longer earlier name can remain behind a
  // shorter one.
  std::memset(static_cast<void*>(d.themes), 0, sizeof d.themes);
  for (int i = 0; i < kThemeCount; ++i) {
    TColourTheme& t = d.themes[i];
    const TThemeDefaults& v = kThemeDefaults[i];
    t.NazevMotivu = ThemeDefaultName(i + 1);
    t.Okno_JmenoUziv = v.jmenoUziv;
    t.Plocha_RokVer = v.rokVer;
    t.Okno_Special = v.special;
    t.Okno_Vnitrni = v.vnitrni;
    t.Okno_Odliseni = v.odliseni;
    t.Banka_StBarvy = v.bankaStBarvy;
    t.Plocha_Znaky = v.znaky;
    t.PlochaBarva = v.barva;
    t.Paleta_HlMenu = v.hlMenu;
    t.Paleta_Sestav = v.sestav;
    t.Paleta_Seznam = v.seznam;
    t.Paleta_Formul = v.formul;
    t.Paleta_SezDok = v.sezDok;
    t.Paleta_FrmDok = v.frmDok;
    t.Paleta_MemoEd = v.memoEd;
    t.Paleta_DialEd = v.dialEd;
    t.Paleta_SlidEd = v.slidEd;
    t.Paleta_Listek = v.listek;
    t.Okraje_Listek = v.okraje;
  }
}

// The defaults are set even when the file cannot be loaded, so the themes are usable after any
// outcome; in that case nothing is written.
void LoadDesktopThemes(const std::string& fileName) {
  common::TIniFile ini;
  common::LoadIniFile(ini, fileName);
  ResetDesktopThemes();
  if (!ini.Loaded()) return;
  TDesktopThemes& d = DesktopThemes();
  for (int i = 0; i < kThemeCount; ++i) {
    for (const TThemeKey& k : kThemeKeys) {
      // The fallback is the default just set, in its file form. A missing PlochaBarva of the first
      // theme is thus read as "$87" and converted back to 135.
      std::string v = common::ReadIniValue(ini, SectionOf(i), k.key, KeyValueText(d.themes[i], k));
      SetKeyValue(d.themes[i], k, v);
    }
  }
  common::SaveIniFile(ini);
}

// Loads the file before changing it and writes nothing when that fails. The theme values come from
// the shared object, so that has to be filled first.
void SaveDesktopThemes(const std::string& fileName) {
  common::TIniFile ini;
  common::LoadIniFile(ini, fileName);
  if (!ini.Loaded()) return;
  common::WriteIniValue(ini, "START", "NactiInstal", "NE");
  const TDesktopThemes& d = DesktopThemes();
  for (int i = 0; i < kThemeCount; ++i)
    for (const TThemeKey& k : kThemeKeys) common::WriteIniValue(ini, SectionOf(i), k.key, KeyValueText(d.themes[i], k));
  common::SaveIniFile(ini);
}

std::string DesktopFileName() { return GetDeskSettingsName(); }

// An invalid number selects the first theme without correcting the record: 0 and 10 both give
// themes[0]. The reference points into the shared array, so a later load or reset changes what it
// shows.
const TColourTheme& SelectedTheme() {
  uint8_t n = InstallationRecord().ColourThemeNumber;
  if (n < 1 || n > kThemeCount) n = 1;
  return DesktopThemes().themes[n - 1];
}

// The three characters are the light, medium and dark shade blocks of the DOS code page.
char GetDesktopFillChar() {
  switch (SelectedTheme().Plocha_Znaky) {
    case 1: return char(176);
    case 2: return char(177);
    case 3: return char(178);
    default: return ' ';
  }
}
uint8_t GetDesktopFillColor() { return SelectedTheme().PlochaBarva; }
bool GetDesktopThemeKind() { return SelectedTheme().Plocha_RokVer != 0; }
bool ThemeShowsUserName() { return SelectedTheme().Okno_JmenoUziv != 0; }

void FillColourSets(const TColourChoice& c) {
  ui::TColorSets& sets = ui::ColorSets();
  // The reset: menus 2, the window palettes 0, 6, 4, the list palettes
  // 2, 4, 0, 0.
  ui::SetDefaultColorSchemes();
  // The variable s is assigned anew before each call, so the kit works on a copy and the choice
  // itself stays unchanged.
  ui::TColorScheme s = c.menus;
  ui::SetMainColorScheme(s);
  s = c.editor;
  ui::FillEditorColors(s);
  s = c.viewer;
  ui::FillViewerColors(s);
  s = c.lists;
  ui::FillBrowseColors(s, sets.ListColors);
  s = c.docLists;
  ui::FillBrowseColors(s, sets.DocListColors);
  s = c.docLists;
  ui::FillHeadLineColors(s, sets.HeadLineColors1, sets.HeadLineColors2, sets.HeadLineColors3);
  s = c.forms;
  ui::FillDialogColors(s, sets.FormColors);
  s = c.docForms;
  ui::FillDialogColors(s, sets.DocFormColors);
  s = c.dialogs;
  ui::FillDialogColors(s, sets.DialogColorsB);
  s = c.slidingEditor;
  ui::FillDialogColors(s, sets.DialogColorsD);
  s = c.docFormWindow;
  ui::FillBrowseColors(s, sets.BrowseColorsC);
  // When the switch is off, the bank sets keep what the earlier calls gave them. The last copy
  // needs DocListColors to be filled already.
  if (c.bankOwnColours) {
    s = c.bankList;
    ui::FillBrowseColors(s, sets.ExtraBrowseColors1);
    s = c.bankForm;
    ui::FillDialogColors(s, sets.DialogColorsE);
    sets.ExtraBrowseColors2 = sets.DocListColors;
  }
  sets.DistinguishedFields = c.distinguishedWindows;
  sets.SunkenWindows = c.innerFrames;
  // The window style follows the same switches: the raised frames
  // (Okno_Special), their sunken variant (Okno_Vnitrni), and the kit's window
  // shadow, which plain frames have in place of the raised edge.
  ui::TWindowStyle& style = ui::WindowStyle();
  style.raisedFrames = c.specialFrames;
  style.sunken = c.innerFrames;
  style.shadow = c.plainFrames;
}

// Exchanges schemes in pairs: 0 with 2, 1 with 3, 4 with 6, 5 with 7; 8 and anything above stay
// the same. The first theme has document-form scheme 4, so its window gets 6. Applying the map
// twice gives the original scheme.
uint8_t DocumentFormWindowScheme(uint8_t scheme) {
  static constexpr uint8_t kMap[9] = {2, 3, 0, 1, 6, 7, 4, 5, 8};
  return scheme < 9 ? kMap[scheme] : scheme;
}

void ApplyColourTheme() {
  const TColourTheme& t = SelectedTheme();
  TColourChoice c;  // starts from the reset schemes
  c.distinguishedWindows = t.Okno_Odliseni != 0;
  c.specialFrames = t.Okno_Special != 0;
  c.innerFrames = t.Okno_Vnitrni != 0;
  // Raised edge and shadow exclude each other, so this is derived from Okno_Special and not stored
  // in the theme.
  c.plainFrames = t.Okno_Special == 0;
  c.menus = t.Paleta_HlMenu;
  c.editor = t.Paleta_MemoEd;
  c.viewer = t.Paleta_Sestav;
  c.lists = t.Paleta_Seznam;
  c.docLists = t.Paleta_SezDok;
  c.forms = t.Paleta_Formul;
  c.docForms = t.Paleta_FrmDok;
  c.dialogs = t.Paleta_DialEd;
  c.slidingEditor = t.Paleta_SlidEd;
  c.docFormWindow = DocumentFormWindowScheme(t.Paleta_FrmDok);
  c.bankOwnColours = t.Banka_StBarvy != 0;
  // Both bank schemes come from the document-form palette; the bank list does not use
  // Paleta_SezDok.
  if (c.bankOwnColours) {
    c.bankList = t.Paleta_FrmDok;
    c.bankForm = t.Paleta_FrmDok;
  }
  // Stored before the hook runs, so a routine in the hook already finds the new choice in
  // AppliedSettings.
  AppliedSettings().colours = c;
  ApplyColourChoiceHook(c);
}

void ApplyInputFillChar() {
  const TInstallationRecord& r = InstallationRecord();
  AppliedSettings().inputFillChar = r.CrtVystKod == 1 ? r.FillCharCrt : r.FillCharOther;
}

namespace {
// Takes the record as a parameter so that ApplyInstallationRecord can pass the one it was given;
// the public overload passes the in-memory record.
void ApplyNumberFormats(const TInstallationRecord& r) {
  common::AmountPictureSettings.insTypMasky = r.InsTypMasky;
  common::AmountPictureSettings.pocetMistMnozstvi = r.PocetMistMnozstvi;
  common::AmountSettings.insTypMarze = r.InsTypMarze;
}
}  // namespace

void ApplyNumberFormats() { ApplyNumberFormats(InstallationRecord()); }

void ApplyPrinterSettings() {
  TInstallationRecord& r = InstallationRecord();
  TPrinterSettings p;
  p.pageLength = r.DelkaStranyTisku;
  p.slot = r.VystupSestavy;
  r.PrintOutput1393 = 0;
  p.externalOutput = r.OutPrgOn != 0;
  // A number outside 1..4 uses the data of slot 1, while p.slot keeps the number as stored.
  const int slot = (p.slot >= 1 && p.slot <= 4) ? p.slot : 1;
  // Reads by byte position, 1390 for slot 1, so it depends on the record's exact layout.
  p.slotOption = reinterpret_cast<const uint8_t*>(&r)[1389 + slot];
  const TPrinterSlot& s = r.PrinterSlots[slot - 1];
  // The parts are joined directly, so the folder has to end with its own separator.
  p.definitionFile = GetPrinterDefFolder() + s.LptDefSoubor.str() + ".DFP";
  p.outputKind = s.LptVystKod;
  p.reaction = s.LptReakce;
  AppliedSettings().printer = p;
  PrinterSettingsHook(p);
}

// The record is not const because one field may be changed below. The colour theme, the input fill
// character and the printer settings are taken from InstallationRecord(), whatever r is.
void ApplyInstallationRecord(TInstallationRecord& r) {
  TAppliedSettings& a = AppliedSettings();
  a.upravitUcetBa = r.InsUpravitUcetBa != 0;
  a.statusLineSwitch = r.StatusLineSwitch != 0;
  // Seconds to clock ticks of about 55 ms, the fraction dropped: 10 seconds give 10000 / 55 = 181,
  // and anything under 55 ms gives 0.
  a.netCheckTicks = uint32_t(std::lround(r.NetCheckInterval.ToDouble() * 1000.0) / 55);
  // Kinds 1 and 2 force the erasing off, kind 0 follows the record, and any other kind leaves the
  // present value. processingKind therefore has to be set before this call.
  if (a.processingKind == 0) a.eraseEmptyFiles = r.InsEraseEmptyFile != 0;
  else if (a.processingKind == 1 || a.processingKind == 2) a.eraseEmptyFiles = false;
  if (r.InsBankaTxtStrany) r.SumBankaStrana = 1;
  ui::SetTypematicRate(int8_t(r.KeyRepeatRate), int8_t(r.KeyRepeatDelay));
  ApplyColourTheme();
  a.explodeWindows = r.InsExplode != 0;
  a.blankScreenAttr = r.AttrProZhasnuti;
  ui::ScreenSaverColor() = r.AttrProZhasnuti;
  a.soundOn = r.ZakazSignalizace == 0;
  a.listLineDelay = r.ZpozdeniVypisu;
  // The message boxes type their text with this delay, from the start as after command 767.
  ui::MessageBoxState().TypingDelay = r.ZpozdeniVypisu;
  a.helpChoice = r.InsHelpChoice.Get();
  // The list choice starts at 1, so a stored 0 becomes 1 here while a.helpChoice keeps the 0.
  ui::HelpState().listChoice = std::max<int>(1, a.helpChoice);
  a.keyboardType = r.InsKeyb_WordType;
  a.keyboardQwertz = r.InsKlavQWERTZ != 0;
  a.screenOutputCode = r.CrtVystKod;
  ApplyNumberFormats(r);
  ApplyInputFillChar();
  // The numbers in the record's field names do not follow the meaning: InsIsamLockTimeOut2 is the
  // number of attempts, the one without a number the wait time, and 3 the recovery delay.
  a.lockRetries = r.InsIsamLockTimeOut2.Get();
  a.lockTimeOut = r.InsIsamLockTimeOut.Get();
  a.lockTimeOutCopy = a.lockTimeOut;
  a.lockWait = r.InsIsamLockTimeOut3.Get();
  // The engine has its own copies, so changing AppliedSettings alone does not affect locking.
  recfile::Engine.LockAttempts = a.lockRetries;
  recfile::Engine.LockWaitTime = a.lockTimeOut;
  recfile::Engine.RecoveryDelay = a.lockWait;
  ApplyPrinterSettings();
  a.userLevelName = std::string(common::UserLevelName(r.UserLevel)).substr(0, 30);
}

void ApplyInstallationRecord() { ApplyInstallationRecord(InstallationRecord()); }

}  // namespace orb::shell
