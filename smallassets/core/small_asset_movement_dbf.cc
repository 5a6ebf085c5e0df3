/*
 * Carries movement records between the record file and dBASE through one column table, walked in
 * the same order by both directions. Each entry ties a dBASE field to the offset and storage kind
 * of a record member. Writing turns the raw bytes into field text; reading turns the text back,
 * stamps the version and normalises the record. The export and import commands only hand these
 * routines, the default name and the open movement file to the exchange engine.
 */
#include "smallassets/core/small_asset_movement_dbf.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/kamenicky.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "exchange/core/dbf_exchange.h"
#include "records/smallassets/small_asset_movements.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_movements.h"

namespace orb::smallassets {

namespace {

// How a member lies in the record: ckText as a length byte followed by its characters, ckDate and
// ckLong as four bytes, ckAmount as a six-byte real, ckByte as one byte.
enum TColumnKind : uint8_t { ckText, ckDate, ckAmount, ckByte, ckLong };

// The length and decimals describe the dBASE field; the width is the room in the record's text
// member and is 0 for the other kinds.
struct TColumn {
  const char* name;
  char type;
  uint8_t length, decimals;
  size_t offset;
  TColumnKind kind;
  uint8_t width;  // stored text width
};

using M = TSmallAssetMovement;
// The order here is the order of the fields in a new file. Offset, kind and width must agree with
// the member's real type, because values are copied as raw bytes and nothing checks them.
constexpr TColumn kColumns[kSmallAssetMovementDbfColumns] = {
    {"POOBDOBI", 'C', 5, 0, offsetof(M, POOBDOBI), ckText, 5},
    {"PODATUZA", 'D', 8, 0, offsetof(M, PODATUZA), ckDate, 0},
    {"PODDRPO", 'N', 2, 0, offsetof(M, PODDRPO), ckText, 2},
    {"PODOKLAD", 'N', 6, 0, offsetof(M, PODOKLAD), ckText, 6},
    {"PODATUMPO", 'D', 8, 0, offsetof(M, PODATUMPO), ckDate, 0},
    {"POFAKTURA", 'N', 10, 0, offsetof(M, POFAKTURA), ckText, 10},
    {"POTYPPOHYB", 'N', 3, 0, offsetof(M, POTYPPOHYB), ckByte, 0},
    {"DMDRUH", 'N', 2, 0, offsetof(M, DMDRUH), ckText, 2},
    {"DMINVCIS", 'N', 8, 0, offsetof(M, DMINVCIS), ckText, 8},
    {"DMNAZEV", 'C', 55, 0, offsetof(M, DMNAZEV), ckText, 55},
    {"DMSKLPOL", 'N', 15, 0, offsetof(M, DMSKLPOL), ckText, 15},
    {"DMUMISTEN1", 'N', 2, 0, offsetof(M, DMUMISTEN1), ckText, 2},
    {"DMUMISTEN2", 'N', 3, 0, offsetof(M, DMUMISTEN2), ckText, 3},
    {"DMUMISTEN3", 'N', 6, 0, offsetof(M, DMUMISTEN3), ckText, 6},
    {"DMODPOSOBA", 'N', 6, 0, offsetof(M, DMODPOSOBA), ckText, 6},
    {"DMSTREDISK", 'N', 5, 0, offsetof(M, DMSTREDISK), ckText, 5},
    {"DMMNOZSTVI", 'N', 14, 2, offsetof(M, DMMNOZSTVI), ckAmount, 0},
    {"DMJEDNCENA", 'N', 14, 2, offsetof(M, DMJEDNCENA), ckAmount, 0},
    {"DMCELKCENA", 'N', 14, 2, offsetof(M, DMCELKCENA), ckAmount, 0},
    {"DMDZARAZEN", 'D', 8, 0, offsetof(M, DMDZARAZEN), ckDate, 0},
    {"DMDZMENY", 'D', 8, 0, offsetof(M, DMDZMENY), ckDate, 0},
    {"DMDVYRAZEN", 'D', 8, 0, offsetof(M, DMDVYRAZEN), ckDate, 0},
    {"DMSMNOZSTV", 'N', 14, 2, offsetof(M, DMSMNOZSTV), ckAmount, 0},
    {"DMSJEDNCEN", 'N', 14, 2, offsetof(M, DMSJEDNCEN), ckAmount, 0},
    {"DMSCELKCEN", 'N', 14, 2, offsetof(M, DMSCELKCEN), ckAmount, 0},
    {"DMSDRUH", 'N', 2, 0, offsetof(M, DMSDRUH), ckText, 2},
    {"DMSINVCIS", 'N', 8, 0, offsetof(M, DMSINVCIS), ckText, 8},
    {"DMSUMISTEN", 'N', 2, 0, offsetof(M, DMSUMISTEN1), ckText, 2},
    {"DMSUMISTEN", 'N', 3, 0, offsetof(M, DMSUMISTEN2), ckText, 3},
    {"DMSUMISTEN", 'N', 6, 0, offsetof(M, DMSUMISTEN3), ckText, 6},
    {"DMSODPOSOB", 'N', 6, 0, offsetof(M, DMSODPOSOB), ckText, 6},
    {"DMSSTREDIS", 'N', 5, 0, offsetof(M, DMSSTREDIS), ckText, 5},
    {"DMSSKLPOL", 'N', 15, 0, offsetof(M, DMSSKLPOL), ckText, 15},
    {"DMPORADIAK", 'N', 9, 0, offsetof(M, DMPORADIAK), ckLong, 0},
    {"DMSPORADIA", 'N', 9, 0, offsetof(M, DMSPORADIA), ckLong, 0},
    {"POSTANICE", 'N', 3, 0, offsetof(M, POSTANICE), ckByte, 0},
};

constexpr std::string_view kDatePicture = "RRRRmmdd";

// The file's field of each column: by name, the n-th field of a name that
// several columns share for the n-th of them.
std::vector<const exchange::TDbfField*> ColumnFields(const exchange::TDbfFile& dbf) {
  // A column the file lacks keeps a null pointer.
  std::vector<const exchange::TDbfField*> result(kSmallAssetMovementDbfColumns, nullptr);
  for (int i = 0; i < kSmallAssetMovementDbfColumns; ++i) {
    int before = 0;
    // Counts the earlier columns of the same name. The last DMSUMISTEN, column 29, gets 2 here.
    for (int j = 0; j < i; ++j)
      if (std::strcmp(kColumns[j].name, kColumns[i].name) == 0) ++before;
    for (const exchange::TDbfField& f : dbf.Fields()) {
      if (f.Name() != kColumns[i].name) continue;
      // The decrement happens on each match, so with 2 earlier columns two fields of the name are
      // passed over and the third is taken.
      if (before-- == 0) {
        result[size_t(i)] = &f;
        break;
      }
    }
  }
  return result;
}

std::string StoredText(const uint8_t* record, size_t offset, size_t width) {
  // The minimum keeps a damaged length byte from reading past the member.
  return std::string(reinterpret_cast<const char*>(record + offset + 1), std::min<size_t>(record[offset], width));
}

void PutStoredText(uint8_t* record, size_t offset, size_t width, std::string_view text) {
  const size_t n = std::min(width, text.size());
  record[offset] = uint8_t(n);
  // The whole width is zeroed first, so no tail of a longer earlier text stays behind the new one.
  std::memset(record + offset + 1, 0, width);
  std::memcpy(record + offset + 1, text.data(), n);
}

std::string Digits(std::string_view text) {
  // Numeric fields come padded with blanks, which are taken off before the conversion to a number.
  std::string t = common::TrimText(text);
  return t;
}

}  // namespace

std::string SmallAssetMovementDbfFieldName(int column) {
  if (column < 0 || column >= kSmallAssetMovementDbfColumns) return {};
  return kColumns[column].name;
}

void DefineSmallAssetMovementDbfFields(exchange::TDbfFile& dbf) {
  // The repeated names are added in table order, the order by which ColumnFields tells them apart
  // when it reads the file.
  for (const TColumn& c : kColumns) dbf.DbfAddField(c.name, c.type, c.length, c.decimals);
}

void WriteSmallAssetMovementDbfRecord(exchange::TDbfFile& dbf, const uint8_t* record) {
  const std::vector<const exchange::TDbfField*> fields = ColumnFields(dbf);
  for (int i = 0; i < kSmallAssetMovementDbfColumns; ++i) {
    const TColumn& c = kColumns[i];
    // Members are copied out with memcpy below, since their offsets need not suit the alignment of
    // the type.
    const uint8_t* p = record + c.offset;
    std::string value;
    switch (c.kind) {
      case ckText: value = StoredText(record, c.offset, c.width); break;
      case ckDate: {
        int32_t d = 0;
        std::memcpy(&d, p, 4);
        // Day number 0 means no date and goes out as empty text instead of being formatted.
        value = d == 0 ? std::string() : common::DateToText(kDatePicture, d);
        break;
      }
      case ckAmount: {
        TReal48 r;
        std::memcpy(&r, p, 6);
        // The 14 and 2 repeat the length and decimals of the amount columns in the table, as do 3
        // and 9 for the byte and long columns; change them together.
        value = common::RealToDecimalText(double(r), 14, 2);
        break;
      }
      case ckByte: value = common::RealToDecimalText(double(*p), 3, 0); break;
      case ckLong: {
        int32_t v = 0;
        std::memcpy(&v, p, 4);
        value = common::RealToDecimalText(double(v), 9, 0);
        break;
      }
    }
    dbf.DbfSetFieldText(fields[size_t(i)], value);
  }
}

void ReadSmallAssetMovementDbfRecord(exchange::TDbfFile& dbf, uint8_t* record) {
  const std::vector<const exchange::TDbfField*> fields = ColumnFields(dbf);
  for (int i = 0; i < kSmallAssetMovementDbfColumns; ++i) {
    const TColumn& c = kColumns[i];
    // The member then stays as it was on entry, so a file with fewer columns can still be read.
    if (fields[size_t(i)] == nullptr) continue;
    const std::string text = dbf.DbfGetFieldText(fields[size_t(i)]);
    uint8_t* p = record + c.offset;
    switch (c.kind) {
      case ckText:
        // Unlike the numbers, text keeps its blanks: a code may be stored with leading ones, as "
        // 1" in DMDRUH.
        PutStoredText(record, c.offset, c.width, text.substr(0, std::min<size_t>(text.size(), c.width)));
        break;
      case ckDate: {
        // Blank text gives day 0, the counterpart of the empty text written for no date.
        const int32_t d = common::TrimText(text).empty() ? 0 : common::TextToDate(kDatePicture, text);
        std::memcpy(p, &d, 4);
        break;
      }
      case ckAmount: {
        const TReal48 r(common::DecimalTextToReal(Digits(text)));
        std::memcpy(p, &r, 6);
        break;
      }
      // Bounded before the cast, because converting a real outside the target's range to an
      // integer is undefined.
      case ckByte: *p = uint8_t(common::BoundedNumber(common::DecimalTextToReal(Digits(text)), 0, 255)); break;
      case ckLong: {
        const int32_t v = int32_t(common::BoundedNumber(common::DecimalTextToReal(Digits(text)), INT32_MIN, INT32_MAX));
        std::memcpy(p, &v, 4);
        break;
      }
    }
  }
  auto& m = *reinterpret_cast<TSmallAssetMovement*>(record);
  // No column carries the version, the internal card numbers or OldName. An imported document
  // therefore finds its cards by inventory number and compares them by its own name.
  m.Version = kSmallAssetMovementVersion;
  NormaliseSmallAssetMovement(m);
}

std::string SmallAssetMovementDbfName() {
  std::string name = SmallAssetMovementFileName();
  // Either kind of slash ends the folder part. A path ending in DM_POH24.DAT would give
  // DM_POH24.DBF, the point staying because only three characters go.
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  // The length test keeps the unsigned subtraction from wrapping on a name shorter than three
  // characters.
  name.resize(name.size() >= 3 ? name.size() - 3 : 0);
  return name + "DBF";
}

void ExportSmallAssetMovementsDbf() {
  exchange::ExportToDbf(SmallAssetMovements().File, 1, SmallAssetMovementDbfName(), "drobného majetku"_kam, "99999999",
                        DefineSmallAssetMovementDbfFields, WriteSmallAssetMovementDbfRecord);
}

void ImportSmallAssetMovementsDbf() {
  // The import takes the reader before the field definition, the reverse of the export's order.
  exchange::ImportFromDbf(SmallAssetMovements().File, 1, SmallAssetMovementDbfName(), "drobného majetku"_kam,
                          "99999999", ReadSmallAssetMovementDbfRecord, DefineSmallAssetMovementDbfFields);
}

}  // namespace orb::smallassets
