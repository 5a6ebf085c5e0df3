/*
 * Prints the monthly result statement of one level from the general ledger.
 * PrintMonthlyResultStatement asks for the conditions, opens the output and the ledger and calls
 * BuildMonthlyStatement, which walks the records in the key order of the level. Records of one
 * group arrive together, so subtotals, class totals and the group's result are printed when a code
 * changes, from running sums kept in one TWork. The page header takes no arguments and reads
 * level, period and gOrderState from global state, which must be set before the output opens and
 * stay until it is finished.
 */
#include "ledger/screens/result_statement.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/chart_of_accounts.h"
#include "records/codelists/dimension_texts.h"
#include "codelists/core/synthetic_accounts.h"
#include "ledger/core/ledger_balances.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/reports/ledger_report.h"
#include "ledger/screens/ledger_report_finish.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/screens/report_conditions_dialog.h"
#include "ledger/reports/result_statement_levels.h"
#include "print/core/report_output.h"
#include "print/core/variables_file.h"
#include "recfile/open_close.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "base/progress.h"
#include "common/group_totals.h"

namespace orb::ledger {

namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

// The order-state choice of the run being printed, for its page header.
char gOrderState = '0';

constexpr size_t kWidth = 132;

// A caption of the variables file: width 0 keeps it trimmed, else L or R.
std::string Caption(std::string_view key, std::string_view text, uint8_t width = 0, bool left = true) {
  std::string out;
  print::SetVariableValue(out, key, text, width, width == 0 ? 3 : (left ? 2 : 0));
  return out;
}

// An amount of 15 characters whose leading blanks take the fill, from the
// first position up to the blank before the number.
std::string FilledAmount(char fill, double amount) {
  std::string s = FormatPrintedAmount(amount);
  // Looking one character ahead keeps the last blank: with four leading blanks three take the fill
  // and the fourth still separates it from the number.
  for (size_t i = 0; i + 1 < s.size() && s[i] == ' ' && s[i + 1] == ' '; ++i) s[i] = fill;
  return s;
}

std::string Padded(std::string_view text, size_t width, char fill) {
  // Cuts as well as pads, so the result has exactly the given width: "50" with width 6 and fill
  // '0' gives "500000".
  std::string s(text.substr(0, width));
  s.resize(width, fill);
  return s;
}

// The state of one run. The codes, counts and sums belong to the group being printed and are reset
// by PrintResultBlock; level, mode, settings, keys and the counted flag last for the whole run.
struct TWork {
  int level = 1;
  // 0 prints one balance in three columns (opening, month, total), 1 prints MD and DAL since the
  // start of the year, 2 adds MD and DAL of the month.
  int mode = 0;
  bool withOrders = false;
  TMonthlyStatementSettings settings;
  std::string accountClass, group, synthetic;
  int32_t groupCount = 0, syntheticCount = 0;
  bool headingPrinted = false, centreChanged = false, firstRecord = true;
  bool counted = false;  // a profit-and-loss record has been counted in the run
  // Decided at the first record of a group when an order state is chosen, and valid for the rest
  // of that group.
  bool groupWanted = true;
  std::string groupKey, previousGroupKey, centreKey, previousCentreKey;
  double revenues = 0, revenuesMonth = 0, costs = 0, costsMonth = 0, material = 0, wages = 0, overhead = 0;
  TLedgerSum operating, financial, extraordinary, internal, other, classSum, groupSum, syntheticSum, total;
};

// Chooses the side and sign of the three mode 0 columns: cost is MD less DAL, revenue DAL less MD,
// the natural kinds one side alone. Modes 1 and 2 print both sides as they are.
enum TLineKind { lkZero = 0, lkCost = 1, lkRevenue = 2, lkNaturalMd = 3, lkNaturalDal = 4 };

// Example with opening MD 100 and DAL 30, month MD 20 and DAL 0: in mode 0 a cost line shows 70,
// 20 and 90, a revenue line the same with a minus. Mode 2 shows 120, 30, 20 and 0 for either kind.
// The label is expected to be 57 characters wide; the fill added to it makes the amounts start
// after 58.
void PrintAmountLine(const TWork& w, const TLedgerRecord& r, TLineKind kind, std::string label, char fill,
                     bool emphasis = false) {
  label += fill;
  const std::string separator(8, fill);
  const double sMd = r.PSR_MADATI.ToDouble() + r.PS_MADATI.ToDouble();
  const double sDal = r.PSR_DAL.ToDouble() + r.PS_DAL.ToDouble();
  const double mMd = r.MO_MADATI.ToDouble(), mDal = r.MO_DAL.ToDouble();
  const double tMd = sMd + mMd, tDal = sDal + mDal;
  double c[3] = {0, 0, 0};
  std::string suffix;
  switch (kind) {
    case lkCost: c[0] = sMd - sDal, c[1] = mMd - mDal, c[2] = tMd - tDal; break;
    case lkRevenue: c[0] = sDal - sMd, c[1] = mDal - mMd, c[2] = tDal - tMd; break;
    case lkNaturalMd:
      c[0] = sMd, c[1] = mMd, c[2] = tMd;
      suffix = " " + Caption("VyMd_Natur", "MD", 10);
      break;
    case lkNaturalDal:
      c[0] = sDal, c[1] = mDal, c[2] = tDal;
      suffix = " " + Caption("VyDalNatur", "DAL", 10);
      break;
    case lkZero: break;
  }
  auto a = [fill](double x) { return FilledAmount(fill, x); };
  std::string line;
  if (w.mode == 0) line = label + a(c[0]) + separator + a(c[1]) + separator + a(c[2]) + suffix;
  else if (w.mode == 1) line = label + a(tMd) + " " + a(tDal) + suffix;
  else line = label + a(tMd) + " " + a(tDal) + " " + a(mMd) + " " + a(mDal) + suffix;
  if (emphasis) print::WriteReportLineEmphasized(line);
  else print::WriteReportLine(line);
}

// The account tests take six-character accounts, so a class, group or synthetic code is filled up
// with zeros: class "5" is tested as "500000".
bool IsRevenueCode(std::string_view code) { return codelists::IsRevenueAccount(Padded(code, 6, '0')); }
bool IsCostCode(std::string_view code) { return codelists::IsCostAccount(Padded(code, 6, '0')); }
bool IsNaturalCode(std::string_view code) { return codelists::IsNaturalAccount(Padded(code, 6, '0')); }

bool NeedsPage(int lines) {
  const print::TReportOutputState& o = print::ReportOutput();
  // True when the given number of lines would run past the page: with length 60 and counter 54, 7
  // lines need a new page and 5 do not.
  return o.LineCounter + lines > o.PageLength;
}

// Printed by SubtotalSteps at the first account class of a group, not when the group key changes,
// so a group without a printed record gets no heading.
void PrintGroupHeading(TWork& w) {
  if (NeedsPage(7)) print::NewPage();
  const std::string heading = BuildGroupHeadingAt(w.groupKey, w.level);
  if (NeedsPage(5)) print::NewPage();
  print::WriteReportLineEmphasized(" " + Padded(common::TrimText(heading), 55, ' '));
  common::PrintSeparatorLine(common::SeparatorChar());
  if (w.mode == 2)
    print::WriteReportLineEmphasized(std::string(57, ' ') + Caption("VyOdPocatk", "OD POČÁTKU ROKU"_kam, 32, false) +
                                     Caption("VyZaBezMes", "ZA BĚŽNÉ OBDOBÍ"_kam, 32, false));
  w.headingPrinted = true;
}

// After a group heading the blank line before the class title is left out. For a class that is
// neither revenue nor cost the title stays empty unless natural accounts are listed.
void PrintClassHeading(TWork& w, const std::string& cls, bool afterGroupHeading) {
  std::string title;
  if (IsRevenueCode(cls)) title = " " + Caption("VyVynosyXX", "V Ý N O S Y"_kam, 55);
  else if (IsCostCode(cls)) title = " " + Caption("VyNakladyX", "N Á K L A D Y"_kam, 55);
  else if (w.settings.sets.naturalAccounts) title = " " + Caption("VyNaturUct", "N A T U R Á L N Í  Ú Č T Y"_kam, 55);
  if (!afterGroupHeading) print::WriteReportLine("");
  if (NeedsPage(7)) print::NewPage();
  std::string line;
  const std::string md = Caption("VyMd_Nadpi", "MÁ DÁTI"_kam, 16, false);
  const std::string dal = Caption("VyDalNadpi", "DAL", 16, false);
  // The widths follow the amount lines: 55 + 18 = 73 is where the first amount ends (58 + 15), and
  // each further column takes 8 + 15 = 23.
  if (w.mode == 0)
    line = Padded(title.substr(0, title.empty() ? 0 : title.size() - 1), 55, ' ') +
           Caption("VyNaPocaOb", "Na počátku období"_kam, 18, false) +
           Caption("VyZaBeznOb", "Za běžné období"_kam, 23, false) + Caption("VyCelkZaOb", "Celkem", 23, false);
  else if (w.mode == 1) line = Padded(title, 55, ' ') + " " + md + dal;
  else line = Padded(title, 55, ' ') + " " + md + dal + md + dal;
  print::WriteReportLineEmphasized(Padded(line, kWidth, ' '));
}

// The label of a subtotal: "(code) " + fill(s) + the name padded to 49.
std::string SubtotalLabel(const std::string& code, std::string_view fills, char fill) {
  // The parts always add up to the 57 characters of an account label: 3 + 2 + 1 + 1 + 49 + 1 for a
  // synthetic code, 2 + 2 + 1 + 2 + 49 + 1 for a group. The name is cut to 47 to leave a blank on
  // each side.
  const std::string name = common::TrimText(codelists::GetSyntheticAccountName(code).substr(0, 47));
  return "(" + code + ") " + std::string(fills) + Padded(" " + name + " ", 49, fill) + " ";
}

void PrintSyntheticSubtotal(TWork& w) {
  // With accounts listed, a subtotal of a single account would repeat its line, so two records are
  // needed: 501100 alone gives none, 501100 and 501200 give one for 501. Without the account lines
  // the subtotal is the only line, and one record is enough.
  const int32_t needed = w.settings.sets.individualAccounts ? 2 : 1;
  if (!w.settings.sets.sumsBySynthetic || w.synthetic.empty() || IsNaturalCode(w.synthetic) ||
      w.syntheticCount < needed)
    return;
  const bool emphasis = w.settings.sets.individualAccounts;
  const char fill = emphasis ? '.' : ' ';
  PrintAmountLine(w, w.syntheticSum.record, IsCostCode(w.synthetic) ? lkCost : lkRevenue,
                  SubtotalLabel(w.synthetic, std::string(1, fill), fill), fill, emphasis);
}

void PrintGroupSubtotal(TWork& w) {
  // Same threshold as for the synthetic accounts, counted in ledger records and not in synthetic
  // codes.
  const int32_t needed = w.settings.sets.individualAccounts ? 2 : 1;
  if (!w.settings.sets.sumsByGroup || w.group.empty() || IsNaturalCode(w.group) || w.groupCount < needed) return;
  const bool emphasis = w.settings.sets.individualAccounts || w.settings.sets.sumsBySynthetic;
  const char fill = emphasis ? '=' : ' ';
  PrintAmountLine(w, w.groupSum.record, IsCostCode(w.group) ? lkCost : lkRevenue,
                  SubtotalLabel(w.group, std::string(2, fill), fill), fill, emphasis);
}

void PrintClassTotal(TWork& w) {
  // The rule closes the class even when class totals are switched off.
  print::WriteReportLine(std::string(kWidth, '='));
  if (!w.settings.sets.sumsByClass) return;
  const std::string blanks(w.mode == 0 ? 37 : 57, ' ');
  if (IsRevenueCode(w.accountClass))
    PrintAmountLine(w, w.classSum.record, lkRevenue, blanks + Caption("VyVynosCel", "VÝNOSY CELKEM"_kam, 20), ' ');
  else if (IsCostCode(w.accountClass))
    PrintAmountLine(w, w.classSum.record, lkCost, blanks + Caption("VyNaklaCel", "NÁKLADY CELKEM"_kam, 20), ' ');
}

// The subtotal steps; an empty record closes whatever is pending.
void SubtotalSteps(TWork& w, const TLedgerRecord& r) {
  // Steps run from the narrowest code to the widest, so at a change of class the synthetic
  // subtotal comes first, then the group's, then the class total and the next heading. Each step
  // prints the old sum before it starts a new one with this record. The record's own line is
  // printed by the caller afterwards, below any heading.
  const std::string account = common::TrimText(r.PS_UCET.view());
  const std::string synthetic = account.substr(0, std::min<size_t>(3, account.size()));
  if (synthetic != w.synthetic) {
    PrintSyntheticSubtotal(w);
    w.synthetic = synthetic;
    InitLedgerSum(w.syntheticSum, r);
    w.syntheticCount = 1;
  } else {
    AddToLedgerSum(w.syntheticSum, r);
    ++w.syntheticCount;
  }
  const std::string group = account.substr(0, std::min<size_t>(2, account.size()));
  if (group != w.group) {
    PrintGroupSubtotal(w);
    w.group = group;
    InitLedgerSum(w.groupSum, r);
    w.groupCount = 1;
  } else {
    AddToLedgerSum(w.groupSum, r);
    ++w.groupCount;
  }
  const std::string cls = account.substr(0, std::min<size_t>(1, account.size()));
  if (cls != w.accountClass) {
    if (!w.accountClass.empty()) PrintClassTotal(w);
    w.accountClass = cls;
    InitLedgerSum(w.classSum, r);
    // The empty closing record ends here: its class is empty, so the old class is totalled but no
    // new heading starts.
    if (!cls.empty()) {
      const bool first = !w.headingPrinted;
      if (first) PrintGroupHeading(w);
      PrintClassHeading(w, cls, first);
    }
  } else {
    AddToLedgerSum(w.classSum, r);
  }
}

void PrintSideLine(const TWork& w, std::string_view caption, double total, double month, bool emphasis) {
  std::string line;
  // With a caption of 20 characters the first amount starts after 35 + 20 + 3 = 58, under the
  // yearly MD column; 17 blanks put the second after 90, under the monthly MD column.
  if (w.mode == 2)
    line = std::string(35, ' ') + std::string(caption) + " : " + FormatPrintedAmount(total) + std::string(17, ' ') +
           FormatPrintedAmount(month);
  else line = std::string(caption) + " : " + FormatPrintedAmount(total);
  if (emphasis) print::WriteReportLineEmphasized(line);
  else print::WriteReportLine(line);
}

// The sign is that of a result: a profit is positive, a loss negative. Without month it covers the
// opening amounts and the month together.
double DalMinusMd(const TLedgerRecord& r, bool month) {
  if (month) return r.MO_DAL.ToDouble() - r.MO_MADATI.ToDouble();
  return r.PSR_DAL.ToDouble() + r.PS_DAL.ToDouble() + r.MO_DAL.ToDouble() -
         (r.PSR_MADATI.ToDouble() + r.PS_MADATI.ToDouble() + r.MO_MADATI.ToDouble());
}

// Prints the result of a finished group and then clears its sums, so it must run after
// SubtotalSteps has printed the pending subtotals. Mode 0 prints the sums as balance lines; the
// other modes print costs and revenues from the separate counters, with the material, wage and
// overhead split in mode 1 only.
void PrintResultBlock(TWork& w) {
  struct TKind {
    const char* key;
    std::string_view text;
    const TLedgerSum* sum;
  };
  const TKind kinds[] = {{"VyVyslProv", "Provozní výsledek"_kam, &w.operating},
                         {"VyVyslFina", "Finanční výsledek"_kam, &w.financial},
                         {"VyVyslMimo", "Mimořádný výsledek"_kam, &w.extraordinary},
                         {"VyVyslVnit", "Vnitropod. výsledek"_kam, &w.internal},
                         {"VyVyslOsta", "Ostatní"_kam, &w.other}};
  const std::string result = Caption("VyVyslHosp", "HOSPODÁŘSKÝ VÝSLEDEK"_kam, 20);
  if (w.mode == 0) {
    print::WriteReportLine("");
    if (w.settings.sets.analysisByKind)
      for (const TKind& k : kinds)
        PrintAmountLine(w, k.sum->record, lkRevenue, std::string(37, ' ') + Caption(k.key, k.text, 20), ' ');
    // Printed as a revenue, so DAL less MD gives a profit without a sign.
    PrintAmountLine(w, w.total.record, lkRevenue, std::string(37, ' ') + result, ' ', true);
    print::WriteReportLine("");
  } else {
    PrintSideLine(w, Caption("VyNaklaCel", "NÁKLADY CELKEM"_kam, 20), w.costs, w.costsMonth, true);
    if (w.mode == 1) {
      print::WriteReportLine(std::string("  materiál ......... : "_kam) + FormatPrintedAmount(w.material));
      print::WriteReportLine("  mzdy ............. : " + FormatPrintedAmount(w.wages));
      print::WriteReportLine(std::string("  režie ............ : "_kam) + FormatPrintedAmount(w.overhead));
    }
    PrintSideLine(w, Caption("VyVynosCel", "VÝNOSY CELKEM"_kam, 20), w.revenues, w.revenuesMonth, true);
    if (w.settings.sets.analysisByKind)
      for (const TKind& k : kinds)
        PrintSideLine(w, Caption(k.key, k.text, 20), DalMinusMd(k.sum->record, false), DalMinusMd(k.sum->record, true),
                      false);
    PrintSideLine(w, result, w.revenues - w.costs, w.revenuesMonth - w.costsMonth, true);
    print::WriteReportLine("");
    print::WriteReportLine("");
  }
  w.revenues = w.revenuesMonth = w.costs = w.costsMonth = w.material = w.wages = w.overhead = 0;
  for (TLedgerSum* s : {&w.operating, &w.financial, &w.extraordinary, &w.internal, &w.other, &w.classSum, &w.groupSum,
                        &w.syntheticSum, &w.total})
    *s = TLedgerSum{};
  // With the codes empty, the next record differs from each of them, even when the new group
  // starts with the account that ended the old one, and headings and sums start afresh.
  w.accountClass.clear();
  w.group.clear();
  w.synthetic.clear();
  w.groupCount = w.syntheticCount = 0;
  w.headingPrinted = false;
}

void CloseGroup(TWork& w) {
  // A record without an account differs from any pending code, so each level prints its subtotal.
  TLedgerRecord empty{};
  SubtotalSteps(w, empty);
  PrintResultBlock(w);
}

void AddToResultKind(TWork& w, const TLedgerRecord& r) {
  const std::string_view a = r.PS_UCET.view();
  AddToLedgerSum(w.total, r);
  if (!w.settings.sets.analysisByKind) return;
  // The tests are tried in turn and the first match takes the record; whatever none accepts goes
  // to the last sum, so the five kinds add up to the total.
  if (codelists::IsOperatingResultAccount(a)) AddToLedgerSum(w.operating, r);
  else if (codelists::IsFinancialResultAccount(a)) AddToLedgerSum(w.financial, r);
  else if (codelists::IsExtraordinaryResultAccount(a)) AddToLedgerSum(w.extraordinary, r);
  else if (codelists::IsInternalAccountingAccount(a)) AddToLedgerSum(w.internal, r);
  else AddToLedgerSum(w.other, r);
}

void PrintConditionsList(const TWork& w) {
  // The caption number of each key part, in the order of the part index used by flags, sets, from
  // and to.
  static constexpr int kCaptionNumbers[kKeyPartCount] = {1, 2, 3, 4, 6, 9, 12, 15};
  print::WriteReportLine("");
  print::WriteReportLineUnderlined(Caption("XXPodmVypi", "PODMÍNKY VÝPISU"_kam, 20));
  for (int i = 0; i < kKeyPartCount; ++i) {
    if (!w.settings.flags[size_t(i)]) continue;
    print::WriteReportText(GetCaptionByNumber(kCaptionNumbers[i]) + ": ");
    // The installation setting decides whether the conditions are shown as set expressions or as
    // from..to ranges.
    if (Ins().InsPodmVyslMnoziny) print::WriteReportLineEmphasized(w.settings.sets.part[size_t(i)]);
    else print::WriteReportLineEmphasized(w.settings.from.part[size_t(i)] + ".." + w.settings.to.part[size_t(i)]);
  }
}

}  // namespace

