/*
 * Changes received invoices in place, one at a time or over the marked records. A change copies
 * the header first, alters it and hands both images to one shared rewriting routine, which works
 * on the table's current record. The walks over marked invoices pass each record to a
 * single-invoice function whose answer decides whether the walk goes on. The supplier refill
 * instead walks the whole table by key and keeps its own position.
 */
#include "invoices/received_changes.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "invoices/received_invoice_form.h"
#include "invoices/received_invoice_payment.h"
#include "partners/suppliers.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "ui/common/amounts.h"
#include "ui/common/number_text.h"
#include "ui/common/periods.h"
#include "ui/common/amount_pictures.h"
#include "ui/common/date_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/period_checks.h"

namespace orb::invoices {

namespace {

uint8_t* Bytes(TReceivedInvoiceHeader& h) { return reinterpret_cast<uint8_t*>(&h); }
std::string Number(const TReceivedInvoiceHeader& h) { return ui::TrimText(h.CISLOFA.view()); }
const std::string kClosedText(std::string("Faktura je uzavřena daňovou nebo účetní uzávěrkou."_kam));

// Rewrites the header against the copy taken before the change.
bool Rewrite(recfile::TRecordFile* table, const TReceivedInvoiceHeader& before, TReceivedInvoiceHeader& h) {
  // The header is normalised in the caller's variable, so after the call h holds the image that
  // was handed to the update. The before copy must be taken ahead of the first change, because it
  // stands for the record as it was read.
  NormalizeReceivedInvoiceHeader(h);
  const bool ok = recfile::UpdateRecord(table, reinterpret_cast<const uint8_t*>(&before), Bytes(h),
                                        table->CurrentRecord);
  // The engine status is cleared after success and failure alike; a caller learns of a failed
  // update only from the returned value.
  recfile::ResetEngineStatus();
  return ok;
}

// Carries the period into the walk's callback, which captures nothing. It must be set before the
// walk starts.
std::string gChosenPeriod;

// Drops the blanks inside the text as well as those at its ends: "12 34 " becomes "1234".
std::string NoBlanksOf(std::string_view t) {
  std::string out;
  for (char c : t)
    if (c != ' ') out += c;
  return out;
}

}  // namespace

bool EditInvoicePayment(recfile::TRecordFile* table, TReceivedInvoiceHeader& h) {
  const TReceivedInvoiceHeader before = h;
  // The dialog works on this second copy, so leaving it without confirming keeps h and the record
  // as they were.
  TReceivedInvoiceHeader edited = h;
  int32_t paidOn = h.DATUHRAD;  // the packed field is not aligned for the entry
  auto setup = [&edited, &paidOn](ui::TEntryScreen& s, void*, int& column, int& row) {
    const std::string amount = ui::AmountEntryPicture();
    ui::AddRealField(s, " Fakturovaná částka : "_kam, 1, 2, amount, 1, 25, 0, -1e12, 1e12, 2, edited.FAKTKCS);
    ui::ProtectFieldRange(s, 0, 0, true);
    ui::AddRealField(s, "    Uhrazená částka : "_kam, 2, 2, amount, 2, 25, 0, -1e12, 1e12, 2, edited.UHRADKCS);
    ui::AddDateField(s, "         Úhrada dne : "_kam, 3, 2, ui::LongDatePicture(), 3, 25, 0, 0, 0x7FFFFFFF,
                     paidOn);
    ui::AddRealField(s, "    Kurzové rozdíly : "_kam, 4, 2, "##,###,###.##", 4, 25, 0, -1e12, 1e12, 2, edited.KURZROZD);
    column = 2;
    row = 6;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 46, 8,
                     std::string(" Doplňující údaje faktury ["_kam) + NoBlanksOf(h.CISLOFA.view()) + "]"))
    return false;
  // The date was entered in the aligned local variable and has to be put back before the copy is
  // taken over into h.
  edited.DATUHRAD = paidOn;
  h = edited;
  // The result is not passed on: the answer is true once the dialog is confirmed, so a failed
  // rewrite does not stop a walk over marked invoices.
  Rewrite(table, before, h);
  recfile::FlushRecordFile(table);
  return true;
}

void EditMarkedInvoicesPayment(recfile::TRecordFile* table) {
  TReceivedInvoiceHeader buffer{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", table, Bytes(buffer),
                                 [](recfile::TRecordFile* t, uint8_t* r) {
                                   return EditInvoicePayment(t, *reinterpret_cast<TReceivedInvoiceHeader*>(r));
                                 });
  recfile::ResetEngineStatus();
}

// Either mark alone is enough to lock the invoice against changes of its period and of its
// deduction type.
bool IsReceivedInvoiceLocked(const TReceivedInvoiceHeader& h) { return h.CISUZ141 != 0 || h.UZAV_DPH != 0; }

