// What the received-invoice list shows: the columns of a row and their order
// by the current key, the status characters, the header line, the sort menu
// and the search field of each key.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "invoices/core/received_invoice.h"
#include "ledger/core/micro_saldo.h"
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

// The status character of a row: "!" when the mikrosaldo check is on and
// fails, else 255 for a settled invoice and a blank for an open one.
char ReceivedInvoiceStatusChar(const TReceivedInvoiceHeader& h, bool microSaldoCheck = false);
std::string ReceivedInvoiceRowText(const TReceivedInvoiceHeader& h, uint16_t key, bool exportMode,
                                   bool microSaldoCheck = false);
std::string ReceivedInvoiceHeaderText(uint16_t key);

// The frame texts of the list: the number of entries of an unpaid-only key
// (11, 12; empty under other keys) and, in the bank pick mode, the foreign
// currency amount of the current invoice (empty for a domestic one).
std::string ReceivedInvoiceUnpaidCounterText(uint16_t key, int32_t entries);
std::string ReceivedInvoiceCurrencyFrameText(const TReceivedInvoiceHeader& h);

// The views of the detail pane, kept with the header table.
enum : uint8_t { rvLines = 0, rvHistory = 1 };
uint8_t ReceivedInvoiceView(const recfile::TRecordFile* table);
// The menu " Pohled "; Esc keeps the view.
void ChooseReceivedInvoiceView(recfile::TRecordFile* table);
// Whether the rows run the mikrosaldo check: the mikrosaldo kept, the
// history view on and the installation's check of the invoice lists on.
bool ReceivedInvoiceMicroSaldoCheckOn(const recfile::TRecordFile* table);
// The check of one invoice: its mikrosaldo sums against its amounts
// prescribed and paid; true when they differ.
bool ReceivedInvoiceMicroSaldoCheckFails(const TReceivedInvoiceHeader& h);

// The detail pane under the list: rows texts, each cut to width. View 0
// (lines) shows the invoice's lines 1.. in order; view 1 (history) the
// invoice's mikrosaldo entries, one a row.
std::vector<std::string> ReceivedInvoiceDetailLines(const TReceivedInvoiceHeader& h,
                                                    const std::vector<TReceivedInvoiceLine>& lines, int rows,
                                                    int width);
std::vector<std::string> ReceivedInvoiceHistoryLines(const TReceivedInvoiceHeader& h,
                                                     const std::vector<ledger::TMicroSaldoRecord>& entries, int rows,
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
