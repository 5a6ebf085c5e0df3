/*
 * Looks up the invoice behind a saldokonto entry in the issued or the received book and hands out
 * copies of the fields that the callers need. Letter 'O' or kind 1 leads to the issued pair, 'D'
 * or kind 2 to the received one, and the book is held open for the length of the call. Exchange
 * differences go the other way, into the invoices: the issued book is tried first and the received
 * one when it has no match, except that a kept mikrosaldo takes the balance-day difference as a
 * record.
 */
#include "receivables/core/invoice_books.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "invoices/core/received_invoice_payment.h"
#include "ledger/core/micro_saldo.h"
#include "partners/core/customers.h"
#include "receivables/core/micro_saldo_update.h"
#include "common/shell_values.h"
#include "common/group_totals.h"

#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/trade/document_files.h"
#include "common/number_text.h"

namespace orb::receivables {

// The state is asked before opening, so a nested object finds the files open, keeps opened_ false
// and leaves the closing to the outer one.
TReceivedInvoiceBooks::TReceivedInvoiceBooks() : opened_(!invoices::AreReceivedInvoiceFilesOpen()) {
  if (opened_)
    invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                       shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
}

TReceivedInvoiceBooks::~TReceivedInvoiceBooks() {
  if (opened_) invoices::CloseReceivedInvoiceFiles();
}

bool ReadReceivedInvoice(std::string_view number, invoices::TReceivedInvoiceHeader& h) {
  if (!invoices::AreReceivedInvoiceFilesOpen()) return false;
  h = invoices::TReceivedInvoiceHeader{};
  // The cut to 10 comes before the trim, so a number of 12 characters loses its last two and is
  // searched by the rest. The header was cleared just above; after a false answer its content must
  // not be used.
  h.CISLOFA = common::RightAlignNumber(common::TrimText(number.substr(0, std::min<size_t>(10, number.size()))), 10);
  if (recfile::ReadRecordByKey(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h), 1)) return true;
  // A number that is not found is an ordinary answer here, so the engine's status is cleared
  // before the next file operation.
  recfile::ResetEngineStatus();
  return false;
}

std::string ReceivedInvoiceText(const invoices::TReceivedInvoiceHeader& h) {
  std::string text = common::TrimText(h.NAZEDODA.view()) + "," + common::TrimText(h.TEXTFAKT.view());
  // The name stands first, so a long one pushes the invoice text out: a name of 40 characters and
  // the comma leave 15 for the text.
  if (text.size() > 56) text.resize(56);
  return text;
}

namespace {

// The header is returned by value, because books may close the files as soon as the function ends.
std::optional<invoices::TReceivedInvoiceHeader> ReceivedInvoice(std::string_view number) {
  TReceivedInvoiceBooks books;
  invoices::TReceivedInvoiceHeader h;
  if (!ReadReceivedInvoice(number, h)) return std::nullopt;
  return h;
}

// The issued invoice of a number, the pair opened for the call.
std::optional<trade::TTradeDocumentHeader> IssuedInvoice(std::string_view number) {
  const trade::TIssuedInvoicePair pair;
  if (!pair.Open()) return std::nullopt;
  return trade::ReadIssuedInvoice(number);
}

// An invoice of neither book: nothing found, and the program log says so.
void NoInvoiceBook(std::string_view what, char kind, std::string_view invoice) {
  WriteProgramLogLine(std::string(what) + std::string(" - neprovedeno: faktura "_kam) + std::string(invoice) + " (" +
                      kind + std::string(") nebyla hledána, knihy faktur nejsou k dispozici"_kam));
}

}  // namespace

std::string IssuedInvoiceSaldoText(const trade::TTradeDocumentHeader& h) {
  std::string text = common::TrimText(h.NAZODBE1.view()) + "," + common::TrimText(h.ADRESA1.view()) + "," +
                     h.PSCPRIJ.str() + " " + common::TrimText(h.ADRESA2.view()) + "," +
                     common::TrimText(h.TEXTFAKT.view());
  if (text.size() > 56) text.resize(56);
  return text;
}

