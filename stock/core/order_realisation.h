// Order realisation, the part that computes: the line entries of the
// realisation (stock, ordered, delivered, remaining and the quantity of this
// delivery), the prices of a target line taken from its stock card, the
// delivered quantities written back into the order, the values of a stock
// receipt with the distribution of its difference, and the stock receipt
// itself (a movement document of a receipt kind) made from the deliveries
// of an issued order.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "records/invoices/document_line.h"
#include "records/stock/stock_item.h"
#include "trade/core/document_header.h"

namespace orb::trade {

using invoices::TDocumentLine;

// Targets: 1 invoice, 2 delivery note, 3 cash sale, 5 stock receipt.
enum : uint8_t { rtInvoice = 1, rtDeliveryNote = 2, rtCashSale = 3, rtStockReceipt = 5 };

struct TRealisationLine {
  double Stock = 0;
  double Ordered = 0;
  // POZADMNO + STORNO_MNO before this delivery.
  double Delivered = 0;
  double Remaining = 0;
  double UnitPrice = 0;
  double Value = 0;
  bool Recompute = false;
  // The line names a stock card that was found.
  bool CardFound = false;
};

struct TRealisationWork {
  uint8_t Target = 0;
  std::array<TRealisationLine, invoices::kMaxDocumentLines> Lines{};
  int32_t Documents = 0;
  std::string ReceiptNumber;
  double SumValues = 0;
  double TotalValue = 0;
  double Difference = 0;
  int ValuedLines = 0;
};

// FAKTMNOZ − POZADMNO − STORNO_MNO, never below 0.
double OrderLineRemaining(const TDocumentLine& l);
// A goods line: a stock item and no price-list item.
bool IsRealisationGoodsLine(const TDocumentLine& l);
// Fills the entries of lines 1 .. 99 and sets FAKTMNOZ of each line to the
// quantity proposed for this delivery (the cards are read through the
// stock files; stockSwitch is OdpisObjednavkou).
void PrepareRealisationLines(const TTradeDocumentHeader& h, TDocumentLine* lines, TRealisationWork& work,
                             bool stockSwitch);
// The prices of a target line from its stock card (InsTypCeny 1 keeps the
// order's prices).
void SetLinePricesFromStock(const TTradeDocumentHeader& h, TDocumentLine& line, const stock::TStockItem& item);
// The highest delivery this line may take on the screen: the stock for a
// stock line when the target issues from stock (0.001 when the stock is
// 0), else no limit (a negative answer).
double RealisationDeliveryLimit(const TDocumentLine& line, const TRealisationLine& entry, uint8_t target,
                                bool stockSwitch);
// Some line has a delivery that is not zero.
bool HasDelivery(const TDocumentLine* lines);
// After the target was made: POZADMNO grows by the delivery of every line
// that took part (all lines, or those of received[] when given), FAKTMNOZ
// is the ordered quantity again; when no line is below its quantity
// (POZADMNO + STORNO_MNO), DENXPORT becomes the working date. The number
// of lines still open.
int UpdateDeliveredQuantities(TTradeDocumentHeader& h, TDocumentLine* lines, const TRealisationWork& work,
                              const std::vector<bool>* received = nullptr);

// A stock receipt's values: each goods line with a delivery valued at unit
// price × delivery (rounded), summed; the difference to the total value.
void RecomputeReceiptValues(const TDocumentLine* lines, TRealisationWork& work);
// The difference spread over the valued lines in proportion to their
// values, the last valued line taking the rounding rest.
void DistributeReceiptDifference(const TDocumentLine* lines, TRealisationWork& work);

// What the stock receipt is made with.
struct TStockReceiptRequest {
  std::string Number;   // the movement document number
  std::string Kind;     // PohybPrijem
  std::string Invoice;  // InsFakturaRVN
};
// The movement document of the deliveries; received[i] tells whether line
// i + 1 went into it. A refused stock update stops it with the message; the
// lines stored until then stay. False when it stopped.
bool CreateStockReceipt(const TTradeDocumentHeader& order, const TDocumentLine* lines, const TRealisationWork& work,
                        const TStockReceiptRequest& request, std::vector<bool>& received);

}  // namespace orb::trade
