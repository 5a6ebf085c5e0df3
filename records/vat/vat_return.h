// The VAT return ("Přiznání k DPH"): one record per return in a record file
// of its own, in two generations of the return form that live side by side
// and never mix. The first generation (file PRIZ_DPH, data-file code 109,
// 1094 bytes, 2 keys) has 60 cells "R201A".."R780C", the second (PRI_DPH2,
// code 110, 1294 bytes, 3 keys) 95 cells "R210B".."R815C". Amounts are
// 6-byte reals, dates day numbers (0 = no date), texts length-prefixed.
//
// Key 1 (10 characters, unique): the year, "1" for the summary return
// (period 0) and "0" otherwise, the period in two digits, the type in one
// and the order in two, so that a year's summary return sorts after all its
// periods. Orders run 1..99. Key 2 (40, duplicates): the Czech sort key of
// the note. Key 3 (second generation, 8, duplicates): the processing date
// and time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::vat {

inline constexpr uint16_t kVatReturnPdphLength = 1094;
inline constexpr uint16_t kVatReturnDph2Length = 1294;
inline constexpr int kPdphCells = 60;
inline constexpr int kDph2Cells = 95;
inline constexpr uint8_t kPdphFileCode = 109;
inline constexpr uint8_t kDph2FileCode = 110;
inline constexpr int kMaxVatReturnOrder = 99;

// The generation of a return form.
enum class TVatGeneration : uint8_t { Pdph = 1, Dph2 = 2 };

#pragma pack(push, 1)
// First generation (PRIZ_DPH).
struct TVatReturnPdph {
  uint8_t Link[4];            // 0: record-file link word
  le16 ROK;                   // 4: year 1990..2050
  uint8_t MESIC;              // 6: month 1..12 or quarter 1..4; 0 the summary return
  uint8_t TYP;                // 7: 0 "řádné", 1 "opravné", 2 "dodatečné"
  uint8_t PORADI;             // 8: order within year, period and type
  uint8_t PLNENI_EU;          // 9: supplies to other EU countries
  lei32 DAT_DUVOD;            // 10: additional return: the day the reason was found
  lei32 DAT_ZPRAC;            // 14: processed
  lei32 DAT_ODESL;            // 18: sent to the tax office
  lei32 DAT_UHRADY;           // 22: tax paid
  lei32 DAT_PRIKAZ;           // 26: payment order created
  uint8_t ZADNEPLNE;          // 30: no taxable supplies
  TStr<40> POZN;              // 31: note (key 2)
  TStr<15> DIC;               // 72
  TStr<30> FINURAD;           // 88
  TStr<37> OBCHJMENO1;        // 119
  TStr<25> OBCHJMENO2;        // 157
  TStr<11> OBCHJMENO3;        // 183
  TStr<21> PRIJMENI;          // 195
  TStr<12> JMENO;             // 217
  TStr<4> TITUL;              // 230
  TStr<37> ADRESA;            // 235
  TStr<37> HLCINNOST1;        // 273
  TStr<37> HLCINNOST2;        // 311
  TStr<21> PPRIJMENI;         // 349
  TStr<12> PJMENO;            // 371
  TStr<37> PPOSTAVENI;        // 384
  lei32 DAT_STORNO;           // 422: the closing of the return cancelled
  uint8_t Reserved1[302];     // 426
  TReal48 Cells[kPdphCells];  // 728: cell n at 722 + 6n
  uint8_t Reserved2[6];       // 1088
};

