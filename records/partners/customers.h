// The customer file ODBERATE: one 1039-byte record per customer with its
// nineteen indexes, the normalisation every record passes before it is
// searched or saved, the conversion of records of an older, shorter layout,
// the defaults of a new customer, and the lookups other modules call (by
// number, IČ and DIČ).
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"
#include "base/real48.h"

namespace orb::partners {

#pragma pack(push, 1)
// The stored image of a customer, packed without gaps: a TStr<N> takes N + 1 bytes, so CislOdbe at
// 4 occupies seven and NazOdbe1 starts at 11. Resizing or inserting a field moves everything
// behind it and makes existing records unreadable. TCustomerWorkArea embeds two of these records,
// so its checked size changes too.
struct TCustomerRecord {
  uint8_t Link[4];     // 0
  TStr<6> CislOdbe;    // 4: right-aligned number; key 1
  // The three NazOdbe fields are not neighbours (11, 38 and 390) and cannot be walked as an array.
  TStr<25> NazOdbe1;   // 11
  uint8_t TypOdber;    // 37
  TStr<25> NazOdbe2;   // 38
  TStr<25> Adresa1;    // 64: street
  TStr<25> Adresa2;    // 90: town
  TStr<8> IcoOdber;    // 116
  TStr<6> SuAuOdbe;    // 125
  TStr<20> KonPrij1;   // 132
  TStr<20> KonPrij2;   // 153
  TStr<20> Prijemc1;   // 174
  TStr<20> Prijemc2;   // 195
  TStr<5> Psc;         // 216
  TStr<16> UcetBa;     // 222
  // A TReal48 takes six bytes, hence the next field at 245; a double would shift the rest by two.
  TReal48 SmlSplat;    // 239
  TReal48 Penale;      // 245
  uint8_t Formular;    // 251
  TStr<4> KodBanky;    // 252
  TReal48 Prirazka;    // 257
  TStr<16> DicOdber;   // 263
  TStr<5> Oblast;      // 280
  TStr<25> SZastupce;  // 286
  TStr<15> STelefon;   // 312
  TStr<25> OZastupce;  // 328
  TStr<15> OTelefon;   // 354
  TStr<15> Fax;        // 370
  uint8_t CislCeniku;  // 386
  // Lies at an odd offset, which only the packing allows; natural alignment would move it to 388.
  // Access it through the record, not through a plain uint16_t pointer.
  uint16_t Skupina;    // 387
  uint8_t ZakazSlevy;  // 389
  TStr<25> NazOdbe3;   // 390
  TStr<80> Varovani;   // 416
  TStr<6> SuAuZalo;    // 497
  TStr<80> Poznamka;   // 504
  // Six strings of 26 bytes, 156 in all, reaching up to ObecKPrij at 741; valid indexes are 0..5.
  TStr<25> Pole[6];    // 585
  TStr<25> ObecKPrij;  // 741
  TStr<5> PscK;        // 767
  TStr<40> Email;      // 773
  TStr<40> Www;        // 814
  uint8_t CenSkupOdb;  // 855
  TStr<5> SkladOdb;    // 856
  TStr<2> DpOdb;       // 862
  TStr<6> Dealer;      // 865
  uint16_t Trasa;      // 872
  uint8_t FormaUhr;    // 874
  // Starts exactly at kCustomerLengthBeforeCountry: an image of 875 bytes ends with FormaUhr and
  // holds nothing from here on.
  TStr<2> Zeme;        // 875
  uint8_t Typ;         // 878
  TStr<3> KodMeny;     // 879
  TStr<3> FinUrad;     // 883
  TStr<15> CisDruhX;   // 887
  int32_t DatumOtev;   // 903
  int32_t DatumUzav;   // 907
  // A bare character without a length byte; TStr<1> would take two bytes and push APocatObd off
  // 912.
  char Abc;            // 911
  // The fields from here to AUhrada fill 912..971. Others with the same prefix lie at 1008..1017
  // and 1022..1037, with limits and switches between them, so no single byte range covers them
  // all.
  int32_t APocatObd;   // 912
  int32_t AKonecObd;   // 916
  int32_t ADnyCelkm;   // 920
  TReal48 ANakupH;     // 924
  TReal48 AProdejH;    // 930
  TReal48 AProdejH0;   // 936
  TReal48 AMarzeH;     // 942
  TReal48 AMarzeP;     // 948
  TReal48 APodilP;     // 954
  TReal48 AFaktura;    // 960
  TReal48 AUhrada;     // 966
  int32_t DatPoprve;   // 972
  int32_t DatNaposle;  // 976
  TReal48 PrumSplatn;  // 980
  TReal48 Uver;        // 986
  TReal48 LimitFaktu;  // 992
  uint8_t Vyber[10];   // 998
  int32_t APocetFa;    // 1008
  TReal48 APrumerFa;   // 1012
  uint8_t LimitOn;     // 1018
  uint8_t StopEvid;    // 1019: removed from the register
  uint8_t StopAnal;    // 1020
  uint8_t StopObch;    // 1021
  TReal48 ADlVysta;    // 1022
  TReal48 ADlFaktu;    // 1028
  int32_t ADlNFakt;    // 1034
  uint8_t Counted;     // 1038: counted in the last analysis run
};
#pragma pack(pop)
// Not every offset is pinned below. Exchanging Adresa1 and Adresa2, both 26 bytes long, would
// still compile but swap street and town in stored records.
static_assert(sizeof(TCustomerRecord) == 1039);
static_assert(offsetof(TCustomerRecord, NazOdbe1) == 11);
static_assert(offsetof(TCustomerRecord, NazOdbe2) == 38);
static_assert(offsetof(TCustomerRecord, IcoOdber) == 116);
static_assert(offsetof(TCustomerRecord, SuAuOdbe) == 125);
static_assert(offsetof(TCustomerRecord, Psc) == 216);
static_assert(offsetof(TCustomerRecord, SmlSplat) == 239);
static_assert(offsetof(TCustomerRecord, KodBanky) == 252);
static_assert(offsetof(TCustomerRecord, DicOdber) == 263);
static_assert(offsetof(TCustomerRecord, CislCeniku) == 386);
static_assert(offsetof(TCustomerRecord, Varovani) == 416);
static_assert(offsetof(TCustomerRecord, Pole) == 585);
static_assert(offsetof(TCustomerRecord, ObecKPrij) == 741);
static_assert(offsetof(TCustomerRecord, CenSkupOdb) == 855);
static_assert(offsetof(TCustomerRecord, Trasa) == 872);
static_assert(offsetof(TCustomerRecord, Zeme) == 875);
static_assert(offsetof(TCustomerRecord, Typ) == 878);
static_assert(offsetof(TCustomerRecord, KodMeny) == 879);
static_assert(offsetof(TCustomerRecord, CisDruhX) == 887);
static_assert(offsetof(TCustomerRecord, DatumOtev) == 903);
static_assert(offsetof(TCustomerRecord, Abc) == 911);
static_assert(offsetof(TCustomerRecord, ANakupH) == 924);
static_assert(offsetof(TCustomerRecord, AFaktura) == 960);
static_assert(offsetof(TCustomerRecord, DatPoprve) == 972);
static_assert(offsetof(TCustomerRecord, LimitFaktu) == 992);
static_assert(offsetof(TCustomerRecord, Vyber) == 998);
static_assert(offsetof(TCustomerRecord, APocetFa) == 1008);
static_assert(offsetof(TCustomerRecord, LimitOn) == 1018);
static_assert(offsetof(TCustomerRecord, StopEvid) == 1019);
static_assert(offsetof(TCustomerRecord, ADlVysta) == 1022);
static_assert(offsetof(TCustomerRecord, ADlNFakt) == 1034);
static_assert(offsetof(TCustomerRecord, Counted) == 1038);

// Written as a number of its own, not taken from sizeof, so it must be changed together with the
// size check above.
inline constexpr uint16_t kCustomerRecordLength = 1039;
inline constexpr uint16_t kCustomerKeyCount = 19;
inline constexpr uint8_t kCustomerFileCode = 98;
inline constexpr uint16_t kCustomerAccessCommand = 412;
// Records of this length or shorter predate the country and VAT subject type.
inline constexpr uint16_t kCustomerLengthBeforeCountry = 875;

}  // namespace orb::partners
