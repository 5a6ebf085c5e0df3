#include "receivables/core/saldo_initial_state.h"

#include <algorithm>
#include <cmath>

#include "base/kamenicky.h"
#include "base/period_processing_hooks.h"
#include "base/program_hooks.h"
#include "closing/core/document_transfer.h"
#include "records/codelists/account_kinds.h"
#include "ledger/core/link_fields.h"
#include "ledger/core/link_files.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "print/core/report_output.h"
#include "records/receivables/saldo_files.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/periods.h"
#include "base/progress.h"

namespace orb::receivables {
namespace {

std::string K(std::string_view kam) { return std::string(kam); }

constexpr size_t kGroupKeyLength = 16;  // SuAu + invoice number of key 1

void RestoreRefused(std::string_view heading) {
  WarningHook(BoxedLineHook(heading) + K("Obnovu z počátečního stavu nelze provést."_kam));
}

bool Exists(const std::string& name) {
  platform::TDosError err;
  return platform::FileExists(name, err);
}

// No other open holds the file (a missing file is held by nobody). The test
// does not wait: another station that has the saldokonto open is an
// answer, not a lock to wait for.
bool HeldByNobody(const std::string& name) {
  if (!Exists(name)) return true;
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (platform::OpenFile(name, false, false, h) != platform::deNone) return false;
  platform::CloseFile(h);
  return true;
}

// Replaces a file by another one that is complete on disk (the old one is
// gone only once the new one has its name).
bool ReplaceByRename(const std::string& from, const std::string& to) {
  return platform::FileSystem().Rename(platform::NativeFileName(from).c_str(), platform::NativeFileName(to).c_str(),
                                       false) == 0;
}

// The initial state's .DAT and .IX over the period saldokonto's: both are
// copied beside their targets first, then the index is removed and the
// copies take the names, the data file first. A failure or an interruption
// at any moment leaves the old pair, or a data file without an index (which
// the next open rebuilds), never a data file with another file's index.
bool CopyInitialStateOverPeriod(const std::string& from, const std::string& to) {
  const std::string dat = to + ".DAT", ix = to + ".IX", tmpDat = to + ".~DA", tmpIx = to + ".~IX";
  const bool copied = platform::CopyFile(from + ".DAT", tmpDat, false) == platform::deNone &&
                      platform::CopyFile(from + ".IX", tmpIx, false) == platform::deNone;
  bool ok = copied;
  if (ok && Exists(ix)) ok = platform::DeleteFile(ix) == platform::deNone;
  ok = ok && ReplaceByRename(tmpDat, dat) && ReplaceByRename(tmpIx, ix);
  if (!ok) {
    platform::DeleteFile(tmpDat);
    platform::DeleteFile(tmpIx);
  }
  return ok;
}

// The next period's saldokonto (.IX, then .DAT) as its initial state. A
// copy that fails takes the half-written initial state away again, so that
// no restore starts from it.
bool CopyPeriodToInitialState() {
  const std::string from = shell::GetPeriodSaldoName(), to = shell::GetPeriodSaldoCopyName();
  const bool ok = platform::CopyFile(from + ".IX", to + ".IX", false) == platform::deNone &&
                  platform::CopyFile(from + ".DAT", to + ".DAT", false) == platform::deNone;
  if (!ok) {
    platform::DeleteFile(to + ".DAT");
    platform::DeleteFile(to + ".IX");
    WarningHook(BoxedLineHook("Saldokonto"_kam) + K("Selhalo kopírování"_kam) + "~" + to);
  }
  return ok;
}

// An entry as the next period's opening state keeps it: carried over, no
// engine word, counters and correction marks cleared, normalised.
void MakeOpeningStateEntry(TSaldoRecord& entry) {
  std::fill(std::begin(entry.Link), std::end(entry.Link), uint8_t(0));
  entry.EntryCount = 0;
  entry.Prenos = 1;
  entry.Correction = 0;
  entry.Corrected = 0;
  NormalizeSaldoRecord(entry);
}

void CarryOver(TSaldoPairingState& s, TSaldoRecord entry) {
  if (common::IsZeroAmount(double(entry.MD) - double(entry.DAL))) return;
  if (!codelists::IsSaldokontoAccount(entry.SuAu.view())) return;
  MakeOpeningStateEntry(entry);
  if (recfile::AddRecordWithKeys(s.Target, SaldoBytes(entry))) ++s.Carried;
}

void CloseGroup(const std::string& closingPeriod, TSaldoPairingState& s) {
  const double balance = s.MdTotal - s.DalTotal;
  if (std::fabs(balance) <= common::kAmountTolerance) return;
  const bool summary =
      shell::InstallationRecord().InsOutSumSaldo && !codelists::IsSaldokontoNoTotalAccount(s.FirstEntry.SuAu.view());
  if (!summary || s.EntryCount == 1) {
    for (const TSaldoRecord& e : s.Entries) CarryOver(s, e);
    return;
  }
  TSaldoRecord x;
  ClearSaldoRecord(x);
  x.OBDOBI.Assign(closingPeriod);
  x.TYP = 'X';
  x.SuAu.Assign(s.GroupKey.substr(0, 6));
  x.FAKT.Assign(s.GroupKey.substr(6));
  x.DOKLAD.Assign(shell::InstallationRecord().InsDoklSumSaldo.view());
  x.DATUM = 0;
  if (balance > 0) x.MD = balance;
  else x.DAL = -balance;
  x.TEXT = s.FirstEntry.TEXT;
  CarryOver(s, x);
}

// One entry of the walk (a cleared one after the last closes the last group).
void PairEntry(const std::string& closingPeriod, TSaldoPairingState& s, const TSaldoRecord& r) {
  const std::string key = SaldoKey(r, 1);
  const std::string group = key.substr(0, std::min(key.size(), kGroupKeyLength));
  s.CurrentKey = key;
  if (s.EntryCount > 0 && group == s.GroupKey) {
    s.MdTotal += double(r.MD);
    s.DalTotal += double(r.DAL);
    ++s.EntryCount;
    s.Entries.push_back(r);
    return;
  }
  if (s.EntryCount > 0) CloseGroup(closingPeriod, s);
  s.GroupKey = group;
  s.EntryCount = 1;
  s.FirstRecordNumber = s.CurrentRecordNumber;
  s.FirstKey = key;
  s.MdTotal = double(r.MD);
  s.DalTotal = double(r.DAL);
  s.FirstEntry = r;
  s.Entries.assign(1, r);
}

// The carry-over into a target of its own: the next period's saldokonto,
// made anew.
bool CarryOverToNextPeriod() {
  const std::string period = CurrentPeriod();
  const std::string next = common::NextPeriodWithClosing(period);
  SaldoFiles().Kind = sfkMonthlyData;
  if (!OpenSaldo()) {
    WarningHook(BoxedLineHook("Saldokonto"_kam) + K("Nelze otevřít soubor z období : ["_kam) + period + "]");
    return false;
  }
  bool ok = false;
  {
    TCurrentPeriodScope scope(next);
    TSaldoPairingState state;
    const std::string name = shell::GetPeriodSaldoName();
    shell::EnsurePeriodDataFolder();
    SetupSaldoFile(state.Target, name);
    if (!recfile::CreateAndOpenRecordFile(state.Target)) {
      recfile::DisposeRecordFile(state.Target);
      WarningHook(BoxedLineHook("Saldokonto"_kam) + K("Nelze otevřít soubor : ["_kam) + name + "] !");
    } else {
      const bool section = shell::GlobalSwitch("SitoveProstredi", "Net_VyhradniPristupPriZpracovaniDat");
      if (section) recfile::BeginRecordFileWrite(state.Target);
      PairSaldoTurnovers(period, state);
      if (section) recfile::EndRecordFileWrite(state.Target);
      ok = !progress::Interrupted();
      recfile::CloseRecordFile(state.Target);
      recfile::DisposeRecordFile(state.Target);
    }
  }
  CloseSaldo();
  return ok;
}

}  // namespace

bool SaldoInitialStateExists() {
  const std::string name = shell::GetPeriodSaldoCopyName() + ".DAT";
  if (Exists(name)) return true;
  WarningHook(BoxedLineHook("Chybí počáteční stav saldokonta"_kam) + K("Soubor : "_kam) + name);
  return false;
}

void ReportMissingSaldoInitialState() {
  const std::string period = CurrentPeriod();
  const std::string previous = common::PreviousPeriodWithClosing(period);
  ReportHook(BoxedLineHook(K("Chybí počáteční stav saldokonta ["_kam) + period + "] ") +
             K("Soubor počátečního stavu saldokonta je vytvářen měsíční uzávěrkou "_kam) + K("minulého období."_kam) +
             "~~" + HighlightedLineHook(K("Uzavřete období ["_kam) + previous + "]") + HighlightedLineHook("nebo") +
             HighlightedLineHook(K("zrušte uzávěrku za ["_kam) + period + "]."));
}

bool RestoreSaldoFromInitialState() {
  TSaldoFilesState& s = SaldoFiles();
  if (s.File != nullptr) {
    RestoreRefused("Soubor salda je otevřen"_kam);
    return false;
  }
  if (!SaldoInitialStateExists()) return false;
  const std::string copy = shell::GetPeriodSaldoCopyName(), period = shell::GetPeriodSaldoName();
  if (!OpenSaldoFileIn(s.File, copy, false)) return false;
  CloseSaldoFileIn(s.File, false);

  // The test open of the period files is exclusive and does not wait.
  if (!HeldByNobody(period + ".DAT") || !HeldByNobody(period + ".IX")) {
    RestoreRefused("Soubor saldokonta je otevřen jinou stanicí"_kam);
    return false;
  }
  if (!CopyInitialStateOverPeriod(copy, period)) {
    RestoreRefused("Selhalo kopírování"_kam);
    return false;
  }
  return true;
}

void PairSaldoTurnovers(const std::string& closingPeriod, TSaldoPairingState& state) {
  TSaldoFilesState& s = SaldoFiles();
  progress::Open("SALDOKONTO");
  progress::SetLine2(K("Párování obratů saldokonta"_kam));
  progress::SetLine3(closingPeriod);
  const uint32_t total = uint32_t(std::max<int32_t>(recfile::UsedRecordCount(s.File), 0));
  uint32_t done = 0;
  std::string key;
  int32_t number = 0;
  TSaldoRecord& r = *s.Record;
  bool stopped = false;
  if (recfile::ClearKeyPosition(s.File, 1)) {
    while (recfile::NextKeyEntry(s.File, key, number, 1)) {
      if (progress::Interrupted()) {
        stopped = true;
        break;
      }
      if (!recfile::ReadRecordAt(s.File, SaldoBytes(r), number)) break;
      state.CurrentRecordNumber = number;
      PairEntry(closingPeriod, state, r);
      progress::Show(++done, total);
    }
  }
  recfile::ResetEngineStatus();
  if (!stopped) {
    TSaldoRecord none;
    ClearSaldoRecord(none);
    PairEntry(closingPeriod, state, none);
  }
  progress::Close();
}

bool CreateNextSaldoInitialState() {
  const std::string period = CurrentPeriod();
  const bool carried = CarryOverToNextPeriod();
  bool copied = false;
  {
    TCurrentPeriodScope next(common::NextPeriodWithClosing(period));
    copied = carried && CopyPeriodToInitialState();
    if (copied) ApplySaldoCorrectionsFileHook();
  }
  return copied;
}

bool CarrySaldoThroughBridge(const closing::TConversionBridge& list, double& total1, double& total2) {
  recfile::PRecordFile target = nullptr;
  SetupSaldoFile(target, shell::GetPeriodSaldoName());
  shell::EnsurePeriodDataFolder();
  if (!recfile::CreateAndOpenRecordFile(target)) {
    recfile::DisposeRecordFile(target);
    recfile::ResetEngineStatus();
    return false;
  }
  bool opened = false;
  {
    // Period 13's saldokonto; one that is not there carries nothing (it is
    // not made on the way).
    TCurrentPeriodScope previous(common::PreviousPeriodWithClosing(CurrentPeriod()));
    SaldoFiles().Kind = sfkMonthlyData;
    opened = Exists(shell::GetPeriodSaldoName() + ".DAT") && OpenSaldo();
  }
  if (opened) {
    recfile::TRecordFile* source = SaldoFiles().File;
    const int32_t n = recfile::FileSizeInRecords(source);
    TSaldoRecord r;
    for (int32_t i = 1; i < n; ++i) {
      progress::Show(uint32_t(i), uint32_t(n - 1));
      if (!recfile::ReadRecordAt(source, SaldoBytes(r), i) || recfile::IsPointerSet(SaldoBytes(r))) {
        recfile::ResetEngineStatus();
        continue;
      }
      std::string account = r.SuAu.str();
      closing::ConvertAccountByBridge(list, account, double(r.MD), double(r.DAL), total1, total2, r.FAKT.view(),
                                      [](std::string_view line) { print::WriteReportLine(line); });
      r.SuAu.Assign(account);
      MakeOpeningStateEntry(r);
      if (!recfile::AddRecordWithKeys(target, SaldoBytes(r))) {
        recfile::ResetEngineStatus();
        ledger::WriteProcessingStopped("převod saldokonta [můstek] ... "_kam);
        closing::ProcessingRun().ProcessingErrors = true;
      }
    }
    CloseSaldo();
  }
  const bool ok = recfile::CloseRecordFile(target);
  recfile::ResetEngineStatus();
  recfile::DisposeRecordFile(target);
  return ok;
}

bool CreateEmptySaldoInitialState() {
  recfile::PRecordFile file = nullptr;
  shell::EnsurePeriodDataFolder();
  SetupSaldoFile(file, shell::GetPeriodSaldoName());
  const bool made = recfile::CreateAndOpenRecordFile(file) && recfile::CloseRecordFile(file);
  recfile::ResetEngineStatus();
  recfile::DisposeRecordFile(file);
  return made && CopyPeriodToInitialState();
}

void ResetSaldoMonthlyCorrections() {
  if (!WarningQuestionHook(BoxedLineHook(K("Nulování měsíčních oprav saldokonta"_kam)) +
                           K("Chcete opravdu provést nulování neúčetních oprav saldokonta?"_kam)))
    return;
  ledger::DeleteSecondLinkFile();
  TCurrentPeriodScope previous(common::PreviousPeriodToMonth14(CurrentPeriod()));
  CreateNextSaldoInitialState();
}

}  // namespace orb::receivables
