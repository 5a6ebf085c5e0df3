/*
 * Carries the ledger into a new fiscal year. BuildResultStatementsByLevel drives the work: it
 * opens the opening-state linking file and the general ledger, applies account changes, posts each
 * enabled level and then turns the posted turnovers into opening balances. The passes share the
 * open ledger from ledger::GeneralLedger() and the global current month type, which has to be put
 * back to 1 after posting. Record walks go through ForEachLiveRecord, whose step answers true to
 * continue and false to stop.
 */
#include "closing/core/period_closing.h"

#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/monthly_processing.h"
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/link_files.h"
#include "ledger/reports/yearly_ledger.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/amounts.h"
#include "common/periods.h"
#include "base/progress.h"

namespace orb::closing {
namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }
const std::string& Current() { return common::PeriodSettings.ucetniObdobi; }

// The level-1 ledger record of the account and its record number.
bool ReadLevelOne(recfile::TRecordFile* f, std::string_view account, ledger::TLedgerRecord& r, int32_t& number) {
  // The whole record is zeroed first so that every key part other than the account and the level
  // is empty in the search.
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  ledger::SetCurrentMonthType(1);
  r.PS_UCET = account.substr(0, 6);
  r.TYPMATSOUB = 1;
  const bool found = recfile::ReadRecordByMainKeyRef(f, ledger::LedgerBytes(r), number);
  // A miss is an ordinary answer here, so the engine status is cleared before it can be taken for
  // an error of a later operation.
  if (!found) recfile::ResetEngineStatus();
  return found;
}

double Hundredths(const TReal48& x) {
  double v = x.ToDouble();
  common::RoundToHundredths(v);
  return v;
}

// The ledger's window of the closing passes.
class TLedgerProgress {
 public:
  TLedgerProgress(std::string_view line2) {
    progress::Open("Aktualizace hlavní knihy"_kam);
    progress::SetLine2(line2);
    progress::SetLine3(Current());
  }
  ~TLedgerProgress() { progress::Close(); }
  TLedgerProgress(const TLedgerProgress&) = delete;
  TLedgerProgress& operator=(const TLedgerProgress&) = delete;
};

}  // namespace

void SetCurrentPeriod(std::string_view period) {
  // The period is copied before anything is assigned, so the argument may itself be a view of the
  // current period. At most five characters are kept, and the three places below must hold the
  // same text.
  const std::string p(period.substr(0, 5));
  common::PeriodSettings.ucetniObdobi = p;
  shell::Naming().UcetniObdobi = p;
  Ins().UcetniObdobi = p;
}

void BuildResultStatementsByLevel() {
  // The scope lasts until the function returns, so the link path and the ledger below belong to
  // the next year's first period on every way out.
  shell::TPeriodScope scope(common::NextFiscalYearFirstPeriod(Current()));
  const std::string psms = ledger::LinkFilePath(ledger::lfOpeningState);
  if (psms.empty() || !shell::FileExists(psms + ".DAT")) return;
  recfile::PRecordFile link = nullptr;
  if (!ledger::OpenLinkFile(link, ledger::lfOpeningState)) return;
  if (ledger::OpenGeneralLedger()) {
    if (recfile::HasRecords(link)) {
      // Accounts are converted before posting, and the turnovers are moved after it, because
      // MoveTurnoversToOpeningState takes over what the posting left in the month fields.
      if (Ins().InsHlavKniha) TransferLedgerAccounts(link);
      for (const TStatementLevel& l : StatementLevels()) {
        if (l.MonthType == 14 || l.MonthType == 16 || l.MonthType == 2 || !l.Switch()) continue;
        UpdateGeneralLedger(link, l.Title, l.MonthType);
      }
      MoveTurnoversToOpeningState();
      if (Ins().InsVyslRok) {
        ledger::SetCurrentMonthType(1);
        ledger::BuildAnnualLedger();
      }
      // UpdateGeneralLedger leaves the month type at the level it last posted, so level 1 is
      // restored even when the annual ledger is not built.
      ledger::SetCurrentMonthType(1);
    }
    ledger::CloseGeneralLedger();
  }
  ledger::CloseLinkFile(link);
}

