// The bank documents of a period: one header record per bank statement and
// one line record per payment, in the record files UHR<MMRR>H and
// UHR<MMRR>R (file codes 64 and 63 of the data-file-name table). Here are
// both layouts and their keys, the normalisation every writer runs, the
// conversion of records of an older layout and the closing's lock on
// deletion; every module that reads the bank documents takes them from here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::bank {

inline constexpr uint16_t kBankHeaderLength = 304;
inline constexpr uint16_t kBankLineLength = 188;
inline constexpr uint8_t kBankLineFileCode = 63;
inline constexpr uint8_t kBankHeaderFileCode = 64;

#pragma pack(push, 1)
struct TBankDocumentHeader {
  uint8_t Link[4];      // 0: engine
  TStr<6> DOKLAD;       // 4: key 1
  lei32 DATZUST;        // 11: statement date
  TStr<4> PORADOVECI;   // 15
  TReal48 ZUSTATEK;     // 20: closing balance
  TReal48 DEBET;        // 26: zero or negative
  TReal48 KREDIT;       // 32
  le16 POCETVET;        // 38: number of lines
  TStr<6> SDOKLAD;      // 40: previous statement
  lei32 SDATZUST;       // 47
  TStr<4> SPORADOVEC;   // 51
  TReal48 SZUSTATEK;    // 56: opening balance
  TStr<4> KODBANKY;     // 62
  TStr<16> UCETBANKY;   // 67
  TStr<20> NAZEVUCTU;   // 84
  TStr<30> NAZEVBANKY;  // 105
  TStr<30> POBOCKA;     // 136
  TStr<6> SUAU;         // 167
  lei32 DATUZA;         // 174: locked by the processing of that date
  uint8_t CISUZA;       // 178
  lei32 IMPSTARTRE;     // 179
  lei32 IMPSTOPREC;     // 183
  TStr<35> IMPFNAME;    // 187
  lei32 DATUMEXPOR;     // 223
  uint8_t TYPDAT;       // 227
  uint8_t Reserved228;  // 228
  uint8_t PUVOD;        // 229: station
  lei32 OPERATOR;       // 230
  TStr<5> STREDISKO;    // 234
  TReal48 CMSZUSTAT;    // 240
  TReal48 CMZUSTAT;     // 246
  TReal48 CMDEBET;      // 252
  TReal48 CMKREDIT;     // 258
  TStr<3> KODMENY;      // 264
  TReal48 KURZMENY;     // 268
  TStr<6> CISUCETX1;    // 274
  TStr<6> CISUCETX2;    // 281
  uint8_t CIZIMENA;     // 288
  TStr<5> OBDOBI;       // 289
  TStr<8> ICOZAPOCET;   // 295
};

struct TBankDocumentLine {
  uint8_t Link[4];       // 0: engine
  TStr<9> DOKLADPORADI;  // 4: DOKLAD (6) + line number (3); key 1
  uint8_t DRUHUHRADY;    // 14: 0 none, 1 received, 2 issued invoice, 3 document, 4 payment order
  TStr<10> VARSYMBOL;    // 15
  TStr<20> TEXTUHR;      // 26
  TStr<6> SUAU;          // 47
  TStr<6> FAKTURA6;      // 54: last six characters of FAKTURA
  lei32 DATUHRADY;       // 61
  TReal48 CASTKA;        // 65: positive money in, negative money out
  uint8_t STRANA;        // 71: 1 the counter-account is debited
  lei32 IMPORTREC;       // 72
  TReal48 KURZMENY1;     // 76
  TReal48 KURZMENY2;     // 82
  TReal48 HODNMENY1;     // 88
  TReal48 HODNMENY2;     // 94
  TStr<6> KRSUAUZISK;    // 100
  uint8_t TYPDAT;        // 107: 1 current layout, 0 previous
  TStr<6> KRSUAUZTRA;    // 108
  TStr<5> CISSTRED;      // 115
  TStr<4> CISVYKON;      // 121
  TReal48 CASTKACM;      // 126
  uint8_t TRETIKURZ;     // 132
  TReal48 KURZMENY3;     // 133
  TStr<4> CISZAKAZ;      // 139
  TStr<4> CISSTROJ;      // 144
  TStr<5> CISPOZEM;      // 149
  TStr<6> OJ2;           // 155
  lei32 INTDOKLAD;       // 162: payment order paid by the line
  TStr<10> FAKTURA;      // 166: key 2
  TStr<10> CISLOFAZAL;   // 177
};
#pragma pack(pop)

