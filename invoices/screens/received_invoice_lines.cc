/*
 * Keeps the lines of one received invoice in a single array shared by the whole program and moves
 * them between that array and the line record file. The array has to be allocated first, then it
 * is filled either from stored records or by generating lines from the header and an invoice kind.
 * Saving renumbers the lines that carry an amount and puts their count into the header. Deleting
 * works from the header and the file alone and doesn't touch the array.
 */
#include "invoices/screens/received_invoice_lines.h"

#include <memory>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/code_list.h"
#include "invoices/screens/invoice_arithmetic.h"
#include "invoices/screens/received_invoice_payment.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/shell_values.h"

namespace orb::invoices {

namespace {

std::unique_ptr<TReceivedInvoiceLines>& LineArrayHolder() {
  static std::unique_ptr<TReceivedInvoiceLines> a;
  return a;
}

// The record routines work on raw bytes, so a read fills the struct in place and its layout has to
// match the stored record.
uint8_t* Bytes(TReceivedInvoiceLine& l) { return reinterpret_cast<uint8_t*>(&l); }

bool IsZeroOrBlank(std::string_view t) { return common::IsBlankOrZero(common::TrimText(t)); }

template <size_t N>
void TrimLeading(TStr<N>& t) {
  std::string_view v = t.view();
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  t = std::string(v);
}

// A code of a generated line takes the row's value when it is blank or zero.
template <size_t N>
void TakeRowCode(TStr<N>& line, const TStr<N>& row) {
  // Generated lines come here fresh from MakeFreshLine, with "0" in these codes, so the row's code
  // replaces it even when that code is blank.
  if (IsZeroOrBlank(line.view())) line = row;
}

}  // namespace

// Null before AllocateReceivedInvoiceLines and after FreeReceivedInvoiceLines.
TReceivedInvoiceLines* ReceivedInvoiceLineArray() { return LineArrayHolder().get(); }

// A second call destroys the earlier array, so pointers obtained before it must not be used any
// more.
void AllocateReceivedInvoiceLines() {
  LineArrayHolder() = std::make_unique<TReceivedInvoiceLines>();
  ClearReceivedInvoiceLines(*LineArrayHolder());
}

void FreeReceivedInvoiceLines() { LineArrayHolder().reset(); }

void MakeFreshLine(TReceivedInvoiceLine& l) {
  l = TReceivedInvoiceLine{};
  l.VERZE = 1;
  for (TStr<5>* t : {&l.ZAVSTRED, &l.POZSTAJ}) *t = "0";
  for (TStr<4>* t : {&l.ZAKAZKA, &l.STROJ, &l.VYKON}) *t = "0";
  l.OJ2 = "0";
  l.SUAUB = "0";
  l.RCISLOFA = "0";
}

void ClearReceivedInvoiceLines(TReceivedInvoiceLines& a) {
  for (TReceivedInvoiceLine& l : a.Slots) MakeFreshLine(l);
  ClearAccountNames(a);
}

void ClearAccountNames(TReceivedInvoiceLines& a) {
  for (std::string& n : a.AccountNames) n.assign(17, ' ');
}

// The amount alone decides: a line with an account but a zero amount is neither counted nor saved,
// while a negative amount counts.
bool IsLineInUse(const TReceivedInvoiceLine& l) { return double(l.KCS) != 0; }

// n is the line number from 1; numbers outside the array are ignored. A blank or zero account
// blanks the name, but with the chart closed or no name found the slot keeps the name it had.
void FetchLineAccountName(TReceivedInvoiceLines& a, int n) {
  if (n < 1 || n > kMaxReceivedInvoiceLines) return;
  std::string& name = a.AccountNames[size_t(n - 1)];
  const TReceivedInvoiceLine& l = a.Slots[size_t(n - 1)];
  if (IsZeroOrBlank(l.SUAUB.view())) {
    name.assign(17, ' ');
    return;
  }
  if (!codelists::IsChartOpen()) return;
  const std::string found = codelists::GetAccountName(common::TrimText(l.SUAUB.view()));
  if (!common::TrimText(found).empty()) name = codelists::Pad(found, 17);
}

// A line that can't be read makes the result false, yet the remaining lines are still loaded. Its
// slot keeps its previous content, so the array should be cleared beforehand.
bool LoadReceivedInvoiceLines(TReceivedInvoiceLines& a, const TReceivedInvoiceHeader& h, recfile::TRecordFile* lines) {
  bool all = true;
  const int count = ReceivedInvoiceLineCount(h);
  for (int n = 1; n <= count; ++n) {
    TReceivedInvoiceLine l;
    MakeFreshLine(l);
    l.CISRADKU = ReceivedInvoiceLineKey(h.CISLOFA.view(), n);
    if (!recfile::ReadRecordByMainKeyOrReport(lines, Bytes(l))) {
      // Cleared so that this failure isn't still pending when the next line is read.
      recfile::ResetEngineStatus();
      all = false;
      continue;
    }
    TrimLeading(l.ZAKAZKA);
    TrimLeading(l.STROJ);
    TrimLeading(l.VYKON);
    TrimLeading(l.POZSTAJ);
    TrimLeading(l.ZAVSTRED);
    a.Slots[size_t(n - 1)] = l;
  }
  for (int n = 1; n <= count; ++n) FetchLineAccountName(a, n);
  return all;
}

void GenerateReceivedInvoiceLines(TReceivedInvoiceLines& a, const TReceivedInvoiceHeader& h,
                                  const TReceivedInvoiceKind& kind) {
  // Lines already entered are not overwritten; only the first slot is tested.
  if (IsLineInUse(a.Slots[0])) return;
  const shell::TInstallationRecord& ir = shell::InstallationRecord();
  int n = 1;
  auto put = [&a, &n](std::string_view account, double amount) {
    TReceivedInvoiceLine& l = a.Slots[size_t(n - 1)];
    MakeFreshLine(l);
    l.SUAUB = std::string(account);
    l.KCS = amount;
    FetchLineAccountName(a, n);
    ++n;
  };
  if (h.PRIZNATDPH == 0 && (h.TYPFAKT == 1 || h.TYPFAKT == 2)) {
    const bool domestic = h.TYPFAKT == 1;
    const double reduced = Hundredths(double(h.CAST1DPH) + double(h.HDPH_SS_1));
    const double basic = Hundredths(double(h.CAST2DPH) + double(h.HDPH_ZS_1));
    if (reduced != 0) put(domestic ? ir.UcDPH_Tuz5in.view() : ir.SuAuDphZah5in.view(), reduced);
    if (basic != 0) put(domestic ? ir.SuAuDphTuz23in.view() : ir.SuAuDphZah23in.view(), basic);
  }
  // What is left for the kind's rows once all four VAT parts are taken off the invoice total.
  const double remainder = Hundredths(double(h.FAKTKCS) - double(h.CAST2DPH) - double(h.CAST1DPH) -
                                      double(h.HDPH_ZS_1) - double(h.HDPH_SS_1));
  // A kind without an amount holds percentages: with a remainder of 2000.00 a row value of 25
  // gives 500.00. Otherwise 25 is taken as the amount 25.00.
  const bool perCent = double(kind.Amount) == 0;
  double sum = 0;
  int last = 0;
  bool endedAtEmptyRow = false;
  for (const TReceivedInvoiceKindRow& row : kind.Rows) {
    // Leaving here keeps endedAtEmptyRow false, so the last line takes up whatever the unused rows
    // would have covered.
    if (n > kMaxReceivedInvoiceLines) break;
    const double value = double(row.Value);
    if (value == 0) {
      endedAtEmptyRow = true;
      break;
    }
    const double amount = Hundredths(perCent ? remainder * value / 100 : value);
    // Adds the rounded amount, so that the difference computed below includes the rounding.
    sum += amount;
    TReceivedInvoiceLine& l = a.Slots[size_t(n - 1)];
    MakeFreshLine(l);
    l.KCS = amount;
    TakeRowCode(l.ZAVSTRED, row.CostCentre);
    TakeRowCode(l.VYKON, row.Performance);
    TakeRowCode(l.ZAKAZKA, row.Order);
    TakeRowCode(l.STROJ, row.Machine);
    TakeRowCode(l.POZSTAJ, row.Plot);
    TakeRowCode(l.OJ2, row.Oj2);
    TakeRowCode(l.SUAUB, row.DebitAccount);
    FetchLineAccountName(a, n);
    last = n;
    ++n;
  }
  // After row 50 or line 99 what the rows left goes to the last line; the
  // rounding of per-cent shares goes there too when the rows end earlier, so
  // the lines add up to the remainder.
  if (last != 0 && (!endedAtEmptyRow || perCent)) {
    // For example, a remainder of 10.00 split 33.33, 33.33 and 33.34 per cent gives three lines of
    // 3.33, together 9.99; the missing 0.01 makes the last one 3.34. Fixed amounts that end at an
    // empty row don't get here and stay as the kind gives them.
    const double difference = Hundredths(remainder - sum);
    if (difference != 0) {
      TReceivedInvoiceLine& l = a.Slots[size_t(last - 1)];
      l.KCS = Hundredths(double(l.KCS) + difference);
    }
  }
}

// Counts every slot, VAT lines included; zero means that the lines cover the whole invoice total.
double InvoiceCostRemainder(const TReceivedInvoiceLines& a, const TReceivedInvoiceHeader& h) {
  double sum = 0;
  for (const TReceivedInvoiceLine& l : a.Slots) sum += double(l.KCS);
  return Hundredths(double(h.FAKTKCS) - sum);
}

int CountUsedLines(const TReceivedInvoiceLines& a) {
  int count = 0;
  for (const TReceivedInvoiceLine& l : a.Slots)
    if (IsLineInUse(l)) ++count;
  return count;
}

// Returns false at the first record that can't be added. Lines added before it stay in the file,
// and added tells how many there are.
bool SaveReceivedInvoiceLines(TReceivedInvoiceLines& a, TReceivedInvoiceHeader& h, recfile::TRecordFile* lines,
                              int* added) {
  if (added != nullptr) *added = 0;
  const int count = CountUsedLines(a);
  // DeleteReceivedInvoiceLines finds the lines through the header, so the changed h has to be kept
  // together with them.
  h.VETYB141 = uint8_t(count);
  if (count == 0) {
    h.DOKLA141 = "     0";
    h.DATLIKVI = 0;
  } else if (h.DATLIKVI <= 0) {
    h.DATLIKVI = common::TodayDate();
  }
  UpdateReceivedInvoiceMicroSaldo(1, nullptr, &h, nullptr, nullptr, 0);
  int k = 0;
  for (const TReceivedInvoiceLine& slot : a.Slots) {
    if (!IsLineInUse(slot)) continue;
    // The key and the normalizing go into a copy, so the array stays as it was edited.
    TReceivedInvoiceLine l = slot;
    ++k;
    // Keys run without gaps whatever slots are used: lines in slots 1, 3 and 4 are stored as 1, 2
    // and 3.
    l.CISRADKU = ReceivedInvoiceLineKey(h.CISLOFA.view(), k);
    l.VERZE = 1;
    NormalizeReceivedInvoiceLine(l);
    if (!recfile::AddRecordWithKeys(lines, Bytes(l))) return false;
    if (added != nullptr) *added = k;
    UpdateReceivedInvoiceMicroSaldo(1, &h, &h, nullptr, &l, k);
    // A line on a saldokonto account that settles another invoice changes
    // that invoice's payment state.
    if (common::InsMSaldoHook() && !IsZeroOrBlank(l.RCISLOFA.view()) &&
        common::TrimText(l.RCISLOFA.view()) != common::TrimText(h.CISLOFA.view()))
      RefreshReceivedInvoicePayment(l.RCISLOFA.view(), l.SUAUB.view());
  }
  return true;
}

// A false result can leave the invoice partly deleted, because lines removed before the stop are
// not put back.
bool DeleteReceivedInvoiceLines(const TReceivedInvoiceHeader& h, recfile::TRecordFile* lines) {
  const int count = ReceivedInvoiceLineCount(h);
  for (int k = 1; k <= count; ++k) {
    TReceivedInvoiceLine l{};
    l.CISRADKU = ReceivedInvoiceLineKey(h.CISLOFA.view(), k);
    int32_t number = 0;
    // The read also supplies the record number that the delete below needs.
    if (!recfile::ReadRecordByMainKeyRef(lines, Bytes(l), number)) {
      // Evaluated before the reset, which would wipe the status it depends on. An engine error
      // ends the deletion, whereas a line that is simply not found is left to the user's decision.
      const bool engineError = !recfile::EngineStatus().ok && recfile::EngineErrorClass() != recfile::ecNotFound;
      recfile::ResetEngineStatus();
      if (engineError) return false;
      const std::string text =
          BoxedLineHook(std::string("Zrušení řádku faktury"_kam)) + std::string("Řádek číslo ["_kam) +
          std::to_string(k) + std::string("] nebyl nalezen.~"_kam) + std::string("Pokračovat ve zrušení faktury ?"_kam);
      if (!WarningQuestionHook(text)) return false;
      continue;
    }
    if (!recfile::DeleteRecordWithKeys(lines, Bytes(l), number)) return false;
    // The removed line is passed in the fourth argument; saving passes its new line in the fifth.
    UpdateReceivedInvoiceMicroSaldo(3, &h, nullptr, &l, nullptr, k);
    // As when saving, a line that refers to another invoice has that invoice's payment state
    // refreshed, here after the line is gone.
    if (common::InsMSaldoHook() && !IsZeroOrBlank(l.RCISLOFA.view()) &&
        common::TrimText(l.RCISLOFA.view()) != common::TrimText(h.CISLOFA.view()))
      RefreshReceivedInvoicePayment(l.RCISLOFA.view(), l.SUAUB.view());
  }
  return true;
}

}  // namespace orb::invoices