// Second generation (PRI_DPH2).
struct TVatReturnDph2 {
  uint8_t Link[4];            // 0
  le16 ROK;                   // 4
  uint8_t MESIC;              // 6: month or quarter; 0 the summary return
  uint8_t TYP;                // 7
  uint8_t TYPSUBJ;            // 8: 0 payer, 1 identified person, 2 non-payer, 3 tax representative
  uint8_t PORADI;             // 9
  lei32 DAT_DUVOD;            // 10
  lei32 DAT_ZPRAC;            // 14
  lei32 DAT_ODESL;            // 18
  lei32 DAT_UHRADY;           // 22
  lei32 DAT_PRIKAZ;           // 26
  uint8_t ZADNEPLNE;          // 30
  lei32 DAT_STORNO;           // 31
  TStr<40> POZN;              // 35
  TStr<12> DIC;               // 76
  TStr<12> DICZASTUP;         // 89
  TStr<30> FINURAD;           // 102
  TStr<37> OBCHJMENO1;        // 133
  TStr<25> OBCHJMENO2;        // 171
  TStr<11> OBCHJMENO3;        // 197
  TStr<21> PRIJMENI;          // 209
  TStr<12> JMENO;             // 231
  TStr<4> TITUL;              // 244
  TStr<37> HLCINNOST1;        // 249
  TStr<37> HLCINNOST2;        // 287
  TStr<21> PPRIJMENI;         // 325
  TStr<12> PJMENO;            // 347
  TStr<37> PPOSTAVENI;        // 360
  TStr<18> XOBEC;             // 398
  TStr<5> XPSC;               // 417
  TStr<12> XTELEFON;          // 423
  TStr<27> XULICE;            // 436
  TStr<9> XFAX;               // 464
  TStr<24> XOKRES;            // 474
  TStr<12> XSTAT;             // 499
  lei32 CAS_ZPRAC;            // 512: seconds since midnight (key 3)
  TStr<30> HSESTAVIL;         // 516
  TStr<12> HTELEFON;          // 547
  uint8_t Reserved1[158];     // 560
  TReal48 Cells[kDph2Cells];  // 718: cell n at 712 + 6n
  uint8_t Reserved2[6];       // 1288
};
#pragma pack(pop)
static_assert(sizeof(TVatReturnPdph) == kVatReturnPdphLength);
static_assert(offsetof(TVatReturnPdph, ROK) == 4 && offsetof(TVatReturnPdph, PLNENI_EU) == 9);
static_assert(offsetof(TVatReturnPdph, DAT_DUVOD) == 10 && offsetof(TVatReturnPdph, DAT_PRIKAZ) == 26);
static_assert(offsetof(TVatReturnPdph, ZADNEPLNE) == 30 && offsetof(TVatReturnPdph, POZN) == 31);
static_assert(offsetof(TVatReturnPdph, DIC) == 72 && offsetof(TVatReturnPdph, FINURAD) == 88);
static_assert(offsetof(TVatReturnPdph, OBCHJMENO1) == 119 && offsetof(TVatReturnPdph, OBCHJMENO3) == 183);
static_assert(offsetof(TVatReturnPdph, PRIJMENI) == 195 && offsetof(TVatReturnPdph, TITUL) == 230);
static_assert(offsetof(TVatReturnPdph, ADRESA) == 235 && offsetof(TVatReturnPdph, HLCINNOST2) == 311);
static_assert(offsetof(TVatReturnPdph, PPRIJMENI) == 349 && offsetof(TVatReturnPdph, PPOSTAVENI) == 384);
static_assert(offsetof(TVatReturnPdph, DAT_STORNO) == 422 && offsetof(TVatReturnPdph, Reserved1) == 426);
static_assert(offsetof(TVatReturnPdph, Cells) == 722 + 6 && offsetof(TVatReturnPdph, Reserved2) == 1088);
static_assert(sizeof(TVatReturnDph2) == kVatReturnDph2Length);
static_assert(offsetof(TVatReturnDph2, TYPSUBJ) == 8 && offsetof(TVatReturnDph2, PORADI) == 9);
static_assert(offsetof(TVatReturnDph2, ZADNEPLNE) == 30 && offsetof(TVatReturnDph2, DAT_STORNO) == 31);
static_assert(offsetof(TVatReturnDph2, POZN) == 35 && offsetof(TVatReturnDph2, DICZASTUP) == 89);
static_assert(offsetof(TVatReturnDph2, FINURAD) == 102 && offsetof(TVatReturnDph2, OBCHJMENO1) == 133);
static_assert(offsetof(TVatReturnDph2, PRIJMENI) == 209 && offsetof(TVatReturnDph2, HLCINNOST1) == 249);
static_assert(offsetof(TVatReturnDph2, PPOSTAVENI) == 360 && offsetof(TVatReturnDph2, XOBEC) == 398);
static_assert(offsetof(TVatReturnDph2, XPSC) == 417 && offsetof(TVatReturnDph2, XULICE) == 436);
static_assert(offsetof(TVatReturnDph2, XFAX) == 464 && offsetof(TVatReturnDph2, XSTAT) == 499);
static_assert(offsetof(TVatReturnDph2, CAS_ZPRAC) == 512 && offsetof(TVatReturnDph2, HSESTAVIL) == 516);
static_assert(offsetof(TVatReturnDph2, HTELEFON) == 547 && offsetof(TVatReturnDph2, Reserved1) == 560);
static_assert(offsetof(TVatReturnDph2, Cells) == 712 + 6 && offsetof(TVatReturnDph2, Reserved2) == 1288);

