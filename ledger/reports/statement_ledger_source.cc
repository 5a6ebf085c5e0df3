/*
 * Feeds a statement with ledger or plan records of one period, in the key order of one level. Open
 * finds the period's file and sets the walk to its start, and each Next reads one record and hands
 * out its amounts with the level's key. One source can serve several periods in turn, since Open
 * first closes the file of the previous one.
 */
#include "ledger/reports/statement_ledger_source.h"

#include <string>

#include "records/ledger/general_ledger.h"
#include "platform/dos_error.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/periods.h"

namespace orb::ledger {

namespace {

// The file name of the ledger (source 1) or the plan (source 2) of the
// period "MM-RR", formed while that period is the current one.
std::string PeriodFileName(std::string_view period, uint8_t source) {
  // The name is formed before the scope object is destroyed, so it still belongs to the requested
  // period.
  shell::TPeriodScope scope(period);
  return source == 2 ? shell::GetPeriodPlanName() : shell::GetPeriodLedgerName();
}

class TLedgerStatementSource : public print::ILedgerSource {
 public:
  ~TLedgerStatementSource() override { Close(); }

  bool Open(std::string_view period, uint8_t source, int level) override {
    Close();
    // The level also serves as the index number in the file, so it is checked before anything is
    // opened.
    if (level < 1 || level > kLedgerLevels) return false;
    const std::string name = PeriodFileName(period, source);
    platform::TDosError e{};
    if (name.empty() || !platform::FileExists(name + ".DAT", e)) return false;
    if (!OpenGeneralLedgerIn(file_, name)) {
      recfile::ResetEngineStatus();
      return false;
    }
    level_ = level;
    // Next continues from the current index position, so the position must be cleared for the
    // first call to deliver the first record.
    if (!recfile::ClearKeyPosition(file_, level_)) {
      Close();
      return false;
    }
    return true;
  }

  bool Next(print::TStatementLedgerRecord& out) override {
    if (file_ == nullptr) return false;
    TLedgerRecord r{};
    int32_t number = 0;
    std::string key;
    // The end of the index and a failed read look the same to the caller: false, with out left
    // unchanged.
    if (!recfile::ReadNextByKey(file_, LedgerBytes(r), level_, number, key)) {
      recfile::ResetEngineStatus();
      return false;
    }
    out = StatementAmountsOf(r);
    // Must follow the assignment above, which replaces the whole of out, including its key.
    out.key = BuildLedgerKey(r, level_);
    return true;
  }

  // May be called repeatedly, also before any Open; the null pointer marks the closed state for
  // Next and the destructor.
  void Close() override {
    if (file_ == nullptr) return;
    recfile::CloseRecordFile(file_);
    recfile::DisposeRecordFile(file_);
    file_ = nullptr;
  }

 private:
  recfile::PRecordFile file_ = nullptr;
  int level_ = 1;
};

}  // namespace

std::unique_ptr<print::ILedgerSource> MakeStatementLedgerSource() { return std::make_unique<TLedgerStatementSource>(); }

// Leaves the key unset, because it depends on a level this function does not know.
print::TStatementLedgerRecord StatementAmountsOf(const TLedgerRecord& r) {
  print::TStatementLedgerRecord out;
  out.account = std::string(r.PS_UCET.view());
  out.psrMaDati = r.PSR_MADATI, out.psrDal = r.PSR_DAL;
  out.psMaDati = r.PS_MADATI, out.psDal = r.PS_DAL;
  out.moMaDati = r.MO_MADATI, out.moDal = r.MO_DAL;
  out.coMaDati = r.CO_MADATI, out.coDal = r.CO_DAL;
  out.psKusy = r.PS_KUSY, out.moKusy = r.MO_KUSY;
  out.psMnozs = r.PS_MNOZS, out.moMnozs = r.MO_MNOZS;
  return out;
}

}  // namespace orb::ledger
