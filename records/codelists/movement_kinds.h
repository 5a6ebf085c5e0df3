// The stock movement kinds ("Druhy pohybu", SK_DRPOH): a two-digit number
// with a name, a movement type, one access flag per field of a stock
// movement document and, for transfer kinds, the mirror kind, the export
// switch and the permitted warehouses; stored, looked up and exchanged as
// SK_DRPOH.DBF through the code-list family's services.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "base/pstring.h"

namespace orb::codelists {

#pragma pack(push, 1)
struct TMovementKindRecord {
  uint8_t Link[4];      // 0
  TStr<2> CisDrPoh;     // 4: right-aligned digits
  TStr<30> NazDrPoh;    // 7: blank-padded to 30
  uint8_t TypPohybu;    // 38: 1 receipt, 2 issue, 3 price change, 4 no change of stock
  uint8_t Access[28];   // 39: access flags H_OBDOBI .. R_OJ2, 1 = entry allowed
  TStr<2> CisDrPohPr;   // 67: mirror kind of a transfer
  TStr<30> NazDrPohPr;  // 70: its name
  uint8_t ExportPrev;   // 101
  uint8_t HPrevod;      // 102
  uint8_t ROj2X;        // 103
  TStr<35> Sklady;      // 104: permitted warehouses of a transfer
};
#pragma pack(pop)
static_assert(sizeof(TMovementKindRecord) == 140);
static_assert(offsetof(TMovementKindRecord, CisDrPoh) == 4);
static_assert(offsetof(TMovementKindRecord, NazDrPoh) == 7);
static_assert(offsetof(TMovementKindRecord, TypPohybu) == 38);
static_assert(offsetof(TMovementKindRecord, Access) == 39);
static_assert(offsetof(TMovementKindRecord, CisDrPohPr) == 67);
static_assert(offsetof(TMovementKindRecord, NazDrPohPr) == 70);
static_assert(offsetof(TMovementKindRecord, ExportPrev) == 101);
static_assert(offsetof(TMovementKindRecord, Sklady) == 104);

inline constexpr uint16_t kMovementKindRecordLength = 140;
inline constexpr uint16_t kMovementKindAccessCommand = 159;
inline constexpr uint8_t kMovementKindFileCode = 39;

// The byte offsets of the access flags that the document fields read.
enum TMovementKindFlag : uint8_t {
  mkHObdobi = 39,
  mkHDatUza,
  mkHCisDrPoh,
  mkHNazDrPoh,
  mkHDoklad,
  mkHDatPohyb,
  mkHFaktura,
  mkHPartner,
  mkHDodavka,
  mkHSumCena,
  mkHSumVedlN,
  mkHEvDokla,
  mkRSklad,
  mkRSklPol,
  mkRNazevPol,
  mkRNSklad,
  mkRNSklPol,
  mkRMnozS,
  mkRCena,
  mkRHodnota,
  mkRVedlNakl,
  mkRBlokace,
  mkRZavStred,
  mkRVykon,
  mkRZakazka,
  mkRStroj,
  mkRPozem,
  mkROj2,
  mkExportPrev = 101,
  mkHPrevod = 102,
  mkROj2X = 103
};
// The flag at a byte offset of the record (mkHObdobi .. mkROj2X).
uint8_t& MovementKindFlag(TMovementKindRecord& r, TMovementKindFlag flag);
uint8_t MovementKindFlag(const TMovementKindRecord& r, TMovementKindFlag flag);

void NormalizeMovementKindRecord(TMovementKindRecord& r);
bool ConvertMovementKindRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void DescribeMovementKindKeys(recfile::TKeyDescriptors& keys);
void BuildMovementKindKey(std::string& result, const uint8_t* record, int keyNumber);

}  // namespace orb::codelists
