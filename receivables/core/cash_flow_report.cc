/*
 * Lists the cash-flow work file through the report generator. CreateCashFlowReport opens the file
 * of the code, resets the shared state, installs the columns and hands the generator the address
 * of the row held in that state. The generator then calls CashFlowColumn, which answers for one
 * column with texts, conditions, sort keys and sums taken from that row. A table gives each column
 * its kind and width, and the kind picks the way of answering. Bounds exist twice, as records and
 * as the texts edited on the screen, and NormalizeCashFlowConditions keeps the two in step.
 */
#include "receivables/core/cash_flow_report.h"

#include <string_view>

#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "print/core/report_cond.h"
#include "print/core/report_gen.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "records/shell/folders.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::receivables {

namespace {

using codelists::Cut;
using codelists::Pad;
using print::ReportGen;
using print::ReportJob;

enum TColumnKind : uint8_t { ckPeriod, ckText, ckDigits, ckDate, ckAmount };

// The heading also fixes the width of the column: its length, closing blank included, is what
// printed cells and sums have to fill.
struct TColumnLayout {
  TColumnKind kind;
  std::string_view heading;
  std::string_view description;
};

constexpr std::string_view kAmountPicture = "####.###.###,##";
// The upper end of an open text range: it sorts above every letter.
constexpr char kTopChar = char(254);
constexpr int32_t kLastDay = 876581;
constexpr double kLargestAmount = 999999999;

const TColumnLayout kColumns[kCashFlowColumnCount] = {
    {ckPeriod, "OBDOBÍ "_kam, "Účetní období"_kam},
    {ckText, "IČ       "_kam, "Identifikační číslo"_kam},
    {ckDigits, "PARTNE ", "Číslo partnera"_kam},
    {ckDigits, "DEALER ", "Číslo dealera"_kam},
    {ckText, "OBLST ", "Oblast"},
    {ckText, "SUAU   ", "SuAu"},
    {ckDate, "DEN ÚHRADY "_kam, "Datum úhrady"_kam},
    {ckAmount, "  PŘÍJEM ČÁSTKA "_kam, "Příjem"_kam},
    {ckAmount, "   VÝDEJ ČÁSTKA "_kam, "Výdej"_kam},
    {ckDigits, "DOKLAD ", "Doklad"},
    {ckDigits, "   FAKTURA ", "Faktura"},
    {ckText, "TEXT HLAVIČKY        "_kam, "Text hlavičky"_kam},
    {ckText, "TEXT ŘÁDKU           "_kam, "Text řádku"_kam},
    {ckText, "TEXT ÚHRADY          "_kam, "Text úhrady"_kam},
};

// The width of a column's field (its heading less the closing blank).
size_t FieldWidth(TCashFlowColumn c) { return kColumns[c].heading.size() - 1; }

std::string FieldText(const TCashFlowRecord& r, TCashFlowColumn c) {
  switch (c) {
    case cfPeriod: return r.Period.str();
    case cfIco: return r.Ico.str();
    case cfPartner: return r.Partner.str();
    case cfDealer: return r.Dealer.str();
    case cfArea: return r.Area.str();
    case cfSuAu: return r.SuAu.str();
    case cfDocument: return r.Document.str();
    case cfInvoice: return r.Invoice.str();
    case cfHeaderText: return r.HeaderText.str();
    case cfLineText: return r.LineText.str();
    case cfPaymentText: return r.PaymentText.str();
    default: return {};
  }
}

void SetFieldText(TCashFlowRecord& r, TCashFlowColumn c, std::string_view v) {
  switch (c) {
    case cfPeriod: r.Period = Cut(v, 5); break;
    case cfIco: r.Ico = Cut(v, 8); break;
    case cfPartner: r.Partner = Cut(v, 6); break;
    case cfDealer: r.Dealer = Cut(v, 6); break;
    case cfArea: r.Area = Cut(v, 5); break;
    case cfSuAu: r.SuAu = Cut(v, 6); break;
    case cfDocument: r.Document = Cut(v, 6); break;
    case cfInvoice: r.Invoice = Cut(v, 10); break;
    case cfHeaderText: r.HeaderText = Cut(v, 20); break;
    case cfLineText: r.LineText = Cut(v, 20); break;
    case cfPaymentText: r.PaymentText = Cut(v, 20); break;
    default: break;
  }
}

// The compared form of a text or number bound or value; a blank number
// counts as 0, so the open range from "0" takes rows without one.
std::string Normalised(TCashFlowColumn c, std::string_view v) {
  // Numbers are aligned to the right before they are compared as text, so 42 comes before 100
  // although 4 is greater than 1. Texts are padded to the width, which lets a short bound and a
  // stored, padded value compare as equal.
  const size_t w = FieldWidth(c);
  if (kColumns[c].kind == ckDigits) return common::RightAlignNumberOrZero(common::TrimText(v), int(w));
  if (kColumns[c].kind == ckPeriod) return Cut(common::TrimText(v), 5);
  return Pad(Cut(v, w), w);
}

double Amount(const TCashFlowRecord& r, TCashFlowColumn c) {
  return c == cfReceipt ? r.Receipt.ToDouble() : r.Expense.ToDouble();
}
TReal48& AmountField(TCashFlowRecord& r, TCashFlowColumn c) { return c == cfReceipt ? r.Receipt : r.Expense; }

TCashFlowRecord& Row() { return CashFlowReportState().Row; }

std::string DateText(int32_t d) { return common::DateToText(common::LongDatePicture(), d); }

// The value without its closing blank.
std::string Value(TCashFlowColumn c) {
  switch (kColumns[c].kind) {
    case ckPeriod: return " " + Pad(Row().Period.view(), 5);
    case ckDate: return Pad(DateText(Row().PaymentDate), FieldWidth(c));
    case ckAmount: return common::FormatNumberPicture(kAmountPicture, Amount(Row(), c));
    default: return Pad(Cut(FieldText(Row(), c), FieldWidth(c)), FieldWidth(c));
  }
}

TCashFlowGroupSum& Entry(uint8_t position) {
  uint8_t* p = ReportGen().LevelAccumulators[position].get();
  static TCashFlowGroupSum none{};
  // A level without an accumulator gets a spare entry that is zeroed at each call: reads give zero
  // and additions are lost, so callers need no null test.
  if (p == nullptr) {
    none = TCashFlowGroupSum{};
    return none;
  }
  return *reinterpret_cast<TCashFlowGroupSum*>(p);
}

uint8_t PositionOf(TCashFlowColumn c) { return CashFlowReportState().Conditions.Positions[c]; }

std::string AddCondition(TCashFlowColumn c) {
  TCashFlowReportState& s = CashFlowReportState();
  const TColumnLayout& l = kColumns[c];
  switch (l.kind) {
    case ckPeriod: print::AddPeriodRangeConditionAlt(s.From[c], s.To[c]); break;
    case ckText: print::AddTextRangeCondition(l.description, s.From[c], s.To[c], int(FieldWidth(c))); break;
    case ckDigits: print::AddDigitsRangeCondition(l.description, s.From[c], s.To[c], int(FieldWidth(c))); break;
    case ckDate: print::AddDateRangeCondition(l.description, s.DateFrom, s.DateTo); break;
    case ckAmount:
      // Amount ranges work on the bound records themselves; the other kinds use the texts and
      // dates of the state, which have to be copied back afterwards.
      print::AddNumberRangeCondition(l.description, AmountField(s.Conditions.Lower, c),
                                     AmountField(s.Conditions.Upper, c), kAmountPicture);
      break;
  }
  return {};
}

bool Passes(TCashFlowColumn c) {
  const TCashFlowReportState& s = CashFlowReportState();
  switch (kColumns[c].kind) {
    case ckPeriod: {
      // Periods compare year first.
      const std::string v = common::PeriodSwapText(Row().Period.view());
      // As plain text 12-23 would sort after 01-24; with the year in front the bounds and the row
      // compare in time order, both ends included.
      return common::PeriodSwapText(Normalised(c, s.From[c])) <= v &&
             v <= common::PeriodSwapText(Normalised(c, s.To[c]));
    }
    case ckDate: return s.DateFrom <= Row().PaymentDate && Row().PaymentDate <= s.DateTo;
    case ckAmount: {
      const double v = Amount(Row(), c);
      return Amount(s.Conditions.Lower, c) <= v && v <= Amount(s.Conditions.Upper, c);
    }
    default: {
      const std::string v = Normalised(c, FieldText(Row(), c));
      return Normalised(c, s.From[c]) <= v && v <= Normalised(c, s.To[c]);
    }
  }
}

std::string SortKey(TCashFlowColumn c) {
  switch (kColumns[c].kind) {
    case ckPeriod: return common::PeriodSwapText(Row().Period.view());
    // Dates and amounts sort by encoded numbers, because their printed forms need not sort in
    // order of value as text.
    case ckDate: return recfile::LongKey(Row().PaymentDate);
    case ckAmount: return recfile::RealKey(Amount(Row(), c));
    default: return Value(c);
  }
}

std::string GroupKey(TCashFlowColumn c) {
  // The period is kept without the blank Value puts in front, since SumText sets a mark in that
  // place: mark, five characters and mark fill the seven of the heading.
  if (kColumns[c].kind == ckPeriod) return Row().Period.str();
  return Value(c);
}

std::string SumText(TCashFlowColumn c) {
  const TColumnLayout& l = kColumns[c];
  const uint8_t level = ReportGen().CurrentSumLevel;
  const char mark = print::GetColumnMarkChar();
  if (l.kind == ckAmount) {
    const TCashFlowGroupSum& e = Entry(level);
    const double sum = c == cfReceipt ? e.Receipt.ToDouble() : e.Expense.ToDouble();
    return print::FormatColumnSum(common::FormatNumberPicture(kAmountPicture, sum)) + " ";
  }
  // A key is printed only in the column that the level groups by; the others, and all key columns
  // at level 0, are filled up to the full heading length.
  if (level == 0 || level != PositionOf(c)) return std::string(l.heading.size(), print::GetColumnFillChar());
  const std::string key = Entry(level).Key.str();
  if (l.kind == ckPeriod) return mark + Pad(Cut(key, 5), 5) + mark;
  if (l.kind == ckDate) return Pad(Cut(key, FieldWidth(c)), FieldWidth(c)) + mark;
  return print::FormatColumnSum(Pad(Cut(key, FieldWidth(c)), FieldWidth(c))) + mark;
}

void Install(bool full) {
  TCashFlowReportState& s = CashFlowReportState();
  // Slots count from 1, which leaves position 0 to say that a column is not installed. Without the
  // account column the later ones move up: the payment date is at 7 in the full listing and at 6
  // in the short one.
  uint8_t slot = 0;
  for (uint8_t c = 0; c < kCashFlowColumnCount; ++c) {
    s.Conditions.Positions[c] = 0;
    if (!full && c == cfSuAu) continue;
    s.Conditions.Positions[c] = ++slot;
    const TCashFlowColumn column = TCashFlowColumn(c);
    ReportGen().Columns[slot] = [column](uint8_t request) { return CashFlowColumn(column, request); };
  }
}

// The texts the condition screen edits, from the bound records.
void BoundsToTexts() {
  TCashFlowReportState& s = CashFlowReportState();
  for (uint8_t c = 0; c < kCashFlowColumnCount; ++c) {
    const TCashFlowColumn column = TCashFlowColumn(c);
    if (kColumns[c].kind == ckDate || kColumns[c].kind == ckAmount) continue;
    s.From[c] = FieldText(s.Conditions.Lower, column);
    s.To[c] = FieldText(s.Conditions.Upper, column);
  }
  s.DateFrom = s.Conditions.Lower.PaymentDate;
  s.DateTo = s.Conditions.Upper.PaymentDate;
}

void NormaliseBounds(TCashFlowRecord& r) {
  for (TCashFlowColumn c : {cfIco, cfArea, cfSuAu, cfHeaderText, cfLineText, cfPaymentText})
    SetFieldText(r, c, Pad(FieldText(r, c), FieldWidth(c)));
  for (TCashFlowColumn c : {cfPartner, cfDealer, cfDocument, cfInvoice})
    SetFieldText(r, c, common::RightAlignNumber(common::TrimText(FieldText(r, c)), int(FieldWidth(c))));
}

}  // namespace

