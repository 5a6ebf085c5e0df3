// The inventory (MA_INV), the asset general ledger (MA_HLKN) and the
// depreciation report (MA_ODPI) over the asset cards.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_report_lines.h"
#include "assets/core/asset_reports.h"
#include "assets/core/asset_state.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/dimension_texts.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/page_header.h"
#include "recfile/open_close.h"
#include "records/assets/asset_code_lists.h"
#include "records/shell/folders.h"

namespace orb::assets {

namespace {

using print::WriteReportLine;
using print::WriteReportLineEmphasized;

// Five places wide; the width of the closing line of the inventory counts on it.
std::string Count(int32_t n) { return common::FormatIntegerPicture("#####", n); }
// Serves only as the full amount for the progress display. It counts the records of the table, not
// the cards that pass the report's conditions.
uint32_t LiveCards() { return LiveRecords(AssetState().File); }

// The sort of the cards into index 11 by the key.
bool SortCards(std::string_view title, const std::function<std::string(const TAssetCard&)>& key) {
  // The engine hands over raw record bytes; CardOf views them as a card so that the reports can
  // build their keys from named fields.
  return SortRecordsIntoIndex(AssetState().File, kCardReportIndex, title,
                              [&](const uint8_t* rec) { return key(CardOf(rec)); });
}
// The walk reads each card into AssetState().Current. The list functions hold a reference to that
// buffer as k, so k is a different card at each call of visit, and nothing taken from it by
// reference may be kept for the next one.
void WalkCards(const std::function<bool()>& visit) {
  WalkReportIndex(AssetState().File, kCardReportIndex, reinterpret_cast<uint8_t*>(&AssetState().Current),
                  [&](int32_t) { return visit(); });
}

// ---- Inventory --------------------------------------------------------------------

struct TInventoryRun {
  TAssetReportConditions* c = nullptr;
  int v = 0;
  TReportGroup group;
  double total = 0;
  int32_t items = 0;
};
// The page header procedure takes no arguments, so the running report is passed to it through this
// pointer. It points to a local variable of RunAssetInventoryReport and is valid only while that
// function runs the report file.
TInventoryRun* gInventory = nullptr;

// The captions follow the column order of InventoryDetail variant by variant, so a column moved or
// widened there has to be changed here too. Without a running report nothing is printed.
void InventoryPageHeader() {
  if (gInventory == nullptr) return;
  const int v = gInventory->v;
  common::PrintPageHeader(std::string("*** INVENTURA MAJETKU ***"), ReportTrim(AssetReportVariantName(arkInventory, v)),
                          ForPeriodText(), 132);
  const std::string note = std::string("  P o z n á m k a"_kam);
  std::string caption;
  switch (v) {
    case 0:
      caption =
          std::string(" Inv.číslo  Název                 S K P -  OS Zařazení Pořizovací cena  Výrobní číslo  "_kam) +
          L5(3) + "  " + L5(4) + "  " + L5(6) + note;
      break;
    case 1:
      caption = " " + L5(3) + std::string(" Inv.číslo  Název                 S K P -  OS Zařazení  "_kam) +
                std::string("Pořizov.cena  Výrobní číslo  Umístění  "_kam) + L5(4) + "  " + L5(6) + note;
      break;
    default:
      caption =
          std::string(
              " Inv.číslo  Název                 S K P -  OS Zařazení  Pořizov.cena  Výrobní číslo  Umístění  "_kam) +
          L5(3) + "  " + L5(4) + "  " + L5(6) + note;
      break;
  }
  // The dimension captions and the note caption may make the line longer than the page, so it is
  // cut to the 132 characters of the rule below it.
  print::WriteReportTitleLine(ReportCut(caption, 132));
  print::WriteReportLineRaw(std::string(132, '-'));
}

// The price is MACELKUCEN, the same field that ListInventory sums, so the lines agree with their
// subtotals. The underscores at the end form the column for handwritten notes: 24, 17 or 16
// characters, whatever the other columns of the variant leave free.
void InventoryDetail(const TInventoryRun& r, const TAssetCard& k) {
  const std::string name = FixedText(k.MANAZEV.view(), 20), skp = FormatSkpCode(k.MASKP.view());
  const std::string date = ShortDateText(k.MADZARAZEN);
  const std::string price = common::FormatNumberPicture(r.c->ReportAmountPicture, double(k.MACELKUCEN));
  const std::string serial = FixedText(k.MAVYRCISLO.view(), 14);
  switch (r.v) {
    case 0:
      WriteReportLine("  " + k.MAINVCIS.str() + "  " + name + "  " + skp + " " + k.MAOS.str() + " " + date + "   " +
                      price + " " + serial + "  " + k.MASTREDISK.str() + "   " + k.MAVYKON.str() + "   " +
                      k.MASTROJ.str() + "  " + std::string(24, '_'));
      break;
    case 1:
      WriteReportLine(" " + k.MASTREDISK.str() + "  " + k.MAINVCIS.str() + "  " + name + "  " + skp + " " +
                      k.MAOS.str() + " " + date + " " + price + " " + serial + "    " + k.MAUMISTENI.str() + "   " +
                      k.MAVYKON.str() + "   " + k.MASTROJ.str() + "  " + std::string(17, '_'));
      break;
    default:
      WriteReportLine("  " + k.MAINVCIS.str() + "  " + name + "  " + skp + " " + k.MAOS.str() + " " + date + " " +
                      price + " " + serial + "    " + k.MAUMISTENI.str() + "  " + k.MASTREDISK.str() + "   " +
                      k.MAVYKON.str() + "   " + k.MASTROJ.str() + "  " + std::string(16, '_'));
      break;
  }
}

// Called by FeedReportGroup for a group that has ended and once by ListInventory for the last one.
// It knows two groupings only: by location in variant 0, otherwise by cost centre, so variant 2
// must not come here.
void InventoryGroupLine(const TInventoryRun& r, const TReportGroup& g) {
  const std::string sum = FormatAmountComma(g.Sums[0], 15, '-');
  if (r.v == 0) {
    WriteReportLineEmphasized(std::string("--- Za umístění : "_kam) + g.Key + " " +
                              ReportPad(ReportTrim(AssetLocationName(g.Key)) + " ", '-', 30) + sum +
                              std::string(42, '-') + std::string(" Počet položek "_kam) + Count(g.Count));
  } else {
    WriteReportLineEmphasized("--- " + DimensionColumnText(3, 9) + " : " + g.Key + " " +
                              ReportPad(ReportTrim(codelists::GetCostCentreName(g.Key)) + " ", '-', 37) + sum + " " +
                              std::string(37, '-') + std::string(" Počet položek "_kam) + Count(g.Count));
  }
  WriteReportLine("");
}

void ListInventory(TInventoryRun& r) {
  TAssetReportConditions& c = *r.c;
  const TAssetCard& k = AssetState().Current;
  progress::Open("Inventura majetku");
  const uint32_t live = LiveCards();
  uint32_t done = 0;
  auto line = [&](const TReportGroup& g) { InventoryGroupLine(r, g); };
  WalkCards([&] {
    if (progress::Interrupted()) return false;
    progress::Step(done, live);
    // Returning true skips the card and goes on with the walk; only false ends it.
    if (!CardOpenInCurrentPeriod(k) || !CardInReportRanges(c, k)) return true;
    const double price = double(k.MACELKUCEN);
    // A card with another R is still listed and still fed to its group, but it enters neither the
    // report total nor the item count. The group sums therefore need not add up to the total at
    // the end.
    if (k.R == 0) {
      r.total += price;
      ++r.items;
    }
    // The group is fed before the card's own line is printed. With locations 001, 001, 002 the
    // third card first closes group 001 with its subtotal and only then appears itself. This
    // relies on the cards being sorted by the same key.
    if (r.v == 0) FeedReportGroup(r.group, k.MAUMISTENI.str(), &price, 1, line);
    else if (r.v == 1) FeedReportGroup(r.group, k.MASTREDISK.str(), &price, 1, line);
    InventoryDetail(r, k);
    return true;
  });
  // An interrupted report is still finished with its totals, which then cover only the cards
  // walked so far; the flag tells the caller so.
  if (progress::Interrupted()) c.Aborted = true;
  // No further key change follows the last card, so its group is closed by hand.
  if (r.v == 0 || r.v == 1) InventoryGroupLine(r, r.group);
  // Blanks before and after the total, by variant; r.v must be 0 to 2. The first number puts the
  // sum under the price column. Each pair adds up to 93, and with 15 for the sum, 19 for the text
  // and 5 for the count the line is 132 characters wide.
  static constexpr int kBlanks[3][2] = {{55, 38}, {59, 34}, {53, 40}};
  WriteReportLineEmphasized(std::string(132, '='));
  WriteReportLineEmphasized(std::string(size_t(kBlanks[r.v][0]), ' ') + FormatAmountComma(r.total, 15, ' ') +
                            std::string(size_t(kBlanks[r.v][1]), ' ') + std::string("Položek za sestavu "_kam) +
                            Count(r.items));
  PrintAssetReportConditions(c);
  progress::Close();
}

// ---- General ledger ----------------------------------------------------------------

inline constexpr size_t kLedgerSlots = 70;
// An empty Account marks a slot not yet taken. Debit and credit are gathered separately and not
// set off against each other.
struct TLedgerEntry {
  std::string Account;
  double Debit = 0, Credit = 0;
};
struct TLedgerRun {
  TAssetReportConditions* c = nullptr;
  std::array<TLedgerEntry, kLedgerSlots> table;
  bool overflowLogged = false;
};

// Adds both amounts to the account's slot, or takes the first free one. Slots are filled from the
// front and none is released, so reaching an empty one proves that the account is not in the
// table. The text is brought to 6 characters first, so that the same account always compares
// equal.
void Post(TLedgerRun& r, std::string_view account, double debit, double credit) {
  const std::string a = FixedText(account, 6);
  for (TLedgerEntry& e : r.table) {
    if (e.Account.empty()) e.Account = a;
    if (e.Account != a) continue;
    e.Debit += debit;
    e.Credit += credit;
    return;
  }
  // The table holds 70 accounts; the amounts of any further one are left
  // out of the report (the run says so in the program log, once).
  if (!r.overflowLogged)
    WriteProgramLogLine(std::string("Hlavní kniha majetku - více než 70 účtů, účet vynechán: "_kam) + a);
  // Set after the first account left out, so later ones do not write to the log again.
  r.overflowLogged = true;
}

// The accounting values are split in two: the tax value goes to one account and the difference
// between accounting and tax to another. With prices of 120 and 100 the debits are 100 and 20;
// with accumulated depreciation of 36 and 30 the credits are 30 and 6. Each pair adds up to the
// accounting value, and the difference turns negative when the tax value is the higher one.
void PostCard(TLedgerRun& r, const TAssetCard& k) {
  const int m = CurrentPeriodMonth();
  if (CardOpenInCurrentPeriod(k)) {
    // Accumulated depreciation is the opening amount stored on the card plus the sum worked out
    // for the current month.
    const double tax = double(k.MADOKPR) + AssetMonthlySum(k, m, false, 'D');
    const double accounting = double(k.MAUOKPR) + AssetMonthlySum(k, m, false, 'U');
    Post(r, k.MAUCETST.view(), double(k.MACELKDCEN), 0);
    Post(r, k.MAUCETKST.view(), double(k.MACELKUCEN) - double(k.MACELKDCEN), 0);
    Post(r, k.MAUCETOP.view(), 0, tax);
    Post(r, k.MAUCETKOP.view(), 0, accounting - tax);
    Post(r, FindPostingRuleAccount(k.MASKP.view(), k.MATYPMAJET, false, 'Z'), double(k.MAKCZVYSEN), 0);
  }
  // Independent of the condition above: a card not open in the current period still posts its
  // depreciation here when R is 0, although its price and accumulated depreciation are left out.
  if (k.R == 0) {
    const int32_t transfer = AssetPeriodSettings().SuccessorTransferDate;
    // Unlike the sums above, these leave out the opening amounts and take the successor transfer
    // date into account. The tax part and the difference go to the accounts of two separate
    // posting rules.
    const double tax = AssetMonthlySum(k, m, true, 'D', transfer);
    const double accounting = AssetMonthlySum(k, m, true, 'U', transfer);
    Post(r, FindPostingRuleAccount(k.MASKP.view(), k.MATYPMAJET, true, 'D'), tax, 0);
    Post(r, FindPostingRuleAccount(k.MASKP.view(), k.MATYPMAJET, false, 'D'), accounting - tax, 0);
  }
}

void LedgerPageHeader() {
  common::PrintPageHeaderNarrow("", std::string("***  HLAVNÍ KNIHA MAJETKU  ***"_kam), " " + ForPeriodText());
  print::WriteReportTitleLine(
      std::string("  Účet   Název účtu                                   Má dáti              Dal"_kam));
  print::WriteReportLineRaw(std::string(80, '-'));
}

// The picture is 16 characters wide, so padding to 17 keeps at least one blank between the two
// amount columns.
std::string LedgerAmount(double v) { return ReportLeftPad(common::FormatNumberPicture("#,###,###,###.##", v), 17); }

// One side that is not zero is enough. An account with equal debit and credit is printed too,
// since its turnover matters and not its balance.
bool Printable(const TLedgerEntry& e) { return !common::IsZeroReal(e.Debit) || !common::IsZeroReal(e.Credit); }
// Amounts posted to account 000000 are gathered like others but are neither printed nor added to
// the total.
bool Unused(const TLedgerEntry& e) { return e.Account.empty() || e.Account == "000000"; }

void PrintLedger(TLedgerRun& r) {
  // Unused slots go to the end; by text alone the empty ones would come first. The rest are
  // compared as text, which for numbers of the same length is also their numeric order.
  std::stable_sort(r.table.begin(), r.table.end(), [](const TLedgerEntry& a, const TLedgerEntry& b) {
    if (Unused(a) != Unused(b)) return Unused(b);
    return a.Account < b.Account;
  });
  auto line = [](const TLedgerEntry& e) {
    WriteReportLine(e.Account + "   " + FixedText(codelists::GetAccountName(e.Account), 35) + LedgerAmount(e.Debit) +
                    LedgerAmount(e.Credit));
  };
  double debit = 0, credit = 0;
  for (const TLedgerEntry& e : r.table) {
    // The first part holds the accounts below 500000 and is the only one with a total. An account
    // 042000 reads as 42000 and belongs here, 551000 waits for the second part. A text that does
    // not begin with a number reads as 0 and is listed here as well.
    if (Unused(e) || std::atol(e.Account.c_str()) >= 500000 || !Printable(e)) continue;
    line(e);
    debit += e.Debit;
    credit += e.Credit;
  }
  print::WriteReportLineRaw(std::string(80, '-'));
  // 9 + 11 + 24 characters make 44, the width of account, gap and name in the lines above (6 + 3 +
  // 35), so the totals stand under their columns.
  WriteReportLine(std::string(9, ' ') + "C e l k e m" + std::string(24, ' ') + LedgerAmount(debit) +
                  LedgerAmount(credit));
  print::WriteReportLineRaw(std::string(80, '='));
  WriteReportLine("");
  for (const TLedgerEntry& e : r.table)
    if (!Unused(e) && std::atol(e.Account.c_str()) >= 500000 && Printable(e)) line(e);
  PrintAssetReportConditions(*r.c);
}

// ---- Depreciation ------------------------------------------------------------------

constexpr int kDepreciationWidth[5] = {124, 105, 85, 124, 124};

// Which groups are used depends on the variant: skp and section in 0 and 1, section alone in 2,
// section and centre in 3, none in 4. The two totals are the monthly and the summed depreciation,
// in the same order as in the groups' sums.
struct TDepreciationRun {
  TAssetReportConditions* c = nullptr;
  int v = 0;
  TReportGroup skp, section, centre;
  double total[2] = {};
};
// Set by RunAssetDepreciationReport for the time of the run, for the same reason as gInventory.
TDepreciationRun* gDepreciation = nullptr;

void DepreciationPageHeader() {
  if (gDepreciation == nullptr) return;
  const TDepreciationRun& r = *gDepreciation;
  // Only 'D' means tax depreciation; any other basis is handled as accounting, here as in
  // DepreciationValues.
  common::PrintPageHeader(r.c->Basis == 'D' ? std::string("*** DAŇOVÝ ODPIS MAJETKU ***"_kam)
                                            : std::string("*** ÚČETNÍ ODPIS MAJETKU ***"_kam),
                          ReportTrim(AssetReportVariantName(arkDepreciation, r.v)), ForPeriodText(),
                          kDepreciationWidth[r.v]);
  const std::string amounts = std::string("TypO Posl.odpis  Měsíční odpis  Celkem odpisy  "_kam);
  std::string caption;
  switch (r.v) {
    case 0:
      caption = std::string(" S K P -  OS Inv.číslo  Název                           "_kam) + amounts + L5(3) + "  " +
                L5(4) + "  " + L5(6);
      break;
    case 1:
      caption = std::string(
          " S K P -  OS Název                                                       Měsíční odpis  Celkem odpisy"_kam);
      break;
    case 2:
      caption = std::string(" Oddíl  S K P           Název                           Měsíční odpis Celkem odpisy"_kam);
      break;
    case 3:
      caption = " " + L5(3) + std::string("  S K P -  OS Inv.číslo  Název                         "_kam) + "  " +
                amounts + L5(4) + "  " + L5(6);
      break;
    default:
      caption = std::string(" Inv.číslo  S K P -  OS  Název                           "_kam) + amounts + L5(3) + "  " +
                L5(4) + "  " + L5(6);
      break;
  }
  print::WriteReportTitleLine(ReportCut(caption, 132));
  print::WriteReportLineRaw(std::string(size_t(kDepreciationWidth[r.v]), '-'));
}

struct TDepreciationValues {
  double monthly = 0, total = 0;
  uint8_t method = 0;
};
// Picks the figures of one basis, so the rest of the report need not tell tax from accounting. The
// total is the monthly sum alone, without the opening amount that PostCard adds.
TDepreciationValues DepreciationValues(const TAssetCard& k, char basis) {
  const int m = CurrentPeriodMonth();
  const bool tax = basis == 'D';
  TDepreciationValues v;
  // Months count from 1 and the array from 0, so March is element 2. A period month of 0 would
  // read before the array.
  v.monthly = double(tax ? k.MADOOPR[m - 1] : k.MAUOOPR[m - 1]);
  v.total = AssetMonthlySum(k, m, false, tax ? 'D' : 'U');
  v.method = tax ? k.MATYPDANO : k.MATYPUCTO;
  return v;
}

// Prints one card. Variants 1 and 2 show sums only and do not call it, so the default branch
// stands for variant 4.
void DepreciationLine(const TDepreciationRun& r, const TAssetCard& k, const TDepreciationValues& v) {
  const std::string& pic = r.c->ReportAmountPicture;
  const std::string skp = FormatSkpCode(k.MASKP.view()), name = FixedText(k.MANAZEV.view(), 30);
  const std::string method = common::FormatIntegerPicture("#####", v.method), date = ShortDateText(k.MADODPISU);
  const std::string monthly = common::FormatNumberPicture(pic, v.monthly),
                    total = common::FormatNumberPicture(pic, v.total);
  const std::string tail = k.MAVYKON.str() + "   " + k.MASTROJ.str();
  switch (r.v) {
    case 0:
      WriteReportLine(" " + skp + " " + k.MAOS.str() + "  " + k.MAINVCIS.str() + "  " + name + " " + method + "   " +
                      date + "  " + monthly + "  " + total + "  " + k.MASTREDISK.str() + "   " + tail);
      break;
    case 3:
      WriteReportLine(" " + k.MASTREDISK.str() + "  " + skp + " " + k.MAOS.str() + "  " + k.MAINVCIS.str() + "  " +
                      name + " " + method + "   " + date + " " + monthly + "   " + total + "  " + tail);
      break;
    default:
      WriteReportLine("  " + k.MAINVCIS.str() + "  " + skp + " " + k.MAOS.str() + "  " + name + " " + method + "   " +
                      date + "  " + monthly + "  " + total + "  " + k.MASTREDISK.str() + "   " + tail);
      break;
  }
}

void DepreciationSkpLine(const TDepreciationRun& r, const TReportGroup& g) {
  // The group key is taken apart by position: 6 characters of SKP, 6 for the second argument of
  // ClassificationName, 2 of MAOS. It comes from SkpGroupKey, and a change of the layout there has
  // to be followed here.
  const std::string skp = ReportTrim(FormatSkpCode(KeyPart(g.Key, 0, 6)));
  const std::string name = ClassificationName(KeyPart(g.Key, 0, 6), KeyPart(g.Key, 6, 6), KeyPart(g.Key, 12, 2), 1);
  // In variant 0 this is a subtotal below the cards, filled with dashes. In variant 1 no cards are
  // printed, so it is an ordinary row filled with blanks, and MAOS gets a column of its own.
  if (r.v == 0)
    WriteReportLineEmphasized("-" + ReportPad(skp, '-', 9) + ReportPad(ReportTrim(ReportCut(name, 50)) + " ", '-', 63) +
                              FormatAmountComma(g.Sums[0], 13, '-') + " " + FormatAmountComma(g.Sums[1], 14, '-') +
                              " " + std::string(22, '-'));
  else
    WriteReportLineEmphasized(" " + ReportPad(skp, ' ', 8) + " " + FixedText(KeyPart(g.Key, 12, 2), 2) + " " +
                              ReportPad(ReportTrim(ReportCut(name, 59)) + " ", ' ', 60) +
                              FormatAmountComma(g.Sums[0], 13, ' ') + " " + FormatAmountComma(g.Sums[1], 14, ' '));
}

// In variant 2 the section is the row itself, hence blanks instead of "=" and no empty line after
// it. The default branch serves variant 3, where the cost centre line that can follow brings the
// empty line.
void DepreciationSectionLine(const TDepreciationRun& r, const TReportGroup& g) {
  const std::string sec = ReportTrim(g.Key), name = SectionName(g.Key);
  const double* s = g.Sums;
  switch (r.v) {
    case 0:
      WriteReportLineEmphasized("====" + std::string("Za oddíl SKP : "_kam) + ReportPad(sec + " ", '=', 3) +
                                ReportPad(ReportCut(name, 40) + " ", '=', 51) + FormatAmountComma(s[0], 13, '=') + " " +
                                FormatAmountComma(s[1], 14, '=') + " " + std::string(22, '='));
      WriteReportLine("");
      break;
    case 1:
      WriteReportLineEmphasized("====" + std::string(" Za oddíl SKP : "_kam) + ReportPad(sec, ' ', 3) +
                                ReportPad(ReportCut(name, 49) + " ", '=', 50) + FormatAmountComma(s[0], 13, '=') + " " +
                                FormatAmountComma(s[1], 14, '=') + " " + std::string(3, '='));
      WriteReportLine("");
      break;
    case 2:
      WriteReportLineEmphasized(" " + ReportPad(sec + " ", ' ', 3) + ReportPad(ReportCut(name, 49) + " ", ' ', 52) +
                                FormatAmountComma(s[0], 13, ' ') + " " + FormatAmountComma(s[1], 13, ' '));
      break;
    default:
      WriteReportLineEmphasized("===" + std::string(" Za oddíl SKP : "_kam) + ReportPad(sec, ' ', 3) +
                                ReportPad(ReportCut(name, 45) + " ", '=', 57) + FormatAmountComma(s[0], 13, '=') + " " +
                                FormatAmountComma(s[1], 15, '=') + " " + std::string(15, '='));
      break;
  }
}

void DepreciationCentreLine(const TReportGroup& g) {
  WriteReportLineEmphasized(
      "===" + std::string(" Celkem za ") + DimensionColumnText(3, 9) + " : " + ReportPad(g.Key + " ", '=', 6) +
      ReportPad(ReportCut(codelists::GetCostCentreName(g.Key), 40) + " ", '=', 47) +
      FormatAmountComma(g.Sums[0], 13, '=') + " " + FormatAmountComma(g.Sums[1], 15, '=') + " " + std::string(15, '='));
  WriteReportLine("");
}

// The sort has to begin with the outermost group, otherwise a group would break up and print
// several subtotals. The inventory number comes last and only orders the cards within a group, so
// variants 1 and 2, which print no cards, do without it.
std::string DepreciationSortKey(const TAssetCard& k, int v) {
  switch (v) {
    case 0: return CardSection(k) + k.MASKP.str() + k.MAOS.str() + k.MAINVCIS.str();
    case 1: return CardSection(k) + k.MASKP.str() + k.MAOS.str();
    case 2: return CardSection(k);
    case 3: return k.MASTREDISK.str() + CardSection(k) + k.MAINVCIS.str();
    default: return k.MAINVCIS.str();
  }
}

void ListDepreciation(TDepreciationRun& r) {
  TAssetReportConditions& c = *r.c;
  const TAssetCard& k = AssetState().Current;
  progress::Open(c.Basis == 'D' ? std::string("Daňový odpis majetku"_kam) : std::string("Účetní odpis majetku"_kam));
  const uint32_t live = LiveCards();
  uint32_t done = 0;
  auto skpLine = [&](const TReportGroup& g) { DepreciationSkpLine(r, g); };
  auto sectionLine = [&](const TReportGroup& g) { DepreciationSectionLine(r, g); };
  WalkCards([&] {
    if (progress::Interrupted()) return false;
    // The test differs from the one in the inventory, which asks CardOpenInCurrentPeriod, so the
    // two reports need not cover the same cards.
    if (!CardInCurrentPeriod(k)) return true;
    progress::Step(done, live);
    if (!CardInReportRanges(c, k)) return true;
    const TDepreciationValues v = DepreciationValues(k, c.Basis);
    const double values[2] = {v.monthly, v.total};
    r.total[0] += v.monthly;
    r.total[1] += v.total;
    switch (r.v) {
      case 0:
      case 1:
        // The inner group is fed before the outer one. When both keys change, the SKP subtotal is
        // printed first and the section subtotal below it; the other order would put a section's
        // sum above its last SKP line.
        FeedReportGroup(r.skp, SkpGroupKey(k), values, 2, skpLine);
        FeedReportGroup(r.section, CardSection(k), values, 2, sectionLine);
        if (r.v == 0) DepreciationLine(r, k, v);
        break;
      case 2: FeedReportGroup(r.section, CardSection(k), values, 2, sectionLine); break;
      case 3:
        // Here the section is the inner group and the cost centre the outer one, and the card's
        // line follows both.
        FeedReportGroup(r.section, CardSection(k), values, 2, sectionLine);
        FeedReportGroup(r.centre, k.MASTREDISK.str(), values, 2, DepreciationCentreLine);
        DepreciationLine(r, k, v);
        break;
      default: DepreciationLine(r, k, v); break;
    }
    return true;
  });
  if (progress::Interrupted()) c.Aborted = true;
  // Closes the groups still open after the last card, again from the inner to the outer. Variant 4
  // has none.
  switch (r.v) {
    case 0:
    case 1:
      DepreciationSkpLine(r, r.skp);
      DepreciationSectionLine(r, r.section);
      break;
    case 2: DepreciationSectionLine(r, r.section); break;
    case 3:
      DepreciationSectionLine(r, r.section);
      DepreciationCentreLine(r.centre);
      break;
    default: break;
  }
  const std::string& pic = c.ReportAmountPicture;
  const std::string monthly = common::FormatNumberPicture(pic, r.total[0]),
                    total = common::FormatNumberPicture(pic, r.total[1]);
  WriteReportLineEmphasized(std::string(size_t(kDepreciationWidth[r.v]), '='));
  // The blanks added for each variant bring the two totals under the amount columns of its lines.
  std::string line = std::string("   Součet za sestavu"_kam);
  switch (r.v) {
    case 0:
    case 1: line += std::string(52, ' ') + " " + monthly + "  " + total; break;
    case 2: line += std::string(36, ' ') + monthly + " " + total; break;
    case 3: line += std::string(58, ' ') + " " + monthly + "   " + total; break;
    default: line += std::string(52, ' ') + "  " + monthly + "  " + total; break;
  }
  WriteReportLineEmphasized(line);
  PrintAssetReportConditions(c);
  progress::Close();
}

}  // namespace

bool RunAssetInventoryReport(TAssetReportConditions& c) {
  TInventoryRun r;
  r.c = &c;
  r.v = ClampAssetReportType(arkInventory, c.ReportType);
  // The buffer is cleared so that no card read earlier is still in it when the report starts.
  AssetState().Current = TAssetCard{};
  gInventory = &r;
  const bool shown = RunAssetReportFile(
      AssetFileName(11), InventoryPageHeader, c,
      [&] {
        // The cards of one group have to lie next to each other, so the grouping field leads the
        // key and the inventory number orders them within it. Both callbacks refer to the local
        // run, which outlives them because RunAssetReportFile is called from here.
        return SortCards(std::string(" Třídění stavu majetku "_kam), [&](const TAssetCard& k) {
          switch (r.v) {
            case 0: return k.MAUMISTENI.str() + k.MAINVCIS.str();
            case 1: return k.MASTREDISK.str() + k.MAINVCIS.str();
            default: return k.MAINVCIS.str();
          }
        });
      },
      [&] { ListInventory(r); });
  // The run is a local variable, so the pointer must be cleared before the function returns.
  gInventory = nullptr;
  return shown;
}

bool RunAssetGeneralLedger(TAssetReportConditions& c) {
  TLedgerRun r;
  r.c = &c;
  AssetState().Current = TAssetCard{};
  return RunAssetReportFile(
      AssetFileName(10), LedgerPageHeader, c,
      [&] {
        // The order of the cards does not change the sums of the accounts; it only decides which
        // accounts get a slot first if there are more than the table holds.
        return SortCards(std::string(" Třídění stavu majetku "_kam), [](const TAssetCard& k) { return k.MASKP.str(); });
      },
      [&] {
        const TAssetCard& k = AssetState().Current;
        progress::Open(std::string("Hlavní kniha majetku"_kam));
        const uint32_t live = LiveCards();
        uint32_t done = 0;
        WalkCards([&] {
          if (progress::Interrupted()) return false;
          progress::Step(done, live);
          // Only the ranges are tested here. PostCard decides about the period itself, because its
          // two halves need different conditions.
          if (CardInReportRanges(c, k)) PostCard(r, k);
          return true;
        });
        if (progress::Interrupted()) c.Aborted = true;
        // Printing has to wait until the walk is over, since any card may still add to any
        // account. After an interruption the sums gathered so far are printed.
        PrintLedger(r);
        progress::Close();
      });
}

bool RunAssetDepreciationReport(TAssetReportConditions& c) {
  TDepreciationRun r;
  r.c = &c;
  r.v = ClampAssetReportType(arkDepreciation, c.ReportType);
  AssetState().Current = TAssetCard{};
  gDepreciation = &r;
  const bool shown = RunAssetReportFile(
      AssetFileName(13), DepreciationPageHeader, c,
      [&] {
        // The key is built with the clamped variant that also steers the grouping in
        // ListDepreciation, so the sort and the groups match.
        return SortCards(std::string(" Třídění odpisu majetku "_kam),
                         [&](const TAssetCard& k) { return DepreciationSortKey(k, r.v); });
      },
      [&] { ListDepreciation(r); });
  gDepreciation = nullptr;
  return shown;
}

std::string AssetReportVariantName(TAssetReportKind kind, int variant) {
  auto n = [](std::string_view t) { return ReportPad(t, ' ', 34); };
  // 10 + 9 + 15 characters give the 34 to which the other names are padded. It is put together at
  // each call, because the static lists below are filled only once and would keep an old dimension
  // text.
  const std::string byCentre = std::string(" Výpis za "_kam) + DimensionColumnText(3, 9) + std::string(15, ' ');
  switch (kind) {
    case arkState: {
      static const std::string names[] = {
          std::string(" Podrobný výpis majetku"_kam),     std::string(" Výpis za celé SKP"_kam),
          std::string(" Výpis za oddíly SKP"_kam),        "",
          std::string(" Výpis za odpisovou skupinu"_kam), std::string(" Výpis podle inventárních čísel"_kam)};
      // The empty string in the list holds the place of variant 3, so that the numbers after it
      // stay right. A variant outside the list takes the nearest end: -1 gives the first name, 9
      // the last.
      return variant == 3 ? byCentre : n(names[std::clamp(variant, 0, 5)]);
    }
    case arkRetired: {
      static const std::string names[] = {std::string(" Podrobný výpis majetku"_kam),
                                          std::string(" Výpis za druh pohybu"_kam), std::string(" Výpis za SKP"_kam),
                                          "", std::string(" Výpis podle inventárních čísel"_kam)};
      return variant == 3 ? byCentre : n(names[std::clamp(variant, 0, 4)]);
    }
    case arkInventory:
      // This name is not padded to 34 characters. Any variant other than 1 and 2 gets the name of
      // the listing by location.
      if (variant == 1) return std::string(" Inventurní výpis podle "_kam) + codelists::GetDimensionPlural(3) + " ";
      return n(variant == 2 ? std::string(" Inventurní výpis podle inv.čísel "_kam)
                            : std::string(" Inventurní výpis podle umístění  "_kam));
    case arkMovements:
      return n(variant == 1 ? std::string(" Výpis za druh pohybu"_kam)
                            : std::string(" Kompletní výpis pohybu majetku"_kam));
    case arkDepreciation: {
      static const std::string names[] = {
          std::string(" Podrobný výpis odpisů"_kam), std::string(" Výpis za celé SKP"_kam),
          std::string(" Výpis za oddíly SKP"_kam), "", std::string(" Výpis podle inventárního čísla"_kam)};
      return variant == 3 ? byCentre : n(names[std::clamp(variant, 0, 4)]);
    }
    case arkPosting: {
      static const std::string names[] = {
          std::string(" Výpis podle účtů"_kam), std::string(" Výpis podle druhů pohybu"_kam),
          std::string(" Výpis podle účtů a invent.čísla"_kam), std::string(" Výpis podle invent.čísla a účtů"_kam)};
      return n(names[std::clamp(variant, 0, 3)]);
    }
    default: return "";
  }
}

}  // namespace orb::assets
