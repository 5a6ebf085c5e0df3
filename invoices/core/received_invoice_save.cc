#include "invoices/core/received_invoice_save.h"

#include <memory>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "invoices/core/received_invoice_payment.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "recfile/save_unit.h"
#include "common/number_text.h"
#include "common/shell_values.h"

namespace orb::invoices {

namespace {

uint8_t* Bytes(TReceivedInvoiceHeader& h) { return reinterpret_cast<uint8_t*>(&h); }
uint8_t* Bytes(TReceivedInvoiceLine& l) { return reinterpret_cast<uint8_t*>(&l); }

// The line table that belongs to a header table of the current or the
// second pair.
recfile::TRecordFile* LinesOf(recfile::TRecordFile* headerTable) {
  for (TReceivedInvoiceFiles* f : {&ReceivedInvoiceFiles(), &SecondReceivedInvoiceFiles()})
    if (f->Header == headerTable) return f->Lines;
  return nullptr;
}

// The payment state of the invoice this one cancels, else of this one.
void RefreshPaymentOf(const TReceivedInvoiceHeader& h) {
  if (!common::InsMSaldoHook()) return;
  const bool cancels = !common::IsBlankOrZero(common::TrimText(h.STORNOFA.view()));
  RefreshReceivedInvoicePayment(cancels ? h.STORNOFA.view() : h.CISLOFA.view(), h.SUAUDODA.view());
}

// Lines of the header read quietly (a missing one is skipped).
void ReadStoredLines(const TReceivedInvoiceHeader& h, recfile::TRecordFile* lines, TReceivedInvoiceLines& a) {
  ClearReceivedInvoiceLines(a);
  const int count = ReceivedInvoiceLineCount(h);
  for (int n = 1; n <= count; ++n) {
    TReceivedInvoiceLine l{};
    l.CISRADKU = ReceivedInvoiceLineKey(h.CISLOFA.view(), n);
    if (recfile::ReadRecordByMainKey(lines, Bytes(l))) a.Slots[size_t(n - 1)] = l;
    else recfile::ResetEngineStatus();
  }
}

// Removes the lines a failed save added (never a record of another
// invoice that holds the same number).
void RemoveAddedLines(const TReceivedInvoiceHeader& h, int added, recfile::TRecordFile* lines) {
  for (int n = 1; n <= added; ++n) {
    TReceivedInvoiceLine l{};
    l.CISRADKU = ReceivedInvoiceLineKey(h.CISLOFA.view(), n);
    if (!recfile::DeleteRecordByKey(lines, Bytes(l), 1)) recfile::ResetEngineStatus();
  }
}

// The stored invoice written back as it was: its lines under their old
// numbers and its header.
void RestoreStoredInvoice(TReceivedInvoiceHeader before, TReceivedInvoiceLines& stored, recfile::TRecordFile* lines,
                          recfile::TRecordFile* headers) {
  for (TReceivedInvoiceLine& l : stored.Slots)
    if (!common::TrimText(l.CISRADKU.view()).empty())
      if (!recfile::AddRecordWithKeys(lines, Bytes(l))) recfile::ResetEngineStatus();
  if (!recfile::AddRecordWithKeys(headers, Bytes(before))) recfile::ResetEngineStatus();
}

}  // namespace

TWriteSections::TWriteSections(recfile::TRecordFile* a, recfile::TRecordFile* b) : a_(a), b_(b) {
  recfile::BeginRecordFileWrite(a_);
  if (!recfile::EngineStatus().ok) return;
  openA_ = true;
  recfile::BeginRecordFileWrite(b_);
  if (!recfile::EngineStatus().ok) return;
  openB_ = true;
}

TWriteSections::~TWriteSections() {
  // A failure of the operation stays the status the caller reports.
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  if (openB_) recfile::EndRecordFileWrite(b_);
  if (openA_) recfile::EndRecordFileWrite(a_);
  if (!kept.ok) recfile::EngineStatus() = kept;
}

bool SaveReceivedInvoice(TReceivedInvoiceLines& a, TReceivedInvoiceHeader& h, const TReceivedInvoiceHeader& before,
                         recfile::TRecordFile* lineTable, recfile::TRecordFile* headerTable) {
  NormalizeReceivedInvoiceHeader(h);
  const bool repair = headerTable->UpdateMode != 0;
  bool saved = false, hadPayment = false;
  {
    // The invoice, its lines and what it changes in the mikrosaldo and the
    // saldokonto are one save unit: a crash half-way leaves none of it.
    recfile::TSaveUnit unit;
    TWriteSections sections(headerTable, lineTable);
    if (!sections.Open()) return false;
    auto stored = std::make_unique<TReceivedInvoiceLines>();
    TReceivedInvoiceHeader old = before;
    if (repair) {
      // Refused, not overwritten, when another station saved it meanwhile.
      if (!recfile::CheckRecordUnchanged(headerTable, Bytes(old), 1)) return false;
      ReadStoredLines(old, lineTable, *stored);
      if (!DeleteReceivedInvoice(headerTable, Bytes(old), 0)) return false;
      hadPayment = ReceivedInvoicePaidAmount(before) != 0;
    }
    int added = 0;
    saved = SaveReceivedInvoiceLines(a, h, lineTable, &added) && recfile::AddRecordWithKeys(headerTable, Bytes(h));
    if (!saved) {
      // The record layer reported the failure; nothing of the new state
      // stays (the header add rolls its own keys back), and a repaired
      // invoice is put back as it was stored.
      const recfile::TEngineStatus failure = recfile::EngineStatus();
      recfile::ResetEngineStatus();
      RemoveAddedLines(h, added, lineTable);
      if (repair) RestoreStoredInvoice(before, *stored, lineTable, headerTable);
      recfile::EngineStatus() = failure;
      WarningHook(BoxedLineHook(std::string("Uložení faktury"_kam)) +
                  std::string(repair ? "Opravenou fakturu se nepodařilo uložit, zůstává uložena v původní podobě."_kam
                                     : "Fakturu se nepodařilo uložit."_kam));
    } else {
      RefreshPaymentOf(h);
    }
    if (!unit.End(saved) && saved) {
      saved = false;
      recfile::ReportRecordFileError(headerTable);
    }
    if (saved) {
      recfile::FlushRecordFile(headerTable);
      recfile::FlushRecordFile(lineTable);
    }
  }
  if (saved && repair && hadPayment && common::TrimText(h.SUAUDODA.view()) != common::TrimText(before.SUAUDODA.view()))
    WarningHook(BoxedLineHook(std::string("Změna Suau dodavatele"_kam)) +
                std::string("Nezapomeňte opravit související doklady úhrad."_kam));
  return saved;
}

bool DeleteReceivedInvoice(recfile::TRecordFile* headerTable, uint8_t* record, int32_t) {
  recfile::TRecordFile* lines = LinesOf(headerTable);
  if (lines == nullptr) return recfile::DeleteRecordByKey(headerTable, record, 1);
  TReceivedInvoiceHeader h = *reinterpret_cast<const TReceivedInvoiceHeader*>(record);
  bool deleted = false;
  // The lines, the mikrosaldo entries and the header go as one save unit,
  // whole across a crash; a delete the user stops half-way keeps what it
  // deleted, as it always did.
  recfile::TSaveUnit unit;
  {
    TWriteSections sections(headerTable, lines);
    if (sections.Open() && DeleteReceivedInvoiceLines(h, lines)) {
      UpdateReceivedInvoiceMicroSaldo(3, &h, nullptr, nullptr, nullptr, 0);
      RefreshPaymentOf(h);
      deleted = recfile::DeleteRecordByKey(headerTable, record, 1);
      recfile::FlushRecordFile(headerTable);
      recfile::FlushRecordFile(lines);
    }
  }
  unit.End(true);
  return deleted;
}

}  // namespace orb::invoices
