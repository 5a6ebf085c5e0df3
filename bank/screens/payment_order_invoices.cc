/*
 * Turns received invoices and issued documents into payment-order rows and then carries those rows
 * through to the orders file, an export or a print. A caller first builds each row with one of the
 * two conversion functions, which take document number and dates from the payment-order context if
 * its files are open. PaymentOrdersFromInvoiceRows then lets the installation settings choose the
 * way: rows are added to the file and the list is opened, or they are sorted and written out
 * directly. Both ways filter the rows by amount through InvoicePaymentOrderRuns and report the
 * rows used in the same output list.
 */
#include "bank/screens/payment_order_invoices.h"

#include <algorithm>

#include "bank/core/bank_export.h"
#include "bank/screens/bank_export_delivery.h"
#include "bank/screens/payment_order_list.h"
#include "bank/core/payment_order_print.h"
#include "base/kamenicky.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/dates.h"
#include "base/program_hooks.h"
#include <cmath>

#include "records/bank/account_number.h"
#include "codelists/core/code_list.h"
#include "recfile/key_encoders.h"
#include "recfile/record_ops.h"
#include "common/number_text.h"

namespace orb::bank {

namespace {

// Clears the whole row, so it must run before any field is filled. With the order files closed,
// the document number and both dates stay empty.
void FromParameters(TPaymentOrderRecord& r, uint8_t source) {
  r = TPaymentOrderRecord{};
  r.SOUBOR = source;
  if (PaymentOrdersOpen()) {
    const TPaymentOrderContext& c = PaymentOrderContext();
    r.DOKLAD = codelists::Cut(c.DocumentNumber, 6);
    r.DATSPLAT = c.PaymentDate;
    r.DATVYST = c.IssueDate;
  }
}

bool InRange(double amount, double low, double high) {
  // Amounts in hundredths, so that 1 000.00 is not above a split of 1 000.
  const double cents = std::round(amount * 100);
  // Both ends belong to the range. The bounds are rounded too, because a sum such as 1000 + 0.01
  // need not be exact in binary.
  return cents >= std::round(low * 100) && cents <= std::round(high * 100);
}

}  // namespace

// The separator is added only between parts that have text: "ABC", "" and "Brno" give "ABC, Brno".
// The cut comes after joining, so it can fall inside the last part.
std::string JoinNameParts(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) {
    const std::string t = common::TrimText(p);
    if (t.empty()) continue;
    if (!out.empty()) out += ", ";
    out += t;
  }
  return codelists::Cut(out, 40);
}

// The amount to pay is what remains: 1000 invoiced with 400 paid stores 1000 in CASTKAF and 600 in
// both CASTKA and CASTKAN. Normalising comes last, when every field has its value.
void PaymentOrderFromReceivedInvoice(const invoices::TReceivedInvoiceHeader& h, TPaymentOrderRecord& r) {
  FromParameters(r, 1);
  const double remaining = double(h.FAKTKCS) - double(h.UHRADKCS);
  r.CISFAKT = h.CISLOFA;
  r.CISUCTUV = h.UCETVRUB;
  r.KODBANKYV = h.KODVRUB;
  r.CASTKAF = double(h.FAKTKCS);
  r.CASTKA = remaining;
  r.CASTKAN = remaining;
  r.VARSYMB = h.VARSYMB;
  r.KONSTSYMB = h.KONSTSYM;
  r.SPECSYMB = common::RightAlignNumber(common::TrimText(h.SPECSYMB.view()), 10);
  r.UCETBANKY = h.UCTBANKY;
  r.KODBANKY = h.KODBANKY;
  r.SUBJPLATBY = JoinNameParts({h.NAZEDODA.str(), h.NAZEDOD2.str()});
  r.TEXTPLATBY = h.TEXTFAKT.str();
  r.SUAU = h.SUAUDODA;
  NormalizePaymentOrderRecord(r);
}

