// The stock movements held against the trade documents that wrote stock
// off directly (issued invoices, delivery notes, sale documents): the check
// of command 172, the batch repair of the partner data of movement lines,
// the undelivered orders of the items, and the two batch repairs of the
// movement lines' dates and of the items' letter country codes.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "records/stock/stock_item.h"

namespace orb::stock {

// One line of a batch's text protocol.
using TLogLine = std::function<void(std::string_view text)>;

void CheckMovementsAgainstDocuments();
// Kinds 1 issued invoices, 2 delivery notes, 3 sale documents; each finding
// adds 1 to count. Without the kind's files nothing is checked and a line
// says so.
void CheckDocumentKindMovements(uint8_t kind, int32_t& count);

void RepairSupplierNumbers(const TLogLine& log);
void RepairLineSupplierNumbers(const TLogLine& log);
void RepairDocumentLinePartners(uint8_t kind, int32_t& count, const TLogLine& log);

// The cancelled quantities and values of the received (0) and issued (1)
// orders within each item's analysis window; nothing without the item file.
void ComputeUndeliveredOrders();

void RepairMovementLineDates(const TLogLine& log);
// The caller has opened the stock items and the countries.
void RepairStockItemCountryCodes(const TLogLine& log);
void WriteItemErrorToLog(const TLogLine& log, const TStockItem& item, std::string_view text);

}  // namespace orb::stock
