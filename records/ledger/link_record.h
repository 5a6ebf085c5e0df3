// The linking record: one posting of any posting module on its way to the
// general ledger, the saldokonto and the reports. Every linking file (the
// month's, the stock one, the closing, opening-state, yearly, multi-year,
// saldokonto-correction and asset ones) stores these 225-byte records; the
// text fields 1 to 19 are fixed-width character runs without a length byte,
// addressed by number through the field table.
//
// Also here: the program-wide state every writer and reader of a linking
// file shares (the current month type that selects the index key, the
// numbering switch, the global linking file and its record buffer).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "common/number_text.h"
#include "common/number_text_words.h"
#include "recfile/record_file.h"

namespace orb::ledger {

inline constexpr uint16_t kLinkRecordLength = 225;
inline constexpr int kLinkFieldCount = 19;

#pragma pack(push, 1)
struct TLinkRecord {
  uint8_t Link[4];         // 0: record-file link word, 0 for a live record
  lei32 DATUM;             // 4: accounting date (day number)
  le16 OBDOBI;             // 8: period number, (RR + 100 below 50) x 100 + MM
  le16 DENSPLAT;           // 10: due date, days from 1.1.1900, 0 none
  TReal48 MD;              // 12: debit, home currency
  TReal48 DAL;             // 18: credit, home currency
  TReal48 KUSY;            // 24
  TReal48 MNOZSTVI;        // 30
  char SUAU_R[6];          // 36: field 1, the account
  char SUAU_S[6];          // 42: field 2, the counter-account
  char TYP[3];             // 48: field 3, source letter, place of entry, "+"/"-"
  char DOKLAD[6];          // 51: field 4
  char InvoiceShort[6];    // 57: field 5, characters 5..10 of FAKTURA
  char ZAKAZKA[4];         // 63: field 6
  char STROJ[4];           // 67: field 7
  char VYKON[4];           // 71: field 8
  char POZEMEK[5];         // 75: field 9
  char STREDISKO[5];       // 80: field 10
  char OJ2[6];             // 85: field 11
  char SKLAD[5];           // 91: field 12
  uint8_t POHYB;           // 96: field 13, movement kind 0..255
  char TECHNOL[15];        // 97: field 14
  char TEXT[50];           // 112: field 15
  char VARSYMBOL[10];      // 162: field 16
  char FAKTURA[10];        // 172: field 17
  uint8_t QualityClass;    // 182: field 18
  uint8_t SalesChannel;    // 183: field 19
  uint8_t Spare;           // 184
  lei32 DATUM_VYST;        // 185: issue date of the source document
  TStr<8> ICO;             // 189
  TStr<3> CM_KOD;          // 198
  TReal48 CM_MADATI;       // 202
  TReal48 CM_DAL;          // 208
  TReal48 CM_KURZ;         // 214
  uint8_t CorrectionKind;  // 220: 1 adds, 2 removes or replaces (file kind 10)
  lei32 RecordNo;          // 221: own record number when numbering was on
};
#pragma pack(pop)
static_assert(sizeof(TLinkRecord) == kLinkRecordLength);
static_assert(offsetof(TLinkRecord, DATUM) == 4);
static_assert(offsetof(TLinkRecord, OBDOBI) == 8);
static_assert(offsetof(TLinkRecord, MD) == 12);
static_assert(offsetof(TLinkRecord, MNOZSTVI) == 30);
static_assert(offsetof(TLinkRecord, SUAU_R) == 36);
static_assert(offsetof(TLinkRecord, TYP) == 48);
static_assert(offsetof(TLinkRecord, POHYB) == 96);
static_assert(offsetof(TLinkRecord, TECHNOL) == 97);
static_assert(offsetof(TLinkRecord, TEXT) == 112);
static_assert(offsetof(TLinkRecord, FAKTURA) == 172);
static_assert(offsetof(TLinkRecord, DATUM_VYST) == 185);
static_assert(offsetof(TLinkRecord, ICO) == 189);
static_assert(offsetof(TLinkRecord, CM_KOD) == 198);
static_assert(offsetof(TLinkRecord, CM_MADATI) == 202);
static_assert(offsetof(TLinkRecord, CorrectionKind) == 220);
static_assert(offsetof(TLinkRecord, RecordNo) == 221);

// A stretch of a linking record's bytes: where it starts and how many.
struct TLinkStretch {
  uint8_t at, length;
};
// The stretch from the byte `from` up to the byte `to` (not included).
constexpr TLinkStretch LinkStretch(size_t from, size_t to) { return {uint8_t(from), uint8_t(to - from)}; }

// The field table: field n (1..19) starts at 35 + Position in the record.
struct TLinkField {
  uint8_t Position;
  uint8_t Width;
};
TLinkField LinkField(int n);  // {0, 0} outside 1..19

// The program-wide state of the linking files.
struct TLinkFilesState {
  uint8_t MonthType = 1;                // TMonthType code that keys the index
  bool Numbering = false;               // AppendLinkRecord stores RecordNo
  recfile::PRecordFile File = nullptr;  // the global linking file
  TLinkRecord Record{};                 // its record buffer
};
TLinkFilesState& LinkFiles();
void ResetLinkFiles();  // closes nothing; tests
uint8_t CurrentMonthType();
void SetCurrentMonthType(uint8_t monthType);

// A text of exactly the field's width (one character for the byte fields).
std::string GetLinkRecordField(const TLinkRecord& r, int n);
// The same bytes in the record itself, for a line that copies them.
std::string_view LinkRecordFieldView(const TLinkRecord& r, int n);
// Copies the field's width from the text; a shorter text is padded with
// blanks.
void SetLinkRecordField(TLinkRecord& r, int n, std::string_view text);
void SetLinkRecordDefaults(TLinkRecord& r);
// All 225 bytes zero, then the default texts.
void ClearLinkRecord(TLinkRecord& r);
// Turns a record into its mirror: accounts, home and foreign amounts
// swapped, "-" as the third character of TYP.
inline void SwapLinkRecordSides(TLinkRecord& r) {
  r.TYP[2] = '-';
  std::swap(r.MD, r.DAL);
  std::swap(r.CM_MADATI, r.CM_DAL);
  char keep[6];
  std::memcpy(keep, r.SUAU_R, 6);
  std::memcpy(r.SUAU_R, r.SUAU_S, 6);
  std::memcpy(r.SUAU_S, keep, 6);
}
// POHYB right-aligned in two characters.
std::string GetLinkRecordSourceCode(const TLinkRecord& r);

// A fixed-width text field of the record as a view of its bytes.
template <size_t N>
std::string_view FieldView(const char (&field)[N]) {
  return {field, N};
}

// The text into a fixed-width field, blank-padded or cut.
template <size_t N>
void PutLinkText(char (&f)[N], std::string_view text) {
  std::memset(f, ' ', N);
  std::memcpy(f, text.data(), std::min(N, text.size()));
}

// A number field right-aligned in its width, "0" when blank or zero.
template <size_t N>
void RightAlignLinkText(char (&f)[N]) {
  if (common::IsRightAlignedNumberOrZero(FieldView(f))) return;  // most fields come so
  common::RightAlignNumberOrZeroInto(f, FieldView(f), int(N));
}

// The text into a number field as PutLinkText and RightAlignLinkText leave
// it: a text of the field's width in that form already is copied as it is.
void PutLinkNumberText(char* f, size_t width, std::string_view text);
// PutLinkNumberText, the forms the fields mostly come in told at once:
// nothing or "0" (the zero text), a number of the field's width already
// right-aligned (told in words up to sixteen characters), and a shorter one
// without blanks or zeros in front, which the alignment puts as it is.
template <size_t N>
void PutLinkNumber(char (&f)[N], std::string_view text) {
  static_assert(N >= 2 && N <= 50);
  const size_t m = text.size();
  if (m == 0 || (m == 1 && text[0] == '0')) {
    std::memset(f, ' ', N - 1);
    f[N - 1] = '0';
    return;
  }
  if (m < N) {
    bool plain = text[0] >= '1' && text[0] <= '9';
    for (size_t i = 1; plain && i < m; ++i) plain = text[i] >= '0' && text[i] <= '9';
    if (plain) {
      std::memset(f, ' ', N - m);
      std::memcpy(f + (N - m), text.data(), m);
      return;
    }
  } else if (m == N && text[N - 1] == ' ') {
    // Not right-aligned; blanks alone give the zero text.
    bool blanks;
    if constexpr (N <= 8) blanks = common::AreBlanksOf<N>(text.data());
    else if constexpr (N <= 16)
      blanks = common::AreBlanksOf<8>(text.data()) && common::AreBlanksOf<N - 8>(text.data() + 8);
    else blanks = std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
    if (blanks) {
      std::memset(f, ' ', N - 1);
      f[N - 1] = '0';
      return;
    }
  } else if (m == N) {
    bool aligned;
    if constexpr (N <= 16) aligned = common::IsRightAlignedNumberOrZeroOf<N>(text.data());
    else aligned = common::IsRightAlignedNumberOrZero(text);
    if (aligned) {
      std::memcpy(f, text.data(), N);
      return;
    }
  }
  PutLinkNumberText(f, N, text);
}

inline uint8_t* LinkBytes(TLinkRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
inline const TLinkRecord& AsLinkRecord(const uint8_t* p) { return *reinterpret_cast<const TLinkRecord*>(p); }

}  // namespace orb::ledger
