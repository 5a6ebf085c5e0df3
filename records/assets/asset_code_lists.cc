/*
 * Turns the stored bytes of the asset code lists into usable fields and keys, working on raw
 * record images or on packed structs laid over them. The Normalize functions bring fields to a
 * fixed-width form, the Build functions make the text of a numbered key, and the Describe
 * functions give the key lengths that text has to match. Several builders take the stored field as
 * it is, so a record must be normalised before it is keyed. The Convert functions return false for
 * a deleted slot and otherwise bring an old image into the current layout in newImage.
 */
#include "records/assets/asset_code_lists.h"

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "records/codelists/code_list.h"

namespace orb::assets {

using codelists::Cut;
using codelists::Pad;

namespace {

// The length-prefixed text of the given width at the offset.
std::string TextAt(const uint8_t* record, size_t offset, size_t width) {
  // A length byte above the field width is cut to it, so the read stays inside the field: length 9
  // in a code of width 2 gives two characters.
  const size_t n = std::min<size_t>(record[offset], width);
  return std::string(reinterpret_cast<const char*>(record + offset + 1), n);
}
void SetTextAt(uint8_t* record, size_t offset, size_t width, std::string_view text) {
  const size_t n = std::min(text.size(), width);
  record[offset] = uint8_t(n);
  // The whole width is cleared before the copy, so a shorter text leaves no tail of the former
  // one: "7" over "12" is stored as length 1, "7", zero. For that reason text must not point into
  // the field being written.
  std::memset(record + offset + 1, 0, width);
  std::memcpy(record + offset + 1, text.data(), n);
}

}  // namespace

std::string CodeListCode(const uint8_t* record, const TCodeListLayout& l) {
  return TextAt(record, kCodeListCodeOffset, l.codeWidth);
}
std::string CodeListName(const uint8_t* record, const TCodeListLayout& l) {
  return TextAt(record, CodeListNameOffset(l), l.nameWidth);
}
void SetCodeListCode(uint8_t* record, const TCodeListLayout& l, std::string_view code) {
  SetTextAt(record, kCodeListCodeOffset, l.codeWidth, code);
}
void SetCodeListName(uint8_t* record, const TCodeListLayout& l, std::string_view name) {
  SetTextAt(record, CodeListNameOffset(l), l.nameWidth, name);
}

void NormalizeCodeListRecord(uint8_t* record, const TCodeListLayout& l) {
  SetCodeListCode(record, l, common::RightAlignNumber(CodeListCode(record, l), l.codeWidth));
  SetCodeListName(record, l, Pad(CodeListName(record, l), l.nameWidth));
}

// Key 1 has the layout's code width only if the stored code was right-aligned before. For any
// other key number result keeps what the caller had in it.
void BuildCodeListKey(const TCodeListLayout& l, std::string& result, const uint8_t* record, int keyNumber) {
  if (keyNumber == 1) result = CodeListCode(record, l);
  else if (keyNumber == 2) result = common::MakeSortKey(CodeListName(record, l));
}

void DescribeCodeListKeys(const TCodeListLayout& l, recfile::TKeyDescriptors& keys) {
  keys[1] = {l.codeWidth, 0, 1, 0};
  keys[2] = {l.nameWidth, 1, uint8_t(l.nameKeyComplete ? 1 : 0), 0};
}

namespace {
// An account right-aligned with blanks: its leading zeros are digits of the
// account (082100) and stay.
std::string LeftPadded(std::string_view account) {
  // The cut comes before the subtraction: the size is unsigned, so a text longer than 6 would make
  // 6 - t.size() wrap to a huge count. " 211 " gives "   211", a blank account six blanks.
  const std::string t = Cut(common::TrimText(account), 6);
  return std::string(6 - t.size(), ' ') + t;
}
}  // namespace

void NormalizeSmallAssetKind(TSmallAssetKind& k) {
  // The cast works because the struct matches its layout entry: the code at 5 with width 2 puts
  // the name at 5 + 1 + 2 = 8, where Name lies.
  NormalizeCodeListRecord(reinterpret_cast<uint8_t*>(&k), kSmallAssetKindLayout);
  k.StateAccount = LeftPadded(k.StateAccount.view());
  k.DepreciationAccount = LeftPadded(k.DepreciationAccount.view());
}

// ---- Tax depreciation groups ----

std::string TaxGroupNumberKey(std::string_view number) { return Pad(Cut(number, 4), 4); }

void NormalizeTaxDepreciationGroup(TTaxDepreciationGroup& g) {
  g.Number = TaxGroupNumberKey(g.Number.view());
  g.Name = Pad(g.Name.view(), 20);
}

// The number is compared as given, without trimming: "001a" passes by its "00", while an empty or
// one-character number or one with a leading blank fails.
bool TaxGroupPrefixAllowed(std::string_view number) {
  const std::string_view p = number.substr(0, std::min<size_t>(2, number.size()));
  return p == "00" || p == "10" || p == "15" || p == "20";
}

void BuildTaxGroupKey(std::string& result, const uint8_t* record, int keyNumber) {
  if (keyNumber == 1) result = TaxGroupNumberKey(reinterpret_cast<const TTaxDepreciationGroup*>(record)->Number.view());
}

void DescribeTaxGroupKeys(recfile::TKeyDescriptors& keys) { keys[1] = {4, 0, 1, 0}; }

bool ConvertTaxDepreciationGroup(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (codelists::IsDeletedSlot(oldImage)) return false;
  TTaxDepreciationGroup g{};
  // Any version byte other than the current one is read as the old layout. A current record
  // shorter than the struct keeps zeros in its tail.
  if (oldImage[4] == kTaxGroupVersion) {
    std::memcpy(&g, oldImage, std::min<size_t>(length, sizeof g));
  } else {
    const std::string old = TextAt(oldImage, 5, 1);
    g.Version = kTaxGroupVersion;
    // Old group "3" becomes "003 ". An empty old group gives "00 ", which the normalising below
    // pads to four characters.
    g.Number = old == "8" ? std::string("001a") : "00" + old + " ";
    g.Name = TextAt(oldImage, 7, 20);
    // The six amounts lie at 28, 34 and so on up to 58. They have the same six-byte form in both
    // layouts, so they are copied without conversion.
    for (int i = 0; i < 6; ++i) std::memcpy(&g.Rates[i], oldImage + 28 + 6 * i, 6);
    NormalizeTaxDepreciationGroup(g);
  }
  std::memcpy(newImage, &g, sizeof g);
  length = kTaxGroupRecordLength;
  return true;
}

// ---- Accounting depreciation plans ----

void NormalizeAccountingPlan(TAccountingDepreciationPlan& p) {
  p.Number = common::RightAlignNumber(p.Number.view(), 3);
  p.Name = Pad(p.Name.view(), 30);
}

void BuildPlanKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& p = *reinterpret_cast<const TAccountingDepreciationPlan*>(record);
  if (keyNumber == 1) result = p.Number.str();
  else if (keyNumber == 2) result = common::MakeSortKey(p.Name.view());
}

void DescribePlanKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {3, 0, 1, 0};
  keys[2] = {30, 1, 1, 0};
}

double PlanYearRate(const TAccountingDepreciationPlan& p, uint8_t yearIndex) {
  // Tested first, because index 255 would otherwise give year 256 and fall through to the rate of
  // the further years.
  if (yearIndex == 255) return 0;
  const int n = yearIndex + 1;
  // Index 0 reads Years[0], index 49 the last entry, and index 50 already takes Further. A zero
  // entry counts as not filled in, so a single year cannot be held at 0 percent while Further is
  // not zero.
  if (n <= kPlanYears && !p.Years[n - 1].IsZero()) return p.Years[n - 1].ToDouble();
  return p.Further.ToDouble();
}

// ---- Product classification ----

namespace {
std::string Trimmed(std::string_view s) { return common::TrimText(s); }
}  // namespace

std::string SkpNormalForm(std::string_view skp) {
  // The zeros go on the right: "0112" becomes "011200", and a blank code becomes "000000".
  std::string t = Cut(Trimmed(skp), 6);
  t.resize(6, '0');
  return t;
}
std::string CzCcNormalForm(std::string_view czcc) { return Pad(Trimmed(czcc), 6); }
std::string OsNormalForm(std::string_view os) { return Pad(Trimmed(os), 2); }

// Os is left as stored; BuildClassificationKey pads it itself when it makes the keys.
void NormalizeClassification(TProductClassification& c) {
  c.Skp = SkpNormalForm(c.Skp.view());
  c.CzCc = CzCcNormalForm(c.CzCc.view());
  c.Name = Pad(c.Name.view(), 250);
}

std::string FormatSkpCode(std::string_view skp) {
  // The padding must come first, since substr throws when it starts beyond the end. "0112" gives
  // "01-12-" and two blanks, not zeros.
  std::string d = Pad(Cut(skp, 6), 6);
  return d.substr(0, 2) + "-" + d.substr(2, 2) + "-" + d.substr(4, 2);
}

void BuildClassificationKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& c = *reinterpret_cast<const TProductClassification*>(record);
  // Keys are made from the normal forms, so a record that was converted but not yet normalised
  // gets the same code keys as a normalised one.
  const std::string skp = SkpNormalForm(c.Skp.view()), cz = CzCcNormalForm(c.CzCc.view()),
                    os = OsNormalForm(c.Os.view());
  switch (keyNumber) {
    case 1: result = skp + cz + os; break;
    // The name can have 250 characters but the key is described with 30, so names that differ only
    // behind that share the key.
    case 2: result = Cut(common::MakeSortKey(c.Name.view()), 30); break;
    case 3: result = skp; break;
    case 4: result = os + skp + cz; break;
    case 5: result = cz + skp; break;
    case 6: result = os + cz; break;
    default: break;
  }
}

void DescribeClassificationKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {14, 0, 1, 0};
  keys[2] = {30, 1, 0, 0};
  keys[3] = {6, 1, 0, 0};
  keys[4] = {14, 0, 1, 0};
  keys[5] = {12, 1, 0, 0};
  keys[6] = {8, 1, 0, 0};
}

bool ConvertClassification(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (codelists::IsDeletedSlot(oldImage)) return false;
  const size_t oldLength = length;
  auto byteAt = [&](size_t i) -> uint8_t { return i < oldLength ? oldImage[i] : 0; };
  auto textAt = [&](size_t offset, size_t width) {
    if (offset >= oldLength) return std::string();
    // Three limits apply: the length byte, the field width and the bytes left in the record. With
    // a record of 63 bytes the name at 12 gets at most 63 - 12 - 1 = 50 characters.
    const size_t n = std::min<size_t>({oldImage[offset], width, oldLength - offset - 1});
    return std::string(reinterpret_cast<const char*>(oldImage + offset + 1), n);
  };
  TProductClassification c{};
  const uint8_t version = oldImage[4];
  if (version == kClassificationVersion) {
    std::memcpy(&c, oldImage, std::min<size_t>(oldLength, sizeof c));
  } else {
    c.Skp = textAt(5, 6);
    c.Name = textAt(12, 250);
    if (version == 0) {
      // A version 0 record has its group either at 63, behind a name of 50, or at 263, behind a
      // name of 250. In the long form byte 63 lies within the name, so a value above 9, such as a
      // blank (32), sends the read to 263.
      const uint8_t os = byteAt(63) <= 9 ? byteAt(63) : byteAt(263);
      c.Os = std::to_string(os) + " ";
      const uint8_t type = byteAt(64);
      // The same choice for the type, tested on its own with the limit 1, as a type is 0 or 1.
      c.Type = type <= 1 ? type : byteAt(264);
      c.CzCc = std::string(6, ' ');
    } else {
      // The group is a single byte here, while the new Os takes three bytes from 263; that moves
      // the type from 264 to 266 and CZ-CC from 265 to 267.
      c.Os = std::to_string(byteAt(263)) + " ";
      c.Type = byteAt(264);
      c.CzCc = textAt(265, 6);
    }
  }
  c.Version = kClassificationVersion;
  std::memcpy(newImage, &c, sizeof c);
  length = kClassificationRecordLength;
  return true;
}

// ---- Land parcels ----

void NormalizeLandParcel(TLandParcel& p) {
  p.INVCISEP = common::RightAlignNumber(p.INVCISEP.view(), 8);
  p.CISEP = common::RightAlignNumber(p.CISEP.view(), 6);
  p.CISEPD1 = common::RightAlignNumber(p.CISEPD1.view(), 2);
  p.CISEPD2 = common::RightAlignNumber(p.CISEPD2.view(), 2);
  p.LV = common::RightAlignNumber(p.LV.view(), 6);
}

std::string LandParcelKindText(uint8_t kind) {
  static constexpr std::string_view kKinds[4] = {"ST - Stavební parcela"_kam, "KN - Parcela katastru nemovitostí"_kam,
                                                 "PK - Parcela pozemkového katastru"_kam, "GP - Grafický příděl"_kam};
  return Pad(kind < 4 ? kKinds[kind] : std::string_view(), 35);
}

void BuildLandParcelKey(std::string& result, const uint8_t* record, int keyNumber) {
  if (keyNumber == 1) result = reinterpret_cast<const TLandParcel*>(record)->INVCISEP.str();
}

void DescribeLandParcelKeys(recfile::TKeyDescriptors& keys) { keys[1] = {8, 1, 0, 0}; }

bool ConvertLandParcel(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, kLandParcelRecordLength)) return false;
  // Needed because key 1 is the stored INVCISEP without further alignment.
  NormalizeLandParcel(*reinterpret_cast<TLandParcel*>(newImage));
  return true;
}

}  // namespace orb::assets
