/*
 * Builds the table of dimension names on first use and derives from it the captions, prompts,
 * column headings and print-form variables. GetDimensionTexts allocates the table and has
 * LoadDimensionTexts fill it from the built-in defaults and the global register; the text
 * functions then read it through Entry, which turns a bad level into an empty one. Combination
 * numbers are expanded to lists of levels, whose texts Join strings together. The used flags are
 * copied at load time, so a changed installation switch shows only after FreeDimensionTexts and a
 * reload.
 */
#include "codelists/core/dimension_texts.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/core/global_register.h"
#include "recfile/open_close.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"

namespace orb::codelists {

// Shared by all screens and read at each GetDimensionPrompt call, so it has to be set before the
// prompts are built.
int PromptWidth = 11;

namespace {

constexpr int kUnallocatedHalt = 502;

// The widths do double duty: they fix the size of the headings and form part of the register keys
// under which the headings are stored.
struct TLevelDefault {
  std::string_view section, text, plural, fullHeading;
  uint8_t fullWidth;
  std::string_view shortHeading;
  uint8_t shortWidth;
};
// The index is the level, and the digit in the section name does not always match it: level 5, the
// order, uses ATxt7 and level 6, the machine, ATxt6. The sections address stored texts, so they
// must not be renumbered to suit the index. Level 0 has zero widths, which makes both its headings
// empty.
const TLevelDefault kDefaults[kDimensionLevels] = {
    {"ATxt1_Podnik", "podnik", "podnik", "PODNIK", 0, "", 0},
    {"ATxt2_Zavod", "závod"_kam, "závody"_kam, "ZÁVOD"_kam, 5, "ZÁ"_kam, 2},
    {"ATxt3_SkStred", "skupina středisek"_kam, "skupiny středisek"_kam, "S", 1, "S", 1},
    {"ATxt4_ZavStred", "středisko"_kam, "střediska"_kam, "STŘEDISKO"_kam, 9, "STŘED"_kam, 5},
    {"ATxt5_Vykon", "výkon"_kam, "výkony"_kam, "VÝKON"_kam, 5, "VÝKN"_kam, 4},
    {"ATxt7_Zakaz", "zakázka"_kam, "zakázky"_kam, "ZAKÁZKA"_kam, 7, "ZAKZ", 4},
    {"ATxt6_Stroj", "stroj", "stroje", "STROJ", 5, "STRJ", 4},
    {"ATxt8_Pozem", "pozemek", "pozemky", "POZEMEK", 7, "POZEM", 5},
    {"ATxt9_Oj2", "OJ2", "OJ2", "OJ2", 6, "OJ2", 6},
};

// The levels of the combinations 0 .. 16.
const std::vector<int> kCombinations[kDimensionCombinations] = {{0},
                                                                {1},
                                                                {2},
                                                                {3},
                                                                {4},
                                                                {3, 4},
                                                                {5},
                                                                {3, 5},
                                                                {3, 4, 5},
                                                                {6},
                                                                {3, 6},
                                                                {3, 4, 6},
                                                                {7},
                                                                {3, 7},
                                                                {3, 7, 4},
                                                                {8},
                                                                {3, 4, 5, 6, 7, 8}};

// Null means not loaded. References handed out by GetDimensionTexts point into this object and die
// with it.
std::unique_ptr<TDimensionTexts> gTable;

bool UsedFlag(int level) {
  const shell::TInstallationRecord& r = shell::InstallationRecord();
  switch (level) {
    // The company level depends on no switch, while plant, group and cost centre share the one for
    // cost centres.
    case 0: return true;
    case 1:
    case 2:
    case 3: return r.PovinyStred != 0;
    case 4: return r.PovinyVykon != 0;
    case 5: return r.PovinyZakaz != 0;
    case 6: return r.PovinyStroj != 0;
    case 7: return r.PovinyPozem != 0;
    case 8: return r.PovinyOJ2 != 0;
    default: return false;
  }
}

// A heading cut to its width and right-aligned (blanks in front) to it.
std::string FitHeading(std::string_view text, int width) {
  // The cut must come first: it keeps the subtraction from going below zero. "OJ2" in width 6
  // becomes three blanks and "OJ2".
  const std::string t = Cut(text, size_t(width));
  return std::string(size_t(width) - t.size(), ' ') + t;
}

// An index outside the table yields blank texts, zero widths and an unused flag, so callers need
// no range check of their own.
const TDimensionText& Entry(int n) {
  static const TDimensionText empty{};
  if (n < 0 || n >= kDimensionLevels) return empty;
  return GetDimensionTexts()[size_t(n)];
}

// Levels are joined in the order the combination lists them, which is not always ascending: 14 is
// 3, 7, 4. With the default captions combination 5 gives "středisko, výkon". The limit cuts the
// finished text, possibly inside a name.
std::string Join(int c, const std::function<std::string(int)>& text, std::string_view separator, size_t limit) {
  if (c < 0 || c >= kDimensionCombinations) return {};
  std::string r;
  for (int level : kCombinations[c]) {
    if (!r.empty()) r += separator;
    r += text(level);
  }
  return Cut(r, limit);
}

}  // namespace

TDimensionTexts& GetDimensionTexts() {
  if (!gTable) {
    // The table must exist before the load, which halts on a null pointer. A nested call during
    // the load would get the partly filled table and not start a second load.
    gTable = std::make_unique<TDimensionTexts>();
    *gTable = TDimensionTexts{};
    LoadDimensionTexts();
  }
  if (!gTable) Halt(kUnallocatedHalt);
  return *gTable;
}

bool DimensionTextsLoaded() { return gTable != nullptr; }

void FreeDimensionTexts() { gTable.reset(); }

void LoadDimensionTexts() {
  if (!gTable) Halt(kUnallocatedHalt);
  TGlobalRegisterState& g = GlobalRegister();
  // Remembers whether the caller already had the register open, so that the end of the load closes
  // it only if this function opened it.
  const bool wasOpen = g.File != nullptr && !recfile::IsRecordFileClosed(g.File);
  OpenGlobalRegister();
  for (int n = 0; n < kDimensionLevels; ++n) {
    const TLevelDefault& d = kDefaults[n];
    TDimensionText& e = (*gTable)[size_t(n)];
    e.Section = d.section;
    e.Used = UsedFlag(n) ? 1 : 0;
    e.DefaultText = d.text;
    e.Plural = d.plural;
    e.FullWidth = d.fullWidth;
    e.ShortWidth = d.shortWidth;
    // The width becomes part of the key, such as "PlnyNadpisPole:9" for the cost centre. Changing
    // a default width therefore addresses a different register entry, and a heading stored under
    // the old width is no longer read.
    const std::string full = std::to_string(d.fullWidth), brief = std::to_string(d.shortWidth);
    e.Caption = Cut(WriteGlobalRegisterEntry(g.File, 0, d.section, "PlnyText", d.text,
                                             "Plný (nezkrácený) text podnikové jednotky - popis."_kam),
                    30);
    e.Plural = Cut(WriteGlobalRegisterEntry(g.File, 0, d.section, "MnozCislo", d.plural,
                                            "Množné číslo podnikové jednotky (jedno slovo - malá písmena)."_kam),
                   30);
    // The register text may have any length, so it is fitted again to the column width; the same
    // holds for the short heading.
    e.FullHeading =
        FitHeading(WriteGlobalRegisterEntry(
                       g.File, 0, d.section, "PlnyNadpisPole:" + full, d.fullHeading,
                       std::string("Plný napis podnikové jednotky (velká písmena), max.délka textu: "_kam) + full),
                   d.fullWidth);
    e.ShortHeading =
        FitHeading(WriteGlobalRegisterEntry(
                       g.File, 0, d.section, "ZkraNadpisPole:" + brief, d.shortHeading,
                       std::string("Zkrácený napis podnikové jednotky (velká písmena), max.délka textu: "_kam) + brief),
                   d.shortWidth);
  }
  if (!wasOpen) CloseGlobalRegister();
}

std::string GetDimensionCaption(int n) { return Entry(n).Caption.str(); }
std::string GetDimensionPlural(int n) { return Entry(n).Plural.str(); }

std::string CapitalizeFirst(std::string_view text) {
  std::string r(text);
  // Changes a single byte, which suffices because an accented letter takes one byte in this code
  // page.
  if (!r.empty()) r[0] = common::KamUpCase(r[0]);
  return r;
}

std::string GetDimensionColumn(int n, int width) {
  const std::string caption = Cut(CapitalizeFirst(GetDimensionCaption(n)), 20);
  // The width is held to 0 to 20. "stroj" gives "   Stroj" in width 8 and "Str" in width 3.
  const size_t w = size_t(std::clamp(width, 0, 20));
  if (caption.size() >= w) return caption.substr(0, w);
  return std::string(w - caption.size(), ' ') + caption;
}

std::string GetDimensionPrompt(int n) {
  // The lower bound of 2 keeps room for the closing " :" and stops width - 2 from going negative.
  const int width = std::clamp(PromptWidth, 2, 40);
  // In width 11 "středisko" fills the prompt exactly as "Středisko :", while "stroj" gives "Stroj
  // :" with four blanks in front.
  const std::string text = CapitalizeFirst(Cut(GetDimensionCaption(n), size_t(width - 2))) + " :";
  return Cut(std::string(size_t(width) - std::min(text.size(), size_t(width)), ' ') + text, 40);
}

// The limit of 30 covers the whole message, so a caption over 22 characters loses the exclamation
// mark.
std::string MissingDimensionText(int n) { return Cut(std::string("Chybí "_kam) + GetDimensionCaption(n) + " !", 30); }

std::string GetDimensionHeading(int n) {
  return FitHeading(common::TrimText(Entry(n).FullHeading.view()), Entry(n).FullWidth);
}

// The stored text keeps its leading blanks here, and a heading that starts with a blank is
// unchanged by the capitalizing.
std::string GetDimensionShortHeading(int n) { return Cut(CapitalizeFirst(Entry(n).ShortHeading.view()), 10); }

bool IsDimensionUsed(int n) { return Entry(n).Used != 0; }

namespace {
std::string Caption30(int n) { return Cut(CapitalizeFirst(GetDimensionCaption(n)), 30); }
// Adds one blank as a separator; the stored short widths reach at most 6, so it is not lost to the
// cut.
std::string Short10(int n) { return Cut(GetDimensionShortHeading(n) + " ", 10); }
}  // namespace

// The named getters fix the level numbers: 3 cost centre, 4 performance, 5 order, 6 machine, 7
// plot, 8 OJ2. These must agree with the rows of kDefaults.
std::string GetCostCentreCaption() { return Caption30(3); }
std::string GetPerformanceCaption() { return Caption30(4); }
std::string GetOrderCaption() { return Caption30(5); }
std::string GetMachineCaption() { return Caption30(6); }
std::string GetPlotCaption() { return Caption30(7); }
std::string GetOj2Caption() { return Caption30(8); }
std::string GetCostCentreShortHeading() { return Short10(3); }
std::string GetPerformanceShortCaption() { return Short10(4); }
std::string GetOrderShortCaption() { return Short10(5); }
std::string GetMachineShortCaption() { return Short10(6); }
std::string GetPlotShortCaption() { return Short10(7); }
std::string GetOj2ShortCaption() { return Short10(8); }

// Each used dimension takes one blank and its full width, so code columns printed below must use
// the same widths and order. With all six on, that is 6 blanks and 39 characters, 45 in all and
// well under the limit of 80.
std::string BuildDimensionCodeHeader() {
  std::string r;
  for (int n = 3; n <= 8; ++n)
    if (IsDimensionUsed(n)) r += " " + FitHeading(Entry(n).FullHeading.view(), Entry(n).FullWidth);
  return Cut(r, 80);
}

// Same order and rule with the short widths: all six dimensions take 34 characters.
std::string BuildDimensionShortHeader() {
  std::string r;
  for (int n = 3; n <= 8; ++n)
    if (IsDimensionUsed(n)) r += " " + FitHeading(Entry(n).ShortHeading.view(), Entry(n).ShortWidth);
  return Cut(r, 80);
}

std::string DocumentLineHeaderWithDimensions() {
  return "DOKLAD    FAKTURA         HODNOTA     MD    DAL" + BuildDimensionCodeHeader();
}

std::string GetDimensionText(int c) { return Join(c, GetDimensionCaption, ", ", 50); }
// Combination 0 gives an empty heading because level 0 has width 0, although GetDimensionText
// still returns its caption.
std::string GetDimensionComboHeading(int c) { return Join(c, GetDimensionHeading, " ", 50); }
std::string GetDimensionComboShortHeading(int c) { return Join(c, GetDimensionShortHeading, " ", 50); }

bool IsDimensionComboUsed(int c) {
  if (c < 0 || c >= kDimensionCombinations) return false;
  // The company alone and the full set count as used whatever the switches say; the others need
  // each of their levels on, so 7 needs both cost centres and orders.
  if (c == 0 || c == 16) return true;
  for (int level : kCombinations[c])
    if (!IsDimensionUsed(level)) return false;
  return true;
}

void DecodeDimensionCombination(int c, std::array<bool, 8>& flags) {
  flags.fill(false);
  // Combination 16 leaves the flags clear like 0, although its list names levels 3 to 8.
  // Combination 8, levels 3, 4 and 5, sets indexes 2, 3 and 4.
  if (c <= 0 || c >= 16) return;
  for (int level : kCombinations[c])
    if (level >= 1) flags[size_t(level - 1)] = true;
}

std::string CodeFirstTwo(std::string_view text) { return Cut(text, 2); }
// A text shorter than three characters gives an empty string, not a blank.
std::string CodeThird(std::string_view text) { return text.size() >= 3 ? std::string(1, text[2]) : std::string(); }

bool PrintVariableValue(std::string_view name, std::string_view format, std::string& value) {
  value.clear();
  // The added blank makes the search match only up to the end of a name: "@XV" is not found
  // although "@XVY" is listed. A tail such as "XVY" is found, but then equals no name and leaves
  // the value empty.
  const std::string probe = Cut(name, 20) + " ";
  static constexpr std::string_view kList = "@XSTR @XVY @XZA @XSJ @XPOZ @XO   @NSTR @NVY @NZA @NSJ @NPOZ @NO ";
  static constexpr std::string_view kNames[12] = {"@XSTR", "@XVY", "@XZA", "@XSJ", "@XPOZ", "@XO",
                                                  "@NSTR", "@NVY", "@NZA", "@NSJ", "@NPOZ", "@NO"};
  if (kList.find(probe) != std::string_view::npos) {
    for (int i = 0; i < 12; ++i) {
      if (name != kNames[i]) continue;
      // Both halves of the name table run through levels 3 to 8 in the same order, the first with
      // full headings and the second with short ones. "@NZA" has index 8, which gives level 5 and
      // the short heading.
      const int level = 3 + i % 6;
      value = common::FormatByTextPicture(format, i < 6 ? GetDimensionHeading(level) : GetDimensionShortHeading(level));
    }
    return !value.empty();
  }
  const shell::TUserRecord& u = shell::UserRecord();
  const shell::TFirmRegisterTexts& firm = shell::GlobalSettings().Firm;
  const std::string n(name);
  // From here on format is not applied and names must match exactly, case included. The final
  // digit of the numbered texts picks the array element, so "@TXTPOLE2" reads index 1. "@NAZUZIV"
  // puts a blank between the two names and so counts as filled even when both are empty.
  if (n == "@TELEFON") value = u.Telefon.str();
  else if (n == "@FAX") value = u.Fax.str();
  else if (n == "@MISTO") value = firm.Misto;
  else if (n == "@SPIS") value = firm.Spis;
  else if (n == "@EMAIL") value = firm.EMail;
  else if (n == "@WWW") value = firm.WWW;
  else if (n == "@TXTPOLE1" || n == "@TXTPOLE2" || n == "@TXTPOLE3") value = firm.TxtPole[n.back() - '1'];
  else if (n == "@TXTDATA1" || n == "@TXTDATA2" || n == "@TXTDATA3") value = firm.TxtData[n.back() - '1'];
  else if (n == "@ICOUZIV") value = u.Ico.str();
  else if (n == "@DICUZIV") value = u.Dic.str();
  else if (n == "@NAZUZIV") value = common::TrimText(u.Nazev1.view()) + " " + common::TrimText(u.Nazev2.view());
  else if (n == "@NAZUZIV1") value = u.Nazev1.str();
  else if (n == "@NAZUZIV2") value = u.Nazev2.str();
  else if (n == "@PSCO") value = u.Psc.str();
  else if (n == "@OBECUZIV") value = u.Obec.str();
  else if (n == "@DATUM") value = common::DateToText(common::LongDatePicture(), common::TodayDate());
  else if (n == "@CAS") value = common::TimeToText("hh:mm hod", common::CurrentTime());
  else if (n == "@VERZE") value = "Orbanex 17.00";
  else if (n == "@VARNOL") value = std::string("Orbanex - distribuce a podpora, www.orbanex.cz"_kam);
  return !value.empty();
}

}  // namespace orb::codelists
