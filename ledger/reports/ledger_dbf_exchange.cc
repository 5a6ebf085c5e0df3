/*
 * Moves the general ledger to and from its DBF file and builds the set of files for report tools.
 * The list's import and export and the batch export hand the field definition and the record
 * conversion as callbacks to the common DBF exchange. The export for report tools walks the ledger
 * itself: while writing each record it notes which chart and synthetic accounts are used, and
 * afterwards exports just those. That export sets state shared with other exports, namely the
 * extended structure, the DBF code page and the program's selection, and puts it back or clears it
 * when done.
 */
#include "ledger/reports/ledger_dbf_exchange.h"

#include <set>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/chart_text_exchange.h"
#include "codelists/core/synthetic_accounts.h"
#include "recfile/engine_status.h"
#include "records/codelists/code_list.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "exchange/core/user_dbf.h"
#include "ledger/core/ledger_balances.h"
#include "ledger/reports/ledger_dbf.h"
#include "ledger/core/ledger_report_run.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/periods.h"

namespace orb::ledger {

// The exchange works on raw record bytes; the callbacks view them as a ledger record, fill it from
// the current DBF record and give the account as the text that names it.
void ImportLedgerDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbfEx(
      file, 1, kLedgerDbfName, "účtu"_kam, "000000",
      [](exchange::TDbfFile& dbf, uint8_t* record) {
        ReadLedgerDbfRecord(dbf, *reinterpret_cast<TLedgerRecord*>(record));
      },
      [](const uint8_t* record, std::string& text) { text = LedgerDbfKeyText(AsLedgerRecord(record)); }, nullptr,
      DefineLedgerDbfFields);
}

namespace {
// Passes no account name, so PS_UCETXT gets an empty text when one of these exports uses the
// extended structure.
void WriteRecord(exchange::TDbfFile& dbf, const uint8_t* record) { WriteLedgerDbfRecord(dbf, AsLedgerRecord(record)); }
}  // namespace

void ExportLedgerDbf(recfile::TRecordFile* file) {
  // The list's export offers the choice of the extended structure.
  bool& offer = exchange::DbfSettings().DbfOfferExportType;
  // The offer is a reference into the shared settings, so the old value has to be kept aside and
  // written back after the export, or later exports would offer the choice too.
  const bool savedOffer = offer;
  offer = true;
  exchange::ExportToDbfEx(
      file, 1, kLedgerLevels, kLedgerDbfName, "účtu"_kam, "000000", DefineLedgerDbfFields, WriteRecord,
      [](const uint8_t* record, std::string& text) { text = LedgerDbfKeyText(AsLedgerRecord(record)); });
  offer = savedOffer;
}

void ExportGeneralLedgerDbf(int bookType) {
  // A book type outside 1 to kLedgerLevels falls back to 1, so 0 is treated as 1. The number also
  // chooses the index the export walks.
  if (bookType < 1 || bookType > kLedgerLevels) bookType = 1;
  if (!OpenGeneralLedger()) return;
  exchange::ExportToDbf(GeneralLedger().File, bookType, kLedgerDbfName, "", "X", DefineLedgerDbfFields, WriteRecord);
  CloseGeneralLedger();
}

namespace {

// The record numbers of the chart accounts and synthetic accounts the
// exported ledger records use.
struct TUsedAccounts {
  // Sets keep each record number once, however many ledger records use the account. ExportMarked
  // depends on this, as it toggles the marks.
  std::set<int32_t> chart, synthetic;
  // The accounts the chart lacks: each goes to the exported chart as
  // "??? text ???".
  std::set<std::string> missing;
};

void MarkSyntheticAccount(std::string_view account, TUsedAccounts& used) {
  codelists::TSyntheticListState& s = codelists::SyntheticList();
  if (!codelists::IsSyntheticListOpen()) return;
  codelists::TSyntheticAccountRecord r{};
  r.Code = codelists::SyntheticCodeOfAccount(account);
  int32_t number = 0;
  // A code that is not found is no error here: the engine's status is reset so that the miss does
  // not linger for the calls that follow.
  if (recfile::FindRecordByKey(s.File, reinterpret_cast<const uint8_t*>(&r), number, 1)) used.synthetic.insert(number);
  else recfile::ResetEngineStatus();
}

constexpr std::string_view kMissingAccountName = "??? text ???";

// False when the account is not in the chart (the file names it "??? text
// ???"; the stored chart is not changed by an export).
bool MarkChartAccount(std::string_view account, TUsedAccounts& used) {
  codelists::TChartState& c = codelists::Chart();
  if (!codelists::IsChartOpen()) return false;
  codelists::TAccountRecord r{};
  // The search builds its key from a record, so a zeroed one with just the account filled in is
  // enough. The account is cut to the 6 characters of the chart's key.
  r.SuAu = account.substr(0, 6);
  int32_t number = 0;
  if (!recfile::FindRecordByKey(c.File, reinterpret_cast<const uint8_t*>(&r), number, 1)) {
    recfile::ResetEngineStatus();
    return false;
  }
  used.chart.insert(number);
  return true;
}

// The list's export with exactly the given records marked in the program's
// selection (marking counts nothing on the list's summary line); the marks
// are cleared afterwards.
void ExportMarked(recfile::TRecordFile* file, const std::set<int32_t>& numbers,
                  void (*exportList)(recfile::TRecordFile*)) {
  if (file == nullptr) return;
  recfile::PRecordFile& selection = recfile::SelectionState.Selection;
  const auto afterMark = file->AfterMark;
  file->AfterMark = nullptr;
  // Toggling flips a mark, so the selection must be empty first: a record marked earlier would
  // lose its mark and be left out.
  recfile::ResetSelection(selection, file);
  for (int32_t n : numbers) recfile::ToggleRecordMark(file, n, selection);
  // Nothing used: no records go out (an empty selection would export all).
  if (!numbers.empty()) exportList(file);
  recfile::ResetSelection(selection, file);
  file->AfterMark = afterMark;
}

}  // namespace