void TransferLedgerAccounts(recfile::TRecordFile* linkFile) {
  recfile::TRecordFile* f = ledger::GeneralLedger().File;
  if (f == nullptr || linkFile == nullptr) return;
  progress::Open("Převod účtů hlavní knihy"_kam);
  progress::SetLine2("Převodový můstek"_kam);
  progress::SetLine3(Current());
  ledger::TLinkRecord r;
  ForEachLiveRecord(linkFile, ledger::LinkBytes(r), [&](int32_t) {
    if (ledger::FieldView(r.TYP) != "---") return true;
    const std::string oldAccount(ledger::FieldView(r.SUAU_S)), newAccount(ledger::FieldView(r.SUAU_R));
    if (oldAccount == newAccount) return true;
    ledger::TLedgerRecord found, other;
    int32_t foundAt = 0, otherAt = 0;
    // When the record found already bears the new account, the merge below would delete the very
    // record it is about to update, so the pair is passed over.
    if (!ReadLevelOne(f, oldAccount, found, foundAt) || found.PS_UCET.view() == newAccount) return true;
    const ledger::TLedgerRecord before = found;
    // If the new account already has a record, it is deleted and its opening amounts join the old
    // one, which then takes over its key. For example, 100 debit on the old account and 50 on the
    // new leave one record under the new account with 150. A failed delete leaves both records as
    // they were.
    if (ReadLevelOne(f, newAccount, other, otherAt)) {
      if (!recfile::DeleteRecordWithKeys(f, ledger::LedgerBytes(other), otherAt)) return true;
      found.PSR_MADATI = found.PSR_MADATI.ToDouble() + Hundredths(other.PSR_MADATI);
      found.PSR_DAL = found.PSR_DAL.ToDouble() + Hundredths(other.PSR_DAL);
    }
    found.PS_UCET = newAccount;
    ledger::NormalizeLedgerKey(found);
    recfile::UpdateRecord(f, ledger::LedgerBytes(before), ledger::LedgerBytes(found), foundAt);
    return true;
  });
  ledger::SetCurrentMonthType(1);
  progress::Close();
}

TClosingWriteSection::TClosingWriteSection(recfile::TRecordFile* file, bool on) : file_(file), on_(on) {
  if (!on_) return;
  recfile::BeginRecordFileWrite(file_);
  ok_ = recfile::EngineStatus().ok;
  // A failed lock also clears on_, so the destructor does not end a section that was never begun.
  // With the section switched off, ok() stays true.
  if (!ok_) {
    recfile::ResetEngineStatus();
    on_ = false;
  }
}

TClosingWriteSection::~TClosingWriteSection() {
  if (on_) recfile::EndRecordFileWrite(file_);
}

void UpdateGeneralLedger(recfile::TRecordFile* linkFile, std::string_view title, uint8_t monthType) {
  // The month type must be set before the sort, which orders the linking file by it.
  ledger::SetCurrentMonthType(monthType);
  if (!ledger::SortLinkFile(linkFile)) return;
  TLedgerProgress progress(title);
  ledger::PostMonthlyTurnovers(linkFile);
}

void MoveTurnoversToOpeningState() {
  recfile::TRecordFile* f = ledger::GeneralLedger().File;
  if (f == nullptr) return;
  const int32_t n = recfile::FileSizeInRecords(f);
  // Records are numbered from 1, so a size of 1 means an empty file.
  if (n <= 1) return;
  TLedgerProgress progress("Převod počátečního stavu"_kam);
  ledger::TLedgerRecord r;
  ForEachLiveRecord(f, ledger::LedgerBytes(r), [&](int32_t i) {
    if (r.TYPMATSOUB == 1) return true;
    // The turnover replaces the opening amount instead of adding to it. A second pass over the
    // same records would therefore overwrite the opening state with the zeros set below.
    r.PSR_MADATI = r.MO_MADATI;
    r.PSR_DAL = r.MO_DAL;
    r.MO_MADATI = 0.0;
    r.MO_DAL = 0.0;
    ledger::NormalizeLedgerKey(r);
    return recfile::WriteRecordAt(f, ledger::LedgerBytes(r), i);
  });
  recfile::FlushRecordFile(f);
}

}  // namespace orb::closing
