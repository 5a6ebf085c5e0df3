/*
 * Derives the code and name keys of a kind record and describes both to the record engine.
 */
#include "records/invoices/received_invoice_kind.h"

#include "records/invoices/key_text.h"
#include "common/codepage.h"

namespace orb::invoices {

void BuildReceivedInvoiceKindKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& k = *reinterpret_cast<const TReceivedInvoiceKind*>(record);
  // Cleared first, so a number other than 1 or 2 yields an empty key.
  result.clear();
  if (keyNumber == 1) result = k.Code.str();
  else if (keyNumber == 2) result = common::MakeSortKey(PaddedKeyText(k.Name.view(), 30));
}

void DescribeReceivedInvoiceKindKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {6, 0, 1, 0};
  keys[2] = {30, 1, 1, 0};
}

}  // namespace orb::invoices
