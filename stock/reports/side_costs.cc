/*
 * Turns invoiced side costs into a printed protocol, passing one run record through checking,
 * splitting, sharing and posting. The input documents are checked first, and one error stops the
 * run before any value is split. Then the receipt lines are read and their totals built up; these
 * have to be complete before the coefficient can be worked out. Both listings take their line
 * shares from that coefficient, with the last line absorbing the rounding. The consumption listing
 * walks the same later issues again to give each a part. The posted sums gathered on the way are
 * printed at the end as a control.
 */
#include "stock/reports/side_costs.h"

#include <algorithm>
#include <cmath>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/movement_kinds.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/codelists/material_groups.h"
#include "records/shell/folders.h"
#include "records/stock/posting_rules.h"
#include "records/stock/stock_item.h"
#include "stock/core/item_number_texts.h"
#include "stock/core/movement_engine.h"
#include "stock/core/posting_rules.h"

namespace orb::stock {

namespace {

// Works on its own copy, so callers can round inside an expression and keep their variable
// unrounded.
double Round2(double v) {
  common::RoundToHundredths(v);
  return v;
}
std::string A(double v) { return common::FormatAmountForPrint(v); }
std::string Percent(double v) { return common::FormatNumberPicture("###,##%", v); }
// 96 characters, the same width that is passed to the page header.
std::string Rule96() {
  std::string s;
  for (int i = 0; i < 96; ++i) s += std::string("─"_kam);
  return s;
}
std::string LineNo(int i) { return PadLeftText(std::to_string(i), 2); }

// One receipt line with its item and split. After SplitReceiptLines, Line.HODNOTA holds the whole
// receipt value, old side costs included, and Line.VEDLNAKL is 0; this holds for the copy in
// memory only.
struct TSplitLine {
  int Number = 0;
  TStockMovementLine Line{};
  TStockItem Item{};
  TReceiptSplit Split;
};
// The two flags tell whether at least one line has a remaining or a consumed part, so the listings
// can decide on the document's heading without looking at its lines.
struct TSplitDocument {
  TStockMovementHeader Header{};
  std::vector<TSplitLine> Lines;
  bool AnyRemaining = false, AnyConsumed = false;
};

// State shared by all steps of one run. The three totals come from SplitReceiptLines, Split is
// derived from them, and the two posted sums grow in the listings. Documents must not change once
// the listings start, because they keep indexes and pointers into it.
struct TSideCostRun {
  TSideCostConditions C;
  std::vector<TSplitDocument> Documents;
  double ReceiptsTotal = 0, ConsumedTotal = 0, RemainingTotal = 0;
  TSideCostSplit Split;
  double PostedToStock = 0, PostedToConsumption = 0;
  bool Failed = false;
};

// An empty text counts as blank too, and so does "000000"; "000120" does not.
bool Blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char ch) { return ch == ' ' || ch == '0'; });
}

// Failed stays set for the rest of the run, so one bad document keeps all of them from being
// processed.
void WriteCheckError(TSideCostRun& r, const TStockMovementHeader& h, const std::string& message) {
  print::WriteReportLine("[!] Chyba [!]");
  print::WriteReportLine("    Doklad [" + common::TrimText(h.DOKLAD.view()) + "] :");
  print::WriteReportLine("    *** " + message + " ***");
  print::WriteReportLine("");
  r.Failed = true;
}

// Gives at most one error per document: the movement type is tested first, and a repeated
// distribution is looked at only for a receipt. DOKLADROZP names the document of an earlier
// distribution; blank or zeros mean there was none.
void CheckSideCostInputDocument(TSideCostRun& r, const TStockMovementHeader& h) {
  if (h.TYPPOHYBU != 1)
    WriteCheckError(r, h, std::string("Rozpouštění nákladů lze provést pouze pro typ pohybu: <Příjem>"_kam));
  else if (!r.C.AllowRepeat && !Blank(h.DOKLADROZP.view()))
    WriteCheckError(r, h, std::string("Rozpuštění nákladů bylo již provedeno dokladem : "_kam) + h.DOKLADROZP.str());
}