// The signs are turned, so a credit note with a total of -500 and -200 remaining becomes a payment
// of 200 out of 500. A document with a positive remainder gives a negative amount, which no run
// accepts.
void PaymentOrderFromTradeDocument(const TIssuedDocumentSource& d, TPaymentOrderRecord& r) {
  FromParameters(r, 2);
  r.CISFAKT = codelists::Cut(d.Number, 10);
  r.CISUCTUV = codelists::Cut(d.PayerAccount, 16);
  r.KODBANKYV = codelists::Cut(d.PayerBank, 4);
  r.CASTKAF = -d.Total;
  r.CASTKA = -d.Remaining;
  r.CASTKAN = -d.Remaining;
  r.VARSYMB = codelists::Cut(d.VariableSymbol, 10);
  r.KONSTSYMB = codelists::Cut(d.ConstantSymbol, 4);
  r.SPECSYMB = "0";
  r.UCETBANKY = codelists::Cut(d.RecipientAccount, 16);
  r.KODBANKY = codelists::Cut(d.RecipientBank, 4);
  r.SUBJPLATBY = JoinNameParts({d.NameLines[0], d.NameLines[1], d.NameLines[2], d.NameLines[3]});
  r.TEXTPLATBY = codelists::Cut(d.Text, 40);
  r.SUAU = codelists::Cut(d.SuAu, 6);
  NormalizePaymentOrderRecord(r);
}

// One run is returned for each range even if it stays empty, so the first run can be read without
// a test. With a split at 1000 a row of 1000.00 goes to the first run and 1000.01 to the second.
// Zero amounts pass in a print and drop out of an export; negative ones always drop out. Rows keep
// their order within a run.
std::vector<std::vector<TPaymentOrderRecord>> InvoicePaymentOrderRuns(const std::vector<TPaymentOrderRecord>& rows,
                                                                      bool forExport, bool split, double splitAmount) {
  std::vector<std::pair<double, double>> ranges;
  if (forExport) ranges = {{0.01, kHighestInvoiceAmount}};
  else if (split) ranges = {{0, splitAmount}, {splitAmount + 0.01, kHighestInvoiceAmount}};
  else ranges = {{0, kHighestInvoiceAmount}};
  std::vector<std::vector<TPaymentOrderRecord>> runs;
  for (const auto& [low, high] : ranges) {
    std::vector<TPaymentOrderRecord> run;
    for (const TPaymentOrderRecord& r : rows)
      if (InRange(double(r.CASTKA), low, high)) run.push_back(r);
    runs.push_back(std::move(run));
  }
  return runs;
}

// Account numbers are normalised so that one account written in two ways still sorts together,
// with its bank code in front. By due date the larger amounts come first within a pair of
// accounts; the other orders put smaller amounts first.
std::string InvoiceWorkFileKey(const TPaymentOrderRecord& r, bool byDueDate, uint8_t sortSetting) {
  const std::string payer = r.KODBANKYV.str() + NormalizeBankAccountNumber(r.CISUCTUV.view());
  const std::string recipient = r.KODBANKY.str() + NormalizeBankAccountNumber(r.UCETBANKY.view());
  const std::string amount = recfile::RealKey(r.CASTKA);
  if (byDueDate) return recfile::LongKey(r.DATSPLAT.Get()) + payer + recipient + recfile::DescendingKey(amount, 6);
  switch (sortSetting) {
    case 1: return payer + r.CISFAKT.str() + recipient + amount;
    case 2: return payer + amount + r.CISFAKT.str() + recipient;
    default: return payer + recipient + amount + r.CISFAKT.str();
  }
}

bool CheckInvoicesAlreadyUsed(const std::vector<TPaymentOrderRecord>& rows, recfile::TRecordFile* orders) {
  if (orders == nullptr) return true;
  const std::string title = std::string("Kontrola faktur");
  for (const TPaymentOrderRecord& r : rows) {
    std::string key;
    BuildPaymentOrderKey(key, reinterpret_cast<const uint8_t*>(&r), 7);
    int32_t number = 0;
    // A row without a key in index 7 cannot be looked up there and counts as not used.
    if (key.empty() || !recfile::FindKeyExact(orders, key, number, 7)) continue;
    WarningHook(BoxedLineHook(title) + "Faktura [\x01" + common::TrimText(r.CISFAKT.view()) +
                std::string("\x01] byla již použita pro vytvoření příkazu k úhradě."_kam));
    // The search ends at the first invoice found: that one is named, and the single answer decides
    // for the whole set of rows.
    return QuestionHook(BoxedLineHook(title) +
                        std::string("Některé faktury byly již použity vytvoření příkazu.~~"_kam) +
                        HighlightedLineHook("Chcete je opakovaně použít ?"_kam));
  }
  return true;
}

