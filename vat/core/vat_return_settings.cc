/*
 * Keeps the state of one running VAT-return command and moves its settings between memory and an
 * INI file. The start allocates the buffers, opens the generation's record file, selects the VAT
 * rates and loads the settings; the end closes the file, writes the settings and drops everything.
 * Switches and numbers are handled key by key, while the texts are driven by one table that both
 * load and save walk. The state is a single static object, so one command can run at a time and
 * starts and ends must pair up.
 */
#include "vat/core/vat_return_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "invoices/core/vat_settings.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"

namespace orb::vat {

namespace {

constexpr std::string_view kSettings = "Nastaveni";
constexpr std::string_view kLastData = "PosledniUdaje";
constexpr std::string_view kPaymentOrder = "PrikazKUhrade";

// Bit flags, so that one table row can serve either generation or both: kBoth (3) is kFirst (1)
// plus kSecond (2).
enum TWhich : uint8_t { kBoth = 3, kFirst = 1, kSecond = 2 };

// Tests the generation's bit: a kSecond row gives 2 & 1 = 0 for Pdph and is skipped, a kBoth row
// gives 3 & 1 = 1 and is used.
bool For(TWhich w, TVatGeneration g) { return (w & (g == TVatGeneration::Pdph ? kFirst : kSecond)) != 0; }

// A text key of PosledniUdaje or PrikazKUhrade: its field, its width (the
// VAT number is 15 wide in the first generation, 12 in the second) and its
// default.
struct TTextKey {
  std::string_view section, key;
  TWhich which;
  int width1, width2;
  std::string TVatReturnSettings::*field;
  // A function instead of a fixed text, because many defaults come from the user or installation
  // record and must be taken at the time of the load.
  std::string (*defaultValue)(TVatGeneration g);
};

std::string Empty(TVatGeneration) { return {}; }
std::string UnitDic(TVatGeneration) { return common::TrimText(shell::UserRecord().Dic.view()); }
std::string Cz(TVatGeneration) { return "CZ"; }
std::string UnitName(TVatGeneration) { return common::TrimText(shell::UserRecord().Nazev1.view()); }
// Post code and town joined by one space, for example "11000 Praha". The space stays even when
// either part is empty.
std::string UnitAddress(TVatGeneration) {
  const shell::TUserRecord& u = shell::UserRecord();
  return common::TrimText(u.Psc.view()) + " " + common::TrimText(u.Obec.view());
}
std::string UnitTown(TVatGeneration) { return common::TrimText(shell::UserRecord().Obec.view()); }
std::string UnitPostCode(TVatGeneration) { return common::TrimText(shell::UserRecord().Psc.view()); }
std::string DebitAccount(TVatGeneration) { return common::TrimText(shell::InstallationRecord().CisUctuVrub.view()); }
std::string DebitBank(TVatGeneration) { return common::TrimText(shell::InstallationRecord().KodBankyVrub.view()); }
std::string UnitIco(TVatGeneration) { return common::TrimText(shell::UserRecord().Ico.view()); }
std::string ConstantSymbol(TVatGeneration) { return "1148"; }
std::string Zero(TVatGeneration) { return "0"; }
std::string TaxOffice(TVatGeneration) { return std::string("Finanční úřad"_kam); }
std::string PaymentText(TVatGeneration g) { return g == TVatGeneration::Pdph ? "Platba DPH" : "Platba Dph"; }
std::string TaxAccount(TVatGeneration) { return "343800"; }
std::string InvoiceNumber(TVatGeneration) { return "9"; }

using S = TVatReturnSettings;
// Load and save both walk this table, so a new text setting needs a field in the settings and one
// row here. The two numbers are the widths for the first and second generation; both must be
// filled in, even where the row serves one generation only.
const TTextKey kTextKeys[] = {
    {kLastData, "gDic", kBoth, 15, 12, &S::Dic, UnitDic},
    {kLastData, "gDicZastup", kSecond, 12, 12, &S::DicZastup, Cz},
    {kLastData, "gFinUrad", kBoth, 30, 30, &S::FinUrad, Empty},
    {kLastData, "gObchJmeno1", kBoth, 37, 37, &S::ObchJmeno1, UnitName},
    {kLastData, "gObchJmeno2", kBoth, 25, 25, &S::ObchJmeno2, Empty},
    {kLastData, "gObchJmeno3", kBoth, 11, 11, &S::ObchJmeno3, Empty},
    {kLastData, "gPrijmeni", kBoth, 21, 21, &S::Prijmeni, Empty},
    {kLastData, "gJmeno", kBoth, 12, 12, &S::Jmeno, Empty},
    {kLastData, "gTitul", kBoth, 4, 4, &S::Titul, Empty},
    {kLastData, "gAdresa", kFirst, 37, 37, &S::Adresa, UnitAddress},
    {kLastData, "gHlCinnost1", kBoth, 37, 37, &S::HlCinnost1, Empty},
    {kLastData, "gHlCinnost2", kBoth, 37, 37, &S::HlCinnost2, Empty},
    {kLastData, "gPPrijmeni", kBoth, 21, 21, &S::PPrijmeni, Empty},
    {kLastData, "gPJmeno", kBoth, 12, 12, &S::PJmeno, Empty},
    {kLastData, "gPPostaveni", kBoth, 37, 37, &S::PPostaveni, Empty},
    {kLastData, "gaObec", kSecond, 18, 18, &S::Obec, UnitTown},
    {kLastData, "gbPsc", kSecond, 5, 5, &S::Psc, UnitPostCode},
    {kLastData, "gcTelefon", kSecond, 12, 12, &S::Telefon, Empty},
    {kLastData, "gdUlice", kSecond, 27, 27, &S::Ulice, Empty},
    {kLastData, "geFax", kSecond, 9, 9, &S::Fax, Empty},
    {kLastData, "gfOkres", kSecond, 24, 24, &S::Okres, Empty},
    {kLastData, "ggStat", kSecond, 12, 12, &S::Stat, Empty},
    {kLastData, "gHSestavil", kSecond, 30, 30, &S::HSestavil, Empty},
    {kLastData, "gHTelefon", kSecond, 12, 12, &S::HTelefon, Empty},
    {kPaymentOrder, "gCisUctuV", kBoth, 16, 16, &S::CisUctuV, DebitAccount},
    {kPaymentOrder, "gKodBankyV", kBoth, 4, 4, &S::KodBankyV, DebitBank},
    {kPaymentOrder, "gUcetBanky", kBoth, 16, 16, &S::UcetBanky, Empty},
    {kPaymentOrder, "gKodBanky", kBoth, 4, 4, &S::KodBanky, Empty},
    {kPaymentOrder, "gVarSymb", kBoth, 10, 10, &S::VarSymb, UnitIco},
    {kPaymentOrder, "gKonstSymb", kBoth, 4, 4, &S::KonstSymb, ConstantSymbol},
    {kPaymentOrder, "gSpecSymb", kBoth, 10, 10, &S::SpecSymb, Zero},
    {kPaymentOrder, "gSubjPlatby", kBoth, 40, 40, &S::SubjPlatby, TaxOffice},
    {kPaymentOrder, "gTextPlatby", kBoth, 40, 40, &S::TextPlatby, PaymentText},
    {kPaymentOrder, "gSuAu", kBoth, 6, 6, &S::SuAu, TaxAccount},
    {kPaymentOrder, "gCisFakt10", kBoth, 10, 10, &S::CisFakt10, InvoiceNumber},
};

int WidthOf(const TTextKey& k, TVatGeneration g) { return g == TVatGeneration::Pdph ? k.width1 : k.width2; }

// The width counts bytes. Shorter text is returned as it is, without padding.
std::string Cut(std::string text, int width) {
  if (int(text.size()) > width) text.resize(size_t(width));
  return text;
}

// A number of the file, or the default when the text is not one.
double NumberOr(std::string_view text, double fallback) {
  const std::string t = common::TrimText(text);
  if (t.empty()) return fallback;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // The whole text must be a number: "0.1" is accepted, while "0.1%" stops strtod at the percent
  // sign and gives the fallback.
  return end != nullptr && *end == '\0' ? v : fallback;
}

std::string Fixed(double value, int width, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
  return buffer;
}

// A mark is stored in double quotes; the quotes go when it is read.
std::string Unquoted(std::string text) {
  // Text without a pair of quotes is taken as it stands, and a lone quote character is too short
  // to count as a pair. The result is then cut to three characters, the length of the default
  // marks.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return Cut(text, 3);
}

std::string Quoted(std::string_view mark) { return "\"" + std::string(mark) + "\""; }

// The year of the current period is part of the key, so each year keeps its own coefficient in the
// file.
std::string KoefKey() { return "KoefZal" + common::PeriodYearText(common::PeriodSettings.ucetniObdobi); }

// Exactly "1" switches a setting on; "0", an empty text or any other word means off.
bool IsOn(std::string_view text) { return text == "1"; }

// The command's buffers.
struct TCommandState {
  std::unique_ptr<TVatReturnSettings> settings;
  std::vector<uint8_t> record, copy;
};

// Created on first use and kept for the life of the program; between commands it holds null
// settings and empty buffers.
TCommandState& Command() {
  static TCommandState s;
  return s;
}

void StartCommand(TVatGeneration g) {
  TCommandState& c = Command();
  const size_t length = g == TVatGeneration::Pdph ? kVatReturnPdphLength : kVatReturnDph2Length;
  // Refilled with zeros at each start, so nothing of an earlier command's return shows through.
  // The length must be that of the generation, since the two record layouts differ.
  c.record.assign(length, 0);
  c.copy.assign(length, 0);
  c.settings = std::make_unique<TVatReturnSettings>();
  if (g == TVatGeneration::Pdph) OpenVatReturnFilePdph();
  else OpenVatReturnFileDph2();
  // The VAT rates valid on the last day of the current period.
  invoices::SelectVatRatesForDate(common::PeriodEndDate(common::PeriodSettings.ucetniObdobi));
  LoadVatReturnSettingsFile(*c.settings, g);
}

// Must get the generation the command was started with: it decides which record file is closed,
// while the settings are saved under the generation they remember themselves.
void EndCommand(TVatGeneration g) {
  TCommandState& c = Command();
  if (g == TVatGeneration::Pdph) CloseVatReturnFilePdph();
  else CloseVatReturnFileDph2();
  // The settings are written before they are freed. An end without a start finds none and leaves
  // the INI file alone.
  if (c.settings) SaveVatReturnSettingsFile(*c.settings);
  c.settings.reset();
  c.record.clear();
  c.copy.clear();
}

}  // namespace

// The pointers returned here and by the next two functions are valid until the command ends;
// callers must not keep them beyond that and must expect null outside a command.
TVatReturnSettings* CurrentVatReturnSettings() { return Command().settings.get(); }
uint8_t* CurrentVatReturn() { return Command().record.empty() ? nullptr : Command().record.data(); }
uint8_t* CurrentVatReturnCopy() { return Command().copy.empty() ? nullptr : Command().copy.data(); }

std::string VatReturnSettingsFileName() { return shell::GetWorkingFolder() + "PRIZ_DPH.INI"; }

void LoadVatReturnSettingsFile(TVatReturnSettings& s, TVatGeneration g) {
  // Remembered because the save takes no generation of its own and picks its keys by this one.
  s.Generation = g;
  common::TIniFile& ini = s.Ini;
  common::LoadIniFile(ini, VatReturnSettingsFileName());
  const bool second = g == TVatGeneration::Dph2;
  auto read = [&ini](std::string_view section, std::string_view key, std::string_view def) {
    return common::ReadIniValue(ini, section, key, def);
  };
  s.OdchylkaDph = NumberOr(read(kSettings, "OdchylkaDph", "0.1"), 0.1);
  // Read for the second generation only; in the first the field keeps its initial value of 1.
  if (second) s.KoefZal = NumberOr(read(kSettings, KoefKey(), "1"), 1);
  s.ZakazVstupu = IsOn(read(kSettings, "ZakazVstupu", "0"));
  s.SoucetPriz = IsOn(read(kSettings, "SoucetPriz", "1"));
  if (second) {
    const double kind = NumberOr(read(kSettings, "TypSubj", "1"), 1);
    // Kinds 0 to 3 are accepted and a fraction is dropped, so "2.7" gives 2; "4", "-1" or text
    // that is no number gives 1. The range is checked before the conversion, because a double
    // outside the range of uint8_t must not be cast to it.
    s.TypSubj = kind >= 0 && kind <= 3 ? uint8_t(kind) : 1;
  }
  s.VyberAno = Unquoted(read(kSettings, "gVyberAno", Quoted(" X ")));
  s.VyberNe = Unquoted(read(kSettings, "gVyberNe", Quoted(" - ")));
  for (const TTextKey& k : kTextKeys) {
    if (!For(k.which, g)) continue;
    // Cut twice: first the default, so that an overlong one is not offered to the file, then the
    // value read, which may have been typed into the file by hand at any length.
    s.*k.field = Cut(read(k.section, k.key, Cut(k.defaultValue(g), WidthOf(k, g))), WidthOf(k, g));
  }
  common::SaveIniFile(ini);
}

void SaveVatReturnSettingsFile(TVatReturnSettings& s) {
  const TVatGeneration g = s.Generation;
  const bool second = g == TVatGeneration::Dph2;
  common::TIniFile& ini = s.Ini;
  // Read again so that the values are written over the file's present content, not over the state
  // it had at the start of the command.
  common::LoadIniFile(ini, VatReturnSettingsFileName());
  auto write = [&ini](std::string_view section, std::string_view key, std::string_view value) {
    common::WriteIniValue(ini, section, key, value);
  };
  write(kSettings, "ZakazVstupu", s.ZakazVstupu ? "1" : "0");
  write(kSettings, "SoucetPriz", s.SoucetPriz ? "1" : "0");
  if (second) write(kSettings, "TypSubj", std::to_string(unsigned(s.TypSubj)));
  // The second generation writes four decimals padded to width 8, so 0.1 becomes "  0.1000";
  // NumberOr trims the blanks on reading. The first writes at most three decimals, through the
  // picture.
  write(kSettings, "OdchylkaDph",
        second ? Fixed(s.OdchylkaDph, 8, 4) : common::TrimText(common::FormatNumberPicture("##.###", s.OdchylkaDph)));
  // The key is built anew from the current period, so the period must stay in the same year
  // between load and save for the coefficient to return to the key it came from.
  if (second) write(kSettings, KoefKey(), Fixed(s.KoefZal, 6, 4));
  write(kSettings, "gVyberAno", Quoted(s.VyberAno));
  write(kSettings, "gVyberNe", Quoted(s.VyberNe));
  // The same filter and widths as in the load, so keys that belong to the other generation alone
  // are not written.
  for (const TTextKey& k : kTextKeys)
    if (For(k.which, g)) write(k.section, k.key, Cut(s.*k.field, WidthOf(k, g)));
  common::SaveIniFile(ini);
}

void LoadVatReturnPdphSettings() { StartCommand(TVatGeneration::Pdph); }
void LoadVatReturnDph2Settings() { StartCommand(TVatGeneration::Dph2); }
void SaveVatReturnPdphSettings() { EndCommand(TVatGeneration::Pdph); }
void SaveVatReturnDph2Settings() { EndCommand(TVatGeneration::Dph2); }

std::string VatReturnMarkText(bool flag) {
  const TVatReturnSettings* s = CurrentVatReturnSettings();
  // Outside a command there are no settings to ask, so the marks here must match the initial
  // values of VyberAno and VyberNe.
  if (s == nullptr) return flag ? " X " : " - ";
  return flag ? s->VyberAno : s->VyberNe;
}

}  // namespace orb::vat
