/*
 * Brings cost centre records into their stored form and builds their index keys. Conversion copies
 * the old image and then normalises the copy in place, so number keys are taken from aligned text.
 */
#include "records/codelists/cost_centres.h"

#include "common/codepage.h"
#include "common/number_text.h"
#include "records/codelists/code_list.h"

namespace orb::codelists {

namespace {

const TCostCentreRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TCostCentreRecord*>(p); }

}  // namespace

void NormalizeCostCentreRecord(TCostCentreRecord& r) {
  r.CisStred = common::RightAlignNumberOrZero(r.CisStred.view(), 5);
  r.NazStred = Pad(r.NazStred.view(), 35);
  // Slots that a short old image did not reach arrive as empty strings and become "   0", the mark
  // of a free slot.
  for (auto& slot : r.Vykon) slot = common::RightAlignNumberOrZero(slot.view(), 4);
}

bool ConvertCostCentreRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!CopyListRecord(oldImage, newImage, length, kCostCentreRecordLength)) return false;
  NormalizeCostCentreRecord(*reinterpret_cast<TCostCentreRecord*>(newImage));
  return true;
}

void DescribeCostCentreKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {5, 0, 1, 0};
  keys[2] = {30, 1, 0, 0};
}

void BuildCostCentreKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TCostCentreRecord& r = Rec(record);
  // The name key covers 30 of the 35 characters, so names that differ only after the 30th share a
  // key. Another key number leaves result as it was.
  if (keyNumber == 1) result = r.CisStred.str();
  else if (keyNumber == 2) result = common::MakeSortKey(Cut(r.NazStred.view(), 30));
}

}  // namespace orb::codelists
