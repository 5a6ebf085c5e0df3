// Stock movement posting: the movement documents of the current period
// (a header and numbered lines) are posted to the books by the stock
// posting prescription, one linking record (and its mirror for a value
// rule) for each line and each rule that covers the line's movement kind,
// material group and performance. Three uses: the stock linking file of
// the period (commands 138 and, with marking, 147 to 149), the monthly run
// and the sales analysis, which post into the linking file they have open;
// and the report of command 140 over the stock linking file.
//
// The posting reads the stock files and the code lists of the year itself,
// in the fields below.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recfile/record_file.h"

namespace orb::stock {

// The fields read of a movement header.
struct TStockPostingHeader {
  std::string CISDRPOH;  // movement kind (2)
  std::string DOKLAD;    // document number (6, as stored)
  std::string FAKTURA;   // invoice number (10)
  int32_t DATPOHYB = 0;  // movement date (day number)
  int32_t DATUZA = 0;    // posting date, written when marking
  uint8_t LineCount = 0;
};
// The fields read of a movement line.
struct TStockPostingLine {
  std::string CISDRPOH, SKLAD, SKLPOL;
  double MNOZS = 0, HODNOTA = 0, VEDLNAKL = 0;
  std::string CISZAVSTRE, CISVYKON, CISPOZEM, CISZAKAZ, CISSTROJ, OJ2;
};
// The fields read of the line's stock item.
struct TStockPostingItem {
  std::string MaterialGroup;  // 2
  std::string Name;
};
// A key of the movement-header index of the period: the header's record
// and its document number.
struct TStockHeaderKey {
  int32_t Record = 0;
  std::string Document;
};

// The posting rules, material groups, movement kinds, stock items,
// movement lines and movement headers opened for the run (those not open
// yet); the close closes again what the open opened.
bool OpenStockPostingFiles();
void CloseStockPostingFiles();
// The keys of the header index that begin with the period's code, in key
// order.
std::vector<TStockHeaderKey> StockHeadersOfPeriod(std::string_view periodCode);
bool ReadStockPostingHeader(int32_t record, TStockPostingHeader& header);
// Rewrites the header's posting date with that of the changed header.
bool MarkStockHeaderPosted(int32_t record, const TStockPostingHeader& changed);
// A line by its key (document number + two-digit line number); the read
// shows "Záznam nebyl nalezen !" when it is missing.
bool ReadStockPostingLine(std::string_view lineKey, TStockPostingLine& line);
bool FindStockItemOfLine(const TStockPostingLine& line, TStockPostingItem& item);
// The account of a material group (its number right-aligned in 2).
bool MaterialGroupAccount(std::string_view group, std::string& account);

// Posts every movement document of the current period into the linking
// file under the current month type, writing findings into the open report
// output; every finding sets ProcessingErrors. False when the stock files
// could not be opened.
bool PostPeriodStockMovements(recfile::TRecordFile* linkFile, bool mark);
// The monthly run's and the sales analysis's step: the period's movements
// into the open global linking file; findings only set the error flag, so
// the step lets the run go on.
bool PostStockMovementsInRun();

// The stock linking file of the period built anew (month type 30) with
// its own error protocol, shown when something was wrong; true when no
// error was found.
bool ProcessStockLinkFile(bool mark);
// Replaces the account "999999" by the account of the material group;
// false when the group is not in the code list (reported). Other accounts
// stay as they are.
bool SubstituteGroupAccount(std::string_view group, std::string& account);
// Command 140: the report "ZAÚČTOVÁNÍ POHYBU ZÁSOB" over the stock linking
// file, sums per account pair and per account.
void PostStockMovements();

}  // namespace orb::stock
