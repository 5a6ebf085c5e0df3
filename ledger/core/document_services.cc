/*
 * Supplies the fallback routines of the document services and moves values between a document
 * header and the partner and VAT table records. A service called before another routine is stored
 * in its hook ends in its fallback, which gives the caller false or, for the plant name, 35
 * spaces. For the VAT table, VatTableWork fills a work record from the header and
 * ApplyVatTableWork writes it back, so the two must agree on the order of the amounts.
 */
#include "ledger/core/document_services.h"

#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/normalisers.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

void NotAvailable(std::string_view service) {
  WriteProgramLogLine(std::string(service) +
                      std::string(" - neprovedeno: tato část programu zatím není k dispozici"_kam));
  WarningHook(std::string(service) + std::string(" zatím není v této verzi programu k dispozici."_kam));
}

}  // namespace

TDocumentServiceHooks::TDocumentServiceHooks()
    : PickPartner(
          [](bool supplier, TDocumentPartner&) {
            // The partner argument stays untouched; the flag only picks which list the message
            // names.
            NotAvailable(supplier ? "Seznam dodavatelů"_kam : "Seznam odběratelů"_kam);
            return false;
          },
          TStandIn{"DocumentServices.PickPartner", "partners"}),
      GetPlantName([](std::string_view) { return std::string(35, ' '); }),
      MatchPaymentToInvoice(
          [](std::string_view, TPaymentMatch&, bool, int32_t) {
            // Only logged, with no warning to the user, unlike the fallbacks that go through
            // NotAvailable.
            WriteProgramLogLine("Úhrada faktury z banky a pokladny - neprovedeno: faktura nenalezena"_kam);
            return false;
          },
          TStandIn{"DocumentServices.MatchPaymentToInvoice", "trade"}),
      ComputeExchangeRateDifferences(
          [](TExchangeDifferenceRecord&, TExchangeDifferencePosting&) {
            NotAvailable("Výpočet kurzových rozdílů"_kam);
            return false;
          },
          TStandIn{"DocumentServices.ComputeExchangeRateDifferences", "bank"}),
      EditReceivedSupplies(
          [](TReceivedSuppliesWork&) {
            NotAvailable("Tabulka přijatých plnění"_kam);
            return false;
          },
          TStandIn{"DocumentServices.EditReceivedSupplies", "invoices"}) {}

TDocumentServiceHooks DocumentServices;

// Assigning a fresh object drops every routine stored in the hooks, so they must be stored again
// afterwards.
void ResetDocumentServices() { DocumentServices = TDocumentServiceHooks(); }

bool UnitIsVatPayer() { return shell::UnitIsVatPayer(); }

// Each amount is tested by itself, not their sum: 100 in one field and -100 in another still give
// true.
bool HasVatAmounts(const TAccountingDocumentHeader& h) {
  for (const TReal48* f : {&h.ZAKL_DPH_0, &h.ZAKL_DPH_5, &h.DPH_5, &h.ZAKL_DPH_2, &h.DPH_23, &h.ZDPH_SS_0, &h.HDPH_SS_0,
                           &h.ZDPH_ZS_0, &h.HDPH_ZS_0, &h.ZDPH_SS_1, &h.HDPH_SS_1, &h.ZDPH_ZS_1, &h.HDPH_ZS_1})
    if (!common::IsZeroAmount(*f)) return true;
  return false;
}

// The test rests on the name found, so an account with a blank name counts as missing.
bool AccountExists(std::string_view account) {
  const std::string name = codelists::GetAccountName(codelists::NormalizeAccount(account));
  return !common::TrimText(name).empty();
}

// Returns a reference, so a caller's assignment changes the width for the whole program;
// ResetDocumentServices leaves it alone.
uint8_t& ZeroVatTypeWidth() {
  static uint8_t width = 2;
  return width;
}

