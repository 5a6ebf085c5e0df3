/*
 * Brings chart-of-accounts records into their stored form, converts old record images to it and
 * builds the index keys from the account and the name.
 */
#include "records/codelists/chart_of_accounts.h"

#include "common/codepage.h"
#include "records/codelists/code_list.h"
#include "records/codelists/normalisers.h"

namespace orb::codelists {

namespace {

const TAccountRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TAccountRecord*>(p); }

}  // namespace

void NormalizeAccountRecord(TAccountRecord& r) {
  r.Name = Pad(r.Name.view(), 120);
  r.SuAu = NormalizeAccount(r.SuAu.view());
}

// Normalising works on the copied image, so it must follow a successful copy.
bool ConvertAccountRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!CopyListRecord(oldImage, newImage, length, kAccountRecordLength)) return false;
  NormalizeAccountRecord(*reinterpret_cast<TAccountRecord*>(newImage));
  return true;
}

// Key 2 sorts by the first 40 characters of the name; a number other than 1 or 2 leaves result
// unchanged.
void BuildAccountKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TAccountRecord& r = Rec(record);
  if (keyNumber == 1) result = Pad(r.SuAu.view(), 6);
  else if (keyNumber == 2) result = common::MakeSortKey(Cut(r.Name.view(), 40));
}

}  // namespace orb::codelists
