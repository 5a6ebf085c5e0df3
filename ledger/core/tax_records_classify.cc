// The walk over the journal entries and the classification of each money
// movement by the accounts of what it pays: the lines of a received
// invoice, the lines, VAT and rounding of an issued invoice, the lines of an
// accounting document, or its own counter-account. A partial payment of an
// invoice is shared out over the invoice's parts in their order, after what
// the earlier payments (the mikrosaldo) already covered.
#include <cmath>

#include "base/kamenicky.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/micro_saldo.h"
#include "ledger/core/tax_records.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "base/progress.h"

namespace orb::ledger {

namespace {

using namespace taxsrc;

// Walks the journal entries in key order and turns them into amounts on tax columns or, in the
// other modes, into card records. ProcessTaxJournalEntries picks a classifier by the entry's DRUH;
// the invoice classifiers load a header, start a split and pass the parts through ApplyShareRule
// to a line classifier. They share the one TaxWork() area: the entry, the record buffers, the
// split's running sums and the column blocks. Order therefore matters: StartSplit precedes the
// walk over the parts, and in the journal mode the grouping step precedes the classification,
// since it prints the finished group and resets the classified amount.
shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

// Amounts compared to the hundredth, so that sums of parts meet the totals.
double Cents(double x) { return std::round(x * 100.0) / 100.0; }

// Names the current entry in the protocol messages; it reads the shared entry, so it is valid just
// while that entry is being processed.
std::string EntryLineKey() { return TaxWork().entry.Line.DOKLADPORADI.str(); }

// Mode 1: the amount on the account's column, or the protocol line; the
// letter of the classification.
char ClassifyAmount(double v, std::string_view account, uint8_t side, std::string_view kind) {
  // The amount goes to two blocks at once: current, which is cleared for each entry and later
  // added to the month, group, day and grand blocks, and totals, which runs through the whole
  // walk.
  TTaxJournalWork& w = TaxWork();
  const TTaxClass c = ClassifyTaxAccount(account, side);
  if (c.column != 0) {
    w.current(c.column) += v;
    w.totals(c.column) += v;
  } else {
    LogUnassignedAccount(account, v, kind);
  }
  // Raised also for an account without a column. Such an amount is reported by the protocol line
  // and not by CheckPostingDifference, but it is absent from totals, so the final cross-check of
  // the journal can still show it.
  w.classifiedAmount += v;
  return c.letter;
}

// Modes 2 and 3: one card record of the part.
void FillCard(uint8_t side, std::string_view account, std::string_view reference, std::string_view text, double v) {
  // The card is built in the shared work area and handed over by AddTaxCard, which decides by the
  // account whether it is written and then empties it. The document, date and payment text come
  // from the current entry, the rest from the part.
  TTaxJournalWork& w = TaxWork();
  TTaxCardRecord& c = w.card;
  c = TTaxCardRecord{};
  c.Side = side;
  c.Account = account;
  c.Date = w.entry.Line.DATUHRADY.Get();
  c.Document = w.entry.Header.DOKLAD.view();
  c.Reference = reference;
  c.Text = text;
  c.PaymentText = w.entry.Line.TEXTUHR.view();
  c.Amount = v;
  AddTaxCard();
}

std::string Blank27() { return std::string(27, ' '); }

// Reads line i of an invoice (key: number in 10 and i in 2) into the line
// buffer; false when it is missing (reported by the engine).
bool ReadInvoiceLine(recfile::TRecordFile* lines, size_t keyOffset, size_t length, std::string_view number, int i) {
  TTaxJournalWork& w = TaxWork();
  if (lines == nullptr) return false;
  // Received and issued lines share this buffer and differ in length, so just the first length
  // bytes are cleared before the key is put in. Bytes beyond them may still hold an earlier
  // record.
  std::fill(w.lineImage.begin(), w.lineImage.begin() + long(length), 0);
  PutImageText(w.lineImage.data(), keyOffset, 12, common::MakeCodeWithSuffix(common::TrimText(number), i));
  return recfile::ReadRecordByMainKeyOrReport(lines, w.lineImage.data());
}

// The share rule of a part of amount L: 0 nothing, 1 a share (in A), 2
// the walk over the parts stops.
int ApplyShareRule(int part, double L) {
  // The caller must already have added L to linesSoFar. Example with parts 100, 50 and 30, 120
  // paid earlier and a payment of 40: part 1 is covered (120 >= 100) and gives 0; part 2 gets 30,
  // because 150 - 120 is less than both 40 and 50; part 3 gets the remaining 10.
  TTaxJournalWork& w = TaxWork();
  if (Cents(w.paidBefore) >= Cents(w.linesSoFar)) {  // covered by the earlier payments
    // PrintPartAmount leaves out the indent for firstPart, so skipping a covered part moves that
    // place to the next one.
    w.firstPart = part + 1;
    return 0;
  }
  if (Cents(w.payment) <= Cents(w.sharedOut)) {
    // When nothing was paid before, the payment was raised by the negative parts. The walk then
    // has to pass over the positive parts it can no longer pay and go on to the negative ones,
    // which bring the sum back down. With earlier payments there was no such raise, and the walk
    // can stop.
    if (Cents(L) > 0) return w.nothingPaidBefore ? 0 : 2;
    if (Cents(L) < 0 && !w.nothingPaidBefore) return 2;
  }
  double a = w.payment - w.sharedOut;
  // For a negative part this picks L itself, so the part is taken whole and lowers sharedOut.
  // Example: parts 100 and -20 with a first payment of 50 work with 70; the shares are 70 and -20,
  // together 50.
  if (a > L) a = L;
  if (w.linesSoFar - w.paidBefore < a) a = w.linesSoFar - w.paidBefore;
  w.share = a;
  w.sharedOut += a;
  return 1;
}

// The start of a split shared by both invoice kinds; total and payment
// come signed as stored, earlier the sum of the earlier payments.
void StartSplit(double total, double payment, std::string_view number, std::string_view partner, bool debit) {
  // Leaves splitActive false when InsMSaldo is off or the total is zero, and the line classifiers
  // then use a proportion of the payment or the line's full amount. Otherwise it sets the sums
  // that ApplyShareRule works on, so it must run before the first part.
  TTaxJournalWork& w = TaxWork();
  w.splitActive = Ins().InsMSaldo != 0 && !common::IsZeroAmount(total);
  if (!w.splitActive) return;
  w.share = w.sharedOut = w.linesSoFar = 0;
  w.paymentKind = w.entry.FromBank ? 'B' : 'P';
  // The sum is limited by the entry's own document and payment date, so what counts as paid
  // earlier depends on the entry being processed. Cash and bank movements are told apart by
  // paymentKind.
  const TMicroSaldoSums s = SumMicroSaldoBeforeEntry(number, partner, w.paymentKind, w.entry.Header.DOKLAD.view(),
                                                     w.entry.Line.DATUHRADY.Get(), MicroSaldo().File);
  w.paidBefore = debit ? s.Debit : s.Credit;
  w.invoiceTotal = total;
  w.negativeInvoice = total < 0;
  w.payment = payment;
  w.nothingPaidBefore = common::IsZeroAmount(Cents(w.paidBefore));
  // A first payment that settles the invoice exactly needs no sharing out: the proportion is 1 and
  // the parts keep their own amounts.
  if (w.nothingPaidBefore && common::AmountsEqual(w.payment, w.invoiceTotal)) w.splitActive = false;
  if (!w.splitActive) w.negativeInvoice = false;
  // A negative invoice is worked out with turned signs, so that the comparisons in ApplyShareRule
  // hold for both cases. A total of -500 with a payment of -200 becomes 500 and 200, and the line
  // classifiers turn the share back.
  if (w.negativeInvoice) {
    w.paidBefore = -w.paidBefore;
    w.invoiceTotal = -w.invoiceTotal;
    w.payment = -w.payment;
  }
}

// ---- Received invoices ----

void ClassifyReceivedInvoiceLine(int part) {
  // Finds the part's amount in one of three ways: the line's own amount for a zero total, the
  // share from ApplyShareRule in an active split, or a proportion. In the last case a payment of
  // 250 on a total of 1000 gives a line of 400 the amount 100. CASTKA is negated because outgoing
  // money is held with a minus.
  TTaxJournalWork& w = TaxWork();
  const uint8_t* h = w.recvHeader.data();
  const uint8_t* l = w.lineImage.data();
  const double total = ImageReal(h, kRecvTotal);
  const double L = ImageReal(l, kRecvLineAmount);
  double v;
  if (common::IsZeroAmount(total)) v = L;
  else if (w.splitActive) v = w.negativeInvoice ? -w.share : w.share;
  else v = (-w.entry.Line.CASTKA.ToDouble() / total) * L;
  // A filled partAccount takes precedence over the account in the line buffer; this is how an
  // overpayment gets its own account. It has to be empty for ordinary lines.
  const std::string account = w.partAccount.empty() ? ImageText(l, kRecvLineAccount, 6) : w.partAccount;
  if (w.mode != tmCashJournal) {
    const std::string lineInvoice = ImageText(l, kRecvLineInvoice, 10);
    // A line may carry its own invoice number; when that is blank or zero, the header's number is
    // used.
    const std::string reference = common::IsBlankOrZero(lineInvoice) ? ImageText(h, kRecvNumber, 10) : lineInvoice;
    FillCard(1, account, reference, ImageText(h, kRecvText, 20), v);
    return;
  }
  PrintPartAmount(part, v);
  const char letter = ClassifyAmount(v, account, 1, "DF");
  PrintPartAccount(account, letter);
}

void SplitReceivedInvoicePayment() {
  // Goes over the lines twice in an active split: first to add up the negative ones, then to share
  // the payment out. What is left over goes to the overpayment account. Without a split, one pass
  // classifies the lines that can be read.
  TTaxJournalWork& w = TaxWork();
  const uint8_t* h = w.recvHeader.data();
  const std::string number = ImageText(h, kRecvNumber, 10);
  const int lines = h[kRecvLines];
  w.partAccount.clear();
  // An invoice without lines is reported, and the result of the protocol write decides whether the
  // work goes on. If it does, an active split finds no parts and puts the payment on the
  // overpayment account.
  if (lines == 0 && !WriteTaxProtocolLine(std::string("Přijatá faktura : "_kam) + w.entry.Line.FAKTURA.str() +
                                          std::string(" není zaúčtována , doklad banky : "_kam) + EntryLineKey()))
    return;
  StartSplit(ImageReal(h, kRecvTotal), -w.entry.Line.CASTKA.ToDouble(), number, ImageText(h, kRecvSupplier, 6), true);
  // The earlier payments already cover the whole invoice, so the whole payment becomes one part on
  // the overpayment account. The line buffer is emptied first, so that no data of a line read
  // before gets into that part.
  if (w.splitActive && Cents(w.paidBefore) >= Cents(w.invoiceTotal)) {
    w.share = w.payment;
    w.lineImage.fill(0);
    w.partAccount = w.overpayReceived;
    ClassifyReceivedInvoiceLine(1);
    w.partAccount.clear();
    w.splitActive = false;
    return;
  }
  auto amountOf = [&w] {
    const double L = ImageReal(w.lineImage.data(), kRecvLineAmount);
    return w.negativeInvoice ? -L : L;
  };
  if (w.splitActive) {
    w.negativeParts = 0;
    for (int i = 1; i <= lines; ++i) {
      if (!ReadInvoiceLine(w.received.lines, kRecvLineKey, kRecvLineLength, number, i)) continue;
      const double L = amountOf();
      if (L < 0) w.negativeParts -= L;
    }
    // Raises the payment so that the positive parts can take more, which the negative parts then
    // give back. The same sum is taken off again after the walk.
    if (w.nothingPaidBefore) w.payment += w.negativeParts;
  }
  int last = 0;
  for (int i = 1; i <= lines; ++i) {
    if (!ReadInvoiceLine(w.received.lines, kRecvLineKey, kRecvLineLength, number, i)) continue;
    last = i;
    if (!w.splitActive) {
      ClassifyReceivedInvoiceLine(i);
      continue;
    }
    // In a negative invoice the line amounts are turned too, to match the turned total and
    // payment.
    const double L = amountOf();
    w.linesSoFar += L;
    const int rule = ApplyShareRule(i, L);
    if (rule == 1) ClassifyReceivedInvoiceLine(i);
    if (rule == 2) break;
  }
  // Undoes the shift made for covered parts, so that the first part of the next entry again prints
  // on the entry's own line.
  w.firstPart = 1;
  if (w.splitActive) {
    if (w.nothingPaidBefore) w.payment -= w.negativeParts;
    // What the parts did not take is an overpayment. For a single line of 300 and a first payment
    // of 350 the line gets 300 and the remaining 50 goes to overpayReceived.
    w.share = w.payment - w.sharedOut;
    if (Cents(w.share) > 0) {
      w.partAccount = w.overpayReceived;
      ClassifyReceivedInvoiceLine(last > 0 ? last : lines);
      w.partAccount.clear();
    }
  }
  w.splitActive = false;
}

// ---- Issued invoices ----

void ClassifyIssuedInvoiceLine(int part) {
  // Works like the received counterpart, but on side 0 and with CASTKA unturned, since incoming
  // money is held as positive. Account, text and amount come from the part fields, because a part
  // can be VAT or rounding and not just a line record. The card takes the first 27 characters of
  // the text.
  TTaxJournalWork& w = TaxWork();
  const uint8_t* h = w.tradeHeader.data();
  const double total = ImageReal(h, kTradeTotal);
  const double L = w.partAmount;
  double v;
  if (common::IsZeroAmount(total)) v = L;
  else if (w.splitActive) v = w.negativeInvoice ? -w.share : w.share;
  else v = (w.entry.Line.CASTKA.ToDouble() / total) * L;
  const std::string& account = w.partAccount;
  if (w.mode != tmCashJournal) {
    FillCard(0, account, ImageText(h, kTradeNumber, 10), w.partText.substr(0, 27), v);
    return;
  }
  PrintPartAmount(part, v);
  const char letter = ClassifyAmount(v, account, 0, "OF");
  PrintPartAccount(account, letter);
}

// The part in the line buffer (account, text, amount) allocated: true when
// it is to be classified.
bool AllocateIssuedInvoiceLine(int part, bool& stop) {
  // Without a split each part is classified. In a split the amount may be turned in place, which
  // does no harm, as the classifier then uses the share and not partAmount.
  TTaxJournalWork& w = TaxWork();
  if (!w.splitActive) return true;
  if (w.negativeInvoice) w.partAmount = -w.partAmount;
  w.linesSoFar += w.partAmount;
  const int rule = ApplyShareRule(part, w.partAmount);
  // Sets stop and does not clear it, so once the payment is used up the caller's remaining
  // conditions see it.
  if (rule == 2) stop = true;
  return rule == 1;
}

void LoadIssuedExtraPart(int kind) {
  // The callers use kind 0 for the part of the reduced base, 1 for the basic base and 2 for the
  // rounding. The part fields are overwritten, so the part must be classified before the next one
  // is loaded.
  TTaxJournalWork& w = TaxWork();
  const TIssuedInvoicePart p = TaxRecordSources().IssuedInvoicePart(w.tradeHeader.data(), kind);
  w.partAccount = p.account;
  w.partText = p.text;
  w.partAmount = p.amount;
}

bool LoadIssuedLine(std::string_view number, int i) {
  TTaxJournalWork& w = TaxWork();
  // On a missing line the part fields keep the values of the previous part, so the caller has to
  // skip the line and not classify it.
  if (!ReadInvoiceLine(w.issued.lines, kTradeLineKey, kTradeLineLength, number, i)) return false;
  w.partAccount = ImageText(w.lineImage.data(), kTradeLineAccount, 6);
  w.partText = ImageText(w.lineImage.data(), kTradeLineText, 35);
  w.partAmount = ImageReal(w.lineImage.data(), kTradeLineAmount);
  return true;
}

// Shares the payment out in a fixed order: reduced VAT, basic VAT, positive rounding, the lines,
// and negative rounding at the end. The order decides which parts a partial payment reaches first,
// and it has to stay the same between payments, since the earlier ones are taken as covering the
// parts from the start.
void SplitIssuedInvoicePayment() {
  TTaxJournalWork& w = TaxWork();
  uint8_t* h = w.tradeHeader.data();
  const std::string number = ImageText(h, kTradeNumber, 10);
  const int lines = h[kTradeLines];
  StartSplit(ImageReal(h, kTradeTotal), w.entry.Line.CASTKA.ToDouble(), number, ImageText(h, kTradeCustomer, 6), false);
  if (w.splitActive && Cents(w.paidBefore) >= Cents(w.invoiceTotal)) {
    w.share = w.payment;
    w.partAccount = w.overpayIssued;
    w.partText.clear();
    w.partAmount = 0;
    ClassifyIssuedInvoiceLine(1);
    w.splitActive = false;
    return;
  }
  const double rounding = ImageReal(h, kTradeRounding);
  if (w.splitActive) {
    w.negativeParts = 0;
    for (int i = 1; i <= lines; ++i) {
      if (!LoadIssuedLine(number, i)) continue;
      const double L = w.negativeInvoice ? -w.partAmount : w.partAmount;
      if (L < 0) w.negativeParts -= L;
    }
    if (w.negativeInvoice) {
      PutImageReal(h, kTradeBaseReduced, -ImageReal(h, kTradeBaseReduced));
      PutImageReal(h, kTradeBaseBasic, -ImageReal(h, kTradeBaseBasic));
    }
    if (ImageReal(h, kTradeBaseReduced) < 0) w.negativeParts -= ImageReal(h, kTradeVatReduced);
    if (ImageReal(h, kTradeBaseBasic) < 0) w.negativeParts -= ImageReal(h, kTradeVatBasic);
    if (rounding < 0) w.negativeParts -= rounding;
    if (w.nothingPaidBefore) w.payment += w.negativeParts;
  }
  // Counts the parts taken from the header, so the lines are numbered after them. With both VAT
  // parts present and no positive rounding, the first line is part 3.
  int k = 0;
  w.firstPart = 1;
  bool stop = false;
  auto extra = [&](int kind) {
    ++k;
    LoadIssuedExtraPart(kind);
    if (AllocateIssuedInvoiceLine(k, stop)) ClassifyIssuedInvoiceLine(k);
  };
  if (!common::IsZeroAmount(ImageReal(h, kTradeBaseReduced))) extra(0);
  if (!stop && !common::IsZeroAmount(ImageReal(h, kTradeBaseBasic))) extra(1);
  if (!stop && rounding > 0 && !common::IsZeroAmount(rounding)) extra(2);
  for (int i = 1; i <= lines && !stop; ++i) {
    if (!LoadIssuedLine(number, i)) continue;
    if (AllocateIssuedInvoiceLine(k + i, stop)) ClassifyIssuedInvoiceLine(k + i);
  }
  // Comes after the lines and without asking stop. A first payment was raised by this amount, so
  // it has to be taken out again; with earlier payments, ApplyShareRule itself refuses the part
  // once the payment is used up.
  if (rounding < 0 && !common::IsZeroAmount(rounding)) extra(2);
  w.firstPart = 1;
  if (w.splitActive) {
    if (w.nothingPaidBefore) w.payment -= w.negativeParts;
    w.share = w.payment - w.sharedOut;
    if (Cents(w.share) > 0) {
      w.partAccount = w.overpayIssued;
      w.partText.clear();
      // The number lies past the header parts and the lines, so the overpayment is printed as a
      // further part of the entry.
      ClassifyIssuedInvoiceLine(k + lines + 1);
    }
  }
  w.splitActive = false;
}

// The entry's invoice read into its header buffer by the number; a
// missing one is written to the protocol, one of another partner than the
// movement's counter-account sets the mismatch; otherwise the split runs.
template <size_t Length>
void ClassifyInvoicePayment(std::array<uint8_t, Length>& header, recfile::TRecordFile* file, size_t numberOffset,
                            size_t partnerOffset, std::string_view label, void (*split)()) {
  // Clears the buffer first, so that nothing of the previous invoice stays around the key. When
  // the invoice is missing nothing is classified, and in the cash journal CheckPostingDifference
  // then shows the whole amount as a difference.
  TTaxJournalWork& w = TaxWork();
  header.fill(0);
  PutImageText(header.data(), numberOffset, 10, w.entry.Line.FAKTURA.view());
  if (file == nullptr || !recfile::ReadRecordByMainKey(file, header.data())) {
    recfile::ResetEngineStatus();
    WriteTaxProtocolLine(std::string(label) + " : " + w.entry.Line.FAKTURA.str() +
                         " nenalezena , doklad banky : " + EntryLineKey());
    return;
  }
  if (ImageText(header.data(), partnerOffset, 6) != w.entry.Line.SUAU.view()) {
    // Nothing is posted here; ProcessTaxJournalEntries sees the flag and posts the whole movement
    // to its counter-account instead.
    w.partnerMismatch = true;
    return;
  }
  split();
}

void ClassifyReceivedInvoicePayment() {
  TTaxJournalWork& w = TaxWork();
  ClassifyInvoicePayment(w.recvHeader, w.received.header, kRecvNumber, kRecvSupplier, "Přijatá faktura"_kam,
                         SplitReceivedInvoicePayment);
}

void ClassifyIssuedInvoicePayment() {
  TTaxJournalWork& w = TaxWork();
  ClassifyInvoicePayment(w.tradeHeader, w.issued.header, kTradeNumber, kTradeCustomer, "Vystavená faktura"_kam,
                         SplitIssuedInvoicePayment);
}

// ---- Accounting documents ----

void ClassifyAccountingDocumentLine(int part, const TAccountingDocumentHeader& h, const TAccountingDocumentLine& l) {
  // The side comes from the header and not from the line: with KC_MADATI of 1500 the account is
  // classified on side 0, with zero on side 1.
  TTaxJournalWork& w = TaxWork();
  const double v = l.CASTKA.ToDouble();
  const double md = h.KC_MADATI.ToDouble(), dal = h.KC_DAL.ToDouble();
  if (w.mode != tmCashJournal) {
    FillCard(md <= 0 ? 1 : 0, l.SUAUS.view(), h.CISLOFA.view(), Blank27(), v);
    return;
  }
  PrintPartAmount(part, v * ((md != 0 ? 1 : 0) + (dal != 0 ? 1 : 0)));
  const char letter = ClassifyAmount(v, l.SUAUS.view(), common::IsZeroAmount(md) ? 1 : 0, "UD");
  PrintPartAccount(l.SUAUS.view(), letter);
}

// The lines are taken at their full amounts, with no sharing by the size of the payment. If they
// do not add up to the movement, the cash journal prints the difference after the entry.
void ClassifyAccountingDocumentPayment() {
  TTaxJournalWork& w = TaxWork();
  TDocumentWorkArea& area = DocumentWorkArea();
  TAccountingDocumentHeader h{};
  h.CISLOVETY = common::NormalizeCodeTail6(w.entry.Line.FAKTURA.view());
  if (!recfile::ReadRecordByKey(area.HeaderFile, Bytes(h), 3)) {
    recfile::ResetEngineStatus();
    WriteTaxProtocolLine(std::string("Účetní doklad : "_kam) + w.entry.Line.FAKTURA.str() +
                         " nenalezen , doklad banky : " + EntryLineKey());
    return;
  }
  for (int i = 1; i <= int(h.POCETRADKU); ++i) {
    TAccountingDocumentLine l{};
    l.RADEKCISLO = DocumentLineKey(h.CISLOVETY.view(), i);
    if (!recfile::ReadRecordByMainKey(area.LineFile, Bytes(l))) {
      // A gap in the numbering is passed over; the engine's status is reset so that the failed
      // read does not linger into later operations.
      recfile::ResetEngineStatus();
      continue;
    }
    ClassifyAccountingDocumentLine(i, h, l);
  }
}

// ---- Plain movements ----

void ClassifyBankMovement() {
  // Serves both the entries with no invoice or document behind them and the invoices of another
  // partner. Clearing the flag first keeps a mismatch from carrying over to the next entry.
  TTaxJournalWork& w = TaxWork();
  w.partnerMismatch = false;
  const TTaxEntryLine& e = w.entry.Line;
  const double v = e.STRANA == 1 ? -e.CASTKA.ToDouble() : e.CASTKA.ToDouble();
  if (w.mode != tmCashJournal) {
    FillCard(e.STRANA, e.SUAU.view(), e.FAKTURA.view(), Blank27(), v);
    return;
  }
  PrintPartAmount(1, v);
  const char letter = ClassifyAmount(v, e.SUAU.view(), e.STRANA, "BD");
  PrintPartAccount(e.SUAU.view(), letter);
  // Assigned and not added, so the whole movement counts as classified and equals the signed
  // amount noted for the entry.
  w.classifiedAmount = v;
}

}  // namespace

// The non-tax tests come first, so an account that meets both tests gets '-' and not '+'. Side 0
// looks among revenue accounts and side 1 among cost accounts; internal settlement accounts are
// accepted on both. An account that meets no test gets the empty class, which ClassifyAmount logs.
TTaxClass ClassifyTaxAccount(std::string_view account, uint8_t side) {
  if (side == 0) {
    if (codelists::IsNonTaxRevenueAccount(account)) return {tcPN, '-'};
    if (codelists::IsRevenueAccount(account)) return {tcPZ, '+'};
    if (codelists::IsInternalSettlementAccount(account)) return {tcPP, 'p'};
  } else {
    if (codelists::IsNonTaxCostAccount(account)) return {tcVN, '-'};
    if (codelists::IsCostAccount(account)) return {tcVZ, '+'};
    if (codelists::IsInternalSettlementAccount(account)) return {tcPV, 'p'};
  }
  return {};
}

// The kind tells which classifier met the account: DF for received invoices, OF for issued ones,
// UD for accounting documents and BD for plain movements.
void LogUnassignedAccount(std::string_view account, double amount, std::string_view kind) {
  WriteTaxProtocolLine(std::string("Doklad : ") + EntryLineKey() + std::string(" účet nezařazen : "_kam) +
                       std::string(account.substr(0, 6)) + std::string(" částka : "_kam) + FixedText(amount, 14, 2) +
                       " typ dokladu : " + std::string(kind));
}

void AccumulateCashAccountTurnover(std::string_view account, double amount, uint8_t side) {
  // The first use of an account creates a zero pair. Both halves grow as positive numbers: +300 on
  // side 0 and -120 on side 1 give 300 and 120, which PrintCashAccountStates adds to the opening
  // state as 180.
  std::pair<double, double>& t = TaxWork().turnovers[std::string(account)];
  if (side == 0) t.first += amount;
  else t.second -= amount;
}

// Resets the whole shared state before the walk, so a second run does not inherit sums, keys or a
// month from the first.
void ProcessTaxJournalEntries() {
  TTaxJournalWork& w = TaxWork();
  const bool journal = w.mode == tmCashJournal;
  progress::SetLine3("zaúčtovaní dokladů"_kam);
  w.entry = TTaxJournalEntry{};
  w.dateKey.clear();
  w.groupKey.clear();
  w.groupCounter = 0;
  w.rememberedMonth = 0;
  // A negative size is raised to zero, as it would turn into a huge count in the unsigned type.
  w.total = uint32_t(std::max(recfile::FileSizeInRecords(w.entryFile), 0));
  w.counter = 0;
  for (TTaxColumns* b : {&w.monthBlock, &w.current, &w.totals, &w.grand, &w.dayBlock, &w.groupBlock}) b->Clear();
  // Printed while the headings are not yet switched on here, because this call writes the column
  // headings itself below the states.
  if (journal && w.startsJanuary) PrintCashAccountStates(0);
  w.headings = true;
  int32_t number = 0;
  std::string key;
  recfile::ClearKeyPosition(w.entryFile, 1);
  while (recfile::ReadNextByKey(w.entryFile, EntryBytes(w.entry), 1, number, key)) {
    if (w.abort) break;
    progress::Step(w.counter, w.total);
    w.current.Clear();
    const TTaxEntryLine& e = w.entry.Line;
    const double amount = e.CASTKA.ToDouble();
    // An entry marked NoMoney leaves the cash and bank columns alone but is still classified.
    // Outgoing amounts are subtracted, so -200 raises the out column by 200.
    if (!w.entry.NoMoney) {
      if (e.STRANA == 0) w.current(w.entry.FromBank ? tcBankIn : tcCashIn) += amount;
      else w.current(w.entry.FromBank ? tcBankOut : tcCashOut) -= amount;
    }
    if (journal) {
      // Must come before the blocks are raised below: it prints the totals of the finished group,
      // day and month, which may not yet contain this entry. The turnover follows it for the same
      // reason, as the month's account states are printed inside this step.
      CashJournalGroupingStep();
      AccumulateCashAccountTurnover(w.entry.Header.SUAU.view(), amount, e.STRANA);
    }
    switch (e.DRUH) {
      case 1: ClassifyReceivedInvoicePayment(); break;
      case 2: ClassifyIssuedInvoicePayment(); break;
      case 3: ClassifyAccountingDocumentPayment(); break;
      case 0:
      case 4: ClassifyBankMovement(); break;
      default: break;
    }
    if (w.partnerMismatch) ClassifyBankMovement();
    // The totals block is missing here because ClassifyAmount raises it directly. It therefore
    // holds no cash or bank amounts, while grand does.
    for (TTaxColumns* b : {&w.monthBlock, &w.groupBlock, &w.dayBlock, &w.grand}) b->Add(w.current);
    if (journal && Ins().JU_Special) PrintSimplifiedEntryLine();
    if (journal) CheckPostingDifference();
    // The interrupted entry is still completed; the loop ends after the next read.
    if (progress::Interrupted()) w.abort = true;
  }
  recfile::ResetEngineStatus();
  if (journal) {
    // The walk prints a group when the next one begins, so the last group needs its own call.
    PrintDocumentGroupTotal();
    // The counter of a day counts its groups after the first; at the end
    // no group of a next day raises it, so one is enough for the last day.
    if (w.groupCounter >= 1) PrintDayTotal();
  }
}

void AddTaxCard() {
  TTaxJournalWork& w = TaxWork();
  // Writes the card just for accounts in the InsUctyJU set, and nothing when no card file is open.
  // The card is emptied in either case, so a rejected one leaves no data behind.
  if (w.cardFile != nullptr && codelists::AccountMatchesSet(w.card.Account.view(), Ins().InsUctyJU.view()))
    recfile::AddRecordWithKeys(w.cardFile, CardBytes(w.card));
  w.card = TTaxCardRecord{};
}

}  // namespace orb::ledger
