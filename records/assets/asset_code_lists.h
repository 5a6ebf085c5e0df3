// The stored records of the asset code lists: the five lists of a code and
// a name (fixed-asset locations, acquisition methods, disposal reasons, the
// small-asset locations 1 and 2), the small-asset kinds, the tax
// depreciation groups, the accounting depreciation plans, the product
// classification and the land parcels of the cards; their keys, normal
// forms and conversions of older layouts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::assets {

// ---- The lists of a code and a name ----

// Where a list of a code and a name keeps its fields: the code (digits
// right-aligned with blanks) as a length-prefixed text at byte 5, the name
// right behind it, padded with blanks.
struct TCodeListLayout {
  uint16_t recordLength;
  uint8_t codeWidth;
  uint8_t nameWidth;
  bool nameKeyComplete;  // key 2 marked complete
};
inline constexpr uint8_t kCodeListCodeOffset = 5;
inline constexpr TCodeListLayout kLocationLayout{128, 6, 30, true};
inline constexpr TCodeListLayout kAcquisitionLayout{128, 2, 30, true};
inline constexpr TCodeListLayout kDisposalLayout{128, 2, 30, true};
inline constexpr TCodeListLayout kLocation1Layout{64, 2, 30, false};
inline constexpr TCodeListLayout kLocation2Layout{64, 3, 30, false};
inline constexpr TCodeListLayout kSmallAssetKindLayout{64, 2, 20, false};

constexpr size_t CodeListNameOffset(const TCodeListLayout& l) { return kCodeListCodeOffset + 1 + l.codeWidth; }
std::string CodeListCode(const uint8_t* record, const TCodeListLayout& l);
std::string CodeListName(const uint8_t* record, const TCodeListLayout& l);
void SetCodeListCode(uint8_t* record, const TCodeListLayout& l, std::string_view code);
void SetCodeListName(uint8_t* record, const TCodeListLayout& l, std::string_view name);
// The code right-aligned in its width, the name padded to its width.
void NormalizeCodeListRecord(uint8_t* record, const TCodeListLayout& l);
// Key 1 the stored code, key 2 the sort key of the stored name.
void BuildCodeListKey(const TCodeListLayout& l, std::string& result, const uint8_t* record, int keyNumber);
void DescribeCodeListKeys(const TCodeListLayout& l, recfile::TKeyDescriptors& keys);

#pragma pack(push, 1)
struct TSmallAssetKind {
  uint8_t Link[4];              // 0
  uint8_t Unused4;              // 4
  TStr<2> Code;                 // 5: right-aligned, 1..99
  TStr<20> Name;                // 8
  TReal48 ValueFrom;            // 29: "Platnost od korun"
  TReal48 ValueTo;              // 35: "Platnost do korun"
  TStr<6> StateAccount;         // 41
  TStr<6> DepreciationAccount;  // 48
  uint8_t Reserved[9];          // 55
};
#pragma pack(pop)
static_assert(sizeof(TSmallAssetKind) == 64);
static_assert(offsetof(TSmallAssetKind, ValueFrom) == 29);
static_assert(offsetof(TSmallAssetKind, StateAccount) == 41);
static_assert(offsetof(TSmallAssetKind, DepreciationAccount) == 48);
// The code and name as the family; both accounts right-aligned in 6.
void NormalizeSmallAssetKind(TSmallAssetKind& k);

// ---- Tax depreciation groups (MA_OS<yy>) ----

#pragma pack(push, 1)
struct TTaxDepreciationGroup {
  uint8_t Link[4];       // 0
  uint8_t Version;       // 4: 1
  TStr<4> Number;        // 5: "xx1z", left-aligned, padded to 4 (key 1)
  TStr<20> Name;         // 10
  TReal48 Rates[6];      // 31: rate kinds 0 .. 5
  uint8_t Reserved[64];  // 67
};
#pragma pack(pop)
static_assert(sizeof(TTaxDepreciationGroup) == 131);
static_assert(offsetof(TTaxDepreciationGroup, Number) == 5);
static_assert(offsetof(TTaxDepreciationGroup, Name) == 10);
static_assert(offsetof(TTaxDepreciationGroup, Rates) == 31);
inline constexpr uint16_t kTaxGroupRecordLength = 131;
inline constexpr uint8_t kTaxGroupVersion = 1;

