/*
 * Carries out the commands of the settings menus on the shared installation record.
 * SettingsCommand looks a number up in constant tables of switches, choices, edits, forms, folders
 * and dialogs, then in a switch for the rest, and answers false for a number it does not serve, so
 * that others can try it. The tables name a field by its byte offset; the editors read and write
 * the record through that offset and never hold a typed pointer. Edits go through hooks whose
 * defaults stand here, and the follow-up steps apply the record, save it or redraw the menu.
 */
#include "shell/settings/settings_commands.h"

#include "common/periods.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "shell/settings/apply_settings.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/install_vars.h"
#include "shell/main/main_loop.h"
#include "shell/main/menu_tree.h"
#include "shell/install/identity_dialog.h"
#include "shell/install/new_version.h"
#include "shell/main/phrase_book.h"
#include "shell/settings/print_output_settings.h"
#include "shell/settings/settings_dialogs.h"
#include "shell/settings/settings_screens.h"
#include "shell/startup/unit_selection.h"
#include "records/shell/services.h"
#include "shell/users/users.h"
#include "recfile/marks.h"
#include "recfile/user_env.h"
#include "ui/kit/colors.h"
#include "common/date_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/message_boxes.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"
#include "ui/entry/period_checks.h"
#include "common/number_text.h"

