/*
 * Applies the corrections kept in a period's correction linking file to its saldokonto, and hands
 * new ones over for recording. Control runs from ApplySaldoCorrectionsFile, which opens both
 * files, through ApplyNonAccountingCorrections, which reads the linking file slot by slot, to
 * ApplySaldoCorrection, which merges a record into its stored entry or adds it. The steps share
 * the program-wide SaldoFiles, LinkFiles and MonthlyProcessing states, so the files must be open
 * there before the inner methods run.
 */
#include "receivables/core/saldo_corrections.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/period_processing_hooks.h"
#include "base/program_hooks.h"
#include "ledger/core/link_files.h"
#include "platform/file.h"
#include "records/receivables/saldo_files.h"
#include "receivables/core/saldo_link_entry.h"
#include "receivables/core/saldo_processing.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "base/progress.h"

namespace orb::receivables {

void TransferSaldoCorrection(const TSaldoRecord& old, const TSaldoRecord& now, uint8_t mode) {
  closing::RecordSaldoCorrection(SaldoLinkEntryOf(old), SaldoLinkEntryOf(now), mode);
}

namespace {

// An empty path counts as no file. The linking file's name comes without an extension, so that of
// the data file is added for the test.
bool CorrectionFileExists() {
  const std::string name = ledger::LinkFilePath(ledger::lfSaldoCorrections);
  platform::TDosError err;
  return !name.empty() && platform::FileExists(name + ".DAT", err);
}

}  // namespace

TSaldoRecord BuildSaldoCorrectionFromLink(const ledger::TLinkRecord& r) {
  TSaldoRecord e = BuildSaldoEntryFromLink(r);
  e.CM_KOD.Assign(r.CM_KOD.view());
  e.CM_MADATI = r.CM_MADATI;
  e.CM_DAL = r.CM_DAL;
  e.CM_KURZ = r.CM_KURZ;
  e.Prenos = 1;
  e.EntryCount = 0;
  NormalizeSaldoRecord(e);
  return e;
}

// Amounts add up while the other fields listed are replaced: a stored MD of 1000 and a correction
// MD of -200 leave 800. Both marks are set anew, so mode 0 clears them. The stored Link is not
// touched.
void MergeSaldoCorrection(uint8_t mode, const TSaldoRecord& correction, TSaldoRecord& stored) {
  AddRoundedAmount(stored.MD, correction.MD);
  AddRoundedAmount(stored.DAL, correction.DAL);
  AddRoundedAmount(stored.CM_MADATI, correction.CM_MADATI);
  AddRoundedAmount(stored.CM_DAL, correction.CM_DAL);
  stored.Correction = mode == 1;
  stored.Corrected = mode == 2;
  stored.Prenos = 1;
  stored.TEXT = correction.TEXT;
  stored.DATUM = correction.DATUM;
  stored.DATUM_EVID = correction.DATUM_EVID;
  stored.VARSYMBOL = correction.VARSYMBOL;
  stored.SuAu = correction.SuAu;
  stored.OBDOBI = correction.OBDOBI;
  stored.DOKLAD = correction.DOKLAD;
  stored.FAKT = correction.FAKT;
  stored.InvoiceShort = correction.InvoiceShort;
  stored.ICO = correction.ICO;
  stored.EntryCount = correction.EntryCount;
  stored.TYP = correction.TYP;
  stored.CM_KOD = correction.CM_KOD;
  stored.CM_KURZ = correction.CM_KURZ;
  stored.CM_ZDOKL = correction.CM_ZDOKL;
}

void ApplySaldoCorrection(uint8_t mode, TSaldoRecord& correction) {
  recfile::TRecordFile* file = SaldoFiles().File;
  // Normalised before the key is built, so that key 6 is formed from fields in the same shape as
  // those of the entries on file.
  NormalizeSaldoRecord(correction);
  int32_t number = 0;
  TSaldoRecord stored;
  if (recfile::FindKeyExact(file, SaldoKey(correction, 6), number, 6) &&
      recfile::ReadRecordAt(file, SaldoBytes(stored), number)) {
    TSaldoRecord merged = stored;
    MergeSaldoCorrection(mode, correction, merged);
    NormalizeSaldoRecord(merged);
    // The stored entry is rewritten from the image just read, so that a
    // change made meanwhile by another station is not overwritten.
    recfile::UpdateRecord(file, SaldoBytes(stored), SaldoBytes(merged), number);
    return;
  }
  // The search that found nothing may have left its status in the engine; it is cleared before the
  // add.
  recfile::ResetEngineStatus();
  // A set link marks a slot as free, so a new entry goes in with its link zeroed.
  std::fill(std::begin(correction.Link), std::end(correction.Link), uint8_t(0));
  recfile::AddRecordWithKeys(file, SaldoBytes(correction));
}

void ApplyNonAccountingCorrections() {
  if (MonthlyProcessing().Stopped) return;
  recfile::ResetEngineStatus();
  recfile::TRecordFile* file = ledger::LinkFiles().File;
  ledger::TLinkRecord& r = ledger::LinkFiles().Record;
  r = ledger::TLinkRecord{};
  // Slot 0 is the header: a file of 5 slots has the records 1 to 4, and one with the header alone
  // ends the call below.
  const int32_t n = recfile::FileSizeInRecords(file) - 1;
  if (n <= 0) return;
  OpenSaldoProgress("Neúčetní opravy saldokonta"_kam);
  for (int32_t i = 1; i <= n; ++i) {
    progress::Show(uint32_t(i), uint32_t(n));
    if (!recfile::ReadRecordAt(file, ledger::LinkBytes(r), i)) break;
    // A free slot of the file is no correction.
    if (recfile::IsPointerSet(&r)) continue;
    TSaldoRecord correction = BuildSaldoCorrectionFromLink(r);
    if (correction.SuAu.view() == kCorrectionCounterAccount) continue;
    // Tested before the record is applied. Stopped makes a later call return at once; the
    // corrections applied up to here stay in the saldokonto.
    if (progress::Interrupted()) {
      MonthlyProcessing().Stopped = true;
      break;
    }
    ApplySaldoCorrection(r.CorrectionKind, correction);
  }
  recfile::ResetEngineStatus();
  progress::Close();
}

void ApplySaldoCorrectionsFile() {
  const bool opened = !IsSaldoOpen();
  if (opened && !OpenSaldo()) return;
  ledger::TLinkFilesState& links = ledger::LinkFiles();
  // LinkFiles().File is lent to the correction file for this call. The caller's pointer is put
  // back at the end, whether or not the correction file could be opened.
  recfile::PRecordFile kept = links.File;
  links.File = nullptr;
  ledger::SetCurrentMonthType(kSaldoMonthType);
  // A period without corrections has no file: none is made for it.
  if (CorrectionFileExists() && ledger::OpenLinkFile(links.File, ledger::lfSaldoCorrections)) {
    ApplyNonAccountingCorrections();
    ledger::CloseLinkFile(links.File);
  }
  links.File = kept;
  if (opened) CloseSaldo();
}

}  // namespace orb::receivables
