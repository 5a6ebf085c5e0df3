/*
 * Loads the installation record from its settings file, brings it up to the running program's
 * format and writes it back. ReadInstallationFiles reads and checks the bytes,
 * FillInstallationDefaults completes empty fields and runs the upgrade steps the stored format
 * number has not reached, and PublishInstallationSettings copies the results into the naming, date
 * and period settings. The record lives in one shared state object reached through
 * InstallationState, so the functions here work on the same bytes. SaveInstallationRecord
 * validates, recomputes the byte sum, writes and publishes again, in that order. The user record
 * has to be loaded before publishing, because one published flag comes from it.
 */
#include "records/shell/install_record.h"

#include <cmath>
#include <cstring>

#include "platform/file.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/error_texts.h"
#include "records/shell/command_line.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_vars.h"
#include "records/shell/global_settings.h"
#include "records/shell/paths.h"
#include "records/shell/services.h"
#include "records/shell/user_record.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/shared_texts.h"
#include "common/shell_values.h"

namespace orb::shell {

using platform::TDosError;
using platform::TFileHandle;

// Plain additive sum of the bytes, so two swapped bytes go unnoticed. The largest possible result,
// 65535 bytes of 255, is 16,711,425 and fits the 32-bit total. Zero length gives 0.
uint32_t RecordByteSum(const void* data, uint16_t length) {
  const uint8_t* b = static_cast<const uint8_t*>(data);
  uint32_t sum = 0;
  for (uint16_t i = 0; i < length; ++i) sum += b[i];
  return sum;
}

// Compares the stored sum with a fresh one over the same length that was used when saving. On a
// mismatch it warns the user and returns false; stopping the program is left to the caller.
bool CheckRecordFileIntegrity(std::string_view fileName, const void* data, uint16_t length, uint32_t stored) {
  if (stored == RecordByteSum(data, length)) return true;
  std::string text = BoxedLineHook("Instalační soubor"_kam);
  // The name is cut to 67 characters to limit the length of the message line.
  text += "Soubor \x01" + std::string(fileName.substr(0, 67)) + std::string("\x01 je poškozen."_kam);
  WarningHook(text);
  return false;
}

// The state is created at the first call and lives until the program ends, so references handed
// out here stay valid across a reset, which rewrites the contents in place.
TInstallationState& InstallationState() {
  static TInstallationState s;
  return s;
}
TInstallationRecord& InstallationRecord() { return InstallationState().record; }

void ResetInstallationState() {
  TInstallationState& s = InstallationState();
  // Just the record is cleared bytewise. The state also holds a string, webBrowserPath, whose
  // internals a memset over the whole state would destroy, so the other members are reset one by
  // one.
  std::memset(static_cast<void*>(&s.record), 0, sizeof s.record);
  s.formatNumberAtLoad = 0;
  s.newRecord = false;
  s.webBrowserPath.clear();
}

// Does nothing unless another handler is installed; ReadInstallationFiles calls it once the
// defaults are in place.
THook<void(TInstallationRecord&)> ApplyStockItemNumberMaskHook([](TInstallationRecord&) {},
                                                               TStandIn{"ApplyStockItemNumberMaskHook", "stock"});
// The default handler returns the record's own value, so SaveInstallationRecord then stores the
// help choice unchanged.
THook<uint16_t()> HelpChoiceHook([] { return InstallationRecord().InsHelpChoice.Get(); },
                                 TStandIn{"HelpChoiceHook", "ui"});
// Called by the read and write functions after an access-denied error, before their single retry
// of the open.
THook<bool(const std::string&)> EditFileAttributesHook(
    [](const std::string& name) { return common::ClearReadOnlyAttributeStandIn(name); },
    TStandIn{"EditFileAttributesHook", "servicetools"});
THook<TDosError(const std::string&, bool, TFileHandle&)> SettingsFileOpenHook([](const std::string& name, bool write,
                                                                                 TFileHandle& h) {
  // The flag is inverted on the way: the hook takes "write", while OpenFile receives its negation,
  // so a call with write = false passes true here.
  return platform::OpenFile(name, !write, true, h);
});

namespace {

// Turns a literal with the _kam suffix into a std::string, so that it can start a chain of +
// operations.
std::string K(std::string_view kam) { return std::string(kam); }

// ---- Small helpers on stored fields ----

template <size_t N>
bool IsBlank(const TStr<N>& s) {
  // An empty string runs through the loop without a hit and therefore counts as blank too.
  for (char c : s.view())
    if (c != ' ') return false;
  return true;
}

// Wraps the output parameter of GetDefaultFolderName so the name can be used directly as an
// argument.
std::string FolderName(int number) {
  std::string text;
  GetDefaultFolderName(number, text);
  return text;
}

// The sortable period number: two-digit year (below 50 plus 100) x 100 +
// month, as the period helpers number periods.
int PeriodNumberOf(std::string_view p) {
  // Reads two digits at the given position; a text that is too short or holds a non-digit gives 0
  // instead of an error.
  auto digits = [&](size_t at) {
    if (p.size() < at + 2) return 0;
    char a = p[at], b = p[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
    return (a - '0') * 10 + (b - '0');
  };
  // Position 2 is the separator and is skipped. "03-99" gives 9903 and "03-00" gives 10003, so
  // periods sort correctly across the turn of the century. With an unreadable or zero month the
  // 100 is not added: "00-05" gives 500.
  int month = digits(0), year = digits(3);
  if (month != 0 && year < 50) year += 100;
  return year * 100 + month;
}

// Keeps the last two decimal digits with a leading zero: 7 becomes "07". Expects a value that is
// not negative, since the digits are built by adding to '0'.
std::string TwoDigits(int v) {
  char b[3] = {char('0' + (v / 10) % 10), char('0' + v % 10), 0};
  return b;
}

int WorkingYear4() { return common::WorkingYear(); }
std::string WorkingYear2() { return TwoDigits(WorkingYear4() % 100); }

// The same month one year earlier ("03-00" -> "03-99").
std::string SamePeriodYearBefore(std::string_view p) {
  // A text too short to hold a year is returned as it is, which also covers an empty period.
  if (p.size() < 5) return std::string(p);
  int year = (p[3] - '0') * 10 + (p[4] - '0');
  // Adding 99 modulo 100 subtracts one year without going negative: 0 becomes 99, and 25 becomes
  // 24. The year characters are taken as digits without a check.
  year = (year + 99) % 100;
  return std::string(p.substr(0, 3)) + TwoDigits(year);
}

void SetRect(TWindowRect& r, uint8_t l, uint8_t t, uint8_t rt, uint8_t b) {
  r.Left = l;
  r.Top = t;
  r.Right = rt;
  r.Bottom = b;
}

// A zero left edge marks a rectangle never filled in, and fewer than four rows between top and
// bottom is too low to use. Either case gives the default 1, 2, 80, 14; the int conversion keeps
// the difference signed when bottom lies above top.
void CheckBrowseRect(TWindowRect& r) {
  if (r.Left == 0 || int(r.Bottom) - int(r.Top) < 4) SetRect(r, 1, 2, 80, 14);
}

// The fixed-asset period numbers must name a period 01-91 .. 12-35.
void CheckAssetPeriod(le16& w) {
  // The limits come out as 9101 and 13512. A value outside them, including the 0 of a cleared
  // record, becomes the upper limit 13512, not the nearer one.
  const int lo = PeriodNumberOf("01-91"), hi = PeriodNumberOf("12-35");
  if (w.Get() < lo || w.Get() > hi) w = uint16_t(hi);
}

void FixedAssetDefaultsWhenZero(TInstallationRecord& r) {
  // Asset3572 serves as the marker for the whole group: while it is zero the five fields are set
  // together, and the 50.0 stored below keeps later calls from overwriting the user's values.
  if (!r.Asset3572.IsZero()) return;
  r.MaPlanOdpisy = 0;
  r.Asset3559 = "1";
  r.AssetLimit3566 = 20000.0;
  r.Asset3572 = 50.0;
  r.Asset3578 = 0;
}

constexpr std::string_view kArchiveMask1 = "*.DAT *.IX *.$?? *.&??";

// ---- Parts of the default filling, in their order ----

void FirstLoadSwitches(TInstallationRecord& r) {
  // Format number 0 is what a cleared record holds. This has to run before FinalChecks stamps the
  // current version into the field.
  if (r.FormatNumber.Get() == 0) {
    r.InsHlavKniha = 1;
    r.InsSaldo = 1;
  }
}

void ArchiveDefaults(TInstallationRecord& r) {
  // The first archive name decides for the first three archives and the packer commands together.
  // If the user clears that one name, the other fields in this block return to their defaults as
  // well.
  if (r.FNameArc[0].empty()) {
    r.FNameArc[0] = "DOFADATA";
    r.FNameArc[1] = "UCETrrmm";
    r.FNameArc[2] = "FORMULAR";
    r.SelectArc[0] = kArchiveMask1;
    r.SelectArc[1] = "*.DAT *.IX";
    r.SelectArc[2] = "*.*";
    r.ExtArc = "LZH";
    r.ProgAr = "LHA";
    r.ProgDeArc = "LHA";
    r.ComAr = "a";
    r.ComDeArc = "e /c+ /m+";
  }
  static constexpr std::string_view kNames[4] = {"ZASOBY", "MAJETEK", "DKP", "ORB_ALL"};
  static constexpr std::string_view kMasks[4] = {"*.DAT *.IX", "*.DAT *.IX", "*.DAT *.IX", "*.*"};
  // Archives 3 to 6 are tested one by one, so filling in one leaves the others alone; the tables
  // are indexed from 0, hence i - 3. Later steps may replace these values: step 807 renames
  // archive 3, and steps 830 and 9010 change the masks of archives 4 and 5.
  for (int i = 3; i < 7; ++i) {
    if (!r.FNameArc[i].empty()) continue;
    r.FNameArc[i] = kNames[i - 3];
    r.SelectArc[i] = kMasks[i - 3];
  }
}

// Tests for length zero, so a field holding spaces keeps them. DefaultWhenBlank below also
// replaces a field made up of spaces.
template <size_t N>
void DefaultWhenEmpty(TStr<N>& s, std::string_view value) {
  if (s.empty()) s = value;
}
template <size_t N>
void DefaultWhenBlank(TStr<N>& s, std::string_view value) {
  if (IsBlank(s)) s = value;
}

// Runs at each load whatever the format number, so a field that the user empties is filled again
// at the next start. Where several fields belong together, one of them is tested and the group is
// set as a whole.
void EarlyDefaults(TInstallationRecord& r) {
  // Import masks.
  if (r.MaskaDaxo.empty()) {
    // The three import masks depend on MaskaDaxo alone; an empty MaskaDbfCom or MaskaAgro beside a
    // filled MaskaDaxo stays empty.
    r.MaskaDaxo = "*.C??";
    r.MaskaDbfCom = "UC??????.DBF";
    r.MaskaAgro = "B???????.*";
  }
  if (r.TimeAlarm.Get() == 0) r.TimeAlarm = 5;
  // Folders.
  DefaultWhenEmpty(r.InsPathTmp, FolderName(5));
  // The numbers are those GetDefaultFolderName expects and do not follow the order of the fields:
  // 4 belongs to InsPathLst, 0 to InsPathFrm. Keep each number with its field when moving lines.
  DefaultWhenEmpty(r.InsPathLst, FolderName(4));
  DefaultWhenEmpty(r.InsPathDoc, FolderName(1));
  DefaultWhenEmpty(r.InsPathLeg, FolderName(2));
  DefaultWhenEmpty(r.InsPathFrm, FolderName(0));
  DefaultWhenEmpty(r.InsPathDfp, FolderName(3));
  DefaultWhenEmpty(r.InsPathPrn, FolderName(6));
  // An empty folder also resets the two marking switches, so they keep the user's choice just as
  // long as the folder is filled.
  if (r.InsPathEI_.empty()) {
    r.InsPathEI_ = FolderName(7);
    r.InsOznacVetyUcetUza = 0;
    r.InsOznacVetyDphUza = 1;
  }
  // Settings completed whenever they are empty or zero.
  if (r.DobaCekaniMonitor.Get() == 0) r.DobaCekaniMonitor = 60;
  static constexpr std::string_view kPrinterFiles[4] = {"PN_EPSON", "PN_EPSON", "PN_EPSON", "OUT_FILE"};
  for (int i = 0; i < 4; ++i) {
    TPrinterSlot& slot = r.PrinterSlots[i];
    // A slot counts as filled when its name has exactly eight characters, as the defaults do. A
    // shorter or longer name is replaced, and its output code and reaction are reset with it.
    if (slot.LptDefSoubor.size() == 8) continue;
    slot.LptDefSoubor = kPrinterFiles[i];
    slot.LptVystKod = 0;
    // The first three slots get reaction 5; the last one, which holds OUT_FILE, gets 0.
    slot.LptReakce = i < 3 ? 5 : 0;
  }
  // Valid choices are 1 to 4; anything else falls back to 1.
  if (r.VystupSestavy == 0 || r.VystupSestavy > 4) r.VystupSestavy = 1;
  if (r.PlaceOfEntryCode == 0 || r.PlaceOfEntryCode == ' ') r.PlaceOfEntryCode = 'A';
  if (r.PaymentSplitAmount.IsZero()) r.PaymentSplitAmount = 1000.0;
  if (r.SuAuKurzovniPrevod.empty()) {
    r.SuAuKurzovniPrevod = "395100";
    r.SuAuKurzovniZisk = "663100";
    r.SuAuKurzovniZtrata = "563100";
  }
  // Even a filled account is replaced when its first digit is wrong: the gain account must begin
  // with 6 and the loss account with 5. A gain account of "563100" would thus become "663100".
  if (r.SuAuKurzovniZisk.empty() || r.SuAuKurzovniZisk[0] != '6') r.SuAuKurzovniZisk = "663100";
  if (r.SuAuKurzovniZtrata.empty() || r.SuAuKurzovniZtrata[0] != '5') r.SuAuKurzovniZtrata = "563100";
  static constexpr char kDocKinds[5] = {'D', 'O', 'B', 'U', 'P'};
  // Each letter is tested on its own, so one missing letter does not reset the other four.
  for (int i = 0; i < 5; ++i)
    if (r.DocKindLetters[i] == 0 || r.DocKindLetters[i] == ' ') r.DocKindLetters[i] = kDocKinds[i];
  DefaultWhenBlank(r.SuAuZaokrVynosy, "668000");
  DefaultWhenBlank(r.SuAuZaokrNaklady, "568000");
  DefaultWhenBlank(r.StredZaokr, "  910");
  DefaultWhenBlank(r.VykonZaokr, " 970");
  DefaultWhenEmpty(r.KurzVykon, " 981");
  DefaultWhenEmpty(r.KurzStred, "  910");
  if (r.DelkaStranyTisku == 0) r.DelkaStranyTisku = 64;
  if (r.MaskaSklPol.size() < 6) {  // empty, or too short to be a mask
    // The mask and the settings that go with it are replaced together. XLenSklPol is set to 15 to
    // match the fifteen nines, so the two values have to change together.
    r.MaskaSklPol = std::string(15, '9');
    r.Stock1654 = 30.0;
    r.AutUpravCeny = 0;
    r.DoplnitZPrava = 1;
    r.StockItemFillChar = '0';
    r.XLenSklPol = 15;
    r.PocatecniStav = 0;
  }
  // Zero means not set here and becomes 2; the upper bound of 4 is applied in FinalChecks.
  if (r.PocetMistMnozstvi == 0) r.PocetMistMnozstvi = 2;
  // Form files; a form pair holding the wrong kind of name is repaired.
  DefaultWhenEmpty(r.InsFrmPorizeniFakt, "SCR_FAKT.F01");
  DefaultWhenEmpty(r.InsFrmTiskFak, "PRN_FAKT.F01");
  DefaultWhenEmpty(r.InsFrmPorizeniUpom, "SCR_UPOM.F01");
  DefaultWhenEmpty(r.InsFrmTiskUpom, "PRN_UPOM.F01");
  DefaultWhenEmpty(r.InsFrmPorizeniPena, "SCR_PENA.F01");
  DefaultWhenEmpty(r.InsFrmTiskPena, "PRN_PENA.F01");
  DefaultWhenEmpty(r.InsFrmPorizeniNabidka, "SCR_NBKY.F01");
  DefaultWhenEmpty(r.InsFrmTiskNabidka, "PRN_NBKY.F01");
  if (r.InsFrmPorizeniProdejna.empty() || r.InsFrmPorizeniProdejna[1] == 'P') r.InsFrmPorizeniProdejna = "SCR_PROD.F01";
  if (r.InsFrmTiskProdejn.empty() || r.InsFrmTiskProdejn[1] == 'S') r.InsFrmTiskProdejn = "PRN_PROD.F01";
  // Index 8 is the dot of a name with eight characters before the extension: in "SCR_OBJE.F01" the
  // name fills positions 0 to 7. Failing the test resets four form names, the InsFrm...DodList
  // pair included; the next block resets that same pair.
  if (r.InsFrmPorizeniPrijateObjed[8] != '.') {
    r.InsFrmPorizeniPrijateObjed = "SCR_OBJE.F01";
    r.InsFrmTiskPrijateObje = "PRN_OBJE.F01";
    r.InsFrmPorizeniDodList = "SCR_DODL.F01";
    r.InsFrmTiskDodList = "PRN_DODL.F01";
  }
  if (r.InsFrmPorizeniVystaveneObjed[8] != '.') {
    r.InsFrmPorizeniVystaveneObjed = "SCR_OBJV.F01";
    r.InsFrmTiskVystaveneObjed = "PRN_OBJV.F01";
    r.InsFrmPorizeniDodList = "SCR_DODL.F01";
    r.InsFrmTiskDodList = "PRN_DODL.F01";
  }
  DefaultWhenEmpty(r.InsFrmPorizeniKalkulace, "SCR_KALK.F01");
  DefaultWhenEmpty(r.InsFrmTiskKalkulace, "PRN_KALK.F01");
  DefaultWhenEmpty(r.InsFrmExtSpoj, "EXT_SPOJ.F01");
  if (r.InsHelpChoice.Get() == 0) r.InsHelpChoice = 1;
  DefaultWhenEmpty(r.PohybVydej, "50");
  // The closing accounts and the two document numbers form one group decided by the first account.
  if (r.InsUcetZiskuAZtrat.empty()) {
    r.InsUcetZiskuAZtrat = "710000";
    r.InsKonecUcRozvazny = "702000";
    r.InsPocatUcRozvazny = "701000";
    r.InsUcHospodaVysled = "431000";
    r.InsDokladPro13Mesc = "999913";
    r.InsDokladPro14Mesc = "999914";
  }
  DefaultWhenEmpty(r.InsDoklSumSaldo, "  9140");
  // A percentage below 0.01 counts as not set, so a user cannot keep 0 here; it returns as 5.
  if (r.InvoicePercent2860.ToDouble() < 0.01) r.InvoicePercent2860 = 5.0;
  if (r.Byte3147 < 10) r.Byte3147 = 35;
  if (r.InsTypMasky > 3) r.InsTypMasky = 0;
}

void ReportDrawingCharacters(TInstallationRecord& r) {
  // The first character marks the set as filled. While it is zero, the two report switches and
  // SuNovaStranka are reset along with the characters.
  if (r.ReportChars[0] != 0) return;
  r.ReportSwitches1535[0] = 1;
  r.ReportSwitches1535[1] = 1;
  r.SuNovaStranka = 0;
  // The last entry is given as a number because it is a raw character code. The array has no
  // terminating zero, hence the copy of exactly seven bytes.
  static constexpr char kChars[7] = {'[', ']', '-', '-', '=', '*', char(240)};
  std::memcpy(r.ReportChars, kChars, 7);
}

void NewRecordDefaults(TInstallationRecord& r) {
  // The empty account, not a missing file, makes a record new. A record that was read but has this
  // account empty also gets the whole block and the newRecord flag, while its format number still
  // decides which steps run. The account is filled further down, so the block does not repeat once
  // the record is saved.
  if (!r.UcDPH_Tuz5in.empty()) return;
  InstallationState().newRecord = true;
  r.DobaCekaniMonitor = 120;
  r.OdUctu = "000000";
  r.DoUctu = "999999";
  r.SaldoSetting327 = 0;
  r.SaldoSetting331 = 0;
  r.SaldoSetting333 = 0;
  r.VykonPenale = " 981";
  r.StrediskoPenale = "  910";
  r.Uzaverka = 0;
  r.SignalizaceAnoNe = 1;
  r.PocetDniSplatnostiFakt = 14;
  r.PocetDniSplatnostiDofa = 14;
  r.PocetRadkuDokladuUhrady = 15;
  r.VystupniSoubor = 5;
  r.Setting367 = 2;
  r.FormatDatumu = 1;
  r.FormatCasu = 1;
  r.VypisVolnouPamet = 0;
  r.Zvuk = 1;
  r.VyskaT = 2100;
  r.DelkaT = 10;
  // Step 830 sets this field again, to 20, for a format below 830. A cleared record has format 0
  // and meets both, and the step comes later.
  r.DiskReserveMB = 5000;
  // PeriodDefaults and steps 727 and 14010 derive other fields from this period, which is why they
  // run after this block.
  r.UcetniObdobi = common::DateToText("mm-rr", common::WorkingDate());
  r.TimeData385 = 0;
  r.TimeData389 = 0;
  r.ExtClosing518 = 1;
  r.ExtClosing520 = 1;
  r.FnDelimit = "UI2ORB??.???";
  r.FnBinarni = "CS0D01.DAT";
  r.TransferFolder = "A:";
  r.MinDoklad141 = "     1";
  r.MaxDoklad141 = "999999";
  r.SuAuPenale = "644100";
  r.PlaceOfEntryCode = 'A';
  r.PaymentSplitAmount = 1000.0;
  r.PenaltyRatePerDay = 0.05;
  r.PocDnuSplatPenalFak = 30;
  r.CopyDataDrive = 'A';
  r.PenaleStredDF = "  910";
  r.PenaleVykonDF = " 981";
  r.PenaleUcetDF = "544100";
  r.OdCeniku = "     0";
  r.DoCeniku = "999999";
  r.Adresar_Eximpo = "A:\\";
  r.PathExImpoSestav = "A:\\";
  r.Setting1350 = '1';
  r.UcDPH_Tuz5in = "343005";
  r.SuAuDphTuz23in = "343022";
  r.SuAuDphZah5in = "343105";
  r.SuAuDphZah23in = "343122";
  r.SuAuDphTuz5out = "343005";
  r.SuAuDphTuz23out = "343022";
  r.TradeTolerance = 0.01;
}

// Empty-field defaults that are computed from the current period, after the
// new-record block has given a new record its period.
void PeriodDefaults(TInstallationRecord& r) {
  if (r.PoslUzaObdobi.empty()) {
    std::string_view p = r.UcetniObdobi.view();
    // Takes the two year digits of the current period: "03-25" gives "14-25". A period shorter
    // than five characters gives "14-00".
    r.PoslUzaObdobi = "14-" + std::string(p.size() >= 5 ? p.substr(3, 2) : std::string_view("00"));
  }
}

void WindowRectangles(TInstallationRecord& r) {
  CheckBrowseRect(r.RectTradeDocs);
  CheckBrowseRect(r.RectInvoices);
  CheckBrowseRect(r.RectBank);
  CheckBrowseRect(r.RectStockDocs);
  CheckBrowseRect(r.RectAccountingDocs);
  // Unlike the browse rectangles above, this one is set at each load, so a changed value does not
  // survive a restart.
  SetRect(r.RectFull, 1, 2, 80, 23);
}

void VatRateHistory(TInstallationRecord& r) {
  // A date in the first entry means the table is in use and is left untouched, so rates edited by
  // the user stay. With an empty first entry, the first four entries are overwritten.
  if (r.VatHistory[0].ValidFrom.Get() != 0) return;
  struct TDefault {
    const char* from;
    double reduced, standard;
    uint8_t f0, f1, f2;
  };
  // Each row holds the start date as DDMMRR, the reduced and standard rates, then three flags.
  // "010504" is 1 May 2004, with rates 5 and 19.
  static constexpr TDefault kEntries[4] = {
      {"010193", 5, 23, 1, 0, 1}, {"010893", 5, 23, 1, 1, 0}, {"010195", 5, 22, 1, 1, 0}, {"010504", 5, 19, 1, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    TVatRateEntry& e = r.VatHistory[i];
    e.ValidFrom = common::TextToDate("DDMMRR", kEntries[i].from);
    e.ReducedRate = kEntries[i].reduced;
    e.StandardRate = kEntries[i].standard;
    e.Flags[0] = kEntries[i].f0;
    e.Flags[1] = kEntries[i].f1;
    e.Flags[2] = kEntries[i].f2;
  }
}

// ---- The numbered upgrade steps ----

struct TUpgradeStep {
  // A step runs when the stored format is below this number. A new step needs a number above the
  // format of the records it must reach, but not above ProgramVersionNumber; otherwise the stamped
  // format would stay below it and the step would overwrite the user's settings at each load.
  uint16_t number;
  void (*run)(TInstallationRecord&);
};

void S505(TInstallationRecord& r) { r.UctovatDofa = r.UctovatOdFa = r.UctovatBanka = r.UctovatUcetDokl = 1; }
void S611(TInstallationRecord& r) { r.InsAutZapisNabidky = 1; }
void S700(TInstallationRecord& r) {
  r.OdpisProdejnou = 1;
  r.OdpisObjednavkou = 1;
  r.SlevaCilovyDoklad = 0;
}
void S705(TInstallationRecord& r) { r.UctovatMajetek = 1; }
void S719(TInstallationRecord& r) {
  // Covers the whole working year at the time of the upgrade: for 2025 it stores "01-25" and
  // "12-25". The values are not moved on when the year changes later.
  r.ObdobiFakt_Od = "01-" + WorkingYear2();
  r.ObdobiFakt_Do = "12-" + WorkingYear2();
  r.VysledekHK = 1;
  r.ZakazVazbyMeziCisel = 0;
}
void S722(TInstallationRecord& r) {
  // Both dates are fixed when the step runs, from 1 January to 31 December of the working year,
  // and stay the same in later years unless something else changes them.
  r.PaymentDateFrom = common::DMYToDate(1, 1, int16_t(WorkingYear4()));
  r.PaymentDateTo = common::DMYToDate(31, 12, int16_t(WorkingYear4()));
  r.PaymentNoticeLimit = 999999999.99;
  r.PaymentLimit1205 = 999999999.99;
  r.SelectArc[0] = kArchiveMask1;
  std::memset(r.InvoicePrint1420, 0, sizeof r.InvoicePrint1420);
  std::memset(r.StockMap1422, 0, sizeof r.StockMap1422);
}
void S723(TInstallationRecord& r) { r.InsHK_XXXXXX = 1; }
void S724(TInstallationRecord& r) {
  r.InsSumSA_X = r.InsSumSA_XX = r.InsSumSA_XXX = r.InsSumSA_SuAu = r.InsSumSA_SuAuFa = r.InsSumSA_Total = 1;
  r.InsSumSA_Line = 1;
  r.InsKarty_Total = 1;
}
void S726(TInstallationRecord& r) {
  r.ReportDateFrom = common::DMYToDate(1, 1, int16_t(WorkingYear4()));
  r.ReportDateTo = common::DMYToDate(31, 12, int16_t(WorkingYear4()));
}
// Needs UcetniObdobi filled, so it belongs among the steps that run after NewRecordDefaults.
void S727(TInstallationRecord& r) { r.InsMinuleObdobi = SamePeriodYearBefore(r.UcetniObdobi.view()); }
void S728(TInstallationRecord& r) {
  r.ChoiceVykaz = 1;
  r.PickVykaz = 1;
}
void S800(TInstallationRecord& r) {
  r.InsObd_Od = "01-90";
  r.InsObd_Do = "12-99";
}
void S802(TInstallationRecord& r) {
  r.InsMinMarze = 15.0;
  r.InsTypMarze = 1;
  r.InsTypCeny = 1;
  r.InsTestMaxMarze = 0;
}
void S804(TInstallationRecord& r) {
  r.InsOpakujSklad = 1;
  r.InsCopyStred = 1;
}
void S805(TInstallationRecord& r) {
  r.dbx_Message = 1;
  r.InsTextUK = 0;
  r.InsTextHK = 0;
}
// Overwrites the "ZASOBY" that ArchiveDefaults puts in archive 3, and any name the user gave it.
// The three folders are set even if they were already filled.
void S807(TInstallationRecord& r) {
  r.InsPathIni = FolderName(9);
  r.InsPathSmeti = FolderName(17);
  r.InsPathArchiv = FolderName(16);
  r.FNameArc[3] = "ORB_ARCH";
}
void S808(TInstallationRecord& r) {
  r.InsNrOfReadsEachWrite = 2;
  // Maps each of the 19 entries to its own number counted from 1, so entry 0 holds 1 and entry 18
  // holds 19.
  for (int i = 0; i < 19; ++i) r.InsFrmExtDrive[i] = uint8_t(i + 1);
  r.InsExtDrive = 0;
  r.InsExtDriveFMode = 1;
  FixedAssetDefaultsWhenZero(r);
}
void S809(TInstallationRecord& r) { r.InsVyslSkStred = 0; }
void S813(TInstallationRecord& r) {
  // The masks of the first archive are set outright (an "*.INS" the user
  // had added is not kept).
  r.SelectArc[0] = kArchiveMask1;
  r.InsIsamLockTimeOut = 768;
  r.InsIsamLockTimeOut2 = 4;
  r.InsIsamLockTimeOut3 = 64;
}
void S815(TInstallationRecord& r) { r.InsReal_PuvodniCisObjed = 1; }
void S817(TInstallationRecord& r) {
  r.ZpozdeniMakro = 0;
  r.Vat3365 = 10.0;
}
void S819(TInstallationRecord& r) {
  r.InsZakazDuplDoklPokl = 0;
  r.InsTypRadkuProhlZasob = 1;
}
void S820(TInstallationRecord& r) { r.InsUseSpecChar = 1; }
void S821(TInstallationRecord& r) {
  r.InsReklama = 1;
  r.InsEraseEmptyFile = 1;
}
void S822(TInstallationRecord& r) {
  r.InsSumObratyCM = 0;
  r.InsKontrBankyDatumObdobi = 1;
  r.InsBankaTxtStrany = 0;
}
void S823(TInstallationRecord& r) { r.InsMSaldo = 0; }
void S824(TInstallationRecord& r) {
  r.InsTypRamecku = 1;
  r.FrameSwitches[0] = 1;
  r.FrameSwitches[1] = 1;
  r.InsExplode = 0;
}
void S827(TInstallationRecord& r) { r.InsTypMasky = 0; }
void S830(TInstallationRecord& r) {
  r.DiskReserveMB = 20;
  r.InsNoControlVS = 0;
  r.DanOJsouUctO = 0;
  // Step 850 raises this to 60000, so a record coming from below 830 passes through 40000 and ends
  // at the higher value. This relies on the steps running in ascending order.
  r.AssetValueLimit2754 = 40000.0;
  r.SelectArc[4] = "*.DAT *.IX *.TXT";
  r.SelectArc[5] = "*.DAT *.IX *.TXT";
  CheckAssetPeriod(r.AssetPeriods[0]);
  CheckAssetPeriod(r.AssetPeriods[1]);
  CheckAssetPeriod(r.SmallAssetPeriod);
}
void S833(TInstallationRecord& r) {
  r.CrtVystKod = 1;
  // Raises the 20000 that FixedAssetDefaultsWhenZero gives. The LoadTimeChecks call after the
  // steps does not undo it, because Asset3572 is no longer zero by then.
  r.AssetLimit3566 = 40000.0;
}
void S840(TInstallationRecord& r) {
  r.InsFrmSpecKontr = "SPEC_KON.F00";
  r.InsFrmSpecKontrUsr = "SPEC_USR.F00";
  r.Setting3551 = 0;
}
void S850(TInstallationRecord& r) {
  r.InsHlidatNeuhrFA = 1;
  r.AssetValueLimit2754 = 60000.0;
  r.OverdueTotal = 1000.0;
}
void S851(TInstallationRecord& r) {
  r.FillCharCrt = char(250);
  r.FillCharOther = ' ';
}
void S9008(TInstallationRecord& r) { r.TradeDocDate = common::WorkingDate(); }
void S9009(TInstallationRecord& r) {
  r.PosledniDoklad_ZA = "     0";
  r.PosledniEvDoklad_ZA = "     0";
}
void S9010(TInstallationRecord& r) {
  r.AssetValueLimit2754 = 60000.0;
  r.SelectArc[4] = "*.DAT *.IX *.TXT";
  r.SelectArc[5] = "*.DAT *.IX *.TXT";
  r.UctovatDKP = 0;
}
void S9011(TInstallationRecord& r) {
  r.TradeLineLimit = 100.0;
  r.InsTestMaxMarze = 0;
}
void S9014(TInstallationRecord& r) { r.InsNoveZaokrouhleni = 0; }
void S9018(TInstallationRecord& r) { r.InsUzaverZakaz = 0; }
void S9019(TInstallationRecord& r) {
  r.InsSuAuUkonceniZakaz = "999007";
  r.InsPodmVyslMnoziny = 0;
}
void S9020(TInstallationRecord& r) { r.PosunNazvuHK = 0; }
void S9023(TInstallationRecord& r) {
  r.InsTestMatZas = 1;
  r.InsTestPohZas = 1;
  r.InsTestPohZas_Prev = 0;
  r.InsTestPorZas = 1;
  r.InsNovyVypocetCiziMeny = 0;
}
void S9032(TInstallationRecord& r) {
  r.InsFormaUhrObjednavky = 0;
  r.InsFormaUhrDodListy = 0;
  r.InsFormaUhrProdejna = 4;
  r.InsFormaUhrNabidka = 0;
  r.InsFormaUhrKalkulace = 0;
}
void S9034(TInstallationRecord& r) {
  r.InsExpDatProGrafy = 1;
  r.KeyRVY = 1;
}
void S9040(TInstallationRecord& r) {
  r.VyberFakt_Od10 = "         0";
  r.VyberFakt_Do10 = "9999999999";
}
void S10140(TInstallationRecord& r) {
  r.InsVypisCZK = 0;
  r.InsSaCM = 0;
  r.Setting1772 = '.';
}
void S10170(TInstallationRecord& r) {
  r.RokPLN = 1999;
  r.KeyPLN = 0;
  for (auto& w : r.Plan3509) w = 0;
  // The centre setting is taken over from PovinyStred, while the other plan switches start at 0.
  r.InsPlanStred = r.PovinyStred;
  r.InsPlanVykon = r.InsPlanZakaz = r.InsPlanStroj = r.InsPlanPozem = r.InsPlanOJ2 = 0;
}
void S10250(TInstallationRecord& r) { r.JU_Sum3 = r.JU_Sum2 = r.JU_Sum1 = 0; }
void S10480(TInstallationRecord& r) {
  // PriDph_* and UskDph_*, the twenty switches at bytes 3526..3545.
  uint8_t* bytes = reinterpret_cast<uint8_t*>(&r);
  // Sets twenty one-byte switches in one go, counted from PriDph_BeznyDD. They must stay adjacent
  // and in the same number: a field inserted between them would be set to 1 as well, and the last
  // switch would be missed.
  std::memset(bytes + offsetof(TInstallationRecord, PriDph_BeznyDD), 1, 20);
}
void S11020(TInstallationRecord& r) { r.AccDoc3552 = 2; }
void S11120(TInstallationRecord& r) {
  r.DvaRadkyKnihyDF = 0;
  r.DvaRadkyKnihyOF = 1;
}
void S11220(TInstallationRecord& r) {
  r.StartDoklad = "     0";
  for (auto& w : r.Calculation1491) w = 0;
  for (auto& w : r.Stock1500) w = 0;
  r.UdRadkyBezVS = 0;
}
void S11250(TInstallationRecord& r) {
  r.InsTestRVN = 1;
  r.InsVstupRVN = 1;
  r.InsFakturaRVN = "         0";
  r.InsDrPohRVN = "10";
}
void S11350(TInstallationRecord& r) {
  r.Mesic_Od = 1;
  r.Mesic_Do = 14;
  r.InsTriditKarty = 0;
}
void S12010(TInstallationRecord& r) {
  r.InsSA_IcoOd = "00000000";
  r.InsSA_IcoDo = "99999999";
  r.InsSaldoPodleICO = 0;
  // EarlyDefaults has already made sure that PohybVydej is not empty, so these four fields receive
  // either the user's value or "50".
  r.aDP_Fakt = r.PohybVydej.view();
  r.aDP_Dodl = r.PohybVydej.view();
  r.aDP_Prod = r.PohybVydej.view();
  r.aDP_Obje = r.PohybVydej.view();
}
void S12040(TInstallationRecord& r) { r.ObnovitDokladZas = 0; }
void S12050(TInstallationRecord& r) {
  r.InsPohyb = "0..99";
  r.InsDphVyvoz = 4;
}
void S12060(TInstallationRecord& r) { r.KontrolaMSaldo = 0; }
void S12070(TInstallationRecord& r) {
  r.OutPrgOn = 0;
  // This path is kept in the state object, outside the record, so it is not among the bytes
  // SaveInstallationRecord writes.
  InstallationState().webBrowserPath = "C:\\PROGRA~1\\INTERN~1\\IEXPLORE.EXE";
}
void S12110(TInstallationRecord& r) { r.InsOpakovatPJ = 0; }
void S12190(TInstallationRecord& r) { r.ClosingAccount928 = "999902"; }
void S12210(TInstallationRecord& r) {
  // Copies the three exchange-rate accounts after EarlyDefaults has filled or corrected them. They
  // are copies: changing the source account later does not change these.
  r.ClosingAccount935 = r.SuAuKurzovniZisk.view();
  r.ClosingAccount942 = r.SuAuKurzovniZtrata.view();
  r.ClosingAccount949 = r.SuAuKurzovniPrevod.view();
}
void S12230(TInstallationRecord& r) {
  r.Setting363 = 1;
  r.Setting364 = 0;
  r.Setting957 = 1;
}
void S12240(TInstallationRecord& r) {
  r.TradePrint853 = 1;
  r.MainLoopBlock[0] = 0;
}
void S12250(TInstallationRecord& r) {
  // Element 3 is not set here and keeps what the record held.
  r.Settings971[0] = 2;
  r.Settings971[1] = 1;
  r.Settings971[2] = 0;
  r.Settings971[4] = 1;
}
void S12310(TInstallationRecord& r) {
  // These three fields share their bytes with the number that BookCheckToleranceReal reads, so
  // clearing them also resets that tolerance to zero.
  r.LedgerPageSplit977 = 0;
  r.LedgerPageSplit979 = 0;
  r.LedgerPageSplit981 = 0;
}
void S13010(TInstallationRecord& r) {
  for (auto& b : r.PeriodChecks983) b = 1;
}
void S13020(TInstallationRecord& r) {
  r.ColourThemeNumber = 1;
  r.PeriodCheck988 = 1;
}
// The name includes the station suffix as it was when the step ran and is stored in the record as
// finished text.
void S13030(TInstallationRecord& r) { r.DesktopFileName = "F_DESK" + StationSuffix() + ".INI"; }
void S13040(TInstallationRecord& r) { r.Stock1002 = 0; }
void S13140(TInstallationRecord& r) { r.Invoice1004 = 164359; }
void S13160(TInstallationRecord& r) { r.ProtectDataByExport = 1; }
void S13210(TInstallationRecord& r) {
  r.Settings1009[0] = 1;
  r.Settings1009[1] = 0;
}
void S13220(TInstallationRecord& r) {
  std::memset(r.PrintOutput1390, 0, sizeof r.PrintOutput1390);
  r.PrintOutput1393 = 0;
}
void S14010(TInstallationRecord& r) {
  r.dbx_Message = 1;
  // Starts from the current accounting period and working date; both are copies that do not follow
  // later changes of their source.
  r.TradeBankPeriod = r.UcetniObdobi.view();
  r.TradeBankDate = common::WorkingDate();
}
void S14050(TInstallationRecord& r) {
  r.VatAccount245 = "343905";
  r.VatAccount252 = "343919";
  r.Vat2846 = 1;
}
void S15020(TInstallationRecord& r) { r.StatusLineSwitch = 1; }

// These steps run before NewRecordDefaults and the period defaults, so they must not depend on
// fields filled there. The steps in kSteps may.
constexpr TUpgradeStep kEarlySteps[] = {{505, S505}, {611, S611}, {700, S700}, {705, S705}};
// Keep the list in ascending order. RunSteps goes through it as written, without sorting, and
// where two steps set the same field the later one must win, as with AssetValueLimit2754 in 830
// and 850.
constexpr TUpgradeStep kSteps[] = {
    {719, S719},     {722, S722},     {723, S723},     {724, S724},     {726, S726},     {727, S727},
    {728, S728},     {800, S800},     {802, S802},     {804, S804},     {805, S805},     {807, S807},
    {808, S808},     {809, S809},     {813, S813},     {815, S815},     {817, S817},     {819, S819},
    {820, S820},     {821, S821},     {822, S822},     {823, S823},     {824, S824},     {827, S827},
    {830, S830},     {833, S833},     {840, S840},     {850, S850},     {851, S851},     {9008, S9008},
    {9009, S9009},   {9010, S9010},   {9011, S9011},   {9014, S9014},   {9018, S9018},   {9019, S9019},
    {9020, S9020},   {9023, S9023},   {9032, S9032},   {9034, S9034},   {9040, S9040},   {10140, S10140},
    {10170, S10170}, {10250, S10250}, {10480, S10480}, {11020, S11020}, {11120, S11120}, {11220, S11220},
    {11250, S11250}, {11350, S11350}, {12010, S12010}, {12040, S12040}, {12050, S12050}, {12060, S12060},
    {12070, S12070}, {12110, S12110}, {12190, S12190}, {12210, S12210}, {12230, S12230}, {12240, S12240},
    {12250, S12250}, {12310, S12310}, {13010, S13010}, {13020, S13020}, {13030, S13030}, {13040, S13040},
    {13140, S13140}, {13160, S13160}, {13210, S13210}, {13220, S13220}, {14010, S14010}, {14050, S14050},
    {15020, S15020}};

// Takes the format as it was at load and compares it strictly: a record of format 9010 skips step
// 9010 and starts with 9011. With format 0 the whole list runs.
template <size_t N>
void RunSteps(const TUpgradeStep (&steps)[N], uint16_t format, TInstallationRecord& r) {
  for (const TUpgradeStep& s : steps)
    if (format < s.number) s.run(r);
}

// Checks made at every load, between the steps and at the end.
void LoadTimeChecks(TInstallationRecord& r) {
  // FillInstallationDefaults calls this before and after the main steps, so they find valid asset
  // periods and whatever they leave is checked again. Repeating it is harmless, since values
  // already in range are not touched.
  CheckAssetPeriod(r.AssetPeriods[0]);
  CheckAssetPeriod(r.AssetPeriods[1]);
  CheckAssetPeriod(r.SmallAssetPeriod);
  FixedAssetDefaultsWhenZero(r);
}

void FinalChecks(TInstallationRecord& r) {
  // This field, InsPrepEuroKoef and InsExterniStmivacOK are forced to fixed values at each load,
  // whatever the file holds.
  r.InsAllScreen = 1;
  r.InsPrepEuroKoef = 0;
  if (r.InsFonty > 2) r.InsFonty = 0;
  if (r.UserLevel > 3) r.UserLevel = 0;
  // The valid range is 1 to 13. For a cleared record the 0 becomes 1.
  if (r.InsVideoMode < 1 || r.InsVideoMode > 13) r.InsVideoMode = 1;
  if (r.PocetMistMnozstvi > 4) r.PocetMistMnozstvi = 4;
  if (r.RateTolerance.IsZero()) r.RateTolerance = 10.0;
  const double interval = r.NetCheckInterval.ToDouble();
  // The accepted interval runs from 0.01 to 100 inclusive; 0 and 250 both become 5.
  if (interval < 0.01 || interval > 100) r.NetCheckInterval = 5.0;
  // Marks the record as upgraded, which has to come after the steps. The mark exists just in
  // memory until the record is saved; if the program ends before that, the next load runs the same
  // steps again on the old file.
  r.FormatNumber = common::ProgramVersionNumber();
  r.InsExterniStmivacOK = 0;
}

// ---- Files ----

std::string FolderOf(const std::string& name) {
  // Accepts both kinds of separator and keeps the last one: "C:\DATA\X.DAT" gives "C:\DATA\". A
  // bare file name gives an empty folder.
  size_t cut = name.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
}

}  // namespace

// Guards the shared use of these bytes: together the three fields must be as large as one TReal48
// and end exactly where it would end. Changing the type or position of one of them stops the build
// here instead of corrupting the neighbours.
static_assert(sizeof(TInstallationRecord::LedgerPageSplit977) + sizeof(TInstallationRecord::LedgerPageSplit979) +
                      sizeof(TInstallationRecord::LedgerPageSplit981) ==
                  sizeof(TReal48) &&
              offsetof(TInstallationRecord, LedgerPageSplit981) + sizeof(TInstallationRecord::LedgerPageSplit981) ==
                  offsetof(TInstallationRecord, LedgerPageSplit977) + sizeof(TReal48));
static_assert(sizeof(TInstallationRecord::Invoice1061) == sizeof(TReal48));

// Reads the three LedgerPageSplit fields as one number. The bytes are copied, not accessed through
// a cast pointer, so alignment and aliasing rules are respected.
TReal48 BookCheckToleranceReal(const TInstallationRecord& r) {
  TReal48 v;
  std::memcpy(v.b.data(), reinterpret_cast<const uint8_t*>(&r) + offsetof(TInstallationRecord, LedgerPageSplit977),
              v.b.size());
  return v;
}
// Overwrites the three LedgerPageSplit fields together; their separate values are lost.
void SetBookCheckToleranceReal(TInstallationRecord& r, const TReal48& value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&r) + offsetof(TInstallationRecord, LedgerPageSplit977), value.b.data(),
              value.b.size());
}
TReal48 SaldoDifferenceLimitReal(const TInstallationRecord& r) {
  TReal48 v;
  std::memcpy(v.b.data(), r.Invoice1061, v.b.size());
  return v;
}
// Stores the raw bytes of the number into Invoice1061, whose size the second assertion above ties
// to TReal48.
void SetSaldoDifferenceLimitReal(TInstallationRecord& r, const TReal48& value) {
  std::memcpy(r.Invoice1061, value.b.data(), value.b.size());
}

void FillInstallationDefaults(TInstallationRecord& r) {
  // Taken once at the start, because both step lists must be compared with the format of the file
  // and FinalChecks replaces the field at the end.
  const uint16_t format = r.FormatNumber.Get();
  FirstLoadSwitches(r);
  ArchiveDefaults(r);
  EarlyDefaults(r);
  ReportDrawingCharacters(r);
  // The order from here on matters: new-record values come before the fields and steps that derive
  // from them, and the main steps may then replace values set earlier.
  RunSteps(kEarlySteps, format, r);
  NewRecordDefaults(r);
  PeriodDefaults(r);
  WindowRectangles(r);
  VatRateHistory(r);
  LoadTimeChecks(r);
  RunSteps(kSteps, format, r);
  LoadTimeChecks(r);
  FinalChecks(r);
}

bool ReportInstallFileError(const std::string& fileName, TDosError ioResult) {
  // Returns true when there was an error, so callers can write "if reported, give up". Without an
  // error nothing is shown.
  if (ioResult == platform::deNone) return false;
  std::string text = BoxedLineHook("Instalační soubor"_kam);
  text += "Soubor  : \x01" + FileNamePart(fileName) + "\x01~";
  text += K("Adresář : "_kam) + platform::ShownPath(FolderOf(fileName)) + "~";
  text += "Chyba   : [" + std::to_string(ioResult) + "] " + recfile::DosErrorText(ioResult);
  WarningHook(text);
  return true;
}

// Separates a file that could not be opened from one that failed while reading. The first is
// returned silently with openError, since the caller may accept a missing file; the second is
// already reported to the user. After rrFailed the buffer may be partly filled and must not be
// used.
TRecordReadResult ReadSettingsRecord(const std::string& name, void* buf, size_t size, TDosError& openError,
                                     bool clearAttributesOnDenied) {
  TFileHandle h = platform::InvalidFileHandle;
  openError = SettingsFileOpenHook(name, false, h);
  if (openError == platform::deAccessDenied && clearAttributesOnDenied) {
    // One retry only: if access is still denied after the attributes were changed, that error goes
    // back to the caller.
    EditFileAttributesHook(name);
    openError = SettingsFileOpenHook(name, false, h);
  }
  if (openError != platform::deNone) return rrNotOpened;
  size_t done = 0;
  TDosError err = platform::ReadAt(h, 0, buf, size, done);
  // A file shorter than the record counts as a failure. A longer one is accepted, and just its
  // first size bytes are read.
  if (err == platform::deNone && done != size) err = 100;  // read past the end of the file
  // The file is closed even after a failed read. The read error is reported first, so the user
  // sees one message, not two.
  TDosError closeErr = platform::CloseFile(h);
  if (ReportInstallFileError(name, err)) return rrFailed;
  if (ReportInstallFileError(name, closeErr)) return rrFailed;
  return rrRead;
}

bool WriteSettingsRecord(const std::string& name, const void* buf, size_t size) {
  TFileHandle h = platform::InvalidFileHandle;
  TDosError err = SettingsFileOpenHook(name, true, h);
  if (err == platform::deAccessDenied) {
    EditFileAttributesHook(name);
    err = SettingsFileOpenHook(name, true, h);
  }
  // If the file still cannot be opened for writing, for whatever reason, creating it is tried
  // next, and only an error from that attempt is reported.
  if (err != platform::deNone) {
    err = platform::CreateFile(name, h);
    if (ReportInstallFileError(name, err)) return false;
  }
  size_t done = 0;
  err = platform::WriteAt(h, 0, buf, size, done);
  // Fewer bytes written than asked, without an error code, is treated as a full disk.
  if (err == platform::deNone && done != size) err = platform::deDiskFull;
  TDosError closeErr = platform::CloseFile(h);
  if (ReportInstallFileError(name, err)) return false;
  if (ReportInstallFileError(name, closeErr)) return false;
  return true;
}

void ReadInstallationFiles() {
  TInstallationState& s = InstallationState();
  // The state is cleared first, so a second call does not mix old values into the newly read
  // record.
  ResetInstallationState();
  ResetUserRecord();
  // Must come before PublishInstallationSettings at the end, which takes DanovaEvidence from the
  // user record.
  LoadUserRecord();

  TInstallationRecord& r = s.record;
  const std::string name = GetFileName(6);
  TDosError openError = platform::deNone;
  TRecordReadResult res = ReadSettingsRecord(name, &r, sizeof r, openError, true);
  // The read error has already been shown, so the program just stops. The code below counts on
  // Halt not returning.
  if (res == rrFailed) Halt(605);
  if (res == rrNotOpened) {
    // Only a missing file makes a new record. A file that exists but cannot
    // be opened would otherwise be replaced by defaults at the next save.
    if (openError != platform::deFileNotFound && openError != platform::dePathNotFound) {
      ReportInstallFileError(name, openError);
      Halt(605);
    }
    std::memset(static_cast<void*>(&r), 0, sizeof r);  // a new record
  }
  // A damaged record would start the program with garbage settings (folder
  // names among them): it is refused as a damaged user record is.
  if (res == rrRead && !CheckRecordFileIntegrity(name, &r, kInstallationDataSize, r.ByteSum.Get())) Halt(605);
  // Keeps the format the file had before FillInstallationDefaults stamps the current one. It is 0
  // when no file was found.
  s.formatNumberAtLoad = r.FormatNumber.Get();

  FillInstallationDefaults(r);
  ApplyStockItemNumberMaskHook(r);
  // Cleared at each load, after the defaults, so neither a stored value nor the 1 from step 9034
  // stays in effect.
  r.KeyRVY = 0;
  // Validation comes before publishing, so the other modules receive the validated values.
  ValidateInstallVariables(r);
  PublishInstallationSettings();
}

// Copies the settings into the objects other modules read. These are copies, so a change to the
// record has no effect there until this runs again; ReadInstallationFiles and
// SaveInstallationRecord both end with it.
void PublishInstallationSettings() {
  const TInstallationRecord& r = InstallationRecord();
  TNamingState& n = Naming();
  n.UcetniObdobi = r.UcetniObdobi.str();
  n.CtvrtletniZO = r.CtvrtletniZO != 0;
  n.InsStanice = r.InsStanice;
  n.TaxRecordsMode = UserRecord().DanovaEvidence != 0;
  TFolderSettings& f = n.Folders;
  f.InsPathDoc = r.InsPathDoc.str();
  f.InsPathLeg = r.InsPathLeg.str();
  f.InsPathFrm = r.InsPathFrm.str();
  f.InsPathDfp = r.InsPathDfp.str();
  f.InsPathTmp = r.InsPathTmp.str();
  f.InsPathLst = r.InsPathLst.str();
  f.InsPathEI_ = r.InsPathEI_.str();
  f.InsPathPrn = r.InsPathPrn.str();
  f.InsPathIni = r.InsPathIni.str();
  f.InsPathSmeti = r.InsPathSmeti.str();
  f.InsPathArchiv = r.InsPathArchiv.str();
  common::DateTextSettings.formatDatumu = r.FormatDatumu;
  common::DateTextSettings.formatCasu = r.FormatCasu;
  // The period goes to two places, the naming state above and the period helpers here. Both have
  // to be set together or file names and period calculations would disagree.
  common::PeriodSettings.ucetniObdobi = r.UcetniObdobi.str();
  common::PeriodSettings.ctvrtletniZO = r.CtvrtletniZO != 0;
}

void SaveInstallationRecord() {
  TInstallationRecord& r = InstallationRecord();
  r.InsHelpChoice = HelpChoiceHook();
  // Validation may change fields, so it comes before the sum is taken.
  ValidateInstallVariables(r);
  // Nothing covered by the sum may change between this line and the write, or the next load would
  // refuse the file as damaged. ByteSum itself has to lie outside the first kInstallationDataSize
  // bytes, since storing it would otherwise alter the sum.
  r.ByteSum = RecordByteSum(&r, kInstallationDataSize);
  // WriteSettingsRecord has already told the user what failed. File number 6 must match the one
  // used in ReadInstallationFiles.
  if (!WriteSettingsRecord(GetFileName(6), &r, sizeof r)) Halt(605);
  PublishInstallationSettings();
}

// The installation record goes first; if writing it fails, Halt is called before the user record
// is saved.
void SaveInstallationFiles() {
  SaveInstallationRecord();
  SaveUserRecord();
}

}  // namespace orb::shell
