// Reversal (storno) documents and the rounding and VAT lines that the
// posting of trade documents and the period processing build from a
// document's header amounts.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "invoices/core/invoice_arithmetic.h"

namespace orb::invoices {

// What the reversal asks of the trade documents: the next header of the
// kind's number series, the header normaliser, reading a document's lines
// with the line-count check, the update of a stored header, the store of a
// new document with its lines, the customer's account entry and the
// mikrosaldo balance of an invoice. Until the trade documents provide them
// the normaliser leaves the header as it is, no lines are read and nothing
// is stored (the store refuses with a line in the program log).
struct TTradeDocumentStoreHooks {
  THook<bool(TTradeDocumentHeaderImage& header)> InitHeader;
  THook<void(TTradeDocumentHeaderImage& header)> NormalizeHeader{[](TTradeDocumentHeaderImage&) {}};
  THook<bool(TOpenTradeDocument& doc, std::string_view number)> ReadLines;
  THook<bool(const TTradeDocumentHeaderImage& header)> UpdateHeader;
  THook<bool(TOpenTradeDocument& doc)> StoreNew;
  THook<void(const TTradeDocumentHeaderImage& header)> UpdateCustomerAccount{[](const TTradeDocumentHeaderImage&) {}};
  THook<bool(std::string_view number, std::string_view account)> RefreshInvoiceBalance{
      [](std::string_view, std::string_view) { return false; }};
  TTradeDocumentStoreHooks();
};
TTradeDocumentStoreHooks& TradeDocumentStoreHooks();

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

// One document reversed: source is the header of the document read into
// the open document, prepared the header of the reversal (its number and
// internal number). False when its lines cannot be read or the store
// refuses.
bool ReverseOneDocument(TOpenTradeDocument& doc, const TTradeDocumentHeaderImage& source,
                        const TTradeDocumentHeaderImage& prepared);
// Reverses the selected documents in turn, the first with the prepared
// header, every further one with the next header of the series. The count
// of reversals stored.
int ReverseSelectedDocuments(TOpenTradeDocument& doc, const std::vector<TTradeDocumentHeaderImage>& selected,
                             const TTradeDocumentHeaderImage& prepared);

}  // namespace orb::invoices