// On levels with orders the mode follows the order state and the column choice is ignored: states
// '1' and '2' give mode 1, '0' and '3' give mode 2. Elsewhere the choice of MD and DAL columns
// gives mode 2, otherwise 0.
int MonthlyStatementMode(int level, const TKeyConditionSets& sets) {
  if (LevelHasOrders(level) && Ins().InsUzaverZakaz) return sets.orderState == '1' || sets.orderState == '2' ? 1 : 2;
  return sets.mdDalColumns ? 2 : 0;
}

void PrintMonthlyStatementHeader() {
  const int level = CurrentMonthType();
  const std::string period = common::PeriodWithCentury(common::PeriodSettings.ucetniObdobi);
  const std::string title = Caption("VyVyslHosp", "VÝSLEDEK HOSPODAŘENÍ"_kam) + " - " +
                            GetLevelCaption(level).substr(0, 30) + " " + Caption("VyZaObdobi", "ZA OBDOBÍ"_kam) + " [" +
                            period + "]";
  std::string subtitle;
  // The same condition as for withOrders in BuildMonthlyStatement; without it gOrderState may hold
  // a state that the run ignores.
  if (LevelHasOrders(level) && Ins().InsUzaverZakaz) {
    if (gOrderState == '1') subtitle = std::string("Zakázky dokončené v období ["_kam) + period + "]";
    else if (gOrderState == '2') subtitle = "Dokončené zakázky"_kam;
    else if (gOrderState == '3') subtitle = "Nedokončené zakázky"_kam;
  }
  common::PrintPageHeaderWide(common::FiscalYearCaption(), title, subtitle);
}

