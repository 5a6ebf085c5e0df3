/*
 * Carries out one input of a posting form: its base items are valued and summed, the amount left
 * to post is worked out, and that amount is spread over the items as link records.
 * RecapitulateInput leads the steps and passes one TInputTotals through them, so each step relies
 * on the sums of those before it. The records are collected there and reach the link file and the
 * general ledger only after debit and credit agree. LinkOutputsToInputs is a separate step that
 * stores in each input definition the range of its output definitions.
 */
#include "closing/core/posting_distribution.h"

#include <cmath>
#include <cstdio>

#include "base/kamenicky.h"
#include "closing/core/document_transfer.h"
#include "closing/core/posting_conditions.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/normalisers.h"
#include "records/ledger/general_ledger.h"
#include "ledger/core/link_files.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "base/program_hooks.h"

namespace orb::closing {
namespace {

std::string S(std::string_view kam) { return std::string(kam); }
std::string Amount(double v) { return common::FormatNumberPicture(common::AmountPrintPicture(), v); }
double Rounded(double v) {
  common::RoundToHundredths(v);
  return v;
}
// The value is rounded to hundredths first, so 0.004 counts as zero and 0.006, which becomes 0.01,
// does not.
bool Zero2(double v) { return std::fabs(Rounded(v)) < 0.005; }

// The totals of one input.
struct TInputTotals {
  double I = 0, IP = 0, IB = 0, S = 0;
  // Output side: O is the value and OB its blocked part, both in base units. OP and X are ledger
  // amounts, posted in all and posted on blocked items.
  double O = 0, OP = 0, OB = 0, X = 0;
  // F turns output units into amounts and R is the amount left to post. P and Q are the posted and
  // the remaining part of the output base, in its units.
  double F = 0, R = 0, P = 0, Q = 0;
  double MD = 0, DAL = 0;
  // The records of the input, appended only once it balances.
  std::vector<ledger::TLinkRecord> records;
  int inputItems = 0, outputItems = 0, blockedInputs = 0, blockedOutputs = 0;
};

// Takes the first six members only; the seventh of a group is its condition text, which callers
// read as [6].
std::array<std::string_view, 6> SetsOf(const TFormSets7& group) {
  std::array<std::string_view, 6> out;
  for (size_t d = 0; d < 6; ++d) out[d] = group[d].view();
  return out;
}
std::array<std::string_view, 6> SetsOf(const TFormSets6& sets) {
  std::array<std::string_view, 6> out;
  for (size_t d = 0; d < 6; ++d) out[d] = sets[d].view();
  return out;
}

// The blocking test of an item whose definition blocks; counts a blocked item.
bool EvaluateBlocking(TFormContext& c, TBaseItem& item, int& blocked) {
  // Without a blocking definition the item's Blocked mark stays as it was read. A false return
  // means that the condition could not be evaluated, not that the item is free.
  if (item.BlockingFlag == 0) return true;
  double b = 0;
  if (!EvaluateCondition(c.Protocol, c.Globals, item, item.BlockingGroup[6].view(), SetsOf(item.BlockingGroup), b))
    return false;
  item.Blocked = BlockingConditionHolds(b) ? 1 : 0;
  if (item.Blocked) ++blocked;
  return true;
}

// The items of index 2 (inputs) or 3 (outputs) with their record numbers.
bool ReadItems(recfile::TRecordFile* items, int index, std::vector<std::pair<TBaseItem, int32_t>>& out) {
  // Items are copied with their record numbers, so callers can change them and write each back to
  // its place after the index has been read through.
  out.clear();
  recfile::ClearKeyPosition(items, index);
  TBaseItem item{};
  int32_t number = 0;
  std::string key;
  while (recfile::ReadNextByKey(items, RecordBytes(item), index, number, key)) out.emplace_back(item, number);
  recfile::ResetEngineStatus();
  return true;
}

// The order of the steps matters: blocking decides whether the opening balance and the reversal
// are looked at, and the value is summed only after its last change. The changed items stay in the
// list for PostInputItems and are also written back to the file.
bool SumInputBase(TFormContext& c, const TInputDefinition& D, const std::string& label, TInputTotals& t,
                  std::vector<std::pair<TBaseItem, int32_t>>& items) {
  ReadItems(c.Items, 2, items);
  if (items.empty()) {
    WriteDetailLine(c.Protocol, S("Vstupní základna je prázdná ==="_kam) + label);
    return true;
  }
  for (auto& [item, number] : items) {
    ++t.inputItems;
    double value = double(item.InputValue);
    if (!common::TrimText(item.IKOEF.view()).empty()) {
      double k = 0;
      if (!EvaluateCondition(c.Protocol, c.Globals, item, item.IKOEF.view(), SetsOf(D.F), k)) return false;
      // Only a coefficient between 1e-8 and 1e7 in size is applied: 1000 with 0.4 gives 400. With
      // 0, which is also the result for an item outside the sets, the value stays 1000.
      if (std::fabs(k) > 1e-8 && std::fabs(k) < 1e7) {
        item.Coefficient = TReal48(k);
        value *= k;
      }
    }
    if (!EvaluateBlocking(c, item, t.blockedInputs)) return false;
    double initial = 0;
    if (item.IMINUSN == swOff && !item.Blocked) {
      ledger::TLedgerRecord r;
      // The opening balance is read from a second account, ISUAUPS, by the same method, and is
      // later added to the posted amount.
      if (!item.ISUAUPS.str().empty() && FindLevel17Record(item, item.ISUAUPS.view(), r)) {
        if (!EvaluateMethod(c.Protocol, initial, item.InputMethodZ, c.Globals, r, true)) return false;
        item.OpeningBalance = TReal48(initial);
      }
      // Cut to 0 before the value enters any sum, so with IMINUSN off an unblocked item cannot
      // lower I.
      if (value < 0) value = 0;
      if (item.ReversalFlag != 0) {
        double s = 0;
        if (!EvaluateCondition(c.Protocol, c.Globals, item, item.ReversalGroup[6].view(), SetsOf(item.ReversalGroup),
                               s))
          return false;
        // In an input-only form this mark makes PostInputItems take back what was posted instead
        // of posting the rest.
        item.Reversed = BlockingConditionHolds(s) ? 1 : 0;
        if (item.Reversed) t.S += value;
      }
    }
    item.InputValue = TReal48(value);
    if (item.Foreign == 0) {
      t.I += value;
      if (item.Blocked) t.IB += value;
    }
    ledger::TLedgerRecord r;
    if (FindLevel17Record(item, item.AccountA.view(), r)) {
      double posted = 0;
      if (!EvaluateMethod(c.Protocol, posted, item.InputMethodZ, c.Globals, r, true)) return false;
      if (item.IMINUSN == swOff) {
        item.InputPostedPrev = item.InputPosted;
        posted += initial;
      }
      if (posted != 0) {
        item.InputPosted = TReal48(posted);
        // The stored figure is summed rather than the double it came from, so IP agrees with what
        // PostInputItems subtracts item by item.
        t.IP += double(item.InputPosted);
      }
    }
    if (!recfile::WriteRecordAt(c.Items, RecordBytes(item), number)) return false;
  }
  WriteDetailLine(c.Protocol, S("Výsledek - vstupní základna celkem       *** "_kam) + Amount(t.I) + Amount(t.IP));
  return true;
}

// Output values stay in base units while the posted figures are ledger amounts;
// ComputeDistribution brings the two together through F. An item without a ledger record counts as
// 0 posted.
bool SumOutputBase(TFormContext& c, const std::string& label, TInputTotals& t,
                   std::vector<std::pair<TBaseItem, int32_t>>& items) {
  ReadItems(c.Items, 3, items);
  if (items.empty()) {
    WriteDetailLine(c.Protocol, S("Výstupní základna je prázdná ==="_kam) + label);
    return true;
  }
  for (auto& [item, number] : items) {
    ++t.outputItems;
    if (!EvaluateBlocking(c, item, t.blockedOutputs)) return false;
    double posted = 0;
    ledger::TLedgerRecord r;
    if (FindLevel17Record(item, item.AccountA.view(), r) &&
        !EvaluateMethod(c.Protocol, posted, item.OutputMethodZ, c.Globals, r, true))
      return false;
    item.OutputPosted = TReal48(posted);
    if (item.Foreign == 0) {
      t.O += double(item.OutputValue);
      if (item.Blocked) t.OB += double(item.OutputValue);
    }
    t.OP += double(item.OutputPosted);
    if (item.Blocked) t.X += double(item.OutputPosted);
    if (!recfile::WriteRecordAt(c.Items, RecordBytes(item), number)) return false;
  }
  WriteDetailLine(c.Protocol, S("Výsledek - výstupní základna celkem      *** "_kam) + Amount(t.O) + Amount(t.OP));
  return true;
}

// 0 nothing to distribute, 1 distribute, -1 refused.
int ComputeDistribution(TFormContext& c, const TInputDefinition& D, const std::string& label, TInputTotals& t) {
  const TPostingProtocol& p = c.Protocol;
  // An empty or fully blocked side is no error: 0 makes RecapitulateInput return true without
  // posting.
  if (t.inputItems == 0 || t.outputItems == 0) {
    WriteDetailLine(p, S(" - automatické přeúčtování nebylo provedeno *** "_kam) + label);
    if (t.inputItems == 0) WriteDetailLine(p, S(" --- nulový počet vět vstupní základny ..."_kam));
    if (t.outputItems == 0) WriteDetailLine(p, S(" --- nulový počet vět výstupní základny ..."_kam));
    return 0;
  }
  if (t.blockedInputs == t.inputItems) {
    WriteDetailLine(p, S("Všechny věty vstupní základny jsou blokovány ==="_kam) + label);
    return 0;
  }
  if (t.blockedOutputs == t.outputItems) {
    WriteDetailLine(p, S("Všechny věty výstupní základny jsou blokovány ==="_kam) + label);
    return 0;
  }
  // Blocked parts are taken out of both sides. With I 1000, IB 100, X 50, O 200 and OB 30, F is
  // 850 / 170 = 5. A free output base that rounds to zero gives F 0 instead of a division by zero.
  t.F = Zero2(t.O - t.OB) ? 0 : (t.I - t.X - t.IB) / (t.O - t.OB);
  t.R = t.I - t.IP - t.IB;
  // With IP and OP both 350 in that example, R is 550, P is 300 / 5 = 60 and Q is 200 - 60 - 30 =
  // 110. An F outside the range is not used as a divisor, and P then stays an amount.
  t.P = std::fabs(t.F) > 1e-8 && std::fabs(t.F) < 1e7 ? (t.OP - t.X) / t.F : t.OP - t.X;
  t.Q = t.O - t.P - t.OB;
  if (PostingProtocolOn()) {
    char f[40];
    std::snprintf(f, sizeof f, "%14.8f", t.F);
    WriteProtocolLine(p, "");
    WriteProtocolBox(p, " Celkem za vstup " + label);
    WriteProtocolLine(p, std::string(" ---              koeficient : ") + f);
    WriteProtocolLine(p, S(" -  hodnota vstupní základny : "_kam) + Amount(t.I));
    WriteProtocolLine(p, S("                 = blokováno : "_kam) + Amount(t.IB));
    WriteProtocolLine(p, S("            = již zaúčtováno : "_kam) + Amount(t.IP));
    WriteProtocolLine(p, S("         === zbývá zaúčtovat : "_kam) + Amount(t.R));
    WriteProtocolLine(p, "");
    // The output side in base units and, after the dots or "* koef =", in
    // amounts the coefficient gives them.
    const double adjusted = t.O - t.OB;
    WriteProtocolLine(
        p, S(" - hodnota výstupní základny : "_kam) + Amount(t.O) + " ........." + Amount(t.F * adjusted + t.X));
    WriteProtocolLine(p, S("                 = blokováno : "_kam) + Amount(t.OB) + " ........." + Amount(t.X));
    WriteProtocolLine(
        p, S("  upravená výstupní základna : "_kam) + Amount(adjusted) + " * koef = " + Amount(t.F * adjusted));
    WriteProtocolLine(p, S("            = již zaúčtováno : "_kam) + Amount(t.P) + " * koef = " + Amount(t.F * t.P));
    WriteProtocolLine(p, S("         === zbývá zaúčtovat : "_kam) + Amount(t.Q) + " * koef = " + Amount(t.F * t.Q));
    WriteProtocolLine(p, "");
  }
  // With F in range, F * Q comes to I - IB - OP, which equals R just when inputs and outputs have
  // posted the same: 5 * 110 = 550 above. A difference over 1.00 is only written down, and the
  // posting goes on.
  if (std::fabs(t.F * t.Q - t.R) > 1.0) {
    WriteProtocolBox(p, S(" [!] Porušení vazby mezi vstupní a výstupní základnou -> "_kam) + Amount(t.F * t.Q - t.R));
    WriteProtocolLine(p, "");
  }
  if (t.I < 0 || t.O < 0) {
    const std::string line = t.I < 0 ? S(" - hodnota vstupní  základny : "_kam) + Amount(t.I)
                                     : S(" - hodnota výstupní základny : "_kam) + Amount(t.O);
    print::WriteReportLine("");
    print::WriteReportLine("=== " + (t.I < 0 ? common::TrimText(D.ITEXT.view()) : std::string()));
    WriteProtocolLine(p, line);
    print::WriteReportLine(line);
    // A negative base refuses the input with -1 unless this setting is 1; the line with its value
    // is written in both cases.
    if (shell::GlobalNumber("FGlobal", "ZapornaZakladnaAutoVypo") != 1) {
      for (const std::string& l : {S(" --- hodnota základny nesmí být záporná ..."_kam),
                                   S("[!] automatické přeúčtování nemohlo být provedeno *** "_kam) + label}) {
        WriteProtocolLine(p, l);
        print::WriteReportLine(l);
      }
      return -1;
    }
  }
  return 1;
}

// Uses the return values of ComputeDistribution but never -1, as a negative base is not refused
// here.
int ComputeInputOnlyTotals(TFormContext& c, const std::string& label, TInputTotals& t) {
  if (t.inputItems == 0) {
    WriteDetailLine(c.Protocol, S(" --- nulový počet vět vstupní základny ..."_kam));
    return 0;
  }
  // A reversed item drops out with its full value, since PostInputItems posts only minus its
  // posted amount. With one item of 100 and 30 posted, and a reversed one of 50 and 20 posted, R
  // is 150 - 50 - 0 - 50 = 50, the sum of 70 and -20.
  t.R = t.I - t.IP - t.IB - t.S;
  t.F = 1;
  if (PostingProtocolOn()) {
    WriteProtocolLine(c.Protocol, "");
    WriteProtocolBox(c.Protocol, "  Celkem za vstup " + label);
    WriteProtocolLine(c.Protocol, S("+ Hodnota vstupní základny : "_kam) + Amount(t.I));
    WriteProtocolLine(c.Protocol, S("-               zaúčtováno : "_kam) + Amount(t.IP));
    WriteProtocolLine(c.Protocol, S("-                blokováno : "_kam) + Amount(t.IB));
    WriteProtocolLine(c.Protocol, S("-                   storno : "_kam) + Amount(t.S));
    WriteProtocolLine(c.Protocol, S("========== Zbývá zaúčtovat : "_kam) + Amount(t.R));
  }
  return 1;
}

// Rounding moves the sum by at most half a hundredth per item, so a large remainder points to
// totals that do not fit the items. The flag is set, but the input is not stopped.
void CheckPennyRemainder(TFormContext& c, double remainder) {
  if (std::fabs(remainder) <= 1.0) return;
  WriteProtocolLine(c.Protocol,
                    S("[!] Zbytek pro doúčtování haléřů je větší jak 1.00 : ["_kam) + Amount(remainder) + "]");
  print::WriteReportLine(S("[!] Příliš velký zbytek pro doúčtování haléřů : ["_kam) + Amount(remainder) + "]");
  AutomaticPostingFlags().PostingError = true;
}

// accountA is the record's own account and accountB the counter account. The amount keeps its sign
// on the given side, and the other side is set to 0.
void BuildRecord(const TBaseItem& item, std::string_view accountA, std::string_view accountB, double a, uint8_t side,
                 ledger::TLinkRecord& r) {
  ledger::ClearLinkRecord(r);
  r.DATUM = common::WorkingDate();
  r.OBDOBI = uint16_t(common::PeriodNumber(common::PeriodSettings.ucetniObdobi));
  r.DENSPLAT = common::DayNumberToShortDate(common::WorkingDate());
  ledger::SetLinkRecordField(r, 1, accountA);
  ledger::SetLinkRecordField(r, 2, accountB);
  ledger::SetLinkRecordField(r, 3, item.Type.view());
  ledger::SetLinkRecordField(r, 4, item.Document.view());
  ledger::SetLinkRecordField(r, 15, item.Text.view());
  // These field numbers must agree with kFields in UsedDimensions, which reads the same dimensions
  // back for the print report.
  ledger::SetLinkRecordField(r, 10, item.Stred.view());
  ledger::SetLinkRecordField(r, 8, item.Vykon.view());
  ledger::SetLinkRecordField(r, 7, item.Stroj.view());
  ledger::SetLinkRecordField(r, 6, item.Zakaz.view());
  ledger::SetLinkRecordField(r, 9, item.Pozem.view());
  ledger::SetLinkRecordField(r, 11, item.Oj2.view());
  r.MD = side == sdDebit ? a : 0.0;
  r.DAL = side == sdCredit ? a : 0.0;
}

// A negative amount moves to the other side as a positive one.
void TurnRecord(ledger::TLinkRecord& r) {
  if (double(r.MD) < 0) {
    r.DAL = -double(r.MD);
    r.MD = 0.0;
  } else if (double(r.DAL) < 0) {
    r.MD = -double(r.DAL);
    r.DAL = 0.0;
  }
}

bool AppendAndPost(ledger::TLinkRecord& r) {
  // The link record goes first, so a failed append leaves the ledger untouched.
  if (!ledger::AppendLinkRecord(ledger::LinkFiles().File, r)) return false;
  return PostIntoLedgerLevel17(r);
}

// Takes the signed amount from before TurnRecord. Turning -50 debit into 50 credit leaves MD - DAL
// the same, so the balance test is not affected.
void AddToSide(TInputTotals& t, uint8_t side, double a) { (side == sdDebit ? t.MD : t.DAL) += a; }

// The print report's heading of an input's postings and the dimensions of
// a record in the columns it names (the levels in use, 3 to 8).
void PrintPostingHeading() {
  print::WriteReportLineEmphasized("DOKLAD        HODNOTA     MD    DAL " + codelists::BuildDimensionCodeHeader());
}

std::string UsedDimensions(const ledger::TLinkRecord& r) {
  static const int kFields[] = {10, 8, 6, 7, 9, 11};  // dimension levels 3 .. 8
  std::string out;
  for (int level = 3; level <= 8; ++level)
    if (codelists::IsDimensionUsed(level)) out += " " + ledger::GetLinkRecordField(r, kFields[level - 3]);
  return out;
}

// One posting in the print report: the document, the amount and the
// record's account in its side's column, then the dimensions.
void PrintPosting(const ledger::TLinkRecord& r, double a, uint8_t side, bool output) {
  const std::string account = ledger::GetLinkRecordField(r, 1);
  std::string columns;
  // The blanks around the account add up to 12 in each case, which keeps the dimension columns in
  // line.
  if (output) columns = side == sdCredit ? "       " + account + "     " : account + " " + "           ";
  else columns = (side == sdDebit ? account + "        " : "       " + account + " ") + "    ";
  print::WriteReportLine(ledger::GetLinkRecordField(r, 4) + Amount(a) + " " + columns + UsedDimensions(r));
}

// Spreads R over the items that are not blocked and collects the records in t.records, without
// writing to the files. The lists of amounts and of items run in parallel, so an item must enter
// both or neither.
bool PostInputItems(TFormContext& c, const TInputDefinition& D, bool inputOnly, TInputTotals& t,
                    const std::vector<std::pair<TBaseItem, int32_t>>& items) {
  std::vector<double> amounts;
  std::vector<const TBaseItem*> posting;
  for (const auto& [item, number] : items) {
    if (item.Blocked) continue;
    double a;
    if (inputOnly) {
      a = item.Reversed ? -double(item.InputPosted) : double(item.InputValue) - double(item.InputPosted);
    } else {
      a = double(item.InputValue) - double(item.InputPosted);
      if (!Zero2(t.IB) && !Zero2(t.I)) a *= (t.I - t.IP - t.IB) / t.I;
    }
    amounts.push_back(a);
    // The pointers stay valid because the list of items is not changed while they are in use.
    posting.push_back(&item);
  }
  double remainder = 0;
  const std::vector<double> shares = DistributeWithRemainder(amounts, t.R, remainder);
  if (!posting.empty()) CheckPennyRemainder(c, remainder);
  bool printed = false;
  for (size_t k = 0; k < posting.size(); ++k) {
    const TBaseItem& item = *posting[k];
    const double a = shares[k];
    // A share that rounds to zero makes no record. The heading waits for the first real share, so
    // an input with nothing to post prints none.
    if (Zero2(a)) continue;
    if (!printed) {
      printed = true;
      print::WriteReportLine("");
      print::WriteReportLine("=== " + common::TrimText(D.ITEXT.view()));
      PrintPostingHeading();
    }
    auto post = [&](std::string_view account, std::string_view counter, uint8_t side) {
      ledger::TLinkRecord r;
      BuildRecord(item, account, counter, a, side, r);
      AddToSide(t, side, a);
      ++c.InputRecords;
      PrintPosting(r, a, side, false);
      // The turn comes after the totals and the print, which show the amount with its sign; only
      // the collected record is changed.
      if (a < 0 && item.IOTOCSTRANU == swOn) TurnRecord(r);
      t.records.push_back(r);
    };
    post(item.AccountA.view(), item.AccountB.view(), item.Side);
    // No output supplies the other side in an input-only form, so the same amount is posted again
    // with the accounts swapped and on the opposite side.
    if (inputOnly) post(item.AccountB.view(), item.AccountA.view(), item.Side == sdDebit ? sdCredit : sdDebit);
  }
  return true;
}

bool PostOutputItems(TFormContext& c, TInputTotals& t, const std::vector<std::pair<TBaseItem, int32_t>>& items) {
  std::vector<double> amounts;
  std::vector<const TBaseItem*> posting;
  for (const auto& [item, number] : items) {
    if (item.Blocked) continue;
    // With F 5, a value of 40 and 150 already posted, 50 is left to post. The result is negative
    // when more was posted than the item now bears.
    amounts.push_back(t.F * double(item.OutputValue) - double(item.OutputPosted));
    posting.push_back(&item);
  }
  double remainder = 0;
  // The target is the same R as on the input side, which is what lets debit and credit meet when
  // inputs and outputs stand on opposite sides.
  const std::vector<double> shares = DistributeWithRemainder(amounts, t.R, remainder);
  if (!posting.empty()) CheckPennyRemainder(c, remainder);
  bool printed = false;
  for (size_t k = 0; k < posting.size(); ++k) {
    const TBaseItem& item = *posting[k];
    if (Zero2(shares[k])) continue;
    if (!printed) {
      printed = true;
      PrintPostingHeading();
    }
    ledger::TLinkRecord r;
    BuildRecord(item, item.AccountA.view(), item.AccountB.view(), shares[k], item.Side, r);
    AddToSide(t, item.Side, shares[k]);
    ++c.OutputRecords;
    PrintPosting(r, shares[k], item.Side, true);
    t.records.push_back(r);
  }
  return true;
}

}  // namespace

// The last share takes up the whole rounding difference. Three amounts of 33.333 with a target of
// 100 become 33.33 each, 99.99 together; the remainder is 0.01 and the last share 33.34. Without
// amounts the list is empty and the remainder 0, whatever the target.
std::vector<double> DistributeWithRemainder(const std::vector<double>& amounts, double target, double& remainder) {
  std::vector<double> out;
  double sum = 0;
  remainder = 0;
  for (double a : amounts) {
    a = Rounded(a);
    sum += a;
    out.push_back(a);
  }
  if (!out.empty()) {
    // Rounding removes the tiny residue of adding doubles, so the exact comparison with 0 below
    // works.
    remainder = Rounded(target - sum);
    if (remainder != 0) out.back() = Rounded(out.back() + remainder);
  }
  return out;
}

// Both files are walked once side by side, so the outputs must stand in ascending order of
// InputOrdinal. Ordinals 1, 1, 3 give input 1 the range 1 to 2 and input 3 the range 3 to 3. An
// ordinal that matches no input would hold the position, and later inputs would get empty ranges.
bool LinkOutputsToInputs(recfile::TRecordFile* inputs, recfile::TRecordFile* outputs) {
  // Definitions are read from record 1 on, so the count is one less than the size of the file.
  const int32_t inputCount = recfile::FileSizeInRecords(inputs) - 1;
  const int32_t outputCount = recfile::FileSizeInRecords(outputs) - 1;
  int32_t i = 1;
  for (int32_t j = 1; j <= inputCount; ++j) {
    TInputDefinition d{};
    if (!recfile::ReadRecordAt(inputs, RecordBytes(d), j)) return false;
    // The end of the output definitions ends the input's run (it then has
    // no outputs) rather than the whole form.
    const int32_t first = i;
    int32_t last = 0;
    while (i <= outputCount) {
      TOutputDefinition o{};
      if (!recfile::ReadRecordAt(outputs, RecordBytes(o), i)) return false;
      if (int32_t(o.InputOrdinal) != j) break;
      last = i;
      ++i;
    }
    d.FirstOutput = first;
    // An input without outputs gets a last number below its first, such as 3 and 2, which a loop
    // from first to last runs through zero times.
    d.LastOutput = last == 0 ? first - 1 : last;
    if (!recfile::WriteRecordAt(inputs, RecordBytes(d), j)) return false;
  }
  return true;
}

// Adds to the records that FindLevel17Record reads, so an amount posted here can count as already
// posted when a later input is valued.
bool PostIntoLedgerLevel17(const ledger::TLinkRecord& l) {
  recfile::TRecordFile* file = ledger::GeneralLedger().File;
  if (file == nullptr) return false;
  ledger::TLedgerRecord r{};
  r.PS_UCET = codelists::NormalizeAccount(ledger::FieldView(l.SUAU_R));
  r.XZAVSTRED = ledger::FieldView(l.STREDISKO);
  r.XVYKON = ledger::FieldView(l.VYKON);
  r.XSTROJ = ledger::FieldView(l.STROJ);
  r.XZAKAZ = ledger::FieldView(l.ZAKAZKA);
  r.XPOZEM = ledger::FieldView(l.POZEMEK);
  r.XOJ2 = ledger::FieldView(l.OJ2);
  r.TYPMATSOUB = 17;
  // The key has to be in its normal form before the search; otherwise an existing record could be
  // missed and a second one added.
  ledger::NormalizeLedgerKey(r);
  int32_t number = 0;
  if (recfile::FindKeyExact(file, ledger::BuildLedgerKey(r, 17), number, 17)) {
    ledger::TLedgerRecord g;
    if (!recfile::ReadRecordAt(file, ledger::LedgerBytes(g), number)) return false;
    g.MO_MADATI = double(g.MO_MADATI) + double(l.MD);
    g.MO_DAL = double(g.MO_DAL) + double(l.DAL);
    return recfile::WriteRecordAt(file, ledger::LedgerBytes(g), number);
  }
  // Not finding the record is expected for a new combination, so the status is cleared before the
  // add.
  recfile::ResetEngineStatus();
  r.MO_MADATI = l.MD;
  r.MO_DAL = l.DAL;
  r.MO_KUSY = l.KUSY;
  r.MO_MNOZS = l.MNOZSTVI;
  return recfile::AddRecordWithKeys(file, ledger::LedgerBytes(r));
}

// True is also returned when there was nothing to post. False stands for a failed evaluation or
// file operation, a refused negative base, or sides that do not agree.
bool RecapitulateInput(TFormContext& c, const TInputDefinition& D, int inputNumber) {
  const std::string label = InputLabel(c, inputNumber);
  const bool inputOnly = c.Globals.GTYPZPRAC == fmInputOnly;
  TInputTotals t;
  WriteDetailLine(c.Protocol, "");
  if (PostingProtocolOn()) WriteProtocolBox(c.Protocol, "Rekapitulace === " + label);
  std::vector<std::pair<TBaseItem, int32_t>> inputs, outputs;
  if (!SumInputBase(c, D, label, t, inputs)) return false;
  if (!inputOnly && !SumOutputBase(c, label, t, outputs)) return false;
  const int state = inputOnly ? ComputeInputOnlyTotals(c, label, t) : ComputeDistribution(c, D, label, t);
  if (state == 0) return true;
  if (state < 0) return false;
  if (!PostInputItems(c, D, inputOnly, t, inputs)) return false;
  if (!inputOnly && !PostOutputItems(c, t, outputs)) return false;
  // Sums of doubles are seldom exactly equal, so a difference below one hundredth counts as
  // balanced.
  const double d = std::fabs(t.MD - t.DAL);
  if (d < 0.01) {
    // Writing starts only here, so a failure in the steps above leaves the link file and the
    // ledger without records of this input.
    for (ledger::TLinkRecord& r : t.records)
      if (!AppendAndPost(r)) return false;
    if (PostingProtocolOn()) {
      WriteProtocolLine(c.Protocol, "");
      WriteProtocolBox(c.Protocol, S("Výsledek zaúčtování === "_kam) + label);
      // A large penny remainder sets PostingError even when the sides agree; the line of success
      // is then left out, but the total is still written.
      if (!AutomaticPostingFlags().PostingError)
        WriteProtocolLine(c.Protocol, S("  - automatické zaúčtování proběhlo bez chyby."_kam));
      WriteProtocolLine(c.Protocol, S("  - na stranu MD i DAL bylo zaúčtováno celkem : ["_kam) + Amount(t.MD) + "]");
    }
    return true;
  }
  // The collected records are dropped here: none has been appended, and both error flags are set
  // for the run.
  WriteProtocolLine(c.Protocol, "");
  WriteProtocolBox(c.Protocol, S("Výsledek zaúčtování === "_kam) + label);
  WriteProtocolLine(c.Protocol, S("  - [!] automatické zaúčtování ukončeno chybou."_kam));
  WriteProtocolLine(c.Protocol, S("  - [!] rozdíl MD - DAL celkem : ["_kam) + Amount(d) + "]");
  WarningHook(S("~Automatické účtování~\nRozdíl MD-DAL je větší než nula."_kam));
  AutomaticPostingFlags().PostingError = true;
  ProcessingRun().ProcessingErrors = true;
  return false;
}

}  // namespace orb::closing