// The main key of a line is the document number followed by the line number in two digits. The
// record is cleared first so that only the key is filled when the read starts.
bool ReadLineOf(const TStockMovementHeader& h, int i, TStockMovementLine& l) {
  l = TStockMovementLine{};
  l.CISVETY = AppendTwoDigitNumber(h.DOKLAD.view(), uint8_t(i));
  return recfile::ReadRecordByMainKeyOrReport(MovementLines().File, reinterpret_cast<uint8_t*>(&l));
}

// The record number found is not needed here and is dropped.
bool ReadItemOf(const TStockMovementLine& l, TStockItem& item) {
  int32_t n = 0;
  return FindStockItemOfLine(StockItems().File, item, l, n);
}

// The item's lines after `order` in update order, each handed to `take`
// until it answers false. False when a line's key is there but the line
// cannot be read.
template <typename Take>
bool WalkLaterLines(const TStockItem& item, int32_t order, Take take) {
  // Starts one past the given order, so the receipt itself is never handed over. If the receipt is
  // the item's last movement, the loop does not run and the walk succeeds.
  for (int32_t o = order + 1; o <= item.POCETDOKL; ++o) {
    int32_t n = 0;
    // Looks up index 2 by item and update order. A number without a key is a gap: the engine
    // status is reset and the walk goes on with the next number.
    if (!recfile::FindKeyExact(MovementLines().File, CutText(MovementOrderKey(item, o), 24), n, 2)) {
      recfile::ResetEngineStatus();
      continue;
    }
    TStockMovementLine l{};
    if (!recfile::ReadRecordAt(MovementLines().File, reinterpret_cast<uint8_t*>(&l), n)) return false;
    // Being stopped by the callback is a normal end and still answers true.
    if (!take(l)) break;
  }
  return true;
}

// Tests that the receipt can be found by its own update order, the position from which the later
// issues are walked. The status is reset in either case, so a miss leaves no engine error behind.
bool ReceiptKeyPresent(const TStockItem& item, const TStockMovementLine& l) {
  int32_t n = 0;
  const bool found =
      recfile::FindKeyExact(MovementLines().File, CutText(MovementOrderKey(item, l.PORADIAKT), 24), n, 2);
  recfile::ResetEngineStatus();
  return found;
}

// The left part shared by the input list and both share listings. The name is cut to 20 characters
// so that the amounts after it stay in their columns.
std::string ItemColumns(int i, const TStockMovementLine& l, const TStockItem& item) {
  return LineNo(i) + " " + l.SKLAD.str() + " " + StockItemNumberText(l.SKLPOL.view()) + " " +
         CutText(item.NAZEVPOL.str(), 20) + " ";
}

