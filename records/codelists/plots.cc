/*
 * Normalises plot records, including the whole list of performance slots, and builds keys from the
 * plot's own number and name; its cost centre and performances are not indexed.
 */
#include "records/codelists/plots.h"

#include "common/number_text.h"
#include "records/codelists/code_list.h"

namespace orb::codelists {

namespace {

const TPlotRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TPlotRecord*>(p); }

}  // namespace

void NormalizePlotRecord(TPlotRecord& r) {
  r.CisPozem = common::RightAlignNumberOrZero(r.CisPozem.view(), 5);
  r.CisStred = common::RightAlignNumberOrZero(r.CisStred.view(), 5);
  r.NazPozem = Pad(r.NazPozem.view(), 20);
  // Used or not, each of the 20 slots is rewritten: "7" becomes "   7" and an empty slot "   0",
  // so after this an unused slot is recognised by its zero, not by an empty text.
  for (auto& slot : r.Vykon) slot = common::RightAlignNumberOrZero(slot.view(), 4);
}

bool ConvertPlotRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!CopyListRecord(oldImage, newImage, length, kPlotRecordLength)) return false;
  NormalizePlotRecord(*reinterpret_cast<TPlotRecord*>(newImage));
  return true;
}

void DescribePlotKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {5, 0, 1, 0};
  keys[2] = {20, 1, 0, 0};
}

void BuildPlotKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TPlotRecord& r = Rec(record);
  if (keyNumber == 1) result = r.CisPozem.str();
  else if (keyNumber == 2) result = common::KamUpCaseText(r.NazPozem.view());
}

}  // namespace orb::codelists