TCashFlowReportState& CashFlowReportState() {
  static TCashFlowReportState s;
  return s;
}

std::string CashFlowColumn(TCashFlowColumn c, uint8_t request) {
  if (c >= kCashFlowColumnCount) return {};
  const TColumnLayout& l = kColumns[c];
  switch (request) {
    case print::crText: return Value(c) + " ";
    case print::crHeading: return std::string(l.heading);
    case print::crDescription: return std::string(l.description);
    case print::crAddCondition: return AddCondition(c);
    case print::crTestCondition: return Passes(c) ? "A" : "N";
    case print::crSortKey: return SortKey(c);
    case print::crGroupStep:
      if (l.kind != ckAmount) CashFlowGroupBreak(PositionOf(c), GroupKey(c));
      return {};
    case print::crAccumulate:
      // Key columns answer A without touching the sums. Amount columns add to the entry of the
      // level current at the call, in double and stored back as a 48-bit real, and answer N.
      if (l.kind != ckAmount) return "A";
      {
        TCashFlowGroupSum& e = Entry(ReportGen().CurrentSumLevel);
        TReal48& sum = c == cfReceipt ? e.Receipt : e.Expense;
        sum = sum.ToDouble() + Amount(Row(), c);
        ++e.Rows;
      }
      return "N";
    case print::crSumText: return SumText(c);
    default: return {};
  }
}