// Reads the document line by line, values the issues behind each receipt and adds the results to
// the run's totals. Lines are gathered even when they are not listed, since the later steps work
// from them.
bool SplitReceiptLines(TSideCostRun& r, const TStockMovementHeader& h) {
  TSplitDocument d;
  d.Header = h;
  // Width of a full list row: the item number mask, 31 further columns before the amounts and
  // three amounts of 15, so 31 + 45 = 76. The sums are right-aligned to it and land under their
  // columns.
  const size_t pad = size_t(StockItemMaskLength()) + 76;
  print::WriteReportLineEmphasized("Doklad : " + h.DOKLAD.str());
  if (r.C.ListInputLines)
    print::WriteReportLineEmphasized(std::string(" Ř SKLAD "_kam) + StockItemHeader() + " " +
                                     std::string("NÁZEV POLOŽKY        "_kam) + std::string(" PŘÍJEM HODNOTA"_kam) +
                                     std::string("  VÝDEJ HODNOTA"_kam) + std::string("       ZŮSTATEK"_kam));
  double sumR = 0, sumC = 0;
  bool ok = true;
  for (int i = 1; i <= h.POCETPOLOZ; ++i) {
    TSplitLine s;
    s.Number = i;
    if (!ReadLineOf(h, i, s.Line) || !ReadItemOf(s.Line, s.Item) || !ReceiptKeyPresent(s.Item, s.Line)) {
      recfile::ResetEngineStatus();
      ok = false;
      break;
    }
    // Side costs already on the line belong to its value, both here and for the issues below.
    const double receipt = double(s.Line.HODNOTA) + double(s.Line.VEDLNAKL);
    std::vector<double> issues;
    double consumed = 0;
    // Only movements of type 2 count as issues; others are passed over. The walk ends once the
    // issues exceed the receipt: with a receipt of 100 and issues of 60, 50 and 30 it stops at 110
    // and the third is not read. An exact match does not stop it, but SplitReceipt caps the
    // consumed part at the receipt.
    if (!WalkLaterLines(s.Item, s.Line.PORADIAKT, [&](const TStockMovementLine& l) {
          if (l.TYPPOHYBU != 2) return true;
          const double v = double(l.HODNOTA) + double(l.VEDLNAKL);
          issues.push_back(v);
          consumed += v;
          return consumed <= receipt;
        })) {
      ok = false;
      break;
    }
    s.Split = SplitReceipt(receipt, issues);
    // From here on the line carries the combined value, so the old side costs are zeroed to keep
    // them from being counted twice.
    s.Line.HODNOTA = receipt;
    s.Line.VEDLNAKL = 0;
    r.RemainingTotal += s.Split.Remaining;
    r.ConsumedTotal += s.Split.Consumed;
    r.ReceiptsTotal += s.Split.Receipt;
    sumR += s.Split.Receipt;
    sumC += s.Split.Consumed;
    if (r.C.ListInputLines)
      print::WriteReportLine(ItemColumns(i, s.Line, s.Item) + A(s.Split.Receipt) + A(s.Split.Consumed) +
                             A(s.Split.Remaining));
    d.AnyRemaining = d.AnyRemaining || s.Split.HasRemaining;
    d.AnyConsumed = d.AnyConsumed || s.Split.HasConsumed;
    d.Lines.push_back(s);
  }
  r.Documents.push_back(d);
  if (r.C.ListInputLines) {
    print::WriteReportLineEmphasized(PadLeftText(A(sumR) + A(sumC) + A(sumR - sumC), pad));
    print::WriteReportLine("");
  }
  return ok;
}

// Heading for the lists with a single amount; its widths follow ItemColumns and the amount after
// it.
std::string Columns() {
  return std::string(" Ř SKLAD "_kam) + StockItemHeader() + " " + std::string("NÁZEV POLOŽKY       "_kam) +
         "         HODNOTA";
}

// Each line of the documents with the flag gets its share of the total by
// the coefficient; the last such line of the run takes the difference.
template <typename Base, typename Flag, typename Each>
void ShareOverLines(TSideCostRun& r, double total, Base base, Flag flag, Each each) {
  // The flagged lines are counted first, because the last one has to be recognised when it is
  // reached. Without a flagged line the callback is not called and nothing is shared out.
  int count = 0, done = 0;
  for (const TSplitDocument& d : r.Documents)
    for (const TSplitLine& s : d.Lines) count += flag(s) ? 1 : 0;
  double sofar = 0;
  for (TSplitDocument& d : r.Documents)
    for (TSplitLine& s : d.Lines) {
      if (!flag(s)) continue;
      double share = Round2(base(s) * r.Split.Coefficient);
      sofar += share;
      // Rounding each share separately can miss the total. Three bases of 100 with a coefficient
      // of 10/300 give 3.33 each, 9.99 together; the last line gets the missing 0.01 and becomes
      // 3.34.
      if (++done == count) {
        const double diff = Round2(total - sofar);
        if (!common::IsZeroAmount(diff)) share = Round2(share + diff);
      }
      each(d, s, share);
    }
}

