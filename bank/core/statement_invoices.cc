/*
 * Turns a statement line into a mikrosaldo entry and reads and rewrites received invoice headers
 * by number. A payment change goes through FindReceivedInvoice, which gives the stored header and
 * its record number, and then UpdateReceivedInvoice, which needs both back. A failed read or
 * update clears the engine status and returns false.
 */
#include "bank/core/statement_invoices.h"

#include <cstddef>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "invoices/core/received_invoice_payment.h"
#include "ledger/core/micro_saldo.h"
#include "receivables/core/micro_saldo_update.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "common/number_text.h"

namespace orb::bank {

namespace {

bool NoInvoiceList(std::string_view kind) {
  WarningHook(std::string("Seznam "_kam) + std::string(kind) +
              std::string(" faktur pro výběr zatím není k dispozici."_kam));
  return false;
}

}  // namespace

bool NoInvoiceListForSelection(std::string_view kind) { return NoInvoiceList(kind); }

THook<bool(std::string&)> SelectIssuedInvoiceHook{
    [](std::string&) { return NoInvoiceList(std::string("vystavených"_kam)); },
    TStandIn{"SelectIssuedInvoiceHook", "trade-documents"}};

// The builder copies a whole record into the caller's bytes, so the struct and the record length
// must stay equal.
static_assert(sizeof(ledger::TMicroSaldoRecord) == ledger::kMicroSaldoRecordLength);

bool MakeMicroSaldoFromBankLine(const TBankDocumentHeader& header, const TBankDocumentLine& line, int lineNumber,
                                bool advance, uint8_t* microSaldo) {
  // Works on a copy because the advance entry swaps the invoice number, while the caller goes on
  // using its line.
  TBankDocumentLine l = line;
  // The advance invoice's entry books against the advance.
  if (advance) l.FAKTURA = l.CISLOFAZAL;
  ledger::TMicroSaldoRecord r;
  if (!receivables::MakeMicroSaldoFromBankLine(header, l, lineNumber, r)) return false;
  if (advance) {
    r.TYP = 'b';
    r.TEXT.Assign(std::string("Úhrada zálohy:"_kam) + common::TrimText(line.CISLOFAZAL.view()));
    // Normalised again because the type and text were changed after the builder had finished.
    ledger::NormalizeMicroSaldoRecord(r);
  }
  std::memcpy(microSaldo, &r, sizeof r);
  return true;
}

bool FindReceivedInvoice(std::string_view number, invoices::TReceivedInvoiceHeader& h, int32_t& record) {
  if (!invoices::AreReceivedInvoiceFilesOpen()) return false;
  h = invoices::TReceivedInvoiceHeader{};
  // The key must have the stored alignment, so "123" is trimmed and right-aligned in 10 before the
  // read.
  h.CISLOFA = common::RightAlignNumber(common::TrimText(number.substr(0, 10)), 10);
  record = 0;
  if (recfile::ReadRecordByKeyRef(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h), 1, record))
    return true;
  recfile::ResetEngineStatus();
  return false;
}

// The old image must be the header as read; the new one is normalised in place.
bool UpdateReceivedInvoice(const invoices::TReceivedInvoiceHeader& old, invoices::TReceivedInvoiceHeader& now,
                           int32_t record) {
  invoices::NormalizeReceivedInvoiceHeader(now);
  if (recfile::UpdateRecord(invoices::ReceivedInvoiceFiles().Header, reinterpret_cast<const uint8_t*>(&old),
                            reinterpret_cast<const uint8_t*>(&now), record))
    return true;
  recfile::ResetEngineStatus();
  return false;
}

bool AdvanceInvoicesSettle() { return shell::GlobalSwitch("Zalohy", "AktivovatPlneHrazeneZalohy"); }

}  // namespace orb::bank
