// The merging of the yearly archives of trade documents: every year archive
// of one kind (headers and lines, with the attached text lines), found in the
// working folder and then in the archive folder, is read into the kind's
// merged archive ("##") document by document; a number the merged archive
// holds already is left out, and each step is written into a protocol.
#pragma once
#include <cstdint>
#include <ostream>

namespace orb::service {

// The kinds of archived trade documents.
enum TArchiveKind : uint8_t {
  akIssuedInvoices = 0,
  akDeliveryNotes = 1,
  akReceivedOrders = 2,
  akIssuedOrders = 3,
  akCashSales = 4,
};

// Merges every year archive of the kind into its merged archive and reports
// into the protocol; the number of documents merged.
int32_t MergeDocumentArchives(std::ostream& protocol, TArchiveKind kind);

}  // namespace orb::service