// Reads the ledger record by record through the shared record buffer. The caller must have set the
// current month type and opened the ledger, the chart, the code lists and the variables files.
void BuildMonthlyStatement(recfile::TRecordFile* ledgerFile, const TMonthlyStatementSettings& settings) {
  TWork w;
  w.level = CurrentMonthType();
  w.settings = settings;
  w.withOrders = LevelHasOrders(w.level) && Ins().InsUzaverZakaz != 0;
  if (!w.withOrders) w.settings.sets.orderState = '0';
  // Natural accounts appear only as account lines and have no subtotals, so without account lines
  // they are dropped as well.
  if (!w.settings.sets.individualAccounts) w.settings.sets.naturalAccounts = false;
  w.mode = MonthlyStatementMode(w.level, w.settings.sets);
  const TKeyConditionSets& sets = w.settings.sets;
  const char state = sets.orderState;
  TReportProgress progress("Vytvářím sestavu výsledovky"_kam, "", common::PeriodSettings.ucetniObdobi);
  progress.total = uint32_t(std::max(recfile::KeyCount(ledgerFile, w.level), 0));
  TLedgerRecord& r = GeneralLedger().Record;
  ForEachByKey(ledgerFile, w.level, LedgerBytes(r), [&](const std::string& key) {
    progress.Step();
    const std::string account = r.PS_UCET.str();
    const bool profitLoss = codelists::IsProfitLossAccount(account);
    const bool natural = !profitLoss && codelists::IsNaturalAccount(account);
    // Tested before any group state changes, so a record that is filtered out cannot open or close
    // a group.
    if (!RecordPassesListingConditions(r, w.settings.from, w.settings.to, w.settings.flags, sets) ||
        !(profitLoss || natural))
      return !ProcessingStopped();
    w.groupKey = GroupKeyOf(key, w.level);
    // At level 1 the whole ledger is one group. The first record is no change either, because the
    // previous key is still empty.
    const bool groupChanged = w.level != 1 && !w.previousGroupKey.empty() && w.groupKey != w.previousGroupKey;
    w.centreKey = CentrePageKey(w.groupKey, w.level);
    w.centreChanged = !w.previousCentreKey.empty() && w.centreKey != w.previousCentreKey;
    if (w.withOrders && state != '0' && (w.firstRecord || groupChanged)) {
      // The group check gets the ledger file and a copy of the record, and the shared buffer is
      // put back afterwards, so the lines below work on the record the walk stands on.
      const TLedgerRecord current = r;
      const bool completed =
          IsOrderGroupCompleted(ledgerFile, current, w.level, state == '1', w.settings.completionByDocument);
      r = current;
      // State '3' wants the orders not completed; '1' and '2' want the completed ones, and '1'
      // also passes true to the check to narrow them to this period.
      w.groupWanted = state == '3' ? !completed : completed;
    }
    w.firstRecord = false;
    if (!w.groupWanted) {
      // The next group shown closes the one before this.
      w.previousGroupKey = w.groupKey;
      w.previousCentreKey = w.centreKey;
      return !ProcessingStopped();
    }
    if (w.counted && groupChanged) {
      CloseGroup(w);
      // Follows the closing of the old group, so that its result stays on the old page.
      if (sets.pageBreakOnCostCentre && w.centreChanged) print::NewPage();
    }
    w.previousGroupKey = w.groupKey;
    w.previousCentreKey = w.centreKey;
    SubtotalSteps(w, r);
    // Stays zero for a profit-and-loss account that is neither cost nor revenue: it enters the
    // sums but gets no line of its own.
    TLineKind kind = lkZero;
    if (!natural) {
      AddToResultKind(w, r);
      if (codelists::IsCostAccount(account)) {
        kind = lkCost;
        w.costs += TurnoverBySumKind(r, coMdDal);
        w.costsMonth += TurnoverBySumKind(r, moMdDal);
        // The three cost parts exclude each other, the first match wins, and costs outside them
        // count in the cost total alone.
        if (codelists::IsMaterialCostAccount(account)) w.material += TurnoverBySumKind(r, coMdDal);
        else if (codelists::IsWageCostAccount(account)) w.wages += TurnoverBySumKind(r, coMdDal);
        else if (codelists::IsOverheadCostAccount(account)) w.overhead += TurnoverBySumKind(r, coMdDal);
      } else if (codelists::IsRevenueAccount(account)) {
        kind = lkRevenue;
        w.revenues += TurnoverBySumKind(r, coDalMd);
        w.revenuesMonth += TurnoverBySumKind(r, moDalMd);
      }
    }
    std::string name;
    const std::string label =
        " " + account + " " +
        (ReadChartAccountName(account, name) ? Padded(name, 49, ' ') : "???" + std::string(46, ' '));
    if (kind != lkZero) {
      if (sets.individualAccounts) PrintAmountLine(w, r, kind, label, ' ');
      w.counted = true;
    } else if (natural && sets.naturalAccounts && account != "999999") {
      // A natural account gets one line per side with an amount, so up to two. Each part is tested
      // by itself, so amounts that cancel out still print a line.
      if (w.mode == 0) {
        if (!common::IsZeroAmount(r.PSR_MADATI) || !common::IsZeroAmount(r.PS_MADATI) ||
            !common::IsZeroAmount(r.MO_MADATI))
          PrintAmountLine(w, r, lkNaturalMd, label, ' ');
        if (!common::IsZeroAmount(r.PSR_DAL) || !common::IsZeroAmount(r.PS_DAL) || !common::IsZeroAmount(r.MO_DAL))
          PrintAmountLine(w, r, lkNaturalDal, label, ' ');
      } else {
        // Both sides fit on one line here; the zero kind adds no MD or DAL suffix and leaves both
        // columns as they are.
        PrintAmountLine(w, r, lkZero, label, ' ');
      }
    }
    return !ProcessingStopped();
  });
  ClearLedgerRecordBuffer(r);
  // A stopped run ends without the last group's subtotals, its result and the list of conditions.
  if (ProcessingStopped()) return;
  // The last group has no following record to close it. Without a counted cost or revenue record
  // the run counts as empty.
  if (w.counted) CloseGroup(w);
  else print::PrintEmptyReportNote();
  if (sets.conditionsAtEnd) PrintConditionsList(w);
}

