// The initial state of a period's saldokonto and the carry-over: the
// closing keeps only the unsettled invoices of the period ("Párování obratů
// saldokonta") as the next period's saldokonto, copies it as that period's
// initial state (SAL_<MMRR>) and applies the corrections already entered
// for it; the monthly processing restores the period's saldokonto from its
// initial state, so that a period can be processed again with the same
// result.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "closing/core/conversion_bridge.h"
#include "records/receivables/saldo_record.h"
#include "recfile/record_file.h"

namespace orb::receivables {

// The work area of one pairing run: the group of entries of one account
// and invoice being read.
struct TSaldoPairingState {
  std::string GroupKey;  // SuAu + invoice number
  double MdTotal = 0;
  double DalTotal = 0;
  uint16_t EntryCount = 0;  // 0 before the first group
  TSaldoRecord FirstEntry{};
  int32_t FirstRecordNumber = 0;
  int32_t CurrentRecordNumber = 0;
  std::string FirstKey;
  std::string CurrentKey;
  recfile::PRecordFile Target = nullptr;  // the next period's saldokonto
  std::vector<TSaldoRecord> Entries;      // the group's entries in key order
  int32_t Carried = 0;                    // entries added to the target
};

// The initial state's data file exists; otherwise a warning naming it.
bool SaldoInitialStateExists();
void ReportMissingSaldoInitialState();
// Replaces the period saldokonto by its initial state.
bool RestoreSaldoFromInitialState();
// The next period's saldokonto from the current one, its initial state and
// the corrections entered for it. True when the initial state was made.
bool CreateNextSaldoInitialState();
// The current period's saldokonto made empty and copied as its initial
// state: what the closing of an empty period before it leaves (a new unit's
// first period). True when the initial state was made.
bool CreateEmptySaldoInitialState();
// Walks the open period saldokonto and adds the unsettled entries to the
// target.
void PairSaldoTurnovers(const std::string& closingPeriod, TSaldoPairingState& state);
// The opening of period 14 through a conversion bridge (the current period
// is 14): every live entry of period 13's saldokonto, its account converted
// by the bridge, becomes an opening-state entry of period 14's saldokonto,
// made anew. False when that file could not be made or closed.
bool CarrySaldoThroughBridge(const closing::TConversionBridge& list, double& total1, double& total2);
// Erases the period's corrections and builds its saldokonto and initial
// state again from the previous period (after a question).
void ResetSaldoMonthlyCorrections();

}  // namespace orb::receivables
