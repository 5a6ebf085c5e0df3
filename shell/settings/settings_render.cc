/*
 * Turns the command number of a settings menu item into the item's text with its current value at
 * the end. Lookup searches four tables keyed by command, then a switch for values that need their
 * own formatting, and returns a TSettingValue, which Render places into the item without changing
 * its width. The tables read the installation record by byte offset, so their entries depend on
 * its layout. Nothing is cached: each call reads the settings as they stand. Looking up command
 * 763 also has an effect outside the text, as it passes the setting to the key sound hook.
 */
#include "shell/settings/settings_render.h"

#include <cstddef>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "shell/settings/apply_settings.h"
#include "records/shell/command_line.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "shell/main/menu_tree.h"
#include "shell/settings/print_helper.h"
#include "shell/settings/print_output_settings.h"
#include "common/amount_pictures.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "ui/entry/dialogs.h"
#include "common/enum_names.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/paths.h"
#include "common/periods.h"
#include "ui/kit/keyboard.h"
#include "ui/kit/text_modes.h"

namespace orb::shell {

THook<void(bool)> SetKeySoundHook(ui::SetKeySound);
// Lookup compares this number with the accounting period to decide on the "#" mark; the default
// takes it from the first asset period in the record.
THook<int()> FixedAssetsPeriodNumberHook([] { return int(InstallationRecord().AssetPeriods[0]); },
                                         TStandIn{"FixedAssetsPeriodNumberHook", "assets"});
THook<int()> SmallAssetsPeriodNumberHook([] { return int(InstallationRecord().SmallAssetPeriod); },
                                         TStandIn{"SmallAssetsPeriodNumberHook", "smallassets"});

// Resets the hooks defined above together; a hook added there needs a line here as well, or it
// keeps its replacement.
void ResetSettingsRender() {
  SetKeySoundHook.Reset();
  FixedAssetsPeriodNumberHook.Reset();
  SmallAssetsPeriodNumberHook.Reset();
}

namespace {

// Offsets are kept as 16-bit numbers so that one loop can serve fields of different types; a field
// must therefore start below 65536.
#define OFS(field) uint16_t(offsetof(TInstallationRecord, field))

// The record is fetched again on each call, so no pointer into it is kept between two reads.
const uint8_t* Bytes() { return reinterpret_cast<const uint8_t*>(&InstallationRecord()); }
uint8_t ByteAt(uint16_t offset) { return Bytes()[offset]; }
// Low byte first: the bytes 2C 01 give 300. Reading byte by byte also works at odd offsets, where
// a word access could be misaligned.
uint16_t WordAt(uint16_t offset) { return uint16_t(ByteAt(offset) | ByteAt(uint16_t(offset + 1)) << 8); }
// A stored text of at most n characters: its length byte and characters.
std::string TextAt(uint16_t offset, uint8_t n) {
  // The stored length is cut to n, so a damaged length byte cannot pull in the neighbouring
  // fields: length 200 with n = 8 gives 8 characters.
  uint8_t len = ByteAt(offset);
  if (len > n) len = n;
  return std::string(reinterpret_cast<const char*>(Bytes()) + offset + 1, len);
}

// Check boxes: on when the byte is non-zero, or zero for an inverted one.
struct TCheckItem {
  uint16_t command;
  uint16_t offset;
  // Set for bytes that hold a prohibition: command 718 shows its box as on while the byte is zero.
  bool inverted;
};
// Searched first, so a command listed here never reaches the other tables or the switch; keep each
// command in one place only. Entries with a plain number instead of OFS are not tied to a field
// name, so they must be checked by hand whenever the record layout changes.
constexpr TCheckItem kCheckBoxes[] = {
    {513, OFS(ZhasinatMonitor), false},
    {516, OFS(InsExterniStmivacOK), false},
    {519, OFS(InsExplode), false},
    {533, OFS(TrideniDo1000KcsProUhradu), false},
    {540, OFS(InsEditacePrikazu), false},
    {541, OFS(PrecislovatDofa), false},
    {559, OFS(KusyZvirat), false},
    {560, OFS(AutUctovatVystFakt), false},
    {561, OFS(PrecislovatFakt), false},
    {565, OFS(DatSplPodleHotov), false},
    {567, OFS(InsSlevaPC_OK), false},
    {569, 3223, false},
    {571, OFS(SlevaCilovyDoklad), false},
    {572, OFS(BlokovaniPristupu), false},
    {573, OFS(KontrolaObdobiFA), false},
    {575, OFS(InsHlidatNeuhrFA), false},
    {596, OFS(InsReal_PuvodniCisObjed), false},
    {600, OFS(InsEvidObjedNaSklKarte), false},
    {626, OFS(PrepocitatMnozstvi), false},
    {632, OFS(InsHlavKniha), false},
    {633, OFS(InsVyslZavod), false},
    {634, OFS(InsVyslSkStred), false},
    {635, OFS(InsVyslStred), false},
    {636, OFS(InsVyslStrVyk), false},
    {637, OFS(InsVyslVykon), false},
    {638, OFS(InsVyslZakaz), false},
    {639, OFS(InsVyslStrZakaz), false},
    {640, OFS(InsVyslStrVykonZakaz), false},
    {641, OFS(InsVyslStroj), false},
    {642, OFS(InsVyslStrStroj), false},
    {643, OFS(InsVyslStrVykonStroj), false},
    {644, OFS(InsVyslPozem), false},
    {645, OFS(InsVyslStrPozem), false},
    {646, OFS(InsVyslStrPozemVykon), false},
    {647, OFS(InsVyslOJ2), false},
    {648, OFS(InsKomplKlic), false},
    {649, OFS(InsVyslRok), false},
    {650, OFS(InsSaldo), false},
    {652, OFS(UctovatDofa), false},
    {653, OFS(UctovatOdFa), false},
    {654, OFS(UctovatBanka), false},
    {655, OFS(UctovatUcetDokl), false},
    {656, OFS(UctovatSklady), false},
    {657, OFS(UctovatMajetek), false},
    {658, OFS(UctovatDKP), false},
    {668, OFS(InsAV_Prot), false},
    {676, OFS(InsSpecKontrOn), false},
    {695, OFS(InsOpravImpBanky), false},
    {696, OFS(InsKontrBankyDatumObdobi), false},
    {697, OFS(InsBankaTxtStrany), false},
    {699, OFS(InsSumObratyCM), false},
    {700, OFS(InsNoControlVS), false},
    {701, OFS(InsUpravitUcetBa), false},
    {703, OFS(InsZakazDuplDoklPokl), false},
    {710, OFS(PovinyStred), false},
    {711, OFS(PovinyVykon), false},
    {712, OFS(PovinyZakaz), false},
    {713, OFS(PovinyStroj), false},
    {714, OFS(PovinyPozem), false},
    {715, OFS(PovinyOJ2), false},
    {716, OFS(PovinyOdCes), false},
    {717, OFS(PovinyJaTri), false},
    {721, OFS(PovinyKalkulace), false},
    {722, OFS(PovinyNabidka), false},
    {723, OFS(PovinyObjedna), false},
    {724, OFS(InsEvidencniFaktury), false},
    {725, OFS(PovinyDodList), false},
    {726, OFS(PovinySlevy), false},
    {727, OFS(PovinyObaly), false},
    {728, OFS(PovinyPSC), false},
    {729, OFS(InsMSaldo), false},
    {751, OFS(InsOznacVetyUcetUza), false},
    {752, OFS(InsOznacVetyDphUza), false},
    {753, 1008, false},
    {763, OFS(Zvuk), false},
    {771, OFS(InsUseSpecChar), false},
    {772, OFS(InsReklama), false},
    {776, OFS(InsAutZapisNabidky), false},
    {797, OFS(VypisVolnouPamet), false},
    {802, OFS(InsNoveZaokrouhleni), false},
    {803, OFS(InsNovyVypocetCiziMeny), false},
    {814, OFS(AutOznamAkce), false},
    {815, OFS(AutOznamAkceMenu), false},
    {852, 1390, false},
    {863, 1391, false},
    {874, 1392, false},
    {886, OFS(OutPrgOn), false},
    {718, OFS(ZakazKontrolyUctovani), true},
    {719, OFS(ZakazVazbyMeziCisel), true},
    {762, OFS(ZakazSignalizace), true},
    {769, OFS(InsZakazHelpProAlt), true},
};

// Choice groups: the check box of a command is on when the setting byte
// holds the command's value.
struct TChoiceItem {
  uint16_t command;
  uint16_t offset;
  // Compared for equality: of the items that share an offset with different values at most one is
  // on, and none is when the byte holds a value that is not listed.
  uint8_t value;
};
// Slots count from 1 and lie 11 bytes apart, so slots 1 to 4 start at 264, 275, 286 and 297. The
// byte at +9 is then 273, 284, 295 and 306.
constexpr uint16_t kSlot(int i) { return uint16_t(264 + 11 * (i - 1)); }
// The value cannot be worked out from the command number, because some groups are not in order:
// 547 stands for 2 and 548 for 1, and VystupniSoubor 3 turns on 616. Commands 888 to 896 use the
// codes that KeyRepeatRateText knows, and 897 to 900 those of KeyRepeatDelayText.
constexpr TChoiceItem kChoices[] = {
    {888, 1357, 253},
    {889, 1357, 254},
    {890, 1357, 255},
    {891, 1357, 0},
    {892, 1357, 1},
    {893, 1357, 2},
    {894, 1357, 3},
    {895, 1357, 4},
    {896, 1357, 5},
    {897, 1358, 255},
    {898, 1358, 0},
    {899, 1358, 1},
    {900, 1358, 2},
    {522, OFS(InsKeyb_WordType), 1},
    {546, OFS(ZaokrouhleniHS), 0},
    {548, OFS(ZaokrouhleniHS), 1},
    {547, OFS(ZaokrouhleniHS), 2},
    {549, OFS(ZaokrouhleniHS), 3},
    {551, OFS(ZaokrouhleniPP), 0},
    {553, OFS(ZaokrouhleniPP), 1},
    {552, OFS(ZaokrouhleniPP), 2},
    {554, OFS(ZaokrouhleniPP), 3},
    {537, OFS(TrideniPrikazu), 0},
    {538, OFS(TrideniPrikazu), 1},
    {539, OFS(TrideniPrikazu), 2},
    {618, OFS(VystupniSoubor), 1},
    {619, OFS(VystupniSoubor), 2},
    {616, OFS(VystupniSoubor), 3},
    {617, OFS(VystupniSoubor), 4},
    {621, OFS(VystupniSoubor), 5},
    {620, OFS(VystupniSoubor), 6},
    {786, OFS(FormatDatumu), 1},
    {787, OFS(FormatDatumu), 2},
    {788, OFS(FormatDatumu), 3},
    {793, OFS(FormatCasu), 1},
    {794, OFS(FormatCasu), 2},
    {795, OFS(FormatCasu), 3},
    {839, OFS(VystupSestavy), 1},
    {840, OFS(VystupSestavy), 2},
    {841, OFS(VystupSestavy), 3},
    {842, OFS(VystupSestavy), 4},
    // LptVystKod of slots 1..4 (byte 9 of the slot).
    {846, kSlot(1) + 9, 0},
    {847, kSlot(1) + 9, 1},
    {848, kSlot(1) + 9, 2},
    {849, kSlot(1) + 9, 3},
    {857, kSlot(2) + 9, 0},
    {858, kSlot(2) + 9, 1},
    {859, kSlot(2) + 9, 2},
    {860, kSlot(2) + 9, 3},
    {868, kSlot(3) + 9, 0},
    {869, kSlot(3) + 9, 1},
    {870, kSlot(3) + 9, 2},
    {871, kSlot(3) + 9, 3},
    {879, kSlot(4) + 9, 0},
    {880, kSlot(4) + 9, 1},
    {881, kSlot(4) + 9, 2},
    {882, kSlot(4) + 9, 3},
};

// Bracket values shown as stored (or trimmed): texts of the record.
struct TTextItem {
  uint16_t command;
  uint16_t offset;
  // The greatest number of characters, without the length byte in front of them; TextAt uses it as
  // its limit.
  uint8_t length;
  bool trimmed;
};
// The length comes from the field's own type, so these entries follow a change of the field's
// capacity; the entries written out as numbers below do not.
#define TXT(command, field) \
  { command, OFS(field), uint8_t(decltype(TInstallationRecord::field)::capacity()), false }
// The entries given as numbers are also length-prefixed texts: those at 3000 to 3075 lie 25 bytes
// apart, one length byte and 24 characters, and those at 928 to 949 lie 7 apart, one and 6. A
// printer slot starts with a text of 8 characters, which fills its bytes 0 to 8 and ends just
// before the byte at +9.
constexpr TTextItem kTexts[] = {
    TXT(739, InsPathFrm),
    TXT(740, InsPathDfp),
    TXT(741, InsPathLst),
    TXT(742, InsPathPrn),
    TXT(743, InsPathTmp),
    TXT(744, InsPathDoc),
    TXT(745, InsPathLeg),
    TXT(746, InsPathEI_),
    TXT(747, InsPathIni),
    TXT(748, InsPathArchiv),
    TXT(749, InsPathSmeti),
    TXT(517, InsExterniStmivacFN),
    TXT(556, SuAuZaokrVynosy),
    TXT(557, StredZaokr),
    TXT(558, VykonZaokr),
    TXT(578, InsFrmPorizeniFakt),
    TXT(579, InsFrmTiskFak),
    TXT(583, InsFrmTiskPena),
    TXT(584, UpominkuVystavil),
    TXT(587, SuAuPenale),
    TXT(588, StrediskoPenale),
    TXT(589, VykonPenale),
    TXT(591, InsFrmTiskUpom),
    TXT(594, InsFrmPorizeniPrijateObjed),
    TXT(595, InsFrmTiskPrijateObje),
    TXT(598, InsFrmPorizeniVystaveneObjed),
    TXT(599, InsFrmTiskVystaveneObjed),
    TXT(602, InsFrmPorizeniDodList),
    TXT(603, InsFrmTiskDodList),
    TXT(605, InsFrmPorizeniProdejna),
    TXT(606, InsFrmTiskProdejn),
    TXT(608, InsFrmPorizeniNabidka),
    TXT(609, InsFrmTiskNabidka),
    TXT(611, InsFrmPorizeniKalkulace),
    TXT(612, InsFrmTiskKalkulace),
    TXT(627, SklPolMleko),
    TXT(660, InsPocatUcRozvazny),
    TXT(661, InsKonecUcRozvazny),
    TXT(662, InsUcetZiskuAZtrat),
    TXT(663, InsUcHospodaVysled),
    TXT(664, InsDokladPro13Mesc),
    TXT(665, InsDokladPro14Mesc),
    TXT(670, InsFrmExtSpoj),
    TXT(672, MaskaDaxo),
    TXT(673, MaskaDbfCom),
    TXT(674, MaskaAgro),
    TXT(678, InsFrmSpecKontr),
    TXT(679, InsFrmSpecKontrUsr),
    TXT(782, PoslUzaObdobi),
    TXT(783, PathExterniEditor),
    {844, kSlot(1), 8, false},
    {855, kSlot(2), 8, false},
    {866, kSlot(3), 8, false},
    {877, kSlot(4), 8, false},
    {851, 3000, 24, false},
    {862, 3025, 24, false},
    {873, 3050, 24, false},
    {883, 3075, 24, false},
    {903, 928, 6, false},
    {904, 935, 6, false},
    {905, 942, 6, false},
    {906, 949, 6, false},
    TXT(907, KurzStred),
    TXT(908, KurzVykon),
    TXT(909, KurzZakazka),
    TXT(910, KurzStroj),
    TXT(911, KurzPozemStaj),
    TXT(912, KurzOJ2),
    {622, 548, 40, true},
    {623, OFS(FnDelimit), 12, true},
    {624, OFS(FnBinarni), 12, true},
};
#undef TXT

// Bracket values as decimal numbers: a byte or a word of the record.
struct TNumberItem {
  uint16_t command;
  uint16_t offset;
  // 1 reads a byte, anything else a word, both unsigned: a byte of FF is shown as 255.
  uint8_t size;
};
// The size follows the field's type. Only fields of one or two bytes fit here, since the reader
// knows no wider number.
#define NUM(command, field) \
  { command, OFS(field), uint8_t(sizeof(TInstallationRecord::field)) }
constexpr TNumberItem kNumbers[] = {
    NUM(501, DelkaStranyTisku),
    NUM(514, DobaCekaniMonitor),
    {527, 377, 2},
    NUM(531, PocetDniSplatnostiDofa),
    NUM(535, PocetRadkuDokladuUhrady),
    NUM(564, PocetMistMnozstvi),
    NUM(580, PocetDniSplatnostiFakt),
    NUM(585, PocDnuSplatPenalFak),
    NUM(764, VyskaT),
    NUM(765, DelkaT),
    NUM(767, ZpozdeniVypisu),
    NUM(770, ZpozdeniMakro),
    NUM(816, TimeAlarm),
};
#undef NUM

enum TValueForm : uint8_t { vfNone, vfCheckBox, vfBracket, vfParenthesis, vfMark };

// The form decides which of the other fields count: on for a check box, value for brackets and
// parentheses, markFromEnd and mark for a mark. replaceText works beside any form.
struct TSettingValue {
  // vfNone is also the answer for a command without a value; its item is then shown as it is.
  TValueForm form = vfNone;
  bool on = false;
  std::string value;
  int markFromEnd = 0;  // vfMark: 1 the last character
  char mark = 0;
  bool replaceText = false;  // the item text is replaced before the value
  std::string text;
  bool folder = false;  // the current folder: shortened to leave the label
};

// This and the next three builders set the form together with the fields that form reads, so
// Lookup cannot return one without the other.
TSettingValue Check(bool on) {
  TSettingValue v;
  v.form = vfCheckBox;
  v.on = on;
  return v;
}
TSettingValue Bracket(std::string value) {
  TSettingValue v;
  v.form = vfBracket;
  v.value = std::move(value);
  return v;
}
TSettingValue Parenthesis(std::string value) {
  TSettingValue v;
  v.form = vfParenthesis;
  v.value = std::move(value);
  return v;
}
TSettingValue Mark(int fromEnd, char mark) {
  TSettingValue v;
  v.form = vfMark;
  v.markFromEnd = fromEnd;
  v.mark = mark;
  return v;
}

// Bracket and Parenthesis take a std::string, and a string_view does not convert to one
// implicitly.
std::string K(std::string_view s) { return std::string(s); }
std::string Number(long n) { return std::to_string(n); }
// The colon counts as a separator, so "C:A.EXE" gives "A.EXE" just as "C:\B\A.EXE" does. A path
// without separators comes back whole, one that ends in a separator gives an empty text.
std::string FileNamePart(std::string_view path) {
  size_t p = path.find_last_of("\\/:");
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}
// Takes slots 1 to 4 and reads the same byte that the choice items 846 to 882 compare with.
std::string SlotOutputKind(int slot) { return common::CodePageName(ByteAt(uint16_t(kSlot(slot) + 9))); }

// The order is check boxes, choices, texts, numbers, the switch and last the asset period marks;
// the first match wins.
TSettingValue Lookup(uint32_t command) {
  const TInstallationRecord& r = InstallationRecord();
  for (const TCheckItem& c : kCheckBoxes)
    if (c.command == command) {
      bool on = ByteAt(c.offset) != 0;
      // Runs whenever the value is looked up, so drawing the item is enough to bring the key sound
      // into line with the record.
      if (c.command == 763) SetKeySoundHook(on);
      return Check(c.inverted ? !on : on);
    }
  for (const TChoiceItem& c : kChoices)
    if (c.command == command) {
      TSettingValue v = Check(ByteAt(c.offset) == c.value);
      // These items take their label from the record: 839 shows the first printer name after four
      // blanks, 842 the fourth. The check box still goes at the end.
      if (command >= 839 && command <= 842) {
        v.replaceText = true;
        v.text = "    " + r.SetupPrnName[command - 839].str();
      }
      return v;
    }
  for (const TTextItem& t : kTexts)
    if (t.command == command) {
      std::string s = TextAt(t.offset, t.length);
      return Bracket(t.trimmed ? common::TrimText(s) : s);
    }
  for (const TNumberItem& n : kNumbers)
    if (n.command == command) return Bracket(Number(n.size == 1 ? ByteAt(n.offset) : WordAt(n.offset)));

  switch (command) {
    // Bracket values with texts of their own.
    case 850: return Bracket(common::IntToText2ZeroPad(r.PrinterSlots[0].LptReakce));
    case 861: return Bracket(common::IntToText2ZeroPad(r.PrinterSlots[1].LptReakce));
    case 872: return Bracket(common::IntToText2ZeroPad(r.PrinterSlots[2].LptReakce));
    // Stored from 0, shown from 1; the palette numbers below are handled the same way.
    case 520: return Bracket(Number(r.InsFonty + 1));
    case 390:
    case 391: return Bracket(common::PeriodWithCentury(r.UcetniObdobi.str()));
    case 502: return Bracket(PrintOutputName(r.VystupSestavy));
    case 512: return Bracket(common::CodePageName(r.CrtVystKod));
    // The attribute is written as two hexadecimal digits, high half first: 31 gives "$1F".
    case 515: {
      static constexpr char kHex[] = "0123456789ABCDEF";
      return Bracket(std::string("$") + kHex[r.AttrProZhasnuti >> 4] + kHex[r.AttrProZhasnuti & 15]);
    }
    case 518: return Bracket(ui::TextModeName(r.InsVideoMode));
    case 525: return Bracket(std::string("klávesnice QWERT"_kam) + (r.InsKlavQWERTZ ? "Z" : "Y"));
    case 526: return Bracket(std::string(1, r.CopyDataDrive));
    case 736: return Bracket(std::string(1, r.PlaceOfEntryCode));
    case 530: return Bracket(r.CisFaDoLikvidace ? K("doklad = faktura") : K("samostatná řada"_kam));
    case 534: return Bracket(common::RealToText2(r.PaymentSplitAmount));
    case 562: return Bracket(r.VypisPodleFaktury ? K("podle čísla faktury"_kam) : K("podle var. symbolu"));
    // The flag works the other way round from command 530: here non-zero means the separate
    // series, there it means that document and invoice share a number.
    case 563: return Bracket(r.RozdilneCislovaniFF ? K("samostatná řada"_kam) : K("doklad = faktura"));
    case 570: return Bracket(r.PriceCorrectionBasis ? K("upravená cena"_kam) : K("základní cena"_kam));
    case 576: return Bracket(common::FormatRealByPicture(common::AmountPrintPicture(), "", r.OverdueTotal));
    case 581: return Bracket(common::FormatRealByPicture("##.### %", "", r.PenaltyRatePerDay));
    case 671: return Bracket("S?_?????.DAT");
    case 688: return Bracket(r.InsMazatSestavy ? "vymazat" : "ponechat");
    case 705: return Bracket(r.InsEraseEmptyFile ? "vymazat" : "ponechat");
    case 689: return Bracket(std::string(1, common::SeparatorChar()));
    case 694:
      return Bracket(r.SumBankaStrana ? K("strany MD-DAL řádku dokladu   "_kam)
                                      : K("znaménka částky řádku dokladu "_kam));
    case 698: return Bracket(common::FormatRealByPicture(std::string(1, char(241)) + "##.##%", "", r.RateTolerance));
    case 704: return Bracket(r.InsExtDrive ? K("rozšířené"_kam) : K("na diskety"));
    case 706: return Bracket(common::AmountPrintPicture());
    // Two fill characters are stored, and the item shows the one that goes with the current screen
    // code page, so changing CrtVystKod can change this item too.
    case 707: return Bracket(std::string(1, r.CrtVystKod == 1 ? r.FillCharCrt : r.FillCharOther));
    case 708: return Bracket(r.InsPrepEuroKoef ? K("koeficientem") : K("poměrem"_kam));
    case 731: return Bracket(std::string(1, r.DocKindLetters[0]));
    case 732: return Bracket(std::string(1, r.DocKindLetters[1]));
    case 733: return Bracket(std::string(1, r.DocKindLetters[2]));
    // The letters do not follow the command numbers to the end: 734 shows element 4 and 735
    // element 3.
    case 734: return Bracket(std::string(1, r.DocKindLetters[4]));
    case 735: return Bracket(std::string(1, r.DocKindLetters[3]));
    // The folder flag makes Render shorten a long path to the room behind the label instead of
    // writing over the label.
    case 738: {
      TSettingValue v = Bracket(common::ProgramDirectory());
      v.folder = true;
      return v;
    }
    case 773: return Bracket(std::string(common::UserLevelName(r.UserLevel)));
    case 780: return Bracket(common::FormatRealByPicture("#.#", "", r.NetCheckInterval));
    // Neither 790 nor 791 shows a stored date: they are fixed examples, no date and 31 December
    // 3999, written with the short date picture.
    case 790: return Bracket(common::DateToText(common::ShortDatePicture(), common::kNoDate));
    case 791: return Bracket(common::DateToText(common::ShortDatePicture(), common::DMYToDate(31, 12, 3999)));
    case 853:
    case 864:
    case 875: {
      // 853, 864 and 875 give the indexes 0, 1 and 2. An empty name stands for the default Windows
      // printer and is shown as such.
      const std::string& name = PrintHelper().WindowsPrinterNames[size_t((command - 853) / 11)];
      return Bracket(name.empty() ? K("Výchozí tiskárna Windows"_kam) : name);
    }

    // Parenthesis values.
    case 506: return Parenthesis(Number(SelectedTheme().Paleta_HlMenu + 1));
    case 507: return Parenthesis(Number(SelectedTheme().Paleta_Seznam + 1));
    case 508: return Parenthesis(Number(SelectedTheme().Paleta_Sestav + 1));
    case 510: return Parenthesis(Number(SelectedTheme().Paleta_Formul + 1));
    case 511: return Check(AppliedSettings().colours.distinguishedWindows);
    // A check box among the parenthesis values; its state comes from the applied settings, not
    // from the record.
    case 536: {
      static constexpr std::string_view kSort[3] = {"bankovního účtu"_kam, "čísla faktury"_kam,
                                                    "fakturované částky"_kam};
      // A value beyond the table gives an empty text, which the item shows as " ()", and the array
      // is not read out of range.
      return Parenthesis(r.TrideniPrikazu < 3 ? std::string(kSort[r.TrideniPrikazu]) : std::string());
    }
    case 784: {
      const char sep = char(249);
      switch (r.FormatDatumu) {
        case 1: return Parenthesis(std::string("DD") + sep + "MM" + sep + "RR");
        case 2: return Parenthesis("DD-MM-RR");
        case 3: return Parenthesis("DD/MM/RR");
        default: return Parenthesis("");
      }
    }
    case 792:
      switch (r.FormatCasu) {
        case 1: return Parenthesis("HH:MM:SS");
        case 2: return Parenthesis("HH:MM hod");
        case 3: return Parenthesis("?");
        default: return Parenthesis("");
      }
    case 884: return Parenthesis(r.InsOutFName.str());
    case 885: return Parenthesis(FileNamePart(GlobalSettings().ExtPrgSestav));
    case 843:
    case 854:
    case 865:
    case 876: {
      // 843, 854, 865 and 876 give slots 1 to 4; the array counts from 0, hence slot - 1 below.
      int slot = (command - 843) / 11 + 1;
      return Parenthesis(r.PrinterSlots[slot - 1].LptDefSoubor.str() + ", " + SlotOutputKind(slot));
    }
    case 845:
    case 856:
    case 867:
    case 878: return Parenthesis(SlotOutputKind((command - 845) / 11 + 1));
    case 615: {
      static constexpr std::string_view kKinds[6] = {"binární"_kam, "textový"_kam, "DBF 1",
                                                     "DBF 2",       "žádný"_kam,   "DAXO-spoj"};
      // The kinds are stored from 1 to 6, the same values as in the choice items 616 to 621; zero
      // and anything above 6 show empty parentheses.
      return Parenthesis(r.VystupniSoubor >= 1 && r.VystupniSoubor <= 6 ? std::string(kKinds[r.VystupniSoubor - 1])
                                                                        : std::string());
    }
    case 523: return Parenthesis(KeyRepeatRateText(r.KeyRepeatRate) + "/sec");
    case 524: return Parenthesis(KeyRepeatDelayText(r.KeyRepeatDelay) + " ms");

    // Marks.
    case 134:
    case 296:
    case 341:
    case 342:
    case 503: return Mark(1, GlobalSettings().MenuMarkSubmenu);
    default: break;
  }
  // These ranges are reached only because none of their commands occurs in the tables or the
  // switch; a command added there loses its mark.
  const bool fixedAsset = (command >= 191 && command <= 217) || command == 219 || command == 242 || command == 243;
  const bool smallAsset = command >= 247 && command <= 261;
  if (fixedAsset || smallAsset) {
    const int held = fixedAsset ? FixedAssetsPeriodNumberHook() : SmallAssetsPeriodNumberHook();
    // The mark appears while the assets are behind the accounting period: with 3 held and period 5
    // it is set, with 5 and 5 it is not. It goes on the second character from the end.
    if (held < common::PeriodNumber(r.UcetniObdobi.str())) return Mark(2, '#');
  }
  return {};
}

// Blanks left of the sixth-last position become the dotted leader, up to the
// first non-blank or the second position.
void DotLeader(std::string& t) {
  // In a text of 20 characters with the label "Tisk" the places 4 to 14 become dots and the last
  // five stay blank, so a short value such as "[5]" stands clear of them. The index is signed
  // because a text shorter than six characters would make an unsigned one wrap; below seven
  // characters nothing changes.
  for (int i = int(t.size()) - 6; i >= 1 && t[size_t(i)] == ' '; --i) t[size_t(i)] = char(0xFA);
}

// The result is exactly as long as the item text, which keeps the menu box intact. The leader is
// drawn before the value, because with a longer value in place the run would start inside the
// value.
std::string PutAtEnd(std::string_view itemText, std::string_view value) {
  std::string t(itemText);
  DotLeader(t);
  // A value that fills the whole item replaces the label and loses its own end, possibly with the
  // closing bracket.
  if (value.size() >= t.size()) return std::string(value.substr(0, t.size()));
  t.replace(t.size() - value.size(), value.size(), value);
  return t;
}

// The text a value puts at the end of its item.
std::string ValueSuffix(const TSettingValue& v) {
  // Brackets hold at most 40 characters, so this ending is at most 42 long; parentheses have no
  // limit here and are cut only by PutAtEnd. Marks and items without a value have no ending.
  switch (v.form) {
    case vfCheckBox: return ui::CheckBoxText(v.on);
    case vfBracket: return "[" + v.value.substr(0, 40) + "]";
    case vfParenthesis: return " (" + v.value + ")";
    default: return {};
  }
}

// The current folder is shown behind its label: a folder too long for the
// room the item leaves after the label (one character kept between them)
// keeps its end behind "..", so that the label stays in its box. Other
// bracket values overwrite the end of their item as they come.
std::string FolderBracket(std::string_view itemText, std::string value) {
  value.resize(std::min<size_t>(value.size(), 40));
  const size_t label = itemText.find_last_not_of(' ');
  // The label's length plus one blank, as label is the index of its last character; an item of
  // blanks only uses nothing.
  const size_t used = label == std::string_view::npos ? 0 : label + 2;
  // The 2 is for the brackets. The comparison comes first because the sizes are unsigned and the
  // difference would wrap for a label that fills its item.
  const size_t room = itemText.size() > used + 2 ? itemText.size() - used - 2 : 0;
  // With an item of 20 and a label of 7 characters, used is 8 and room is 10: "C:\ORB\DATA\2020"
  // becomes "..ATA\2020", and the brackets end exactly at the edge. With room for two characters
  // or fewer the dots would leave nothing of the path, so its first characters are taken.
  if (value.size() > room) value = room > 2 ? ".." + value.substr(value.size() - (room - 2)) : value.substr(0, room);
  return "[" + value + "]";
}

std::string Render(std::string_view itemText, const TSettingValue& v) {
  std::string t(itemText);
  if (v.replaceText) {
    // Cut and then padded to the item's width, so that a long or short name cannot move the value
    // or the edge of the menu.
    std::string n = v.text.substr(0, t.size());
    n.resize(t.size(), ' ');
    t = n;
  }
  switch (v.form) {
    case vfNone: return t;
    case vfMark: return WithMark(t, v.markFromEnd, v.mark);
    case vfBracket:
      // The room is measured on the text without its leader; PutAtEnd draws the dots afterwards,
      // and they would otherwise count as part of the label.
      if (v.folder) return PutAtEnd(t, FolderBracket(t, v.value));
      return PutAtEnd(t, ValueSuffix(v));
    default: return PutAtEnd(t, ValueSuffix(v));
  }
}

}  // namespace

std::string WithCheckBox(std::string_view itemText, bool on) { return PutAtEnd(itemText, ui::CheckBoxText(on)); }
std::string WithBracketValue(std::string_view itemText, std::string_view value) {
  // The same limit of 40 as in ValueSuffix; the two must change together, or an item would look
  // different depending on who draws it.
  return PutAtEnd(itemText, "[" + std::string(value.substr(0, 40)) + "]");
}
std::string WithParenthesisValue(std::string_view itemText, std::string_view value) {
  return PutAtEnd(itemText, " (" + std::string(value) + ")");
}
std::string WithMark(std::string_view itemText, int fromEnd, char mark) {
  std::string t(itemText);
  // Counts from 1 at the last character: "ABCD" with 2 and "#" gives "AB#D". Zero, a negative
  // number or a place before the start leaves the text as it is.
  if (fromEnd >= 1 && size_t(fromEnd) <= t.size()) t[t.size() - size_t(fromEnd)] = mark;
  return t;
}

// The codes 253 to 255 are -3 to -1 read as a signed byte, so the rates rise steadily from 253
// over 255 and 0 up to 5. An unknown code gives an empty text, and command 523 then shows only
// "/sec".
std::string KeyRepeatRateText(uint8_t code) {
  switch (code) {
    case 253: return "5.0";
    case 254: return "7.5";
    case 255: return "9.2";
    case 0: return "10.0";
    case 1: return "15.0";
    case 2: return "20.0";
    case 3: return "24.0";
    case 4: return "26.7";
    case 5: return "30.0";
    default: return {};
  }
}

// Coded like the rate: 255 comes before 0, and an unknown code gives an empty text.
std::string KeyRepeatDelayText(uint8_t code) {
  switch (code) {
    case 255: return "250";
    case 0: return "500";
    case 1: return "750";
    case 2: return "1000";
    default: return {};
  }
}

// The full item text, with the width of itemText; a command without a value gives it back
// unchanged, without a leader.
std::string SettingValueText(std::string_view itemText, uint32_t command) { return Render(itemText, Lookup(command)); }

// Gives the ending alone, not fitted to an item: the folder of command 738 comes with up to 40
// characters and without "..". For commands that only carry a mark the result is empty.
std::string SettingValueSuffix(uint32_t command, std::string_view itemText) {
  (void)itemText;
  return ValueSuffix(Lookup(command));
}

void ShowProgramTitleMark() {
  // Trimmed first so that the "p" follows the last letter of the title directly; the joined text
  // is then converted for the screen.
  const std::string title = common::ScreenCodePage(common::TrimText(StartOptions().ProgramTitle) + "p ");
  // The title may be drawn before the main menu exists; the colour then comes from the general
  // menu colours instead of the menu's own.
  const uint8_t attr = MainMenuBuilt() ? MainMenu().colors[2] : ui::ColorSets().MenuColors[2];
  platform::FastWrite(1, 2, title, attr);
}

void RememberMenuCommand(uint32_t command) {
  // The field has 16 bits, so a larger number would be stored as a different command: 65537 would
  // become 1. For 777 and for such numbers the command remembered before stays. Only the record in
  // memory changes here.
  if (command == 777 || command > 0xFFFF) return;
  InstallationRecord().InsAktualniPoziceMenu = uint16_t(command);
}

}  // namespace orb::shell
