// The stock movement documents: the header TStockMovementHeader (156 bytes,
// 12 keys) and the line TStockMovementLine (346 bytes, 7 keys) of the yearly
// movement files (POH, POR; data file codes 33 and 32) and of the transfer
// stack (SK$POH, SK$POR; codes 36 and 35), with their keys, the stored form
// every writer gives them, the conversion of records of an older length,
// the texts of the document origins and the files' set-up, open and close.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::stock {

#pragma pack(push, 1)
struct TStockMovementHeader {
  uint8_t Link[4];         // 0: record-file engine word (0 in a live record)
  TStr<5> OBDOBI;          // 4: period "MM-RR"
  int32_t DATUZA;          // 10: date of the closing that took the document
  TStr<2> CISDRPOH;        // 14: movement kind, right-aligned
  TStr<6> DOKLAD;          // 17: document number (key 1)
  int32_t DATPOHYB;        // 24: movement date
  TStr<6> FAKTURA6;        // 28: six-character form of FAKTURA
  TStr<6> PARTNER;         // 35: supplier
  TStr<15> DODAVKA;        // 42: delivery (note) number
  TReal48 SUMCENA;         // 58: total value with side costs
  TReal48 SUMVEDLNAK;      // 64: side costs
  TStr<6> K_DOKLADU;       // 70: related document
  uint8_t TYPPOHYBU;       // 77: 1 receipt, 2 issue, 3 value change, 4 none
  uint8_t TYP_EXTDOK;      // 78: origin of the document
  uint8_t POCETPOLOZ;      // 79: number of lines
  uint8_t ZPRACOVANO;      // 80: processed
  TStr<2> CISDRPOHPR;      // 81: kind of the paired transfer document
  TStr<6> DOKLADPREV;      // 84: the paired transfer document
  int32_t DATUMEXPOR;      // 91: exported on (0 not exported)
  int32_t SKLAD;           // 95: target store of a transfer
  uint8_t OLDSTANICE;      // 99: station byte of the older layout
  uint8_t PUVOD;           // 100: station that last saved the document
  int32_t OPERATOR;        // 101: operator who last saved it
  int32_t POCETRADKU;      // 105: line count of the exchange
  TStr<6> EV_DOKLAD;       // 109: evidence document
  TStr<10> FAKTURA;        // 116: invoice number
  TStr<6> PAROVACI;        // 127: pairing symbol of transfers
  int32_t DATPORIZ;        // 134: date entered
  uint8_t Reserved138[4];  // 138
  TStr<6> DOKLADROZP;      // 142: document that distributed the side costs
  uint8_t Reserved149[6];  // 149
  uint8_t STANICE;         // 155: station
};

struct TStockMovementLine {
  uint8_t Link[4];          // 0: record-file engine word
  TStr<8> CISVETY;          // 4: document number (6) + line number (2)
  uint8_t TYPPOHYBU;        // 13: update type
  TStr<2> CISDRPOH;         // 14: movement kind
  TStr<5> SKLAD;            // 17: store
  TStr<15> SKLPOL;          // 23: stock item in its stored form
  TReal48 MNOZS;            // 39: quantity
  TReal48 CENA;             // 45: unit price
  TReal48 HODNOTA;          // 51: value
  TReal48 VEDLNAKL;         // 57: side costs
  TStr<5> CISZAVSTRE;       // 63: cost centre
  TStr<4> CISVYKON;         // 69: performance
  TStr<5> CISPOZEM;         // 74: plot
  TStr<4> CISZAKAZ;         // 80: order
  TStr<4> CISSTROJ;         // 85: machine
  TStr<6> OJ2;              // 90: organisational unit
  TStr<5> NSKLAD;           // 97: target store of a transfer
  TStr<15> NSKLPOL;         // 103: target item of a transfer
  TReal48 OLDCENA;          // 119: the item's state before this line
  TReal48 OLDMNOZS;         // 125
  TReal48 OLDHODNOTA;       // 131
  int32_t OLDDATPOHY;       // 137
  int32_t OLDPORADIA;       // 141
  int32_t PORADIAKT;        // 145: update order (0 never applied)
  TStr<8> RAD_EXTDOK8;      // 149: eight-character form of RAD_EXTDOK
  uint8_t BLOKACEVN;        // 158: takes no side costs
  uint8_t ZPRACOVANO;       // 159: processed
  int32_t DATPOHYB;         // 160: movement date
  TReal48 MNOZSVYDAN;       // 164: quantity consumed from this receipt
  int32_t DATPOSLSPO;       // 170: date of the last consumption
  uint8_t TYP_EXTDOK;       // 174: origin
  TStr<6> DOKLAD;           // 175: document number
  int32_t PORADI;           // 182: line order
  TStr<2> MATSKUP;          // 186: material group
  TReal48 REALIZCENA;       // 189: sale price
  uint8_t Reserved195[5];   // 195
  TStr<12> RAD_EXTDOK;      // 200: line of the external document
  TReal48 OLDMNOZSP;        // 213: the item's receipt total before this line
  TReal48 OLDMNOZSV;        // 219: the item's issue total before this line
  uint8_t Reserved225[9];   // 225
  TStr<13> EAN13;           // 234: bar code
  TStr<8> ICO;              // 248: partner's company number
  TStr<6> CISPARTNER;       // 257: partner number
  uint8_t TYPPARTNER;       // 264: partner type
  uint8_t Reserved265[80];  // 265
  uint8_t STANICE;          // 345: station
};
#pragma pack(pop)

