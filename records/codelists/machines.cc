/*
 * Brings machine records into their stored form and builds their number and name keys. The cost
 * centre and performance numbers are aligned to the widths those lists use for their own numbers,
 * 5 and 4, so that the texts can be compared directly.
 */
#include "records/codelists/machines.h"

#include "common/codepage.h"
#include "common/number_text.h"
#include "records/codelists/code_list.h"

namespace orb::codelists {

namespace {

const TMachineRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TMachineRecord*>(p); }

}  // namespace

void NormalizeMachineRecord(TMachineRecord& r) {
  r.CisStroj = common::RightAlignNumberOrZero(r.CisStroj.view(), 4);
  r.CisStred = common::RightAlignNumberOrZero(r.CisStred.view(), 5);
  r.CisVykon = common::RightAlignNumberOrZero(r.CisVykon.view(), 4);
  r.NazStroj = Pad(r.NazStroj.view(), 20);
}

bool ConvertMachineRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  // A deleted slot ends here with newImage and length untouched.
  if (!CopyListRecord(oldImage, newImage, length, kMachineRecordLength)) return false;
  NormalizeMachineRecord(*reinterpret_cast<TMachineRecord*>(newImage));
  return true;
}

void DescribeMachineKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {4, 0, 1, 0};
  keys[2] = {20, 1, 0, 0};
}

void BuildMachineKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TMachineRecord& r = Rec(record);
  // The number key is the stored text, blanks included, so a search text needs the same right
  // alignment.
  if (keyNumber == 1) result = r.CisStroj.str();
  else if (keyNumber == 2) result = common::MakeSortKey(r.NazStroj.view());
}

}  // namespace orb::codelists
