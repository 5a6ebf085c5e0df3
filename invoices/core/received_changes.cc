/*
 * Changes stored headers of received invoices without the entry form, one at a time or over the
 * marked records, and prepares a mikrosaldo entry for an invoice. Each change follows the same
 * path: copy the header, edit it in memory, then give both to RewriteReceivedInvoiceHeader. That
 * function writes at the table's CurrentRecord, so the current record must be the one the header
 * was read from. The functions used in walks return true to go on to the next invoice and false to
 * stop.
 */
#include "invoices/core/received_changes.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "invoices/core/received_supplier.h"
#include "invoices/core/received_invoice_payment.h"
#include "invoices/core/received_marks.h"
#include "records/partners/suppliers.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/shell_values.h"

namespace orb::invoices {

namespace {

uint8_t* Bytes(TReceivedInvoiceHeader& h) { return reinterpret_cast<uint8_t*>(&h); }
uint8_t* Bytes(TReceivedInvoiceLine& l) { return reinterpret_cast<uint8_t*>(&l); }
std::string Number(const TReceivedInvoiceHeader& h) { return common::TrimText(h.CISLOFA.view()); }
const std::string kClosedText(std::string("Faktura je uzavřena daňovou nebo účetní uzávěrkou."_kam));

}  // namespace

// h is normalised in place, so after the call the caller holds the form sent to the file. The
// engine status is cleared after a failure too, which leaves the result as the caller's sign that
// the write failed.
bool RewriteReceivedInvoiceHeader(recfile::TRecordFile* table, const TReceivedInvoiceHeader& before,
                                  TReceivedInvoiceHeader& h) {
  NormalizeReceivedInvoiceHeader(h);
  const bool ok =
      recfile::UpdateRecord(table, reinterpret_cast<const uint8_t*>(&before), Bytes(h), table->CurrentRecord);
  recfile::ResetEngineStatus();
  return ok;
}

// Either field is enough. CISUZ141 is also a field of the closing marks in
// received_closing_source.cc, so cancelling a closing lifts that half of the lock.
bool IsReceivedInvoiceLocked(const TReceivedInvoiceHeader& h) { return h.CISUZ141 != 0 || h.UZAV_DPH != 0; }

// The result is true for a locked invoice and after a failed write as well, so one such invoice
// does not end the walk over the others.
bool ChangeInvoicePeriodTo(recfile::TRecordFile* table, TReceivedInvoiceHeader& h, std::string_view period) {
  if (IsReceivedInvoiceLocked(h)) {
    WarningHook(BoxedLineHook("Zákaz změny období"_kam) + std::string("Faktura číslo : "_kam) + Number(h) + "~" +
                kClosedText);
    return true;
  }
  const TReceivedInvoiceHeader before = h;
  h.OBDOBI = period;
  // The mikrosaldo is touched after the header has been stored, and when its hook says it is kept;
  // a failed write leaves it in step with the old period.
  if (RewriteReceivedInvoiceHeader(table, before, h) && common::InsMSaldoHook()) {
    // The mikrosaldo follows the header and each line of the invoice.
    UpdateReceivedInvoiceMicroSaldo(2, &before, &h, nullptr, nullptr, 0);
    recfile::TRecordFile* lines = ReceivedInvoiceFiles().Lines;
    // Lines are found by a key made of the invoice number and the line's order from 1. A missing
    // line is reported and skipped, and the rest still follow.
    for (int k = 1; lines != nullptr && k <= ReceivedInvoiceLineCount(h); ++k) {
      TReceivedInvoiceLine l{};
      l.CISRADKU = ReceivedInvoiceLineKey(h.CISLOFA.view(), k);
      int32_t number = 0;
      if (!recfile::ReadRecordByMainKeyRef(lines, Bytes(l), number)) {
        recfile::ResetEngineStatus();
        WarningHook("Záznam nebyl nalezen !"_kam);
        continue;
      }
      // The line is passed as both old and new because the change lies in the header's period
      // alone.
      UpdateReceivedInvoiceMicroSaldo(2, &before, &h, &l, &l, k);
    }
  }
  return true;
}

// The lock is tested first, so a locked invoice from an old period reports 1. The limit belongs to
// the message in MoveReducedClaimToFullClaim, which names 01-2001 as the first period allowed.
int ClaimMoveRefusal(const TReceivedInvoiceHeader& h) {
  if (IsReceivedInvoiceLocked(h)) return 1;
  if (common::PeriodNumber(h.OBDOBI.view()) <= 10100) return 2;
  return 0;
}

// Amounts are added, not overwritten, so what already stood in the full claim is kept: 100 moved
// onto 50 gives 150 and leaves 0 behind. Repeating the move adds zeros and changes nothing.
void MoveCoefficientSetToFullClaim(TReceivedInvoiceHeader& h) {
  h.NAROKDPH = 0;
  const struct {
    TReal48* from;
    TReal48* to;
  } moves[4] = {{&h.ZAKL1DPH, &h.ZDPH_SS_1},
                {&h.ZAKL2DPH, &h.ZDPH_ZS_1},
                {&h.CAST1DPH, &h.HDPH_SS_1},
                {&h.CAST2DPH, &h.HDPH_ZS_1}};
  for (const auto& m : moves) {
    *m.to = double(*m.to) + double(*m.from);
    *m.from = 0.0;
  }
}

bool MoveReducedClaimToFullClaim(recfile::TRecordFile* table, TReceivedInvoiceHeader& h) {
  const std::string title = BoxedLineHook("Zákaz změny typu odpočtu DPH"_kam);
  // For a refused invoice the answer decides only whether the walk goes on. Even after "yes" this
  // invoice stays as it was, because both cases return before the move.
  switch (ClaimMoveRefusal(h)) {
    case 1:
      return QuestionHook(title + std::string("Faktura číslo : "_kam) + Number(h) + "~" + kClosedText + "~" +
                          std::string("Pokračovat v akci?"_kam));
    case 2:
      return QuestionHook(title + std::string("Faktura číslo : "_kam) + Number(h) + std::string(", období ["_kam) +
                          h.OBDOBI.str() + "]~" +
                          std::string("Opravovat typ odpočtu je možno pro období [01-2001] a vyšší."_kam) + "~" +
                          std::string("Pokračovat v akci?"_kam));
    default: break;
  }
  const TReceivedInvoiceHeader before = h;
  MoveCoefficientSetToFullClaim(h);
  RewriteReceivedInvoiceHeader(table, before, h);
  return true;
}

void ChangeMarkedInvoicesDeduction(recfile::TRecordFile* table) {
  if (!QuestionHook(BoxedLineHook("Změna typu odpočtu"_kam) +
                    std::string("Program převede u všech označených faktur údaje DPH ze skupiny <Krácení nároku> "
                                "do skupiny <Plný nárok na odpočet>.~Pokračovat v akci?"_kam)))
    return;
  TReceivedInvoiceHeader buffer{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "Změna odpočtu"_kam, table, Bytes(buffer),
                                 [](recfile::TRecordFile* t, uint8_t* r) {
                                   return MoveReducedClaimToFullClaim(t, *reinterpret_cast<TReceivedInvoiceHeader*>(r));
                                 });
  recfile::ResetEngineStatus();
}

// A missing table or a declined question gives 0, the same as a run that rewrote nothing.
int FillSupplierData(recfile::TRecordFile* table, bool ask) {
  if (table == nullptr) return 0;
  if (ask && !QuestionHook(BoxedLineHook("Doplnění údajů o dodavatelích"_kam) +
                           std::string("Program projde všechny přijaté faktury a do každé faktury doplní údaje "
                                       "podle číselníku dodavatelů.~Pokračovat v akci ?"_kam)))
    return 0;
  int rewritten = 0;
  TReceivedInvoiceHeader h{};
  std::string key;
  int32_t number = 0;
  recfile::ClearKeyPosition(table, 1);
  while (recfile::ReadNextByKey(table, Bytes(h), 1, number, key)) {
    partners::TSupplierRecord s{};
    // An invoice whose supplier is not found keeps its data and is not counted.
    if (!FindSupplierOfReceivedInvoice(h, s)) continue;
    const TReceivedInvoiceHeader before = h;
    h.NAZEDODA = s.NazDoda1.view();
    h.ICO = s.IcoDoda.view();
    h.DIC_DODA = s.DicDoda.view();
    h.FYZOSOBA = s.FyzOsoba;
    h.NAZEDOD2 = s.NazDoda2.view();
    h.ADRESA1 = s.Adresa1.view();
    h.ADRESA2 = s.Adresa2.view();
    h.PSC = s.Psc.view();
    // The key walk returns the record number in a variable, while the rewrite works at
    // CurrentRecord; without this line another record would be the target.
    table->CurrentRecord = number;
    // The first failed write ends the run; the invoices rewritten before it stay changed and
    // counted.
    if (!RewriteReceivedInvoiceHeader(table, before, h)) break;
    ++rewritten;
    // The rewrite may move the position in the key, so this invoice is found again and the next
    // read goes on from it.
    recfile::FindKeyExact(table, key, number, 1);
  }
  recfile::ResetEngineStatus();
  recfile::FlushRecordFile(table);
  return rewritten;
}

bool AcceptInvoiceForPayment(const TReceivedInvoiceHeader& h) {
  if (!common::IsZeroAmount(ReceivedInvoiceBalance(h))) return true;
  return QuestionHook(BoxedLineHook("Faktura je už uhrazena"_kam) +
                      std::string("~Chcete fakturu znovu převzít k provedení úhrady (přeplatku) ?"_kam));
}

// The default gives no account and returns false, so ChangeMarkedInvoicesPayingAccount ends before
// it writes to an invoice.
THook<bool(std::string&, std::string&)> PickPayingBankAccountHook(
    [](std::string&, std::string&) {
      WriteProgramLogLine(
          std::string("Výběr bankovního účtu - neprovedeno: seznam bankovních účtů zatím není k dispozici"_kam));
      WarningHook(BoxedLineHook("Změna účtu"_kam) +
                  std::string("Seznam bankovních účtů zatím není v této verzi programu k dispozici."_kam));
      return false;
    },
    TStandIn{"PickPayingBankAccountHook", "bank"});

bool SetInvoicePayingAccount(recfile::TRecordFile* table, TReceivedInvoiceHeader& h, std::string_view bankCode,
                             std::string_view account) {
  const TReceivedInvoiceHeader before = h;
  h.KODVRUB = bankCode;
  h.UCETVRUB = account;
  RewriteReceivedInvoiceHeader(table, before, h);
  return true;
}

namespace {
// The walk's callback captures nothing, so the picked account reaches it through these two; they
// are set just before the walk.
std::string gPayingCode, gPayingAccount;
}  // namespace

void ChangeMarkedInvoicesPayingAccount(recfile::TRecordFile* table) {
  if (table == nullptr) return;
  // Kept because the walk works through other records; it is put back at the end so that the
  // caller finds the table where it was.
  const int32_t current = table->CurrentRecord;
  // The mark is a toggle, so an invoice already marked must be left alone or it would drop out of
  // the selection. The new mark remains even when no account is picked afterwards.
  if (current > 0 && !recfile::IsRecordMarked(recfile::SelectionState.Selection, current) &&
      SelectInvoiceForPaymentOrder(table, current))
    recfile::ToggleRecordMark(table, current, recfile::SelectionState.Selection);
  std::string code, account;
  if (!PickPayingBankAccountHook(code, account)) return;
  gPayingCode = code;
  gPayingAccount = account;
  TReceivedInvoiceHeader buffer{};
  recfile::ForEachSelectedRecord(
      recfile::SelectionState.Selection, "", table, Bytes(buffer), [](recfile::TRecordFile* t, uint8_t* r) {
        return SetInvoicePayingAccount(t, *reinterpret_cast<TReceivedInvoiceHeader*>(r), gPayingCode, gPayingAccount);
      });
  recfile::ResetEngineStatus();
  recfile::FlushRecordFile(table);
  table->CurrentRecord = current;
}

// Starts from the entry made for the header (no line, order 0) and then overwrites the fields that
// differ. Normalising comes last so that it works on the final values.
void PrepareMicroSaldoEntry(const TReceivedInvoiceHeader& h, ledger::TMicroSaldoRecord& r) {
  MakeMicroSaldoFromReceivedInvoice(h, nullptr, 0, r);
  r.OBDOBI.Assign(common::PeriodSettings.ucetniObdobi);
  r.DATUM = common::WorkingDate();
  r.MD = 0.0;
  r.DAL = 0.0;
  r.TEXT.Assign("Oprava");
  r.DRUH = 0;
  r.TYP = 'X';
  ledger::NormalizeMicroSaldoRecord(r);
}

}  // namespace orb::invoices
