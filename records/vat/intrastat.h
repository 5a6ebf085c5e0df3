// The Intrastat records: the goods codes of the combined nomenclature
// (CIS_KN8), the five small code lists of the declaration (delivery terms
// CIS_DODP, transport kinds CIS_DR~1, additional goods codes CIS_ST~1,
// movement codes CIS_KO~1, transactions CIS_TR~1), all in the working
// folder, and the goods movements of a period (INTP<period> for receipts,
// INTO<period> for dispatches, in the Intrastat year folder).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/pstring.h"
#include "base/real48.h"

namespace orb::vat {

#pragma pack(push, 1)
struct TGoodsCodeRecord {
  uint8_t Link[4];   // 0
  uint8_t Reserved;  // 4
  TStr<8> KOD;       // 5: eight digits, blank-padded
  TStr<80> POPIS;    // 14: blank-padded
  TStr<3> DMJ;       // 95: supplementary unit; "ZZZ" = none
};
struct TDeliveryTermsRecord {
  uint8_t Link[4];   // 0
  uint8_t Reserved;  // 4
  TStr<3> KOD;       // 5: blank-padded
  TStr<50> NAZEV;    // 9: blank-padded
};
struct TTransportKindRecord {
  uint8_t Link[4];    // 0
  uint8_t Reserved;   // 4
  TStr<1> KOD;        // 5: one digit
  uint8_t Reserved2;  // 7
  TStr<40> NAZEV;     // 8: blank-padded
};
struct TAdditionalGoodsCodeRecord {
  uint8_t Link[4];   // 0
  uint8_t Reserved;  // 4
  TStr<8> KOD;       // 5: the goods code it belongs to
  TStr<2> TRIDA;     // 14: two digits, zero-padded
  TStr<110> POPIS;   // 17: blank-padded
};
struct TMovementCodeRecord {
  uint8_t Link[4];   // 0
  uint8_t Reserved;  // 4
  TStr<2> KOD;       // 5: blank-padded
  TStr<40> NAZEV;    // 8: blank-padded
};
struct TTransactionCodeRecord {
  uint8_t Link[4];   // 0
  uint8_t Reserved;  // 4
  TStr<2> KOD;       // 5: right-aligned number
  TStr<60> NAZEV;    // 8: blank-padded
};
struct TIntrastatMovement {
  uint8_t Link[4];     // 0
  uint8_t Reserved;    // 4
  TStr<8> KODZBOZI;    // 5: goods code, blank-padded
  TStr<2> STATODESL;   // 14: dispatch country (dispatches: the home country)
  TStr<2> STATPUVURC;  // 17: country of origin (receipts) / destination (dispatches)
  TStr<2> KRAJ;        // 20: region, right-aligned number
  TReal48 FAKTHODN;    // 23: invoiced value in the home currency
  TReal48 Reserved2;   // 29
  TReal48 HMOTNOST;    // 35: net mass in kg
  TReal48 MNOZDMJ;     // 41: quantity in the supplementary unit
  TStr<2> TRANSAKCE;   // 47: right-aligned number
  TStr<3> DODPODM;     // 50: blank-padded
  TStr<1> DRUHDOPR;    // 54
  TStr<2> STATZNAK;    // 56: additional goods code, zero-padded
  TStr<2> ZVLPOHYB;    // 59: movement code
  TStr<3> DMJ;         // 62: supplementary unit, blank-padded; "ZZZ" none
  TStr<60> POPIS;      // 66: description, blank-padded, no double quotes
  TStr<10> FAKTURA;    // 127: invoice, right-aligned
  uint16_t RADEK;      // 138: stock movement line 1..99
  TStr<6> DOKLAD;      // 140: stock document, right-aligned
};
#pragma pack(pop)
static_assert(sizeof(TGoodsCodeRecord) == 99);
static_assert(offsetof(TGoodsCodeRecord, KOD) == 5 && offsetof(TGoodsCodeRecord, POPIS) == 14);
static_assert(offsetof(TGoodsCodeRecord, DMJ) == 95);
static_assert(sizeof(TDeliveryTermsRecord) == 60 && offsetof(TDeliveryTermsRecord, NAZEV) == 9);
static_assert(sizeof(TTransportKindRecord) == 49 && offsetof(TTransportKindRecord, NAZEV) == 8);
static_assert(sizeof(TAdditionalGoodsCodeRecord) == 128);
static_assert(offsetof(TAdditionalGoodsCodeRecord, TRIDA) == 14 && offsetof(TAdditionalGoodsCodeRecord, POPIS) == 17);
static_assert(sizeof(TMovementCodeRecord) == 49 && offsetof(TMovementCodeRecord, NAZEV) == 8);
static_assert(sizeof(TTransactionCodeRecord) == 69 && offsetof(TTransactionCodeRecord, NAZEV) == 8);
static_assert(sizeof(TIntrastatMovement) == 147);
static_assert(offsetof(TIntrastatMovement, STATODESL) == 14 && offsetof(TIntrastatMovement, KRAJ) == 20);
static_assert(offsetof(TIntrastatMovement, FAKTHODN) == 23 && offsetof(TIntrastatMovement, HMOTNOST) == 35);
static_assert(offsetof(TIntrastatMovement, MNOZDMJ) == 41 && offsetof(TIntrastatMovement, TRANSAKCE) == 47);
static_assert(offsetof(TIntrastatMovement, DODPODM) == 50 && offsetof(TIntrastatMovement, DRUHDOPR) == 54);
static_assert(offsetof(TIntrastatMovement, STATZNAK) == 56 && offsetof(TIntrastatMovement, ZVLPOHYB) == 59);
static_assert(offsetof(TIntrastatMovement, DMJ) == 62 && offsetof(TIntrastatMovement, POPIS) == 66);
static_assert(offsetof(TIntrastatMovement, FAKTURA) == 127 && offsetof(TIntrastatMovement, RADEK) == 138);
static_assert(offsetof(TIntrastatMovement, DOKLAD) == 140);

inline constexpr uint16_t kIntrastatMovementRecordLength = 147;
inline constexpr uint16_t kGoodsCodeRecordLength = 99;

// The directions of the declaration.
enum TIntrastatDirection : uint8_t { idNone = 0, idReceipts = 1, idDispatches = 2 };

// Normalising of a goods movement: the codes aligned and padded, double
// quotes of the description turned into blanks.
void NormalizeIntrastatMovement(TIntrastatMovement& m);
// Key 1 (24 characters, the declaration key) and key 2 (the sort key of the
// description's first 30 characters); another key number gives nothing.
std::string BuildIntrastatMovementKey(const TIntrastatMovement& m, int keyNumber);
// The file of a direction in the current period: the Intrastat year folder +
// "INTP" / "INTO" + the period suffix (empty for no direction).
std::string IntrastatMovementFileName(uint8_t direction);

}  // namespace orb::vat