void InstallShortCashFlowColumns() { Install(false); }
void InstallFullCashFlowColumns() { Install(true); }

void ResetCashFlowConditions() {
  TCashFlowReportState& s = CashFlowReportState();
  TCashFlowRecord& lo = s.Conditions.Lower;
  TCashFlowRecord& hi = s.Conditions.Upper;
  lo = TCashFlowRecord{};
  hi = TCashFlowRecord{};
  int16_t day = 0, month = 0, year = 0;
  common::DateToDMY(common::WorkingDate(), day, month, year);
  // Two digits of the working date's year make the period texts: 2024 gives 01-24 to 12-24.
  const std::string yy = common::IntToText2ZeroPad(year % 100);
  lo.Period = "01-" + yy;
  hi.Period = "12-" + yy;
  for (TCashFlowColumn c : {cfIco, cfArea, cfSuAu, cfHeaderText, cfLineText, cfPaymentText}) {
    SetFieldText(lo, c, "");
    SetFieldText(hi, c, std::string(FieldWidth(c), kTopChar));
  }
  for (TCashFlowColumn c : {cfPartner, cfDealer, cfDocument, cfInvoice}) {
    SetFieldText(lo, c, "0");
    SetFieldText(hi, c, std::string(FieldWidth(c), '9'));
  }
  lo.PaymentDate = 0;
  hi.PaymentDate = kLastDay;
  lo.Receipt = 0.0;
  lo.Expense = 0.0;
  hi.Receipt = kLargestAmount;
  hi.Expense = kLargestAmount;
  s.Row = hi;
  BoundsToTexts();
}