// Works out all shares first and prints afterwards, since the rounding correction runs across
// documents while the listing is grouped by document.
void ListSideCostStockShares(TSideCostRun& r) {
  print::WriteReportLine("");
  print::WriteReportLineEmphasized(std::string("*** Vytvoření dokladů zásob ***"_kam));
  print::WriteReportLine(Rule96());
  std::vector<std::vector<std::pair<int, double>>> shares(r.Documents.size());
  ShareOverLines(
      r, r.Split.StockShare, [](const TSplitLine& s) { return s.Split.Remaining; },
      [](const TSplitLine& s) { return s.Split.HasRemaining; },
      [&](const TSplitDocument& d, const TSplitLine& s, double share) {
        // Document and line indexes are computed from the element addresses. This relies on the
        // callback getting references to the elements in r.Documents; a copy would give a
        // meaningless index.
        shares[size_t(&d - r.Documents.data())].emplace_back(int(&s - d.Lines.data()), share);
      });
  int listed = 0;
  for (size_t k = 0; k < r.Documents.size(); ++k) {
    const TSplitDocument& d = r.Documents[k];
    if (!d.AnyRemaining) continue;
    ++listed;
    print::WriteReportLineEmphasized("DOKLAD    FAKTURA");
    // The number and invoice come from the conditions and are the same for each document listed.
    print::WriteReportLine(r.C.Document + " " + r.C.Invoice);
    print::WriteReportLineEmphasized(Columns());
    double sum = 0;
    for (const auto& [index, share] : shares[k]) {
      const TSplitLine& s = d.Lines[size_t(index)];
      print::WriteReportLine(ItemColumns(s.Number, s.Line, s.Item) + A(share));
      r.PostedToStock += share;
      sum += share;
    }
    print::WriteReportLine(std::string(size_t(StockItemMaskLength()) + 31, '=') + A(sum));
  }
  if (listed == 0) print::WriteReportLine(std::string("--- Žádné doklady ---"_kam));
}

// The account "999999" stands for the account of the item's material group; any other account is
// left as it is. Answers false, with a message in the protocol, when the group cannot be read.
bool CompleteAccountFromMaterialGroup(TSideCostRun& r, std::string_view group, std::string& account) {
  if (account != "999999") return true;
  codelists::TMaterialGroupRecord g{};
  // The key is the group number right-aligned to two places.
  g.CisMaSku = common::RightAlignNumber(group, 2);
  if (codelists::MaterialGroupList().File != nullptr &&
      recfile::ReadRecordByMainKey(codelists::MaterialGroupList().File, reinterpret_cast<uint8_t*>(&g))) {
    account = g.SuAu.str();
    return true;
  }
  recfile::ResetEngineStatus();
  r.Failed = true;
  print::WriteReportLine("");
  print::WriteReportLineEmphasized("");
  print::WriteReportLine("      MS : " + std::string(group));
  print::WriteReportLine(std::string("[!] Materiálová skupina nebyla v číselníku nalezena ..."_kam));
  return false;
}

// A dimension not in use drops out together with its gap, so the row holds only the codes of the
// dimensions in use.
std::string DimensionColumns(const TStockMovementLine& l) {
  const struct {
    int level;
    const char* gap;
    std::string code;
  } cols[] = {{3, "    ", l.CISZAVSTRE.str()}, {4, "  ", l.CISVYKON.str()},  {5, "    ", l.CISZAKAZ.str()},
              {6, "  ", l.CISSTROJ.str()},     {7, "   ", l.CISPOZEM.str()}, {8, " ", l.OJ2.str()}};
  std::string s;
  for (const auto& c : cols)
    if (codelists::IsDimensionUsed(c.level)) s += c.gap + c.code;
  return s;
}