void PrintMonthlyResultStatement(int level) {
  TMonthlyStatementSettings s;
  // The month type is global and steers captions and the page header, so each way out of this
  // function puts the old value back.
  const uint8_t savedType = CurrentMonthType();
  SetCurrentMonthType(uint8_t(level));
  s.from = LowestKeyRange();
  s.to = HighestKeyRange();
  if (!EditReportKeyConditions("Mesicni_Vysledovky_", s.from, s.to, LevelHasOrders(level) ? 1 : 0, s.sets)) {
    SetCurrentMonthType(savedType);
    return;
  }
  LoadReportKeyFlags(s.flags);
  s.completionByDocument = Ins().InsUkonceniDokladem != 0;
  // Set before the output is opened, because the page header reads it.
  gOrderState = s.sets.orderState;
  // A stop left over from an earlier run would end the walk at the first record.
  ProcessingStopped() = false;
  const uint32_t start = ReportClockSeconds();
  if (!OpenLedgerReport(49, PrintMonthlyStatementHeader)) {
    SetCurrentMonthType(savedType);
    return;
  }
  print::SetCondenseCode(true);
  print::WriteReportCode16();
  if (OpenGeneralLedger()) {
    {
      // The block makes the chart scope end before the total time is shown and the ledger is
      // closed.
      TChartScope chart(true);
      common::OpenSharedCodeLists();
      common::OpenStringCache();
      // The variables files are closed here only if this run opened them; a caller that already
      // had them open keeps them.
      const bool variables = print::VariablesFilesOpen();
      if (!variables) print::OpenVariablesFiles();
      BuildMonthlyStatement(GeneralLedger().File, s);
      if (!variables) print::CloseVariablesFiles();
      common::CloseStringCache();
      common::CloseSharedCodeLists();
    }
    progress::ShowTotalTime("Vytvoření sestavy"_kam, start, false);
    CloseGeneralLedger();
  }
  print::SetCondenseCode(false);
  // Runs even when the ledger could not be opened, since the output is open by then. The month
  // type is restored after it, in case finishing still prints a page header.
  FinishLedgerReport(start);
  SetCurrentMonthType(savedType);
}

}  // namespace orb::ledger
