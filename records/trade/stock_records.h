// The stock records the trade documents read and write: the movement
// header and line (the stored layouts, with the fields named that the
// documents read or write; the rest stays as the stock keeps it). The stock
// item is records/stock/stock_item.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"
#include "base/real48.h"

namespace orb::trade {

#pragma pack(push, 1)
struct TStockMovementHeader {
  uint8_t Link[4];         // 0
  TStr<5> OBDOBI;          // 4: period
  int32_t DATUZA;          // 10
  TStr<2> CISDRPOH;        // 14: movement kind
  TStr<6> DOKLAD;          // 17: stock document number (key 1)
  int32_t DATPOHYB;        // 24: date of the movement
  uint8_t Work28[7];       // 28
  TStr<6> PARTNER;         // 35: partner number
  TStr<15> DODAVKA;        // 42: delivery text
  TReal48 SUMCENA;         // 58: total value
  TReal48 SUMVEDLNAK;      // 64
  TStr<6> K_DOKLADU;       // 70
  uint8_t TYPPOHYBU;       // 77: 1 receipt, 2 issue
  uint8_t TYP_EXTDOK;      // 78: source document type
  uint8_t POCETPOLOZ;      // 79: number of movement lines
  uint8_t ZPRACOVANO;      // 80: processed
  TStr<2> CISDRPOHPR;      // 81
  TStr<6> DOKLADPREV;      // 84: transfer document made for it
  int32_t DATUMEXPOR;      // 91
  int32_t SKLAD;           // 95: target store of a transfer
  uint8_t Work99[10];      // 99
  TStr<6> EV_DOKLAD;       // 109
  TStr<10> FAKTURA;        // 116: source document number (key 8 with TYP_EXTDOK)
  uint8_t Work127[28];     // 127
  uint8_t Station;         // 155
};

struct TStockMovementLine {
  uint8_t Link[4];         // 0
  TStr<8> CISVETY;         // 4: stock document number + two-digit order
  uint8_t TYPPOHYBU;       // 13
  TStr<2> CISDRPOH;        // 14
  TStr<5> SKLAD;           // 17: store
  TStr<15> SKLPOL;         // 23: stock-item number
  TReal48 MNOZS;           // 39: quantity
  TReal48 CENA;            // 45
  TReal48 HODNOTA;         // 51
  TReal48 VEDLNAKL;        // 57
  TStr<5> CISZAVSTRE;      // 63: cost centre
  TStr<4> CISVYKON;        // 69: performance
  TStr<5> CISPOZEM;        // 74: plot
  TStr<4> CISZAKAZ;        // 80: order
  TStr<4> CISSTROJ;        // 85: machine
  TStr<6> OJ2;             // 90: second organisational unit
  TStr<5> NSKLAD;          // 97: target store of a transfer
  TStr<15> NSKLPOL;        // 103: target item of a transfer
  TReal48 OLDCENA;         // 119: the item's state before the movement
  TReal48 OLDMNOZS;        // 125
  TReal48 OLDHODNOTA;      // 131
  int32_t OLDDATPOHY;      // 137
  int32_t OLDPORADIA;      // 141
  int32_t PORADIAKT;       // 145: position in the item's movements
  uint8_t Work149[9];      // 149
  uint8_t BLOKACEVN;       // 158
  uint8_t ZPRACOVANO;      // 159
  int32_t DATPOHYB;        // 160
  uint8_t Work164[10];     // 164
  uint8_t TYP_EXTDOK;      // 174
  TStr<6> DOKLAD;          // 175
  uint8_t Work182[7];      // 182
  TReal48 REALIZCENA;      // 189: sale price per unit
  uint8_t Work195[5];      // 195
  TStr<12> RAD_EXTDOK;     // 200: the document line's key (key 3 with TYP_EXTDOK)
  uint8_t Work213[35];     // 213
  TStr<8> ICO;             // 248
  TStr<6> CISPARTNER;      // 257
  uint8_t TYPPARTNER;      // 264: 2 customer
  uint8_t Work265[80];     // 265
  uint8_t Station;         // 345
};

#pragma pack(pop)
static_assert(sizeof(TStockMovementHeader) == 156);
static_assert(offsetof(TStockMovementHeader, DOKLAD) == 17 && offsetof(TStockMovementHeader, PARTNER) == 35);
static_assert(offsetof(TStockMovementHeader, SUMCENA) == 58 && offsetof(TStockMovementHeader, TYPPOHYBU) == 77);
static_assert(offsetof(TStockMovementHeader, DOKLADPREV) == 84 && offsetof(TStockMovementHeader, SKLAD) == 95);
static_assert(offsetof(TStockMovementHeader, EV_DOKLAD) == 109 && offsetof(TStockMovementHeader, FAKTURA) == 116);
static_assert(sizeof(TStockMovementLine) == 346);
static_assert(offsetof(TStockMovementLine, SKLPOL) == 23 && offsetof(TStockMovementLine, MNOZS) == 39);
static_assert(offsetof(TStockMovementLine, CISZAVSTRE) == 63 && offsetof(TStockMovementLine, NSKLAD) == 97);
static_assert(offsetof(TStockMovementLine, OLDCENA) == 119 && offsetof(TStockMovementLine, PORADIAKT) == 145);
static_assert(offsetof(TStockMovementLine, BLOKACEVN) == 158 && offsetof(TStockMovementLine, DATPOHYB) == 160);
static_assert(offsetof(TStockMovementLine, TYP_EXTDOK) == 174 && offsetof(TStockMovementLine, REALIZCENA) == 189);
static_assert(offsetof(TStockMovementLine, RAD_EXTDOK) == 200 && offsetof(TStockMovementLine, ICO) == 248);
static_assert(offsetof(TStockMovementLine, TYPPARTNER) == 264 && offsetof(TStockMovementLine, Station) == 345);

}  // namespace orb::trade