namespace orb::shell {
namespace {

std::string K(std::string_view s) { return std::string(s); }

// Offsets rather than pointers let the tables below be compile-time constants, and let one loop
// serve fields of different types.
#define OFS(field) uint16_t(offsetof(TInstallationRecord, field))

// The record seen as plain bytes. Whoever adds an offset must also know the field's size, because
// nothing here checks it.
uint8_t* RecordBytes() { return reinterpret_cast<uint8_t*>(&InstallationRecord()); }

// After the switch or choice.
enum TAfter : uint8_t {
  // The values are single bits, so an entry can ask for several steps at once: afApply | afEnable
  // | afRefresh is 7.
  afNone = 0,
  afRefresh = 1,  // RefreshMenuValues
  afEnable = 2,   // EnableMenuCommands
  afApply = 4,    // apply the installation record
  afSave = 8,     // SaveInstallationFiles
  afAdmin = 16,   // only after the administrator password
};

// swToggle goes through ToggleSetting, which also enables, applies and saves; swInvert flips the
// byte and does nothing more than the entry's own flags ask.
enum TSwitchKind : uint8_t { swToggle, swInvert };

// The offset must name a one-byte flag, since the switch reads and writes exactly one byte there.
struct TSwitchCommand {
  uint16_t command;
  uint16_t offset;
  TSwitchKind kind;
  uint8_t after;
};

// Every switch command: ToggleSetting switches (enable, apply, save always)
// and plain inversions (saved only where afSave says so).
constexpr TSwitchCommand kSwitches[] = {
    {513, OFS(ZhasinatMonitor), swInvert, afSave},
    {516, OFS(InsExterniStmivacOK), swToggle, afNone},
    {519, OFS(InsExplode), swToggle, afNone},
    {525, OFS(InsKlavQWERTZ), swToggle, afNone},
    {530, OFS(CisFaDoLikvidace), swToggle, afNone},
    {533, OFS(TrideniDo1000KcsProUhradu), swInvert, afSave},
    {540, OFS(InsEditacePrikazu), swToggle, afRefresh},
    {541, OFS(PrecislovatDofa), swInvert, afNone},
    {559, OFS(KusyZvirat), swInvert, afNone},
    {560, OFS(AutUctovatVystFakt), swToggle, afNone},
    {561, OFS(PrecislovatFakt), swInvert, afNone},
    {562, OFS(VypisPodleFaktury), swInvert, afNone},
    {563, OFS(RozdilneCislovaniFF), swInvert, afNone},
    {596, OFS(InsReal_PuvodniCisObjed), swToggle, afNone},
    {600, OFS(InsEvidObjedNaSklKarte), swToggle, afNone},
    {626, OFS(PrepocitatMnozstvi), swInvert, afNone},
    {632, OFS(InsHlavKniha), swToggle, afNone},
    {633, OFS(InsVyslZavod), swToggle, afNone},
    {634, OFS(InsVyslSkStred), swToggle, afNone},
    {635, OFS(InsVyslStred), swToggle, afNone},
    {636, OFS(InsVyslStrVyk), swToggle, afNone},
    {637, OFS(InsVyslVykon), swToggle, afNone},
    {638, OFS(InsVyslZakaz), swToggle, afNone},
    {639, OFS(InsVyslStrZakaz), swToggle, afNone},
    {640, OFS(InsVyslStrVykonZakaz), swToggle, afNone},
    {641, OFS(InsVyslStroj), swToggle, afNone},
    {642, OFS(InsVyslStrStroj), swToggle, afNone},
    {643, OFS(InsVyslStrVykonStroj), swToggle, afNone},
    {644, OFS(InsVyslPozem), swToggle, afNone},
    {645, OFS(InsVyslStrPozem), swToggle, afNone},
    {646, OFS(InsVyslStrPozemVykon), swToggle, afNone},
    {647, OFS(InsVyslOJ2), swToggle, afNone},
    {648, OFS(InsKomplKlic), swToggle, afNone},
    {649, OFS(InsVyslRok), swToggle, afNone},
    {650, OFS(InsSaldo), swToggle, afNone},
    {652, OFS(UctovatDofa), swToggle, afNone},
    {653, OFS(UctovatOdFa), swToggle, afNone},
    {654, OFS(UctovatBanka), swToggle, afNone},
    {655, OFS(UctovatUcetDokl), swToggle, afNone},
    {668, OFS(InsAV_Prot), swToggle, afNone},
    {688, OFS(InsMazatSestavy), swToggle, afNone},
    {694, OFS(SumBankaStrana), swToggle, afNone},
    {695, OFS(InsOpravImpBanky), swToggle, afNone},
    {696, OFS(InsKontrBankyDatumObdobi), swToggle, afNone},
    {697, OFS(InsBankaTxtStrany), swToggle, afApply | afEnable | afRefresh},
    {699, OFS(InsSumObratyCM), swToggle, afNone},
    {700, OFS(InsNoControlVS), swToggle, afNone},
    {701, OFS(InsUpravitUcetBa), swToggle, afNone},
    {703, OFS(InsZakazDuplDoklPokl), swToggle, afNone},
    {704, OFS(InsExtDrive), swToggle, afNone},
    {705, OFS(InsEraseEmptyFile), swToggle, afApply},
    {708, OFS(InsPrepEuroKoef), swToggle, afNone},
    {710, OFS(PovinyStred), swToggle, afNone},
    {711, OFS(PovinyVykon), swToggle, afNone},
    {712, OFS(PovinyZakaz), swToggle, afNone},
    {713, OFS(PovinyStroj), swToggle, afNone},
    {714, OFS(PovinyPozem), swToggle, afNone},
    {715, OFS(PovinyOJ2), swToggle, afNone},
    {716, OFS(PovinyOdCes), swToggle, afNone},
    {717, OFS(PovinyJaTri), swToggle, afNone},
    {718, OFS(ZakazKontrolyUctovani), swToggle, afNone},
    {719, OFS(ZakazVazbyMeziCisel), swToggle, afNone},
    {721, OFS(PovinyKalkulace), swToggle, afNone},
    {722, OFS(PovinyNabidka), swToggle, afNone},
    {723, OFS(PovinyObjedna), swToggle, afNone},
    {724, OFS(InsEvidencniFaktury), swToggle, afNone},
    {725, OFS(PovinyDodList), swToggle, afNone},
    {726, OFS(PovinySlevy), swToggle, afNone},
    {727, OFS(PovinyObaly), swToggle, afNone},
    {728, OFS(PovinyPSC), swToggle, afNone},
    {729, OFS(InsMSaldo), swToggle, afAdmin},
    {751, OFS(InsOznacVetyUcetUza), swToggle, afNone},
    {752, OFS(InsOznacVetyDphUza), swToggle, afNone},
    {753, OFS(ProtectDataByExport), swToggle, afNone},
    {762, OFS(ZakazSignalizace), swInvert, afSave},
    {763, OFS(Zvuk), swInvert, afSave | afRefresh},
    {769, OFS(InsZakazHelpProAlt), swToggle, afNone},
    {771, OFS(InsUseSpecChar), swToggle, afRefresh},
    {772, OFS(InsReklama), swToggle, afNone},
    {776, OFS(InsAutZapisNabidky), swToggle, afNone},
    {797, OFS(VypisVolnouPamet), swInvert, afSave},
    {802, OFS(InsNoveZaokrouhleni), swToggle, afNone},
    {803, OFS(InsNovyVypocetCiziMeny), swToggle, afNone},
};

// Commands that share an offset form one group: each stores its own value in the same byte, so the
// last choice replaces the one before.
struct TChoiceCommand {
  uint16_t command;
  uint16_t offset;
  uint8_t value;
  uint8_t after;
};
// The stored value is not the item's position: 547 stores 2 and 548 stores 1, and 616 to 621 store
// 3, 4, 1, 2, 6, 5. Keep the pairs together when items are moved, or existing records change their
// meaning.
constexpr TChoiceCommand kChoices[] = {
    {537, OFS(TrideniPrikazu), 0, afRefresh},
    {538, OFS(TrideniPrikazu), 1, afRefresh},
    {539, OFS(TrideniPrikazu), 2, afRefresh},
    {546, OFS(ZaokrouhleniHS), 0, afRefresh},
    {547, OFS(ZaokrouhleniHS), 2, afRefresh},
    {548, OFS(ZaokrouhleniHS), 1, afRefresh},
    {549, OFS(ZaokrouhleniHS), 3, afRefresh},
    {551, OFS(ZaokrouhleniPP), 0, afRefresh},
    {552, OFS(ZaokrouhleniPP), 2, afRefresh},
    {553, OFS(ZaokrouhleniPP), 1, afRefresh},
    {554, OFS(ZaokrouhleniPP), 3, afRefresh},
    {616, OFS(VystupniSoubor), 3, afRefresh | afEnable},
    {617, OFS(VystupniSoubor), 4, afRefresh | afEnable},
    {618, OFS(VystupniSoubor), 1, afRefresh | afEnable},
    {619, OFS(VystupniSoubor), 2, afRefresh | afEnable},
    {620, OFS(VystupniSoubor), 6, afRefresh | afEnable},
    {621, OFS(VystupniSoubor), 5, afRefresh | afEnable},
    {786, OFS(FormatDatumu), 1, afRefresh},
    {787, OFS(FormatDatumu), 2, afRefresh},
    {788, OFS(FormatDatumu), 3, afRefresh},
    {793, OFS(FormatCasu), 1, afRefresh},
    {794, OFS(FormatCasu), 2, afRefresh},
    {795, OFS(FormatCasu), 3, afRefresh},
};

// Pictures: "*" followed by a character means that character over the
// field's whole length.
enum TTextAfter : uint8_t { taNone, taPad, taRightAlign, taTrim };
// One row describes an edit from the question to the clean-up: min and max bound the numeric kinds
// and hold character codes for sekCharacter, while text and date rows leave them at 0. The
// textAfter step shapes a confirmed text, and outsideProgram puts the administrator check in
// front.
struct TEditCommand {
  uint16_t command;
  TSettingEditorKind kind;
  uint16_t offset;
  const char* picture;
  double min, max;
  bool save;
  TTextAfter textAfter;
  bool outsideProgram;
};
// A new text row also needs its length in TextCapacity, unless the field holds 25 characters; the
// picture and the write-back both depend on that length.
constexpr TEditCommand kEdits[] = {
    {514, sekWord, OFS(DobaCekaniMonitor), "9999", 1, 9999, true, taNone, false},
    {527, sekWord, OFS(DiskReserveMB), "9999", 0, 65535, true, taNone, false},
    {531, sekByte, OFS(PocetDniSplatnostiDofa), "999", 1, 255, true, taNone, false},
    {534, sekNumeric, OFS(PaymentSplitAmount), "999999", 10, 999999, true, taNone, false},
    {535, sekByte, OFS(PocetRadkuDokladuUhrady), "99", 10, 50, true, taNone, false},
    {564, sekByte, OFS(PocetMistMnozstvi), "9", 1, 4, true, taNone, false},
    {580, sekByte, OFS(PocetDniSplatnostiFakt), "999", 1, 255, true, taNone, false},
    {581, sekNumeric, OFS(PenaltyRatePerDay), "##.### %", 0, 999, true, taNone, false},
    {585, sekByte, OFS(PocDnuSplatPenalFak), "999", 1, 255, true, taNone, false},
    {698, sekNumeric, OFS(RateTolerance), "\xf1##.##%", 1, 99, true, taNone, false},
    {764, sekWord, OFS(VyskaT), "9999", 10, 9999, true, taNone, false},
    {765, sekWord, OFS(DelkaT), "999", 1, 999, true, taNone, false},
    {767, sekByte, OFS(ZpozdeniVypisu), "99", 0, 99, true, taNone, false},
    {770, sekWord, OFS(ZpozdeniMakro), "999", 0, 999, true, taNone, false},
    {790, sekDate, OFS(Setting1613), "", 0, 0, true, taNone, false},
    {791, sekDate, OFS(Setting1617), "", 0, 0, true, taNone, false},
    {816, sekWord, OFS(TimeAlarm), "999", 1, 999, true, taNone, false},
    {517, sekText, OFS(InsExterniStmivacFN), "*X", 0, 0, true, taNone, true},
    {584, sekText, OFS(UpominkuVystavil), "*X", 0, 0, true, taPad, false},
    {622, sekText, OFS(TransferFolder), "*!", 0, 0, true, taNone, false},
    {623, sekText, OFS(FnDelimit), "*!", 0, 0, true, taNone, false},
    {624, sekText, OFS(FnBinarni), "*!", 0, 0, true, taNone, false},
    {627, sekText, OFS(SklPolMleko), "99999999999", 0, 0, true, taNone, false},
    {664, sekText, OFS(InsDokladPro13Mesc), "*9", 0, 0, true, taRightAlign, false},
    {665, sekText, OFS(InsDokladPro14Mesc), "*9", 0, 0, true, taRightAlign, false},
    {672, sekText, OFS(MaskaDaxo), "!!!!!!!!!!!!", 0, 0, true, taNone, false},
    {673, sekText, OFS(MaskaDbfCom), "!!!!!!!!!!!!", 0, 0, true, taNone, false},
    {674, sekText, OFS(MaskaAgro), "!!!!!!!!!!!!", 0, 0, true, taNone, false},
    {783, sekText, OFS(PathExterniEditor), "*X", 0, 0, true, taTrim, true},
    // An account takes the picture of the largest account, "999999".
    {556, sekText, OFS(SuAuZaokrVynosy), "999999", 0, 0, true, taNone, false},
    {587, sekText, OFS(SuAuPenale), "999999", 0, 0, true, taNone, false},
    {660, sekText, OFS(InsPocatUcRozvazny), "999999", 0, 0, true, taNone, false},
    {661, sekText, OFS(InsKonecUcRozvazny), "999999", 0, 0, true, taNone, false},
    {662, sekText, OFS(InsUcetZiskuAZtrat), "999999", 0, 0, true, taNone, false},
    {663, sekText, OFS(InsUcHospodaVysled), "999999", 0, 0, true, taNone, false},
    {557, sekText, OFS(StredZaokr), "99999", 0, 0, true, taRightAlign, false},
    {558, sekText, OFS(VykonZaokr), "9999", 0, 0, true, taRightAlign, false},
    {588, sekText, OFS(StrediskoPenale), "99999", 0, 0, true, taRightAlign, false},
    {589, sekText, OFS(VykonPenale), "9999", 0, 0, true, taRightAlign, false},
    {526, sekCharacter, OFS(CopyDataDrive), "", 'A', 'B', true, taNone, false},
    {731, sekCharacter, OFS(DocKindLetters) + 0, "", '0', 'Z', true, taNone, false},
    {732, sekCharacter, OFS(DocKindLetters) + 1, "", '0', 'Z', true, taNone, false},
    {733, sekCharacter, OFS(DocKindLetters) + 2, "", '0', 'Z', true, taNone, false},
    // The letters are stored as accounting documents, then cash; the menu
    // lists cash (734) before accounting documents (735).
    {734, sekCharacter, OFS(DocKindLetters) + 4, "", '0', 'Z', true, taNone, false},
    {735, sekCharacter, OFS(DocKindLetters) + 3, "", '0', 'Z', true, taNone, false},
    {736, sekCharacter, OFS(PlaceOfEntryCode), "", '0', 'Z', true, taNone, false},
};

// The mask limits the files offered, and the offset names the 12-character field that takes the
// chosen one.
struct TFormCommand {
  uint16_t command;
  const char* mask;
  uint16_t offset;
};
constexpr TFormCommand kForms[] = {
    {578, "SCR_FAKT.F??", OFS(InsFrmPorizeniFakt)},
    {579, "PRN_FAKT.F??", OFS(InsFrmTiskFak)},
    {583, "PRN_PENA.F??", OFS(InsFrmTiskPena)},
    {591, "PRN_UPOM.F??", OFS(InsFrmTiskUpom)},
    {594, "SCR_OBJE.F??", OFS(InsFrmPorizeniPrijateObjed)},
    {595, "PRN_OBJE.F??", OFS(InsFrmTiskPrijateObje)},
    {598, "SCR_OBJV.F??", OFS(InsFrmPorizeniVystaveneObjed)},
    {599, "PRN_OBJV.F??", OFS(InsFrmTiskVystaveneObjed)},
    {602, "SCR_DODL.F??", OFS(InsFrmPorizeniDodList)},
    {603, "PRN_DODL.F??", OFS(InsFrmTiskDodList)},
    {605, "SCR_PROD.F??", OFS(InsFrmPorizeniProdejna)},
    {606, "PRN_PROD.F??", OFS(InsFrmTiskProdejn)},
    {608, "SCR_NBKY.F??", OFS(InsFrmPorizeniNabidka)},
    {609, "PRN_NBKY.F??", OFS(InsFrmTiskNabidka)},
    {611, "SCR_KALK.F??", OFS(InsFrmPorizeniKalkulace)},
    {612, "PRN_KALK.F??", OFS(InsFrmTiskKalkulace)},
    {670, "EXT_SPOJ.F??", OFS(InsFrmExtSpoj)},
    // The files of the specific and of the user's posting checks.
    {678, "SPEC_KON.F??", OFS(InsFrmSpecKontr)},
    {679, "SPEC_USR.F??", OFS(InsFrmSpecKontrUsr)},
};

// The folder code selects the default folder that replaces a setting left blank.
struct TFolderCommand {
  uint16_t command;
  uint16_t offset;
  uint8_t folderCode;
};
constexpr TFolderCommand kFolders[] = {
    {739, OFS(InsPathFrm), 0}, {740, OFS(InsPathDfp), 3},     {741, OFS(InsPathLst), 4},    {742, OFS(InsPathPrn), 6},
    {743, OFS(InsPathTmp), 5}, {744, OFS(InsPathDoc), 1},     {745, OFS(InsPathLeg), 2},    {746, OFS(InsPathEI_), 7},
    {747, OFS(InsPathIni), 9}, {748, OFS(InsPathArchiv), 16}, {749, OFS(InsPathSmeti), 17},
};

// Commands whose dialog or action belongs to a dialog unit or another
// subsystem; 628 (the archiver) names outside programs.
constexpr uint16_t kDialogs[] = {401, 402, 424, 506, 507, 508, 510, 512, 515, 518, 520,
                                 523, 524, 628, 667, 689, 691, 692, 706, 754, 773, 775};

// The field length of a TStr at offset: the editors know the record's layout
// only through the table, so the length comes from the capacity declared in
// the validation table or the layout below.
uint8_t TextCapacity(uint16_t offset) {
  // These lengths must not exceed the fields themselves: SetTextAt writes one byte more than the
  // capacity, and a number too large would run over the next field of the record.
  switch (offset) {
    case OFS(InsExterniStmivacFN):
    case OFS(UpominkuVystavil): return 20;
    case OFS(TransferFolder): return 40;
    case OFS(FnDelimit):
    case OFS(FnBinarni):
    case OFS(MaskaDaxo):
    case OFS(MaskaDbfCom):
    case OFS(MaskaAgro): return 12;
    case OFS(SklPolMleko): return 11;
    case OFS(InsDokladPro13Mesc):
    case OFS(InsDokladPro14Mesc): return 6;
    case OFS(PathExterniEditor): return 30;
    case OFS(SuAuZaokrVynosy):
    case OFS(SuAuPenale):
    case OFS(InsPocatUcRozvazny):
    case OFS(InsKonecUcRozvazny):
    case OFS(InsUcetZiskuAZtrat):
    case OFS(InsUcHospodaVysled): return 6;
    case OFS(StredZaokr):
    case OFS(StrediskoPenale): return 5;
    case OFS(VykonZaokr):
    case OFS(VykonPenale): return 4;
    default: return 25;  // the folder settings
  }
}

// A text field is a length byte followed by the characters, so the copy starts at p + 1 and takes
// p[0] of them. The result is a copy that stays valid when the record changes.
std::string TextAt(uint16_t offset) {
  const uint8_t* p = RecordBytes() + offset;
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}
// Writes the length byte, the characters and zeros up to the capacity, so no rest of a longer old
// text remains. With capacity 6, "123" becomes 3, '1', '2', '3', 0, 0, 0; a text longer than the
// capacity is cut.
void SetTextAt(uint16_t offset, uint8_t capacity, std::string_view value) {
  uint8_t* p = RecordBytes() + offset;
  const size_t n = value.size() < capacity ? value.size() : capacity;
  p[0] = uint8_t(n);
  std::memcpy(p + 1, value.data(), n);
  std::memset(p + 1 + n, 0, capacity - n);
}

// The order is fixed whatever the order of the flags: the record is applied first, then commands
// are enabled, then it is saved, and the redraw comes last so that it shows the finished state.
// afAdmin has no step here; SettingsCommand deals with it before the change.
void After(uint8_t after) {
  if (after & afApply) ApplyInstallationRecordHook();
  // Commands can be enabled only in a menu that exists, and settings may be changed before the
  // main menu is built.
  if ((after & afEnable) && MainMenuBuilt()) EnableMenuCommands();
  if (after & afSave) SaveInstallationFilesHook();
  if (after & afRefresh) RefreshMenuValues();
}

// The editor offers its own range, narrowed to what the validation of the
// installation record keeps, so a value it accepts is never corrected
// afterwards.
void KeepToValidationBounds(TSettingEdit& edit) {
  double lo = 0, hi = 0;
  // Without known bounds the editor's own range stays. Otherwise the tighter limit wins on each
  // side: 1 to 255 against 0 to 90 leaves 1 to 90.
  if (!InstallVariableBounds(edit.offset, lo, hi)) return;
  edit.min = std::max(edit.min, lo);
  edit.max = std::min(edit.max, hi);
}

// The lists an entry is edited with: the chart of accounts and the
// synthetic accounts for an account, the shared code lists (under the wait
// boxes) for a cost centre or a performance; none for the other entries.
std::string_view EntryLists(uint16_t command) {
  switch (command) {
    case 556:
    case 587:
    case 660:
    case 661:
    case 662:
    case 663: return "CA,SA";
    case 557:
    case 558:
    case 588:
    case 589: return "CL W";
    default: return {};
  }
}

// The edit with its lists open around it; a program built without them
// edits without. A list that fails to open (it reported why) ends the edit
// unconfirmed.
bool EditWithLists(const TSettingEdit& edit) {
  TFileSetList lists = ParseFileSets(EntryLists(edit.command));
  DropUnregisteredFileSets(lists, {"CA", "SA", "CL"});
  if (!OpenFileSets(lists)) return false;
  const bool confirmed = EditSettingHook(edit);
  // The lists are closed after a cancelled edit as well; only the answer differs.
  CloseFileSets(lists);
  return confirmed;
}

// The answer is true on every path, including a refusal and a cancel, because it means that the
// command was served, not that a value changed.
bool RunEdit(const TEditCommand& e) {
  if (e.outsideProgram && !MayChangeOutsideProgramSetting()) return true;
  TSettingEdit edit;
  edit.command = e.command;
  edit.kind = e.kind;
  edit.offset = e.offset;
  edit.min = e.min;
  edit.max = e.max;
  // The length must be known before the picture is expanded below.
  if (e.kind == sekText) edit.length = TextCapacity(e.offset);
  std::string picture = e.picture;
  // For the transfer folder "*!" and a length of 40 give forty '!'. Pictures such as "99" also
  // have two characters, hence the test for the star.
  if (picture.size() == 2 && picture[0] == '*') picture = std::string(edit.length, picture[1]);
  edit.picture = picture;
  // Texts have no numeric range, and the limits of a character entry are character codes, so
  // neither is narrowed.
  if (e.kind != sekText && e.kind != sekCharacter) KeepToValidationBounds(edit);
  if (e.kind == sekCharacter) {
    // The character entry saves the installation files itself when confirmed.
    if (EditCharacterSettingHook(edit) != ceLeft) RefreshMenuValues();
    return true;
  }
  if (!EditWithLists(edit)) return true;
  if (e.kind == sekText) {
    // The editor has already put the typed text into the record; it is read back, shaped and
    // written again.
    std::string v = TextAt(e.offset);
    switch (e.textAfter) {
      // A name of 5 characters in a field of 20 gets 15 blanks, and its stored length becomes 20.
      case taPad: v.resize(edit.length, ' '); break;
      case taRightAlign: v = common::RightAlignNumber(v, edit.length); break;
      case taTrim: v = common::TrimText(v); break;
      case taNone: break;
    }
    SetTextAt(e.offset, edit.length, v);
  }
  if (e.command == 767 || e.command == 770 || e.save) SaveInstallationFilesHook();
  // The message boxes type their texts with the new delay at once.
  if (e.command == 767) ui::MessageBoxState().TypingDelay = InstallationRecord().ZpozdeniVypisu;
  // Comes before the redraw, because the values beside the menu items are shown in the new number
  // format.
  if (e.offset == OFS(PocetMistMnozstvi)) ApplyNumberFormats();
  RefreshMenuValues();
  return true;
}

// Edits one folder setting, replaces a blank by the default folder and applies the record. A
// cancel skips all that, but the message line is cleared and the menu redrawn either way.
bool RunFolderEdit(const TFolderCommand& f) {
  MessageLineHook(K("Adresář začínající znakem \"\\\" doplní program o pracovní adresář."_kam));
  TSettingEdit edit;
  edit.command = f.command;
  edit.kind = sekText;
  edit.offset = f.offset;
  edit.length = 25;
  edit.picture = std::string(25, '!');
  // The selection file lies in the work-file folder: it is closed for the
  // edit and made anew in the folder the setting names afterwards. The
  // other files of the session stay open.
  if (f.command == 743 && recfile::SelectionState.SelectionOpen) recfile::CloseSelectionFile();
  const bool confirmed = EditSettingHook(edit);
  MessageLineHook("");
  if (confirmed) {
    // A text of blanks counts as empty after the trim and so also falls back to the default
    // folder.
    std::string v = common::TrimText(TextAt(f.offset));
    if (v.empty()) GetDefaultFolderName(f.folderCode, v);
    SetTextAt(f.offset, 25, NormalizeFolderSetting(v, 25));
    // Applied before the selection file is opened below, so that the file is made in the folder
    // just set.
    ApplyInstallationRecordHook();
  }
  // Runs after a cancel too, since the file was closed before the edit.
  if (f.command == 743) OpenSelectionFileHook();
  RefreshMenuValues();
  return true;
}

// A cancelled choice leaves the record and the saved files alone, yet the command counts as
// served.
bool RunFormChoice(const TFormCommand& f) {
  std::string name = TextAt(f.offset);
  if (!ChooseFormFileHook(f.mask, name)) return true;
  // Twelve characters hold an 8.3 name exactly: SCR_FAKT.F01 fills the field.
  SetTextAt(f.offset, 12, name);
  SaveInstallationFilesHook();
  RefreshMenuValues();
  return true;
}

}  // namespace

// Nothing is switched over unless the login succeeds; a failed one only shows the warning. The
// steps after it rely on the new login, from which the issuer is taken at the end.
void ChangeCurrentUser() {
  if (!UserLogin()) {
    WarningHook(BoxedLineHook(K("Chyba"_kam)) + K("Zadané heslo nebylo v souboru oprávnění nalezeno !"_kam));
    return;
  }
  RedrawMainMenu();
  recfile::CloseStationDiskFile();
  recfile::OpenStationDiskFile();
  TakeIssuerFromLogin();
}

namespace {
// These two end codes of the entry screen mean that the user left without confirming; any other
// code lets EntryLineEditor store the value.
constexpr uint8_t kEntryEscape = 64;
constexpr uint8_t kEntryMouseCancel = 66;

// Counts the digit places after the first point or comma: "##.### %" gives 3, "999999" gives 0.
// Other characters such as a blank or a percent sign end the count.
int DecimalsOf(std::string_view picture) {
  const size_t dot = picture.find_first_of(".,");
  if (dot == std::string_view::npos) return 0;
  int n = 0;
  for (size_t i = dot + 1; i < picture.size() && (picture[i] == '#' || picture[i] == '9'); ++i) ++n;
  return n;
}
}  // namespace

// Without a main menu there is no line to edit on, so a null menu sends the edit to a box of its
// own.
bool EntryLineEditor(const TSettingEdit& e) { return EntryLineEditor(MainMenuBuilt() ? &MainMenu() : nullptr, e); }

// Edits one field of the record through local copies: the value is loaded, shown in a one-field
// entry screen, and written back only when confirmed. A cancel therefore leaves the record as it
// was. True means confirmed, not that the value differs.
bool EntryLineEditor(ui::TMenu* menu, const TSettingEdit& e) {
  // Characters have their own editor, so the later switches over the kind never meet sekCharacter.
  if (e.kind == sekCharacter) return EditCharacterSettingHook(e) != ceLeft;
  uint8_t* p = RecordBytes() + e.offset;
  std::string picture = e.picture;
  if (e.kind == sekDate) picture = common::LongDatePicture();
  // The picture sets the width, held between 1 and 60 columns.
  int width = std::max<int>(int(std::min<size_t>(picture.size(), 60)), 1);
  const ui::TDialogColors colours = ui::ColorSets().DialogColors;
  // The field stands on the chosen item's line, right-aligned to the menu's
  // right edge (between the brackets of a value shown so); without the item
  // on the screen, in a small box of its own.
  TMenuLine line;
  const bool onLine = menu && OpenMenuLine(*menu, e.command, line);
  ui::TWindow* window = nullptr;
  int fieldLeft = 2;
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, colours);
  if (onLine) {
    // The field keeps right of line.fieldLeft and shrinks when it must. With left 40, fieldLeft
    // 60, fieldRight 70 and a picture of 12, the width stays 12 at first, from becomes max(59, 61)
    // = 61, and 10 columns remain.
    width = std::min(width, line.fieldRight - line.left + 1);
    const int from = std::max(line.fieldRight - width + 1, line.fieldLeft + 1);
    width = line.fieldRight - from + 1;
    fieldLeft = 1;
    ui::SetEntryWindow(s, from, line.row, line.fieldRight, line.row, 0, colours[0], colours[1]);
  } else {
    int left = 0, top = 0, right = 0, bottom = 0;
    // The box is 4 columns wider than the field and 3 rows high, and its title shows the command
    // number.
    ui::CenterBox(width + 4, 3, left, top, right, bottom);
    ui::TitledWindowHook(window, colours, left, top, right, bottom, " " + std::to_string(e.command) + " ", false);
    const ui::TWindowArea area = ui::CurrentWindow();
    ui::SetEntryWindow(s, area.left, area.top, area.right, area.bottom, 0, colours[0], colours[1]);
  }
  ui::SetWrapMode(s, 2);
  // The entry fields work on these locals, so they must live until the screen has been edited and
  // disposed of. Only the one that matches the kind is shown and stored.
  uint8_t byteValue = p[0];
  // Words and dates are put together byte by byte, low byte first, which works at any alignment:
  // the bytes 0x0F and 0x27 give 0x270F, that is 9999.
  uint16_t wordValue = uint16_t(p[0] | (p[1] << 8));
  TReal48 realValue;
  std::memcpy(&realValue, p, sizeof realValue);
  int32_t dateValue = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
  std::string textValue = e.kind == sekText ? TextAt(e.offset) : std::string();
  switch (e.kind) {
    case sekByte:
      ui::AddByteField(s, "", 1, fieldLeft, picture, 1, fieldLeft, 0, uint8_t(e.min), uint8_t(e.max), byteValue);
      break;
    case sekWord:
      ui::AddWordField(s, "", 1, fieldLeft, picture, 1, fieldLeft, 0, uint16_t(e.min), uint16_t(e.max), wordValue);
      break;
    case sekNumeric:
      ui::AddRealField(s, "", 1, fieldLeft, picture, 1, fieldLeft, 0, e.min, e.max, uint8_t(DecimalsOf(picture)),
                       realValue);
      break;
    // A date takes no limits from the table; the whole non-negative range is allowed.
    case sekDate: ui::AddDateField(s, "", 1, fieldLeft, picture, 1, fieldLeft, 0, 0, 0x7FFFFFFF, dateValue); break;
    case sekText: ui::AddStringField(s, "", 1, fieldLeft, picture, 1, fieldLeft, width, 0, nullptr, textValue); break;
    case sekCharacter: break;  // on the menu line (above)
  }
  uint8_t cmd = 0;
  {
    // The inner block ends the life of the hints object before the entry screen is disposed of and
    // the menu line closed.
    const TEditorHintLine hints(false);
    cmd = ui::EditEntryScreen(s, 0, false);
  }
  // The clean-up comes before the test for a cancel, so both ways out release the screen, the menu
  // line and the box.
  ui::DisposeEntryScreen(s);
  if (onLine) CloseMenuLine(line);
  if (window) {
    // Only the window on top can be taken off with EraseTopWindow; if another one lies over the
    // box, the box is disposed of directly.
    if (ui::TopWindow() == window) {
      ui::TWindow* top = ui::EraseTopWindow();
      ui::DisposeWindow(top);
    } else {
      ui::DisposeWindow(window);
    }
  }
  if (cmd == kEntryEscape || cmd == kEntryMouseCancel) return false;
  // Each kind writes just the bytes of its own field: 1, 2, the size of TReal48, 4, or the text
  // with its length byte.
  switch (e.kind) {
    case sekByte: p[0] = byteValue; break;
    case sekWord: p[0] = uint8_t(wordValue), p[1] = uint8_t(wordValue >> 8); break;
    case sekNumeric: std::memcpy(p, &realValue, sizeof realValue); break;
    case sekDate:
      for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(dateValue) >> (8 * i));
      break;
    // The text is cut to e.length, so the caller must set the length for text edits; with 0 an
    // empty text would be stored.
    case sekText: SetTextAt(e.offset, e.length, textValue); break;
    case sekCharacter: break;
  }
  return true;
}