static_assert(sizeof(TStockMovementHeader) == 156);
static_assert(offsetof(TStockMovementHeader, OBDOBI) == 4 && offsetof(TStockMovementHeader, DATUZA) == 10);
static_assert(offsetof(TStockMovementHeader, CISDRPOH) == 14 && offsetof(TStockMovementHeader, DOKLAD) == 17);
static_assert(offsetof(TStockMovementHeader, DATPOHYB) == 24 && offsetof(TStockMovementHeader, FAKTURA6) == 28);
static_assert(offsetof(TStockMovementHeader, PARTNER) == 35 && offsetof(TStockMovementHeader, DODAVKA) == 42);
static_assert(offsetof(TStockMovementHeader, SUMCENA) == 58 && offsetof(TStockMovementHeader, K_DOKLADU) == 70);
static_assert(offsetof(TStockMovementHeader, TYPPOHYBU) == 77 && offsetof(TStockMovementHeader, ZPRACOVANO) == 80);
static_assert(offsetof(TStockMovementHeader, CISDRPOHPR) == 81 && offsetof(TStockMovementHeader, DOKLADPREV) == 84);
static_assert(offsetof(TStockMovementHeader, DATUMEXPOR) == 91 && offsetof(TStockMovementHeader, SKLAD) == 95);
static_assert(offsetof(TStockMovementHeader, OLDSTANICE) == 99 && offsetof(TStockMovementHeader, OPERATOR) == 101);
static_assert(offsetof(TStockMovementHeader, POCETRADKU) == 105 && offsetof(TStockMovementHeader, EV_DOKLAD) == 109);
static_assert(offsetof(TStockMovementHeader, FAKTURA) == 116 && offsetof(TStockMovementHeader, PAROVACI) == 127);
static_assert(offsetof(TStockMovementHeader, DATPORIZ) == 134 && offsetof(TStockMovementHeader, DOKLADROZP) == 142);
static_assert(offsetof(TStockMovementHeader, STANICE) == 155);
static_assert(sizeof(TStockMovementLine) == 346);
static_assert(offsetof(TStockMovementLine, CISVETY) == 4 && offsetof(TStockMovementLine, TYPPOHYBU) == 13);
static_assert(offsetof(TStockMovementLine, SKLAD) == 17 && offsetof(TStockMovementLine, SKLPOL) == 23);
static_assert(offsetof(TStockMovementLine, MNOZS) == 39 && offsetof(TStockMovementLine, VEDLNAKL) == 57);
static_assert(offsetof(TStockMovementLine, CISZAVSTRE) == 63 && offsetof(TStockMovementLine, OJ2) == 90);
static_assert(offsetof(TStockMovementLine, NSKLAD) == 97 && offsetof(TStockMovementLine, NSKLPOL) == 103);
static_assert(offsetof(TStockMovementLine, OLDCENA) == 119 && offsetof(TStockMovementLine, OLDDATPOHY) == 137);
static_assert(offsetof(TStockMovementLine, OLDPORADIA) == 141 && offsetof(TStockMovementLine, PORADIAKT) == 145);
static_assert(offsetof(TStockMovementLine, RAD_EXTDOK8) == 149 && offsetof(TStockMovementLine, BLOKACEVN) == 158);
static_assert(offsetof(TStockMovementLine, DATPOHYB) == 160 && offsetof(TStockMovementLine, MNOZSVYDAN) == 164);
static_assert(offsetof(TStockMovementLine, TYP_EXTDOK) == 174 && offsetof(TStockMovementLine, DOKLAD) == 175);
static_assert(offsetof(TStockMovementLine, PORADI) == 182 && offsetof(TStockMovementLine, MATSKUP) == 186);
static_assert(offsetof(TStockMovementLine, REALIZCENA) == 189 && offsetof(TStockMovementLine, RAD_EXTDOK) == 200);
static_assert(offsetof(TStockMovementLine, OLDMNOZSP) == 213 && offsetof(TStockMovementLine, OLDMNOZSV) == 219);
static_assert(offsetof(TStockMovementLine, EAN13) == 234 && offsetof(TStockMovementLine, ICO) == 248);
static_assert(offsetof(TStockMovementLine, CISPARTNER) == 257 && offsetof(TStockMovementLine, TYPPARTNER) == 264);
static_assert(offsetof(TStockMovementLine, STANICE) == 345);