// Called once for each rule found for an issue. Each rule prints the full share; it is not divided
// among the rules.
void WriteConsumptionPostingLines(TSideCostRun& r, const TStockPostingRule& rule, int ordinal,
                                  const TStockMovementLine& issue, const TStockItem& item, double share) {
  // The rule's PORADI must equal its position in the sequence of rules found. Otherwise the rule
  // is printed in full for correction and no posting line is written for it.
  if (ordinal != rule.PORADI) {
    r.Failed = true;
    print::WriteReportLine("");
    print::WriteReportLineEmphasized("[!] Chyba [!]");
    print::WriteReportLine("      DP : " + rule.CISDRPOH.str());
    print::WriteReportLine("   MS od : " + rule.CISMASKUOD.str());
    print::WriteReportLine("   MS do : " + rule.CISMASKUDO.str());
    print::WriteReportLine("Vykon od : " + rule.CISVYKONOD.str());
    print::WriteReportLine("Vykon do : " + rule.CISVYKONDO.str());
    print::WriteReportLine("  SuAuMD : " + rule.SUAUMD.str());
    print::WriteReportLine(" SuAuDal : " + rule.SUAUDAL.str());
    print::WriteReportLine("    TypU : " + std::to_string(int(rule.TYP)));
    print::WriteReportLine("  Poradi : " + std::to_string(int(rule.PORADI)));
    print::WriteReportLine("");
    print::WriteReportLine(std::string("Chybné pořadí účtování ..."_kam));
    return;
  }
  // Rules of type 3 print no posting line.
  if (rule.TYP == 3) return;
  std::string md = rule.SUAUMD.str(), dal = rule.SUAUDAL.str();
  // A type 2 rule with only the second account filled is turned round, so that the account stands
  // in the first column.
  if (rule.TYP == 2 && Blank(md)) std::swap(md, dal);
  // Both accounts are completed before printing, so a missing group leaves no half-filled posting
  // line.
  if (!CompleteAccountFromMaterialGroup(r, item.MATSKUP.view(), md)) return;
  if (!CompleteAccountFromMaterialGroup(r, item.MATSKUP.view(), dal)) return;
  print::WriteReportLine(common::FormatNumberPicture(common::AmountPrintPicture(), share) + " " + md + " " + dal + " " +
                         DimensionColumns(issue));
}

// False when the section has to end early.
bool PostLineShare(TSideCostRun& r, const TSplitLine& s, double lineShare) {
  print::WriteReportLineEmphasized("        HODNOTA     MD    DAL" + codelists::BuildDimensionCodeHeader());
  double sofar = 0, total = 0;
  // Repeats the walk of SplitReceiptLines from the same position, so it meets the same issues in
  // the same order.
  const bool ok = WalkLaterLines(s.Item, s.Line.PORADIAKT, [&](const TStockMovementLine& issue) {
    if (issue.TYPPOHYBU != 2) return true;
    double share = Round2((double(issue.HODNOTA) + double(issue.VEDLNAKL)) * r.Split.Coefficient);
    const double left = Round2(lineShare - sofar);
    // The issue that overran the receipt gets only what is left. With a line share of 10.00, a
    // coefficient of 0.1 and issues of 60 and 70, the first takes 6.00 and the second 4.00 instead
    // of 7.00.
    if (left < share) share = left;
    sofar += share;
    const bool found = FindStockPostingRule(issue.CISDRPOH.view(), s.Item.MATSKUP.view(), issue.CISVYKON.view(),
                                            [&](const TStockPostingRule& rule, int ordinal) {
                                              WriteConsumptionPostingLines(r, rule, ordinal, issue, s.Item, share);
                                            });
    // No posting rule fits the movement kind, material group and performance of the issue, so the
    // three search values are printed.
    if (!found) {
      r.Failed = true;
      print::WriteReportLine("");
      print::WriteReportLineEmphasized("");
      print::WriteReportLine(" Druh pohybu  : [" + issue.CISDRPOH.str() + "]");
      print::WriteReportLine(std::string(" Mat. skupina : ["_kam) + s.Item.MATSKUP.str() + "]");
      print::WriteReportLine(std::string(" Výkon        : ["_kam) + issue.CISVYKON.str() + "]");
      print::WriteReportLine(std::string("=== V číselníku zaúčtování pohybu zásob chybí účetní předpis ==="_kam));
    }
    total += share;
    // A share equal to what was left means the line share is used up, and later issues are not
    // visited.
    return !common::AmountsEqual(share, left);
  });
  print::WriteReportLine(A(total) + " ============= ");
  // Marks a line whose issue shares miss its share by 0.01 or more; the tiny allowance keeps a
  // difference of exactly 0.01 from slipping below the limit in floating point. Three issues of
  // 0.14 at a coefficient of 0.1 give 0.01 each, so against a line share of 0.04 the sum of 0.03
  // is marked.
  if (std::fabs(lineShare - total) >= 0.01 - 1e-9) print::WriteReportLine("[!]");
  return ok;
}

