// The stock write-off of issued invoices, delivery notes and cash sales
// after the fact: for each marked document (or the current one) a stock
// movement document with a line for every goods line, each line applied to
// its stock card, the document marked as written off and linked to its
// movement document, all of it written to the protocol ODPIS; or, instead,
// a test that only checks the documents and the summed issues per stock
// item against the cards. A document that fails after its movement header
// was written is taken back whole: its movement lines with their effect on
// the cards, the movement header and the prices written into its lines.
#pragma once
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "trade/core/document_header.h"

namespace orb::trade {

// The bits of the check word of the test.
enum : uint16_t {
  kWriteOffShortage = 0x8000,
  kWriteOffNoProductionQuantity = 0x4000,
  kWriteOffCardMissing = 0x2000,
  kWriteOffDoneBefore = 0x1000,
  kWriteOffOtherPeriod = 0x0800,
  kWriteOffOutOfMemory = 0x0400,
  kWriteOffNoPostingRule = 0x0200,
  kWriteOffDimensionMissing = 0x0100,
  kWriteOffNoGoodsLine = 0x0080,
};

// What a run keeps between its documents.
struct TWriteOffRun {
  uint16_t CheckWord = 0;
  uint16_t ProductionWord = 0;
  // "Číslo dodávky zásob", copied into every movement header of the run,
  // and the choice of the test (1) or the run (0); both are offered again
  // at the next run.
  std::string DeliveryNumber = "0";
  uint8_t TestChoice = 0;
  // The last number taken from StartDoklad by a document of the run.
  std::string LastNumberTaken;
  bool ShortageHeadingPrinted = false;
  bool DimensionFailed = false;
  // Documents written off and failed in the run.
  int32_t Written = 0;
  int32_t Failed = 0;
};
TWriteOffRun& WriteOffRun();

// The start of a run: the number its first document takes (StartDoklad,
// from the stock series), the delivery number and the choice of the test
// (1) or the run (0). Asked: the stock document number dialog with the
// choice (the title "Odpis ze stavu zásob", TestPohybuZasob) is offered
// before the run, and may change the three.
struct TWriteOffStart {
  std::string Number;
  std::string Delivery;
  uint8_t TestChoice = 0;
  bool Asked = false;
};
// The run's state reset (the delivery number and the choice of the last
// run kept) and the first number taken from the series.
TWriteOffStart BeginWriteOff();
// The run over the current pair and the list's selection as the start
// gives it; the protocol is shown in the viewer afterwards unless show is
// false. False when the protocol could not be opened.
bool RunWriteOff(recfile::TRecordFile* headerFile, const TWriteOffStart& start, bool show = true);
// Both, the start as proposed (the dialog's test choice 0: the run).
bool WriteOffSelectedDocuments(recfile::TRecordFile* headerFile, bool show = true);
// One document (the copy of its header, record number `number` in the
// header file of the current pair); true in every case (the run goes on).
// While a production run is active (stock/core/production_run.h) the
// document is a costing: its raw materials times the quantity to produce
// leave the stock (mode 1) or its product enters it (mode 2).
bool WriteOffDocument(recfile::TRecordFile* headerFile, uint8_t* record);
// The current movement header and line against the posting rules: true
// when a rule covers the movement and the dimensions it needs are there;
// the problems go to the protocol.
bool CheckMovementPosting();
// The test over the marked documents (the current one when none is
// marked); the result is the check word (0: the run can be made).
uint16_t TestWriteOff(recfile::TRecordFile* headerFile);
// The production test of one costing (the copy of its header): its bits go
// into the production word of the run.
bool TestCostingProduction(recfile::TRecordFile* headerFile, uint8_t* record);
// The page header of the protocol ODPIS.
void WriteOffProtocolHeader();

}  // namespace orb::trade