// The lambda picks the one-argument overload, which finds the menu by itself.
THook<bool(const TSettingEdit&)> EditSettingHook([](const TSettingEdit& e) { return EntryLineEditor(e); });
THook<uint8_t(const TSettingEdit&)> EditCharacterSettingHook([](const TSettingEdit& e) -> uint8_t {
  // The editor gets a reference to the byte in the record and so changes it in place, unlike
  // EntryLineEditor with its copies.
  char& value = reinterpret_cast<char&>(RecordBytes()[e.offset]);
  return EditCharacterSetting(e.command, uint8_t(e.min), uint8_t(e.max), value);
});
// This default chooses nothing: it logs and answers false, and the callers then leave their
// setting unchanged.
THook<bool(std::string_view, std::string&)> ChooseFormFileHook([](std::string_view, std::string&) {
  LogStandIn(K("Výběr formuláře"_kam));
  return false;
});
// SettingsCommand does not use this answer, so a dialog number counts as served even with the
// default.
THook<bool(uint16_t)> SettingsDialogHook([](uint16_t command) {
  LogStandIn(K("Dialog nastavení "_kam) + std::to_string(command));
  return false;
});

void RefreshMenuValues() { RedrawMainMenu(); }

// Plays the signal from the current record, so pitch and length just edited can be heard at once.
// The call waits for the length of the tone, and NoSound must follow, as it is what ends the tone.
void SoundSignalSample() {
  const TInstallationRecord& r = InstallationRecord();
  platform::Sound(r.VyskaT.Get());
  platform::Delay(r.DelkaT.Get());
  platform::NoSound();
}

