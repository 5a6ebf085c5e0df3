// The non-accounting corrections of the saldokonto: corrections without an
// accounting counterpart, kept as records of the period's correction
// linking file (SP#S<MMRR>) and applied again on top of the initial state
// every time the saldokonto is rebuilt: merged into the entry of the same
// account, invoice, document, type and period, or added as a new entry.
#pragma once
#include <cstdint>
#include <string_view>

#include "records/ledger/link_record.h"
#include "records/receivables/saldo_record.h"

namespace orb::receivables {

// The counter-account of the correction pairs: such records never reach the
// saldokonto.
inline constexpr std::string_view kCorrectionCounterAccount = "395999";

// A carried-over entry from one correction record (foreign data always
// copied, counter 0), normalised.
TSaldoRecord BuildSaldoCorrectionFromLink(const ledger::TLinkRecord& r);
// Adds the correction's amounts to the stored entry and takes its other
// fields; the marks follow the mode (1 correction, 2 corrected).
void MergeSaldoCorrection(uint8_t mode, const TSaldoRecord& correction, TSaldoRecord& stored);
// Into the open saldokonto by key 6.
void ApplySaldoCorrection(uint8_t mode, TSaldoRecord& correction);
// Every record of the correction file open in the program-wide linking-file
// variable into the open saldokonto.
void ApplyNonAccountingCorrections();
// A correction made outside accounting into the open correction linking
// file: the unedited copy, the new image and the mode (0 a new correction,
// 1 a changed entry, 2 a deleted entry).
void TransferSaldoCorrection(const TSaldoRecord& old, const TSaldoRecord& now, uint8_t mode);

// The period's correction file into the period's saldokonto (opened for the
// call when it is not open). The value of ApplySaldoCorrectionsFileHook.
void ApplySaldoCorrectionsFile();

}  // namespace orb::receivables