inline constexpr uint16_t kMovementHeaderLength = 156;
inline constexpr uint16_t kMovementLineLength = 346;
inline constexpr uint16_t kMovementHeaderKeyCount = 12;
inline constexpr uint16_t kMovementLineKeyCount = 7;
inline constexpr uint8_t kMovementLineFileCode = 32;
inline constexpr uint8_t kMovementHeaderFileCode = 33;
inline constexpr uint8_t kTransferLineFileCode = 35;
inline constexpr uint8_t kTransferHeaderFileCode = 36;
// The documents list's menu command: the access-right action of the headers.
inline constexpr uint16_t kMovementDocumentsCommand = 126;

inline TStockMovementHeader& MovementHeaderOf(uint8_t* r) { return *reinterpret_cast<TStockMovementHeader*>(r); }
inline const TStockMovementHeader& MovementHeaderOf(const uint8_t* r) {
  return *reinterpret_cast<const TStockMovementHeader*>(r);
}
inline TStockMovementLine& MovementLineOf(uint8_t* r) { return *reinterpret_cast<TStockMovementLine*>(r); }
inline const TStockMovementLine& MovementLineOf(const uint8_t* r) {
  return *reinterpret_cast<const TStockMovementLine*>(r);
}

// ---- Stored form, keys, conversion ---------------------------------------------

void NormalizeMovementHeader(TStockMovementHeader& h);
void NormalizeMovementLine(TStockMovementLine& l);
// The key texts (empty: no entry in that index) and descriptors.
void BuildMovementHeaderKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeMovementHeaderKeys(recfile::TKeyDescriptors& keys);
void BuildMovementLineKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeMovementLineKeys(recfile::TKeyDescriptors& keys);
std::string MovementHeaderKeyCaption(int keyNumber);
std::string MovementLineKeyCaption(int keyNumber);
// Records of an older length: a deleted header is dropped, the station of
// the older layout moves into STANICE; a line is carried over only when it
// is live and its CISVETY is 8 long, its station taken from byte 199 (the
// 200-byte layout) or byte 233 (the 234-byte layout). Both are normalised.
bool ConvertMovementHeader(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
bool ConvertMovementLine(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// The first 8 characters of text followed by the number in two characters
// (" 1" .. "99"), cut to 8: the line key CISVETY of a document's line.
std::string AppendTwoDigitNumber(std::string_view text, uint8_t number);

// The document origins (TYP_EXTDOK): four-letter code, list letter, text of
// the messages ("Doklad je z " + text); values above 9 give "ZASO", byte 250
// and no text.
std::string MovementOriginCode(uint8_t origin);
char MovementOriginLetter(uint8_t origin);
std::string MovementOriginText(uint8_t origin);

// ---- The files ---------------------------------------------------------------------

// A control record set up for the header or line file under the name.
void InitMovementHeaderFile(recfile::PRecordFile& file, std::string_view name);
void InitMovementLineFile(recfile::PRecordFile& file, std::string_view name);

struct TMovementFileState {
  recfile::PRecordFile File = nullptr;
};
TMovementFileState& MovementHeaders();
TMovementFileState& MovementLines();
// The yearly files of the working folder (archive folder as the folder
// list); a failed open ends the program with 501.
void OpenMovementHeaders();
void OpenMovementLines();
void CloseMovementHeaders();
void CloseMovementLines();
bool MovementFilesOpen();
// The transfer stack, into the same file variables (the dispatcher's
// transfer commands).
void OpenTransferHeaders();
void OpenTransferLines();
// The transfer stack into the caller's control records: the headers, then
// the lines; a failed open ends the program with 501. The close takes the
// lines first.
void OpenTransferDocumentFiles(recfile::PRecordFile& headers, recfile::PRecordFile& lines);
void CloseTransferDocumentFiles(recfile::PRecordFile& headers, recfile::PRecordFile& lines);
// Clears the file variables (tests, start of the program).
void ResetMovementFiles();

}  // namespace orb::stock
