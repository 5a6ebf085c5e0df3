/*
 * Carries the payments of accounting and cash documents over to the invoices they settle, and
 * takes them back when a document is deleted. A matched invoice fills the header or a line; the
 * payment routines post that content with add true and reverse it with add false. A posting may
 * first change the settled mark of an issued invoice. It then goes one of two ways, chosen by the
 * installation's InsMSaldo: mikrosaldo entries, or the paid sums in the invoice headers. Deletion
 * runs the same routines in reverse inside one save unit.
 */
#include "ledger/core/document_payments.h"

#include <array>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "ledger/core/document_currency.h"
#include "ledger/core/document_lines.h"
#include "ledger/core/ledger_saldo_services.h"
#include "ledger/core/micro_saldo.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "recfile/save_unit.h"
#include "records/invoices/received_invoice_files.h"
#include "records/trade/document_files.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

constexpr int kInternalNumberKey = 3;
// The mikrosaldo record the saldokonto builds for a document line.
constexpr size_t kMicroSaldoRecordLength = 159;

void LogNotDone(std::string_view service) {
  WriteProgramLogLine(std::string(service) + std::string(" - neprovedeno: knihy faktur nejsou k dispozici"_kam));
}

bool Blank(std::string_view t) { return common::IsBlankOrZero(t); }

bool MicroSaldoKept() { return shell::InstallationRecord().InsMSaldo != 0; }
// Anything but the text "1", a blank setting included, counts as off.
bool SettledAdvancesOn() { return common::TrimText(shell::GlobalText("Zalohy", "AktivovatPlneHrazeneZalohy")) == "1"; }

// Invoice numbers are trimmed and right-aligned to ten characters before a lookup or a store, so
// numbers typed with different padding meet the same key.
std::string Number10(std::string_view n) { return common::RightAlignNumber(common::TrimText(n), 10); }

// The paid amount of a line: CASTKA, or RHODNMENY2 valued at RKURZMENY1
// when both are set.
// A currency amount valued at a rate, to the hundredth (half up), as every
// amount the invoices store.
double AtRate(double amount, double rate) {
  // For example, 33.33 at 24.335 is 811.08555 and becomes 811.09.
  double v = amount * rate;
  common::RoundToHundredths(v);
  return v;
}

double LinePaidAmount(const TAccountingDocumentLine& l) {
  if (!common::IsZeroAmount(l.RHODNMENY2) && !common::IsZeroReal(double(l.RKURZMENY1)))
    return AtRate(double(l.RHODNMENY2), double(l.RKURZMENY1));
  return double(l.CASTKA);
}

// The mikrosaldo entry of a header (line 0) or line, added or removed, and
// the balance of its invoice refreshed. With an advance invoice number the
// entry is the advance's: built for that invoice, of type "p" with the text
// "Úhrada zálohy:" and the advance's number.
void MicroSaldoEntry(const TAccountingDocumentHeader& h, const TAccountingDocumentLine* l, int n, bool add,
                     std::string_view account, std::string_view invoice, std::string_view advance = {}) {
  std::array<uint8_t, kMicroSaldoRecordLength> record{};
  // Working copies: for an advance, its number replaces the invoice number before the entry is
  // built, and the caller's document must not change with it.
  TAccountingDocumentHeader hc = h;
  TAccountingDocumentLine lc = l != nullptr ? *l : TAccountingDocumentLine{};
  if (!advance.empty()) {
    if (l != nullptr) lc.RCISLOFA = advance;
    else hc.CISLOFA = advance;
  }
  // The header's entry (line 0) is built with an empty line image.
  if (!MakeMicroSaldoFromDocumentLine(Bytes(hc), Bytes(lc), n, record.data())) return;
  TMicroSaldoRecord none, entry = AsMicroSaldoRecord(record.data());
  if (!advance.empty()) {
    // The entry is normalised again because its type and text were changed after it was built.
    entry.TYP = 'p';
    entry.TEXT.Assign(std::string("Úhrada zálohy:"_kam) + common::TrimText(advance));
    NormalizeMicroSaldoRecord(entry);
  }
  ClearMicroSaldoRecord(none);
  // The arguments are the image before and the image after: an insert has an empty one before, a
  // delete an empty one after.
  if (add) UpdateMicroSaldo(kMsInsert, none, entry);
  else UpdateMicroSaldo(kMsDelete, entry, none);
  // The refresh follows the update, so that the balance is taken with the entry already added or
  // removed. For an advance it is the advance's balance, not the invoice's.
  DocumentInvoices.RefreshInvoiceBalance(account, advance.empty() ? invoice : advance);
}

}  // namespace