// Any value other than 0 becomes 0, and 0 becomes 1. The flag must be a reference into the
// installation record, or the apply and save that follow would not see the change.
void ToggleSetting(uint8_t& flag) {
  flag = flag ? 0 : 1;
  if (MainMenuBuilt()) EnableMenuCommands();
  ApplyInstallationRecordHook();
  SaveInstallationFilesHook();
}

// An administrator passes without a question, anyone else must give the administrator password. On
// false the user has already seen the warning, so callers just stop and report the command as
// served.
bool MayChangeOutsideProgramSetting() {
  if (LoginValues().IsAdministrator) return true;
  if (AskAdminPassword()) return true;
  WarningHook(BoxedLineHook(K("Přístup zakázán■!"_kam)) +
              K("Program pro spuštění smí nastavit jen správce systému."_kam));
  return false;
}

// The tables are searched in turn and the first match ends the search, so a number belongs in one
// table only. True also covers refused and cancelled commands; false alone lets the number go on
// to other handlers.
bool SettingsCommand(uint16_t command) {
  TInstallationRecord& r = InstallationRecord();
  for (const TSwitchCommand& s : kSwitches) {
    if (s.command != command) continue;
    uint8_t& flag = RecordBytes()[s.offset];
    // The password is asked before the flag is touched, so a refusal changes nothing.
    if ((s.after & afAdmin) && !AskAdminPassword()) return true;
    if (s.kind == swToggle) {
      ToggleSetting(flag);
      After(uint8_t(s.after & ~afAdmin));
    } else {
      // A plain inversion changes only the record in memory unless the entry's flags ask for more.
      flag = flag ? 0 : 1;
      After(s.after);
    }
    return true;
  }
  for (const TChoiceCommand& c : kChoices) {
    if (c.command != command) continue;
    RecordBytes()[c.offset] = c.value;
    After(c.after);
    return true;
  }
  if (command == 522) {
    // Flips between 0 and 1; any other stored value becomes 1.
    r.InsKeyb_WordType = r.InsKeyb_WordType == 1 ? 0 : 1;
    RefreshMenuValues();
    return true;
  }
  for (const TEditCommand& e : kEdits)
    if (e.command == command) return RunEdit(e);
  for (const TFormCommand& f : kForms)
    if (f.command == command) return RunFormChoice(f);
  for (const TFolderCommand& f : kFolders)
    if (f.command == command) return RunFolderEdit(f);
  for (uint16_t d : kDialogs) {
    if (d != command) continue;
    // Command 628 names outside programs, so it needs the same right as the edits marked
    // outsideProgram.
    if (command == 628 && !MayChangeOutsideProgramSetting()) return true;
    // Remembered before the dialog, because the dialog may overwrite the mode in the record and
    // the comparison below needs the old one.
    const uint8_t videoMode = r.InsVideoMode;
    SettingsDialogHook(command);
    // A new resolution is shown at once and kept only when the user says it
    // suits.
    if (command == 518 && r.InsVideoMode != videoMode) ConfirmScreenMode();
    // The number format takes effect at once (the values shown beside the
    // menu items are rendered in it).
    if (command == 706) ApplyNumberFormats();
    return true;
  }
  switch (command) {
    case 511: ApplyColourTheme(); return true;
    case 671: ui::EntryBeep(); return true;
    case 766: SoundSignalSample(); return true;
    case 707: {
      // The two fill characters of empty entry fields, then applied (each
      // entry saves the installation files itself when confirmed).
      bool any = false;
      // Both entries carry the command 707 and differ only in the offset, one for each fill
      // character.
      for (uint16_t offset : {OFS(FillCharCrt), OFS(FillCharOther)}) {
        TSettingEdit e;
        e.command = 707;
        e.kind = sekCharacter;
        e.offset = offset;
        e.min = 0;
        e.max = 255;
        // The hook is called before any is looked at, so the second character is asked for even
        // when the first was confirmed; with the operands swapped, || would skip it.
        any = EditCharacterSettingHook(e) != ceLeft || any;
      }
      if (any) ApplyInputFillChar();
      return true;
    }
    case 782: {
      // The last closed period is a year's closing period (month 14 by
      // default): the dialog takes the closing months 13 and 14, or its own
      // stored value could never be confirmed.
      std::string period = r.PoslUzaObdobi.str();
      // closingMonths is shared with other period entries, so its old value is kept here and put
      // back right after the question, whether it was confirmed or not.
      const bool closingMonths = common::PeriodSettings.closingMonths;
      common::PeriodSettings.closingMonths = true;
      const bool confirmed = ui::AskPeriodWithCheck(period, K("Poslední uzavřené období"_kam));
      common::PeriodSettings.closingMonths = closingMonths;
      if (confirmed) r.PoslUzaObdobi = period;
      return true;
    }
    case 756: IdentitySettingsDialog(); return true;
    case 758: EditAccessUsers(); return true;
    case 759: ChangeCurrentUser(); return true;
    case 760: ChangeAdminPassword(); return true;
    case 768:
      ReportHook(
          K("Toto je prosím ukázka informačního hlášení pro uživatele programu ORBANEX. "
            "\x01~~Testuje se zde rychlost výpisu textu pro obsluhu.\x01\x02~~Konec testu ...\x02"_kam));
      return true;
    default: return false;
  }
}

