// The received-invoices module: the one list over the received-invoice
// headers in its eight modes (entry and repair, book listing, cost posting,
// payment orders, transfer to the archive, export, the archive, the bank's
// pick), the commands of each mode, and its registration with the shell.
#pragma once
#include <cstdint>
#include <string>

#include "base/hooks.h"
#include "recfile/record_file.h"

namespace orb::invoices {

enum : uint8_t {
  rmEntry = 0,
  rmBook = 1,
  rmPosting = 2,
  rmPaymentOrders = 3,
  rmToArchive = 4,
  rmExport = 5,
  rmArchive = 6,
  rmBankPick = 7
};

struct TReceivedModuleState {
  uint8_t Mode = rmEntry;
  bool Chosen = false;  // mode 7: an invoice was taken
};
TReceivedModuleState& ReceivedModuleState();

// The window title's mode part and the hint line of each mode.
std::string ReceivedModuleTitle(uint8_t mode);
std::string ReceivedModuleHints(uint8_t mode);
// The command number of the access right of a mode.
uint16_t ReceivedModuleRightsCommand(uint8_t mode);

// Under an unpaid-invoice order (keys 11, 12) with no unpaid invoice: the
// warning "Změna klíče třídění ..." and the invoice-number order.
void CheckUnpaidOrder(recfile::TRecordFile* file);
// F9 of the payment-order mode: the payment orders are printed unless the
// user's access to the invoices is "Čtení,nový" or denied.
void PrintPaymentOrdersIfAllowed(recfile::TRecordFile* file);

// Runs the module over the open header table until the user leaves it.
void ReceivedInvoicesModule(uint8_t mode, recfile::TRecordFile* header);

// The bank's service the module calls: the payment orders of the marked
// invoices, printed (F9) or exported (F6, forExport). Until the bank stores
// it the stand-in tells the user the action is not available and logs it.
struct TReceivedModuleHooks {
  THook<void(recfile::TRecordFile*, bool forExport)> MakePaymentOrders;
  TReceivedModuleHooks();
};
TReceivedModuleHooks& ReceivedModuleHooks();

// The file set RI and the module entries of the commands.
void RegisterReceivedInvoicesModule();

// The selection's count and sum in the frame of the received-invoice list.
void DrawReceivedInvoiceBrowseTitle(recfile::TRecordFile* table);

}  // namespace orb::invoices
