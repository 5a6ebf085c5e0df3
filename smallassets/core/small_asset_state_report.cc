/*
 * Prints the state report of the small assets in nine layouts and their general ledger. Both runs
 * open the output, sort the cards into the same work index, read them back by key, skip cards with
 * zero quantity or outside the ranges, and close with totals and the conditions. The state report
 * writes cards and group lines as it reads, while the ledger first collects amounts per account in
 * a table and prints afterwards. Conditions come from the New functions and must be normalised
 * before a run, which does not do it itself. Both runs overwrite the shared card record, and the
 * state page header reads its conditions through a file-level pointer.
 */
#include "smallassets/core/small_asset_state_report.h"

#include <algorithm>
#include <array>

#include "assets/core/asset_code_lists.h"
#include "base/kamenicky.h"
#include "base/progress.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/cost_centres_lists.h"
#include "codelists/core/dimension_texts.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "print/core/report_output.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_tables.h"

namespace orb::smallassets {

namespace {

constexpr std::string_view kStateSection = "SestavaStavuDKP";
constexpr std::string_view kStateKey = "TypSestavyStav";
// Indexed by report type, like kRuleWidth below: this one is the width given to the page header,
// the other the length of the dashes under the heading and, for types 0 to 7, of the "=" line
// above the total.
constexpr int kHeaderWidth[kSmallAssetStateReportTypes] = {130, 130, 132, 130, 132, 130, 130, 132, 70};
constexpr int kRuleWidth[kSmallAssetStateReportTypes] = {130, 130, 132, 130, 132, 130, 130, 130, 70};
// Blanks between the total's caption and its quantity, for types 0 to 7; type 8 has its own total
// line. For type 0 the caption takes 20 columns, the gap 19 and the quantity 13, ending at column
// 52, where the quantity of a detail line ends too (40 + 1 + 11).
constexpr int kTotalGap[8] = {19, 16, 30, 24, 30, 26, 26, 27};

// The run's block, for the page-header procedure.
TStateReportConditions* gState = nullptr;
TLedgerReportConditions* gLedger = nullptr;

// Needed before a type indexes the width tables: a stored 44 becomes the last type and a negative
// number becomes 0.
int ClampType(int type) { return std::clamp(type, 0, kSmallAssetStateReportTypes - 1); }

std::string Period() { return shell::Naming().UcetniObdobi; }

// The name is brought to 25 characters, the length the detail line prints, before it becomes a
// sort key.
std::string NameKey(const TSmallAssetCard& c) { return common::MakeSortKey(FitText(c.DMNAZEV.view(), 25)); }

// Date 0 means no date and gives blanks as long as the picture, so the columns to the right stay
// in place.
std::string DateText(int32_t date) {
  const std::string picture = common::LongDatePicture();
  return date == 0 ? std::string(picture.size(), ' ') : common::DateToText(picture, date);
}

std::string Amount(const std::string& picture, double value) { return common::FormatNumberPicture(picture, value); }

std::string Trimmed(std::string_view s) { return common::TrimText(s); }

// The group field of a type (the outer group of type 8).
std::string GroupField(const TSmallAssetCard& c, int type) {
  // The field returned must be the leading part of SmallAssetStateSortKey for the same type;
  // otherwise cards of one group would not be adjacent and the group would be printed in pieces.
  // Types 0 and 1 have no groups and get an empty text.
  switch (type) {
    case 2: return c.DMODPMISTO.str();
    case 3:
    case 4:
    case 8: return c.DMSTREDISK.str();
    case 5: return c.DMUMISTEN1.str();
    case 6: return c.DMUMISTEN2.str();
    case 7: return c.DMUMISTEN3.str();
    default: return {};
  }
}

// The captions follow the column order of SmallAssetStateDetailLine for types 0 to 7 and the group
// lines for type 8, so a column moved there has to be moved here as well.
std::string StateHeading(int type) {
  const std::string h(" MNOŽSTVÍ   JEDNOT.CENA  CELKOVÁ CENA    ZAŘAZENÍ"_kam);
  const std::string s = codelists::GetDimensionShortHeading(3);
  switch (type) {
    case 0:
      return std::string("INV.ČÍSLO DRUH NÁZEV POLOŽKY               "_kam) + h + " ODP.OSOBA " + s +
             std::string(" UMÍST1 UMÍST2  UMÍST3"_kam);
    case 1:
      return std::string("NÁZEV POLOŽKY            INV.ČÍSLO DR   "_kam) + h + "  ODP.OSOBA " + s +
             std::string("  UMÍST1 UMÍST2  UMÍST3"_kam);
    case 2:
      return std::string("  OSOBA  NÁZEV POLOŽKY                 INV.ČÍSLO DR   "_kam) + h + " " + s +
             std::string(" UMÍST1 UMÍST2  UMÍST3"_kam);
    case 3:
      return " " + s + std::string(" INV.ČÍSLO DR NÁZEV POLOŽKY               "_kam) + h +
             std::string(" ODP.OSOBA UMÍST1 UMÍST2  UMÍST3"_kam);
    case 4:
      return " " + s + std::string(" SKLADOV.POLOŽKA DR NÁZEV POLOŽKY               "_kam) + h +
             std::string("  OSOBA UMÍST1 UMÍST2  UMÍST3"_kam);
    case 5:
      return std::string("UMÍST1 INV.ČÍSLO DR NÁZEV POLOŽKY                 "_kam) + h + " ODP.OSOBA " + s +
             std::string(" UMÍST2  UMÍST3"_kam);
    case 6:
      return std::string("UMÍST2 INV.ČÍSLO DR NÁZEV POLOŽKY                 "_kam) + h + " ODP.OSOBA " + s +
             std::string(" UMÍST1  UMÍST3"_kam);
    case 7:
      return std::string(" UMÍST3 INV.ČÍSLO DR NÁZEV POLOŽKY                 "_kam) + h + " ODP.OSOBA " + s +
             std::string(" UMÍST1 UMÍST2"_kam);
    default: return std::string("DRUH     NÁZEV                           MNOŽSTVÍ       CELKOVÁ CENA"_kam);
  }
}

// The report output calls this without arguments, so the type comes from gState, which the run
// sets before it opens the output.
void StatePageHeader() {
  if (gState == nullptr) return;
  const int type = ClampType(gState->type);
  WriteReportHeading(type == 8 ? "*** STAV DR.MAJETKU ***" : "*** STAV DROBNÉHO MAJETKU ***"_kam,
                     SmallAssetStateTypeName(type), std::string("za období ["_kam) + Period() + "]", kHeaderWidth[type],
                     StateHeading(type), kRuleWidth[type], false);
}

// The group line of a type (the outer group; `inner` the kind of type 8).
void WriteStateGroupLine(int type, const TReportGroup& g, bool inner) {
  // The trimmed key is for printing; the name look-ups below take g.key as stored, with its
  // alignment. In the sums, 0 is the quantity and 1 the total price.
  const std::string key = Trimmed(g.key);
  auto q = [&](char fill) { return FormatAmountWithFill(fill, g.sums[0], 13); };
  auto t = [&](char fill) { return FormatAmountWithFill(fill, g.sums[1], 13); };
  // Fills the columns that have no sum. The 14 dashes stand under the unit price, which is not
  // added up, and the last run of dashes reaches across the columns after the total price. For
  // type 2 the text before the sums takes 1 + 6 + 2 + 41 = 50 columns, so the quantity ends at 63
  // and the total price at 91, as in the detail line, and the 40 dashes bring the line to 132.
  auto tail = [&](int dashes) {
    return q('-') + " " + std::string(14, '-') + t('-') + " " + std::string(size_t(dashes), '-');
  };
  std::string line;
  switch (type) {
    case 2:
      line = "-" + PadLeftWith(key, '-', 6) + "--" + PadRightWith(Trimmed(SmallAssetWorkerNameHook(g.key)), '-', 41) +
             tail(40);
      break;
    case 3:
      line = "-" + PadRightWith(key, '-', 5) + "-" +
             PadRightWith(Trimmed(codelists::GetCostCentreName(g.key)) + "-", '-', 36) + tail(44);
      break;
    case 4:
      line = "-" + PadLeftWith(key, '-', 5) + "-" +
             PadRightWith(Trimmed(codelists::GetCostCentreName(g.key)) + "-", '-', 43) + tail(40);
      break;
    case 5:
      line = "----" + PadLeftWith(key, '-', 2) + "--" +
             PadRightWith(Trimmed(assets::Location1Name(g.key)) + "-", '-', 38) + tail(42);
      break;
    case 6:
      line = "-----" + key + "--" + PadRightWith(Trimmed(assets::Location2Name(g.key)) + "-", '-', 38) + tail(42);
      break;
    case 7:
      line =
          "-" + PadLeftWith(key, '-', 6) + "-" + PadRightWith(Trimmed(Location3Name(g.key)) + "-", '-', 39) + tail(41);
      break;
    case 8:
      // The kind line is an ordinary line and returns at once; the cost-centre line that closes
      // its kinds is emphasised and followed by an empty line.
      if (inner) {
        print::WriteReportLine("  " + PadLeftWith(key, ' ', 2) + "     " +
                               PadRightWith(Trimmed(assets::SmallAssetKindName(g.key)), ' ', 27) + q(' ') +
                               std::string(6, ' ') + t(' '));
        return;
      }
      {
        const std::string name = codelists::GetCostCentreName(g.key);
        // The name is cut to 13 characters, so that with its blank it fits the 14 columns and
        // cannot push the sums to the right.
        line = " Za " + codelists::GetDimensionCaption(3) + " : " + PadLeftWith(key, ' ', 5) + " " +
               PadRightWith(Trimmed(name.substr(0, std::min<size_t>(13, name.size()))) + " ", '=', 14) + q('=') +
               " =====" + t('=') + " =";
      }
      print::WriteReportLineEmphasized(line);
      print::WriteReportLine("");
      return;
    default: return;
  }
  print::WriteReportLineEmphasized(line);
}

// The conditions of both card reports (the ledger has no person range);
// the cost centre is tested while its dimension is switched on.
bool CardInRanges(const TSmallAssetCard& card, const TReportRange& kind, const TReportRange& inventory,
                  const TReportRange* person, const TReportRange& location1, const TReportRange& location2,
                  const TReportRange& location3, const TReportRange& costCentre) {
  // All tests must hold. The bounds are expected right-aligned, as the Normalise functions leave
  // them.
  return InReportRange(card.DMDRUH.view(), kind) && InReportRange(card.DMINVCIS.view(), inventory) &&
         (person == nullptr || InReportRange(card.DMODPMISTO.view(), *person)) &&
         InReportRange(card.DMUMISTEN1.view(), location1) && InReportRange(card.DMUMISTEN2.view(), location2) &&
         InReportRange(card.DMUMISTEN3.view(), location3) &&
         (!codelists::CostCentresOn() || InReportRange(card.DMSTREDISK.view(), costCentre));
}

// The ledger's account table.
struct TLedgerEntry {
  // Empty while the entry is free, which is how AddToAccount finds room.
  std::string account;
  double debit = 0, credit = 0;
};
constexpr int kLedgerAccounts = 50;
constexpr std::string_view kLedgerPicture = "#,###,###,###.##";

// The picture has 16 characters, so a width of 17 keeps at least one blank between neighbouring
// columns.
std::string LedgerAmount(double v) { return PadLeftWith(common::FormatNumberPicture(kLedgerPicture, v), ' ', 17); }

void LedgerPageHeader() {
  common::PrintPageHeaderNarrow(" *** HLAVNÍ KNIHA DROBNÉHO MAJETKU ***"_kam,
                                std::string(" za období ["_kam) + Period() + "]", "");
  print::WriteReportTitleLine("  Účet   Název účtu                                   Má dáti              Dal"_kam);
  print::WriteReportLineRaw(std::string(80, '-'));
}

// Adds to the account's entry (the same account, else the first free one);
// a 51st account finds no room and is left out.
void AddToAccount(std::array<TLedgerEntry, kLedgerAccounts>& table, const std::string& account, double debit,
                  double credit) {
  // Entries are taken from the front without gaps, so reaching a free one means that the account
  // is not in the table yet. With 221 and 321 stored, a posting to 321 adds to the second entry
  // and one to 518 takes the third.
  for (TLedgerEntry& e : table) {
    if (e.account == account || e.account.empty()) {
      e.account = account;
      e.debit += debit;
      e.credit += credit;
      return;
    }
  }
}

}  // namespace

// Any number may be passed, as it is clamped here. The names carry blanks for use in a list; the
// page header trims them.
std::string SmallAssetStateTypeName(int type) {
  const std::string c = codelists::GetDimensionCaption(3);
  switch (ClampType(type)) {
    case 0: return std::string(" Výpis podle inventárních čísel   "_kam);
    case 1: return std::string(" Výpis podle názvu                "_kam);
    case 2: return std::string(" Výpis za odpovědné osoby         "_kam);
    case 3: return std::string(" Výpis za "_kam) + c + std::string(" a inv.číslo   "_kam);
    case 4: return std::string(" Výpis za "_kam) + c + std::string(" a skl.položku "_kam);
    case 5: return std::string(" Výpis za umístění 1              "_kam);
    case 6: return std::string(" Výpis za umístění 2              "_kam);
    case 7: return std::string(" Výpis za umístění 3              "_kam);
    default: return std::string(" Rekapitulace                     "_kam);
  }
}

TStateReportConditions NewStateReportConditions() {
  TStateReportConditions c;
  c.amountPicture = common::AmountPrintPictureWidth(13);
  // The stored type is taken over unchecked; RunSmallAssetStateReport clamps it before use.
  c.type = ReadSmallAssetReportType(kStateSection, kStateKey);
  // ResetReportRange reads the width of each range, so the widths have to be in place once the
  // block is constructed.
  for (TReportRange* r : {&c.kind, &c.inventory, &c.person, &c.location1, &c.location2, &c.location3, &c.costCentre})
    ResetReportRange(*r);
  return c;
}

// To be called after the bounds were entered and before the run, because the cards are compared
// with the bounds as text.
void NormaliseStateReportConditions(TStateReportConditions& c) {
  for (TReportRange* r : {&c.kind, &c.inventory, &c.person, &c.location1, &c.location2, &c.location3, &c.costCentre})
    NormaliseReportRange(*r);
}

// For the grouped types the key begins with the group field, which keeps each group together; what
// follows sets the order inside the group. SortIntoWorkIndex stores the result as the card's index
// key.
std::string SmallAssetStateSortKey(const TSmallAssetCard& c, int type) {
  std::string key;
  switch (ClampType(type)) {
    case 0: key = c.DMINVCIS.str() + NameKey(c); break;
    case 1: key = NameKey(c); break;
    case 2: key = c.DMODPMISTO.str() + NameKey(c); break;
    case 3: key = c.DMSTREDISK.str() + c.DMINVCIS.str() + NameKey(c); break;
    case 4: key = c.DMSTREDISK.str() + c.DMSKLPOL.str() + NameKey(c); break;
    case 5: key = c.DMUMISTEN1.str() + NameKey(c); break;
    case 6: key = c.DMUMISTEN2.str() + NameKey(c); break;
    case 7: key = c.DMUMISTEN3.str() + NameKey(c); break;
    // Type 8 prints no cards, so the name is left out. With the kind after the cost centre, each
    // centre's kinds come together, and the same kind under two centres forms two separate groups.
    default: key = c.DMSTREDISK.str() + c.DMDRUH.str(); break;
  }
  // The cut matches the limit in SortIntoWorkIndex and takes characters from the end, so the
  // leading group field is the last to be touched.
  if (key.size() > 40) key.resize(40);
  return key;
}

// Each code and name is brought to a fixed width first, so a short or empty field cannot shift the
// columns behind it.
std::string SmallAssetStateDetailLine(const TSmallAssetCard& c, int type, const std::string& amountPicture) {
  const std::string inv = FitText(c.DMINVCIS.view(), 8), kind = FitText(c.DMDRUH.view(), 2);
  const std::string name = FitText(c.DMNAZEV.view(), 25), stock = FitText(c.DMSKLPOL.view(), 15);
  const std::string person = FitText(c.DMODPMISTO.view(), 6), centre = FitText(c.DMSTREDISK.view(), 5);
  const std::string l1 = FitText(c.DMUMISTEN1.view(), 2), l2 = FitText(c.DMUMISTEN2.view(), 3);
  const std::string l3 = FitText(c.DMUMISTEN3.view(), 6);
  // Quantity, unit price, total price and date form one block that is the same in types 0 to 7;
  // just the columns around it change places. Group lines and the total line are measured against
  // this block.
  const std::string numbers = " " +
                              common::FormatNumberPicture(common::QuantityPictureWidth(11), double(c.DMMNOZSTVI)) +
                              " " + Amount(amountPicture, double(c.DMJEDNCENA)) + " " +
                              Amount(amountPicture, double(c.DMCELKCENA)) + "  " + DateText(c.DMDZARAZEN);
  auto b = [](int n) { return std::string(size_t(n), ' '); };
  switch (type) {
    case 0:
      return " " + inv + b(2) + kind + b(2) + name + numbers + b(4) + person + " " + centre + b(4) + l1 + b(4) + l2 +
             b(2) + l3;
    case 1:
      return name + " " + inv + " " + kind + numbers + b(5) + person + " " + centre + b(5) + l1 + b(4) + l2 + b(2) + l3;
    case 2:
      return " " + person + b(2) + name + b(6) + inv + " " + kind + numbers + " " + centre + b(4) + l1 + b(4) + l2 +
             b(2) + l3;
    case 3:
      return " " + centre + " " + inv + " " + kind + " " + name + numbers + b(4) + person + b(5) + l1 + b(4) + l2 +
             b(2) + l3;
    case 4:
      return " " + centre + " " + stock + " " + kind + " " + name + numbers + " " + person + b(5) + l1 + b(4) + l2 +
             b(2) + l3;
    case 5:
      return b(4) + l1 + b(2) + inv + " " + kind + " " + name + b(2) + numbers + b(4) + person + " " + centre + b(3) +
             l2 + b(2) + l3;
    case 6:
      return b(3) + l2 + b(2) + inv + " " + kind + " " + name + b(2) + numbers + b(4) + person + " " + centre + b(4) +
             l1 + b(2) + l3;
    case 7:
      return " " + l3 + b(2) + inv + " " + kind + " " + name + b(2) + numbers + b(4) + person + " " + centre + b(4) +
             l1 + b(4) + l2;
    default: return {};
  }
}

void RunSmallAssetStateReport(TStateReportConditions& c) {
  TSmallAssetTable<TSmallAssetCard>& cards = SmallAssetCards();
  // Clamped before it is stored and before it indexes the width tables, so the INI file receives a
  // valid type.
  c.type = int8_t(ClampType(c.type));
  const int type = c.type;
  // Stored before the output is opened, so the choice is kept even when the opening fails or the
  // run is interrupted.
  WriteSmallAssetReportType(kStateSection, kStateKey, c.type);
  cards.Record = TSmallAssetCard{};
  c.aborted = false;
  const std::string output = SmallAssetFileName(8);
  // Has to be set before the opening, which is given the page-header procedure that reads it.
  // Every way out of the run sets it back to null, since the conditions belong to the caller.
  gState = &c;
  if (!OpenSmallAssetReportOutput(output, StatePageHeader)) {
    gState = nullptr;
    return;
  }
  // The sort reads through the buffer of the shared card record, so that record holds no
  // particular card afterwards. A failed or interrupted sort marks the run aborted, and no line of
  // the report is written.
  const bool sorted = SortIntoWorkIndex(
      cards.File, kSmallAssetCardWorkIndex, cards.Bytes(), " Třídění stavu drobného majetku "_kam,
      [type](const uint8_t* r) { return SmallAssetStateSortKey(*reinterpret_cast<const TSmallAssetCard*>(r), type); });
  if (!sorted) {
    c.aborted = true;
  } else {
    const uint32_t total = uint32_t(recfile::UsedRecordCount(cards.File));
    progress::Open("Výpis stavu drobného majetku"_kam);
    // The groups of the sort order and the sum of the whole report; inner is used by type 8 alone.
    TReportGroup outer, inner, sum;
    uint32_t done = 0;
    // Puts the reading back to the start of the index, so that the first ReadNextByKey returns the
    // lowest key.
    recfile::ClearKeyPosition(cards.File, kSmallAssetCardWorkIndex);
    int32_t number = 0;
    std::string key;
    while (!c.aborted && recfile::ReadNextByKey(cards.File, cards.Bytes(), kSmallAssetCardWorkIndex, number, key)) {
      // Refers to the shared record, which the next read overwrites; whatever must outlast this
      // card is copied into the groups.
      const TSmallAssetCard& card = cards.Record;
      // A card with no quantity left is neither printed nor counted in a group or in the total.
      if (!common::IsZeroRealAlt(double(card.DMMNOZSTVI))) {
        progress::Step(done, total);
        const bool meets =
            CardInRanges(card, c.kind, c.inventory, &c.person, c.location1, c.location2, c.location3, c.costCentre);
        if (meets) {
          const double values[2] = {double(card.DMMNOZSTVI), double(card.DMCELKCENA)};
          // The overall sum is added here for every type, independently of the group lines.
          AddToGroup(sum, values, 2);
          if (type <= 1) {
            print::WriteReportLine(SmallAssetStateDetailLine(card, type, c.amountPicture));
          } else if (type <= 7) {
            // The group rule runs before the detail line: on a new key it writes the finished
            // group first, so that line stands below its own cards and above the first card of the
            // next group.
            ApplyGroupRule(outer, GroupField(card, type), values, 2,
                           [type](const TReportGroup& g) { WriteStateGroupLine(type, g, false); });
            print::WriteReportLine(SmallAssetStateDetailLine(card, type, c.amountPicture));
          } else {
            // A kind group also ends where the cost centre changes.
            const std::string centre = GroupField(card, 8);
            // The key of inner is the kind alone, so a new centre beginning with the same kind
            // would go on adding to the old group. If centre 10 ends with kind 3 and centre 20
            // begins with kind 3, the line for kind 3 is written here and inner emptied, and the
            // rule below starts it afresh. With a different kind the rule writes the line itself.
            if (outer.count > 0 && outer.key != centre && inner.key == card.DMDRUH.str()) {
              WriteStateGroupLine(8, inner, true);
              inner = TReportGroup{};
            }
            ApplyGroupRule(inner, card.DMDRUH.str(), values, 2,
                           [](const TReportGroup& g) { WriteStateGroupLine(8, g, true); });
            // Called after the inner rule, so the last kind of a centre is printed before the
            // centre's own line.
            ApplyGroupRule(outer, centre, values, 2, [](const TReportGroup& g) { WriteStateGroupLine(8, g, false); });
          }
        }
      }
      // An interruption ends the loop, but the closing lines are still written;
      // FinishSmallAssetReport then deletes the whole output.
      if (progress::AskInterruptOnKey()) c.aborted = true;
    }
    // The group rule writes a group when the next one begins, so the last group is still held here
    // and has to be written. For type 8 the kind goes before its centre, as in the loop.
    if (type >= 2 && type <= 7) WriteStateGroupLine(type, outer, false);
    if (type == 8) {
      WriteStateGroupLine(8, inner, true);
      WriteStateGroupLine(8, outer, false);
    }
    if (type <= 7) {
      print::WriteReportLineEmphasized(std::string(size_t(kRuleWidth[type]), '='));
      // The 15 blanks cover the unit price: one blank, 13 columns and one blank, which puts the
      // total price under its own column.
      print::WriteReportLineEmphasized(
          std::string("   Součet za sestavu"_kam) + std::string(size_t(kTotalGap[type]), ' ') +
          Amount(c.amountPicture, sum.sums[0]) + std::string(15, ' ') + Amount(c.amountPicture, sum.sums[1]));
    } else {
      print::WriteReportLine(std::string(70, '='));
      // Caption and blanks take 18 + 18 = 36 columns, the same as the text of a kind line (2 + 2 +
      // 5 + 27), so the sums stand under those of the kinds.
      print::WriteReportLineEmphasized(std::string(" Součet za sestavu"_kam) + std::string(18, ' ') +
                                       Amount(c.amountPicture, sum.sums[0]) + std::string(6, ' ') +
                                       Amount(c.amountPicture, sum.sums[1]));
    }
    WriteConditionsListing({{" Druh drob.majetku od : "_kam, &c.kind},
                            {"  Inventární číslo od : "_kam, &c.inventory},
                            {"   Odpovědná osoba od : "_kam, &c.person},
                            {"        Umístění 1 od : "_kam, &c.location1},
                            {"        Umístění 2 od : "_kam, &c.location2},
                            {"        Umístění 3 od : "_kam, &c.location3}},
                           c.costCentre);
    progress::Close();
  }
  FinishSmallAssetReport(output, c.aborted);
  gState = nullptr;
}

TLedgerReportConditions NewLedgerReportConditions() {
  TLedgerReportConditions c;
  for (TReportRange* r : {&c.kind, &c.inventory, &c.location1, &c.location2, &c.location3, &c.costCentre})
    ResetReportRange(*r);
  return c;
}

void NormaliseLedgerReportConditions(TLedgerReportConditions& c) {
  for (TReportRange* r : {&c.kind, &c.inventory, &c.location1, &c.location2, &c.location3, &c.costCentre})
    NormaliseReportRange(*r);
}

// Prints one line per account instead of one per card. After the sort the run goes on to its end,
// as its reading loop does not ask for an interruption.
void RunSmallAssetLedgerReport(TLedgerReportConditions& c) {
  TSmallAssetTable<TSmallAssetCard>& cards = SmallAssetCards();
  cards.Record = TSmallAssetCard{};
  c.aborted = false;
  const std::string output = SmallAssetFileName(9);
  gLedger = &c;
  if (!OpenSmallAssetReportOutput(output, LedgerPageHeader)) {
    gLedger = nullptr;
    return;
  }
  // The amounts are gathered by account, so the order of kinds is not the order of print; it
  // decides which accounts take entries of the table first.
  const bool sorted =
      SortIntoWorkIndex(cards.File, kSmallAssetCardWorkIndex, cards.Bytes(), " Třídění stavu drobného majetku "_kam,
                        [](const uint8_t* r) { return reinterpret_cast<const TSmallAssetCard*>(r)->DMDRUH.str(); });
  if (!sorted) {
    c.aborted = true;
  } else {
    std::array<TLedgerEntry, kLedgerAccounts> table{};
    const uint32_t total = uint32_t(recfile::UsedRecordCount(cards.File));
    progress::Open("Hlavní kniha drobného majetku"_kam);
    uint32_t done = 0;
    recfile::ClearKeyPosition(cards.File, kSmallAssetCardWorkIndex);
    int32_t number = 0;
    std::string key;
    while (recfile::ReadNextByKey(cards.File, cards.Bytes(), kSmallAssetCardWorkIndex, number, key)) {
      const TSmallAssetCard& card = cards.Record;
      if (common::IsZeroRealAlt(double(card.DMMNOZSTVI))) continue;
      progress::Step(done, total);
      const bool meets =
          CardInRanges(card, c.kind, c.inventory, nullptr, c.location1, c.location2, c.location3, c.costCentre);
      if (!meets) continue;
      const double price = double(card.DMCELKCENA);
      // Each card is posted twice with its total price, to the debit of its kind's 'S' account and
      // to the credit of its 'O' account. A card of 1,500 adds 1,500 to each side, and kinds that
      // share an account add up in one entry.
      AddToAccount(table, assets::SmallAssetKindAccount(card.DMDRUH.view(), 'S'), price, 0);
      AddToAccount(table, assets::SmallAssetKindAccount(card.DMDRUH.view(), 'O'), 0, price);
    }
    // Unused entries get the highest six-digit number, so the sort puts them behind the real
    // accounts instead of in front, and the print loop passes over them by that number.
    for (TLedgerEntry& e : table)
      if (e.account.empty()) e.account = "999999";
    std::stable_sort(table.begin(), table.end(),
                     [](const TLedgerEntry& a, const TLedgerEntry& b) { return a.account < b.account; });
    double debit = 0, credit = 0;
    for (const TLedgerEntry& e : table) {
      // The account of a kind that is missing from the list ("000000")
      // sorts first; it is left out so that the other accounts still print.
      if (e.account == "999999" || common::IsBlankOrZero(e.account)) continue;
      // An account with nothing on either side gets no line; an amount on one side is enough to
      // print it.
      if (common::IsZeroRealAlt(e.debit) && common::IsZeroRealAlt(e.credit)) continue;
      print::WriteReportLine(e.account + "   " + FitText(codelists::GetAccountName(e.account), 35) +
                             LedgerAmount(e.debit) + LedgerAmount(e.credit));
      // Added after the skips above, so the totals are the sums of the printed lines.
      debit += e.debit;
      credit += e.credit;
    }
    print::WriteReportLineRaw(std::string(80, '-'));
    // 9 + 11 + 24 = 44 columns, as many as a six-digit account, three blanks and the 35-character
    // name take, so both totals stand under their columns.
    print::WriteReportLine(std::string(9, ' ') + "C e l k e m" + std::string(24, ' ') + LedgerAmount(debit) +
                           LedgerAmount(credit));
    print::WriteReportLineRaw(std::string(80, '='));
    WriteConditionsListing({{" Druh drob.majetku od : "_kam, &c.kind},
                            {"  Inventární číslo od : "_kam, &c.inventory},
                            {"        Umístění 1 od : "_kam, &c.location1},
                            {"        Umístění 2 od : "_kam, &c.location2},
                            {"        Umístění 3 od : "_kam, &c.location3}},
                           c.costCentre);
    progress::Close();
  }
  FinishSmallAssetReport(output, c.aborted);
  gLedger = nullptr;
}

}  // namespace orb::smallassets
