/*
 * Carries the monthly general ledgers into one yearly file with a slot per month, and writes
 * yearly records out as DBF rows. BuildAnnualLedger refreshes the current month by zeroing its
 * slot and filling it again, while RebuildAnnualLedgerFromMonths starts from an erased file and
 * runs the same AddMonthToAnnualLedger for months 1 to 12. Both depend on the period setting, so
 * the rebuild, which moves it from month to month, puts the saved period back at its end. Slot 0
 * takes the opening state, slots 1 to 12 the months, and slot 13 is computed on a copy at export.
 */
#include "ledger/reports/yearly_ledger.h"

#include <cstring>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "exchange/core/dbf_file.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/chart_of_accounts.h"
#include "codelists/core/synthetic_accounts.h"
#include "exchange/core/dbf_exchange.h"
#include "ledger/core/ledger_balances.h"
#include "ledger/reports/ledger_dbf.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/reports/result_statement_levels.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/group_totals.h"

namespace orb::ledger {

namespace {

uint8_t* Bytes(TAnnualLedgerRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

// The yearly record of a monthly one: level, account, codes and text.
void FromMonthly(TAnnualLedgerRecord& y, const TLedgerRecord& m) {
  ClearAnnualLedgerRecord(y);
  y.Level = m.TYPMATSOUB;
  y.SuAu = m.PS_UCET.view();
  y.XZAVSTRED = m.XZAVSTRED.view();
  y.XVYKON = m.XVYKON.view();
  y.XSTROJ = m.XSTROJ.view();
  y.XZAKAZ = m.XZAKAZ.view();
  y.XPOZEM = m.XPOZEM.view();
  y.XOJ2 = m.XOJ2.view();
  y.TECHNOL = m.TECHNOL.view();
  NormalizeAnnualLedgerRecord(y);
}

// Overwrites the slot and adds nothing to it, so running a month twice gives the same figures.
// month is used as an index unchecked; the caller has already limited it to 1..12. The opening
// state is filled without quantities, hence the two zeros for slot 0.
void FillMonth(TAnnualLedgerRecord& y, const TLedgerRecord& m, int month) {
  if (month == 1) FillAnnualSlot(y.Slot[0], m.PSR_MADATI.ToDouble(), m.PSR_DAL.ToDouble(), 0, 0);
  FillAnnualSlot(y.Slot[month], m.MO_MADATI.ToDouble(), m.MO_DAL.ToDouble(), m.MO_MNOZS.ToDouble(),
                 m.MO_KUSY.ToDouble());
}

// Cuts the account to its first n characters and pads it to the six of the column: 518100 with n =
// 3 gives 518 and three blanks. An account shorter than n is taken whole.
std::string Prefix(std::string_view account, size_t n) { return PadRight(account.substr(0, n), 6); }

std::string SlotPrefix(int s) {
  if (s == 0) return "PSR";
  if (s == 13) return "ZUS";
  return std::string("D") + char('0' + s / 10) + char('0' + s % 10);
}

constexpr const char* kSlotFields[4] = {"MADATI", "DAL", "MNOZS", "KUSY"};

// A DBF field name has at most ten characters, which D01_MADATI just fills. Definition and writing
// both build the name here, so they cannot drift apart.
std::string SlotFieldName(int s, int f) { return (SlotPrefix(s) + "_" + kSlotFields[f]).substr(0, 10); }

}  // namespace

void DefineAnnualDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("TYPMATSOUB", 'N', 2, 0);
  dbf.DbfAddField("ROK", 'N', 4, 0);
  for (const char* n : {"UCET", "UCET_X", "UCET_XX", "UCET_XXX", "UCET_XXXX"}) dbf.DbfAddField(n, 'C', 6, 0);
  DefineDimensionDbfFields(dbf);
  dbf.DbfAddField("TECHNOL", 'C', 15, 0);
  for (int s = 0; s < kAnnualSlots; ++s)
    for (int f = 0; f < 4; ++f) dbf.DbfAddField(SlotFieldName(s, f), 'N', 14, 2);
}

void WriteAnnualDbfRecord(exchange::TDbfFile& dbf, const uint8_t* record) {
  TAnnualLedgerRecord r;
  // The copy lets slot 13 be replaced by the balance without changing the caller's record.
  std::memcpy(&r, record, sizeof r);
  r.Slot[13] = AnnualBalanceSlot(r);
  const std::string account = r.SuAu.str();
  dbf.DbfSetFieldText("TYPMATSOUB", common::RightAlignNumber(std::to_string(int(r.Level)), 2));
  dbf.DbfSetFieldText("ROK", common::PeriodYearText(common::PeriodSettings.ucetniObdobi));
  dbf.DbfSetFieldText("UCET", account);
  dbf.DbfSetFieldText("UCET_X", Prefix(account, 1));
  dbf.DbfSetFieldText("UCET_XX", Prefix(account, 2));
  dbf.DbfSetFieldText("UCET_XXX", Prefix(account, 3));
  dbf.DbfSetFieldText("UCET_XXXX", Prefix(account, 4));
  WriteDimensionDbfFields(dbf, r);
  dbf.DbfSetFieldText("TECHNOL", r.TECHNOL.view());
  for (int s = 0; s < kAnnualSlots; ++s) {
    const TReal48* v[4] = {&r.Slot[s].MD, &r.Slot[s].DAL, &r.Slot[s].MNOZS, &r.Slot[s].KUSY};
    for (int f = 0; f < 4; ++f)
      dbf.DbfSetFieldText(SlotFieldName(s, f), common::RealToDecimalText(v[f]->ToDouble(), 14, 2));
  }
}

void ClearAnnualMonth(recfile::TRecordFile* yearly, int month) {
  if (month < 1 || month > 12) return;
  // The count is one more than the highest record number, so the loop runs from 1 to slots - 1 and
  // a count below 2 means there is nothing to clear.
  const int32_t slots = recfile::FileSizeInRecords(yearly);
  if (slots < 2) return;
  TReportProgress progress("Nulování roční výsledovky"_kam, "", common::PeriodSettings.ucetniObdobi);
  progress.total = uint32_t(slots - 1);
  TAnnualLedgerRecord r;
  for (int32_t n = 1; n < slots; ++n) {
    progress.Step();
    if (!recfile::ReadRecordAt(yearly, Bytes(r), n) || recfile::IsPointerSet(&r)) continue;
    FillAnnualSlot(r.Slot[month], 0, 0, 0, 0);
    // Written in place without a key update: AddMonthToAnnualLedger looks records up by a key
    // built before the amounts are filled, so zeroed amounts do not move a record.
    recfile::WriteRecordAt(yearly, Bytes(r), n);
  }
  recfile::ResetEngineStatus();
}

void AddMonthToAnnualLedger(recfile::TRecordFile* yearly, recfile::TRecordFile* monthly, int month) {
  if (month < 1 || month > 12) return;
  const int32_t n = recfile::FileSizeInRecords(monthly) - 1;
  if (n < 1) return;
  TReportProgress progress("Doplnění roční výsledovky"_kam, "", common::PeriodSettings.ucetniObdobi);
  progress.total = uint32_t(n);
  // Other stations see the month whole: the yearly file is written in one
  // write section (a no-op on a file that is not shared).
  recfile::BeginRecordFileWrite(yearly);
  // If the write section cannot be entered, the status is cleared and the month is written all the
  // same. The flag makes sure that the section is ended only when it was begun.
  const bool section = recfile::EngineStatus().ok;
  if (!section) recfile::ResetEngineStatus();
  TLedgerRecord m{};
  TAnnualLedgerRecord y, old;
  for (int32_t number = 1; number <= n; ++number) {
    progress.Step();
    if (!recfile::ReadRecordAt(monthly, LedgerBytes(m), number) || recfile::IsPointerSet(&m)) continue;
    const std::string_view account = m.PS_UCET.view();
    // Accounts that are neither profit and loss nor natural stay out of the yearly file.
    if (!codelists::IsProfitLossAccount(account) && !codelists::IsNaturalAccount(account)) continue;
    FromMonthly(y, m);
    const std::string key = BuildAnnualLedgerKey(y, y.Level);
    if (key.empty()) continue;
    int32_t at = 0;
    if (recfile::FindKeyExact(yearly, key, at, y.Level) && recfile::ReadRecordAt(yearly, Bytes(old), at)) {
      // Starting from the stored record keeps the other months. old stays as read because
      // UpdateRecord is given both the earlier and the new state.
      y = old;
      FillMonth(y, m, month);
      recfile::UpdateRecord(yearly, Bytes(old), Bytes(y), at);
    } else {
      recfile::ResetEngineStatus();
      FillMonth(y, m, month);
      recfile::AddRecordWithKeys(yearly, Bytes(y));
    }
  }
  recfile::ResetEngineStatus();
  if (section) recfile::EndRecordFileWrite(yearly);
}

void BuildAnnualLedger() {
  const int month = common::PeriodMonth(common::PeriodSettings.ucetniObdobi);
  // Slot 13 holds the comparison values and there is no slot past it.
  if (month < 1 || month > 12) return;
  recfile::PRecordFile yearly = nullptr;
  if (!OpenAnnualLedgerFile(yearly, shell::GetYearLedgerName(), "Roční hlavní kniha"_kam)) return;
  // A ledger that is already open is used and left open; only one opened here is closed again.
  // Clearing waits for the ledger, so a failed open leaves the month's old figures in place.
  // Filling alone would not do: a record whose account has dropped out of the monthly ledger is
  // not visited and would keep its earlier amounts.
  const bool opened = GeneralLedger().File == nullptr;
  if (!opened || OpenGeneralLedger()) {
    ClearAnnualMonth(yearly, month);
    AddMonthToAnnualLedger(yearly, GeneralLedger().File, month);
    if (opened) CloseGeneralLedger();
  }
  CloseAnnualLedgerFile(yearly);
}

void RebuildAnnualLedgerFromMonths() {
  const uint32_t start = ReportClockSeconds();
  common::OpenStringCache();
  const std::string path = shell::GetYearLedgerName();
  EraseAnnualLedgerFile(path);
  recfile::PRecordFile yearly = nullptr;
  if (OpenAnnualLedgerFile(yearly, path, "Roční hlavní kniha"_kam)) {
    const std::string saved = common::PeriodSettings.ucetniObdobi;
    for (int month = 1; month <= 12; ++month) {
      SetCurrentPeriodMonth(month);
      // A month whose ledger cannot be opened is passed over and the later months are still added.
      if (!OpenGeneralLedger()) {
        recfile::ResetEngineStatus();
        continue;
      }
      const uint32_t monthStart = ReportClockSeconds();
      AddMonthToAnnualLedger(yearly, GeneralLedger().File, month);
      CloseGeneralLedger();
      progress::ShowTotalTime(common::PeriodSettings.ucetniObdobi, monthStart, false);
    }
    SetStationPeriod(saved);
    CloseAnnualLedgerFile(yearly);
  }
  common::CloseStringCache();
  progress::ShowTotalTime("Celkový čas"_kam, start, true);
}

TAnnualSlot AnnualBalanceSlot(const TAnnualLedgerRecord& r) {
  double md = 0, dal = 0, quantity = 0, pieces = 0;
  for (int m = 1; m <= 12; ++m) {
    md += r.Slot[m].MD.ToDouble();
    dal += r.Slot[m].DAL.ToDouble();
    quantity += r.Slot[m].MNOZS.ToDouble();
    pieces += r.Slot[m].KUSY.ToDouble();
    // Only one side stays above zero after each month. January 100 MD and 30 DAL leaves 70 MD;
    // February 90 DAL turns that into 20 DAL. Slot 0 is not included, and quantities and pieces
    // are plainly summed.
    if (md - dal > 0) {
      md -= dal;
      dal = 0;
    } else {
      dal -= md;
      md = 0;
    }
  }
  TAnnualSlot s{};
  FillAnnualSlot(s, md, dal, quantity, pieces);
  return s;
}

}  // namespace orb::ledger