void ListSideCostConsumptionPostings(TSideCostRun& r) {
  print::WriteReportLine("");
  print::WriteReportLineEmphasized(std::string("*** Zaúčtování spotřeby ***"_kam));
  print::WriteReportLine(Rule96());
  // Holds the shares in document and line order. The pointers stay valid because r.Documents is
  // not changed while they are in use.
  std::vector<std::pair<const TSplitLine*, double>> shares;
  ShareOverLines(
      r, r.Split.ConsumptionShare, [](const TSplitLine& s) { return s.Split.Consumed; },
      [](const TSplitLine& s) { return s.Split.HasConsumed; },
      [&](const TSplitDocument&, const TSplitLine& s, double share) { shares.emplace_back(&s, share); });
  int counted = 0;
  size_t next = 0;
  for (const TSplitDocument& d : r.Documents) {
    if (d.AnyConsumed) {
      ++counted;
      print::WriteReportLineEmphasized("DOKLAD    FAKTURA");
      print::WriteReportLine(PadRightText(r.C.Kind, 2) + " " + r.C.Invoice);
    }
    for (const TSplitLine& s : d.Lines) {
      if (!s.Split.HasConsumed) continue;
      // Shares are matched by position alone, so this loop must visit the lines in the same order
      // and with the same HasConsumed test as ShareOverLines.
      const double share = shares[next++].second;
      print::WriteReportLineEmphasized(Columns());
      print::WriteReportLine(ItemColumns(s.Number, s.Line, s.Item) + A(share));
      // A line that cannot be read ends the whole section; its share is then not added to the
      // posted sum.
      if (!PostLineShare(r, s, share)) return;
      r.PostedToConsumption += share;
    }
  }
  if (counted == 0) print::WriteReportLine(std::string("--- Žádné doklady ---"_kam));
}

// Seconds since midnight, without the date.
int Seconds(const common::TClockReading& c) { return c.hours * 3600 + c.minutes * 60 + c.seconds; }

}  // namespace

TSideCostSplit SplitSideCosts(double receiptsTotal, double remainingTotal, double sideCosts) {
  TSideCostSplit s;
  // Guards both divisions below; the caller sees from Divided that nothing was shared out.
  if (common::IsZeroAmount(receiptsTotal)) return s;
  s.Divided = true;
  s.StockShare = Round2(remainingTotal / receiptsTotal * sideCosts);
  // Taken as the difference, not computed from the consumed value, so the two shares always make
  // up the invoiced amount. Receipts of 300 with 100 remaining and side costs of 50 give 16.67 and
  // 33.33.
  s.ConsumptionShare = Round2(sideCosts - s.StockShare);
  // Left unrounded, because a rounded factor would multiply its error over every line.
  s.Coefficient = sideCosts / receiptsTotal;
  return s;
}

