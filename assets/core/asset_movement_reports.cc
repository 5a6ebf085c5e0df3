// The movement report (MA_POHY) over the movement documents and the posting
// report (MAJETnn) over the period's asset linking file.
#include <algorithm>
#include <string>

#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_report_lines.h"
#include "assets/core/asset_reports.h"
#include "assets/core/asset_state.h"
#include "base/kamenicky.h"
#include "base/progress.h"
#include "codelists/core/chart_of_accounts.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/page_header.h"
#include "ledger/core/link_files.h"
#include "platform/file.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/assets/asset_code_lists.h"
#include "records/assets/asset_movements.h"
#include "records/shell/folders.h"

namespace orb::assets {

namespace {

using print::WriteReportLine;
using print::WriteReportLineEmphasized;

// Widths handed to GroupFills, one for each sum, so a group printed through Fills may carry at
// most four sums.
constexpr int k13x4[4] = {13, 13, 13, 13};
std::string Fills(const double* s, int count, int, char fill) { return GroupFills(s, k13x4, count, fill); }

// ---- Movements --------------------------------------------------------------------------

struct TMovementRun {
  // The run lives on the stack of RunAssetMovementReport and borrows the caller's conditions, so
  // nothing may keep a pointer to it after that function returns.
  TAssetReportConditions* c = nullptr;
  int v = 0;
  // Running subtotals by movement kind and by period. The period group is fed in variant 0 alone;
  // the other variants print no period line.
  TReportGroup kind, period;
  double total[4] = {};
};
// The page header callback takes no arguments, so it reaches the current run through this pointer.
// RunAssetMovementReport sets it before output starts and clears it before its local run goes
// away.
TMovementRun* gMovements = nullptr;

std::string MovementTitle(char basis) {
  return basis == 'D' ? std::string("*** DAŇOVÝ POHYB MAJETKU ***"_kam)
                      : std::string("*** ÚČETNÍ POHYB MAJETKU ***"_kam);
}

// Variant 0 lists single documents on 132 columns, the other variants print kind totals on 100.
// The closing rule in ListMovements uses the same two widths and has to change together with
// these.
void MovementPageHeader() {
  if (gMovements == nullptr) return;
  const TMovementRun& r = *gMovements;
  const std::string name = ReportTrim(AssetReportVariantName(arkMovements, r.v));
  if (r.v == 0) {
    common::PrintPageHeaderWide(MovementTitle(r.c->Basis), name,
                                std::string("z období ["_kam) + CurrentPeriodText() + "]");
    print::WriteReportTitleLine(std::string(" Doklad DP    Faktura S K P -  OS Inv.číslo Název        "_kam) + L5(3) +
                                " " + L5(4) + " " + L5(6) +
                                std::string("  Pořizov.cena Měsíční odpis   Zůstat.cena Výstupní cena"_kam));
    print::WriteReportLineRaw(std::string(132, '-'));
  } else {
    common::PrintPageHeader(MovementTitle(r.c->Basis), name, "[" + CurrentPeriodText() + "]", 100);
    print::WriteReportTitleLine(std::string(std::string(
        "  DP  Název                           Pořizov.cena  Měsíční odpis  Zůstatková cena  Výstupní cena"_kam)));
    print::WriteReportLineRaw(std::string(100, '-'));
  }
}

// The four values of a movement: the price and the disposal price of its
// after image, the monthly depreciation and the residual price from its
// card for the month of the movement's period.
void MovementValues(const TAssetMovement& m, const TAssetCard& card, char basis, double* v) {
  const TAssetCard after = CardOfBlock(m.After);
  // The month is the leading two characters of the period. Text that is no number gives 0, which
  // the clamp turns into 1, so month - 1 stays inside the twelve entries of the card: "07" gives
  // month 7 and entry 6.
  int month = std::atoi(ReportCut(m.Period.view(), 2).c_str());
  month = std::clamp(month, 1, 12);
  const bool tax = basis == 'D';
  const char letter = tax ? 'D' : 'U';
  v[0] = tax ? double(after.MADPORICEN) : double(after.MAUPORICEN);
  v[1] = double(tax ? card.MADOOPR[month - 1] : card.MAUOOPR[month - 1]);
  // Worked example of either branch: a total price of 10000, less 4000 already in the after image,
  // less 600 from AssetMonthlySum, leaves 5400.
  v[2] = tax ? double(after.MACELKDCEN) - double(after.MADOKPR) - AssetMonthlySum(card, month, false, letter)
             : double(after.MACELKUCEN) - double(after.MAUOKPR) - AssetMonthlySum(card, month, false, letter);
  v[3] = double(after.MAVYSTCENA);
}

void MovementLine(const TMovementRun& r, const TAssetMovement& m, const double* v) {
  const TAssetCard a = CardOfBlock(m.After);
  const std::string& pic = r.c->ReportAmountPicture;
  // The field widths have to follow the title line in MovementPageHeader. The name is held to 12
  // characters so that a long one does not push the amounts to the right.
  WriteReportLine(" " + m.Number.str() + " " + m.Kind.str() + " " + m.Invoice.str() + " " +
                  FormatSkpCode(a.MASKP.view()) + " " + a.MAOS.str() + "  " + a.MAINVCIS.str() + " " +
                  FixedText(a.MANAZEV.view(), 12) + " " + a.MASTREDISK.str() + "  " + a.MAVYKON.str() + "  " +
                  a.MASTROJ.str() + " " + common::FormatNumberPicture(pic, v[0]) + " " +
                  common::FormatNumberPicture(pic, v[1]) + " " + common::FormatNumberPicture(pic, v[2]) + " " +
                  common::FormatNumberPicture(pic, v[3]));
}

// Printed for a finished kind from FeedReportGroup, and once by hand after the walk. In variant 0
// it is a subtotal below document lines and is filled with dashes; in the other variants it is the
// report row itself and is filled with blanks.
void MovementKindLine(const TMovementRun& r, const TReportGroup& g) {
  const std::string name = AssetMovementKindName(g.Key);
  if (r.v == 0) {
    WriteReportLineEmphasized("-- Celkem za DP : " + ReportPad(g.Key, '-', 2) + " " +
                              ReportPad(ReportTrim(ReportCut(name, 40)) + " ", '-', 54) + Fills(g.Sums, 4, 13, '-') +
                              "-");
  } else {
    WriteReportLineEmphasized(
        "  " + ReportPad(g.Key, ' ', 3) + " " + ReportPad(ReportTrim(ReportCut(name, 30)) + " ", ' ', 31) +
        FormatAmountComma(g.Sums[0], 13, ' ') + "  " + FormatAmountComma(g.Sums[1], 13, ' ') + "   " +
        FormatAmountComma(g.Sums[2], 13, ' ') + " " + FormatAmountComma(g.Sums[3], 13, ' '));
  }
}

void MovementPeriodLine(const TReportGroup& g) {
  WriteReportLineEmphasized("== Celkem za obdobi : " + ReportPad(ReportTrim(g.Key) + " ", '=', 6) + " " +
                            std::string(46, '=') + Fills(g.Sums, 4, 13, '=') + "=");
  WriteReportLine("");
}

// Walks the index that RunAssetMovementReport has just built. Group lines come out when a key
// changes, so the subtotals depend on the order of that index.
void ListMovements(TMovementRun& r) {
  TAssetReportConditions& c = *r.c;
  TAssetMovementFiles& mf = AssetMovements();
  TAssetMovement& m = mf.Current;
  progress::Open(c.Basis == 'D' ? std::string("Daňový pohyb majetku"_kam) : std::string("Účetní pohyb majetku"_kam));
  const uint32_t live = LiveRecords(mf.File);
  uint32_t done = 0;
  auto kindLine = [&](const TReportGroup& g) { MovementKindLine(r, g); };
  WalkReportIndex(mf.File, kMovementReportIndex, reinterpret_cast<uint8_t*>(&m), [&](int32_t) {
    // False ends the walk and true moves on to the next document, which is why the filters below
    // leave with true.
    if (progress::Interrupted()) return false;
    progress::Step(done, live);
    const TAssetCard a = CardOfBlock(m.After);
    // Period, kind and number are tested on the document, the other ranges on its after image. A
    // document is thus chosen by the state it gave the card, not by the card's present state.
    if (!InAssetRange(m.Period.view(), c[arPeriod]) || !InAssetRange(m.Kind.view(), c[arKind]) ||
        !InAssetRange(m.Number.view(), c[arDocument]) || !InAssetRange(std::to_string(a.MATYPMAJET), c[arType]) ||
        !InAssetRange(a.MAINVCIS.view(), c[arInventory]) || !InAssetRange(a.MASKP.view(), c[arSkp]) ||
        !InAssetRange(a.MAUMISTENI.view(), c[arLocation]) ||
        !AssetDimensionRangesMatch(c, a.MASTREDISK.view(), a.MAVYKON.view(), a.MASTROJ.view()))
      return true;
    // The card is read into the shared current card, so whatever that held before the report is
    // replaced.
    TAssetCard& card = AssetState().Current;
    TAssetCard prev{};
    int32_t number = 0;
    // A document without a stored card is left out of the lines and the totals, because its
    // monthly depreciation could not be worked out.
    if (!ReadMovementCard(m, card, prev, number)) {
      recfile::ResetEngineStatus();
      return true;
    }
    double v[4];
    MovementValues(m, card, c.Basis, v);
    for (int i = 0; i < 4; ++i) r.total[i] += v[i];
    // The kind is fed before the period, so when both keys change the kind subtotal stands above
    // the period total. The document line comes last because it already belongs to the new groups.
    FeedReportGroup(r.kind, m.Kind.str(), v, 4, kindLine);
    if (r.v == 0) {
      FeedReportGroup(r.period, m.Period.str(), v, 4, MovementPeriodLine);
      MovementLine(r, m, v);
    }
    return true;
  });
  // An interrupted walk still gets its totals, for the documents read so far; the flag tells the
  // caller that the list is incomplete.
  if (progress::Interrupted()) c.Aborted = true;
  // The last group has no following key to close it, so it is printed here, again with the kind
  // before the period.
  MovementKindLine(r, r.kind);
  if (r.v == 0) MovementPeriodLine(r.period);
  const std::string& pic = c.ReportAmountPicture;
  auto a = [&](int i) { return common::FormatNumberPicture(pic, r.total[i]); };
  if (r.v == 0) {
    WriteReportLineEmphasized(std::string(132, '='));
    WriteReportLineEmphasized(std::string("   Součet za sestavu"_kam) + std::string(54, ' ') + " " + a(0) + " " + a(1) +
                              " " + a(2) + " " + a(3));
  } else {
    WriteReportLineEmphasized(std::string(100, '='));
    WriteReportLineEmphasized(std::string("   Součet za sestavu"_kam) + std::string(16, ' ') + " " + a(0) + "  " +
                              a(1) + "    " + a(2) + "  " + a(3));
  }
  PrintAssetReportConditions(c);
  progress::Close();
}

// ---- Postings ------------------------------------------------------------------------

struct TPostingRun {
  TAssetReportConditions* c = nullptr;
  int v = 0;
  // The groups in use depend on the conditions: pair and account for turnovers, kind in variant 1,
  // inventory in variant 3, and account alone otherwise.
  TReportGroup pair, account, kind, inventory;
  double debit = 0, credit = 0;
};
// Does for PostingPageHeader what gMovements does for the movement header. Each way out of
// RunAssetPostingReport has to reset it, since it points to a local run.
TPostingRun* gPostings = nullptr;

// Takes exactly width characters and does not stop at a zero byte, so width must not exceed the
// field. Trailing blanks stay in the result, which keeps the group keys at a fixed length.
std::string Text(const char* field, size_t width) { return std::string(field, width); }
// The link record holds the kind as a number, while ranges and group keys work on text, so it is
// brought to two characters first.
std::string KindNumber(const ledger::TLinkRecord& r) { return ReportLeftPad(std::to_string(r.POHYB), 2); }
// For these postings the inventory number is taken from the TECHNOL field of the link record.
std::string InventoryOf(const ledger::TLinkRecord& r) { return Text(r.TECHNOL, 8); }

void PostingPageHeader() {
  if (gPostings == nullptr) return;
  const TPostingRun& r = *gPostings;
  const std::string title(std::string("*** ZAÚČTOVÁNÍ MAJETKU ***"_kam)),
      third = std::string("za období ["_kam) + CurrentPeriodText() + "]";
  // Turnovers print on 80 columns under the name of variant 0, whichever variant was chosen; the
  // posting lists print on 113.
  if (r.c->AccountTurnovers) {
    common::PrintPageHeader(title, ReportTrim(AssetReportVariantName(arkPosting, 0)), third, 80);
    print::WriteReportTitleLine(std::string("  SuAuR  SuAuS") + std::string(40, ' ') +
                                std::string("MÁ DÁTI           DAL"_kam));
    print::WriteReportLineRaw(std::string(80, '-'));
  } else {
    common::PrintPageHeader(title, ReportTrim(AssetReportVariantName(arkPosting, r.v)), third, 113);
    print::WriteReportTitleLine(
        std::string(" DP  Doklad    Faktura       Datum Inv.číslo  SuAuMD SuAuDAL    Částka MD    Částka DAL  "_kam) +
        L5(3) + " " + L5(4) + " " + L5(6) + " " + L5(7));
    print::WriteReportLineRaw(std::string(113, '-'));
  }
}

// The first amount begins after 60 characters, the same column as in the account and kind
// subtotals and in the grand total.
void PostingLine(const ledger::TLinkRecord& r) {
  WriteReportLine(" " + KindNumber(r) + "  " + Text(r.DOKLAD, 6) + " " + Text(r.FAKTURA, 10) + "  " +
                  common::DateToText("dd.mm.rrrr", int32_t(r.DATUM)) + "  " + InventoryOf(r) + "  " +
                  Text(r.SUAU_R, 6) + "  " + Text(r.SUAU_S, 6) + FormatAmountComma(double(r.MD), 13, ' ') + " " +
                  FormatAmountComma(double(r.DAL), 13, ' ') + "  " + Text(r.STREDISKO, 5) + "  " + Text(r.VYKON, 4) +
                  "  " + Text(r.STROJ, 4) + " " + Text(r.POZEMEK, 5));
}

void AccountLine(const TPostingRun& r, const TReportGroup& g) {
  const std::string name = codelists::GetAccountName(g.Key);
  const std::string sums = FormatAmountComma(g.Sums[0], 13, '-') + " " + FormatAmountComma(g.Sums[1], 13, '-');
  // Both forms fill their page exactly: 1 + 6 + 1 + 40 characters, 27 for the two sums, then 5,
  // make 80 for turnovers; 60 before the sums, 27, then 26 make 113 for the list.
  if (r.c->AccountTurnovers)
    WriteReportLineEmphasized("-" + g.Key + " " + ReportPad(ReportTrim(ReportCut(name, 39)) + " ", '-', 40) + sums +
                              " " + std::string(4, '-'));
  else
    WriteReportLineEmphasized("-- " + ReportPad(ReportTrim(ReportCut(name, 38)) + " ", '-', 42) + " " + g.Key + " " +
                              std::string(7, '-') + sums + " " + std::string(25, '-'));
  WriteReportLine("");
}

void PairLine(const TReportGroup& g) {
  // The key is SUAU_R followed by SUAU_S, six characters each, so it is cut at 6. The size test
  // keeps substr from throwing on a key shorter than that.
  WriteReportLine(" " + g.Key.substr(0, 6) + " " + (g.Key.size() > 6 ? g.Key.substr(6) : std::string()) + " " +
                  std::string(33, ' ') + FormatAmountComma(g.Sums[0], 13, ' ') + " " +
                  FormatAmountComma(g.Sums[1], 13, ' '));
}

void KindLine(const TReportGroup& g) {
  WriteReportLineEmphasized("-" + ReportPad(g.Key, '-', 3) + " " +
                            ReportPad(ReportTrim(ReportCut(AssetMovementKindName(g.Key), 40)) + " ", '-', 55) +
                            FormatAmountComma(g.Sums[0], 13, '-') + " " + FormatAmountComma(g.Sums[1], 13, '-') + " " +
                            std::string(25, '-'));
  WriteReportLine("");
}

// Looks the name up through a local card, so AssetState().Current is left alone. A closed card
// file and an unknown number give the same fallback text, and the report goes on.
std::string AssetNameByInventory(std::string_view inventory) {
  recfile::TRecordFile* file = AssetState().File;
  if (file == nullptr || recfile::IsRecordFileClosed(file)) return std::string("Nenalezeno");
  TAssetCard k{};
  k.MAINVCIS = FixedText(ReportCut(inventory, 8), 8);
  auto* bytes = reinterpret_cast<uint8_t*>(&k);
  if (!recfile::ReadRecordByMainKey(file, bytes)) {
    // The failed lookup must not leave its error status behind for the walk over the link file,
    // which is still running.
    recfile::ResetEngineStatus();
    return std::string("Nenalezeno");
  }
  return k.MANAZEV.str();
}

void InventoryLine(const TReportGroup& g) {
  const std::string inv = ReportTrim(g.Key);
  // The number is set to the right over dashes, so "1234" becomes "----1234". The lookup below
  // still uses the untrimmed key.
  WriteReportLineEmphasized("--- " + std::string(inv.size() < 8 ? 8 - inv.size() : 0, '-') + inv + " " +
                            ReportPad(ReportTrim(ReportCut(AssetNameByInventory(g.Key), 35)) + " ", '-', 48) +
                            FormatAmountComma(g.Sums[0], 13, '-') + " " + FormatAmountComma(g.Sums[1], 13, '-') + " " +
                            std::string(25, '-'));
  WriteReportLine("");
}

// Reads the sorted link file once, feeding the groups the conditions call for and printing single
// postings unless turnovers are wanted.
void ListPostings(TPostingRun& r, recfile::TRecordFile* links) {
  TAssetReportConditions& c = *r.c;
  progress::Open(std::string("Zaúčtování majetku"_kam));
  const uint32_t live = LiveRecords(links);
  uint32_t done = 0;
  ledger::TLinkRecord rec{};
  auto accountLine = [&](const TReportGroup& g) { AccountLine(r, g); };
  WalkReportIndex(links, 1, reinterpret_cast<uint8_t*>(&rec), [&](int32_t) {
    if (progress::Interrupted()) return false;
    progress::Step(done, live);
    if (!InAssetRange(KindNumber(rec), c[arKind]) || !InAssetRange(Text(rec.DOKLAD, 6), c[arDocument]) ||
        !InAssetRange(InventoryOf(rec), c[arInventory]) ||
        !AssetDimensionRangesMatch(c, Text(rec.STREDISKO, 5), Text(rec.VYKON, 4), ""))
      return true;
    const double v[2] = {double(rec.MD), double(rec.DAL)};
    const std::string account = Text(rec.SUAU_R, 6);
    if (c.AccountTurnovers) {
      // The pair is fed before the account, so the last pair line of an account is printed above
      // that account's total.
      FeedReportGroup(r.pair, account + Text(rec.SUAU_S, 6), v, 2, PairLine);
      FeedReportGroup(r.account, account, v, 2, accountLine);
    } else {
      // The grouping has to agree with the order chosen through kPostingSortKinds; if equal keys
      // were not adjacent, one account or kind would be split into several subtotals.
      switch (r.v) {
        case 1: FeedReportGroup(r.kind, KindNumber(rec), v, 2, KindLine); break;
        case 3: FeedReportGroup(r.inventory, InventoryOf(rec), v, 2, InventoryLine); break;
        default: FeedReportGroup(r.account, account, v, 2, accountLine); break;
      }
      PostingLine(rec);
    }
    r.debit += v[0];
    r.credit += v[1];
    return true;
  });
  if (progress::Interrupted()) c.Aborted = true;
  if (c.AccountTurnovers) {
    // Count is tested so that a list in which no posting passed the filters prints no empty
    // subtotal.
    if (r.pair.Count > 0) PairLine(r.pair);
    if (r.account.Count > 0) AccountLine(r, r.account);
  } else if (r.v == 1) {
    if (r.kind.Count > 0) KindLine(r.kind);
  } else if (r.v == 3) {
    if (r.inventory.Count > 0) InventoryLine(r.inventory);
  } else if (r.account.Count > 0) {
    AccountLine(r, r.account);
  }
  const std::string sums = FormatAmountComma(r.debit, 13, ' ') + " " + FormatAmountComma(r.credit, 13, ' ');
  if (c.AccountTurnovers) {
    WriteReportLineEmphasized(std::string(80, '='));
    // The 48 blanks bring the totals under the sums of PairLine and AccountLine; the list form
    // below needs 60 for the same reason.
    WriteReportLineEmphasized(std::string(48, ' ') + sums);
  } else {
    WriteReportLineEmphasized(std::string(113, '='));
    WriteReportLineEmphasized(std::string(60, ' ') + sums);
  }
  PrintAssetReportConditions(c);
  progress::Close();
}

// Indexed by the report variant, so ClampAssetReportType has to keep that within 0 to 3. Turnovers
// use 32, the same order as variant 0.
constexpr uint8_t kPostingSortKinds[4] = {32, 31, 33, 34};

}  // namespace

bool RunAssetMovementReport(TAssetReportConditions& c) {
  TMovementRun r;
  r.c = &c;
  r.v = ClampAssetReportType(arkMovements, c.ReportType);
  // Current is the record buffer of the walk in ListMovements, so it starts out blank.
  AssetMovements().Current = TAssetMovement{};
  gMovements = &r;
  const bool shown = RunAssetReportFile(
      AssetFileName(12), MovementPageHeader, c,
      [&] {
        return SortRecordsIntoIndex(AssetMovements().File, kMovementReportIndex,
                                    std::string(" Třídění pohybu majetku "_kam), [&](const uint8_t* rec) {
                                      const auto& m = *reinterpret_cast<const TAssetMovement*>(rec);
                                      // The number is part of the key only for variant 0, which
                                      // prints single documents; the totals need no order within a
                                      // kind.
                                      return m.Period.str() + m.Kind.str() +
                                             (r.v == 0 ? m.Number.str() : std::string());
                                    });
      },
      [&] { ListMovements(r); });
  gMovements = nullptr;
  return shown;
}

bool RunAssetPostingReport(TAssetReportConditions& c) {
  TPostingRun r;
  r.c = &c;
  r.v = ClampAssetReportType(arkPosting, c.ReportType);
  const uint8_t sortKind = c.AccountTurnovers ? 32 : kPostingSortKinds[r.v];
  // The sort kind is set before SortLinkFile runs further down, and the same number becomes the
  // report number.
  ledger::SetCurrentMonthType(sortKind);
  AssetReportNumber() = sortKind;
  const std::string fileName = AssetFileName(c.AccountTurnovers ? 8 : 7);
  print::ReportOutput().ReportFileName = fileName;
  gPostings = &r;
  // A true result takes the way out without a list: the output is closed, the header pointer is
  // cleared and nothing is shown.
  if (print::OpenReportOutput(PostingPageHeader)) {
    print::CloseReportOutput();
    gPostings = nullptr;
    return false;
  }
  recfile::PRecordFile links = nullptr;
  if (!ledger::OpenLinkFile(links, ledger::lfFixedAssets)) {
    print::CloseReportOutput();
    gPostings = nullptr;
    return false;
  }
  c.Aborted = false;
  // A failed sort is treated like an interrupted list. The link file is closed in both cases
  // before the report is finished.
  if (ledger::SortLinkFile(links)) ListPostings(r, links);
  else c.Aborted = true;
  ledger::CloseLinkFile(links);
  gPostings = nullptr;
  return FinishAssetReportFile(fileName, c.Aborted);
}

}  // namespace orb::assets
