// The asset state report (MA_STAV, six variants) and the retired-asset
// report (MA_VYRA, five variants), each in the accounting or tax values.
#include <string>

#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_report_lines.h"
#include "assets/core/asset_reports.h"
#include "assets/core/asset_state.h"
#include "assets/core/depreciation.h"
#include "base/kamenicky.h"
#include "base/progress.h"
#include "codelists/core/cost_centres.h"
#include "common/date_text.h"
#include "common/page_header.h"
#include "recfile/open_close.h"
#include "records/assets/asset_code_lists.h"
#include "records/shell/folders.h"

namespace orb::assets {

namespace {

using print::WriteReportLine;
using print::WriteReportLineEmphasized;

// Column widths of price, opening depreciation, depreciation since then and residual value, in the
// order of TAssetCardValues. A group line has to use the set that matches the amounts printed
// under the same caption, otherwise its sums stand out of line with the other rows of that
// variant.
constexpr int k13_13_11_13[4] = {13, 13, 11, 13};
constexpr int k13_12_11_13[4] = {13, 12, 11, 13};
constexpr int k13x4[4] = {13, 13, 13, 13};
std::string Fills(const double* s, const int* widths, char fill) { return GroupFills(s, widths, 4, fill); }

// The tax basis 'D' takes the date from MADZARAZEN, anything else from MADNAKUPU. DateCaption
// makes the same choice for the column heading, so the two must be changed together.
int32_t DateOf(const TAssetCard& c, char basis) { return basis == 'D' ? c.MADZARAZEN : c.MADNAKUPU; }
std::string DateCaption(char basis) { return basis == 'D' ? std::string("Zařazení"_kam) : std::string("Pořízení"_kam); }

// ---- The state report -------------------------------------------------------------

constexpr int kStateWidth[6] = {132, 112, 112, 132, 96, 132};

// Working state of one run: the conditions, the variant, the open subtotal groups and the grand
// total. The variant v indexes kStateWidth, which has six entries, so it must stay within 0 to 5;
// RunAssetStateReport clamps it before use.
struct TStateRun {
  TAssetReportConditions* c = nullptr;
  int v = 0;
  TReportGroup skp, section, centre, group;
  double total[4] = {};
};
// StatePageHeader is handed over as a callback without arguments, so it finds the current run
// through this pointer. It points to a local variable of RunAssetStateReport and is valid just
// while that function runs; two state reports cannot run nested in each other.
TStateRun* gState = nullptr;

void StatePageHeader() {
  if (gState == nullptr) return;
  const TStateRun& r = *gState;
  const char basis = r.c->Basis;
  // The remark about retired assets is added to the name in variant 4 alone, although
  // ListAssetState honours IncludeRetired in the other variants too.
  std::string name = ReportTrim(AssetReportVariantName(arkState, r.v));
  if (r.v == 4 && r.c->IncludeRetired) name += std::string(" i s vyřazenými"_kam);
  common::PrintPageHeader(
      basis == 'D' ? std::string("*** DAŇOVÝ STAV MAJETKU ***"_kam) : std::string("*** ÚČETNÍ STAV MAJETKU ***"_kam),
      name, std::string("za období ["_kam) + CurrentPeriodText() + "]", kStateWidth[r.v]);
  const std::string d = DateCaption(basis);
  const std::string amounts = std::string("  Pořizov.cena   Oprávky KPR  Odpisy OPR   Zůstat.cena "_kam);
  std::string caption;
  switch (r.v) {
    case 0:
      caption = std::string(" S K P - OS Inv.číslo  Název                        "_kam) + d + amounts + L5(3) + " " +
                L5(4) + " " + L5(6);
      break;
    case 1:
      caption = std::string(
          " S K P - OS  Inv.číslo  Název                           Pořizov.cena   Oprávky KPR    Odpisy OPR   Zůstat.cena"_kam);
      break;
    case 2:
      caption = std::string(
          " Oddíl  S K P           Název                           Pořizov.cena   Oprávky KPR    Odpisy OPR   Zůstat.cena"_kam);
      break;
    case 3:
      caption = L5(3) + std::string("  S K P - OS Inv.číslo  Název                        "_kam) + d + amounts + L5(4) +
                " " + L5(6);
      break;
    case 4:
      caption = std::string(
          "  OS  Název                           Pořizov.cena   Oprávky KPR    Odpisy OPR   Zůstat.cena"_kam);
      break;
    default:
      caption = std::string("Inv.číslo  S K P - OS  Název                        "_kam) + d + amounts + L5(3) + " " +
                L5(4) + " " + L5(6);
      break;
  }
  // The caption is cut to 132 characters whatever the variant, while the rule below it follows the
  // variant's own width, for example 96 dashes in variant 4.
  print::WriteReportTitleLine(ReportCut(caption, 132));
  print::WriteReportLineRaw(std::string(size_t(kStateWidth[r.v]), '-'));
}

// The amounts take 13 + 1 + 13 + 1 + 11 + 1 + 13 = 53 characters, the widths of k13_13_11_13. The
// subtotal lines of variants 0 and 3 and the mixed form in StateTotal depend on the same layout.
std::string StateValuesText(const TAssetCardValues& v) {
  return ReportAmount(v.Values[0], 13) + " " + ReportAmount(v.Values[1], 13) + " " + ReportAmount(v.Values[2], 11) +
         " " + ReportAmount(v.Values[3], 13);
}

// Called for the variants that list single cards: 0, 3 and 5. The leading column follows the sort
// order: classification in variant 0, cost centre in variant 3, inventory number in variant 5. The
// amounts keep the same internal layout in each of them.
void StateDetail(const TStateRun& r, const TAssetCard& k, const TAssetCardValues& v) {
  const std::string skp = FormatSkpCode(k.MASKP.view()), name = FixedText(k.MANAZEV.view(), 28);
  const std::string values = StateValuesText(v), date = ShortDateText(DateOf(k, r.c->Basis));
  const std::string dims = k.MAVYKON.str() + "  " + k.MASTROJ.str();
  switch (r.v) {
    case 0:
      WriteReportLine(" " + skp + " " + k.MAOS.str() + " " + k.MAINVCIS.str() + "  " + name + " " + date + " " +
                      values + " " + k.MASTREDISK.str() + "  " + dims);
      break;
    case 3:
      WriteReportLine(k.MASTREDISK.str() + "  " + skp + " " + k.MAOS.str() + " " + k.MAINVCIS.str() + "  " + name +
                      " " + date + " " + values + "  " + dims);
      break;
    default:
      WriteReportLine(" " + k.MAINVCIS.str() + "  " + skp + " " + k.MAOS.str() + " " + name + " " + date + " " +
                      values + " " + k.MASTREDISK.str() + "  " + dims);
      break;
  }
}

// Prints the subtotal of one classification group in variants 0 and 1. The key is read by
// position: 6 characters of code from 0, 6 more from 6 and the 2 of the OS column from 12.
// SkpGroupKey must keep these offsets. A blank code is passed to the formatter as an empty text,
// which also covers the empty key left when no card was listed.
void StateSkpLine(const TStateRun& r, const TReportGroup& g) {
  const std::string skp = FormatSkpCode(ReportTrim(KeyPart(g.Key, 0, 6)).empty() ? "" : KeyPart(g.Key, 0, 6));
  const std::string os = FixedText(KeyPart(g.Key, 12, 2), 2);
  const std::string name = ClassificationName(KeyPart(g.Key, 0, 6), KeyPart(g.Key, 6, 6), KeyPart(g.Key, 12, 2), 1);
  // In variant 0 the line stands among card rows, so dashes fill it and a tail of 17 covers the
  // columns right of the amounts. In variant 1 it is itself the body row and is filled with
  // blanks. The text before the amounts is 1 + 8 + 1 + 2 + 1 + 48 = 61 characters in variant 0 and
  // 55 in variant 1, the same offsets as in StateTotal.
  if (r.v == 0)
    WriteReportLineEmphasized("-" + ReportPad(skp, '-', 8) + " " + os + " " +
                              ReportPad(ReportTrim(ReportCut(name, 44)) + " ", '-', 48) +
                              Fills(g.Sums, k13_13_11_13, '-') + std::string(17, '-'));
  else
    WriteReportLineEmphasized(" " + ReportPad(skp, '-', 8) + " " + os + " " +
                              ReportPad(ReportTrim(ReportCut(name, 41)) + " ", ' ', 42) + Fills(g.Sums, k13x4, ' '));
}

// The weight of the line depends on the section's rank in the variant. In 0 and 1 it is the
// outermost group, drawn with '=' and followed by an empty line; in 2 it is the body row; in 3,
// the default branch, it is drawn with '-' because the cost centre line ranks above it.
void StateSectionLine(const TStateRun& r, const TReportGroup& g) {
  const std::string sec = ReportTrim(g.Key), name = SectionName(g.Key);
  switch (r.v) {
    case 0:
      WriteReportLineEmphasized(std::string("==== Za oddíl SKP : "_kam) + ReportPad(sec + " ", '=', 3) +
                                ReportPad(ReportTrim(ReportCut(name, 31)) + " ", '=', 38) +
                                Fills(g.Sums, k13_13_11_13, '=') + std::string(17, '='));
      WriteReportLineEmphasized("");
      break;
    case 1:
      WriteReportLineEmphasized(std::string("==== Za oddíl SKP : "_kam) + ReportPad(sec + " ", '=', 3) +
                                ReportPad(ReportCut(name, 31) + " ", '=', 32) + Fills(g.Sums, k13x4, '=') + "=");
      WriteReportLineEmphasized("");
      break;
    case 2:
      WriteReportLineEmphasized(" " + ReportPad(sec + " ", ' ', 3) + ReportPad(ReportCut(name, 50) + " ", ' ', 51) +
                                Fills(g.Sums, k13x4, ' ') + std::string(21, ' '));
      break;
    default:
      WriteReportLineEmphasized(std::string("---- Za oddíl SKP : "_kam) + ReportPad(sec + " ", '-', 3) +
                                ReportPad(ReportCut(name, 37) + " ", '-', 44) + Fills(g.Sums, k13_13_11_13, '-') +
                                std::string(11, '-'));
      break;
  }
}

// The name is looked up with the key as stored, while the printed code is trimmed. Text before the
// amounts: 20 for the label with its 9-character dimension name, 6 for the code and 41 for the
// name, 67 in all, as in the section line of variant 3.
void StateCentreLine(const TReportGroup& g) {
  const std::string cc = ReportTrim(g.Key);
  WriteReportLineEmphasized("==== Za " + DimensionColumnText(3, 9) + " : " + ReportPad(cc + " ", '=', 6) +
                            ReportPad(ReportTrim(ReportCut(codelists::GetCostCentreName(g.Key), 30)) + " ", '=', 41) +
                            Fills(g.Sums, k13_13_11_13, '=') + std::string(11, '='));
  WriteReportLine("");
}

void StateGroupLine(const TReportGroup& g) {
  const std::string os = ReportTrim(g.Key);
  // The name lookup takes a four-character code, here "00" followed by the group in two
  // characters, so group "02" is looked up as "0002".
  const std::string name = ReportTrim(TaxDepreciationGroupName("00" + FixedText(g.Key, 2)));
  WriteReportLineEmphasized("  " + ReportPad(os, ' ', 2) + "  " + ReportPad(name, ' ', 31) +
                            FormatAmountComma(g.Sums[0], 13, ' ') + " " + FormatAmountComma(g.Sums[1], 13, ' ') + " " +
                            FormatAmountComma(g.Sums[2], 13, ' ') + " " + FormatAmountComma(g.Sums[3], 13, ' '));
}

// Builds the index key of a card for the chosen variant. A subtotal is printed when its key
// changes during the walk, so the grouping fields come first, the outer before the inner, and the
// inventory number last where cards are listed. A change of the groups fed in ListAssetState needs
// a matching change here.
std::string StateSortKey(const TAssetCard& k, int v) {
  switch (v) {
    case 0: return CardSection(k) + k.MASKP.str() + k.MAOS.str() + k.MAINVCIS.str();
    case 1: return CardSection(k) + k.MASKP.str() + k.MAOS.str();
    case 2: return CardSection(k);
    case 3: return k.MASTREDISK.str() + CardSection(k) + k.MAINVCIS.str();
    case 4: return k.MAOS.str();
    default: return k.MAINVCIS.str();
  }
}

void StateTotal(const TStateRun& r) {
  const double* t = r.total;
  WriteReportLineEmphasized(std::string(size_t(kStateWidth[r.v]), '='));
  std::string line = std::string("   Součet za sestavu"_kam);
  // Two layouts of the grand total. four13 is 55 characters wide and suits the variants whose
  // subtotals use four columns of 13. mixed is 53 wide: the third amount has width 12 and no blank
  // before it, so it ends in the same column as an amount of 11 after a blank, with one more place
  // for a large total.
  const std::string four13 = ReportAmount(t[0], 13) + " " + ReportAmount(t[1], 13) + " " + ReportAmount(t[2], 13) +
                             " " + ReportAmount(t[3], 13);
  const std::string mixed =
      ReportAmount(t[0], 13) + " " + ReportAmount(t[1], 13) + ReportAmount(t[2], 12) + " " + ReportAmount(t[3], 13);
  // The blanks bring the amounts under the subtotal columns. The label has 20 characters, so the
  // amounts start after 20 + 40 + 1 = 61 characters in variants 0 and 5, 55 in 1 and 2, 67 in 3
  // and 37 in 4. If the texts before the amounts in a group line change width, these numbers must
  // follow.
  switch (r.v) {
    case 0:
    case 5: line += std::string(40, ' ') + " " + mixed; break;
    case 1:
    case 2: line += std::string(34, ' ') + " " + four13; break;
    case 3: line += std::string(47, ' ') + mixed; break;
    default: line += std::string(16, ' ') + " " + four13; break;
  }
  WriteReportLineEmphasized(line);
}

// Walks the sorted index once, adds up the grand total and feeds each card to the groups of the
// variant. The walk loads the records into AssetState().Current, which k refers to, so the
// callback needs no card argument. The index must have been built with StateSortKey for the same
// variant.
void ListAssetState(TStateRun& r) {
  TAssetReportConditions& c = *r.c;
  recfile::TRecordFile* file = AssetState().File;
  TAssetCard& k = AssetState().Current;
  progress::Open(c.Basis == 'D' ? std::string("Daňový stav majetku"_kam) : std::string("Účetní stav majetku"_kam));
  // A negative count is raised to 0 first; converted directly, -1 would become 4294967295 and
  // spoil the progress display.
  const uint32_t live = uint32_t(std::max<int32_t>(recfile::UsedRecordCount(file), 0));
  uint32_t done = 0;
  auto skpLine = [&](const TReportGroup& g) { StateSkpLine(r, g); };
  auto sectionLine = [&](const TReportGroup& g) { StateSectionLine(r, g); };
  WalkReportIndex(file, kCardReportIndex, reinterpret_cast<uint8_t*>(&k), [&](int32_t) {
    // Returning false ends the walk, returning true goes on to the next card; the filters below
    // therefore return true to skip a card.
    if (progress::Interrupted()) return false;
    progress::Step(done, live);
    if (!CardOpenInCurrentPeriod(k) && !c.IncludeRetired) return true;
    if (!CardInReportRanges(c, k)) return true;
    const TAssetCardValues v = AssetStateValues(k, c.Basis);
    if (k.R == 0)
      for (int i = 0; i < 4; ++i) r.total[i] += v.Values[i];
    switch (r.v) {
      case 0:
        // The inner group is fed before the outer one. When both change on the same card, the
        // classification subtotal must be printed before the section subtotal that contains it,
        // and both before the detail line of the new card.
        FeedReportGroup(r.skp, SkpGroupKey(k), v.Values, 4, skpLine);
        FeedReportGroup(r.section, CardSection(k), v.Values, 4, sectionLine);
        StateDetail(r, k, v);
        break;
      case 1:
        FeedReportGroup(r.skp, SkpGroupKey(k), v.Values, 4, skpLine);
        FeedReportGroup(r.section, CardSection(k), v.Values, 4, sectionLine);
        break;
      case 2: FeedReportGroup(r.section, CardSection(k), v.Values, 4, sectionLine); break;
      case 3:
        FeedReportGroup(r.section, CardSection(k), v.Values, 4, sectionLine);
        FeedReportGroup(r.centre, k.MASTREDISK.str(), v.Values, 4, StateCentreLine);
        StateDetail(r, k, v);
        break;
      case 4:
        if (k.R == 0) FeedReportGroup(r.group, k.MAOS.str(), v.Values, 4, StateGroupLine);
        break;
      default: StateDetail(r, k, v); break;
    }
    return true;
  });
  // The groups and the total are still written after an interruption, with partial sums. The flag
  // in the conditions tells the caller that the run was aborted.
  if (progress::Interrupted()) c.Aborted = true;
  // No further key change closes the last groups, so they are printed here, again from the inner
  // to the outer. This also happens when no card passed the filters, so the line functions must
  // cope with groups that were never fed.
  switch (r.v) {
    case 0:
    case 1:
      StateSkpLine(r, r.skp);
      StateSectionLine(r, r.section);
      break;
    case 2: StateSectionLine(r, r.section); break;
    case 3:
      StateSectionLine(r, r.section);
      StateCentreLine(r.centre);
      break;
    case 4: StateGroupLine(r.group); break;
    default: break;
  }
  StateTotal(r);
  PrintAssetReportConditions(c);
  progress::Close();
}

// ---- The retired-asset report --------------------------------------------------------

constexpr int kRetiredWidth[5] = {132, 132, 112, 132, 132};

// The counterpart of TStateRun for retired assets, with a group by document kind for variant 1
// instead of the OS group. Here v indexes kRetiredWidth and must stay within 0 to 4.
struct TRetiredRun {
  TAssetReportConditions* c = nullptr;
  int v = 0;
  TReportGroup skp, section, centre, kind;
  double total[4] = {};
};
// Serves RetiredPageHeader as gState serves the other page header: set before the report file is
// run, cleared after it.
TRetiredRun* gRetired = nullptr;

void RetiredPageHeader() {
  if (gRetired == nullptr) return;
  const TRetiredRun& r = *gRetired;
  const char basis = r.c->Basis;
  common::PrintPageHeader(basis == 'D' ? std::string("*** DAŇOVÝ STAV VYŘAZENÉHO MAJETKU ***"_kam)
                                       : std::string("***  ÚČETNÍ STAV VYŘAZENÉHO MAJETKU  ***"_kam),
                          ReportTrim(AssetReportVariantName(arkRetired, r.v)),
                          std::string("za období ["_kam) + CurrentPeriodText() + "]", kRetiredWidth[r.v]);
  const std::string d = DateCaption(basis);
  const std::string amounts = std::string("  Pořizov.cena  Oprávky KPR  Odpisy OPR   Zůstat.cena  Vyřazení  "_kam);
  std::string caption;
  // The default caption serves variants 3 and 4, which share the default layout of RetiredDetail.
  // Variant 1 has no DP column, because its cards are grouped by that kind and the subtotal line
  // shows it.
  switch (r.v) {
    case 0:
      caption = std::string("Inv.číslo  S K P -  OS Název                     "_kam) + d + amounts + "DP Doklad";
      break;
    case 1:
      caption = std::string("Inv.číslo  Název                     S K P -  OS "_kam) + d + amounts + "Doklad";
      break;
    case 2:
      caption = std::string(" S K P    Název"_kam) + std::string(46, ' ') +
                std::string("Pořizov.cena  Oprávky KPR  Odpisy OPR   Zůstat.cena"_kam);
      break;
    default:
      caption = std::string("Inv.číslo  Název                     S K P -  OS "_kam) + d + amounts + "DP Doklad";
      break;
  }
  print::WriteReportTitleLine(ReportCut(caption, 132));
  print::WriteReportLineRaw(std::string(size_t(kRetiredWidth[r.v]), '-'));
}

// Prints one card in variants 0, 1, 3 and 4. The opening depreciation is 12 wide here, not 13 as
// in the state report, so the amounts take 13 + 1 + 12 + 1 + 11 + 1 + 13 = 52 characters and go
// with k13_12_11_13.
void RetiredDetail(const TRetiredRun& r, const TAssetCard& k, const TAssetCardValues& v) {
  const std::string skp = FormatSkpCode(k.MASKP.view()), name = FixedText(k.MANAZEV.view(), 25);
  const std::string values = ReportAmount(v.Values[0], 13) + " " + ReportAmount(v.Values[1], 12) + " " +
                             ReportAmount(v.Values[2], 11) + " " + ReportAmount(v.Values[3], 13);
  const std::string date = ShortDateText(DateOf(k, r.c->Basis)), disposal = ShortDateText(k.MADVYRAZEN);
  switch (r.v) {
    case 0:
      WriteReportLine(" " + k.MAINVCIS.str() + "  " + skp + " " + k.MAOS.str() + " " + name + " " + date + " " +
                      values + "  " + disposal + "  " + k.PDP.str() + " " + k.PDOKL.str());
      break;
    case 1:
      WriteReportLine(" " + k.MAINVCIS.str() + "  " + name + " " + skp + " " + k.MAOS.str() + " " + date + " " +
                      values + "  " + disposal + "  " + k.PDOKL.str());
      break;
    default:
      WriteReportLine(" " + k.MAINVCIS.str() + "  " + name + " " + skp + " " + k.MAOS.str() + " " + date + " " +
                      values + "  " + disposal + "  " + k.PDP.str() + " " + k.PDOKL.str());
      break;
  }
}

// Classification group key: MASKP (6) + MAOS (2).
void RetiredSkpLine(const TRetiredRun& r, const TReportGroup& g) {
  // The key has 8 characters here, not the 14 of the state report, so the OS part starts at 6 and
  // the middle part of the classification is passed as empty.
  const std::string skp = FormatSkpCode(KeyPart(g.Key, 0, 6));
  const std::string name = ClassificationName(KeyPart(g.Key, 0, 6), "", KeyPart(g.Key, 6, 2), 1);
  if (r.v == 0)
    WriteReportLineEmphasized("---------- " + ReportPad(skp, '-', 8) + " " +
                              ReportPad(ReportTrim(ReportCut(name, 37)) + " ", '-', 38) +
                              Fills(g.Sums, k13_12_11_13, '-') + std::string(21, '-'));
  else
    WriteReportLineEmphasized(" " + ReportPad(skp, '-', 8) + " " + ReportPad(ReportCut(name, 44) + " ", ' ', 50) +
                              Fills(g.Sums, k13_12_11_13, ' '));
}

// In variant 0 the section closes card rows and classification subtotals with '='. In variant 2
// the classification lines are the body rows and the section is set off with '-'. The default
// branch serves variant 3, where the centre line ranks above it. The amounts start after 58
// characters, in variant 2 after 60.
void RetiredSectionLine(const TRetiredRun& r, const TReportGroup& g) {
  const std::string sec = ReportTrim(g.Key), name = SectionName(g.Key);
  switch (r.v) {
    case 0:
      WriteReportLineEmphasized("========== " + ReportPad(sec + " ", '=', 3) +
                                ReportPad(ReportCut(name, 31) + " ", '=', 44) + Fills(g.Sums, k13_12_11_13, '=') +
                                std::string(21, '='));
      WriteReportLineEmphasized("");
      break;
    case 2:
      WriteReportLineEmphasized("-" + ReportPad(sec + " ", '-', 3) + ReportPad(ReportCut(name, 50) + " ", '-', 56) +
                                FormatAmountComma(g.Sums[0], 13, '-') + " " + FormatAmountComma(g.Sums[1], 12, '-') +
                                " " + FormatAmountComma(g.Sums[2], 11, '-') + " " +
                                FormatAmountComma(g.Sums[3], 13, '-'));
      break;
    default:
      WriteReportLineEmphasized(std::string("---- Za oddíl SKP : "_kam) + ReportPad(sec + " ", '-', 3) +
                                ReportPad(ReportCut(name, 34) + " ", '-', 35) + Fills(g.Sums, k13_12_11_13, '-') +
                                std::string(21, '-'));
      break;
  }
}

void RetiredCentreLine(const TReportGroup& g) {
  // The code as stored (right-aligned), unlike the trimmed one of the state report.
  WriteReportLineEmphasized("==== Za " + DimensionColumnText(3, 9) + " : " + ReportPad(g.Key + " ", '=', 6) +
                            ReportPad(ReportCut(codelists::GetCostCentreName(g.Key), 30) + " ", '=', 32) +
                            Fills(g.Sums, k13_12_11_13, '=') + std::string(21, '='));
  WriteReportLine("");
}

// The subtotal of variant 1. The texts before the amounts take 18 + 2 + 1 + 37 = 58 characters,
// the offset that the grand total uses as well.
void RetiredKindLine(const TReportGroup& g) {
  WriteReportLineEmphasized("-- Celkem za DP : " + ReportPad(g.Key, '-', 2) + " " +
                            ReportPad(ReportTrim(ReportCut(AssetMovementKindName(g.Key), 40)) + " ", '-', 37) +
                            Fills(g.Sums, k13_12_11_13, '-') + std::string(21, '-'));
}

std::string RetiredSortKey(const TAssetCard& k, int v) {
  switch (v) {
    case 0: return k.MASKP.str() + k.MAOS.str() + k.MAINVCIS.str();
    // The kind is brought to two characters, so that a shorter value cannot shift the fields
    // behind it and mix the order of the kinds.
    case 1: return FixedText(k.PDP.view(), 2) + k.MASKP.str() + k.MAOS.str() + k.MAINVCIS.str();
    case 2: return k.MASKP.str() + k.MAINVCIS.str();
    case 3: return k.MASTREDISK.str() + CardSection(k) + k.MAINVCIS.str();
    default: return k.MAINVCIS.str();
  }
}

// Works like ListAssetState on the same index and the same current card, but lists retired cards
// and checks more ranges. A card that passes the filters goes both into the grand total and into
// the groups of its variant.
void ListRetiredAssets(TRetiredRun& r) {
  TAssetReportConditions& c = *r.c;
  recfile::TRecordFile* file = AssetState().File;
  TAssetCard& k = AssetState().Current;
  progress::Open(c.Basis == 'D' ? std::string("Daňový stav vyřazeného majetku"_kam)
                                : std::string("Účetní stav vyřazeného majetku"_kam));
  const uint32_t live = uint32_t(std::max<int32_t>(recfile::UsedRecordCount(file), 0));
  uint32_t done = 0;
  auto skpLine = [&](const TReportGroup& g) { RetiredSkpLine(r, g); };
  auto sectionLine = [&](const TReportGroup& g) { RetiredSectionLine(r, g); };
  WalkReportIndex(file, kCardReportIndex, reinterpret_cast<uint8_t*>(&k), [&](int32_t) {
    if (progress::Interrupted()) return false;
    progress::Step(done, live);
    if (k.MAZRUSEN == 0 || k.R != 0) return true;
    // MAOBDOBIDO holds year and month and is converted to a period number before it is compared
    // with the period range. The kind and document ranges follow; CardInReportRanges then applies
    // the conditions shared with the state report.
    if (!InAssetRange(YearMonthToPeriod(k.MAOBDOBIDO), c[arPeriod])) return true;
    if (!InAssetRange(k.PDP.view(), c[arKind]) || !InAssetRange(k.PDOKL.view(), c[arDocument])) return true;
    if (!CardInReportRanges(c, k)) return true;
    const TAssetCardValues v = AssetStateValues(k, c.Basis);
    for (int i = 0; i < 4; ++i) r.total[i] += v.Values[i];
    // Both parts are brought to a fixed length, because RetiredSkpLine cuts the key at positions 0
    // and 6.
    const std::string skpKey = FixedText(k.MASKP.view(), 6) + FixedText(k.MAOS.view(), 2);
    // Variants 0 and 2 build the same subtotals and differ in the card rows, which variant 2
    // leaves out.
    switch (r.v) {
      case 0:
      case 2:
        FeedReportGroup(r.skp, skpKey, v.Values, 4, skpLine);
        FeedReportGroup(r.section, CardSection(k), v.Values, 4, sectionLine);
        if (r.v == 0) RetiredDetail(r, k, v);
        break;
      case 1:
        FeedReportGroup(r.kind, k.PDP.str(), v.Values, 4, RetiredKindLine);
        RetiredDetail(r, k, v);
        break;
      case 3:
        FeedReportGroup(r.section, CardSection(k), v.Values, 4, sectionLine);
        FeedReportGroup(r.centre, k.MASTREDISK.str(), v.Values, 4, RetiredCentreLine);
        RetiredDetail(r, k, v);
        break;
      default: RetiredDetail(r, k, v); break;
    }
    return true;
  });
  if (progress::Interrupted()) c.Aborted = true;
  // Closes the last open groups, inner before outer, as no later card does it; this too runs when
  // nothing was listed.
  switch (r.v) {
    case 0:
    case 2:
      RetiredSkpLine(r, r.skp);
      RetiredSectionLine(r, r.section);
      break;
    case 1: RetiredKindLine(r.kind); break;
    case 3:
      RetiredSectionLine(r, r.section);
      RetiredCentreLine(r.centre);
      break;
    default: break;
  }
  WriteReportLineEmphasized(std::string(size_t(kRetiredWidth[r.v]), '='));
  const double* t = r.total;
  // The label has 20 characters, so the amounts start after 60 in variant 2 and after 20 + 37 + 1
  // = 58 in the others. Widths 13 and 12 without a blank before them end in the same columns as 12
  // and 11 after a blank.
  WriteReportLineEmphasized(std::string("   Součet za sestavu"_kam) +
                            (r.v == 2 ? std::string(40, ' ') : std::string(37, ' ') + " ") + ReportAmount(t[0], 13) +
                            ReportAmount(t[1], 13) + ReportAmount(t[2], 12) + " " + ReportAmount(t[3], 13));
  PrintAssetReportConditions(c);
  progress::Close();
}

}  // namespace

// Any basis other than 'D' is taken as accounting. The depreciation since the start of the year
// runs to the month of the current period, so the same card gives other values in another period.
// The residual value comes from its own function and is not the price less the two depreciations,
// so do not assume that the four columns add up.
TAssetCardValues AssetStateValues(const TAssetCard& card, char basis) {
  const int month = CurrentPeriodMonth();
  const bool tax = basis == 'D';
  TAssetCardValues v;
  v.Values[0] = tax ? double(card.MACELKDCEN) : double(card.MACELKUCEN);
  v.Values[1] = tax ? double(card.MADOKPR) : double(card.MAUOKPR);
  v.Values[2] = AssetMonthlySum(card, month, true, tax ? 'D' : 'U', AssetPeriodSettings().SuccessorTransferDate);
  v.Values[3] = tax ? TaxResidualPrice(card, month) : AccountingResidualPrice(card, month);
  return v;
}

std::string AssetStateReportName(char basis) {
  return basis == 'D' ? std::string("Daňový stav majetku"_kam) : std::string("Účetní stav majetku"_kam);
}

// The state table must be open, as its file is passed on unchecked. The variant is clamped first,
// because the page header, the sort and the listing all read r.v. The shared current card is
// cleared and then overwritten by the walk, so a caller that still needs it must keep a copy.
bool RunAssetStateReport(TAssetReportConditions& c) {
  TStateRun r;
  r.c = &c;
  r.v = ClampAssetReportType(arkState, c.ReportType);
  AssetState().Current = TAssetCard{};
  gState = &r;
  const bool shown = RunAssetReportFile(
      AssetFileName(9), StatePageHeader, c,
      [&] {
        // The key is computed from the raw record handed to the callback, not from
        // AssetState().Current. The retired-asset report sorts into the same index with other
        // keys, so the index has to be rebuilt in each run before it is walked.
        return SortRecordsIntoIndex(AssetState().File, kCardReportIndex, std::string(" Třídění stavu majetku "_kam),
                                    [&](const uint8_t* rec) { return StateSortKey(CardOf(rec), r.v); });
      },
      [&] { ListAssetState(r); });
  gState = nullptr;
  return shown;
}

// Follows the same steps as RunAssetStateReport with its own file, header and sort key. The
// callbacks hold references to r and c, so they must not be kept beyond this call.
bool RunRetiredAssetReport(TAssetReportConditions& c) {
  TRetiredRun r;
  r.c = &c;
  r.v = ClampAssetReportType(arkRetired, c.ReportType);
  AssetState().Current = TAssetCard{};
  gRetired = &r;
  const bool shown = RunAssetReportFile(
      AssetFileName(27), RetiredPageHeader, c,
      [&] {
        return SortRecordsIntoIndex(AssetState().File, kCardReportIndex, std::string(" Třídění majetku "_kam),
                                    [&](const uint8_t* rec) { return RetiredSortKey(CardOf(rec), r.v); });
      },
      [&] { ListRetiredAssets(r); });
  gRetired = nullptr;
  return shown;
}

}  // namespace orb::assets
