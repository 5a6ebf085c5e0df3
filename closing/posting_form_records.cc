/*
 * Prepares, opens and closes the indexed work file of TBaseItem records and derives its index keys
 * from the ledger key. SetupBaseItemFile gives the record file two callbacks, one that turns a
 * record into a key text and one that describes the keys. Each key text built here passes through
 * BaseItemLedgerKeyRecord, so an item is keyed in the same form as a ledger record. The base item
 * file lives only as long as the work: CloseBaseItemFile erases it.
 */
#include "closing/posting_form_records.h"

#include "base/kamenicky.h"
#include "codelists/normalisers.h"
#include "records/ledger/general_ledger.h"
#include "recfile/open_close.h"
#include "shell/startup/folders.h"

namespace orb::closing {

std::string BaseItemDimension(const TBaseItem& item, int dimension) {
  switch (dimension) {
    case fdStred: return item.Stred.str();
    case fdVykon: return item.Vykon.str();
    case fdZakaz: return item.Zakaz.str();
    case fdStroj: return item.Stroj.str();
    case fdPozem: return item.Pozem.str();
    case fdOj2: return item.Oj2.str();
    default: return {};
  }
}

ledger::TLedgerRecord BaseItemLedgerKeyRecord(const TBaseItem& item, std::string_view account) {
  ledger::TLedgerRecord r{};
  r.PS_UCET = codelists::NormalizeAccount(account);
  r.XZAVSTRED = item.Stred.view();
  r.XVYKON = item.Vykon.view();
  r.XZAKAZ = item.Zakaz.view();
  r.XSTROJ = item.Stroj.view();
  r.XPOZEM = item.Pozem.view();
  r.XOJ2 = item.Oj2.view();
  // BaseItemKeyText passes the same 17 to BuildLedgerKey, so the record and its key text agree on
  // the type.
  r.TYPMATSOUB = 17;
  ledger::NormalizeLedgerKey(r);
  return r;
}

std::string BaseItemKeyText(const TBaseItem& item) {
  return ledger::BuildLedgerKey(BaseItemLedgerKeyRecord(item, item.Account.view()), 17);
}

namespace {

// Keys 1 to 3 from the item itself; keys 4 and 5 hold the keys of the
// ledger records taken into a base and are added by hand.
void BuildBaseItemKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TBaseItem& item = *reinterpret_cast<const TBaseItem*>(record);
  // Key 2 of an item whose InputItem is not 1 stays empty, and so do keys 4 and 5 of every item.
  result.clear();
  if (keyNumber == 1 || (keyNumber == 2 && item.InputItem == 1) || (keyNumber == 3 && item.OutputItem == 1))
    result = BaseItemKeyText(item);
}

void DescribeBaseItemKeys(recfile::TKeyDescriptors& keys) {
  // Keys are numbered from 1, so slot 0 is left untouched.
  for (int k = 1; k <= kBaseItemKeys; ++k) keys[size_t(k)] = {uint8_t(kBaseItemKeyLength), 0, 0, 0};
}

}  // namespace

void SetupBaseItemFile(recfile::PRecordFile& file, int n) {
  recfile::InitRecordFile(file);
  file->Description = std::string("Relace hlavní knihy"_kam);
  file->Name = shell::GetAnalysisFileName(uint8_t(n));
  file->CurrentKey = 1;
  file->IndexCount = kBaseItemKeys;
  file->RecordLength = kBaseItemLength;
  file->KeyBuilder = BuildBaseItemKey;
  file->DescribeKeys = DescribeBaseItemKeys;
}

// The name must be set beforehand. After a false return the file has been disposed of and has to
// be set up again before use.
bool OpenPostingWorkFile(recfile::PRecordFile& file, bool create) {
  bool ok = !file->Name.empty();
  if (ok && create) ok = recfile::CreateRecordFile(file);
  if (ok) ok = recfile::OpenRecordFile(file);
  if (!ok) recfile::DisposeRecordFile(file);
  return ok;
}

void ClosePostingWorkFile(recfile::PRecordFile& file, bool erase) {
  if (file == nullptr) return;
  if (erase) {
    recfile::CloseAndEraseRecordFile(file);
    return;
  }
  // A file that was set up but is not open skips the close and is only disposed of.
  if (!recfile::IsRecordFileClosed(file)) recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
}

bool OpenBaseItemFile(recfile::PRecordFile& file, int n, bool create) {
  SetupBaseItemFile(file, n);
  return OpenPostingWorkFile(file, create);
}

void CloseBaseItemFile(recfile::PRecordFile& file) { ClosePostingWorkFile(file, true); }

}  // namespace orb::closing
