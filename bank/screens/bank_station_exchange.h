// The bank documents between stations: F6 in mode 2 of the statement list
// (command 91) sends the marked statements with their lines through the
// document exchange (archive and cover file on a diskette or a transfer
// device); command 92 takes such an export into the period's tables, each
// statement under the next free number.
#pragma once
#include "exchange/core/document_exchange.h"

namespace orb::bank {

inline constexpr int kBankExchangeDeviceKind = 9;

// The exchange's description of the bank documents over the open tables.
exchange::TDocumentExchangeKind BankExchangeKind();

void ExportBankDocumentsToStation();
// Opens the period's tables for its run when they are not open.
void ImportBankDocuments();

}  // namespace orb::bank
