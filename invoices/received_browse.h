// What the received-invoice list shows: the columns of a row and their order
// by the current key, the status characters, the header line, the sort menu
// and the search field of each key.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "invoices/received_invoice.h"
#include "recfile/record_file.h"

namespace orb::ui {
struct TEntryScreen;
}

namespace orb::invoices {

// The column codes 1..15 in the order of a key.
std::vector<int> ReceivedInvoiceColumnOrder(uint16_t key);
// One column's value and heading (each followed by its blank).
std::string ReceivedInvoiceColumnText(const TReceivedInvoiceHeader& h, int column, bool exportMode);
std::string ReceivedInvoiceColumnHeading(int column);

// The status character of a row: 255 for a settled invoice, a blank else.
char ReceivedInvoiceStatusChar(const TReceivedInvoiceHeader& h);
std::string ReceivedInvoiceRowText(const TReceivedInvoiceHeader& h, uint16_t key, bool exportMode);
std::string ReceivedInvoiceHeaderText(uint16_t key);

// The detail pane under the list (view 0, the invoice lines): rows texts,
// each cut to width; lines holds the invoice's lines 1.. in order.
std::vector<std::string> ReceivedInvoiceDetailLines(const TReceivedInvoiceHeader& h,
                                                    const std::vector<TReceivedInvoiceLine>& lines, int rows,
                                                    int width);

// The sort menu's items and the key of each.
struct TReceivedSortItem {
  std::string text;
  uint16_t key;
};
const std::vector<TReceivedSortItem>& ReceivedInvoiceSortItems();
void ChooseReceivedInvoiceSortOrder(recfile::TRecordFile* table);

// The search field of the current key and the key text it gives.
void ReceivedInvoiceSearchField(ui::TEntryScreen& screen, recfile::TRecordFile* table, bool fromMenu);
void ReceivedInvoiceSearchKey(std::string& key, int spare, recfile::TRecordFile* table);
// The search image of a key before its key text is built: the unpaid keys
// (6, 11, 12) get an unpaid image so that their key text exists.
void PrepareReceivedInvoiceSearchImage(TReceivedInvoiceHeader& h, uint16_t key);

}  // namespace orb::invoices
