// The one-screen entry form of a received invoice: new, repair and copy,
// the defaults of a new invoice and its number, the kind's template, the
// supplier found by its bank details, the rules after each field, the save
// and the keys of the form.
#pragma once
#include <cstdint>
#include <string>

#include "base/hooks.h"
#include "invoices/core/received_invoice.h"
#include "invoices/core/received_invoice_kind.h"
#include "invoices/screens/received_invoice_rules.h"
#include "records/partners/suppliers.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::invoices {

enum : int { emNewInvoice = 1, emRepairInvoice = 2, emCopyInvoice = 3 };

// The bank's constant symbols the form checks field 4 against: a typed
// symbol that is missing is offered from their list; and the name shown
// beside it. The bank module stores them; without it every symbol is
// accepted and shows no name.
struct TReceivedFormBankHooks {
  THook<bool(ui::TEntryField& field, uint8_t& code, std::string& message)> ValidateConstantSymbol;
  THook<std::string(std::string_view symbol)> ConstantSymbolName;
  TReceivedFormBankHooks();
};
TReceivedFormBankHooks& ReceivedFormBankHooks();

// After the own account or bank code (fields 17, 18): the pair looked up in
// the own bank accounts (FindOwnBankAccountNameHook) and its name into
// name; a pair that is not there is offered from their list
// (PickPayingBankAccountHook), a chosen account filling both. False when
// none was found or chosen; an empty account is not looked up (true, no
// name).
bool LookUpOwnBankAccount(TReceivedInvoiceHeader& h, std::string& name);

// The supplier of bank details (account, bank code, specific symbol): looked
// up in the supplier register by them (key 3); details of no supplier offer
// the supplier list ("Bankovní účet"). True when a supplier was found or
// chosen (found set, the supplier in supplier) or when account and bank code
// are blank (nothing looked up); false when the user chose none.
bool LookUpSupplierOfBankDetails(std::string_view account, std::string_view bankCode, std::string_view symbol,
                                 partners::TSupplierRecord& supplier, bool& found);

// F6 of the form: the Intrastat data of the invoice edited in place in the
// header (the VAT module stores the dialog; true when it was confirmed).
extern THook<bool(TReceivedInvoiceHeader& h)> ReceivedInvoiceIntrastatHook;

// The worker of the order-form pad an order number (right-aligned in 10)
// falls in: his number and name; false when no pad holds the number. The
// trade documents store the lookup in their register of order-form pads.
extern THook<bool(std::string_view orderNumber, std::string& worker, std::string& name)> OrderFormBlockWorkerHook;

// The form on the shared header buffer; false once it was left with Esc
// (or Ctrl+K D / Q, or the window closed), true after a save ended it.
bool EditReceivedInvoice(recfile::TRecordFile* headerTable, int mode);

// The save of the form: the right to save, the kind's posting on entry, the
// checks, the cost lines (their screen opens when they fail), the save of
// header and lines, the number series and the own bank defaults. False with
// the field the cursor goes to (-1: none).
bool SaveReceivedInvoiceFromForm(recfile::TRecordFile* headerTable, int mode, TReceivedInvoiceHeader& before,
                                 int& field);

// The status row: the claim kind at column 3, the difference (or a double
// line) at column 22.
void ShowReceivedInvoiceVatStatus(const TReceivedInvoiceHeader& h);

}  // namespace orb::invoices