// The rule of ShareOverLines for a plain list of bases. An empty list gives an empty result, and
// the total is then not given to anyone.
std::vector<double> DistributeShares(const std::vector<double>& bases, double coefficient, double total) {
  std::vector<double> out;
  double sofar = 0;
  for (size_t i = 0; i < bases.size(); ++i) {
    double share = Round2(bases[i] * coefficient);
    sofar += share;
    if (i + 1 == bases.size()) {
      const double diff = Round2(total - sofar);
      if (!common::IsZeroAmount(diff)) share = Round2(share + diff);
    }
    out.push_back(share);
  }
  return out;
}

TReceiptSplit SplitReceipt(double receipt, const std::vector<double>& issues) {
  TReceiptSplit s;
  s.Receipt = receipt;
  for (double v : issues) {
    s.Consumed += v;
    // Later issues belong to other stock once this receipt is used up.
    if (s.Consumed > receipt) break;
  }
  s.Remaining = Round2(receipt - s.Consumed);
  // Decided on the rounded remainder, so a leftover below half a hundredth counts as none. A
  // receipt of 100 with issues of 60 keeps 40 and has both flags; without issues only HasRemaining
  // is set.
  if (s.Remaining > 0) {
    s.HasRemaining = true;
    s.HasConsumed = !common::IsZeroAmount(s.Consumed);
  } else {
    // Used up or overrun: issues of 60 and 70 against 100 give consumed 100 and remaining 0. A
    // receipt of zero ends here as well.
    s.HasConsumed = true;
    s.Remaining = 0;
    s.Consumed = receipt;
  }
  return s;
}

// The fields are tested in a fixed order and the first problem found is returned, so the user gets
// one message at a time.
TSideCostProblem CheckSideCostConditions(const TSideCostConditions& c, uint8_t kindType, std::string_view kindName) {
  if (kindType != 3)
    return {std::string(kindName) + "~" + std::string("Požadovaný typ pohybu: <\x01"_kam) +
                common::TrimText(codelists::MovementTypeText(3)) + "\x01>~" +
                std::string("Použitý typ pohybu   : <\x01"_kam) +
                common::TrimText(codelists::MovementTypeText(kindType)) + "\x01>",
            3};
  if (Blank(c.Document)) return {std::string("Číslo dokladu nesmí být nulové"_kam), 5};
  if (Blank(c.Invoice)) return {std::string("Číslo faktury nesmí být nulové"_kam), 6};
  // Only exactly zero is refused; a negative amount passes.
  if (c.SideCosts == 0) return {std::string("Hodnota vedlejších nákladů nesmí být nulová"_kam), 7};
  return {};
}

