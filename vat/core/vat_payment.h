// The payment of a VAT return's tax liability (cell R753C) through a
// payment order of the bank's payment-order file: the order built from the
// template of the settings (PrikazKUhrade), the check of a marked return
// before any order is made, and the creation, which notes the day of the
// order in the return.
#pragma once
#include <cstdint>
#include <string>

#include "records/bank/payment_orders.h"
#include "recfile/record_file.h"
#include "records/vat/vat_return.h"

namespace orb::vat {

struct TVatReturnSettings;

// A text of the template as it may reach a payment order: characters below
// code 32 dropped, cut to the width.
std::string PaymentTemplateText(std::string_view text, size_t width);

// Fills the order of a return (year, period and liability of the record),
// normalises and checks it (the check reports its own message); when it
// passes and checkOnly is off, adds it with all its keys. True when the
// check passed and, when adding, the add succeeded.
bool BuildVatPaymentOrder(TVatGeneration g, const uint8_t* record, const TVatReturnSettings& s,
                          bank::TPaymentOrderRecord& order, bool checkOnly);
// The check of one marked return; false (after its message) when no order
// may be made for it. A template the order check refuses schedules the
// settings dialog (OpenSettingsAfterOrders).
bool CheckVatPayment(TVatGeneration g, const uint8_t* record, TVatReturnSettings& s);
// Adds the order of a return; when it was added, the return's DAT_PRIKAZ
// becomes the working date and the return (record number in its file) is
// rewritten. The outcome of the order.
bool CreateVatPaymentOrder(TVatGeneration g, uint8_t* record, int32_t number, recfile::TRecordFile* returns,
                           const TVatReturnSettings& s);
// The head of the check's messages: "Úhrada daňové povinnosti", the
// return's year and period, then the message.
std::string VatPaymentMessage(TVatGeneration g, int year, uint8_t period, std::string_view message);

}  // namespace orb::vat

namespace orb::vat {
// The payment template after each field of the settings dialog: an empty
// payer account and bank take the installation's, accounts and bank codes
// normalised, the symbols "0" when empty and right-aligned (10, 4, 10), the
// recipient and the text padded to 40, the invoice number trimmed and
// right-aligned in 10, the account normalised.
void NormalizeVatPaymentTemplate(TVatReturnSettings& s);
}  // namespace orb::vat
