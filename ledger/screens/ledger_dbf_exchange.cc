/*
 * Moves ledger records in and out of DBF files. The import and the list's export work on a file
 * the caller passes in, while the other two exports open the general ledger themselves and close
 * it before returning. Three of the four hand record callbacks to the exchange engine; the export
 * for report tools drives the DBF object row by row. It also changes exchange settings shared by
 * the program and puts them back before it ends.
 */
#include "ledger/screens/ledger_dbf_exchange.h"

#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "codelists/core/account_set_expr.h"
#include "codelists/core/chart_of_accounts.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "exchange/core/user_dbf.h"
#include "ledger/core/ledger_balances.h"
#include "ledger/screens/ledger_dbf.h"
#include "ledger/screens/ledger_report_run.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/periods.h"

namespace orb::ledger {

void ImportLedgerDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbfEx(
      file, 1, kLedgerDbfName, "účtu"_kam, "000000",
      [](exchange::TDbfFile& dbf, uint8_t* record) {
        ReadLedgerDbfRecord(dbf, *reinterpret_cast<TLedgerRecord*>(record));
      },
      [](const uint8_t* record, std::string& text) { text = LedgerDbfKeyText(AsLedgerRecord(record)); }, nullptr);
}

namespace {
void WriteRecord(exchange::TDbfFile& dbf, const uint8_t* record) { WriteLedgerDbfRecord(dbf, AsLedgerRecord(record)); }
}  // namespace

void ExportLedgerDbf(recfile::TRecordFile* file) {
  // The list's export offers the choice of the extended structure.
  bool& offer = exchange::DbfSettings().DbfOfferExportType;
  // The flag belongs to settings shared by the DBF exchanges, so its former value goes back after
  // the call; otherwise later exports would inherit the offer.
  const bool savedOffer = offer;
  offer = true;
  exchange::ExportToDbfEx(
      file, 1, kLedgerLevels, kLedgerDbfName, "účtu"_kam, "000000", DefineLedgerDbfFields, WriteRecord,
      [](const uint8_t* record, std::string& text) { text = LedgerDbfKeyText(AsLedgerRecord(record)); });
  offer = savedOffer;
}

void ExportGeneralLedgerDbf() {
  if (!OpenGeneralLedger()) return;
  exchange::ExportToDbf(GeneralLedger().File, 1, kLedgerDbfName, "", "X", DefineLedgerDbfFields, WriteRecord);
  CloseGeneralLedger();
}

bool ExportLedgerForReports() {
  if (!OpenGeneralLedger()) return false;
  bool ok = true;
  {
    TChartScope chart(true);
    SetLedgerDbfForReports(true);
    common::TCodePage codePage = shell::GlobalSettings().KodRB_Data;
    common::TCodePage* saved = exchange::DbfCodePageState().reference;
    // The setting holds a pointer to the local codePage, so the saved pointer must return before
    // this function ends, or it would point at a dead variable.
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
        // The walk reads each row into u.Record, which the callback uses. Returning true goes on
        // to the next row, also for accounts outside the chosen set; false ends the walk after a
        // failed append.
        ForEachByKey(u.File, 1, LedgerBytes(u.Record), [&](const std::string&) {
          const std::string account = u.Record.PS_UCET.str();
          if (!codelists::AccountMatchesSet(account, accounts)) return true;
          std::string name;
          // An account missing from the chart still gets its row, with a placeholder for the name.
          if (!ReadChartAccountName(account, name)) name = "??? text ???";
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
    // A failed create or append leaves the chart and the user record unwritten. The shared code
    // page is already restored here, so the user record gets codePage as an argument.
    if (ok) {
      // The chart goes out whole; the synthetic accounts have no export for
      // report tools yet.
      codelists::ExportAccountsForReports(codelists::Chart().File);
      WriteProgramLogLine(
          "Export syntetických účtů pro generátor sestav - neprovedeno: tato část programu zatím není k dispozici"_kam);
      exchange::WriteUserRecordDbf(folder, exchange::kUserDbfName, true, codePage);
    }
  }
  CloseGeneralLedger();
  return ok;
}

// The export for outside report tools sends the whole chart of accounts; the synthetic accounts are
// not exported and the program log says so.
const TStandInNote kSyntheticAccountsExportStandIn{TStandIn{"SyntheticAccountsExport", "codelists"}};

}  // namespace orb::ledger
