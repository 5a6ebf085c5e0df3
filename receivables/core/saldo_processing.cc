/*
 * Rebuilds the month's saldokonto: ProcessSaldo restores and opens it, applies the corrections,
 * has the linking file sorted and walks it once, storing its records singly or merged into groups.
 * SaldoMerge holds the work records shared by the walk and the merging, so both ways of filling
 * reset it before they start. The merging compares a record only with the group before it and
 * therefore needs the sort that brings equal groups together. Esc during the walk sets
 * MonthlyProcessing().Stopped, which both filling methods test before they begin.
 */
#include "receivables/core/saldo_processing.h"

#include "base/kamenicky.h"
#include "base/period_processing_hooks.h"
#include "records/codelists/account_kinds.h"
#include "ledger/core/link_files.h"
#include "receivables/core/saldo_company_ids.h"
#include "receivables/core/saldo_corrections.h"
#include "records/receivables/saldo_files.h"
#include "receivables/core/saldo_initial_state.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "base/progress.h"

namespace orb::receivables {
namespace {

constexpr std::string_view kMonthlyTurnoversLine = "Doplnění měsíčních obratů saldokonta"_kam;

// The fields that decide the group of an entry, in their stored form.
std::string GroupKey(const TSaldoRecord& r) {
  // Compared on a normalised copy, so that entries differing only in padding or alignment share a
  // group while the caller's record stays as it was.
  TSaldoRecord n = r;
  NormalizeSaldoRecord(n);
  return std::string(n.SuAu.view()) + std::string(n.FAKT.view()) + std::string(n.DOKLAD.view()) + n.TYP;
}

// The walk over the program-wide linking file by its one index; false at
// the end of the index or when a record cannot be read.
bool NextLinkRecord(recfile::TRecordFile* file, ledger::TLinkRecord& r, bool first) {
  std::string key;
  int32_t number = 0;
  // Cleared before the first step only; each later NextKeyEntry goes on from the entry before it.
  if (first && !recfile::ClearKeyPosition(file, 1)) return false;
  if (!recfile::NextKeyEntry(file, key, number, 1)) return false;
  return recfile::ReadRecordAt(file, ledger::LinkBytes(r), number);
}

// One pass over the month's linking file with the progress window; each
// record goes to the visitor. False when it was stopped by Esc.
template <typename F>
bool WalkLinkFile(F&& visit) {
  recfile::TRecordFile* file = ledger::LinkFiles().File;
  recfile::ResetEngineStatus();
  OpenSaldoProgress(kMonthlyTurnoversLine);
  const uint32_t total = uint32_t(std::max<int32_t>(recfile::UsedRecordCount(file), 0));
  uint32_t done = 0;
  bool stopped = false;
  // The record is read into the shared merge state, so a visitor must not reset that state during
  // the walk.
  ledger::TLinkRecord& r = SaldoMerge().Link;
  for (bool first = true; NextLinkRecord(file, r, first); first = false) {
    if (progress::Interrupted()) {
      MonthlyProcessing().Stopped = stopped = true;
      break;
    }
    visit(r);
    progress::Show(++done, total);
  }
  recfile::ResetEngineStatus();
  progress::Close();
  return !stopped;
}

}  // namespace

TSaldoMergeState& SaldoMerge() {
  static TSaldoMergeState s;
  return s;
}

void ResetSaldoMerge() { SaldoMerge() = TSaldoMergeState{}; }

TSaldoRecord BuildSaldoEntryFromLink(const ledger::TLinkRecord& r) {
  using ledger::GetLinkRecordField;
  TSaldoRecord e;
  ClearSaldoRecord(e);
  e.SuAu.Assign(GetLinkRecordField(r, 1));
  e.OBDOBI.Assign(common::PeriodNumberToText(uint16_t(r.OBDOBI)));
  e.FAKT.Assign(GetLinkRecordField(r, 17));
  e.DOKLAD.Assign(GetLinkRecordField(r, 4));
  e.DATUM = common::ShortDateToDayNumber(uint16_t(r.DENSPLAT));
  e.DATUM_EVID = int32_t(r.DATUM_VYST);
  e.TEXT.Assign(GetLinkRecordField(r, 15));
  e.VARSYMBOL.Assign(GetLinkRecordField(r, 16));
  e.ICO.Assign(r.ICO.view());
  e.TYP = common::KamUpCase(GetLinkRecordField(r, 3)[0]);
  e.MD = r.MD;
  e.DAL = r.DAL;
  const bool foreign = common::IsForeignCurrencyCode(r.CM_KOD.view()) &&
                       codelists::IsForeignCurrencySaldoAccount(GetLinkRecordField(r, 1));
  if (r.CorrectionKind == 1 || foreign) {
    e.CM_KOD.Assign(r.CM_KOD.view());
    e.CM_MADATI = r.CM_MADATI;
    e.CM_DAL = r.CM_DAL;
    e.CM_KURZ = r.CM_KURZ;
  }
  e.Correction = r.CorrectionKind == 1;
  e.Corrected = r.CorrectionKind == 2;
  e.Prenos = 0;
  e.EntryCount = 1;
  return e;
}

bool SameSaldoGroup(const TSaldoRecord& entry, const TSaldoRecord& pending) {
  // The debit test keeps the sides apart: MD 100 and DAL 100 of one invoice and document stay two
  // entries.
  return GroupKey(entry) == GroupKey(pending) && IsDebitZero(entry) == IsDebitZero(pending);
}

void MergeIntoPendingEntry(TSaldoRecord& pending, const TSaldoRecord& entry) {
  // Only the counter and the amounts change; dates, texts and rate stay those of the group's first
  // record.
  pending.EntryCount = int32_t(pending.EntryCount) + 1;
  AddRoundedAmount(pending.MD, entry.MD);
  AddRoundedAmount(pending.DAL, entry.DAL);
  AddRoundedAmount(pending.CM_MADATI, entry.CM_MADATI);
  AddRoundedAmount(pending.CM_DAL, entry.CM_DAL);
}

void FlushPendingEntry(TSaldoRecord& entry) {
  NormalizeSaldoRecord(entry);
  // Tested after normalising, which rounds the amounts; MD 50 merged with MD -50 stores nothing.
  if (common::IsZeroAmount(entry.MD) && common::IsZeroAmount(entry.DAL)) return;
  std::fill(std::begin(entry.Link), std::end(entry.Link), uint8_t(0));
  entry.EntryCount = 0;
  recfile::AddRecordWithKeys(SaldoFiles().File, SaldoBytes(entry));
}

// For records of the groups A, A, B the first becomes Pending, the second is added to it, and B
// stores A and takes its place.
void ProcessLinkRecordForSaldo(const ledger::TLinkRecord& r) {
  TSaldoMergeState& s = SaldoMerge();
  s.Entry = BuildSaldoEntryFromLink(r);
  if (s.Processed > 0 && SameSaldoGroup(s.Entry, s.Pending)) {
    MergeIntoPendingEntry(s.Pending, s.Entry);
  } else {
    if (s.Processed > 0) FlushPendingEntry(s.Pending);
    s.Pending = s.Entry;
  }
  ++s.Processed;
}

void FillMonthlyTurnovers() {
  if (MonthlyProcessing().Stopped) return;
  ResetSaldoMerge();
  if (!WalkLinkFile(ProcessLinkRecordForSaldo)) return;
  // An empty record acts as the next group and so stores the last real one; it stays in Pending
  // itself. After a stop this is skipped and the unfinished group is not stored.
  ledger::TLinkRecord none{};
  ProcessLinkRecordForSaldo(none);
}

void AddLinkRecordsToSaldo() {
  if (MonthlyProcessing().Stopped) return;
  ResetSaldoMerge();
  WalkLinkFile([](const ledger::TLinkRecord& r) {
    TSaldoRecord& e = SaldoMerge().Entry;
    e = BuildSaldoEntryFromLink(r);
    NormalizeSaldoRecord(e);
    recfile::AddRecordWithKeys(SaldoFiles().File, SaldoBytes(e));
  });
}

bool ProcessSaldo() {
  const uint32_t start = uint32_t(common::CurrentTime());
  if (MonthlyProcessing().Stopped) return false;
  if (!RestoreSaldoFromInitialState() || !OpenSaldo()) return false;
  recfile::TRecordFile* saldo = SaldoFiles().File;
  const bool section = recfile::RecordLayer.NetworkKind != 0;
  if (section) recfile::BeginRecordFileWrite(saldo);

  ApplySaldoCorrectionsFile();

  // Has to precede SortLinkFile, since the month type selects the saldokonto order that the
  // merging relies on.
  ledger::SetCurrentMonthType(kSaldoMonthType);
  recfile::TRecordFile* link = ledger::LinkFiles().File;
  // Without a linking file, or when the sort fails, no turnovers are added, but the remaining
  // steps still run and the result is true.
  if (link != nullptr && ledger::SortLinkFile(link)) {
    if (shell::InstallationRecord().InsInpSumSaldo) AddLinkRecordsToSaldo();
    else FillMonthlyTurnovers();
  }
  if (shell::GlobalSwitch("Ucetnictvi", "SaldoPodleIco"))
    FillSaldoCompanyIds([](std::string_view line) { ProcessingProtocolLineHook(line); });

  if (section) recfile::EndRecordFileWrite(saldo);
  CloseSaldo();
  progress::ShowTotalTime("Saldokonto - zpracování"_kam, start, false);
  return true;
}

}  // namespace orb::receivables
