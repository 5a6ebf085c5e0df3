// The saldokonto step of the monthly processing: the period's saldokonto is
// restored from its initial state, the non-accounting corrections are
// applied again, and the month's linking records, read in the saldokonto
// order, are added: merged into one entry per account, invoice, document,
// type and debit side, or one entry per record. At the end the IČ of bank
// and cash entries are completed.
#pragma once
#include <cstdint>

#include "records/ledger/link_record.h"
#include "records/receivables/saldo_record.h"

namespace orb::receivables {

// The linking files' month type of the saldokonto order.
inline constexpr uint8_t kSaldoMonthType = 20;

// The work storage of one run of the merging.
struct TSaldoMergeState {
  ledger::TLinkRecord Link{};  // the linking record being processed
  TSaldoRecord Entry{};        // the entry built from it
  TSaldoRecord Pending{};      // the group being merged
  int32_t Processed = 0;       // linking records processed so far
};
TSaldoMergeState& SaldoMerge();
void ResetSaldoMerge();

// An entry of the month from one linking record (counter 1, not carried
// over; foreign amounts only for a correction or a foreign-currency
// saldokonto account in a foreign currency). Not normalised.
TSaldoRecord BuildSaldoEntryFromLink(const ledger::TLinkRecord& r);
// Same account, invoice, document and type, and both or neither with MD.
bool SameSaldoGroup(const TSaldoRecord& entry, const TSaldoRecord& pending);
void MergeIntoPendingEntry(TSaldoRecord& pending, const TSaldoRecord& entry);
// Stores the entry unless MD and DAL are both zero (to two decimals).
void FlushPendingEntry(TSaldoRecord& entry);
void ProcessLinkRecordForSaldo(const ledger::TLinkRecord& r);

// Over the open linking file (the program-wide one) into the open
// saldokonto.
void FillMonthlyTurnovers();
void AddLinkRecordsToSaldo();

// The step: true when it ran.
bool ProcessSaldo();

}  // namespace orb::receivables