void NormalizeCashFlowConditions() {
  TCashFlowReportState& s = CashFlowReportState();
  // The order counts: edited texts go into the bound records, the records are normalised, and the
  // result goes back to the texts, so that both copies hold the same bounds. A partner entered as
  // 42 comes back right-aligned in six characters.
  for (uint8_t c = 0; c < kCashFlowColumnCount; ++c) {
    if (kColumns[c].kind == ckDate || kColumns[c].kind == ckAmount) continue;
    SetFieldText(s.Conditions.Lower, TCashFlowColumn(c), s.From[c]);
    SetFieldText(s.Conditions.Upper, TCashFlowColumn(c), s.To[c]);
  }
  s.Conditions.Lower.PaymentDate = s.DateFrom;
  s.Conditions.Upper.PaymentDate = s.DateTo;
  NormaliseBounds(s.Conditions.Lower);
  NormaliseBounds(s.Conditions.Upper);
  NormaliseBounds(s.Row);
  BoundsToTexts();
}

// Compares the row with the group open at this position and either adds to it or closes it and
// starts the next. With rows A 100, A 50 and B 30 the second makes 150; the third prints 150, if a
// subtotal is wanted, and starts B at 30.
void CashFlowGroupBreak(uint8_t position, std::string_view key) {
  ReportGen().CurrentSumLevel = position;
  TCashFlowGroupSum& e = Entry(position);
  const TCashFlowRecord& r = Row();
  // No next key will come to close the last group, so it is closed here and its entry emptied.
  if (print::EndOfData()) {
    if (e.Rows > 0 && print::GroupSubtotalWanted(e.FurtherRows + 1)) print::WriteSumLine();
    e = TCashFlowGroupSum{};
    return;
  }
  const std::string k = Cut(key, 35);
  if (e.Rows > 0 && e.Key.view() == k && print::AcceptGroupKey(k)) {
    e.Receipt = e.Receipt.ToDouble() + r.Receipt.ToDouble();
    e.Expense = e.Expense.ToDouble() + r.Expense.ToDouble();
    ++e.Rows;
    ++e.Second;
    ++e.FurtherRows;
    return;
  }
  // The subtotal has to be written before the entry is overwritten below, as SumText takes key and
  // sums from it. The first record has no group before it to close.
  if (ReportJob().RecordsDone > 1 && e.Rows > 0 && print::GroupSubtotalWanted(e.FurtherRows + 1)) print::WriteSumLine();
  e.Key = k;
  e.FurtherRows = 0;
  e.Rows = e.Second = 1;
  e.Receipt = r.Receipt;
  e.Expense = r.Expense;
}

