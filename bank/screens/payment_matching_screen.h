// The list that matches a payment to what it may settle: the candidates of a
// variable symbol offered with the full invoice lists and the bank posting
// codes beside them; the chosen document fills the payment item.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "bank/core/payment_matching.h"

namespace orb::bank {

// What the pick answers is a TPaymentPick.
uint8_t PickInvoiceByVariableSymbol(std::string_view symbol, TBankPaymentItem& work, int32_t date, uint8_t mode);
uint8_t NoUnpaidDocumentMenu(uint8_t mode);

bool MatchPaymentToInvoice(std::string_view variableSymbol, TBankPaymentItem& item, bool keepAmount, int32_t date,
                           uint8_t mode);
bool PayReceivedInvoiceFromList(TBankPaymentItem& item, bool keepAmount, int32_t date, uint8_t mode);
bool PayIssuedInvoiceFromList(TBankPaymentItem& item, bool keepAmount, int32_t date, uint8_t mode);
// A bank posting code chosen from its list fills the item (false when
// none was chosen or the codes are not open).
bool PickPostingCodeForItem(TBankPaymentItem& item, int32_t date);

}  // namespace orb::bank
