/*
 * Gives base items the same key text as level-17 ledger records and sets up the indexed work file
 * that holds them. An item is first turned into a ledger record, and the ledger's own key builder
 * then makes the text, so item and ledger keys can be compared directly. Opening runs the setup
 * first, because it supplies the name, record length and key callbacks.
 */
#include "closing/core/base_item_file.h"

#include "base/kamenicky.h"
#include "codelists/core/normalisers.h"
#include "recfile/open_close.h"
#include "records/shell/folders.h"

namespace orb::closing {

ledger::TLedgerRecord BaseItemLedgerKeyRecord(const TBaseItem& item, std::string_view account) {
  ledger::TLedgerRecord r{};
  r.PS_UCET = codelists::NormalizeAccount(account);
  r.XZAVSTRED = item.Stred.view();
  r.XVYKON = item.Vykon.view();
  r.XZAKAZ = item.Zakaz.view();
  r.XSTROJ = item.Stroj.view();
  r.XPOZEM = item.Pozem.view();
  r.XOJ2 = item.Oj2.view();
  r.TYPMATSOUB = 17;
  // Normalising comes last because it works on the parts filled in above.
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
  // The result stays empty for keys 4 and 5 and for an item without the matching flag. An item
  // with both flags gets the same text under keys 1, 2 and 3.
  result.clear();
  if (keyNumber == 1 || (keyNumber == 2 && item.InputItem == 1) || (keyNumber == 3 && item.OutputItem == 1))
    result = BaseItemKeyText(item);
}

void DescribeBaseItemKeys(recfile::TKeyDescriptors& keys) {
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

bool OpenBaseItemFile(recfile::PRecordFile& file, int n, bool create) {
  SetupBaseItemFile(file, n);
  return OpenPostingWorkFile(file, create);
}

void CloseBaseItemFile(recfile::PRecordFile& file) { ClosePostingWorkFile(file, true); }

}  // namespace orb::closing
