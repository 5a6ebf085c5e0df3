/*
 * Copies a supplier's record into a received invoice header, and finds such a record from the
 * header's bank details. Copying also sets the supply classes allowed for the supplier and
 * refreshes the supplier part of the selection summary when there is one. The search uses the
 * supplier file's shared record as the template of its key and leaves the file open or closed as
 * it found it.
 */
#include "invoices/screens/received_supplier.h"

#include "common/number_text.h"
#include "invoices/screens/received_invoice.h"
#include "invoices/screens/received_supplies.h"
#include "invoices/screens/vat_settings.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"

namespace orb::invoices {
namespace {

bool Blank(std::string_view t) { return common::IsBlankOrZero(common::TrimText(t)); }

}  // namespace

void FillReceivedInvoiceFromSupplier(const partners::TSupplierRecord& s, TReceivedInvoiceHeader& h) {
  // With both fields blank the header keeps its supplier data, but the VAT part below still
  // follows the supplier.
  if (!Blank(h.UCTBANKY.view()) || !Blank(h.KODBANKY.view())) {
    h.UCTBANKY = s.UcetBa;
    h.KODBANKY = s.KodBanky;
    h.SPECSYMB = s.SpecSymb;
    h.NAZEDODA = s.NazDoda1;
    h.ICO = s.IcoDoda;
    h.FORMAUHR = s.FormaUhr;
    h.DIC_DODA = s.DicDoda;
    h.SUAUDODA = s.SuAuDoda;
    h.FYZOSOBA = s.FyzOsoba;
    h.NAZEDOD2 = s.NazDoda2;
    h.ADRESA1 = s.Adresa1;
    h.ADRESA2 = s.Adresa2;
    h.PSC = s.Psc;
  }
  SetAllowedSupplyClasses(s.Zeme.view(), s.Typ);
  if (AfterEuAccession()) {
    h.H_KOD_ZEME = s.Zeme;
    h.TYPSUBJDPH = s.Typ;
    // Type 3, for example, gives class 4 with the declaration set. A type without a case, such as
    // 5, leaves both fields as the header had them.
    switch (s.Typ) {
      case 0:
        h.TYPFAKT = 1;
        h.PRIZNATDPH = 0;
        break;
      case 1:
        h.TYPFAKT = 0;
        h.PRIZNATDPH = 0;
        break;
      case 2:
        h.TYPFAKT = 2;
        h.PRIZNATDPH = 0;
        break;
      case 3:
        h.TYPFAKT = 4;
        h.PRIZNATDPH = 1;
        break;
      case 4:
        h.TYPFAKT = 0;
        h.PRIZNATDPH = 1;
        break;
      case 6:
        h.TYPFAKT = 9;
        h.PRIZNATDPH = 1;
        break;
      default: break;
    }
  } else {
    h.TYPSUBJDPH = 0;
    h.PRIZNATDPH = 0;
  }
  // Taken from the header and not from the supplier, so the summary also matches an invoice whose
  // bank fields were not replaced.
  if (TReceivedInvoiceSelectionSummary* m = ReceivedInvoiceFiles().Summary.get()) {
    m->SupplierAccount = h.UCTBANKY.str();
    m->SupplierBankCode = h.KODBANKY.str();
    m->SupplierSymbol = h.SPECSYMB.str();
  }
}

bool FindSupplierOfReceivedInvoice(const TReceivedInvoiceHeader& h, partners::TSupplierRecord& s) {
  // Remembers whether this call opened the file, so that a file the caller already had open is not
  // closed under it.
  const bool opened = !partners::IsSupplierFileOpen();
  if (opened) partners::OpenSupplierFile();
  partners::TSupplierRecord probe{};
  partners::InitNewSupplierRecord();
  // Starts from the initialised new record, so the fields outside the key do not depend on the
  // invoice; the three key fields are then laid over it.
  probe = partners::SupplierFile().Record;
  probe.UcetBa = h.UCTBANKY;
  probe.KodBanky = h.KODBANKY;
  probe.SpecSymb = h.SPECSYMB;
  partners::NormalizeSupplierRecord(probe);
  const bool found = recfile::ReadRecordByKey(partners::SupplierFile().File, reinterpret_cast<uint8_t*>(&probe), 3);
  // A miss clears the engine's status, so it does not linger for later file operations, and s
  // keeps its former content.
  if (!found) recfile::ResetEngineStatus();
  else s = probe;
  if (opened) partners::CloseSupplierFile();
  return found;
}

}  // namespace orb::invoices