bool ChangeInvoicePeriodTo(recfile::TRecordFile* table, TReceivedInvoiceHeader& h, std::string_view period) {
  if (IsReceivedInvoiceLocked(h)) {
    WarningHook(BoxedLineHook("Zákaz změny období"_kam) + std::string("Faktura číslo : "_kam) + Number(h) + "~" +
                kClosedText);
    // True although nothing was changed, so one locked invoice does not end the walk for the
    // marked ones after it.
    return true;
  }
  const TReceivedInvoiceHeader before = h;
  h.OBDOBI = period;
  // The saldo is moved only after the header was really rewritten; otherwise it would follow a
  // period the stored invoice does not have. It needs both images, the old and the new.
  if (Rewrite(table, before, h)) {
    // The mikrosaldo follows the header and each line of the invoice.
    UpdateReceivedInvoiceMicroSaldo(2, &before, &h, nullptr, nullptr, 0);
  }
  return true;
}

void ChangeMarkedInvoicesPeriod(recfile::TRecordFile* table) {
  if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0) {
    WarningHook(BoxedLineHook("Vyberte záznamy pro změnu období"_kam) +
                std::string("Záznamy vyberte klávesou Enter nebo +."_kam));
    return;
  }
  // The current accounting period is offered as the starting value; leaving the question ends the
  // action before any invoice is touched.
  std::string period = ui::PeriodSettings.ucetniObdobi;
  if (!ui::AskPeriodWithCheck(period, "Ve vybraných fakturách nastavit období"_kam)) return;
  gChosenPeriod = period;
  TReceivedInvoiceHeader buffer{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "Změna období"_kam, table, Bytes(buffer),
                                 [](recfile::TRecordFile* t, uint8_t* r) {
                                   return ChangeInvoicePeriodTo(t, *reinterpret_cast<TReceivedInvoiceHeader*>(r),
                                                                gChosenPeriod);
                                 });
  recfile::ResetEngineStatus();
}

// The lock is tested first, so a locked invoice from a period that is too old gives 1, not 2.
int ClaimMoveRefusal(const TReceivedInvoiceHeader& h) {
  if (IsReceivedInvoiceLocked(h)) return 1;
  if (ui::PeriodNumber(h.OBDOBI.view()) <= 10100) return 2;
  return 0;
}

// Amounts are added, not overwritten: ZAKL1DPH 100 and ZDPH_SS_1 50 end as 0 and 150. Since the
// sources are cleared, a repeated call adds nothing more.
void MoveCoefficientSetToFullClaim(TReceivedInvoiceHeader& h) {
  h.NAROKDPH = 0;
  const struct {
    TReal48* from;
    TReal48* to;
  } moves[4] = {{&h.ZAKL1DPH, &h.ZDPH_SS_1}, {&h.ZAKL2DPH, &h.ZDPH_ZS_1}, {&h.CAST1DPH, &h.HDPH_SS_1},
                {&h.CAST2DPH, &h.HDPH_ZS_1}};
  for (const auto& m : moves) {
    *m.to = double(*m.to) + double(*m.from);
    *m.from = 0.0;
  }
}

bool MoveReducedClaimToFullClaim(recfile::TRecordFile* table, TReceivedInvoiceHeader& h) {
  const std::string title = BoxedLineHook("Zákaz změny typu odpočtu DPH"_kam);
  // For a refused invoice the user's answer becomes the walk's: yes goes on to the next marked
  // invoice, no stops the walk. The refused invoice stays unchanged in both cases.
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
  Rewrite(table, before, h);
  return true;
}

void ChangeMarkedInvoicesDeduction(recfile::TRecordFile* table) {
  // Asked once for the whole selection; further questions come only for invoices that are refused.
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

// Returns the number of headers rewritten, which is 0 without a table or after a negative answer.
// With ask false the walk starts at once.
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
  // Clearing the position makes the walk begin at the start of key 1, wherever the list stood
  // before.
  recfile::ClearKeyPosition(table, 1);
  while (recfile::ReadNextByKey(table, Bytes(h), 1, number, key)) {
    // Created anew for each invoice, so no data of the previous supplier can remain in it. An
    // invoice without a supplier found is passed over and not counted.
    partners::TSupplierRecord s{};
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
    // The rewrite addresses the table's current record, so the number just read by key must be set
    // there first.
    table->CurrentRecord = number;
    // A failed rewrite ends the whole walk; the invoices rewritten before it stay so and are
    // counted in the result.
    if (!Rewrite(table, before, h)) break;
    ++rewritten;
    // Sets the key position back on the record just rewritten, by key text and record number, so
    // that the next read goes on from it.
    recfile::FindKeyExact(table, key, number, 1);
  }
  recfile::ResetEngineStatus();
  recfile::FlushRecordFile(table);
  return rewritten;
}

bool AcceptInvoiceForPayment(const TReceivedInvoiceHeader& h) {
  // The question comes only at a zero balance; its answer then decides whether the invoice is
  // taken.
  if (!ui::IsZeroAmount(ReceivedInvoiceBalance(h))) return true;
  return QuestionHook(BoxedLineHook("Faktura je už uhrazena"_kam) +
                      std::string("~Chcete fakturu znovu převzít k provedení úhrady (přeplatku) ?"_kam));
}

}  // namespace orb::invoices
