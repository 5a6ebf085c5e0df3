/*
 * Builds yearly result statements (costs, revenues and their difference by month, quarter or
 * half-year) from the yearly ledger or the plan, as a printed report or a tab-separated export.
 * ListResultStatements repeats RunYearStatement, which asks for a definition, opens output and
 * sources, and calls BuildYearStatement. That walks the records by the key of the chosen level and
 * keeps its state in TWalk: SubtotalSteps breaks on account prefixes, CloseGroup on a change of
 * group, and Row turns slots into cells. With a comparison, BuildComparisonWorkFile first joins
 * the two sources, so that slot 13 carries the compared amount.
 */
#include "ledger/screens/yearly_result.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/synthetic_accounts.h"
#include "exchange/core/file_utils.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/screens/ledger_report_finish.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/screens/report_conditions_dialog.h"
#include "ledger/reports/result_chart.h"
#include "ledger/screens/result_definition_screen.h"
#include "ledger/reports/result_statement_levels.h"
#include "ledger/screens/yearly_ledger_commands.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "print/core/variables_file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/paths.h"
#include "common/periods.h"
#include "ui/entry/period_checks.h"
#include "common/group_totals.h"

namespace orb::ledger {

namespace {

constexpr size_t kWidth = 132;

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

// The definition of the run being printed, for its page header.
TStatementDefinition gHeaderDefinition{};

std::string Caption(std::string_view key, std::string_view text, uint8_t width = 0, bool left = true) {
  std::string out;
  print::SetVariableValue(out, key, text, width, width == 0 ? 3 : (left ? 2 : 0));
  return out;
}

std::string Pad(std::string_view text, size_t width, char fill = ' ') {
  std::string s(text.substr(0, width));
  s.resize(width, fill);
  return s;
}

std::string RightIn(std::string_view text, size_t width) {
  const std::string t(text.substr(0, width));
  return std::string(width - t.size(), ' ') + t;
}

// A whole number right-aligned in the width (wider when it does not fit,
// at most 15 characters).
std::string Whole(double v, int width) {
  std::string t = common::TrimText(common::RealToDecimalText(v, 15, 0));
  if (t == "-0") t = "0";
  // Letting the cell grow keeps a long number whole at the price of a shifted row: 1234567 in a
  // width of 5 takes 7 characters, where RightIn alone would cut it to 12345. Width 0 gives the
  // bare number for the export.
  const size_t w = std::max<size_t>(size_t(width), std::min<size_t>(t.size(), 15));
  return RightIn(t, w);
}

// The row kind sets the sign: 1 is for costs (MD minus DAL), 2 for revenues and results (DAL minus
// MD), 3 and 4 show one side alone. MD 100 and DAL 30 give 70 in kind 1 and -70 in kind 2.
double SlotValue(const TAnnualSlot& s, int rowKind) {
  const double md = s.MD.ToDouble(), dal = s.DAL.ToDouble();
  switch (rowKind) {
    case 1: return md - dal;
    case 2: return dal - md;
    case 3: return md;
    case 4: return dal;
    default: return 0;
  }
}

bool HasComparison(const TStatementDefinition& d) { return d.Comparison != 0 && KindAllowsComparison(d.Kind); }

// The output, either the report output or the export text.
struct TOut {
  TYearStatementWork* w;
  void Line(std::string_view text, bool emphasis = false, bool underline = false) {
    if (w->exportMode) {
      w->exportText += std::string(text) + "\r\n";
      return;
    }
    if (emphasis && underline) print::WriteReportLineEmphasizedUnderlined(text);
    else if (emphasis) print::WriteReportLineEmphasized(text);
    else if (underline) print::WriteReportLineUnderlined(text);
    else print::WriteReportLine(text);
  }
  void Text(std::string_view text, bool emphasis) {
    if (w->exportMode) w->exportText += text;
    else if (emphasis) print::WriteReportTextEmphasized(text);
    else print::WriteReportText(text);
  }
  // Lines of the printed form only.
  void Empty() {
    if (!w->exportMode) print::WriteReportLine("");
  }
  void Separator() {
    if (!w->exportMode) print::WriteReportLine(std::string(kWidth, '='));
  }
  void NeedLines(int lines) {
    if (w->exportMode) return;
    const print::TReportOutputState& o = print::ReportOutput();
    if (o.LineCounter + lines > o.PageLength) print::NewPage();
  }
};

// One running sum of a control break: Start begins a new code with its first record, Add takes the
// following ones, and count tells PrintSubtotal whether anything was summed. Amounts must already
// have gone through PrepareYearAmounts.
struct TSum {
  TAnnualLedgerRecord r{};
  int32_t count = 0;
  void Clear() {
    ClearAnnualLedgerRecord(r);
    count = 0;
  }
  void Start(const TAnnualLedgerRecord& x) {
    Clear();
    AddAnnualSlots(r, x);
    count = 1;
  }
  void Add(const TAnnualLedgerRecord& x) {
    AddAnnualSlots(r, x);
    ++count;
  }
};

// State of one pass over the ledger. The sums cls to xxxx belong to the account prefix held in the
// matching text; group and the three analysis sums last for one group, total for the whole
// statement. An empty clsText means that no account of the group has been seen yet.
struct TWalk {
  explicit TWalk(TYearStatementWork& work) : w(work), out{&work}, d(work.def) {}
  TYearStatementWork& w;
  TOut out;
  const TStatementDefinition& d;
  int level = 1;
  int labelWidth = 0, columnWidth = 0;
  bool details = false, summaryOnly = false, compact = false;
  TSum cls, xx, xxx, xxxx, group, operating, financial, extraordinary, total;
  std::string clsText, xxText, xxxText, xxxxText;
  std::string groupKey, previousGroupKey, centreKey, previousCentreKey;
  bool headingDue = true, anyRecord = false;
  std::string compactLabel, compactExportLabel;
};

// A prefix is filled with zeros to six places before the account tests: class 5 is asked as
// 500000, 518 as 518000.
bool IsRevenue(std::string_view code) { return codelists::IsRevenueAccount(Pad(code, 6, '0')); }
bool IsCost(std::string_view code) { return codelists::IsCostAccount(Pad(code, 6, '0')); }
bool IsNatural(std::string_view code) { return codelists::IsNaturalAccount(Pad(code, 6, '0')); }

// Follows the column order of YearRowCells: opening state for kinds 7 to 10, the periods, the
// total, then the comparison with difference and fulfilment. A change in one needs the same change
// in the other. Printed captions are cut one character short of the column, so neighbours stay
// apart.
std::string ColumnHeading(const TWalk& k) {
  const TStatementDefinition& d = k.d;
  const bool exp = k.w.exportMode;
  const size_t cw = size_t(k.columnWidth);
  std::string s;
  auto put = [&](std::string_view caption, size_t width) {
    if (exp) s += common::TrimText(caption) + "\t";
    else s += RightIn(common::TrimText(caption).substr(0, width - 1), width);
  };
  int first = 1, last = 12;
  YearKindMonths(d.Kind, d.Month, first, last);
  if (d.Kind >= 7 && d.Kind <= 10) put(Caption("VyPocaStav", "POČ.STAV"_kam, uint8_t(cw), false), cw);
  if (d.Kind == 2) {
    static constexpr const char* kHalves[] = {"I/VII", "II/VIII", "III/IX", "IV/X", "V/XI", "VI/XII"};
    for (const char* h : kHalves) put(h, cw);
  } else if (d.Kind == 3) {
    for (const char* q : {"I-Q", "II-Q", "III-Q", "IV-Q"}) put(q, cw);
  } else {
    for (int m = first; m <= last; ++m) put(CutMonthCaption(m, cw <= 8 ? cw - 1 : 8), cw);
  }
  put(Caption("VyslCelkem", "CELKEM", uint8_t(cw - 1), false), cw);
  if (HasComparison(d)) {
    if (exp) s += "\t";
    if (d.Comparison == 1) {
      TStatementDefinition previous = d;
      put(KindPeriodPrefix(previous) +
              common::PeriodYearText(common::FirstPeriodOfPreviousYear(common::PeriodSettings.ucetniObdobi)),
          cw);
    } else if (exp) {
      s += "PLÁN\t"_kam;
    } else {
      put(Caption("VysledPlan", "PLÁN"_kam, 7, false), cw);
    }
    put(Caption("VyslRozdil", "ROZDÍL"_kam, 7, false), cw);
    put(Caption("VyslPlneni", "PLNĚNÍ"_kam, 7, false), 7);
  }
  return s;
}

// A row of the statement.
void Row(TWalk& k, const TAnnualLedgerRecord& r, int rowKind, std::string label, bool emphasis) {
  const std::vector<std::string> cells = YearRowCells(r, rowKind, k.d, k.w.exportMode);
  if (k.w.exportMode) {
    std::string line = label + "\t";
    for (const std::string& c : cells) line += c;
    k.out.Line(line);
    return;
  }
  // MD or DAL is written into the label itself, to tell the two rows of one account apart. With a
  // label width of 34, DAL takes positions 28 to 30, counted from 0, over any name text that
  // stands there.
  if ((rowKind == 3 || rowKind == 4) && k.d.NaturalAccounts) {
    const std::string side = rowKind == 3 ? "MD" : "DAL";
    label = Pad(label, size_t(k.labelWidth));
    const size_t end = size_t(k.labelWidth) - 3;
    if (end >= side.size()) label.replace(end - side.size(), side.size(), side);
  }
  // Kind 2 prints a row on two lines: cells 0 to 5 are January to June, the rest begin with July.
  // The total is cell 12 and so stands in the seventh column of the second line, under its
  // caption.
  if (k.d.Kind == 2) {
    std::string first, second;
    for (size_t i = 0; i < cells.size(); ++i) (i < 6 ? first : second) += cells[i];
    k.out.Text(label, emphasis);
    k.out.Line(first);
    const std::string line = std::string(size_t(k.labelWidth), ' ') + second;
    if (k.d.Underlining) k.out.Line(line, false, true);
    else k.out.Line(line, true);
    return;
  }
  std::string line = label;
  for (const std::string& c : cells) line += c;
  k.out.Line(line, emphasis);
}

std::string SubtotalName(const std::string& code, char fill, size_t width) {
  std::string name = common::TrimText(codelists::GetSyntheticAccountName(code));
  if (width == 0) return {};
  name = name.substr(0, width - 1) + " ";
  return Pad(name, width, fill);
}

// XXXX, XXX and XX subtotals; level 4, 3 or 2 characters.
void PrintSubtotal(TWalk& k, TSum& sum, const std::string& code, int chars) {
  const TStatementDefinition& d = k.d;
  const bool on = chars == 4 ? d.SumsXXXX : chars == 3 ? d.SumsXXX : d.SumsXX;
  if (!on || code.empty() || sum.count < 1 || IsNatural(code)) return;
  const int rowKind = IsCost(code) ? 1 : 2;
  if (k.w.exportMode) {
    Row(k, sum.r, rowKind, code + "\t" + common::TrimText(codelists::GetSyntheticAccountName(code)), false);
    return;
  }
  const size_t nameWidth = size_t(std::max(k.labelWidth - 8, 0));
  char fill;
  bool emphasis;
  std::string label;
  if (chars == 2) {
    emphasis = d.Accounts || d.SumsXXXX || d.SumsXXX;
    fill = emphasis ? '=' : ' ';
    label = "(" + code + ") " + std::string(2, fill) + " " + SubtotalName(code, fill, nameWidth);
  } else {
    emphasis = d.Accounts != 0;
    fill = emphasis ? '-' : ' ';
    label = chars == 4 ? "(" + code + ")  " + SubtotalName(code, fill, nameWidth)
                       : "(" + code + ") " + std::string(1, fill) + " " + SubtotalName(code, fill, nameWidth);
  }
  Row(k, sum.r, rowKind, label, emphasis);
}

void PrintGroupHeading(TWalk& k) {
  const std::string heading = " " + common::TrimText(BuildGroupHeadingAt(k.groupKey, k.level)) + " ";
  k.out.NeedLines(7);
  k.out.Line(heading, true);
}

void PrintClassTotal(TWalk& k) {
  if (!k.d.SumsClass) return;
  const bool revenue = IsRevenue(k.clsText), cost = IsCost(k.clsText);
  if (!revenue && !cost) return;
  const std::string caption =
      revenue ? Caption("VyVynosCel", "VÝNOSY CELKEM"_kam, 20) : Caption("VyNaklaCel", "NÁKLADY CELKEM"_kam, 20);
  const std::string label =
      k.w.exportMode ? "\t" + common::TrimText(caption) : Pad(" " + caption + " :", size_t(k.labelWidth - 1));
  Row(k, k.cls.r, revenue ? 2 : 1, label, k.details);
}

// The dimension text in the first column of a compact statement's heading.
std::string CompactDimensionText(int level) {
  switch (level) {
    case 2: return codelists::GetDimensionText(3);
    case 4: return codelists::GetDimensionText(4);
    case 5: return codelists::GetDimensionText(6);
    case 6: return codelists::GetDimensionText(9);
    case 7: return codelists::GetDimensionText(12);
    default: return {};
  }
}

// Class level of the control break, called last by SubtotalSteps. A change prints the total of the
// old class, restarts the sum and prints the title of the new one. The first class of a group
// brings the group heading instead of a total; an empty class, sent by CloseGroup, closes the old
// one and opens nothing.
void ClassStep(TWalk& k, const std::string& cls, const TAnnualLedgerRecord& r) {
  if (cls == k.clsText) {
    k.cls.Add(r);
    return;
  }
  const bool previous = !k.clsText.empty();
  if (previous) {
    // With totals only, the column heading is held back until the first class of a group has
    // ended, just before its total. A compact statement prints it once for the whole run, because
    // GroupEnd does not set headingDue again there.
    if (k.summaryOnly && k.headingDue) {
      const std::string first = k.compact ? CompactDimensionText(k.level) : std::string();
      k.out.Line(k.w.exportMode ? common::TrimText(first) + "\t" + ColumnHeading(k)
                                : Pad(first, size_t(k.labelWidth)) + ColumnHeading(k));
      k.headingDue = false;
    }
    if ((k.d.Kind == 1 || k.d.Kind >= 4) && k.details) k.out.Separator();
    PrintClassTotal(k);
  } else if (!cls.empty() && !k.compact) {
    PrintGroupHeading(k);
  }
  k.clsText = cls;
  k.cls.Start(r);
  if (cls.empty()) return;
  std::string title;
  if (IsRevenue(cls)) title = Caption("VyVynosyXX", "V Ý N O S Y"_kam, 20);
  else if (IsCost(cls)) title = Caption("VyNakladyX", "N Á K L A D Y"_kam, 20);
  else if (k.d.NaturalAccounts) title = Caption("VyNaturUct", "N A T U R Á L N Í  Ú Č T Y"_kam, 20);
  else return;
  if (!k.details) return;
  if (k.w.exportMode) {
    k.out.Line("\t" + common::TrimText(title) + "\t" + ColumnHeading(k));
    return;
  }
  k.out.Empty();
  k.out.NeedLines(7);
  k.out.Line(Pad(Pad(title, size_t(k.labelWidth)) + ColumnHeading(k), kWidth), true, true);
}

void SubtotalSteps(TWalk& k, const TAnnualLedgerRecord& r) {
  const std::string account = common::TrimText(r.SuAu.view());
  struct TStep {
    TSum* sum;
    std::string* text;
    int chars;
  };
  // Longest prefix first, so finer subtotals come out above the coarser ones they belong to. Going
  // from account 511200 to 518100 prints 5112 and 511, while 51 and class 5 simply add the new
  // record.
  for (const TStep& s : {TStep{&k.xxxx, &k.xxxxText, 4}, TStep{&k.xxx, &k.xxxText, 3}, TStep{&k.xx, &k.xxText, 2}}) {
    const std::string code = account.substr(0, std::min<size_t>(size_t(s.chars), account.size()));
    if (code != *s.text) {
      PrintSubtotal(k, *s.sum, *s.text, s.chars);
      *s.text = code;
      s.sum->Start(r);
    } else {
      s.sum->Add(r);
    }
  }
  ClassStep(k, account.substr(0, std::min<size_t>(1, account.size())), r);
}

void PrintResultRow(TWalk& k, std::string_view caption, const TAnnualLedgerRecord& r) {
  const std::string label = k.w.exportMode ? common::TrimText(caption) + " :"
                                           : Pad(common::TrimText(caption) + " :", size_t(k.labelWidth - 1));
  Row(k, r, 2, label, true);
}

std::string CompactCode(const TWalk& k) { return common::TrimText(k.groupKey); }

// Prints the closing lines of the group named by groupKey, then clears the sums except total.
// SubtotalSteps must have flushed the open codes first, or the last subtotals and the class total
// would be lost with the clearing.
void GroupEnd(TWalk& k) {
  const TStatementDefinition& d = k.d;
  if (k.compact) {
    const std::string code = CompactCode(k);
    const std::string name = common::TrimText(GroupDimensionName(k.level, k.groupKey));
    Row(k, k.group.r, 2, k.w.exportMode ? code + "\t" + name : Pad(code + " " + name, size_t(k.labelWidth)), false);
  } else if (d.SumOfClasses || d.ResultAnalysis) {
    if (k.details) {
      k.out.Empty();
      if (!d.Underlining) k.out.Separator();
    }
    if (d.ResultAnalysis) {
      PrintResultRow(k, "Provozní výsledek"_kam, k.operating.r);
      PrintResultRow(k, "Finanční výsledek"_kam, k.financial.r);
      PrintResultRow(k, "Mimořádný výsledek"_kam, k.extraordinary.r);
    }
    if (d.SumOfClasses) PrintResultRow(k, Caption("VyVyslHosp", "HOSPODÁŘSKÝ VÝSLEDEK"_kam, 20), k.group.r);
    if (k.details && !d.Underlining) k.out.Separator();
    k.out.Empty();
    k.out.Empty();
  }
  if (k.w.exportMode && Ins().InsExpDatProGrafy) {
    const std::string label = k.level == 1
                                  ? std::string()
                                  : CompactCode(k) + "\t" + common::TrimText(GroupDimensionName(k.level, k.groupKey));
    WriteChartGroupRecord(MakeChartGroupRecord(k.group.r, label));
  }
  for (TSum* s : {&k.cls, &k.xx, &k.xxx, &k.xxxx, &k.group, &k.operating, &k.financial, &k.extraordinary}) s->Clear();
  k.clsText.clear();
  k.xxText.clear();
  k.xxxText.clear();
  k.xxxxText.clear();
  if (!k.compact) k.headingDue = true;
}

// A record with an empty account differs from each prefix still stored, so SubtotalSteps prints
// whatever is open; the sums it starts in doing so are cleared by GroupEnd.
void CloseGroup(TWalk& k) {
  TAnnualLedgerRecord empty{};
  SubtotalSteps(k, empty);
  GroupEnd(k);
}

// The record as a ledger record, for the listing conditions.
TLedgerRecord AsLedgerCodes(const TAnnualLedgerRecord& y) {
  TLedgerRecord m{};
  m.PS_UCET = y.SuAu.view();
  m.TYPMATSOUB = y.Level;
  m.XZAVSTRED = y.XZAVSTRED.view();
  m.XVYKON = y.XVYKON.view();
  m.XSTROJ = y.XSTROJ.view();
  m.XZAKAZ = y.XZAKAZ.view();
  m.XPOZEM = y.XPOZEM.view();
  m.XOJ2 = y.XOJ2.view();
  return m;
}

}  // namespace

// Balanced with YearColumnWidth so that a full line fills the 132 columns of kWidth. Kind 1 has 12
// months and a total: 15 + 13 * 9 = 132, and at text size 2, 41 + 13 * 7 = 132. Seven columns give
// 34 + 7 * 14 = 132.
int YearLabelWidth(int kind, int textSize) {
  const int s = std::clamp(textSize, 0, 2);
  return kind == 1 ? 15 + 13 * s : 34 + 7 * s;
}

// Quarters with a comparison give up one character per column to make room for the 7 of the
// fulfilment: kind 7 has opening state, three months, total, comparison and difference, 34 + 7 *
// 13 + 7 = 132.
int YearColumnWidth(int kind, int textSize, bool comparison) {
  const int s = std::clamp(textSize, 0, 2);
  if (kind == 1) return 9 - s;
  if ((kind == 3 || (kind >= 7 && kind <= 9)) && comparison) return 13 - s;
  return 14 - s;
}

// Kinds 4 and 5 are the half-years, 6 to 9 the quarters, 10 a single month, the others the whole
// year. The month counts only for kind 10, where 0 becomes 1 and 13 becomes 12, so the slot index
// stays within the months.
void YearKindMonths(int kind, int month, int& first, int& last) {
  switch (kind) {
    case 4: first = 1, last = 6; break;
    case 5: first = 7, last = 12; break;
    case 6: first = 1, last = 3; break;
    case 7: first = 4, last = 6; break;
    case 8: first = 7, last = 9; break;
    case 9: first = 10, last = 12; break;
    case 10: first = last = std::clamp(month, 1, 12); break;
    default: first = 1, last = 12; break;
  }
}

void PrepareYearAmounts(TAnnualLedgerRecord& r, const TStatementDefinition& d) {
  int first = 1, last = 12;
  YearKindMonths(d.Kind, d.Month, first, last);
  const double divisor = d.Kind == 1 ? 1000 : 1;
  auto prepare = [&](TAnnualSlot& s) {
    for (TReal48* v : {&s.MD, &s.DAL, &s.MNOZS, &s.KUSY}) {
      double x = v->ToDouble() / divisor;
      // Whole units half up on the value itself: the shared units rounding
      // goes through hundredths first and would turn 1.499 into 2.
      if (d.Rounding) x = common::DecimalTextToReal(common::RealToDecimalText(x, 20, 0));
      *v = x;
    }
  };
  for (int slot = 0; slot <= last; ++slot) prepare(r.Slot[slot]);
  if (HasComparison(d)) prepare(r.Slot[13]);
}

std::string FulfilmentText(double total, double comparison, bool exportMode) {
  // The test also prevents a division by zero. 150 against 200 gives 75%; -5 against 200 gives the
  // dash, or 0% in the export.
  if (comparison <= 0 || total < 0) return exportMode ? "0%" : RightIn("  -", 7);
  const std::string t = common::TrimText(common::RealToDecimalText(total / comparison * 100, 6, 0));
  return exportMode ? t + "%" : RightIn(t, 6) + "%";
}

std::string CutMonthCaption(int month, size_t width) {
  const std::string full = YearMonthCaption(month);
  if (full.size() <= width) return full;
  std::string cut = full.substr(0, width);
  // A plain cut can turn July into June, whose Czech name begins the same way. July therefore ends
  // in its third letter from the end and its last one: ČERVENEC in 6 characters becomes ČERVNC,
  // not ČERVEN. A text longer than a width of at least 2 has 3 letters or more, so the indexes
  // stay in range.
  if (month == 7 && width >= 2) {
    cut[width - 1] = full[full.size() - 1];
    cut[width - 2] = full[full.size() - 3];
  }
  return cut;
}

// The sum runs from January even when the columns start later, so the total is the state from the
// start of the year to the last month of the kind. Slot 0 is not part of it.
std::vector<std::string> YearRowCells(const TAnnualLedgerRecord& r, int rowKind, const TStatementDefinition& d,
                                      bool exportMode) {
  const bool comparison = HasComparison(d);
  const int cw = YearColumnWidth(d.Kind, d.TextSize, comparison);
  auto cell = [&](double v) { return exportMode ? common::TrimText(Whole(v, 0)) + "\t" : Whole(v, cw); };
  int first = 1, last = 12;
  YearKindMonths(d.Kind, d.Month, first, last);
  std::vector<std::string> cells;
  double running = 0, quarter = 0;
  for (int m = 1; m <= last; ++m) {
    const double v = SlotValue(r.Slot[m], rowKind);
    running += v;
    if (m < first) continue;
    // The opening column is what was summed before the first shown month: with 10, 20 and 30 in
    // January to March and 5 in April, kind 7 gives 60 here and 5 as its first month.
    if (m == first && d.Kind >= 7 && d.Kind <= 10) cells.push_back(cell(running - v));
    if (d.Kind == 3) {
      quarter += v;
      if (m % 3 == 0) {
        cells.push_back(cell(quarter));
        quarter = 0;
      }
      continue;
    }
    cells.push_back(cell(v));
  }
  cells.push_back(cell(running));
  if (comparison) {
    const double c = SlotValue(r.Slot[13], rowKind);
    if (exportMode) cells.push_back("\t");
    cells.push_back(cell(c));
    cells.push_back(cell(running - c));
    cells.push_back(FulfilmentText(running, c, exportMode) + (exportMode ? "\t" : ""));
  }
  return cells;
}

// Walks source by the key of d.Level and relies on accounts being in order within a group, since
// the breaks compare a record only with the one before. For a comparison, slot 13 must already be
// filled. The caller has the report or export, the code lists and the variables files ready.
void BuildYearStatement(recfile::TRecordFile* source, TYearStatementWork& w) {
  const TStatementDefinition& d = w.def;
  TWalk k(w);
  k.level = d.Level;
  k.labelWidth = YearLabelWidth(d.Kind, d.TextSize);
  k.columnWidth = YearColumnWidth(d.Kind, d.TextSize, HasComparison(d));
  k.details = d.Accounts || d.SumsXXXX || d.SumsXXX || d.SumsXX;
  k.summaryOnly = (d.SumsClass || d.SumOfClasses || d.ResultAnalysis) && !k.details;
  // A compact statement wants only the result of each group, so a group takes one row with its
  // code and name instead of a heading and totals. It is limited to the levels that
  // CompactDimensionText knows.
  k.compact = !d.NaturalAccounts && !d.Accounts && !d.SumsXXXX && !d.SumsXXX && !d.SumsXX && !d.SumsClass &&
              !d.ResultAnalysis && d.SumOfClasses && (k.level == 2 || (k.level >= 4 && k.level <= 7));
  // The month type is shared state, so it is set to the level for the walk and put back before the
  // stop test below, which would otherwise leave it changed.
  const uint8_t savedType = CurrentMonthType();
  SetCurrentMonthType(uint8_t(k.level));
  TReportProgress progress("Vytvářím sestavu výsledovky"_kam, "", common::PeriodSettings.ucetniObdobi);
  progress.total = uint32_t(std::max(recfile::KeyCount(source, k.level), 0));
  if (w.exportMode)
    for (const TStr<90>* h : {&d.Heading1, &d.Heading2, &d.Heading3}) k.out.Line(h->view());
  TAnnualLedgerRecord r{};
  ForEachByKey(source, k.level, reinterpret_cast<uint8_t*>(&r), [&](const std::string& key) {
    progress.Step();
    const std::string account = r.SuAu.str();
    const bool profitLoss = codelists::IsProfitLossAccount(account);
    const bool natural = !profitLoss && codelists::IsNaturalAccount(account);
    TLedgerRecord codes = AsLedgerCodes(r);
    // A skipped record returns before the group keys are touched, so it neither opens nor closes a
    // group. False from the callback ends the walk, which is how a stop takes effect.
    if (!RecordPassesListingConditions(codes, w.from, w.to, w.flags, w.sets) || !(profitLoss || natural) ||
        (natural && !d.NaturalAccounts))
      return !ProcessingStopped();
    TAnnualLedgerRecord x = r;
    PrepareYearAmounts(x, d);
    const int accountKind = codelists::IsCostAccount(account) ? 1 : codelists::IsRevenueAccount(account) ? 2 : 0;
    k.groupKey = GroupKeyOf(key, k.level);
    k.centreKey = CentrePageKey(k.groupKey, k.level);
    if (k.anyRecord && k.level != 1 && k.groupKey != k.previousGroupKey) {
      const std::string current = k.groupKey;
      // The old group is closed under its own key: GroupEnd takes the code and name from groupKey,
      // and the new key would label the old result with the next group's name.
      k.groupKey = k.previousGroupKey;
      CloseGroup(k);
      k.groupKey = current;
      if (d.PagePerCentre && k.centreKey != k.previousCentreKey && !w.exportMode) print::NewPage();
    }
    k.anyRecord = true;
    k.previousGroupKey = k.groupKey;
    k.previousCentreKey = k.centreKey;
    SubtotalSteps(k, x);
    // Natural accounts can be printed as rows but do not enter the group result, the analysis or
    // the grand total.
    if (!natural) {
      if (d.ResultAnalysis) {
        if (codelists::IsOperatingResultAccount(account)) k.operating.Add(x);
        else if (codelists::IsFinancialResultAccount(account)) k.financial.Add(x);
        else if (codelists::IsExtraordinaryResultAccount(account)) k.extraordinary.Add(x);
      }
      k.group.Add(x);
      k.total.Add(x);
    }
    std::string name;
    const bool named = ReadChartAccountName(account, name);
    const std::string label =
        w.exportMode
            ? account + "\t" + common::TrimText(name)
            : " " + account + " " + Pad(named ? name : std::string("???"), size_t(std::max(k.labelWidth - 8, 0)));
    if ((accountKind == 1 || accountKind == 2) && d.Accounts) {
      Row(k, x, accountKind, label, false);
    } else if (accountKind == 0 && d.NaturalAccounts) {
      double md = 0, dal = 0;
      for (int s = 0; s <= 12; ++s) {
        md += x.Slot[s].MD.ToDouble();
        dal += x.Slot[s].DAL.ToDouble();
      }
      if (!common::IsZeroAmount(md)) Row(k, x, 3, label, false);
      if (!common::IsZeroAmount(dal)) Row(k, x, 4, label, false);
    }
    return !ProcessingStopped();
  });
  SetCurrentMonthType(savedType);
  if (ProcessingStopped()) return;
  // An empty statement says so, as the other ledger reports do.
  if (!k.anyRecord) {
    if (!w.exportMode) print::PrintEmptyReportNote();
    return;
  }
  // The walk closes a group only when the next one begins, so the last one is closed here.
  CloseGroup(k);
  if (d.GrandTotal) {
    if (!d.Underlining) k.out.Separator();
    PrintResultRow(k, Caption("VysXCelkem", "CELKEM ZA SESTAVU"_kam, 20), k.total.r);
    if (!d.Underlining) k.out.Separator();
    k.out.Empty();
  }
}

// Joins two yearly files into a temporary one by the key of d.Level: the comparison goes in first
// with its months folded into slot 13, then the main records are laid over it. Codes found in just
// one file are kept. True means that the work file is open, even after a stop; the caller closes
// and erases it.
bool BuildComparisonWorkFile(recfile::TRecordFile* main, recfile::TRecordFile* comparison, recfile::PRecordFile& work,
                             const TStatementDefinition& d) {
  const std::string name = shell::GetTempLedgerName();
  EraseAnnualLedgerFile(name);
  recfile::EraseRecordFileSet(name);
  if (!OpenAnnualLedgerFile(work, name, "Roční hlavní kniha"_kam)) return false;
  int first = 1, last = 12;
  YearKindMonths(d.Kind, d.Month, first, last);
  const int level = d.Level;
  TAnnualLedgerRecord r{};
  {
    TReportProgress progress("Sloučení souborů - porovnání"_kam, "", common::PeriodSettings.ucetniObdobi);
    progress.total = uint32_t(std::max(recfile::KeyCount(comparison, level), 0));
    ForEachByKey(comparison, level, reinterpret_cast<uint8_t*>(&r), [&](const std::string&) {
      progress.Step();
      double v[4] = {0, 0, 0, 0};
      // Folds the months of the kind into one amount: for kind 6, January 10, February 20 and
      // March 30 become 60 in slot 13. The folded months are set to zero, so they do not count
      // again as actual amounts.
      for (int m = first; m <= last; ++m) {
        TAnnualSlot& s = r.Slot[m];
        v[0] += s.MD.ToDouble(), v[1] += s.DAL.ToDouble(), v[2] += s.MNOZS.ToDouble(), v[3] += s.KUSY.ToDouble();
        s.MD = 0.0, s.DAL = 0.0, s.MNOZS = 0.0, s.KUSY = 0.0;
      }
      r.Slot[13].MD = v[0], r.Slot[13].DAL = v[1], r.Slot[13].MNOZS = v[2], r.Slot[13].KUSY = v[3];
      recfile::AddRecordWithKeys(work, reinterpret_cast<uint8_t*>(&r));
      return !ProcessingStopped();
    });
  }
  {
    TReportProgress progress("Sloučení souborů - skutečnost"_kam, "", common::PeriodSettings.ucetniObdobi);
    progress.total = uint32_t(std::max(recfile::KeyCount(main, level), 0));
    ForEachByKey(main, level, reinterpret_cast<uint8_t*>(&r), [&](const std::string& key) {
      progress.Step();
      int32_t at = 0;
      TAnnualLedgerRecord old{};
      if (recfile::FindKeyExact(work, key, at, level) &&
          recfile::ReadRecordAt(work, reinterpret_cast<uint8_t*>(&old), at)) {
        TAnnualLedgerRecord merged = r;
        // Both sources meet here: slots 0 to 12 come from the main record, slot 13 from the
        // comparison already stored under the same key.
        merged.Slot[13] = old.Slot[13];
        recfile::UpdateRecord(work, reinterpret_cast<uint8_t*>(&old), reinterpret_cast<uint8_t*>(&merged), at);
      } else {
        // Not finding the key is an ordinary case, a code without a comparison, so the engine
        // status of the search is cleared before the add.
        recfile::ResetEngineStatus();
        recfile::AddRecordWithKeys(work, reinterpret_cast<uint8_t*>(&r));
      }
      return !ProcessingStopped();
    });
  }
  recfile::ResetEngineStatus();
  return true;
}

void PrintYearStatementHeader() {
  const TStatementDefinition& d = gHeaderDefinition;
  common::PrintPageHeaderWide(d.Heading1.view(), std::string(d.PlanFlag ? "PLÁN "_kam : "") + d.Heading2.str(),
                              d.Heading3.view());
}

namespace {

constexpr std::string_view kMergeQuestion =
    "Provést sloučení měsíčních knih do ročního souboru za všechna zpracovaná období ?"_kam;

bool LedgerExists(const std::string& name) {
  platform::TDosError e = platform::deNone;
  return platform::FileExists(name + ".DAT", e);
}

// The yearly ledger of the current period's year, rebuilt on request when
// it is missing.
bool EnsureYearLedger(std::string_view missingText) {
  if (LedgerExists(shell::GetYearLedgerName())) return true;
  if (!QuestionHook(BoxedLineHook("Roční výpisy"_kam) + std::string(missingText) + std::string(kMergeQuestion)))
    return false;
  RebuildAnnualLedgerAndWait();
  return true;
}

// The listing conditions of a definition: eight length-prefixed parts of
// their widths (39 bytes); an empty record gives the full range.
TKeyRange KeyRangeFromBytes(const uint8_t* bytes, const TKeyRange& empty) {
  TKeyRange r = empty;
  bool any = false;
  size_t at = 0;
  for (int i = 0; i < kKeyPartCount; ++i) {
    const size_t width = size_t(KeyPartWidth(i));
    // The stored length is limited to the part's width, so a part cannot run into its neighbour.
    // An empty part keeps the bound given in empty.
    const size_t length = std::min<size_t>(bytes[at], width);
    if (length > 0) {
      r.part[size_t(i)] = std::string(reinterpret_cast<const char*>(bytes + at + 1), length);
      any = true;
    }
    at += width + 1;
  }
  return any ? r : empty;
}

// Inverse of KeyRangeFromBytes: each part takes its width plus one length byte. A part of width 4
// holding 12 becomes length 2, the two digits and two zero bytes; the zeros clear what a longer
// earlier text left behind.
void KeyRangeToBytes(const TKeyRange& r, uint8_t* bytes) {
  size_t at = 0;
  for (int i = 0; i < kKeyPartCount; ++i) {
    const size_t width = size_t(KeyPartWidth(i));
    const std::string part = r.part[size_t(i)].substr(0, width);
    std::memset(bytes + at, 0, width + 1);
    bytes[at] = uint8_t(part.size());
    std::memcpy(bytes + at + 1, part.data(), part.size());
    at += width + 1;
  }
}

bool OpenExportFile(TYearStatementWork& w, std::string& path) {
  const std::string folder = common::ExpandPath(w.def.ExportFolder.view());
  if (!IsSafeExportFolder(w.def.ExportFolder.view()) || !IsSafeExportName(w.def.ExportName.view()) ||
      !shell::CreateDirectoryPath(folder)) {
    WarningHook(folder + std::string(" Adresář nelze vytvořit !"_kam));
    return false;
  }
  path = folder + "\\" + common::TrimText(w.def.ExportName.view());
  if (!common::TrimText(w.def.ExportExt.view()).empty()) path += "." + common::TrimText(w.def.ExportExt.view());
  // The file is created empty at once, so a path that cannot be written is reported before the
  // long run and not after it.
  if (exchange::ReportFileError("Export sestavy", path, platform::ReplaceFileContents(path, ""))) return false;
  return true;
}

}  // namespace

// One round of asking, building and finishing. False means that a dialog was left, the output
// could not be opened or a source was not available; ListResultStatements then ends its loop. An
// early return after the month type is changed has to restore it.
bool RunYearStatement(TYearStatementWork& w, int planFlag, int level, recfile::TRecordFile* definitions) {
  TStatementDefinition& d = w.def;
  // Level 18 is no ledger level but the choice among stored statements; the chosen definition then
  // supplies the real level.
  if (level == 18) {
    if (!ChooseStoredStatement(definitions, d)) return false;
    level = d.Level;
    if (d.Kind == 10) {
      std::string period = common::PeriodSettings.ucetniObdobi;
      if (!ui::AskPeriodWithCheck(period, planFlag ? "Výpis plánu za"_kam : "Výpis výsledovky za"_kam)) return false;
      d.Month = uint8_t(common::PeriodMonth(period));
    }
  } else {
    d.PlanFlag = uint8_t(planFlag);
    if (!EditStatementDefinition(d, level, definitions, 0)) return false;
  }
  d.PlanFlag = uint8_t(planFlag);
  // Set after the dialog because a definition may carry a comparison or an export; a plan run has
  // neither, whatever was chosen.
  if (planFlag) d.Comparison = 0, d.ExportFlag = 0;
  w.exportMode = d.ExportFlag != 0;
  const uint8_t savedType = CurrentMonthType();
  SetCurrentMonthType(uint8_t(level));
  w.from = KeyRangeFromBytes(d.FromRecord, LowestKeyRange());
  w.to = KeyRangeFromBytes(d.ToRecord, HighestKeyRange());
  if (level != 1 && d.Conditions) {
    if (!EditReportKeyConditions("RocniVysledovky", w.from, w.to, 2, w.sets)) {
      SetCurrentMonthType(savedType);
      return false;
    }
    KeyRangeToBytes(w.from, d.FromRecord);
    KeyRangeToBytes(w.to, d.ToRecord);
  }
  LoadReportKeyFlags(w.flags);
  FillHeadingPlaceholders(d);
  // Copied only now, with the placeholders filled in, and before the report is opened, because the
  // page header callback takes no arguments and reads this copy.
  gHeaderDefinition = d;
  // A stop left from the previous round would end this one at its first record.
  ProcessingStopped() = false;
  const bool charts = w.exportMode && Ins().InsExpDatProGrafy;
  std::string exportPath;
  if (w.exportMode) {
    if (charts) CreateChartWorkFile();
    if (!OpenExportFile(w, exportPath)) {
      if (charts) EraseChartWorkFile();
      SetCurrentMonthType(savedType);
      return false;
    }
  } else if (!OpenLedgerReport(49, PrintYearStatementHeader)) {
    SetCurrentMonthType(savedType);
    return false;
  }
  if (!w.exportMode) {
    print::SetCondenseCode(true);
    print::WriteReportCode16();
  }
  bool sources = true;
  if (!planFlag) sources = EnsureYearLedger("Soubor roční hlavní knihy nebyl nalezen. "_kam);
  recfile::PRecordFile main = nullptr, comparison = nullptr, work = nullptr;
  const bool compare = d.Comparison != 0 && KindAllowsComparison(d.Kind);
  if (sources && compare && d.Comparison == 1) {
    // File names and the rebuild follow the station period, so it is moved to last year for the
    // check and the opening, then put back whatever the result. The saved text must be a copy,
    // because the setting it comes from changes meanwhile.
    const std::string saved = common::PeriodSettings.ucetniObdobi;
    SetStationPeriod(common::FirstPeriodOfPreviousYear(saved));
    sources = EnsureYearLedger("Soubor z minulého roku nebyl nalezen. "_kam) &&
              OpenAnnualLedgerFile(comparison, shell::GetYearLedgerName(), "Roční hlavní kniha"_kam);
    SetStationPeriod(saved);
  } else if (sources && compare) {
    sources = OpenAnnualLedgerFile(comparison, shell::GetYearPlanName(), "Roční plán"_kam);
  }
  bool opened = false;
  if (sources) {
    TChartScope chart(true);
    common::OpenSharedCodeLists();
    common::OpenStringCache();
    opened = planFlag ? OpenAnnualLedgerFile(main, shell::GetYearPlanName(), "Roční plán"_kam)
                      : OpenAnnualLedgerFile(main, shell::GetYearLedgerName(), "Roční hlavní kniha"_kam);
    if (opened) {
      const bool merged = !compare || BuildComparisonWorkFile(main, comparison, work, d);
      if (merged) {
        // The variables files are closed below only if they were opened here, so a caller already
        // using them keeps them.
        const bool variables = print::VariablesFilesOpen();
        if (!variables) print::OpenVariablesFiles();
        BuildYearStatement(compare ? work : main, w);
        if (!variables) print::CloseVariablesFiles();
      }
      // The name is copied first because the file's record may be gone after closing, and the
      // erase has to wait for the close. work is tested by itself, so it is removed whether or not
      // a statement was built from it.
      if (work != nullptr) {
        const std::string name = work->Name;
        CloseAnnualLedgerFile(work);
        recfile::EraseRecordFileSet(name);
      }
      CloseAnnualLedgerFile(main);
    }
    common::CloseStringCache();
    common::CloseSharedCodeLists();
  }
  // Opened before the main file, so it is closed here even when the main one did not open.
  if (comparison != nullptr) CloseAnnualLedgerFile(comparison);
  SetCurrentMonthType(savedType);
  if (w.exportMode) {
    if (charts) {
      WriteResultChart(d);
      EraseChartWorkFile();
    }
    // The whole text is converted in one go to the code page of the definition and replaces the
    // empty file made by OpenExportFile.
    const std::string bytes = common::ConvertForFileOutput(w.exportText, common::TCodePage(d.OutputCode), true);
    const bool failed =
        exchange::ReportFileError("Export sestavy", exportPath, platform::ReplaceFileContents(exportPath, bytes));
    if (!failed && charts)
      ReportHook(BoxedLineHook("Export sestavy") + std::string("Sestava exportována do souboru : ~"_kam) +
                 ResultChartFileName(d.Level, d.Kind));
    else if (!failed)
      ReportHook(BoxedLineHook("Export sestavy") + std::string("Sestava uložena do souboru : ~"_kam) + exportPath);
    w.exportText.clear();
  } else {
    print::SetCondenseCode(false);
    // The yearly statements go from the viewer straight back to their
    // settings, without the total time and the key of the other ledger
    // reports.
    CloseAndShowLedgerReport();
  }
  return opened;
}

void ListResultStatements(int planFlag, int level) {
  recfile::PRecordFile definitions = nullptr;
  if (!OpenStatementDefinitions(definitions)) return;
  for (;;) {
    // A fresh work record for each round keeps export text, key ranges and flags of the last
    // statement out of the next; the definitions file stays open across rounds.
    TYearStatementWork w;
    if (!RunYearStatement(w, planFlag, level, definitions)) break;
  }
  CloseStatementDefinitions(definitions);
}

}  // namespace orb::ledger
