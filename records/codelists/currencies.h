// The currency list CIS_MENY of the program folder ("Měny"): every foreign
// currency of the firm with its numeric code, name, quantity, end of
// validity and, for a currency replaced by another one, the target code and
// the conversion coefficient. Besides the list the euro conversion of the
// twelve legacy currencies of the euro area: the legacy test, the decision
// whether a document of a period is converted and its result texts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "base/pstring.h"
#include "base/real48.h"

namespace orb::codelists {

#pragma pack(push, 1)
struct TCurrencyRecord {
  uint8_t Link[4];        // 0
  uint8_t Reserved;       // 4
  TStr<3> Kod;            // 5: letter code, upper case, blank-padded
  TStr<3> CiselnyKod;     // 9: numeric code, zero-padded
  TStr<40> Nazev;         // 13: blank-padded
  uint8_t Poznamka[512];  // 54: the note editor's buffer
  uint8_t JeEuro;         // 566: 1 when the code is "EUR"
  TReal48 Koeficient;     // 567: units of this currency per one unit of the target
  TReal48 Mnozstvi;       // 573: 0 is stored as 1
  int32_t PlatiDo;        // 579: valid-to day number; 0 = still valid
  TStr<3> PrevestNa;      // 583: conversion target, blank-padded
};
#pragma pack(pop)
static_assert(sizeof(TCurrencyRecord) == 587);
static_assert(offsetof(TCurrencyRecord, Kod) == 5);
static_assert(offsetof(TCurrencyRecord, CiselnyKod) == 9);
static_assert(offsetof(TCurrencyRecord, Nazev) == 13);
static_assert(offsetof(TCurrencyRecord, Poznamka) == 54);
static_assert(offsetof(TCurrencyRecord, JeEuro) == 566);
static_assert(offsetof(TCurrencyRecord, Koeficient) == 567);
static_assert(offsetof(TCurrencyRecord, Mnozstvi) == 573);
static_assert(offsetof(TCurrencyRecord, PlatiDo) == 579);
static_assert(offsetof(TCurrencyRecord, PrevestNa) == 583);

inline constexpr uint16_t kCurrencyRecordLength = 587;
inline constexpr uint16_t kCurrencyAccessCommand = 415;
inline constexpr uint8_t kCurrencyFileCode = 93;

// The twelve legacy currencies of the euro area, as the legacy test reads them.
inline constexpr std::string_view kEuroLegacyCurrencies = "BEF,FIM,FRF,IEP,ITL,LUF,DEM,NLG,PTE,ATS,GRD,ESP";

void NormalizeCurrencyRecord(TCurrencyRecord& r);
bool ConvertCurrencyRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void DescribeCurrencyKeys(recfile::TKeyDescriptors& keys);
void BuildCurrencyKey(std::string& result, const uint8_t* record, int keyNumber);

}  // namespace orb::codelists
