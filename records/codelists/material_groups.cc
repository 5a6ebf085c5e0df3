/*
 * Brings material group records into their stored form and builds their number and name keys.
 * Conversion copies the old image and normalises the copy, so a converted record carries its
 * account in the six-character form.
 */
#include "records/codelists/material_groups.h"

#include "common/codepage.h"
#include "common/number_text.h"
#include "records/codelists/code_list.h"
#include "records/codelists/normalisers.h"

namespace orb::codelists {

namespace {

const TMaterialGroupRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TMaterialGroupRecord*>(p); }

}  // namespace

void NormalizeMaterialGroupRecord(TMaterialGroupRecord& r) {
  r.CisMaSku = common::RightAlignNumber(r.CisMaSku.view(), 2);
  r.NazMaSku = Pad(r.NazMaSku.view(), 30);
  // Zeros are added on the right, so "501" is stored as "501000" and a blank account as "000000".
  r.SuAu = NormalizeAccount(r.SuAu.view());
}

bool ConvertMaterialGroupRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  // On false the caller gets no new record: newImage and length are left as they were.
  if (!CopyListRecord(oldImage, newImage, length, kMaterialGroupRecordLength)) return false;
  NormalizeMaterialGroupRecord(*reinterpret_cast<TMaterialGroupRecord*>(newImage));
  return true;
}

void DescribeMaterialGroupKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {2, 0, 1, 0};
  keys[2] = {30, 1, 1, 0};
}

void BuildMaterialGroupKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TMaterialGroupRecord& r = Rec(record);
  if (keyNumber == 1) result = r.CisMaSku.str();
  else if (keyNumber == 2) result = common::MakeSortKey(r.NazMaSku.view());
}

}  // namespace orb::codelists
