/*
 * Stores performance codes and names in fixed widths and builds the code and name keys from them,
 * with the name passed through MakeSortKey.
 */
#include "records/codelists/performances.h"

#include "common/codepage.h"
#include "common/number_text.h"
#include "records/codelists/code_list.h"

namespace orb::codelists {

namespace {

const TPerformanceRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TPerformanceRecord*>(p); }

}  // namespace

// Koef is left as it came; a code "7" becomes "   7".
void NormalizePerformanceRecord(TPerformanceRecord& r) {
  r.CisVykon = common::RightAlignNumber(r.CisVykon.view(), 4);  // an empty code stays four blanks
  r.NazVykon = Pad(r.NazVykon.view(), 20);
}

bool ConvertPerformanceRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!CopyListRecord(oldImage, newImage, length, kPerformanceRecordLength)) return false;
  NormalizePerformanceRecord(*reinterpret_cast<TPerformanceRecord*>(newImage));
  return true;
}

void DescribePerformanceKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {4, 0, 1, 0};
  keys[2] = {20, 1, 1, 0};
}

// The code is not aligned again here, so a record that was not normalised could give a key shorter
// than the declared 4 characters.
void BuildPerformanceKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TPerformanceRecord& r = Rec(record);
  if (keyNumber == 1) result = r.CisVykon.str();
  else if (keyNumber == 2) result = common::MakeSortKey(r.NazVykon.view());
}

}  // namespace orb::codelists