// Texts longer than their limit are cut: a name of 25 characters keeps its first 22.
void ApplyDocumentPartner(TAccountingDocumentHeader& h, const TDocumentPartner& p, bool supplier) {
  h.JMENO = p.name.substr(0, std::min<size_t>(p.name.size(), 22));
  h.ADRESA = p.address.substr(0, std::min<size_t>(p.address.size(), 40));
  // For a customer this is emptied, as HLASENIFU is set to false below, so nothing stays from a
  // supplier chosen earlier.
  h.FINURAD = supplier ? p.taxOffice.substr(0, std::min<size_t>(p.taxOffice.size(), 20)) : std::string();
  h.ICO = p.companyNumber.substr(0, std::min<size_t>(p.companyNumber.size(), 8));
  h.DIC = p.taxNumber.substr(0, std::min<size_t>(p.taxNumber.size(), 16));
  h.SUBJEKT = p.partnerNumber.substr(0, std::min<size_t>(p.partnerNumber.size(), 6));
  h.HLASENIFU = supplier && p.naturalPerson;
}

TReceivedSuppliesWork VatTableWork(const TAccountingDocumentHeader& h, uint8_t mode) {
  TReceivedSuppliesWork w;
  // The numbering differs from the caller's: 1 becomes 2, and any other value becomes 1.
  w.mode = mode == 1 ? 2 : 1;
  // Either field being nonzero is enough to lock the table.
  w.locked = h.CISUZA != 0 || h.UZAVERKADP != 0;
  w.declare = h.PRIZNATDPH;
  w.documentType = h.TYPUNIVDOK;
  w.inputVatType = h.TYPVSTDPH;
  w.amount = h.KC_DAL;
  w.zeroBase = h.ZAKL_DPH_0;
  // Index i ties the three tables together: i = 1 takes DPH_5, HDPH_SS_1 and HDPH_SS_0. A change
  // of order here needs the same change in ApplyVatTableWork, or amounts return to the wrong
  // fields.
  const TReal48* k[4] = {&h.ZAKL_DPH_5, &h.DPH_5, &h.ZAKL_DPH_2, &h.DPH_23};
  const TReal48* g1[4] = {&h.ZDPH_SS_1, &h.HDPH_SS_1, &h.ZDPH_ZS_1, &h.HDPH_ZS_1};
  const TReal48* g0[4] = {&h.ZDPH_SS_0, &h.HDPH_SS_0, &h.ZDPH_ZS_0, &h.HDPH_ZS_0};
  for (int i = 0; i < 4; ++i) {
    w.groupK[i] = *k[i];
    w.group1[i] = *g1[i];
    w.group0[i] = *g0[i];
  }
  return w;
}

void ApplyVatTableWork(TAccountingDocumentHeader& h, const TReceivedSuppliesWork& w) {
  h.PRIZNATDPH = w.declare;
  h.TYPUNIVDOK = w.documentType;
  h.TYPVSTDPH = w.inputVatType;
  // The amount was read from KC_DAL but goes back through StoreDocumentAmount, not by plain
  // assignment; mode and locked are not written back.
  StoreDocumentAmount(w.amount, h);
  h.ZAKL_DPH_0 = w.zeroBase;
  TReal48* k[4] = {&h.ZAKL_DPH_5, &h.DPH_5, &h.ZAKL_DPH_2, &h.DPH_23};
  TReal48* g1[4] = {&h.ZDPH_SS_1, &h.HDPH_SS_1, &h.ZDPH_ZS_1, &h.HDPH_ZS_1};
  TReal48* g0[4] = {&h.ZDPH_SS_0, &h.HDPH_SS_0, &h.ZDPH_ZS_0, &h.HDPH_ZS_0};
  for (int i = 0; i < 4; ++i) {
    *k[i] = w.groupK[i];
    *g1[i] = w.group1[i];
    *g0[i] = w.group0[i];
  }
}

}  // namespace orb::ledger
