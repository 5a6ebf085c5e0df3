/*
 * Pads and aligns order records for storage and derives the number, name and description keys from
 * those stored fields; conversion of an older image ends in the same normalising step.
 */
#include "records/codelists/orders.h"

#include "common/number_text.h"
#include "records/codelists/code_list.h"

namespace orb::codelists {

namespace {

const TOrderRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TOrderRecord*>(p); }

}  // namespace

void NormalizeOrderRecord(TOrderRecord& r) {
  r.NazZakaz = Pad(r.NazZakaz.view(), 20);
  r.PopZakaz = Pad(r.PopZakaz.view(), 80);
  // "12" becomes "  12" and an empty number "   0".
  r.CisZakaz = common::RightAlignNumberOrZero(r.CisZakaz.view(), 4);
  r.CisStred = common::RightAlignNumberOrZero(r.CisStred.view(), 5);
  r.CisVykon = common::RightAlignNumberOrZero(r.CisVykon.view(), 4);
}

bool ConvertOrderRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!CopyListRecord(oldImage, newImage, length, kOrderRecordLength)) return false;
  NormalizeOrderRecord(*reinterpret_cast<TOrderRecord*>(newImage));
  return true;
}

void DescribeOrderKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {4, 0, 1, 0};
  keys[2] = {20, 1, 1, 0};
  // BuildOrderKey cuts the description with the same constant, so the declared and the built
  // length change together.
  keys[3] = {uint8_t(kOrderDescriptionKeyLength), 1, 1, 0};
}

// The name and description indexes hold the upper-cased texts themselves.
void BuildOrderKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TOrderRecord& r = Rec(record);
  // Descriptions that agree in their first 45 characters get the same third key; a key number
  // outside 1 to 3 leaves result as it was.
  if (keyNumber == 1) result = r.CisZakaz.str();
  else if (keyNumber == 2) result = common::KamUpCaseText(r.NazZakaz.view());
  else if (keyNumber == 3) result = common::KamUpCaseText(Cut(r.PopZakaz.view(), kOrderDescriptionKeyLength));
}

}  // namespace orb::codelists
