// The bank posting codes CIS_UCBA ("Účtování banky") as stored: rules found
// by a bank operation's payment text, variable symbol and amount that give
// the line its SuAu, invoice and analytic dimensions.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"
#include "base/real48.h"

namespace orb::bank {

inline constexpr uint16_t kPostingCodeLength = 132;

#pragma pack(push, 1)
struct TBankPostingCodeRecord {
  uint8_t Link[4];      // 0: engine
  TStr<6> Kod;          // 4
  TStr<30> Nazev;       // 11
  TStr<10> VarSymbol;   // 42: search
  TStr<10> Faktura;     // 53: posting
  TReal48 Castka;       // 64: search
  TStr<6> SuAu;         // 70: posting
  TStr<20> TextUhrady;  // 77: search
  TStr<5> Stredisko;    // 98: dimension level 3
  TStr<4> Vykon;        // 104: level 4
  TStr<4> Zakazka;      // 109: level 5
  TStr<4> Stroj;        // 114: level 6
  TStr<5> Pozemek;      // 119: level 7
  TStr<6> Oj2;          // 125: level 8
};
#pragma pack(pop)
static_assert(sizeof(TBankPostingCodeRecord) == kPostingCodeLength);
static_assert(offsetof(TBankPostingCodeRecord, VarSymbol) == 42);
static_assert(offsetof(TBankPostingCodeRecord, Castka) == 64);
static_assert(offsetof(TBankPostingCodeRecord, TextUhrady) == 77);
static_assert(offsetof(TBankPostingCodeRecord, Stredisko) == 98);
static_assert(offsetof(TBankPostingCodeRecord, Oj2) == 125);

}  // namespace orb::bank
