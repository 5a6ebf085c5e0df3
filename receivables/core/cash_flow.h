// The cash flow ("Peněžní tok"): every receipt and expense of money of a
// month or a year as one row of a cash-flow work file (CSHZ / CSHU in the
// cash-flow folder), read from the bank documents and the cash documents of
// each month and from the cash sales. A payment that names a received
// invoice, an issued invoice or an accounting document is split over the
// lines of that invoice or document, so that each row carries the account
// of the cost or revenue the money paid for. The collection runs as one of
// the batch actions 29 to 34 (RunCashFlowAction); the listing of the same
// code is CreateCashFlowReport (receivables/core/cash_flow_report.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "receivables/core/micro_saldo_fill.h"
#include "recfile/record_file.h"
#include "records/receivables/cash_flow.h"

namespace orb::receivables {

inline constexpr uint8_t kFirstCashFlowCode = 29;
inline constexpr uint8_t kLastCashFlowCode = 34;
// Data-file codes of the issued invoices' and the cash sales' tables.
inline constexpr uint8_t kCashSaleHeaderFileCode = 75;
inline constexpr uint8_t kCashSaleLineFileCode = 76;

// The period padded, the area padded, SuAu as an account, IČ in 8, the
// numbers right-aligned (dealer and partner "0" when blank), the three
// texts padded with blanks to 20.
void NormalizeCashFlowRecord(TCashFlowRecord& r);
// The conversion of a record stored with another length: deleted slots are
// skipped, the rest copied over a zero-filled record and normalised.
bool ConvertCashFlowRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// The work file of an action code (29 ... 34) in the cash-flow folder.
std::string CashFlowFileName(uint8_t code);
void SetupCashFlowFile(recfile::PRecordFile& file, uint8_t code);
// Short mode for 29, 31 and 33, full mode for 30, 32 and 34.
bool IsFullCashFlowCode(uint8_t code);

// A bank line as the cash flow books it: a line of a bank document, or a
// line of a cash document turned into one.
struct TCashFlowBankLine {
  std::string Key;   // document number + line number in 3 digits
  uint8_t Kind = 0;  // 1 received invoice, 2 issued invoice, 3 accounting document; 0, 4 plain
  std::string Reference, VarSymbol, Text, SuAu;
  int32_t Date = 0;
  double Amount = 0;  // outgoing amounts negative
  uint8_t Side = 0;   // 0 credit, 1 debit
};
// The copy of the bank document header the line belongs to.
struct TCashFlowScratch {
  std::string Document, SuAu, Text1, Text2;
  int32_t Date = 0;
  int LineCount = 0;
  TCashFlowBankLine Line;
  bool Copied = false;
};

// The work of one collection run.
struct TCashFlowWork {
  uint8_t Code = 0;
  uint8_t Mode = 0;  // 0 short, 1 full
  std::ostream* Protocol = nullptr;
  bool ProtocolWritten = false;
  TCashFlowScratch Scratch;
  TCashFlowRecord Row{};
  bool Interrupted = false;
  recfile::PRecordFile File = nullptr;
  double Amount = 0;
  uint8_t Side = 0;  // 0 receipt, 1 expense
  uint8_t FirstMonth = 0, LastMonth = 0;
  int16_t FirstPeriod = 0, LastPeriod = 0;
  // The cash sale being booked gives its own document number.
  std::string CashSaleDocument;
};

// The cash sales' tables (PRODEJ_H/PRODEJ_R), a pair of their own.
TTradeDocumentBooks& CashSaleBooks();

// Stamps the period of the run, normalises the row and adds it.
void AddCashFlowRecord(TCashFlowWork& w);
// Books the bank line held in the scratch area.
void BookCashFlowLine(TCashFlowWork& w);
// The passes of one run over the open files.
void CollectCashFlow(TCashFlowWork& w);

// Fills the work file of the code; protocol lines of unmatched invoices
// and documents go to the batch action's protocol.
void RunCashFlowAction(std::ostream& protocol, uint8_t code);

}  // namespace orb::receivables
