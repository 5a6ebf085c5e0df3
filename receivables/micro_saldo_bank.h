// The bank documents of a period (UHR<MMRR>H and UHR<MMRR>R) as the
// mikrosaldo reads them: the fields of the 304-byte header and the 188-byte
// line that its builder and its fill take, and the opening of a pair at a
// given path. The bank and cash subsystem owns these files; until it is
// built the layouts live here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::receivables {

#pragma pack(push, 1)
struct TBankDocumentHeader {
  uint8_t Link[4];          // 0
  TStr<6> DOKLAD;           // 4
  lei32 DATZUST;            // 11: date of the statement
  TStr<4> PORADOVECI;       // 15
  uint8_t Gap20[6];         // 20
  TReal48 DEBET;            // 26
  TReal48 KREDIT;           // 32
  TLE<uint16_t> POCETVET;   // 38: number of lines
  uint8_t Gap40[22];        // 40
  TStr<4> KODBANKY;         // 62
  TStr<16> UCETBANKY;       // 67
  TStr<20> NAZEVUCTU;       // 84
  TStr<30> NAZEVBANKY;      // 105
  TStr<30> POBOCKA;         // 136
  TStr<6> SUAU;             // 167
  uint8_t Gap174[78];       // 174
  TReal48 Total252;         // 252
  TReal48 Total258;         // 258
  uint8_t Gap264[25];       // 264
  TStr<5> OBDOBI;           // 289
  uint8_t Gap295[9];        // 295
};
struct TBankDocumentLine {
  uint8_t Link[4];          // 0
  TStr<9> DokladPoradi;     // 4: DOKLAD + the line number in three digits
  uint8_t DRUH;             // 14: 1 received invoice, 2 issued invoice, 3 accounting document
  TStr<10> VARSYMBOL;       // 15
  TStr<20> TEXTUHR;         // 26
  TStr<6> SUAU;             // 47
  uint8_t Gap54[7];         // 54
  lei32 DATUHRADY;          // 61
  TReal48 CASTKA;           // 65: negative when outgoing
  uint8_t STRANA;           // 71: 0 credit, 1 debit
  uint8_t Gap72[94];        // 72
  TStr<10> FAKTURA;         // 166
  TStr<10> CISLOFAZAL;      // 177: advance invoice
};
#pragma pack(pop)
static_assert(sizeof(TBankDocumentHeader) == 304);
static_assert(offsetof(TBankDocumentHeader, DATZUST) == 11);
static_assert(offsetof(TBankDocumentHeader, POCETVET) == 38);
static_assert(offsetof(TBankDocumentHeader, NAZEVUCTU) == 84);
static_assert(offsetof(TBankDocumentHeader, NAZEVBANKY) == 105);
static_assert(offsetof(TBankDocumentHeader, POBOCKA) == 136);
static_assert(offsetof(TBankDocumentHeader, SUAU) == 167);
static_assert(offsetof(TBankDocumentHeader, OBDOBI) == 289);
static_assert(sizeof(TBankDocumentLine) == 188);
static_assert(offsetof(TBankDocumentLine, SUAU) == 47);
static_assert(offsetof(TBankDocumentLine, DATUHRADY) == 61);
static_assert(offsetof(TBankDocumentLine, CASTKA) == 65);
static_assert(offsetof(TBankDocumentLine, STRANA) == 71);
static_assert(offsetof(TBankDocumentLine, FAKTURA) == 166);
static_assert(offsetof(TBankDocumentLine, CISLOFAZAL) == 177);

// The line key: the document number right-aligned in 6 and the line number
// in three digits.
std::string BankLineKey(std::string_view document, int line);
// The header file (key 1 the document number) and the line file (key 1 the
// line key) at a path without extension; the line file's name is the
// header's with its last character "R".
void SetupBankDocumentHeaderFile(recfile::PRecordFile& file, std::string_view name);
void SetupBankDocumentLineFile(recfile::PRecordFile& file, std::string_view name);
std::string BankLineFileName(std::string_view headerName);

}  // namespace orb::receivables