// The group number as keyed: cut to 4 and padded with blanks.
std::string TaxGroupNumberKey(std::string_view number);
void NormalizeTaxDepreciationGroup(TTaxDepreciationGroup& g);
// Whether the rate prefix (the first two characters) is 00, 10, 15 or 20.
bool TaxGroupPrefixAllowed(std::string_view number);
void BuildTaxGroupKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeTaxGroupKeys(recfile::TKeyDescriptors& keys);
// Version 0 (the group as one character at 5, the name at 7, the amounts
// at 28): group "8" becomes "001a", any other "00" + group + " ". A deleted
// slot is dropped, version 1 taken over.
bool ConvertTaxDepreciationGroup(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// ---- Accounting depreciation plans (MA_HARM) ----

inline constexpr int kPlanYears = 50;
#pragma pack(push, 1)
struct TAccountingDepreciationPlan {
  uint8_t Link[4];            // 0
  uint8_t Zero4;              // 4
  TStr<3> Number;             // 5: 1..999 right-aligned (key 1)
  TStr<30> Name;              // 9
  TReal48 Further;            // 40: "Další roky"
  TReal48 Years[kPlanYears];  // 46: year n at 46 + 6 (n - 1)
  uint8_t Reserved[166];      // 346
};
#pragma pack(pop)
static_assert(sizeof(TAccountingDepreciationPlan) == 512);
static_assert(offsetof(TAccountingDepreciationPlan, Further) == 40);
static_assert(offsetof(TAccountingDepreciationPlan, Years) == 46);
static_assert(offsetof(TAccountingDepreciationPlan, Years) + 6 * 49 == 340);
inline constexpr uint16_t kPlanRecordLength = 512;

void NormalizeAccountingPlan(TAccountingDepreciationPlan& p);
void BuildPlanKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribePlanKeys(recfile::TKeyDescriptors& keys);
// The percentage of a plan for the year index (years already depreciated):
// 0 for index 255; year index + 1 when it is at most 50 and not zero, else
// the further years.
double PlanYearRate(const TAccountingDepreciationPlan& p, uint8_t yearIndex);

// ---- Product classification (MA_SKP<yy>) ----

#pragma pack(push, 1)
struct TProductClassification {
  uint8_t Link[4];  // 0
  uint8_t Version;  // 4: 2
  TStr<6> Skp;      // 5: CISSKP, padded on the right with 0
  TStr<250> Name;   // 12: NAZSKP
  TStr<2> Os;       // 263: OS, group digit + letter or blank
  uint8_t Type;     // 266: TYP, 1 a section, 0 a whole item
  TStr<6> CzCc;     // 267: CISCZCC, padded with blanks
};
#pragma pack(pop)
static_assert(sizeof(TProductClassification) == 274);
static_assert(offsetof(TProductClassification, Os) == 263);
static_assert(offsetof(TProductClassification, Type) == 266);
static_assert(offsetof(TProductClassification, CzCc) == 267);
inline constexpr uint16_t kClassificationRecordLength = 274;
inline constexpr uint8_t kClassificationVersion = 2;

// The normal forms: SKP trimmed and padded with the digit 0 to 6, CZ-CC
// trimmed and padded with blanks to 6, OS trimmed and padded to 2.
std::string SkpNormalForm(std::string_view skp);
std::string CzCcNormalForm(std::string_view czcc);
std::string OsNormalForm(std::string_view os);
// SKP and CZ-CC in their normal forms, the name padded to 250.
void NormalizeClassification(TProductClassification& c);
// "99-99-99" of the six digits.
std::string FormatSkpCode(std::string_view skp);
void BuildClassificationKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeClassificationKeys(recfile::TKeyDescriptors& keys);
bool ConvertClassification(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// ---- Land parcels (MA_EVP<yy>) ----

#pragma pack(push, 1)
struct TLandParcel {
  uint8_t Link[4];   // 0
  uint8_t Zero4;     // 4
  TStr<8> INVCISEP;  // 5: inventory number, right-aligned (key 1)
  uint8_t TYPEP;     // 14: kind 0..3, 9 not chosen
  TStr<6> CISEP;     // 15
  TStr<2> CISEPD1;   // 22
  TStr<2> CISEPD2;   // 25
  TStr<6> LV;        // 28
  TReal48 VYMERA;    // 35
};
#pragma pack(pop)
static_assert(sizeof(TLandParcel) == 41);
static_assert(offsetof(TLandParcel, TYPEP) == 14);
static_assert(offsetof(TLandParcel, LV) == 28);
static_assert(offsetof(TLandParcel, VYMERA) == 35);
inline constexpr uint16_t kLandParcelRecordLength = 41;

void NormalizeLandParcel(TLandParcel& p);
// The kind's text padded to 35 (35 blanks for any other value).
std::string LandParcelKindText(uint8_t kind);
void BuildLandParcelKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeLandParcelKeys(recfile::TKeyDescriptors& keys);
// A shorter record copied over a zero-filled one and normalised; a deleted
// slot skipped.
bool ConvertLandParcel(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

}  // namespace orb::assets
