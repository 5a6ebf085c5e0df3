/*
 * Gives the record-file engine the keys and the conversion of the annual depreciation archive, and
 * computes the tax residual; converted records carry their inventory number right-aligned in 8.
 */
#include "records/assets/annual_depreciation.h"

#include "common/number_text.h"
#include "recfile/key_encoders.h"
#include "records/codelists/code_list.h"

namespace orb::assets {

void NormalizeAnnualDepreciation(TAnnualDepreciation& r) { r.INVCIS = common::RightAlignNumber(r.INVCIS.view(), 8); }

double AnnualTaxResidual(const TAnnualDepreciation& r) {
  return r.CDCENA.ToDouble() - r.DOKPR.ToDouble() - r.DOOPR.ToDouble();
}

void BuildAnnualDepreciationKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& r = *reinterpret_cast<const TAnnualDepreciation*>(record);
  // The number is padded to 8 here, so number and year in either order fill the 12 characters that
  // both descriptors declare.
  const std::string number = codelists::Pad(r.INVCIS.view(), 8), year = recfile::LongKey(r.ROKYUO);
  if (keyNumber == 1) result = number + year;
  else if (keyNumber == 2) result = year + number;
  else result.clear();
}

void DescribeAnnualDepreciationKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {12, 1, 0, 0};
  keys[2] = {12, 1, 0, 0};
}

bool ConvertAnnualDepreciation(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, kAnnualDepreciationLength)) return false;
  // Runs only once the copy has filled newImage, which is then corrected in place.
  NormalizeAnnualDepreciation(*reinterpret_cast<TAnnualDepreciation*>(newImage));
  return true;
}

}  // namespace orb::assets
