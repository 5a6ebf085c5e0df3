// The entry screen of a trade document: built from the kind's screen
// definition (trade/core/screen_definition.h) with the header fields at
// their markers and up to 99 copies of the line template below them, the
// procedures the entry screen calls before and after every field (hints,
// locks of a closed document, the header rules, the customer takeover and
// checks), the totals line, and the entry of a document's header that the
// lists open (the line rules and the full editor build on the same screen).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "records/invoices/document_line.h"
#include "records/partners/customers.h"
#include "records/stock/stock_item.h"
#include "trade/core/document_header.h"
#include "trade/core/header_rules.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/kit_window.h"

namespace orb::trade {

inline constexpr uint8_t kNotOnScreen = 255;

// Per variable (TTradeScreenVariable): the number of its field for a header
// variable, its column within a line for a line variable; 255 = absent.
struct TTradeScreenFieldMap {
  std::array<uint8_t, kTradeScreenVariables> Field{};
};

// The editor's state while the entry screen is open.
struct TTradeEntryState {
  TTradeScreenFieldMap Map;
  int16_t LastHeaderField = -1;
  int16_t FieldsPerLine = 0;
  uint8_t FirstLineRow = 0, LastLineRow = 0;
  int LinesOnScreen = 0;
  uint8_t CurrentLine = 1;
  int16_t CurrentColumn = 0, CurrentField = 0, PreviousLine = 0;
  // On while VARS, DOKLAD and DATUSKUT are not placed on the screen.
  bool DeriveVariableSymbol = true, DeriveDocumentNumber = true, DeriveSupplyDate = true;
  bool CustomerFieldsReleased = false, LineLocksApplied = false;
  // Set by a customer takeover; the next post-edit releases the fields.
  bool CustomerFieldsProtected = false;
  int32_t RememberedIssueDate = -1;
  bool BankPickRequested = false;
  // The customer last read (takeover and checks).
  partners::TCustomerRecord Customer{};
  // The firm's identity shown in the header.
  std::string FirmIco, FirmDic, FirmName1, FirmName2, FirmStreet, FirmPostCode, FirmTown, BankName;
  uint8_t ModuleCode = 0;
  bool NewDocument = true;
  ui::TWindow* Window = nullptr;
  std::unique_ptr<ui::TEntryScreen> Screen;
};
TTradeEntryState& TradeEntryState();

// The field of column c (from 0) of line L (from 1).
int LineFieldNumber(int line, int column);

// Resets the editor state, allocates the line buffer and builds the screen
// from the definition file (its name cut to 78 characters).
bool PrepareTradeDocumentScreen(std::string_view fileName);
// Reads the definition, opens the window and adds the fields; on failure
// the warning "Chyba definice formuláře" is shown, everything is freed and
// the answer is false.
bool BuildTradeDocumentScreen(std::string_view fileName);
// Frees the entry screen, the window, the line buffer and what the
// definition kept.
void FreeTradeDocumentScreen();

void TradeDocumentPreEdit(ui::TEntryScreen& s);
// The screen drawn again with its totals line.
void RedrawTradeDocumentScreen(ui::TEntryScreen& s);
// The line rules (line_rules_screen.cc), called from the post-edit: F8
// clears the current line and Ctrl+F3 inserts one before it (true when the
// command was taken); the rule of the line field left, by its tag.
bool TradeLineCommand(ui::TEntryScreen& s, uint8_t exit);
void TradeLineTagAction(ui::TEntryScreen& s, uint16_t tag, bool changed);
// The line rules before a line field is edited (the store repeated from the
// line above, the store of the item searches, the stock quantities shown
// before the quantity).
void TradeLinePreEditAction(ui::TEntryScreen& s, uint16_t tag);
// For the current line with stock keeping: the line text, unit, unit price
// and price with VAT protected when forced or locked by the screen
// definition (the barcode screens except at user level 3, the others with
// BlokovaniPristupu).
void ApplyLineEditLocks(ui::TEntryScreen& s, bool force);
// Forgets the line rules' state of the previous document.
void ResetTradeLineRules();
// The packages of the line's item (packaging files open): the quantity
// spread over them and edited in the dialog " Obaly "; an accepted quantity
// other than 0 becomes the line's, with the packages named in its
// additional text. False when the item has no packages or the dialog gave 0.
bool EditLinePackaging(invoices::TDocumentLine& line);
void TradeDocumentPostEdit(ui::TEntryScreen& s);
void ShowFieldHint(uint16_t tag);
void ShowDocumentTotals();
// The supply-code field of a line is shown only while the line has a
// quantity and a zero VAT rate; otherwise it takes the window's background.
void HideSupplyCodeFields(ui::TEntryScreen& s);
// The 40 characters the customer display shows for the current field: on a
// header field the customer's name, on a line field the line number, its
// text and its value with VAT.
std::string CustomerDisplayLine(bool headerField, int line, const TTradeDocumentHeader& h,
                                const invoices::TDocumentLine& l);
void ShowLineOnCustomerDisplay(ui::TEntryScreen& s);
// "[M]" over the bottom row while a stock line of a kind that writes stock
// off is edited, the frame otherwise.
void ShowStockLineMark(bool lineField);
void RecomputeDocumentDisplay(ui::TEntryScreen& s);
void ProtectCustomerFields(ui::TEntryScreen& s, bool protect);
// The rate of the currency at the header's rate date in the list chosen for
// issued invoices; the euro coefficient. False for the home currency.
double CurrencyRateAtDocumentDate(std::string_view code, int32_t date);
bool ComputeEuroCoefficient(TTradeDocumentHeader& h);
void SetForeignPricePicture(ui::TEntryScreen& s);

// F6 of the entry screen: the Intrastat data of the document edited in place
// in the header (the VAT module stores the dialog; true when confirmed).
extern THook<bool(TTradeDocumentHeader& h)> IssuedInvoiceIntrastatHook;

// The stock's check procedures of the stock-item fields (SKLPOL, HSKLP) and
// of the barcode field (CAROVYKOD): the item must exist, its list is offered
// otherwise; and the store of the stock's item work record, in which those
// checks look (with the item list filtered by it when asked). The stock
// stores them at start-up; without the stock a typed item is not checked.
struct TTradeStockFieldChecks {
  THook<bool(ui::TEntryField&, uint8_t&, std::string&)> ItemNumber{
      [](ui::TEntryField&, uint8_t&, std::string&) { return true; }};
  THook<bool(ui::TEntryField&, uint8_t&, std::string&)> Barcode{
      [](ui::TEntryField&, uint8_t&, std::string&) { return true; }};
  THook<void(std::string_view store, bool filter)> WorkStore{[](std::string_view, bool) {}};
  // The item the last check found (it may lie in another store than the
  // one looked in when it was picked from the list); false without one.
  THook<bool(stock::TStockItem& item)> CheckedItem{[](stock::TStockItem&) { return false; }};
};
TTradeStockFieldChecks& TradeStockFieldChecks();

// The definition file of a module code's document kind in the forms folder.
std::string TradeScreenDefinitionPath(uint8_t moduleCode);

// The entry of one document of the current file pair: a new one (the header
// as it stands in the store images' current header) or the current record
// of the header file. The header is edited on the kind's entry screen; F2
// runs the customer checks of a new document and stores it with its line
// buffer. True when the document was stored.
bool EnterTradeDocument(uint8_t moduleCode, bool newDocument);

}  // namespace orb::trade
