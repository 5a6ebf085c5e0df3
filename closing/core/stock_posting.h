// Stock movement posting: the movement documents of the current period
// (a header and numbered lines, kept by the stock) are posted to the books
// by the stock posting prescription, one linking record (and its mirror
// for a value rule) for each line and each rule that covers the line's
// movement kind, material group and performance. Three uses: the stock
// linking file of the period (commands 138 and, with marking, 147 to 149),
// the monthly run and the sales analysis, which post into the linking file
// they have open; and the report of command 140 over the stock linking
// file.
//
// The stock files belong to the stock module; it reaches them through
// StockPostingServices(), whose hooks it stores at start-up. The records
// are handed over in the fields the posting reads.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "recfile/record_file.h"

namespace orb::closing {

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
// A rule of the posting prescription (the stock code list SK_UCTOZ).
struct TStockPostingRule {
  std::string CISDRPOH, CISMASKUOD, CISMASKUDO, CISVYKONOD, CISVYKONDO;
  std::string SUAUMD, SUAUDAL;  // 6; "999999": the account of the material group
  uint8_t TYP = 0;              // 1 value, 2 quantity, 3 not posted
  uint8_t PORADI = 0;           // 1 .. 99
};
// A key of the movement-header index of the period: the header's record
// and its document number.
struct TStockHeaderKey {
  int32_t Record = 0;
  std::string Document;
};
using TStockRuleProc = std::function<void(const TStockPostingRule& rule, int position)>;

// The stock side. Until the stock module stores its routines, Available
// answers false and the posting does nothing but say so.
struct TStockPostingServices {
  THook<bool()> Available;
  // The posting rules, material groups, stock items, movement lines,
  // movement headers and movement kinds.
  THook<bool()> OpenFiles;
  THook<void()> CloseFiles;
  // The keys of the header index that begin with the period's code, in key
  // order, and the number of live headers.
  THook<std::vector<TStockHeaderKey>(std::string_view periodCode)> HeadersOfPeriod;
  THook<int32_t()> LiveHeaderCount;
  THook<bool(int32_t record, TStockPostingHeader& header)> ReadHeader;
  // Rewrites the header with the new posting date.
  THook<bool(int32_t record, const TStockPostingHeader& oldHeader, const TStockPostingHeader& newHeader)> UpdateHeader;
  // A line by its key (document number + two-digit line number); the
  // stock's read shows "Záznam nebyl nalezen !" when it is missing.
  THook<bool(std::string_view lineKey, TStockPostingLine& line)> ReadLine;
  THook<bool(const TStockPostingLine& line, TStockPostingItem& item)> FindStockItemOfLine;
  // Calls proc for each rule covering the combination in key order with
  // its position 1, 2, ...; false when no rule covers it.
  THook<bool(std::string_view kind, std::string_view group, std::string_view performance, const TStockRuleProc& proc)>
      FindStockPostingRule;
  // The account of a material group (its number right-aligned in 2).
  THook<bool(std::string_view group, std::string& account)> MaterialGroupAccount;
  THook<std::string(std::string_view kind)> MovementKindName;
  TStockPostingServices();
};
TStockPostingServices& StockPostingServices();
void ResetStockPostingServices();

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

// Registers the commands and stores the step into the run's hooks.
void InitStockPosting();

}  // namespace orb::closing
