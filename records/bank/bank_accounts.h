// The firm's bank accounts BANKA ("Peněžní ústavy") as stored: number and
// bank code, names, IBAN and BIC, the ledger account, the running balances
// and the last statement and document, the payment-order forms and the
// data-link parameters of the exchange with the bank.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"

namespace orb::bank {

inline constexpr uint16_t kBankAccountLength = 750;
inline constexpr uint8_t kBankAccountFileCode = 95;

#pragma pack(push, 1)
struct TBankAccountRecord {
  uint8_t Link[4];             // 0: engine
  TStr<4> KodBanky;            // 4
  TStr<16> CisloUctu;          // 9
  TStr<20> NazevUctu;          // 26
  TStr<30> NazevBanky;         // 47
  TStr<30> Pobocka;            // 78
  TStr<6> SuAu;                // 109
  TReal48 Zustatek;            // 116: accounting currency
  lei32 DatumZustatku;         // 122
  TStr<4> PosledniVypis;       // 126
  TStr<6> PosledniDoklad;      // 131
  TStr<24> FormJednorazovy;    // 138: "PRIKAZ.F01"
  TStr<24> FormHromadny;       // 163: "HRPRIKAZ.F01"
  uint8_t Prenos;              // 188: data transfer with the bank
  TStr<3> CisloPobocky;        // 189
  TStr<10> CisloKlienta;       // 193
  TStr<20> NazevKlienta;       // 204
  TStr<6> PevnaCastKodu;       // 225
  TStr<35> TabulkaKodu;        // 232
  TStr<35> ExportSoubor;       // 268
  TStr<35> ImportMaska;        // 304
  TStr<35> ProgramZpracovani;  // 340
  le16 IntervalOd;             // 376
  le16 IntervalDo;             // 378
  uint8_t DruhFormulare;       // 380: 0..4
  le16 MaxVetSkupiny;          // 381
  uint8_t VystupDisk;          // 383: 1 hard disk, 0 diskette
  TReal48 ZustatekCM;          // 384: foreign currency
  uint8_t CiziMena;            // 390
  TReal48 PrumernyKurz;        // 391
  uint8_t Kodovani;            // 397: TCodePage
  TStr<12> Formular;           // 398: data-link form
  uint8_t CislovaniDavky;      // 411
  lei32 DatumExportu;          // 412
  uint8_t CisloDavky;          // 416
  TStr<60> ExportAdresar;      // 417
  TStr<60> ImportAdresar;      // 478
  uint8_t Zapocet;             // 539: account for offsetting
  TStr<34> Iban;               // 540
  TStr<11> Bic;                // 575
  TStr<80> InternetAdresa;     // 587
  TStr<80> Prohlizec;          // 668
  uint8_t SpustitProhlizec;    // 749
};
#pragma pack(pop)
static_assert(sizeof(TBankAccountRecord) == kBankAccountLength);
static_assert(offsetof(TBankAccountRecord, SuAu) == 109);
static_assert(offsetof(TBankAccountRecord, Zustatek) == 116);
static_assert(offsetof(TBankAccountRecord, PosledniVypis) == 126);
static_assert(offsetof(TBankAccountRecord, Prenos) == 188);
static_assert(offsetof(TBankAccountRecord, ExportSoubor) == 268);
static_assert(offsetof(TBankAccountRecord, IntervalOd) == 376);
static_assert(offsetof(TBankAccountRecord, DruhFormulare) == 380);
static_assert(offsetof(TBankAccountRecord, ZustatekCM) == 384);
static_assert(offsetof(TBankAccountRecord, PrumernyKurz) == 391);
static_assert(offsetof(TBankAccountRecord, Formular) == 398);
static_assert(offsetof(TBankAccountRecord, ExportAdresar) == 417);
static_assert(offsetof(TBankAccountRecord, Zapocet) == 539);
static_assert(offsetof(TBankAccountRecord, Iban) == 540);
static_assert(offsetof(TBankAccountRecord, Bic) == 575);
static_assert(offsetof(TBankAccountRecord, InternetAdresa) == 587);
static_assert(offsetof(TBankAccountRecord, Prohlizec) == 668);
static_assert(offsetof(TBankAccountRecord, SpustitProhlizec) == 749);

}  // namespace orb::bank
