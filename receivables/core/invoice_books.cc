#include "receivables/core/invoice_books.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "invoices/core/received_invoice_payment.h"
#include "ledger/core/micro_saldo.h"
#include "receivables/core/micro_saldo_update.h"
#include "common/shell_values.h"
#include "common/group_totals.h"

#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "common/number_text.h"

namespace orb::receivables {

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
  h.CISLOFA = common::RightAlignNumber(common::TrimText(number.substr(0, std::min<size_t>(10, number.size()))), 10);
  if (recfile::ReadRecordByKey(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h), 1)) return true;
  recfile::ResetEngineStatus();
  return false;
}

std::string ReceivedInvoiceText(const invoices::TReceivedInvoiceHeader& h) {
  std::string text = common::TrimText(h.NAZEDODA.view()) + "," + common::TrimText(h.TEXTFAKT.view());
  if (text.size() > 56) text.resize(56);
  return text;
}

namespace {

std::optional<invoices::TReceivedInvoiceHeader> ReceivedInvoice(std::string_view number) {
  TReceivedInvoiceBooks books;
  invoices::TReceivedInvoiceHeader h;
  if (!ReadReceivedInvoice(number, h)) return std::nullopt;
  return h;
}

}  // namespace

std::optional<TSaldoInvoiceData> FindSaldoInvoice(char kind, std::string_view invoice) {
  if (kind != 'D') return FindSaldoInvoiceHook.Default()(kind, invoice);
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
  if (result != ilFoundIssued && result != ilFoundReceived) return std::nullopt;
  TSaldoInvoiceData d;
  d.Currency = common::TrimText(data.Currency.view());
  d.Rate = double(data.Rate);
  return d;
}

uint8_t FindInvoiceBookForeignData(uint8_t kind, const TSaldoRecord& entry, TInvoiceForeignData& data) {
  if (kind != 2) return InvoiceForeignDataHook.Default()(kind, entry, data);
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
  if (kind != 'D') return InvoiceBookDetailHook.Default()(kind, invoice);
  const auto h = ReceivedInvoice(invoice);
  if (!h) return std::nullopt;
  TInvoiceBookDetail d;
  d.VarSymbol = h->VARSYMB.str();
  d.Text = h->TEXTFAKT.str();
  return d;
}

std::optional<double> FindPennyInvoiceRemainder(char type, std::string_view invoice) {
  if (type != 'D') return PennyInvoiceRemainderHook.Default()(type, invoice);
  const auto h = ReceivedInvoice(invoice);
  if (!h) return std::nullopt;
  return invoices::ReceivedInvoiceBalance(*h);
}

void KeepBalanceDayInvoice(const closing::TSaldoEntry& e, double difference) {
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
    if (cache) common::OpenStringCache();
    const bool opened = !ledger::IsMicroSaldoOpen();
    if (opened) ledger::OpenMicroSaldoFile();
    TMicroSaldoRecord now, old;
    MakeMicroSaldoFromSaldo(s, now);
    old = now;
    UpdateMicroSaldo(kMsInsert, old, now);
    if (LastMicroSaldoAction() != kMsNone) RefreshMicroSaldoInvoice(now.FAKTURA.view(), now.SuAu.view());
    if (opened) ledger::CloseMicroSaldoFile();
    if (cache) common::CloseStringCache();
    return;
  }
  const std::string number = common::RightAlignNumber(common::TrimText(e.FAKT), 10);
  if (!invoices::SetReceivedInvoiceExchangeDifference(number, e.SUAU, -difference))
    WriteProgramLogLine(std::string("Kurzový rozdíl faktury k rozvahovému dni - neprovedeno: faktura "_kam) +
                        common::TrimText(e.FAKT) + std::string(" není mezi vystavenými ani přijatými fakturami"_kam));
}

void ResetInvoiceExchangeDifference(const TSaldoRecord& entry) {
  const TReceivedInvoiceBooks books;
  if (!invoices::SetReceivedInvoiceExchangeDifference(entry.FAKT.view(), entry.SuAu.view(), 0))
    ResetInvoiceExchangeDifferenceHook.Default()(entry);
}

}  // namespace orb::receivables
