/*
 * Brings OJ2 unit records into their stored form and builds the two index keys from it, so a
 * record has to be normalised before its keys are built.
 */
#include "records/codelists/oj2_units.h"

#include "common/number_text.h"
#include "records/codelists/code_list.h"

namespace orb::codelists {

namespace {

const TOj2Record& Rec(const uint8_t* p) { return *reinterpret_cast<const TOj2Record*>(p); }

}  // namespace

// Blank-padded numbers sort as text in numeric order: "12" becomes "    12", and an empty number
// becomes "     0".
void NormalizeOj2Record(TOj2Record& r) {
  r.CisOj2 = common::RightAlignNumberOrZero(r.CisOj2.view(), 6);
  r.CisStred = common::RightAlignNumberOrZero(r.CisStred.view(), 5);
  r.CisVykon = common::RightAlignNumberOrZero(r.CisVykon.view(), 4);
  r.NazOj2 = Pad(r.NazOj2.view(), 30);
}

bool ConvertOj2Record(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!CopyListRecord(oldImage, newImage, length, kOj2RecordLength)) return false;
  // Works in place on newImage, so it must wait for a successful copy.
  NormalizeOj2Record(*reinterpret_cast<TOj2Record*>(newImage));
  return true;
}

void DescribeOj2Keys(recfile::TKeyDescriptors& keys) {
  keys[1] = {6, 0, 1, 0};
  keys[2] = {30, 1, 1, 0};
}

// The name index holds the upper-cased name itself (character-code order).
void BuildOj2Key(std::string& result, const uint8_t* record, int keyNumber) {
  const TOj2Record& r = Rec(record);
  // Key numbers other than 1 and 2 leave result unchanged.
  if (keyNumber == 1) result = r.CisOj2.str();
  else if (keyNumber == 2) result = common::KamUpCaseText(r.NazOj2.view());
}

}  // namespace orb::codelists
