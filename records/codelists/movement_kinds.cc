/*
 * Brings stock movement kinds into their stored form, builds their keys and gives access to the
 * flags by byte offset. Normalising also makes dependent fields agree: the warehouse list follows
 * the mkRNSklad flag and the export switch follows the mirror kind.
 */
#include "records/codelists/movement_kinds.h"

#include "common/codepage.h"
#include "common/number_text.h"
#include "records/codelists/code_list.h"

namespace orb::codelists {

namespace {

const TMovementKindRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TMovementKindRecord*>(p); }

}  // namespace

uint8_t& MovementKindFlag(TMovementKindRecord& r, TMovementKindFlag flag) {
  // The enum value is itself the offset in the packed record: mkRNSklad is 54, which is
  // Access[15]. Moving a field means changing the enum too.
  return reinterpret_cast<uint8_t*>(&r)[flag];
}
uint8_t MovementKindFlag(const TMovementKindRecord& r, TMovementKindFlag flag) {
  return reinterpret_cast<const uint8_t*>(&r)[flag];
}

void NormalizeMovementKindRecord(TMovementKindRecord& r) {
  r.CisDrPoh = common::RightAlignNumberOrZero(r.CisDrPoh.view(), 2);
  r.CisDrPohPr = common::RightAlignNumberOrZero(r.CisDrPohPr.view(), 2);
  r.NazDrPoh = Pad(r.NazDrPoh.view(), 30);
  r.NazDrPohPr = Pad(r.NazDrPohPr.view(), 30);
  // Without the flag the permitted warehouses are cleared; with it a blank or zero list becomes
  // the full range "0..99999". Padding follows, so either result fills the field.
  if (MovementKindFlag(r, mkRNSklad) == 0) r.Sklady = "";
  else if (common::IsBlankOrZero(r.Sklady.view())) r.Sklady = "0..99999";
  r.Sklady = Pad(r.Sklady.view(), 35);
  // A kind without a mirror kind cannot keep its export switch on.
  if (common::IsBlankOrZero(r.CisDrPohPr.view())) r.ExportPrev = 0;
}

bool ConvertMovementKindRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!CopyListRecord(oldImage, newImage, length, kMovementKindRecordLength)) return false;
  NormalizeMovementKindRecord(*reinterpret_cast<TMovementKindRecord*>(newImage));
  return true;
}

void DescribeMovementKindKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {2, 1, 1, 0};
  keys[2] = {31, 1, 1, 0};
}

void BuildMovementKindKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TMovementKindRecord& r = Rec(record);
  if (keyNumber == 1) result = r.CisDrPoh.str();
  else if (keyNumber == 2) result = common::MakeSortKey(r.NazDrPoh.view());
}

}  // namespace orb::codelists
