/*
 * Copies a received-supplies VAT table between the ledger's work record and the dialog's data,
 * field by field and without arithmetic. Both directions go through the same index table, so an
 * amount taken from one document position returns to that position.
 */
#include "invoices/core/document_vat_services.h"

namespace orb::invoices {

namespace {

// The dialog's amount order within a group against the document's.
constexpr int kDocumentOrder[4] = {gaReducedBase, gaReducedVat, gaBasicBase, gaBasicVat};

}  // namespace

TReceivedSuppliesData SuppliesDataFromDocument(const ledger::TReceivedSuppliesWork& w) {
  TReceivedSuppliesData d{};
  d.SubjectProtected = w.mode;
  d.ReadOnly = w.locked ? 1 : 0;
  d.Country = std::string_view(w.country);
  d.SubjectKind = w.subjectKind;
  d.DeclareOnInput = w.declare;
  d.DocumentKind = w.documentType;
  d.VatClass = w.inputVatType;
  d.Total = w.amount;
  d.NonTaxable = w.zeroBase;
  for (int i = 0; i < 4; ++i) {
    d.Groups[gsFullClaim][kDocumentOrder[i]] = w.group1[i];
    d.Groups[gsNoClaim][kDocumentOrder[i]] = w.group0[i];
    d.Groups[gsCoefficient][kDocumentOrder[i]] = w.groupK[i];
  }
  return d;
}

// SubjectProtected and ReadOnly do not travel back, so mode and locked in w keep their values; w
// should be the record the dialog was filled from.
void SuppliesDataToDocument(const TReceivedSuppliesData& d, ledger::TReceivedSuppliesWork& w) {
  w.country = d.Country.str();
  w.subjectKind = d.SubjectKind;
  w.declare = d.DeclareOnInput;
  w.documentType = d.DocumentKind;
  w.inputVatType = d.VatClass;
  w.amount = d.Total;
  w.zeroBase = d.NonTaxable;
  for (int i = 0; i < 4; ++i) {
    w.group1[i] = d.Groups[gsFullClaim][kDocumentOrder[i]];
    w.group0[i] = d.Groups[gsNoClaim][kDocumentOrder[i]];
    w.groupK[i] = d.Groups[gsCoefficient][kDocumentOrder[i]];
  }
}

}  // namespace orb::invoices