std::string CashFlowReportFileName(uint8_t code) {
  // The work file's name may come with its folder; only the part after the last slash of either
  // kind goes into the list folder, with the extension of the period.
  std::string name = CashFlowFileName(code);
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return shell::GetListFolder() + name + shell::GetPeriodListExt();
}

void CreateCashFlowReport(uint8_t code) {
  if (code < kFirstCashFlowCode || code > kLastCashFlowCode) return;
  recfile::PRecordFile file = nullptr;
  SetupCashFlowFile(file, code);
  // The rows come from an earlier run of the action with the same code. A file that fails to open
  // ends the call without a listing and has only to be disposed of.
  if (!recfile::OpenRecordFile(file)) {
    recfile::DisposeRecordFile(file);
    return;
  }
  TCashFlowReportState& s = CashFlowReportState();
  // Assigned in place, so the state keeps its address and the pointer to Row given to the job
  // below stays good. The columns are installed after this, as it wipes their positions.
  s = TCashFlowReportState{};
  print::ResetReportGenerator();
  if (IsFullCashFlowCode(code)) InstallFullCashFlowColumns();
  else InstallShortCashFlowColumns();
  print::TReportJob& job = ReportJob();
  job.OutputFileName = CashFlowReportFileName(code);
  job.MainFile = file;
  job.MainRecord = reinterpret_cast<uint8_t*>(&s.Row);
  // Entry reads the accumulators as TCashFlowGroupSum, so the generator has to allocate them in
  // that size.
  job.AccumulatorSize = kCashFlowGroupSumSize;
  job.SetExtremeLimitsProc = [] {
    ResetCashFlowConditions();
    NormalizeCashFlowConditions();
  };
  print::RunReportGenerator(code, " Peněžní tok "_kam);
  print::FreeReportGenerator();
  if (!recfile::IsRecordFileClosed(file)) recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
}

}  // namespace orb::receivables