// Only the numbers SettingsCommand serves: the others go on to the printer
// commands and the asset handlers, and the dispatcher gives the notice of a
// number nobody took.
void RegisterSettingsCommands() { SettingsCommandHook.Set(SettingsCommand); }

// Serves the three numbers 501 to 503 and answers false for others. True again means served, even
// after a cancel.
bool PrinterSettingsCommand(uint16_t command) {
  TInstallationRecord& r = InstallationRecord();
  switch (command) {
    case 501: {
      TSettingEdit e;
      e.command = 501;
      e.kind = sekByte;
      e.offset = OFS(DelkaStranyTisku);
      e.picture = "99";
      // The page length is offered from 55 to 99 at most; KeepToValidationBounds may narrow that
      // further.
      e.min = 55;
      e.max = 99;
      KeepToValidationBounds(e);
      // The entry-line editor's confirmed value is saved, as every such edit.
      if (EditSettingHook(e)) {
        ApplyInstallationRecordHook();
        SaveInstallationFilesHook();
      }
      return true;
    }
    case 502:
      // The dialog writes the chosen slot straight into the record, and only after a choice is the
      // record applied.
      if (OutputDeviceDialog(11, 10, 24, r.VystupSestavy)) ApplyInstallationRecordHook();
      return true;
    case 503: OutputSettingsDialog(); return true;
    default: return false;
  }
}

// Connects the settings commands, their dialogs and the printer commands to the hooks through
// which they are called. It has to run before the first settings command, because until then the
// hooks still hold their defaults.
void RegisterSettingsShell() {
  RegisterSettingsCommands();
  RegisterSettingsDialogs();
  InstallSettingsSources();
  PrinterSettingsCommandHook.Set(PrinterSettingsCommand);
  RegisterPrintOutputSettings();
  RegisterUnitSelection();
  RegisterPhraseBook();
  RegisterNewVersion();
}

}  // namespace orb::shell
