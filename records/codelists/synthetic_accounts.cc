/*
 * Normalises synthetic account records and builds their code and name keys.
 */
#include "records/codelists/synthetic_accounts.h"

#include "common/codepage.h"
#include "common/number_text.h"
#include "records/codelists/code_list.h"

namespace orb::codelists {

namespace {

const TSyntheticAccountRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TSyntheticAccountRecord*>(p); }

}  // namespace

void NormalizeSyntheticRecord(TSyntheticAccountRecord& r) {
  // Trimming first makes the code left-aligned: " 50" becomes "50    ", so a class "5" sorts
  // before its group "50" and that before "501".
  r.Code = Pad(common::TrimText(r.Code.view()), 6);
  r.Name = Pad(r.Name.view(), 60);
}

void BuildSyntheticKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TSyntheticAccountRecord& r = Rec(record);
  // Names that agree in their first 40 characters share a key.
  if (keyNumber == 1) result = Pad(r.Code.view(), 6);
  else if (keyNumber == 2) result = common::MakeSortKey(Cut(r.Name.view(), 40));
}

}  // namespace orb::codelists
