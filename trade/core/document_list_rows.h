// The lines of a trade-document list: the column vocabulary (heading and
// cell of every column code), the layout chosen by the document kind and
// the sort order, the lead, status, flag and mark characters, the history
// columns after the line proper, the key-hint and Ctrl-key hint texts of
// each list, the frame texts of the pick mode and the reminder note, and the
// search field of each sort order (the F-key hint lines are the shared
// ones of ui/kit/hint_lines.h). The list itself is
// trade/screens/document_lists.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "trade/core/document_header.h"

namespace orb::trade {

// The detail view kept with the list (the mikrosaldo check reads it).
enum TDetailView : uint8_t {
  dvLinesText = 0,
  dvLinesStockItem = 1,
  dvLinesPosting = 2,
  dvMicroSaldo = 3,
  dvExtended = 4,
  dvHistory = 5,
};

// What a list line depends on beside the header.
struct TTradeListContext {
  uint8_t ModuleCode = 0;
  TTradeDocumentKind Kind = dkFaktura;
  int Key = 1;
  uint8_t View = dvLinesText;
};

// The column codes of the layout for the kind and key (empty: no columns).
std::vector<uint8_t> ListLayout(TTradeDocumentKind kind, int key);
// The width of a column's cell (without the blank that follows it).
int ListColumnWidth(uint8_t column);
// The heading of a column, as wide as its cell and the blank after it.
std::string ListColumnHeading(uint8_t column, TTradeDocumentKind kind);
// The cell of a column from the header, as wide as ListColumnWidth.
std::string ListColumnCell(uint8_t column, const TTradeDocumentHeader& h, const TTradeListContext& c);

// The first character of column 1.
char RowStatusChar(const TTradeDocumentHeader& h);
// The six payment and closing characters of column 7.
std::string PaymentFlagsText(const TTradeDocumentHeader& h);
// The due-date cell of column 6.
std::string DueCell(const TTradeDocumentHeader& h);
// The mark character of column 8 of the list (export and entry lists).
char ListMarkChar(uint8_t moduleCode);
// The invoices' lead character ("!" when the mikrosaldo check fails, 255
// when nothing remains to be paid, 254 for a "00" period, else a blank);
// a blank for every other kind.
char LeadChar(const TTradeDocumentHeader& h, const TTradeListContext& c, bool microSaldoOk);
// True unless the mikrosaldo is kept, KontrolaMSaldo is on, the view is
// the mikrosaldo view and the invoice's entries do not agree with it.
// The password column of the lists: shown while users log in with passwords.
bool DocumentPasswordsOn();
bool MicroSaldoCheck(const TTradeDocumentHeader& h, uint8_t view);

// The lead character, the layout's cells and the currency-method character;
// heading true gives the heading line of the same layout.
std::string ListLayoutRow(const TTradeDocumentHeader& h, const TTradeListContext& c, bool heading);
// The list line with the history columns after it, and its heading.
std::string TradeListRow(const TTradeDocumentHeader& h, const TTradeListContext& c);
std::string TradeListHeading(const TTradeListContext& c);

// The Ctrl-key hint text of a list of the kind.
std::string TradeListCtrlHints(TTradeDocumentKind kind, bool stockLinked, bool automaticImport);
// The Ctrl-key hint text of the document editor: F2 the save with the stock
// write-off unless the document was written off already, F6 the order
// filling of an issued order.
std::string TradeEditorCtrlHints(TTradeDocumentKind kind, bool writtenOff);

// The frame text of the pick mode: "[" open amount "]", or for a foreign
// currency at a rate other than 0 and 1 "[" total / rate, a blank and the
// currency code "]"; at most 39 characters.
std::string PickFrameAmountText(const TTradeDocumentHeader& h);
// The reminder note on the frame: empty without a note; bracketed while the
// note is settled or the invoice is not fully paid (emphasised false), else
// the bare note (emphasised true).
std::string ReminderNoteFrameText(const TTradeDocumentHeader& h, bool& emphasised);
// " N : " + entries + " " of the unpaid-only keys 11 and 13.
std::string UnpaidKeyCounterText(int32_t entries);

// The search field of a sort order: its prompt, picture and the dialog
// width (0: no search for that key).
struct TTradeSearchField {
  std::string Prompt;
  std::string Picture;
  int Width = 0;
};
TTradeSearchField TradeSearchField(int key, TTradeDocumentKind kind);
// The search record of keys 11 and 13 gets a total of 1 and nothing paid,
// so that its key falls among the unpaid documents; then both buffers are
// normalised and the key of the current order built from the record.
std::string TradeSearchKey(TTradeDocumentHeader& h, int key);
// The value typed into the search field of the key, into its header field.
void SetTradeSearchValue(TTradeDocumentHeader& h, int key, std::string_view text, int32_t date, double amount);

// The title of the list of a module code (framed by one blank each side by
// the list) and the command whose rights the list checks.
std::string TradeModuleTitle(uint8_t moduleCode);
uint16_t TradeModuleRightsCommand(uint8_t moduleCode);

}  // namespace orb::trade
