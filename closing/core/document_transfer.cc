/*
 * Holds the steps that source transfers share: walking header records, filling linking records,
 * appending them with their mirrors and listing generated postings in the report. A posting is
 * built in the one global record of ledger::LinkFiles(), starting from a base record the caller
 * passes or from what the caller has put there. Problems become report lines and raise
 * ProcessingErrors in the flags behind ProcessingRun(), while the work goes on. One heading flag
 * serves the listing, so ResetListedPairHeading has to come before a new one.
 */
#include "closing/core/document_transfer.h"

#include "closing/core/transfer_parts.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/currencies.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/document_currency.h"
#include "ledger/core/link_files.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/number_text_words.h"
#include "common/periods.h"
#include "base/progress.h"

namespace orb::closing {
namespace {

using ledger::TLinkRecord;

using transfer::Put;
using transfer::Round2;
using transfer::TypeOf;
using transfer::WalkHeaders;

template <size_t N>
std::string Trimmed(const char (&field)[N]) {
  return common::TrimText(std::string_view(field, N));
}

// Goes to the program log only: the report gets no line and ProcessingErrors stays as it was.
void LogNotDone(std::string_view what) {
  WriteProgramLogLine(std::string(what) + std::string(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
}

// Shared by all calls of AppendListedPair, so one heading serves many pairs.
bool gHeadingWritten = false;

}  // namespace

TProcessingRunFlags& ProcessingRun() {
  static TProcessingRunFlags flags;
  return flags;
}
void ResetProcessingRun() { ProcessingRun() = TProcessingRunFlags{}; }

void BeginSourceSection(std::string_view title) {
  print::WriteReportLine("");
  print::WriteReportLineEmphasized(title);
  if (progress::OnTop()) progress::SetLine2(title);
}

void EndSourceSection(int32_t count) {
  print::WriteReportLine(std::string(" = celkem zpracováno : "_kam) + std::to_string(count) +
                         std::string(" záznamů ..."_kam));
}

void StepSourceProgress() {
  if (progress::OnTop()) progress::Step(ProcessingRun().ProgressCounter, ProcessingRun().ProgressTotal);
}

bool WalkSourceHeaders(recfile::TRecordFile* file, uint8_t* image, const std::function<bool()>& take,
                       const std::function<bool(int32_t number)>& transfer, int32_t& count, bool inRuns) {
  // Declared outside the lambdas because the reader returned below refers to it during the walk.
  // It stays empty without inRuns, and ReadRecordAt then reads each header singly.
  std::optional<recfile::TRecordRunReader> runs;
  return WalkHeaders(
      file,
      [&] {
        if (inRuns) runs.emplace(file);
        return [&](int32_t n) -> const uint8_t* {
          return (runs ? runs->Read(image, n) : recfile::ReadRecordAt(file, image, n)) ? image : nullptr;
        };
      },
      take, [&](const uint8_t*, int32_t n) { return transfer(n); }, count);
}

// Written sums the rounded pieces before correction, so the settling piece takes up the whole
// difference. With Rate 3 and Total 33.33, two home amounts of 50 give 16.67 each; at the second,
// Written is 33.34 and settling gives 16.67 + 33.33 - 33.34 = 16.66. Written does not take in the
// correction, so only the last piece may settle. Rate must not be zero.
double TForeignAmountRun::Next(double homeAmount, bool settleRemainder) {
  double amount = Round2(homeAmount / Rate);
  Written += amount;
  if (settleRemainder) amount = Round2(amount + Total - Written);
  return amount;
}

void PutLinkDimensions(TLinkRecord& r, std::string_view centre, std::string_view performance, std::string_view machine,
                       std::string_view plot, std::string_view order) {
  Put(r.STREDISKO, centre);
  Put(r.VYKON, performance);
  Put(r.STROJ, machine);
  Put(r.POZEMEK, plot);
  Put(r.ZAKAZKA, order);
}

void WriteSourceError(std::string_view line) {
  print::WriteReportLine(line);
  ProcessingRun().ProcessingErrors = true;
}

// The accounts are asked for only when some VAT is non-zero, so a document without it causes no
// log line from the default hook. No accounts, no pairs.
void WriteReverseChargePairs(const TLinkRecord& base, double reducedVat, double basicVat) {
  std::string reduced, basic;
  if ((reducedVat == 0 && basicVat == 0) || !TransferHooks.ReverseChargeVatAccounts(reduced, basic)) return;
  const std::string text("DPH-povinnost přiznat daň na vstupu - zaúčtováno programem."_kam);
  const double amounts[2] = {reducedVat, basicVat};
  const std::string* accounts[2] = {&reduced, &basic};
  for (int i = 0; i < 2; ++i) {
    if (amounts[i] == 0) continue;
    ledger::TLinkFilesState& st = ledger::LinkFiles();
    st.Record = base;
    Put(st.Record.SUAU_R, *accounts[i]);
    Put(st.Record.SUAU_S, *accounts[i]);
    st.Record.MD = amounts[i];
    st.Record.DAL = 0.0;
    Put(st.Record.TEXT, text);
    ledger::AppendLinkRecordPair(st.File, st.Record);
  }
}

std::string ExchangeDifferenceTitle() { return std::string("Kurzové rozdíly, cizí měna ..."_kam); }

void ResetListedPairHeading() { gHeadingWritten = false; }

bool AppendListedPair(std::string_view title) {
  ledger::TLinkFilesState& s = ledger::LinkFiles();
  // While the heading stands, title is ignored: a listing begun without a reset would run on under
  // the previous title.
  if (!gHeadingWritten) {
    gHeadingWritten = true;
    print::WriteReportLine("");
    print::WriteReportLine("=== " + std::string(title));
    print::WriteReportLineEmphasized("DOKLAD    FAKTURA         HODNOTA     MD    DAL");
  }
  TLinkRecord& r = s.Record;
  bool ok = ledger::AppendLinkRecord(s.File, r);
  const double md = r.MD;
  // The MD column shows the debited account whichever side the record carries. With MD 0, DAL 50,
  // SUAU_R A and SUAU_S B, the line reads 50, then B, then A.
  const bool onDebit = md != 0;
  const double amount = onDebit ? md : double(r.DAL);
  std::string line = std::string(ledger::FieldView(r.DOKLAD)) + " " + std::string(ledger::FieldView(r.FAKTURA)) + " " +
                     common::FormatNumberPicture(common::AmountPrintPicture(), amount) + " " +
                     std::string(ledger::FieldView(onDebit ? r.SUAU_R : r.SUAU_S)) + " " +
                     std::string(ledger::FieldView(onDebit ? r.SUAU_S : r.SUAU_R));
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  if (ins.PovinyStred) line += "     " + std::string(ledger::FieldView(r.STREDISKO));
  if (ins.PovinyVykon) line += "  " + std::string(ledger::FieldView(r.VYKON));
  if (ins.PovinyZakaz) line += "    " + std::string(ledger::FieldView(r.ZAKAZKA));
  if (ins.PovinyStroj) line += "  " + std::string(ledger::FieldView(r.STROJ));
  if (ins.PovinyPozem) line += "   " + std::string(ledger::FieldView(r.POZEMEK));
  if (ins.PovinyOJ2) line += " " + std::string(ledger::FieldView(r.OJ2));
  print::WriteReportLine(line);
  // Swapped in the global record itself, so only after the line is composed. It stays swapped on
  // return, and a caller must refill it before the next posting.
  ledger::SwapLinkRecordSides(r);
  // The append stands before ok so that the mirror is still tried when the first record failed.
  ok = ledger::AppendLinkRecord(s.File, r) && ok;
  return ok;
}

// Account a is posted on the payment's side. Where the difference lowers that side, a takes a
// negative amount against the transfer account, and a second pair brings in the gain or loss. For
// a debit loss of 12.50, a gets MD -12.50, then loss gets MD 12.50, both against the transfer
// account, which so ends at zero. Do not pass LinkFiles().Record as base: each pair overwrites it
// and leaves it swapped.
void WriteExchangeDifferencePairs(const TExchangeDifference& d, const TLinkRecord& base, std::string_view a,
                                  std::string_view gain, std::string_view loss, const TDifferencePairTexts& p) {
  if (d.Kind == dkNone || d.Amount == 0) return;
  const std::string title = ExchangeDifferenceTitle();
  const double x = d.Amount;
  auto pair = [&](std::string_view r, std::string_view s, double md, double dal, const std::string& text) {
    TLinkRecord& rec = ledger::LinkFiles().Record;
    rec = base;
    Put(rec.TYP, TypeOf(p.TypeLetter));
    Put(rec.SUAU_R, r);
    Put(rec.SUAU_S, s);
    rec.MD = md;
    rec.DAL = dal;
    Put(rec.TEXT, text);
    AppendListedPair(title);
  };
  const std::string_view t = p.Transfer;
  if (d.Side == psDebit && d.Kind == dkGain) {
    pair(a, gain, x, 0, p.Gain);
  } else if (d.Side == psDebit) {
    pair(a, t, -x, 0, p.Loss);
    pair(loss, t, x, 0, p.Move);
  } else if (d.Kind == dkGain) {
    pair(a, t, 0, -x, p.Gain);
    pair(t, gain, x, 0, p.Move);
  } else {
    pair(a, loss, 0, x, p.Loss);
  }
}

void WriteExchangeDifference(const TExchangeDifference& d, const TLinkRecord& base, std::string_view a,
                             std::string_view gain, std::string_view loss) {
  if (d.Kind == dkNone || d.Amount == 0) return;  // most documents have none
  TDifferencePairTexts p;
  p.TypeLetter = 'K';
  p.Transfer = shell::InstallationRecord().SuAuKurzovniPrevod.str();
  p.Gain = std::string("Kurzový zisk - zaúčtováno programem."_kam);
  p.Loss = std::string("Kurzová ztráta - zaúčtováno programem."_kam);
  p.Move = std::string("Přeúčtování kurzových rozdílů - zaúčtováno programem."_kam);
  WriteExchangeDifferencePairs(d, base, a, gain, loss, p);
}

// The conversion works on the currency and period looked up for the invoice; the code passed in
// only decides whether to look at all. A home currency or an invoice not found leaves code as it
// is, without a message.
void ConvertInvoiceCurrency(std::string& code, std::string_view invoiceNumber, uint8_t invoiceKind) {
  TStr<3> c(code);
  if (!common::IsForeignCurrency(c)) return;
  std::string currency, period;
  if (!TransferHooks.FindInvoiceCurrency(invoiceNumber, invoiceKind, currency, period)) return;
  double coefficient = 0;
  std::string successor;
  const codelists::TConversionResult result = codelists::ConvertCurrencyCode(currency, coefficient, successor, period);
  switch (result) {
    case codelists::crConverted: code = successor; break;
    case codelists::crNotConverted:
    case codelists::crStillValid: break;
    default:
      print::WriteReportLine(std::string("[!] - převod měny ["_kam) + code + "-->" + successor +
                             "] : " + codelists::CurrencyConversionText(result));
      ProcessingRun().ProcessingErrors = true;
  }
}

// Without a stored hook, FindInvoiceCurrency finds nothing in silence, while the VAT accounts
// leave a log line whenever they are asked for.
TTransferHooks::TTransferHooks()
    : FindInvoiceCurrency([](std::string_view, uint8_t, std::string&, std::string&) { return false; }),
      ReverseChargeVatAccounts(
          [](std::string&, std::string&) {
            LogNotDone("Účty DPH pro přenesenou daňovou povinnost"_kam);
            return false;
          },
          TStandIn{"TransferHooks.ReverseChargeVatAccounts", "invoices"}) {}

TTransferHooks TransferHooks;

void ResetTransferHooks() {
  TransferHooks.FindInvoiceCurrency.Reset();
  TransferHooks.ReverseChargeVatAccounts.Reset();
}

}  // namespace orb::closing
