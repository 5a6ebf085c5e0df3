/*
 * Prints the general ledger in two forms: a summary with one line per account, subtotals, totals
 * and results, and an itemised form with the bookings under each account. The summary walks the
 * ledger once through the unit's shared record, feeding each record to running sums that are
 * printed when the account's leading digits change or the walk ends. The itemised form prefers a
 * single pass that merges the ledger with the bookings in card order, and otherwise searches the
 * link file's index for each account. Both watch the shared stop flag and leave the shared ledger
 * record cleared.
 */
#include "ledger/reports/ledger_report.h"

#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "records/codelists/chart_of_accounts.h"
#include "codelists/core/synthetic_accounts.h"
#include "ledger/reports/account_cards.h"
#include "ledger/core/ledger_balances.h"
#include "ledger/reports/ledger_dbf.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "ledger/core/link_sort_key.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "common/group_totals.h"

namespace orb::ledger {

namespace {

constexpr char kSingleLine = '\xC4';  // 196
constexpr char kDoubleLine = '\xCD';  // 205

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

// Takes its argument by value, so the caller's number is not touched; whether anything is rounded
// depends on the common setting.
double Rounded(double x) {
  common::RoundToHundredthsIfOn(x);
  return x;
}

// The eight amounts a sum carries.
TReal48 TLedgerRecord::*const kAmounts[] = {
    &TLedgerRecord::PS_MADATI, &TLedgerRecord::PS_DAL, &TLedgerRecord::MO_MADATI,  &TLedgerRecord::MO_DAL,
    &TLedgerRecord::CO_MADATI, &TLedgerRecord::CO_DAL, &TLedgerRecord::PSR_MADATI, &TLedgerRecord::PSR_DAL,
};

// The report's work area.
struct TLedgerReportWork {
  // The codes of the subtotals now running. They start empty, so the first record with an account
  // begins a new subtotal at each level that is switched on.
  std::string synthetic, group, accountClass;
  TLedgerSum syntheticSum, groupSum, classSum, total, account, operating, financial, extraordinary, beforeTax, result,
      nonTaxCosts, nonTaxRevenues, adjusted, other;
};

std::string AccountNameOrMissing(std::string_view account) {
  std::string name;
  if (ReadChartAccountName(account, name)) return name;
  return std::string("Účet není v číselníku !"_kam);
}

std::string Indent() { return Ins().PosunNazvuHK ? std::string(10, ' ') : std::string(); }

std::string PsrLine(std::string_view label, const TLedgerRecord& r) {
  return std::string(label) + FormatAmountFilled('*', r.PSR_MADATI.ToDouble()) +
         FormatAmountFilled('*', r.PSR_DAL.ToDouble()) + " **";
}

// One side other than zero is enough, even where MD and DAL would cancel out.
bool HasYearOpening(const TLedgerRecord& r) {
  return !common::IsZeroAmount(r.PSR_MADATI) || !common::IsZeroAmount(r.PSR_DAL);
}

// The values index the label tails in PrintSubtotal, so their order must match that array.
enum TSubtotalKind { skSynthetic, skGroup, skClass };

// Prints up to three parts in a fixed order: the name, the year's opening amounts, the sum. The
// stars and rules grow as the code gets shorter, which keeps the columns in place: "(221)****",
// "(22)*****" and "(2)******" are all 9 characters, and the sum labels are all 8.
void PrintSubtotal(TSubtotalKind kind, const std::string& code, const TLedgerSum& sum) {
  if (LedgerNamesOfSums() && !codelists::IsNaturalAccount(code))
    print::WriteReportLineEmphasized(Indent() + common::TrimText(codelists::GetSyntheticAccountName(code)));
  static const char* const kPsrTails[] = {")****", ")*****", ")******"};
  if (HasYearOpening(sum.record)) print::WriteReportLine(PsrLine("(" + code + kPsrTails[kind], sum.record));
  switch (kind) {
    case skSynthetic: PrintNonZeroSumLine("[" + code + "]" + std::string(3, kSingleLine), sum, kSingleLine); break;
    case skGroup: PrintNonZeroSumLine("[" + code + "]" + std::string(4, kDoubleLine), sum, kDoubleLine); break;
    case skClass:
      PrintNonZeroSumLine("[" + code + "]=====", sum, '=', true);
      // PrintNonZeroSumLine already adds a blank line when free lines are on, so a class then gets
      // two; with only the account texts on it gets this one.
      if (!LedgerSumIsZero(sum) && (Ins().InsHK_Texty || LedgerFreeLineAfterSum())) print::WriteReportLine("");
      break;
  }
}

// The record's balance (ComputeAccountBalance), made once for the sums it
// goes into.
struct TRecordBalance {
  double md = 0, dal = 0;
  explicit TRecordBalance(const TLedgerRecord& r) { ComputeAccountBalance(r, md, dal); }
};

// The subtotal step of one record (of balance b): innermost first, a change
// of the code prints the subtotal and starts the next one from the record.
void SubtotalStep(TLedgerReportWork& w, const TLedgerRecord& r, const TRecordBalance& b) {
  // Records with the same leading digits must come one after another, or a code would get several
  // subtotals. When 221100 is followed by 311000, the codes 221, 22 and 2 each differ from 311, 31
  // and 3, so three subtotals are printed, from the narrowest to the widest. After 221100, account
  // 222000 closes only 221.
  const std::string account = common::TrimText(r.PS_UCET.view());
  struct TLevel {
    bool on;
    size_t length;
    std::string* code;
    TLedgerSum* sum;
    TSubtotalKind kind;
  };
  const TLevel levels[] = {{Ins().InsSumHK_XXX != 0, 3, &w.synthetic, &w.syntheticSum, skSynthetic},
                           {Ins().InsSumHK_XX != 0, 2, &w.group, &w.groupSum, skGroup},
                           {Ins().InsSumHK_X != 0, 1, &w.accountClass, &w.classSum, skClass}};
  for (const TLevel& l : levels) {
    if (!l.on) continue;
    const std::string code = account.substr(0, l.length);
    if (code != *l.code) {
      // An empty sum has no code worth printing; this is the case at the first record.
      if (l.sum->count > 0) PrintSubtotal(l.kind, *l.code, *l.sum);
      *l.code = code;
      // The record that caused the change belongs to the new code, so the sum starts with its
      // amounts and not from zero.
      InitLedgerSum(*l.sum, r, b.md, b.dal);
    } else {
      AddToLedgerSum(*l.sum, r, b.md, b.dal);
    }
  }
}

// A profit and loss account goes into the overall result and then into exactly one sum of each
// chain. The first chain splits the result by kind and the second by tax treatment, so each
// chain's sums together make up the result. In both chains the first test that holds decides.
void AddToResults(TLedgerReportWork& w, const TLedgerRecord& r, const TRecordBalance& b) {
  const std::string_view a = r.PS_UCET.view();
  if (!codelists::IsProfitLossAccount(a)) return;
  const auto add = [&](TLedgerSum& sum) { AddToLedgerSum(sum, r, b.md, b.dal); };
  add(w.result);
  if (codelists::IsOperatingResultAccount(a)) add(w.operating);
  else if (codelists::IsFinancialResultAccount(a)) add(w.financial);
  else if (codelists::IsExtraordinaryResultAccount(a)) add(w.extraordinary);
  else add(w.other);
  if (codelists::IsNonTaxCostAccount(a)) add(w.nonTaxCosts);
  else if (codelists::IsNonTaxRevenueAccount(a)) add(w.nonTaxRevenues);
  else add(w.adjusted);
}

void PrintResults(TLedgerReportWork& w) {
  const std::string sep(16, ' ');
  print::WriteReportLine("");
  print::WriteReportLine(
      "=== Výsledek ======== na počátku období ============== za běžné období ============== od počátku roku "
      "=============================="_kam);
  // The result before tax is built in two steps, operating plus financial and then plus
  // extraordinary; the remaining accounts are left out of it.
  AddLedgerSums(w.operating, w.financial, w.beforeTax);
  AddLedgerSums(w.beforeTax, w.extraordinary, w.beforeTax);
  PrintResultLine("(1) Provozní .......... "_kam, w.operating.record, sep, 1, ' ');
  PrintResultLine("(2) Finanční .......... "_kam, w.financial.record, sep, 1, ' ');
  PrintResultLine("(3) Mimořádný ......... "_kam, w.extraordinary.record, sep, 1, ' ');
  PrintResultLine("(*) HV před zdaněním .. "_kam, w.beforeTax.record, sep, 1, ' ');
  PrintResultLine("(4) Ostatní ........... "_kam, w.other.record, sep, 1, ' ');
  PrintResultLine("** Hospodářský výsledek "_kam, w.result.record, sep, 1, ' ');
  print::WriteReportLine(std::string(132, '-'));
  // Turning the signs makes these two lines the steps from the result to the adjusted one. Costs
  // of 500 on the MD side would count as -500 in the result; negated they print as 500, which is
  // added back. The sums are changed in place, so this must run just once for a work area.
  NegateLedgerSum(w.nonTaxCosts);
  NegateLedgerSum(w.nonTaxRevenues);
  PrintResultLine("Nezapočitatelné náklady "_kam, w.nonTaxCosts.record, sep, 1, ' ');
  PrintResultLine("Nezapočitatelné výnosy  "_kam, w.nonTaxRevenues.record, sep, 1, ' ');
  PrintResultLine("***** Upravený výsledek "_kam, w.adjusted.record, sep, 1, ' ');
  print::WriteReportLine(std::string(132, '='));
}

void SummaryHeadings() {
  // Columns count from 1, so column 23 starts at index 22. The text overwrites what is there, and
  // the line grows if the text reaches past its end.
  auto at = [](std::string& line, size_t column, std::string_view text) {
    if (line.size() < column - 1 + text.size()) line.resize(column - 1 + text.size(), ' ');
    line.replace(column - 1, text.size(), text);
  };
  std::string a(132, ' '), b(132, ' ');
  at(a, 23, "Počáteční stav"_kam);
  at(a, 54, "Měsíční obraty"_kam);
  at(a, 85, "Celkové obraty"_kam);
  at(a, 119, "Zůstatky"_kam);
  at(b, 3, "SUAU");
  for (size_t c : {22, 53, 84, 115}) at(b, c, "MD            DAL");
  print::WriteReportLineEmphasized(a.substr(0, 132));
  print::WriteReportLineEmphasized(b.substr(0, 132));
  print::WriteReportLineEmphasized(std::string(132, '='));
}

// "label" right-aligned in 51, then the two amounts each followed by a blank.
std::string AmountPairLine(std::string_view label, double md, double dal) {
  return PadLeft(label, 51) + " " + FormatPrintedAmount(md) + " " + FormatPrintedAmount(dal) + " ";
}

// The pieces add up to 132 for any picture length l: (l + 49) + 4 + (l - 4) + 5 + (78 - 2l). The
// lengths are unsigned, so l has to lie between 4 and 39.
void ColumnLine() {
  const size_t l = common::AmountPrintPicture().size();
  print::WriteReportText(std::string(l + 49, '-'));
  print::WriteReportTextEmphasized(" MD ");
  print::WriteReportText(std::string(l - 4, '-'));
  print::WriteReportTextEmphasized(" DAL ");
  print::WriteReportLine(std::string(78 - 2 * l, '-'));
}

}  // namespace

void ClearLedgerRecordBuffer(TLedgerRecord& r) { std::memset(static_cast<void*>(&r), 0, sizeof r); }

// Takes over the eight amounts only. The account and the other members of the sum's record stay as
// a new TLedgerSum has them, so a sum cannot be used as a record of an account.
void InitLedgerSum(TLedgerSum& sum, const TLedgerRecord& r, double balanceMd, double balanceDal) {
  sum = TLedgerSum{};
  sum.balanceMd = balanceMd;
  sum.balanceDal = balanceDal;
  sum.count = 1;
  for (auto f : kAmounts) sum.record.*f = r.*f;
}

// For callers that have no balance at hand; the summary computes it once per record and uses the
// other form.
void InitLedgerSum(TLedgerSum& sum, const TLedgerRecord& r) {
  double md = 0, dal = 0;
  ComputeAccountBalance(r, md, dal);
  InitLedgerSum(sum, r, md, dal);
}

void AddToLedgerSum(TLedgerSum& sum, const TLedgerRecord& r, double balanceMd, double balanceDal) {
  sum.balanceMd = Rounded(sum.balanceMd + balanceMd);
  sum.balanceDal = Rounded(sum.balanceDal + balanceDal);
  // Each addition is rounded, when rounding is on, so that binary fractions do not build up over
  // many records.
  for (auto f : kAmounts) sum.record.*f = Rounded((sum.record.*f).ToDouble() + (r.*f).ToDouble());
  ++sum.count;
}

void AddToLedgerSum(TLedgerSum& sum, const TLedgerRecord& r) {
  double md = 0, dal = 0;
  ComputeAccountBalance(r, md, dal);
  AddToLedgerSum(sum, r, md, dal);
}

void AddLedgerSums(const TLedgerSum& a, const TLedgerSum& b, TLedgerSum& result) {
  // The sum is made in a local, so the result may be the same object as a or b, as PrintResults
  // uses it. Nothing is rounded here.
  TLedgerSum s;
  for (auto f : kAmounts) s.record.*f = (a.record.*f).ToDouble() + (b.record.*f).ToDouble();
  s.balanceMd = a.balanceMd + b.balanceMd;
  s.balanceDal = a.balanceDal + b.balanceDal;
  s.count = a.count + b.count;
  result = s;
}

void NegateLedgerSum(TLedgerSum& sum) {
  for (auto f : kAmounts) {
    const double x = (sum.record.*f).ToDouble();
    // Zero is kept as plain 0.0, since negating it would give a negative zero. The two balances
    // keep their signs; the result lines do not read them.
    sum.record.*f = x == 0 ? 0.0 : -x;
  }
}

// Tests each amount by itself and not the balance: an account with 100 on both sides is not zero
// and its line is printed.
bool LedgerSumIsZero(const TLedgerSum& sum) {
  for (auto f : kAmounts)
    if (!common::IsZeroAmount(sum.record.*f)) return false;
  return true;
}

std::string FormatLedgerSumLine(std::string_view label, const TLedgerSum& sum, char fill) {
  const TLedgerRecord& r = sum.record;
  std::string line;
  // For a label of 8 characters the line comes to 8 + 1 for the fill + 3 blanks + 8 amounts of 15
  // = 132.
  line.reserve(label.size() + 4 + 8 * common::kAmountPrintWidth);
  line.append(label);
  line += fill;
  const auto a = [&](double x) { AppendAmountFilled(line, fill, x); };
  a(r.PS_MADATI.ToDouble());
  a(r.PS_DAL.ToDouble());
  line += ' ';
  a(r.MO_MADATI.ToDouble());
  a(r.MO_DAL.ToDouble());
  line += ' ';
  // The total turnovers are added up here from the opening and monthly amounts; the record's CO
  // amounts are not used.
  a(r.PS_MADATI.ToDouble() + r.MO_MADATI.ToDouble());
  a(r.PS_DAL.ToDouble() + r.MO_DAL.ToDouble());
  line += ' ';
  a(sum.balanceMd);
  a(sum.balanceDal);
  if (line.size() > 150) line.resize(150);
  return line;
}

void PrintLedgerSumLine(std::string_view label, const TLedgerSum& sum, char fill) {
  print::WriteReportLine(FormatLedgerSumLine(label, sum, fill));
}

void PrintNonZeroSumLine(std::string_view label, TLedgerSum sum, char fill, bool emphasis) {
  if (LedgerSumIsZero(sum)) return;
  // The sum came by value, so netting its balance changes this line alone and the caller's sum
  // goes on unnetted.
  NetBalance(sum.balanceMd, sum.balanceDal);
  if (emphasis) print::WriteReportLineEmphasized(FormatLedgerSumLine(label, sum, fill));
  else PrintLedgerSumLine(label, sum, fill);
  if (LedgerFreeLineAfterSum()) print::WriteReportLine("");
}

void PrintResultLine(std::string_view label, const TLedgerRecord& r, std::string_view separator, double factor,
                     char fill) {
  // A result is DAL less MD, so a profit is positive. With 250 at the start, and 1000 on DAL
  // against 400 on MD in the period, the line shows 250, 600 and 850. The factor is applied after
  // the rounding.
  const double atStart =
      Rounded((r.PSR_DAL.ToDouble() + r.PS_DAL.ToDouble()) - (r.PSR_MADATI.ToDouble() + r.PS_MADATI.ToDouble()));
  const double inPeriod = Rounded(r.MO_DAL.ToDouble() - r.MO_MADATI.ToDouble());
  const double fromYearStart = Rounded(atStart + inPeriod);
  print::WriteReportLine(std::string(label) + FormatAmountFilled(fill, factor * atStart) + std::string(separator) +
                         FormatAmountFilled(fill, factor * inPeriod) + std::string(separator) +
                         FormatAmountFilled(fill, factor * fromYearStart));
}

void PrintLedgerReportHeader() {
  common::PrintPageHeaderWide(
      ReportFiscalYearCaption(),
      std::string("*** HLAVNÍ KNIHA - období ["_kam) + common::PeriodSettings.ucetniObdobi + "] ***",
      std::string("za účty ["_kam) + common::TrimText(Ins().UctyHlavniKniha.view()) + "]");
}

void PrintLedgerSummaryHeader() {
  PrintLedgerReportHeader();
  SummaryHeadings();
}

void PrintLedgerSummary() {
  TGeneralLedgerUnit& u = GeneralLedger();
  TLedgerReportWork w;
  TReportProgress progress("HLAVNÍ KNIHA"_kam, "Vytvoření sestavy"_kam, common::PeriodSettings.ucetniObdobi);
  progress.total = uint32_t(std::max(recfile::KeyCount(u.File, 1), 0));
  const std::string accounts = Ins().UctyHlavniKniha.str();
  ForEachByKey(u.File, 1, LedgerBytes(u.Record), [&](const std::string&) {
    if (ProcessingStopped()) return false;
    const TLedgerRecord& r = u.Record;
    const std::string account = r.PS_UCET.str();
    const bool inSet = codelists::AccountMatchesSet(account, accounts), natural = codelists::IsNaturalAccount(account);
    // The account set limits what is printed but not the totals: an account outside the set still
    // goes into the grand total and the results unless it is natural. A natural account in the set
    // has the reverse case, a line and subtotals but no share in the total.
    if (!inSet && natural) {
      progress.Step();
      return true;
    }
    const TRecordBalance balance(r);
    if (inSet) {
      // Must come before the account's own lines, because it prints the subtotals of the accounts
      // before it.
      SubtotalStep(w, r, balance);
      if (Ins().InsHK_Texty) {
        const std::string name = AccountNameOrMissing(account);
        // The name and the account line below it need two lines; with fewer left on the page a new
        // one is begun, so that the name does not stand alone at the foot.
        if (print::ReportOutput().PageLength - print::ReportOutput().LineCounter < 2) print::NewPage();
        print::WriteReportLineEmphasized(Indent() + common::TrimText(name));
      }
      InitLedgerSum(w.account, r, balance.md, balance.dal);
      if (HasYearOpening(r) && Ins().InsHK_XXXXXX) print::WriteReportLine(PsrLine("*" + account + "**", r));
      if (Ins().InsHK_XXXXXX) PrintLedgerSumLine(" " + account + " ", w.account, ' ');
    }
    if (!natural) {
      AddToLedgerSum(w.total, r, balance.md, balance.dal);
      if (Ins().VysledekHK) AddToResults(w, r, balance);
    }
    progress.Step();
    return true;
  });
  // The cleared record has an empty account, which differs from any running code and so prints the
  // last subtotals. If nothing was summed, the codes are still empty and nothing comes out. The
  // blank record's zero amounts land only in sums that are not printed any more.
  ClearLedgerRecordBuffer(u.Record);
  SubtotalStep(w, u.Record, TRecordBalance(u.Record));
  if (HasYearOpening(w.total.record))
    print::WriteReportLine(std::string("Poč.stav*"_kam) +
                           FormatAmountFilled('*', w.total.record.PSR_MADATI.ToDouble()) +
                           FormatAmountFilled('*', w.total.record.PSR_DAL.ToDouble()));
  PrintLedgerSumLine(" Celkem ", w.total, '#');
  // Works on a copy, as each pair is netted separately and the total itself has been printed with
  // both its sides. The year's opening amounts are not netted.
  TLedgerSum difference = w.total;
  TLedgerRecord& d = difference.record;
  // NetBalance changes doubles in place, so the stored reals go through two locals.
  auto net = [](TReal48& md, TReal48& dal) {
    double a = md.ToDouble(), b = dal.ToDouble();
    NetBalance(a, b);
    md = a;
    dal = b;
  };
  net(d.PS_MADATI, d.PS_DAL);
  net(d.MO_MADATI, d.MO_DAL);
  net(d.CO_MADATI, d.CO_DAL);
  NetBalance(difference.balanceMd, difference.balanceDal);
  PrintLedgerSumLine(" Rozdíl:"_kam, difference, ' ');
  if (Ins().VysledekHK) PrintResults(w);
}

namespace {

// The itemised general ledger's lines of an account before its bookings and
// after them.
struct TItemisedAccount {
  std::string heading;
  explicit TItemisedAccount(std::string h) : heading(std::move(h)) {}
  // Close must follow with the same record: the turnovers and the balance printed there belong to
  // the account opened here.
  void Open(const TLedgerRecord& r, const std::string& account) const {
    print::WriteReportLineEmphasized(PadRight(account + " - " + common::TrimText(AccountNameOrMissing(account)), 132));
    ColumnLine();
    print::WriteReportLine(
        AmountPairLine("Počáteční stav na začátku roku"_kam, r.PSR_MADATI.ToDouble(), r.PSR_DAL.ToDouble()));
    print::WriteReportLine(
        AmountPairLine("Počáteční stav na začátku měsíce"_kam, r.PS_MADATI.ToDouble(), r.PS_DAL.ToDouble()));
    print::WriteReportLine(std::string(132, '-'));
    print::WriteReportLineEmphasized(heading);
  }
  void Close(const TLedgerRecord& r) const {
    ColumnLine();
    print::WriteReportLine(AmountPairLine("Měsíční obraty"_kam, r.MO_MADATI.ToDouble(), r.MO_DAL.ToDouble()));
    print::WriteReportLine(AmountPairLine("Celkové obraty"_kam, r.PS_MADATI.ToDouble() + r.MO_MADATI.ToDouble(),
                                          r.PS_DAL.ToDouble() + r.MO_DAL.ToDouble()));
    double md = 0, dal = 0;
    ComputeAccountBalance(r, md, dal);
    print::WriteReportLineEmphasized(AmountPairLine("Zůstatek"_kam, md, dal));
    print::WriteReportLine(std::string(132, '='));
    print::WriteReportLine("");
  }
};

// A booking of the account printed; false (the processing stopped) where
// the user broke the report off.
bool PrintItemisedBooking(const TLinkRecord& booking, const TCardLineForm& form) {
  // The booking is printed before the key is looked at, so a line is never cut off. Setting the
  // shared flag also ends the loop over the accounts, which cannot see the answer given here.
  FormatAccountCardLine(booking, form);
  if (!progress::AskInterruptOnKey()) return true;
  ProcessingStopped() = true;
  return false;
}

// The ledger's accounts in the order of its index, each with the bookings of
// its six characters from the linking file walked in the card order once:
// the bookings of an account follow each other there, in the order of the
// index's search. Answers false, nothing printed, where the accounts of six
// characters do not come in ascending order (the walk cannot serve them
// then; the index is searched instead).
bool PrintLedgerItemisedWalked(TLinkKeyWalk& walk, const TItemisedAccount& lines, const TCardLineForm& form,
                               TReportProgress& progress, const std::string& accounts) {
  TGeneralLedgerUnit& u = GeneralLedger();
  // A copy of all records is taken first, so that the order can be checked before the first line
  // is printed and the accounts can then be stepped through alongside the bookings.
  std::vector<TLedgerRecord> ledger;
  ForEachByKey(u.File, 1, LedgerBytes(u.Record), [&](const std::string&) {
    ledger.push_back(u.Record);
    return true;
  });
  std::string last;
  for (const TLedgerRecord& r : ledger)
    if (const std::string account = r.PS_UCET.str(); account.size() == 6) {
      // Equal accounts are refused too: with 221100 twice, the first would take all the bookings,
      // as the walk does not go back. Accounts of another length are not compared, because they
      // take no bookings.
      if (!last.empty() && account <= last) return false;
      last = account;
    }
  // The account at `next` is the next to be visited; `open` says that it is
  // visited and takes its bookings now.
  size_t next = 0;
  bool open = false;
  std::string account;
  bool inSet = false;
  const auto visit = [&] {
    // The shared record holds the visited account until leave, which prints the closing lines from
    // it.
    u.Record = ledger[next];
    account = u.Record.PS_UCET.str();
    inSet = codelists::AccountMatchesSet(account, accounts);
    if (inSet) lines.Open(u.Record, account);
    open = true;
  };
  const auto leave = [&] {
    if (inSet) lines.Close(u.Record);
    progress.Step();
    open = false;
    ++next;
  };
  TLinkRecord booking{};
  // Merges two ascending sequences. With accounts 211000, 221000 and 311000 and a first booking of
  // 221000, account 211000 is opened and closed without bookings, 221000 is opened and the booking
  // printed. A next booking of 300000 closes 221000 and is passed, being lower than 311000. For a
  // visited account outside the set no booking is printed; its bookings are passed in the same
  // way.
  walk.Walk(booking, [&](std::string_view key) {
    for (;;) {
      if (open) {
        if (inSet && account.size() == 6 && key.size() >= 6 && std::memcmp(key.data(), account.data(), 6) == 0)
          return PrintItemisedBooking(booking, form);
        leave();
        // The check comes after leave, so an account that was opened also gets its closing lines
        // when the report is stopped.
        if (ProcessingStopped()) return false;
      }
      if (ProcessingStopped() || next == ledger.size()) return false;
      // An account that takes no bookings, or whose bookings come before
      // this one's, is visited now; the booking of no account is passed.
      const std::string_view a = ledger[next].PS_UCET.view();
      if (a.size() == 6 && key.compare(0, 6, a) < 0) return true;
      visit();
    }
  });
  // The account of the last booking is still open when the walk ends. The accounts after it have
  // no bookings but still get their opening and closing lines, unless the report was stopped.
  if (open) leave();
  while (next < ledger.size() && !ProcessingStopped()) {
    visit();
    leave();
  }
  return true;
}

}  // namespace

void PrintLedgerItemised(recfile::TRecordFile* linkFile, TLinkKeyWalk* walk) {
  TGeneralLedgerUnit& u = GeneralLedger();
  TReportProgress progress("HLAVNÍ KNIHA"_kam, "Vytvoření sestavy"_kam, common::PeriodSettings.ucetniObdobi);
  progress.total = uint32_t(std::max(recfile::KeyCount(u.File, 1), 0));
  const std::string accounts = Ins().UctyHlavniKniha.str();
  const TItemisedAccount lines((AccountCardHeading() + "              MD             DAL" +
                                std::string(" Typ Popis účetního případu                        "_kam))
                                   .substr(0, 132));
  // The bookings' lines in the text form.
  const TCardLineForm form = CardLineForm(true);
  // False from the walked form means that nothing was printed, so the index way below can start
  // afresh without repeating an account.
  if (walk != nullptr && !walk->FromIndex() && PrintLedgerItemisedWalked(*walk, lines, form, progress, accounts)) {
    ClearLedgerRecordBuffer(u.Record);
    return;
  }
  // The search below needs the link file's index in order, which a walk that does not come from
  // the index does not provide. If the sorting fails, no account is printed.
  if (walk != nullptr && !walk->FromIndex() && !SortLinkFile(linkFile)) return;
  ForEachByKey(u.File, 1, LedgerBytes(u.Record), [&](const std::string&) {
    if (ProcessingStopped()) return false;
    // A copy, because the closing lines need the account's amounts after its bookings have been
    // read and printed.
    const TLedgerRecord r = u.Record;
    const std::string account = r.PS_UCET.str();
    if (codelists::AccountMatchesSet(account, accounts)) {
      lines.Open(r, account);
      if (linkFile != nullptr) {
        TLinkRecord booking{};
        // The account followed by zero bytes is the lowest key it can have, so the search lands on
        // its first booking.
        std::string key = account + std::string(kLinkKeyLength - 6, '\0');
        int32_t number = 0;
        bool found = recfile::SearchKeyAtLeast(linkFile, key, number, 1);
        // The first 6 characters are compared with the whole account, so one that is shorter never
        // matches and gets no bookings, just as in the walked form.
        while (found && key.compare(0, 6, account) == 0) {
          if (!recfile::ReadRecordAt(linkFile, LinkBytes(booking), number) || !PrintItemisedBooking(booking, form))
            break;
          found = recfile::NextKeyEntry(linkFile, key, number, 1);
        }
        // The search may end by running past the last key; resetting the status keeps that from
        // being taken for an error later.
        recfile::ResetEngineStatus();
      }
      lines.Close(r);
    }
    progress.Step();
    return !ProcessingStopped();
  });
  ClearLedgerRecordBuffer(u.Record);
}

}  // namespace orb::ledger