static_assert(sizeof(TBankDocumentHeader) == kBankHeaderLength);
static_assert(offsetof(TBankDocumentHeader, DATZUST) == 11);
static_assert(offsetof(TBankDocumentHeader, POCETVET) == 38);
static_assert(offsetof(TBankDocumentHeader, KODBANKY) == 62);
static_assert(offsetof(TBankDocumentHeader, UCETBANKY) == 67);
static_assert(offsetof(TBankDocumentHeader, SUAU) == 167);
static_assert(offsetof(TBankDocumentHeader, DATUZA) == 174);
static_assert(offsetof(TBankDocumentHeader, IMPFNAME) == 187);
static_assert(offsetof(TBankDocumentHeader, OPERATOR) == 230);
static_assert(offsetof(TBankDocumentHeader, KODMENY) == 264);
static_assert(offsetof(TBankDocumentHeader, CIZIMENA) == 288);
static_assert(offsetof(TBankDocumentHeader, OBDOBI) == 289);
static_assert(offsetof(TBankDocumentHeader, ICOZAPOCET) == 295);

static_assert(sizeof(TBankDocumentLine) == kBankLineLength);
static_assert(offsetof(TBankDocumentLine, VARSYMBOL) == 15);
static_assert(offsetof(TBankDocumentLine, SUAU) == 47);
static_assert(offsetof(TBankDocumentLine, DATUHRADY) == 61);
static_assert(offsetof(TBankDocumentLine, CASTKA) == 65);
static_assert(offsetof(TBankDocumentLine, STRANA) == 71);
static_assert(offsetof(TBankDocumentLine, TYPDAT) == 107);
static_assert(offsetof(TBankDocumentLine, CASTKACM) == 126);
static_assert(offsetof(TBankDocumentLine, KURZMENY3) == 133);
static_assert(offsetof(TBankDocumentLine, INTDOKLAD) == 162);
static_assert(offsetof(TBankDocumentLine, FAKTURA) == 166);
static_assert(offsetof(TBankDocumentLine, CISLOFAZAL) == 177);

void BuildBankHeaderKey(std::string& result, const uint8_t* record, int keyNumber);
void BuildBankLineKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeBankHeaderKeys(recfile::TKeyDescriptors& keys);
void DescribeBankLineKeys(recfile::TKeyDescriptors& keys);

// The key of line n of a statement: DOKLAD followed by n right-aligned in 3.
std::string BankLineKey(std::string_view doklad, int n);

// The engine's set-up of the header and the line table at a path without
// extension: description, name, both keys and the record length. Modules
// that read another folder's bank documents open them through these; the
// period's files open with their conversion in records/bank/bank_document_files.h,
// and the bank's own InitBankDocumentHeaderFile and InitBankDocumentLineFile
// add the table procedures of its lists.
void SetupBankDocumentHeaderFile(recfile::PRecordFile& file, std::string_view name);
void SetupBankDocumentLineFile(recfile::PRecordFile& file, std::string_view name);

// The normalisation every writer runs before a record is stored.
void NormalizeBankDocumentHeader(TBankDocumentHeader& h);
void NormalizeBankDocumentLine(TBankDocumentLine& l);

// The conversion of stored records of an older layout (a deleted slot is
// dropped), normalised.
bool ConvertBankHeaderRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
bool ConvertBankLineRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// A header locked by an accounting closing (DATUZA set) is refused with the
// warning "Doklad nelze zrušit".
bool CheckBankDocumentDeletion(const uint8_t* record);

// The frame text of the selection: " Výběr : " + count + " doklad" + letter.
std::string BankSelectionText(int32_t count);

// CASTKA, negated when STRANA is 1.
double BankLinePostingAmount(const TBankDocumentLine& line);

}  // namespace orb::bank
