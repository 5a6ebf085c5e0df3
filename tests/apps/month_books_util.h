// The sources of a unit's month for the headless program tests: a received
// invoice, the bank statement that pays it, a cash document and an
// accounting document of period 03-24, each stored in its module's files
// (the program started, the period set); and the program's boxes and
// questions collected for a failure's message.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console_headless.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"

namespace orb::testing {

// The live records of an open record file in record order.
template <typename R>
std::vector<R> LiveRecords(recfile::TRecordFile* f) {
  std::vector<R> out;
  for (int32_t n = 1; f != nullptr && n < recfile::FileSizeInRecords(f); ++n) {
    R r{};
    if (recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&r), n) && !recfile::IsPointerSet(&r)) out.push_back(r);
  }
  recfile::ResetEngineStatus();
  return out;
}

// The unit a VAT payer in period 03-24 whose documents of the received
// invoices, the bank and the accounting documents are posted, with the
// general ledger and the saldokonto; the saldokonto's opening state of the
// unit's first period: empty.
void StartVatPayerMonth();
// Command 314 through the dispatcher: the current period is the first
// choice; the finished run waits for a key (runsFinished counts it), then
// the overview ends with Esc.
void ProcessMonth(platform::THeadlessConsole& con, int& runsFinished);
// A day of March 2024.
int32_t MarchDay(int d);
// The received invoice 2024001 of supplier account 321000 (two lines).
void StoreReceivedInvoice();
// Statement 601 of bank account 221000 paying it.
void StoreBankStatement();
// A cash document with VAT and an accounting document.
void StoreDocuments();
// Every box and question of the program from now on is appended to
// messages (and still shown).
void RecordMessages(std::string& messages);

}  // namespace orb::testing
