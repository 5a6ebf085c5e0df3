// The negated lines of a reversal (storno) document, and the rounding and
// VAT lines that the posting of trade documents and the period processing
// build from a document's header amounts.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "invoices/core/invoice_arithmetic.h"

namespace orb::invoices {

// Changes the sign unless the amount is zero to two decimals (a zero stays
// a plain zero); true when it was zero.
bool NegateUnlessZero(double& amount);
bool NegateUnlessZero(TReal48& amount);
// The quantities and amounts of every line change sign.
void NegateDocumentLines(TOpenTradeDocument& doc);
// Kind 0 the reduced-rate output VAT, 1 the basic; nothing for an export
// document or a zero VAT amount.
void GetVatLineAccount(TOpenTradeDocument& doc, int kind, std::string& account, double& amount);

// The installation's rounding account, cost centre and performance.
struct TRoundingLineSettings {
  std::string SuAuZaokrVynosy, StredZaokr, VykonZaokr;
};
TRoundingLineSettings& RoundingLineSettings();
void LoadRoundingLineSettings();
void AddRoundingLine(TOpenTradeDocument& doc, TDocumentLine& work);
void AddVatLine(TOpenTradeDocument& doc, int kind, TDocumentLine& work);

}  // namespace orb::invoices
