// The check and repair of a document file pair: the header file, its line
// file (and the attached text-line file of a trade-document pair) are
// rebuilt, the line file is rewritten so that it holds exactly the lines
// that belong to a live header, and the line counts kept in the headers are
// corrected; every finding goes to the protocol KONTR_OF (trade documents)
// or KONTR_DF (received invoices) of the list folder.
//
// The new line file is built beside the line file under the name OPRAVA
// and takes the line file's place only when it holds every line copied;
// the old files stay under a backup name until the rename succeeded, so a
// failed step never loses lines and is written to the protocol.
#pragma once
#include <cstdint>
#include <string>

#include "recfile/record_file.h"

namespace orb::trade {

// File-name codes of the two protocols and of the new line file.
inline constexpr uint8_t kTradeCheckProtocolCode = 15;     // KONTR_OF
inline constexpr uint8_t kReceivedCheckProtocolCode = 14;  // KONTR_DF
inline constexpr uint8_t kRepairLineFileCode = 107;        // OPRAVA

// The check of the current trade-document pair (CurrentTradeFiles) with its
// attached text-line file. Unattended (the batch action) asks nothing and
// shows no result. True when the pair was found in order.
bool CheckTradeDocumentFiles(bool unattended);
// The same on the current received-invoice pair (ReceivedInvoiceFiles).
bool CheckReceivedInvoiceFiles(bool unattended);

// The name of the new line file beside the line file `lineName` (the name
// of code 107 in the line file's folder; as code 107 gives it when the line
// file's name has no folder part).
std::string RepairLineFileName(std::string_view lineName);

}  // namespace orb::trade
