/*
 * Normalises warehouse records and builds index keys from them; the third index covers just part
 * of the stores, and no key is built here for the fourth.
 */
#include "records/codelists/warehouses.h"

#include "common/codepage.h"
#include "common/number_text.h"
#include "records/codelists/code_list.h"

namespace orb::codelists {

namespace {

const TWarehouseRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TWarehouseRecord*>(p); }

}  // namespace

void NormalizeWarehouseRecord(TWarehouseRecord& r) {
  r.CisSklad = common::RightAlignNumber(r.CisSklad.view(), 5);
  r.CisStred = common::RightAlignNumber(r.CisStred.view(), 5);
  r.NazSklad = Pad(r.NazSklad.view(), 25);
  r.Skladnik = Pad(r.Skladnik.view(), 25);
}

bool ConvertWarehouseRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!CopyListRecord(oldImage, newImage, length, kWarehouseRecordLength)) return false;
  NormalizeWarehouseRecord(*reinterpret_cast<TWarehouseRecord*>(newImage));
  return true;
}

void DescribeWarehouseKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {5, 0, 1, 0};
  keys[2] = {25, 1, 1, 0};
  keys[3] = {5, 0, 0, 0};
  keys[4] = {5, 0, 0, 0};
}

void BuildWarehouseKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TWarehouseRecord& r = Rec(record);
  // Needed because key 4 and key 3 of a store without importing assign nothing below; without it
  // the key of an earlier call would remain in result.
  result.clear();
  // Just the value 1 in ImportSkl gives a third key, which is then the same number as in index 1.
  if (keyNumber == 1) result = r.CisSklad.str();
  else if (keyNumber == 2) result = common::MakeSortKey(r.NazSklad.view());
  else if (keyNumber == 3 && r.ImportSkl == 1) result = r.CisSklad.str();
}

}  // namespace orb::codelists
