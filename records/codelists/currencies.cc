/*
 * Brings currency records into their stored form and builds their three index keys: letter code,
 * numeric code and name. Conversion normalises the copied image, which also fills in values an
 * older, shorter record lacked.
 */
#include "records/codelists/currencies.h"

#include "common/codepage.h"
#include "common/number_text.h"
#include "records/codelists/code_list.h"

namespace orb::codelists {

namespace {

const TCurrencyRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TCurrencyRecord*>(p); }

}  // namespace

void NormalizeCurrencyRecord(TCurrencyRecord& r) {
  r.Kod = Pad(r.Kod.view(), 3);
  r.CiselnyKod = common::ZeroPadNumber(common::TrimText(r.CiselnyKod.view()), 3);
  r.Nazev = Pad(r.Nazev.view(), 40);
  // A zero quantity, also what a short old image leaves here, becomes 1.
  if (r.Mnozstvi.IsZero()) r.Mnozstvi = 1.0;
  // Derived from the code each time, so a flag set by hand does not survive normalising.
  r.JeEuro = r.Kod.view() == "EUR" ? 1 : 0;
  r.PrevestNa = Pad(r.PrevestNa.view(), 3);
}

bool ConvertCurrencyRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!CopyListRecord(oldImage, newImage, length, kCurrencyRecordLength)) return false;
  NormalizeCurrencyRecord(*reinterpret_cast<TCurrencyRecord*>(newImage));
  return true;
}

void DescribeCurrencyKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {3, 0, 1, 0};
  keys[2] = {3, 0, 1, 0};
  keys[3] = {30, 1, 1, 0};
}

void BuildCurrencyKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TCurrencyRecord& r = Rec(record);
  // Both code keys are upper-cased here, so a search text must be upper-cased the same way to
  // match.
  if (keyNumber == 1) result = common::KamUpCaseText(r.Kod.view());
  else if (keyNumber == 2) result = common::KamUpCaseText(r.CiselnyKod.view());
  else if (keyNumber == 3) result = common::MakeSortKey(Cut(r.Nazev.view(), 30));
}

}  // namespace orb::codelists