// Until the invoice modules store their routines, each default writes a line to the program log,
// and those with a result return false.
TDocumentInvoiceHooks::TDocumentInvoiceHooks()
    : ApplyIssuedPayment(
          [](std::string_view, const TInvoicePaymentChange&) {
            LogNotDone("ApplyIssuedInvoicePayment");
            return false;
          },
          TStandIn{"DocumentInvoices.ApplyIssuedPayment", "trade"}),
      IssuedSettledMarkChanged([](const trade::TTradeDocumentHeader&,
                                  const trade::TTradeDocumentHeader&) { LogNotDone("IssuedSettledMarkChanged"); },
                               TStandIn{"DocumentInvoices.IssuedSettledMarkChanged", "trade"}),
      RefreshInvoiceBalance(
          [](std::string_view, std::string_view) {
            LogNotDone("RefreshInvoiceBalance");
            return false;
          },
          TStandIn{"DocumentInvoices.RefreshInvoiceBalance", "receivables"}) {}

TDocumentInvoiceHooks DocumentInvoices;
void ResetDocumentInvoices() { DocumentInvoices = TDocumentInvoiceHooks(); }

// ---- The partner and the settled mark of an invoice ------------------------------

namespace {

std::string Cut(std::string s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

}  // namespace

// Kind 1 reads the received invoices, any other kind the issued ones. When the invoice is not
// found the result is false and p stays as the caller passed it.
bool ReadInvoicePartner(uint8_t kind, std::string_view number, TDocumentPartner& p) {
  const std::string number10 = Number10(number);
  recfile::ResetEngineStatus();
  if (kind == 1) {
    invoices::TReceivedInvoiceHeader h{};
    if (!invoices::ReadReceivedInvoiceHeader(number10, h)) return false;
    p.name = h.NAZEDODA.str();
    // The joined address is cut to 40 characters, so a long street can push the postal code out.
    // The separators stay even when a part is blank.
    p.address = Cut(common::TrimText(h.ADRESA1.view()) + ", " + common::TrimText(h.ADRESA2.view()) + ", " +
                        common::TrimText(h.PSC.view()),
                    40);
    p.companyNumber = h.ICO.str();
    p.taxNumber = h.DIC_DODA.str();
    p.partnerNumber = "0";
    return true;
  }
  trade::TTradeDocumentHeader h{};
  if (!trade::ReadIssuedInvoiceHeader(number10, h)) return false;
  p.name = h.NAZODBE1.str();
  p.address = Cut(common::TrimText(h.ADRESA1.view()) + " " + common::TrimText(h.ADRESA2.view()) + " " +
                      common::TrimText(h.PSCPRIJ.view()),
                  40);
  p.companyNumber = h.ICOODBER.str();
  p.taxNumber = h.DICODBER.str();
  p.partnerNumber = h.CISLODBE.str();
  return true;
}

void SetIssuedSettledMark(double amount, std::string_view number, int32_t date, bool set) {
  const trade::TIssuedInvoiceRecordsScope scope;
  trade::TTradeDocumentHeader old{}, now{};
  // When the change does not go through, the hook is not called, so it sees only pairs of images
  // from a completed change. It is needed only where the mikrosaldo is kept.
  if (!trade::ChangeIssuedInvoiceSettledMark(amount, number, date, set, old, now)) return;
  if (shell::InstallationRecord().InsMSaldo != 0) DocumentInvoices.IssuedSettledMarkChanged(old, now);
}

// ---- Filling the document from a matched invoice -----------------------------------

void FillHeaderFromMatch(TAccountingDocumentHeader& h, TDocumentLines& lines, const TPaymentMatch& m) {
  // The currency must be known first, because the choice between a home and a foreign document
  // below and the rate lookup rest on it. SUAUR and DATVYST therefore have to be set before the
  // call.
  TakeCurrencyFromAccount(h);
  for (TAccountingDocumentLine& l : lines) ClearDocumentLine(l);
  // Without a document date, the working date stands in as the payment date.
  h.DATSPLAT = h.DATVYST != 0 ? int32_t(h.DATVYST) : int32_t(common::WorkingDate());
  h.CISLOFAZAL = std::string_view(Blank(m.advanceNumber) ? std::string() : Number10(m.advanceNumber));
  h.DRUHFAKTURY = m.kind;
  h.KURZMENY1 = m.rate;
  // A received invoice comes from the match with the opposite sign: a toPay of -1210 becomes 1210
  // in KC_DAL and in the first line. The currency amount is turned the same way.
  h.HODNMENY1 = m.kind == 1 ? -m.currencyAmount : m.currencyAmount;
  TAccountingDocumentLine& first = lines[0];
  if (IsForeignCurrencyDocument(h)) {
    // A foreign document starts with no home amounts, and the first line gets no amount either;
    // only the document rate is looked up.
    h.KC_MADATI = 0.0;
    h.KC_DAL = 0.0;
    LookUpDocumentRate(h);
  } else if (m.kind == 1) {
    h.KC_DAL = -m.toPay;
    h.KC_MADATI = 0.0;
    first.CASTKA = -m.toPay;
  } else {
    h.KC_MADATI = m.toPay;
    h.KC_DAL = 0.0;
    first.CASTKA = m.toPay;
  }
  first.SUAUS = std::string_view(m.account);
  h.CISLOFA = std::string_view(Number10(m.invoiceNumber));
  h.VARSYMBOL = std::string_view(common::RightAlignNumber(common::TrimText(m.variableSymbol), 10));
  h.JMENO = std::string_view(m.partnerName);
  // With an advance, the invoice moves from the header to the first line. The line must take its
  // numbers before the header's are set to "0", or it would receive the zeros.
  if (!Blank(m.advanceNumber)) {
    first.RCISLOFA = h.CISLOFA.view();
    first.RCISLOFAZA = std::string_view(Number10(m.advanceNumber));
    first.RVARSYMBOL = h.VARSYMBOL.view();
    h.CISLOFAZAL = "0";
    h.CISLOFA = "0";
  }
  // Runs after the advance branch so that it works from the final CISLOFA.
  CompleteInvoiceNumbers(h.CISLOFA, h.CISLOFA6);
  // The text uses the number from the match, since the header's may just have been set to "0".
  h.TEXTPLATBY = std::string_view(std::string("Úhrada faktury "_kam) + common::TrimText(m.invoiceNumber) + ".");
  TDocumentPartner p;
  // The invoice's own partner data replaces the name taken from the match. If the invoice cannot
  // be read, that name stays and the address and the tax numbers are left alone.
  if (ReadInvoicePartner(m.kind, Number10(m.invoiceNumber), p)) {
    if (m.kind == 1) h.HLASENIFU = 0;
    h.JMENO = std::string_view(p.name);
    h.ADRESA = std::string_view(p.address);
    h.ICO = std::string_view(p.companyNumber);
    h.DIC = std::string_view(p.taxNumber);
    h.SUBJEKT = std::string_view(m.kind == 1 ? std::string("0") : p.partnerNumber);
    h.FINURAD = "";
  }
  // A payment of an invoice carries no VAT of its own. With the date at 0, VatDifference returns 0
  // for the document, and the bases and taxes are cleared so that no earlier entry survives.
  h.DATUSKUTZP = 0;
  for (TReal48* f : {&h.ZAKL_DPH_0, &h.ZAKL_DPH_5, &h.ZAKL_DPH_2, &h.DPH_5, &h.DPH_23, &h.ZDPH_SS_0, &h.ZDPH_ZS_0,
                     &h.HDPH_SS_0, &h.HDPH_ZS_0, &h.ZDPH_SS_1, &h.ZDPH_ZS_1, &h.HDPH_SS_1, &h.HDPH_ZS_1})
    *f = 0.0;
}

bool FillLineFromMatch(TAccountingDocumentLine& l, const TPaymentMatch& m) {
  // A match with a rate is refused before anything is written, so the line keeps its content when
  // the result is false.
  if (!common::IsZeroReal(m.rate)) {
    WarningHook(BoxedLineHook("Cizí měna"_kam) +
                std::string("Číslo faktury v řádku dokladu lze použít pouze pro tuzemské doklady."_kam));
    return false;
  }
  // The whole line is replaced; amounts and dimension codes entered earlier are lost.
  l = TAccountingDocumentLine{};
  l.RVARSYMBOL = std::string_view(common::RightAlignNumber(common::TrimText(m.variableSymbol), 10));
  l.RCISLOFA = std::string_view(Number10(m.invoiceNumber));
  if (!Blank(m.advanceNumber)) l.RCISLOFAZA = std::string_view(Number10(m.advanceNumber));
  l.SUAUS = std::string_view(m.account);
  l.RDRUHFAKTURY = m.kind;
  l.TEXTRADKU = std::string_view(m.partnerName);
  // As in the header, a received invoice's amount changes sign, so -500 in the match becomes 500
  // on the line.
  l.CASTKA = m.kind == 1 ? -m.toPay : m.toPay;
  l.RHODNMENY1 = m.kind == 1 ? -m.currencyAmount : m.currencyAmount;
  l.RKURZMENY1 = m.rate;
  NormalizeDocumentLine(l);
  return true;
}

// ---- Paid sums of the invoices ----------------------------------------------------

bool ApplyReceivedInvoicePayment(std::string_view number, const TInvoicePaymentChange& change) {
  return invoices::RewriteReceivedInvoiceHeader(Number10(number), [&change](invoices::TReceivedInvoiceHeader& h) {
    // A third mode, KeepDate, matches neither branch and leaves the stored payment date as it is.
    if (change.dateMode == TInvoicePaymentChange::SetDate) h.DATUHRAD = change.date;
    else if (change.dateMode == TInvoicePaymentChange::ClearDate) h.DATUHRAD = 0;
    // Amounts are added with their sign, so a payment is reversed by the same call with negative
    // amounts: 1000 paid and a change of -400 leave 600.
    h.UHRADKCS = double(h.UHRADKCS) + change.paid;
    h.UHRMENY = double(h.UHRMENY) + change.paidCurrency;
    invoices::NormalizeReceivedInvoiceHeader(h);
  });
}

double HeaderPaidAmount(const TAccountingDocumentHeader& h) {
  // Without a currency amount or an invoice rate, the home amount counts: KC_MADATI for an issued
  // invoice, KC_DAL otherwise.
  if (common::IsZeroAmount(h.HODNMENY2) || common::IsZeroReal(double(h.KURZMENY1)))
    return h.DRUHFAKTURY == 2 ? double(h.KC_MADATI) : double(h.KC_DAL);
  // The value is taken at the invoice's rate, not the document's: 100 paid on an invoice at 25
  // counts as 2500 even if the document's rate is 24.
  return AtRate(double(h.HODNMENY2), double(h.KURZMENY1));
}

void ApplyHeaderPaymentToReceivedInvoice(const TAccountingDocumentHeader& h, bool add) {
  TInvoicePaymentChange c;
  const double sign = add ? 1 : -1;
  c.paid = sign * HeaderPaidAmount(h);
  c.paidCurrency = sign * double(h.HODNMENY2);
  // Taking a header payment back lowers the paid sums but leaves the payment date standing.
  c.dateMode = add ? TInvoicePaymentChange::SetDate : TInvoicePaymentChange::KeepDate;
  c.date = int32_t(h.DATSPLAT);
  ApplyReceivedInvoicePayment(Number10(h.CISLOFA.view()), c);
}

void ApplyHeaderPaymentToIssuedInvoice(const TAccountingDocumentHeader& h, bool add, std::string_view number) {
  if (Blank(number)) return;
  TInvoicePaymentChange c;
  c.paid = (add ? 1 : -1) * HeaderPaidAmount(h);
  c.dateMode = add ? TInvoicePaymentChange::SetDate : TInvoicePaymentChange::KeepDate;
  c.date = int32_t(h.DATSPLAT);
  DocumentInvoices.ApplyIssuedPayment(Number10(number), c);
}

namespace {
TInvoicePaymentChange LineChange(const TAccountingDocumentHeader& h, const TAccountingDocumentLine& l, bool add) {
  TInvoicePaymentChange c;
  c.paid = (add ? 1 : -1) * double(l.CASTKA);
  // Unlike a header payment, a line taken back also clears the payment date: a line of 500 gives a
  // change of -500 and date 0.
  c.dateMode = add ? TInvoicePaymentChange::SetDate : TInvoicePaymentChange::ClearDate;
  c.date = add ? int32_t(h.DATSPLAT) : 0;
  return c;
}
}  // namespace

void ApplyLinePaymentToReceivedInvoice(const TAccountingDocumentHeader& h, const TAccountingDocumentLine& l, bool add) {
  if (Blank(l.RCISLOFA.view())) return;
  ApplyReceivedInvoicePayment(Number10(l.RCISLOFA.view()), LineChange(h, l, add));
}

void ApplyLinePaymentToIssuedInvoice(const TAccountingDocumentHeader& h, const TAccountingDocumentLine& l, bool add,
                                     std::string_view number) {
  if (Blank(number)) return;
  DocumentInvoices.ApplyIssuedPayment(Number10(number), LineChange(h, l, add));
}

void ApplyDocumentLinePayment(const TAccountingDocumentHeader& h, const TAccountingDocumentLine& l, int n, bool add) {
  // The settled mark is handled before the split below, so it changes whether or not the
  // mikrosaldo is kept.
  if (l.RDRUHFAKTURY == 2 && SettledAdvancesOn())
    SetIssuedSettledMark(LinePaidAmount(l), l.RCISLOFA.view(), int32_t(h.DATVYST), add);
  if (MicroSaldoKept()) {
    // A line is passed over only when it has neither an invoice kind nor an invoice number; a
    // number alone is enough for an entry.
    if (l.RDRUHFAKTURY == 0 && Blank(l.RCISLOFA.view())) return;
    MicroSaldoEntry(h, &l, n, add, l.SUAUS.view(), l.RCISLOFA.view());
    // An advance gets a second entry besides the invoice's, built from the same line.
    if (!Blank(l.RCISLOFAZA.view()))
      MicroSaldoEntry(h, &l, n, add, l.SUAUS.view(), l.RCISLOFA.view(), l.RCISLOFAZA.view());
    return;
  }
  if (l.RDRUHFAKTURY == 1) {
    ApplyLinePaymentToReceivedInvoice(h, l, add);
  } else if (l.RDRUHFAKTURY == 2) {
    ApplyLinePaymentToIssuedInvoice(h, l, add, l.RCISLOFA.view());
    // The line's full amount goes to the advance invoice as well as to the invoice itself.
    if (!Blank(l.RCISLOFAZA.view())) ApplyLinePaymentToIssuedInvoice(h, l, add, l.RCISLOFAZA.view());
  }
}

void ApplyDocumentHeaderPayment(const TAccountingDocumentHeader& h, bool add, std::string_view invoiceAccount) {
  if (h.DRUHFAKTURY == 2 && SettledAdvancesOn())
    SetIssuedSettledMark(HeaderPaidAmount(h), h.CISLOFA.view(), int32_t(h.DATVYST), add);
  if (MicroSaldoKept()) {
    if (h.DRUHFAKTURY == 0) return;
    MicroSaldoEntry(h, nullptr, 0, add, invoiceAccount, h.CISLOFA.view());
    if (!Blank(h.CISLOFAZAL.view()))
      MicroSaldoEntry(h, nullptr, 0, add, invoiceAccount, h.CISLOFA.view(), h.CISLOFAZAL.view());
    return;
  }
  if (h.DRUHFAKTURY == 1) {
    ApplyHeaderPaymentToReceivedInvoice(h, add);
  } else if (h.DRUHFAKTURY == 2) {
    ApplyHeaderPaymentToIssuedInvoice(h, add, h.CISLOFA.view());
    if (!Blank(h.CISLOFAZAL.view())) ApplyHeaderPaymentToIssuedInvoice(h, add, h.CISLOFAZAL.view());
  }
}

// ---- Deleting ------------------------------------------------------------------------

bool DeleteDocumentLines(const TAccountingDocumentHeader& h, recfile::TRecordFile* lineFile) {
  // Lines are found by their number within the document, 1 to POCETRADKU; with a count of 0
  // nothing is deleted.
  for (int n = 1; n <= h.POCETRADKU; ++n) {
    TAccountingDocumentLine l{};
    l.RADEKCISLO = DocumentLineKey(h.CISLOVETY.view(), n);
    recfile::ResetEngineStatus();
    // A line already missing is no failure: there is nothing to take back.
    if (!recfile::DeleteRecordByKey(lineFile, Bytes(l), 1)) continue;
    // The payment is taken back only after the delete has succeeded, so a line that was not there
    // does not lower any paid sum.
    ApplyDocumentLinePayment(h, l, n, false);
  }
  // A missing line may have left an error behind; clearing it keeps it from the steps that follow.
  recfile::ResetEngineStatus();
  return true;
}

bool DeleteAccountingDocument(recfile::TRecordFile* table, uint8_t* record, int32_t) {
  TDocumentWorkArea& w = DocumentWorkArea();
  // A copy, so that the later steps do not depend on the caller's record buffer.
  const TAccountingDocumentHeader h = AsDocumentHeader(record);
  recfile::ResetEngineStatus();
  // The lines, the payments they take back and the header go as one save
  // unit: a failure or a crash half-way leaves the document as it was.
  recfile::TSaveUnit unit;
  recfile::BeginRecordFileWrite(table);
  recfile::BeginRecordFileWrite(w.LineFile);
  // Read after both files have begun writing, so a failure of either one skips all changes.
  bool ok = recfile::EngineStatus().ok;
  if (ok) {
    TAccountingDocumentLine first{};
    first.RADEKCISLO = DocumentLineKey(h.CISLOVETY.view(), 1);
    // The first line must be read before the lines are deleted, because its account is needed to
    // take back the header's payment. The status is cleared afterwards, so a document without
    // lines can still be deleted.
    recfile::ReadRecordByKey(w.LineFile, Bytes(first), 1);
    recfile::ResetEngineStatus();
    ApplyDocumentHeaderPayment(h, false, first.SUAUS.view());
    recfile::ResetEngineStatus();
    ok = DeleteDocumentLines(h, w.LineFile);
  }
  if (ok) {
    // The header goes last, once its payment and lines are dealt with, and is found by its
    // internal number rather than by its position in the list.
    TAccountingDocumentHeader key = h;
    ok = recfile::DeleteRecordByKey(table, Bytes(key), kInternalNumberKey);
  }
  // Both files end their writing on the failure path too, in the reverse order of the start and
  // before the unit is closed.
  recfile::EndRecordFileWrite(w.LineFile);
  recfile::EndRecordFileWrite(table);
  // End stands first so that it runs even when ok is false; the other way round, a failed deletion
  // would skip it.
  return unit.End(ok) && ok;
}

}  // namespace orb::ledger