// The cell names in cell order (index 0 is cell 1).
extern const char* const kPdphCellNames[kPdphCells];
extern const char* const kDph2CellNames[kDph2Cells];
// The cell number (1..) of a name, 0 when the generation has no such cell.
int PdphCellNumber(std::string_view name);
int Dph2CellNumber(std::string_view name);
// Dph2CellNumber of the name "R", the row in three digits and the column.
int Dph2CellAt(int row, char column);
// Cell n (1..) of a return.
inline TReal48& Cell(TVatReturnPdph& r, int n) { return r.Cells[n - 1]; }
inline TReal48& Cell(TVatReturnDph2& r, int n) { return r.Cells[n - 1]; }
inline double CellValue(const TVatReturnPdph& r, int n) { return double(r.Cells[n - 1]); }
inline double CellValue(const TVatReturnDph2& r, int n) { return double(r.Cells[n - 1]); }

// Key 1 of a return (year, summary flag, period, type, order).
std::string VatReturnKey1(int year, uint8_t period, uint8_t type, uint8_t order);
// The key builders and key descriptions of the two files.
void VatReturnPdphKey(std::string& result, const uint8_t* record, int keyNumber);
void VatReturnDph2Key(std::string& result, const uint8_t* record, int keyNumber);
void DescribeVatReturnPdphKeys(recfile::TKeyDescriptors& keys);
void DescribeVatReturnDph2Keys(recfile::TKeyDescriptors& keys);

// Every text field padded on the right with blanks to its width (and cut
// to it); numbers and dates as they are.
void NormalizeVatReturnPdph(TVatReturnPdph& r);
void NormalizeVatReturnDph2(TVatReturnDph2& r);
// The summary return of the record's year: period 0.
inline void MakeSummaryVatReturnPdph(TVatReturnPdph& r) { r.MESIC = 0; }
inline void MakeSummaryVatReturnDph2(TVatReturnDph2& r) { r.MESIC = 0; }
// 0 "řádné", 1 "opravné", 2 "dodatečné", any other "?".
std::string VatReturnTypeName(uint8_t type);

// Conversion of a record of another length: a deleted slot is left alone
// (false); a live one is zero-filled to the new length, copied (a longer
// one cut) and normalised.
bool ConvertVatReturnPdph(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
bool ConvertVatReturnDph2(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// The two files while a command works on them.
struct TVatReturnFiles {
  recfile::PRecordFile Pdph = nullptr;
  recfile::PRecordFile Dph2 = nullptr;
};
TVatReturnFiles& VatReturnFiles();

// Control records of the two files ("Přiznání k DPH", working directory).
void SetupVatReturnFilePdph(recfile::PRecordFile& file);
void SetupVatReturnFileDph2(recfile::PRecordFile& file);
// Set up and open; a file that cannot be opened ends the program with 503
// (the engine has shown the file error).
void OpenVatReturnFilePdph();
void OpenVatReturnFileDph2();
void CloseVatReturnFilePdph();
void CloseVatReturnFileDph2();

// The VAT closing of a period ("MM-RR"): the regular return of the period
// (its quarter for a quarterly payer), type 0 and order 1, exists, was
// processed and its closing was not cancelled. Opens the file for the test
// when it is not open, and closes it again.
bool IsVatReturnClosedPdph(std::string_view period);
bool IsVatReturnClosedDph2(std::string_view period);

}  // namespace orb::vat
