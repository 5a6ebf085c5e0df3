// The payment checks of the received and the issued invoices against the
// mikrosaldo and the rebuild of their unpaid-invoice indexes. One walk
// serves both books: the header fields it reads lie at the offsets of the
// book's layout, and the sides of the prescription and of the payments are
// the book's.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "records/codelists/account_kinds.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/received_invoice.h"
#include "ledger/core/micro_saldo.h"
#include "print/core/report_output.h"
#include "receivables/core/micro_saldo_fill.h"
#include "receivables/core/micro_saldo_update.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "common/report_hooks.h"
#include "common/shell_values.h"
#include "base/progress.h"

namespace orb::receivables {

using ledger::MicroSaldo;

namespace {

// What sets one book apart from the other for the shared walk. The offsets fit only the field
// types that THeader reads at them, and the constants below fill the members by position, so a
// member added or moved here must be added or moved in both.
struct TInvoiceBook {
  bool received;
  // Size of the whole header record; the walk's buffer is made this long.
  uint16_t length;
  // Field offsets in the header.
  uint16_t obdobi, doklad, invoiced, paid, suau, ico, paymentDate, prescribedTotal, paidTotal, number;
  // The exchange-rate difference added to the invoiced amount.
  uint16_t exchangeDifference;
  // Number of the header file's index that holds the invoices with a balance left.
  int unpaidKey;
};
// The two books read the same fields of their own header records.
using invoices::TReceivedInvoiceHeader;
using trade::TTradeDocumentHeader;
constexpr TInvoiceBook kReceived{true,
                                 sizeof(TReceivedInvoiceHeader),
                                 offsetof(TReceivedInvoiceHeader, OBDOBI),
                                 offsetof(TReceivedInvoiceHeader, DOKLA141),
                                 offsetof(TReceivedInvoiceHeader, FAKTKCS),
                                 offsetof(TReceivedInvoiceHeader, UHRADKCS),
                                 offsetof(TReceivedInvoiceHeader, SUAUDODA),
                                 offsetof(TReceivedInvoiceHeader, ICO),
                                 offsetof(TReceivedInvoiceHeader, DATUHRAD),
                                 offsetof(TReceivedInvoiceHeader, SUMPREDPIS),
                                 offsetof(TReceivedInvoiceHeader, SUM_UHRADA),
                                 offsetof(TReceivedInvoiceHeader, CISLOFA),
                                 offsetof(TReceivedInvoiceHeader, KURZROZD),
                                 12};
constexpr TInvoiceBook kIssued{false,
                               sizeof(TTradeDocumentHeader),
                               offsetof(TTradeDocumentHeader, OBDOBI),
                               offsetof(TTradeDocumentHeader, DOKLA143),
                               offsetof(TTradeDocumentHeader, FAKTUKCS),
                               offsetof(TTradeDocumentHeader, UHRADKCS),
                               offsetof(TTradeDocumentHeader, SUAUODBE),
                               offsetof(TTradeDocumentHeader, ICOODBER),
                               offsetof(TTradeDocumentHeader, DATUHRAD),
                               offsetof(TTradeDocumentHeader, SUMPREDPIS),
                               offsetof(TTradeDocumentHeader, SUM_UHRADA),
                               offsetof(TTradeDocumentHeader, CISLOFA),
                               offsetof(TTradeDocumentHeader, SUMKROZDIL),
                               11};

// Typed access to the fields of one header image.
struct THeader {
  const TInvoiceBook& b;
  // Not owned. The accessors hand out references into this buffer, so an assignment through them
  // changes the image at once but reaches the file only when the image is written back.
  uint8_t* p;
  template <size_t N>
  TStr<N>& Str(uint16_t off) const {
    // Nothing checks N against the header, so each accessor has to name the width of the header's
    // own field.
    return *reinterpret_cast<TStr<N>*>(p + off);
  }
  TReal48& Real(uint16_t off) const { return *reinterpret_cast<TReal48*>(p + off); }
  lei32& Date(uint16_t off) const { return *reinterpret_cast<lei32*>(p + off); }
  TStr<5>& OBDOBI() const { return Str<5>(b.obdobi); }
  TStr<6>& DOKLAD() const { return Str<6>(b.doklad); }
  TReal48& FAKTKCS() const { return Real(b.invoiced); }
  TReal48& UHRADKCS() const { return Real(b.paid); }
  TStr<6>& SUAU() const { return Str<6>(b.suau); }
  TStr<8>& ICO() const { return Str<8>(b.ico); }
  lei32& DATUHRAD() const { return Date(b.paymentDate); }
  TReal48& SUMPREDPIS() const { return Real(b.prescribedTotal); }
  TReal48& SUM_UHRADA() const { return Real(b.paidTotal); }
  TStr<10>& CISLOFA() const { return Str<10>(b.number); }
  TReal48& EXCHANGE() const { return Real(b.exchangeDifference); }
};

std::string Date(int32_t d) { return common::DateToText(common::ShortDatePicture(), d); }
// RoundToHundredths changes its argument in place; the copy makes it usable inside an expression.
double Round2(double x) {
  common::RoundToHundredths(x);
  return x;
}

// The side of the prescription comes first, DAL for a received invoice and MD for an issued one,
// in the order in which the check's closing line prints the two sums.
std::string EntryListHeader(const TInvoiceBook& b) {
  return std::string("Mikrosaldo --> DOKLAD T OBDOBÍ "_kam) +
         (b.received ? "               DAL                 MD " : "                MD                DAL ");
}

// The page header procedure takes no arguments, so the book it titles is passed through this
// variable; CheckPayments sets it before it installs the procedure.
const TInvoiceBook* gBook = &kReceived;

void WrongPaymentsHeader() {
  common::PrintPageHeaderWide(
      "Chybné úhrady"_kam,
      gBook->received ? std::string("Dodavatelské faktury"_kam) : std::string("Odběratelské faktury"_kam), "");
}

// The result can be null, and both callers test it before use.
recfile::TRecordFile* HeaderFile(const TInvoiceBook& b) {
  return b.received ? invoices::ReceivedInvoiceFiles().Header : IssuedInvoiceBooks().Header();
}

// Compares every header the walk delivers with the sums of its mikrosaldo records. The payment
// date and the two stored totals are corrected first, whatever the mode. If the paid amount still
// does not fit, mode 1 rewrites it in the invoice, mode 2 adds a generated mikrosaldo record for
// the gap, and another mode only lists the invoice with its records.
void CheckPayments(const TInvoiceBook& b, TMicroSaldoRunCounters& c, const TMicroSaldoFillSettings& s) {
  recfile::TRecordFile* f = HeaderFile(b);
  // A Stop left by an earlier step of the run turns this one into nothing, so the steps can be
  // called one after another without tests between them.
  if (c.Stop || f == nullptr || MicroSaldo().File == nullptr) return;
  progress::SetLine3(std::string("Kontrola úhrad : "_kam) + f->Description);
  gBook = &b;
  print::ReportOutput().PageHeaderProc = WrongPaymentsHeader;
  if (!b.received) print::NewPage();
  else WrongPaymentsHeader();
  const char letter = b.received ? 'D' : 'O';
  const std::string letterText = std::string(1, letter) + " ";
  std::vector<uint8_t> image(b.length), unedited(b.length);
  const auto step = [&c] { return ledger::StepAndAskStop(c.Progress, c.Total); };
  // True from the callback goes on to the next header, false ends the walk. The slot number n is
  // what lets a changed image go back to the place it was read from.
  const ledger::TSlotWalkEnd end = ledger::WalkRecordSlots(f, image.data(), step, [&](uint8_t*, int32_t n) {
    unedited = image;
    THeader h{b, image.data()};
    const std::string number = h.CISLOFA().str(), suau = h.SUAU().str();
    // An account outside the mikrosaldo's sets has no records to compare with, so the invoice is
    // reported as an error and left unchanged.
    if (!codelists::IsMicroSaldoAccount(h.SUAU().view())) {
      ++c.Errors;
      print::WriteReportLine("Faktura : " + number + " " + "SuAu : " + suau + " " +
                             (b.received ? std::string("Chyba - účet musí být saldokontní, opravte si definici "
                                                       "množin účtů."_kam)
                                         : std::string("SuAu v hlavičce faktury musí být saldokontní"_kam)));
      print::WriteReportLine("");
      return true;
    }
    const ledger::TMicroSaldoSums sums =
        ledger::SumMicroSaldoForInvoice(b.received ? 1 : 0, h.CISLOFA().view(), h.SUAU().view(), MicroSaldo().File, 1);
    // The books mirror each other: a received invoice is prescribed on credit and paid on debit,
    // an issued one the other way round.
    const double prescribed = b.received ? sums.Credit : sums.Debit;
    const double payments = b.received ? sums.Debit : sums.Credit;
    // Stores the whole image, so each call also carries the corrections made before it.
    auto rewrite = [&] {
      if (recfile::WriteRecordAt(f, image.data(), n)) unedited = image;
      recfile::ResetEngineStatus();
    };
    // With one record or none the payment date of the header is left as it is.
    if (sums.Count > 1 && h.DATUHRAD().Get() != sums.LastDate) {
      ++c.Changed;
      // The received check names its own letter here too.
      print::WriteReportLine(std::string("Úprava faktury : "_kam) + letterText + number + "  " +
                             std::string("  Původní datum úhrady : "_kam) + Date(h.DATUHRAD().Get()) + " " +
                             std::string("     Nový datum úhrady : "_kam) + Date(sums.LastDate));
      h.DATUHRAD() = sums.LastDate;
      rewrite();
    }
    // The tolerance lies far below a hundredth and absorbs the difference between a stored TReal48
    // and a computed double. Each correction counts by itself, so one invoice can add up to four
    // to Changed: date, both totals and the paid amount.
    if (std::fabs(double(h.SUMPREDPIS()) - prescribed) >= 0.00001) {
      ++c.Changed;
      h.SUMPREDPIS() = prescribed;
      rewrite();
    }
    if (std::fabs(double(h.SUM_UHRADA()) - payments) >= 0.00001) {
      ++c.Changed;
      h.SUM_UHRADA() = payments;
      rewrite();
    }
    const double balance = prescribed - payments;
    const double invoiced = double(h.FAKTKCS()), paid = double(h.UHRADKCS());
    // In order below one hundredth; the margin keeps a stored 0.01 (not
    // exact in binary) on the reported side.
    const double difference = std::fabs(balance - (invoiced - paid));
    if (difference < 0.01 - 1e-7) return true;
    ++c.Errors;
    uint8_t mode = s.Mode;
    // Mode 3 decides for each invoice: one from a period before the set one gets mode 2, one from
    // that period or a later one gets mode 1.
    if (mode == 3) mode = common::PeriodNumber(h.OBDOBI().view()) < common::PeriodNumber(s.Period) ? 2 : 1;
    // A record is generated only for an invoice with exactly one mikrosaldo record; with none or
    // several the invoice itself is corrected.
    if (mode == 2 && sums.Count != 1) mode = 1;
    // The paid amount at which the header would agree with the mikrosaldo. Invoiced 1000,
    // prescribed 1000 and payments of 400 give 400; if the header says 300, the balances 600 and
    // 700 differ by 100 and mode 1 replaces the 300 by 400.
    const double implied = Round2(invoiced - double(h.SUMPREDPIS()) + double(h.SUM_UHRADA()));
    if (mode == 1) {
      ++c.Changed;
      print::WriteReportLine(std::string("Oprava faktury : ") + letterText + number + "  " +
                             std::string("Původní částka úhrady : "_kam) + FormatCheckAmount(paid) + " " +
                             std::string("   Nová částka úhrady : "_kam) + FormatCheckAmount(implied));
      h.UHRADKCS() = implied;
      rewrite();
    } else if (mode == 2) {
      ++c.Created;
      TMicroSaldoRecord r;
      ledger::InitMicroSaldoRecord(r);
      r.DRUH = ledger::mskSaldo;
      r.SuAu = h.SUAU();
      r.ICO = h.ICO();
      r.FAKTURA = h.CISLOFA();
      r.DOKLAD.Assign("999999");
      // The part of the header's payment that the mikrosaldo lacks, put on the payments' side of
      // the book. Invoiced and prescribed 1000, paid 500 and no payment recorded: implied is 0,
      // the record gets 500, and both balances become 500. The amount is negative when the header
      // has less paid than implied.
      const double amount = Round2(paid - implied);
      if (b.received) r.MD = amount;
      else r.DAL = amount;
      r.TEXT.Assign("Automaticky generováno programem"_kam);
      r.TYP = 'G';
      r.KLIC = h.CISLOFA();
      r.RADEK = 0;
      ledger::NormalizeMicroSaldoRecord(r);
      // The stored total grows by the amount of the new record, so the two agree again. The image
      // is written only after the update below.
      h.SUM_UHRADA() = double(h.SUM_UHRADA()) + amount;
      print::WriteReportLine("Vytvoření dokladu : "_kam);
      print::WriteReportLineEmphasized(EntryListHeader(b));
      print::WriteReportLine(r.FAKTURA.str() + "  " + r.SuAu.str() + " " + r.DOKLAD.str() + " " + r.TYP + " " + " " +
                             r.OBDOBI.str() + " " + FormatCheckAmount(double(r.MD)) + " " +
                             FormatCheckAmount(double(r.DAL)) + " " + common::TrimText(r.TEXT.view()));
      // The update works on the shared record buffers of the mikrosaldo; both are filled with the
      // new record, since an insert has no former one.
      TMicroSaldoRecord& now = *MicroSaldo().Record;
      TMicroSaldoRecord& old = *MicroSaldo().Old;
      now = r;
      old = r;
      UpdateMicroSaldo(kMsInsert, old, now);
      rewrite();
    } else {
      // Nothing is changed in this case: the listing shows the header's amounts, then the
      // mikrosaldo records, then their sums and balance, so that the gap can be traced by hand.
      print::WriteReportLineEmphasized(PaymentCheckHeaderLine());
      print::WriteReportLine(number + " " + suau + " " + h.DOKLAD().str() + " " + letterText + " " + h.OBDOBI().str() +
                             " " + FormatCheckAmount(invoiced) + " " + FormatCheckAmount(paid) + " " +
                             FormatCheckAmount(invoiced - paid));
      print::WriteReportLine(std::string(132, '-'));
      print::WriteReportLineEmphasized(EntryListHeader(b));
      ledger::CheckInvoicePaymentDocuments(h.CISLOFA().view(), h.SUAU().view(), MicroSaldo().File, 1,
                                           b.received ? 1 : 0);
      print::WriteReportLine(std::string(30, '=') + " " + FormatCheckAmount(prescribed) + " " +
                             FormatCheckAmount(payments) + " " + FormatCheckAmount(balance) + " " +
                             std::string(44, '='));
      print::WriteReportLine("");
      print::WriteReportLine("");
    }
    return true;
  });
  // A walk that did not reach its end stops the rest of the run as well.
  if (end != ledger::swDone) c.Stop = true;
  // The procedure is taken out again, so that pages printed later do not carry this title.
  print::ReportOutput().PageHeaderProc = print::EmptyProcedure;
}

// Empties the index and enters the invoices that still have a balance. A run that is stopped
// midway leaves only the invoices reached so far in the index, so it has to be repeated to the
// end.
void RebuildUnpaidIndex(const TInvoiceBook& b, TMicroSaldoRunCounters& c) {
  recfile::TRecordFile* f = HeaderFile(b);
  if (c.Stop || f == nullptr) return;
  if (!recfile::ClearIndex(f, b.unpaidKey)) {
    recfile::ResetEngineStatus();
    c.Stop = true;
    return;
  }
  progress::SetLine3(std::string("Oprava indexu : ") + f->Description);
  std::vector<uint8_t> image(b.length);
  // Asked once before the walk, so all invoices are judged by the same kind of balance.
  const bool kept = common::InsMSaldoHook();
  const auto step = [&c] { return ledger::StepAndAskStop(c.Progress, c.Total); };
  const ledger::TSlotWalkEnd end = ledger::WalkRecordSlots(f, image.data(), step, [&](uint8_t*, int32_t n) {
    THeader h{b, image.data()};
    // The invoice's balance: the mikrosaldo totals while they are kept, else
    // the invoiced amount with its exchange-rate difference less the paid one.
    const double balance = kept ? double(h.SUMPREDPIS()) - double(h.SUM_UHRADA())
                                : double(h.FAKTKCS()) + double(h.EXCHANGE()) - double(h.UHRADKCS());
    // Rounding comes first, so a remainder of 0.004 counts as paid. Without the mikrosaldo, 1000
    // invoiced, a difference of 20 and 1020 paid give 0 and no entry.
    if (common::IsZeroAmount(Round2(balance))) return true;
    if (recfile::AddKeyEntry(f, h.CISLOFA().view(), n, b.unpaidKey)) return true;
    recfile::ResetEngineStatus();
    // A key that cannot be added ends the walk, because an index with gaps would hide unpaid
    // invoices.
    return false;
  });
  if (end != ledger::swDone) c.Stop = true;
}

}  // namespace

std::string FormatCheckAmount(double x) { return common::FormatNumberPicture("###.###.###.###,##", x); }

std::string PaymentCheckHeaderLine() {
  std::string tail("POPIS  ...  ROZDÍL "_kam);
  // The padding follows the conversion to Kamenický, where a letter takes one byte, so 39 bytes
  // are 39 columns.
  tail.resize(39, ' ');
  return std::string("FAKTURA   SUAU DOKLAD T OBDOBÍ        FAKTUROVÁNO           UHRAZENO "_kam) + tail;
}

void CheckReceivedInvoicePayments(TMicroSaldoRunCounters& c, const TMicroSaldoFillSettings& s) {
  CheckPayments(kReceived, c, s);
}
void CheckIssuedInvoicePayments(TMicroSaldoRunCounters& c, const TMicroSaldoFillSettings& s) {
  CheckPayments(kIssued, c, s);
}
// While the mikrosaldo is kept, the rebuild relies on the totals that the payment check corrects,
// so it belongs after that check.
void RebuildUnpaidIndexReceived(TMicroSaldoRunCounters& c) { RebuildUnpaidIndex(kReceived, c); }
void RebuildUnpaidIndexIssued(TMicroSaldoRunCounters& c) { RebuildUnpaidIndex(kIssued, c); }

}  // namespace orb::receivables
