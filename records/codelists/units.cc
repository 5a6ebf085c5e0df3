/*
 * Puts unit-of-measure records into stored form, also when an older image is converted, and builds
 * the number and name keys from the stored fields.
 */
#include "records/codelists/units.h"

#include "common/codepage.h"
#include "common/number_text.h"
#include "records/codelists/code_list.h"

namespace orb::codelists {

namespace {

const TUnitRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TUnitRecord*>(p); }

}  // namespace

void NormalizeUnitRecord(TUnitRecord& r) {
  // "5" becomes " 5"; an empty number stays blank and does not turn into zero.
  r.CisMerJed = common::RightAlignNumber(r.CisMerJed.view(), 2);
  // Blank and zero codes both count as having no Intrastat unit; other codes are kept as they are.
  if (common::IsBlankOrZero(r.ICisMerJed.view())) r.ICisMerJed = "ZZZ";
  r.NazMerJed = Pad(r.NazMerJed.view(), 10);
}

bool ConvertUnitRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!CopyListRecord(oldImage, newImage, length, kUnitRecordLength)) return false;
  NormalizeUnitRecord(*reinterpret_cast<TUnitRecord*>(newImage));
  return true;
}

void DescribeUnitKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {2, 0, 1, 0};
  keys[2] = {10, 1, 1, 0};
}

void BuildUnitKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TUnitRecord& r = Rec(record);
  if (keyNumber == 1) result = r.CisMerJed.str();
  else if (keyNumber == 2) result = common::MakeSortKey(r.NazMerJed.view());
}

}  // namespace orb::codelists
