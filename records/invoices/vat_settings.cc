/*
 * Builds and describes the single key of the VAT settings and brings records of another length to
 * 82 bytes.
 */
#include "records/invoices/vat_settings.h"

#include <algorithm>
#include <cstring>

#include "recfile/key_encoders.h"
#include "records/invoices/key_text.h"

namespace orb::invoices {

void BuildVatSettingsKey(std::string& result, const uint8_t* record, int keyNumber) {
  result.clear();
  if (keyNumber != 1) return;
  const auto& r = *reinterpret_cast<const TVatSettingsRecord*>(record);
  result = PaddedKeyText(r.Country.view(), 2) + recfile::LongKey(r.ValidFrom);
}

void DescribeVatSettingsKeys(recfile::TKeyDescriptors& keys) { keys[1] = {6, 0, 1, 0}; }

bool ConvertVatSettingsRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  std::memset(newImage, 0, kVatSettingsRecordLength);
  std::memcpy(newImage, oldImage, std::min<size_t>(length, kVatSettingsRecordLength));
  // Set only after the copy, which needs the old length: 60 coming in copies 60 bytes and leaves
  // 60 to 81 zero.
  length = kVatSettingsRecordLength;
  return true;
}

}  // namespace orb::invoices