bool PaymentOrdersFromInvoiceRows(const std::vector<TPaymentOrderRecord>& rows, bool forExport,
                                  std::vector<TPaymentOrderRecord>& made) {
  made.clear();
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  // Files opened here are closed again at the end; files the caller already had open stay open.
  const bool opened = !PaymentOrdersOpen();
  if (opened) OpenPaymentOrderFiles();
  TPaymentOrderContext& c = PaymentOrderContext();
  if (c.IssueDate == 0) c.IssueDate = common::WorkingDate();
  if (c.PaymentDate == 0) c.PaymentDate = common::WorkingDate() + 1;
  bool result = false;
  if (ins.InsEditacePrikazu != 0) {
    if (!rows.empty() && CheckInvoicesAlreadyUsed(rows, c.File)) {
      // The export range is used here whatever was asked for, so rows under 0.01 do not enter the
      // file.
      const std::vector<std::vector<TPaymentOrderRecord>> runs = InvoicePaymentOrderRuns(rows, true, false, 0);
      for (const TPaymentOrderRecord& row : runs[0]) {
        TPaymentOrderRecord r = row;
        // The number is fetched inside the loop, after the previous row was stored, so that the
        // next one can take that row into account.
        r.INTDOKLAD = NextPaymentOrderInternalNumber(c.File);
        NormalizePaymentOrderRecord(r);
        int32_t number = 0;
        // A failed write ends the loop. Rows added before it stay in the file and are reported as
        // made.
        if (!recfile::AddRecordWithKeys(c.File, reinterpret_cast<const uint8_t*>(&r))) break;
        (void)number;
        made.push_back(r);
      }
      if (!made.empty()) MarkPaymentOrdersChanged();
      result = !made.empty();
    }
    // The list opens even if nothing was added or the user declined to use the invoices again.
    RunPaymentOrderList();
  } else {
    const auto runs = InvoicePaymentOrderRuns(rows, forExport, !forExport && ins.TrideniDo1000KcsProUhradu != 0, 1000);
    print::TReportOutputState& out = print::ReportOutput();
    const std::string listFile = shell::GetListFolder() + "PRIK_UHR" + shell::GetPeriodListExt();
    out.ReportFileName = listFile;
    // A true result means the output could not be opened; nothing is then made.
    if (!print::OpenReportOutput(print::EmptyProcedure)) {
      for (const std::vector<TPaymentOrderRecord>& run : runs) {
        // An empty run must be skipped, because the export below reads the last sorted row.
        if (run.empty()) continue;
        std::vector<TExportRow> sorted;
        for (size_t i = 0; i < run.size(); ++i) sorted.push_back(TExportRow{run[i], int32_t(i + 1)});
        // The sort is stable, so rows with equal keys keep the order in which the invoices came.
        std::stable_sort(sorted.begin(), sorted.end(), [&](const TExportRow& a, const TExportRow& b) {
          return InvoiceWorkFileKey(a.Row, forExport, ins.TrideniPrikazu) <
                 InvoiceWorkFileKey(b.Row, forExport, ins.TrideniPrikazu);
        });
        TPaymentOrderPrintRun print;
        print.IssueDate = c.IssueDate;
        print.GroupRows = ins.PocetRadkuDokladuUhrady;
        if (forExport) {
          print.WithExport = true;
          // A run whose export fails is neither printed nor reported as made; the next run still
          // gets its turn.
          if (!ExportPaymentOrderRows(sorted, sorted.back().Row, c.IssueDate, print.ExportFileName)) continue;
        }
        CreatePaymentOrderPrint(sorted, print);
        for (const TExportRow& e : sorted) made.push_back(e.Row);
        result = true;
      }
      // The list file is closed before it is shown, and the shared page-break switch is put back
      // for the next report.
      print::CloseReportOutput();
      out.PageBreaksOff = false;
      if (result) print::ViewReport(listFile);
    }
  }
  if (opened) ClosePaymentOrderFiles();
  return result;
}

}  // namespace orb::bank
