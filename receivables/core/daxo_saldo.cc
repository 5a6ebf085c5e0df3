/*
 * Writes the open items of the DAXO import into a file set of its own and then puts that set in
 * the place of the period's saldokonto. Until the final replacement the current saldokonto is not
 * touched, so an item that cannot be stored costs only the work set. The import reaches this code
 * through its hook, so the installer must have run before an import starts.
 */
#include "receivables/core/daxo_saldo.h"

#include "closing/core/daxo_import.h"
#include "closing/core/link_export_paths.h"
#include "records/receivables/saldo_files.h"
#include "records/receivables/saldo_record.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/periods.h"

namespace orb::receivables {

namespace {

// The entries are built as a work set in the period folder that takes the
// saldokonto's place when every one of them was stored.
bool ReplaceSaldo(const std::vector<closing::TDaxoOpenItem>& items) {
  const std::string work = shell::GetPeriodDataFolder() + "\\DAXOSALD";
  // A set left under the work name by an earlier run goes first, before the new one is created.
  recfile::EraseRecordFileSet(work);
  recfile::PRecordFile file = nullptr;
  SetupSaldoFile(file, work);
  if (file == nullptr || !recfile::CreateAndOpenRecordFile(file)) {
    recfile::DisposeRecordFile(file);
    return false;
  }
  bool ok = true;
  for (const closing::TDaxoOpenItem& i : items) {
    TSaldoRecord r;
    ClearSaldoRecord(r);
    r.Prenos = 1;
    r.OBDOBI = common::PeriodSettings.ucetniObdobi;
    r.SuAu = i.Account;
    r.FAKT = i.Invoice;
    r.DOKLAD = i.Document;
    r.DATUM = i.Date;
    r.DATUM_EVID = i.EvidenceDate;
    r.MD = i.Md;
    r.DAL = i.Dal;
    r.TYP = i.Type;
    r.TEXT = i.Text;
    NormalizeSaldoRecord(r);
    if (!recfile::AddRecordWithKeys(file, reinterpret_cast<uint8_t*>(&r))) {
      ok = false;
      // One item that cannot be stored gives up the whole set; the file is still closed before the
      // set is erased.
      break;
    }
  }
  recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
  if (!ok || !closing::ReplaceRecordFileSet(work, shell::GetPeriodSaldoName())) {
    recfile::EraseRecordFileSet(work);
    return false;
  }
  return true;
}

}  // namespace

void InstallDaxoSaldoImport() { closing::DaxoImportHooks.ReplaceSaldo.Set(ReplaceSaldo); }

}  // namespace orb::receivables
