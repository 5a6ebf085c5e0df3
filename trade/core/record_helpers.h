// The small operations on a trade-document header and its lines that the
// whole program calls: the normal form written to the files, the document
// amounts (invoiced, paid, remaining, in the currency), overdue days, the
// kind names, the stored form of stock-item numbers, EAN-13 codes of
// variable-measure goods, line values and the line buffer of the document
// being edited.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "records/invoices/document_line.h"
#include "records/trade/document_files.h"
#include "trade/core/document_header.h"

namespace orb::trade {

using invoices::TDocumentLine;

// Kinds and captions.
std::string DocumentKindName(uint8_t kind);
std::string DocumentNumberCaption();
std::string SuccessorKindName(uint8_t value);
uint8_t NextSuccessorKind(uint8_t value, int step);

// Header amounts; the mikrosaldo switch of the installation decides which
// fields are read.
double InvoiceRemainingInCurrency(const TTradeDocumentHeader& h);
double InvoicePaidInCurrency(const TTradeDocumentHeader& h);
double InvoiceTotalInCurrency(const TTradeDocumentHeader& h);
// The overdue days themselves: records/trade/document_files.h.
std::string InvoiceOverdueDaysText(const TTradeDocumentHeader& h, int32_t today);
int32_t TaxableSupplyDate(const TTradeDocumentHeader& h);
int32_t TradeDocumentSizeInBytes(int lineCount);
char TextLinesMarker(const TTradeDocumentHeader& h);

// The normal form of a line, applied before every write (the header's is
// in records/trade/document_files.h).
void RecomputeTradeDocumentLine(TDocumentLine& line);

// Line values.
void LineMargin(TDocumentLine& line);
double LineVatBase(TDocumentLine& line);
double LineExciseDuty(const TDocumentLine& line);
double LineRemainingQuantity(const TDocumentLine& line);
double LineRemainingReservation(const TDocumentLine& line);
void FillLineCurrencyAmountsFromHome(const TTradeDocumentHeader& h, TDocumentLine& line);
void SwapHeaderCurrencyAmounts(TTradeDocumentHeader& h);
void SwapLineCurrencyAmounts(TDocumentLine& line);

// Stock-item numbers (their stored form and settings are in
// records/trade/document_files.h).
inline constexpr int StockItemNumberMaxLength() { return 15; }
std::string ZeroFillItemCode15(std::string_view text);
int StockItemNumberLength();
std::string StockItemNumberPicture();
std::string TruncateStockItemNumber(std::string_view text);

// EAN-13 of variable-measure goods.
char EanCheckDigit(std::string_view digits);
int EanMeasureClass(std::string_view code);
std::string EanLookupCode(std::string_view code);
double EanEmbeddedQuantity(std::string_view code);
std::string ZeroPadEan13(std::string_view code);

// The line buffer of the document being edited: lines 1 ... 99 at index
// n - 1, with the 42-byte work records of the line arithmetic beside them.
struct TTradeLineWork {
  uint8_t bytes[42];
};
struct TTradeDocumentLineBuffer {
  std::unique_ptr<TDocumentLine[]> Lines;
  std::unique_ptr<TTradeLineWork[]> Work;
  bool Allocated = false;
};
TTradeDocumentLineBuffer& TradeDocumentLineBuffer();
void AllocateTradeDocumentLines();
void ClearTradeDocumentLines();
void FreeTradeDocumentLines();

// Start-up of the helpers; also stores the real routines into the hooks of
// the invoice line file and the arithmetic.
void TradeDocumentHelpersInit();

}  // namespace orb::trade