bool DistributeInvoicedSideCosts(const TSideCostConditions& conditions,
                                 const std::vector<TStockMovementHeader>& documents) {
  TSideCostRun r;
  r.C = conditions;
  // Set whatever the caller passed, so the page header always shows the test mark.
  r.C.Test = true;
  const std::string output = shell::GetListFolder() + "ZAROZPVN" + shell::GetPeriodListExt();
  print::ReportOutput().ReportFileName = output;
  // The header callback is a plain function pointer and cannot capture, so the flag has to be
  // static. It is assigned separately because the initialiser runs only on the first call.
  static bool test = true;
  test = r.C.Test;
  // A true answer means that the output could not be opened; nothing has been processed by then.
  if (print::OpenReportOutput(+[] {
        common::PrintPageHeader(std::string("Fakturované vedlejší náklady"_kam),
                                std::string("protokol zpracování."_kam), test ? "T E S T" : "", 96);
      }))
    return false;
  const common::TClockReading start = common::SystemClockHook();
  progress::Open("Kontrola"_kam);
  // All documents are checked before the result is looked at, so the protocol lists every rejected
  // document at once.
  for (const TStockMovementHeader& h : documents) CheckSideCostInputDocument(r, h);
  if (progress::OnTop()) progress::Close();
  if (!r.Failed) {
    print::WriteReportLineEmphasized(std::string("*** Kontrola vstupních dokladů zásob ***"_kam));
    print::WriteReportLine(Rule96());
    progress::Open("Zpracování"_kam);
    for (const TStockMovementHeader& h : documents) SplitReceiptLines(r, h);
    if (progress::OnTop()) progress::Close();
    if (r.C.ListInputLines) {
      print::WriteReportLine(Rule96());
      print::WriteReportLineEmphasized(PadLeftText(A(r.ReceiptsTotal) + A(r.ConsumedTotal) + A(r.RemainingTotal),
                                                   size_t(StockItemMaskLength()) + 76));
    }
    print::WriteReportLine("");
    print::WriteReportLineEmphasized(std::string("Vedlejší náklady celkem : "_kam) + A(r.C.SideCosts));
    print::WriteReportLine("");
    // Needs the totals of all documents, so it has to follow the loop above and precede both
    // listings, which use the coefficient.
    r.Split = SplitSideCosts(r.ReceiptsTotal, r.RemainingTotal, r.C.SideCosts);
    const double receipts = r.ReceiptsTotal;
    // Without receipts the percentages are printed as 0 instead of dividing by zero.
    auto pct = [&](double part) { return r.Split.Divided ? part / receipts * 100 : 0.0; };
    print::WriteReportLineEmphasized(std::string("ZÁKLADNA  VSTUPNÍ HODNOTY   PODÍL%  ZAÚČTOVAT          HODNOTA"_kam));
    print::WriteReportLine(std::string("Příjem    "_kam) + A(receipts) + "  " + Percent(r.Split.Divided ? 100 : 0) +
                           "  " + "Celkem     " + A(r.C.SideCosts));
    print::WriteReportLine(std::string("Zůstatek  "_kam) + A(r.RemainingTotal) + "  " + Percent(pct(r.RemainingTotal)) +
                           "  " + std::string("Do zásob   "_kam) + A(r.Split.StockShare));
    print::WriteReportLine(std::string("Rozdíl    "_kam) + A(receipts - r.RemainingTotal) + "  " +
                           Percent(pct(receipts - r.RemainingTotal)) + "  " + std::string("Do spotřeby"_kam) +
                           A(r.Split.ConsumptionShare));
    if (!r.Split.Divided) {
      print::WriteReportLine("");
      print::WriteReportLine(std::string("*** Hodnota příjmů je nulová, vedlejší náklady nebyly rozpuštěny ***"_kam));
    } else {
      ListSideCostStockShares(r);
      ListSideCostConsumptionPostings(r);
    }
    print::WriteReportLine("");
    print::WriteReportLineEmphasized("KONTROLA  ");
    // These sums were added up line by line in the listings, so they can be compared with the
    // shares in the table above.
    print::WriteReportLine(std::string("Zaúčtováno do zásob    : "_kam) + A(r.PostedToStock));
    print::WriteReportLine(std::string("Zaúčtováno do spotřeby : "_kam) + A(r.PostedToConsumption));
    print::WriteReportLineEmphasized("CELKEM                 : " + A(r.PostedToStock + r.PostedToConsumption));
  }
  int elapsed = Seconds(common::SystemClockHook()) - Seconds(start);
  // The run passed midnight: from 23:59:50 to 00:00:20 the difference is 20 - 86390 = -86370, and
  // adding 86400 gives 30 seconds.
  if (elapsed < 0) elapsed += 24 * 3600;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "[%02d:%02d:%02d]", elapsed / 3600, elapsed / 60 % 60, elapsed % 60);
  print::WriteReportLine("");
  print::WriteReportLineEmphasized(std::string("Doba zpracování celkem  : "_kam) + buffer);
  // The output is closed before the viewer opens the file. This also happens after failed checks,
  // whose messages are then the protocol, and the answer is still true.
  print::CloseReportOutput();
  print::ViewReport(output);
  return true;
}

}  // namespace orb::stock
