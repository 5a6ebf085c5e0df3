// The saldokonto files: one set-up for the period saldokonto (SALD<MMRR>),
// its initial state (SAL_<MMRR>) and the balance-sheet-day exchange
// differences (!SALDO_K), the program-wide saldokonto control record with
// its two work buffers, and the switch of the current period that the
// carry-over and the restore make for the length of one step.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "records/receivables/saldo_record.h"
#include "recfile/record_file.h"
#include "records/shell/folders.h"

namespace orb::receivables {

enum TSaldoFileKind : uint8_t {
  sfkMonthlyData = 0,    // "měsíční data"
  sfkExchangeDiffs = 1,  // "kurzové rozdíly"
  sfkCorrections = 2,    // "neúčetní opravy"
};

// Menu command whose access rights the saldokonto files take.
inline constexpr uint16_t kSaldoAccessCommand = 684;

struct TSaldoFilesState {
  recfile::PRecordFile File = nullptr;  // the open period saldokonto
  // The work buffers while File is open through OpenSaldo: the record being
  // edited or processed, and the record as it was read.
  std::unique_ptr<TSaldoRecord> Record;
  std::unique_ptr<TSaldoRecord> Old;
  uint8_t Kind = sfkMonthlyData;  // read by the set-up, back to 0 at every close
  // Off: the set-up opens the saldokonto exclusively (the restore's test
  // open). On otherwise.
  bool SharedOpen = true;
  // Armed by every OpenSaldo: the browse of the monthly data warns once
  // that its changes are overwritten by the next processing.
  bool BrowseWarningArmed = false;
};
TSaldoFilesState& SaldoFiles();
void ResetSaldoFiles();  // closes nothing; tests

// " Saldokonto - " + the kind's text + " ".
std::string SaldoFileDescription(uint8_t kind);

void SetupSaldoFile(recfile::PRecordFile& file, std::string_view name);
// Opens a saldokonto file in its own control record; with buffers, the two
// work buffers of the program-wide state are allocated (zeroed) first. On
// failure nothing is left behind.
bool OpenSaldoFileIn(recfile::PRecordFile& file, std::string_view name, bool withBuffers);
void CloseSaldoFileIn(recfile::PRecordFile& file, bool withBuffers);
// The current period's saldokonto in the program-wide control record.
bool OpenSaldo();
void CloseSaldo();
bool IsSaldoOpen();

using TCurrentPeriodScope = shell::TPeriodScope;
std::string CurrentPeriod();

// The progress window of the saldokonto passes: "SALDOKONTO", the pass's
// own line and the current period.
void OpenSaldoProgress(std::string_view line2);

}  // namespace orb::receivables