// The result has the same shape for both books but other sources: OtherDate comes from DENODESL of
// an issued invoice and from DATLIKVI of a received one. A number that is not in its book gives
// nothing and writes no log line here; an unknown kind does.
std::optional<TSaldoInvoiceData> FindSaldoInvoice(char kind, std::string_view invoice) {
  if (kind == 'O') {
    const auto h = IssuedInvoice(invoice);
    if (!h) return std::nullopt;
    TSaldoInvoiceData d;
    d.VarSymbol = h->VARSYMB.str();
    d.CompanyId = h->ICOODBER.str();
    d.Currency = h->KODMENY.str();
    d.Text = IssuedInvoiceSaldoText(*h);
    d.DueDate = h->DENSPLAT;
    d.OtherDate = h->DENODESL;
    d.Rate = double(h->KURZ);
    return d;
  }
  if (kind != 'D') {
    NoInvoiceBook("FindSaldoInvoice", kind, invoice);
    return std::nullopt;
  }
  const auto h = ReceivedInvoice(invoice);
  if (!h) return std::nullopt;
  TSaldoInvoiceData d;
  d.VarSymbol = h->VARSYMB.str();
  d.CompanyId = h->ICO.str();
  d.Currency = h->KODMENY.str();
  d.Text = ReceivedInvoiceText(*h);
  d.DueDate = h->DENSPLAT;
  d.OtherDate = h->DATLIKVI;
  d.Rate = double(h->KURZ);
  return d;
}

std::optional<TSaldoInvoiceData> FindPaymentInvoice(const TSaldoRecord& payment) {
  TInvoiceForeignData data{};
  const uint8_t result = FindInvoiceForeignData(payment, data, 0);
  // The codes for a missing invoice and for closed books are treated alike. Of the result, just
  // the currency and the rate are filled; the other fields keep their defaults.
  if (result != ilFoundIssued && result != ilFoundReceived) return std::nullopt;
  TSaldoInvoiceData d;
  d.Currency = common::TrimText(data.Currency.view());
  d.Rate = double(data.Rate);
  return d;
}

// The caller's data is written only when an invoice was found, so with the other codes it keeps
// what it held. An issued pair that does not open gives ilBooksClosed, while a received pair that
// is not open ends as ilMissingReceived, because ReceivedInvoice answers both cases with nothing.
uint8_t FindInvoiceBookForeignData(uint8_t kind, const TSaldoRecord& entry, TInvoiceForeignData& data) {
  if (kind == 1) {
    const trade::TIssuedInvoicePair pair;
    if (!pair.Open()) return ilBooksClosed;
    const auto h = trade::ReadIssuedInvoice(entry.FAKT.view());
    if (!h) return ilMissingIssued;
    data.Rate = h->KURZ;
    // A blank currency code is passed on as "0", so the reader of a found invoice does not get an
    // empty one.
    data.Currency.Assign(common::TrimText(h->KODMENY.view()).empty() ? std::string("0") : h->KODMENY.str());
    data.Invoiced = trade::InvoicedAmount(*h);
    data.Invoiced2 = data.Invoiced;
    data.Remaining = trade::InvoiceRemainingAmount(*h);
    return ilFoundIssued;
  }
  if (kind != 2) return ilBooksClosed;
  const auto h = ReceivedInvoice(entry.FAKT.view());
  if (!h) return ilMissingReceived;
  data.Rate = h->KURZ;
  data.Currency.Assign(common::TrimText(h->KODMENY.view()).empty() ? std::string("0") : h->KODMENY.str());
  data.Invoiced = invoices::ReceivedInvoicePrescribedAmount(*h);
  data.Invoiced2 = data.Invoiced;
  data.Remaining = invoices::ReceivedInvoiceBalance(*h);
  return ilFoundReceived;
}

std::optional<TInvoiceBookDetail> FindInvoiceBookDetail(char kind, std::string_view invoice) {
  if (kind == 'O') {
    const auto h = IssuedInvoice(invoice);
    if (!h) return std::nullopt;
    TInvoiceBookDetail d;
    d.VarSymbol = h->VARSYMB.str();
    d.Text = h->TEXTFAKT.str();
    // The customer's telephones from the register (opened for the look-up
    // when it is not open; a unit without customers has none).
    if (!common::IsBlankOrZero(h->CISLODBE.view())) {
      const bool opened = !partners::IsCustomerFileOpen() && ledger::DocumentFileExists(partners::kCustomerFileCode);
      if (opened) partners::OpenCustomerFile();
      // The open state is asked again, since the file may not have been there to open. The
      // telephones are copied out of the shared customer record before the file is closed.
      if (partners::IsCustomerFileOpen() && partners::FindCustomerByNumber(h->CISLODBE.view())) {
        d.Phone = partners::CustomerFile().Record.STelefon.str();
        d.OtherPhone = partners::CustomerFile().Record.OTelefon.str();
      }
      if (opened) partners::CloseCustomerFile();
    }
    return d;
  }
  if (kind != 'D') {
    NoInvoiceBook("InvoiceBookDetail", kind, common::TrimText(invoice));
    return std::nullopt;
  }
  const auto h = ReceivedInvoice(invoice);
  if (!h) return std::nullopt;
  TInvoiceBookDetail d;
  d.VarSymbol = h->VARSYMB.str();
  d.Text = h->TEXTFAKT.str();
  return d;
}

