/*
 * Turns asset cards and movements into browser, history and message texts, divides the amounts of
 * a split, and fills and checks a movement document before it is stored. Most movement functions
 * work the same way: CardOfBlock takes the card out of the movement's After block, the fields are
 * read or changed on that copy, and BlockOfCard puts it back, so a change without that last step
 * is lost. The amounts are summed from the monthly depreciation of the card up to a month. The
 * checks return a TMovementCheck with the first problem met. Look-ups run through shared code
 * lists and tables, so the engine status is reset after searches that may miss.
 */
#include "assets/core/asset_entry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/core/annual_depreciation.h"
#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_state.h"
#include "assets/core/depreciation.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/dimension_texts.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"

namespace orb::assets {

namespace {

// Half a hundredth: a smaller amount is rounding noise of the floating-point sums and counts as
// zero, and a residual of -0.004 is not yet negative.
constexpr double kCent = 0.005;

// Gives exactly width characters, cut or filled with blanks on the right. Besides list columns it
// builds the first 8 characters of search keys, so the padding must stay as it is.
std::string Fit(std::string_view text, size_t width) {
  std::string t(text.substr(0, std::min(text.size(), width)));
  t.resize(width, ' ');
  return t;
}

std::string Amount(double value, int width) { return common::FormatRealByPicture(AmountPicture(width), "", value); }

std::string LongDate(int32_t date) { return common::DateToText(common::LongDatePicture(), date); }

bool Blank(std::string_view text) { return common::IsBlankOrZero(text); }

// An unset date gives year 0, which is below every real year; callers test the date itself for 0
// where an unset date must pass.
int YearOf(int32_t date) {
  if (date == 0) return 0;
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(date, d, m, y);
  return y;
}

// The number is taken apart as year * 100 + month: 202402 gives the year 2024 by division and the
// month 2 by remainder.
int32_t CurrentPeriodNumber() { return AssetPeriodNumber(shell::Naming().UcetniObdobi); }
int CurrentYear() { return CurrentPeriodNumber() / 100; }

// The last day of the current period's month.
int32_t LastDayOfPeriod() {
  // The month is held within 1 to 12 so that an unusual period number still gives a valid date.
  // Period 202402 gives 29 February 2024, the latest date the document checks accept.
  const int p = CurrentPeriodNumber();
  int month = std::clamp(p % 100, 1, 12);
  const int16_t year = int16_t(p / 100);
  return common::DMYToDate(common::DaysInMonth(int16_t(month), year), int16_t(month), year);
}

// Sums the months up to the current period's month. The selector 'U' takes the accounting amounts,
// 'D' the tax amounts.
double AccountingDepreciationOfYear(const TAssetCard& c) {
  return AssetMonthlySum(c, CurrentPeriodMonth(), false, 'U');
}

// The amount block A of the list lines.
std::string AmountBlock(const TAssetCard& c) {
  // The widths 13, 12 and 13 belong to the headings in AssetStateHeader. Orders 8 and 9 do not use
  // this block, because they move one of its columns to the front of the line.
  return "  " + LongDate(c.MADNAKUPU) + " " + Amount(c.MACELKUCEN, 13) + "  " +
         Amount(AccountingDepreciationOfYear(c), 12) + " " +
         Amount(AccountingResidualPrice(c, CurrentPeriodMonth()), 13);
}

std::string ShortHeading(int level, size_t width) { return Fit(codelists::GetDimensionShortHeading(level), width); }

// The movement types that alter an existing card and share the same field reactions, the same
// start values and the same take-over from the classification. An improvement itself is not among
// them; its cancelling and activation are.
bool TypeOfChangeFamily(uint8_t type) {
  return type == mtChange || type == mtSkpChange || type == mtGenerated || type == mtImprovementCancel ||
         type == mtImprovementActivation;
}

}  // namespace

// ---- The state browser -------------------------------------------------------------

std::string SkpPictureText(std::string_view skp) {
  // The text is first padded to 6 characters, so the cuts at 2 and 4 cannot run past its end.
  // "293100" becomes "29-31-00", a short "29" becomes "29-  -  ".
  const std::string s = Fit(skp, 6);
  return s.substr(0, 2) + "-" + s.substr(2, 2) + "-" + s.substr(4, 2);
}

// The reverse of SkpPictureText: "29-31-00" gives "293100". Text without dashes at the third and
// sixth place is taken as a plain code and returned unchanged; characters after the eighth are
// dropped.
std::string SkpFromPictureText(std::string_view text) {
  if (text.size() < 8 || text[2] != '-' || text[5] != '-') return std::string(text);
  std::string d = std::string(text.substr(0, 2)) + std::string(text.substr(3, 2)) + std::string(text.substr(6, 2));
  return d;
}

std::string AssetStateLine(const TAssetCard& c, int order) {
  // The mark appears when the card is cancelled and its MAOBDOBIDO has been reached. A card
  // cancelled with a later period therefore shows no mark while an earlier period is the current
  // one.
  const std::string M(1, c.MAZRUSEN != 0 && int32_t(c.MAOBDOBIDO) <= CurrentPeriodNumber() ? '!' : ' ');
  const std::string I = Fit(c.MAINVCIS.view(), 8), N = Fit(c.MANAZEV.view(), 25), S = SkpPictureText(c.MASKP.view());
  const std::string O = Fit(c.MAOS.view(), 2), Z = Fit(c.MACZCC.view(), 6), U = Fit(c.MAUMISTENI.view(), 6);
  const std::string C = Fit(c.MASTREDISK.view(), 5), V = Fit(c.MAVYKON.view(), 4), A = AmountBlock(c);
  const std::string D = LongDate(c.MADNAKUPU), P = Amount(c.MACELKUCEN, 13);
  const double year = AccountingDepreciationOfYear(c);
  const std::string R = Amount(AccountingResidualPrice(c, CurrentPeriodMonth()), 13);
  // The sort column of the order comes first and the rest follow. An order without a case of its
  // own, 1 included, gets the default line. AssetStateHeader has the same cases, so a column moved
  // here must be moved there too.
  switch (order) {
    case 2: return M + " " + N + "   " + I + "  " + S + " " + O + A + "   " + U + " " + C + "  " + V;
    case 3: return M + " " + S + " " + O + "  " + Z + "   " + I + "  " + N + A + "   " + U + " " + C + "  " + V;
    case 4: return M + " " + O + "  " + S + "  " + I + "  " + N + A + "   " + U + " " + C + "  " + V;
    case 5: return M + "    " + U + "  " + I + "  " + N + "  " + S + " " + O + A + " " + C + "  " + V;
    case 6: return M + " " + C + "  " + S + " " + O + "  " + I + "  " + N + A + "   " + U + "  " + V;
    case 7: return M + " " + C + "  " + I + "  " + N + "  " + S + " " + O + A + "   " + U + "  " + V;
    case 8:
      return M + " " + D + "  " + I + "  " + N + "  " + S + " " + O + " " + P + " " + Amount(year, 13) + " " + R + " " +
             C + "  " + V + "  " + U;
    case 9:
      return M + P + "  " + I + "  " + N + "  " + S + " " + O + "  " + D + "  " + Amount(year, 12) + " " + R + " " + C +
             "  " + V + "  " + U;
    case 10:
      return M + " " + Fit(c.MAUCETST.view(), 6) + "  " + I + "  " + N + "  " + S + " " + O + A + "   " + U + " " + C +
             "  " + V;
    default: return M + "  " + I + "  " + N + "  " + S + " " + O + A + "   " + U + " " + C + "  " + V;
  }
}

std::string AssetStateHeader(int order) {
  const std::string H = std::string("    POŘÍZENÍ  CELK.ÚČ.CENA  ÚČETNÍ ODPIS  ÚČ.ZŮST.CENA "_kam);
  // Q joins two short headings into the 5 characters that the cost centre column takes in the
  // lines.
  const std::string Q = ShortHeading(1, 2) + ShortHeading(3, 3), W = ShortHeading(4, 5);
  const std::string inv = std::string("INV.ČÍSLO  NÁZEV POLOŽKY"_kam);
  switch (order) {
    case 2:
      return std::string("  NÁZEV POLOŽKY              INV.ČÍSLO  S K P -  OS"_kam) + H + std::string("UMÍSTĚNÍ "_kam) +
             Q + " " + W;
    case 3: return "  S K P -  OS    CZCC  " + inv + "            " + H + std::string("UMÍSTĚNÍ "_kam) + Q + " " + W;
    case 4: return "  OS - S K P   " + inv + "            " + H + std::string("UMÍSTĚNÍ "_kam) + Q + " " + W;
    case 5: return std::string("   UMÍSTĚNÍ "_kam) + inv + "              S K P -  OS" + H + Q + " " + W;
    case 6: return "  " + Q + "  S K P -  OS " + inv + "            " + H + std::string("UMÍSTĚNÍ "_kam) + W;
    case 7: return "  " + Q + " " + inv + "              S K P -  OS" + H + std::string("UMÍSTĚNÍ "_kam) + W;
    case 8:
      return std::string("    POŘÍZENÍ "_kam) + inv +
             std::string("              S K P -  OS  CELK.ÚČ.CENA  ÚČETNÍ ODPIS  ÚČ.ZŮST.CENA "_kam) + Q + " " + W +
             std::string(" UMÍSTĚNÍ"_kam);
    case 9:
      return std::string("  CELK.ÚČ.CENA "_kam) + inv +
             std::string("              S K P -  OS    POŘÍZENÍ  ÚČETNÍ ODPIS  ÚČ.ZŮST.CENA "_kam) + Q + " " + W +
             std::string(" UMÍSTĚNÍ"_kam);
    case 10: return "    SUAU " + inv + "              S K P -  OS" + H + std::string("UMÍSTĚNÍ "_kam) + Q + " " + W;
    default: return "  " + inv + "              S K P -  OS" + H + std::string("UMÍSTĚNÍ "_kam) + Q + " " + W;
  }
}

// The caller passes the searched text already in upper case, since just the card's texts are
// raised here. Amounts, dates and the SKP are compared as displayed, so "29-31" finds an SKP of
// 293100. Each text is searched alone, so a phrase running over two columns is not found; an empty
// text matches every card.
bool AssetCardMatchesText(const TAssetCard& c, std::string_view upperText) {
  const std::string texts[] = {LongDate(c.MADNAKUPU),
                               Amount(c.MACELKUCEN, 13),
                               Amount(AccountingDepreciationOfYear(c), 12),
                               Amount(AccountingResidualPrice(c, CurrentPeriodMonth()), 13),
                               c.MAINVCIS.str(),
                               c.MANAZEV.str(),
                               SkpPictureText(c.MASKP.view()),
                               c.MAOS.str(),
                               c.MAUMISTENI.str(),
                               c.MASTREDISK.str(),
                               c.MAVYKON.str(),
                               c.MACZCC.str()};
  for (const std::string& t : texts)
    if (common::KamUpCaseText(t).find(upperText) != std::string::npos) return true;
  return false;
}

bool AssetMovementMatchesText(const TAssetMovement& m, std::string_view upperText) {
  // The name, inventory number and price come from the card as it stands after the movement, not
  // from the stored card.
  const TAssetCard after = CardOfBlock(m.After);
  const std::string texts[] = {m.Number.str(),
                               m.Kind.str(),
                               after.MANAZEV.str(),
                               m.Invoice.str(),
                               LongDate(m.Date),
                               after.MAINVCIS.str(),
                               m.Period.str(),
                               common::FormatRealByPicture("#########.##", "", double(after.MAUPORICEN)),
                               m.ClosingDate != 0 ? common::DateToText(common::ShortDatePicture(), m.ClosingDate) : ""};
  // An unset closing date was put in as an empty text above, which no non-empty search can match.
  for (const std::string& t : texts)
    if (common::KamUpCaseText(t).find(upperText) != std::string::npos) return true;
  return false;
}

std::string AssetSelectionText(int32_t count, double sum) {
  // The count is right-aligned in 5 places, 42 becoming "   42"; a longer count is kept whole and
  // widens the text.
  std::string n = std::to_string(count);
  if (n.size() < 5) n.insert(0, 5 - n.size(), ' ');
  return std::string(" Výběr "_kam) + n + " za " + common::FormatRealByPicture(common::AmountEntryPicture(), "", sum) +
         std::string(" Kč "_kam);
}

// An empty result means the card may be deleted. The reasons are tried in a fixed order, documents
// first, then depreciation, then the archive, and the first one found is the one named.
std::string AssetCardDeletionRefusal(const TAssetCard& c) {
  const std::string m = "\x01";
  const std::string head = std::string("Kartu majetku ["_kam) + m + common::TrimText(c.MAINVCIS.view()) + m +
                           std::string("] nelze zrušit, protože "_kam);
  if (int32_t(c.MAPOCETDOK) > 0)
    return head + std::string("je na ní evidován pohyb : ["_kam) + m + std::to_string(int32_t(c.MAPOCETDOK)) + m + "]" +
           char(254) + std::string("dokladů."_kam);
  // The sums run over all 12 months, not up to the current period, so depreciation in later months
  // also blocks the deletion. Comparing absolute values catches negative sums as well; the tax sum
  // is the one quoted when both differ from zero.
  const double tax = AssetMonthlySum(c, 12, false, 'D'), accounting = AssetMonthlySum(c, 12, false, 'U');
  if (std::fabs(tax) >= kCent || std::fabs(accounting) >= kCent)
    return head + std::string("hodnota odpisů ["_kam) + Amount(std::fabs(tax) >= kCent ? tax : accounting, 11) +
           std::string("] je nenulová."_kam);
  if (AnnualDepreciationOpen()) {
    // The key is the inventory number padded to 8 plus sequence 0, so the search stops at the
    // card's first archive record or, if it has none, at another card's. Only comparing the first
    // 8 characters of the key found tells these apart.
    std::string key = Fit(c.MAINVCIS.view(), 8) + recfile::LongKey(0);
    int32_t number = 0;
    const bool found = recfile::SearchKeyAtLeast(AnnualDepreciationFile(), key, number, 1);
    // Reset before the result is judged, so that a search past the end leaves no error behind for
    // the next table operation.
    recfile::ResetEngineStatus();
    if (found && key.compare(0, 8, Fit(c.MAINVCIS.view(), 8)) == 0)
      return head + std::string("má záznam v archivu odpisů."_kam);
  }
  return "";
}

// Month is counted from 1. True means that the card in memory was changed and still has to be
// stored; a cancelled card, a month outside 1 to 12 or a month already at zero gives false.
bool ZeroMonthDepreciation(TAssetCard& c, int month) {
  if (c.MAZRUSEN != 0 || month < 1 || month > 12) return false;
  // Compared with exact zero and not with kCent, so that even a remainder below half a hundredth
  // is cleared.
  if (double(c.MAUOOPR[month - 1]) == 0.0 && double(c.MADOOPR[month - 1]) == 0.0) return false;
  c.MAUOOPR[month - 1] = 0.0;
  c.MADOOPR[month - 1] = 0.0;
  return true;
}

// ---- The card view ------------------------------------------------------------------

namespace {
// A text too long for the column loses its left end: "1234" in 3 places shows "234".
std::string Right(const std::string& t, size_t width) {
  return t.size() >= width ? t.substr(t.size() - width) : std::string(width - t.size(), ' ') + t;
}
}  // namespace

// View 1 heads the depreciation archive, any other value the movements; CardHistoryRow chooses its
// table by the same test.
std::string CardHistoryHeader(int view) {
  if (view == 1)
    return std::string(" POŘADÍ  ROK TYP    CELKOVÁ CENA    K POČ.ROKU   OD POČ.ROKU  ZŮSTATKOVÁ CENA "_kam);
  return std::string(
      "POŘ.OBDOBÍ DOKLAD DATUM DP NÁZEV POHYBU    S K P - OS   POŘÍZENÍ ÚČ.POŘIZ.CENA  ÚČETNÍ ODPIS  ÚČ.ZŮST.CENA"_kam);
}

// Two sources meet in one line: price, SKP and residual price come from the block after the
// movement, while the depreciation is summed from the card passed in, up to the month of the
// movement's period.
std::string CardMovementLine(const TAssetMovement& m, const TAssetCard& card) {
  const TAssetCard a = CardOfBlock(m.After);
  const int month = MovementPeriodMonth(m);
  const std::string date = common::DateToText("dd.mm", a.MADPORIZEN);
  std::string line = " " + Right(std::to_string(int32_t(m.Sequence)), 2) + "  " + Fit(m.Period.view(), 5) + " " +
                     Fit(m.Number.view(), 6) + " " + Fit(date, 5) + " " + Fit(m.Kind.view(), 2) + " " +
                     Fit(AssetMovementKindName(m.Kind.view()), 15) + " " + SkpPictureText(a.MASKP.view()) + "-" +
                     Fit(a.MAOS.view(), 2) + " " + LongDate(a.MADNAKUPU) + "  " + Amount(a.MAUPORICEN, 12) + "  " +
                     Amount(AssetMonthlySum(card, month, false, 'U'), 12) + "  " +
                     Amount(AccountingResidualPrice(a, month), 12);
  // The heading can be wider than the row; the row is held to 78 characters whatever the texts in
  // it.
  return line.substr(0, std::min<size_t>(line.size(), 78));
}

std::string CardArchiveLine(const uint8_t* record) {
  const auto& a = *reinterpret_cast<const TAnnualDepreciation*>(record);
  // The yearly price less the depreciation before the year and that of the year: 100000 - 40000 -
  // 20000 leaves 40000. It is worked out here and not read from the record.
  const double residual = double(a.CDCENA) - double(a.DOKPR) - double(a.DOOPR);
  std::string line = " " + Right(std::to_string(a.ROKYDO), 6) + " " + Right(std::to_string(int16_t(a.ROKODP)), 4) +
                     " " + Right(std::to_string(a.TYPDO), 3) + "    " + Amount(a.CDCENA, 12) + "  " +
                     Amount(a.DOKPR, 12) + "  " + Amount(a.DOOPR, 12) + "     " + Amount(residual, 12) + " ";
  return line.substr(0, std::min<size_t>(line.size(), 78));
}

// Row n is fetched directly by the key of inventory number plus n, with no walk through the table.
// A row that does not exist, or a closed archive, gives an empty text.
std::string CardHistoryRow(const TAssetCard& card, int view, int n) {
  // The padding to 8 must agree with the stored key, for the search below is an exact one.
  const std::string key = Fit(card.MAINVCIS.view(), 8) + recfile::LongKey(n);
  recfile::TRecordFile* table =
      view == 1 ? (AnnualDepreciationOpen() ? AnnualDepreciationFile() : nullptr) : AssetMovements().File;
  if (table == nullptr) return "";
  int32_t number = 0;
  std::string line;
  // The archive is searched by key 1, the movements by key 4. The record is read into a local
  // variable, so the current record of the table that other functions use is left alone.
  if (recfile::FindKeyExact(table, key, number, view == 1 ? 1 : 4)) {
    if (view == 1) {
      TAnnualDepreciation a{};
      if (recfile::ReadRecordAt(table, reinterpret_cast<uint8_t*>(&a), number))
        line = CardArchiveLine(reinterpret_cast<const uint8_t*>(&a));
    } else {
      TAssetMovement m{};
      if (recfile::ReadRecordAt(table, reinterpret_cast<uint8_t*>(&m), number)) line = CardMovementLine(m, card);
    }
  }
  // Needed after a miss as well as a hit: asking for a row past the last one is normal here and
  // must not leave an error status.
  recfile::ResetEngineStatus();
  return line;
}

// ---- Split and separation ------------------------------------------------------------

void StartSplitValues(TSplitValues& v, const TAssetCard& s, const TAssetMovement& m, int month) {
  // In the arrays index 0 is the whole and 1 to 3 are the parts, whereas the movement's SplitPrice
  // counts from 0, hence the shift by one.
  v = TSplitValues{};
  v.price[0] = s.MAUPORICEN;
  v.taxPrice[0] = s.MADPORICEN;
  v.startAccounting[0] = s.MAUOKPR;
  v.startTax[0] = s.MADOKPR;
  v.yearAccounting[0] = AssetMonthlySum(s, month, false, 'U');
  v.yearTax[0] = AssetMonthlySum(s, month, false, 'D');
  v.residualAccounting[0] = AccountingResidualPrice(s, month);
  v.residualTax[0] = TaxResidualPrice(s, month);
  for (int i = 1; i <= 3; ++i) v.price[i] = m.SplitPrice[i - 1];
  // With no price there is nothing to take a ratio of; the ratios and the parts' tax prices stay
  // at their cleared values.
  if (std::fabs(v.price[0]) < kCent) return;
  // The order matters: the stored prices give the ratios first, then the ratios give the tax
  // prices and a third price that makes up the whole. The shares of depreciation are left for
  // SplitShares.
  SplitRatiosFromPrices(v);
  SplitPricesFromRatios(v);
}

// The third ratio is the rest to 100 and price[3] is not read. A whole of 100000 with parts of
// 25000 and 30000 gives 25, 30 and 45. Without the guard a zero price would divide by zero.
void SplitRatiosFromPrices(TSplitValues& v) {
  if (std::fabs(v.price[0]) < kCent) return;
  v.ratio[1] = v.price[1] / v.price[0] * 100.0;
  v.ratio[2] = v.price[2] / v.price[0] * 100.0;
  v.ratio[3] = 100.0 - v.ratio[1] - v.ratio[2];
  v.ratio[0] = v.ratio[1] + v.ratio[2] + v.ratio[3];
}

namespace {
// Parts 1 and 2 of the whole by the ratios, rounded by round; part 3 the rest.
template <typename F>
void Divide(const double (&ratio)[4], double whole, double (&part)[4], F round) {
  // The rounding takes place on the first two parts before the rest is formed, so the parts add up
  // to the whole. Splitting 100 by 33.33 and 33.33 gives 33.33, 33.33 and 33.34.
  for (int i = 1; i <= 2; ++i) {
    part[i] = whole * ratio[i] / 100.0;
    round(part[i]);
  }
  // Part 3 takes every rounding difference and so may differ slightly from its own ratio. part[0]
  // is not written, which lets the caller keep the whole in the same array.
  part[3] = whole - part[1] - part[2];
}
void Hundredths(double& x) { common::RoundToHundredths(x); }
}  // namespace

// Changes parts 1 to 3 of both prices from the ratios as they stand; after a price has been typed,
// SplitRatiosFromPrices has to run first or the typed price is overwritten.
void SplitPricesFromRatios(TSplitValues& v) {
  if (std::fabs(v.price[0]) < kCent) return;
  Divide(v.ratio, v.price[0], v.price, Hundredths);
  Divide(v.ratio, v.taxPrice[0], v.taxPrice, Hundredths);
}

// Expects the ratios and the parts' prices to be up to date, because the residuals below are
// subtracted from them.
void SplitShares(TSplitValues& v) {
  if (std::fabs(v.price[0]) < kCent) return;
  Divide(v.ratio, v.startAccounting[0], v.startAccounting, Hundredths);
  Divide(v.ratio, v.startTax[0], v.startTax, Hundredths);
  // The year's depreciation is rounded by the depreciation rule, unlike the opening amounts, which
  // go to hundredths.
  Divide(v.ratio, v.yearAccounting[0], v.yearAccounting, RoundDepreciation);
  Divide(v.ratio, v.yearTax[0], v.yearTax, RoundDepreciation);
  for (int i = 1; i <= 3; ++i) {
    // Formed by subtraction and not by ratio, so that price, opening depreciation, the year's
    // depreciation and residual agree within each part.
    v.residualAccounting[i] = v.price[i] - v.startAccounting[i] - v.yearAccounting[i];
    v.residualTax[i] = v.taxPrice[i] - v.startTax[i] - v.yearTax[i];
  }
}

void StoreSplitPrices(const TSplitValues& v, TAssetMovement& m) {
  for (int i = 1; i <= 3; ++i) m.SplitPrice[i - 1] = v.price[i];
}

// Returns -1 when nothing is wrong, otherwise a number with the message in text. The number alone
// does not name the fault: 11 comes back both for card 1 without its numbers and for equal
// document numbers.
int CheckSplitCards(const TAssetMovement& m, std::string& text) {
  const std::string h = "\x01", third = "\x03";
  auto card = [&third](int i) { return third + "karty " + std::to_string(i) + third; };
  for (int i = 0; i < 3; ++i) {
    // A negative price counts as filled here, so its missing numbers are reported before its sign.
    // The result is 11, 22 or 33 for cards 1 to 3.
    if (std::fabs(double(m.SplitPrice[i])) >= kCent &&
        (Blank(m.SplitInventory[i].view()) || Blank(m.SplitDocument[i].view()))) {
      text = h + std::string("Celková cena"_kam) + h + " " + card(i + 1) +
             std::string(" je vyplněna. Musí být vyplněno i "_kam) + h + std::string("číslo dokladu"_kam) + h + " a " +
             h + std::string("inventární číslo"_kam) + h + ".";
      return 11 * (i + 1);
    }
  }
  // Runs from the third card down. The third price is the rest of the whole, so it is the one that
  // turns negative when the first two are too large: 100 split into 60 and 50 leaves -10.
  for (int i = 2; i >= 0; --i) {
    if (double(m.SplitPrice[i]) < -kCent) {
      text = h + std::string("Celková cena"_kam) + h + " " + card(i + 1) + std::string(" nesmí být "_kam) + h +
             std::string("záporná"_kam) + h + ".";
      return 14;
    }
  }
  // Compares the pairs 1-2, 1-3 and 2-3 without surrounding blanks. A pair counts when both cards
  // have a document number, and this holds for the comparison of inventory numbers too.
  auto shared = [&m](auto field) {
    for (int i = 0; i < 3; ++i)
      for (int j = i + 1; j < 3; ++j)
        if (!Blank(m.SplitDocument[i].view()) && !Blank(m.SplitDocument[j].view()) &&
            common::TrimText(field(i)) == common::TrimText(field(j)))
          return true;
    return false;
  };
  if (shared([&m](int i) { return m.SplitDocument[i].view(); })) {
    text = h + std::string("Čísla dokladů"_kam) + h + std::string(" musí být "_kam) + h + std::string("různá"_kam) + h +
           ".";
    return 11;
  }
  if (shared([&m](int i) { return m.SplitInventory[i].view(); })) {
    text = h + std::string("Inventární čísla"_kam) + h + std::string(" musí být "_kam) + h + std::string("různá"_kam) +
           h + ".";
    return 12;
  }
  return -1;
}

// ---- The movement entry ----------------------------------------------------------------

int MovementPeriodMonth(const TAssetMovement& m) {
  // The result is held within 1 to 12, so it can be used as a month for the sums even if the
  // period text is empty or odd.
  const int p = AssetPeriodNumber(m.Period.view()) % 100;
  if (p >= 12) return 12;
  return p < 1 ? 1 : p;
}

// Takes price and opening depreciation from the block after the movement but the monthly amounts
// from the card: 50000 - 10000 - 5000 gives 35000. The block must therefore be up to date before
// the call.
double MovementAccountingResidual(const TAssetMovement& m, const TAssetCard& card) {
  const TAssetCard a = CardOfBlock(m.After);
  return double(a.MACELKUCEN) - double(a.MAUOKPR) - AssetMonthlySum(card, MovementPeriodMonth(m), false, 'U');
}

// The tax side of the same sum, with the tax price, the tax opening amount and the selector 'D'.
double MovementTaxResidual(const TAssetMovement& m, const TAssetCard& card) {
  const TAssetCard a = CardOfBlock(m.After);
  return double(a.MACELKDCEN) - double(a.MADOKPR) - AssetMonthlySum(card, MovementPeriodMonth(m), false, 'D');
}

// Called for one field after it was entered, to carry its value into the fields that depend on it.
// A combination of type and field without a branch leaves the values unchanged.
void ReactToMovementField(TAssetMovement& m, int field, bool suppressed) {
  TAssetCard a = CardOfBlock(m.After);
  const uint8_t type = m.Type;
  const bool receipt = type == mtReceipt, family = TypeOfChangeFamily(type);
  if ((receipt || family) && field == mfPrice) {
    a.MADPORICEN = a.MAUPORICEN;
    a.MACELKUCEN = a.MAUPORICEN;
    a.MACELKDCEN = a.MAUPORICEN;
  } else if ((receipt || family) && field == mfTaxPrice) {
    // The accounting price follows the tax price only when suppressed is set; otherwise the two
    // may differ after the tax price is entered. In the branch above, the accounting price
    // overwrites the tax price in either case.
    if (suppressed) {
      a.MAUPORICEN = a.MADPORICEN;
      a.MACELKUCEN = a.MADPORICEN;
    }
    a.MACELKDCEN = a.MADPORICEN;
  } else if (receipt && field == mfAcquired) {
    // The date is copied before the years are computed, since the computation reads the card with
    // its new dates.
    a.MADZARAZEN = a.MADNAKUPU;
    a.MAROKYUCTO = AccountingDepreciationYears(a);
  } else if (receipt && field == mfInUse) {
    if (suppressed) a.MADNAKUPU = a.MADZARAZEN;
    a.MAROKYDANO = TaxDepreciationYears(a);
  } else if (family && field == mfAcquired && a.MAROKYUCTO == 0) {
    // The computed years fill an empty value only, so a number already on the card survives a
    // change of date. A receipt, in contrast, is computed afresh each time.
    a.MAROKYUCTO = AccountingDepreciationYears(a);
  } else if (family && field == mfInUse && a.MAROKYDANO == 0) {
    a.MAROKYDANO = TaxDepreciationYears(a);
  } else if (type == mtImprovement && field == mfIncreaseDate && a.MAROKYUCTO == 0) {
    a.MAROKYUCTO = AccountingDepreciationYears(a);
  }
  BlockOfCard(a, m.After);
}

void TakeCardIntoMovement(TAssetMovement& m, const TAssetCard& card, bool cardExists) {
  TAssetCard a = CardOfBlock(m.After);
  // Kept aside because the copy of the whole card below would overwrite the inventory number
  // entered in the movement.
  const auto inventory = a.MAINVCIS;
  // A receipt has no earlier card to take from and just gets today's working date twice. For any
  // other type without a card the block stays as it was.
  if (m.Type == mtReceipt || !cardExists) {
    if (m.Type == mtReceipt) {
      a.MADNAKUPU = common::WorkingDate();
      a.MADZARAZEN = common::WorkingDate();
      BlockOfCard(a, m.After);
    }
    return;
  }
  a = card;
  a.MAINVCIS = inventory;
  switch (m.Type) {
    case mtDisposal:
      // The block has to be written before the residual is asked for: MovementAccountingResidual
      // reads the price from m.After, which until now holds the values from before the card was
      // taken.
      BlockOfCard(a, m.After);
      a.MAVYSTCENA = MovementAccountingResidual(m, card);
      break;
    case mtImprovement:
      // An improvement starts with its own date and amount empty, so that those of an earlier one
      // on the card are not booked again.
      a.MADZVYSENI = 0;
      a.MAKCZVYSEN = 0.0;
      break;
    case mtSplit: a.MADVYRAZEN = 0; break;
    case mtSeparation:
      // The third part of a separation keeps the card's own inventory number and the document
      // number of this movement; the other two parts stay to be entered.
      m.SplitInventory[2] = a.MAINVCIS.view();
      m.SplitDocument[2] = m.Number.view();
      break;
    case mtReceiptCancel:
      // Cancelling a receipt removes the asset as of its acquisition date and sets both
      // depreciation types to 0, the value the document check describes as stopped.
      a.MADVYRAZEN = card.MADNAKUPU;
      a.MATYPUCTO = 0;
      a.MATYPDANO = 0;
      break;
    case mtDisposalCancel:
      // Undoes what a disposal put on the card. The reason code is written right-aligned in two
      // places.
      a.MAZRUSEN = 0;
      a.MADVYRAZEN = 0;
      a.MAVYSTCENA = 0.0;
      a.MADUVODVYR = " 0";
      break;
    default:
      if (TypeOfChangeFamily(m.Type)) {
        // These three come from separate fields of the card, not from the fields of the same name
        // that were copied with it above.
        a.MADZVYSENI = card.DPOSZ;
        a.MAUPORICEN = card.FirstAccountingPrice;
        a.MADPORICEN = card.FirstTaxPrice;
      }
      break;
  }
  BlockOfCard(a, m.After);
}

// Returns the first failure, and an untouched TMovementCheck when the document passes. Despite
// being a check it can change m: failures 17, 18, 30 and 31 correct the block and still refuse, so
// the user sees the changed value and the next attempt gets past that point.
TMovementCheck CheckMovementDocument(TAssetMovement& m, const TAssetCard& card) {
  TAssetCard a = CardOfBlock(m.After);
  const int yAcquired = YearOf(a.MADNAKUPU), yInUse = YearOf(a.MADZARAZEN), yIncrease = YearOf(a.MADZVYSENI);
  const int yDisposal = YearOf(a.MADVYRAZEN), yCurrent = CurrentYear();
  const int32_t lastDay = LastDayOfPeriod();
  const int kind = AssetMovementKindValue(m.Kind.view());
  // Kinds 1 to 9 are let off the rules that tie the year of acquisition and of disposal to the
  // current year.
  const bool early = kind >= 1 && kind <= 9;
  const uint8_t type = m.Type;
  const bool kindKnown = ReadAssetMovementKind(m.Kind.view());
  // Copied out of the shared current record, so look-ups made further on cannot change it. An
  // unknown kind works with an empty record.
  const TAssetMovementKind k = kindKnown ? AssetMovementKindRecord() : TAssetMovementKind{};
  const std::string increase = common::TrimText(a.MAREOD.view());
  const bool increased = increase == "10" || increase == "15" || increase == "20";
  const uint8_t taxType = a.MATYPDANO;
  auto fail = [](int number, int field, std::string_view text) {
    TMovementCheck c;
    c.number = number;
    c.field = field;
    c.text = std::string(text);
    c.title = std::string("Chyba při ukládání"_kam);
    return c;
  };
  if (kind == 0) return fail(1, mfKind, "Druh pohybu majetku musí být vyplněn."_kam);
  if (m.Date == 0) return fail(2, mfDate, "Datum nesmí být nulové."_kam);
  if (KindFlag(k, 51) == faFull && Blank(m.Invoice.view()))
    return fail(3, mfInvoice, "Číslo faktury musí být různé od nuly."_kam);
  if (Blank(a.MAINVCIS.view())) return fail(4, mfInventory, "Inventární číslo majetku musí být různé od nuly."_kam);
  if (Blank(a.MASKP.view()))
    return fail(5, mfSkp, "Zařazení do standardní klasifikace produktů musí být různé od nuly."_kam);
  if (common::TrimText(a.MANAZEV.view()).empty()) return fail(6, mfName, "Název musí být vyplněn."_kam);
  if (a.MADNAKUPU == 0) return fail(7, mfAcquired, "Datum pořízení musí být zadaný."_kam);
  if (a.MADZARAZEN == 0) return fail(8, mfInUse, "Datum zařazení do používání musí být zadaný."_kam);
  if (a.MADNAKUPU > lastDay)
    return fail(9, mfAcquired, "Datum pořízení nesmí být větší než poslední datum aktuálního období."_kam);
  // Tax types 1 and 2 draw their rate from a tax group, so the group made of the increase
  // percentage and OS must exist; the other types are not asked for one.
  if ((taxType == 1 || taxType == 2) && !TaxDepreciationGroupExists(a.MAREOD.str() + a.MAOS.str()))
    return fail(
        10, mfIncrease,
        "K odpisové skupině a procentu zvýšení odpisů musí existovat záznam v číselníku odpisových skupin."_kam);
  if (!ClassificationExists(a.MASKP.view(), a.MACZCC.view(), a.MAOS.view()))
    return fail(11, mfSkp, "Chybná vazba mezi SKP, CZ-CC a OS. Musí existovat záznam v číselníku Klasifikace."_kam);
  // An SKP is stored without dashes, so the 29.3 of the message is the beginning "293".
  if (increase == "20" && a.MASKP.view().substr(0, 3) != "293")
    return fail(12, mfIncrease, "Zvýšení odpisu v prvním roce o 20 procent je povoleno pouze pro SKP 29.3"_kam);
  if (increased) {
    // Raised to upper case so that the groups "1a" and "1A" are treated alike.
    const std::string g = common::KamUpCaseText(common::TrimText(a.MAOS.view()));
    if (g != "1" && g != "1A" && g != "2" && g != "3")
      return fail(13, mfIncrease, "Zvýšení odpisů v prvním roce lze uplatnit pouze u odpisových skupin 1,1a,2,3."_kam);
    if (Blank(a.MAROKVYR.view()))
      return fail(14, mfYearMade, "Pokud je zadáno zvýšení odpisů musí být zadán i rok výroby."_kam);
  }
  if (yAcquired != yCurrent && type == mtReceipt && !early)
    return fail(15, mfAcquired, "Rok pořízení musí být roven roku aktuálního období."_kam);
  // Unlike the rule for receipts just above, this one has no exception for kinds 1 to 9.
  if (yAcquired != yCurrent && type == mtReceiptCancel)
    return fail(16, mfKind, "Rok pořízení musí být roven roku aktuálního období."_kam);
  // An asset acquired this year cannot carry depreciation from earlier years. The amount is
  // cleared and written back before the refusal, which is why the block is stored here.
  if (yAcquired == yCurrent && std::fabs(double(a.MAUOKPR)) >= kCent) {
    a.MAUOKPR = 0.0;
    BlockOfCard(a, m.After);
    return fail(17, mfAccountingStart, "Účetní oprávky musí být nulové."_kam);
  }
  if (yAcquired == yCurrent && std::fabs(double(a.MADOKPR)) >= kCent) {
    a.MADOKPR = 0.0;
    BlockOfCard(a, m.After);
    return fail(18, mfTaxStart, "Daňové oprávky musí být nulové."_kam);
  }
  if (type == mtReceipt && double(a.MAUPORICEN) < -kCent)
    return fail(19, mfPrice, "Účetní pořizovací cena je záporná."_kam);
  if (type == mtReceipt && double(a.MADPORICEN) < -kCent)
    return fail(20, mfTaxPrice, "Daňová pořizovací cena je záporná."_kam);
  // Only the years are compared: an increase in January passes although the asset was put into use
  // in December of the same year.
  if (a.MADZVYSENI != 0 && yIncrease < yInUse)
    return fail(21, mfIncreaseDate, "Rok zvýšení ceny musí být vyšší nebo roven roku zařazení do používání."_kam);
  if (type == mtImprovement && a.MADZVYSENI != 0 && yIncrease != yCurrent)
    return fail(22, mfIncreaseDate, "Rok zvýšení ceny musí být roven aktuálnímu roku z období."_kam);
  if (type == mtDisposal && a.MADVYRAZEN == 0) return fail(23, mfDisposalDate, "Datum vyřazení musí být zadaný !"_kam);
  // Checked for every movement type as soon as a disposal date is present. A disposal on the very
  // day of acquisition or of the increase is accepted.
  if (a.MADVYRAZEN != 0) {
    if (yDisposal != yCurrent && !early)
      return fail(24, mfDisposalDate, "Rok vyřazení je různý od roku aktuálního období."_kam);
    if (a.MADVYRAZEN > lastDay)
      return fail(25, mfDisposalDate, "Datum vyřazení nesmí být větší než poslední datum aktuálního období."_kam);
    if (a.MADVYRAZEN < a.MADNAKUPU) return fail(26, mfDisposalDate, "Datum vyřazení je menší než datum pořízení."_kam);
    if (a.MADZVYSENI != 0 && a.MADVYRAZEN < a.MADZVYSENI)
      return fail(27, mfDisposalDate, "Datum vyřazení je menší než datum zvýšení ceny."_kam);
  }
  // Changes, additions and improvements are not held to a non-negative residual. For the other
  // types a deviation up to half a hundredth below zero is tolerated.
  if (type != mtChange && type != mtAddition && type != mtImprovement) {
    if (MovementAccountingResidual(m, card) < -kCent)
      return fail(28, mfPrice, "Účetní zůstatková cena nesmí být záporná."_kam);
    if (MovementTaxResidual(m, card) < -kCent)
      return fail(29, mfTaxPrice, "Daňová zůstatková cena nesmí být záporná."_kam);
  }
  // Accounting types 2 and 4 are derived from the tax depreciation, so the next two checks keep
  // them from resting on a stopped one and keep the two sides from depending on each other in a
  // circle.
  const bool accountingDependsOnTax = a.MATYPUCTO == 2 || a.MATYPUCTO == 4;
  if (accountingDependsOnTax && taxType == 0) {
    a.MATYPDANO = 1;
    BlockOfCard(a, m.After);
    return fail(30, mfAccountingType,
                "Nelze nastavit účetní odpis v závislosti na daňovém odpisu, protože daňový odpis je zastaven."_kam);
  }
  // Tax type 4 follows the accounting depreciation; together with accounting type 2 or 4 neither
  // side would have a value of its own to start from. The tax type goes back to 1.
  if (taxType == 4 && accountingDependsOnTax) {
    a.MATYPDANO = 1;
    BlockOfCard(a, m.After);
    return fail(
        31, mfTaxType,
        "Nelze nastavit daňový odpis v závislosti na účetním odpisu, protože účetní odpis je závislý na daňovém."_kam);
  }
  const shell::TInstallationRecord& r = shell::InstallationRecord();
  // A row joins the installation's switch for a cost item with the movement's value, the level its
  // caption is read by and the field to return to. The order of the rows decides which missing
  // item is reported first.
  const struct {
    uint8_t inUse;
    std::string_view value;
    int level, field;
  } dims[] = {{r.PovinyStred, a.MASTREDISK.view(), 3, mfCostCentre}, {r.PovinyOJ2, a.MAOJ2.view(), 8, mfOj2},
              {r.PovinyVykon, a.MAVYKON.view(), 4, mfPerformance},   {r.PovinyStroj, a.MASTROJ.view(), 6, mfMachine},
              {r.PovinyZakaz, a.MAZAKAZ.view(), 5, mfOrder},         {r.PovinyPozem, a.MAPOZEM.view(), 7, mfPlot}};
  for (const auto& d : dims)
    if (d.inUse != 0 && Blank(d.value))
      return fail(32, d.field,
                  std::string("Chybí nákladový údaj "_kam) + codelists::GetDimensionCaption(d.level) + ".");
  // A posting rule of the kind's posting kind must take the document; a rule
  // posting to a profit-and-loss account needs the cost centre and the
  // performance where they are in use.
  const std::string postAs = kindKnown && !Blank(k.PostAs.view()) ? k.PostAs.str() : m.Kind.str();
  // Set while the rules are walked and judged afterwards, because one rule among several that
  // match is enough to require the value.
  bool missingCentre = false, missingPerformance = false;
  const bool checkAccounts = r.ZakazKontrolyUctovani == 0;
  // True when at least one rule matches the posting kind, asset type and SKP. The callback merely
  // collects, so a missing rule is reported even when the account check is switched off.
  const bool found =
      ForEachMatchingPostingRule(postAs, a.MATYPMAJET, a.MASKP.view(), [&](const TAssetPostingRule& rule) {
        if (!checkAccounts) return;
        // A profit-and-loss account on either side of the posting is enough; a rule with balance
        // accounts on both sides asks for nothing.
        if (!codelists::IsProfitLossAccount(rule.SUAUMD.view()) && !codelists::IsProfitLossAccount(rule.SUAUDAL.view()))
          return;
        if (r.PovinyStred != 0 && Blank(a.MASTREDISK.view())) missingCentre = true;
        if (r.PovinyVykon != 0 && Blank(a.MAVYKON.view())) missingPerformance = true;
      });
  if (!found) {
    TMovementCheck c = fail(33, mfKind, "Chyba v účetním předpisu."_kam);
    // Failure number 33 is shared with the missing cost items below, so this flag is what lets the
    // caller recognise a missing rule.
    c.noRule = true;
    return c;
  }
  if (missingCentre || missingPerformance) {
    // When both are missing the performance is reported first, and the cost centre comes up at the
    // next attempt.
    TMovementCheck c =
        missingPerformance
            ? fail(33, mfPerformance, std::string("Chybí "_kam) + codelists::GetDimensionCaption(4) + " !")
            : fail(33, mfCostCentre, std::string("Chybí "_kam) + codelists::GetDimensionCaption(3) + " .");
    c.title = std::string("Chyba v dokladu !"_kam);
    return c;
  }
  return TMovementCheck{};
}

// Kept apart from CheckMovementDocument, with its own number 1. It passes when no increase of 10,
// 15 or 20 percent is claimed or when the year made equals the year of acquisition: made 2023 and
// acquired 2024 is refused.
TMovementCheck CheckMovementYearMade(const TAssetMovement& m) {
  const TAssetCard a = CardOfBlock(m.After);
  const std::string increase = common::TrimText(a.MAREOD.view());
  if (increase != "10" && increase != "15" && increase != "20") return TMovementCheck{};
  const std::string made = common::TrimText(a.MAROKVYR.view());
  // Tested before the conversion, since atoi would read "2024x" as 2024. An empty or non-numeric
  // year is refused like a wrong one.
  const bool numeric = !made.empty() && made.find_first_not_of("0123456789") == std::string::npos;
  if (numeric && std::atoi(made.c_str()) == YearOf(a.MADNAKUPU)) return TMovementCheck{};
  TMovementCheck c;
  c.number = 1;
  c.field = mfYearMade;
  c.title = std::string("Chyba při ukládání"_kam);
  c.text =
      std::string("Zvýšení odpisů lze uplatnit pouze u nového nakoupeného majetku. Rok výroby je rokem nákupu."_kam);
  return c;
}

namespace {
// In CheckMovementField number 0 goes with a notice and number 1 with a refusal. The price check
// sends its limit message with number 1 and the information flag, so the flag has to be looked at
// as well.
TMovementCheck FieldMessage(int number, std::string_view title, std::string_view text, bool information = false) {
  TMovementCheck c;
  c.number = number;
  c.title = std::string(title);
  c.text = std::string(text);
  c.information = information;
  return c;
}
// Both ends are allowed: 1600 and 3999 pass, 1599 and 4000 do not.
constexpr int kFirstYearMade = 1600, kLastYearMade = 3999;
}  // namespace

// Looks at one field at a time and, unlike the document check, leaves the movement unchanged. With
// changed false the years, tax type, increase date and year made are not examined, so going
// through untouched fields raises no message.
TMovementCheck CheckMovementField(const TAssetMovement& m, int field, bool changed) {
  const TAssetCard a = CardOfBlock(m.After);
  const uint8_t type = m.Type;
  const int kind = AssetMovementKindValue(m.Kind.view());
  const bool early = kind >= 1 && kind <= 9;
  switch (field) {
    case mfDate:
      if (m.Date == 0) return FieldMessage(1, "Datum pořízení dokladu"_kam, "Údaj nesmí být nulový."_kam);
      break;
    case mfInvoice:
      if ((type == mtReceipt || type == mtAddition || type == mtImprovement) && Blank(m.Invoice.view()))
        return FieldMessage(1, "Zařazení položky majetku"_kam, "Číslo faktury musí být různé od nuly."_kam);
      break;
    case mfInventory:
      // Refused with neither title nor text, so the caller has a number to act on but nothing to
      // show.
      if (Blank(a.MAINVCIS.view())) return FieldMessage(1, "", "");
      break;
    case mfName:
      if (common::TrimText(a.MANAZEV.view()).empty())
        return FieldMessage(1, "Název"_kam, "Název musí být vyplněn."_kam);
      break;
    case mfAcquired:
      if (a.MADNAKUPU == 0) return FieldMessage(1, "Datum pořízení"_kam, "Datum pořízení musí být zadaný."_kam);
      if (YearOf(a.MADNAKUPU) != CurrentYear() && !early)
        return FieldMessage(1, "Rok pořízení"_kam, "Rok pořízení je různý od roku aktuálního období."_kam);
      if (a.MADNAKUPU > LastDayOfPeriod())
        return FieldMessage(1, "Datum pořízení"_kam,
                            "Datum pořízení nesmí být větší než poslední datum aktuálního období."_kam);
      break;
    case mfInUse:
      if (a.MADZARAZEN == 0) return FieldMessage(1, "Datum zařazení"_kam, "Datum zařazení musí být zadaný."_kam);
      if (a.MADZARAZEN < a.MADNAKUPU)
        return FieldMessage(1, "Datum zařazení"_kam, "Datum zařazení nesmí být menší než datum pořízení."_kam);
      break;
    case mfIncreaseDate:
      // The year is measured here against the year of acquisition; CheckMovementDocument measures
      // it against the year the asset was put into use.
      if (changed && a.MADZVYSENI != 0 && YearOf(a.MADZVYSENI) < YearOf(a.MADNAKUPU))
        return FieldMessage(1, "Datum zvýšení"_kam, "Rok zvýšení ceny musí být vyšší nebo roven roku pořízení."_kam);
      break;
    case mfDisposalDate:
      if (a.MADVYRAZEN != 0 && a.MADVYRAZEN < a.MADNAKUPU)
        return FieldMessage(1, "Datum vyřazení"_kam, "Datum vyřazení je menší než datum pořízení."_kam);
      if (a.MADVYRAZEN != 0 && a.MADZVYSENI != 0 && a.MADVYRAZEN < a.MADZVYSENI)
        return FieldMessage(1, "Datum vyřazení"_kam, "Datum vyřazení je menší než datum zvýšení ceny."_kam);
      break;
    case mfAccountingYears:
      // More years than computed is only a notice, and the entered number stays. Fewer years raise
      // nothing.
      if (changed && a.MAROKYUCTO > AccountingDepreciationYears(a))
        return FieldMessage(0, "Roky odpisů"_kam,
                            "Počet roků účetních odpisů je větší než vypočtený počet roků odpisů."_kam, true);
      break;
    case mfTaxType:
      // Applies to kinds 1 to 9 alone, whose acquisition may lie in earlier years; type 2 is the
      // accelerated depreciation named in the message.
      if (changed && early && a.MADNAKUPU != 0 && YearOf(a.MADNAKUPU) <= 1992 && a.MATYPDANO == 2)
        return FieldMessage(0, "Typ odpisu"_kam, "Majetek pořízený před rokem 1993 se nesmí odpisovat zrychleně."_kam,
                            true);
      break;
    case mfTaxYears:
      if (changed && a.MAROKYDANO > TaxDepreciationYears(a))
        return FieldMessage(0, "Roky odpisů"_kam,
                            "Počet roků daňových odpisů je větší než vypočtený počet roků odpisů."_kam, true);
      break;
    case mfYearMade: {
      const std::string year = common::TrimText(a.MAROKVYR.view());
      // An empty or non-numeric year is passed over here; CheckMovementDocument insists on a
      // filled year once an increase is claimed.
      if (!changed || year.empty() || year.find_first_not_of("0123456789") != std::string::npos) break;
      const int value = std::atoi(year.c_str());
      if (value < kFirstYearMade || value > kLastYearMade)
        return FieldMessage(1, " Rok výroby "_kam,
                            std::string("Rok výroby není v povoleném rozsahu. "_kam) + " Rozsah je od roku " +
                                std::to_string(kFirstYearMade) + " do roku " + std::to_string(kLastYearMade));
      break;
    }
    default: break;
  }
  return TMovementCheck{};
}

// The caller supplies the price together with the title and the first word of the message, so one
// function serves both the accounting and the tax price.
TMovementCheck CheckMovementPrice(const TAssetMovement& m, std::string_view title, std::string_view word, double price,
                                  bool changed) {
  const TAssetPeriodSettings& s = AssetPeriodSettings();
  const TAssetCard a = CardOfBlock(m.After);
  const bool check = s.CheckAcquisitionPrice == ynYes;
  // The limit concerns asset types 0 and 1 without an increase date; type 1 uses the intangible
  // limit. With a limit of 40000 a price of 39999.99 is reported and 40000 is not.
  if (changed && check && a.MADZVYSENI == 0 && (a.MATYPMAJET == 0 || a.MATYPMAJET == 1)) {
    const double limit = a.MATYPMAJET == 1 ? s.MinPriceIntangible.ToDouble() : s.MinPriceTangible.ToDouble();
    if (limit - price >= kCent)
      return FieldMessage(1, title,
                          std::string("Pořizovací cena je menší než minimální hranice."_kam) +
                              " Hranice je nastavena na " + common::FormatNumberPicture("########.##", limit),
                          true);
  }
  // A zero price is refused only while the price check is switched on in the period settings,
  // whereas the negative price below is refused regardless.
  if (check && std::fabs(price) < kCent)
    return FieldMessage(1, title, std::string(word) + std::string(" pořizovací cena nesmí být nula."_kam));
  if (price <= -kCent)
    return FieldMessage(1, title, std::string(word) + std::string(" pořizovací cena nesmí být záporná."_kam));
  return TMovementCheck{};
}

// Acts for receipts and the change family, after the SKP field in any case and after the CZ-CC
// field only when it was changed.
void TakeClassificationIntoMovement(TAssetMovement& m, int field, bool changed, const TProductClassification& c) {
  if (m.Type != mtReceipt && !TypeOfChangeFamily(m.Type)) return;
  if (field != mfSkp && !(field == mfCzcc && changed)) return;
  if (common::TrimText(c.Skp.view()).empty()) return;  // no classification record to take from
  TAssetCard a = CardOfBlock(m.After);
  a.MAOS = c.Os;
  // The code just entered is kept and the other one is taken from the record: from the SKP field
  // comes the CZ-CC, from the CZ-CC field the SKP.
  if (field == mfSkp) a.MACZCC = c.CzCc;
  else a.MASKP = c.Skp;
  // The accounts depend on the SKP and the asset type. They are looked up again only after a
  // changed SKP, so accounts edited by hand survive a mere pass through the field.
  if (field == mfSkp && changed) {
    a.MAUCETST = FindPostingRuleAccount(a.MASKP.view(), a.MATYPMAJET, true, 'P');
    a.MAUCETOP = FindPostingRuleAccount(a.MASKP.view(), a.MATYPMAJET, true, 'O');
    a.MAUCETKST = FindPostingRuleAccount(a.MASKP.view(), a.MATYPMAJET, false, 'P');
    a.MAUCETKOP = FindPostingRuleAccount(a.MASKP.view(), a.MATYPMAJET, false, 'O');
  }
  BlockOfCard(a, m.After);
}

// Prefers the record of both codes and falls back to the first one with the CZ-CC. False when the
// list is closed, the CZ-CC is empty or nothing has that code; the result should be used only
// after true.
bool ClassificationOfCzcc(std::string_view czcc, std::string_view skp, TProductClassification& c) {
  if (!IsAssetListOpen(TAssetListId::Classification)) return false;
  recfile::TRecordFile* file = AssetList(TAssetListId::Classification).File;
  TProductClassification probe{};
  // Both codes are brought to their normal form before the key is built, or differently aligned
  // input would miss records that exist.
  probe.CzCc = CzCcNormalForm(czcc);
  probe.Skp = SkpNormalForm(skp);
  if (common::TrimText(probe.CzCc.view()).empty()) return false;
  std::string key;
  BuildClassificationKey(key, reinterpret_cast<const uint8_t*>(&probe), 5);
  const std::string code = key.substr(0, 6);
  int32_t number = 0;
  // The search takes the nearest key at or after the wanted one and puts it into key. The first 6
  // characters must be compared because that key may already belong to the next CZ-CC.
  bool found = recfile::SearchKeyAtLeast(file, key, number, 5) && key.substr(0, 6) == code;
  if (!found) {
    // The full key can lie behind the last record of this CZ-CC although the code exists. Starting
    // again from the bare 6 characters reaches its first record.
    key = code;
    found = recfile::SearchKeyAtLeast(file, key, number, 5) && key.substr(0, 6) == code;
  }
  found = found && recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&c), number);
  recfile::ResetEngineStatus();
  return found;
}

// Creates an empty snapshot table for the current period. An existing data file is left as it is,
// and nothing is made when there are no movements or the first one lies after the current period.
void CreatePeriodStateFileIfMissing() {
  if (shell::FileExists(AssetPeriodSnapshotName() + ".DAT")) return;
  const int first = FirstMovementPeriod();
  if (first == 0 || first > common::PeriodNumber(shell::Naming().UcetniObdobi)) return;
  // The selected table is switched just while the file is set up, because AssetStateTableName
  // answers for the selection in force. It is put back before the file is created, so a failure
  // cannot leave the wrong table selected.
  const TAssetStateTable kept = AssetStateTable();
  AssetStateTable() = TAssetStateTable::PeriodSnapshot;
  recfile::PRecordFile file = nullptr;
  SetUpAssetCardFile(file, AssetStateTableName());
  AssetStateTable() = kept;
  const bool made = recfile::CreateRecordFile(file);
  // The control record is released whether or not the creation succeeded; a failure then ends the
  // program.
  recfile::DisposeRecordFile(file);
  if (!made) Halt(kAssetStateHaltCode);
}

}  // namespace orb::assets
