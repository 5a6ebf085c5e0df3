// The check and the repair of the stock files of the current year: the
// passes over the movement headers, the movement lines, the stock items
// (every card replayed from its opening state) and the update order, the
// repair of item numbers and of the order quantities, and the test of the
// transfer pairs. Every finding goes to the period's error protocol with a
// numbered error; a run without findings deletes the protocol.
//
// The passes work on the open stock files (StockItems(), MovementLines(),
// MovementHeaders()) and on the movement kinds; the caller opens them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "stock/core/movement_engine.h"

namespace orb::stock {

// ---- The protocol --------------------------------------------------------------

void OpenCheckProtocol(std::string_view title);
// Closes the protocol; with errors it is shown (ViewReportHook), without it
// is deleted and "Hotovo" with title + " proběhla bez závad." is reported.
// showProtocol false (batch) only closes the output.
void CloseCheckProtocol(std::string_view title, bool errors, bool showProtocol = true);
// One protocol line (nothing while no protocol is open).
void WriteCheckLine(std::string_view text);
void WriteItemError(const TStockItem& item, std::string_view text);
void WriteDocumentError(const TStockMovementHeader& header, std::string_view text);
// "  12345/ 3": the document number, a slash and the line number.
std::string FormatLineKey(std::string_view cisvety);
// The quantity (picture of width 12), the price and the value ("#########,##").
std::string QuantityPriceValue(double quantity, double price, double value);

// ---- Options and switches --------------------------------------------------------

// The run's flags that are not stored: the two order checks.
struct TStockCheckRun {
  bool Repair = false;
  bool PeriodOrder = false;  // "Období -> pořadí aktualizace"
  bool DateOrder = false;    // "Datum  -> pořadí aktualizace"
};
TStockCheckRun& StockCheckRun();

// The switches and tolerances of section Zasoby_Test of the global register.
struct TTransferTestSettings {
  double PriceTolerance = 1.0, ValueTolerance = 0.01;
  bool Quantity = true, Price = true, Value = true, Item = true, Store = true;
  bool DocumentLink = true, MovementType = true, Origin = true, Period = true;
  std::string PurchaseKinds = "00", SaleKinds = "00";
};
TTransferTestSettings ReadTransferTestSettings();

// Counters of the transfer test, in the order of the statistics block:
// item {D}, store {E}, document {F}, missing {0}, period {H}, origin {I},
// quantity {A}, price {B}, value {C}, movement type {G}.
enum ETransferCounter {
  tcItem,
  tcStore,
  tcDocument,
  tcMissing,
  tcPeriod,
  tcOrigin,
  tcQuantity,
  tcPrice,
  tcValue,
  tcType
};
using TTransferStatistics = std::array<uint32_t, 10>;

// The hooks of the screens: the options dialog (true: start) and the
// question of the reorder (the answers of a batch take none).
struct TStockCheckHooks {
  THook<bool(std::string_view title, bool repair)> OptionsDialog;
  TStockCheckHooks();
};
TStockCheckHooks& StockCheckHooks();

// ---- Commands --------------------------------------------------------------------

void CheckStockFiles();
void RepairStockFiles(bool batch);

// ---- Passes ----------------------------------------------------------------------

void CheckMovementHeaders(bool& errors, uint8_t mode, std::string_view title);
void CheckMovementLines(std::string_view title, uint8_t mode, bool& errors);
void CheckMovementOrder(std::string_view title, uint8_t mode, bool& errors);
void RepairStockItemNumbers();
// kind 0 received orders (REZERVACE, OBJE_ODBER), 1 issued (OBJE_DODAV), over
// the order lines of the file (index 2 = SKLAD + SKLPOL).
void RepairOrderQuantities(uint8_t kind, recfile::TRecordFile* orderLines);
bool RepairDocumentLineCount(TStockMovementHeader& header, bool& errors, int32_t number);
// 6 characters of blanks and digits at least (n); an empty or shorter text fails.
bool IsBlankOrDigits(std::string_view text, size_t n);

// The item pass (mode 0 check, 1 repair) and the replay of one card.
void CheckStockItemStates(std::string_view title, uint8_t mode, bool& errors);
void ReplayStockCard(int32_t number, TStockItem& item, bool& errors, uint8_t mode);
// Resets the item to its opening state (a value of zero is computed from
// the opening quantity and price first).
void ResetStockCardToOpening(TStockItem& item);
// Entry (03): the card before the refused line, the line and the balance.
void WriteRefusedUpdate(const TStockItem& item, const TStockMovementLine& line, double quantity,
                        std::string_view balanceText);

// Reads the line of the record number and applies it to the item; a
// refused update writes entry (03) with the balance text and sets errors.
enum EReplayStep { rsUnreadable, rsApplied, rsRefused };
EReplayStep ApplyCardLine(recfile::TRecordFile* lines, int32_t number, TStockItem& item, TStockMovementLine& line,
                          TStockMovementLine& asRead, const TEngineSettings& settings, std::string_view balanceText,
                          bool& errors, double& quantity);

// The test of a transfer line against its counterpart.
bool CheckTransferPair(bool first, bool& errors, TTransferStatistics& statistics,
                       TStockMovementHeader& counterpartHeader, TStockMovementHeader& header,
                       TStockMovementLine& counterpartLine, const TStockMovementLine& line);
void WriteTransferStatistics(const TTransferStatistics& statistics);

// The transfer stack's files of a run (codes 36 and 35).
struct TCheckStackFiles {
  recfile::PRecordFile Headers = nullptr;
  recfile::PRecordFile Lines = nullptr;
};
TCheckStackFiles& CheckStackFiles();
void OpenTransferStackFiles();
void CloseTransferStackFiles();

}  // namespace orb::stock