std::optional<double> FindPennyInvoiceRemainder(char type, std::string_view invoice) {
  if (type == 'O') {
    const auto h = IssuedInvoice(invoice);
    if (!h) return std::nullopt;
    return trade::InvoiceRemainingAmount(*h);
  }
  // Another type gives nothing without a log line, unlike in FindSaldoInvoice.
  if (type != 'D') return std::nullopt;
  const auto h = ReceivedInvoice(invoice);
  if (!h) return std::nullopt;
  return invoices::ReceivedInvoiceBalance(*h);
}

void KeepBalanceDayInvoice(const closing::TSaldoEntry& e, double difference) {
  // The issued pair stays open around the mikrosaldo's refresh.
  const trade::TIssuedInvoicePair pair;
  // The hook is tested first: with the mikrosaldo kept, the difference is not written here but
  // arrives through the record built below. Without it a hit in the issued book ends the work, and
  // a miss goes on to the received one.
  if (!common::InsMSaldoHook() && pair.Open() && trade::SetIssuedInvoiceAmount(e.FAKT, e.SUAU, difference)) return;
  const TReceivedInvoiceBooks books;
  if (common::InsMSaldoHook()) {
    TSaldoRecord s{};
    s.SuAu.Assign(e.SUAU);
    s.OBDOBI.Assign(e.OBDOBI);
    s.TYP = e.TYP;
    s.DOKLAD.Assign(e.DOKLAD);
    s.DATUM = e.DATUM;
    s.DATUM_EVID = e.DATUM_EVID;
    s.MD = e.MD;
    s.DAL = e.DAL;
    s.TEXT.Assign(e.TEXT);
    s.ICO.Assign(e.ICO);
    s.VARSYMBOL.Assign(e.VARSYMBOL);
    s.FAKT.Assign(e.FAKT);
    // The account sets decide which accounts keep a mikrosaldo.
    const bool cache = !common::StringCacheState.loaded;
    // The cache and the mikrosaldo file are closed below only if they were opened here, in the
    // reverse order, so a caller that holds them keeps them open.
    if (cache) common::OpenStringCache();
    const bool opened = !ledger::IsMicroSaldoOpen();
    if (opened) ledger::OpenMicroSaldoFile();
    TMicroSaldoRecord now, old;
    MakeMicroSaldoFromSaldo(s, now);
    // An insert has no former record, so both arguments of the update start as the same one.
    old = now;
    UpdateMicroSaldo(kMsInsert, old, now);
    // When the update reports that it did nothing, the invoice has nothing new to take over and is
    // not refreshed.
    if (LastMicroSaldoAction() != kMsNone) RefreshMicroSaldoInvoice(now.FAKTURA.view(), now.SuAu.view());
    if (opened) ledger::CloseMicroSaldoFile();
    if (cache) common::CloseStringCache();
    return;
  }
  const std::string number = common::RightAlignNumber(common::TrimText(e.FAKT), 10);
  // A received invoice is prescribed on the DAL side, hence the turned sign: an entry with MD 0
  // and DAL 50 has the difference -50, and the invoice gets +50.
  if (!invoices::SetReceivedInvoiceExchangeDifference(number, e.SUAU, -difference))
    WriteProgramLogLine(std::string("Kurzový rozdíl faktury k rozvahovému dni - neprovedeno: faktura "_kam) +
                        common::TrimText(e.FAKT) + std::string(" není mezi vystavenými ani přijatými fakturami"_kam));
}

void ResetInvoiceExchangeDifference(const TSaldoRecord& entry) {
  {
    // The inner block lets go of the issued pair before the received books are opened.
    const trade::TIssuedInvoicePair pair;
    if (pair.Open() && trade::SetIssuedInvoiceAmount(entry.FAKT.view(), entry.SuAu.view(), 0)) return;
  }
  const TReceivedInvoiceBooks books;
  if (!invoices::SetReceivedInvoiceExchangeDifference(entry.FAKT.view(), entry.SuAu.view(), 0))
    WriteProgramLogLine(std::string("Nulování kurzového rozdílu faktury - neprovedeno: faktura "_kam) +
                        common::TrimText(entry.FAKT.view()) +
                        std::string(" není mezi vystavenými ani přijatými fakturami"_kam));
}

}  // namespace orb::receivables