bool ExportLedgerForReports() {
  if (!OpenGeneralLedger()) return false;
  bool ok = true;
  {
    // The chart is needed to the end of this block, by the look-ups during the walk and by the
    // exports after it.
    TChartScope chart(true);
    TUsedAccounts used;
    SetLedgerDbfForReports(true);
    common::TCodePage codePage = shell::GlobalSettings().KodRB_Data;
    common::TCodePage* saved = exchange::DbfCodePageState().reference;
    // The shared state now points at a local variable, so the saved pointer must be set again
    // before this function returns.
    exchange::SetDbfCodePageReference(&codePage);
    const std::string folder = shell::GetStatementDataFolder();
    {
      exchange::TDbfFile dbf(folder + std::string(kLedgerDbfName));
      DefineLedgerDbfFields(dbf);
      dbf.DbfCreate();
      if (int32_t e = dbf.DbfTakeError(); e != 0) {
        exchange::ReportExchangeError("Export souboru"_kam, kLedgerDbfName, folder, e);
        ok = false;
      } else {
        const std::string accounts = shell::InstallationRecord().UctyHlavniKniha.str();
        TGeneralLedgerUnit& u = GeneralLedger();
        ForEachByKey(u.File, 1, LedgerBytes(u.Record), [&](const std::string&) {
          const std::string account = u.Record.PS_UCET.str();
          // True means go on with the next record; false, given on a write error below, ends the
          // walk.
          if (!codelists::AccountMatchesSet(account, accounts)) return true;
          MarkSyntheticAccount(account, used);
          std::string name;
          if (!MarkChartAccount(account, used)) {
            name = kMissingAccountName;
            used.missing.insert(account);
          } else if (!ReadChartAccountName(account, name)) name = "???";
          WriteLedgerDbfRecord(dbf, u.Record, name);
          dbf.DbfAppendRecord();
          if (int32_t e = dbf.DbfTakeError(); e != 0) {
            exchange::ReportExchangeError("Export souboru"_kam, kLedgerDbfName, folder, e);
            ok = false;
            return false;
          }
          return true;
        });
        dbf.DbfDone();
      }
    }
    exchange::SetDbfCodePageReference(saved);
    SetLedgerDbfForReports(false);
    // The accompanying files are written only after a ledger export without errors.
    if (ok) {
      // Only the accounts and synthetic accounts the exported ledger uses.
      ExportMarked(codelists::Chart().File, used.chart, codelists::ExportAccountsForReports);
      std::vector<codelists::TAccountRecord> missing;
      // The chart's own accounts are exported first and the missing ones appended to that file,
      // each once and in ascending order as the set yields them. The answer of this append becomes
      // the function's result.
      for (const std::string& account : used.missing) {
        codelists::TAccountRecord r{};
        r.SuAu = account;
        r.Name = codelists::Pad(kMissingAccountName, 120);
        codelists::NormalizeAccountRecord(r);
        missing.push_back(r);
      }
      ok = codelists::AppendAccountsForReports(codelists::Chart().File, missing);
      ExportMarked(codelists::SyntheticList().File, used.synthetic, codelists::ExportSyntheticAccountsForReports);
      exchange::WriteUserRecordDbf(folder, exchange::kUserDbfName, true, codePage);
    }
  }
  CloseGeneralLedger();
  return ok;
}

}  // namespace orb::ledger
